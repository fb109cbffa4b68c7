// Every layout of the native format: exports to the old versions, reading
// them back, what each layout can hold, the header rules and damaged old
// files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "document/vuxwindoc.h"
#include "framework/viewdefaults.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/image.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/compound_file.h"
#include "interfaces/win/prompter.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

// Strokes of every kind, a part holding a part among them.
void AddEveryKind(CObjManage* store) {
  store->AddTail(new CLine(std::vector<CDPoint>{{100, 100}, {110, 100}, {110, 105}}), 0);
  store->AddTail(new CArc(CDPoint(101, 102), 5, CArc::ARC, 0.0, 1.5), 0);
  store->AddTail(new CEllipse(CDPoint(101, 102), 0.5, 1, 0.25, 2.0, 6, 3), 0);
  store->AddTail(new CSpline(std::vector<CDPoint>{{100, 100}, {105, 105}, {110, 100}}), 0);
  store->AddTail(new CText("図面ABC", CDPoint(103, 104), 3.0, 3.0, 0.5, 0.25, 22), 0);
  CLine leader(std::vector<CDPoint>{{100, 100}, {105, 105}, {106, 105}});
  store->AddTail(new CPulloutBalloon(&leader, 1, "L=12.5", "A1"), 0);
  store->AddTail(new CSizeObj(CDPoint(100, 100), CDPoint(110, 100), CDPoint(105, 104)), 0);
  CLine outline(std::vector<CDPoint>{{100, 100}, {110, 100}, {110, 110}, {100, 110}, {100, 100}});
  auto* hatch = new CHatch;
  hatch->Create(&outline, "_RECT_CROSS", 30.0, 2.0, 0.0);
  store->AddTail(hatch, 0);
  store->AddTail(new CPointMark(CDPoint(102, 103), 5, 12), 0);
  CStrokeList inner;
  inner.AddTail(new CLine(CDPoint(0, 0), CDPoint(1, 1)));
  auto* part = new CBlock("部品", &inner);
  part->SetInsertPoint(CDPoint(110, 120));
  store->AddTail(part, 0);
  auto* image = new CImageObject;
  image->SetLeftBottom(CDPoint(100, 100));
  image->SetRightTop(CDPoint(120, 110));
  store->AddTail(image, 0);
}

// A drawing with two sheets, the second active and away from (0, 0),
// origins, titles, line types of several widths, frame quantities and
// strokes of every kind.
std::unique_ptr<CVuxWinDoc> RichDrawing() {
  auto doc = std::make_unique<CVuxWinDoc>();
  doc->GetPaperArray()->Add(new CPaperSpec(420, 297, 5, 3, "用紙設定-2", 900, -50));
  doc->SetActiveSheet(1);
  doc->GetCoordOriginPoint()->SetXY(10, 20);
  doc->GetCoordOriginValue()->SetXY(-5000.5, 1234.25);
  doc->Title(0) = "現場";
  doc->Title(3) = "備考";
  CLTypeArray* lt = doc->GetLTypeArray();
  lt->Add(new CLineType2("太線", 0, 6, 0x008000, 0x00FF00));
  lt->Add(new CLineType2("中線", 1, 2, 0x0000FF, 0x0000FF));
  doc->GetQuantityTable()->AddData();
  doc->GetQuantityTable()->GetData(1)->cName = "法枠2";
  AddEveryKind(doc->GetObjManage());
  doc->GetObjManage()->CountOneUp();
  return doc;
}

struct Layout {
  int argument;         // what the export is given
  const char* header;   // what it writes
  int version;          // the layout that header names
};
const Layout kLayouts[] = {
    {700, kHeader700, 700}, {600, kHeader600, 600}, {504, kHeader500, 500}, {400, kHeader400, 400},
    {304, kHeader304, 304}, {200, kHeader150, 150}, {104, kHeader104, 104},
};

std::string ContentsOf(const std::string& path) {
  CompoundFile f;
  EXPECT_TRUE(f.Load(CString(path)));
  const std::string* c = f.Contents();
  return c ? *c : std::string();
}

