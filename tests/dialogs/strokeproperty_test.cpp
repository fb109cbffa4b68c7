// The object property sheet "図形ﾌﾟﾛﾊﾟﾃｨ" on real selections made through the
// command holder of a fake view: pages by stroke kind, the general page,
// the pages of the geometric kinds, OK as one undo step, Cancel as nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/strokepropertysheet.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/scalelist.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/prompter_gtest.h"
#include "property_fixture.h"

namespace {

using propertytest::PropertySheet;
using propertytest::Square;
using P1 = CStrokePropertyPage1;
using P2 = CStrokePropertyPage2;
using P3 = CStrokePropertyPage3;

// ---------------------------------------------------------------- the sheet

TEST_F(PropertySheet, PagesByStrokeKindWithTheCountText) {
  // Three lines and one text give three pages, not five: one for all the strokes together and one
  // for each kind. The first page counts 4 strokes, the line page 3 and the text page 1.
  for (int i = 0; i < 3; ++i) Add(new CLine(CDPoint(20, 20 + 20 * i), CDPoint(100, 20 + 20 * i)));
  Add(new CText("文字", CDPoint(200, 200), 5, 5, 0, 0));
  SelectAll();
  ASSERT_EQ(store.GetSnapedList().size(), 4u);
  std::vector<CString> tabs;
  // The captions are collected inside the script because the pages can be asked for only while the
  // sheet is open. They are compared after it has closed.
  const int r = Run(DialogScript("CStrokePropertySheet")
                        .ExpectPage(0)
                        .ExpectText(P1::IDC_COUNT, "4 個の図形を選択しています。")
                        .Do([&](CDialog& d) {
                          auto& sheet = static_cast<CStrokePropertySheet&>(d);
                          for (int i = 0; i < sheet.GetPageCount(); ++i)
                            tabs.push_back(sheet.GetPage(i)->Template().caption);
                          EXPECT_EQ(d.GetWindowText(), CString("図形ﾌﾟﾛﾊﾟﾃｨ"));
                        })
                        .ShowPage(1)
                        .ExpectText(P2::IDC_COUNT, "3 個の直線図形を選択しています。")
                        .ShowPage(2)
                        .ExpectText(CStrokePropertyPage5::IDC_COUNT, "1 個の文字図形を選択しています。")
                        .Press(IDCANCEL));
  EXPECT_EQ(r, IDCANCEL);
  EXPECT_EQ(tabs, (std::vector<CString>{"一般", "直線", "文字"}));
}

TEST_F(PropertySheet, NothingSelectedOpensNothing) {
  Add(new CLine(CDPoint(20, 20), CDPoint(100, 20)));
  TestPrompter prompts;  // any prompt would fail the test
  StrokePropertyTarget t = Target();
  // With nothing selected the function returns 0 before any prompt is shown. The line is in the
  // store but was never selected.
  EXPECT_EQ(OpenStrokePropertySheet(t), 0);
  EXPECT_EQ(store.GetCount(), 1);
}

TEST_F(PropertySheet, PageMemoryFollowsTheUsersLastSwitch) {
  Add(new CLine(CDPoint(20, 20), CDPoint(100, 20)));
  Add(new CText("文字", CDPoint(200, 200), 5, 5, 0, 0));
  SelectAll();
  // Page 2 is the text page here, after the general page and the line page. What is remembered is
  // the stroke kind and not the page number, as the number of a page changes with the selection.
  Run(DialogScript("CStrokePropertySheet").ShowPage(2).Press(IDOK));
  EXPECT_EQ(CStkPropertyPage::m_nLastPage, STROKE_TEXT);
  SelectAll();
  // The opening activation is not recorded: the next sheet starts on "文字" too.
  Run(DialogScript("CStrokePropertySheet").ExpectPage(2).Press(IDCANCEL));
  EXPECT_EQ(CStkPropertyPage::m_nLastPage, STROKE_TEXT);

  // A selection without texts starts on "一般".
  store.ResetSnapAll(0);
  // A single pick in place of SelectAll: the click at (50, 20) hits the line from (20, 20) to
  // (100, 20) and leaves the text unselected.
  bench.frame.selectMode = SELECT_ONE;
  bench.view.Holder().InitPickupAreas();
  bench.view.Click(50, 20);
  ASSERT_EQ(store.GetSnapedList().size(), 1u);
  // The page for texts does not exist in this sheet, so it falls back to page 0. The switches to 1
  // and back to 0 are recorded although the sheet is cancelled: the page memory does not depend on
  // OK.
  Run(DialogScript("CStrokePropertySheet").ExpectPage(0).ShowPage(1).ShowPage(0).Press(IDCANCEL));
  EXPECT_EQ(CStkPropertyPage::m_nLastPage, 0) << "switching back to 一般 records 0";
}

TEST_F(PropertySheet, OkIsOneUndoStepCancelAndUntouchedOkChangeNothing) {
  for (int i = 0; i < 3; ++i) {
    CLine* l = Add(new CLine(CDPoint(20, 20 + 20 * i), CDPoint(100, 20 + 20 * i)));
    l->SetProperty(PROP_LAYER, i);
    l->SetEntName(CString::Formatted("L%d", i));
  }
  // The radius and the text sizes have more digits than the pages show. A sheet that wrote its
  // fields back without asking whether they were edited would round them, and the snapshots would
  // differ.
  Add(new CArc(CDPoint(300, 300), 12.345678, CArc::CIRCLE))->SetProperty(PROP_LAYER, 3);
  Add(new CText("12.5", CDPoint(200, 200), 3.33333, 2.77777, 0.123456, 0.3))->SetFillColor(RGB(1, 2, 3));
  SelectAll();
  // The snapshot holds the state of the strokes as strings, so one comparison covers all that is
  // written into it and not just the property a step is about.
  const std::vector<std::string> before = Snapshot();

  // Cancel after edits on several pages: nothing, no undo step.
  Run(DialogScript("CStrokePropertySheet")
          .Select(P1::IDC_LAYER, 9)
          .ShowPage(1)
          .SetText(P2::IDC_NAME, "new")
          .Press(IDCANCEL));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(store.GetSubOpCount(), 0);

  // OK after visiting every page without touching anything: no change at all
  // (no radius or size rounded to what the page shows), no undo step.
  EXPECT_EQ(Run(DialogScript("CStrokePropertySheet").ShowPage(1).ShowPage(2).ShowPage(3).Press(IDOK)), IDOK);
  // Visiting a page fills its fields, and leaving it reads them again. Neither may count as an
  // edit.
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(store.GetSubOpCount(), 0);
  EXPECT_EQ(store.GetSnapedList().size(), 5u) << "the selection stays";

  // OK after an edit: one undo step that gives everything back.  (The sheet
  // opens on "文字", the page switched to last.)
  Run(DialogScript("CStrokePropertySheet").ExpectPage(3).ShowPage(0).Select(P1::IDC_LAYER, 9).Press(IDOK));
  EXPECT_EQ(store.GetSubOpCount(), 1);
  // Still five strokes: an edit replaces them one for one and adds none.
  ASSERT_EQ(store.GetCount(), 5);
  for (CStroke* s : store.GetStrokeList()->Items()) EXPECT_EQ(s->GetProperty(PROP_LAYER), 9);
  // A single undo has to give back four different layers that the edit had made the same, so each
  // stroke needs its own old state.
  store.OnUndo();
  std::vector<std::string> undone = Snapshot();
  EXPECT_EQ(undone, before);
}

TEST_F(PropertySheet, GeneralPageShowsCommonValuesAndAppliesOnlyWhatWasChosen) {
  CLine* a = Add(new CLine(CDPoint(20, 20), CDPoint(100, 20)));
  CLine* b = Add(new CLine(CDPoint(20, 40), CDPoint(100, 40)));
  // The layers differ and the line types agree, which gives one field without a common value and
  // one with it.
  a->SetProperty(PROP_LAYER, 3);
  b->SetProperty(PROP_LAYER, 5);
  a->SetProperty(PROP_LTYPE, 1);
  b->SetProperty(PROP_LTYPE, 1);
  SelectAll();
  // Item 0 of the line types means the layer's own type and is stored as -1, so each item stands
  // for the type one below it: type 1 is item 2. The layer field starts at -1 and is not touched,
  // which has to leave both layers as they are.
  Run(DialogScript("CStrokePropertySheet")
          .ExpectSelection(P1::IDC_LAYER, -1)  // layers 3 and 5: no common layer
          .ExpectSelection(P1::IDC_LTYPE, 2)   // line type 1 is item 2
          .ExpectSelection(P1::IDC_SCALE, 0)   // 1:100
          .Do([](CDialog& d) {
            CDialog& page = d.ControlOwner(P1::IDC_LAYER);
            // The list counts layers from 1 while the property counts from 0: item 0 reads 1 and
            // item 255 reads 256. The number is padded to four characters, so the bracket is the
            // fifth in both.
            EXPECT_EQ(page.GetCount(P1::IDC_LAYER), 256);
            EXPECT_EQ(page.GetLBText(P1::IDC_LAYER, 0).Left(5), CString("1   ["));
            EXPECT_EQ(page.GetLBText(P1::IDC_LAYER, 255).Left(5), CString("256 ["));
          })
          .Select(P1::IDC_LTYPE, 0)  // the layer's own line type
          .Press(IDOK));
  // a and b still point to the strokes from before OK. The new line type has to be looked for in
  // the store, as done below.
  EXPECT_EQ(a->GetProperty(PROP_LAYER), 3);
  EXPECT_EQ(b->GetProperty(PROP_LAYER), 5);
  // The store holds the edited copies now.
  for (CStroke* s : store.GetStrokeList()->Items()) EXPECT_EQ(s->GetProperty(PROP_LTYPE), -1);
  std::vector<int> layers;
  for (CStroke* s : store.GetStrokeList()->Items()) layers.push_back(s->GetProperty(PROP_LAYER));
  // Both layers are kept, in the order of the strokes. A field without a common value that was not
  // edited writes nothing.
  EXPECT_EQ(layers, (std::vector<int>{3, 5}));
}

TEST_F(PropertySheet, TypedScaleJoinsTheListOnlyWhenConfirmed) {
  Add(new CLine(CDPoint(20, 20), CDPoint(100, 20)));
  SelectAll();
  // Typed, then Cancel: the list stays as it was.
  Run(DialogScript("CStrokePropertySheet").SetText(P1::IDC_SCALE, "1:250").Press(IDCANCEL));
  // The list starts with three scales, and a typed one joins it only when the sheet is confirmed.
  EXPECT_EQ(scales.GetSize(), 3);

  // Refused: the message, the sheet stays open on the field with the
  // current scale shown; then a valid one is accepted.
  Run(DialogScript("CStrokePropertySheet")
          .SetText(P1::IDC_SCALE, "abc")
          .Press(IDOK)
          .ExpectMessage("「abc」 この縮尺は指定できません。")
          .ExpectOpen()
          .ExpectFocus(P1::IDC_SCALE)
          .ExpectSelection(P1::IDC_SCALE, 0)
          .SetText(P1::IDC_SCALE, "1:250")
          .Press(IDOK));
  // The refused text added nothing, so the new scale is the fourth entry, at index 3, and it
  // becomes the current one as well.
  ASSERT_EQ(scales.GetSize(), 4);
  EXPECT_EQ(scales.GetCaption(3), CString("1:250"));
  EXPECT_EQ(scales.GetCurrent(), 3);
  ASSERT_EQ(store.GetCount(), 1);
  // The stroke holds the scale number itself, 250, and not the index in the list.
  EXPECT_EQ(store.GetStrokeList()->Items()[0]->GetProperty(PROP_SCALE), 250);
  EXPECT_EQ(store.GetSubOpCount(), 1);

  // A known scale typed selects its entry and adds nothing.
  SelectAll();
  // The bare number is taken as well as the form with 1: in front. 200 is already in the list, so
  // its size stays at 4.
  Run(DialogScript("CStrokePropertySheet").SetText(P1::IDC_SCALE, "200").Press(IDOK));
  EXPECT_EQ(scales.GetSize(), 4);
  EXPECT_EQ(store.GetStrokeList()->Items()[0]->GetProperty(PROP_SCALE), 200);
}

TEST_F(PropertySheet, DefaultsButtonMakesTheChoicesCurrent) {
  // The second argument is the scale of the stroke. 1:200 is entry 1 of the list, which is what
  // the check on the current scale below relies on.
  Add(new CLine(CDPoint(20, 20), CDPoint(100, 20)), 200)->SetProperty(PROP_LAYER, 4);
  SelectAll();
  // The button acts at once: line type, layer and scale become current although the sheet is then
  // cancelled. The line type comes from the new choice in the field (item 2, type 1), while layer
  // and scale come from the fields as they were filled from the stroke.
  Run(DialogScript("CStrokePropertySheet").Select(P1::IDC_LTYPE, 2).Press(P1::IDC_DEFAULTS).Press(IDCANCEL));
  EXPECT_EQ(currentLineType, 1);
  EXPECT_EQ(bench.view.GetLayerActivation()->GetActive(), 4);
  EXPECT_EQ(scales.GetCurrent(), 1);
  // Three values become current, but the scale list display is told just once.
  EXPECT_EQ(scaleListUpdates, 1);
  EXPECT_EQ(store.GetSubOpCount(), 0) << "the strokes are not changed";
}

TEST_F(PropertySheet, FillColourMixedWithUnfilledIsNoCommonColour) {
  // One square without a fill and one with a red fill have no common colour. If the page took the
  // red one as common, OK would fill the first square too.
  CLine* open = Add(Square(20, 20, 10));
  CLine* filled = Add(Square(60, 20, 10));
  filled->SetFillColor(RGB(255, 0, 0));
  SelectAll();
  // Untouched: the unfilled square does not take the red fill.
  Run(DialogScript("CStrokePropertySheet").Press(IDOK));
  // The pointer is still good to test with here because an OK without an edit replaces no strokes.
  EXPECT_FALSE(open->IsFilled());
  EXPECT_EQ(store.GetSubOpCount(), 0);
  // Chosen in the colour dialog: both get it.
  Run(DialogScript("CStrokePropertySheet")
          .Press(P1::IDC_COLOR)
          .ExpectDialog(DialogScript("CColorBtnDlg").Press(CColorBtnDlg::IDC_BASIC0 + 2).Press(IDOK))
          .Press(IDOK));
  ASSERT_EQ(store.GetCount(), 2);
  EXPECT_EQ(store.GetStrokeList()->Items()[0]->GetFillColor(), store.GetStrokeList()->Items()[1]->GetFillColor());
  // Equal colours alone could also mean that neither square is filled, so the fill itself is
  // checked too.
  EXPECT_TRUE(store.GetStrokeList()->Items()[0]->IsFilled());
}

// ---------------------------------------------------------------- the units

TEST(StkPropertyPage, ConvertLengthAndAreaTables) {
  // The real length is paper length times scale. Below 10000 mm it stays in millimetres (unit 1)
  // and from there on it becomes metres (unit 2): 99.99 × 100 = 9999 mm, but 100 × 100 = 10000 mm
  // is shown as 10. With mixed scales there is no common factor, so the paper length stays as it
  // is (unit 0). The last case shows the rounding to five decimals.
  const struct {
    double paper, scale;
    int mixed;
    double shown;
    int unit;
  } lengths[] = {
      {80, 100, 0, 8000, 1},      {99.99, 100, 0, 9999, 1}, {100, 100, 0, 10, 2},
      {48, 250, 0, 12, 2},        {50, 100, 1, 50, 0},      {0.123456789, 1, 0, 0.12346, 1},
  };
  for (const auto& c : lengths) {
    // The function replaces its argument by the value to show and returns the unit, so it needs a
    // copy of the constant table entry.
    double v = c.paper;
    EXPECT_EQ(CStkPropertyPage::ConvertLength(v, c.scale, c.mixed), c.unit) << c.paper << " 1:" << c.scale;
    EXPECT_NEAR(v, c.shown, 1e-9) << c.paper << " 1:" << c.scale;
  }
  // For areas the scale counts twice: 9.99 mm² at 1:100 is 9.99 × 100 × 100 = 99900 mm², shown as
  // 999 cm², while 10 mm² reaches 100000 mm² and is shown as 0.1 m². At mixed scales 200 mm² on
  // paper is simply 2 cm².
  const struct {
    double paper, scale;
    int mixed;
    double shown;
    int unit;
  } areas[] = {
      {200, 100, 1, 2, 0},            // paper cm²
      {9.99, 100, 0, 999, 1},         // 99900 mm² real: cm²
      {10, 100, 0, 0.1, 2},           // 100000 mm²: m²
      {200, 100, 0, 2, 2},            // two 10 × 10 squares at 1:100
      {1e6, 100, 0, 0.01, 3},         // 1e10 mm²: km²
  };
  for (const auto& c : areas) {
    double v = c.paper;
    EXPECT_EQ(CStkPropertyPage::ConvertArea(v, c.scale, c.mixed), c.unit) << c.paper;
    EXPECT_NEAR(v, c.shown, 1e-9) << c.paper;
  }
  // The returned unit is the index into these texts, so their order has to match the codes in the
  // tables above.
  EXPECT_STREQ(CStkPropertyPage::kLengthUnitText[2], "M（原寸の長さ）");
  EXPECT_STREQ(CStkPropertyPage::kAreaUnitText[0], "平方ｾﾝﾁﾒｰﾄﾙ（図上の面積）");
}

// ---------------------------------------------------------------- 直線

TEST_F(PropertySheet, PolylineFiguresAtOneScaleAndAtMixedScales) {
  // Each square has a perimeter of 40 mm and the open line adds 30, so 110 mm on paper give 11000
  // mm or 11 m at 1:100. The 12 points are 5 for each square, with the closing point counted, and
  // 2 for the line. The areas of 100 mm² each give 2 m². The centroid lies midway between (25, 25)
  // and (65, 25), so the open line has no weight in it.
  Add(Square(20, 20, 10));
  CLine* second = Add(Square(60, 20, 10));
  Add(new CLine(CDPoint(20, 100), CDPoint(50, 100)));  // open: length and points, no area
  SelectAll();
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .ExpectText(P2::IDC_LENGTH, "11")
          .ExpectText(P2::IDC_LENGTH_UNIT, "M（原寸の長さ）")
          .ExpectText(P2::IDC_POINTS, "12")
          .ExpectText(P2::IDC_AREA, "2")
          .ExpectText(P2::IDC_AREA_UNIT, "平方ﾒｰﾄﾙ（原寸の面積）")
          .ExpectText(P2::IDC_CENTROID, "45.000000 , 25.000000")
          .ExpectEnabled(P2::IDC_ADD_MARK)
          .Press(IDCANCEL));
  // One stroke at another scale is enough to leave no common factor. The same figures now appear
  // as paper values: 110 mm, and 200 mm² as 2 cm².
  second->SetProperty(PROP_SCALE, 200);
  SelectAll();
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .ExpectText(P2::IDC_LENGTH, "110")
          .ExpectText(P2::IDC_LENGTH_UNIT, "mm（図上の長さ）")
          .ExpectText(P2::IDC_AREA, "2")
          .ExpectText(P2::IDC_AREA_UNIT, "平方ｾﾝﾁﾒｰﾄﾙ（図上の面積）")
          .Press(IDCANCEL));
}

