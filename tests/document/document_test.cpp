// The native drawing format: header versions, the layouts that depend on
// them, round trips through the compound file, and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/compound_file.h"
#include "interfaces/win/dc.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/win/prompter.h"
#include "tests/support/fake_view.h"

namespace {

class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("zorek5_doc_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  CString File(const char* name) const { return CString((path_ / name).string()); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

CLine* NewLine(double x1, double y1, double x2, double y2) {
  auto* line = new CLine;
  line->AddPt(x1, y1);
  line->AddPt(x2, y2);
  return line;
}

// The bytes of a drawing holding one line, saved with the given header.
std::string DrawingBytes(const char* header) {
  CVuxWinDoc doc;
  doc.GetObjManage()->AddTail(NewLine(0, 0, 100, 50), 0);
  doc.SetHeaderText(header);
  CArchive ar;
  doc.Serialize(ar);
  return ar.GetBuffer();
}

// The same bytes with the header string replaced (same length).
std::string WithHeader(std::string bytes, const std::string& header) {
  EXPECT_EQ(size_t(uint8_t(bytes[0])), header.size());
  bytes.replace(1, header.size(), header);
  return bytes;
}

TEST(DocumentHeader, VersionNumberFromTheHeaderText) {
  struct Case {
    const char* header;
    int version;
  } cases[] = {
      {"", 100},
      {"ZOREK5 ver7.00 DATE 2020/06/29", 700},
      {"ZOREK5 ver6.00 DATE 2015/10/01", 600},
      {"ZOREK5 ver3.04 DATE 2005/03/25", 304},
      {"ZOREK5 ver1.50 DATE 2001/05/01", 150},
      {"ZOREK5 ver1.04 DATE 1998/03/17", 104},
  };
  CVuxWinDoc doc;
  for (const Case& c : cases) {
    EXPECT_EQ(doc.SetHeaderText(c.header), c.version) << c.header;
    EXPECT_EQ(CVuxWinDoc::GetFileVersion(), c.version);
  }
}

TEST(DocumentHeader, ANewDocumentHasTheVersion6HeaderAndOneSheet) {
  CVuxWinDoc doc;
  EXPECT_EQ(doc.GetHeaderText(), CString("ZOREK5 ver6.00 DATE 2015/10/01"));
  ASSERT_EQ(doc.GetPaperArray()->GetSize(), 1);
  const CPaperSpec* sheet = doc.GetActivePaper();
  EXPECT_EQ(sheet->GetName(), CString("用紙設定-1"));
  EXPECT_DOUBLE_EQ(sheet->GetWidth(), 841.0);
  EXPECT_DOUBLE_EQ(sheet->GetHeight(), 594.0);
  EXPECT_FALSE(doc.IsModified());
}

TEST(DocumentFile, SaveAndOpenKeepStrokesSheetsOriginsTitlesAndFrameQuantities) {
  TempDir dir;
  CVuxWinDoc doc;
  doc.GetObjManage()->AddTail(NewLine(1, 2, 3, 4), 0);
  doc.GetObjManage()->CountOneUp();
  doc.Title(1) = "図面名称";
  doc.GetCoordOriginPoint()->SetXY(10, 20);
  doc.GetCoordOriginValue()->SetXY(-5000.5, 1234.25);
  doc.GetPaperArray()->Add(new CPaperSpec(420, 297, 5, 4, "用紙設定-2", 900, 0));
  doc.GetQuantityTable()->AddData();
  CString error;
  ASSERT_TRUE(doc.DoFileSave(dir.File("a.zrv"), error)) << error.c_str();

  CVuxWinDoc back;
  ASSERT_TRUE(back.OnOpenDocument(dir.File("a.zrv"), error)) << error.c_str();
  EXPECT_EQ(back.GetHeaderText(), CString("ZOREK5 ver7.00 DATE 2020/06/29"));
  EXPECT_EQ(back.Title(1), CString("図面名称"));
  EXPECT_EQ(*back.GetCoordOriginPoint(), CDPoint(10, 20));
  EXPECT_EQ(*back.GetCoordOriginValue(), CDPoint(-5000.5, 1234.25));
  ASSERT_EQ(back.GetPaperArray()->GetSize(), 2);
  EXPECT_EQ(back.GetPaperArray()->GetAt(1)->GetName(), CString("用紙設定-2"));
  EXPECT_DOUBLE_EQ(back.GetPaperArray()->GetAt(1)->GetX(), 900.0);
  EXPECT_EQ(back.GetQuantityTable()->GetDataCount(), 2);
  ASSERT_EQ(back.GetObjManage()->GetStrokeList()->GetCount(), 1);
  auto* line = dynamic_cast<CLine*>(back.GetObjManage()->GetStrokeList()->GetAt(0));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(*line->GetPt(1), CDPoint(3, 4));
  // Saving cleared the undo list; a reopened drawing has none either.
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_FALSE(back.CanUndo());
  EXPECT_FALSE(back.IsModified());
}

TEST(DocumentFile, EveryTruncationIsRefusedAndLeavesTheOpenDrawingAsItWas) {
  TempDir dir;
  CVuxWinDoc doc;
  doc.GetObjManage()->AddTail(NewLine(0, 0, 100, 50), 0);
  CString error;
  ASSERT_TRUE(doc.DoFileSave(dir.File("full.zrv"), error));
  CompoundFile file;
  ASSERT_TRUE(file.Load(dir.File("full.zrv")));
  const std::string contents = *file.Contents();

  CVuxWinDoc target;
  target.GetObjManage()->AddTail(NewLine(7, 7, 8, 8), 0);
  target.SetModifiedFlag(false);
  auto unchanged = [&](const char* how, size_t cut) {
    ASSERT_EQ(target.GetObjManage()->GetStrokeList()->GetCount(), 1) << how << " cut at " << cut;
    EXPECT_FALSE(target.IsModified()) << how << " cut at " << cut;
    EXPECT_EQ(*dynamic_cast<CLine*>(target.GetObjManage()->GetStrokeList()->GetAt(0))->GetPt(0), CDPoint(7, 7));
  };
  // A bare archive is read as the Contents stream; cut it at every length.
  // Every refusal is worded for the user (no words of the reading machinery).
  auto worded = [](const CString& text) {
    return !text.IsEmpty() && std::none_of(text.str().begin(), text.str().end(), [](char c) { return c >= 'a' && c <= 'z'; });
  };
  for (size_t cut = 0; cut < contents.size(); ++cut) {
    EXPECT_FALSE(target.OpenFromBytes(contents.substr(0, cut), error)) << "cut at " << cut;
    EXPECT_TRUE(worded(error)) << "cut at " << cut << ": " << error.c_str();
    unchanged("in memory", cut);
  }
  // One cut file on disk goes the whole way through the file open.
  CompoundFile part;
  part.SetContents(contents.substr(0, contents.size() / 2));
  ASSERT_TRUE(part.Save(dir.File("cut.zrv")));
  EXPECT_FALSE(target.OnOpenDocument(dir.File("cut.zrv"), error));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_EQ(target.GetPathName(), CString(""));
  unchanged("on disk", contents.size() / 2);
}

// Strokes erased or changed leave their old picture on the screen: the
// document asks its views to paint again; new strokes are drawn in place.
TEST(DocumentViews, ErasedAndChangedStrokesAskTheViewsToPaintAgain) {
  CVuxWinDoc doc;
  testsupport::FakeView view;
  doc.AddView(&view);
  CObjManage* store = doc.GetObjManage();
  CLine* line = NewLine(0, 0, 100, 50);
  store->AddTail(line, 0);
  store->AddTail(NewLine(10, 10, 20, 20), 0);
  const int afterAdding = view.invalidations;
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a stroke changed", [&] {
         store->BeginChange(line);
         line->GetPt(0)->x = 5;
         store->EndChange(line);
       }},
      {"the selection erased", [&] {
         line->SetSnap(1);
         store->SetSnapLev(1);
         store->EraseSnapedStroke(1, 0, 0);
       }},
      {"every stroke deleted", [&] { store->RemoveAllStrokes(); }},
  };
  int before = afterAdding;
  for (const Case& c : cases) {
    c.change();
    EXPECT_GT(view.invalidations, before) << c.what;
    before = view.invalidations;
  }
  doc.RemoveView(&view);
  doc.SetModifiedFlag(false);
}