// Each layout written by the export and read back: what the layout holds
// comes back, and the old layouts lose only what they cannot hold.
TEST(DocumentVersions, EveryLayoutRoundTripsWhatItCanHold) {
  TempDir dir("zorek5-doc-versions");
  auto doc = RichDrawing();
  const CMyObList* strokes = doc->GetObjManage()->GetStrokeList();
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.header);
    const std::string path = dir / ("v" + std::to_string(l.argument) + ".zrv");
    CString error;
    ASSERT_TRUE(doc->SaveAsOldVersion(l.argument, CString(path), error)) << error.c_str();
    const std::string bytes = ContentsOf(path);
    ASSERT_GT(bytes.size(), 1u);
    EXPECT_EQ(bytes.substr(1, size_t(uint8_t(bytes[0]))), std::string(l.header));

    CVuxWinDoc back;
    ASSERT_TRUE(back.OnOpenDocument(CString(path), error)) << error.c_str();
    EXPECT_EQ(back.GetHeaderText(), CString(l.header));
    EXPECT_EQ(back.ParseFileVersion(), l.version);
    EXPECT_EQ(CVuxWinDoc::GetFileVersion(), l.version);
    EXPECT_EQ(back.Title(0), CString("現場"));
    EXPECT_EQ(back.Title(3), CString("備考"));
    EXPECT_EQ(*back.GetCoordOriginPoint(), CDPoint(10, 20));
    EXPECT_EQ(*back.GetCoordOriginValue(), CDPoint(-5000.5, 1234.25));

    // Sheets: from 600 all of them; before, the active sheet's size only.
    const CPaperSpec* sheet = back.GetActivePaper();
    EXPECT_DOUBLE_EQ(sheet->GetWidth(), 420.0);
    EXPECT_DOUBLE_EQ(sheet->GetHeight(), 297.0);
    EXPECT_DOUBLE_EQ(sheet->GetMargin(), 5.0);
    EXPECT_EQ(sheet->GetSizeIndex(), 3);
    const bool sheets = l.version >= 600;
    EXPECT_EQ(back.GetPaperArray()->GetSize(), sheets ? 2 : 1);
    EXPECT_DOUBLE_EQ(sheet->GetX(), sheets ? 900.0 : 0.0);
    EXPECT_DOUBLE_EQ(sheet->GetY(), sheets ? -50.0 : 0.0);
    // The frame quantities live in the layouts from 600 on.
    EXPECT_EQ(back.GetQuantityTable()->GetDataCount(), sheets ? 2 : CVuxWinDoc().GetQuantityTable()->GetDataCount());

    // Strokes: every one, in order, each where it was on its sheet (an old
    // layout has no sheet position: the sheet comes back at (0, 0) and the
    // strokes with it).
    const CMyObList* read = back.GetObjManage()->GetStrokeList();
    ASSERT_EQ(read->GetCount(), strokes->GetCount());
    const CDPoint shift = sheets ? CDPoint(0, 0) : CDPoint(900, -50);
    for (int i = 0; i < strokes->GetCount(); ++i) {
      const CStroke* a = strokes->GetAt(i);
      const CStroke* b = read->GetAt(i);
      ASSERT_EQ(a->GetStrokeType(), b->GetStrokeType()) << i;
      CDPoint alo, ahi, blo, bhi;
      ASSERT_TRUE(a->GetMinMax(alo, ahi));
      ASSERT_TRUE(b->GetMinMax(blo, bhi));
      EXPECT_NEAR(blo.x, alo.x - shift.x, 1e-6) << i;
      EXPECT_NEAR(blo.y, alo.y - shift.y, 1e-6) << i;
      EXPECT_NEAR(bhi.x, ahi.x - shift.x, 1e-6) << i;
      EXPECT_NEAR(bhi.y, ahi.y - shift.y, 1e-6) << i;
    }

    // Line types: all entries; from 300 as they were.  Below 300 the widths
    // are held in thirds and the dark colours are derived; below 113 the
    // segments are the defaults of the kind.
    const CLTypeArray* a = doc->GetLTypeArray();
    const CLTypeArray* b = back.GetLTypeArray();
    ASSERT_EQ(b->GetSize(), a->GetSize());
    for (int i = 0; i < a->GetSize(); ++i) {
      const CLineType2* x = a->GetLtype(i);
      const CLineType2* y = b->GetLtype(i);
      EXPECT_EQ(y->GetName(), x->GetName()) << i;
      EXPECT_EQ(y->GetKind(), x->GetKind()) << i;
      EXPECT_EQ(y->GetColor(), x->GetColor()) << i;
      if (l.version >= 300) {
        EXPECT_EQ(*y, *x) << i;
      } else {
        EXPECT_EQ(y->GetColor2(), CLineType2::DeriveDarkColor(x->GetColor())) << i;
      }
    }
  }
}

