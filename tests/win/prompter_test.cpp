/*
 * Checks how message boxes, file dialogs, modal dialogs and context menus are answered from a
 * script instead of by a user. Tests queue answers, and a prompt takes the next one only if its
 * kind, its expected text or name and its result fit. Otherwise the prompt returns its escape
 * result, the answer stays queued and a failure is reported. Prompts are recorded in either case,
 * and the tests read those records back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interfaces/win/prompter.h"
#include "interfaces/win/prompter_gtest.h"

namespace {

// A script whose failures are collected instead of failing the test.
struct CollectingScript : ScriptedPrompter {
  CollectingScript() : scope(*this) {
    // The handler keeps a pointer to this object, so a script must stay where it was built.
    SetFailureHandler([this](const CString& m) { failures.push_back(m.str()); });
  }
  std::vector<std::string> failures;
  // Declared last, so it is built after the failure list and destroyed before it.
  ScopedPrompter scope;
};

// A small dialog with fields for a script to fill. RunInteractive returns IDCANCEL, so an IDOK
// from DoModal can only have come from a script.
class PaperDialog : public ModalDialog {
 public:
  CString DialogName() const override { return "CPaperDlg"; }
  CString DialogCaption() const override { return "用紙設定"; }
  int RunInteractive() override { return IDCANCEL; }
  // closedWith starts at 0, which lets a test tell a dialog that took a scripted result from one
  // that was cancelled without a fitting answer.
  void OnScriptedResult(int result) override { closedWith = result; }
  double width = 841, height = 594;
  int closedWith = 0;
};

TEST(Prompter, MessageBoxesAreAnsweredAndRecordedExactly) {
  TestPrompter prompts;
  // The optional text is matched as a part of the message, here the middle of the question about
  // 図面1. An answer without a text fits whatever the message says.
  prompts.AnswerMessageBox(IDYES, "変更を保存").AnswerMessageBox(IDOK);
  EXPECT_EQ(AfxMessageBox("図面1 への変更を保存しますか?", MB_YESNOCANCEL | MB_ICONEXCLAMATION), IDYES);
  EXPECT_EQ(AfxMessageBox(" 座標値が認識できません。", MB_OK | MB_ICONQUESTION, "座標入力"), IDOK);
  ASSERT_EQ(prompts.Shown().size(), 2u);
  const PromptRecord& first = prompts.Shown()[0];
  EXPECT_EQ(first.kind, PromptRecord::Kind::MessageBox);
  EXPECT_EQ(first.caption, CString("ZOREK5 Ver7.0"));  // no caption given: the application title
  EXPECT_EQ(first.text, CString("図面1 への変更を保存しますか?"));
  EXPECT_EQ(first.type, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
  const PromptRecord& second = prompts.Shown()[1];
  EXPECT_EQ(second.caption, CString("座標入力"));
  EXPECT_EQ(second.text, CString(" 座標値が認識できません。"));
  EXPECT_FALSE(second.unanswered);
}

TEST(Prompter, PromptsWithoutAFittingAnswerAreRecordedAndCancelled) {
  CollectingScript script;
  // Nothing scripted at all.
  EXPECT_EQ(AfxMessageBox("保存しますか?", MB_YESNOCANCEL), IDCANCEL);
  // A box with only Yes and No has no cancel button, so its escape result is IDNO.
  EXPECT_EQ(AfxMessageBox("続けますか?", MB_YESNO), IDNO);
  // The next answer is for another kind of prompt: it stays in the script.
  script.AnswerMenu(5);
  CString path = "unchanged";
  EXPECT_FALSE(PromptFileName({}, path));
  EXPECT_EQ(path, CString("unchanged"));
  EXPECT_EQ(script.UnusedAnswers(), 1u);
  EXPECT_EQ(script.Shown().size(), 3u);
  EXPECT_EQ(script.UnansweredPrompts(), 3u);
  ASSERT_EQ(script.failures.size(), 3u);
  EXPECT_NE(script.failures[0].find("保存しますか?"), std::string::npos);
  EXPECT_NE(script.failures[2].find("file dialog"), std::string::npos);
}

TEST(Prompter, AnswersThatDoNotFitThePromptAreRefused) {
  CollectingScript script;
  script.AnswerMessageBox(IDYES);
  EXPECT_EQ(AfxMessageBox("完了しました。", MB_OK), IDOK);  // an OK box has no "yes"
  // The refused IDYES stays queued and answers the Yes/No box below.
  EXPECT_EQ(script.UnusedAnswers(), 1u);
  // This drops the records but not the queued answers.
  script.ClearRecords();
  EXPECT_EQ(AfxMessageBox("上書きしますか?", MB_YESNO), IDYES);
  script.AnswerMessageBox(IDNO, "削除");
  EXPECT_EQ(AfxMessageBox("上書きしますか?", MB_YESNO), IDNO);  // escape result, the script's answer not taken
  // The escape result and the scripted answer are both IDNO, so only this count shows that the
  // answer was not used.
  EXPECT_EQ(script.UnusedAnswers(), 1u);
  // The list belongs to CollectingScript and outlives ClearRecords, so it holds the refusals from
  // both halves of the test.
  EXPECT_EQ(script.failures.size(), 2u);
}

TEST(Prompter, FileDialogsRecordTheRequestAndAddTheDefaultExtension) {
  TestPrompter prompts;
  // The four answers are used up in this order by the four save prompts below.
  prompts.AnswerFile("/tmp/図面1").AnswerFile("/tmp/dir.v2/plan.old.zrv").AnswerFile("/tmp/dir.v2/plan").CancelFile();
  FileDialogRequest save;
  save.open = false;
  save.filter = "ZOREK5 図面 (*.zrv)|*.zrv|すべてのファイル (*.*)|*.*||";
  save.defaultExt = "zrv";
  save.initialName = "図面1";
  CString path;
  ASSERT_TRUE(PromptFileName(save, path));
  EXPECT_EQ(path, CString("/tmp/図面1.zrv"));
  ASSERT_TRUE(PromptFileName(save, path));
  EXPECT_EQ(path, CString("/tmp/dir.v2/plan.old.zrv"));
  ASSERT_TRUE(PromptFileName(save, path));
  EXPECT_EQ(path, CString("/tmp/dir.v2/plan.zrv"));  // a dot in the folder is no extension
  path = "kept";
  EXPECT_FALSE(PromptFileName(save, path));
  EXPECT_EQ(path, CString("kept"));
  // The request differs from the save only in its open flag, so the missing .zrv further down
  // comes from that flag alone.
  FileDialogRequest open = save;
  open.open = true;
  prompts.AnswerFile("/tmp/README");
  ASSERT_TRUE(PromptFileName(open, path));
  EXPECT_EQ(path, CString("/tmp/README"));  // an existing file is opened under its own name
  const PromptRecord& r = prompts.Shown().front();
  EXPECT_EQ(r.kind, PromptRecord::Kind::FileDialog);
  EXPECT_FALSE(r.file.open);
  EXPECT_EQ(r.file.filter, save.filter);
  EXPECT_EQ(r.file.initialName, CString("図面1"));
}

TEST(Prompter, FilterTextSplitsIntoDescriptionsAndPatterns) {
  // The doubled bar ends the list, so the pair after it is dropped and two pairs remain.
  const auto parts = ParseFileFilter("図面 (*.zrv)|*.zrv|テンプレート|*.zrt;*.ZRT||ignored|*.x|");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].first, CString("図面 (*.zrv)"));
  EXPECT_EQ(parts[0].second, CString("*.zrv"));
  EXPECT_EQ(parts[1].second, CString("*.zrt;*.ZRT"));
  EXPECT_TRUE(ParseFileFilter("").empty());
  // A dot at the start of the default extension is not doubled, a dot at the start of a file name
  // does not count as an extension, and an empty default adds nothing.
  EXPECT_EQ(ApplyDefaultExtension("a", ".txt"), CString("a.txt"));
  EXPECT_EQ(ApplyDefaultExtension("/x/.hidden", "txt"), CString("/x/.hidden.txt"));
  EXPECT_EQ(ApplyDefaultExtension("a", ""), CString("a"));
}

TEST(Prompter, ModalDialogsTakeFieldsFromTheScript) {
  TestPrompter prompts;
  // The static_cast is unchecked and relies on the name at the end, which keeps this answer for a
  // CPaperDlg.
  prompts.AnswerDialog(IDOK, [](ModalDialog& d) { static_cast<PaperDialog&>(d).width = 1189; }, "CPaperDlg");
  prompts.AnswerDialog(IDCANCEL);
  PaperDialog dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.width, 1189);
  EXPECT_EQ(dlg.closedWith, IDOK);
  PaperDialog other;
  EXPECT_EQ(other.DoModal(), IDCANCEL);
  EXPECT_EQ(other.width, 841);
  EXPECT_EQ(prompts.Shown()[0].text, CString("CPaperDlg"));
  EXPECT_EQ(prompts.Shown()[0].caption, CString("用紙設定"));
}

TEST(Prompter, ADialogOtherThanTheScriptedOneIsCancelled) {
  CollectingScript script;
  script.AnswerDialog(IDOK, {}, "CLayerDlg");
  PaperDialog dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Without a fitting answer OnScriptedResult is not called, so the field keeps its starting
  // value.
  EXPECT_EQ(dlg.closedWith, 0);
  EXPECT_EQ(script.failures.size(), 1u);
}

// Builds a menu with one entry of each sort the tests need: plain, greyed, separator, checked and
// submenu. Item 32856 exists only inside the submenu.
PopupMenu ViewMenu() {
  PopupMenu more;
  more.AppendMenu(MF_STRING, 32856, "ﾌﾟﾛﾊﾟﾃｨ\tCtrl+D");
  PopupMenu m;
  m.AppendMenu(MF_STRING, 32854, "確定 \tEnter");
  m.AppendMenu(MF_STRING | MF_GRAYED, 32858, "1点 戻る\tCtrl+W");
  m.AppendSeparator();
  m.AppendMenu(MF_STRING | MF_CHECKED, 32857, "操作終了\tESC");
  m.AppendSubmenu("その他", more);
  return m;
}

TEST(Prompter, ContextMenusRecordItemsAndStates) {
  TestPrompter prompts;
  // The first choice can only be found by searching the submenu as well; 0 stands for a menu
  // closed without a choice.
  prompts.AnswerMenu(32856).AnswerMenu(0);
  const PopupMenu menu = ViewMenu();
  EXPECT_EQ(TrackPopupMenu(menu, CPoint(10, 20)), 32856u);
  EXPECT_EQ(TrackPopupMenu(menu), 0u);
  const PromptRecord& r = prompts.Shown().front();
  // The separator and the submenu count as entries of their own, which makes five.
  ASSERT_EQ(r.menu.size(), 5u);
  EXPECT_EQ(r.menu[0].text, CString("確定 \tEnter"));
  EXPECT_FALSE(r.menu[0].greyed);
  EXPECT_TRUE(r.menu[1].greyed);
  EXPECT_TRUE(r.menu[2].separator);
  EXPECT_TRUE(r.menu[3].checked);
  ASSERT_EQ(r.menu[4].submenu.size(), 1u);
  EXPECT_EQ(r.menu[4].submenu[0].id, 32856u);
}

TEST(Prompter, AGreyedOrUnknownMenuItemCannotBeChosen) {
  CollectingScript script;
  script.AnswerMenu(32858);
  EXPECT_EQ(TrackPopupMenu(ViewMenu()), 0u);
  EXPECT_EQ(script.failures.size(), 1u);
  PopupMenu menu = ViewMenu();
  EXPECT_TRUE(menu.EnableItem(32858, true));
  EXPECT_EQ(TrackPopupMenu(menu), 32858u);  // the same answer fits now
  // Changing an id that the menu does not hold returns false, while the next line reaches into the
  // submenu.
  EXPECT_FALSE(menu.CheckItem(1, true));
  EXPECT_TRUE(menu.CheckItem(32856, true));
  EXPECT_TRUE(menu.FindItem(32856)->checked);
  EXPECT_EQ(TrackPopupMenu(PopupMenu()), 0u);  // an empty menu is not shown
  EXPECT_EQ(script.Shown().size(), 2u);
}

TEST(Prompter, TheDefaultPrompterCancelsAndRecords) {
  // SetPrompter returns the prompter that was installed before, so this also requires that earlier
  // tests have removed theirs.
  ASSERT_EQ(SetPrompter(nullptr), nullptr);
  ScriptedPrompter& fallback = DefaultPrompter();
  ASSERT_EQ(&CurrentPrompter(), &fallback);
  // The default prompter is shared and keeps its records between uses, so they are cleared before
  // and after this test.
  fallback.ClearRecords();
  EXPECT_EQ(AfxMessageBox("保存しますか?", MB_YESNOCANCEL), IDCANCEL);
  CString path;
  EXPECT_FALSE(PromptFileName({}, path));
  EXPECT_EQ(TrackPopupMenu(ViewMenu()), 0u);
  PaperDialog dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(fallback.Shown().size(), 4u);
  EXPECT_EQ(fallback.Shown()[0].text, CString("保存しますか?"));
  EXPECT_TRUE(fallback.Shown()[0].unanswered);
  EXPECT_EQ(fallback.Shown()[3].text, CString("CPaperDlg"));
  fallback.ClearRecords();
}

}  // namespace
