// The site, block and detail dialogs of the slope-area input, scripted by
// control id.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "area_fixtures.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/prompter_gtest.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "slope/area/com100dlgs.h"

namespace {

using D3 = CCom100_Dlg3;
using D5 = CCom100_Dlg5;
using D6 = CCom100_Dlg6;

// Runs the settings, new-site, block-name and detail dialogs against scripts and checks what they
// store. The dialogs edit values taken over by LoadFrom, and nothing reaches the site until
// StoreTo is called after an OK. Run139 wraps that sequence for the settings dialog, while the
// detail tests spell it out, setting tables and fonts before loading. Checks inside a script look
// at the open dialog and its working copy; checks after it look at the site. Entries and Names
// turn the list on the screen and the blocks of the site into plain strings, so that whole orders
// can be compared at once.
std::vector<std::string> Entries(const CDialog& d, UINT id) {
  std::vector<std::string> out;
  for (int i = 0; i < d.GetCount(id); ++i) out.push_back(d.GetLBText(id, i).str());
  return out;
}

// Reads the site itself, so it shows the block order only as far as it has been stored.
std::vector<std::string> Names(const CBlockArray& site) {
  std::vector<std::string> out;
  for (int i = 0; i < site.GetSize(); ++i) out.push_back(site.GetBlock(i)->m_Name.str());
  return out;
}

// Works on a site of its own, which a test can prepare and inspect without going through the run
// state.
class Com100DialogTest : public SlopeAreaTest {
 protected:
  // The expected values that a test does not set itself, such as 3 digits on the first rounding
  // tab, come from these defaults.
  void SetUp() override { site.ApplyDefaultSettings(CCom100::Settings()); }
  // Blocks A, B, C, D of 2, 3, 1 and 2 figures, numbered on.
  void FourBlocks() {
    // The counts differ so that a wrong order shows up in the first numbers, which are 1, 3, 6 and
    // 7 for A to D.
    const int counts[4] = {2, 3, 1, 2};
    for (int i = 0; i < 4; ++i) {
      auto* b = new CTriangleBlock(CString(std::string(1, char('A' + i))));
      for (int k = 0; k < counts[i]; ++k) Add(*b, 3, 4, 5);
      site.AddBlock(b);
    }
    // Has to come after the last block is added, because each first number depends on the figures
    // of the blocks before it.
    site.RenumberBlocks();
  }
  // Runs dialog 139 on the site with the script; stores on OK.
  int Run139(DialogScript script) {
    // Must be in place before DoModal, which takes its answers from the queued script.
    TestPrompter prompts;
    prompts.ExpectDialog(std::move(script));
    D3 dlg;
    dlg.LoadFrom(site);
    const int result = dlg.DoModal();
    // Storing is left to the caller of the dialog. Skipping it on Cancel is what keeps the site as
    // it was.
    if (result == IDOK) dlg.StoreTo(site);
    return result;
  }
  CBlockArray site;
};

// ---------------------------------------------------------------------------
// Dialog 139: the block list

TEST_F(Com100DialogTest, CutAndInsertReorderBlocksAndNumberThemOn) {
  FourBlocks();
  DialogScript s("CCom100_Dlg3");
  // The list ends with a blank entry that stands for no block, so four blocks give five entries
  // and index 4 is the blank one.
  s.Do([](CDialog& d) {
     EXPECT_EQ(Entries(d, D3::IDC_BLOCKS), (std::vector<std::string>{"A", "B", "C", "D", ""}));
   })
      // Only the blank entry: nothing to cut or rename, nothing to insert.
      .Select(D3::IDC_BLOCKS, 4)
      .Do([](CDialog& d) {
        // The menu is built from the present selection without being opened, so its greyed items
        // can be checked directly.
        const PopupMenu m = static_cast<D3&>(d).ContextMenu();
        EXPECT_TRUE(m.FindItem(D3::ID_CUT)->greyed);
        EXPECT_TRUE(m.FindItem(D3::ID_RENAME)->greyed);
        EXPECT_TRUE(m.FindItem(D3::ID_INSERT)->greyed);
        // Joining and parting stay available even when only the blank entry is selected.
        EXPECT_FALSE(m.FindItem(D3::ID_JOIN)->greyed);
        EXPECT_FALSE(m.FindItem(D3::ID_PART)->greyed);
        EXPECT_FALSE(d.IsControlEnabled(D3::IDC_STARTNUM));
      })
      // A, C and the blank entry: A and C are cut.
      .SelectItems(D3::IDC_BLOCKS, {0, 2, 4})
      .Do([](CDialog& d) {
        const PopupMenu m = static_cast<D3&>(d).ContextMenu();
        // The blank entry in the selection does not block cutting. It is left out, which is why
        // the count afterwards is 2 and not 3.
        EXPECT_FALSE(m.FindItem(D3::ID_CUT)->greyed);
        EXPECT_TRUE(m.FindItem(D3::ID_RENAME)->greyed);  // more than one
      })
      .ContextMenu(D3::IDC_BLOCKS)
      .ExpectMenu(D3::ID_CUT)
      .Do([](CDialog& d) {
        EXPECT_EQ(Entries(d, D3::IDC_BLOCKS), (std::vector<std::string>{"B", "D", ""}));
        EXPECT_EQ(static_cast<D3&>(d).CutCount(), 2);
        // Inserting was greyed while nothing had been cut and becomes available now.
        EXPECT_FALSE(static_cast<D3&>(d).ContextMenu().FindItem(D3::ID_INSERT)->greyed);
      })
      // Focus on D, insert: B, A, C, D.
      .Select(D3::IDC_BLOCKS, 1)
      .ContextMenu(D3::IDC_BLOCKS)
      .ExpectMenu(D3::ID_INSERT)
      .Do([](CDialog& d) {
        // The cut blocks go in before the focused entry D and keep their order, A before C.
        EXPECT_EQ(Entries(d, D3::IDC_BLOCKS), (std::vector<std::string>{"B", "A", "C", "D", ""}));
        EXPECT_EQ(static_cast<D3&>(d).CutCount(), 0);
      })
      .Press(IDOK);
  // No warning is expected on OK, since every cut block has been put back.
  EXPECT_EQ(Run139(std::move(s)), IDOK);
  EXPECT_EQ(Names(site), (std::vector<std::string>{"B", "A", "C", "D"}));
  // B 3, A 2, C 1 figures: first numbers 1, 4, 6, 7.
  const int heads[4] = {1, 4, 6, 7};
  // Stored blocks are numbered in their new order: 1, then 1 + 3 = 4, 4 + 2 = 6 and 6 + 1 = 7.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(site.GetBlock(i)->m_Head, heads[i]) << i;
}

TEST_F(Com100DialogTest, JoinAndPartTables) {
  FourBlocks();
  // The name is filled up to 20 places, here 1 letter and 19 spaces, so that the arrows line up.
  const std::string joined = std::string("C") + std::string(19, ' ') + "→ B";
  DialogScript s("CCom100_Dlg3");
  // The first selected block becomes the head of the joined table, so C and D are shown as
  // pointing to B.
  s.SelectItems(D3::IDC_BLOCKS, {1, 2, 3})
      .ContextMenu(D3::IDC_BLOCKS)
      .ExpectMenu(D3::ID_JOIN)
      .Do([&](CDialog& d) {
        EXPECT_EQ(Entries(d, D3::IDC_BLOCKS),
                  (std::vector<std::string>{"A", "B", joined, std::string("D") + std::string(19, ' ') + "→ B", ""}));
        // The joins exist only in the working copy at this point; the site gets them after OK.
        const CBlockArray& w = static_cast<D3&>(d).WorkCopy();
        // The group is the index of the head block, and the head carries its own index, so B and
        // its members all hold 1.
        EXPECT_EQ(w.GetBlock(1)->m_Group, 1);
        EXPECT_EQ(w.GetBlock(3)->m_Group, 1);
      })
      // B alone: the tables joined to it are parted.
      .Select(D3::IDC_BLOCKS, 1)
      .ContextMenu(D3::IDC_BLOCKS)
      .ExpectMenu(D3::ID_JOIN)
      .Do([](CDialog& d) {
        // Joining a single block that heads a table dissolves the table, so the arrows are gone
        // from C and D.
        EXPECT_EQ(Entries(d, D3::IDC_BLOCKS), (std::vector<std::string>{"A", "B", "C", "D", ""}));
      })
      .SelectItems(D3::IDC_BLOCKS, {0, 3})
      .ContextMenu(D3::IDC_BLOCKS)
      .ExpectMenu(D3::ID_JOIN)
      .SelectItems(D3::IDC_BLOCKS, {3})
      .ContextMenu(D3::IDC_BLOCKS)
      .ExpectMenu(D3::ID_PART)
      .Do([](CDialog& d) { EXPECT_EQ(static_cast<D3&>(d).WorkCopy().GetBlock(3)->m_Group, -1); })
      .SelectItems(D3::IDC_BLOCKS, {1, 2})
      .ContextMenu(D3::IDC_BLOCKS)
      .ExpectMenu(D3::ID_JOIN)
      .Press(IDOK);
  EXPECT_EQ(Run139(std::move(s)), IDOK);
  // A had been joined with D and keeps its own index as group even after D was parted from it.
  EXPECT_EQ(site.GetBlock(0)->m_Group, 0);
  EXPECT_EQ(site.GetBlock(2)->m_Group, 1);
  // A parted block belongs to no group, which is stored as -1.
  EXPECT_EQ(site.GetBlock(3)->m_Group, -1);
}

TEST_F(Com100DialogTest, NamesArePaddedByTheirFileBytes) {
  FourBlocks();
  site.GetBlock(0)->m_Name = "法面１";  // six bytes in the file
  // Sets B as joined to A directly, since only the text of the entry matters here.
  site.GetBlock(1)->m_Group = 0;
  // The dialog is never opened; loading the site is enough for EntryText to work.
  D3 dlg;
  dlg.LoadFrom(site);
  // The padding counts the bytes of the block's own name: 1 for B, so 19 spaces follow. The head's
  // name after the arrow is not padded.
  EXPECT_EQ(dlg.EntryText(1).str(), std::string("B") + std::string(19, ' ') + "→ 法面１");
  site.GetBlock(0)->m_Name = "A";
  site.GetBlock(1)->m_Name = "とても長いブロックの名前";  // 24 bytes: no padding
  // The dialog holds its own copy, so the new names show only after loading again.
  dlg.LoadFrom(site);
  EXPECT_EQ(dlg.EntryText(1).str(), "とても長いブロックの名前→ A");
  EXPECT_EQ(dlg.EntryText(0).str(), "A");  // the head of the table
}

TEST_F(Com100DialogTest, RenameThroughTheBlockNameDialog) {
  FourBlocks();
  DialogScript s("CCom100_Dlg3");
  // The same small dialog serves for adding and renaming. Renaming gives it another caption and
  // fills in the present name.
  s.Select(D3::IDC_BLOCKS, 2)
      .ContextMenu(D3::IDC_BLOCKS)
      .ExpectMenu(D3::ID_RENAME)
      .ExpectDialog(DialogScript("CCom100_Dlg4")
                        .Do([](CDialog& d) { EXPECT_EQ(d.GetWindowText().str(), "ﾌﾞﾛｯｸ名の変更"); })
                        .ExpectText(CCom100_Dlg4::IDC_NAME, "C")
                        .SetText(CCom100_Dlg4::IDC_NAME, "法面Ｃ")
                        .Press(IDOK))
      .Do([](CDialog& d) { EXPECT_EQ(d.GetLBText(D3::IDC_BLOCKS, 2).str(), "法面Ｃ"); })
      .Press(IDOK);
  EXPECT_EQ(Run139(std::move(s)), IDOK);
  // The new name shows in the list at once but reaches the site only with the OK of the outer
  // dialog.
  EXPECT_EQ(site.GetBlock(2)->m_Name.str(), "法面Ｃ");
}

TEST_F(Com100DialogTest, CutBlocksAreWarnedOfOnOk) {
  FourBlocks();
  DialogScript s("CCom100_Dlg3");
  // The cut block C is not inserted again, so OK would lose it. Cancel on the warning returns to
  // the open dialog, and the next OK has to warn again because C is still cut.
  s.Select(D3::IDC_BLOCKS, 2)
      .ContextMenu(D3::IDC_BLOCKS)
      .ExpectMenu(D3::ID_CUT)
      .Press(IDOK)
      .ExpectMessage("この操作を行うと下記のブロックは\n完全に消去されます。\n    C\n", IDCANCEL)
      .ExpectOpen()
      .Press(IDOK)
      .ExpectMessage("    C\n", IDOK);
  EXPECT_EQ(Run139(std::move(s)), IDOK);
  EXPECT_EQ(Names(site), (std::vector<std::string>{"A", "B", "D"}));
  // D moves up to follow B: 1 + 2 + 3 = 6 instead of the 7 it had behind C.
  EXPECT_EQ(site.GetBlock(2)->m_Head, 6);
}

TEST_F(Com100DialogTest, CancelLeavesTheSite) {
  FourBlocks();
  DialogScript s("CCom100_Dlg3");
  // Cancel brings no warning about the cut blocks, because they stay in the site.
  s.SelectItems(D3::IDC_BLOCKS, {0, 1}).ContextMenu(D3::IDC_BLOCKS).ExpectMenu(D3::ID_CUT).SetText(D3::IDC_SITENAME, "X")
      .Press(IDCANCEL);
  EXPECT_EQ(Run139(std::move(s)), IDCANCEL);
  EXPECT_EQ(Names(site), (std::vector<std::string>{"A", "B", "C", "D"}));
}

// ---------------------------------------------------------------------------
// Dialog 139: numbering, rounding tabs, site fields, detail dialogs

TEST_F(Com100DialogTest, MixedNumberingShowsTheThirdState) {
  FourBlocks();
  // With the flag at 0 the block begins at its own number, here 20, instead of following on from
  // the block before it.
  site.GetBlock(1)->m_HeadFlag = 0;
  site.GetBlock(1)->m_Head = 20;
  site.GetBlock(1)->m_NumSymbolCode = 2;
  site.GetBlock(2)->m_NumMojiCode = 1;
  // The dialog opens on the current block, so the first values checked in the script are those of
  // B.
  site.m_CurBlock = 1;
  // With A, B and C selected, the fields start from A's values. A follows on and B does not, which
  // gives the third state, and the two marks differ, which empties that list. Later input goes to
  // all the selected blocks, not just to the one that was shown last.
  DialogScript s("CCom100_Dlg3");
  // Opened on block B: its own values.
  s.ExpectSelection(D3::IDC_BLOCKS, 1)
      .ExpectChecked(D3::IDC_NUMCHECK, 0)
      .ExpectText(D3::IDC_STARTNUM, "20")
      .ExpectEnabled(D3::IDC_STARTNUM, true)
      .ExpectSelection(D3::IDC_SYMBOL, 2)
      .SelectItems(D3::IDC_BLOCKS, {0, 1, 2})
      .ExpectChecked(D3::IDC_NUMCHECK, 2)
      .ExpectText(D3::IDC_STARTNUM, "1")
      .ExpectSelection(D3::IDC_SYMBOL, -1)  // B's mark differs
      .ExpectSelection(D3::IDC_MOJI, 0)     // the comparison ended at B's flag, before C's letters
      .ExpectEnabled(D3::IDC_STARTNUM, false)
      // A click clears the third state and the flags of all three.
      .Press(D3::IDC_NUMCHECK)
      .ExpectChecked(D3::IDC_NUMCHECK, 0)
      .ExpectEnabled(D3::IDC_STARTNUM, true)
      .SetText(D3::IDC_STARTNUM, "100")
      .Select(D3::IDC_MOJI, 2)
      .Press(IDOK);
  EXPECT_EQ(Run139(std::move(s)), IDOK);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(site.GetBlock(i)->m_HeadFlag, 0) << i;
    // Each of the three starts by itself at 100. None follows on from the one before, so A's two
    // figures do not move B to 102.
    EXPECT_EQ(site.GetBlock(i)->m_Head, 100) << i;
    EXPECT_EQ(site.GetBlock(i)->m_NumMojiCode, 2) << i;
  }
  // D still follows on from C.
  EXPECT_EQ(site.GetBlock(3)->m_HeadFlag, 1);
  // C starts at 100 and has one figure, so D gets 101.
  EXPECT_EQ(site.GetBlock(3)->m_Head, 101);
}

