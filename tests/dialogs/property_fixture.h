#pragma once
// The fixture of the property-sheet tests: a fake view with its command
// holder (selections are made by clicks), the drawing's scale list, the
// view's services recorded (clipboard, current line type, scale list), and
// a snapshot of every field of every stroke.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/strokepropertysheet.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/scalelist.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/support/fake_view.h"

namespace propertytest {

using testsupport::CommandBench;

inline CLine* Square(double x, double y, double side) {
  return new CLine(std::vector<CDPoint>{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}});
}

class PropertySheet : public ::testing::Test {
 protected:
  void SetUp() override {
    CStkPropertyPage::m_nLastPage = 0;
    CLTypeArray* lt = bench.view.GetLTypeArray();
    while (lt->GetSize() < 3) lt->Add(new CLineType2("破線", 1, 1, RGB(0, 0, 0), RGB(0, 0, 0)));
    for (double s : {100.0, 200.0, 500.0}) scales.AddScale(s);
    scales.SetCurrent(0);
  }

  // Adds a stroke at a scale (the drawing's strokes before the test's steps).
  template <class T>
  T* Add(T* s, int scale = 100) {
    s->SetProperty(PROP_SCALE, scale);
    store.AddTail(s);
    store.CountOneUp();
    store.ClearUndoList();
    return s;
  }

  // Window selection over the whole view, through the holder.
  void SelectAll() {
    bench.view.Holder().InitPickupAreas();
    bench.frame.selectMode = SELECT_RECT;
    bench.view.Click(1, 1);
    bench.view.Move(799, 599);
    bench.view.Click(799, 599);
  }

  StrokePropertyTarget Target() {
    StrokePropertyTarget t;
    t.store = &store;
    t.layers = bench.view.GetLayerActivation();
    t.ltypes = bench.view.GetLTypeArray();
    t.scales = &scales;
    t.view.originPoint = CDPoint(10, 10);
    t.view.originValue = CDPoint(1000, 2000);
    t.view.setClipboardText = [this](const CString& text) {
      clipboard = text;
      return clipboardWorks;
    };
    t.view.setCurrentLineType = [this](int lt) { currentLineType = lt; };
    t.view.updateScaleList = [this] { ++scaleListUpdates; };
    return t;
  }

  int Run(const DialogScript& script) {
    TestPrompter prompts;
    prompts.ExpectDialog(script);
    StrokePropertyTarget t = Target();
    const int r = OpenStrokePropertySheet(t);
    shown = prompts.Shown();
    return r;
  }

  // Every field of every stroke, in store order, as the drawing file keeps it.
  std::vector<std::string> Snapshot() {
    std::vector<std::string> out;
    for (CStroke* s : store.GetStrokeList()->Items()) {
      CArchive ar;
      ar.WriteObject(s);
      out.push_back(ar.GetBuffer());
    }
    return out;
  }

  CommandBench bench;
  CObjManage& store = bench.view.Store();
  CCombo1Array scales;
  CString clipboard;
  bool clipboardWorks = true;
  int currentLineType = -99;
  int scaleListUpdates = 0;
  std::vector<PromptRecord> shown;
};

}  // namespace propertytest
