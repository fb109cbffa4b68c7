// The DXF export as a user runs it (menu item 32814): the layer-name check,
// the save dialog with its versions and name rules, the scale dialog, and
// the written file read back by ezdxf and printed by LibreCAD.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/vuxwindoc.h"
#include "exchange/dxf/dxfexport.h"
#include "exchange/dxf/writedxfdlg.h"
#include "exchange/exchangerun.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/image.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/exchange/ezdxf_reader.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ExpectNumbers;
using testsupport::Hex;
using testsupport::ReadBack;
using testsupport::ReadBytes;
using testsupport::ReadWithEzdxf;
using testsupport::TempDir;
using testsupport::WriteBytes;

constexpr UINT kExportItem = 32814;
constexpr const char* kDwgRefused = "DWG形式の書込みには対応していません。\nDXF形式で保存してください。";

class Host : public IExchangeHost {
 public:
  void CommandState(int running) override { events.push_back(running ? "busy" : "idle"); }
  CVuxWinDoc* ActiveDocument() override { return active; }
  CVuxWinDoc* NewDocument() override { return nullptr; }
  void CloseDocument(CVuxWinDoc&) override {}
  void DocumentRead(CVuxWinDoc&) override {}
  CVuxWinDoc* active = nullptr;
  std::vector<std::string> events;
};

class DxfExport : public ::testing::Test {
 protected:
  void SetUp() override { host.active = &doc; }

  void Name(int layer, const char* exportName) { doc.GetLayerActivation()->GetLayer(layer)->SetExportName(exportName); }
  // A stroke on a layer, drawn with the layer's line type.
  CStroke* Put(CStroke* s, int layer, int ltype = -1) {
    s->SetProperty(PROP_LAYER, layer);
    s->SetProperty(PROP_LTYPE, ltype);
    doc.GetObjManage()->AddTail(s, 0);
    return s;
  }
  void PutLine(int layer, CDPoint a, CDPoint b) { Put(new CLine(a, b), layer); }

  // The scale dialog answered with `scale`.
  static DialogScript Scale(const char* scale) {
    return DialogScript("CWriteDxfDlg").SetText(CWriteDxfDlg::IDC_SCALE, scale).Press(IDOK);
  }

  TempDir dir{"zorek5-dxf-export"};
  CVuxWinDoc doc;
  Host host;
};