TEST(DocumentFile, ValuesOutOfRangeAreRepairedAndToldOnceAfterTheOpen) {
  TempDir dir;
  CVuxWinDoc model;
  for (int i = 0; i < 2; ++i)
    model.GetObjManage()->AddTail(new CText("MARKER", CDPoint(10, 10 + i), 3, 3, 0, 0, 14), 0);
  model.GetObjManage()->AddTail(NewLine(0, 0, 100, 50), 0);
  model.SetHeaderText(kHeader700);
  CArchive full;
  model.Serialize(full);
  // Each text's position code follows its string and six doubles: make both odd.
  std::string bytes = full.GetBuffer();
  const std::string marker = std::string("\x06") + "MARKER";
  int patched = 0;
  for (size_t at = bytes.find(marker); at != std::string::npos; at = bytes.find(marker, at + 1)) {
    bytes[at + marker.size() + 48] = char(15);
    ++patched;
  }
  ASSERT_EQ(patched, 2);
  CompoundFile f;
  f.SetContents(bytes);
  ASSERT_TRUE(f.Save(dir.File("odd.zrv")));

  ScriptedPrompter prompter;
  ScopedPrompter scope(prompter);
  prompter.AnswerMessageBox(IDOK, kRepairedOnOpen);
  CVuxWinDoc doc;
  CString error;
  ASSERT_TRUE(doc.OnOpenDocument(dir.File("odd.zrv"), error)) << error.c_str();
  ASSERT_EQ(doc.GetObjManage()->GetStrokeList()->GetCount(), 3);
  EXPECT_EQ(static_cast<CText*>(doc.GetObjManage()->GetStrokeList()->GetAt(0))->GetPosition(), 14);
  EXPECT_EQ(prompter.Shown().size(), 1u);  // once, for both texts
  EXPECT_EQ(prompter.UnansweredPrompts(), 0u);
  // Saved again, the drawing opens without a word.
  ASSERT_TRUE(doc.DoFileSave(dir.File("again.zrv"), error)) << error.c_str();
  prompter.ClearRecords();
  CVuxWinDoc again;
  ASSERT_TRUE(again.OnOpenDocument(dir.File("again.zrv"), error)) << error.c_str();
  EXPECT_TRUE(prompter.Shown().empty());
}

