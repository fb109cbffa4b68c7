// The text, dimension and leader pages of the object property sheet, and the
// dimension and leader settings sheet, driven on real selections made
// through the command holder.
#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/layerdlg2.h"
#include "dialogs/sizepropertysheet.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "property_fixture.h"

namespace {

using propertytest::PropertySheet;
using P5 = CStrokePropertyPage5;
using P6 = CStrokePropertyPage6;
using P9 = CStrokePropertyPage9;

// Runs the property sheet on text, dimension and leader strokes and the settings sheet on
// program-wide defaults. A property test adds strokes, selects them, plays a dialog script and
// then reads the strokes from the store again. The recurring rule is that a field showing nothing
// definite, or one left alone, must not write to the strokes, while an edited field writes to
// every selected stroke it applies to. The settings tests share static defaults with the whole
// program, so their fixture saves and restores them. TextAt casts without a check, so the index
// has to be that of a text.
CText* TextAt(CObjManage& store, int i) { return static_cast<CText*>(store.GetStrokeList()->Items()[size_t(i)]); }

// A click on the lower half of a spin: a step down.
void SpinDown(CDialog& d, UINT spin) { EXPECT_TRUE(d.UserClickAt(spin, CPoint(5, 15), CSize(10, 20))); }

// ---------------------------------------------------------------- 文字

TEST_F(PropertySheet, TextPageShowsOneTextAndEditsIt) {
  // Height, width, spacing, angle in radians and position code are all different, so that a
  // mixed-up field would show. The angle pi / 6 appears as 30.0 degrees.
  CText* t = Add(new CText("壁高", CDPoint(100, 100), 5, 4, 0.5, 3.141592654 / 6, 8));
  t->SetFontName("IPAGothic");
  t->SetCharSet(SHIFTJIS_CHARSET);
  SelectAll();
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .ExpectText(P5::IDC_COUNT, "1 個の文字図形を選択しています。")
          .ExpectText(P5::IDC_STRING, "壁高")
          .ExpectText(P5::IDC_HEIGHT, "5.0")
          .ExpectText(P5::IDC_WIDTH, "4.0")
          .ExpectText(P5::IDC_SPACING, "0.5")
          .ExpectText(P5::IDC_ANGLE, "30.0")
          .ExpectText(P5::IDC_FONT, "IPAGothic")
          .Do([](CDialog& d) {
            auto& page = static_cast<P5&>(d.ControlOwner(P5::IDC_POSITION));
            EXPECT_EQ(page.m_wndPos.IsSet(), 1);
            EXPECT_EQ(page.m_wndPos.GetPosition(), 8);
            EXPECT_EQ(page.m_spinAngle.GetPos(), 30);
          })
          .SetText(P5::IDC_STRING, "擁壁高")
          .Press(IDOK));
  // Editing must not add a second text beside the old one.
  ASSERT_EQ(store.GetCount(), 1);
  // Read through the store and not through t, so the check holds whether the sheet changes the
  // text in place or puts another in its stead.
  EXPECT_EQ(TextAt(store, 0)->GetString(), CString("擁壁高"));
  EXPECT_DOUBLE_EQ(TextAt(store, 0)->GetHeight(), 5);
  EXPECT_DOUBLE_EQ(TextAt(store, 0)->GetAngle(), 3.141592654 / 6) << "the angle is not rounded to what it shows";
}

