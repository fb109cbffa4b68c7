// Command 142 (base maps from GML) driven as a user does: choose it, fill the
// dialog (files or a folder, zone, scale), then look at the store's strokes
// in paper coordinates, the document's origin, the undo record and the
// messages.  The folder scan and the dialog's lists on their own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "commands/map/com142dlg.h"
#include "commands/map/gmlfolder.h"
#include "commands/vuxsub4.h"
#include "interfaces/vuxsub2/mapdata/planezone.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/support/fake_view.h"
#include "tests/support/temp_dir.h"

using testsupport::CommandBench;
using testsupport::TempDir;
using testsupport::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Checks the import of GML base maps from the folder scan up to strokes on paper. Road builds a
// minimal file with one road edge whose position list is latitude and longitude in turn, and the
// fixture writes such files into a temporary folder. An import test queues the dialog script
// first, since choosing command 142 opens the dialog, then pumps and inspects the strokes, origin,
// undo record and prompts. Zone, scale and folder live in static members of the dialog, so they
// carry over from one run to the next.
std::string Road(const std::string& posList) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<Dataset xmlns=\"http://fgd.gsi.go.jp/spec/2008/FGD_GMLSchema\" "
         "xmlns:gml=\"http://www.opengis.net/gml/3.2\" gml:id=\"D\">\n"
         "<RdEdg gml:id=\"K1\"><loc><gml:Curve gml:id=\"K1-c\" srsName=\"fguuid:jgd2011.bl\"><gml:segments>"
         "<gml:LineStringSegment><gml:posList>" +
         posList + "</gml:posList></gml:LineStringSegment></gml:segments></gml:Curve></loc></RdEdg>\n</Dataset>\n";
}

TEST(GmlFolder, FilesFirstThenSubfoldersDepthFirstWithoutElevationModels) {
  TempDir dir("gmlfolder");
  const fs::path d = dir.path();
  fs::create_directories(d / "sub" / "deeper");
  fs::create_directories(d / "x-DEM");
  // Four of these names must be found. The extension matches in any case, while "-DEM" excludes a
  // file by its own name and d.xml through its folder's name.
  for (const char* name : {"a.xml", "a-DEM.xml", "B.XML", "notes.txt", "sub/b.xml", "sub/deeper/c.Xml", "x-DEM/d.xml"})
    ASSERT_TRUE(WriteBytes((d / name).string(), "<x/>"));
  fs::create_directory_symlink(d, d / "sub" / "loop");  // a loop back to the top
  // The working directory belongs to the whole process, so the scan must leave it as it was.
  const std::string cwd = fs::current_path().string();
  const std::vector<CString> found = ScanGmlFolder(CString(d.string().c_str()));
  EXPECT_EQ(fs::current_path().string(), cwd);
  // a.xml comes before B.XML, so the order ignores case; a plain byte comparison would put the
  // capital first.
  const std::vector<std::string> expected = {(d / "a.xml").string(), (d / "B.XML").string(),
                                             (d / "sub" / "b.xml").string(), (d / "sub" / "deeper" / "c.Xml").string()};
  ASSERT_EQ(found.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(std::string(found[i].c_str()), expected[i]);
  EXPECT_TRUE(ScanGmlFolder(CString((d / "missing").string().c_str())).empty());
}

TEST(GmlFolder, ScaleTextsGiveTheirDenominators) {
  struct Case {
    const char* text;
    double value;
  };
  // The comma is a thousands separator, so "25,000" gives 25000. Empty, non-numeric, zero and
  // negative texts all give 0, which therefore means that there is no usable scale.
  for (const Case& c : {Case{"25,000", 25000}, Case{"500", 500}, Case{"1,000", 1000}, Case{"500,000", 500000},
                        Case{"", 0}, Case{"abc", 0}, Case{"0", 0}, Case{"-5", 0}}) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(ScaleFromText(c.text), c.value);
  }
  for (int i = 0; i < CCom142Dlg::SCALE_COUNT; ++i) EXPECT_GT(ScaleFromText(CCom142Dlg::ScaleText(i)), 0.0);
}