TEST_F(PropertySheet, TwoSquaresAtOneHundredShowRealLengthAndArea) {
  // Without the open line the total is 80 mm on paper and 8000 mm in reality. This is below the
  // change to metres at 10000 mm, so the length stays in millimetres while the area is in square
  // metres.
  Add(Square(20, 20, 10));
  Add(Square(60, 20, 10));
  SelectAll();
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .ExpectText(P2::IDC_LENGTH, "8000")
          .ExpectText(P2::IDC_LENGTH_UNIT, "mm（原寸の長さ）")
          .ExpectText(P2::IDC_AREA, "2")
          .ExpectText(P2::IDC_AREA_UNIT, "平方ﾒｰﾄﾙ（原寸の面積）")
          .Press(IDCANCEL));
}

TEST_F(PropertySheet, OpenPolylinesHaveNoCentroid) {
  // 48 mm at 1:250 are 12000 mm, shown as 12 m. An open line encloses no area, and without an area
  // there is nothing to weight a centroid with, so its field and the marker button are disabled.
  Add(new CLine(std::vector<CDPoint>{{20, 20}, {68, 20}}), 250);
  SelectAll();
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .ExpectText(P2::IDC_LENGTH, "12")
          .ExpectText(P2::IDC_LENGTH_UNIT, "M（原寸の長さ）")
          .ExpectText(P2::IDC_AREA, "0")
          .ExpectEnabled(P2::IDC_CENTROID, false)
          .ExpectEnabled(P2::IDC_ADD_MARK, false)
          .Press(IDCANCEL));
}

