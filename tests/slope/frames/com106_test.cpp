// The quantity table: its input dialog (158) and reference dialogs (162,
// 164, 167, 169) driven by control id, and command 106 end to end (the
// dialog answered, the table moved and placed by clicks, the drawing's
// strokes checked against the table's closed formulas).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/frames/com103.h"
#include "slope/frames/com106.h"
#include "slope/frames/com106dlg.h"
#include "slope/library/vuxsub5.h"
#include "tests/support/command_test.h"

namespace {

using D = CCom106_Dlg3;
constexpr double kNo = slope::NOVALUE;
constexpr int kNoInt = slope::NOVALUE_INT;

// Opens dialog 158 on the two records as command 106 does; the result.
int Open(WAKU_INPUTDATA& input, CWakuSuuryouHyouData& table, DialogScript script) {
  // The prompter has to exist and know its script before DoModal runs, since it answers the dialog
  // from inside that call.
  TestPrompter prompts;
  prompts.ExpectDialog(std::move(script));
  D dlg;
  dlg.SetSuuryouHyouData(&table);
  dlg.SetInputData(&input);
  return dlg.DoModal();
}

int Open(DialogScript script) {
  // For tests that look only at the controls: the two records are fresh and are dropped when the
  // dialog closes.
  WAKU_INPUTDATA input;
  CWakuSuuryouHyouData table;
  return Open(input, table, std::move(script));
}

// Every field of the record, for comparing two records.
std::vector<double> Fields(const WAKU_INPUTDATA& in) {
  return {double(in.bSeparate), in.dLa, in.dLb, in.dLo, double(in.nN), double(in.nB), double(in.nH), in.dK, in.dKt,
          in.dWm, double(in.nNm), in.dKm, double(in.nMainAncLen), double(in.nNa), double(in.nSubAncLen),
          double(in.nNb), in.dAo, in.dSlopeN, in.dSlopeAngle, in.dLf, double(in.bGroupOn[0]), double(in.bGroupOn[1]),
          double(in.bGroupOn[2]), double(in.bGroupOn[3]), double(in.bFactor), double(in.nRebarDia),
          double(in.nMainAncDia), double(in.nSubAncDia)};
}

std::vector<CString> Texts(const CWakuSuuryouHyouData& t) {
  // The show flag is turned into text as well, so an item that is merely hidden or shown also
  // makes two tables differ.
  std::vector<CString> out;
  for (const WAKU_SUURYOUITEM& it : t.m_items)
    for (const CString& s : {CString::Formatted("%d", it.bShow), it.cName, it.cSpec, it.cFormula, it.cUnit, it.cValue})
      out.push_back(s);
  for (const CString& n : t.m_notes) out.push_back(n);
  return out;
}

// Fills a complete input: every group on, factors on, lengths separate.
DialogScript& FillAll(DialogScript& s) {
  // Order matters here. A group's check box is set before its fields, and the factor box after the
  // mortar group, because the fields are enabled only while their boxes are on. The unit mass is
  // not typed: choosing the bar fills it in. The same script is returned, so a caller can append
  // its own steps, and a later SetText on a field replaces the value given here.
  return s.SetText(D::IDC_LA, "60.5")
      .SetText(D::IDC_LB, "40.25")
      .SetText(D::IDC_N, "12")
      .SetText(D::IDC_B, "300")
      .SetText(D::IDC_H, "150")
      .SetCheck(D::IDC_GROUP_MORTAR)
      .Select(D::IDC_REBAR, 1)
      .SetText(D::IDC_NM, "2")
      .SetCheck(D::IDC_FACTOR)
      .SetText(D::IDC_K, "0.35")
      .SetText(D::IDC_KT, "0.195")
      .SetText(D::IDC_KM, "0.25")
      .SetCheck(D::IDC_GROUP_ANCHOR)
      .Select(D::IDC_MAIN_DIA, 3)
      .SetText(D::IDC_MAIN_LEN, "800")
      .SetText(D::IDC_NA, "40")
      .Select(D::IDC_SUB_DIA, 1)
      .SetText(D::IDC_SUB_LEN, "500")
      .SetText(D::IDC_NB, "30")
      .SetCheck(D::IDC_GROUP_AREA)
      .SetText(D::IDC_AO, "250")
      .SetCheck(D::IDC_GROUP_MIZUKIRI)
      .SetText(D::IDC_SLOPE_N, "1.5")
      .SetText(D::IDC_LF, "10");
}

// ---------------------------------------------------------------- dialog 158

TEST(Com106Dialog, SeparateLengthsMakeTheTotal) {
  DialogScript s("CCom106_Dlg3");
  // A fresh record opens with separate lengths on, so the total is computed (60.5 + 40.25 =
  // 100.75) and its field is locked. Switching the box off turns this round: the total can be
  // typed and the two parts are locked.
  s.ExpectChecked(D::IDC_SEPARATE, 1)
      .SetText(D::IDC_LA, "60.5")
      .SetText(D::IDC_LB, "40.25")
      .ExpectText(D::IDC_LO, "100.75")
      .ExpectEnabled(D::IDC_LO, false)
      .ExpectEnabled(D::IDC_LA, true)
      // La emptied: the total stays as it was.
      .SetText(D::IDC_LA, "")
      .ExpectText(D::IDC_LO, "100.75")
      // Separate off: only the total may be typed.
      .SetCheck(D::IDC_SEPARATE, 0)
      .ExpectEnabled(D::IDC_LO, true)
      .ExpectEnabled(D::IDC_LA, false)
      .ExpectEnabled(D::IDC_LB, false)
      .Press(IDCANCEL);
  EXPECT_EQ(Open(s), IDCANCEL);
}

TEST(Com106Dialog, TheLengthFieldsShowTheBalloonDecimals) {
  // The number of decimals comes from the settings of command 103 and has to be set before the
  // dialog opens. With 3 decimals, 1.5 + 2 is shown as 3.500.
  CCom103::Settings().nKETA1 = 3;
  DialogScript s("CCom106_Dlg3");
  s.SetText(D::IDC_LA, "1.5").SetText(D::IDC_LB, "2").ExpectText(D::IDC_LO, "3.500").Press(IDCANCEL);
  Open(s);
}

TEST(Com106Dialog, TheSlopeAngleFollowsN) {
  struct Case {
    const char* n;
    double angle;  // degrees, from the gradient 1:n
  };
  // The angle is atan2(1, n) in degrees, so n = 0 gives a vertical 90 without a division. An empty
  // field is not read as n = 0: it gives 0.00.
  for (const Case& c : {Case{"1.5", std::atan2(1.0, 1.5) * 180.0 / M_PI}, Case{"1", 45.0}, Case{"0.5", 63.434948822922},
                        Case{"", 0.0}, Case{"0", 90.0}}) {
    SCOPED_TRACE(c.n);
    DialogScript s("CCom106_Dlg3");
    // The gradient is first set to 2, which is 26.57 degrees, so the angle expected next can come
    // only from the second entry, the empty one included.
    s.SetCheck(D::IDC_GROUP_MIZUKIRI)
        .SetText(D::IDC_SLOPE_N, "2")
        .SetText(D::IDC_SLOPE_N, c.n)
        .ExpectText(D::IDC_ANGLE, CString::Formatted("%.2f", c.angle))
        .ExpectEnabled(D::IDC_ANGLE, true)
        .Press(IDCANCEL);
    Open(s);
  }
  // Ties the formula used for the first case to a fixed number, so a slip in the expectation
  // itself would show.
  EXPECT_EQ(CString::Formatted("%.2f", std::atan2(1.0, 1.5) * 180.0 / M_PI), CString("33.69"));
}

TEST(Com106Dialog, ChoosingAMainBarWritesItsUnitMass) {
  // Nominal unit masses of deformed bars (JIS G 3112), kg/m.
  struct Case {
    int bar;
    const char* mass;
  };
  // The masses are compared as text, so the three decimals with their trailing zeros are part of
  // the rule: 0.560, not 0.56.
  for (const Case& c : {Case{0, "0.560"}, Case{1, "0.995"}, Case{2, "1.560"}, Case{8, "7.510"}, Case{11, "15.900"}}) {
    SCOPED_TRACE(c.bar);
    DialogScript s("CCom106_Dlg3");
    // The bar list belongs to the mortar group and can be used only while that group is on.
    s.SetCheck(D::IDC_GROUP_MORTAR)
        .Select(D::IDC_REBAR, c.bar)
        .ExpectText(D::IDC_WM, c.mass)
        // A typed mass is overwritten when the bar is chosen again.
        .SetText(D::IDC_WM, "9")
        .Select(D::IDC_REBAR, c.bar)
        .ExpectText(D::IDC_WM, c.mass)
        .Press(IDCANCEL);
    Open(s);
  }
}

// Each group's check box enables exactly the fields of its group; the
// reference buttons, the explanation and the angle are never disabled.
TEST(Com106Dialog, EachGroupEnablesExactlyItsFields) {
  // La and Lb belong here because no case switches separate lengths off. For the same reason the
  // total is missing from the list and has to be disabled in every case.
  const std::vector<UINT> always = {D::IDC_SEPARATE, D::IDC_N, D::IDC_B, D::IDC_H, D::IDC_GROUP_MORTAR,
                                    D::IDC_GROUP_ANCHOR, D::IDC_GROUP_AREA, D::IDC_GROUP_MIZUKIRI,
                                    D::IDC_REF_ANCHOR, D::IDC_REF_FACTOR, D::IDC_REF_MORTAR, D::IDC_REF_MIZUKIRI,
                                    D::IDC_KAISETU, D::IDC_ANGLE, D::IDC_LA, D::IDC_LB, IDOK, IDCANCEL};
  struct Case {
    const char* name;
    std::vector<UINT> checks;
    std::vector<UINT> enabled;  // besides `always`
  };
  const std::vector<Case> cases = {
      {"none", {}, {}},
      {"吹付材", {D::IDC_GROUP_MORTAR}, {D::IDC_MORTAR_SPEC, D::IDC_REBAR, D::IDC_WM, D::IDC_NM, D::IDC_FACTOR}},
      {"吹付材 and 補正係数",
       {D::IDC_GROUP_MORTAR, D::IDC_FACTOR},
       {D::IDC_MORTAR_SPEC, D::IDC_REBAR, D::IDC_WM, D::IDC_NM, D::IDC_FACTOR, D::IDC_K, D::IDC_KT, D::IDC_KM}},
      {"anchors",
       {D::IDC_GROUP_ANCHOR},
       {D::IDC_MAIN_DIA, D::IDC_MAIN_LEN, D::IDC_NA, D::IDC_SUB_DIA, D::IDC_SUB_LEN, D::IDC_NB}},
      {"枠内面積", {D::IDC_GROUP_AREA}, {D::IDC_AO}},
      {"水切り", {D::IDC_GROUP_MIZUKIRI}, {D::IDC_SLOPE_N, D::IDC_LF, D::IDC_MIZUKIRI_SPEC}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogScript s("CCom106_Dlg3");
    // The boxes are set in the order listed, so the factor box comes after the mortar group that
    // enables it.
    for (UINT id : c.checks) s.SetCheck(id);
    // The check walks over the dialog's own control ids instead of the lists. A control named in
    // neither list must therefore be disabled, and a new control that is enabled from the start
    // has to be added to `always`.
    s.Do([&](CDialog& d) {
       std::set<UINT> on(always.begin(), always.end());
       on.insert(c.enabled.begin(), c.enabled.end());
       for (UINT id : d.ControlIds())
         EXPECT_EQ(d.IsControlEnabled(id), on.count(id) == 1) << "control " << id;
     }).Press(IDCANCEL);
    Open(s);
  }
  // 補正係数 alone (吹付材 off) enables nothing of the factors.
  DialogScript s("CCom106_Dlg3");
  // The factors are switched on while their box can still be used, and only then is the group
  // switched off. Their fields need both boxes, and the factor box itself needs the group.
  s.SetCheck(D::IDC_GROUP_MORTAR)
      .SetCheck(D::IDC_FACTOR)
      .SetCheck(D::IDC_GROUP_MORTAR, 0)
      .ExpectEnabled(D::IDC_K, false)
      .ExpectEnabled(D::IDC_FACTOR, false)
      .Press(IDCANCEL);
  Open(s);
}

TEST(Com106Dialog, EnterInAFieldMovesTheFocusOn) {
  DialogScript s("CCom106_Dlg3");
  // In a Windows dialog Enter normally presses the default button, which here would confirm
  // half-typed input. Each step therefore checks that the key was taken, that the dialog is still
  // open and that the focus went to the next field.
  s.Do([](CDialog& d) { EXPECT_TRUE(d.UserEnter(D::IDC_LA)); })
      .ExpectOpen()
      .ExpectFocus(D::IDC_LB)
      .Do([](CDialog& d) { EXPECT_TRUE(d.UserEnter(D::IDC_N)); })
      .ExpectOpen()
      .ExpectFocus(D::IDC_B)
      // A list takes Enter the same way.
      .SetCheck(D::IDC_GROUP_MORTAR)
      .Do([](CDialog& d) { EXPECT_TRUE(d.UserEnter(D::IDC_REBAR)); })
      .ExpectOpen()
      .ExpectFocus(D::IDC_WM)
      .Press(IDCANCEL);
  EXPECT_EQ(Open(s), IDCANCEL);
}

// Incomplete or wrong input: the message, the dialog stays as typed, and the
// caller's records stay as they were, whatever the user does afterwards.
TEST(Com106Dialog, IncompleteInputIsRefusedAndWritesNothing) {
  struct Case {
    const char* name;
    UINT field;
    const char* text;
  };
  // Each case spoils one field of an otherwise complete input, so the refusal can be due to that
  // field alone. The four cases cover an empty length, an empty count, a number that is too large
  // and text that is no number.
  for (const Case& c : {Case{"empty anchor length", D::IDC_MAIN_LEN, ""}, Case{"empty Na", D::IDC_NA, ""},
                        Case{"length out of range", D::IDC_MAIN_LEN, "10000"},
                        Case{"not a number", D::IDC_NB, "abc"}}) {
    SCOPED_TRACE(c.name);
    WAKU_INPUTDATA input;
    // The records start with values that differ from the script's (80 against 100.75, 3 against
    // 12), so even a partial write before the refusal would show in the comparison.
    input.dLo = 80.0;
    input.nN = 3;
    CWakuSuuryouHyouData table;
    table.SetNote(0, "前の表");
    const std::vector<double> inputBefore = Fields(input);
    const std::vector<CString> tableBefore = Texts(table);
    DialogScript s("CCom106_Dlg3");
    // FillAll has already typed a good value into this field; the later SetText replaces it just
    // before OK.
    FillAll(s).SetText(c.field, c.text).Press(IDOK);
    s.ExpectMessage(D::kInvalidInput)
        .ExpectOpen()
        .ExpectText(D::IDC_LA, "60.5")
        .ExpectText(c.field, c.text)
        .ExpectChecked(D::IDC_GROUP_ANCHOR, 1)
        .Press(IDCANCEL);
    // The prompter is created here and not through Open, because its record of shown messages is
    // read after the dialog has closed.
    TestPrompter prompts;
    prompts.ExpectDialog(s);
    D dlg;
    dlg.SetSuuryouHyouData(&table);
    dlg.SetInputData(&input);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Fields(input), inputBefore);
    EXPECT_EQ(Texts(table), tableBefore);
    const PromptRecord* box = nullptr;
    for (const PromptRecord& r : prompts.Shown())
      if (r.kind == PromptRecord::Kind::MessageBox) box = &r;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->caption, MessageBoxCaption());
    // The type also carries the button flags, so it is masked first. The masked value must equal
    // the whole constant, because its single bits are shared with other icons.
    EXPECT_EQ(box->type & MB_ICONWARNING, MB_ICONWARNING);
  }
}

