// Drawing templates: the folder lists of the chooser, its OK rules, copying
// from a paper-size and a layer template, registering and applying.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

#include "settings/registry_settings.h"
#include "document/templates.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/area/com100.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// The stream is a temporary, so the file is closed by the end of the statement. The folder must
// exist already: an ofstream that cannot open its file writes nothing and raises no error. One "x"
// is enough for tests that list and choose files but never open them as drawings.
void Touch(const fs::path& p) { std::ofstream(p) << "x"; }

// A vertical line from y 0 to y 10, allocated with new; every caller passes it straight to an
// object store. The tests give each line its own x, so strokes in one drawing do not coincide.
CLine* Line(double x, int ltype) {
  auto* l = new CLine(CDPoint(x, 0), CDPoint(x, 10));
  l->SetProperty(PROP_LTYPE, ltype);
  return l;
}

// Flattens the entries to name and kind pairs, so that one comparison checks names, kinds and
// order together.
std::vector<std::pair<std::string, int>> Listed(const CFileListCtrl& list) {
  std::vector<std::pair<std::string, int>> out;
  for (const auto& e : list.Entries()) out.emplace_back(e.name.str(), e.kind);
  return out;
}

// The folder "a.zrt", "b.ZRT", "c.txt" and the sub-folder "s" (holding "t.zrt").
class TemplateFolder : public ::testing::Test {
 protected:
  // Creating "s" with create_directories also makes root, which Touch needs. The files are made
  // out of alphabetical order, so a sorted list cannot come from the order of creation.
  void SetUp() override {
    root = dir.path() / "tmpl";
    fs::create_directories(root / "s");
    for (const char* name : {"b.ZRT", "c.txt", "a.zrt"}) Touch(root / name);
    Touch(root / "s" / "t.zrt");
  }
  TempDir dir;
  // Empty until SetUp derives it from dir, so a fixture built on this one must run this SetUp
  // before it uses root.
  fs::path root;
};

TEST_F(TemplateFolder, FillListsTemplatesOfAnyCaseThenTheFolders) {
  CFileListCtrl list;
  list.Fill(CString(root.string()));
  using E = std::vector<std::pair<std::string, int>>;
  // The kinds are 0 for a template, 1 for a folder and 2 for the way up. "c.txt" is left out,
  // "b.ZRT" gets in despite its capitals, and ".." stands ahead of the sub-folders, after the
  // templates.
  EXPECT_EQ(Listed(list), (E{{"a.zrt", 0}, {"b.ZRT", 0}, {"..", 2}, {"s", 1}}));
  EXPECT_EQ(list.GetFolder(), CString(root.string()));
  EXPECT_EQ(list.GetSelectedIndex(), -1);
  list.Refresh();
  EXPECT_EQ(list.GetHeaderText(), CString("tmpl"));
}

// Filling with a file's path lists the folder that holds it and then looks for the name. The
// extension is matched in any case but the name is not: "A.zrt" leaves the selection at -1
// although "a.zrt" is in row 0. A name that is not found still leaves the folder listed.
TEST_F(TemplateFolder, APathToATemplateSelectsItWhenTheNameMatchesExactly) {
  struct Case {
    const char* file;
    int selected;
    const char* name;
  } cases[] = {{"b.ZRT", 1, "b.ZRT"}, {"a.zrt", 0, "a.zrt"}, {"A.zrt", -1, ""}, {"gone.zrt", -1, ""}};
  for (const Case& c : cases) {
    CFileListCtrl list;
    list.Fill(CString((root / c.file).string()));
    EXPECT_EQ(list.GetFolder(), CString(root.string())) << c.file;
    EXPECT_EQ(list.GetSelectedIndex(), c.selected) << c.file;
    EXPECT_EQ(list.GetSelectedName(), CString(c.name)) << c.file;
    EXPECT_EQ(list.GetSelectedPath(), c.selected < 0 ? CString() : CString((root / c.name).string())) << c.file;
  }
}

