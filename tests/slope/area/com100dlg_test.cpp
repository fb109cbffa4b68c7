// Dialog 215 "のり面求積表の入力" scripted by control id on the run's site:
// the add button, the input modes, blocks, settings, site files, the
// preview's turning, and the unsaved flag of the site.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/area/com100.h"
#include "slope/area/com100dlg.h"
#include "slope/state/runstate.h"
#include "tests/slope/area/area_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

using D = CCom100_Dlg;

// Plays scripted sessions of the main slope-area dialog and checks what they leave in the site of
// the run state. A test fills Site() through AddBlock, hands a DialogScript to Run, and looks at
// the blocks and the unsaved flag afterwards. The script plays while DoModal is running, so its
// lambdas see the open dialog, while checks after Run see what outlived it. The run state outlives
// a single Run, so tests that loop over cases install a new one before adding blocks.
class Com100Dlg : public SlopeAreaTest {
 protected:
  void SetUp() override {
    // Twelve entries make 0 to 11 the valid indexes; the test of refused line types uses 12 as the
    // first one outside.
    for (int k = 0; k < 12; ++k) m_ltypes.Add(new CLineType2(CString::Formatted("線種%d", k), 0, 1, 0, 0));
  }
  // Looked up on each call instead of being kept, so that a run state installed in the middle of a
  // test is the one used.
  CBlockArray& Site() { return CCom100::Run().trBlockArray; }
  // A block of `n` figures of sides 3, 4, 5 (named `name`, first number head).
  CTriangleBlock* AddBlock(const char* name, int n, int head = 1) {
    // The site takes the pointer and the tests never delete it. The returned pointer lets a test
    // read the block again after the dialog has closed.
    auto* b = new CTriangleBlock(name);
    b->m_Head = head;
    for (int i = 0; i < n; ++i) Add(*b, 3, 4, 5, i % 2, 2);
    Site().AddBlock(b);
    return b;
  }
  // Runs the dialog on the run's site with the script; its result.
  int Run(DialogScript script) {
    // The prompter is not passed to the dialog. It has to exist, with the script queued, before
    // DoModal starts asking.
    TestPrompter prompts;
    prompts.ExpectDialog(std::move(script));
    CCom100_Dlg dlg;
    dlg.SetBlockArray(&Site());
    // The second table, the layers, stays null: the scripts here depend on line types only.
    dlg.SetTables(CCom100Tables{&m_ltypes, nullptr});
    return dlg.DoModal();
  }

  CLTypeArray m_ltypes;
  testsupport::TempDir m_dir{"zorek5-com100dlg"};
};

TEST_F(Com100Dlg, AddButtonFollowsTheCheckBoxesAndTheFigures) {
  // The button needs at least one figure and at least one of the two boxes. So {1, 0, 1} enables
  // it, while {1, 0, 0} and {0, 1, 1} do not.
  struct Case {
    int figures, drawing, table;
    bool enabled;
  } cases[] = {{1, 1, 1, true}, {1, 1, 0, true}, {1, 0, 1, true}, {1, 0, 0, false},
               {0, 1, 1, false}, {0, 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.figures << c.drawing << c.table);
    // Without a new run state the blocks of the earlier cases would still be in the site.
    InstallSlopeRunState();
    AddBlock("A", c.figures);
    DialogScript s("CCom100_Dlg");
    // No box has been touched yet, so both count as checked and only the figures decide. Case {1,
    // 0, 0} is enabled here and disabled after the two boxes are cleared.
    s.ExpectEnabled(D::IDC_ADDSTROKE, c.figures > 0);
    if (!c.drawing) s.SetCheck(D::IDC_ADDDATA1, 0);
    if (!c.table) s.SetCheck(D::IDC_ADDDATA2, 0);
    s.ExpectEnabled(D::IDC_ADDSTROKE, c.enabled);
    // Turning a box back on enables the button again when there are figures.
    s.SetCheck(D::IDC_ADDDATA1, 1).ExpectEnabled(D::IDC_ADDSTROKE, c.figures > 0).Close();
    // Close ends the dialog with IDCANCEL, which tells it apart from a run that ended through the
    // add button.
    EXPECT_EQ(Run(s), IDCANCEL);
  }
}

