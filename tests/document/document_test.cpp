// The native drawing format: header versions, the layouts that depend on
// them, round trips through the compound file, and damaged files.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/compound_file.h"
#include "interfaces/win/dc.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/win/prompter.h"
#include "tests/support/fake_view.h"
#include "tests/support/file_size_limit.h"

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

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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

// A large drawing's archive is read while it still arrives from the file:
// whole, cut or damaged, the file opens (or is refused, in the same words,
// leaving the open drawing as it was) as its bytes read whole first do.
TEST(DocumentFile, ADrawingReadWhileItArrivesOpensAsItsBytesReadWholeDo) {
  struct ArrivingFromZero {
    ArrivingFromZero() { CompoundFile::SetArrivingFrom(0); }
    ~ArrivingFromZero() { CompoundFile::SetArrivingFrom(uint64_t(8) << 20); }
  } every;
  TempDir dir;
  CVuxWinDoc doc;
  for (int i = 0; i < 40000; ++i) doc.GetObjManage()->AddTail(NewLine(i % 200, i / 200, i % 200 + 5, i / 200 + 3), 0);
  CString error;
  ASSERT_TRUE(doc.DoFileSave(dir.File("full.zrv"), error));
  const std::string compound = ReadFileBytes(dir.File("full.zrv").str());
  CompoundFile file;
  ASSERT_TRUE(file.Load(dir.File("full.zrv")));
  const std::string contents = *file.Contents();
  ASSERT_GT(contents.size(), size_t(1) << 20);

  auto same = [&](const std::string& bytes, const std::string& what) {
    SCOPED_TRACE(what);
    {
      std::ofstream out(dir.File("a.zrv").str(), std::ios::binary);
      out << bytes;
    }
    CVuxWinDoc arriving, whole;
    arriving.GetObjManage()->AddTail(NewLine(7, 7, 8, 8), 0);
    arriving.SetModifiedFlag(false);
    CString arrivingError, wholeError;
    const bool ok = arriving.OnOpenDocument(dir.File("a.zrv"), arrivingError);
    ASSERT_EQ(ok, whole.OpenFromBytes(bytes, wholeError));
    EXPECT_EQ(arrivingError, wholeError);
    EXPECT_FALSE(arriving.IsModified());
    if (ok) {
      EXPECT_EQ(arriving.GetObjManage()->GetStrokeList()->GetCount(), 40000);
    } else {
      ASSERT_EQ(arriving.GetObjManage()->GetStrokeList()->GetCount(), 1);
      EXPECT_EQ(*dynamic_cast<CLine*>(arriving.GetObjManage()->GetStrokeList()->GetAt(0))->GetPt(0), CDPoint(7, 7));
    }
  };
  same(compound, "compound");
  same(contents, "bare");
  for (size_t cut : {size_t(100), contents.size() / 3, contents.size() - 5}) same(contents.substr(0, cut), "cut");
  for (size_t at : {contents.size() / 4, contents.size() / 2}) {
    std::string bad = contents;
    for (size_t i = at; i < at + 64; ++i) bad[i] = char(0xFF);
    same(bad, "damaged");
  }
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

// Strings stored as UTF-16 (as other writers of the format store them) may
// hold characters that CP932 has not: the drawing opens with each replaced
// by "〓", says so once with the places, and saves again.
TEST(DocumentFile, CharactersADrawingCannotBeSavedWithAreRepairedOnOpen) {
  TempDir dir;
  CVuxWinDoc model;
  model.GetObjManage()->AddTail(new CText("MARKTX", CDPoint(10, 10), 3, 3, 0, 0, 14), 0);
  model.Title(1) = "MARKT1";
  model.GetLayerActivation()->GetLayer(3)->SetName("MARKLY");
  model.SetHeaderText(kHeader700);
  CArchive full;
  model.Serialize(full);
  std::string bytes = full.GetBuffer();
  // Each marker becomes a UTF-16 string: a prefix 0xFF 0xFFFE, the count of
  // units, the units.
  auto utf16 = [](const std::u16string& u) {
    std::string out = "\xFF\xFE\xFF";
    out += char(u.size());
    for (char16_t c : u) out += std::string{char(c & 0xFF), char(c >> 8)};
    return out;
  };
  const struct {
    const char* marker;
    std::u16string text;
    const char* repaired;
    const char* place;
  } cases[] = {
      {"MARKTX", u"図\U0001F600面", "図〓面", "文字"},
      {"MARKT1", u"表題\uFF00", "表題〓", "図面の表題"},
      {"MARKLY", u"画層\uF7D7", "画層〓", "画層名"},
  };
  std::string message = kTextRepairedOnOpen;
  for (const auto& c : cases) {
    const std::string marker = std::string("\x06") + c.marker;
    const size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos) << c.marker;
    bytes.replace(at, marker.size(), utf16(c.text));
  }
  // In the order of the file: titles, layers, strokes.
  message += "\n図面の表題: 表題〓\n画層名: 画層〓\n文字: 図〓面";
  CompoundFile f;
  f.SetContents(bytes);
  ASSERT_TRUE(f.Save(dir.File("utf16.zrv")));

  ScriptedPrompter prompter;
  ScopedPrompter scope(prompter);
  prompter.AnswerMessageBox(IDOK, CString(message));
  CVuxWinDoc doc;
  CString error;
  ASSERT_TRUE(doc.OnOpenDocument(dir.File("utf16.zrv"), error)) << error.c_str();
  EXPECT_EQ(prompter.Shown().size(), 1u);
  EXPECT_EQ(prompter.UnansweredPrompts(), 0u);
  ASSERT_EQ(doc.GetObjManage()->GetStrokeList()->GetCount(), 1);
  EXPECT_EQ(static_cast<CText*>(doc.GetObjManage()->GetStrokeList()->GetAt(0))->GetString(), CString(cases[0].repaired));
  EXPECT_EQ(doc.Title(1), CString(cases[1].repaired));
  EXPECT_EQ(doc.GetLayerActivation()->GetLayer(3)->GetName(), CString(cases[2].repaired));
  // It saves, and opens again without a word.
  ASSERT_TRUE(doc.DoFileSave(dir.File("again.zrv"), error)) << error.c_str();
  prompter.ClearRecords();
  CVuxWinDoc again;
  ASSERT_TRUE(again.OnOpenDocument(dir.File("again.zrv"), error)) << error.c_str();
  EXPECT_TRUE(prompter.Shown().empty());
  EXPECT_EQ(again.Title(1), CString(cases[1].repaired));
}