TEST_F(PropertySheet, CentroidMarkerJoinsTheDrawingOnOk) {
  Add(Square(20, 20, 10));
  // The second square has nine times the area of the first, so an average without weights, (50,
  // 30), would be seen as wrong below.
  Add(Square(60, 20, 30));
  SelectAll();
  // The button is disabled after one press, so a sheet can add one marker at most. The press only
  // prepares it; the marker enters the drawing with OK.
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .Press(P2::IDC_ADD_MARK)
          .ExpectEnabled(P2::IDC_ADD_MARK, false)
          .Press(IDOK));
  ASSERT_EQ(store.GetCount(), 3);
  // New strokes go to the end, so the marker is the third item. The dynamic cast gives a null
  // pointer if another kind of stroke is found there.
  auto* mark = dynamic_cast<CPointMark*>(store.GetStrokeList()->Items()[2]);
  ASSERT_NE(mark, nullptr);
  // (100 × (25, 25) + 900 × (75, 35)) / 1000
  EXPECT_NEAR(mark->GetPoint().x, 70, 1e-9);
  EXPECT_NEAR(mark->GetPoint().y, 34, 1e-9);
  EXPECT_EQ(store.GetSubOpCount(), 1);
  // Cancel throws the marker away.
  SelectAll();
  Run(DialogScript("CStrokePropertySheet").ShowPage(1).Press(P2::IDC_ADD_MARK).Press(IDCANCEL));
  // The three strokes are the two squares and the marker of the first sheet; the second sheet has
  // added none.
  EXPECT_EQ(store.GetCount(), 3);
}