TEST(GmlFolder, ZoneListHasTheNineteenZonesInOrder) {
  // The index counts from zero, so zone number n stands at n - 1: index 2 is zone 3 and index 18
  // is zone 19.
  EXPECT_STREQ(CCom142Dlg::ZoneText(2), " 3 (III) 山口県　島根県　広島県");
  EXPECT_STREQ(CCom142Dlg::ZoneText(3), " 4 (IV)  香川県　愛媛県　徳島県　高知県");
  EXPECT_EQ(std::string(CCom142Dlg::ZoneText(18)).substr(0, 9), "19 (XIX) ");
  EXPECT_EQ(CCom142Dlg::ZoneText(19), nullptr);
  EXPECT_EQ(CCom142Dlg::ZoneText(-1), nullptr);
}

class Com142 : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachVuxsub4();
    // These statics outlive a test. Without the reset, a zone or scale kept from an earlier test
    // would suppress the prompts expected from a fresh dialog.
    CCom142Dlg::s_nZone = -1;
    CCom142Dlg::s_nScale = -1;
    CCom142Dlg::s_strFolder.Empty();
    // originPoint is the place on paper where the real coordinates originValue lie. An import
    // replaces originValue, so these numbers also show when one has left it alone.
    bench.view.originPoint = CDPoint(10, 20);
    bench.view.originValue = CDPoint(1, 2);
    fs::create_directories(dir.path() / "maps" / "sub");
    // Zone IX: its origin lies at 36°N 139°50'E.
    WriteBytes(dir / "maps/a.xml", Road("36.0 139.833333333333333 36.01 139.833333333333333"));
    // The scan must skip this file by name; if it were read, its content would make the import
    // fail.
    WriteBytes(dir / "maps/a-DEM.xml", "not even XML");
    WriteBytes(dir / "maps/sub/b.xml", Road("35.99 139.82 35.99 139.83"));
  }
  CommandBench bench;
  TestPrompter prompts;
  TempDir dir{"com142"};
};

