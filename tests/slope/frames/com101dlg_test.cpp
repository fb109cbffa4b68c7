// The frame dialogs of commands 101 (229, options 232) and 102 (144,
// options 143, the move dialog 146), driven by control id.
#include <gtest/gtest.h>

#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/frames/com101.h"
#include "slope/frames/com101dlg.h"
#include "slope/frames/com102.h"
#include "slope/frames/com102dlg.h"
#include "slope/state/runstate.h"

namespace {

// A drawing's tables: eight line types, the layers with a name for layer 1.
struct Tables {
  CLTypeArray lineTypes;
  CLayerActivation layers;
  Tables() {
    // Indices 0 to 7. The line type lists put an entry for -1 in front, so type 6, the highest the
    // tests expect to see selected, sits at entry 7.
    for (int k = 0; k < 8; ++k) lineTypes.Add(new CLineType2(CString::Formatted("線種%d", k), 0, 1, 0, 0));
    // The index counts from 0 while the lists print the number from 1: layer 0 reads "1 [ 中心線 ]",
    // and the unnamed layer 15 reads "16 [  ]".
    layers.GetLayer(0)->SetName("中心線");
  }
};

// Runs the frame dialog of command 101 once under the script and returns the id it closed with.
// Each call builds a new dialog, so whatever carries over from one call to the next has gone
// through CCom101::Settings().
int Open(Tables& t, DialogScript script) {
  TestPrompter prompts;
  prompts.ExpectDialog(std::move(script));
  CCom101_Dlg dlg;
  // The tables go to the nested options dialog, whose lists show them, and have to be set before
  // DoModal because the script may open the options from inside it. Just their addresses are
  // handed over, so t must outlive the call.
  dlg.m_dlg2.m_pLTypeArray = &t.lineTypes;
  dlg.m_dlg2.m_pLayerActivation = &t.layers;
  return dlg.DoModal();
}

// The width is taken when it starts with a number above 0; the whole text
// is kept ("150.5mm" builds beams of 150.5 mm).
TEST(Com101Dialog, WidthTextsAreCheckedOnOK) {
  struct Case {
    const char* text;
    bool accepted;
  };
  // ".5" passes because a number may start with the point; "." has no digit, "mm150" does not
  // begin with a number, and "0" and "0.0" are numbers but not above 0.
  for (const Case& c : {Case{"150.5mm", true}, Case{"600", true}, Case{".5", true}, Case{"mm150", false},
                        Case{"0", false}, Case{".", false}, Case{"0.0", false}, Case{"", false}}) {
    SCOPED_TRACE(c.text);
    Tables t;
    // The settings outlive a round. Without this reset an accepted text such as ".5" would still
    // be stored when the next round, "mm150", expects to find "300".
    CCom101::Settings().frameWidth = "300";
    DialogScript script("CCom101_Dlg");
    script.SetText(CCom101_Dlg::IDC_WIDTH, c.text).Press(IDOK);
    // A refused OK leaves the dialog open with the focus on the width, so the script has to press
    // Cancel as well or the modal loop would have no end.
    if (!c.accepted)
      script.ExpectMessage("数値のみ有効です。").ExpectOpen().ExpectFocus(CCom101_Dlg::IDC_WIDTH).Press(IDCANCEL);
    // Spelled out instead of calling Open because the prompter has to survive DoModal: its last
    // record is read below for the caption of the message box.
    TestPrompter prompts;
    prompts.ExpectDialog(script);
    CCom101_Dlg dlg;
    dlg.m_dlg2.m_pLTypeArray = &t.lineTypes;
    dlg.m_dlg2.m_pLayerActivation = &t.layers;
    EXPECT_EQ(dlg.DoModal(), c.accepted ? IDOK : IDCANCEL);
    EXPECT_EQ(CCom101::Settings().frameWidth, CString(c.accepted ? c.text : "300"));
    if (!c.accepted) {
      const PromptRecord* box = prompts.Last();
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->caption, CString("フレーム幅"));
    }
  }
  // The loop shows that the text is stored with its unit; this shows that the number in front of
  // the unit is what WidthOf returns.
  EXPECT_DOUBLE_EQ(CCom101_Dlg::WidthOf("150.5mm"), 150.5);
}

