// The link to the anchor-design program: the version and location checks of
// a chosen or typed program file, unlinking, and the registered path.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/talvenlinkdlg.h"
#include "interfaces/vuxsub2/base/talvenlink.h"
#include "interfaces/win/prompter_gtest.h"
#include "interfaces/win/settings_store.h"
#include "shell_dialogs_util.h"

namespace {

// Joins the source root from the build macro with the fixture folder, so the result does not
// depend on the working directory. Nothing here checks that the file exists.
CString Program(const char* name) {
  std::string path = ZOREK5_SOURCE_DIR;
  path.append("/tests/win/data/pe/").append(name);
  return CString(path);
}

// The program-wide settings store on a file of the test's own.
class ScopedStore {
 public:
  // Members are constructed before the constructor body runs, so m_dir is ready here although it
  // is declared further down.
  ScopedStore() { CSettingsStore::SetAppFile(CString(m_dir / "settings.ini")); }
  // The body runs before m_dir is destroyed, so the store points back to the default file while
  // the test's folder object is still alive.
  ~ScopedStore() { CSettingsStore::SetAppFile(CSettingsStore::DefaultAppFile()); }

 private:
  DialogTempDir m_dir;
};

TEST(TalvenLink, ChosenProgramsAreCheckedByVersion) {
  struct Case {
    const char* file;
    bool accepted;
  } cases[] = {
      {"TALVEN11_2.exe", false},  // 11.02
      {"TALVEN11.exe", true},     // 11.03
      {"TALVEN12.exe", true},     // 12.00
      {"TALVEN10_99.exe", false},
      {"TALVEN_strings_only.exe", false},  // no version resource
      {"TALVEN_no_resources.exe", false},
  };
  for (const Case& c : cases) {
    // Each case needs its own store: the path that TALVEN11.exe registers would otherwise fill the
    // field in the TALVEN12.exe case, which expects it empty at the start.
    ScopedStore store;
    TestPrompter prompts;
    DialogScript script("CTalvenLinkDlg");
    script.ExpectText(CTalvenLinkDlg::IDC_PATH, "").Press(CTalvenLinkDlg::IDC_CHOOSE).ExpectFile(Program(c.file));
    if (c.accepted) {
      script.ExpectText(CTalvenLinkDlg::IDC_PATH, Program(c.file));
    } else {
      script.ExpectMessage(CTalvenLinkDlg::kBadVersion).ExpectText(CTalvenLinkDlg::IDC_PATH, "");
    }
    // OK is pressed after a rejection too. The field is then empty, and the dialog still closes
    // with IDOK, leaving m_bChecked at 0 and an empty registered path.
    script.Press(IDOK);
    prompts.ExpectDialog(script);
    CTalvenLinkDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK) << c.file;
    EXPECT_EQ(dlg.m_bChecked, c.accepted ? 1 : 0) << c.file;
    EXPECT_EQ(GetRegistratedTalvenPath(), c.accepted ? Program(c.file) : CString()) << c.file;
  }
}

TEST(TalvenLink, TheFileDialogOffersTheProgramFile) {
  ScopedStore store;
  // Registering before the dialog is built gives it a path to start from; both the field's text
  // and the file dialog's initial folder are checked against it.
  RegisterTalvenPath(Program("TALVEN12.exe"));
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CTalvenLinkDlg")
                           .ExpectText(CTalvenLinkDlg::IDC_PATH, Program("TALVEN12.exe"))
                           .ExpectVisible(CTalvenLinkDlg::IDC_NOTE, false)
                           .Press(CTalvenLinkDlg::IDC_CHOOSE)
                           .ExpectFileCancelled()
                           .Press(IDCANCEL));
  CTalvenLinkDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  const PromptRecord* file = nullptr;
  // Keeps the last file dialog shown. The pointer stays null if there was none, and the ASSERT
  // below then ends the test before it is dereferenced.
  for (const PromptRecord& r : prompts.Shown())
    if (r.kind == PromptRecord::Kind::FileDialog) file = &r;
  ASSERT_NE(file, nullptr);
  // The suggested name stays TALVEN11.exe even though TALVEN12.exe is registered; only the folder
  // follows the registered path.
  EXPECT_EQ(file->file.initialName, CString("TALVEN11.exe"));
  EXPECT_EQ(file->file.filter, CString(CTalvenLinkDlg::kFilter));
  std::string folder = ZOREK5_SOURCE_DIR;
  folder.append("/tests/win/data/pe/");
  EXPECT_EQ(file->file.initialDir, CString(folder));
  // A COLORREF holds blue in its high byte: 0xFFFFC8 is red 200, green 255, blue 255, and 0xFF4000
  // below is red 0, green 64, blue 255.
  EXPECT_EQ(dlg.m_btnKaisetu.m_faceColor, COLORREF(0xFFFFC8));
  EXPECT_EQ(dlg.m_btnKaisetu.m_textColor, COLORREF(0xFF4000));
  EXPECT_EQ(dlg.m_btnKaisetu.m_borderDepth, 2);
}