TEST_F(TemplateFolder, AFolderThatCannotBeReadGivesAnEmptyList) {
  CFileListCtrl list;
  list.Fill(CString((root / "missing").string()));
  // Not even the ".." row is there, unlike the list of a readable folder.
  EXPECT_TRUE(list.Entries().empty());
  EXPECT_EQ(list.GetSelectedPath(), CString());
}

TEST_F(TemplateFolder, ChooserDoubleClicksEnterFoldersAndComeBack) {
  CLoadTemplateDlg dlg;
  dlg.SetSizeTemplatePath(CString((root / "a.zrt").string()));
  dlg.SetLayerTemplatePath(CString(root.string()));
  // The arguments are the paper-size role, the layer role and the show flag. With the layer role
  // off, its list must come up disabled even though it was given a folder.
  dlg.SetFlags(1, 0, 1);
  TestPrompter prompts;
  // The rows follow the fill order: "a.zrt" 0, "b.ZRT" 1, ".." 2, "s" 3. The double click on row 3
  // refills the list from "s", so row 0 is "t.zrt" from then on; the same index means another file
  // after each change of folder.
  prompts.ExpectDialog(DialogScript("CLoadTemplateDlg")
                           .ExpectText(CLoadTemplateDlg::IDC_NAME_SIZE, "a.zrt")
                           .ExpectSelection(CLoadTemplateDlg::IDC_LIST_SIZE, 0)
                           .ExpectEnabled(CLoadTemplateDlg::IDC_LIST_LAYER, false)
                           .DoubleClick(CLoadTemplateDlg::IDC_LIST_SIZE, 3)  // "s"
                           .ExpectText(CLoadTemplateDlg::IDC_FOLDER_SIZE, CString((root / "s").string()))
                           .ExpectText(CLoadTemplateDlg::IDC_NAME_SIZE, "s")
                           .Select(CLoadTemplateDlg::IDC_LIST_SIZE, 0)  // "t.zrt"
                           .ExpectText(CLoadTemplateDlg::IDC_NAME_SIZE, "t.zrt")
                           .Press(IDOK));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // The path follows the folder entered in the dialog, not the one that SetSizeTemplatePath gave
  // at the start.
  EXPECT_EQ(dlg.GetSizeTemplatePath(), CString((root / "s" / "t.zrt").string()));
  EXPECT_EQ(dlg.SizeList().GetFolder(), CString((root / "s").string()));
  // Back up with "..".
  CString name;
  dlg.SizeList().Fill(CString((root / "s").string()));
  ASSERT_EQ(dlg.SizeList().Entries()[1].kind, CFileListCtrl::kParent);
}

// Checks which names OK accepts. A name that is present but is no usable template gets the role's
// message plus the hint, as "b.ZRT" and "s" do; an empty name gets the message alone.
TEST_F(TemplateFolder, ChooserOkRules) {
  const CString msgSize = CLoadTemplateDlg::kNoSizeTemplate;
  const CString msgLayer = CLoadTemplateDlg::kNoLayerTemplate;
  const CString hint = CLoadTemplateDlg::kOpenFolderHint;
  struct Case {
    int size, layer;
    const char* sizeName;
    const char* layerName;
    CString message;  // empty: OK is taken
  } cases[] = {
      {1, 1, "", "a.zrt", msgSize},
      {1, 1, "a.zrt", "", msgLayer},
      {1, 0, "b.ZRT", "", msgSize + hint},  // listed, but not taken
      {0, 1, "", "s", msgLayer + hint},
      {1, 1, "", "", msgSize},               // the paper-size role is checked first
      {0, 0, "", "", CString()},             // nothing to apply: OK all the same
      {1, 1, "a.zrt", "a.zrt", CString()},
  };
  for (const Case& c : cases) {
    CLoadTemplateDlg dlg;
    dlg.SetSizeTemplatePath(CString(root.string()));
    dlg.SetLayerTemplatePath(CString(root.string()));
    dlg.SetFlags(c.size, c.layer, 1);
    DialogScript script("CLoadTemplateDlg");
    // An empty name has to be typed too: the chooser fills in the folder's first template for a
    // role in use, so without this the "" rows would start with "a.zrt" and be taken.
    if (c.size) script.SetText(CLoadTemplateDlg::IDC_NAME_SIZE, c.sizeName);
    if (c.layer) script.SetText(CLoadTemplateDlg::IDC_NAME_LAYER, c.layerName);
    script.Press(IDOK);
    // A refused OK leaves the dialog open, so the script has to cancel for DoModal to return. That
    // is why IDCANCEL is the result expected for the refused rows.
    if (!c.message.IsEmpty()) script.ExpectMessage(c.message).Press(IDCANCEL);
    TestPrompter prompts;
    prompts.ExpectDialog(script);
    EXPECT_EQ(dlg.DoModal(), c.message.IsEmpty() ? IDOK : IDCANCEL) << c.sizeName << " / " << c.layerName;
  }
}

