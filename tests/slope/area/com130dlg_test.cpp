// The dialogs of the rockfall-net drawing driven by control id: the net
// dialog (191: Enter as Tab, enabling, width and height refreshed, values
// refused), its preview pixels against the closed mapping of metres to
// pixels, the quantity settings (213) and the accessory settings (242 with
// its rope and accessory pages, the reset with OK and Cancel).
#include <gtest/gtest.h>

#include <cmath>

#include "interfaces/win/dc.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/area/com130dlg.h"
#include "slope/area/com130setting.h"
#include "slope/area/com131page2.h"
#include "slope/area/netsuuryou.h"
#include "slope/state/runstate.h"

namespace {

using M = CCom130_MainDlg;

// The script is queued before the dialog is built, and DoModal plays it. The dialog works on the
// program-wide settings, so a test reads what was stored from theCom130Setting() afterwards. The
// dialog itself is gone on return; a test that needs its members has to build it itself.
int Run191(DialogScript script) {
  TestPrompter prompts;
  prompts.ExpectDialog(std::move(script));
  M dlg(&theCom130Setting());
  return dlg.DoModal();
}

TEST(Com130MainDialog, EnterMovesToTheNextControlOnlyTheOKButtonCloses) {
  for (UINT id : {M::IDC_VCOUNT, M::IDC_VSPAN, M::IDC_HCOUNT, M::IDC_HSPAN, M::IDC_VOVER, M::IDC_SCALE}) {
    SCOPED_TRACE(id);
    DialogScript s("CCom130_MainDlg");
    // Both lambdas capture this by reference: the first stores the expected control, the second
    // reads it once Enter has moved the focus. It has to outlive the run of the script.
    UINT next = 0;
    s.Do([&](CDialog& d) {
       // The target is asked for before Enter is sent and comes from the dialog's own tab order,
       // so the test holds no fixed list of neighbours.
       next = d.GetNextDlgTabItem(id);
       EXPECT_TRUE(d.UserEnter(id));
     })
        .ExpectOpen()
        .Do([&](CDialog& d) { EXPECT_EQ(d.GetFocusId(), next); })
        .Press(IDOK);
    EXPECT_EQ(Run191(s), IDOK);
  }
}

TEST(Com130MainDialog, LeavingAnEditRefreshesWidthAndHeight) {
  DialogScript s("CCom130_MainDlg");
  // An extent is (count - 1) × spacing: 6 ropes at 4.0 give 20 and 4 at 10.0 give 30. Ten ropes at
  // 3.0 then give 9 × 3 = 27, and a single rope gives 0. The texts are checked only after an edit
  // is left, which is what triggers the refresh.
  s.ExpectText(M::IDC_WIDTH, "20")
      .ExpectText(M::IDC_HEIGHT, "30")
      .SetText(M::IDC_VCOUNT, "10")
      .SetText(M::IDC_VSPAN, "3.0")
      .Do([](CDialog& d) { d.UserLeave(M::IDC_VSPAN); })
      .ExpectText(M::IDC_WIDTH, "27")
      .SetText(M::IDC_HCOUNT, "1")
      .Do([](CDialog& d) { d.UserLeave(M::IDC_HCOUNT); })
      .ExpectText(M::IDC_HEIGHT, "0")
      .Press(IDCANCEL);
  EXPECT_EQ(Run191(s), IDCANCEL);
  // Leaving an edit writes the computed width straight into the settings, so it stays at 27
  // although the dialog was cancelled.
  EXPECT_EQ(theCom130Setting().m_dWidth, 27.0);
}

TEST(Com130MainDialog, OverhangChecksEnableTheirEditsWhichKeepTheirValues) {
  struct Case {
    UINT check, edit;
  } cases[] = {{M::IDC_VOVER_ON, M::IDC_VOVER}, {M::IDC_HOVER_ON, M::IDC_HOVER}, {M::IDC_TOPOVER_ON, M::IDC_TOPOVER}};
  for (const Case& c : cases) {
    DialogScript s("CCom130_MainDlg");
    // The settings carry over from one pass to the next, but each pass switches off only its own
    // overhang, so the next edit still starts enabled. The last SetCheck leaves the overhang off
    // for OK to store.
    s.ExpectEnabled(c.edit, true)
        .SetText(c.edit, "7.5")
        .SetCheck(c.check, 0)
        .ExpectEnabled(c.edit, false)
        .ExpectText(c.edit, "7.5")
        .SetCheck(c.check, 1)
        .ExpectEnabled(c.edit, true)
        .SetCheck(c.check, 0)
        .Press(IDOK);
    EXPECT_EQ(Run191(s), IDOK);
  }
  const CCom130Setting& st = theCom130Setting();
  EXPECT_EQ(st.m_bVOverOn, 0);
  // Off is stored as a flag beside the length, so the length typed before survives and is there
  // when the overhang is switched on again.
  EXPECT_EQ(st.m_dVOver, 7.5);
  EXPECT_EQ(st.m_dTopOver, 7.5);
}

TEST(Com130MainDialog, SpacingsAndScaleOfZeroOrBelowAreRefused) {
  struct Case {
    UINT id;
    const char* text;
    const char* message;
  } cases[] = {{M::IDC_VSPAN, "0", M::kBadSpacing},
               {M::IDC_HSPAN, "-2", M::kBadSpacing},
               {M::IDC_SCALE, "0", M::kBadScale},
               {M::IDC_VCOUNT, "1001", "1000"}};
  // Each pass enters one bad value and runs on the same settings, so the checks after the loop
  // hold for all the passes together. The count of 1001 is the first one above the limit of 1000.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DialogScript s("CCom130_MainDlg");
    // A refused OK leaves the dialog open with the focus on the offending edit, so the script has
    // to end it with Cancel.
    s.SetText(c.id, c.text)
        .Press(IDOK)
        .ExpectMessage(c.message)
        .ExpectOpen()
        .ExpectFocus(c.id)
        .Press(IDCANCEL);
    EXPECT_EQ(Run191(s), IDCANCEL);
  }
  // Nothing refused reached the settings.
  EXPECT_EQ(theCom130Setting().m_dVSpan, 4.0);
  EXPECT_EQ(theCom130Setting().m_dScale, 200.0);
}