TEST(Com101Dialog, TheStoredWidthIsAnEntryOfTheList) {
  Tables t;
  CCom101::Settings().frameWidth = "250";
  // The stored "250" is found as entry 6 and shown as text. Choosing entry 4 and pressing OK must
  // then store that entry's text, "500", and not its index.
  EXPECT_EQ(Open(t, DialogScript("CCom101_Dlg")
                        .ExpectSelection(CCom101_Dlg::IDC_WIDTH, 6)
                        .ExpectText(CCom101_Dlg::IDC_WIDTH, "250")
                        .Select(CCom101_Dlg::IDC_WIDTH, 4)
                        .Press(IDOK)),
            IDOK);
  EXPECT_EQ(CCom101::Settings().frameWidth, CString("500"));
}

TEST(Com101Dialog, ChecksAreStoredOnOKOnly) {
  Tables t;
  const UINT checks[] = {CCom101_Dlg::IDC_ANCHOR, CCom101_Dlg::IDC_HAUNCH, CCom101_Dlg::IDC_SKELMARK,
                         CCom101_Dlg::IDC_MIZUKIRI};
  // The cancelled run comes first: it needs the four flags still at 0, and after the accepted run
  // they would be 1 whether or not Cancel stored anything.
  DialogScript cancelled("CCom101_Dlg");
  for (UINT id : checks) cancelled.SetCheck(id);
  EXPECT_EQ(Open(t, cancelled.Press(IDCANCEL)), IDCANCEL);
  // A reference, not a copy, so the same s shows the values stored by the second run below.
  const CCom101Settings& s = CCom101::Settings();
  EXPECT_EQ(s.anchorOn + s.haunchOn + s.skelMarkOn + s.mizukiriOn, 0);
  DialogScript taken("CCom101_Dlg");
  for (UINT id : checks) taken.SetCheck(id);
  EXPECT_EQ(Open(t, taken.Press(IDOK)), IDOK);
  EXPECT_EQ(s.anchorOn + s.haunchOn + s.skelMarkOn + s.mizukiriOn, 4);
}

// The options show the settings: line type k as entry k + 1 (entry 0 is
// -1), the layers as "%d [ %s ]".
TEST(Com101Dialog, OptionsShowTheSettings) {
  Tables t;
  // Set by hand to reach entry 0 of a line type list. The other expectations below rest on the
  // default settings: line type 1 at entry 2, line type 6 at entry 7. Layers have no entry for -1,
  // so layer 15 is entry 15, unshifted.
  CCom101::Settings().mizukiriLType = -1;
  EXPECT_EQ(Open(t, DialogScript("CCom101_Dlg")
                        .Press(CCom101_Dlg::IDC_OPTIONS)
                        .ExpectDialog(DialogScript("CCom101_Dlg2")
                                          .ExpectText(CCom101_Dlg2::IDC_DIAMETER, "200")
                                          .ExpectText(CCom101_Dlg2::IDC_HAUNCH, "141")
                                          .ExpectText(CCom101_Dlg2::IDC_MIZU_HEIGHT, "200")
                                          .ExpectChecked(CCom101_Dlg2::IDC_SUBANC, 0)
                                          .ExpectSelection(CCom101_Dlg2::IDC_ANC_LTYPE, 2)
                                          .ExpectSelection(CCom101_Dlg2::IDC_MARK_LTYPE, 7)
                                          .ExpectSelection(CCom101_Dlg2::IDC_MIZU_LTYPE, 0)
                                          .ExpectSelection(CCom101_Dlg2::IDC_MARK_LAYER, 15)
                                          .Do([](CDialog& d) {
                                            EXPECT_EQ(d.GetCount(CCom101_Dlg2::IDC_MARK_LAYER), 256);
                                            EXPECT_EQ(d.GetLBText(CCom101_Dlg2::IDC_MARK_LAYER, 0),
                                                      CString("1 [ 中心線 ]"));
                                            EXPECT_EQ(d.GetWindowText(), CString("ﾌﾚｰﾑのｵﾌﾟｼｮﾝ"));
                                          })
                                          .Press(IDCANCEL))
                        .Press(IDCANCEL)),
            IDCANCEL);
}