TEST_F(PropertySheet, VertexCopyGivesRealMetresAndReportsAFailure) {
  // The second vertex lies 10 mm and 5 mm from the first. At 1:500 this is 5 m and 2.5 m, which
  // are added to the real coordinates (1000, 2000) of the origin. In the copied text a tab
  // separates the two numbers and a carriage return ends each vertex.
  Add(new CLine(std::vector<CDPoint>{{10, 10}, {20, 15}}), 500);
  SelectAll();
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .Press(P2::IDC_COPY_POINTS)
          .ExpectMessage("座標点がクリップボードにコピーされました。")
          .Press(IDCANCEL));
  // The first vertex lies on the origin: its real coordinates.
  EXPECT_EQ(clipboard, CString("1000.000000\t2000.000000\r1005.000000\t2002.500000\r"));
  // Makes the fixture's clipboard refuse the text. The failure has to be reported by its own
  // message, and the sheet stays open until Cancel.
  clipboardWorks = false;
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .Press(P2::IDC_COPY_POINTS)
          .ExpectMessage("座標点をクリップボードにコピーできませんでした。")
          .Press(IDCANCEL));
}

TEST_F(PropertySheet, NamesOfOneAndOfSeveralPolylines) {
  CLine* a = Add(new CLine(CDPoint(20, 20), CDPoint(100, 20)));
  a->SetEntName("壁");
  SelectAll();
  // One polyline: emptying the name clears it.
  Run(DialogScript("CStrokePropertySheet").ShowPage(1).ExpectText(P2::IDC_NAME, "壁").SetText(P2::IDC_NAME, "").Press(IDOK));
  // With one polyline an empty field is a real value: the old name is removed.
  EXPECT_EQ(store.GetStrokeList()->Items()[0]->GetEntName(), CString());
  // Set directly on the stored stroke, without a sheet. The pointer a is not used, as the sheet
  // before has put an edited copy into the store.
  store.GetStrokeList()->Items()[0]->SetEntName("A");
  CLine* b = Add(new CLine(CDPoint(20, 40), CDPoint(100, 40)));
  b->SetEntName("B");
  SelectAll();
  // Several with different names: empty, and an empty field keeps them.
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .ExpectText(P2::IDC_NAME, "")
          .SetText(P2::IDC_NAME, "x")
          .SetText(P2::IDC_NAME, "")
          .Press(IDOK));
  std::vector<CString> names;
  for (CStroke* s : store.GetStrokeList()->Items()) names.push_back(s->GetEntName());
  // Typing x and deleting it again leaves a field that was edited but is empty. For several
  // polylines this must not wipe out their names, unlike in the case of one polyline above.
  EXPECT_EQ(names, (std::vector<CString>{"A", "B"}));
}