// A sheet or an origin that the reader would refuse is not saved either:
// the save fails with a message and the file on disk stays as it was; the
// sheet's setters refuse such values; and margins and origins are checked
// on reading like the other sheet values.
TEST(DocumentFile, SheetsAndOriginsThatCouldNotBeReadAreNotSaved) {
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  TempDir dir;
  const CString path = dir.File("sheets.zrv");
  {
    CVuxWinDoc good;
    CString error;
    ASSERT_TRUE(good.DoFileSave(path, error)) << error.c_str();
  }
  const std::string before = ReadFileBytes(path.str());
  const struct {
    const char* what;
    double width, margin, x, y, origin;
  } cases[] = {
      {"x NaN", 841, 10, nan, 0, 0},    {"x 1e300", 841, 10, 1e300, 0, 0}, {"width NaN", nan, 10, 0, 0, 0},
      {"margin NaN", 841, nan, 0, 0, 0}, {"y -inf", 841, 10, 0, -inf, 0},  {"origin NaN", 841, 10, 0, 0, nan},
      {"origin inf", 841, 10, 0, 0, inf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CVuxWinDoc doc;
    doc.GetPaperArray()->Add(new CPaperSpec(c.width, 594, c.margin, 1, "用紙設定-2", c.x, c.y));
    doc.GetCoordOriginValue()->x = c.origin;
    CString error;
    EXPECT_FALSE(doc.DoFileSave(path, error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(ReadFileBytes(path.str()), before);
    // The same values written by hand are refused on reading.
    CArchive ar;
    doc.SetHeaderText(kHeader700);
    CVuxWinDoc::SetFileVersion(700);
    CPaperSpec* sheet = doc.GetPaperArray()->GetAt(1);
    const CPaperSpec bad = *sheet;
    *sheet = CPaperSpec(843.5, 594, 7.75, 1, "用紙設定-2", 123.25, 321.5);
    doc.GetCoordOriginValue()->x = 456.5;
    doc.Serialize(ar);
    std::string bytes = ar.GetBuffer();
    auto patch = [&bytes](double from, double to) {
      if (CPaperSpec::ValidValue(to)) return;
      std::string a(8, '\0'), b(8, '\0');
      std::memcpy(a.data(), &from, 8);
      std::memcpy(b.data(), &to, 8);
      const size_t at = bytes.find(a);
      ASSERT_NE(at, std::string::npos);
      bytes.replace(at, 8, b);
    };
    patch(843.5, bad.GetWidth());
    patch(7.75, bad.GetMargin());
    patch(123.25, bad.GetX());
    patch(321.5, bad.GetY());
    patch(456.5, c.origin);
    CVuxWinDoc back;
    CArchive in(bytes);
    EXPECT_THROW(back.Serialize(in), CArchiveException);
  }
  CPaperSpec sheet;
  for (double v : {nan, inf, -1e300}) {
    EXPECT_FALSE(sheet.SetWidth(v));
    EXPECT_FALSE(sheet.SetHeight(v));
    EXPECT_FALSE(sheet.SetMargin(v));
    EXPECT_FALSE(sheet.SetPosition(v, 0));
    EXPECT_FALSE(sheet.SetPosition(0, v));
  }
  EXPECT_EQ(sheet, CPaperSpec());
}

// Files that cannot be drawings are refused by their first bytes, before
// their body is read: a gigabyte of zeros, and a compound file whose
// header counts far fewer sectors than the file has.  The peak memory of
// the process shows that neither was read whole.
TEST(DocumentFile, HugeFilesThatAreNoDrawingsAreRefusedBeforeTheyAreRead) {
  TempDir dir;
  constexpr off_t kSize = off_t(1) << 30;
  auto sparse = [&](const char* name, const std::string& head) {
    const CString path = dir.File(name);
    std::ofstream(path.str(), std::ios::binary) << head;
    std::filesystem::resize_file(path.str(), kSize);
    return path;
  };
  std::string compound(512, '\0');
  const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(compound.data(), signature, 8);
  const uint16_t minor = 0x3E, major = 3, byteOrder = 0xFFFE, shift = 9, miniShift = 6;
  const uint32_t fatSectors = 1;
  std::memcpy(compound.data() + 24, &minor, 2);
  std::memcpy(compound.data() + 26, &major, 2);
  std::memcpy(compound.data() + 28, &byteOrder, 2);
  std::memcpy(compound.data() + 30, &shift, 2);
  std::memcpy(compound.data() + 32, &miniShift, 2);
  std::memcpy(compound.data() + 44, &fatSectors, 4);
  const struct {
    CString path;
    const char* error;
  } cases[] = {
      {sparse("zeros.zrv", std::string()), kNotADrawing},
      {sparse("text.zrv", "ZOREK5 is not how this starts"), kNotADrawing},
      {sparse("compound.zrv", compound), "ファイルが壊れています"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.c_str());
    struct rusage before {};
    getrusage(RUSAGE_SELF, &before);
    CVuxWinDoc doc;
    CString error;
    EXPECT_FALSE(doc.OnOpenDocument(c.path, error));
    EXPECT_NE(error.str().find(c.error), std::string::npos) << error.c_str();
    struct rusage after {};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024);  // kilobytes
  }
}

// A drawing whose file is read-only is not replaced by a save: the save
// fails with its reason, and the drawing keeps its path and unsaved mark.
TEST(DocumentFile, AReadOnlyDrawingIsNotReplacedByASave) {
  TempDir dir;
  const CString path = dir.File("read-only.zrv");
  CVuxWinDoc doc;
  CString error;
  ASSERT_TRUE(doc.DoFileSave(path, error)) << error.c_str();
  const std::string before = ReadFileBytes(path.str());
  std::filesystem::permissions(path.str(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
  doc.GetObjManage()->AddTail(NewLine(0, 0, 100, 50), 0);
  ASSERT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.DoFileSave(path, error));
  EXPECT_NE(error.str().find("読み取り専用"), std::string::npos) << error.c_str();
  EXPECT_EQ(ReadFileBytes(path.str()), before);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetPathName(), path);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path.str()).parent_path()),
                          std::filesystem::directory_iterator()),
            1);
}