TEST(Com130MainDialog, OKTakesPatternCountsAndOutputs) {
  DialogScript s("CCom130_MainDlg");
  s.ExpectChecked(M::IDC_ADD_DRAWING, 1)
      .ExpectChecked(M::IDC_ADD_TABLE, 1)
      .ExpectText(M::IDC_SCALE, "200")
      .SetCheck(M::IDC_TYPE_POCKET)
      .SetCheck(M::IDC_SIZE_1500)
      .SetText(M::IDC_VCOUNT, "8")
      .SetText(M::IDC_HSPAN, "5")
      .SetText(M::IDC_SCALE, "500")
      .SetCheck(M::IDC_ADD_TABLE, 0)
      .Press(IDOK);
  TestPrompter prompts;
  prompts.ExpectDialog(s);
  // The dialog is built here and not through Run191 because the two output choices are its own
  // members, not part of the settings, and are read after it closes.
  M dlg(&theCom130Setting());
  ASSERT_EQ(dlg.DoModal(), IDOK);
  const CCom130Setting& st = theCom130Setting();
  // The number is type × 3 + size: pocket is type 1 and this size is index 2, so 1 × 3 + 2 = 5. In
  // the same way SetPatternID(1, 1) is pattern 4.
  EXPECT_EQ(st.GetPatternID(), 5);
  EXPECT_EQ(st.m_nVCount, 8);
  EXPECT_EQ(st.m_dHSpan, 5.0);
  EXPECT_EQ(st.m_dScale, 500.0);
  EXPECT_EQ(dlg.m_bAddDrawing, 1);
  EXPECT_EQ(dlg.m_bAddTable, 0);
}

// The two buttons open their dialogs; the accessory settings closed with OK
// are written to the profile strings, for the pattern the radios show.
TEST(Com130MainDialog, TheButtonsOpenTheQuantityAndAccessorySettings) {
  DialogScript s("CCom130_MainDlg");
  s.Press(M::IDC_QUANTITY)
      .ExpectDialog(DialogScript("CCom130DefSuuDlg").SetText(CCom130DefSuuDlg::IDC_GRIPS_MAIN, "4").Press(IDOK))
      .SetCheck(M::IDC_TYPE_POCKET)
      .SetCheck(M::IDC_SIZE_1500)
      .Press(M::IDC_PARTS)
      .ExpectDialog(DialogScript("CCom130Dlg1")
                        .ExpectText(CCom130Dlg1::IDC_PATTERN, "ポケット式 1500型（Ｈ型）")
                        .ShowPage(1)
                        .SetCheck(CCom131PageDlg2::kCheckIds[0], 0)
                        .Press(IDOK))
      .Press(IDCANCEL);
  // Cancelling the main dialog does not take back what the two inner dialogs stored with their own
  // OK.
  EXPECT_EQ(Run191(s), IDCANCEL);
  EXPECT_EQ(theNetSuuryouHyou().m_gripsMain, 4);
  // The strings hold the change: read again into fresh tables.
  ResetNetTables();
  CCom130Setting::ParseProfString();
  // The indices are table, pattern and item; table 3 holds the check boxes. Only item 0 of pattern
  // 5 was cleared, so its neighbour and the same item of pattern 4 must still be 1.
  EXPECT_EQ(CCom130Setting::GetProfValue(3, 5, 0), 0);
  EXPECT_EQ(CCom130Setting::GetProfValue(3, 5, 1), 1);
  EXPECT_EQ(CCom130Setting::GetProfValue(3, 4, 0), 1);
}

