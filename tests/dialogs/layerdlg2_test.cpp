// The layer dialog on a layer table and a store of strokes, driven through
// its grid and buttons as a user does.
#include <gtest/gtest.h>

#include "dialogs/layerdlg2.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/prompter_gtest.h"

namespace {

using L = CLayerDlg2;

// Runs the layer dialog as an open modeless window over a layer table, a stroke store and a line
// type list that the fixture owns. Scripts and grid calls play the user; checks then read the
// grid, the layers or the strokes. Grid rows start at 1 under a title row, so layer n is in row n
// + 1. Tests that need strokes add them first and call InitGrid afterwards, because SetUp has
// already created the dialog while the store was empty.
class LayerDlg2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 8; ++i) layers.GetLayer(i)->SetName(CString::Formatted("layer%d", i));
    layers.SetActive(0);
    store.SetLayerActivation(&layers);
    store.SetOnChange([this](const CStoreChange& c) { modified += c.modified; });
    ltypes.Add(new CLineType2(CString("実線"), 0, 1, RGB(0, 0, 0), RGB(255, 255, 255)));
    ltypes.Add(new CLineType2(CString("破線"), 1, 2, RGB(255, 0, 0), RGB(255, 0, 0)));
    dlg.SetLayerActivation(&layers);
    dlg.SetStrokeList(&store);
    dlg.SetLTypeArray(&ltypes);
    dlg.SetChangedHandler([this] { ++changes; });
    dlg.CreateModeless();
    dlg.ShowWindow(true);
  }
  // A line on `layer`.
  CLine* LineOn(int layer) {
    auto* line = new CLine;
    line->AddPt(CDPoint(0, 0));
    line->AddPt(CDPoint(10, 0));
    line->SetProperty(PROP_LAYER, layer);
    store.AddTail(line);
    store.CountOneUp();
    return line;
  }
  // For presses that bring up no message; one that does needs its own script with ExpectMessage,
  // as the move at the last row has.
  bool Press(UINT id) { return prompts.Drive(dlg, DialogScript().Press(id)); }

  TestPrompter prompts;
  CLayerActivation layers;
  CObjManage store;
  CLTypeArray ltypes;
  // Declared after the prompter, layers, store and line types, so it is destroyed before the
  // objects it was given pointers to.
  L dlg;
  int modified = 0;
  int changes = 0;
};

TEST_F(LayerDlg2Test, GridShowsTitlesLayersAndCountsPerKind) {
  LineOn(2);
  LineOn(2);
  auto* text = new CText("a", CDPoint(0, 0), 3, 3, 0, 0);
  text->SetProperty(PROP_LAYER, 2);
  store.AddTail(text);
  dlg.InitGrid();
  CGridCtrl& g = dlg.Grid();
  EXPECT_EQ(g.GetMaxCols(), 17);
  EXPECT_EQ(g.GetMaxRows(), 256);
  EXPECT_EQ(g.GetText(2, 0), CString("レイヤ名"));
  EXPECT_EQ(g.GetText(17, 0), CString("画像"));
  EXPECT_EQ(g.GetText(2, 3), CString("layer2"));
  EXPECT_EQ(g.GetText(3, 1), CString("1"));  // layer 0 receives new strokes
  EXPECT_EQ(g.GetText(3, 3), CString("0"));
  EXPECT_EQ(g.GetText(7, 3), CString("2"));   // 直線
  EXPECT_EQ(g.GetText(11, 3), CString("1"));  // 文字
  EXPECT_EQ(g.GetText(7, 1), CString("0"));
  EXPECT_EQ(g.GetColWidth(1), 13.5);
  EXPECT_EQ(g.GetRowHeight(100), 12.0);
  // Counting columns cannot be entered.
  EXPECT_FALSE(g.UserMoveTo(8, 5));
  EXPECT_TRUE(g.UserMoveTo(2, 5));
}