// A drawing far larger than the save's pieces is written straight into the
// file: the file is the one the whole archive built in memory gives, and an
// archive refused late (a text with no CP932 form after a megabyte of
// strokes) or a file the system stops growing leaves the old file and no
// temporary file.
TEST(DocumentFile, ALargeDrawingIsStreamedIntoItsFileAndAFailedSaveKeepsTheOldOne) {
  TempDir dir;
  const CString path = dir.File("large.zrv");
  const std::filesystem::path folder = std::filesystem::path(path.str()).parent_path();
  auto fill = [](CVuxWinDoc& doc, int lines) {
    for (int i = 0; i < lines; ++i) doc.GetObjManage()->AddTail(NewLine(i % 500, i / 500, i % 500 + 3.5, 40), i % 16);
    doc.GetObjManage()->AddTail(new CText("図面の文字", CDPoint(10, 10), 3, 3, 0, 0, 14), 2);
  };
  CVuxWinDoc doc;
  fill(doc, 40000);
  CString error;
  ASSERT_TRUE(doc.DoFileSave(path, error)) << error.c_str();
  const std::string saved = ReadFileBytes(path.str());
  CArchive whole;
  doc.Serialize(whole);
  ASSERT_GT(whole.GetBuffer().size(), 2 * CArchive::kSinkChunk);
  CompoundFile expected;
  ASSERT_TRUE(expected.Load(path)) << expected.LastErrorText().c_str();
  ASSERT_NE(expected.Contents(), nullptr);
  EXPECT_TRUE(*expected.Contents() == whole.GetBuffer());
  expected.SetContents(whole.GetBuffer());
  EXPECT_TRUE(expected.SaveBytes() == saved);
  CVuxWinDoc again;
  ASSERT_TRUE(again.OnOpenDocument(path, error)) << error.c_str();
  EXPECT_EQ(again.GetObjManage()->GetStrokeList()->GetCount(), 40001);

  const struct {
    const char* name;
    const char* lateText;  // a text added last
    rlim_t limit;          // largest file the process may write (0: none)
    const char* says;
  } cases[] = {
      {"a text the file cannot hold", "終\xF0\x9F\x98\x80", 0, "保存できません"},
      {"the file may not grow", "終", 512 * 1024, "書き込めません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CVuxWinDoc changed;
    fill(changed, 40000);
    changed.GetObjManage()->AddTail(new CText(c.lateText, CDPoint(20, 20), 3, 3, 0, 0, 14), 2);
    bool ok = false;
    {
      FileSizeLimit limit(c.limit);
      ok = changed.DoFileSave(path, error);
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.str().find(c.says), std::string::npos) << error.c_str();
    EXPECT_TRUE(changed.IsModified());
    EXPECT_TRUE(ReadFileBytes(path.str()) == saved);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  }
}

// Strokes that a file cannot hold are left out of a save, and the user is
// told how many of which kinds; the rest is saved.
TEST(DocumentFile, StrokesLeftOutOfASaveAreToldByKind) {
  TempDir dir;
  CVuxWinDoc doc;
  doc.GetObjManage()->AddTail(NewLine(0, 0, 100, 50), 0);
  doc.GetObjManage()->AddTail(NewLine(0, 0, 1e300, 50), 0);
  doc.GetObjManage()->AddTail(NewLine(std::nan(""), 0, 10, 50), 0);
  doc.GetObjManage()->AddTail(new CText("高さなし", CDPoint(10, 10), std::nan(""), 3, 0, 0, 14), 0);
  CStrokeList empty;
  doc.GetObjManage()->AddTail(new CBlock("空", &empty), 0);
  ScriptedPrompter prompter;
  ScopedPrompter scope(prompter);
  prompter.AnswerMessageBox(IDOK, CString(kStrokesLeftOut) + "\n線: 2\n文字: 1\n部品: 1");
  CString error;
  ASSERT_TRUE(doc.DoFileSave(dir.File("left.zrv"), error)) << error.c_str();
  EXPECT_EQ(prompter.UnansweredPrompts(), 0u);
  EXPECT_EQ(prompter.Shown().size(), 1u);
  prompter.ClearRecords();
  CVuxWinDoc back;
  ASSERT_TRUE(back.OnOpenDocument(dir.File("left.zrv"), error)) << error.c_str();
  EXPECT_EQ(back.GetObjManage()->GetStrokeList()->GetCount(), 1);
  // A drawing with nothing to leave out saves without a word.
  ASSERT_TRUE(back.DoFileSave(dir.File("again.zrv"), error)) << error.c_str();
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