TEST(Com106Dialog, OkReplacesBothRecordsAndCancelWritesNothing) {
  WAKU_INPUTDATA input;
  CWakuSuuryouHyouData table;
  DialogScript s("CCom106_Dlg3");
  FillAll(s).Press(IDOK);
  ASSERT_EQ(Open(input, table, s), IDOK);
  EXPECT_EQ(input.bSeparate, 1);
  EXPECT_DOUBLE_EQ(input.dLa, 60.5);
  EXPECT_DOUBLE_EQ(input.dLb, 40.25);
  EXPECT_DOUBLE_EQ(input.dLo, 100.75);
  EXPECT_EQ(input.nN, 12);
  // Nobody typed this mass: it was written when bar 1 was chosen.
  EXPECT_DOUBLE_EQ(input.dWm, 0.995);
  EXPECT_EQ(input.nMainAncLen, 800);
  EXPECT_EQ(input.nNb, 30);
  EXPECT_DOUBLE_EQ(input.dSlopeN, 1.5);
  // The record takes the angle as shown, rounded to two decimals. The exact value is about
  // 33.69007, which would miss this tolerance of 1e-9.
  EXPECT_NEAR(input.dSlopeAngle, 33.69, 1e-9);
  EXPECT_EQ(input.nRebarDia, 1);
  EXPECT_EQ(input.nMainAncDia, 3);
  EXPECT_EQ(input.nSubAncDia, 1);
  for (int g = 0; g < 4; ++g) EXPECT_EQ(input.bGroupOn[g], 1);
  EXPECT_EQ(input.bFactor, 1);
  // The script never touches this field, so this is the text the dialog starts with.
  EXPECT_EQ(input.cMortarSpec, CString("f'ck＝18N/mm2"));
  // The table: names written, every item shown, seven notes.
  EXPECT_EQ(table.GetShownRowCount(), CWakuSuuryouHyouData::kItemCount);
  EXPECT_EQ(table.GetNoteCount(), CWakuSuuryouHyouData::kNoteCount);
  // The value text ends with a space, which is part of what is compared.
  EXPECT_EQ(table.GetItem(CWakuSuuryouHyouData::ITEM_LO)->cValue, CString("100.75 "));
  // The specification is put together from the chosen diameter and the typed length: entry 1 of
  // the list is D13, and the length is 500.
  EXPECT_EQ(table.GetItem(CWakuSuuryouHyouData::ITEM_SUBANC)->cSpec, CString("D13-500"));
  EXPECT_EQ(table.GetItem(CWakuSuuryouHyouData::ITEM_MORTAR)->cName, CString("吹付モルタル"));

  // Opened again: the confirmed input is shown; Cancel after changes writes nothing.
  const std::vector<double> inputBefore = Fields(input);
  const std::vector<CString> tableBefore = Texts(table);
  DialogScript again("CCom106_Dlg3");
  // The length was typed as 60.5 but comes back from the stored number with two decimals.
  again.ExpectText(D::IDC_LA, "60.50")
      .ExpectText(D::IDC_NB, "30")
      .ExpectSelection(D::IDC_MAIN_DIA, 3)
      .ExpectChecked(D::IDC_GROUP_AREA, 1)
      .SetText(D::IDC_LA, "1")
      .SetCheck(D::IDC_GROUP_AREA, 0)
      .Press(IDCANCEL);
  EXPECT_EQ(Open(input, table, again), IDCANCEL);
  EXPECT_EQ(Fields(input), inputBefore);
  EXPECT_EQ(Texts(table), tableBefore);
}