// The preview: metres to pixels by 0.9 × the smaller fit about the centre.
TEST(Com130Preview, RopesLandOnTheirPixels) {
  CCom130Setting& s = theCom130Setting();  // defaults: 6 × 4 ropes, 4.0 / 10.0, overhangs 10, 5, 5
  CDC dc;
  // The image starts grey, so a white pixel later proves that the preview painted its background
  // there.
  dc.CreateImage(200, 200, RGB(128, 128, 128));
  const CRect rect(0, 0, 200, 200);
  ShowNetPreview(s, dc, rect);
  // Width 20 + 2 × 5, height 30 + 10: factor 0.9 × min(200 / 30, 200 / 40) = 4.5.
  const double f = 4.5;
  // The middle of the drawn extent, (10, 20) in metres, falls on pixel (100, 100). Adding 0.5
  // before the cut to int rounds positive values, and y is negated because pixel rows count
  // downwards: px(4.0) is int(73.5) = 73 and py(40.0) is int(10.5) = 10.
  auto px = [&](double x) { return int(100 + (x - 10.0) * f + 0.5); };
  auto py = [&](double y) { return int(100 - (y - 20.0) * f + 0.5); };
  EXPECT_DOUBLE_EQ(s.m_dPreviewFactor, f);
  const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  // Vertical main ropes from the top of the overhang to the bottom.
  for (int i = 0; i < 6; ++i)
    for (double y : {0.5, 15.0, 39.5}) EXPECT_EQ(dc.GetPixel(px(4.0 * i), py(y)), black) << i << " " << y;
  // Auxiliary ropes stop at the net's top.
  EXPECT_EQ(dc.GetPixel(px(2.0), py(15.0)), black);
  // 35 m lies in the overhang above the 30 m net, where only main ropes continue.
  EXPECT_EQ(dc.GetPixel(px(2.0), py(35.0)), white);
  // Horizontal main ropes reach 5 m beyond both sides; auxiliary ones do not.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(dc.GetPixel(px(-4.0), py(10.0 * k)), black) << k;
  // This is the height midway between two main ropes, but 2 m outside the net's left edge, where a
  // main rope would still be drawn.
  EXPECT_EQ(dc.GetPixel(px(-2.0), py(5.0)), white);
  EXPECT_EQ(dc.GetPixel(px(10.0), py(5.0)), black);
  // Between ropes: white; outside the rectangle of the net: white.
  EXPECT_EQ(dc.GetPixel(px(1.0), py(2.5)), white);
  // The extent covers 135 × 180 pixels about the centre, so it starts near column 32 and row 10,
  // well clear of this corner.
  EXPECT_EQ(dc.GetPixel(2, 2), white);
  // A point mark at the top end of every vertical main rope (3 × 3 pixels).
  EXPECT_EQ(dc.GetPixel(px(0.0) + 1, py(40.0) + 1), black);
  EXPECT_EQ(RealToDevice(s, 0.0, 0.0), CPoint(px(0.0), py(0.0)));
}

// Without the vertical overhang the net fits by its height alone:
// 0.9 × min(200 / 30, 200 / 30) = 6 pixels per metre, the ropes' tops at the net's top.
TEST(Com130Preview, TheVerticalOverhangOffLeavesItOut) {
  CCom130Setting& s = theCom130Setting();
  // This has to precede ShowNetPreview, which works out the factor that RealToDevice uses
  // afterwards.
  s.m_bVOverOn = 0;
  CDC dc;
  dc.CreateImage(200, 200, RGB(128, 128, 128));
  ShowNetPreview(s, dc, CRect(0, 0, 200, 200));
  EXPECT_DOUBLE_EQ(s.m_dPreviewFactor, 6.0);
  const CPoint top = RealToDevice(s, 0.0, 30.0);
  EXPECT_EQ(top, CPoint(int(100 + (0 - 10.0) * 6 + 0.5), int(100 - (30.0 - 15.0) * 6 + 0.5)));
  EXPECT_EQ(dc.GetPixel(top.x, top.y + 3), RGB(0, 0, 0));
  // Four pixels up is clear of the point mark, which reaches only one pixel from its centre.
  EXPECT_EQ(dc.GetPixel(top.x, top.y - 4), RGB(255, 255, 255));
}