// Exported, the old layouts keep the widths that they can hold: the thin
// line (1) and the multiples of 3; a 2 comes back as the thin line.
TEST(DocumentVersions, ExportThenOpenKeepsTheLineWidths) {
  TempDir dir("zorek5-doc-widths");
  CVuxWinDoc doc;
  CLTypeArray* lt = doc.GetLTypeArray();
  lt->InitLType();
  for (int w : {0, 1, 2, 3, 4, 6, 9}) lt->Add(new CLineType2("w", 0, w, 0, 0xFFFFFF));
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.header);
    const std::string path = dir / "w.zrv";
    CString error;
    ASSERT_TRUE(doc.SaveAsOldVersion(l.argument, CString(path), error)) << error.c_str();
    CVuxWinDoc back;
    ASSERT_TRUE(back.OnOpenDocument(CString(path), error)) << error.c_str();
    const std::vector<int> expected =
        l.version >= 300 ? std::vector<int>{0, 1, 2, 3, 4, 6, 9} : std::vector<int>{1, 1, 1, 3, 3, 6, 9};
    ASSERT_EQ(back.GetLTypeArray()->GetSize(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(back.GetLTypeArray()->GetLtype(int(i))->GetWidth(), expected[i]) << i;
  }
}

// An export is a copy: the drawing keeps its header, version, path,
// modified flag, undo history and strokes where they were.
TEST(DocumentVersions, AnExportLeavesTheDrawingAsItWas) {
  TempDir dir("zorek5-doc-export");
  auto doc = RichDrawing();
  CString error;
  ASSERT_TRUE(doc->OnSaveDocument(CString(dir / "own.zrv"), error)) << error.c_str();
  doc->GetObjManage()->AddTail(new CLine(CDPoint(1, 1), CDPoint(2, 2)), 0);
  doc->GetObjManage()->CountOneUp();
  ASSERT_TRUE(doc->IsModified());
  ASSERT_TRUE(doc->CanUndo());
  CVuxWinDoc::SetFileVersion(600);
  const CDPoint first = *static_cast<CLine*>(doc->GetObjManage()->GetStrokeList()->GetAt(0))->GetPt(0);
  for (const Layout& l : kLayouts) {
    ASSERT_TRUE(doc->SaveAsOldVersion(l.argument, CString(dir / "copy.zrv"), error)) << error.c_str();
    EXPECT_EQ(doc->GetHeaderText(), CString(kHeader600)) << l.header;
    EXPECT_EQ(CVuxWinDoc::GetFileVersion(), 600) << l.header;
    EXPECT_EQ(doc->GetPathName(), CString(dir / "own.zrv")) << l.header;
    EXPECT_TRUE(doc->IsModified()) << l.header;
    EXPECT_TRUE(doc->CanUndo()) << l.header;
    EXPECT_EQ(*static_cast<CLine*>(doc->GetObjManage()->GetStrokeList()->GetAt(0))->GetPt(0), first) << l.header;
  }
}

