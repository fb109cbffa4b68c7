// The import and export items of the File menu through the real main window:
// a format registered by the test enables its items, and choosing them runs
// its reader on a new drawing window or its writer on the active drawing.
#include <gtest/gtest.h>

#include <QAction>
#include <algorithm>
#include <filesystem>
#include <set>

#include "app/frameitems.h"
#include "exchange/exchangeregistry.h"
#include "exchange/sxf/sxfconvertall.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "exchange/dxf/dxfimport.h"
#include "exchange/dxf/readdxfdlg.h"
#include "exchange/dxf/writedxfdlg.h"
#include "interfaces/win/process.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

const UINT kExchangeItems[] = {ID_IMPORT_VUXAD, ID_IMPORT_DWG,      ID_EXPORT_DWG,  ID_IMPORT_SXF,
                               ID_EXPORT_SXF,   ID_CONVERT_SXF_ALL, ID_IMPORT_TARVO};

struct StandInLog {
  int reads = 0;
  CVuxWinDoc* readDoc = nullptr;
  CString readPath;
  int writes = 0;
  CVuxWinDoc* writeDoc = nullptr;
  CString writePath;
};
StandInLog g_log;

ImportResult ReadStandIn(CVuxWinDoc& doc, const CString& path) {
  ++g_log.reads;
  g_log.readDoc = &doc;
  g_log.readPath = path;
  doc.GetObjManage()->AddTail(new CLine(CDPoint(-100, -50), CDPoint(100, 50)), 0);
  doc.GetObjManage()->CountOneUp();
  return ImportResult::kRead;
}

bool WriteStandIn(CVuxWinDoc& doc, const ExchangeTarget& target) {
  ++g_log.writes;
  g_log.writeDoc = &doc;
  g_log.writePath = target.path;
  return true;
}

class ExchangeItems : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    g_log = StandInLog{};
    // The SXF format is set aside for the while: the stand-in takes its
    // export item, and an import item that no format of the program holds.
    if (const ExchangeRegistration* sxf = FindExchange("sxf")) {
      m_sxf = *sxf;
      UnregisterExchange("sxf");
    }
    for (UINT id : {ID_IMPORT_SXF, ID_IMPORT_DWG, ID_IMPORT_TARVO, ID_IMPORT_VUXAD})
      if (!FindExchangeItem(id)) {
        importItem = id;
        break;
      }
    ASSERT_NE(importItem, 0u);
    ExchangeRegistration r;
    r.key = "stand-in";
    r.importDialog = {.itemId = importItem, .filter = "代わり (*.sti)|*.sti||", .defaultExt = "sti"};
    r.read = ReadStandIn;
    r.exportDialog = {.itemId = ID_EXPORT_SXF, .filter = "代わり (*.sti)|*.sti||", .defaultExt = "sti"};
    r.write = WriteStandIn;
    ASSERT_TRUE(RegisterExchange(r));
    frame->UpdateActions();
  }
  void TearDown() override {
    UnregisterExchange("stand-in");
    if (m_sxf.key) RegisterExchange(m_sxf);
    for (CVuxWinDoc* doc : frame->Documents()) doc->SetModifiedFlag(false);
    MainWindowTest::TearDown();
  }
  bool Enabled(UINT id) { return frame->Action(id)->isEnabled(); }

  UINT importItem = 0;
  ExchangeRegistration m_sxf;

  testsupport::TempDir dir{"zorek5-exchange-items"};
};

TEST_F(MainWindowTest, ItemsOfFormatsNotBuiltStayDisabled) {
  frame->UpdateActions();
  for (UINT id : kExchangeItems) {
    ASSERT_NE(frame->Action(id), nullptr) << id;
    EXPECT_EQ(frame->Action(id)->isEnabled(), FindExchangeItem(id) != nullptr) << id;
  }
}

// What a format registers must be an item of the menu, or the user cannot
// reach it.
TEST(ExchangeRegistrations, EveryItemOfAFormatIsAMenuItem) {
  std::set<UINT> menu;
  for (const MenuRow& row : MenuLayout()) menu.insert(row.id);
  for (const ExchangeRegistration* r : RegisteredExchanges())
    for (UINT id : {r->importDialog.itemId, r->exportDialog.itemId, r->toolItemId}) {
      if (id != 0) {
        EXPECT_TRUE(menu.count(id)) << r->key << " " << id;
      }
    }
  EXPECT_TRUE(ExchangeConflicts().empty());
}