// Rows 3 to 5 are layers 2 to 4. Moving the block up passes layer 1 over it to position 4, and
// strokes follow by having PROP_LAYER rewritten: 1 becomes 4, 2 becomes 1 and 4 becomes 3. The
// active layer goes from 3 to 2 in the same way.
TEST_F(LayerDlg2Test, MovingRowsThreeToFiveUpTakesTheirStrokesAlongAsOneUndoStep) {
  CLine* on1 = LineOn(1);
  CLine* on2 = LineOn(2);
  CLine* on4 = LineOn(4);
  CLine* on5 = LineOn(5);
  layers.SetActive(3);
  dlg.InitGrid();
  const int steps = store.GetSubOpCount();
  // Adding the strokes may already have been reported, so the count restarts for the move alone.
  modified = 0;
  ASSERT_TRUE(dlg.Grid().UserSelectBlock(1, 3, 2, 5));
  ASSERT_TRUE(Press(L::IDC_UP));
  // Layers 2, 3, 4 are now 1, 2, 3 and the former layer 1 is layer 4.
  EXPECT_EQ(layers.GetLayer(1)->GetName(), CString("layer2"));
  EXPECT_EQ(layers.GetLayer(2)->GetName(), CString("layer3"));
  EXPECT_EQ(layers.GetLayer(3)->GetName(), CString("layer4"));
  EXPECT_EQ(layers.GetLayer(4)->GetName(), CString("layer1"));
  EXPECT_EQ(on1->GetProperty(PROP_LAYER), 4);
  EXPECT_EQ(on2->GetProperty(PROP_LAYER), 1);
  EXPECT_EQ(on4->GetProperty(PROP_LAYER), 3);
  EXPECT_EQ(on5->GetProperty(PROP_LAYER), 5);  // outside the block
  EXPECT_EQ(dlg.ReceivingLayer(), 2);
  EXPECT_EQ(layers.GetActive(), 2);
  int c1, r1, c2, r2;
  ASSERT_TRUE(dlg.Grid().GetSelectedBlock(c1, r1, c2, r2));
  // The selection moves along with the rows, so a second press would act on the same layers again.
  EXPECT_EQ(r1, 2);
  EXPECT_EQ(r2, 4);
  EXPECT_EQ(dlg.Grid().GetText(2, 5), CString("layer1"));
  EXPECT_GT(modified, 0);
  EXPECT_GT(changes, 0);
  // One undo step takes the layers and the strokes back.
  EXPECT_EQ(store.GetSubOpCount(), steps + 1);
  store.OnUndo();
  EXPECT_EQ(layers.GetLayer(1)->GetName(), CString("layer1"));
  EXPECT_EQ(layers.GetLayer(4)->GetName(), CString("layer4"));
  EXPECT_EQ(layers.GetActive(), 3);
  // Read through the store rather than on1 and on2, so the check holds whether or not undo puts
  // back the same objects.
  EXPECT_EQ(store.GetStrokeList()->GetAt(0)->GetProperty(PROP_LAYER), 1);
  EXPECT_EQ(store.GetStrokeList()->GetAt(1)->GetProperty(PROP_LAYER), 2);
}

// Rows 255 and 256 are the last two layers, so the block has no row below to trade with. Layer 0
// is checked as well to show that the move does not wrap round.
TEST_F(LayerDlg2Test, MovingDownAtTheLastRowDoesNothing) {
  CLine* line = LineOn(255);
  dlg.InitGrid();
  dlg.Grid().UserSelectBlock(1, 255, 2, 256);
  ASSERT_TRUE(prompts.Drive(dlg, DialogScript().Press(L::IDC_DOWN).ExpectMessage("No Action")));
  EXPECT_EQ(line->GetProperty(PROP_LAYER), 255);
  EXPECT_EQ(layers.GetLayer(0)->GetName(), CString("layer0"));
  // Up at the first row: nothing either (and no message).
  dlg.Grid().UserSelectBlock(1, 1, 2, 2);
  ASSERT_TRUE(Press(L::IDC_UP));
  EXPECT_EQ(layers.GetLayer(0)->GetName(), CString("layer0"));
}

// With no block selected, the row of the current cell is what moves.
TEST_F(LayerDlg2Test, MovingOneRowDownSwapsItWithTheNext) {
  CLine* on0 = LineOn(0);
  CLine* on1 = LineOn(1);
  dlg.InitGrid();
  ASSERT_TRUE(dlg.Grid().UserMoveTo(2, 1));
  ASSERT_TRUE(Press(L::IDC_DOWN));
  EXPECT_EQ(layers.GetLayer(0)->GetName(), CString("layer1"));
  EXPECT_EQ(layers.GetLayer(1)->GetName(), CString("layer0"));
  EXPECT_EQ(on0->GetProperty(PROP_LAYER), 1);
  EXPECT_EQ(on1->GetProperty(PROP_LAYER), 0);
  EXPECT_EQ(dlg.ReceivingLayer(), 1);  // followed its layer
}