TEST(DocumentFile, AnEmptyHeaderIsReadAsTheVersion6LayoutWithoutTheFirstTitle) {
  TempDir dir;
  // Write a version-600 drawing by hand, header empty and title 1 left out.
  CVuxWinDoc model;
  model.SetHeaderText("ZOREK5 ver6.00 DATE 2015/10/01");
  CArchive full;
  model.Serialize(full);
  CArchive head;
  head << CString("") << CString("t2") << CString("t3") << CString("t4") << CString("t5");
  // Skip the header string and the five titles of the model's archive
  // (each title empty: one length byte).
  size_t skip = 1 + CString("ZOREK5 ver6.00 DATE 2015/10/01").GetLength() + 5;
  std::string bytes = head.GetBuffer() + full.GetBuffer().substr(skip);
  CompoundFile f;
  f.SetContents(bytes);
  ASSERT_TRUE(f.Save(dir.File("empty.zrv")));

  CVuxWinDoc doc;
  CString error;
  ASSERT_TRUE(doc.OnOpenDocument(dir.File("empty.zrv"), error)) << error.c_str();
  EXPECT_EQ(doc.GetHeaderText(), CString("ZOREK5 ver6.00 DATE 2015/10/01"));
  EXPECT_EQ(CVuxWinDoc::GetFileVersion(), 600);
  EXPECT_EQ(doc.Title(0), CString(""));
  EXPECT_EQ(doc.Title(1), CString("t2"));
  EXPECT_EQ(doc.Title(4), CString("t5"));
}