TEST_F(ExchangeItems, AnImportReadsTheChosenFileIntoANewDrawingWindow) {
  EXPECT_TRUE(Enabled(importItem));
  for (UINT other : {ID_IMPORT_SXF, ID_IMPORT_DWG, ID_IMPORT_TARVO}) {
    if (other != importItem) {
      EXPECT_EQ(Enabled(other), FindExchangeItem(other) != nullptr) << other;
    }
  }
  CVuxWinDoc* first = child->GetDocument();
  const std::string path = dir / "site.sti";
  TestPrompter prompts;
  prompts.AnswerFile(path.c_str());
  frame->Action(importItem)->trigger();

  const std::vector<CVuxWinDoc*> docs = frame->Documents();
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[0], first);
  EXPECT_EQ(first->GetObjManage()->GetStrokeList()->GetCount(), 0);
  ASSERT_EQ(g_log.reads, 1);
  EXPECT_EQ(g_log.readDoc, docs[1]);
  EXPECT_EQ(g_log.readPath, CString(path));
  EXPECT_EQ(docs[1]->GetObjManage()->GetStrokeList()->GetCount(), 1);
  ASSERT_NE(frame->ActiveChild(), nullptr);
  EXPECT_EQ(frame->ActiveChild()->GetDocument(), docs[1]);
  // The operation has ended; the chooser is as it was for the next new drawing.
  EXPECT_FALSE(frame->IsCommandRunning());
  EXPECT_FALSE(CVuxWinDoc::IsTemplateChooserSuppressed());
}

TEST_F(ExchangeItems, AnExportWritesTheActiveDrawing) {
  EXPECT_TRUE(Enabled(ID_EXPORT_SXF));
  const std::string path = dir / "out";
  TestPrompter prompts;
  prompts.AnswerFile(path.c_str());
  frame->Action(ID_EXPORT_SXF)->trigger();
  ASSERT_EQ(g_log.writes, 1);
  EXPECT_EQ(g_log.writeDoc, child->GetDocument());
  EXPECT_EQ(g_log.writePath, CString(path + ".sti"));
  EXPECT_FALSE(prompts.Shown().at(0).file.open);
  EXPECT_FALSE(frame->IsCommandRunning());
}

// The DXF export from the menu: the drawing of the active window goes out
// at the scale typed into the options dialog, in the version of the chosen
// filter; the operation has ended afterwards.
TEST_F(ExchangeItems, TheDxfExportWritesTheActiveDrawing) {
  EXPECT_TRUE(Enabled(ID_EXPORT_DWG));
  CVuxWinDoc* doc = child->GetDocument();
  doc->GetLayerActivation()->GetLayer(0)->SetExportName("道路");
  doc->GetObjManage()->AddTail(new CLine(CDPoint(0, 0), CDPoint(10, 0)), 0);
  const std::string path = dir / "plan";
  TestPrompter prompts;
  prompts.AnswerFile(path.c_str(), 5)
      .ExpectDialog(DialogScript("CWriteDxfDlg").SetText(CWriteDxfDlg::IDC_SCALE, "1:200").Press(IDOK));
  frame->Action(ID_EXPORT_DWG)->trigger();
  const std::string bytes = testsupport::ReadBytes(path + ".dxf");
  EXPECT_NE(bytes.find("\r\n  1\r\nAC1015\r\n"), std::string::npos);
  // Paper 10 mm at 1:200 is 2000 mm.
  EXPECT_NE(bytes.find(" 11\r\n2000.0\r\n"), std::string::npos);
  EXPECT_FALSE(frame->IsCommandRunning());
}

