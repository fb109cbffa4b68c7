/*
 * Reads the three inputs of a section set: the JSON description, the point files and the section
 * line files. The JSON path goes from file to bytes to UTF-8 text to a parsed value, and ReadSet
 * then copies the checked members into the set; the helpers there throw a Refusal on the first
 * wrong or absent value, which ParseTarvoJson turns into a false return with a reason. The
 * comma-separated files run through ForEachTextLine, which hands each line as a view to a
 * callback, and the line parsers take the fields from that view without copying.
 */
#include "exchange/pointcloud/tarvodata.h"

#include <picojson.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "interfaces/win/cp932.h"
#include "interfaces/win/numtext.h"

namespace {

// ---------------------------------------------------------------------------
// Text

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int more = 0;
    unsigned cp = 0;
    // C0 and C1 could only begin overlong forms, and bytes above F4 would pass U+10FFFF, so
    // neither range has a branch.
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + size_t(more) >= n) return false;
    for (int k = 1; k <= more; ++k) {
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E3 81 82 gives 3, then C1 hex, then 3042 hex.
      cp = (cp << 6) | (t & 0x3F);
    }
    // The lead byte alone does not rule out E0 80 80 (overlong), ED A0 80 (a surrogate) or F4 90
    // 80 80 (too large), so the finished code point is tested.
    if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += size_t(more) + 1;
  }
  return true;
}

// ---------------------------------------------------------------------------
// JSON

// A refusal: the reason, and the parse ends.
struct Refusal {
  CString reason;
};

// Never returns, which lets the helpers below use the value straight after their check.
// ParseTarvoJson catches the exception, so code that calls the helpers must run inside its try
// block.
[[noreturn]] void Refuse(const CString& reason) { throw Refusal{reason}; }

// Where a key stands, for the reasons: the top level, "sectioninfo" or a
// section (numbered from 1).
CString Where(int section) {
  if (section > 0) return CString::Formatted("断面 %d の", section);
  return CString();
}

// The pointer leads into the parsed tree and is good only while that tree lives; null means that
// the key is absent.
const picojson::value* Member(const picojson::object& o, const char* key) {
  const auto it = o.find(key);
  return it == o.end() ? nullptr : &it->second;
}

// Section 0 stands for a key outside the sections and selects the message without a number.
const picojson::value& Required(const picojson::object& o, const char* key, int section) {
  const picojson::value* v = Member(o, key);
  if (!v) {
    if (section > 0) Refuse(CString::Formatted("断面 %d にキー \"%s\" がありません。", section, key));
    Refuse(CString::Formatted("キー \"%s\" がありません。", key));
  }
  return *v;
}

double Number(const picojson::value& v, const char* key, int section) {
  // There is no conversion from text: the string "12" is refused.
  if (!v.is<double>()) Refuse(CString::Formatted("%s\"%s\" が数値ではありません。", Where(section), key));
  return v.get<double>();
}

bool Boolean(const picojson::value& v, const char* key) {
  if (!v.is<bool>()) Refuse(CString::Formatted("\"%s\" が真偽値 (true / false) ではありません。", key));
  return v.get<bool>();
}

CString String(const picojson::value& v, const char* key, int section) {
  if (!v.is<std::string>()) Refuse(CString::Formatted("%s\"%s\" が文字列ではありません。", Where(section), key));
  return CString(v.get<std::string>());
}

const picojson::object& Object(const picojson::value& v, const char* key, int section) {
  if (!v.is<picojson::object>())
    Refuse(CString::Formatted("%s\"%s\" がオブジェクトではありません。", Where(section), key));
  return v.get<picojson::object>();
}