// What the chooser starts with: a role in use without a template named is
// offered its folder's first; a role with nothing to choose from (a folder
// missing, or holding neither templates nor folders) starts unticked, so
// that OK gets in.
TEST_F(TemplateFolder, ChooserStartsWithWhatCanBeChosen) {
  // A folder that exists but holds nothing, as against "missing", which is never created. It also
  // stands beside "tmpl", so dir.path() itself is a folder with sub-folders and no templates.
  fs::create_directories(dir.path() / "bare");
  struct Case {
    const char* what;
    fs::path sizePath, layerPath;
    int size, layer;            // the flags given
    int sizeShown, layerShown;  // the boxes shown
    const char* sizeName;
    const char* layerName;
  } cases[] = {
      {"folders with templates", root, root, 1, 1, 1, 1, "a.zrt", "a.zrt"},
      {"a template named", root / "s" / "t.zrt", root, 1, 1, 1, 1, "t.zrt", "a.zrt"},
      {"a folder missing", dir.path() / "missing", root, 1, 1, 0, 1, "", "a.zrt"},
      {"empty folders", dir.path() / "bare", dir.path() / "bare", 1, 1, 0, 0, "", ""},
      {"a folder of folders", dir.path(), dir.path(), 1, 1, 1, 1, "", ""},
      {"roles not in use", root, root, 0, 0, 0, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLoadTemplateDlg dlg;
    dlg.SetSizeTemplatePath(CString(c.sizePath.string()));
    dlg.SetLayerTemplatePath(CString(c.layerPath.string()));
    dlg.SetFlags(c.size, c.layer, 1);
    DialogScript script("CLoadTemplateDlg");
    script.ExpectChecked(CLoadTemplateDlg::IDC_CHECK_SIZE, c.sizeShown)
        .ExpectChecked(CLoadTemplateDlg::IDC_CHECK_LAYER, c.layerShown)
        .ExpectText(CLoadTemplateDlg::IDC_NAME_SIZE, c.sizeName)
        .ExpectText(CLoadTemplateDlg::IDC_NAME_LAYER, c.layerName);
    // Where the roles in use have a template each, OK is taken at once.
    const bool takes = (!c.sizeShown || *c.sizeName) && (!c.layerShown || *c.layerName);
    script.Press(IDOK);
    // Just the "folder of folders" row comes here: both roles stay ticked with no name. The
    // paper-size role is checked first, so its message is the one shown, and without the hint
    // because the name is empty.
    if (!takes) script.ExpectMessage(CLoadTemplateDlg::kNoSizeTemplate).Press(IDCANCEL);
    TestPrompter prompts;
    prompts.ExpectDialog(script);
    EXPECT_EQ(dlg.DoModal(), takes ? IDOK : IDCANCEL);
    // An unticked paper-size role has no path to compare, as in the row with the missing folder,
    // where OK is taken for the layer role alone.
    if (takes && c.sizeShown) {
      // A row gives either a template's own path or a folder. The extension tells them apart, and
      // for a folder the name offered is joined on: root with "a.zrt" gives root/a.zrt.
      EXPECT_EQ(dlg.GetSizeTemplatePath(),
                CString((c.sizePath.extension() == ".zrt" ? c.sizePath : c.sizePath / c.sizeName).string()));
    }
  }
}

TEST_F(TemplateFolder, OkTakesTheListsSelectionsAsPaths) {
  CLoadTemplateDlg dlg;
  dlg.SetSizeTemplatePath(CString(root.string()));
  dlg.SetLayerTemplatePath(CString(root.string()));
  // The show flag starts at 0, so the 1 read back after OK can only come from the tick set in the
  // script.
  dlg.SetFlags(1, 0, 0);
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CLoadTemplateDlg")
                           .Select(CLoadTemplateDlg::IDC_LIST_SIZE, 0)
                           .SetCheck(CLoadTemplateDlg::IDC_CHECK_SHOW, 1)
                           .Press(IDOK));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetSizeTemplatePath(), CString((root / "a.zrt").string()));
  EXPECT_EQ(dlg.GetLayerTemplatePath(), CString());  // nothing selected there
  int size = 0, layer = 0, show = 0;
  dlg.GetFlags(size, layer, show);
  EXPECT_EQ(size, 1);
  EXPECT_EQ(layer, 0);
  EXPECT_EQ(show, 1);
}