// ---------------------------------------------------------------- reference dialogs

DialogScript ClickRow(const char* name, UINT grid, int row) {
  DialogScript s(name);
  // Grid id and row are captured by value because the step runs only when the dialog opens, long
  // after this function has returned.
  s.Do([grid, row](CDialog& d) {
    CGridCtrl* g = d.GridControl(grid);
    ASSERT_NE(g, nullptr);
    // Rows count from 1, since row 0 belongs to the heading. The click goes to column 1, and it is
    // the row that decides what is taken over.
    EXPECT_TRUE(g->UserClick(1, row));
  });
  return s;
}

TEST(Com106References, AnchorRowsFillTheAnchorFields) {
  struct Case {
    int row;
    const char* mainLen;
    const char* subLen;
    int mainDia, subDia;
  };
  for (const Case& c : {Case{4, "800", "700", 3, 1}, Case{1, "500", "300", 2, 0}, Case{6, "1000", "800", 3, 2}}) {
    SCOPED_TRACE(c.row);
    DialogScript s("CCom106_Dlg3");
    // The anchor group is not checked beforehand, as the reference button can be used without it.
    // One table row fills four fields: row 4 gives the lengths 800 and 700 and the list entries 3
    // and 1.
    s.Press(D::IDC_REF_ANCHOR)
        .ExpectDialog(ClickRow("CCom106_Dlg3_2", CCom106_Dlg3_2::IDC_TABLE, c.row).Press(IDOK))
        .ExpectText(D::IDC_MAIN_LEN, c.mainLen)
        .ExpectText(D::IDC_SUB_LEN, c.subLen)
        .ExpectSelection(D::IDC_MAIN_DIA, c.mainDia)
        .ExpectSelection(D::IDC_SUB_DIA, c.subDia)
        .Press(IDCANCEL);
    Open(s);
  }
}