TEST(Com130Preview, PocketTypesHaveNoHorizontalAuxiliaryRopes) {
  CCom130Setting& s = theCom130Setting();
  s.SetPatternID(1, 0);
  CDC dc;
  dc.CreateImage(200, 200, RGB(128, 128, 128));
  ShowNetPreview(s, dc, CRect(0, 0, 200, 200));
  const CPoint p = RealToDevice(s, 11.0, 5.0);  // between ropes, where a cover net has its auxiliary rope
  EXPECT_EQ(dc.GetPixel(p.x, p.y), RGB(255, 255, 255));
}

TEST(Com130Preview, NoSpacingOrNoExtentDrawsOnlyTheBackground) {
  // The first two cases have a spacing that is not positive. In the third, single ropes give an
  // extent of (1 - 1) × spacing = 0 both ways, and the overhangs must be off or they would give it
  // a size again.
  struct Case {
    int v, h;
    double vs, hs;
    int overhangs;
  } cases[] = {{6, 4, 0.0, 10.0, 1}, {6, 4, 4.0, -1.0, 1}, {1, 1, 4.0, 10.0, 0}};
  for (const Case& c : cases) {
    CCom130Setting s;
    s.m_nVCount = c.v;
    s.m_nHCount = c.h;
    s.m_dVSpan = c.vs;
    s.m_dHSpan = c.hs;
    s.m_bVOverOn = s.m_bHOverOn = s.m_bTopOverOn = c.overhangs;
    CDC dc;
    dc.CreateImage(50, 40, RGB(128, 128, 128));
    ShowNetPreview(s, dc, CRect(0, 0, 50, 40));
    int dark = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 50; ++x) dark += dc.GetPixel(x, y) != RGB(255, 255, 255);
    // Anything but pure white was counted, so grey left unpainted fails here as well as a stray
    // rope.
    EXPECT_EQ(dark, 0);
  }
}

// ---------------------------------------------------------------- 213