TEST_F(PropertySheet, TextPageStringsOfSeveralTexts) {
  Add(new CText("A", CDPoint(100, 100), 5, 5, 0, 0));
  Add(new CText("B", CDPoint(100, 200), 5, 5, 0, 0));
  SelectAll();
  // Two different strings show as an empty field. Leaving it empty must keep both, while the width
  // typed beside it goes to both texts.
  Run(DialogScript("CStrokePropertySheet").ShowPage(1).ExpectText(P5::IDC_STRING, "").SetText(P5::IDC_WIDTH, "6").Press(IDOK));
  EXPECT_EQ(TextAt(store, 0)->GetString(), CString("A"));
  EXPECT_EQ(TextAt(store, 1)->GetString(), CString("B"));
  EXPECT_DOUBLE_EQ(TextAt(store, 1)->GetWidth(), 6);
  SelectAll();
  // Once something is typed in the mixed field, it replaces the string of each selected text.
  Run(DialogScript("CStrokePropertySheet").ShowPage(1).SetText(P5::IDC_STRING, "C").Press(IDOK));
  EXPECT_EQ(TextAt(store, 0)->GetString(), CString("C"));
  EXPECT_EQ(TextAt(store, 1)->GetString(), CString("C"));
}

TEST_F(PropertySheet, TextPositionsStayUnlessThePickerIsClicked) {
  // The codes are mixed on purpose, so the picker has no common position to show and reports
  // itself as not set.
  for (int code : {0, 6, 6}) Add(new CText("x", CDPoint(100, 100 + 50 * code), 5, 5, 0, 0, code));
  SelectAll();
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .Do([](CDialog& d) { EXPECT_EQ(static_cast<P5&>(d.ControlOwner(P5::IDC_POSITION)).m_wndPos.IsSet(), 0); })
          .SetText(P5::IDC_HEIGHT, "7")
          .Press(IDOK));
  std::vector<int> codes;
  for (int i = 0; i < 3; ++i) codes.push_back(TextAt(store, i)->GetPosition());
  EXPECT_EQ(codes, (std::vector<int>{0, 6, 6}));
  SelectAll();
  // A click at (5, 5) in a picker of 90 by 60 pixels chooses code 10, and that one choice then
  // goes to all three texts.
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .Do([](CDialog& d) { EXPECT_TRUE(d.UserClickAt(P5::IDC_POSITION, CPoint(5, 5), CSize(90, 60))); })
          .Press(IDOK));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TextAt(store, i)->GetPosition(), 10);
}

TEST_F(PropertySheet, TextFontsOfTheDefaultAndOfAnInstalledFamily) {
  Add(new CText("x", CDPoint(100, 100), 5, 5, 0, 0));  // character set -1: the default font
  SelectAll();
  // Starts at -1 so that the check for a value above 0 fails both when the family is not installed
  // and when it would be the default item.
  int ipa = -1;
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .ExpectText(P5::IDC_FONT, "ＭＳ ゴシック")
          .ExpectSelection(P5::IDC_FONT, 0)
          .Do([&](CDialog& d) {
            auto& page = static_cast<P5&>(d.ControlOwner(P5::IDC_FONT));
            // Item 0 stands for the default font, so the search begins at 1. The index found in
            // the page's list is used as it is for the combo box.
            for (int i = 1; i < page.m_fonts.GetCount(); ++i)
              if (page.m_fonts.Get(i)->name == "IPAGothic") ipa = i;
            ASSERT_GT(ipa, 0);
            EXPECT_TRUE(d.UserSelect(P5::IDC_FONT, ipa));
          })
          .Press(IDOK));
  // An installed family stores its name together with its character set; the two have to change as
  // a pair.
  EXPECT_EQ(TextAt(store, 0)->GetFontName(), CString("IPAGothic"));
  EXPECT_EQ(TextAt(store, 0)->GetCharSet(), SHIFTJIS_CHARSET);
  SelectAll();
  Run(DialogScript("CStrokePropertySheet").ShowPage(1).ExpectText(P5::IDC_FONT, "IPAGothic").Select(P5::IDC_FONT, 0).Press(IDOK));
  // Choosing item 0 goes back to the default, which a text keeps as an empty name and character
  // set -1.
  EXPECT_EQ(TextAt(store, 0)->GetFontName(), CString());
  EXPECT_EQ(TextAt(store, 0)->GetCharSet(), -1);
}