// Every page with a name field shows the name of its one figure and writes
// the name typed back on OK.
TEST_F(PropertySheet, EveryPageWithANameWritesItBack) {
  // Each entry holds a function and not a finished stroke, so a stroke is made only when its turn
  // comes and can be handed straight to the store.
  const struct {
    const char* kind;
    std::function<CStroke*()> make;
    UINT nameId;
  } pages[] = {
      {"直線", [] { return new CLine(CDPoint(20, 20), CDPoint(100, 20)); }, P2::IDC_NAME},
      {"円", [] { return new CArc(CDPoint(100, 100), 10, CArc::CIRCLE); }, P3::IDC_NAME},
      {"ﾊｯﾁﾝｸﾞ",
       [] {
         // The outline is needed only for Create and is freed when the lambda returns; the hatch
         // lives on and goes to the store.
         std::unique_ptr<CLine> outline(Square(400, 400, 50));
         auto* h = new CHatch;
         h->Create(outline.get(), "_NORMAL_CROSS", 45.0, 3.0, 0.0);
         return h;
       },
       CStrokePropertyPage7::IDC_NAME},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.kind);
    // Only one figure may be left, since the name is shown for a single one and the page of its
    // kind has to be page 1.
    store.RemoveAllStrokes();
    CStroke* s = Add(page.make());
    s->SetEntName("旧名");
    SelectAll();
    Run(DialogScript("CStrokePropertySheet")
            .ShowPage(1)
            .ExpectText(page.nameId, "旧名")
            .SetText(page.nameId, "新名")
            .Press(IDOK));
    ASSERT_EQ(store.GetCount(), 1);
    // Read from the store again and not through s, because OK puts an edited copy in its place.
    EXPECT_EQ(store.GetStrokeList()->Items()[0]->GetEntName(), CString("新名"));
  }
}