TEST_F(Com100Dlg, PointInputAsksFirstOnABlockWithFigures) {
  // Cancel has to put the radio buttons back to side lengths; OK goes on to the point grid. Both
  // ways start from a new site with two figures, because the question depends on the block having
  // some.
  for (int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    InstallSlopeRunState();
    CTriangleBlock* b = AddBlock("A", 2);
    DialogScript s("CCom100_Dlg");
    s.ExpectVisible(D::IDC_XYZTYPE, false)
        .Press(D::IDC_RADIO_XYZ)
        .ExpectMessage("ＡＢＣ辺長データが再計算され", answer)
        .ExpectChecked(D::IDC_RADIO_ABC, answer == IDOK ? 0 : 1)
        .ExpectChecked(D::IDC_RADIO_XYZ, answer == IDOK ? 1 : 0)
        .ExpectVisible(D::IDC_POINTGRID, answer == IDOK)
        .ExpectVisible(D::IDC_SIDEGRID, answer != IDOK);
    // The text is checked only after OK, since the control is hidden while side lengths are
    // entered.
    if (answer == IDOK) s.ExpectText(D::IDC_XYZTYPE, "数学系");
    Run(s.Close());
    // Mode 0 is input by side lengths and 1 is input by points. A refused switch must leave the
    // block at 0, not just the radio buttons.
    EXPECT_EQ(b->m_InputMode, answer == IDOK ? 1 : 0);
  }
}

TEST_F(Com100Dlg, ANewBlockNumbersOnAfterTheLastBlock) {
  AddBlock("A", 3, 1);
  // A holds numbers 1 to 3 and B holds 4 to 7, so the new block has to start at 4 + 4 = 8.
  AddBlock("B", 4, 4);
  Run(DialogScript("CCom100_Dlg")
          .Press(D::IDC_NEWBLOCK)
          .ExpectDialog(DialogScript("CCom100_Dlg4").SetText(CCom100_Dlg4::IDC_NAME, "C").Press(IDOK))
          .ExpectSelection(D::IDC_BLOCKNAME, 2)
          .ExpectEnabled(D::IDC_ADDSTROKE, false)
          .Close());
  ASSERT_EQ(Site().GetSize(), 3);
  EXPECT_EQ(Site().GetBlock(2)->m_Name, CString("C"));
  EXPECT_EQ(Site().GetBlock(2)->m_Head, 8);
  // The new block also becomes the current one. It has no figures yet, which is why the script
  // finds the add button disabled.
  EXPECT_EQ(Site().m_CurBlock, 2);
  // Adding an empty block is already a change that needs saving.
  EXPECT_EQ(CCom100::Run().unsaved, 1);
}

TEST_F(Com100Dlg, The201stBlockIsRefused) {
  // The site is filled exactly to the limit, which is still allowed. The next request is refused
  // before a name is asked for, so the script expects a message and no name dialog.
  for (int i = 0; i < kSlopeMaxBlocks; ++i) AddBlock("B", 0);
  Run(DialogScript("CCom100_Dlg")
          .Press(D::IDC_NEWBLOCK)
          .ExpectMessage("200 個以上のブロックを作成することはできません。")
          .Close());
  EXPECT_EQ(Site().GetSize(), kSlopeMaxBlocks);
}

TEST_F(Com100Dlg, SettingsThatLeaveNoBlockGiveANewOne) {
  AddBlock("A", 1);
  AddBlock("B", 1);
  // Both blocks are cut in the settings dialog, and its OK first asks whether they may be erased.
  // Once that is confirmed the site would be empty, so the main dialog puts in a fresh block and
  // selects it.
  Run(DialogScript("CCom100_Dlg")
          .Press(D::IDC_SETTING)
          .ExpectDialog(DialogScript("CCom100_Dlg3")
                            .SelectItems(CCom100_Dlg3::IDC_BLOCKS, {0, 1})
                            .ContextMenu(CCom100_Dlg3::IDC_BLOCKS)
                            .ExpectMenu(CCom100_Dlg3::ID_CUT)
                            .Press(IDOK)
                            .ExpectMessage("完全に消去されます。", IDOK))
          .ExpectSelection(D::IDC_BLOCKNAME, 0)
          .Close());
  ASSERT_EQ(Site().GetSize(), 1);
  EXPECT_EQ(Site().GetBlock(0)->m_Name, CString("新規ブロック"));
  EXPECT_EQ(Site().m_CurBlock, 0);
}