TEST(TalvenLink, APathTypedByHandGetsTheSameChecks) {
  ScopedStore store;
  TestPrompter prompts;
  // Typed text is judged when OK is pressed. A rejected path leaves the dialog open, so the script
  // can go on typing: the first two OKs bring the message and the third closes it. A missing file
  // gets the same message as a version that is too old.
  prompts.ExpectDialog(DialogScript("CTalvenLinkDlg")
                           .SetText(CTalvenLinkDlg::IDC_PATH, Program("TALVEN11_2.exe"))
                           .Press(IDOK)
                           .ExpectMessage(CTalvenLinkDlg::kBadVersion)
                           .ExpectFocus(CTalvenLinkDlg::IDC_PATH)
                           .SetText(CTalvenLinkDlg::IDC_PATH, "/no/such/folder/TALVEN11.exe")
                           .Press(IDOK)
                           .ExpectMessage(CTalvenLinkDlg::kBadVersion)
                           .SetText(CTalvenLinkDlg::IDC_PATH, Program("TALVEN11.exe"))
                           .Press(IDOK));
  CTalvenLinkDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(GetRegistratedTalvenPath(), Program("TALVEN11.exe"));
}

TEST(TalvenLink, UnlinkThenOkRegistersTheEmptyPathAndCancelKeepsTheOld) {
  ScopedStore store;
  RegisterTalvenPath(Program("TALVEN11.exe"));
  {
    TestPrompter prompts;
    // Answering the question with Cancel leaves the path in the field, and answering OK empties
    // it. Leaving the dialog by Cancel then drops that change.
    prompts.ExpectDialog(DialogScript("CTalvenLinkDlg")
                             .Press(CTalvenLinkDlg::IDC_UNLINK)
                             .ExpectMessage(CTalvenLinkDlg::kUnlinkQuestion, IDCANCEL)
                             .ExpectText(CTalvenLinkDlg::IDC_PATH, Program("TALVEN11.exe"))
                             .Press(CTalvenLinkDlg::IDC_UNLINK)
                             .ExpectMessage(CTalvenLinkDlg::kUnlinkQuestion, IDOK)
                             .ExpectText(CTalvenLinkDlg::IDC_PATH, "")
                             .Press(IDCANCEL));
    CTalvenLinkDlg dlg;
    dlg.DoModal();
  }
  EXPECT_EQ(GetRegistratedTalvenPath(), Program("TALVEN11.exe"));  // only OK registers
  {
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CTalvenLinkDlg")
                             .Press(CTalvenLinkDlg::IDC_UNLINK)
                             .ExpectMessage(CTalvenLinkDlg::kUnlinkQuestion, IDOK)
                             .Press(IDOK));
    CTalvenLinkDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
  EXPECT_EQ(GetRegistratedTalvenPath(), CString());
}

TEST(TalvenLink, TheExplanationOpensAndCloses) {
  ScopedStore store;
  TestPrompter prompts;
  // The inner script belongs to the explanation dialog, so its IDCANCEL closes only that one; the
  // second IDCANCEL ends the link dialog.
  prompts.ExpectDialog(DialogScript("CTalvenLinkDlg")
                           .Press(CTalvenLinkDlg::IDC_EXPLAIN)
                           .ExpectDialog(DialogScript("CTalvenKaisetu").Press(IDCANCEL))
                           .Press(IDCANCEL));
  CTalvenLinkDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(TalvenLink, VersionsAreComparedInFloatingPoint) {
  // The minor number counts as hundredths: {11, 3} is 11.03 and passes, {11, 2} is 11.02 and
  // fails. {11, 10} is 11.10, above 11.03, and {10, 99} is 10.99, still below it.
  struct Case {
    FileVersion v;
    bool usable;
  } cases[] = {
      {{11, 3, 0, 0}, true}, {{11, 2, 0, 0}, false}, {{12, 0, 0, 0}, true},
      {{10, 99, 0, 0}, false}, {{11, 10, 0, 0}, true}, {{0, 0, 0, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CTalvenLinkDlg::IsUsableVersion(c.v), c.usable) << c.v.major << "." << c.v.minor;
}

TEST(TalvenLink, LocalFoldersAreUsableDrives) {
  EXPECT_TRUE(CTalvenLinkDlg::IsUsableDrive(Program("TALVEN11.exe")));
  // The folder need not exist for the drive check to pass; an empty path fails it.
  EXPECT_TRUE(CTalvenLinkDlg::IsUsableDrive("/tmp/not-there-yet/TALVEN11.exe"));
  EXPECT_FALSE(CTalvenLinkDlg::IsUsableDrive(""));
  EXPECT_FALSE(IsExistSpecificWindow("TALVEN Version"));
}

}  // namespace
