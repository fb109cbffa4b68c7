#pragma once
// A main window with one new drawing in an 800 × 600 view, for tests that
// drive the program's own windows.  Posted calls wait in a queue until the
// test pumps them, as they would wait for the event loop.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <deque>
#include <functional>
#include <utility>

#include "app/childframe.h"
#include "app/mainframe.h"
#include "app/vuxwinapp.h"
#include "document/vuxwindoc.h"
#include "framework/commandsset.h"
#include "tests/app/widget_app.h"
#include "view/vuxwinview.h"

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWidgetApplication();
    CVuxWinApp::RegisterStrings();
    frame = new CMainFrame;
    ViewLinks links;
    links.activeView = [this]() -> IVuxView* { return frame->ActiveView(); };
    links.mainFrame = [this]() -> IMainFrame* { return frame; };
    links.post = [this](std::function<void()> call) { posted.push_back(std::move(call)); };
    SetViewLinks(std::move(links));
    child = frame->NewDocument();
    view = child->GetView();
    view->SetClientSize(800, 600);
    view->OnInitialUpdate();
    view->OnDraw();
  }
  void TearDown() override {
    Pump();
    child->GetDocument()->SetModifiedFlag(false);
    delete frame;
    SetViewLinks({});
    // What the test copied is not there for the next test to paste.
    QGuiApplication::clipboard()->clear();
  }
  // Runs the posted calls, and those they post in turn.
  void Pump() {
    while (!posted.empty()) {
      auto call = std::move(posted.front());
      posted.pop_front();
      call();
    }
  }

  CMainFrame* frame = nullptr;
  CChildFrame* child = nullptr;
  CVuxWinView* view = nullptr;
  std::deque<std::function<void()>> posted;
};