void ReadSet(const picojson::value& top, const CString& folder, TarvoSet& set) {
  if (!top.is<picojson::object>()) Refuse("最上位の値がオブジェクトではありません。");
  const picojson::object& root = top.get<picojson::object>();
  const CString dataname = String(Required(root, "dataname", 0), "dataname", 0);
  if (dataname != kTarvoDataName)
    Refuse(CString::Formatted("\"dataname\" が \"%s\" ではありません。", kTarvoDataName));

  const picojson::value* infoValue = Member(root, "sectioninfo");
  // A description without this key is accepted and gives a set with no sections.
  if (!infoValue) return;
  const picojson::object& info = Object(*infoValue, "sectioninfo", 0);
  // Optional keys leave the set's initial value when absent, but a value of the wrong type is
  // still refused. multimode has to be read before the sections, because it decides whether each
  // of them must have a centre-line height.
  if (const picojson::value* v = Member(info, "multimode")) set.multimode = Boolean(*v, "multimode");
  if (const picojson::value* v = Member(info, "armleft")) set.armleft = Number(*v, "armleft", 0);
  if (const picojson::value* v = Member(info, "armright")) set.armright = Number(*v, "armright", 0);
  if (const picojson::value* v = Member(info, "road_type")) set.roadType = Boolean(*v, "road_type");

  const picojson::value& sectionsValue = Required(info, "sections", 0);
  if (!sectionsValue.is<picojson::array>()) Refuse("\"sections\" が配列ではありません。");
  const picojson::array& sections = sectionsValue.get<picojson::array>();
  set.sections.reserve(sections.size());
  // Counted up before any check, so the messages name sections from 1 and never pass 0, which the
  // helpers take as outside a section.
  int number = 0;
  for (const picojson::value& element : sections) {
    ++number;
    if (!element.is<picojson::object>()) Refuse(CString::Formatted("断面 %d がオブジェクトではありません。", number));
    const picojson::object& o = element.get<picojson::object>();
    TarvoSection s;
    if (const picojson::value* v = Member(o, "name")) s.m_name = String(*v, "name", number);
    const CString lineFile = String(Required(o, "linerfile", number), "linerfile", number);
    const CString pointFile = String(Required(o, "pointfile", number), "pointfile", number);
    s.m_lineFile = TarvoJoin(folder, lineFile);
    s.m_pointFile = TarvoJoin(folder, pointFile);
    // The picture name is made from the bare file name before joining, so a ".csv" in the folder's
    // name is not replaced.
    s.m_pictureFile = TarvoJoin(folder, TarvoPictureName(pointFile));
    s.m_minHeight = Number(Required(o, "min_hight", number), "min_hight", number);
    s.m_maxHeight = Number(Required(o, "max_hight", number), "max_hight", number);
    if (set.multimode)
      s.m_centerLineHeight = Number(Required(o, "centerline_hight", number), "centerline_hight", number);
    set.sections.push_back(std::move(s));
  }
}

// ---------------------------------------------------------------------------
// CSV fields

// The fields of a line split at its commas, as the core library's
// SpritString splits them (an empty line has none; "a,b," has three), kept
// as views: the first `kKept` fields and the total count.
template <int kKept>
struct Fields {
  // These views point into the line given to the constructor and must not outlive it.
  std::string_view field[kKept];
  int count = 0;

  explicit Fields(std::string_view line) {
    if (line.empty()) return;
    size_t from = 0;
    for (;;) {
      const size_t at = line.find(',', from);
      // After a trailing comma the start equals the line's length, which substr allows; it yields
      // the empty last field.
      const std::string_view f = line.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
      if (count < kKept) field[count] = f;
      // Counting goes on past the kept fields, so count may exceed kKept and only the entries
      // below both are filled.
      ++count;
      if (at == std::string_view::npos) break;
      from = at + 1;
    }
  }
};

// The C library's atof in the C locale, without its copy for the common
// forms: the longest number at the start of the field after blanks.
// The common form of survey files, "-12.345678": digits with at most one
// point and no exponent, whose digits fit in 53 bits and whose decimals are
// at most 22.  Its value is then one correctly rounded division, the same
// as the C library's; anything else returns false.
bool PlainDecimal(std::string_view t, double& v) {
  // Powers of ten up to 1e22 are exact as doubles, so the division below rounds only once.
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  size_t i = 0;
  const bool negative = i < t.size() && t[i] == '-';
  if (negative) ++i;
  uint64_t m = 0;
  int digits = 0, decimals = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      // Any 15-digit integer is below 2^53 and so exact as a double. Leading zeros count as digits
      // too; a longer field merely takes the slower way.
      if (++digits > 15) return false;  // beyond 15 digits the fast form may not hold
      m = m * 10 + uint64_t(c - '0');
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      // Like atof, stops at the first character that does not belong: "12.5m" gives 12.5 and
      // "1.2.3" gives 1.2.
      break;
    }
  }
  if (digits == 0) return false;
  // An exponent would change the value already gathered, so the whole field is left to the general
  // parser.
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) return false;
  // For "-12.345678" m is 12345678 and decimals is 6, which gives 12.345678 before the sign is
  // applied.
  const double value = double(m) / kPow10[decimals];
  v = negative ? -value : value;
  return true;
}