TEST(Com106References, DecidingWithoutARowTakesNothing) {
  DialogScript s("CCom106_Dlg3");
  // One length and one diameter are filled and the other two are left blank. This shows both that
  // typed values survive and that blank fields stay blank, with -1 meaning no entry is selected.
  s.SetCheck(D::IDC_GROUP_ANCHOR)
      .SetText(D::IDC_MAIN_LEN, "123")
      .Select(D::IDC_SUB_DIA, 5)
      .Press(D::IDC_REF_ANCHOR)
      .ExpectDialog(DialogScript("CCom106_Dlg3_2")
                        .Do([](CDialog& d) {
                          CGridCtrl* g = d.GridControl(CCom106_Dlg3_2::IDC_TABLE);
                          ASSERT_NE(g, nullptr);
                          // Row 0 is the heading, so 0 as the current row means that nothing is
                          // chosen, and OK then has nothing to hand over.
                          EXPECT_EQ(g->GetCurrentRow(), 0) << "no row chosen yet";
                          // The diameter column heads both bar columns.
                          EXPECT_EQ(g->GetText(1, CGridCtrl::kTitleRow2), CString("径"));
                          EXPECT_EQ(g->GetText(3, CGridCtrl::kTitleRow2), CString("径"));
                          EXPECT_EQ(g->GetText(0, 0), CString("規格"));
                        })
                        .Press(IDOK))
      .ExpectText(D::IDC_MAIN_LEN, "123")
      .ExpectText(D::IDC_SUB_LEN, "")
      .ExpectSelection(D::IDC_MAIN_DIA, -1)
      .ExpectSelection(D::IDC_SUB_DIA, 5)
      .Press(IDCANCEL);
  Open(s);
}