// A value out of its range is refused with the range and stores nothing;
// the line types and the layer are stored on the options' OK, the other
// values on the frame dialog's OK.
TEST(Com101Dialog, OptionsOutOfRangeStoreNothing) {
  Tables t;
  const CCom101Settings& s = CCom101::Settings();
  // First pass, refused twice: 5 is below 10, then 10000 is above 9999. The corrected diameter 300
  // is valid by then, but one bad field holds back the whole options dialog, and after its Cancel
  // the frame dialog's OK has nothing new to store.
  EXPECT_EQ(Open(t, DialogScript("CCom101_Dlg")
                        .Press(CCom101_Dlg::IDC_OPTIONS)
                        .ExpectDialog(DialogScript("CCom101_Dlg2")
                                          .Select(CCom101_Dlg2::IDC_ANC_LTYPE, 4)
                                          .Select(CCom101_Dlg2::IDC_MARK_LAYER, 2)
                                          .SetText(CCom101_Dlg2::IDC_DIAMETER, "5")
                                          .Press(IDOK)
                                          .ExpectMessage("10 から 1000")
                                          .SetText(CCom101_Dlg2::IDC_DIAMETER, "300")
                                          .SetText(CCom101_Dlg2::IDC_MIZU_HEIGHT, "10000")
                                          .Press(IDOK)
                                          .ExpectMessage("0.1 から 9999")
                                          .Press(IDCANCEL))
                        .Press(IDOK)),
            IDOK);
  // Still the default; entry 4 would have given line type 3.
  EXPECT_EQ(s.anchorLType, 1);
  EXPECT_EQ(s.markLayer, 15);
  EXPECT_EQ(s.anchorDiameter, 200.0);
  EXPECT_EQ(s.mizukiriHeight, 200.0);

  // Second pass, options accepted but the frame dialog cancelled. Entry 4 is stored as line type 3
  // and layer entry 2 as layer 2, while the diameter and the auxiliary anchor check wait in the
  // dialog object and are lost with it.
  EXPECT_EQ(Open(t, DialogScript("CCom101_Dlg")
                        .Press(CCom101_Dlg::IDC_OPTIONS)
                        .ExpectDialog(DialogScript("CCom101_Dlg2")
                                          .Select(CCom101_Dlg2::IDC_ANC_LTYPE, 4)
                                          .Select(CCom101_Dlg2::IDC_MARK_LAYER, 2)
                                          .SetText(CCom101_Dlg2::IDC_DIAMETER, "300")
                                          .SetCheck(CCom101_Dlg2::IDC_SUBANC)
                                          .Press(IDOK))
                        .Press(IDCANCEL)),
            IDCANCEL);
  EXPECT_EQ(s.anchorLType, 3) << "stored by the options' OK";
  EXPECT_EQ(s.markLayer, 2);
  EXPECT_EQ(s.anchorDiameter, 200.0) << "kept for the frame dialog's OK";
  EXPECT_EQ(s.subAnchorOn, 0);

  // Third pass, both dialogs accepted. The diameter and the check are entered again because Open
  // starts from a new dialog and the second pass stored neither. 99.5 shows that the haunch size
  // keeps its fraction.
  EXPECT_EQ(Open(t, DialogScript("CCom101_Dlg")
                        .Press(CCom101_Dlg::IDC_OPTIONS)
                        .ExpectDialog(DialogScript("CCom101_Dlg2")
                                          .SetText(CCom101_Dlg2::IDC_DIAMETER, "300")
                                          .SetText(CCom101_Dlg2::IDC_HAUNCH, "99.5")
                                          .SetCheck(CCom101_Dlg2::IDC_SUBANC)
                                          .Press(IDOK))
                        .Press(IDOK)),
            IDOK);
  EXPECT_EQ(s.anchorDiameter, 300.0);
  EXPECT_EQ(s.haunchSize, 99.5);
  EXPECT_EQ(s.subAnchorOn, 1);
}

}  // namespace