// The bytes of a version-1.50 file as the layout lays them out, built by
// hand field by field: the exporter writes exactly these.
TEST(DocumentVersions, Version150BytesAreTheDefinedLayout) {
  TempDir dir("zorek5-doc-bytes150");
  CVuxWinDoc doc;
  doc.GetActivePaper()->SetPosition(100, 0);
  doc.Title(1) = "名称";
  doc.GetCoordOriginPoint()->SetXY(1, 2);
  CLTypeArray* lt = doc.GetLTypeArray();
  lt->InitLType();
  lt->Add(new CLineType2("直線", 0, 5, 0xFF0000, 0xFFFF00));
  doc.GetObjManage()->AddTail(new CLine(CDPoint(520.5, 297), CDPoint(941, 594)), 0);
  CString error;
  ASSERT_TRUE(doc.SaveAsOldVersion(200, CString(dir / "v2.zrv"), error)) << error.c_str();

  CArchive want;
  want.SetVersion(150);
  want << CString(kHeader150) << CString("") << CString("名称") << CString("") << CString("") << CString("");
  want << 841.0 << 594.0 << 10.0 << int32_t(1);  // the active sheet: width, height, margin, size index
  want << 1.0 << 2.0 << 0.0 << 0.0;              // the origin on the paper and its value
  want << int32_t(0);                            // reserved
  for (uint32_t light : {0xFF0000u, 0xFFFF00u}) {  // the table, then the dark colours in the light slot
    want << int32_t(1) << CString("直線") << int32_t(0) << int32_t(1) << light;  // width 5 / 3
    CLineType2 probe("直線", 0, 5, 0xFF0000, 0xFFFF00);
    want << probe.GetLineWidth() << int32_t(probe.GetSegCount());
    for (int k = 0; k < 8; ++k) want << probe.GetSegment(k);
  }
  CLayerActivation layers;
  layers.Serialize(want);
  // The strokes measured from the middle of the sheet, its place included.
  CObjManage store;
  store.AddTail(new CLine(CDPoint(0, 0), CDPoint(420.5, 297)), 0);
  store.Serialize(want);
  want << int32_t(0);  // no embedded objects
  EXPECT_EQ(ContentsOf(dir / "v2.zrv"), want.GetBuffer());
}

// What the header refuses: a file that is not a drawing of ours, a header
// that ends before its version, a version this program does not know.
TEST(DocumentVersions, TheHeaderRefusesForeignShortAndNewerFiles) {
  struct Case {
    const char* header;
    const char* message;
  } cases[] = {
      {"JWW ver7.00 DATE 2020/06/29", kNotADrawing},     {"ZOREK5 VER7.00 DATE 2020/06/29", kNotADrawing},
      {"ZOREK5 ver7", kNotADrawing},                     {"ZOREK5 ver", kNotADrawing},
      {"ZOREK5 vernan  DATE 2020/06/29", kNotADrawing},  {"ZOREK5 ver7.01 DATE 2020/06/29", kNewerDrawing},
      {"ZOREK5 ver9999 DATE 2020/06/29", kNewerDrawing}, {"ZOREK5 ver8.00 DATE 2030/01/01", kNewerDrawing},
  };
  CVuxWinDoc model;
  model.GetObjManage()->AddTail(new CLine(CDPoint(0, 0), CDPoint(1, 1)), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    CArchive ar;
    ar << CString(c.header);
    CArchive rest;
    model.SetHeaderText(kHeader700);
    model.Serialize(rest);
    // The model's archive after its own header string.
    const std::string bytes = ar.GetBuffer() + rest.GetBuffer().substr(1 + std::string(kHeader700).size());
    CVuxWinDoc doc;
    doc.SetHeaderText(kHeader304);
    doc.GetObjManage()->AddTail(new CLine(CDPoint(5, 5), CDPoint(6, 6)), 0);
    doc.SetModifiedFlag(false);
    CString error;
    EXPECT_FALSE(doc.OpenFromBytes(bytes, error));
    EXPECT_EQ(error, CString(c.message));
    EXPECT_EQ(doc.GetHeaderText(), CString(kHeader304));
    EXPECT_EQ(CVuxWinDoc::GetFileVersion(), 304);
    EXPECT_EQ(doc.GetObjManage()->GetStrokeList()->GetCount(), 1);
    EXPECT_FALSE(doc.IsModified());
  }
}