double LeadingNumber(std::string_view f) {
  size_t i = 0;
  while (i < f.size() && (f[i] == ' ' || f[i] == '\t')) ++i;
  std::string_view t = f.substr(i);
  // Hexadecimal forms are atof's own business.
  const std::string_view unsigned_ = (!t.empty() && (t.front() == '-' || t.front() == '+')) ? t.substr(1) : t;
  // This test must come first: the plain form would read "0x1A" as 0 and stop at the x.
  if (unsigned_.size() >= 2 && unsigned_[0] == '0' && (unsigned_[1] == 'x' || unsigned_[1] == 'X'))
    return numtext::Atof(f);
  if (double v; PlainDecimal(t, v)) return v;
  // std::from_chars accepts a minus sign but no plus, so a plus is taken off by hand.
  bool plus = false;
  if (!t.empty() && t.front() == '+') {
    plus = true;
    t.remove_prefix(1);
  }
  // With the plus removed, "+-5" would be read as -5; atof finds no number there and gives 0.
  if (plus && !t.empty() && t.front() == '-') return 0;
  double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec == std::errc()) return v;
  // On overflow or underflow from_chars leaves v unchanged, so the C-style conversion supplies the
  // result.
  if (r.ec == std::errc::result_out_of_range) return numtext::Atof(f);
  // A field without a number becomes 0 and is not reported, so the line parsers cannot fail on
  // text in a numeric field.
  return 0;
}

void TrimLineEnd(std::string_view& line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
}

}  // namespace

CString TarvoFolderOf(const CString& path) {
  const std::string& s = path.str();
  const size_t at = s.find_last_of("\\/");
  // The separator stays on the folder: "data/set.json" gives "data/". A bare file name gives an
  // empty folder, and joined names then stay relative.
  return at == std::string::npos ? CString() : CString(s.substr(0, at + 1));
}

CString TarvoJoin(const CString& folder, const CString& name) {
  // No separator is inserted, so the folder must end in one or be empty, as TarvoFolderOf returns
  // it: "data/" and "sub\a.csv" give "data/sub/a.csv".
  std::string s = folder.str() + name.str();
  for (char& c : s)
    if (c == '\\') c = '/';
  return CString(std::move(s));
}

CString TarvoPictureName(const CString& pointFileName) {
  const std::string& s = pointFileName.str();
  static constexpr std::string_view kCsv = ".csv";
  // The search respects case: "A.CSV" has no match and becomes "A.CSV.tif". Either way the result
  // differs from the point file's name, so the picture cannot overwrite it.
  if (s.find(kCsv) == std::string::npos) return CString(s + ".tif");
  std::string out;
  out.reserve(s.size());
  size_t from = 0;
  // Replaces each occurrence, not just the ending: "a.csv.csv" becomes "a.tif.tif". The search
  // resumes behind the match.
  for (size_t at; (at = s.find(kCsv, from)) != std::string::npos; from = at + kCsv.size()) {
    out.append(s, from, at - from);
    out += ".tif";
  }
  out.append(s, from, std::string::npos);
  return CString(std::move(out));
}

bool ParseTarvoJson(std::string_view bytes, const CString& folder, TarvoSet& set, CString& reason) {
  set = TarvoSet();
  std::string text;
  // UTF-8 is tried first because its check is strict, while many UTF-8 texts would also pass as
  // CP932 with the wrong characters. Plain ASCII passes here unchanged.
  if (IsUtf8(bytes)) {
    text.assign(bytes);
  } else if (!cp932::Decode(bytes, text)) {
    reason = "文字コードが UTF-8 でも CP932 でもありません。";
    return false;
  }
  // A byte-order mark that a Windows editor put before the value.
  std::string_view json(text);
  if (json.size() >= 3 && json.compare(0, 3, "\xEF\xBB\xBF") == 0) json.remove_prefix(3);

  picojson::value top;
  picojson::default_parse_context context(&top);
  picojson::input<std::string_view::const_iterator> in(json.begin(), json.end());
  if (!picojson::_parse(context, in)) {
    // The byte is counted in the file as read (after any conversion), from 1.
    const long at = long(in.cur() - json.begin()) + 1;
    reason = CString::Formatted("JSON として読めません (%ld バイト目、%d 行目)。", at, in.line());
    return false;
  }
  // Whatever follows the first complete value is not read.
  try {
    ReadSet(top, folder, set);
  } catch (const Refusal& r) {
    // ReadSet fills the set as it goes, so a refusal in a later section would otherwise leave the
    // earlier ones in place.
    set = TarvoSet();
    reason = r.reason;
    return false;
  }
  return true;
}