// ---------------------------------------------------------------- 円

TEST_F(PropertySheet, ArcRadiusInRealMillimetresAndMetres) {
  // A radius of 10 mm at 1:500 is 5000 mm in reality. The typed 7500 is a real length in the unit
  // shown and is divided by the scale: 7500 / 500 = 15 mm on paper.
  Add(new CArc(CDPoint(100, 100), 10, CArc::CIRCLE), 500);
  SelectAll();
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .ExpectText(P3::IDC_RADIUS, "5000.0")
          .ExpectText(P3::IDC_RADIUS_UNIT, "mm（原寸の長さ）")
          .SetText(P3::IDC_RADIUS, "7500")
          .Press(IDOK));
  ASSERT_EQ(store.GetCount(), 1);
  auto* arc = static_cast<CArc*>(store.GetStrokeList()->Items()[0]);
  EXPECT_DOUBLE_EQ(arc->GetRad(), 15);

  // 30 × 500 = 15000 mm passes the limit of 10000 mm, so the page now shows 15.0 m. The typed 20
  // is then read as metres: 20000 / 500 = 40 mm. Read as millimetres, it would give 0.04.
  arc->SetRad(30);
  SelectAll();
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .ExpectText(P3::IDC_RADIUS, "15.0")
          .ExpectText(P3::IDC_RADIUS_UNIT, "M（原寸の長さ）")
          .SetText(P3::IDC_RADIUS, "20")
          .Press(IDOK));
  // The old pointer is from before the second OK, so the arc is fetched from the store again.
  arc = static_cast<CArc*>(store.GetStrokeList()->Items()[0]);
  EXPECT_DOUBLE_EQ(arc->GetRad(), 40);
}

