/*
 * Saves a site of triangle blocks as text lines of a key word and a value, encoded in code page
 * 932, and loads such files back. For saving, Format builds the whole text and WriteStream encodes
 * it and replaces the file. For loading, ReadStream decodes the bytes and Parse runs a Reader over
 * the lines, while polyline files go to the polyline import instead. Both loading paths fill a
 * fresh array first and hand it to the caller's site only after everything succeeded, so a failed
 * load leaves the site as it was. Key order matters, because a block takes the values read before
 * its size lines.
 */
#include "slope/area/txnfile.h"

#include <cmath>
#include <vector>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/file_read.h"
#include "interfaces/win/file_replace.h"
#include "interfaces/win/numtext.h"
#include "slope/area/com100.h"
#include "slope/area/triblock.h"

namespace {

// Used in both directions, so it cancels out: 45 degrees are read as 45 / 180 * kDegPi and written
// as 45 again. Both places must use the same constant.
constexpr double kDegPi = 3.141592654;

const char* const kForeign = "読み込めない形式のファイルです。";

// ---------------------------------------------------------------------------
// Writing

char LrLetter(int v) { return v == 0 ? 'L' : 'R'; }
// Has to stay the inverse of the letter tests in ReadFigures: 1 is D, 2 is N, and anything else is
// written as U and read back as 0.
char UdnLetter(int v) { return v == 1 ? 'D' : v == 2 ? 'N' : 'U'; }
char SdLetter(int v) { return v == 1 ? 'D' : 'S'; }

void Line(std::string& out, const CString& s) {
  out += s.str();
  out += "\r\n";
}

CString SaveFailed(const CString& path) { return path + " の保存に失敗しました"; }

// ---------------------------------------------------------------------------
// Reading

struct TextLine {
  // A view into the text given to SplitLines, which must outlive the lines and a Reader holding
  // them.
  std::string_view text;
  int number = 0;  // 1-based
};

// Blank lines are kept and counted so that the numbers in error messages match the file.
// "A\r\n\r\nB\r\n" gives A as 1, an empty line as 2 and B as 3; the final line end adds no fourth.
std::vector<TextLine> SplitLines(std::string_view text) {
  std::vector<TextLine> lines;
  size_t pos = 0;
  int number = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({line, ++number});
    pos = next;
  }
  return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    const size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// A line's key word and its value: the rest of the line without the blanks
// around it.
std::pair<std::string_view, std::string_view> KeyAndValue(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  // " BLOCKNAME  A 1 " gives "BLOCKNAME" and "A 1". A key alone gives an empty value.
  size_t e = 0;
  while (e < s.size() && !IsBlank(s[e])) ++e;
  return {s.substr(0, e), Trim(s.substr(e))};
}

// The finite check keeps infinities and NaN out of the figures and points even if the parser
// accepts them.
bool FiniteNumber(std::string_view word, double& v) { return numtext::Parse(word, v) && std::isfinite(v); }

// Walks the lines once and adds blocks to the site as it meets them. After an error the blocks
// read so far remain in the site, so the target should be one the caller can throw away.
class Reader {
 public:
  Reader(std::string_view text, CBlockArray& site) : m_lines(SplitLines(text)), m_site(site) {}

  bool Run(CString* error, bool* xyzRead);