// Every cut of every old layout is refused and changes nothing.
TEST(DocumentVersions, EveryTruncationOfEveryLayoutIsRefused) {
  auto model = RichDrawing();
  CVuxWinDoc target;
  target.GetObjManage()->AddTail(new CLine(CDPoint(7, 7), CDPoint(8, 8)), 0);
  target.SetModifiedFlag(false);
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.header);
    CArchive ar;
    model->WriteArchive(ar, CVuxWinDoc::HeaderForVersion(l.argument));
    const std::string bytes = ar.GetBuffer();
    CString error;
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      ASSERT_FALSE(target.OpenFromBytes(bytes.substr(0, cut), error)) << "cut at " << cut;
      ASSERT_FALSE(error.IsEmpty());
    }
    EXPECT_EQ(target.GetObjManage()->GetStrokeList()->GetCount(), 1);
    EXPECT_FALSE(target.IsModified());
    EXPECT_EQ(target.GetPaperArray()->GetSize(), 1);
  }
}

// A sheet whose size or place is no coordinate (it would carry every stroke
// out of range) makes the file damaged.
TEST(DocumentVersions, ASheetValueOutOfRangeRefusesTheFile) {
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300};
  for (int version : {304, 700}) {
    for (double v : bad) {
      CVuxWinDoc model;
      // The setter refuses the value, the writer too; written by hand, the
      // reader refuses it.
      EXPECT_FALSE(model.GetActivePaper()->SetWidth(v));
      model.GetActivePaper()->m_dWidth = v;
      CArchive refused;
      EXPECT_THROW(model.WriteArchive(refused, CVuxWinDoc::HeaderForVersion(version)), CArchiveException);
      model.GetActivePaper()->m_dWidth = 843.5;
      CArchive ar;
      model.WriteArchive(ar, CVuxWinDoc::HeaderForVersion(version));
      std::string bytes = ar.GetBuffer();
      const double from = 843.5;
      const size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&from), 8));
      ASSERT_NE(at, std::string::npos);
      bytes.replace(at, 8, std::string(reinterpret_cast<const char*>(&v), 8));
      CVuxWinDoc doc;
      CString error;
      EXPECT_FALSE(doc.OpenFromBytes(bytes, error)) << version << " " << v;
      EXPECT_DOUBLE_EQ(doc.GetActivePaper()->GetWidth(), 841.0);
    }
  }
}

// A frame that records the busy state it is told.
class BusyFrame : public MainFrameDefaults {
 public:
  void CommandState(int running) override { states.push_back(running); }
  std::vector<int> states;
};

class WithFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ViewLinks links;
    links.mainFrame = [this]() -> IMainFrame* { return &frame; };
    SetViewLinks(links);
  }
  void TearDown() override { SetViewLinks(ViewLinks{}); }
  BusyFrame frame;
};

// A failed open drops the busy state it set, whichever way it fails.
TEST_F(WithFrame, OpenSendsBusyAndIdleOnEveryWayOut) {
  TempDir dir("zorek5-doc-busy");
  CVuxWinDoc doc;
  CString error;
  EXPECT_FALSE(doc.OnOpenDocument(CString(dir / "missing.zrv"), error));
  EXPECT_EQ(frame.states, (std::vector<int>{1, 0}));
  frame.states.clear();
  CompoundFile cut;
  cut.SetContents(std::string("\x1EZOREK5 ver7.00 DATE 2020/06/29", 31));
  ASSERT_TRUE(cut.Save(CString(dir / "cut.zrv")));
  EXPECT_FALSE(doc.OnOpenDocument(CString(dir / "cut.zrv"), error));
  EXPECT_EQ(frame.states, (std::vector<int>{1, 0}));
  frame.states.clear();
  ASSERT_TRUE(doc.DoFileSave(CString(dir / "good.zrv"), error)) << error.c_str();
  EXPECT_EQ(frame.states, (std::vector<int>{1, 0}));
  frame.states.clear();
  CVuxWinDoc other;
  EXPECT_TRUE(other.OnOpenDocument(CString(dir / "good.zrv"), error)) << error.c_str();
  EXPECT_EQ(frame.states, (std::vector<int>{1, 0}));
}