// Only layers that hold strokes are checked, names compared without their
// blanks; the first offending stroke in list order names its layer.
TEST_F(DxfExport, LayerNamesAreCheckedBeforeTheFileDialog) {
  struct Case {
    const char* names[3];
    std::vector<int> strokeLayers;
    const char* message;  // null: the check passes and the file dialog opens
  } cases[] = {
      {{"道路", "", "道路"},
       {0, 2},
       "レイヤ名が重複しているため出力できません。\nレイヤ名を変更してください。\n\nレイヤNo.3 '道路'"},
      {{"道路", "", "道路"},
       {2, 0},
       "レイヤ名が重複しているため出力できません。\nレイヤ名を変更してください。\n\nレイヤNo.1 '道路'"},
      {{"A", "  ", "B"}, {0, 2}, nullptr},
      {{" A ", "A", "B"},
       {0, 1},
       "レイヤ名が重複しているため出力できません。\nレイヤ名を変更してください。\n\nレイヤNo.2 'A'"},
      {{"a", "A", "B"},
       {1, 0},
       "レイヤ名が重複しているため出力できません。\nレイヤ名を変更してください。\n\nレイヤNo.1 'a'"},
      {{"A", "  ", "B"}, {0, 1}, "レイヤ番号 2 にレイヤ名がありません"},
      {{"A", "x:y", "B"}, {0, 1}, "レイヤ番号 2 のレイヤ名 'x:y' にはDXFで使えない文字があります"},
      {{"A<", "", "B"}, {0}, "レイヤ番号 1 のレイヤ名 'A<' にはDXFで使えない文字があります"},
  };
  for (const Case& c : cases) {
    CVuxWinDoc fresh;
    host.active = &fresh;
    for (int i = 0; i < 3; ++i) fresh.GetLayerActivation()->GetLayer(i)->SetExportName(c.names[i]);
    for (int layer : c.strokeLayers) {
      auto* s = new CLine(CDPoint(0, 0), CDPoint(1, 1));
      s->SetProperty(PROP_LAYER, layer);
      fresh.GetObjManage()->AddTail(s, 0);
    }
    TestPrompter prompts;
    if (c.message)
      prompts.AnswerMessageBox(IDOK, c.message);
    else
      prompts.CancelFile();
    host.events.clear();
    RunExchangeItem(kExportItem, host);
    ASSERT_EQ(prompts.Shown().size(), 1u) << c.names[0];
    if (c.message) {
      EXPECT_EQ(prompts.Shown()[0].text, CString(c.message));
    }
    EXPECT_EQ(host.events, (std::vector<std::string>{"busy", "idle"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

// The save dialog offers the six versions and all files; a ".dwg" name is
// refused and the dialog opens again; the scale dialog refuses what is no
// scale and stays open; the file gets ".dxf" when its own name lacks it.
TEST_F(DxfExport, FileDialogNamesAndScale) {
  Name(0, "図");
  PutLine(0, CDPoint(12.5, 40), CDPoint(0, 0));
  std::filesystem::create_directory(dir / "x.dwg");
  struct Case {
    std::string typed;
    int filter;
    std::string written;  // empty: refused as DWG
    const char* version;
  } cases[] = {
      {"plan.DWG", 1, "", nullptr},
      {"plan.dwg", 7, "", nullptr},
      {"plan", 5, "plan.dxf", "AC1015"},
      {"x.dwg/plan", 3, "x.dwg/plan.dxf", "AC1021"},
      {"plan2.Dxf", 6, "plan2.Dxf", "AC1012"},
      {"all", 7, "all.dxf", "AC1027"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TestPrompter prompts;
    prompts.AnswerFile((dir / c.typed).c_str(), c.filter);
    if (c.written.empty()) {
      prompts.AnswerMessageBox(IDOK, kDwgRefused).CancelFile();
    } else {
      prompts.ExpectDialog(DialogScript("CWriteDxfDlg")
                               .ExpectText(CWriteDxfDlg::IDC_SCALE, "1:100")
                               .SetText(CWriteDxfDlg::IDC_SCALE, "1:0")
                               .Press(IDOK)
                               .ExpectMessage("「1:0」 この縮尺は指定できません。")
                               .ExpectOpen()
                               .SetText(CWriteDxfDlg::IDC_SCALE, "1:250")
                               .Press(IDOK));
    }
    RunExchangeItem(kExportItem, host);
    const FileDialogRequest& asked = prompts.Shown().at(0).file;
    EXPECT_FALSE(asked.open);
    EXPECT_EQ(asked.filter, CString(dxf::kExportFilter));
    if (c.written.empty()) {
      EXPECT_EQ(prompts.Shown().at(1).text, CString(kDwgRefused));
      EXPECT_EQ(prompts.Shown().at(2).kind, PromptRecord::Kind::FileDialog);  // open again
      continue;
    }
    ReadBack r = ReadWithEzdxf(dir, dir / c.written);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.Get("acadver"), c.version);
    // Paper (12.5, 40) at 1:250 in millimetres.
    ExpectNumbers("line", r.Get("entity").substr(std::string("LINE 図 BYLAYER 256 ").size()), {3125, 10000, 0, 0});
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "plan.DWG"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "x.dwg"));
}

// Cancel in the scale dialog writes nothing; the operation ends.
TEST_F(DxfExport, CancelInTheScaleDialogWritesNothing) {
  Name(0, "A");
  PutLine(0, CDPoint(0, 0), CDPoint(1, 1));
  TestPrompter prompts;
  prompts.AnswerFile((dir / "plan").c_str(), 1)
      .ExpectDialog(DialogScript("CWriteDxfDlg").SetText(CWriteDxfDlg::IDC_SCALE, "1:300").Press(IDCANCEL));
  RunExchangeItem(kExportItem, host);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_EQ(host.events, (std::vector<std::string>{"busy", "idle"}));
}

// A write that cannot finish says why and leaves what was there: a folder
// where the file should go, a read-only file.
TEST_F(DxfExport, AFailedWriteKeepsTheOldFile) {
  Name(0, "A");
  PutLine(0, CDPoint(0, 0), CDPoint(1, 1));
  std::filesystem::create_directory(dir / "folder.dxf");
  WriteBytes(dir / "kept.dxf", "old bytes");
  ::chmod((dir / "kept.dxf").c_str(), 0444);
  for (const char* target : {"folder.dxf", "kept.dxf"}) {
    SCOPED_TRACE(target);
    TestPrompter prompts;
    prompts.AnswerFile((dir / target).c_str(), 1)
        .AnswerMessageBox(IDYES, "上書きしますか")
        .ExpectDialog(Scale("1:100"))
        .AnswerMessageBox(IDOK, "保存に失敗しました: ");
    RunExchangeItem(kExportItem, host);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.dxf"));
  EXPECT_EQ(ReadBytes(dir / "kept.dxf"), "old bytes");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "no temporary file behind";
}

// One drawing with every kind of stroke.
void FillFixture(CVuxWinDoc& doc) {
  CLayerActivation& layers = *doc.GetLayerActivation();
  layers.GetLayer(0)->SetExportName("道路");
  layers.GetLayer(1)->SetExportName("隠し");
  layers.GetLayer(1)->SetVisible(0);
  layers.GetLayer(2)->SetExportName("部品");
  auto put = [&](CStroke* s, int layer, int ltype = -1) {
    s->SetProperty(PROP_LAYER, layer);
    s->SetProperty(PROP_LTYPE, ltype);
    doc.GetObjManage()->AddTail(s, 0);
  };
  put(new CLine(CDPoint(12.5, 40), CDPoint(0, 0)), 0);
  put(new CLine({CDPoint(0, 0), CDPoint(40, 0), CDPoint(40, 20), CDPoint(0, 20), CDPoint(0, 0)}), 1, 1);
  put(new CArc(CDPoint(10, 10), 5), 0);
  put(new CArc(CDPoint(20, 10), 4, CArc::ARC, 0.5, 2.0), 0);
  put(new CEllipse(CDPoint(30, 10), 0.3, 0, 0, 0, 6, 3), 0);
  put(new CSpline({CDPoint(0, 30), CDPoint(10, 35), CDPoint(20, 30), CDPoint(30, 36)}), 0);
  put(new CText("表示ソ①", CDPoint(5, 50), 3, 3, 0, 0), 0);
  put(new CText("ñ", CDPoint(25, 50), 3, 3, 0, 0), 0);
  auto* hatch = new CHatch;
  CLine outline({CDPoint(50, 0), CDPoint(60, 0), CDPoint(60, 10), CDPoint(50, 10), CDPoint(50, 0)});
  EXPECT_TRUE(hatch->Create(&outline, "_NORMAL_CROSS", 45, 2, 0));
  put(hatch, 0);
  put(new CSizeLine(CDPoint(0, -10), CDPoint(40, -10)), 0);
  CStrokeList inside;  // the part takes its strokes over
  inside.AddTail(new CLine(CDPoint(0, 0), CDPoint(5, 5)));
  inside.AddTail(new CArc(CDPoint(0, 0), 2));
  auto* part = new CBlock("ポンプ", &inside);
  part->SetInsertPoint(CDPoint(70, 30));
  put(part, 2);
  put(new CPointMark(CDPoint(80, 5), 7, 10), 0);
  // A picture of one red pixel, from the file "site.bmp".
  std::string bmp = "BM";
  auto u32 = [&bmp](uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp += char((v >> (8 * i)) & 0xFF);
  };
  u32(58), u32(0), u32(54), u32(40), u32(1), u32(1), u32(0x180001), u32(0), u32(4), u32(2835), u32(2835), u32(0),
      u32(0), u32(0x00FF0000);
  auto* picture = new CImageObject;
  EXPECT_TRUE(picture->GetDib().SetBytes(bmp));
  picture->SetFilePath("site.bmp");
  picture->SetLeftBottom(CDPoint(90, 0));
  picture->SetRightTop(CDPoint(100, 8));
  put(picture, 0);
}

// The fixture in each of the six versions, as the menu item writes it:
// ezdxf audits it clean and reads back the version, the entities of every
// kind, the hidden layer, the line types, the texts and a point at its place.
TEST_F(DxfExport, EveryVersionReadsBackThroughEzdxf) {
  FillFixture(doc);
  for (int filter = 1; filter <= 6; ++filter) {
    const std::string file = dir / ("v" + std::to_string(filter) + ".dxf");
    TestPrompter prompts;
    prompts.AnswerFile(file.c_str(), filter).ExpectDialog(Scale("1:100"));
    RunExchangeItem(kExportItem, host);
    const char* version = dxf::VersionCode(dxf::VersionOfFilter(filter));
    SCOPED_TRACE(version);
    ReadBack r = ReadWithEzdxf(dir, file);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.Get("audit"), "0 0") << r.output;
    EXPECT_EQ(r.Get("acadver"), version);
    const bool r13 = filter == 6;
    for (const char* kind : {"ARC 1", "CIRCLE 1", "DIMENSION 1", "ELLIPSE 1", "HATCH 1", "INSERT 1", "LINE 1",
                             "POINT 1", "SPLINE 1", "TEXT 2"})
      EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), std::string("count ") + kind), r.lines.end()) << kind << "\n"
                                                                                                        << r.output;
    // The outline and the hatch's edge; R13 has the picture's frame instead
    // of the picture.
    EXPECT_EQ(r.Get(r13 ? "count POLYLINE" : "count LWPOLYLINE"), r13 ? "3" : "2") << r.output;
    EXPECT_EQ(r.Get("count IMAGE"), r13 ? "" : "1") << r.output;
    if (!r13) {
      // One pixel across 10 × 8 mm of paper at 1:100.
      EXPECT_EQ(r.Get("image"), "site.bmp 1.0 1.0 1000.0 800.0") << r.output;
    }
    // The part's block and the dimension's anonymous one (ezdxf adds its
    // arrow blocks "_…" to an R13 file it reads).
    std::vector<std::string> blocks = r.All("block");
    std::erase_if(blocks, [](const std::string& b) { return b.rfind("_", 0) == 0; });
    std::sort(blocks.begin(), blocks.end());
    EXPECT_EQ(blocks, (std::vector<std::string>{"*D1", "ポンプ_1"})) << r.output;
    const std::vector<std::string> layers = r.All("layer");
    EXPECT_NE(
        std::find_if(layers.begin(), layers.end(), [](const std::string& l) { return l.rfind("隠し True ", 0) == 0; }),
        layers.end())
        << r.output;
    EXPECT_EQ(r.All("layerplot").size(), layers.size());
    // R13 has no plot flag: off is all it says.
    EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), r13 ? "layerplot 隠し 1" : "layerplot 隠し 0"), r.lines.end())
        << r.output;
    EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "layerplot 道路 1"), r.lines.end()) << r.output;
    std::string dashdot;
    for (const auto& l : r.All("ltype"))
      if (l.rfind("DASHDOT ", 0) == 0) dashdot = l.substr(8);
    ExpectNumbers("DASHDOT", dashdot, {50.4, 31.5, -6.3, 6.3, -6.3});
    const std::vector<std::string> texts = r.All("text");
    EXPECT_NE(std::find(texts.begin(), texts.end(), Hex("表示ソ①")), texts.end()) << r.output;
    EXPECT_NE(std::find(texts.begin(), texts.end(), Hex("ñ")), texts.end()) << r.output;
    // Origin (0, 0), 1:100, millimetres: paper (12.5, 40) is (1250, 4000).
    ExpectNumbers("line", r.Get("entity").substr(std::string("LINE 道路 BYLAYER 256 ").size()), {1250, 4000, 0, 0});
  }
}