TEST_F(Com100Dlg, OutputLineTypesOutsideTheDrawingAreRefused) {
  AddBlock("A", 1);
  Site().m_LType[3] = 12;  // the drawing has 12 line types: 0 to 11
  // A refusal leaves the dialog open, so it is Close that ends it and the result is IDCANCEL.
  EXPECT_EQ(Run(DialogScript("CCom100_Dlg")
                    .Press(D::IDC_ADDSTROKE)
                    .ExpectMessage("線種の設定を確認してください。")
                    .Do([](CDialog& d) { EXPECT_TRUE(d.IsOpen()); })
                    .Close()),
            IDCANCEL);
  Site().m_LType[3] = -1;
  // The value -1 names no entry of the table and is accepted. The script has no Close because the
  // add button itself ends the dialog with IDOK.
  EXPECT_EQ(Run(DialogScript("CCom100_Dlg").Press(D::IDC_ADDSTROKE)), IDOK);
}

TEST_F(Com100Dlg, EnterDoesNotClose) {
  AddBlock("A", 1);
  Run(DialogScript("CCom100_Dlg")
          .Do([](CDialog& d) {
            // Enter normally acts as OK in a dialog and would end it in the middle of typing.
            d.UserEnter();
            EXPECT_TRUE(d.IsOpen());
          })
          .Close());
}

TEST_F(Com100Dlg, ACurrentBlockThatIsNoneBecomesTheFirst) {
  AddBlock("A", 1);
  AddBlock("B", 2);
  // Index 7 does not exist in a site of two blocks. The figure count of 1 in the script shows that
  // A was loaded and not B, which has 2.
  Site().m_CurBlock = 7;
  Run(DialogScript("CCom100_Dlg")
          .ExpectSelection(D::IDC_BLOCKNAME, 0)
          .Do([](CDialog& d) { EXPECT_EQ(static_cast<D&>(d).GetTriangleCount(), 1); })
          .Close());
  // The corrected index is written back to the site, not just shown in the list.
  EXPECT_EQ(Site().m_CurBlock, 0);
}

// A drag in an empty part of the preview turns the block about the
// preview's centre; the angle is kept, marks the site unsaved, and a later
// save writes it.
TEST_F(Com100Dlg, ADragTurnsTheBlockAndASaveWritesTheAngle) {
  AddBlock("A", 1);
  const CString path(m_dir / "turned.txn");
  // The preview's centre follows from this size: 600 / 2 and 400 / 2 give the (300, 200) that the
  // angles are measured about.
  const CSize client(600, 400);
  Run(DialogScript("CCom100_Dlg")
          .Do([&](CDialog& d) {
            auto& dlg = static_cast<D&>(d);
            // From the right edge (0°) to the top edge (90°) about (300, 200).
            ASSERT_TRUE(d.UserClickAt(D::IDC_PREVIEW, CPoint(598, 200), client));
            EXPECT_TRUE(dlg.IsDragging());
            EXPECT_EQ(d.GetSubclassed(D::IDC_PREVIEW)->GetCursorShape(), CSubclassedControl::kCursorTurn);
            // An intermediate point at 45°: 150 to the right of the centre and 150 above it, as y
            // grows downwards. The steps must add up to the whole turn.
            d.UserDragTo(D::IDC_PREVIEW, CPoint(450, 50), client);
            d.UserDragTo(D::IDC_PREVIEW, CPoint(300, 2), client);
            d.UserReleaseAt(D::IDC_PREVIEW, CPoint(300, 2), client);
            EXPECT_FALSE(dlg.IsDragging());
            EXPECT_EQ(d.GetSubclassed(D::IDC_PREVIEW)->GetCursorShape(), CSubclassedControl::kCursorDefault);
            // The last point is 0 to the right and 198 above the centre, which is a quarter turn.
            // The block keeps radians, whereas the file below holds degrees.
            EXPECT_NEAR(Site().GetBlock(0)->m_Angle, std::atan2(198.0, 0.0), 1e-12);
            EXPECT_EQ(CCom100::Run().unsaved, 1);
          })
          .Press(D::IDC_FILESAVE)
          .ExpectFile(path)
          .Close());
  // Saving clears the flag that the drag had set.
  EXPECT_EQ(CCom100::Run().unsaved, 0);
  // Only the file name is kept here, without its directory.
  EXPECT_EQ(CCom100::Run().m_FileName, CString("turned.txn"));
  // The raw bytes are compared so that the column width, the three decimals and the CR LF ending
  // are checked as well.
  const std::string text = testsupport::ReadBytes(path.str());
  EXPECT_NE(text.find(" BLOCKANGLE   90.000\r\n"), std::string::npos) << text;
}

