// The main frame's command items: one action per command number, shared by
// its menu item and its tool-bar button, labelled with its own text and
// checked while its command runs; those of the frame's table where the table
// puts them, a registered command outside the table where its registration
// says.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app/childframe.h"
#include "app/frameitems.h"
#include "app/mainframe.h"
#include "app/vuxwinapp.h"
#include "document/vuxwindoc.h"
#include "framework/combase.h"
#include "framework/commandregistry.h"
#include "framework/commandsset.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/post_queue.h"
#include "tests/app/widget_app.h"
#include "view/vuxwinview.h"

namespace {

// A second command with a button beside the single line's, so that the bar
// has more than one.  Registered for these tests only: the other main
// windows of this program show the program's own bars.
class CTestCommand99 : public CComBase {};
const CommandRegistration kTestCommand{
    .number = 99,
    .className = "CTestCommand99",
    .create = MakeCommand<CTestCommand99>,
    .caption = "試験",
    .itemId = 40099,
    .menuPath = "作図(&D)/試験線(&T)",
    .buttonText = "試験線",
    .button = {.bar = 1, .index = 1},
};

class Toolbar : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWidgetApplication();
    CVuxWinApp::RegisterStrings();
    RegisterCommand(kTestCommand);
    frame = new CMainFrame;
    CVuxWinApp::InstallViewLinks(frame);
    child = frame->NewDocument();
  }
  void TearDown() override {
    PumpPosted();
    child->GetDocument()->SetModifiedFlag(false);
    delete frame;
    SetViewLinks({});
    UnregisterCommand(kTestCommand.number);
  }
  // The tool-bar buttons labelled `text`.
  std::vector<QAction*> Buttons(const QString& text) {
    std::vector<QAction*> found;
    for (QToolBar* bar : frame->findChildren<QToolBar*>())
      for (QAction* a : bar->actions())
        if (!a->isSeparator() && a->iconText() == text) found.push_back(a);
    return found;
  }
  QAction* MenuItem(const QString& menuTitle, const QString& text) {
    for (QAction* top : frame->menuBar()->actions())
      if (top->menu() && top->text() == menuTitle)
        for (QAction* a : top->menu()->actions())
          if (a->text() == text) return a;
    return nullptr;
  }

  CMainFrame* frame = nullptr;
  CChildFrame* child = nullptr;
};

TEST_F(Toolbar, EveryButtonCarriesItsOwnCommandsText) {
  // Every button of the bar table that starts a built command: labelled with
  // its tip, once, and choosing it runs (then ends) that command.
  int tried = 0;
  for (const ToolBarSpec& spec : ToolBars()) {
    for (UINT id : spec.buttons) {
      const CommandItem* item = FindCommandItem(id);
      if (!item || item->rule == ItemRule::kPaste || item->rule == ItemRule::kAlwaysDisabled) continue;
      const CommandRegistration* r = FindCommand(item->number);
      if (!r || !r->create) continue;
      SCOPED_TRACE(id);
      auto buttons = Buttons(QString::fromUtf8(ButtonTip(id)));
      ASSERT_EQ(buttons.size(), 1u) << ButtonTip(id);
      EXPECT_EQ(buttons[0]->data().toUInt(), id);
      buttons[0]->trigger();
      EXPECT_EQ(frame->GetCommandNumber(), item->number);
      buttons[0]->trigger();  // chosen again: ends it
      EXPECT_EQ(frame->GetCommandNumber(), 0);
      ++tried;
    }
  }
  EXPECT_GE(tried, 50);
  // A registered command outside the table: its own text, after the table's
  // buttons of its bar.
  auto test = Buttons("試験線");
  ASSERT_EQ(test.size(), 1u);
  EXPECT_EQ(frame->ToolBar(1)->actions().back(), test[0]);
}

TEST_F(Toolbar, ButtonsStandAtTheirPlaces) {
  // Bar index and place among the bar's buttons (separators not counted).
  const struct {
    UINT id;
    int bar, index;
  } cases[] = {
      {32805, 11, 0}, {32808, 11, 1}, {32806, 11, 2}, {32811, 11, 3}, {32809, 11, 4},  {32840, 11, 5},
      {32829, 11, 6}, {32832, 11, 7}, {32833, 11, 8}, {32979, 11, 9}, {32825, 11, 10}, {32826, 11, 11},
      {32807, 1, 4},  {32798, 1, 5},  {32903, 1, 6},  {32876, 1, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    std::vector<QAction*> buttons;
    for (QAction* a : frame->ToolBar(c.bar)->actions())
      if (!a->isSeparator()) buttons.push_back(a);
    ASSERT_GT(buttons.size(), size_t(c.index));
    EXPECT_EQ(buttons[size_t(c.index)], frame->Action(c.id));
  }
}

TEST_F(Toolbar, TheCheckMarkFollowsTheRunningCommand) {
  auto line = Buttons("単独線");
  auto test = Buttons("試験線");
  ASSERT_EQ(line.size(), 1u);
  ASSERT_EQ(test.size(), 1u);
  // Menu item and button are one action.
  EXPECT_EQ(MenuItem("作図(&D)", "単独線(&O)..."), line[0]);
  EXPECT_EQ(MenuItem("作図(&D)", "試験線(&T)"), test[0]);

  line[0]->trigger();
  EXPECT_TRUE(line[0]->isChecked());
  EXPECT_FALSE(test[0]->isChecked());
  test[0]->trigger();
  EXPECT_FALSE(line[0]->isChecked());
  EXPECT_TRUE(test[0]->isChecked());
  // Chosen through the frame (as the repeat command does), not the button.
  frame->SetCurrentCommand(1);
  EXPECT_TRUE(line[0]->isChecked());
  EXPECT_FALSE(test[0]->isChecked());
  // The command ends itself (Esc): no button stays checked.
  child->GetView()->SendCommand(ID_OPERATION_END);
  PumpPosted();
  EXPECT_EQ(frame->GetCommandNumber(), 0);
  EXPECT_FALSE(line[0]->isChecked());
  EXPECT_FALSE(test[0]->isChecked());
}

}  // namespace