TEST(Com106References, StandardNamesByMode) {
  struct Case {
    UINT button, field, shown, hidden;
    int row;
    const char* text;
  };
  // One dialog class serves both buttons and shows the one grid that fits the button pressed. Each
  // case therefore names the grid to be seen and the grid to be hidden.
  for (const Case& c : {Case{D::IDC_REF_MORTAR, D::IDC_MORTAR_SPEC, CCom106_SanKikaku::IDC_MORTAR,
                             CCom106_SanKikaku::IDC_MIZUKIRI, 3, "σck＝18N/mm2"},
                        Case{D::IDC_REF_MIZUKIRI, D::IDC_MIZUKIRI_SPEC, CCom106_SanKikaku::IDC_MIZUKIRI,
                             CCom106_SanKikaku::IDC_MORTAR, 4, "21-8-40"}}) {
    SCOPED_TRACE(c.text);
    DialogScript s("CCom106_Dlg3");
    s.Press(c.button)
        .ExpectDialog(ClickRow("CCom106_SanKikaku", c.shown, c.row)
                          .ExpectVisible(c.shown, true)
                          .ExpectVisible(c.hidden, false)
                          .Press(IDOK))
        .ExpectText(c.field, c.text)
        // Cancel in the reference keeps the field.
        .Press(c.button)
        .ExpectDialog(ClickRow("CCom106_SanKikaku", c.shown, 1).Press(IDCANCEL))
        .ExpectText(c.field, c.text)
        .Press(IDCANCEL);
    Open(s);
  }
}

TEST(Com106References, CorrectionFactorsOfEitherSource) {
  struct Case {
    int source;
    const char* reference;
    const char* k;
    const char* kt;
    const char* km;
    const char* cell;  // the mortar's factor as the table shows it
  };
  // The same factor appears in two forms: the table cell shows two decimals behind a plus sign,
  // while the field in dialog 158 receives three, as with 0.33 and 0.330.
  for (const Case& c : {Case{1, "吹付枠工 標準積算資料 平成9年5月 P10", "0.330", "0.180", "0.210", " ＋ 0.33"},
                        Case{0, "見積参考資料 平成10年度 P6", "0.350", "0.195", "0.250", " ＋ 0.35"}}) {
    SCOPED_TRACE(c.source);
    DialogScript ref("CCom106_SanHosei");
    // The list opens on source 0, so only the case for source 1 has to select anything. OK then
    // takes the factors of the source that is showing.
    ref.ExpectSelection(CCom106_SanHosei::IDC_SOURCE, 0);
    if (c.source == 1) ref.Select(CCom106_SanHosei::IDC_SOURCE, 1);
    ref.ExpectText(CCom106_SanHosei::IDC_SOURCE_TEXT, c.reference)
        .ExpectVisible(CCom106_SanHosei::IDC_TABLE0, c.source == 0)
        .ExpectVisible(CCom106_SanHosei::IDC_TABLE1, c.source == 1)
        .Do([&](CDialog& d) {
          CGridCtrl* g = d.GridControl(c.source == 0 ? CCom106_SanHosei::IDC_TABLE0 : CCom106_SanHosei::IDC_TABLE1);
          ASSERT_NE(g, nullptr);
          EXPECT_EQ(g->GetText(1, 1), CString(c.cell));
          EXPECT_EQ(g->GetText(0, 0), CString("材料名"));
        })
        .Press(IDOK);
    DialogScript s("CCom106_Dlg3");
    s.Press(D::IDC_REF_FACTOR)
        .ExpectDialog(ref)
        .ExpectText(D::IDC_K, c.k)
        .ExpectText(D::IDC_KT, c.kt)
        .ExpectText(D::IDC_KM, c.km)
        .Press(IDCANCEL);
    Open(s);
  }
}