bool ReadTarvoJsonFile(const CString& path, TarvoSet& set, CString& reason) {
  set = TarvoSet();
  std::error_code ec;
  std::ifstream in;
  // On some systems a directory can be opened as a stream and fails only on reading; this test
  // refuses it at once. The error-code form does not throw.
  if (std::filesystem::is_regular_file(path.str(), ec)) in.open(path.str(), std::ios::binary);
  if (!in.is_open()) {
    reason = CString::Formatted("ファイル %s を開けません。", path);
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    reason = CString::Formatted("ファイル %s を読めません。", path);
    return false;
  }
  // File names in the description are taken relative to the folder of the description itself.
  return ParseTarvoJson(bytes, TarvoFolderOf(path), set, reason);
}

bool ParseTarvoPointLine(std::string_view line, TarvoPoint& point) {
  TrimLineEnd(line);
  const Fields<9> f(line);
  // Header lines and blank lines with fewer than nine fields end here; the caller passes over
  // them.
  if (f.count < 9) return false;
  point.x = LeadingNumber(f.field[0]);
  point.y = LeadingNumber(f.field[1]);
  // Only the low byte is kept, so 256 becomes 0 and -1 becomes 255.
  const unsigned r = unsigned(numtext::Atoi(f.field[6])) & 0xFFu;
  const unsigned g = unsigned(numtext::Atoi(f.field[7])) & 0xFFu;
  const unsigned b = unsigned(numtext::Atoi(f.field[8])) & 0xFFu;
  // Red goes into the low byte: 255, 128, 0 gives 0x0080FF, the order SectionPicture stores.
  point.colour = r | (g << 8) | (b << 16);
  return true;
}

bool ParseTarvoLineVertex(std::string_view line, double& x, double& y, int& number) {
  TrimLineEnd(line);
  const Fields<3> f(line);
  if (f.count < 2) return false;
  x = LeadingNumber(f.field[0]);
  y = LeadingNumber(f.field[1]);
  // Lines without a third field all get number 0 and so join into one polyline when they follow
  // each other.
  number = f.count >= 3 ? numtext::Atoi(f.field[2]) : 0;
  return true;
}

bool ForEachTextLine(const CString& path, const std::function<void(std::string_view)>& line) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return false;
  constexpr size_t kBlock = 1 << 20;
  std::string buffer(kBlock, '\0');
  size_t kept = 0;  // bytes of an unfinished line at the start of the buffer
  const auto emit = [&line](const char* p, size_t n) {
    // Works on the assembled line, so a CR and LF that fell into different blocks are still
    // removed together.
    if (n && p[n - 1] == '\r') --n;
    // The view points into the read buffer, which is overwritten or moved afterwards; a callback
    // that needs the text later must copy it.
    line(std::string_view(p, n));
  };
  for (;;) {
    // The buffer is full of a single unfinished line here; without growing, fread would be asked
    // for zero bytes and the loop would take that for the end of the file.
    if (kept == buffer.size()) buffer.resize(buffer.size() * 2);  // a line longer than the buffer
    const size_t got = std::fread(buffer.data() + kept, 1, buffer.size() - kept, file.get());
    const size_t end = kept + got;
    const char* data = buffer.data();
    size_t from = 0;
    while (const void* nl = std::memchr(data + from, '\n', end - from)) {
      const size_t at = size_t(static_cast<const char*>(nl) - data);
      emit(data + from, at - from);
      from = at + 1;
    }
    kept = end - from;
    // Zero bytes mean end of file or an error. The last line is delivered even without a line
    // break, and the result tells the two cases apart, so false can follow lines already handed
    // out.
    if (got == 0) {
      if (kept) emit(data + from, kept);
      return !std::ferror(file.get());
    }
    // Moves the unfinished tail to the front for the next block: with 100 bytes and the last break
    // at 89, ten bytes move. The ranges may overlap, hence memmove.
    if (from && kept) std::memmove(buffer.data(), data + from, kept);
  }
}

bool ReadTarvoPolylines(const CString& path, std::vector<std::vector<CDPoint>>& polylines) {
  polylines.clear();
  bool first = true;
  int previous = 0;
  return ForEachTextLine(path, [&](std::string_view line) {
    double x = 0, y = 0;
    int number = 0;
    // A line that does not parse is passed over without ending the current polyline.
    if (!ParseTarvoLineVertex(line, x, y, number)) return;
    // A change of number starts a polyline, so 1, 1, 2, 1 gives three. The first flag is needed
    // because a file may begin with number 0, equal to the initial previous, and back() would then
    // meet an empty vector.
    if (first || number != previous) polylines.emplace_back();
    first = false;
    previous = number;
    polylines.back().emplace_back(x, y);
  });
}