// The DXF import from the menu: the file written by the export comes back
// into a new drawing window at the scale typed into the options dialog, not
// centred; a DWG leaves its new window empty and says why before the
// options are asked for.
TEST_F(ExchangeItems, TheDxfImportReadsIntoANewDrawingWindow) {
  EXPECT_TRUE(Enabled(ID_IMPORT_DWG));
  CVuxWinDoc* doc = child->GetDocument();
  doc->GetLayerActivation()->GetLayer(0)->SetExportName("道路");
  doc->GetObjManage()->AddTail(new CLine(CDPoint(0, 0), CDPoint(10, 0)), 0);
  const std::string path = dir / "plan.dxf";
  TestPrompter prompts;
  prompts.AnswerFile(path.c_str(), 5)
      .ExpectDialog(DialogScript("CWriteDxfDlg").SetText(CWriteDxfDlg::IDC_SCALE, "1:200").Press(IDOK));
  frame->Action(ID_EXPORT_DWG)->trigger();
  prompts.AnswerFile(path.c_str())
      .ExpectDialog(DialogScript("CReadDxfDlg")
                        .SetCheck(CReadDxfDlg::IDC_AUTO_SCALE, 0)
                        .SetText(CReadDxfDlg::IDC_SCALE, "1:200")
                        .SetCheck(CReadDxfDlg::IDC_CENTRE, 0)
                        .Press(IDOK));
  frame->Action(ID_IMPORT_DWG)->trigger();
  EXPECT_FALSE(frame->IsCommandRunning());
  std::vector<CVuxWinDoc*> docs = frame->Documents();
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(frame->ActiveChild()->GetDocument(), docs[1]);
  ASSERT_EQ(docs[1]->GetObjManage()->GetStrokeList()->GetCount(), 1);
  const auto* line = dynamic_cast<CLine*>(docs[1]->GetObjManage()->GetStrokeList()->GetAt(0));
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->GetPt(1)->x, 10.0, 1e-9);
  EXPECT_EQ(docs[1]->GetLayerActivation()->GetLayer(line->GetProperty(PROP_LAYER))->GetName(), "道路");
  // The new window's view lists it among the strokes it draws.
  const auto& shown = docs[1]->GetObjManage()->GetRgnList()->Items();
  EXPECT_NE(std::find(shown.begin(), shown.end(), line), shown.end());

  const std::string dwg = dir / "plan.DWG";
  std::filesystem::copy_file(path, dwg);
  prompts.AnswerFile(dwg.c_str()).AnswerMessageBox(IDOK, dxf::kDwgRefused);  // before the options
  frame->Action(ID_IMPORT_DWG)->trigger();
  docs = frame->Documents();
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[2]->GetObjManage()->GetStrokeList()->GetCount(), 0);
  EXPECT_FALSE(frame->IsCommandRunning());
  EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
}

// SXF through the File menu: the drawing written as ".sfc" and read back into
// a new drawing window; a layer without a name stops the export before the
// file dialog; the batch conversion's dialog and its busy notice.
class SxfItems : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    CVuxWinDoc* doc = child->GetDocument();
    doc->GetLayerActivation()->GetLayer(0)->SetExportName("外形線");
    doc->GetObjManage()->AddTail(new CLine(CDPoint(0, 0), CDPoint(100, 50)), 0);
    doc->GetObjManage()->CountOneUp();
    frame->UpdateActions();
  }
  testsupport::TempDir dir{"zorek5-sxf-items"};
};

TEST_F(SxfItems, ExportedAndReadBackThroughTheMenu) {
  EXPECT_TRUE(frame->Action(ID_EXPORT_SXF)->isEnabled());
  EXPECT_TRUE(frame->Action(ID_IMPORT_SXF)->isEnabled());
  const std::string path = dir / "plan";
  TestPrompter prompts;
  prompts.AnswerFile(path.c_str());
  frame->Action(ID_EXPORT_SXF)->trigger();
  EXPECT_FALSE(frame->IsCommandRunning());
  ASSERT_TRUE(std::filesystem::exists(path + ".sfc"));
  prompts.AnswerFile((path + ".sfc").c_str());
  frame->Action(ID_IMPORT_SXF)->trigger();
  EXPECT_FALSE(frame->IsCommandRunning());
  const std::vector<CVuxWinDoc*> docs = frame->Documents();
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(frame->ActiveChild()->GetDocument(), docs[1]);
  ASSERT_EQ(docs[1]->GetObjManage()->GetStrokeList()->GetCount(), 1);
  EXPECT_EQ(docs[1]->GetLayerActivation()->GetLayer(0)->GetExportName(), "外形線");
  EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
}