TEST(DocumentLineTypes, Version150WritesThirdWidthsNoDarkColoursAndASecondTable) {
  CVuxWinDoc doc;
  CLTypeArray table;
  table.Add(new CLineType2("直線", 0, 3, 0x008000, 0x00FF00));
  table.Add(new CLineType2("細線", 0, 2, 0x0000FF, 0x0000FF));
  doc.SetHeaderText("ZOREK5 ver1.50 DATE 2001/05/01");
  CArchive ar;
  doc.SerializeLineTypes(ar, &table);
  CArchive in{std::string_view(ar.GetBuffer())};
  int32_t count, kind, width;
  uint32_t light;
  CString name;
  in >> count;
  ASSERT_EQ(count, 2);
  in >> name >> kind >> width >> light;
  EXPECT_EQ(width, 1);  // 3 / 3
  EXPECT_EQ(light, 0x008000u);
  double lineWidth;
  int32_t segs;
  in >> lineWidth >> segs;  // from version 113 on: width, segment count, eight segments
  for (int i = 0; i < 8; ++i) in >> lineWidth;
  in >> name >> kind >> width;
  EXPECT_EQ(width, 0);  // 2 / 3 truncated

  // Reading the same bytes back derives the dark colours.
  CLTypeArray back;
  CArchive again{std::string_view(ar.GetBuffer())};
  doc.SerializeLineTypes(again, &back);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back.GetLtype(0)->GetColor2(), 0x00FF00u);
  EXPECT_EQ(back.GetLtype(1)->GetColor2(), 0x0000FFu);
}

TEST(DocumentLineTypes, AnEmptyTableInAFileKeepsTheDocumentsLineTypes) {
  CVuxWinDoc doc;
  int before = doc.GetLTypeArray()->GetSize();
  ASSERT_GT(before, 0);
  CArchive ar;
  ar << int32_t(0);
  CArchive in{std::string_view(ar.GetBuffer())};
  doc.SerializeLineTypes(in, doc.GetLTypeArray());
  EXPECT_EQ(doc.GetLTypeArray()->GetSize(), before);
}

TEST(DocumentFile, Version500ExportMeasuresStrokesFromTheSheetMiddle) {
  TempDir dir;
  CVuxWinDoc doc;
  doc.GetObjManage()->AddTail(NewLine(420.5, 297, 841, 594), 0);
  doc.SetHeaderText("ZOREK5 ver5.00 DATE 2011/10/13");
  CString error;
  ASSERT_TRUE(doc.OnSaveDocument(dir.File("v5.zrv"), error)) << error.c_str();
  // The drawing itself is unchanged after the save.
  auto* line = dynamic_cast<CLine*>(doc.GetObjManage()->GetStrokeList()->GetAt(0));
  EXPECT_EQ(*line->GetPt(0), CDPoint(420.5, 297));

  CVuxWinDoc back;
  ASSERT_TRUE(back.OnOpenDocument(dir.File("v5.zrv"), error)) << error.c_str();
  EXPECT_EQ(CVuxWinDoc::GetFileVersion(), 500);
  auto* read = dynamic_cast<CLine*>(back.GetObjManage()->GetStrokeList()->GetAt(0));
  ASSERT_NE(read, nullptr);
  EXPECT_NEAR(read->GetPt(0)->x, 420.5, 1e-9);
  EXPECT_NEAR(read->GetPt(1)->y, 594, 1e-9);
}