// A name changes when it starts with a known letter and a hyphen: "S-道路" becomes "D-道路" and "M-"
// becomes "D-". "道路" has no hyphen and X is not a known letter, so both stay. CommonPrefix takes
// grid rows and gives -1 when the names do not share one prefix.
TEST_F(LayerDlg2Test, PrefixReplacesOnlyKnownLettersBeforeAHyphen) {
  layers.GetLayer(0)->SetName("S-道路");
  layers.GetLayer(1)->SetName("道路");
  layers.GetLayer(2)->SetName("X-道路");
  layers.GetLayer(3)->SetName("M-");
  dlg.InitGrid();
  EXPECT_EQ(dlg.CommonPrefix(1, 1), 0);
  EXPECT_EQ(dlg.CommonPrefix(1, 4), -1);
  dlg.Grid().UserSelectBlock(1, 1, 2, 4);
  EXPECT_EQ(dlg.m_nPrefix, -1);
  ASSERT_TRUE(prompts.Drive(dlg, DialogScript().SetCheck(L::IDC_PREFIX_D)));
  EXPECT_EQ(dlg.Grid().GetText(2, 1), CString("D-道路"));
  EXPECT_EQ(dlg.Grid().GetText(2, 2), CString("道路"));
  EXPECT_EQ(dlg.Grid().GetText(2, 3), CString("X-道路"));
  EXPECT_EQ(dlg.Grid().GetText(2, 4), CString("D-"));
  EXPECT_EQ(dlg.Grid().GetText(2, 6), CString("layer5"));  // outside the block
  // The names reach the layers with the next store.
  EXPECT_EQ(layers.GetLayer(0)->GetName(), CString("S-道路"));
  ASSERT_TRUE(Press(IDOK));
  EXPECT_EQ(layers.GetLayer(0)->GetName(), CString("D-道路"));
  EXPECT_FALSE(dlg.IsWindowVisible());
}

TEST_F(LayerDlg2Test, ReceivingLayerAndFlagButtons) {
  dlg.InitGrid();
  ASSERT_TRUE(dlg.Grid().UserClickCheck(3, 7));
  EXPECT_EQ(dlg.ReceivingLayer(), 6);
  EXPECT_EQ(layers.GetActive(), 6);
  EXPECT_EQ(dlg.Grid().GetText(3, 1), CString("0"));
  EXPECT_EQ(dlg.Grid().GetText(3, 7), CString("1"));
  EXPECT_EQ(changes, 1);
  // One row selected: "表示 OFF" hides all 256 layers.
  dlg.Grid().UserSelectBlock(1, 4, 2, 4);
  // A single selected row does not limit the flag buttons, whereas the block of rows 2 and 3 below
  // limits them to layers 1 and 2.
  ASSERT_TRUE(Press(L::IDC_SHOW_OFF));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(layers.GetLayer(i)->IsVisible(), 0) << i;
  // A block: only its rows.
  dlg.Grid().UserSelectBlock(1, 2, 2, 3);
  ASSERT_TRUE(Press(L::IDC_EDIT_OFF));
  EXPECT_EQ(layers.GetLayer(1)->IsEditable(), 0);
  EXPECT_EQ(layers.GetLayer(2)->IsEditable(), 0);
  EXPECT_EQ(layers.GetLayer(3)->IsEditable(), 1);
  // A check cell of column 5 stores its row at once.
  ASSERT_TRUE(dlg.Grid().UserClickCheck(5, 3));
  EXPECT_EQ(layers.GetLayer(2)->IsEditable(), 1);
}

// Typing changes the cell only; moving the cursor away is what writes row 5 to layer 4.
TEST_F(LayerDlg2Test, TypedNamesAreStoredWhenLeavingTheCell) {
  dlg.InitGrid();
  ASSERT_TRUE(dlg.Grid().UserEditCell(1, 5, "見出しA"));
  EXPECT_EQ(layers.GetLayer(4)->GetHeading(), CString(""));
  ASSERT_TRUE(dlg.Grid().UserMoveTo(2, 6));
  EXPECT_EQ(layers.GetLayer(4)->GetHeading(), CString("見出しA"));
}

TEST_F(LayerDlg2Test, OleFlagsAndTheLineTypeOfALayer) {
  dlg.InitGrid();
  ASSERT_TRUE(prompts.Drive(dlg, DialogScript()
                                     .ExpectChecked(L::IDC_OLE_VISIBLE, 1)
                                     .SetCheck(L::IDC_OLE_VISIBLE, 0)
                                     .ExpectEnabled(L::IDC_OLE_EDITABLE, false)
                                     .SetCheck(L::IDC_OLE_TRANSPARENT, 1)));
  // Item 0 is the layer's own line type: no default of a layer.
  prompts.ExpectDialog(DialogScript("CLtypeListDlg")
                           .ExpectSelection(CLtypeListDlg::IDC_LIST, 1)
                           .Select(CLtypeListDlg::IDC_LIST, 0)
                           .Press(IDOK)
                           .ExpectMessage("線種を選択してください。")
                           .Select(CLtypeListDlg::IDC_LIST, 2)
                           .Press(IDOK));
  // The dialog opens inside this call, so its script is queued beforehand. Item 0 is refused with
  // a message and the list stays open; item 2 is then stored as id 1, since item 0 shifts the line
  // types by one.
  ASSERT_TRUE(dlg.Grid().UserDoubleClick(6, 3));
  EXPECT_EQ(layers.GetLayer(2)->GetDependLinetypeId(), 1);
  ASSERT_TRUE(Press(IDOK));
  EXPECT_EQ(layers.GetOleVisible(), 0);
  EXPECT_EQ(layers.GetOleTransparent(), 1);
}

}  // namespace