TEST_F(Com100DialogTest, RoundingTabsKeepTheirValues) {
  FourBlocks();
  // Makes the second tab differ from the first, so that a switch showing the wrong tab's values
  // would be noticed.
  site.m_Marume[1] = 2;
  // All tabs share one set of fields. Leaving a tab takes its values into the working copy and
  // entering one loads them, so each switch back checks that nothing was lost or mixed up.
  DialogScript s("CCom100_Dlg3");
  s.ExpectSelection(D3::IDC_TABS, 0)
      .ExpectText(D3::IDC_KETA1, "3")
      .Select(D3::IDC_TABS, 1)
      .ExpectText(D3::IDC_KETA1, "2")
      .ExpectChecked(D3::IDC_ROUNDDOWN, 1)
      .SetText(D3::IDC_KETA1, "1")
      .SetCheck(D3::IDC_ROUNDHALF)
      .SetCheck(D3::IDC_FIVE)
      .Select(D3::IDC_TABS, 0)
      .ExpectText(D3::IDC_KETA1, "3")
      .ExpectChecked(D3::IDC_FIVE, 0)
      .Select(D3::IDC_TABS, 1)
      .ExpectText(D3::IDC_KETA1, "1")
      .ExpectChecked(D3::IDC_ROUNDHALF, 1)
      .ExpectChecked(D3::IDC_FIVE, 1)
      // Digits out of range keep the tab until they are mended.
      .SetText(D3::IDC_KETA2, "5")
      .Select(D3::IDC_TABS, 2)
      .ExpectMessage("0 から 3 までの整数")
      .ExpectSelection(D3::IDC_TABS, 1)
      .ExpectFocus(D3::IDC_KETA2)
      .SetText(D3::IDC_KETA2, "3")
      .Select(D3::IDC_TABS, 3)
      .SetText(D3::IDC_KETA1, "0")  // shown on the tab when OK is pressed
      .SetText(D3::IDC_SITENAME, "現場")
      .SetText(D3::IDC_SCALE, "0")
      .Press(IDOK)
      .ExpectMessage("1 から 10000")
      .SetText(D3::IDC_SCALE, "250")
      .SetCheck(D3::IDC_XYZGEO)
      .Press(IDOK);
  EXPECT_EQ(Run139(std::move(s)), IDOK);
  EXPECT_EQ(site.m_Keta1[0], 3);
  EXPECT_EQ(site.m_Keta1[1], 1);
  EXPECT_EQ(site.m_Keta2[1], 3);
  // The value 2 set above showed as rounding down; choosing rounding half stores 1.
  EXPECT_EQ(site.m_Marume[1], 1);
  EXPECT_EQ(site.m_5Tan[1], 1);
  // This tab was never left, so OK itself has to take over the fields of the tab being shown.
  EXPECT_EQ(site.m_Keta1[3], 0);
  EXPECT_EQ(site.m_SiteName.str(), "現場");
  // The scale of 0 was refused with the dialog left open, so the second OK stores the corrected
  // value together with the earlier changes.
  EXPECT_EQ(site.m_Scale, 250.0);
  EXPECT_EQ(site.m_XYZtypeGeo, 1);
}