// ---------------------------------------------------------------- command 102

namespace {

// Counterpart of Open for command 102. Here the frame dialog itself takes the two tables, not an
// options member, and t must again outlive DoModal.
int Open102(Tables& t, DialogScript script) {
  TestPrompter prompts;
  prompts.ExpectDialog(std::move(script));
  CCom102_Dlg1 dlg;
  dlg.m_pLTypeArray = &t.lineTypes;
  dlg.m_pLayerActivation = &t.layers;
  return dlg.DoModal();
}

// The width is what atof reads, refused when not above 0 (focus back on
// the width); the pitches are refused outside 500 … 5000 mm.
TEST(Com102Dialog, WidthAndPitchesAreCheckedOnOK) {
  struct Case {
    const char* width;
    const char* pitch;
    const char* message;  // null: taken
    // Control expected to hold the focus after a refusal; not looked at when message is null.
    UINT focus;
  };
  const char* const kWidth = "ﾌﾚｰﾑの幅が正しく設定されていません。";
  // atof gives 0 for "abc" and 250 for "250abc", so the first is refused and the second taken. The
  // pitch limits belong to the range: 500 and 5000 pass, 499.9 and 5000.1 do not.
  for (const Case& c : {Case{"0", "1500", kWidth, CCom102_Dlg1::IDC_WIDTH},
                        Case{"abc", "1500", kWidth, CCom102_Dlg1::IDC_WIDTH},
                        Case{"250abc", "1500", nullptr, 0}, Case{"300", "499.9", "", CCom102_Dlg1::IDC_PITCH_V},
                        Case{"300", "5000.1", "", CCom102_Dlg1::IDC_PITCH_V}, Case{"300", "500", nullptr, 0},
                        Case{"300", "5000", nullptr, 0}}) {
    SCOPED_TRACE(std::string(c.width) + " " + c.pitch);
    // Puts the run state back for each case, since refused cases expect the defaults, width "300"
    // and pitch 1500, and an accepted case before them has stored its own.
    InstallSlopeRunState();
    Tables t;
    DialogScript script("CCom102_Dlg1");
    script.SetText(CCom102_Dlg1::IDC_WIDTH, c.width).SetText(CCom102_Dlg1::IDC_PITCH_V, c.pitch).Press(IDOK);
    if (c.message) script.ExpectMessage(c.message).ExpectOpen().ExpectFocus(c.focus).Press(IDCANCEL);
    EXPECT_EQ(Open102(t, script), c.message ? IDCANCEL : IDOK);
    const CCom102Settings& s = CCom102::Settings();
    // The width is kept as typed, "250abc" included, whereas the pitch is stored as a number.
    EXPECT_EQ(s.frameWidth, CString(c.message ? "300" : c.width));
    EXPECT_EQ(s.pitchV, c.message ? 1500.0 : std::atof(c.pitch));
  }
}

TEST(Com102Dialog, PerSpanCountsOutsideOneToTenAreRefused) {
  for (auto [text, taken] : {std::pair{"0", false}, {"11", false}, {"1", true}, {"10", true}}) {
    SCOPED_TRACE(text);
    InstallSlopeRunState();
    Tables t;
    DialogScript options("CCom102_Dlg3");
    options.SetText(CCom102_Dlg3::IDC_PER_SPAN, text).Press(IDOK);
    if (!taken) options.ExpectMessage("").ExpectFocus(CCom102_Dlg3::IDC_PER_SPAN).Press(IDCANCEL);
    // The frame dialog is cancelled in every case, so a count of 1 or 10 can reach the settings
    // through the options' own OK alone; after a refusal the default 2 remains.
    Open102(t, DialogScript("CCom102_Dlg1").Press(CCom102_Dlg1::IDC_OPTIONS).ExpectDialog(options).Press(IDCANCEL));
    EXPECT_EQ(CCom102::Settings().subAnchorPerSpan, taken ? std::atoi(text) : 2);
  }
}

// The options store on their own OK: cancelling the frame dialog keeps
// them; the frame dialog's own fields are not stored.
TEST(Com102Dialog, OptionsStayWhenTheFrameDialogIsCancelled) {
  Tables t;
  EXPECT_EQ(Open102(t, DialogScript("CCom102_Dlg1")
                           .SetCheck(CCom102_Dlg1::IDC_ANCHOR)
                           .Press(CCom102_Dlg1::IDC_OPTIONS)
                           .ExpectDialog(DialogScript("CCom102_Dlg3")
                                             .ExpectChecked(CCom102_Dlg3::IDC_ALL, 1)
                                             .ExpectSelection(CCom102_Dlg3::IDC_LAYER, 15)
                                             .ExpectText(CCom102_Dlg3::IDC_LAYER, "16 [  ]")
                                             .SetCheck(CCom102_Dlg3::IDC_STAGGER)
                                             .SetText(CCom102_Dlg3::IDC_DIAMETER, "300")
                                             .Select(CCom102_Dlg3::IDC_CENTRE_LTYPE, 0)
                                             .Select(CCom102_Dlg3::IDC_LAYER, 2)
                                             .Press(IDOK))
                           .Press(IDCANCEL)),
            IDCANCEL);
  const CCom102Settings& s = CCom102::Settings();
  // The options opened with IDC_ALL set; checking IDC_STAGGER is stored as placement 1. Entry 0 of
  // the line types becomes -1 below, and layer entry 2 stays 2.
  EXPECT_EQ(s.placement, 1);
  EXPECT_EQ(s.anchorDiameter, 300.0);
  EXPECT_EQ(s.centreLType, -1);
  EXPECT_EQ(s.centreLayer, 2);
  // The anchor check was set before the options were opened, but it belongs to the frame dialog
  // and goes with its Cancel.
  EXPECT_EQ(s.anchorOn, 0);
}

// The move dialog opens in move mode whatever it was left in.
TEST(Com102Dialog, TheMoveDialogOpensInMoveMode) {
  // One object serves both rounds on purpose. The first round leaves it in rotate mode, so the
  // second proves that Create resets the mode and the buttons; a new object each time would show
  // just the initial state.
  CCom102_Dlg2 dlg;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetMode(), CCom102_Dlg2::MODE_MOVE);
    EXPECT_EQ(dlg.IsDlgButtonChecked(CCom102_Dlg2::IDC_MOVE), 1);
    EXPECT_EQ(dlg.GetDlgItemText(CCom102_Dlg2::IDC_NOTE), CString("Shift+回転 → 水平"));
    TestPrompter prompts;
    // The dialog is modeless and already open, so the script is driven on it directly instead of
    // being queued for a coming DoModal.
    ASSERT_TRUE(prompts.Drive(dlg, DialogScript("CCom102_Dlg2").Press(CCom102_Dlg2::IDC_ROTATE)));
    EXPECT_EQ(dlg.GetMode(), CCom102_Dlg2::MODE_ROTATE);
    EXPECT_EQ(dlg.IsDlgButtonChecked(CCom102_Dlg2::IDC_MOVE), 0);
    EXPECT_EQ(dlg.IsDlgButtonChecked(CCom102_Dlg2::IDC_ROTATE), 1);
    // Ends the window but not the object, so that the next round can call Create on it again.
    dlg.DestroyWindow();
  }
}

}  // namespace