// In metres the same point is (1.25, 4), and $INSUNITS says so.
TEST_F(DxfExport, MetresAsTheDrawingsImportChose) {
  Name(0, "A");
  PutLine(0, CDPoint(12.5, 40), CDPoint(0, 0));
  doc.SetDxfUnitFactor(1000);
  CVuxWinDoc other;  // another drawing keeps millimetres
  EXPECT_EQ(other.GetDxfUnitFactor(), 1.0);
  const std::string file = dir / "m.dxf";
  TestPrompter prompts;
  prompts.AnswerFile(file.c_str(), 2).ExpectDialog(Scale("1:100"));
  RunExchangeItem(kExportItem, host);
  ReadBack r = ReadWithEzdxf(dir, file);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.Get("insunits"), "6");
  ExpectNumbers("line", r.Get("entity").substr(std::string("LINE A BYLAYER 256 ").size()), {1.25, 4, 0, 0});
}

// The colour setting BlackRev chooses which of a line type's two colours a
// layer and a stroke go out in: the one for a light background (0) or the
// one for a dark background (1, the default).
TEST_F(DxfExport, ColoursFollowBlackRev) {
  CLineType2* lt = doc.GetLTypeArray()->GetLtype(0);
  ASSERT_NE(lt, nullptr);
  lt->SetColor(RGB(255, 0, 0));   // DXF colour 1
  lt->SetColor2(RGB(0, 0, 255));  // DXF colour 5
  doc.GetLayerActivation()->GetLayer(0)->SetDependLinetypeId(0);
  Name(0, "A");
  Put(new CLine(CDPoint(0, 0), CDPoint(1, 1)), 0, 0);
  for (int blackRev : {0, 1}) {
    const dxf::Drawing d = dxf::BuildDrawing(doc, 100, dxf::Version::kAC1015, blackRev);
    ASSERT_EQ(d.layers.size(), 1u);
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.layers[0].colour, blackRev ? 5 : 1);
    EXPECT_EQ(d.lines[0].props.colour, blackRev ? 5 : 1);
  }
}

}  // namespace