TEST_F(PropertySheet, TextSpinsStepAndNumbersAreChecked) {
  Add(new CText("x", CDPoint(100, 100), 0.5, 5, 0.05, 0));
  SelectAll();
  // A step down leaves the height at 0.5 and takes the spacing from 0.05 to 0.0, not below. The
  // width "5mm" is refused as a whole, with the focus put back on its field and the sheet still
  // open, so the script can correct it and press OK again.
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .Do([](CDialog& d) {
            SpinDown(d, P5::IDC_SPIN_HEIGHT);
            SpinDown(d, P5::IDC_SPIN_SPACING);
          })
          .ExpectText(P5::IDC_HEIGHT, "0.5")
          .ExpectText(P5::IDC_SPACING, "0.0")
          .SetText(P5::IDC_WIDTH, "5mm")
          .Press(IDOK)
          .ExpectMessage("数値を入力してください")
          .ExpectFocus(P5::IDC_WIDTH)
          .SetText(P5::IDC_WIDTH, "5.25")
          .Press(IDOK));
  EXPECT_DOUBLE_EQ(TextAt(store, 0)->GetHeight(), 0.5);
  EXPECT_DOUBLE_EQ(TextAt(store, 0)->GetSpace(), 0.0);
  // All of 5.25 is kept, although the sheet shows sizes with one decimal.
  EXPECT_DOUBLE_EQ(TextAt(store, 0)->GetWidth(), 5.25);
}

TEST_F(PropertySheet, TextCopyTakesDecimalNumbersOnly) {
  // Of the three texts only this one is copied: 125 has no decimal point and abc is not a number.
  // Values are separated by tabs and the row ends in a carriage return.
  Add(new CText("12.35", CDPoint(10, 10), 5, 5, 0, 0), 500);
  Add(new CText("125", CDPoint(20, 20), 5, 5, 0, 0), 500);
  Add(new CText("abc", CDPoint(30, 30), 5, 5, 0, 0), 500);
  SelectAll();
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .Press(P5::IDC_COPY_POINTS)
          .ExpectMessage("座標点がクリップボードにコピーされました。")
          .Press(IDCANCEL));
  // The sheet was cancelled, so the copy must have been made when the button was pressed and not
  // on OK.
  EXPECT_EQ(clipboard, CString("1000.000000\t2000.000000\t12.350000\r"));
}

// ---------------------------------------------------------------- 寸法

TEST_F(PropertySheet, DimensionExtensionLinesOfLinearAndRadiusDimensions) {
  // The two dimensions get opposite flags. The boxes still show 0 and 1, the linear one's values,
  // and not the undetermined state, so the radius dimension takes no part in what they show.
  auto* linear = Add(new CSizeLine(CDPoint(100, 100), CDPoint(200, 100)));
  linear->SetSubLineS(0);
  linear->SetSubLineE(1);
  auto* radius = Add(new CSizeRadius(CDPoint(300, 300), CDPoint(330, 300)));
  radius->SetSubLineS(1);
  radius->SetSubLineE(0);
  SelectAll();
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .ExpectText(P6::IDC_COUNT, "2 個の寸法図形を選択しています。")
          .ExpectChecked(P6::IDC_SUB_START, 0)
          .ExpectChecked(P6::IDC_SUB_END, 1)
          .SetCheck(P6::IDC_SUB_START, 1)
          .Press(IDOK));
  auto* l = static_cast<CSizeObj*>(store.GetStrokeList()->Items()[0]);
  auto* r = static_cast<CSizeObj*>(store.GetStrokeList()->Items()[1]);
  // Only the start box was changed in the script, from 0 to 1.
  EXPECT_EQ(l->GetSubLineS(), 1);
  EXPECT_EQ(r->GetSubLineS(), 1);
  // The end box showed 1 when OK was pressed; writing it to both strokes would have turned this 0
  // into 1.
  EXPECT_EQ(r->GetSubLineE(), 0) << "the radius dimension keeps its flags";
}