 private:
  bool Fail(int line, const char* what) {
    // Only stores the message; Run hands it to the caller when the loop has ended.
    m_error = CString::Formatted("%d 行目: %s", line, what);
    return false;
  }
  // The next line that is not blank, or null at the end of the text.
  const TextLine* NextDataLine() {
    while (m_next < m_lines.size()) {
      // Moves past the line it returns, so ReadFigures and ReadPoints use up their lines and Run
      // goes on after them. The pointer stays valid because m_lines is not changed after
      // construction.
      const TextLine& l = m_lines[m_next++];
      if (!Trim(l.text).empty()) return &l;
    }
    return nullptr;
  }
  // A count reads like every other number of the file (an empty or
  // wordless value is 0); a negative count or one past `max` is refused.
  bool ReadCount(const TextLine& line, std::string_view value, const char* key, int max, int& n) {
    n = numtext::Atoi(value);
    if (n < 0) return Fail(line.number, CString::Formatted("%s の数が正しくありません。", key).c_str());
    // A negative max means no limit, as for figures. Points need the limit because ReadPoints uses
    // the count to index m_Points.
    if (max >= 0 && n > max) {
      return Fail(line.number, CString::Formatted("%s の数は %d までです。", key, max).c_str());
    }
    return true;
  }
  CTriangleBlock* NewBlock() {
    // The name is fixed here, so BLOCKNAME must come before the size line that opens the block.
    // The block goes to the site at once and is held there even if its lines then fail to read.
    auto* b = new CTriangleBlock(m_name);
    m_site.AddBlock(b);
    return b;
  }
  // Called at BLOCKSIZE and again at POINTSIZE, so keys standing between the two still reach the
  // block.
  void SetRunningValues(CTriangleBlock* b) const {
    b->m_Angle = m_angle;
    b->m_Head = m_head;
    b->m_HeadFlag = m_headFlag;
    b->m_Group = m_group;
    b->m_NumSymbolCode = m_symbol;
    b->m_NumMojiCode = m_moji;
    b->m_InputMode = m_inputMode;
  }
  bool ReadFigures(const TextLine& line, int n);
  bool ReadPoints(const TextLine& line, int m);