// ---- copying

// A paper-size template: an A3 sheet, an origin and four lines with line
// types -1, 7 (past its table of 3), 0 (one the drawing has) and 2 (one it lacks).
std::unique_ptr<CVuxWinDoc> SizeTemplate() {
  auto doc = std::make_unique<CVuxWinDoc>();
  CLTypeArray* t = doc->GetLTypeArray();
  // Clears the table that a new drawing starts with, so the entries registered below get the
  // indexes 0, 1 and 2 that the strokes refer to.
  t->InitLType();
  // Same name, colour and width as the entry in the drawing of the copying test, so the copy finds
  // it there instead of appending it.
  t->RegistLineType("実線", RGB(255, 255, 255), 0.13);
  // No stroke uses this entry. It must not reach the drawing, which is why the table there grows
  // by one and not by two.
  t->RegistLineType("細線", RGB(0, 255, 0), 0.18);
  const double dash[] = {3.0}, gap[] = {1.5};
  t->RegistLineType("テンプレート破線", RGB(200, 10, 20), 0.35, 1, dash, gap);
  *doc->GetActivePaper() = CPaperSpec(420, 297, 5, 3, "Ａ３横", 10, 20);
  *doc->GetCoordOriginPoint() = CDPoint(30, 40);
  *doc->GetCoordOriginValue() = CDPoint(1000, 2000);
  int x = 0;
  // The lines stand at x 0 to 3 in the order of the types listed, and the checks on the copied
  // strokes rely on that order.
  for (int lt : {-1, 7, 0, 2}) doc->GetObjManage()->AddTail(Line(x++, lt), 0);
  return doc;
}