TEST_F(PropertySheet, DimensionEndFlagsThatDifferStayUndetermined) {
  // One end flag off and one on: the box shows state 2, undetermined.
  Add(new CSizeLine(CDPoint(100, 100), CDPoint(200, 100)))->SetSubLineE(0);
  Add(new CSizeLine(CDPoint(100, 200), CDPoint(200, 200)))->SetSubLineE(1);
  SelectAll();
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .ExpectChecked(P6::IDC_SUB_END, 2)
          .SetText(P6::IDC_ARROW_LENGTH, "4")
          .Press(IDOK));
  std::vector<int> flags;
  for (CStroke* s : store.GetStrokeList()->Items()) {
    flags.push_back(static_cast<CSizeObj*>(s)->GetSubLineE());
    // The arrow length is a single field that sets the marks at both ends of each dimension.
    EXPECT_DOUBLE_EQ(static_cast<CSizeObj*>(s)->GetStartMark()->GetLength(), 4);
    EXPECT_DOUBLE_EQ(static_cast<CSizeObj*>(s)->GetEndMark()->GetLength(), 4);
  }
  // The undetermined box was left alone, so each dimension keeps its own flag even though another
  // field on the page was applied.
  EXPECT_EQ(flags, (std::vector<int>{0, 1}));
  // A click on the undetermined box unchecks it.
  SelectAll();
  // The click takes the box from undetermined to unchecked, a definite state, so OK now writes 0
  // to both.
  Run(DialogScript("CStrokePropertySheet").ShowPage(1).Press(P6::IDC_SUB_END).ExpectChecked(P6::IDC_SUB_END, 0).Press(IDOK));
  for (CStroke* s : store.GetStrokeList()->Items()) EXPECT_EQ(static_cast<CSizeObj*>(s)->GetSubLineE(), 0);
}

TEST_F(PropertySheet, DimensionAutomaticText) {
  auto* d = Add(new CSizeLine(CDPoint(100, 100), CDPoint(200, 100)));
  // Automatic text is switched off before the string is set, so the dimension starts out with
  // handwritten text that differs from the measured one.
  d->SetIsAuto(0);
  d->GetText()->SetString("手書き");
  SelectAll();
  // Asked for before the sheet opens; it gives the computed text even while the manual one is in
  // use.
  const CString computed = d->GetAutoText();
  // Switching to automatic must replace the shown text at once and lock the field, since typing
  // there would have no meaning.
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .ExpectChecked(P6::IDC_MANUAL, 1)
          .ExpectText(P6::IDC_TEXT, "手書き")
          .ExpectEnabled(P6::IDC_TEXT, true)
          .SetCheck(P6::IDC_AUTO, 1)
          .ExpectText(P6::IDC_TEXT, computed)
          .ExpectEnabled(P6::IDC_TEXT, false)
          .Press(IDOK));
  auto* after = static_cast<CSizeObj*>(store.GetStrokeList()->Items()[0]);
  EXPECT_EQ(after->GetIsAuto(), 1);
  // The handwritten string is really replaced, not just hidden behind the flag.
  EXPECT_EQ(after->GetText()->GetString(), computed);
}

// ---------------------------------------------------------------- 引出

CLine Leg(double x, double y) { return CLine(std::vector<CDPoint>{{x, y}, {x + 20, y + 20}, {x + 60, y + 20}}); }