TEST_F(Com100DialogTest, DetailDialogsWorkOnTheCopy) {
  FourBlocks();
  DialogScript s("CCom100_Dlg3");
  // The table details are opened twice. The second time they show 33, although the site has not
  // been stored yet, so they read the working copy. The 44 is dropped by their own Cancel.
  s.Press(D3::IDC_ZUDETAIL)
      .ExpectDialog(DialogScript("CCom100_Dlg5").SetText(D5::IDC_BANGOU, "7").Press(IDOK))
      .Press(D3::IDC_HYOUDETAIL)
      .ExpectDialog(DialogScript("CCom100_Dlg6").SetText(D6::IDC_MAXROW, "33").Press(IDOK))
      .Press(D3::IDC_HYOUDETAIL)
      .ExpectDialog(DialogScript("CCom100_Dlg6").ExpectText(D6::IDC_MAXROW, "33").SetText(D6::IDC_MAXROW, "44")
                        .Press(IDCANCEL))
      .Press(IDOK);
  EXPECT_EQ(Run139(std::move(s)), IDOK);
  EXPECT_EQ(site.m_BangouSize, 7.0);
  EXPECT_EQ(site.m_MaxRow, 33);

  // Cancel of dialog 139 drops what the detail dialogs changed.
  DialogScript c("CCom100_Dlg3");
  // The detail dialog ends with OK, so its 9 is in the working copy when the outer dialog is
  // cancelled.
  c.Press(D3::IDC_ZUDETAIL)
      .ExpectDialog(DialogScript("CCom100_Dlg5").SetText(D5::IDC_BANGOU, "9").Press(IDOK))
      .Press(IDCANCEL);
  EXPECT_EQ(Run139(std::move(c)), IDCANCEL);
  EXPECT_EQ(site.m_BangouSize, 7.0);
}

