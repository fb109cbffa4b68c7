// The point-cloud section import through the real main window: the File
// menu's item and the start-up switch "TARVO" each lay a section set out in
// a new drawing window, with the scale in the bar and the drawing modified.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <filesystem>
#include <string>

#include "app/frameitems.h"
#include "app/vuxwinapp.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/prompter_gtest.h"
#include "interfaces/win/settings_store.h"
#include "tests/app/main_window_fixture.h"
#include "tests/app/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;
using testsupport::WriteBytes;

// A set of one section (scale 1:50 on the default sheet) in `dir`.
std::string WriteSet(const TempDir& dir) {
  // The JSON names both CSV files without a directory, so all three are written side by side in
  // `dir`.
  WriteBytes(dir / "p.csv", "0,105,0,0,0,0,255,0,0\n");
  WriteBytes(dir / "l.csv", "-5,101\n5,101\n");
  const std::string json = dir / "set.json";
  // The keys are matched as data, odd spellings such as "min_hight" included; "dataname" must have
  // exactly this value, as the refusal test below shows.
  WriteBytes(json,
             "{\"dataname\":\"tarvo section data header\",\"sectioninfo\":{\"armleft\":10,\"armright\":10,"
             "\"sections\":[{\"pointfile\":\"p.csv\",\"linerfile\":\"l.csv\",\"min_hight\":100,\"max_hight\":110}]}}");
  return json;
}

class TarvoImportItem : public MainWindowTest {
 protected:
  void TearDown() override {
    // An import leaves its drawing modified, so the flags of all open drawings are cleared while
    // the frame is still at hand, ahead of the base TearDown.
    for (CVuxWinDoc* doc : frame->Documents()) doc->SetModifiedFlag(false);
    MainWindowTest::TearDown();
  }
  // The combo box is found by its object name, which is the command number in decimal; findChild
  // gives null when there is none, hence the ASSERT before its use.
  QComboBox* ScaleCombo() { return frame->findChild<QComboBox*>(QString::number(ID_SCALE_COMBO)); }
  // As a member, the directory lasts until the fixture object is destroyed, which is after
  // TearDown, so the set's files outlive the test's work with the window.
  TempDir dir{"zorek5-tarvo-item"};
};

TEST_F(TarvoImportItem, TheMenuItemLaysTheSetOutInANewDrawingWindow) {
  const std::string json = WriteSet(dir);
  frame->UpdateActions();
  ASSERT_TRUE(frame->Action(ID_IMPORT_TARVO)->isEnabled());
  TestPrompter prompts;
  // The answer is queued before the trigger because the file dialog is asked and answered within
  // that call.
  prompts.AnswerFile(json.c_str());
  frame->Action(ID_IMPORT_TARVO)->trigger();
  ASSERT_EQ(prompts.Shown().size(), 1u);  // the file dialog alone
  EXPECT_EQ(prompts.Shown()[0].file.filter, CString("JSON ﾌｧｲﾙ(*.json)|*.json|全てのﾌｧｲﾙ(*.*)|*.*||"));
  EXPECT_TRUE(prompts.Shown()[0].file.open);

  const std::vector<CVuxWinDoc*> docs = frame->Documents();
  ASSERT_EQ(docs.size(), 2u);
  // The fixture's own drawing stands first, so the one the import made is the second.
  CVuxWinDoc* doc = docs[1];
  EXPECT_EQ(frame->ActiveChild()->GetDocument(), doc);
  EXPECT_GT(doc->GetObjManage()->GetStrokeList()->GetCount(), 0);
  EXPECT_TRUE(doc->IsModified());
  // The section set counts as a change to the drawing but leaves no undo step, so undo cannot take
  // the sheet apart.
  EXPECT_FALSE(doc->CanUndo());
  EXPECT_EQ(frame->ActiveView()->GetViewInfo()->GetScale(), 50);
  ASSERT_NE(ScaleCombo(), nullptr);
  EXPECT_EQ(ScaleCombo()->currentText(), QString("1:50"));
  // WriteSet makes no such file: the import writes it beside the point file p.csv, under the same
  // base name.
  EXPECT_TRUE(std::filesystem::exists(dir / "p.tif"));
  EXPECT_FALSE(frame->IsCommandRunning());

  // The sheet as the window shows it, for anyone to look at.
  CVuxWinView* shown = frame->ActiveView();
  // ScreenImage holds what was last drawn, so the new size, the fitted view and the paint must
  // come in this order before the picture is saved.
  shown->SetClientSize(1200, 850);
  shown->OnInitialUpdate();
  shown->OnDraw();
  // The gallery lies beside the binary directory and not in the temporary one, so the picture
  // stays after the test; only its saving is checked, not its look.
  const auto gallery = std::filesystem::path(ZOREK5_BIN_DIR).parent_path() / "gallery";
  std::filesystem::create_directories(gallery);
  EXPECT_TRUE(shown->ScreenImage().save(QString::fromStdString((gallery / "TarvoSectionSheet.png").string())));
}

TEST_F(TarvoImportItem, ARefusedFileSaysWhyAndLeavesTheNewDrawingEmpty) {
  const std::string json = dir / "bad.json";
  // This is well-formed JSON with the wrong "dataname", so the refusal comes from the header check
  // and not from the parser.
  WriteBytes(json, "{\"dataname\":\"something else\"}");
  TestPrompter prompts;
  prompts.AnswerFile(json.c_str());
  // Two prompts are expected in this order, the file dialog and then the message box, and each
  // needs its answer queued.
  prompts.AnswerMessageBox(IDOK);
  frame->Action(ID_IMPORT_TARVO)->trigger();
  ASSERT_EQ(prompts.Shown().size(), 2u);
  EXPECT_EQ(prompts.Shown()[1].text,
            CString("断面データを読み込めませんでした。\n\"dataname\" が \"tarvo section data header\" ではありません。"));
  const std::vector<CVuxWinDoc*> docs = frame->Documents();
  // The new drawing window stays open after the refusal; it is only empty.
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[1]->GetObjManage()->GetStrokeList()->GetCount(), 0);
  EXPECT_FALSE(frame->IsCommandRunning());
}

// The start-up switch: the program starts with the set laid out in its one
// drawing window.
TEST(TarvoStartUp, TheSwitchLaysTheSetOutInTheFirstDrawing) {
  EnsureWidgetApplication();
  TempDir dir("zorek5-tarvo-start");
  const std::string json = WriteSet(dir);
  ScopedProgramRun run(dir.path().string());
  {
    TestPrompter prompts;
    CVuxWinApp app;
    // The switch and the file are separate arguments, so with the program's name the count is 3.
    std::string name = "zorek5", flag = "/TARVO", file = json;
    char* argv[] = {name.data(), flag.data(), file.data(), nullptr};
    ASSERT_TRUE(app.InitInstance(3, argv));
    CMainFrame* frame = app.GetMainFrame();
    const std::vector<CVuxWinDoc*> docs = frame->Documents();
    // One drawing and not two: the set goes into the drawing the start opens, where the menu item
    // adds another.
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_GT(docs[0]->GetObjManage()->GetStrokeList()->GetCount(), 0);
    EXPECT_TRUE(docs[0]->IsModified());
    EXPECT_EQ(frame->ActiveView()->GetViewInfo()->GetScale(), 50);
    // There is no fixture here to clear the modified flags, so it is done before the program ends.
    for (CVuxWinDoc* doc : docs) doc->SetModifiedFlag(false);
    app.ExitInstance();
  }
}

}  // namespace