  std::vector<TextLine> m_lines;
  size_t m_next = 0;
  CBlockArray& m_site;
  CString m_error;
  // Running block values: a block takes what the file does not give again
  // from the block before it.
  CString m_name;
  double m_angle = 0.0;
  // What a block gets when no earlier line of the file gives the key.
  int m_head = 1, m_headFlag = 1, m_group = -1, m_symbol = 1, m_moji = 0, m_inputMode = 0;
  // The block opened by BLOCKSIZE and still waiting for its POINTSIZE; null between blocks.
  CTriangleBlock* m_current = nullptr;
};

bool Reader::ReadFigures(const TextLine& keyLine, int n) {
  for (int i = 0; i < n; ++i) {
    const TextLine* line = NextDataLine();
    if (!line) return Fail(keyLine.number, "ファイルが図形の行の途中で終わっています。");
    const std::vector<std::string_view> w = Words(line->text);
    double v[7];
    // Seven numbers and at least one word of letters. "1 3 4 5 0 0 0 LUS" has 8 words and "1 3 4 5
    // 0 0 0 L U S" has 10; both give the letters LUS.
    bool ok = w.size() >= 8;
    for (size_t k = 0; ok && k < 7; ++k) ok = FiniteNumber(w[k], v[k]);
    // The three letters, blanks between them optional.
    std::string letters;
    for (size_t k = 7; ok && k < w.size(); ++k) letters.append(w[k]);
    if (!ok || letters.size() < 3) return Fail(line->number, "図形の行が読めません。");
    auto* t = new CTriangle();
    // v[0], the figure number, must be a number but is not stored: numbers follow from the block's
    // head and the figure's position.
    t->A = v[1];
    t->B = v[2];
    t->C = v[3];
    t->KakkoA = v[4];
    t->KakkoB = v[5];
    t->KakkoC = v[6];
    // Unknown letters are not refused: they become R, U and S.
    t->LR = letters[0] == 'L' ? 0 : 1;
    t->UDN = letters[1] == 'D' ? 1 : letters[1] == 'N' ? 2 : 0;
    t->SD = letters[2] == 'D' ? 1 : 0;
    m_current->AddTriangle(t);
  }
  return true;
}

bool Reader::ReadPoints(const TextLine& keyLine, int m) {
  for (int i = 0; i < m; ++i) {
    const TextLine* line = NextDataLine();
    // With no line left to point at, the message names the POINTSIZE line; an unreadable point
    // names its own line.
    if (!line) return Fail(keyLine.number, "ファイルが点の行の途中で終わっています。");
    const std::vector<std::string_view> w = Words(line->text);
    double v[3];
    bool ok = w.size() >= 3;
    for (size_t k = 0; ok && k < 3; ++k) ok = FiniteNumber(w[k], v[k]);
    if (!ok) return Fail(line->number, "点の行が読めません。");
    // Fills the slots from 0 up. The ones past the count keep what the new block had.
    CSlopePoint& p = m_current->m_Points[size_t(i)];
    p.x = v[0];
    p.y = v[1];
    p.z = v[2];
  }
  return true;
}

// Each pass takes one key line, and the size keys also use up the lines that belong to them. The
// first failure clears ok and ends the loop.
bool Reader::Run(CString* error, bool* xyzRead) {
  bool ok = true;
  while (ok) {
    const TextLine* line = NextDataLine();
    if (!line) break;
    // Key word, then the value: the rest of the line without the blanks
    // around it (a name keeps the blanks inside it; a full-width blank is
    // not a blank here).  A key without a value has an empty value, which
    // the numeric keys read as 0.
    const auto [key, value] = KeyAndValue(line->text);

    if (key == "GBNAME") {
      m_site.m_SiteName = CString(value);
    } else if (key == "GBSCALE") {
      // Development drawings divide by the scale: 0 (also an empty value)
      // cannot be drawn.
      const double scale = numtext::Atof(value);
      if (scale == 0.0 || !std::isfinite(scale)) ok = Fail(line->number, "縮尺が正しくありません。");
      m_site.m_Scale = scale;
    } else if (key == "GBXYZTYPE") {
      m_site.m_XYZtypeGeo = numtext::Atoi(value);
      // Lets the caller tell a type given by the file from one the site already had.
      if (xyzRead) *xyzRead = true;
    } else if (key == "BLOCKNAME") {
      m_name = CString(value);
    } else if (key == "BLOCKANGLE") {
      const double deg = numtext::Atof(value);
      if (!std::isfinite(deg)) ok = Fail(line->number, "ブロックの角度が正しくありません。");
      // Blocks hold radians: 90 in the file becomes 90 / 180 * kDegPi, about 1.5708.
      m_angle = deg / 180.0 * kDegPi;
    } else if (key == "BLOCKHEAD") {
      // Figure numbers are the first number plus the figure index.
      m_head = numtext::Atoi(value);
      if (m_head < -kSlopeMaxHead || m_head > kSlopeMaxHead)
        ok = Fail(line->number, CString::Formatted("BLOCKHEAD (開始番号) は %d から %d までです。", -kSlopeMaxHead,
                                                   kSlopeMaxHead).c_str());
    } else if (key == "BHEADFLAG") {
      m_headFlag = numtext::Atoi(value);
    } else if (key == "BLOCKGROUP") {
      m_group = numtext::Atoi(value);
    } else if (key == "BLOCKNUMSYMBOLCODE") {
      m_symbol = numtext::Atoi(value);
    } else if (key == "BLOCKNUMMOJICODE") {
      m_moji = numtext::Atoi(value);
    } else if (key == "BLOCKINPUTMODE") {
      m_inputMode = numtext::Atoi(value);
    } else if (key == "BLOCKSIZE") {
      int n = 0;
      ok = ReadCount(*line, value, "BLOCKSIZE (図形)", -1, n);
      if (ok) {
        // Always opens a new block, even if the one before had no POINTSIZE; that one then stays
        // without points from the file.
        m_current = NewBlock();
        SetRunningValues(m_current);
        ok = ReadFigures(*line, n);
      }
    } else if (key == "POINTSIZE") {
      int m = 0;
      ok = ReadCount(*line, value, "POINTSIZE (点)", kSlopeMaxPoints, m);
      if (ok) {
        // POINTSIZE without a BLOCKSIZE before it makes a block with points and no figures.
        if (!m_current) m_current = NewBlock();
        SetRunningValues(m_current);
        ok = ReadPoints(*line, m);
        // Closes the block, so that a further POINTSIZE starts a new one instead of overwriting
        // these points.
        m_current = nullptr;
      }
    } else if (double v; numtext::Parse(key, v)) {
      // A figure or point line past the count given for it: refused rather
      // than dropped.
      ok = Fail(line->number, "図形または点の行が BLOCKSIZE / POINTSIZE の数より多くあります。");
    }
    // Any other key ("GBCOUNT" among them) is not ours and is passed over.
  }
  if (!ok && error) *error = m_error;
  return ok;
}

}  // namespace

