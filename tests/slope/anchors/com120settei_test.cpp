// The output-item dialogs of the anchor tables and the standards list's help,
// driven by control id; the anchor dialog's buttons that open them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interfaces/win/prompter_gtest.h"
#include "slope/anchors/com120.h"
#include "slope/anchors/com120dlg.h"
#include "slope/anchors/com120dlg2.h"
#include "slope/anchors/com120settei.h"
#include "slope/state/runstate.h"
#include "tests/slope/anchors/anchor_fixtures.h"

namespace {

using S = CAncSettei;
using Flag = int CAncSettei::*;

const std::vector<Flag> kTableFlags = {
    &S::ancCad1_1, &S::ancCad1_2, &S::ancCad1_3, &S::ancCad1_4, &S::ancCad1_5, &S::ancCad1_6, &S::ancCad1_7,
    &S::ancCad2_1, &S::ancCad2_2, &S::ancCad2_3, &S::ancCad2_4, &S::ancCad2_5, &S::ancCad2_6, &S::ancCad2_7,
    &S::ancCad3_1, &S::ancCad3_2, &S::ancCad3_3, &S::ancCad3_4, &S::ancCad3_5, &S::ancCad3_6};
const std::vector<Flag> kTypeFlags = {&S::TypeCad1_1, &S::TypeCad1_2, &S::TypeCad1_3, &S::TypeCad1_4,
                                      &S::TypeCad2_1, &S::TypeCad2_2, &S::TypeCad2_3, &S::TypeCad2_4,
                                      &S::TypeCad2_5, &S::TypeCad2_6};
// The boxes in the order of the flags above.
const std::vector<UINT> kTableIds = {1298, 1299, 1300, 1301, 1330, 1302, 1317, 1303, 1304, 1305,
                                     1306, 1307, 1308, 1309, 1310, 1311, 1312, 1313, 1314, 1315};
const std::vector<UINT> kTypeIds = {1324, 1325, 1326, 1327, 1331, 1332, 1333, 1334, 1322, 1323};

// Every flag of both tables the other way from its initial state.
CAncSettei Flipped() {
  CAncSettei s;
  for (Flag f : kTableFlags) s.*f = !(s.*f);
  for (Flag f : kTypeFlags) s.*f = !(s.*f);
  return s;
}

std::vector<int> Values(const CAncSettei& s, const std::vector<Flag>& flags) {
  std::vector<int> v;
  for (Flag f : flags) v.push_back(s.*f);
  return v;
}

struct Which {
  const char* className;
  UINT reset, onlyUsed;
  std::vector<UINT> soils;
  const std::vector<Flag>* own;
  const std::vector<Flag>* other;
  const std::vector<UINT>* ids;
};
const Which kDialogs[] = {
    {"CCom120_SetteiDlg", 1316, 1310, {1311, 1312, 1313, 1314, 1315}, &kTableFlags, &kTypeFlags, &kTableIds},
    {"CCom120_SetteiDlg_2", 1328, 1331, {1332, 1333, 1334, 1322, 1323}, &kTypeFlags, &kTableFlags, &kTypeIds},
};

int Open(const Which& w, CAncSettei& target, DialogScript script) {
  TestPrompter prompts;
  prompts.ExpectDialog(std::move(script));
  if (std::string(w.className) == "CCom120_SetteiDlg") {
    CCom120_SetteiDlg dlg;
    dlg.SetSettei(&target);
    return dlg.DoModal();
  }
  CCom120_SetteiDlg_2 dlg;
  dlg.SetSettei(&target);
  return dlg.DoModal();
}

// "初期状態にする" resets this dialog's flags only; OK keeps the reset,
// Cancel loses it.
TEST(AnchorOutputItems, TheResetTouchesTheOwnTableOnly) {
  const CAncSettei initial;
  for (const Which& w : kDialogs) {
    for (int ok = 0; ok <= 1; ++ok) {
      SCOPED_TRACE(std::string(w.className) + (ok ? " OK" : " cancel"));
      CAncSettei target = Flipped();
      DialogScript s(w.className);
      // The boxes show the target's flags, then the initial states.
      for (size_t i = 0; i < w.ids->size(); ++i) s.ExpectChecked((*w.ids)[i], target.*(*w.own)[i]);
      s.Press(w.reset);
      for (size_t i = 0; i < w.ids->size(); ++i) s.ExpectChecked((*w.ids)[i], initial.*(*w.own)[i]);
      s.Press(ok ? IDOK : IDCANCEL);
      EXPECT_EQ(Open(w, target, s), ok ? IDOK : IDCANCEL);
      EXPECT_EQ(Values(target, *w.own), Values(ok ? initial : Flipped(), *w.own));
      EXPECT_EQ(Values(target, *w.other), Values(Flipped(), *w.other));
    }
  }
}

// The soil boxes are greyed while "存在する土質のみ出力する" is ticked; their
// ticks stay and reach the settings.
TEST(AnchorOutputItems, GreyingKeepsTheSoilTicks) {
  for (const Which& w : kDialogs) {
    SCOPED_TRACE(w.className);
    CAncSettei target;  // occurring soils only, every soil ticked
    DialogScript s(w.className);
    for (UINT id : w.soils) s.ExpectEnabled(id, false).ExpectChecked(id, 1);
    s.SetCheck(w.onlyUsed, 0);
    for (UINT id : w.soils) s.ExpectEnabled(id, true);
    s.SetCheck(w.soils[1], 0).SetCheck(w.onlyUsed, 1);
    for (UINT id : w.soils) s.ExpectEnabled(id, false);
    s.ExpectChecked(w.soils[1], 0).ExpectChecked(w.soils[0], 1).Press(IDOK);
    Open(w, target, s);
    // Flags 15-20 (or 5-10) are the soil group: only-used, then the five.
    const size_t first = w.own->size() - 6;
    EXPECT_EQ(target.*(*w.own)[first], 1);
    EXPECT_EQ(target.*(*w.own)[first + 1], 1);
    EXPECT_EQ(target.*(*w.own)[first + 2], 0);
  }
}

// The anchor dialog's "出力項目の設定" opens the standards table's items on the
// standards-list page, the type table's on the type page; "操作方法" of the standards
// list opens the help.
TEST(AnchorOutputItems, TheAnchorDialogOpensTheOnesOfItsPage) {
  InstallSlopeRunState();
  SlopeAnchorsRun& run = CCom120::Run();
  const CAncArray face = anctest::Face(2, 3);
  run.m_anchor.Copy(&face);
  TestPrompter prompts;
  CCom120_Dlg dlg;
  dlg.SetAncData(&run.m_anchor, &run.m_ancType, &run.m_ancSettei, 2);
  prompts.ExpectDialog(
      DialogScript("CCom120_Dlg")
          .ExpectEnabled(CCom120_Dlg::IDC_OUTITEMS)
          .Press(CCom120_Dlg::IDC_OUTITEMS)
          .ExpectDialog(DialogScript("CCom120_SetteiDlg").SetCheck(CCom120_SetteiDlg::IDC_ANGLE, 1).Press(IDOK))
          .Press(CCom120_Dlg_2::IDC_HOWTO)
          .ExpectDialog(DialogScript("CCom120_KaisetuItiranDlg").Close())
          .ShowPage(3)
          .Press(CCom120_Dlg::IDC_OUTITEMS)
          .ExpectDialog(DialogScript("CCom120_SetteiDlg_2").SetCheck(CCom120_SetteiDlg_2::IDC_ANCLEN, 1).Press(IDCANCEL))
          .Close());
  dlg.DoModal();
  EXPECT_EQ(run.m_ancSettei.ancCad1_5, 1) << "OK of the items edits the settings in place";
  EXPECT_EQ(run.m_ancSettei.TypeCad1_2, 0) << "Cancel leaves them";
  ASSERT_GE(prompts.Shown().size(), 3u);
  EXPECT_EQ(prompts.Shown()[1].caption, CString("出力項目の設定"));
  EXPECT_EQ(prompts.Shown()[2].caption, CString("操作方法"));
}

}  // namespace