TEST(Com106References, TheExplanationOpensAndCloses) {
  DialogScript s("CCom106_Dlg3");
  // The explanation is a dialog of its own on top of 158; closing it with OK must not close the
  // one below.
  s.Press(D::IDC_KAISETU).ExpectDialog(DialogScript("CCom106_Kaisetu").Press(IDOK)).ExpectOpen().Press(IDCANCEL);
  Open(s);
}

// ---------------------------------------------------------------- command 106

class Com106 : public testsupport::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AttachVuxsub5();
    view.Paint();
  }
  void TearDown() override { bench.Pump(); }

  // Chooses 106 with the dialog script; on OK the table follows the mouse
  // through `moves` and is placed by a click at `at`.
  void Place(DialogScript dialog, CDPoint at, std::vector<CDPoint> moves = {{300, 300}, {250, 350}}) {
    // Strokes are added at the end of the store, so those from this index on are the table's.
    // Added and the helpers built on it rely on this number.
    m_before = view.StrokeCount();
    TestPrompter prompts;
    // The script is registered before the command is chosen, because the dialog is answered while
    // the command starts.
    prompts.ExpectDialog(std::move(dialog));
    Choose(106);
    bench.Pump();
    ASSERT_NE(Command(), nullptr) << "the table waits for its place";
    EXPECT_EQ(Guide(), CString("数量表の表示位置を指定してください。"));
    // Taken after the dialog has closed, so only repaints caused by the moves are counted.
    const int repaints = view.invalidations;
    for (const CDPoint& p : moves) view.Move(p.x, p.y);
    EXPECT_EQ(view.StrokeCount(), m_before) << "the moving table is not in the drawing";
    EXPECT_EQ(view.invalidations, repaints) << "the moving table never repaints the drawing";
    if (!moves.empty()) {
      // The table's right edge stands at the mouse, its old places are gone.
      EXPECT_TRUE(view.Lit(moves.back().x + 220.0, moves.back().y - 10.0));
      // The old place can be tested only if the table moved sideways. With the same x, the right
      // edge of the new place could cover the point looked at.
      if (moves.size() > 1 && moves.front().x != moves.back().x) {
        EXPECT_FALSE(view.Lit(moves.front().x + 220.0, moves.front().y - 10.0));
      }
    }
    // The click places the table, and pumping afterwards lets the command finish before it is
    // checked.
    view.Click(at.x, at.y);
    bench.Pump();
    EXPECT_EQ(Command(), nullptr) << "one placement ends the command";
  }
  std::vector<CStroke*> Added() {
    std::vector<CStroke*> out;
    for (int i = m_before; i < view.StrokeCount(); ++i) out.push_back(view.StrokeAt(i));
    return out;
  }
  std::vector<CText*> AddedTexts() {
    std::vector<CText*> out;
    for (CStroke* s : Added())
      if (s->GetStrokeType() == STROKE_TEXT) out.push_back(static_cast<CText*>(s));
    return out;
  }
  // The y of every line across the whole table, relative to its top, sorted downwards.
  std::vector<double> RowLines(const CDPoint& origin) {
    std::vector<double> ys;
    // Only two-point lines that run level from the left edge to a point 220 further right count as
    // rules; the five-point outline is left out by its size. Values are rounded to a thousandth so
    // that they can be compared exactly with ExpectedRowLines.
    for (CStroke* s : Added()) {
      if (s->GetStrokeType() != STROKE_LINE) continue;
      const std::vector<CDPoint>& p = static_cast<CLine*>(s)->Points();
      if (p.size() == 2 && p[0].y == p[1].y && std::abs(p[0].x - origin.x) < 1e-9 &&
          std::abs(p[1].x - origin.x - 220.0) < 1e-9)
        ys.push_back(std::round((p[0].y - origin.y) * 1000.0) / 1000.0);
    }
    std::sort(ys.rbegin(), ys.rend());
    return ys;
  }
  CLine* Outline() {
    // The outline is the one line with five points: four corners and the first one again to close
    // it. Without such a line the result is null, which ExpectOutline asserts against.
    for (CStroke* s : Added())
      if (s->GetStrokeType() == STROKE_LINE && static_cast<CLine*>(s)->Points().size() == 5)
        return static_cast<CLine*>(s);
    return nullptr;
  }
  // The expected row lines of a table with n items whose first a are
  // dimensions: one under each row, doubled 0.4 lower under the header,
  // the last dimension item and the last item.
  static std::vector<double> ExpectedRowLines(int n, int a) {
    std::vector<double> ys;
    // Row 1 is the header, so item k ends at row k + 1 and n items give n + 1 rows of height 6.
    // For n = 3 and a = 3 the last dimension item is also the last item, which gives -6, -6.4,
    // -12, -18, -24 and -24.4.
    for (int i = 1; i <= n + 1; ++i) {
      ys.push_back(-6.0 * i);
      if (i == 1 || i == n + 1 || i == a + 1) ys.push_back(std::round((-6.0 * i - 0.4) * 1000.0) / 1000.0);
    }
    std::sort(ys.rbegin(), ys.rend());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    return ys;
  }
  // The outline of a table placed at `o`, `height` high.
  void ExpectOutline(const CDPoint& o, double height) {
    CLine* outline = Outline();
    ASSERT_NE(outline, nullptr);
    // The corners run from the top left to the right, down, and back to the start. Y grows
    // upwards, so the bottom edge is at o.y - height.
    const std::vector<CDPoint> expected = {o, {o.x + 220, o.y}, {o.x + 220, o.y - height}, {o.x, o.y - height}, o};
    ASSERT_EQ(outline->Points().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(outline->Points()[i].x, expected[i].x, 1e-9) << i;
      EXPECT_NEAR(outline->Points()[i].y, expected[i].y, 1e-9) << i;
    }
  }

  int m_before = 0;
};