TEST(Com130QuantityDialog, ShowsAndStoresTheProgramWideSettings) {
  theNetSuuryouHyou().m_gripsMain = 3;
  using D = CCom130DefSuuDlg;
  {
    DialogScript s("CCom130DefSuuDlg");
    // One run covers both outcomes: the grip count of 0 is refused with a message and the dialog
    // stays open, then the corrected values are accepted by the second OK.
    s.ExpectChecked(D::IDC_USE_FOLDBACK, 0)
        .ExpectText(D::IDC_FOLDBACK, "1")
        .ExpectText(D::IDC_GRIPS_MAIN, "3")
        .ExpectText(D::IDC_GRIPS_SUB, "1")
        .ExpectText(D::IDC_OVERLAP, "0.3")
        .ExpectText(D::IDC_TOP_FOLDBACK, "0.2")
        .SetCheck(D::IDC_USE_FOLDBACK)
        .SetText(D::IDC_FOLDBACK, "1.5")
        .Do([](CDialog& d) { EXPECT_TRUE(d.UserEnter(D::IDC_FOLDBACK)); })
        .ExpectOpen()
        .SetText(D::IDC_GRIPS_SUB, "0")
        .Press(IDOK)
        .ExpectMessage("1")
        .SetText(D::IDC_GRIPS_SUB, "2")
        .SetText(D::IDC_OVERLAP, "0.25")
        .Press(IDOK);
    TestPrompter prompts;
    prompts.ExpectDialog(s);
    D dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
  // A reference, not a copy, so the last check after the cancelled dialog sees the live value.
  const CNetSuuryouHyou& g = theNetSuuryouHyou();
  EXPECT_EQ(g.m_useFoldBack, 1);
  EXPECT_EQ(g.m_ropeFoldBack, 1.5);
  EXPECT_EQ(g.m_gripsSub, 2);
  EXPECT_EQ(g.m_overlap, 0.25);
  EXPECT_EQ(g.m_topFoldBack, 0.2);
  // Cancel stores nothing.
  DialogScript s("CCom130DefSuuDlg");
  s.SetText(D::IDC_OVERLAP, "9").Press(IDCANCEL);
  TestPrompter prompts;
  prompts.ExpectDialog(s);
  D dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(g.m_overlap, 0.25);
}

// ---------------------------------------------------------------- 242

using A = CCom130Dlg1;
using P1 = CCom130PageDlg1;
using P2 = CCom131PageDlg2;

int Run242(CCom130Setting& s, DialogScript script) {
  TestPrompter prompts;
  prompts.ExpectDialog(std::move(script));
  A dlg(&s);
  return dlg.DoModal();
}

TEST(Com130AccessoryDialog, ShowsThePatternAndSavesBothPagesOnOK) {
  CCom130Setting& s = theCom130Setting();
  s.SetPatternID(1, 1);
  DialogScript d("CCom130Dlg1");
  // The grade is chosen on page 0 before the switch to page 1, so the run also shows that a hidden
  // page's choice is saved by OK.
  d.ExpectText(A::IDC_PATTERN, "ポケット式　1000型（Ｍ型）")
      .ExpectPage(0)
      .ExpectSelection(P1::kGradeIds[5], 2)  // pattern 4: φ4.0×50
      .Select(P1::kGradeIds[1], 3)
      .ShowPage(1)
      .ExpectVisible(P2::kCheckIds[0], true)
      .ExpectVisible(P2::kRadioIds[0], false)
      .ExpectVisible(P2::kDirectionIds[0], false)
      .ExpectVisible(P2::IDC_DIRECTION_CAPTION, false)
      .ExpectChecked(P2::kCheckIds[8], 1)
      .SetCheck(P2::kCheckIds[8], 0)
      .Select(P2::kSizeIds[5], 2)
      .Press(IDOK);
  EXPECT_EQ(Run242(s, d), IDOK);
  EXPECT_EQ(CCom130Setting::GetProfValue(1, 4, 1), 3);
  EXPECT_EQ(CCom130Setting::GetProfValue(3, 4, 8), 0);
  EXPECT_EQ(CCom130Setting::GetProfValue(4, 4, 5), 2);
  EXPECT_EQ(CCom130Setting::GetProfValue(3, 3, 8), 1) << "other patterns untouched";
  EXPECT_EQ(SlopeRun().nets.accessoryTab, 1) << "the tab is remembered";
}

TEST(Com130AccessoryDialog, ResetAsksAndWithOKPutsTheDefaultsBack) {
  // The expected cell serves twice, for the check box right after the answer and for the table
  // after the dialog closes: OK brings back the default 1, Cancel leaves the 0.
  struct Case {
    int answer;
    int expectedCell;
  } cases[] = {{IDOK, 1}, {IDCANCEL, 0}};
  for (const Case& c : cases) {
    CCom130Setting& s = theCom130Setting();
    s.SetPatternID(0, 0);
    // Set anew in each pass, since the first one ends with the default restored and the second
    // needs something to lose.
    CCom130Setting::SetProfValue(3, 0, 0, 0);  // main cross clips off for pattern 0
    DialogScript d("CCom130Dlg1");
    d.ShowPage(1)
        .ExpectChecked(P2::kCheckIds[0], 0)
        .Press(A::IDC_RESET)
        .ExpectMessage(A::kResetQuestion, c.answer)
        .ExpectChecked(P2::kCheckIds[0], c.expectedCell)
        .Press(IDCANCEL);
    EXPECT_EQ(Run242(s, d), IDCANCEL);
    // The reset acts on the working tables at once, even when the dialog is cancelled.
    EXPECT_EQ(CCom130Setting::GetProfValue(3, 0, 0), c.expectedCell);
  }
}

TEST(Com130AccessoryDialog, LineTypesApplyToEveryPattern) {
  CCom130Setting& s = theCom130Setting();
  s.SetPatternID(0, 2);
  DialogScript d("CCom130Dlg1");
  d.ShowPage(0).Select(P1::kLTypeIds[2], 0).Press(P1::IDC_APPLY_ALL).Press(IDCANCEL);
  EXPECT_EQ(Run242(s, d), IDCANCEL);
  // Selection 0 of a line type list is stored as -1, and the button writes it to every pattern at
  // once, so it outlasts the Cancel.
  for (int q = 0; q < kNetPatternCount; ++q) EXPECT_EQ(CCom130Setting::GetProfValue(0, q, 2), -1) << q;
  EXPECT_EQ(CCom130Setting::GetProfValue(0, 0, 0), 2) << "other kinds keep theirs";
}

}  // namespace