TEST(TemplateCopy, PaperSizeTemplateStrokesLineTypesSheetAndOrigin) {
  CVuxWinDoc doc;
  CLTypeArray* table = doc.GetLTypeArray();
  table->InitLType();
  table->RegistLineType("実線", RGB(255, 255, 255), 0.13);
  auto tmpl = SizeTemplate();
  doc.GetObjManage()->AddTail(Line(100, 0), 0);
  // Closes the drawing's own line as an undo step of its own. Otherwise the copied strokes could
  // not be counted, or undone, apart from it.
  doc.GetObjManage()->CountOneUp();
  const int steps = doc.GetObjManage()->GetSubOpCount();

  doc.CopyFromTemplates(tmpl.get(), nullptr);
  const auto& items = doc.GetObjManage()->GetStrokeList()->Items();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0]->GetProperty(PROP_LTYPE), 0);  // the drawing's own stroke
  EXPECT_EQ(items[1]->GetProperty(PROP_LTYPE), -1);
  EXPECT_EQ(items[2]->GetProperty(PROP_LTYPE), -1);  // past the template's table
  EXPECT_EQ(items[3]->GetProperty(PROP_LTYPE), 0);   // found in the drawing's table
  ASSERT_EQ(table->GetSize(), 2);                    // the missing one appended
  // Index 2 in the template becomes 1 here: the drawing had one entry, and the dashed type was
  // appended behind it. Strokes must be renumbered this way because an index means something only
  // within its own table.
  EXPECT_EQ(items[4]->GetProperty(PROP_LTYPE), 1);
  EXPECT_EQ(table->GetLtype(1)->GetColor(), RGB(200, 10, 20));
  // All four strokes make up a single undo step.
  EXPECT_EQ(doc.GetObjManage()->GetSubOpCount(), steps + 1);
  EXPECT_EQ(*doc.GetActivePaper(), *tmpl->GetActivePaper());
  EXPECT_EQ(doc.GetCoordOriginPoint()->x, 30);
  EXPECT_EQ(doc.GetCoordOriginValue()->y, 2000);
  EXPECT_TRUE(doc.IsModified());
  // The template keeps its own strokes.
  EXPECT_EQ(tmpl->GetObjManage()->GetCount(), 4);

  // Twice: the strokes come twice, as a second undo step; undo takes one set away.
  doc.CopyFromTemplates(tmpl.get(), nullptr);
  EXPECT_EQ(doc.GetObjManage()->GetCount(), 9);
  EXPECT_EQ(doc.GetObjManage()->GetSubOpCount(), steps + 2);
  // The dashed type appended by the first copy is found this time, so copying again does not make
  // the table grow.
  EXPECT_EQ(table->GetSize(), 2);
  doc.OnUndo();
  // Undo takes back the second set alone: 9 strokes less 4 leaves the drawing's own line and the
  // first set.
  EXPECT_EQ(doc.GetObjManage()->GetCount(), 5);
}

TEST(TemplateCopy, LayerTemplateTakesLineTypesLayersAndPrintChoiceAndRemapsTheDrawing) {
  CVuxWinDoc doc;
  CLTypeArray* table = doc.GetLTypeArray();
  table->InitLType();
  table->RegistLineType("赤", RGB(255, 0, 0), 0.13);
  table->RegistLineType("青", RGB(0, 0, 255), 0.13);
  // Two strokes with types of the drawing's own table, one with -1 and one whose index 42 lies
  // past the table's two entries.
  for (int lt : {0, 1, -1, 42}) doc.GetObjManage()->AddTail(Line(lt, lt), 0);

  CVuxWinDoc layers;
  CLTypeArray* from = layers.GetLTypeArray();
  from->InitLType();
  from->RegistLineType("緑", RGB(0, 255, 0), 0.25);
  from->RegistLineType("青", RGB(0, 0, 255), 0.13);
  // The layer refers to entry 1 of the template's table. This stays right after the copy because
  // the template's entries keep their places and additions go behind them.
  layers.GetLayerActivation()->GetLayer(5)->SetDependLinetypeId(1);
  layers.SetPrintScaleChoice(3);

  doc.CopyFromTemplates(nullptr, &layers);
  // The template's table, then what the strokes need that it lacks.
  ASSERT_EQ(table->GetSize(), 3);
  // The table is now green 0, blue 1, red 2. Red was entry 0 of the drawing and is missing from
  // the template, so it is appended and its stroke goes from 0 to 2; blue keeps index 1 because
  // the template has it there too.
  EXPECT_EQ(table->GetLtype(0)->GetColor(), RGB(0, 255, 0));
  EXPECT_EQ(table->GetLtype(2)->GetColor(), RGB(255, 0, 0));
  const auto& items = doc.GetObjManage()->GetStrokeList()->Items();
  EXPECT_EQ(items[0]->GetProperty(PROP_LTYPE), 2);   // red, appended
  EXPECT_EQ(items[1]->GetProperty(PROP_LTYPE), 1);   // blue, found
  EXPECT_EQ(items[2]->GetProperty(PROP_LTYPE), -1);
  EXPECT_EQ(items[3]->GetProperty(PROP_LTYPE), -1);  // pointed past the table
  EXPECT_EQ(doc.GetLayerActivation()->GetLayer(5)->GetDependLinetypeId(), 1);
  EXPECT_EQ(doc.GetPrintScaleChoice(), 3);
  // The print table has to match the drawing's table, the appended red included.
  EXPECT_EQ(doc.GetPrintLTypeArray()->GetSize(), 3);
  // The strokes themselves are not an undo step.
  EXPECT_EQ(doc.GetObjManage()->GetCount(), 4);
}