// A click on a figure of the preview selects its row of the side grid; a
// click beside the figures starts a turn instead.
TEST_F(Com100Dlg, AClickOnAFigureSelectsItsRow) {
  CTriangleBlock* b = AddBlock("A", 3);
  b->m_CurTriangle = 1;  // the site as it was left: figure 2 current (filled grey)
  const CSize client(500, 300);
  Run(DialogScript("CCom100_Dlg")
          .Do([&](CDialog& d) {
            auto& dlg = static_cast<D&>(d);
            CDC dc;
            dc.CreateImage(client.cx, client.cy);
            // The image has the same size as the client area given to the clicks, so a pixel found
            // in it can be clicked at the same coordinates.
            dlg.PaintPreview(dc, CRect(0, 0, client.cx, client.cy));
            // A pixel well inside the grey fill of the current figure.
            CPoint grey(-1, -1);
            // The margin of 2 keeps the 5 by 5 square around each tried point inside the image.
            // The search stops at the first square that is wholly grey, which keeps the click off
            // lines and texts.
            for (int y = 2; y < client.cy - 2 && grey.x < 0; ++y)
              for (int x = 2; x < client.cx - 2 && grey.x < 0; ++x) {
                bool all = true;
                for (int dy = -2; dy <= 2 && all; ++dy)
                  for (int dx = -2; dx <= 2 && all; ++dx) all = dc.GetPixel(x + dx, y + dy) == RGB(192, 192, 192);
                if (all) grey = CPoint(x, y);
              }
            ASSERT_GE(grey.x, 0) << "no filled figure in the preview";
            ASSERT_TRUE(d.UserClickAt(D::IDC_PREVIEW, grey, client));
            EXPECT_FALSE(dlg.IsDragging());
            int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
            ASSERT_TRUE(dlg.Grids().SideGrid().GetSelectedBlock(c1, r1, c2, r2));
            // The figure with index 1 is in grid row 2, so grid rows run one ahead of the figure
            // indexes.
            EXPECT_EQ(r1, 2);
            EXPECT_EQ(r2, 2);
            EXPECT_EQ(Site().GetBlock(0)->m_CurTriangle, 1);
            // The top-left corner is beside every figure.
            d.UserClickAt(D::IDC_PREVIEW, CPoint(1, 1), client);
            EXPECT_TRUE(dlg.IsDragging());
            // Released where it was pressed, so a turn was started but the angle does not change.
            d.UserReleaseAt(D::IDC_PREVIEW, CPoint(1, 1), client);
          })
          .Close());
  EXPECT_EQ(CCom100::Run().unsaved, 0) << "clicks without a drag change nothing";
}