// ---------------------------------------------------------------------------
// Dialogs 138 and 140

TEST_F(Com100DialogTest, NewSiteTakesTheNameOfAReferenceFile) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zorek5_dlg2_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    std::string text;   // UTF-8, written as CP932
    std::string name;   // the name shown
  };
  // With the 12 wide characters added below, the name takes 60 + 24 = 84 bytes in the file, a
  // length at which it must not be cut.
  const std::string longName(60, 'x');
  // The first case shows that the first GBNAME line wins, that spaces before the keyword and
  // around the name are dropped, and that spaces inside the name stay. The second has a plain LF
  // ending. In the third, BLOCKNAME must not be taken for GBNAME.
  const Case cases[] = {
      {"GBSCALE 100\r\n  GBNAME   現場 Ａ  工区 \r\nGBNAME 二つ目\r\n", "現場 Ａ  工区"},
      {"GBNAME " + longName + "法面ではない長い名前です\n", longName + "法面ではない長い名前です"},
      {"BLOCKNAME A\r\n", "typed"},  // no name in the file: the typed one stays
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir / ("site" + std::to_string(n++) + ".txn");
    std::string bytes;
    // Site files are in CP932, so the UTF-8 literals of the cases have to be converted before they
    // are written.
    ASSERT_TRUE(cp932::Encode(c.text, bytes));
    // Binary mode keeps the line endings of the case as they are. The unnamed stream closes at the
    // end of the statement, so the file is complete before the dialog reads it.
    std::ofstream(file, std::ios::binary) << bytes;
    TestPrompter prompts;
    // The name is typed before browsing, so a name found in the file has to replace it and a file
    // without one has to leave it.
    prompts.ExpectDialog(DialogScript("CCom100_Dlg2")
                             .SetText(CCom100_Dlg2::IDC_SITENAME, "typed")
                             .Press(CCom100_Dlg2::IDC_BROWSE)
                             .ExpectFile(file.string())
                             .ExpectText(CCom100_Dlg2::IDC_SITENAME, c.name)
                             .ExpectText(CCom100_Dlg2::IDC_PATH, file.string())
                             .Press(IDOK));
    CCom100_Dlg2 dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetSiteName().str(), c.name);
    EXPECT_EQ(dlg.GetFilePath().str(), file.string());
    EXPECT_EQ(dlg.GetFileName().str(), file.filename().string());
    // The file question was the last one shown, so its record is at the back of the list.
    EXPECT_EQ(prompts.Shown().back().file.filter.str(),
              "法面ﾌｧｲﾙ (*.txn)|*.txn|ﾃｷｽﾄﾌｧｲﾙ (*.txt)|*.txt|全てのﾌｧｲﾙ (*.*)|*.*||");
  }
  // A file that cannot be read leaves the name; the path still goes to the caller.
  TestPrompter prompts;
  // No message is expected for the missing file, and the dialog can still be ended with OK.
  // Dealing with the path is left to whoever opened the dialog.
  prompts.ExpectDialog(DialogScript("CCom100_Dlg2")
                           .SetText(CCom100_Dlg2::IDC_SITENAME, "typed")
                           .Press(CCom100_Dlg2::IDC_BROWSE)
                           .ExpectFile((dir / "missing.txn").string())
                           .ExpectText(CCom100_Dlg2::IDC_SITENAME, "typed")
                           .Press(IDOK));
  CCom100_Dlg2 dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetFilePath().str(), (dir / "missing.txn").string());
  std::filesystem::remove_all(dir);
}