TEST_F(SxfItems, ALayerWithoutANameStopsTheExport) {
  child->GetDocument()->GetLayerActivation()->GetLayer(0)->SetExportName("  ");
  child->GetDocument()->GetLayerActivation()->GetLayer(0)->SetName("");
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDOK, "レイヤ番号 1 にレイヤ名がありません");
  frame->Action(ID_EXPORT_SXF)->trigger();
  EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
  EXPECT_EQ(prompts.Shown().size(), 1u);  // no file dialog
  EXPECT_FALSE(frame->IsCommandRunning());
}

TEST_F(SxfItems, TheBatchDialogOpensFromTheMenu) {
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CSxfConvertAllDlg")
                           .SetText(CSxfConvertAllDlg::IDC_DRAWING_FOLDER, "")
                           .Press(CSxfConvertAllDlg::IDC_START)
                           .ExpectMessage("フォルダを設定してください")
                           .Press(IDCANCEL));
  frame->Action(ID_CONVERT_SXF_ALL)->trigger();
  EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
  EXPECT_FALSE(frame->IsCommandRunning());
}

// The older drawing import as the user reaches it: ファイル > 読込み >
// "VUXAD 読込み(&N)...", the file chosen, a new drawing window with the
// drawing's strokes and sheet.  The drawing is written by the import tests'
// script (Python's struct).
TEST_F(MainWindowTest, AnOlderDrawingOpensInANewWindow) {
  testsupport::TempDir dir{"zorek5-vuxad-item"};
  const std::string base = dir / "site";
  const ProcessResult made = RunProcess(
      "/usr/bin/python3",
      {ZOREK5_SOURCE_DIR "/tests/exchange/data/vuxad_fixture.py", base,
       R"({"records": [[420, 297, 0, 0, 0, 51, 200], [0, 0, 0, 400, 0, 1, 1], [0, 0, 0, 0, 3, 31, 2],
                       [0, 25, 25, 0, 0, 32, 2]], "str": [["text", "ｷｮｳ"]]})"},
      60000);
  ASSERT_TRUE(made.exited && made.exitCode == 0);
  frame->UpdateActions();
  ASSERT_TRUE(frame->Action(ID_IMPORT_VUXAD)->isEnabled());
  {
    TestPrompter prompts;
    prompts.AnswerFile((base + ".dat").c_str());
    prompts.AnswerMessageBox(IDOK, "VUXAD線種ﾌｧｲﾙ MENTE.LIN を使用しません。");
    frame->Action(ID_IMPORT_VUXAD)->trigger();
    ASSERT_FALSE(prompts.Shown().empty());
    EXPECT_EQ(prompts.Shown().front().file.filter, CString("VUXAD図面ﾌｧｲﾙ (*.dat)|*.dat|全てのﾌｧｲﾙ(*.*)|*.*||"));
  }
  const std::vector<CVuxWinDoc*> docs = frame->Documents();
  ASSERT_EQ(docs.size(), 2u);
  CVuxWinDoc* read = docs[1];
  EXPECT_EQ(frame->ActiveChild()->GetDocument(), read);
  const CMyObList& list = *read->GetObjManage()->GetStrokeList();
  ASSERT_EQ(list.GetCount(), 2);
  const auto* line = static_cast<const CLine*>(list.GetAt(0));
  EXPECT_DOUBLE_EQ(line->GetPt(0)->x, -210.0);
  EXPECT_DOUBLE_EQ(line->GetPt(0)->y, -148.5);
  EXPECT_DOUBLE_EQ(line->GetPt(1)->x, -200.0);
  EXPECT_EQ(line->GetProperty(PROP_SCALE), 200);
  EXPECT_EQ(read->GetActivePaper()->GetSizeIndex(), 3);
  EXPECT_TRUE(read->IsModified());
  EXPECT_FALSE(CVuxWinDoc::IsTemplateChooserSuppressed());
  EXPECT_FALSE(frame->IsCommandRunning());
  read->SetModifiedFlag(false);
}

}  // namespace