TEST_F(Com106, CancelDrawsNothingAndEnds) {
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom106_Dlg3").SetText(D::IDC_LA, "5").Press(IDCANCEL));
  bench.Choose(106);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), 0);
  // The input record belongs to the command class and outlives the command, so it can still be
  // read here. The length 5 typed before Cancel must not have reached it.
  EXPECT_FALSE(slope::HasValue(CCom106::m_inputData().dLa)) << "nothing written back";
  // The guide is looked up in the list of all guides shown, because the command that showed it has
  // already ended.
  EXPECT_EQ(std::find(view.dispGuides.begin(), view.dispGuides.end(), CString("のり枠の数量を設定してください。")) !=
                view.dispGuides.end(),
            true);
}

// Items 2, 3 and 4 and one note: 220 × (6 × 4 + 4.5 × 2).
TEST_F(Com106, TheSmallestTable) {
  DialogScript s("CCom106_Dlg3");
  // Separate lengths are switched off first, since the total can be typed only then.
  s.SetCheck(D::IDC_SEPARATE, 0)
      .SetText(D::IDC_LO, "100")
      .SetText(D::IDC_N, "12")
      .SetText(D::IDC_B, "300")
      .SetText(D::IDC_H, "150")
      .Press(IDOK);
  const CDPoint at(150, 500);
  Place(s, at);
  ExpectOutline(at, 33.0);
  // All three items are dimensions, so the rule that closes the dimension block and the one under
  // the last item are the same.
  EXPECT_EQ(RowLines(at), ExpectedRowLines(3, 3));
  // Header 5, three items of name, formula, unit and quantity (no
  // standard name: nothing drawn for it), one note.
  const std::vector<CText*> texts = AddedTexts();
  EXPECT_EQ(texts.size(), 5u + 3u * 4u + 1u);
  for (CText* t : texts) EXPECT_FALSE(t->GetString().IsEmpty());
  // The standard names would start at 37, which is 2 inside the column that begins at 35.
  for (CText* t : texts) EXPECT_NE(t->GetOri().x, at.x + 37.0) << "a standard name was drawn";
  // The note at x 5, under the items.
  const auto note = std::find_if(texts.begin(), texts.end(),
                                 [](CText* t) { return t->GetString() == CString("枠幅 b＝0.300m、 枠高 h＝0.150m"); });
  ASSERT_NE(note, texts.end());
  EXPECT_NEAR((*note)->GetOri().x - at.x, 5.0, 1e-9);
  // The items end at -24 and the first note stands 5 below that, at -29.
  EXPECT_NEAR((*note)->GetOri().y - at.y, -6.0 * 5 + 1.0, 1e-9);
  // Names spread over their column: 29 wide, centred in it.
  const auto name = std::find_if(texts.begin(), texts.end(), [](CText* t) { return t->GetString() == CString("総枠長"); });
  ASSERT_NE(name, texts.end());
  // The name column is 35 wide, so a width of 29 leaves 3 on each side and the centre lies at
  // 17.5.
  EXPECT_NEAR((*name)->GetTextWidth(), 29.0, 1e-9);
  EXPECT_NEAR((*name)->GetOri().x - at.x, 17.5, 1e-9);
  EXPECT_NEAR((*name)->GetOri().y - at.y, -6.0 * 2 + 1.0, 1e-9);
}

// All fifteen items and seven notes: 6 × 16 + 4.5 × 8 = 132 high, the
// rule between the blocks under item 7.
TEST_F(Com106, TheFullTable) {
  DialogScript s("CCom106_Dlg3");
  FillAll(s).Press(IDOK);
  const CDPoint at(100, 550);
  Place(s, at);
  ExpectOutline(at, 132.0);
  // Eight of the fifteen items are dimensions. Items are numbered from 0, so the last of them is
  // item 7; with the header it ends at row 9, at -54, and its second rule is at -54.4.
  EXPECT_EQ(RowLines(at), ExpectedRowLines(15, 8));
  const std::vector<double> lines = RowLines(at);
  EXPECT_NE(std::find(lines.begin(), lines.end(), -54.4), lines.end()) << "double rule under item 7";
  // Column separators down to the last item (y -96).
  std::multiset<double> separators;
  for (CStroke* st : Added()) {
    if (st->GetStrokeType() != STROKE_LINE) continue;
    const std::vector<CDPoint>& p = static_cast<CLine*>(st)->Points();
    if (p.size() == 2 && p[0].x == p[1].x) {
      separators.insert(p[0].x - at.x);
      EXPECT_NEAR(p[0].y - at.y, 0.0, 1e-9);
      EXPECT_NEAR(p[1].y - at.y, -96.0, 1e-9);
    }
  }
  EXPECT_EQ(separators, (std::multiset<double>{35, 65, 190, 200}));
  // Seven notes 4.5 apart from y -101.
  std::vector<double> noteYs;
  for (CText* t : AddedTexts())
    if (std::abs(t->GetOri().x - at.x - 5.0) < 1e-9) noteYs.push_back(t->GetOri().y - at.y);
  ASSERT_EQ(noteYs.size(), 7u);
  std::sort(noteYs.rbegin(), noteYs.rend());
  // The last of the seven notes stands at -101 - 27 = -128, which leaves 4 above the bottom edge
  // at -132.
  for (size_t j = 0; j < noteYs.size(); ++j) EXPECT_NEAR(noteYs[j], -101.0 - 4.5 * double(j), 1e-9);
}