TEST_F(Com100DialogTest, BlockNameDialogKeepsItsCaptionUnlessGivenOne) {
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom100_Dlg4")
                           .Do([](CDialog& d) { EXPECT_EQ(d.GetWindowText().str(), "ﾌﾞﾛｯｸ追加"); })
                           .SetText(CCom100_Dlg4::IDC_NAME, "")
                           .Press(IDOK));
  CCom100_Dlg4 dlg;
  dlg.SetBlockName("x");
  // The name "x" given beforehand is cleared in the script, and an empty name is accepted on OK.
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetBlockName().str(), "");
}

// ---------------------------------------------------------------------------
// Dialogs 141 and 142

class DetailDialogTest : public Com100DialogTest {
 protected:
  void SetUp() override {
    // The base has to run first, as it gives the site the defaults that the detail dialogs load.
    Com100DialogTest::SetUp();
    lineTypes.Add(new CLineType2("実線", 0, 1, RGB(0, 0, 0), RGB(255, 255, 255)));
    lineTypes.Add(new CLineType2("破線", 1, 1, RGB(0, 0, 0), RGB(255, 255, 255)));
    lineTypes.Add(new CLineType2("点線", 2, 1, RGB(0, 0, 0), RGB(255, 255, 255)));
    // Layers are counted from 0 here but from 1 on the screen, so layer 2 is listed as "[3]".
    layers.GetLayer(2)->SetName("寸法");
    tables = CCom100Tables{&lineTypes, &layers};
  }
  CLTypeArray lineTypes;
  CLayerActivation layers;
  CCom100Tables tables;
};