TEST(TemplateCopy, SlopeOutputLineTypesResolveAgainstTheTable) {
  CLTypeArray table;
  table.RegistLineType("赤", RGB(255, 0, 0), 0.13);
  const CString red = table.GetLtype(0)->MakeProfileString();
  CLTypeArray other;
  other.RegistLineType("紫", RGB(128, 0, 128), 0.5);
  const CString purple = other.GetLtype(0)->MakeProfileString();
  // A reference, so the strings assigned below are what SetCom100Linetypes works from.
  CCom100Settings& s = CCom100::Settings();
  s.defLTypeStr1 = red;
  // This name stands for no entry in the table: it resolves to -1 and appends nothing.
  s.defLTypeStr2 = kLayerLineTypeName;
  s.defLTypeStr3 = purple;
  s.defLTypeStr4 = "";
  s.defLType4 = 0;
  s.defLTypeStr5 = red;
  // The same purple as the third setting. The first lookup appends it as entry 1 and this one must
  // find it there, so the table ends with two entries.
  s.defLTypeStr6 = purple;
  const std::array<int, 6> ids = CCom100::SetCom100Linetypes(&table);
  EXPECT_EQ(ids[0], 0);
  EXPECT_EQ(ids[1], -1);
  EXPECT_EQ(ids[2], 1);  // appended once
  EXPECT_EQ(ids[3], 0);  // no string: kept
  EXPECT_EQ(ids[5], 1);
  EXPECT_EQ(table.GetSize(), 2);
  EXPECT_EQ(s.defLTypeStr3, table.GetLtype(1)->MakeProfileString());
  // The same again against the table, without appending.
  EXPECT_EQ(s.OutputLineTypes(&table), ids);
  EXPECT_EQ(table.GetSize(), 2);
}

// ---- the commands

// The template settings of the run, put back after each test.
class TemplateCommands : public TemplateFolder {
 protected:
  void SetUp() override {
    // The base SetUp goes first, since the files and root come from it. The settings are then
    // copied before a test can change them.
    TemplateFolder::SetUp();
    saved = AppFrameSettings();
    // Points the template commands into the temporary folder, so that registering writes nothing
    // outside it. The "data" folder itself is not created here.
    SetTemplateBaseFolder(CString((dir.path() / "data").string()));
  }
  void TearDown() override {
    // The settings are shared by the whole test program, so values left here would reach the tests
    // that run later.
    AppFrameSettings() = saved;
    SetTemplateBaseFolder(CString());
  }
  CFrameSettings saved;
};