// ---------------------------------------------------------------------------

std::string CSlopeFile::Format(const CBlockArray& site) {
  std::string out;
  if (!site.m_SiteName.IsEmpty()) Line(out, CString::Formatted("GBNAME %s", site.m_SiteName));
  Line(out, CString::Formatted("GBCOUNT %d", site.GetSize()));
  Line(out, CString::Formatted("GBSCALE %lf", site.m_Scale));
  Line(out, CString::Formatted("GBXYZTYPE %d", site.m_XYZtypeGeo));
  for (int i = 0; i < site.GetSize(); ++i) {
    const CTriangleBlock* b = site.GetBlock(i);
    // Every block key is written for every block and ahead of BLOCKSIZE, so the reader has them
    // when it opens the block and nothing carries over from the block before.
    Line(out, CString::Formatted(" BLOCKNAME %s", b->m_Name));
    // Three decimals are kept, so an angle comes back rounded to a thousandth of a degree; lengths
    // and coordinates are rounded the same way.
    Line(out, CString::Formatted(" BLOCKANGLE %8.3lf", NormalizeAngle(b->m_Angle) / kDegPi * 180.0));
    Line(out, CString::Formatted(" BHEADFLAG %d", b->m_HeadFlag));
    Line(out, CString::Formatted(" BLOCKHEAD %d", b->m_Head));
    Line(out, CString::Formatted(" BLOCKGROUP %d", b->m_Group));
    Line(out, CString::Formatted(" BLOCKNUMSYMBOLCODE %d", b->m_NumSymbolCode));
    Line(out, CString::Formatted(" BLOCKNUMMOJICODE %d", b->m_NumMojiCode));
    Line(out, CString::Formatted(" BLOCKINPUTMODE %d", b->m_InputMode));
    Line(out, CString::Formatted(" BLOCKSIZE %d", b->GetSize()));
    for (int j = 0; j < b->GetSize(); ++j) {
      const CTriangle* t = b->GetTriangle(j);
      // Numbers run on from the head: with m_Head 5 the figures are 5, 6, 7. The sum is made in
      // long long so that a large head cannot overflow int.
      Line(out, CString::Formatted("  %3lld %8.3lf %8.3lf %8.3lf %8.3lf %8.3lf %8.3lf %c %c %c",
                                   static_cast<long long>(b->m_Head) + j, t->A, t->B, t->C, t->KakkoA, t->KakkoB, t->KakkoC, LrLetter(t->LR), UdnLetter(t->UDN),
                                   SdLetter(t->SD)));
    }
    const int m = b->GetPointCount();
    // The count must equal the number of lines that follow: the reader refuses a numeric line
    // beyond it and a text that ends short of it.
    Line(out, CString::Formatted(" POINTSIZE %d", m));
    for (int j = 0; j < m; ++j) {
      const CSlopePoint& p = b->m_Points[size_t(j)];
      Line(out, CString::Formatted("  %8.3lf %8.3lf %8.3lf", p.x, p.y, p.z));
    }
  }
  return out;
}

// Adds to out without clearing it, and on false out may hold part of the text. xyzRead is only
// ever set to true, so the caller must start it at false.
bool CSlopeFile::Parse(std::string_view text, CBlockArray& out, CString* error, bool* xyzRead) {
  Reader reader(text, out);
  return reader.Run(error, xyzRead);
}