TEST_F(DetailDialogTest, DrawingDetailsEnablingLineTypesAndLayers) {
  // Entry 0 of a line type list stands for the layer's own line type and is stored as -1; the
  // drawing's types follow from entry 1. So a stored 2 selects entry 3.
  site.m_LType[0] = -1;
  site.m_LType[1] = 2;
  // The layer lists have no such extra entry, so index and selection are the same.
  site.m_LayerNum[1] = 2;
  TestPrompter prompts;
  // Each limit is tried from both sides: 0 is refused and 100 accepted for the one size, 0.5
  // refused and 1 accepted for the other. A refusal keeps the dialog open, so the later input
  // builds on the earlier.
  prompts.ExpectDialog(DialogScript("CCom100_Dlg5")
                           .ExpectSelection(D5::IDC_LTYPE_OUTLINE, 0)  // the layer's line type
                           .ExpectSelection(D5::IDC_LTYPE_INNER, 3)
                           .ExpectSelection(D5::IDC_LAYER_VALUE, 2)
                           .Do([](CDialog& d) {
                             EXPECT_EQ(d.GetLBText(D5::IDC_LAYER_VALUE, 2).str(), "[3] 寸法");
                             EXPECT_EQ(d.GetCount(D5::IDC_LAYER_LINE), 256);
                           })
                           .ExpectEnabled(D5::IDC_KAKKODISP, true)
                           .SetCheck(D5::IDC_POS_LINE)
                           .SetCheck(D5::IDC_KAKKOON, 0)
                           .ExpectEnabled(D5::IDC_KAKKODISP, false)
                           .ExpectEnabled(D5::IDC_POS_ABOVE, false)
                           .ExpectEnabled(D5::IDC_POS_LINE, false)
                           .Select(D5::IDC_LTYPE_INNER, 0)
                           .Select(D5::IDC_LTYPE_OUTLINE, 2)
                           .Select(D5::IDC_LAYER_KAKKO, 9)
                           .SetText(D5::IDC_BANGOU, "0")
                           .Press(IDOK)
                           .ExpectMessage("2 から 100 までの数値")
                           .ExpectFocus(D5::IDC_BANGOU)
                           .SetText(D5::IDC_BANGOU, "100")
                           .SetText(D5::IDC_TEXTH, "0.5")
                           .Press(IDOK)
                           .ExpectMessage("1 から 100 までの数値")
                           .SetText(D5::IDC_TEXTH, "1")
                           .Press(IDOK));
  // Tables come first, then the site's values, and StoreTo only after OK. The assertion on the
  // result ends the test before anything is stored otherwise.
  D5 dlg;
  dlg.SetTables(tables);
  dlg.LoadFrom(site);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  dlg.StoreTo(site);
  // Entry 2 was chosen, which is type 1 of the drawing; below, entry 0 goes back to -1.
  EXPECT_EQ(site.m_LType[0], 1);
  EXPECT_EQ(site.m_LType[1], -1);
  EXPECT_EQ(site.m_LayerNum[2], 9);
  EXPECT_EQ(site.m_KakkoOn1, 0);
  EXPECT_EQ(site.m_KakkoPos, 2);  // stored although greyed
  EXPECT_EQ(site.m_BangouSize, 100.0);
  EXPECT_EQ(site.m_ZuTextH, 1.0);
}