// The export commands: the file name is asked for, the copy written in the
// command's layout; a cancelled dialog writes nothing, a failed write says so.
TEST_F(WithFrame, TheExportCommandsAskForANameAndWriteTheirLayout) {
  TempDir dir("zorek5-doc-exportcmd");
  CVuxWinDoc doc;
  doc.GetObjManage()->AddTail(new CLine(CDPoint(0, 0), CDPoint(1, 1)), 0);
  struct Case {
    unsigned id;
    const char* header;
  } cases[] = {{32982, kHeader500}, {32934, kHeader304}, {32931, kHeader150}, {32925, kHeader104}};
  for (const Case& c : cases) {
    ScriptedPrompter prompter;
    ScopedPrompter scope(prompter);
    const std::string path = dir / ("e" + std::to_string(c.id) + ".zrv");
    prompter.AnswerFile(CString(path));
    frame.states.clear();
    EXPECT_TRUE(doc.OnExportCommand(c.id)) << c.id;
    EXPECT_EQ(frame.states, (std::vector<int>{1, 0}));
    const std::string bytes = ContentsOf(path);
    ASSERT_FALSE(bytes.empty()) << c.id;
    EXPECT_EQ(bytes.substr(1, size_t(uint8_t(bytes[0]))), std::string(c.header));
    EXPECT_EQ(doc.GetPathName(), CString(""));
    EXPECT_EQ(prompter.UnansweredPrompts(), 0u);
  }
  {
    ScriptedPrompter prompter;
    ScopedPrompter scope(prompter);
    prompter.CancelFile();
    EXPECT_FALSE(doc.OnExportCommand(32982));
  }
  {
    ScriptedPrompter prompter;
    ScopedPrompter scope(prompter);
    prompter.AnswerFile(CString(dir / "no-such-folder/x.zrv"));
    prompter.AnswerMessageBox(IDOK);
    EXPECT_FALSE(doc.OnExportCommand(32982));
    EXPECT_EQ(prompter.UnusedAnswers(), 0u);  // the failure was told
    EXPECT_EQ(prompter.UnansweredPrompts(), 0u);
  }
  EXPECT_EQ(CVuxWinDoc::ExportArgument(57603), 0);
}

}  // namespace

namespace {

// The old layouts measure from the middle of the sheet: a stroke stored in
// range that the offset carries out of range makes the file damaged; one
// that stays in range reads.
TEST(DocumentVersions, AStrokeTheSheetOffsetCarriesOutOfRangeRefusesTheFile) {
  CVuxWinDoc model;
  model.GetObjManage()->AddTail(new CLine(CDPoint(123456.75, 0), CDPoint(123460, 0)), 0);
  CArchive ar;
  model.WriteArchive(ar, CVuxWinDoc::HeaderForVersion(504));
  const std::string written = ar.GetBuffer();
  const double stored = 123456.75 - 841.0 / 2;
  const size_t at = written.find(std::string(reinterpret_cast<const char*>(&stored), 8));
  ASSERT_NE(at, std::string::npos);
  for (const double x : {1e12 - 1000, 1e12 - 1}) {
    SCOPED_TRACE(x);
    std::string bytes = written;
    bytes.replace(at, 8, std::string(reinterpret_cast<const char*>(&x), 8));
    CVuxWinDoc doc;
    CString error;
    const bool inRange = x + 841.0 / 2 <= 1e12;
    EXPECT_EQ(doc.OpenFromBytes(bytes, error), inRange) << error.c_str();
  }
}

}  // namespace