// Replacing the site while it is unsaved asks first; a reference file that
// cannot be read keeps the site.
TEST_F(Com100Dlg, ReplacingAnUnsavedSite) {
  const CString good(m_dir / "good.txn"), bad(m_dir / "bad.txn"), saved(m_dir / "saved.txn");
  // The good file has a name, a scale and one empty block. The bad one has a scale of 0, which is
  // enough for it to be refused.
  testsupport::WriteBytes(good.str(), "GBNAME other\r\nGBSCALE 200.0\r\n BLOCKNAME X\r\n BLOCKSIZE 0\r\n");
  testsupport::WriteBytes(bad.str(), "GBSCALE 0\r\n");
  struct Case {
    const char* name;
    // Adds the steps of the case to the script; the loop adds the closing step afterwards.
    std::function<void(DialogScript&)> steps;
    CString siteName;  // afterwards
    int unsaved;
  } cases[] = {
      {"open, Cancel on the question",
       [&](DialogScript& s) { s.Press(D::IDC_FILEREAD).ExpectMessage(D::kUnsavedQuestion, IDCANCEL); }, "site", 1},
      {"open, No: the file replaces the site",
       [&](DialogScript& s) { s.Press(D::IDC_FILEREAD).ExpectMessage(D::kUnsavedQuestion, IDNO).ExpectFile(good); },
       "other", 0},
      {"open, Yes: saved first, then read",
       [&](DialogScript& s) {
         // Two files are asked for in this order: the first is where the old site is saved, the
         // second is the one opened.
         s.Press(D::IDC_FILEREAD).ExpectMessage(D::kUnsavedQuestion, IDYES).ExpectFile(saved).ExpectFile(good);
       },
       "other", 0},
      {"open, Yes and the save cancelled",
       [&](DialogScript& s) {
         // A cancelled save gives up the opening too, so no second file is asked for.
         s.Press(D::IDC_FILEREAD).ExpectMessage(D::kUnsavedQuestion, IDYES).ExpectFileCancelled();
       },
       "site", 1},
      {"open a file that cannot be read",
       [&](DialogScript& s) {
         // No means going on without saving, yet the failed read must still leave both the old
         // site and its unsaved flag.
         s.Press(D::IDC_FILEREAD)
             .ExpectMessage(D::kUnsavedQuestion, IDNO)
             .ExpectFile(bad)
             .ExpectMessage("読み込めない形式のファイルです。");
       },
       "site", 1},
      {"new site from a reference that cannot be read",
       [&](DialogScript& s) {
         // The inner dialog accepts the bad file; the refusal comes after its OK. The typed name
         // "new" must then not reach the site.
         s.Press(D::IDC_NEWSITE)
             .ExpectMessage(D::kUnsavedQuestion, IDNO)
             .ExpectDialog(DialogScript("CCom100_Dlg2")
                               .Press(CCom100_Dlg2::IDC_BROWSE)
                               .ExpectFile(bad)
                               .SetText(CCom100_Dlg2::IDC_SITENAME, "new")
                               .Press(IDOK))
             .ExpectMessage("読み込めない形式のファイルです。");
       },
       "site", 1},
      {"new site without a reference",
       [&](DialogScript& s) {
         // A site made from nothing counts as unsaved at once, unlike one just read from a file.
         s.Press(D::IDC_NEWSITE)
             .ExpectMessage(D::kUnsavedQuestion, IDNO)
             .ExpectDialog(DialogScript("CCom100_Dlg2").SetText(CCom100_Dlg2::IDC_SITENAME, "new").Press(IDOK));
       },
       "new", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallSlopeRunState();
    Site().m_SiteName = "site";
    AddBlock("A", 2);
    AddBlock("B", 1);
    // Set by hand because AddBlock fills the site directly; without it the dialog would not ask
    // its question.
    CCom100::Run().unsaved = 1;
    DialogScript s("CCom100_Dlg");
    c.steps(s);
    Run(s.Close());
    EXPECT_EQ(Site().m_SiteName, c.siteName);
    EXPECT_EQ(CCom100::Run().unsaved, c.unsaved);
    if (c.siteName == CString("site")) {
      EXPECT_EQ(Site().GetSize(), 2) << "the site is kept";
    }
  }
}

TEST_F(Com100Dlg, APolylineImportMarksTheSiteUnsaved) {
  const CString path(m_dir / "faces.tvq");
  // One closed outline of a sloping face: the fifth point repeats the first, and the far side lies
  // 1 higher.
  testsupport::WriteBytes(path.str(), R"({"APPLICATION":{"name":"t","version":"3"},"FEATURE":{"POLYLINES":)"
                                      R"([[[0,0,0],[10,0,0],[10,10,1],[0,10,1],[0,0,0]]]}})");
  AddBlock("A", 1);
  // The site is not yet unsaved, so the same open button goes straight to the file question.
  Run(DialogScript("CCom100_Dlg").Press(D::IDC_FILEREAD).ExpectFile(path).Close());
  EXPECT_GE(Site().GetSize(), 1);
  // Opening a site file leaves the flag at 0, but imported outlines are in no site file yet.
  EXPECT_EQ(CCom100::Run().unsaved, 1);
}

}  // namespace