TEST_F(DetailDialogTest, TableDetailsRangesAndEnabling) {
  // Starts with the flag off, so that the fields depending on it are first seen disabled and then
  // enabled by the check box.
  site.m_KakkoOn2 = 0;
  TestPrompter prompts;
  // The row count is refused at 501 and accepted at 1, its lowest value. The text size is refused
  // at -1, but 0 is allowed for both height and width.
  prompts.ExpectDialog(DialogScript("CCom100_Dlg6")
                           .ExpectEnabled(D6::IDC_KAKKODISP, false)
                           .ExpectEnabled(D6::IDC_KAKKOLOWER, false)
                           .SetCheck(D6::IDC_KAKKOON)
                           .ExpectEnabled(D6::IDC_KAKKODISP, true)
                           .ExpectEnabled(D6::IDC_KAKKOLOWER, true)
                           .Do([](CDialog& d) { EXPECT_EQ(d.GetCount(D6::IDC_TITLE4), 6); })
                           .Select(D6::IDC_TITLE4, 5)
                           .SetText(D6::IDC_MAXROW, "501")
                           .Press(IDOK)
                           .ExpectMessage("1 から 500 までの整数")
                           .SetText(D6::IDC_MAXROW, "1")
                           .SetText(D6::IDC_TEXTH, "-1")
                           .Press(IDOK)
                           .ExpectMessage("0 以上")
                           .ExpectFocus(D6::IDC_TEXTH)
                           .SetText(D6::IDC_TEXTH, "0")
                           .SetText(D6::IDC_TEXTW, "0")
                           .Select(D6::IDC_LTYPE_KAKKO, 0)
                           .Select(D6::IDC_LAYER_TITLE, 0)
                           .Press(IDOK));
  D6 dlg;
  dlg.SetTables(tables);
  // The list of fonts is handed in, so the test does not depend on the fonts installed on the
  // machine.
  dlg.SetFontFamilies({{"IPAGothic", 128}});
  dlg.LoadFrom(site);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  dlg.StoreTo(site);
  EXPECT_EQ(site.m_MaxRow, 1);
  EXPECT_EQ(site.m_StrH, 0.0);
  EXPECT_EQ(site.m_StrW, 0.0);
  // Entry 5 is the last of the six titles and is stored by its index, without an offset.
  EXPECT_EQ(site.m_CellTytle, 5);
  EXPECT_EQ(site.m_KakkoOn2, 1);
  // Entry 0 again means the layer's own line type, stored as -1, whereas layer entry 0 in the next
  // line is simply layer 0.
  EXPECT_EQ(site.m_LType[5], -1);
  EXPECT_EQ(site.m_LayerNum[3], 0);

  // A table with text of size 0 is still drawn, its texts of no size.
  auto* b = new CTriangleBlock("A");
  Add(*b, 3, 4, 5);
  site.AddBlock(b);
  CMyObList* list = site.MakeAreaTables();
  EXPECT_GT(list->GetCount(), 0);
  // The list comes from MakeAreaTables and is released here: first the objects in it, then the
  // list itself.
  list->DeleteAll();
  delete list;
}