TEST_F(PropertySheet, ArcRadiusThatIsNoNumberKeepsTheSheetOpen) {
  // Both arcs share the angles but not the radius. The angles are held in radians and shown in
  // degrees with one decimal: 1.5 rad is 85.9.
  Add(new CArc(CDPoint(100, 100), 10, CArc::ARC, 0, 1.5), 100);
  Add(new CArc(CDPoint(200, 100), 20, CArc::ARC, 0, 1.5), 100);
  SelectAll();
  const std::vector<std::string> before = Snapshot();
  // A text that is no number blocks both ways out, OK and the switch to another page, with the
  // same message each time. An empty field is accepted, as it stands for radii that differ.
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .ExpectText(P3::IDC_RADIUS, "")   // radii differ
          .ExpectText(P3::IDC_START, "0.0")
          .ExpectText(P3::IDC_END, "85.9")
          .SetText(P3::IDC_RADIUS, "abc")
          .Press(IDOK)
          .ExpectMessage("数値を入力してください")
          .ExpectOpen()
          .ExpectFocus(P3::IDC_RADIUS)
          .ShowPage(0)  // nor can the page be left
          .ExpectMessage("数値を入力してください")
          .ExpectPage(1)
          .SetText(P3::IDC_RADIUS, "")
          .Press(IDOK));
  EXPECT_EQ(Snapshot(), before) << "an emptied field keeps both radii";
  EXPECT_EQ(store.GetSubOpCount(), 0);
}

// ---------------------------------------------------------------- the others