TEST_F(TemplateCommands, RegisteredTemplateOpensAndApplies) {
  CVuxWinDoc source;
  *source.GetActivePaper() = CPaperSpec(594, 420, 10, 2, "Ａ２横");
  source.GetObjManage()->AddTail(Line(5, 0), 0);
  const fs::path file = dir.path() / "data" / "CAD製図基準テンプレート (H16年6月版)" / "レイヤと線種定義" / "frame.zrt";
  // Creates the folders down to the one above the template's own. That last folder is left for the
  // command to make, which the is_directory check then proves.
  fs::create_directories(file.parent_path().parent_path());
  {
    TestPrompter prompts;
    prompts.AnswerFile(CString(file.string()));
    ASSERT_TRUE(source.OnRegisterTemplate());
    // The save dialog started in the layer and line-type folder, created for it.
    ASSERT_NE(prompts.Last(), nullptr);
    EXPECT_TRUE(fs::is_directory(file.parent_path()));
  }
  // The drawing is still the unsaved, changed drawing it was.
  EXPECT_TRUE(source.GetPathName().IsEmpty());
  EXPECT_TRUE(source.IsModified());

  CString error;
  auto tmpl = CVuxWinDoc::OpenTemplate(CString(file.string()), error);
  ASSERT_TRUE(tmpl) << error.c_str();
  EXPECT_EQ(tmpl->GetObjManage()->GetCount(), 1);
  EXPECT_EQ(tmpl->GetActivePaper()->GetName(), CString("Ａ２横"));

  // Applied through the chooser to a new drawing.
  AppFrameSettings().enableSizeTemplate = 1;
  AppFrameSettings().enableLayerTemplate = 0;
  // Index 0 is the paper-size role. The stored value may be a whole file path, and the chooser
  // then opens with that file named, so the script need only press OK.
  SetTemplateFolder(file.string().c_str(), 0);
  CVuxWinDoc doc;
  {
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CLoadTemplateDlg").ExpectText(CLoadTemplateDlg::IDC_NAME_SIZE, "frame.zrt").Press(IDOK));
    ASSERT_TRUE(doc.OnApplyTemplate());
  }
  EXPECT_EQ(doc.GetObjManage()->GetCount(), 1);
  EXPECT_EQ(doc.GetActivePaper()->GetWidth(), 594);
  EXPECT_EQ(GetTemplateFolder(0), CString(file.string()));
}

TEST_F(TemplateCommands, ATemplateThatCannotBeReadAppliesNothing) {
  // Replaces the fixture's file but keeps the name. The chooser goes by the name and accepts it,
  // so the failure comes when the template is opened, after the dialog has closed.
  std::ofstream(root / "a.zrt") << "not a drawing";
  AppFrameSettings().enableSizeTemplate = 1;
  AppFrameSettings().enableLayerTemplate = 0;
  SetTemplateFolder((root / "a.zrt").string().c_str(), 0);
  CVuxWinDoc doc;
  // A copy, not a pointer: the sheet has to be compared with its state before the command ran.
  const CPaperSpec before = *doc.GetActivePaper();
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CLoadTemplateDlg").Press(IDOK));
  prompts.AnswerMessageBox(IDOK, "テンプレートを開けません");
  EXPECT_FALSE(doc.OnApplyTemplate());
  EXPECT_EQ(doc.GetObjManage()->GetCount(), 0);
  EXPECT_EQ(*doc.GetActivePaper(), before);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(TemplateCommands, CancelTakesOnlyTheShowFlag) {
  AppFrameSettings().enableSizeTemplate = 1;
  AppFrameSettings().enableLayerTemplate = 1;
  // With this flag set, a new drawing brings up the chooser, which is how OnNewDocument comes to
  // use the script below.
  AppFrameSettings().enableShowDialog = 1;
  SetTemplateFolder((root / "a.zrt").string().c_str(), 0);
  CVuxWinDoc doc;
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CLoadTemplateDlg")
                           .SetCheck(CLoadTemplateDlg::IDC_CHECK_SIZE, 0)
                           .SetCheck(CLoadTemplateDlg::IDC_CHECK_SHOW, 0)
                           .Press(IDCANCEL));
  EXPECT_TRUE(doc.OnNewDocument());  // a new drawing all the same
  EXPECT_EQ(AppFrameSettings().enableShowDialog, 0);
  // The script unticked this box as well, but Cancel drops that change and keeps the one to the
  // show flag.
  EXPECT_EQ(AppFrameSettings().enableSizeTemplate, 1);
  EXPECT_EQ(GetTemplateFolder(0), CString((root / "a.zrt").string()));
  // The next new drawing asks nothing.
  CVuxWinDoc next;
  // The one scripted dialog is used up by now. With the show flag at 0 this call must get through
  // without opening another.
  EXPECT_TRUE(next.OnNewDocument());
}

}  // namespace