// A header whose version characters hold no version the format has ever had
// (only an exponent, a sign, "nan" or "inf" can say so in four characters)
// refuses the file; nothing overflows and nothing program-wide changes.
TEST(DocumentHeader, AVersionOutOfRangeRefusesTheFile) {
  const std::string good = DrawingBytes(kHeader700);
  for (const char* header : {"ZOREK5 ver1e99 DATE 2020/06/29", "ZOREK5 ver-1e9 DATE 2020/06/29",
                             "ZOREK5 ver9e10 DATE 2020/06/29", "ZOREK5 vernan  DATE 2020/06/29",
                             "ZOREK5 verinf  DATE 2020/06/29", "ZOREK5 ver-1.0 DATE 2020/06/29"}) {
    CVuxWinDoc doc;
    doc.SetHeaderText(kHeader304);
    CString error;
    EXPECT_FALSE(doc.OpenFromBytes(WithHeader(good, header), error)) << header;
    EXPECT_FALSE(error.IsEmpty()) << header;
    EXPECT_EQ(CVuxWinDoc::GetFileVersion(), 304) << header;
    EXPECT_EQ(doc.GetHeaderText(), CString(kHeader304)) << header;
    EXPECT_EQ(doc.GetObjManage()->GetStrokeList()->GetCount(), 0) << header;
  }
  // Four plain digits above 7.00 name a later layout than this program
  // knows: refused the same way.
  CVuxWinDoc doc;
  doc.SetHeaderText(kHeader304);
  CString error;
  EXPECT_FALSE(doc.OpenFromBytes(WithHeader(good, "ZOREK5 ver9999 DATE 2020/06/29"), error));
  EXPECT_EQ(error, CString(kNewerDrawing));
  EXPECT_EQ(CVuxWinDoc::GetFileVersion(), 304);
}

// The program-wide version mirrors the last drawing read; a refused file
// leaves it (and the drawing open) as it was.
TEST(DocumentFile, ARefusedOpenLeavesTheProgramWideVersion) {
  const std::string v304 = DrawingBytes(kHeader304);
  const std::string damaged = DrawingBytes(kHeader700).substr(0, 60);
  CVuxWinDoc doc;
  CString error;
  ASSERT_TRUE(doc.OpenFromBytes(v304, error)) << error.c_str();
  EXPECT_EQ(CVuxWinDoc::GetFileVersion(), 304);
  EXPECT_FALSE(doc.OpenFromBytes(damaged, error));
  EXPECT_EQ(CVuxWinDoc::GetFileVersion(), 304);
  EXPECT_EQ(doc.GetHeaderText(), CString(kHeader304));
  EXPECT_EQ(doc.GetObjManage()->GetStrokeList()->GetCount(), 1);
}

// Each drawing is drawn with its own line types, whatever else is open, and
// a closed drawing leaves nothing behind that a repaint would read.
TEST(DocumentLineTypes, TwoDrawingsDrawWithTheirOwnLineTypesAndAClosedOneLeavesNothingBehind) {
  auto paint = [](CVuxWinDoc& doc) {
    CViewInfo view;
    view.SetClientSize(200, 100);
    view.SetZoomFactor(1.0);
    view.SetCenter(CDPoint(50, 0));
    doc.BindViewInfo(&view);
    CDC dc;
    dc.CreateImage(200, 100, RGB(255, 255, 255));
    doc.GetObjManage()->SetWndRgnList(nullptr, nullptr, &view);
    doc.GetObjManage()->Draw(&dc, &view);
    return dc.GetPixel(100, 50);  // the middle of the line (0, 0)-(100, 0)
  };
  auto red = std::make_unique<CVuxWinDoc>();
  red->GetLTypeArray()->GetLtype(0)->SetColor(RGB(255, 0, 0));
  red->GetObjManage()->AddTail(NewLine(0, 0, 100, 0), 0);
  auto blue = std::make_unique<CVuxWinDoc>();
  blue->GetLTypeArray()->GetLtype(0)->SetColor(RGB(0, 0, 255));
  blue->GetObjManage()->AddTail(NewLine(0, 0, 100, 0), 0);
  EXPECT_EQ(paint(*red), RGB(255, 0, 0));
  EXPECT_EQ(paint(*blue), RGB(0, 0, 255));
  // A refused open of the red drawing changes none of its line types.
  CString error;
  EXPECT_FALSE(red->OpenFromBytes(std::string("\x05short"), error));
  EXPECT_EQ(paint(*red), RGB(255, 0, 0));
  blue.reset();
  EXPECT_EQ(paint(*red), RGB(255, 0, 0));
}

}  // namespace