TEST_F(Com142, FolderZoneAndScaleImportIntoPaperCoordinatesAsOneStep) {
  const CString folder((dir / "maps").c_str());
  // Each OK reports one missing entry, first the scale, then the zone, then the files, so the
  // script supplies them in that order. The folder counts as two files because a-DEM.xml is left
  // out.
  prompts.ExpectDialog(
      DialogScript("CCom142Dlg")
          .ExpectText(CCom142Dlg::IDC_ZONETEXT, "平面直角座標系を選択してください...")
          .ExpectText(CCom142Dlg::IDC_STATUS, "xmlファイルまたはフォルダを選択してください。")
          .Press(IDOK)
          .ExpectMessage("縮尺を選択してください")
          .Select(CCom142Dlg::IDC_SCALE, 5)  // "25,000"
          .Press(IDOK)
          .ExpectMessage("平面直角座標系を選択してください")
          .Select(CCom142Dlg::IDC_ZONE, 8)
          .ExpectText(CCom142Dlg::IDC_ZONETEXT, CCom142Dlg::ZoneText(8))
          .Press(IDOK)
          .ExpectMessage("xmlファイルまたはフォルダを選択してください。")
          .Press(CCom142Dlg::IDC_SELFOLDER)
          .ExpectFile(folder)
          .ExpectText(CCom142Dlg::IDC_STATUS, " 2個のxmlファイルを変換予約しました...")
          .Press(IDOK));
  bench.Choose(142);
  bench.Pump();
  const PromptRecord* browse = nullptr;
  // Ends with the last file dialog shown, which here is the folder chooser.
  for (const PromptRecord& r : prompts.Shown())
    if (r.kind == PromptRecord::Kind::FileDialog) browse = &r;
  ASSERT_NE(browse, nullptr);
  EXPECT_TRUE(browse->file.folder);
  EXPECT_EQ(browse->file.title, CString("GXML(xml)データが入ったフォルダを選択してください"));

  ASSERT_EQ(bench.view.StrokeCount(), 2);
  // The origin value is the data's lower-left corner in whole metres; the
  // strokes stand where the document's transform puts those real points.
  CPlaneZoneProjection proj(GeodeticDatum::JGD2011, 8);
  double e = 0, n = 0;
  // This is the first point of b.xml, the westernmost of the data and on its southern edge, so it
  // gives the lower-left corner. Both values are negative, and floor takes them further south-west
  // rather than towards zero.
  proj.Forward(35.99, 139.82, e, n);
  EXPECT_DOUBLE_EQ(bench.view.originValue.x, std::floor(e));
  EXPECT_DOUBLE_EQ(bench.view.originValue.y, std::floor(n));
  CLine* road = bench.view.LineAt(0);
  ASSERT_NE(road, nullptr);
  // The road in a.xml starts at the zone's origin, so its real coordinates are (0, 0). The factor
  // 1000 / 25000 turns metres into paper millimetres: 1000 m become 40 mm, counted from
  // originPoint.
  EXPECT_NEAR(road->GetPt(0)->x, 10.0 + (0.0 - bench.view.originValue.x) * 1000.0 / 25000.0, 1e-6);
  EXPECT_NEAR(road->GetPt(0)->y, 20.0 + (0.0 - bench.view.originValue.y) * 1000.0 / 25000.0, 1e-6);
  CLine* second = bench.view.LineAt(1);
  EXPECT_NEAR(second->GetPt(0)->x, 10.0 + (e - bench.view.originValue.x) * 1000.0 / 25000.0, 1e-6);
  EXPECT_EQ(road->GetProperty(PROP_SCALE), 25000);

  EXPECT_EQ(bench.view.Store().GetSubOpCount(), 1);
  EXPECT_NE(std::find(bench.view.sentCommands.begin(), bench.view.sentCommands.end(), UINT(ID_UPDATE_SCALELIST)),
            bench.view.sentCommands.end());
  EXPECT_GT(bench.frame.layerDlgRefreshes, 0);
  EXPECT_GT(bench.view.invalidations, 0);
  EXPECT_EQ(bench.frame.command, 0);
  EXPECT_GT(prompts.ProgressCalls(), 0);
  EXPECT_TRUE(prompts.ProgressClosed());
  // A single undo must remove both strokes, since the two files were imported as one step.
  bench.view.Store().OnUndo();
  EXPECT_EQ(bench.view.StrokeCount(), 0);

  // Zone, scale and folder are remembered for the next import.
  prompts.ExpectDialog(DialogScript("CCom142Dlg")
                           .ExpectSelection(CCom142Dlg::IDC_ZONE, 8)
                           .ExpectSelection(CCom142Dlg::IDC_SCALE, 5)
                           .Close());
  // This run is closed without an import, so the stroke count stays at the 0 left by the undo.
  bench.Choose(142);
  bench.Pump();
  EXPECT_EQ(CCom142Dlg::s_strFolder, folder);
  EXPECT_EQ(bench.view.StrokeCount(), 0);
  EXPECT_EQ(bench.frame.command, 0);
}