// A standard name is fitted into its column (27 wide) when it is longer
// than 15 CP932 bytes: six full-width characters (12 bytes, 18 in UTF-8)
// keep their width, eight (16 bytes) are fitted.
TEST_F(Com106, LongStandardNamesAreFittedByTheirCp932Length) {
  struct Case {
    const char* spec;
    double width;
  };
  // A full-width character is 3.5 wide and a half-width one 1.75. Eight full-width characters
  // would take 28 and are pressed into 27. The third text has 11 half-width characters and one
  // full-width one, 13 bytes in CP932, and keeps its 22.75.
  for (const Case& c : {Case{"ああああああ", 6 * 3.5}, Case{"ああああああああ", 27.0}, Case{"f'ck＝18N/mm2", 11 * 1.75 + 3.5}}) {
    SCOPED_TRACE(c.spec);
    DialogScript s("CCom106_Dlg3");
    s.SetCheck(D::IDC_SEPARATE, 0)
        .SetText(D::IDC_LO, "100")
        .SetText(D::IDC_N, "12")
        .SetText(D::IDC_B, "300")
        .SetText(D::IDC_H, "150")
        .SetCheck(D::IDC_GROUP_MORTAR)
        .Select(D::IDC_REBAR, 0)
        .SetText(D::IDC_NM, "2")
        .SetText(D::IDC_MORTAR_SPEC, c.spec)
        .Press(IDOK);
    const CDPoint at(100, 500);
    Place(s, at);
    const std::vector<CText*> texts = AddedTexts();
    const auto spec = std::find_if(texts.begin(), texts.end(), [&](CText* t) { return t->GetString() == CString(c.spec); });
    ASSERT_NE(spec, texts.end());
    EXPECT_NEAR((*spec)->GetTextWidth(), c.width, 1e-9);
    // The text starts at the same x whether it was fitted or not; only its width changes.
    EXPECT_NEAR((*spec)->GetOri().x - at.x, 37.0, 1e-9);
    // Undo for the next case.
    ASSERT_TRUE(view.Store().OnUndo());
    ASSERT_EQ(view.StrokeCount(), 0);
  }
}

// The click is snapped; the table becomes one new group, one undo step,
// and nothing temporary is left on the screen.
TEST_F(Com106, PlacedOnTheSnappedPointAsOneGroupAndOneUndoStep) {
  // The higher group number is given to the first line on purpose. The table must get 8, one more
  // than the highest number in use, and not 4, one more than that of the latest stroke.
  auto* a = Add(new CLine(CDPoint(123.4, 456.7), CDPoint(60, 400)));
  a->SetGroupID(7);
  auto* b = Add(new CLine(CDPoint(700, 100), CDPoint(750, 120)));
  b->SetGroupID(3);
  const int before = view.StrokeCount();
  // The old mode is saved before it is overwritten, because the view has to be told both the new
  // mode and the one it leaves.
  const CoordMode previous = bench.frame.snapMode;
  bench.frame.snapMode = COORD_OLDPOINT;
  view.SnapModeChanged(COORD_OLDPOINT, previous);
  DialogScript s("CCom106_Dlg3");
  s.SetCheck(D::IDC_SEPARATE, 0).SetText(D::IDC_LO, "50").SetText(D::IDC_N, "2").SetText(D::IDC_B, "200").SetText(D::IDC_H, "200").Press(IDOK);
  // The click is 2.6 and 2.3 away from the end of the first line, near enough to be drawn onto it.
  // The table's top left corner must then lie exactly on that end.
  Place(s, CDPoint(126, 459), {{300, 300}, {200, 250}});
  const CDPoint snapped(123.4, 456.7);
  ExpectOutline(snapped, 33.0);
  std::set<int> groups;
  for (CStroke* st : Added()) groups.insert(st->GetGroupID());
  EXPECT_EQ(groups, std::set<int>{8});
  // Comparing the screen with a fresh repaint shows whether anything of the moving table was left
  // behind.
  ExpectScreenIsARepaint();
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), before);
}

// Esc while the table follows the mouse: nothing is placed and the command ends.
TEST_F(Com106, EscapeWhileMovingPlacesNothing) {
  TestPrompter prompts;
  DialogScript s("CCom106_Dlg3");
  s.SetCheck(D::IDC_SEPARATE, 0).SetText(D::IDC_LO, "50").SetText(D::IDC_N, "2").SetText(D::IDC_B, "200").SetText(D::IDC_H, "200").Press(IDOK);
  // Place is not used here, as it finishes with the click that this test must leave out.
  prompts.ExpectDialog(s);
  Choose(106);
  bench.Pump();
  // Two moves make the table appear and then change its place, so Esc has a moving picture to
  // remove.
  view.Move(200, 300);
  view.Move(220, 310);
  view.Escape();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), 0);
  ExpectScreenIsARepaint();
}

}  // namespace
