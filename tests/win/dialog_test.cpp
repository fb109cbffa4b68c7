/*
 * Drives small dialogs, property sheets and a tool window through written scripts and compares
 * what they showed, what their members hold and what they logged. A test queues its script first
 * and then calls DoModal, which plays the steps; a window that is already open is given its script
 * with Drive. Each dialog class lays out its controls in Template, moves values between controls
 * and members in DoDataExchange, and reacts in OnCommand and OnOK. Where a script is meant to go
 * wrong, a CollectingScript gathers the failures, so that the test can check their number and
 * wording.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interfaces/win/dialog.h"
#include "interfaces/win/prompter_gtest.h"

namespace {

// A script whose failures are collected instead of failing the test.
struct CollectingScript : ScriptedPrompter {
  // The handler captures this, so the object has to stay where it was built: a copy would go on
  // reporting into the original's list.
  CollectingScript() : scope(*this) {
    SetFailureHandler([this](const CString& m) { failures.push_back(m.str()); });
  }
  // Declared before scope, so the list is destroyed after it.
  std::vector<std::string> failures;
  ScopedPrompter scope;
};

// A substring match on whichever entry fits. Neither order nor number is checked here, so the
// tests assert the size of the list separately.
bool Mentions(const std::vector<std::string>& failures, const std::string& part) {
  for (const std::string& f : failures)
    if (f.find(part) != std::string::npos) return true;
  return false;
}

// A value-entry dialog: a scale (integer 1..1000), a length (number), a
// check box that enables the length, a radio group and a combo.
class CScaleTestDlg : public CDialog {
 public:
  // IDC_MM and IDC_M are the two buttons of one radio group; m_unit holds the position within that
  // group, not one of these ids.
  enum : UINT { IDD = 900, IDC_SCALE = 1001, IDC_LENGTH = 1002, IDC_USELEN = 1003, IDC_MM = 1004, IDC_M = 1005,
                IDC_KIND = 1006, IDC_NAME = 1007, IDC_MORE = 1008 };
  CScaleTestDlg() : CDialog(IDD) {}
  int m_scale = 100;
  double m_length = 2.5;
  int m_useLength = 0;
  // Zero-based position in the radio group: 0 is IDC_MM, 1 is IDC_M, so the dialog opens with "m"
  // chosen.
  int m_unit = 1;
  int m_kind = 0;
  CString m_name = "図面";
  // Counts clicks on the button, whatever the question that follows is answered with.
  int moreOpened = 0;
  std::vector<std::string> log;

  // The order of the calls is the order ControlIds reports, which has the check box 1003 before
  // the length field 1002. CS_GROUP on the first radio button starts the group that DDX_Radio
  // reads from IDC_MM on.
  DialogTemplate Template() const override {
    return DialogTemplate("縮尺の入力", 200, 120)
        .Static("縮尺 1:", 7, 9, 30, 8)
        .Edit(IDC_SCALE, 40, 7, 50, 14)
        .Check(IDC_USELEN, "長さ指定", 7, 27, 60, 10)
        .Edit(IDC_LENGTH, 70, 25, 50, 14)
        .Radio(IDC_MM, "mm", 7, 45, 30, 10, CS_GROUP)
        .Radio(IDC_M, "m", 40, 45, 30, 10)
        .ComboList(IDC_KIND, 7, 60, 80, 60)
        .Edit(IDC_NAME, 7, 80, 100, 14)
        .Button(IDC_MORE, "詳細...", 110, 80, 40, 14)
        .DefButton(IDOK, "OK", 143, 7, 50, 14)
        .Button(IDCANCEL, "ｷｬﾝｾﾙ", 143, 25, 50, 14);
  }

 protected:
  // The order matters when reading: a refused field ends the exchange, so members above it already
  // have their new values and those below keep the old ones. The range check stands directly
  // behind the transfer of its own field, because it tests the value just read and sends the focus
  // back to that field.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_SCALE, m_scale);
    DDV_MinMaxInt(pDX, m_scale, 1, 1000);
    DDX_Check(pDX, IDC_USELEN, m_useLength);
    DDX_Text(pDX, IDC_LENGTH, m_length);
    DDX_Radio(pDX, IDC_MM, m_unit);
    DDX_CBIndex(pDX, IDC_KIND, m_kind);
    DDX_Text(pDX, IDC_NAME, m_name);
  }
  // The combo has to be filled before the base call, which copies the members into the controls:
  // selecting m_kind in an empty list would find no item.
  BOOL OnInitDialog() override {
    AddString(IDC_KIND, "一般図");
    AddString(IDC_KIND, "詳細図");
    log.push_back("init");
    return CDialog::OnInitDialog();
  }
  // Governs typing only. A disabled length is still read by DoDataExchange, so m_length can change
  // while m_useLength ends as 0.
  void UpdateEnabling() override { EnableControl(IDC_LENGTH, IsDlgButtonChecked(IDC_USELEN) != 0); }
  // The name is tested after UpdateData because only then does m_name hold what was typed. By that
  // time the other members have been taken too: with scale " 200 " and an empty name, m_scale is
  // already 200 when the name is refused. Both early returns skip EndDialog, which keeps the
  // dialog open.
  void OnOK() override {
    if (!UpdateData(TRUE)) return;
    if (m_name.IsEmpty()) {
      Refuse("名前を入力してください", IDC_NAME);
      return;
    }
    EndDialog(IDOK);
  }
  // True means the command was dealt with here. The combo's change is only logged, so it falls
  // through to false like an unknown command.
  bool OnCommand(UINT id, Notify code) override {
    if (id == IDC_MORE && code == Notify::Clicked) {
      ++moreOpened;
      // Changes the control and not m_name; the member follows at the next UpdateData(TRUE). An
      // answer other than IDYES leaves the field as it was.
      if (AfxMessageBox("詳細を開きますか?", MB_YESNO) == IDYES) SetDlgItemText(IDC_NAME, "詳細");
      return true;
    }
    if (id == IDC_KIND && code == Notify::SelChange) log.push_back("kind " + std::to_string(GetCurSel(IDC_KIND)));
    return false;
  }
};

// Three refusals in a row, one from each kind of check: "1:200" is no integer, "0" is an integer
// outside 1 to 1000, and the empty name passes the exchange but is stopped in OnOK. After each one
// the focus must be on the field to correct.
TEST(DialogModel, RefusedFieldsKeepTheDialogOpenUntilCorrected) {
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CScaleTestDlg")
                           .ExpectText(CScaleTestDlg::IDC_SCALE, "100")
                           .ExpectText(CScaleTestDlg::IDC_LENGTH, "2.5")
                           .ExpectFocus(CScaleTestDlg::IDC_SCALE)
                           .SetText(CScaleTestDlg::IDC_SCALE, "1:200")
                           .Press(IDOK)
                           .ExpectMessage("整数を入力してください。")
                           .ExpectOpen()
                           .ExpectFocus(CScaleTestDlg::IDC_SCALE)
                           .SetText(CScaleTestDlg::IDC_SCALE, "0")
                           .Press(IDOK)
                           .ExpectMessage("1 から 1000 までの整数を入力してください。")
                           .ExpectFocus(CScaleTestDlg::IDC_SCALE)
                           .SetText(CScaleTestDlg::IDC_SCALE, " 200 ")
                           .SetText(CScaleTestDlg::IDC_NAME, "")
                           .Press(IDOK)
                           .ExpectMessage("名前を入力してください")
                           .ExpectFocus(CScaleTestDlg::IDC_NAME)
                           .SetText(CScaleTestDlg::IDC_NAME, "平面図")
                           .Press(IDOK)
                           .ExpectOpen(false));
  // The members still have their defaults here, which is why the script begins by expecting "100"
  // and "2.5".
  CScaleTestDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_scale, 200);
  EXPECT_EQ(dlg.m_name, CString("平面図"));
  // The dialog, then its three refusals, in the order the user saw them.
  ASSERT_EQ(prompts.Shown().size(), 4u);
  // A dialog is recorded under its class name, with its title as the caption. It holds the first
  // place because it opened first, although its result is known only after the three messages.
  EXPECT_EQ(prompts.Shown()[0].text, CString("CScaleTestDlg"));
  EXPECT_EQ(prompts.Shown()[0].caption, CString("縮尺の入力"));
  EXPECT_EQ(prompts.Shown()[0].result, IDOK);
  EXPECT_EQ(prompts.Shown()[1].text, CString("整数を入力してください。"));
  EXPECT_EQ(prompts.Shown()[1].type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(prompts.Shown()[3].text, CString("名前を入力してください"));
}

// A character the files cannot hold is refused where it is typed: the field
// keeps the focus, the member keeps its value until the text is corrected.
TEST(DialogModel, ATextWithoutACp932FormIsRefusedWhereItIsTyped) {
  // typed is the whole entry, named the one character the message must quote from it.
  struct Case {
    const char* typed;
    const char* named;
  };
  // A character beyond the 16-bit range at the end, an unassigned code point between two letters,
  // and a private-use code point alone. For "平面図😀" the message quotes only 😀, not the text around
  // it.
  for (const Case& c : {Case{"平面図😀", "😀"}, Case{"a\uFF00b", "\uFF00"}, Case{"\uF7D7", "\uF7D7"}}) {
    // The expectations are the same for the three cases, so the trace is what tells which entry
    // failed.
    SCOPED_TRACE(c.typed);
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CScaleTestDlg")
                             .SetText(CScaleTestDlg::IDC_NAME, c.typed)
                             .Press(IDOK)
                             .ExpectMessage(CString(ddx_text::kNotCp932) + "「" + c.named + "」")
                             .ExpectOpen()
                             .ExpectFocus(CScaleTestDlg::IDC_NAME)
                             .SetText(CScaleTestDlg::IDC_NAME, "平面図－～")
                             .Press(IDOK)
                             .ExpectOpen(false));
    CScaleTestDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The corrected text ends in the full-width － and ～, which have to be accepted and come back
    // unchanged.
    EXPECT_EQ(dlg.m_name, CString("平面図－～"));
  }
}

// The check box is set first because the length field is disabled until then and would refuse the
// typing. On OK the exchange takes 300 for the scale and the check box, then stops at "abc";
// closing the dialog afterwards gives IDCANCEL.
TEST(DialogModel, CancelKeepsTheMembersAndARefusedFieldStopsTheExchange) {
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript()
                           .SetCheck(CScaleTestDlg::IDC_USELEN)
                           .SetText(CScaleTestDlg::IDC_LENGTH, "abc")
                           .SetText(CScaleTestDlg::IDC_SCALE, "300")
                           .SetCheck(CScaleTestDlg::IDC_MM)
                           .Press(IDOK)
                           .ExpectMessage("数値を入力してください。")
                           .ExpectFocus(CScaleTestDlg::IDC_LENGTH)
                           .Close());
  CScaleTestDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Fields before the failing one were taken, those after it were not (the
  // caller does not use the members after Cancel).
  EXPECT_EQ(dlg.m_scale, 300);
  // A text that cannot be read as a number leaves the member alone instead of setting it to 0.
  EXPECT_EQ(dlg.m_length, 2.5);
  // On screen "mm" was chosen, which would give 0. The 1 shows that the exchange never got as far
  // as the radio group.
  EXPECT_EQ(dlg.m_unit, 1);
}

// Starts from m_useLength 0 and m_unit 1, hence the disabled length and the checked "m". The
// length is typed while the check box is on, and the box is then switched off again before OK.
TEST(DialogModel, EnablingRulesRadioGroupsAndCombos) {
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript()
                           .ExpectEnabled(CScaleTestDlg::IDC_LENGTH, false)
                           .ExpectChecked(CScaleTestDlg::IDC_M, 1)
                           .SetCheck(CScaleTestDlg::IDC_USELEN)
                           .ExpectEnabled(CScaleTestDlg::IDC_LENGTH)
                           .SetText(CScaleTestDlg::IDC_LENGTH, "1e3")
                           .Press(CScaleTestDlg::IDC_USELEN)  // pressing a check box toggles it
                           .ExpectChecked(CScaleTestDlg::IDC_USELEN, 0)
                           .SetCheck(CScaleTestDlg::IDC_MM)
                           .ExpectChecked(CScaleTestDlg::IDC_M, 0)
                           .Select(CScaleTestDlg::IDC_KIND, 1)
                           .ExpectText(CScaleTestDlg::IDC_KIND, "詳細図")
                           .Press(IDOK));
  CScaleTestDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // "1e3" was read although the field was disabled again by the time OK was pressed.
  EXPECT_EQ(dlg.m_length, 1000.0);
  EXPECT_EQ(dlg.m_useLength, 0);
  EXPECT_EQ(dlg.m_unit, 0);
  EXPECT_EQ(dlg.m_kind, 1);
  // One "kind" entry only: filling the combo and showing the initial m_kind send no SelChange, the
  // script's selection does.
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"init", "kind 1"}));
}

// A step that cannot be carried out reports one failure, changes nothing, and the script moves on.
// Here seven of the eight steps fail and the first Press(IDOK) is the one that works, so the
// dialog still ends with IDOK.
TEST(DialogModel, AScriptCannotDoWhatAUserCannot) {
  CollectingScript script;
  script.ExpectDialog(DialogScript()
                          .SetText(CScaleTestDlg::IDC_LENGTH, "5")  // disabled
                          .SetText(4711, "x")                       // no such control
                          .SetText(CScaleTestDlg::IDC_USELEN, "x")  // a check box takes no text
                          .Select(CScaleTestDlg::IDC_KIND, 2)       // two items only
                          .SetCheck(CScaleTestDlg::IDC_M, 0)        // radios are cleared by choosing another
                          .ExpectText(CScaleTestDlg::IDC_SCALE, "99")
                          .Press(IDOK)
                          .Press(IDOK));  // closed already
  CScaleTestDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The typed "5" never reached the disabled field, so OK read back the 2.5 shown at the start.
  EXPECT_EQ(dlg.m_length, 2.5);
  // Six of the seven are matched by wording below; the attempt to clear a radio button is covered
  // by the count alone.
  ASSERT_EQ(script.failures.size(), 7u);
  EXPECT_TRUE(Mentions(script.failures, "control 1002 is disabled"));
  EXPECT_TRUE(Mentions(script.failures, "no control 4711"));
  EXPECT_TRUE(Mentions(script.failures, "1003 takes no typing"));
  EXPECT_TRUE(Mentions(script.failures, "no item 2"));
  EXPECT_TRUE(Mentions(script.failures, "shows \"100\", expected \"99\""));
  EXPECT_TRUE(Mentions(script.failures, "the dialog is closed"));
}

// An ExpectMessage belongs to the step just before it. The first press shows its question and gets
// IDYES; typing "5" shows nothing, so "何か" is reported; the last press asks again with no answer
// scripted, which is the second failure, and the dialog left open is the third.
TEST(DialogModel, ExpectedPromptsMustComeFromTheStepBeforeThem) {
  CollectingScript script;
  script.ExpectDialog(DialogScript()
                          .Press(CScaleTestDlg::IDC_MORE)
                          .ExpectMessage("詳細を開きますか", IDYES)
                          .ExpectText(CScaleTestDlg::IDC_NAME, "詳細")
                          .SetText(CScaleTestDlg::IDC_SCALE, "5")
                          .ExpectMessage("何か")  // the typing shows nothing
                          .Press(CScaleTestDlg::IDC_MORE));  // its question is not scripted: cancelled
  CScaleTestDlg dlg;
  // When the steps run out with the dialog still open, it is cancelled so that DoModal can return.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // The second click did reach OnCommand; only its question was cancelled, so the name was not
  // written again.
  EXPECT_EQ(dlg.moreOpened, 2);
  // The expectation that was not met is reported once and does not remain as an answer waiting for
  // a later message box.
  EXPECT_EQ(script.UnusedAnswers(), 0u);
  ASSERT_EQ(script.failures.size(), 3u);
  EXPECT_TRUE(Mentions(script.failures, "did not show the message box with \"何か\""));
  EXPECT_TRUE(Mentions(script.failures, "no scripted answer for the message box \"詳細を開きますか?\""));
  EXPECT_TRUE(Mentions(script.failures, "still open after the last step"));
}

TEST(DialogModel, OlderAnswersFillMembersAndPressTheButton) {
  TestPrompter prompts;
  // The callback fills members directly, then IDOK is pressed. The static_cast holds only because
  // the dialog being opened is a CScaleTestDlg.
  prompts.AnswerDialog(IDOK, [](ModalDialog& d) { static_cast<CScaleTestDlg&>(d).m_scale = 500; }, "CScaleTestDlg");
  CScaleTestDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_scale, 500);

  CollectingScript script;
  // 5000 is above the limit of 1000, so pressing OK runs into the same range check as a typed
  // value.
  script.AnswerDialog(IDOK, [](ModalDialog& d) { static_cast<CScaleTestDlg&>(d).m_scale = 5000; });
  // The refusal shows a message box, which needs an answer of its own or it would be one more
  // failure.
  script.AnswerMessageBox(IDOK, "1 から 1000");
  CScaleTestDlg again;
  EXPECT_EQ(again.DoModal(), IDCANCEL);  // OK refused: the answer cannot close it
  EXPECT_TRUE(Mentions(script.failures, "refused OK"));
}

TEST(DialogModel, NumbersAreShownAndReadInTheCLocale) {
  EXPECT_EQ(FormatDialogNumber(2.5), CString("2.5"));
  // The sum is 0.30000000000000004 as a double, so the format must use fewer than 17 significant
  // digits; the next value, with ten digits, must still come out in full.
  EXPECT_EQ(FormatDialogNumber(0.1 + 0.2), CString("0.3"));
  EXPECT_EQ(FormatDialogNumber(-1234567.125), CString("-1234567.125"));
  double v = 0;
  // Blanks around the number and a leading plus are accepted: 1.5e2 is 150.
  EXPECT_TRUE(ParseDialogNumber(" +1.5e2 ", v));
  EXPECT_EQ(v, 150.0);
  // The whole text has to be one finite number. A plain strtod would stop at the comma in "1,5"
  // and return 1, and would accept "nan" and "inf"; "1e999" is too large for a double.
  for (const char* bad : {"", " ", "1,5", "1.5m", "nan", "inf", "--1", "1e999"})
    EXPECT_FALSE(ParseDialogNumber(bad, v)) << bad;
  long long n = 0;
  EXPECT_TRUE(ParseDialogInteger("-42", n));
  EXPECT_EQ(n, -42);
  // Decimal whole numbers only: "4.2" is not cut to 4, "0x10" is not read as 16, and the row of
  // nines does not fit in a long long.
  for (const char* bad : {"4.2", "0x10", "", "99999999999999999999"}) EXPECT_FALSE(ParseDialogInteger(bad, n)) << bad;
}

// ---------------------------------------------------------------- property sheets

struct SheetLog {
  // Both pages of a sheet write here, so the list shows the order of events across pages.
  std::vector<std::string> events;
};

class CLinePageTest : public CPropertyPage {
 public:
  enum : UINT { IDD = 901, IDC_WIDTH = 1101 };
  explicit CLinePageTest(SheetLog& log) : CPropertyPage(IDD), m_log(log) {}
  double m_width = 0.25;
  DialogTemplate Template() const override {
    return DialogTemplate("線", 180, 100).Static("線幅", 7, 9, 30, 8).Edit(IDC_WIDTH, 40, 7, 50, 14);
  }
  // Runs when the page is left as well as on OK, so a width outside 0.01 to 10 holds the user on
  // this page.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_WIDTH, m_width);
    DDV_MinMaxDouble(pDX, m_width, 0.01, 10);
  }
  // Logged when the page's controls are made, which happens once, at its first showing.
  BOOL OnInitDialog() override {
    m_log.events.push_back("line created");
    return CPropertyPage::OnInitDialog();
  }
  void OnApply() override { m_log.events.push_back("line applied"); }

 private:
  // Held by reference: the log has to outlive the page.
  SheetLog& m_log;
};

class CTextPageTest : public CPropertyPage {
 public:
  // Equal ids on two pages must not collide; a script step means the control on the page being
  // shown.
  enum : UINT { IDD = 902, IDC_TEXT = 1101 };  // the same id as on the line page
  explicit CTextPageTest(SheetLog& log) : CPropertyPage(IDD), m_log(log) {}
  CString m_text = "ABC";
  DialogTemplate Template() const override { return DialogTemplate("文字", 180, 100).Edit(IDC_TEXT, 7, 7, 150, 14); }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_TEXT, m_text);
    // Counts characters, not bytes: "あいうえ" passes with four although each takes several bytes,
    // "あいうえお" is refused with five.
    DDV_MaxChars(pDX, m_text, 4);
  }
  BOOL OnInitDialog() override {
    m_log.events.push_back("text created");
    return CPropertyPage::OnInitDialog();
  }
  void OnApply() override { m_log.events.push_back("text applied"); }

 private:
  SheetLog& m_log;
};

class CTestSheet : public CPropertySheet {
 public:
  // The order of AddPage gives the page numbers the scripts use: 0 is the line page, 1 the text
  // page.
  CTestSheet() : CPropertySheet("ﾌﾟﾛﾊﾟﾃｨ"), line(log), text(log) {
    AddPage(&line);
    AddPage(&text);
  }
  // Declared ahead of the pages that refer to it, so it is built before them and destroyed after
  // them.
  SheetLog log;
  CLinePageTest line;
  CTextPageTest text;
};

// The text page is never shown, so it gets neither OnInitDialog nor OnApply, and OK has only the
// line page to check.
TEST(PropertySheet, PagesAreCreatedOnFirstShowAndOnlyCreatedPagesApply) {
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CTestSheet")
                           .ExpectPage(0)
                           .SetText(CLinePageTest::IDC_WIDTH, "0.5")
                           .Press(IDOK));
  CTestSheet sheet;
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(sheet.line.m_width, 0.5);
  EXPECT_EQ(sheet.log.events, (std::vector<std::string>{"line created", "line applied"}));
  EXPECT_FALSE(sheet.text.IsCreated());
}

// Leaving a page validates it. 20 is above the limit of 10, so the first ShowPage(1) stays on page
// 0; with 1 the switch succeeds and creates the text page. The five-character text then blocks the
// way back in the same manner, and "x" finally blocks OK.
TEST(PropertySheet, ARefusingPageKeepsItsTabAndNothingIsApplied) {
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript()
                           .SetText(CLinePageTest::IDC_WIDTH, "20")
                           .ShowPage(1)
                           .ExpectMessage("0.01 から 10 までの数値を入力してください。")
                           .ExpectPage(0)
                           .SetText(CLinePageTest::IDC_WIDTH, "1")
                           .ShowPage(1)
                           .SetText(CTextPageTest::IDC_TEXT, "あいうえお")  // same id: the shown page's control
                           .ShowPage(0)
                           .ExpectMessage("4 文字以内で入力してください。")
                           .ExpectPage(1)
                           .ExpectFocus(CTextPageTest::IDC_TEXT)
                           .SetText(CTextPageTest::IDC_TEXT, "あいうえ")
                           .ShowPage(0)
                           .ExpectText(CLinePageTest::IDC_WIDTH, "1")  // a page keeps its fields
                           .SetText(CLinePageTest::IDC_WIDTH, "x")
                           .Press(IDOK)
                           .ExpectMessage("数値を入力してください。")
                           .ExpectOpen()
                           .SetText(CLinePageTest::IDC_WIDTH, "2")
                           .Press(IDOK));
  CTestSheet sheet;
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(sheet.line.m_width, 2.0);
  EXPECT_EQ(sheet.text.m_text, CString("あいうえ"));
  // Each page is applied once, at the end. The OK refused for "x" left no entry, not even for the
  // text page, whose content was valid.
  EXPECT_EQ(sheet.log.events,
            (std::vector<std::string>{"line created", "text created", "line applied", "text applied"}));
}

// OK is pressed on page 1 while page 0 holds 99. The check covers the page that is not shown, and
// the sheet switches back to it so that the user sees the field at fault.
TEST(PropertySheet, OkChecksEveryCreatedPageBeforeAnyApplies) {
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript()
                           .SetText(CLinePageTest::IDC_WIDTH, "0.5")
                           .ShowPage(1)
                           // Switching pages validated the line page; spoil it behind the user's back.
                           .Do([](CDialog& d) { static_cast<CTestSheet&>(d).line.SetDlgItemText(1101, "99"); })
                           .Press(IDOK)
                           .ExpectMessage("0.01 から 10")
                           .ExpectPage(0)
                           .Close());
  CTestSheet sheet;
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  // No "applied" entry for the text page either: applying starts only after the created pages have
  // passed.
  EXPECT_EQ(sheet.log.events, (std::vector<std::string>{"line created", "text created"}));
}

// ---------------------------------------------------------------- modeless

// A tool window: a layer number and a "閉じる" button.
class CToolTestDlg : public CDialog {
 public:
  enum : UINT { IDD = 903, IDC_LAYER = 1201, IDC_SEND = 1202 };
  CToolTestDlg() : CDialog(IDD) {}
  int m_layer = 1;
  // Gets a value only after the exchange accepted it, so it lists the layers really sent.
  std::vector<int> sent;
  DialogTemplate Template() const override {
    return DialogTemplate("ツール", 120, 40)
        .Edit(IDC_LAYER, 7, 7, 40, 14)
        .DefButton(IDC_SEND, "送る", 60, 7, 50, 14)
        .Button(IDCANCEL, "閉じる", 60, 23, 50, 14);
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_LAYER, m_layer);
    DDV_MinMaxInt(pDX, m_layer, 1, 255);
  }
  // Sending leaves the window open. The close button is not handled here and goes the ordinary way
  // of IDCANCEL.
  bool OnCommand(UINT id, Notify code) override {
    if (id == IDC_SEND && code == Notify::Clicked) {
      // Outside 1 to 255 UpdateData shows the message and returns false, and nothing is sent.
      if (UpdateData(TRUE)) sent.push_back(m_layer);
      return true;
    }
    return false;
  }
};

// What a main frame does with its tool windows.
struct FrameWithTool {
  std::unique_ptr<CToolTestDlg> tool;
  // Creates the window on the first call only; later calls make the same object visible again. The
  // frame owns it, so the reference is good for as long as the frame keeps the pointer.
  CToolTestDlg& Show() {
    if (!tool) {
      tool = std::make_unique<CToolTestDlg>();
      tool->CreateModeless();
    }
    tool->ShowWindow(true);
    return *tool;
  }
};

TEST(ModelessDialog, ClosingHidesAndTheNextShowingKeepsTheState) {
  TestPrompter prompts;
  FrameWithTool frame;
  CToolTestDlg& tool = frame.Show();
  EXPECT_TRUE(tool.IsWindowVisible());
  // The window is already open, so Drive plays the steps at once and returns whether they
  // succeeded; no DoModal is involved.
  EXPECT_TRUE(prompts.Drive(tool, DialogScript()
                                      .SetText(CToolTestDlg::IDC_LAYER, "300")
                                      .Press(CToolTestDlg::IDC_SEND)
                                      .ExpectMessage("1 から 255")
                                      .ExpectOpen()
                                      .SetText(CToolTestDlg::IDC_LAYER, "3")
                                      .Press(CToolTestDlg::IDC_SEND)
                                      .Press(IDCANCEL)
                                      .ExpectOpen(false)));
  // 300 was refused before it could be added, so only the 3 is there.
  EXPECT_EQ(tool.sent, (std::vector<int>{3}));
  EXPECT_FALSE(tool.IsWindowVisible());
  // Closing hides the window without destroying it, which is why the later script still finds "3"
  // in the field.
  EXPECT_TRUE(tool.IsCreated());
  // Shown again: the same window with what it held.
  EXPECT_EQ(&frame.Show(), &tool);
  EXPECT_TRUE(prompts.Drive(tool, DialogScript().ExpectText(CToolTestDlg::IDC_LAYER, "3").Close().ExpectOpen(false)));
  // A hidden tool window takes no input.
  CollectingScript script;
  EXPECT_FALSE(script.Drive(tool, DialogScript().Press(CToolTestDlg::IDC_SEND)));
  EXPECT_TRUE(Mentions(script.failures, "the dialog is closed"));
}

// ---------------------------------------------------------------- nesting and the registry

class COuterTestDlg : public CDialog {
 public:
  enum : UINT { IDD = 904, IDC_OPEN = 1301, IDC_RESULT = 1302 };
  COuterTestDlg() : CDialog(IDD) {}
  DialogTemplate Template() const override {
    return DialogTemplate("外", 120, 40)
        .Button(IDC_OPEN, "開く", 7, 7, 50, 14)
        .Label(IDC_RESULT, "", 7, 25, 50, 8)
        .DefButton(IDOK, "OK", 60, 7, 50, 14);
  }
  // The inner dialog runs to its end inside this call, so the outer script continues only once the
  // result is written. The early return leaves OK to the base class.
  bool OnCommand(UINT id, Notify code) override {
    if (id != IDC_OPEN || code != Notify::Clicked) return false;
    CScaleTestDlg inner;
    // Reads the member after the inner dialog has closed; on Cancel the label keeps its text.
    if (inner.DoModal() == IDOK) SetDlgItemText(IDC_RESULT, CString(std::to_string(inner.m_scale)));
    return true;
  }
};

// The inner script stands directly behind the press that opens the dialog. An empty scale counts
// as no integer and is refused; 250 is then carried back to the outer label.
TEST(DialogModel, ADialogOpenedFromADialogIsScriptedInPlace) {
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("COuterTestDlg")
                           .Press(COuterTestDlg::IDC_OPEN)
                           .ExpectDialog(DialogScript("CScaleTestDlg")
                                             .SetText(CScaleTestDlg::IDC_SCALE, "")
                                             .Press(IDOK)
                                             .ExpectMessage("整数")
                                             .SetText(CScaleTestDlg::IDC_SCALE, "250")
                                             .Press(IDOK))
                           .ExpectText(COuterTestDlg::IDC_RESULT, "250")
                           .Press(IDOK));
  COuterTestDlg outer;
  EXPECT_EQ(outer.DoModal(), IDOK);
  // Outer dialog, inner dialog, then the refusal inside it: one list for all levels, in order of
  // appearance.
  ASSERT_EQ(prompts.Shown().size(), 3u);
  EXPECT_EQ(prompts.Shown()[1].text, CString("CScaleTestDlg"));
  EXPECT_EQ(prompts.Shown()[2].text, CString("整数を入力してください。"));
}

TEST(DialogModel, TheClassNameNamesTheDialog) {
  CScaleTestDlg dlg;
  EXPECT_EQ(dlg.DialogName(), CString("CScaleTestDlg"));  // an anonymous namespace does not show
  EXPECT_EQ(dlg.DialogCaption(), CString("縮尺の入力"));
  // The controls exist only after Create, whereas the name and caption above are available without
  // it.
  dlg.Create();
  // The order of Template, not of the numbers. The static text was given no id and does not
  // appear.
  EXPECT_EQ(dlg.ControlIds(), (std::vector<UINT>{1001, 1003, 1002, 1004, 1005, 1006, 1007, 1008, IDOK, IDCANCEL}));
}

}  // namespace

namespace {

// A list of several selected items, a row of tabs and a context menu on the list.
class CListTabTestDlg : public CDialog {
 public:
  enum : UINT { IDD = 901, IDC_ITEMS = 1001, IDC_ONE = 1002, IDC_TABS = 1003 };
  CListTabTestDlg() : CDialog(IDD) {}
  std::vector<std::string> log;

  DialogTemplate Template() const override {
    return DialogTemplate("一覧", 200, 120)
        .List(IDC_ITEMS, 7, 7, 80, 60, CS_MULTISEL)
        .List(IDC_ONE, 90, 7, 50, 60)
        .Tab(IDC_TABS, 7, 70, 120, 14)
        .DefButton(IDOK, "OK", 143, 100, 50, 14);
  }

 protected:
  // Items and tabs are added and the first tab selected before the base call. None of it sends
  // SelChange: the test's log begins with the script's own first selection.
  BOOL OnInitDialog() override {
    for (const char* s : {"a", "b", "c", "d"}) AddString(IDC_ITEMS, s);
    AddString(IDC_ONE, "x");
    for (const char* s : {"一", "二"}) AddString(IDC_TABS, s);
    SetCurSel(IDC_TABS, 0);
    return CDialog::OnInitDialog();
  }
  bool OnCommand(UINT id, Notify code) override {
    // With several items selected, GetCurSel gives the one with the focus.
    if (code == Notify::SelChange) log.push_back(std::to_string(id) + " " + std::to_string(GetCurSel(id)));
    return false;
  }
  bool OnContextMenu(UINT id, CPoint) override {
    PopupMenu menu;
    menu.AppendMenu(MF_STRING, 10, "選択");
    // Item 11 can be chosen only with two or more items selected, so the script's menu step
    // depends on the selection made before it.
    menu.AppendMenu(GetSelCount(id) > 1 ? MF_STRING : MF_GRAYED, 11, "まとめる");
    // TrackPopupMenu returns the id of the chosen item, so the choice is logged here and not
    // through OnCommand.
    log.push_back("menu " + std::to_string(TrackPopupMenu(menu)));
    return true;
  }
};

}  // namespace

// The checks inside Do run while the dialog is open, between two steps, because the selection has
// to be looked at before the next step changes it.
TEST(DialogModel, ListsOfSeveralItemsTabsAndContextMenus) {
  CollectingScript script;
  script.ExpectDialog(DialogScript()
                          .SelectItems(CListTabTestDlg::IDC_ITEMS, {3, 1}, 1)
                          .Do([](CDialog& d) {
                            // Selected as 3, 1 but reported in ascending order.
                            EXPECT_EQ(d.GetSelItems(CListTabTestDlg::IDC_ITEMS), (std::vector<int>{1, 3}));
                            EXPECT_EQ(d.GetCurSel(CListTabTestDlg::IDC_ITEMS), 1);  // the focus item
                          })
                          .ContextMenu(CListTabTestDlg::IDC_ITEMS)
                          .ExpectMenu(11)
                          .Select(CListTabTestDlg::IDC_ITEMS, 2)  // a plain click selects one
                          .Do([](CDialog& d) {
                            EXPECT_EQ(d.GetSelItems(CListTabTestDlg::IDC_ITEMS), (std::vector<int>{2}));
                            // Adds item 0 to the selection without clearing item 2, unlike the
                            // plain Select before it.
                            d.SetSel(CListTabTestDlg::IDC_ITEMS, 0, true);
                            EXPECT_EQ(d.GetSelItems(CListTabTestDlg::IDC_ITEMS), (std::vector<int>{0, 2}));
                          })
                          .Select(CListTabTestDlg::IDC_TABS, 1)
                          .ExpectSelection(CListTabTestDlg::IDC_TABS, 1)
                          .SelectItems(CListTabTestDlg::IDC_ONE, {0})    // one item only
                          .SelectItems(CListTabTestDlg::IDC_ITEMS, {4})  // no such item
                          .Press(IDOK));
  CListTabTestDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The SetSel made by code left no entry, and neither did the two refused selections at the end.
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"1001 1", "menu 11", "1001 2", "1003 1"}));
  ASSERT_EQ(script.failures.size(), 2u);
  EXPECT_TRUE(Mentions(script.failures, "takes one item only"));
  EXPECT_TRUE(Mentions(script.failures, "has no item 4"));
}