TEST_F(PropertySheet, PointMarkerSizesAndShapes) {
  // The same shape with different sizes, so the shape has a common value and the size has none.
  Add(new CPointMark(CDPoint(50, 50), 2, 6));
  Add(new CPointMark(CDPoint(80, 50), 2, 8));
  SelectAll();
  using P10 = CStrokePropertyPage10;
  // Untouched slider: both sizes stay.
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .ExpectSelection(P10::IDC_SHAPE, 2)
          .ExpectEnabled(P10::IDC_SIZE_LABEL, false)
          .Do([](CDialog& d) {
            auto& page = static_cast<P10&>(d.ControlOwner(P10::IDC_SIZE));
            // Without a common size the slider rests at 10, the middle of its track, and its label
            // is disabled. This 10 is only a place to rest and must not be written as a size.
            EXPECT_EQ(page.m_wndSize.GetPos(), 10);
            EXPECT_TRUE(page.m_wndSize.HasSelection());
          })
          .Select(P10::IDC_SHAPE, 5)
          .Press(IDOK));
  std::vector<int> sizes, types;
  for (CStroke* s : store.GetStrokeList()->Items()) {
    sizes.push_back(static_cast<CPointMark*>(s)->GetMarkSize10());
    types.push_back(static_cast<CPointMark*>(s)->GetMarkType());
  }
  // The new shape reached both markers while the sizes 6 and 8 stayed, so the two settings are
  // written independently.
  EXPECT_EQ(sizes, (std::vector<int>{6, 8}));
  EXPECT_EQ(types, (std::vector<int>{5, 5}));
  // The slider moved to 12 (the middle of the track is 10; 12 lies a
  // quarter further): both markers get 12.
  SelectAll();
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .Do([](CDialog& d) {
            auto& page = static_cast<P10&>(d.ControlOwner(P10::IDC_SIZE));
            const CSize client(116, 20);  // track from 8 to 108
            // The track is 100 pixels wide and has 16 steps with 10 in the middle, so it begins at
            // 2 and 12 lies 10 steps along. The division gives 62 and the click is at x = 70; 62
            // pixels are 9.92 steps, which rounds to 10 and so to position 12. The click also
            // gives the slider a value of its own, which enables the label.
            EXPECT_TRUE(d.UserClickAt(P10::IDC_SIZE, CPoint(8 + 100 * 10 / 16, 10), client));
            EXPECT_EQ(page.m_wndSize.GetPos(), 12);
          })
          .ExpectEnabled(P10::IDC_SIZE_LABEL, true)
          .Press(IDOK));
  // The vector still holds the sizes from the first check, and new ones would only be added behind
  // them.
  sizes.clear();
  for (CStroke* s : store.GetStrokeList()->Items()) sizes.push_back(static_cast<CPointMark*>(s)->GetMarkSize10());
  EXPECT_EQ(sizes, (std::vector<int>{12, 12}));
}

TEST_F(PropertySheet, CurveEllipseAndHatchPagesShowTheirFigures) {
  auto* curve = new CSpline;
  for (auto p : {CDPoint(20, 20), CDPoint(40, 60), CDPoint(80, 20)}) curve->AddPt(p);
  Add(curve);
  // 0.5 rad is 28.6479 degrees, shown as 28.6; the last two numbers are the radii of 20 and 10.
  Add(new CEllipse(CDPoint(300, 300), 0.5, 0, 0, 0, 20, 10));
  auto* hatch = new CHatch;
  std::unique_ptr<CLine> outline(Square(400, 400, 50));
  // Stops the test if no hatch comes about, as the page for it could not show the expected values.
  ASSERT_TRUE(hatch->Create(outline.get(), "_NORMAL_CROSS", 45, 3, 0));
  Add(hatch);
  SelectAll();
  // The pages follow a fixed order of kinds and not the order of adding: the curve was added
  // first, but its page comes after that of the ellipse.
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)  // 楕円
          .ExpectText(CStrokePropertyPage8::IDC_LONG, "20.0")
          .ExpectText(CStrokePropertyPage8::IDC_SHORT, "10.0")
          .ExpectText(CStrokePropertyPage8::IDC_ANGLE, "28.6")
          .ShowPage(2)  // 曲線
          .ExpectText(CStrokePropertyPage4::IDC_CONTROL_POINTS, "3")
          .Do([](CDialog& d) {
            // The number of line points depends on how finely the curve is divided, so the test
            // only asks that something is shown.
            EXPECT_GT(d.ControlOwner(CStrokePropertyPage4::IDC_LINE_POINTS)
                          .GetDlgItemText(CStrokePropertyPage4::IDC_LINE_POINTS)
                          .GetLength(),
                      0);
          })
          .ShowPage(3)  // ﾊｯﾁﾝｸﾞ
          .ExpectText(CStrokePropertyPage7::IDC_PATTERN, "_NORMAL_CROSS")
          .ExpectText(CStrokePropertyPage7::IDC_ANGLE, "45.0")
          .ExpectText(CStrokePropertyPage7::IDC_PITCH1, "3.0")
          .Press(IDOK));
  // All the pages were visited and closed with OK without an edit. The angle shown as 28.6 must
  // not be written back in place of the exact 0.5 rad, so no undo step may appear.
  EXPECT_EQ(store.GetSubOpCount(), 0);
}

}  // namespace