TEST_F(PropertySheet, RebarLeaderThirdTextTakesHalfTheSize) {
  const CLine leg = Leg(100, 100);
  // All three texts start at the same width 5, so the half size seen later can only come from the
  // sheet.
  CText main("3-D13", CDPoint(), 5, 5, 0, 0), second("ctc", CDPoint(), 5, 5, 0, 0), third("200", CDPoint(), 5, 5, 0, 0);
  Add(new CPulloutIron(&leg, &main, &second, &third));
  SelectAll();
  // A leader of this kind shows the rebar fields and hides the balloon's; the pages share one set
  // of controls.
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .ExpectVisible(P9::IDC_REBAR2)
          .ExpectVisible(P9::IDC_BALLOON_TEXT, false)
          .ExpectText(P9::IDC_REBAR2, "ctc")
          .SetText(P9::IDC_WIDTH, "4")
          .SetText(P9::IDC_REBAR3, "250")
          .Press(IDOK));
  auto* iron = static_cast<CPulloutIron*>(store.GetStrokeList()->Items()[0]);
  EXPECT_DOUBLE_EQ(iron->GetText()->GetWidth(), 4);
  EXPECT_DOUBLE_EQ(iron->GetText2()->GetWidth(), 4);
  // The page has one width field for all three texts. The third gets half of it, 4 / 2 = 2, while
  // the first two get 4.
  EXPECT_DOUBLE_EQ(iron->GetText3()->GetWidth(), 2);
  EXPECT_EQ(iron->GetText3()->GetString(), CString("250"));
  // The main string was not edited and stays, although its width was written.
  EXPECT_EQ(iron->GetText()->GetString(), CString("3-D13"));
}

TEST_F(PropertySheet, LeadersWithTheSameTextAndABalloonAmongThem) {
  const CLine a = Leg(100, 100), b = Leg(100, 300);
  CText t("同じ", CDPoint(), 5, 5, 0, 0);
  Add(new CPulloutLine(&a, &t));
  // The main string equals the plain leader's, so the sheet can show it as common to both, while
  // only this stroke has a shape.
  auto* balloon = Add(new CPulloutBalloon(&b, CPulloutBalloon::BALLOON_SQUARE, "同じ", "1"));
  SelectAll();
  // The shape list stands on its blank first item because the selection is not made of balloons
  // alone. Changing the main text must leave that blank unapplied.
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .ExpectText(P9::IDC_MAIN, "同じ")
          .ExpectSelection(P9::IDC_BALLOON_SHAPE, 0)
          .ExpectText(P9::IDC_BALLOON_SHAPE, "")
          .SetText(P9::IDC_MAIN, "変えた")
          .Press(IDOK));
  (void)balloon;
  for (CStroke* s : store.GetStrokeList()->Items())
    EXPECT_EQ(static_cast<CPulloutLine*>(s)->GetText()->GetString(), CString("変えた"));
  auto* after = static_cast<CPulloutBalloon*>(store.GetStrokeList()->Items()[1]);
  // Writing the blank item back would have altered the square.
  EXPECT_EQ(after->GetBalloonType(), CPulloutBalloon::BALLOON_SQUARE);
}

TEST_F(PropertySheet, LeaderLineTypesOfEachLine) {
  const CLine leg = Leg(100, 100);
  // The line break gives the text two lines, and the page lists one row for each.
  CText t("一行目\n二行目", CDPoint(), 5, 5, 0, 0);
  Add(new CPulloutLine(&leg, &t));
  SelectAll();
  // A double click on row 1, the second line, opens a list of line types of its own, which is
  // answered inside the outer script. Both dialogs have to be closed with OK for the choice to
  // reach the stroke.
  Run(DialogScript("CStrokePropertySheet")
          .ShowPage(1)
          .Do([](CDialog& d) { EXPECT_EQ(d.ControlOwner(P9::IDC_LINE_TYPES).GetCount(P9::IDC_LINE_TYPES), 2); })
          .DoubleClick(P9::IDC_LINE_TYPES, 1)
          .ExpectDialog(DialogScript("CLtypeListDlg").Select(CLtypeListDlg::IDC_LIST, 3).Press(IDOK))
          .Press(IDOK));
  auto* p = static_cast<CPulloutLine*>(store.GetStrokeList()->Items()[0]);
  // The first line was not touched and keeps -1, no line type of its own.
  EXPECT_EQ(p->GetText()->GetMultitextLType(0), -1);
  // Item 3 of the list gives line type 2, so the items run one ahead of the line type numbers.
  EXPECT_EQ(p->GetText()->GetMultitextLType(1), 2);
}