TEST_F(Com142, ChosenFilesAreTakenInTheDialogsOrder) {
  // The chooser returns several paths joined by line feeds. b.xml is put first, the reverse of the
  // folder scan's order, so a sorted result would be noticed.
  const CString files = CString((dir / "maps/sub/b.xml").c_str()) + CString("\n") + CString((dir / "maps/a.xml").c_str());
  prompts.ExpectDialog(DialogScript("CCom142Dlg")
                           .Select(CCom142Dlg::IDC_SCALE, 0)
                           .Select(CCom142Dlg::IDC_ZONE, 8)
                           .Press(CCom142Dlg::IDC_SELFILES)
                           .ExpectFile(files)
                           .ExpectText(CCom142Dlg::IDC_STATUS, " 2個のxmlファイルを変換予約しました...")
                           .Press(IDOK));
  bench.Choose(142);
  bench.Pump();
  // Record 0 is the command's own dialog, and the file chooser opened from it follows.
  const PromptRecord& chooser = prompts.Shown()[1];
  EXPECT_TRUE(chooser.file.multiple);
  EXPECT_EQ(chooser.file.filter, CString("GMLﾌｧｲﾙ (*.xml)|*.xml|全てのﾌｧｲﾙ (*.*)|*.*||"));
  EXPECT_EQ(chooser.file.defaultExt, CString("xml"));
  ASSERT_EQ(bench.view.StrokeCount(), 2);
  EXPECT_EQ(bench.view.LineAt(0)->GetProperty(PROP_SCALE), 500);
  // b.xml lies at latitude 35.99 and a.xml starts at 36.0, so the smaller y identifies b.xml as
  // the first stroke.
  EXPECT_LT(bench.view.LineAt(0)->GetPt(0)->y, bench.view.LineAt(1)->GetPt(0)->y);  // b.xml (south) first
}

TEST_F(Com142, AFailedImportSaysWhyAndAddsNothing) {
  // Three numbers leave the last latitude without a longitude. Road puts the position list on the
  // third line of the file, which is the line the message must name.
  WriteBytes(dir / "maps/sub/b.xml", Road("35.99 139.82 35.99"));
  prompts.ExpectDialog(DialogScript("CCom142Dlg")
                           .Select(CCom142Dlg::IDC_SCALE, 1)
                           .Select(CCom142Dlg::IDC_ZONE, 8)
                           .Press(CCom142Dlg::IDC_SELFOLDER)
                           .ExpectFile(CString((dir / "maps").c_str()))
                           .Press(IDOK));
  prompts.AnswerMessageBox(IDOK, "GML を読み込めませんでした。");
  const CDPoint before = bench.view.originValue;
  bench.Choose(142);
  bench.Pump();
  EXPECT_NE(prompts.Last()->text.Find("b.xml の 3 行目"), -1) << prompts.Last()->text.c_str();
  // a.xml is valid and comes before b.xml in the folder, so a count of zero shows that strokes
  // from files already read are not kept either.
  EXPECT_EQ(bench.view.StrokeCount(), 0);
  EXPECT_EQ(bench.view.Store().GetSubOpCount(), 0);
  EXPECT_DOUBLE_EQ(bench.view.originValue.x, before.x);
  EXPECT_EQ(bench.frame.command, 0);
}

TEST_F(Com142, ACancelledImportAddsNothingQuietly) {
  // Must be set before the command is chosen, because the import runs and asks about cancelling
  // while the command is being handled.
  prompts.CancelProgressAfter(0);
  prompts.ExpectDialog(DialogScript("CCom142Dlg")
                           .Select(CCom142Dlg::IDC_SCALE, 1)
                           .Select(CCom142Dlg::IDC_ZONE, 8)
                           .Press(CCom142Dlg::IDC_SELFOLDER)
                           .ExpectFile(CString((dir / "maps").c_str()))
                           .Press(IDOK));
  bench.Choose(142);
  bench.Pump();
  EXPECT_EQ(bench.view.StrokeCount(), 0);
  EXPECT_TRUE(prompts.ProgressClosed());
  // A cancel is the user's own choice, so unlike a failed import it must not bring up a message
  // box.
  for (const PromptRecord& r : prompts.Shown()) EXPECT_NE(r.kind, PromptRecord::Kind::MessageBox);
  EXPECT_EQ(bench.frame.command, 0);
}

}  // namespace