int CSlopeFile::WriteStream(const CBlockArray& site, const CString& path, CString* error) {
  std::string bytes;
  std::string bad;
  // The whole text is encoded before the file is touched, so a character that code page 932 lacks
  // leaves the existing file as it was. The message shows that character.
  if (!cp932::Encode(Format(site), bytes, &bad)) {
    if (error) *error = SaveFailed(path) + "\n(「" + CString(bad) + "」はファイルに書けない文字です)";
    return 0;
  }
  if (path.IsEmpty() || !WriteFileReplacing(path, bytes)) {
    if (error) *error = SaveFailed(path);
    return 0;
  }
  return 1;
}

int CSlopeFile::ReadPolylines(CBlockArray& site, const CString& path, CString* error, CString* note) {
  CBlockArray fresh;
  // The polyline file gives no scale, so the current one is carried over.
  fresh.m_Scale = site.m_Scale;
  CBlockArray::ImportReport report;
  if (!fresh.ImportPolylines(path, error, &report)) return 0;
  // A file without faces still yields one empty block, so that current block 0 exists.
  if (fresh.GetSize() == 0) fresh.AddBlock(new CTriangleBlock("1"));
  site.TakeSiteFrom(fresh);
  // The import starts from the program's drawing and table settings.
  site.ApplyDefaultSettings(CCom100::Settings());
  site.m_CurBlock = 0;
  if (note) {
    // Emptied even when there is nothing to tell, so no older text remains and an empty note means
    // a plain import.
    note->Empty();
    if (report.farPoints > 0)
      *note += CString::Formatted("%d 点はポリライン上にないため、最も近いポリラインの高さを使いました。\n", report.farPoints);
    if (report.splitStrips > 0)
      *note += CString::Formatted("%d 面は 1 つのブロックに収まらないため、複数のブロックに分けました。\n", report.splitStrips);
  }
  return 1;
}

// Looks for the name without parsing the blocks, so a file whose figures are wrong still gives
// one. The first GBNAME counts. Without one the result is still true and name is unchanged.
bool CSlopeFile::ReadSiteName(const CString& path, CString& name) {
  std::string bytes, text;
  if (!ReadWholeFile(path, bytes, nullptr, nullptr)) return false;
  if (bytes.find('\0') != std::string::npos || !cp932::Decode(bytes, text)) return false;
  for (const TextLine& line : SplitLines(text)) {
    const auto [key, value] = KeyAndValue(line.text);
    if (key == "GBNAME") {
      name = CString(value);
      break;
    }
  }
  return true;
}

int CSlopeFile::ReadStream(CBlockArray& site, const CString& path, CString* error, CCom100Settings* settings,
                           CString* note) {
  // The length is checked first so that Right(4) has four characters to take. Settings are not
  // passed on, so a polyline import leaves them alone.
  if (path.GetLength() >= 4 && path.Right(4) == kPolylineExt) return ReadPolylines(site, path, error, note);
  std::string bytes;
  FileReadFailure failure;
  if (!ReadWholeFile(path, bytes, nullptr, &failure)) {
    if (error) *error = path + (std::string_view(failure.step) == "read" ? " を読めませんでした。" : " を開けませんでした。");
    return 0;
  }
  std::string text;
  // A zero byte does not occur in this text format, so such a file is refused as foreign before
  // decoding.
  if (bytes.find('\0') != std::string::npos || !cp932::Decode(bytes, text)) {
    if (error) *error = kForeign;
    return 0;
  }
  CBlockArray fresh;
  // Scale and coordinate type start from the current site and stay so if the file has no GBSCALE
  // or GBXYZTYPE line.
  fresh.m_Scale = site.m_Scale;
  fresh.m_XYZtypeGeo = site.m_XYZtypeGeo;
  bool xyzRead = false;
  CString why;
  if (!Parse(text, fresh, &why, &xyzRead)) {
    if (error) *error = path + " の " + why;
    return 0;
  }
  if (fresh.GetSize() == 0) fresh.AddBlock(new CTriangleBlock("1"));
  site.TakeSiteFrom(fresh);
  // Comes after the takeover, so it is the file's own type that becomes the default, and only if
  // the file gave one.
  if (xyzRead && settings) settings->defXYZtypeGeo = site.m_XYZtypeGeo;
  return 1;
}