TEST_F(DetailDialogTest, FontListSelectsByPrefixInEitherCase) {
  // The selection is the entry the stored name should lead to. The face and character set are what
  // the site should hold after an OK without any input.
  struct Case {
    const char* stored;
    int selection;
    const char* face;
    int charSet;
  };
  // Entry 0 of the list is a fixed one, so these families take entries 1 to 3. Both of the first
  // two begin with "IPA", which makes their order matter.
  const std::vector<FontFamilyInfo> families = {{"IPAPGothic", 128}, {"IPAGothic", 128}, {"DejaVu Sans", 0}};
  const Case cases[] = {
      {"ipagothic", 2, "IPAGothic", 128},          // case does not matter
      {"IPA", 1, "IPAPGothic", 128},               // the first that begins with it after entry 0
      {"ＭＳ ゴシック", 0, "ＭＳ ゴシック", -1},  // entry 0 last
      {"Noto", -1, "Noto", 1},                     // not offered: nothing chosen, both kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    site.m_Font = c.stored;
    // None of the families has character set 1, so a 1 found afterwards means that nothing was
    // chosen.
    site.m_CharSet = 1;
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CCom100_Dlg6").ExpectSelection(D6::IDC_FONT, c.selection).Press(IDOK));
    D6 dlg;
    dlg.SetFontFamilies(families);
    dlg.LoadFrom(site);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    dlg.StoreTo(site);
    EXPECT_EQ(site.m_Font.str(), c.face);
    // A match replaces the stored set by that of the family, here 128, and the fixed entry gives
    // -1. An unknown font keeps the 1.
    EXPECT_EQ(site.m_CharSet, c.charSet);
  }
  // Picking "ＭＳ ゴシック" stores the character set -1.
  site.m_Font = "IPAGothic";
  // Starts from a family with another character set, so both the name and the set have to change
  // when entry 0 is picked.
  site.m_CharSet = 128;
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom100_Dlg6")
                           .Do([](CDialog& d) { EXPECT_EQ(d.GetLBText(D6::IDC_FONT, 0).str(), "ＭＳ ゴシック"); })
                           .Select(D6::IDC_FONT, 0)
                           .Press(IDOK));
  D6 dlg;
  dlg.SetFontFamilies(families);
  dlg.LoadFrom(site);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  dlg.StoreTo(site);
  EXPECT_EQ(site.m_Font.str(), "ＭＳ ゴシック");
  EXPECT_EQ(site.m_CharSet, -1);
}

TEST_F(DetailDialogTest, AtMostThreeHundredFonts) {
  std::vector<FontFamilyInfo> many;
  // The numbers in the names show where the list was cut off: entry 0 is the fixed one, so 299
  // families fit and entry 299 is Face298.
  for (int i = 0; i < 320; ++i) many.push_back({CString::Formatted("Face%03d", i), 0});
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom100_Dlg6")
                           .Do([](CDialog& d) {
                             EXPECT_EQ(d.GetCount(D6::IDC_FONT), 300);
                             EXPECT_EQ(d.GetLBText(D6::IDC_FONT, 299).str(), "Face298");
                           })
                           .Press(IDCANCEL));
  D6 dlg;
  dlg.SetFontFamilies(many);
  dlg.LoadFrom(site);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace
