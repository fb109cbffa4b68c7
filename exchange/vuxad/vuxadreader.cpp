/*
 * Imports a drawing made of fixed-size binary records and a separate text file that the text
 * records point into. ReadVuxadDrawing loads the line table, reads both files and lets
 * ParseVuxadRecords pass the records in file order to RecordReader. That class keeps state between
 * records (sheet offset, scale, attributes, an unfinished polyline, circle or text), so the order
 * of the records decides the result. The strokes gather in a local list and reach the document
 * only after a complete pass, so a refused or cancelled import leaves it as it was.
 */
#include "exchange/vuxad/vuxadreader.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/base/fullwidth.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/file_read.h"
#include "interfaces/win/process.h"
#include "interfaces/win/prompter.h"

namespace {

constexpr const char* kWrongFormat = "読み込みできないﾌｧｲﾙ形式です。";
constexpr const char* kNoTextFile = "  VUXAD文字ﾌｧｲﾙ %s がありません。\n読み込みを中断します。";
constexpr const char* kNoLineFile = "VUXAD線種ﾌｧｲﾙ MENTE.LIN を使用しません。";
constexpr const char* kBadLineFile = "VUXAD線種ﾌｧｲﾙ MENTE.LIN が壊れています。\n組み込みの線種を使います。";
constexpr const char* kCannotRead = "VUXAD図面ﾌｧｲﾙを読み込めません。\n";
constexpr const char* kTooLarge = "VUXAD図面ﾌｧｲﾙが大きすぎます（1 GB まで）。\n読み込みを中断します。";
constexpr const char* kProgressText = "VUXAD図面を読み込んでいます";
constexpr const char* kLineFileName = "MENTE.LIN";
constexpr const char* kTextFont = "ＭＳ ゴシック";
constexpr uintmax_t kMaxDrawingBytes = uintmax_t(1) << 30;
// The entry whose texts "○" are the circled marks of the older program.
constexpr int kCircleMarkEntry = 91;

// A static inside a function is constructed on first use, so the setting can be used even during
// static initialisation. Empty means that no folder was set.
CString& DataFolderSetting() {
  static CString folder;
  return folder;
}

int16_t I16(const unsigned char* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
int32_t I32(const unsigned char* p) {
  // Each byte is widened to uint32_t before its shift: as a plain int, a top byte of 0x80 or more
  // shifted by 24 would not fit.
  return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

// One record, decoded. The kind decides what the other fields mean: a to d are two points for a
// line, but text offset and length sit in c and d for a text.
struct Record {
  uint16_t attributes;
  int32_t a, b, c, d;
  int16_t kind;
  int16_t group;
};

Record ReadRecord(const unsigned char* p) {
  return {U16(p), I32(p + 2), I32(p + 6), I32(p + 10), I32(p + 14), I16(p + 18), I16(p + 20)};
}

CString Format(const char* pattern, const CString& arg) {
  CString s(pattern);
  s.Replace("%s", arg.c_str());
  return s;
}

// The reader's state while the records go by.
class RecordReader {
 public:
  RecordReader(std::string_view text, const VuxadLineTable& table, CMyObList& out, VuxadPaper& paper)
      : m_text(text), m_table(table), m_out(out), m_paper(paper) {}
  ~RecordReader() = default;

  void Handle(const Record& r) {
    // Attributes are taken before the second switch, because the strokes begun there copy them.
    // Kinds 12, 13, 22 and 32 continue something already begun and leave them alone. Kind 51 must
    // stay out of this list, as its attributes field holds the sheet width.
    switch (r.kind) {
      case 1: case 11: case 21: case 31: TakeAttributes(r.attributes); break;
      default: break;
    }
    switch (r.kind) {
      case 1: Append(NewLine(r.group, Point(r.a, r.b), Point(r.c, r.d))); break;
      case 11:
        m_open = NewLine(r.group, Point(r.a, r.b), Point(r.c, r.d));
        m_last = {r.c, r.d};
        break;
      case 12: case 13: Continue(r); break;
      case 21: m_arc = PendingArc{true, Point(r.a, r.b), r.c / 40.0, Current(r.group)}; break;
      case 22: Angles(r); break;
      case 31: StartText(r); break;
      case 32: Size(r); break;
      case 51: Paper(r); break;
      default: break;
    }
  }

 private:
  // File units are fortieths, and the offset moves the origin to the middle of the sheet. On a
  // sheet 420 wide, 8400 becomes 210 - 210 = 0. Until a paper record comes the offset is 0.
  CDPoint Point(int32_t p, int32_t q) const { return CDPoint(p / 40.0 + m_ox, q / 40.0 + m_oy); }

  void TakeAttributes(uint16_t attributes) {
    // The low byte is the line table entry, the high byte the layer: 0x0502 means entry 2 on layer
    // 5. The entry is kept as well, since Size treats one of them specially.
    const int entry = attributes & 0xFF;
    // Entries beyond the table (100 …) draw continuous lines.
    m_lineType = entry < int(m_table.size()) ? LineMaskToLineType(m_table[size_t(entry)]) : 1;
    m_entry = entry;
    m_layer = attributes >> 8;
  }

  // What a stroke takes of the state when its first record comes.
  struct Props {
    int lineType = 1, layer = 0, scale = 1, group = 0;
  };
  Props Current(int16_t group) const { return {m_lineType, m_layer, m_scale, group}; }

  static void Apply(CStroke& s, const Props& p) {
    s.SetProperty(PROP_LTYPE, p.lineType);
    s.SetProperty(PROP_LAYER, p.layer);
    s.SetProperty(PROP_SCALE, p.scale);
    s.SetGroupID(p.group);
  }
  void Properties(CStroke& s, int16_t group) const { Apply(s, Current(group)); }

  std::unique_ptr<CLine> NewLine(int16_t group, const CDPoint& p, const CDPoint& q) const {
    auto line = std::make_unique<CLine>(p, q);
    Properties(*line, group);
    return line;
  }

  void Append(std::unique_ptr<CStroke> s) { m_out.AddTail(s.release()); }

  void Continue(const Record& r) {
    if (!m_open) return;  // no polyline open: out of order
    // Compared in raw file units, so the test is exact. After an end at (400, 0), a segment from
    // (400, 0) just adds its end point, while one from (480, 0) finishes the stroke and starts a
    // new one there.
    if (r.a != m_last.first || r.b != m_last.second) {
      Append(std::move(m_open));
      m_open = std::make_unique<CLine>();
      Properties(*m_open, r.group);
      m_open->AddPt(Point(r.a, r.b));
    }
    m_open->AddPt(Point(r.c, r.d));
    m_last = {r.c, r.d};
    if (r.kind == 13) Append(std::move(m_open));
  }

  void Angles(const Record& r) {
    if (!m_arc.open) return;  // no circle before it
    m_arc.open = false;
    // Angles are hundredths of a degree, so 9000 is a right angle. The full turn is recognised on
    // the raw numbers, before they are normalised.
    const int kind = r.a == 0 && r.b == 36000 ? CArc::CIRCLE : CArc::ARC;
    auto arc = std::make_unique<CArc>(m_arc.centre, m_arc.radius, kind, NormalizeAngle(r.a / 18000.0 * kPai),
                                      NormalizeAngle(r.b / 18000.0 * kPai));
    Apply(*arc, m_arc.props);
    Append(std::move(arc));
  }

  void StartText(const Record& r) {
    // Closed first, so that if this text is skipped, its size record cannot be applied to an
    // earlier text.
    m_pending.open = false;
    // Added as 64-bit numbers, since two large 32-bit values could overflow before the comparison
    // with the text's length.
    const int64_t offset = r.c, length = r.d;
    // Outside the text (or no text at all): the record and its size are skipped.
    if (m_text.empty() || offset < 0 || length < 0 || offset + length > int64_t(m_text.size())) return;
    m_pending = {true, Point(r.a, r.b), m_text.substr(size_t(offset), size_t(length)), m_entry, Current(r.group)};
  }

  void Size(const Record& r) {
    if (!m_pending.open) return;  // its text was skipped or is missing
    m_pending.open = false;
    const CString read = cp932::FromBytes(m_pending.bytes);
    CString s(HalfToFullWidth(read.view()));
    // Bytes that are no CP932 stay as they were read (they are written back
    // as the same bytes); made full-width around them they could join the
    // next character into another one and the drawing could not be saved.
    if (!cp932::Representable(s.view())) s = read;
    double width = r.a / 10.0, height = r.b / 10.0;
    CDPoint at = m_pending.at;
    // The stored point is taken as the middle of the mark and moved towards its lower left corner,
    // using the enlarged size. A width and height of 3.0 become 3.6, and the point moves by -1.4
    // and -1.8.
    if (m_pending.entry == kCircleMarkEntry && s == "○") {
      width *= 1.2;
      height *= 1.2;
      at = CDPoint(at.x - width / 2 + 0.4, at.y - height / 2);
    }
    auto text = std::make_unique<CText>(s, at, height, width, r.c / 10.0, r.d / 180.0 * kPai, 8);
    Apply(*text, m_pending.props);
    text->SetFontName(kTextFont);
    text->SetCharSet(-1);
    Append(std::move(text));
  }

  void Paper(const Record& r) {
    const int width = int16_t(r.attributes), height = r.a;
    if (width <= 0 || height <= 0) return;  // no sheet of that size
    m_paper.found = true;
    m_paper.width = width;
    m_paper.height = height;
    // The last index stays when no table entry has exactly this width and height.
    m_paper.sizeIndex = PAPER_SIZE_COUNT - 1;
    for (int i = 0; i < PAPER_SIZE_COUNT; ++i)
      if (PaperSizeTable[i].width == width && PaperSizeTable[i].height == height) m_paper.sizeIndex = i;
    m_ox = -width / 2.0;
    m_oy = -height / 2.0;
    m_scale = r.group < 1 ? 1 : r.group;
    m_paper.scale = m_scale;
  }

  std::string_view m_text;
  const VuxadLineTable& m_table;
  CMyObList& m_out;
  VuxadPaper& m_paper;
  int m_lineType = 1;
  int m_entry = 0;
  int m_layer = 0;
  int m_scale = 1;
  double m_ox = 0.0, m_oy = 0.0;
  std::unique_ptr<CLine> m_open;
  std::pair<int32_t, int32_t> m_last{0, 0};
  // A circle waiting for its angles, a text for its size.
  struct PendingArc {
    bool open = false;
    CDPoint centre;
    double radius = 0.0;
    Props props;
  } m_arc;
  struct PendingText {
    bool open = false;
    CDPoint at;
    std::string_view bytes;
    int entry = 0;
    Props props;
  } m_pending;
};

bool HasDatExtension(const CString& path) {
  // The length check also protects TextFilePath, which cuts four characters off the same path.
  if (path.GetLength() < 4) return false;
  return path.Right(4).CompareNoCase(".dat") == 0;
}

CString TextFilePath(const CString& path) {
  const CString base = path.Left(path.GetLength() - 4);
  const CString lower = base + ".str";
  std::error_code ec;
  if (std::filesystem::exists(lower.c_str(), ec)) return lower;
  // A drawing copied from a system that ignores case may carry ".STR".
  const CString upper = base + ".STR";
  if (std::filesystem::exists(upper.c_str(), ec)) return upper;
  return lower;
}

}  // namespace

VuxadLineTable BuiltInVuxadLineTable() {
  VuxadLineTable t{};
  t[2] = {4, 0xFFFF};
  t[3] = {2, 0xCCCC};
  t[4] = {7, 0xF0F0};
  t[11] = {7, 0x0F0F};
  t[98] = {2, 0xFFFF};
  t[99] = {2, 0xCCCC};
  return t;
}

bool ParseVuxadLineTable(std::string_view bytes, VuxadLineTable& table) {
  constexpr size_t kWhole = 2 + 99 * 4;
  if (bytes.size() < kWhole) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  VuxadLineTable t{};
  t[0].mask = U16(p);  // entry 0 keeps the kind of continuous lines
  for (size_t i = 1; i < t.size(); ++i) {
    const unsigned char* e = p + 2 + (i - 1) * 4;
    t[i] = {I16(e), U16(e + 2)};
  }
  // Assigned only once everything is decoded, so the caller's table is unchanged on failure. Bytes
  // beyond the 398 needed are ignored.
  table = t;
  return true;
}

void SetVuxadDataFolder(const CString& folder) { DataFolderSetting() = folder; }

CString VuxadDataFolder() {
  if (!DataFolderSetting().IsEmpty()) return DataFolderSetting();
  return ProgramDataFolder();
}

// Cannot fail: a missing, unreadable or short file brings a message and the built-in table, and
// the import goes on.
void LoadVuxadLineTable(VuxadLineTable& table) {
  const CString path = VuxadDataFolder() + "/" + kLineFileName;
  std::error_code ec;
  if (!std::filesystem::exists(path.c_str(), ec)) {
    AfxMessageBox(kNoLineFile, MB_OK | MB_ICONQUESTION);
    table = BuiltInVuxadLineTable();
    return;
  }
  std::string bytes;
  if (!ReadWholeFile(path, bytes) || !ParseVuxadLineTable(bytes, table)) {
    AfxMessageBox(kBadLineFile, MB_OK | MB_ICONEXCLAMATION);
    table = BuiltInVuxadLineTable();
  }
}

int LineMaskToLineType(const VuxadLineEntry& e) {
  // The kind matters only for the solid mask 0xFFFF. 0xCCCC and 0x3333 are one pattern shifted by
  // two bits, 0xF0F0 and 0x0F0F one shifted by four, so each pair shares a line type.
  switch (e.mask) {
    case 0xFFFF: return e.kind == 7 ? 1 : e.kind == 4 ? 2 : 3;
    case 0xCCCC: case 0x3333: case 0xAAAA: return 4;
    case 0xF0F0: case 0x0F0F: return 5;
    case 0xFC9F: case 0xFFE4: return 6;
    default: return 3;
  }
}

// False means only that progress asked to stop. Strokes appended by then stay in the list, and the
// caller has to delete them.
bool ParseVuxadRecords(std::string_view dat, std::string_view text, const VuxadLineTable& table, CMyObList& strokes,
                       VuxadPaper& paper, const std::function<bool(size_t, size_t)>& progress) {
  // The text ends at its first zero byte.
  if (const size_t zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
  RecordReader reader(text, table, strokes, paper);
  const auto* p = reinterpret_cast<const unsigned char*>(dat.data());
  const size_t count = dat.size() / kVuxadRecordSize;  // a partial last record is left
  // The progress hears about every 1/100 of the file.
  const size_t step = count / 100 + 1;
  for (size_t i = 0; i < count; ++i) {
    if (progress && i % step == 0 && !progress(i * kVuxadRecordSize, dat.size())) return false;
    reader.Handle(ReadRecord(p + i * kVuxadRecordSize));
  }
  return true;
}

ImportResult ReadVuxadDrawing(const CString& path, CVuxWinDoc& doc) {
  VuxadLineTable table;
  LoadVuxadLineTable(table);
  if (!HasDatExtension(path)) {
    AfxMessageBox(kWrongFormat);
    return ImportResult::kRefused;
  }
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path.c_str(), ec);
  // If the size cannot be found out, the import goes on, and ReadWholeFile supplies the reason
  // should reading fail too.
  if (!ec && size > kMaxDrawingBytes) {
    AfxMessageBox(kTooLarge);
    return ImportResult::kRefused;
  }
  std::string dat;
  CString why;
  if (!ReadWholeFile(path, dat, &why)) {
    AfxMessageBox(CString(kCannotRead) + why);
    return ImportResult::kRefused;
  }
  const CString textPath = TextFilePath(path);
  std::string text;
  if (!std::filesystem::is_regular_file(textPath.c_str(), ec)) {
    AfxMessageBox(Format(kNoTextFile, textPath));
    return ImportResult::kRefused;
  }
  if (!ReadWholeFile(textPath, text, &why)) {
    AfxMessageBox(Format(kNoTextFile, textPath) + "\n" + why);
    return ImportResult::kRefused;
  }

  CMyObList strokes;
  VuxadPaper paper;
  int shown = -1;
  const bool read = ParseVuxadRecords(dat, text, table, strokes, paper, [&](size_t done, size_t total) {
    const int percent = int(done * 100 / (total ? total : 1));
    if (percent == shown) return true;
    shown = percent;
    return ReportProgress(kProgressText, percent);
  });
  // Sent after a complete read and a cancelled one alike, hence before the result is checked.
  ReportProgress(kProgressText, -1);
  if (!read) {
    strokes.DeleteAll();
    return ImportResult::kCancelled;
  }

  if (paper.found) {
    if (CPaperSpec* sheet = doc.GetActivePaper()) {
      sheet->SetWidth(paper.width);
      sheet->SetHeight(paper.height);
      sheet->SetSizeIndex(paper.sizeIndex);
    }
  }
  CObjManage* store = doc.GetObjManage();
  store->AddTailList(&strokes, 0);
  // The store holds the strokes now, so the local list is emptied without deleting them, unlike
  // after a cancel.
  strokes.RemoveAll();
  // The drawing starts here: nothing to undo, every stroke unselected.
  store->ClearUndoList();
  store->ResetSnapAll(0);
  doc.SetModifiedFlag(true);
  return ImportResult::kRead;
}

// The scale list is rebuilt only after a successful read, when strokes with scales of their own
// have joined the document.
ImportResult ImportVuxadFile(CVuxWinDoc& doc, const CString& path) {
  const ImportResult result = ReadVuxadDrawing(path, doc);
  if (result == ImportResult::kRead) doc.RebuildScaleList();
  return result;
}

namespace {

// Constructed during static initialisation, which makes the import known under its key without a
// call from elsewhere in this file.
const ExchangeRegistrar kRegistration({
    .key = "vuxad",
    .importDialog = {.itemId = 32813,
                     .filter = "VUXAD図面ﾌｧｲﾙ (*.dat)|*.dat|全てのﾌｧｲﾙ(*.*)|*.*||",
                     .defaultExt = "dat",
                     .initialName = "*.dat"},
    .read = ImportVuxadFile,
});

}  // namespace