TEST_F(PropertySheet, UntouchedAnnotationPagesChangeNothing) {
  // The sizes and the angle have more decimals than the sheet shows. A page that wrote its shown
  // text back would round them, and the snapshots would differ.
  Add(new CText("x", CDPoint(100, 100), 3.33333, 2.77777, 0.123456, 0.3));
  Add(new CSizeLine(CDPoint(100, 200), CDPoint(200, 200)))->GetText()->SetHeight(2.34567);
  const CLine leg = Leg(300, 300);
  CText t("y", CDPoint(), 4.44444, 4.44444, 0, 0);
  Add(new CPulloutLine(&leg, &t));
  SelectAll();
  const std::vector<std::string> before = Snapshot();
  // All the pages are opened on purpose, since opening one is what fills its fields.
  Run(DialogScript("CStrokePropertySheet").ShowPage(1).ShowPage(2).ShowPage(3).Press(IDOK));
  EXPECT_EQ(Snapshot(), before);
  // Pressing OK without an edit must not leave an operation in the store either.
  EXPECT_EQ(store.GetSubOpCount(), 0);
}

// ---------------------------------------------------------------- 寸法/引出  設定

class SizeSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The values are listed in the order the members of saved are declared, angle, length, digits,
    // font, character set, boundary; a member added there needs its place here and a line in
    // TearDown.
    saved = {CMarkPoint::defMarkAngleArrow, CMarkPoint::defMarkLengthArrow, CSizeObj::defTextLDigit,
             CSizeObj::defTextFont, CSizeObj::defTextCharset, CPulloutLine::defTextPosAngleBoundary};
    // Three line types, numbered 0 to 2, are enough to tell the two choices of the sheet apart and
    // still have one to change to.
    for (int i = 0; i < 3; ++i) table.Add(new CLineType2("線", i, 1, RGB(0, 0, 0), RGB(0, 0, 0)));
  }
  // The defaults are static members used by every later test in the program, so they go back even
  // when a test has failed.
  void TearDown() override {
    CMarkPoint::defMarkAngleArrow = saved.angle;
    CMarkPoint::defMarkLengthArrow = saved.length;
    CSizeObj::defTextLDigit = saved.digits;
    CSizeObj::defTextFont = saved.font;
    CSizeObj::defTextCharset = saved.charset;
    CPulloutLine::defTextPosAngleBoundary = saved.boundary;
  }
  // Each call has its own prompter, so a test can open the sheet several times with a fresh
  // script. The result is the button that closed the sheet.
  int Run(const DialogScript& script) {
    TestPrompter prompts;
    prompts.ExpectDialog(script);
    return OpenSizeSettings(&table, l, m);
  }
  struct {
    double angle, length;
    int digits;
    CString font;
    int charset, boundary;
  } saved;
  CLTypeArray table;
  int l = 0, m = 1;
};

TEST_F(SizeSettings, ArrowAngleInWholeDegreesRoundTrip) {
  // 0.5236 is a little over 30 degrees, about 30.0002, and the field shows 30.
  CMarkPoint::defMarkAngleArrow = 0.5236;
  EXPECT_EQ(Run(DialogScript("CSizePropertySheet")
                    .ExpectText(1, "OK")
                    .ShowPage(2)
                    .ExpectText(CSizePropertyPage3::IDC_ANGLE, "30")
                    .Press(IDOK)),
            IDOK);
  // Here OK stores the whole degrees that were shown, 30 / 180 * 3.141592654, about 0.5235988,
  // unlike the text page, which keeps an untouched angle exactly.
  EXPECT_DOUBLE_EQ(CMarkPoint::defMarkAngleArrow, 30 / 180.0 * 3.141592654);
}

TEST_F(SizeSettings, RangesRefuseAndKeepThePageOnTheField) {
  // The digits accept 0 to 6 and the boundary -90 to 90. Each refusal keeps the sheet open, so the
  // script corrects the field and goes on. The values just outside, 7 and -91, are refused, and
  // the limit -90 itself is accepted.
  Run(DialogScript("CSizePropertySheet")
          .SetText(CSizePropertyPage1::IDC_LDIGIT, "7")
          .Press(IDOK)
          .ExpectMessage("0 から 6 までの整数を入力してください。")
          .ExpectFocus(CSizePropertyPage1::IDC_LDIGIT)
          .SetText(CSizePropertyPage1::IDC_LDIGIT, "3")
          .ShowPage(1)
          .SetText(CSizePropertyPage2::IDC_BOUNDARY, "-91")
          .Press(IDOK)
          .ExpectMessage("-90 から 90 までの整数を入力してください。")
          .SetText(CSizePropertyPage2::IDC_BOUNDARY, "-90")
          .Press(IDOK));
  EXPECT_EQ(CSizeObj::defTextLDigit, 3);
  EXPECT_EQ(CPulloutLine::defTextPosAngleBoundary, -90);
  // The upper limit belongs to the range as well.
  Run(DialogScript("CSizePropertySheet").ShowPage(1).SetText(CSizePropertyPage2::IDC_BOUNDARY, "90").Press(IDOK));
  EXPECT_EQ(CPulloutLine::defTextPosAngleBoundary, 90);
}

TEST_F(SizeSettings, FirstFontItemIsTheDefaultFace) {
  CSizeObj::defTextFont = "IPAGothic";
  CSizeObj::defTextCharset = SHIFTJIS_CHARSET;
  Run(DialogScript("CSizePropertySheet")
          .ShowPage(1)
          .ExpectText(CSizePropertyPage2::IDC_FONT, "IPAGothic")
          .Select(CSizePropertyPage2::IDC_FONT, 0)
          .Press(IDOK));
  // The settings store the default under its face name, while the text page stores an empty name
  // for it; both use character set -1.
  EXPECT_EQ(CSizeObj::defTextFont, CString("ＭＳ ゴシック"));
  EXPECT_EQ(CSizeObj::defTextCharset, -1);
}

TEST_F(SizeSettings, LineTypesGoBackOnlyOnOk) {
  // The combos stand one ahead of the stored numbers: 0 shows as item 1 and 1 as item 2. Cancel
  // must drop the new choice.
  Run(DialogScript("CSizePropertySheet")
          .ExpectSelection(CSizePropertyPage1::IDC_LTYPE, 1)
          .Select(CSizePropertyPage1::IDC_LTYPE, 3)
          .ShowPage(2)
          .ExpectSelection(CSizePropertyPage3::IDC_LTYPE, 2)
          .Press(IDCANCEL));
  EXPECT_EQ(l, 0);
  EXPECT_EQ(m, 1);
  Run(DialogScript("CSizePropertySheet").Select(CSizePropertyPage1::IDC_LTYPE, 3).Press(IDOK));
  // Item 3 is line type 2. The other value stays at 1, since its page was not opened this time.
  EXPECT_EQ(l, 2);
  EXPECT_EQ(m, 1);
}

TEST_F(SizeSettings, APageNeverOpenedWritesNothing) {
  // The length is changed while the sheet is open, and its page is not shown before OK. A page
  // that wrote a value read at opening would overwrite the 7.5.
  Run(DialogScript("CSizePropertySheet")
          .Do([](CDialog&) { CMarkPoint::defMarkLengthArrow = 7.5; })  // changed meanwhile elsewhere
          .Press(IDOK));
  EXPECT_DOUBLE_EQ(CMarkPoint::defMarkLengthArrow, 7.5);
}

}  // namespace
