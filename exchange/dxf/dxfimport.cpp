/*
 * Reads a DXF drawing pair by pair and turns its entities into strokes of the document. The file
 * is parsed first: header values set up the text decoder, the tables fill maps of layers and line
 * types, and blocks and model space become lists of strokes and inserts. A commit step then
 * expands the inserts, settles scale and placement, resolves layers and line types and hands the
 * strokes to the object store. One reader object holds the state these steps share. Errors travel
 * as exceptions to one function that turns them into text, and the entry points after it add the
 * DWG refusal, the options dialog and the message boxes.
 */
#include "exchange/dxf/dxfimport.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "document/vuxwindoc.h"
#include "exchange/dxf/dxflinetypes.h"
#include "exchange/dxf/dxfpairs.h"
#include "exchange/dxf/readdxfdlg.h"
#include "interfaces/vuxsub2/base/geom_arc.h"
#include "interfaces/vuxsub2/base/geom_spline.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/base/scalelist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/prompter.h"

namespace dxf {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLimit = 1e12;  // a coordinate beyond this is absurd
constexpr int kMaxDepth = 32;    // block nesting
constexpr size_t kMaxStrokes = 10'000'000;  // strokes of one file, blocks expanded
constexpr const char* kDefaultFont = "ＭＳ ゴシック";

// Both comparisons must hold and the bounds are finite, so infinities fail as well as NaN. The
// limit itself still passes.
bool Good(double v) { return v >= -kLimit && v <= kLimit; }  // false for NaN

// ---------------------------------------------------------------- texts

// Texts of the file as UTF-8: CP932 or another code page up to AC1018, UTF-8
// after; the escapes "\U+XXXX" and "\M+nXXXX" resolved.
class TextDecoder {
 public:
  ~TextDecoder() {
    if (m_iconv != reinterpret_cast<iconv_t>(-1)) iconv_close(m_iconv);
  }
  // A plain string comparison is enough because the version names have equal length and rising
  // digits: "AC1018" sorts before "AC1021", "AC1027" after it. Without a version in the header
  // m_utf8 stays false and the code page decides.
  void SetVersion(std::string_view acadver) { m_utf8 = acadver >= "AC1021"; }
  // Brings the header's name into the form iconv and LeadByte expect: "ansi_1252" becomes
  // "CP1252", "ANSI_932" becomes "CP932". CP932 gets no converter, and neither does an empty name
  // or one that iconv_open does not know; AppendBytes then falls back to the CP932 reader.
  void SetCodePage(std::string_view page) {
    std::string p(page);
    for (char& c : p) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (p.rfind("ANSI_", 0) == 0) p = "CP" + p.substr(5);
    if (p == "DOS932" || p == "SHIFT_JIS") p = "CP932";
    m_page = p;
    if (m_iconv != reinterpret_cast<iconv_t>(-1)) iconv_close(m_iconv);
    // Marked as closed before the next open, so that the destructor cannot close the same handle
    // twice when the new page needs no converter.
    m_iconv = reinterpret_cast<iconv_t>(-1);
    if (!p.empty() && p != "CP932") m_iconv = iconv_open("UTF-8", p.c_str());
  }

  // Pure ASCII without a backslash is returned as it is, which covers most names and numbers
  // cheaply. Otherwise the text is cut at its backslashes: the bytes between them go through
  // AppendBytes, and a backslash is either resolved as an escape or copied. The result passes
  // through Savable, so callers get text the drawing can store.
  std::string Decode(std::string_view raw) {
    bool plain = true;
    for (char c : raw)
      if (static_cast<unsigned char>(c) >= 0x80 || c == '\\') {
        plain = false;
        break;
      }
    if (plain) return std::string(raw);
    std::string out;
    out.reserve(raw.size());
    size_t i = 0;
    while (i < raw.size()) {
      const size_t bs = FindEscape(raw, i);
      const std::string_view run = raw.substr(i, bs == std::string_view::npos ? std::string_view::npos : bs - i);
      AppendBytes(run, out);
      if (bs == std::string_view::npos) break;
      i = bs;
      const std::string_view rest = raw.substr(i);
      // Seven characters in all: "\U+00B0" has its four digits at offset 3 and yields the degree
      // sign. The size test comes first because the later ones index into rest.
      if (rest.size() >= 7 && (rest[1] == 'U' || rest[1] == 'u') && rest[2] == '+' && Hex(rest.substr(3, 4))) {
        cp932::AppendUtf8(out, char32_t(HexValue(rest.substr(3, 4))));
        i += 7;
      } else if (rest.size() >= 8 && (rest[1] == 'M' || rest[1] == 'm') && rest[2] == '+' && rest[3] >= '1' &&
                 rest[3] <= '5' && Hex(rest.substr(4, 4))) {
        // The four digits are two bytes of a double-byte character: "\M+182A0" gives v = 0x82A0,
        // split into 82 and A0, which are decoded together as "あ".
        const unsigned v = HexValue(rest.substr(4, 4));
        const char two[2] = {char(v >> 8), char(v & 0xFF)};
        std::string s;
        cp932::Decode(std::string_view(two, 2), s);
        out += s;
        i += 8;
      } else {
        // A backslash that opens neither escape is kept and the scan goes on one byte further.
        // MTEXT's own codes, such as "\P", thus reach PlainMText intact.
        out += '\\';
        ++i;
      }
    }
    return Savable(out);
  }

  // The drawing's own file keeps texts in CP932: a character CP932 cannot
  // hold stays as the escape "\U+XXXX" that DXF itself uses for it (the
  // DXF export writes it back as that character); a character beyond the
  // escape's four digits becomes "〓", the mark the drawing's reader uses.
  static std::string Savable(const std::string& utf8) {
    if (cp932::Representable(utf8)) return utf8;
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    for (size_t i = 0; i < utf8.size();) {
      const size_t n = SequenceLength(p + i, utf8.size() - i);
      if (n == 0) {
        // Not UTF-8: the byte read as Latin-1, in the escape.
        char esc[10];
        // Seven characters and the terminating zero fit: the byte E9 alone becomes "\U+00E9".
        // Moving on by one byte lets the scan find the next well-formed sequence.
        std::snprintf(esc, sizeof esc, "\\U+%04X", unsigned(p[i]));
        out += esc;
        ++i;
        continue;
      }
      const std::string_view ch(utf8.data() + i, n);
      i += n;
      if (n == 1 || cp932::Representable(ch)) {
        out += ch;
        continue;
      }
      // The code point is put together from the payload bits: "é" is C3 A9, so (3 << 6) | 0x29 =
      // 0xE9. Four-byte sequences lie above 0xFFFF whatever their bits are, so one value beyond
      // the limit is enough to send them to the "〓" branch.
      const char32_t c = n == 2 ? char32_t(((ch[0] & 0x1F) << 6) | (ch[1] & 0x3F))
                         : n == 3 ? char32_t(((ch[0] & 0x0F) << 12) | ((ch[1] & 0x3F) << 6) | (ch[2] & 0x3F))
                                  : char32_t(0x10000);
      if (c <= 0xFFFF) {
        char esc[10];
        std::snprintf(esc, sizeof esc, "\\U+%04X", unsigned(c));
        out += esc;
      } else {
        out += "〓";
      }
    }
    // A byte kept from a broken CP932 text may have found a neighbour that
    // makes another character of it: then every character not ASCII goes
    // into the escape.
    if (!cp932::Representable(out)) {
      std::string all;
      for (size_t i = 0; i < out.size();) {
        const auto* q = reinterpret_cast<const unsigned char*>(out.data());
        // At least one byte is taken, or a malformed byte of length 0 would keep the loop on the
        // same place.
        const size_t n = std::max<size_t>(1, SequenceLength(q + i, out.size() - i));
        if (n == 1 && q[i] < 0x80) {
          all += out[i];
        } else {
          const std::string_view ch(out.data() + i, n);
          const char32_t c = n == 2 ? char32_t(((ch[0] & 0x1F) << 6) | (ch[1] & 0x3F))
                             : n == 3 ? char32_t(((ch[0] & 0x0F) << 12) | ((ch[1] & 0x3F) << 6) | (ch[2] & 0x3F))
                                      : char32_t(0x10000);
          char esc[10];
          // The escape holds four digits, so a lone malformed byte or a four-byte sequence is
          // written as U+FFFD.
          std::snprintf(esc, sizeof esc, "\\U+%04X", unsigned(c <= 0xFFFF ? c : 0xFFFD));
          all += esc;
        }
        i += n;
      }
      return all;
    }
    return out;
  }

  // The length of the well-formed UTF-8 sequence at p, 0 when there is none.
  static size_t SequenceLength(const unsigned char* p, size_t left) {
    const unsigned char b = p[0];
    // True when byte k exists and lies in the given range. The test against left comes first, so a
    // sequence cut off at the end of the text counts as malformed and is not read past.
    auto cont = [&](size_t k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
      return k < left && p[k] >= lo && p[k] <= hi;
    };
    if (b < 0x80) return 1;
    // C0 and C1 are left out because they could only begin an overlong form of an ASCII character.
    // The narrowed second bytes below serve the same end: E0 and F0 exclude overlong forms, ED
    // excludes the surrogates and F4 what lies above U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
      const bool second = b == 0xE0 ? cont(1, 0xA0) : b == 0xED ? cont(1, 0x80, 0x9F) : cont(1);
      return second && cont(2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
      const bool second = b == 0xF0 ? cont(1, 0x90) : b == 0xF4 ? cont(1, 0x80, 0x8F) : cont(1);
      return second && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
  }

 private:
  // The next backslash that stands for itself: in a double-byte code page
  // the second byte of a character may have its value.
  size_t FindEscape(std::string_view raw, size_t from) const {
    // In CP932 the character "ソ" is 83 5C, and 5C is also the backslash. For the bytes 83 5C 5C
    // the lead byte 83 makes the loop jump over the first 5C, and index 2 is returned. A lead byte
    // at the very end just ends the loop.
    for (size_t i = from; i < raw.size(); ++i) {
      const auto b = static_cast<unsigned char>(raw[i]);
      if (b == '\\') return i;
      if (!m_utf8 && LeadByte(b)) ++i;
    }
    return std::string_view::npos;
  }
  bool LeadByte(unsigned char b) const {
    // No page named is treated as CP932, in step with AppendBytes, which also reads such text as
    // CP932. The gap from A0 to DF holds the single-byte katakana, which have no second byte.
    // Pages not listed here count as single-byte.
    if (m_page.empty() || m_page == "CP932") return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (m_page == "CP936" || m_page == "CP949" || m_page == "CP950") return b >= 0x81 && b <= 0xFE;
    return false;
  }

  static bool Hex(std::string_view s) {
    return s.size() == 4 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  }
  static unsigned HexValue(std::string_view s) { return unsigned(std::stoul(std::string(s), nullptr, 16)); }

  // Appends a run without escapes as UTF-8. UTF-8 input is copied unchecked, because Savable deals
  // with broken sequences later; other bytes go through the CP932 reader or through iconv.
  void AppendBytes(std::string_view run, std::string& out) {
    if (run.empty()) return;
    if (m_utf8 || std::all_of(run.begin(), run.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      out += run;
      return;
    }
    if (m_iconv == reinterpret_cast<iconv_t>(-1)) {
      std::string s;
      cp932::Decode(run, s);  // lenient: a stray byte is kept, never dropped
      out += s;
      return;
    }
    // The converter is kept between calls, so its shift state is set back before each run; a run
    // that ended badly must not influence the next one.
    iconv(m_iconv, nullptr, nullptr, nullptr, nullptr);
    std::string buf(run.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(run.data());
    size_t inLeft = run.size();
    char* o = buf.data();
    size_t outLeft = buf.size();
    while (inLeft > 0) {
      // Success means that the whole run was consumed. On an invalid or incomplete sequence, iconv
      // leaves in at the offending byte, which is handled below before the conversion resumes
      // after it.
      if (iconv(m_iconv, &in, &inLeft, &o, &outLeft) != size_t(-1)) break;
      if (errno != EILSEQ && errno != EINVAL) break;
      // A byte the code page does not know: kept as the private character
      // CP932's reader uses for it.
      std::string kept;
      // The byte 0x81, for example, becomes U+F781, three bytes in UTF-8. Without taking the byte
      // out of the input here, the next call would stop at the same place again.
      cp932::AppendUtf8(kept, char32_t(0xF700 + static_cast<unsigned char>(*in)));
      if (kept.size() > outLeft) break;
      std::memcpy(o, kept.data(), kept.size());
      o += kept.size();
      outLeft -= kept.size();
      ++in;
      --inLeft;
    }
    out.append(buf.data(), size_t(o - buf.data()));
  }

  bool m_utf8 = false;
  std::string m_page;
  // The value -1 stands for "no converter", the same value iconv_open returns on failure. An open
  // handle belongs to this object.
  iconv_t m_iconv = reinterpret_cast<iconv_t>(-1);
};

// MTEXT's formatting codes resolved into plain lines ("\n" between them).
std::string PlainMText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // Braces only limit the reach of formatting, which is dropped here. Literal ones arrive as
    // "\{" and "\}" and are kept by the switch below.
    if (c == '{' || c == '}') continue;
    if (c != '\\' || i + 1 >= s.size()) {
      out += c;
      continue;
    }
    const char k = s[++i];
    switch (k) {
      case 'P': out += '\n'; break;
      case '~': out += ' '; break;
      case '\\': case '{': case '}': out += k; break;
      case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': break;
      case 'S': {  // stacked: "a^b;" "a/b;" "a#b;" as a/b
        const size_t end = s.find(';', i + 1);
        std::string_view stack = s.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
        for (char t : stack) out += (t == '^' || t == '#') ? '/' : t;
        // i is left on the semicolon and the loop's own increment steps over it. Without a
        // semicolon the rest of the text belongs to the stack and the loop ends.
        i = end == std::string_view::npos ? s.size() : end;
        break;
      }
      default: {
        // \f…; \F…; \H…; \W…; \Q…; \T…; \A…; \C…; \c…; \p…;
        if (std::string_view("fFHhWwQqTtAaCcp").find(k) != std::string_view::npos) {
          // These codes carry a value up to a semicolon, which goes with them: "\H2.5;abc" leaves
          // "abc".
          const size_t end = s.find(';', i + 1);
          i = end == std::string_view::npos ? s.size() : end;
        } else {
          // Unknown codes stay whole. This matters for the "\U+XXXX" escapes that Savable leaves
          // in the text: 'U' is not in the list above, so they pass through unharmed.
          out += '\\';
          out += k;
        }
      }
    }
  }
  return out;
}

// "%%c" "%%d" "%%p" "%%%" of TEXT.
std::string SpecialCharacters(std::string s) {
  // The scan needs two percent signs and a following character: "%%c50" becomes "φ50", while "%%"
  // at the end of the text stays as it is. Unknown letters are kept together with their signs.
  if (s.find("%%") == std::string::npos) return s;
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && s[i + 1] == '%') {
      const char k = char(std::tolower(static_cast<unsigned char>(s[i + 2])));
      if (k == 'c') { out += "φ"; i += 2; continue; }  // the diameter, as Japanese drawings write it
      if (k == 'd') { out += "\xC2\xB0"; i += 2; continue; }   // °
      if (k == 'p') { out += "\xC2\xB1"; i += 2; continue; }   // ±
      if (k == '%') { out += '%'; i += 2; continue; }
      // Switches for underlining and overlining: they print nothing, so only the three characters
      // are removed.
      if (k == 'u' || k == 'o') { i += 2; continue; }
    }
    out += s[i];
  }
  return out;
}

// ---------------------------------------------------------------- entities

// Where an entity's visible properties come from.
struct Props {
  std::string layer = "0";
  std::string ltype = "BYLAYER";
  // 256 means "by layer"; LineTypeOf also sends 0, "by block", to the layer's colour.
  int colour = 256;
  // In hundredths of a millimetre, 25 being 0.25 mm. Negative values are no widths and make
  // LineTypeOf take the layer's weight.
  int lineWeight = -1;
  bool operator==(const Props&) const = default;
};

// One corner of a polyline. The bulge belongs to the side from this vertex to the next and is the
// tangent of a quarter of the arc's angle: 0 is straight, 1 a half circle, and a positive value
// runs anticlockwise.
struct Vertex {
  double x = 0.0, y = 0.0, bulge = 0.0;
};

// One entity's pairs: single values by code, repeated ones in lists.
struct Entity {
  std::string name;
  Props props;
  std::array<double, 100> real{};
  // A code counts as present only when its stamp equals the current one. Reset raises the stamp
  // instead of clearing the array, which saves work for each entity, but real still holds old
  // numbers: read it through Has, R or I.
  std::array<unsigned, 100> seen{};  // stamp of the entity that set the code
  unsigned stamp = 1;
  double extrusionZ = 1.0;
  std::string text;                   // 1 (MTEXT: the 3 parts before it)
  std::string chunks;                 // MTEXT's 3
  std::string block;                  // 2
  std::vector<Vertex> v10;            // 10/20 (42 the bulge of the last)
  std::vector<CDPoint> v11;           // 11/21
  // Gathered for every entity, not just splines: ELLIPSE takes its axis ratio from the first entry
  // of knots, and a line type is judged by whether knots is empty.
  std::vector<double> knots, weights; // 40, 41 (all of them)
  bool paperSpace = false;

  void Reset(std::string_view n) {
    name.assign(n);
    props = Props();
    ++stamp;
    extrusionZ = 1.0;
    text.clear();
    chunks.clear();
    block.clear();
    v10.clear();
    v11.clear();
    knots.clear();
    weights.clear();
    paperSpace = false;
  }
  bool Has(int code) const { return code >= 0 && code < 100 && seen[size_t(code)] == stamp; }
  double R(int code, double fallback = 0.0) const { return Has(code) ? real[size_t(code)] : fallback; }
  // Values outside the range of int, and NaN, give the fallback, because converting them would be
  // undefined.
  int I(int code, int fallback = 0) const {
    if (!Has(code)) return fallback;
    const double v = real[size_t(code)];
    return v >= -2e9 && v <= 2e9 ? int(v) : fallback;
  }
  // The y code of a DXF point is its x code plus 10, so P(11) reads 11 and 21. Absent codes read
  // as 0, and of a repeated code the last value counts; use v10 and v11 where the first or all are
  // needed.
  CDPoint P(int xCode) const { return CDPoint(R(xCode), R(xCode + 10)); }
};

// An INSERT or DIMENSION kept as a reference until Commit expands it. Blocks may be nested and
// their number of copies is checked before the first one is made.
struct InsertRef {
  std::string block;
  Props props;
  CDPoint at;
  double sx = 1.0, sy = 1.0, rotation = 0.0;  // rotation in radians
  int columns = 1, rows = 1;
  double columnSpacing = 0.0, rowSpacing = 0.0;
  // Lets the expanded strokes be slotted in where the insert stood, so the drawing order of the
  // file survives.
  size_t position = 0;  // strokes of its space before it
  int group = 0;        // given when it has attributes, which share it
};

// A circle or arc of the model space, made only when the scale and the
// place are known: placed once instead of made and placed again.
struct PendingArc {
  // Angles are in radians and run anticlockwise from start to end; a full circle does not use
  // them.
  CDPoint centre;
  double radius = 0.0, start = 0.0, end = 0.0;
  bool circle = true;
};

struct Made {
  std::unique_ptr<CStroke> stroke;  // null: the pending arc `arc`
  // An index into Reader::m_props. Layer and line type numbers are looked up from it in Commit.
  uint32_t props = 0;  // the reader's table of the properties met
  // 0 means ungrouped. Local numbers start at 1 and Commit adds the highest group number already
  // in the document.
  int group = 0;  // local group of the space (pieces of one polyline)
  uint32_t arc = 0;
};

struct Space {
  std::vector<Made> strokes;
  std::vector<InsertRef> inserts;
};

// The strokes of a block are real objects, without pending arcs, because Expand clones them.
// AddEntity keeps this rule by deferring arcs for the model space alone.
struct BlockDef {
  CDPoint base;
  Space space;
};

// One step of placing a block's strokes.
struct Step {
  enum Kind { kMove, kScale, kRotate } kind;
  // The offset of a move or the factors of a scaling; a rotation uses angle instead. Scaling and
  // rotation are about the origin.
  CDPoint v;
  double angle = 0.0;
};

struct LayerDef {
  // The slot in the drawing's layer list. Colour, line type and weight are kept here and not in
  // the slot, since several names may end up sharing slot 0. The defaults serve a layer that an
  // entity names but the table lacks.
  int index = 0;
  int colour = 7;
  std::string ltype = "CONTINUOUS";
  int lineWeight = -3;
};

// Works in two phases on one file: Read collects, then Commit builds the drawing from what was
// collected. Use an object for a single file, since Commit empties its lists. Layer names and
// visibility already go to the document during Read; strokes, line types and placement wait for
// Commit.
class Reader {
 public:
  Reader(CVuxWinDoc& doc, PairReader& in, const ImportOptions& options) : m_doc(doc), m_in(in), m_options(options) {}

  // Sections are handled in the order of the file. The header has to come first to take effect,
  // because texts are decoded as they are read, and the layer table before the entities, because a
  // layer first met in an entity is created with default properties.
  void Read() {
    bool anySection = false;
    while (m_in.Next()) {
      if (m_in.Code() != 0) continue;
      if (m_in.Text() == "EOF") break;
      if (m_in.Text() != "SECTION") continue;
      anySection = true;
      if (!m_in.Next()) EndedInside();
      if (m_in.Code() != 2) m_in.Fail("セクション名がありません");
      // Copied, because the view that Text returns does not outlast the next pair.
      const std::string name = Trim(m_in.Text());
      if (name == "HEADER")
        ReadHeader();
      else if (name == "TABLES")
        ReadTables();
      else if (name == "BLOCKS")
        ReadBlocks();
      else if (name == "ENTITIES")
        ReadSpace(m_model, "ENDSEC");
      else
        SkipSection();
    }
    // A file without any section is not taken for an empty drawing. The position -1 tells Where to
    // leave out the line number.
    if (!anySection) throw PairError("DXFのセクションがありません", -1, false);
  }

  // Everything read goes into the document.
  void Commit(ImportSummary& summary) {
    // Local group numbers are placed above those in use: with a highest number of 12, local group
    // 3 becomes 15.
    m_groupBase = m_doc.GetObjManage()->GetMaxGroupID();
    // What the inserts would make is counted before anything is copied: a
    // file of a few nested blocks cannot ask for more than the limit.
    double total = double(m_model.strokes.size());
    for (const InsertRef& ins : m_model.inserts) {
      std::vector<std::string> stack;
      total += double(ins.rows) * ins.columns * CountOf(ins.block, 0, stack);
    }
    if (total > double(kMaxStrokes)) throw PairError("ブロックを展開した図形が多すぎます", -1, false);
    std::vector<Made> out;
    // Without inserts the list is taken over whole and the merging loops below have nothing to do.
    if (m_model.inserts.empty()) out.swap(m_model.strokes);
    else out.reserve(m_model.strokes.size());
    size_t next = 0;
    for (size_t i = 0; i < m_model.inserts.size(); ++i) {
      const InsertRef& ins = m_model.inserts[i];
      // The strokes that stood before this insert go out first, then the insert's own. After the
      // last insert the remainder follows.
      for (; next < ins.position && next < m_model.strokes.size(); ++next) out.push_back(std::move(m_model.strokes[next]));
      std::vector<std::string> stack;
      // An insert with attributes already has a number, which its texts in the model space carry;
      // another number here would part them from the block.
      const int group = ins.group ? ins.group : ++m_groups;
      Expand(ins, {}, group, 0, stack, out);
    }
    if (!m_model.inserts.empty())
      for (; next < m_model.strokes.size(); ++next) out.push_back(std::move(m_model.strokes[next]));

    // Scale and placement.
    const CPaperSpec* sheet = m_doc.GetActivePaper();
    const double W = sheet ? sheet->GetWidth() : CPaperSpec::DEFAULT_WIDTH;
    const double H = sheet ? sheet->GetHeight() : CPaperSpec::DEFAULT_HEIGHT;
    const double u = m_options.unitFactor;
    // The members start with the minimum above the maximum, so a header without extents fails this
    // test just as absurd values do. What was read is then measured instead.
    bool extents = m_extMin.x <= m_extMax.x && m_extMin.y <= m_extMax.y && Good(m_extMin.x) && Good(m_extMin.y) &&
                   Good(m_extMax.x) && Good(m_extMax.y);
    if (!extents) {
      // No usable extents in the header: those of what was read.
      bool first = true;
      for (const Made& m : out) {
        CDPoint lo, hi;
        // A pending arc has no stroke to ask, so its box is computed. Strokes that report no
        // extent are left out of the measure.
        if (m.stroke ? !m.stroke->GetMinMax(lo, hi) : !ArcExtent(m_arcs[m.arc], lo, hi)) continue;
        if (first) {
          m_extMin = lo;
          m_extMax = hi;
          first = false;
        } else {
          m_extMin = CDPoint(std::min(m_extMin.x, lo.x), std::min(m_extMin.y, lo.y));
          m_extMax = CDPoint(std::max(m_extMax.x, hi.x), std::max(m_extMax.y, hi.y));
        }
      }
      extents = !first;
    }
    double scale = m_options.scale;
    if (m_options.autoScale) {
      scale = 1.0;
      if (extents) {
        // How many times the drawing, in the unit of the paper, exceeds the sheet. On a sheet of
        // 420 by 297, a drawing of 30000 by 20000 with u = 1 gives 71.4 and 67.3; the larger one
        // is rounded up to the step 100, so both directions fit.
        const double rx = (m_extMax.x - m_extMin.x) * u / W, ry = (m_extMax.y - m_extMin.y) * u / H;
        if (rx > 0 || ry > 0) scale = RoundUpToScaleStep(std::max(rx, ry));
      }
      SelectImportScale(m_doc, scale);
    }
    // Also catches NaN. The scale is a divisor in the next line.
    if (!(scale > 0)) scale = 1.0;
    // The factor from file units to paper: with u = 1000 and a scale of 100, one unit of the file
    // becomes 10 on the sheet.
    const double k = u / scale;
    CDPoint shift(0.0, 0.0);
    if (m_options.centre && extents) {
      // c is the middle of the extents in file units and mid the middle of the sheet. The shift is
      // chosen so that c·k + shift = mid. The coordinate origin is then set to say that this paper
      // point stands for c: 5000 with u = 1 is recorded as 5.
      const CDPoint c((m_extMin.x + m_extMax.x) / 2, (m_extMin.y + m_extMax.y) / 2);
      const CDPoint mid(sheet ? sheet->GetX() + W / 2 : W / 2, sheet ? sheet->GetY() + H / 2 : H / 2);
      shift = CDPoint(mid.x - c.x * k, mid.y - c.y * k);
      *m_doc.GetCoordOriginPoint() = mid;
      *m_doc.GetCoordOriginValue() = CDPoint(c.x * u * 0.001, c.y * u * 0.001);
    } else {
      *m_doc.GetCoordOriginPoint() = CDPoint(0.0, 0.0);
      *m_doc.GetCoordOriginValue() = CDPoint(0.0, 0.0);
    }
    // k·p + shift in one step: the scaling about the point it leaves in place.
    // Near k = 1 that point is far away: two steps keep the digits.
    const bool oneStep = std::fabs(1 - k) >= 0.01;
    // Solves f = k·f + shift. With k = 0.5 and a shift of 100, f is 200, and a point at 40 goes to
    // 200 + (40 − 200)·0.5 = 120, the same as 40·0.5 + 100. As k nears 1 the divisor nears 0, so
    // the other path scales about the origin and moves afterwards.
    const CDPoint fixedPoint = oneStep ? CDPoint(shift.x / (1 - k), shift.y / (1 - k)) : CDPoint(0.0, 0.0);
    const bool moved = shift.x != 0.0 || shift.y != 0.0;
    std::vector<CStroke*> strokes;
    strokes.reserve(out.size());
    for (Made& m : out) {
      if (!m.stroke) {
        // Where Magnify and Move below would put it, in the same steps.
        const PendingArc& a = m_arcs[m.arc];
        CDPoint c = a.centre;
        double r = a.radius;
        if (k != 1.0) {
          c = CDPoint(fixedPoint.x + (c.x - fixedPoint.x) * k, fixedPoint.y + (c.y - fixedPoint.y) * k);
          r *= k;
        }
        if (moved && !oneStep) c = CDPoint(c.x - -shift.x, c.y - -shift.y);
        // The same factor in x and y and a move leave the angles as they were, so just centre and
        // radius are converted.
        m.stroke.reset(a.circle ? new CArc(c, r) : new CArc(c, r, CArc::ARC, a.start, a.end));
      } else {
        if (k != 1.0) m.stroke->Magnify(CDPoint(k, k), fixedPoint, 1);
        if (moved && !oneStep) m.stroke->Move(shift);
      }
      // One entry for each property set, with −1 marking those not looked up yet. Millions of
      // strokes usually share a few sets, so layer and line type are searched once per set and not
      // once per stroke.
      if (m_resolved.size() < m_props.size()) m_resolved.resize(m_props.size(), {-1, -1});
      auto& r = m_resolved[m.props];
      if (r.first < 0) r = {LayerIndex(m_props[m.props].layer), LineTypeOf(m_props[m.props])};
      m.stroke->SetProperty(PROP_LAYER, r.first);
      m.stroke->SetProperty(PROP_LTYPE, r.second);
      if (m.group) m.stroke->SetGroupID(m_groupBase + m.group);
      // Ownership leaves the unique_ptr here; the plain pointers go on to TakeLoadedStrokes below.
      strokes.push_back(m.stroke.release());
    }
    std::vector<Made>().swap(out);  // its room is free again before the index is built
    std::vector<PendingArc>().swap(m_arcs);
    summary.scale = scale;
    summary.strokes = strokes.size();
    // Extents are reported in the units of the file, before scale and shift.
    summary.extMin = m_extMin;
    summary.extMax = m_extMax;
    summary.extents = extents;
    summary.version = CString(m_version);
    summary.skipped = m_skipped;
    summary.unsupported = m_unsupported;
    CObjManage* store = m_doc.GetObjManage();
    store->TakeLoadedStrokes(std::move(strokes));
    store->ClearUndoList();
    store->ResetSnapAll(0);
  }

 private:
  static std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
  }
  [[noreturn]] void EndedInside() {
    throw PairError("ファイルがセクションの途中で終わっています", m_in.Where(), m_in.IsBinary());
  }
  // Returns true or throws, so loops written as while (NextIn()) end through a return or break
  // inside them. Use it wherever the end of the file would cut something off.
  bool NextIn() {
    if (!m_in.Next()) EndedInside();
    return true;
  }
  void SkipSection() {
    while (NextIn())
      if (m_in.Code() == 0 && m_in.Text() == "ENDSEC") return;
  }

  // ---- header
  void ReadHeader() {
    // The variable named by the last code 9. Its values follow as pairs of their own, so the name
    // has to be remembered across them; $EXTMIN, for instance, brings 10 and 20.
    std::string var;
    while (NextIn()) {
      const int code = m_in.Code();
      if (code == 0) {
        if (m_in.Text() == "ENDSEC") return;
        continue;
      }
      if (code == 9) {
        var = Trim(m_in.Text());
        continue;
      }
      if (var == "$ACADVER" && code == 1) {
        m_version = Trim(m_in.Text());
        m_text.SetVersion(m_version);
      } else if (var == "$DWGCODEPAGE" && code == 3) {
        m_text.SetCodePage(Trim(m_in.Text()));
      } else if (var == "$EXTMIN" && (code == 10 || code == 20)) {
        (code == 10 ? m_extMin.x : m_extMin.y) = m_in.Real();
      } else if (var == "$EXTMAX" && (code == 10 || code == 20)) {
        (code == 10 ? m_extMax.x : m_extMax.y) = m_in.Real();
      }
    }
  }

  // ---- tables
  void ReadTables() {
    while (NextIn()) {
      if (m_in.Code() != 0) continue;
      // A view into the reader's current text: the comparisons have to be done before ReadEntity
      // moves on.
      const std::string_view t = m_in.Text();
      if (t == "ENDSEC") return;
      if (t == "LAYER") {
        Entity& e = ReadEntity("LAYER");
        AddLayer(e);
      } else if (t == "LTYPE") {
        Entity& e = ReadEntity("LTYPE");
        AddLinetype(e);
      }
    }
  }

  void AddLayer(const Entity& e) {
    const std::string& name = e.block;
    // The first record of a name wins. A second one would use up another layer slot for the same
    // name.
    if (name.empty() || m_layers.count(name)) return;
    LayerDef l;
    l.colour = e.I(62, 7);
    // A record without code 6 carries the default "BYLAYER" of Props. A layer cannot refer to
    // itself, so this becomes a continuous line.
    l.ltype = e.props.ltype == "BYLAYER" ? "CONTINUOUS" : e.props.ltype;
    l.lineWeight = e.props.lineWeight;
    // A negative colour marks a layer switched off, and bit 1 of code 70 a frozen one. Both become
    // an invisible layer; the colour's absolute value remains its real colour, so −3 is colour 3,
    // hidden.
    const bool off = l.colour < 0 || (e.I(70) & 1);
    l.colour = std::abs(l.colour);
    l.index = NewLayer(name, !off);
    m_layers.emplace(name, l);
  }

  // A layer slot of the drawing for a name; past the last slot, layer 0.
  int NewLayer(const std::string& name, bool visible) {
    CLayerActivation& layers = *m_doc.GetLayerActivation();
    // Names beyond the last slot share slot 0, but each keeps its own LayerDef, so their strokes
    // still get their own colour, line type and weight.
    if (m_nextLayer >= layers.GetCount()) return 0;
    const int i = m_nextLayer++;
    if (CLayer* layer = layers.GetLayer(i)) {
      layer->SetName(CString(name));
      layer->SetExportName(CString(name));
      layer->SetVisible(visible);
    }
    return i;
  }

  // Finds a layer by name and creates it on first use, so the call can take a slot in the
  // document. The reference stays valid when further layers are added, because an unordered_map
  // does not move its elements.
  const LayerDef& Layer(const std::string& name) {
    auto it = m_layers.find(name);
    if (it == m_layers.end()) {
      LayerDef l;
      l.index = NewLayer(name, true);
      it = m_layers.emplace(name, l).first;
    }
    return it->second;
  }
  int LayerIndex(const std::string& name) { return Layer(name).index; }

  void AddLinetype(const Entity& e) {
    std::string name = e.block;
    // Upper case on both sides: KindOfLinetype does the same before its search, so "Hidden" and
    // "HIDDEN" meet.
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (name.empty()) return;
    int kind = -1;
    for (int k = 0; k <= 4; ++k)
      if (name == LinetypeName(k)) kind = k;
    if (kind < 0) kind = e.knots.empty() && e.I(73) == 0 ? 0 : 1;
    m_linetypeKinds[name] = kind;
  }

  // The file's own table is asked first, then the five names known to LinetypeName. A name found
  // in neither is given kind 0.
  int KindOfLinetype(std::string name) {
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    const auto it = m_linetypeKinds.find(name);
    if (it != m_linetypeKinds.end()) return it->second;
    for (int k = 0; k <= 4; ++k)
      if (name == LinetypeName(k)) return k;
    return 0;
  }

  // The drawing's line type of an entity's colour, line type and weight.
  int LineTypeOf(const Props& p) {
    const LayerDef& layer = Layer(p.layer);
    // Values that refer to the layer are replaced first, so that the cache key holds final ones.
    // An entity with colour 256 and weight −1 on a layer of colour 1 and weight 50 ends up with
    // colour 1 and the width class of 0.5 mm.
    const int colour = p.colour == 256 || p.colour == 0 ? layer.colour : p.colour;
    const std::string ltype = p.ltype == "BYLAYER" || p.ltype == "BYBLOCK" || p.ltype.empty() ? layer.ltype : p.ltype;
    const int weight = p.lineWeight < 0 ? layer.lineWeight : p.lineWeight;
    const int kind = KindOfLinetype(ltype);
    const COLORREF rgb = CLineType::GetDxfToRGB(colour);
    // Zero and the negative default weights give width class 1.
    const int width = weight > 0 ? CLineType2::WidthClassOfMM(weight / 100.0) : 1;
    const auto key = std::make_tuple(kind, unsigned(rgb), width);
    const auto it = m_ltypeCache.find(key);
    if (it != m_ltypeCache.end()) return it->second;
    CLTypeArray& table = *m_doc.GetLTypeArray();
    int found = -1;
    // An equal line type already in the drawing is used again; a new one is added only when kind,
    // colour and width all find no match.
    for (int i = 0; i < table.GetSize(); ++i) {
      const CLineType2* lt = table.GetLtype(i);
      if (lt && lt->GetKind() == kind && lt->GetColor() == rgb && lt->GetWidth() == width) {
        found = i;
        break;
      }
    }
    if (found < 0) {
      auto* lt = new CLineType2(CString::Formatted("DXF %s %d", ltype.c_str(), colour), kind, width,
                                CLineType2::GetLogWidth(width - 1), rgb, CLineType2::DeriveDarkColor(rgb));
      lt->SetDefaultSegment(kind);
      found = table.Add(lt);
    }
    m_ltypeCache.emplace(key, found);
    return found;
  }

  // ---- blocks
  void ReadBlocks() {
    while (NextIn()) {
      if (m_in.Code() != 0) continue;
      const std::string_view t = m_in.Text();
      if (t == "ENDSEC") return;
      if (t != "BLOCK") continue;
      Entity& head = ReadEntity("BLOCK");
      // head refers to the one shared entity record, which ReadSpace overwrites with the block's
      // contents. Name and base point must therefore be copied before that call.
      const std::string name = head.block;
      BlockDef def;
      def.base = head.P(10);
      if (!Good(def.base.x) || !Good(def.base.y)) def.base = CDPoint(0.0, 0.0);
      ReadSpace(def.space, "ENDBLK");
      // ReadSpace returns as soon as it meets ENDBLK; this call consumes the pairs that belong to
      // it.
      ReadEntity("ENDBLK");
      // emplace keeps the first block of a name. Without a name it could not be inserted, so it is
      // dropped.
      if (!name.empty()) m_blocks.emplace(name, std::move(def));
    }
  }

  // ---- entities
  // The current pair when it is one of the properties every entity has.
  bool TakeProps(Props& p, bool& paperSpace) {
    // Shared by ReadEntity and ReadHatch. True means that the pair is used up; numbers are clamped
    // before they are narrowed to int.
    switch (m_in.Code()) {
      case 6: p.ltype = m_text.Decode(m_in.Text()); return true;
      case 8: p.layer = m_text.Decode(m_in.Text()); return true;
      case 62: p.colour = int(std::clamp<long long>(m_in.Integer(), -1000, 1000)); return true;
      case 67: paperSpace = m_in.Integer() == 1; return true;
      case 370: p.lineWeight = int(std::clamp<long long>(m_in.Integer(), -3, 211)); return true;
      default: return false;
    }
  }

  // Reads the pairs up to the next code 0 into the one record of the reader and returns a
  // reference to it. The contents last until the next call, so callers copy what they need before
  // reading on. Which codes were present can be asked through Has.
  Entity& ReadEntity(std::string_view name) {
    Entity& e = m_entity;
    e.Reset(name);
    while (NextIn()) {
      const int code = m_in.Code();
      if (code == 0) {
        // The pair that begins the next entity is handed back, so that the caller's loop sees it.
        m_in.Unread();
        break;
      }
      switch (code) {
        case 1:
          e.text += m_text.Decode(m_in.Text());
          continue;
        case 3:
          if (e.name == "MTEXT") e.chunks += m_text.Decode(m_in.Text());  // the parts before the last
          continue;
        case 2: e.block = m_text.Decode(m_in.Text()); continue;
        case 6: case 8: case 62: case 67: case 370:
          TakeProps(e.props, e.paperSpace);
          break;
        case 230: e.extrusionZ = m_in.Real(); continue;
        // Each 10 opens a new vertex, and the 20 and 42 that follow fill the last one. A 20 or 42
        // with no vertex before it has no place in the list and is left out of it.
        case 10: e.v10.push_back({m_in.Real(), 0.0, 0.0}); break;
        case 20:
          if (!e.v10.empty()) e.v10.back().y = m_in.Real();
          break;
        case 42:
          if (!e.v10.empty()) e.v10.back().bulge = m_in.Real();
          break;
        case 11: e.v11.emplace_back(m_in.Real(), 0.0); break;
        case 21:
          if (!e.v11.empty()) e.v11.back().y = m_in.Real();
          break;
        case 40: e.knots.push_back(m_in.Real()); break;
        case 41: e.weights.push_back(m_in.Real()); break;
        default: break;
      }
      if (code < 100) {
        e.real[size_t(code)] = m_in.Real();
        e.seen[size_t(code)] = e.stamp;
      }
    }
    // Long MTEXT comes as several parts under code 3 with the last one under code 1, so the
    // collected parts go in front.
    if (!e.chunks.empty()) e.text = e.chunks + e.text;
    return e;
  }

  // Reads the entities of the model space or of one block up to the marker in end. For the model
  // space that marker is ENDSEC itself, so the test for a missing ENDBLK concerns blocks alone,
  // and it must come after the first test.
  void ReadSpace(Space& space, std::string_view end) {
    while (NextIn()) {
      if (m_in.Code() != 0) continue;
      const std::string_view name = m_in.Text();  // read before the next pair
      if (name == end) return;
      if (name == "ENDSEC") {  // a block without its end
        m_in.Fail("ブロックが ENDBLK で終わっていません");
      }
      // Hatches bypass ReadEntity because their codes mean different things from loop to loop and
      // edge to edge, which a record indexed by code cannot hold.
      if (name == "HATCH") {
        ReadHatch(space);
        continue;
      }
      Entity& e = ReadEntity(name);
      if (e.name == "POLYLINE") {
        ReadPolyline(space, e);
        continue;
      }
      if (e.name == "INSERT" && e.I(66) == 1) {
        // Its attributes follow: their texts join the insert's group.
        const size_t before = space.inserts.size();
        AddEntity(space, e);
        int group = 0;
        // AddEntity may have turned the insert down. The list has not grown then, group stays 0,
        // and ReadAttributes reads the attributes without making texts of them.
        if (space.inserts.size() > before) group = space.inserts.back().group = ++m_groups;
        ReadAttributes(space, group);
        continue;
      }
      AddEntity(space, e);
    }
  }

  // The ATTRIB entities after an INSERT, up to its SEQEND: the visible ones
  // as texts (they stand where the insert put them).
  void ReadAttributes(Space& space, int group) {
    while (NextIn()) {
      if (m_in.Code() != 0) continue;
      const std::string name(m_in.Text());
      if (name == "SEQEND") {
        ReadEntity(name);
        return;
      }
      if (name != "ATTRIB") {
        // Anything but an attribute ends the list even without SEQEND. It is handed back so that
        // ReadSpace treats it as an ordinary entity.
        m_in.Unread();
        return;
      }
      Entity& a = ReadEntity(name);
      if (group && !(a.I(70) & 1) && !a.paperSpace) AddText(space, a, group);
    }
  }

  void ReadPolyline(Space& space, Entity& head) {
    // head is the shared record, which the first VERTEX overwrites, so everything needed from it
    // is taken now.
    const Props props = head.props;
    const int flags = head.I(70);
    const bool paper = head.paperSpace;
    const bool fromBelow = head.extrusionZ < 0;
    std::vector<Vertex> vertices;
    bool bad = false;
    while (NextIn()) {
      if (m_in.Code() != 0) continue;
      const std::string name(m_in.Text());
      if (name == "VERTEX") {
        Entity& v = ReadEntity(name);
        // Frame points steer a spline-fitted polyline but do not lie on it; the fitted vertices
        // come as records of their own.
        if (v.I(70) & 16) continue;  // spline frame points
        if ((v.I(70) & 128) && !(v.I(70) & 64)) continue;  // faces of a polyface mesh
        if (v.v10.empty()) continue;
        Vertex x = v.v10.front();
        x.bulge = v.R(42);
        if (!Good(x.x) || !Good(x.y) || !Good(x.bulge)) bad = true;
        vertices.push_back(x);
        continue;
      }
      if (name == "SEQEND") ReadEntity(name);
      else m_in.Unread();
      break;
    }
    // Tested after the vertices were read: returning earlier would leave the VERTEX records to
    // ReadSpace, which would count them as unsupported entities.
    if (paper) return;
    if (flags & 64 || flags & 16) {  // meshes
      ++m_unsupported;
      return;
    }
    if (bad) {
      ++m_skipped;
      return;
    }
    AddPolyline(space, props, fromBelow ? Mirrored(vertices) : vertices, flags & 1);
  }

  // A 2-D polyline seen from below (extrusion (0, 0, −1), as a mirrored
  // drawing has it): its own x runs the other way, and so do its bulges.
  static std::vector<Vertex> Mirrored(std::vector<Vertex> v) {
    for (Vertex& x : v) {
      x.x = -x.x;
      x.bulge = -x.bulge;
    }
    return v;
  }

  static bool Finite(const Entity& e, std::initializer_list<int> codes) {
    // An absent code reads as 0 and passes. Values that must be present and positive, such as a
    // radius, need their own test.
    for (int c : codes)
      if (!Good(e.R(c))) return false;
    return true;
  }

  // Strokes name their properties by number: most entities in a row share
  // them.
  uint32_t PropsId(const Props& p) {
    // Numbers a property set. A comparison with the set used last answers runs of equal entities
    // without building a key. The zero bytes keep layer and line type apart in the key, so "A"
    // with "BC" differs from "AB" with "C". The table just grows, so a number handed out stays
    // valid.
    if (!m_props.empty() && m_props[m_lastProps] == p) return m_lastProps;
    std::string key = p.layer;
    key += '\0';
    key += p.ltype;
    key += '\0';
    key += std::to_string(p.colour) + "/" + std::to_string(p.lineWeight);
    const auto [it, added] = m_propsIndex.emplace(std::move(key), uint32_t(m_props.size()));
    if (added) m_props.push_back(p);
    m_lastProps = it->second;
    return m_lastProps;
  }

  // The box of a pending circle or arc: its ends and the points of its
  // circle at the axes' angles it passes.
  static bool ArcExtent(const PendingArc& a, CDPoint& lo, CDPoint& hi) {
    const CDPoint& c = a.centre;
    const double r = a.radius;
    if (a.circle) {
      lo = CDPoint(c.x - r, c.y - r);
      hi = CDPoint(c.x + r, c.y + r);
      return true;
    }
    // For radius 10 from 30° to 120° the ends are (8.66, 5) and (−5, 8.66). The arc passes 90°, so
    // the top rises to 10 and the box is (−5, 5) to (8.66, 10) about the centre.
    lo = hi = CDPoint(c.x + r * std::cos(a.start), c.y + r * std::sin(a.start));
    auto add = [&](double x, double y) {
      lo = CDPoint(std::min(lo.x, x), std::min(lo.y, y));
      hi = CDPoint(std::max(hi.x, x), std::max(hi.y, y));
    };
    add(c.x + r * std::cos(a.end), c.y + r * std::sin(a.end));
    if (geom::AngleInArc(0.0, a.start, a.end)) add(c.x + r, c.y);
    if (geom::AngleInArc(kPi / 2, a.start, a.end)) add(c.x, c.y + r);
    if (geom::AngleInArc(kPi, a.start, a.end)) add(c.x - r, c.y);
    if (geom::AngleInArc(3 * kPi / 2, a.start, a.end)) add(c.x, c.y - r);
    return true;
  }

  void Put(Space& space, CStroke* s, const Props& props, int group = 0) {
    // The stroke is owned from here on, so the exception thrown below for too many strokes does
    // not leak it.
    space.strokes.push_back({std::unique_ptr<CStroke>(s), PropsId(props), group});
    if (++m_made > kMaxStrokes) m_in.Fail("図形が多すぎます");
  }

  // A polyline: its straight runs as lines and each bulged segment as an
  // arc, under one group when it has arcs.
  void AddPolyline(Space& space, const Props& props, const std::vector<Vertex>& v, bool closed) {
    if (v.size() < 2) {
      if (v.size() == 1) ++m_skipped;
      return;
    }
    // A closed polyline has one side more, from the last vertex back to the first. In an open one
    // the last vertex's bulge has no side to bend and is not looked at.
    const size_t segs = closed ? v.size() : v.size() - 1;
    const bool bulged = std::any_of(v.begin(), v.begin() + std::ptrdiff_t(segs), [](const Vertex& x) { return std::fabs(x.bulge) > 1e-12; });
    if (!bulged) {
      std::vector<CDPoint> pts;
      pts.reserve(v.size() + 1);
      for (const Vertex& x : v) pts.emplace_back(x.x, x.y);
      if (closed) pts.push_back(pts.front());
      Put(space, new CLine(pts), props);
      return;
    }
    const int group = ++m_groups;
    std::vector<CDPoint> run;
    auto flush = [&] {
      if (run.size() >= 2) Put(space, new CLine(run), props, group);
      run.clear();
    };
    for (size_t i = 0; i < segs; ++i) {
      const Vertex& a = v[i];
      const Vertex& b = v[(i + 1) % v.size()];
      const CDPoint pa(a.x, a.y), pb(b.x, b.y);
      // A bulged side of length 0 is treated as straight, because the arc's formulas divide by the
      // chord length c.
      if (std::fabs(a.bulge) <= 1e-12 || (pa.x == pb.x && pa.y == pb.y)) {
        if (run.empty()) run.push_back(pa);
        run.push_back(pb);
        continue;
      }
      // The straight run before the arc goes out first, which keeps the strokes in the order of
      // the polyline.
      flush();
      // theta is the arc's signed angle and d the signed distance of the centre from the chord's
      // middle, to the left of the direction of travel. From (0, 0) to (2, 0) with bulge 0.4142,
      // theta is 90°, d = 1 / tan 45° = 1, the centre is (1, 1) and r is 1.414; the angles are
      // −135° and −45°.
      const double theta = 4.0 * std::atan(a.bulge);
      const double dx = pb.x - pa.x, dy = pb.y - pa.y, c = std::hypot(dx, dy);
      const double d = (c / 2) / std::tan(theta / 2);
      const CDPoint centre((pa.x + pb.x) / 2 - dy / c * d, (pa.y + pb.y) / 2 + dx / c * d);
      const double r = std::hypot(pa.x - centre.x, pa.y - centre.y);
      const double angA = std::atan2(pa.y - centre.y, pa.x - centre.x);
      const double angB = std::atan2(pb.y - centre.y, pb.x - centre.x);
      // The arc takes its angles anticlockwise. A negative bulge runs clockwise from pa to pb, so
      // the two ends change places.
      if (a.bulge > 0)
        Put(space, new CArc(centre, r, CArc::ARC, angA, angB), props, group);
      else
        Put(space, new CArc(centre, r, CArc::ARC, angB, angA), props, group);
    }
    flush();
  }

  // Sorts one entity by its name and puts its strokes or its insert into the space. Entities with
  // unusable values count as skipped, unknown kinds as unsupported, and those of the paper space
  // are passed over without being counted.
  void AddEntity(Space& space, const Entity& e) {
    if (e.paperSpace) return;
    const std::string_view n = e.name;
    if (n == "LINE") {
      if (!Finite(e, {10, 20, 11, 21})) return Skip();
      Put(space, new CLine(e.P(10), e.P(11)), e.props);
    } else if (n == "LWPOLYLINE") {
      for (const Vertex& v : e.v10)
        if (!Good(v.x) || !Good(v.y) || !Good(v.bulge)) return Skip();
      if (e.extrusionZ < 0) {
        AddPolyline(space, e.props, Mirrored(e.v10), e.I(70) & 1);
        return;
      }
      AddPolyline(space, e.props, e.v10, e.I(70) & 1);
    } else if (n == "LEADER" || n == "MLINE") {
      std::vector<CDPoint> pts;
      if (n == "LEADER")
        for (const Vertex& v : e.v10) pts.emplace_back(v.x, v.y);
      else
        pts = e.v11;
      for (const CDPoint& p : pts)
        if (!Good(p.x) || !Good(p.y)) return Skip();
      if (pts.size() < 2) return Skip();
      Put(space, new CLine(pts), e.props);
    } else if (n == "SOLID" || n == "TRACE") {
      if (!Finite(e, {10, 20, 11, 21, 12, 22})) return Skip();
      // The corners of a SOLID are stored crosswise, the third and fourth swapped. Going 10, 11,
      // 13, 12 and back follows the outline; taking them in number order would draw a bow tie.
      // Without a usable 13 it is a triangle.
      std::vector<CDPoint> pts{e.P(10), e.P(11)};
      if (e.Has(13) && Good(e.R(13)) && Good(e.R(23))) pts.push_back(e.P(13));
      pts.push_back(e.P(12));
      pts.push_back(pts.front());
      Put(space, new CLine(pts), e.props);
    } else if (n == "CIRCLE" || n == "ARC") {
      if (!Finite(e, {10, 20, 40, 50, 51}) || !(e.R(40) > 0)) return Skip();
      CDPoint c = e.P(10);
      double s = e.R(50) * kPi / 180, t = e.R(51) * kPi / 180;
      if (e.extrusionZ < 0) {  // seen from below: mirrored in x
        c.x = -c.x;
        // Mirroring in x turns an angle a into 180° − a and reverses the direction, so start and
        // end change roles: 0° to 90° becomes 90° to 180°.
        const double s2 = kPi - t, t2 = kPi - s;
        s = s2;
        t = t2;
      }
      // Only the model space may defer its arcs, because Commit places them. Those of a block must
      // be strokes that Expand can clone.
      if (&space == &m_model) {
        m_arcs.push_back({c, e.R(40), s, t, n == "CIRCLE"});
        space.strokes.push_back({nullptr, PropsId(e.props), 0, uint32_t(m_arcs.size() - 1)});
        if (++m_made > kMaxStrokes) m_in.Fail("図形が多すぎます");
      } else if (n == "CIRCLE") {
        Put(space, new CArc(c, e.R(40)), e.props);
      } else {
        Put(space, new CArc(c, e.R(40), CArc::ARC, s, t), e.props);
      }
    } else if (n == "ELLIPSE") {
      if (!Finite(e, {10, 20, 11, 21, 40}) || e.knots.empty()) return Skip();
      const CDPoint major = e.P(11);
      const double rx = std::hypot(major.x, major.y), ratio = e.knots.front();
      if (!(rx > 0) || !(ratio > 0)) return Skip();
      // Here 41 and 42 are the start and end parameters in radians, with a whole turn as the
      // default.
      const double t0 = e.R(41, 0.0), t1 = e.R(42, 2 * kPi);
      if (!Good(t0) || !Good(t1)) return Skip();
      const bool whole = std::fabs(std::fabs(t1 - t0) - 2 * kPi) < 1e-9 || (t0 == 0.0 && !e.Has(42));
      Put(space, new CEllipse(e.P(10), std::atan2(major.y, major.x), whole ? 0 : 1, whole ? 0.0 : t0,
                              whole ? 2 * kPi : t1, rx, rx * ratio),
          e.props);
    } else if (n == "SPLINE") {
      AddSpline(space, e);
    } else if (n == "TEXT") {
      AddText(space, e);
    } else if (n == "MTEXT") {
      AddMText(space, e);
    } else if (n == "POINT") {
      if (!Finite(e, {10, 20})) return Skip();
      Put(space, new CPointMark(e.P(10), 0, 10), e.props);
    } else if (n == "INSERT") {
      AddInsert(space, e);
    } else if (n == "DIMENSION") {
      if (e.block.empty()) return Skip();
      InsertRef ins;
      ins.block = e.block;
      ins.props = e.props;
      ins.position = space.strokes.size();
      ins.at = CDPoint(0.0, 0.0);
      // A dimension is drawn through the block that holds its picture, already in place, hence the
      // insertion at the origin with no scaling. The name is remembered so that Expand does not
      // count a dimension whose block is absent as skipped.
      m_dimensionBlocks.insert(e.block);
      space.inserts.push_back(std::move(ins));
    } else {
      ++m_unsupported;
    }
  }

  void Skip() { ++m_skipped; }

  void AddInsert(Space& space, const Entity& e) {
    if (!Finite(e, {10, 20, 41, 42, 50, 44, 45})) return Skip();
    InsertRef ins;
    ins.block = e.block;
    ins.props = e.props;
    ins.at = e.P(10);
    ins.sx = e.Has(41) ? e.R(41) : 1.0;
    ins.sy = e.Has(42) ? e.R(42) : ins.sx;
    ins.rotation = e.R(50) * kPi / 180;
    ins.columns = std::max(1, e.I(70, 1));
    ins.rows = std::max(1, e.I(71, 1));
    ins.columnSpacing = e.R(44);
    ins.rowSpacing = e.R(45);
    // A factor of 0 would flatten the block to a line or a point.
    if (ins.sx == 0.0 || ins.sy == 0.0) return Skip();
    // Multiplied as double, since rows times columns can exceed int.
    if (double(ins.columns) * ins.rows > 1e6) return Skip();
    ins.position = space.strokes.size();
    space.inserts.push_back(std::move(ins));
  }

  void AddText(Space& space, const Entity& e, int group = 0) {
    if (!Finite(e, {10, 20, 40, 41, 50}) || !(e.R(40) > 0)) return Skip();
    // The vertical justification stands under 74 in an ATTRIB and under 73 in a TEXT.
    const int h = e.I(72), v = e.name == "ATTRIB" ? e.I(74) : e.I(73);
    // With any justification, 11/21 holds the point the text is aligned to and replaces 10/20.
    const bool aligned = (h != 0 || v != 0) && !e.v11.empty();
    CDPoint at = aligned ? e.v11.front() : e.P(10);
    if (!Good(at.x) || !Good(at.y)) return Skip();
    // The text's anchor is the sum of a horizontal part (0 left, 6 centre, 2 right) and a vertical
    // part (0 top, 16 middle, 8 bottom), the same values AddMText uses. Centred text with h = 1
    // and v = 2 gives 6 + 16 = 22. Baseline and bottom share the 8.
    int hc = h == 1 || h == 4 ? 6 : h == 2 ? 2 : 0;
    int vc = v == 3 ? 0 : v == 2 || h == 4 ? 16 : 8;
    // Code 41 is the width factor: height 5 with 0.8 gives a width of 4. If absent or not positive
    // it counts as 1.
    const double height = e.R(40), width = height * (e.Has(41) && e.R(41) > 0 ? e.R(41) : 1.0);
    auto* t = new CText(CString(SpecialCharacters(e.text)), at, height, width, 0.0, e.R(50) * kPi / 180, hc + vc);
    Dress(*t);
    Put(space, t, e.props, group);
  }

  void AddMText(Space& space, const Entity& e) {
    if (!Finite(e, {10, 20, 40, 50}) || !(e.R(40) > 0)) return Skip();
    double angle = e.R(50) * kPi / 180;
    // A direction vector takes precedence over the angle of code 50. The zero vector has no
    // direction and is ignored.
    if (!e.v11.empty() && (e.v11.front().x != 0.0 || e.v11.front().y != 0.0))
      angle = std::atan2(e.v11.front().y, e.v11.front().x);
    if (!Good(angle)) return Skip();
    const int attach = std::clamp(e.I(71, 1), 1, 9);
    // The attachment points 1 to 9 run row by row from the top left, so 5 is column 1 and row 1,
    // the middle: 6 + 16 = 22.
    const int col = (attach - 1) % 3, row = (attach - 1) / 3;
    const int pos = (col == 0 ? 0 : col == 1 ? 6 : 2) + (row == 0 ? 0 : row == 1 ? 16 : 8);
    std::string text = PlainMText(e.text);
    auto* t = new CText(CString(text), e.P(10), e.R(40), e.R(40), 0.0, angle, pos);
    Dress(*t);
    Put(space, t, e.props);
  }

  void Dress(CText& t) const {
    t.SetFontName(m_options.font.IsEmpty() ? CString(kDefaultFont) : m_options.font);
    t.SetCharSet(m_options.charset);
  }

  // De Boor's evaluation of a (rational) B-spline.
  static CDPoint Evaluate(int p, const std::vector<double>& U, const std::vector<CDPoint>& P,
                          const std::vector<double>& w, double t) {
    // The caller must have checked that there are P.size() + p + 1 knots in rising order, and that
    // w is empty or holds one weight for each control point. For degree 1 with knots 0, 0, 1, 1
    // and points x = 0 and 10, t = 0.25 gives a = 0.25 and x = 2.5.
    const int n = int(P.size()) - 1;
    // k is the knot span that holds t. Stopping at n keeps the last span in use at the very end of
    // the curve, where no span begins.
    int k = p;
    while (k < n && U[size_t(k) + 1] <= t) ++k;
    std::vector<double> dx(size_t(p) + 1), dy(size_t(p) + 1), dw(size_t(p) + 1);
    for (int j = 0; j <= p; ++j) {
      const size_t i = size_t(j + k - p);
      const double wi = w.empty() ? 1.0 : w[i];
      // The points are multiplied by their weights and interpolated together with them; the
      // division by W at the end brings the result back. Just the p + 1 points that influence this
      // span are loaded.
      dx[size_t(j)] = P[i].x * wi;
      dy[size_t(j)] = P[i].y * wi;
      dw[size_t(j)] = wi;
    }
    for (int r = 1; r <= p; ++r)
      for (int j = p; j >= r; --j) {
        // Repeated knots make the denominator 0; a = 0 then takes the left neighbour instead of
        // dividing.
        const double den = U[size_t(j + 1 + k - r)] - U[size_t(j + k - p)];
        const double a = den == 0.0 ? 0.0 : (t - U[size_t(j + k - p)]) / den;
        dx[size_t(j)] = (1 - a) * dx[size_t(j) - 1] + a * dx[size_t(j)];
        dy[size_t(j)] = (1 - a) * dy[size_t(j) - 1] + a * dy[size_t(j)];
        dw[size_t(j)] = (1 - a) * dw[size_t(j) - 1] + a * dw[size_t(j)];
      }
    const double W = dw[size_t(p)] == 0.0 ? 1.0 : dw[size_t(p)];
    return CDPoint(dx[size_t(p)] / W, dy[size_t(p)] / W);
  }

  // Tries the exact forms before an approximation: fit points first, then a single Bezier curve,
  // then cubic pieces equal to the drawing's own spline, and at last points sampled on the curve.
  void AddSpline(Space& space, const Entity& e) {
    const bool closed = e.I(70) & 1;
    std::vector<CDPoint> ctrl;
    for (const Vertex& v : e.v10) ctrl.emplace_back(v.x, v.y);
    for (const CDPoint& p : ctrl)
      if (!Good(p.x) || !Good(p.y)) return Skip();
    for (const CDPoint& p : e.v11)
      if (!Good(p.x) || !Good(p.y)) return Skip();
    auto through = [&](std::vector<CDPoint> pts) {
      if (closed) {
        // The first point is repeated at the end unless the file has done so already.
        if (!(pts.front() == pts.back())) pts.push_back(pts.front());
        Put(space, new CClosedSpline(pts), e.props);
      } else {
        Put(space, new CSpline(pts), e.props);
      }
    };
    if (e.v11.size() >= 2) return through(e.v11);
    const int p = e.I(71, 3);
    const std::vector<double>& U = e.knots;
    // The three counts depend on each other: a cubic with 4 control points needs 4 + 3 + 1 = 8
    // knots. Evaluate indexes without checks and relies on this test.
    if (p < 1 || p > 25 || ctrl.size() < size_t(p) + 1 || U.size() != ctrl.size() + size_t(p) + 1) return Skip();
    for (double k : U)
      if (!Good(k)) return Skip();
    for (size_t i = 1; i < U.size(); ++i)
      if (U[i] < U[i - 1]) return Skip();
    // Weights that are all 1 change nothing and are dropped, which opens the way to the exact
    // forms below. A list whose length does not match the control points is ignored as well.
    const bool unitWeights =
        e.weights.size() != ctrl.size() || std::all_of(e.weights.begin(), e.weights.end(), [](double w) { return w == 1.0; });
    const std::vector<double> weights = unitWeights ? std::vector<double>() : e.weights;
    for (double w : weights)
      if (!(w > 0) || !Good(w)) return Skip();
    // A single Bezier piece: the Bezier curve of its control points.
    const bool clamped = std::all_of(U.begin(), U.begin() + p + 1, [&](double k) { return k == U.front(); }) &&
                         std::all_of(U.end() - p - 1, U.end(), [&](double k) { return k == U.back(); });
    // Clamped at both ends with 2p + 2 knots, there is no inner knot: a cubic has four equal knots
    // at the start and four at the end.
    if (unitWeights && clamped && U.size() == 2 * size_t(p) + 2) {
      if (closed && ctrl.front() == ctrl.back())
        Put(space, new CClosedBezeirCurve(ctrl), e.props);
      else
        Put(space, new CBezeirCurve(ctrl), e.props);
      return;
    }
    // Cubic Bezier pieces end to end: the spline through their ends when it
    // is this very curve.
    if (unitWeights && clamped && p == 3 && (ctrl.size() - 1) % 3 == 0) {
      std::vector<CDPoint> ends;
      // Neighbouring cubic pieces share an end point, so the ends are every third control point: 7
      // points give the ends 0, 3 and 6.
      for (size_t i = 0; i < ctrl.size(); i += 3) ends.push_back(ctrl[i]);
      if (closed && ends.size() > 2 && ends.front() == ends.back()) {
        const geom::BezierPath path(ends, geom::kSplineClosed);
        if (SameControls(path, ctrl)) {
          Put(space, new CClosedSpline(ends), e.props);
          return;
        }
      }
      const geom::BezierPath path(ends, geom::kSplineOpen);
      if (SameControls(path, ctrl)) return through(ends);
    }
    // Any other B-spline: points sampled on it.
    std::vector<CDPoint> pts;
    // The curve is defined from knot p to the knot p places before the last; outside this range
    // Evaluate would lack control points.
    const double a = U[size_t(p)], b = U[U.size() - size_t(p) - 1];
    if (!(b > a)) return Skip();
    // Eight steps for each possible span, but at least 16 and at most 4096. A cubic with 20
    // control points gives 17 · 8 = 136 steps and thus 137 points.
    const size_t n = std::min<size_t>(4096, std::max<size_t>(16, (ctrl.size() - size_t(p)) * 8));
    for (size_t i = 0; i <= n; ++i) pts.push_back(Evaluate(p, U, ctrl, weights, a + (b - a) * double(i) / double(n)));
    Put(space, new CSpline(pts), e.props);
  }

  static bool SameControls(const geom::BezierPath& path, const std::vector<CDPoint>& ctrl) {
    const auto& cp = path.ControlPoints();
    if (cp.size() != ctrl.size()) return false;
    double size = 0.0;
    for (const CDPoint& q : ctrl) size = std::max({size, std::fabs(q.x), std::fabs(q.y)});
    // The tolerance grows with the coordinates, since rounding does too: for values near 1,000,000
    // it is 0.001, and it does not fall below 1e-9.
    const double tol = 1e-9 * std::max(1.0, size);
    for (size_t i = 0; i < cp.size(); ++i)
      if (std::fabs(cp[i].x - ctrl[i].x) > tol || std::fabs(cp[i].y - ctrl[i].y) > tol) return false;
    return true;
  }


  // ---- hatches, read pair by pair: their codes repeat by loop and edge
  static void ArcPoints(std::vector<CDPoint>& out, CDPoint c, double rx, double ry, double axis, double a0, double a1) {
    const double sweep = a1 - a0;
    // 72 steps make a full turn, 5° each: a sweep of 92° gives 18.4, rounded up to 19 steps and 20
    // points. At least two steps are made, so that there is a point between the ends, which
    // ApplyBulges relies on.
    const double steps = std::fabs(sweep) / (2 * kPi) * 72;  // NaN: the most, and the points tell
    const int n = steps < 720 ? std::max(2, int(std::ceil(steps))) : 720;
    for (int i = 0; i <= n; ++i) {
      const double t = a0 + sweep * i / n;
      const double x = rx * std::cos(t), y = ry * std::sin(t);
      out.emplace_back(c.x + x * std::cos(axis) - y * std::sin(axis), c.y + x * std::sin(axis) + y * std::cos(axis));
    }
  }

  static void Append(std::vector<CDPoint>& loop, const std::vector<CDPoint>& pts) {
    // Each edge starts where the one before ended. Dropping a point equal to the last one keeps
    // such joints from appearing twice.
    for (const CDPoint& p : pts)
      if (loop.empty() || std::fabs(loop.back().x - p.x) > 1e-12 || std::fabs(loop.back().y - p.y) > 1e-12)
        loop.push_back(p);
  }

  struct HatchEdge {
    // 1 is a line, 2 a circular arc, 3 an ellipse arc and 4 a spline. The lists mean different
    // things by type: r40 holds the radius, the axis ratio or the knots; p11 the line's end, the
    // major axis or the fit points.
    int type = 0;
    std::vector<CDPoint> p10, p11;
    std::vector<double> r40, r42;
    double r50 = 0.0, r51 = 0.0;
    int ccw = 1, degree = 3;
    bool fitCount = false;
  };

  // Turns the collected edge into points at the end of the loop. An edge that lacks its values
  // adds nothing; one with absurd values sets bad, and ReadHatch then drops the whole hatch.
  void EndEdge(HatchEdge& e, std::vector<CDPoint>& loop, bool& bad) {
    std::vector<CDPoint> pts;
    if (!Good(e.r50) || !Good(e.r51) || !std::all_of(e.r40.begin(), e.r40.end(), Good) ||
        !std::all_of(e.r42.begin(), e.r42.end(), Good)) {
      bad = true;
      return;
    }
    switch (e.type) {
      case 1:
        if (e.p10.empty() || e.p11.empty()) return;
        pts = {e.p10.front(), e.p11.front()};
        break;
      case 2: {
        if (e.p10.empty() || e.r40.empty()) return;
        double a0 = e.r50 * kPi / 180, a1 = e.r51 * kPi / 180;
        if (!e.ccw) {  // clockwise: the angles are those of the mirrored arc
          // Negated angles run downwards: clockwise with 0° and 90° goes from 0° to −90°. An
          // anticlockwise edge from 350° to 10° gets its end raised to 370°, a sweep of 20°.
          a0 = -a0;
          a1 = -a1;
          while (a1 > a0) a1 -= 2 * kPi;
        } else {
          while (a1 < a0) a1 += 2 * kPi;
        }
        ArcPoints(pts, e.p10.front(), e.r40.front(), e.r40.front(), 0.0, a0, a1);
        break;
      }
      case 3: {
        if (e.p10.empty() || e.p11.empty() || e.r40.empty()) return;
        const CDPoint m = e.p11.front();
        const double rx = std::hypot(m.x, m.y);
        double a0 = e.r50 * kPi / 180, a1 = e.r51 * kPi / 180;
        if (!e.ccw) {
          a0 = -a0;
          a1 = -a1;
          while (a1 > a0) a1 -= 2 * kPi;
        } else {
          while (a1 < a0) a1 += 2 * kPi;
        }
        ArcPoints(pts, e.p10.front(), rx, rx * e.r40.front(), std::atan2(m.y, m.x), a0, a1);
        break;
      }
      case 4: {
        const int p = e.degree;
        if (p < 1 || p > 25 || e.p10.size() < size_t(p) + 1 || e.r40.size() != e.p10.size() + size_t(p) + 1) {
          if (!e.p11.empty()) pts = e.p11;  // the fit points, as a last resort
          break;
        }
        // Written as a negated comparison so that NaN fails too. Evaluate needs the knots in
        // rising order.
        for (size_t i = 1; i < e.r40.size(); ++i)
          if (!(e.r40[i] >= e.r40[i - 1])) {
            bad = true;
            return;
          }
        const double a = e.r40[size_t(p)], b = e.r40[e.r40.size() - size_t(p) - 1];
        if (!(b > a)) return;
        const std::vector<double> w = e.r42.size() == e.p10.size() ? e.r42 : std::vector<double>();
        for (double x : w)
          if (!(x > 0)) {
            bad = true;
            return;
          }
        const size_t n = std::min<size_t>(2048, (e.p10.size() - size_t(p)) * 16);
        for (size_t i = 0; i <= n; ++i) pts.push_back(Evaluate(p, e.r40, e.p10, w, a + (b - a) * double(i) / double(n)));
        break;
      }
      default: return;
    }
    for (const CDPoint& q : pts)
      if (!Good(q.x) || !Good(q.y)) bad = true;
    Append(loop, pts);
  }

  // A state machine over the pairs: kHead up to the number of loops, then kSources before and
  // after each loop, kPolyline or kEdges inside one, and kPattern for the rest. The points met in
  // the head and among the pattern data, such as the elevation, match no case there and are passed
  // over.
  void ReadHatch(Space& space) {
    Props props;
    bool paper = false, bad = false, solid = false;
    std::vector<std::vector<CDPoint>> loops;
    std::vector<CDPoint> loop;
    enum { kHead, kPolyline, kEdges, kSources, kPattern } state = kHead;
    long long loopsLeft = 0, edgesLeft = 0;
    HatchEdge edge;
    bool inEdge = false;
    double angle = 0.0, offX = 0.0, offY = 0.0, firstLineAngle = 0.0;
    int patternLines = 0;
    std::vector<double> lineAngles;
    // From this version on, a spline edge has a 97 of its own for the number of its fit points,
    // beside the 97 that ends a loop.
    const bool fitCounts = m_version >= "AC1024";
    // Closes an edge still open and keeps the loop if it has at least three points; fewer enclose
    // no area.
    auto endLoop = [&] {
      if (inEdge) EndEdge(edge, loop, bad);
      inEdge = false;
      if (loop.size() >= 3) loops.push_back(loop);
      loop.clear();
      --loopsLeft;
    };
    while (NextIn()) {
      const int code = m_in.Code();
      if (code == 0) {
        m_in.Unread();
        break;
      }
      if (TakeProps(props, paper)) continue;
      switch (state) {
        case kHead:
          if (code == 70) solid = m_in.Integer() & 1;
          if (code == 91) {
            loopsLeft = m_in.Integer();
            state = loopsLeft > 0 ? kSources : kPattern;
          }
          break;
        case kSources:  // between loops: a new loop's flags, or the source handles
          if (code == 92) {
            // Bit 2 of the loop's flags marks a polyline; other loops are given as separate edges.
            if (m_in.Integer() & 2) {
              state = kPolyline;
            } else {
              state = kEdges;
              edgesLeft = -1;
            }
          } else if (code == 75 || code == 76 || code == 52 || code == 41 || code == 77 || code == 78) {
            // The first pattern code ends the loops. It is handed back because its value, the
            // angle for instance, has to be read in the new state.
            state = kPattern;
            m_in.Unread();
          }
          break;
        case kPolyline:
          if (code == 10) {
            loop.emplace_back(m_in.Real(), 0.0);
          } else if (code == 20 && !loop.empty()) {
            loop.back().y = m_in.Real();
          } else if (code == 42 && std::fabs(m_in.Real()) > 1e-12 && !loop.empty()) {
            // A bulge on the vertex before: the arc's points replace the chord.
            bulgeAt.push_back({loop.size() - 1, m_in.Real()});
          } else if (code == 97) {
            // Bulges wait until the loop is complete, since the last one bends the side back to
            // the first vertex.
            ApplyBulges(loop, bad);
            endLoop();
            state = kSources;
          }
          break;
        case kEdges:
          if (code == 93 && edgesLeft < 0) {
            edgesLeft = m_in.Integer();
          } else if (code == 72) {
            // An edge has no end marker: the type code of the next edge closes it, or the end of
            // the loop.
            if (inEdge) EndEdge(edge, loop, bad);
            edge = HatchEdge();
            edge.type = int(m_in.Integer());
            inEdge = true;
          } else if (code == 97) {
            // The first 97 after a spline edge is its fit count and is passed over; the second one
            // ends the loop. Without this distinction the loop would be cut off before its fit
            // points.
            if (inEdge && edge.type == 4 && fitCounts && !edge.fitCount) {
              edge.fitCount = true;
            } else {
              endLoop();
              state = kSources;
            }
          } else if (inEdge) {
            switch (code) {
              case 10: edge.p10.emplace_back(m_in.Real(), 0.0); break;
              case 20: if (!edge.p10.empty()) edge.p10.back().y = m_in.Real(); break;
              case 11: edge.p11.emplace_back(m_in.Real(), 0.0); break;
              case 21: if (!edge.p11.empty()) edge.p11.back().y = m_in.Real(); break;
              case 40: edge.r40.push_back(m_in.Real()); break;
              case 42: edge.r42.push_back(m_in.Real()); break;
              case 50: edge.r50 = m_in.Real(); break;
              case 51: edge.r51 = m_in.Real(); break;
              case 73: edge.ccw = int(m_in.Integer()); break;
              case 94: edge.degree = int(std::clamp<long long>(m_in.Integer(), 0, 100)); break;
              default: break;
            }
            // In a spline edge 73 and 74 are flags of the curve and no direction, so the value
            // just stored is put back.
            if (edge.type == 4 && (code == 73 || code == 74)) edge.ccw = 1;  // rational, periodic
          }
          break;
        case kPattern:
          if (code == 52) angle = m_in.Real();
          if (code == 78) patternLines = int(std::clamp<long long>(m_in.Integer(), 0, 1000));
          if (code == 53) {
            if (lineAngles.empty()) firstLineAngle = m_in.Real();
            lineAngles.push_back(m_in.Real());
          }
          if (code == 45 && lineAngles.size() == 1) offX = m_in.Real();
          if (code == 46 && lineAngles.size() == 1) offY = m_in.Real();
          break;
      }
    }
    // The hatch ended inside a loop, without the closing 97; what was collected still counts.
    if (state == kEdges || state == kPolyline) {
      if (state == kPolyline) ApplyBulges(loop, bad);
      endLoop();
    }
    // bulgeAt is a member and would otherwise carry over into the next hatch.
    bulgeAt.clear();
    if (paper) return;
    if (bad || !Good(angle) || !Good(offX) || !Good(offY) || !Good(firstLineAngle)) return Skip();
    if (loops.empty()) return Skip();
    auto* h = new CHatch;
    std::vector<CDPoint> first = loops.front();
    first.push_back(first.front());
    const CLine outline(first);
    const double t = firstLineAngle * kPi / 180;
    // The distance between pattern lines is the part of the offset at right angles to them. At 45°
    // with an offset of (−2.1213, 2.1213) this is 1.5 + 1.5 = 3. With no pattern lines it would be
    // 0, and 1 is used instead.
    double spacing = std::fabs(-offX * std::sin(t) + offY * std::cos(t));
    if (!(spacing > 0)) spacing = 1.0;
    // Two families of lines at right angles make the crossed pattern; everything else is drawn
    // with single lines.
    const bool crossed = lineAngles.size() == 2 && std::fabs(std::fabs(lineAngles[1] - lineAngles[0]) - 90) < 1e-6;
    (void)patternLines;
    if (!h->Create(&outline, crossed ? "_RECT_CROSS" : "_NORMAL_CROSS", lineAngles.empty() ? angle : firstLineAngle,
                   spacing, 0.0)) {
      // Not yet handed to Put, so the hatch still belongs to this function.
      delete h;
      return Skip();
    }
    for (size_t i = 1; i < loops.size(); ++i) h->AddLoop(loops[i]);
    if (solid) {
      const LayerDef& layer = Layer(props.layer);
      h->SetFillColor(CLineType::GetDxfToRGB(props.colour == 256 || props.colour == 0 ? layer.colour : props.colour));
    }
    Put(space, h, props);
  }

  // The bulges of a hatch's polyline loop: each bulged side replaced by the
  // points of its arc.
  void ApplyBulges(std::vector<CDPoint>& loop, bool& bad) {
    if (bulgeAt.empty()) return;
    std::vector<CDPoint> out;
    // The bulges were recorded in the order of the vertices, so one cursor moving along with i
    // finds them all.
    size_t b = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
      out.push_back(loop[i]);
      if (b < bulgeAt.size() && bulgeAt[b].first == i) {
        const double bulge = bulgeAt[b++].second;
        if (!Good(bulge)) {
          bad = true;
          continue;
        }
        const CDPoint pa = loop[i], pb = loop[(i + 1) % loop.size()];
        const double theta = 4.0 * std::atan(bulge);
        const double dx = pb.x - pa.x, dy = pb.y - pa.y, c = std::hypot(dx, dy);
        if (!(c > 0)) continue;
        const double d = (c / 2) / std::tan(theta / 2);
        const CDPoint centre((pa.x + pb.x) / 2 - dy / c * d, (pa.y + pb.y) / 2 + dx / c * d);
        const double r = std::hypot(pa.x - centre.x, pa.y - centre.y);
        const double a0 = std::atan2(pa.y - centre.y, pa.x - centre.x);
        std::vector<CDPoint> arc;
        // theta keeps its sign, so a negative bulge sweeps clockwise from pa to pb. Unlike in
        // AddPolyline the ends are not swapped, because the points must follow the loop's
        // direction.
        ArcPoints(arc, centre, r, r, 0.0, a0, a0 + theta);
        // The first and last points of the arc are the two vertices, which the loop supplies
        // itself.
        out.insert(out.end(), arc.begin() + 1, arc.end() - 1);
      }
    }
    loop = std::move(out);
    bulgeAt.clear();
  }
  // Index of the vertex and its bulge, for the polyline loop being read.
  std::vector<std::pair<size_t, double>> bulgeAt;

  // ---- inserts
  static void Apply(CStroke*& s, const std::vector<Step>& steps) {
    for (const Step& st : steps) {
      switch (st.kind) {
        case Step::kMove: s->Move(st.v); break;
        case Step::kRotate:
          if (st.angle != 0.0) s->Rot(CDPoint(0.0, 0.0), st.angle);
          break;
        case Step::kScale: {
          // The size is applied with positive factors and the sign afterwards as a mirroring: a
          // factor of −2 in x doubles the stroke and then reflects it in the y axis.
          const double ax = std::fabs(st.v.x), ay = std::fabs(st.v.y);
          if (ax != 1.0 || ay != 1.0) {
            CStroke* scaled = s->CopyMagnify(CDPoint(ax, ay), CDPoint(0.0, 0.0), 1);
            if (scaled && scaled != s) {
              // The base data must be taken over before the old stroke is deleted in the next
              // line.
              scaled->CopyBase(*s);
              delete s;
              s = scaled;
            }
          }
          if (st.v.x < 0) s->Mirror(CDPoint(0.0, 0.0), CDPoint(0.0, 1.0));
          if (st.v.y < 0) s->Mirror(CDPoint(0.0, 0.0), CDPoint(1.0, 0.0));
          break;
        }
      }
    }
  }

  // The strokes a block makes, nested blocks included; refuses a block that
  // inserts itself and nesting beyond the limit.
  double CountOf(const std::string& name, int depth, std::vector<std::string>& stack) {
    // Each block is counted once and then looked up. A block with 10 strokes and a 5 by 4 array of
    // a block of 3 counts 10 + 60 = 70; a name without a definition counts 0. The cap at 1e18
    // keeps deep nesting finite.
    const auto known = m_counts.find(name);
    if (known != m_counts.end()) return known->second;
    const auto it = m_blocks.find(name);
    if (it == m_blocks.end()) return 0.0;
    if (std::find(stack.begin(), stack.end(), name) != stack.end())
      throw PairError("ブロック「" + name + "」が自分自身を挿入しています", -1, false);
    if (depth >= kMaxDepth) throw PairError("ブロックの入れ子が深すぎます", -1, false);
    stack.push_back(name);
    double n = double(it->second.space.strokes.size());
    for (const InsertRef& inner : it->second.space.inserts)
      n = std::min(1e18, n + double(inner.rows) * inner.columns * CountOf(inner.block, depth + 1, stack));
    stack.pop_back();
    m_counts.emplace(name, n);
    return n;
  }

  // Copies the strokes of one insert into out, for each row and column, and calls itself for inner
  // inserts. outer holds the steps of the enclosing inserts, and group is shared by all that one
  // outermost insert makes.
  void Expand(const InsertRef& ins, const std::vector<Step>& outer, int group, int depth,
              std::vector<std::string>& stack, std::vector<Made>& out) {
    const auto it = m_blocks.find(ins.block);
    if (it == m_blocks.end()) {
      if (!m_dimensionBlocks.count(ins.block)) ++m_skipped;
      return;
    }
    if (std::find(stack.begin(), stack.end(), ins.block) != stack.end())
      throw PairError("ブロック「" + ins.block + "」が自分自身を挿入しています", -1, false);
    // Tested here again, because CountOf answers from its table for a block it already knows and
    // then does not look at the depth.
    if (depth >= kMaxDepth) throw PairError("ブロックの入れ子が深すぎます", -1, false);
    const BlockDef& def = it->second;
    stack.push_back(ins.block);
    for (int row = 0; row < ins.rows; ++row)
      for (int col = 0; col < ins.columns; ++col) {
        std::vector<Step> steps;
        // The order matters: the base point goes to the origin, then come scaling, the array
        // offset, rotation and placing. With base (10, 0), factor 2, 90° and the place (100, 50),
        // the point (15, 0) goes to (5, 0), (10, 0), (0, 10) and (100, 60). The offset comes after
        // the scaling, so spacings are not scaled, and before the rotation, so the array turns
        // with the insert.
        steps.push_back({Step::kMove, CDPoint(-def.base.x, -def.base.y)});
        steps.push_back({Step::kScale, CDPoint(ins.sx, ins.sy)});
        steps.push_back({Step::kMove, CDPoint(col * ins.columnSpacing, row * ins.rowSpacing)});
        steps.push_back({Step::kRotate, CDPoint(), ins.rotation});
        steps.push_back({Step::kMove, ins.at});
        // The enclosing inserts act last, on the block already placed within its parent.
        steps.insert(steps.end(), outer.begin(), outer.end());
        size_t next = 0;
        auto copyUpTo = [&](size_t position) {
          for (; next < position && next < def.space.strokes.size(); ++next) {
            const Made& m = def.space.strokes[next];
            // Cloned, because the definition may be inserted many times.
            CStroke* s = m.stroke->Clone();
            Apply(s, steps);
            CDPoint lo, hi;
            if (s->GetMinMax(lo, hi) && !(Good(lo.x) && Good(lo.y) && Good(hi.x) && Good(hi.y))) {
              delete s;  // placed beyond any drawing by its insert's scale
              ++m_skipped;
              continue;
            }
            uint32_t props = m.props;
            if (m_props[props].layer == "0") {  // layer 0 takes the insert's
              Props p = m_props[props];
              p.layer = ins.props.layer;
              props = PropsId(p);
            }
            out.push_back({std::unique_ptr<CStroke>(s), props, group});
            if (++m_made > kMaxStrokes)
              throw PairError("ブロックを展開した図形が多すぎます", -1, false);
          }
        };
        for (const InsertRef& inner : def.space.inserts) {
          // Alternating between own strokes and inner inserts keeps the order in which the block
          // was drawn.
          copyUpTo(inner.position);
          Expand(inner, steps, group, depth + 1, stack, out);
        }
        copyUpTo(def.space.strokes.size());
      }
    stack.pop_back();
  }

  CVuxWinDoc& m_doc;
  PairReader& m_in;
  const ImportOptions& m_options;
  TextDecoder m_text;
  std::string m_version;
  CDPoint m_extMin{1.0, 1.0}, m_extMax{0.0, 0.0};  // none yet: min above max
  // The one record that ReadEntity fills anew for each entity; references to it do not outlast the
  // next read.
  Entity m_entity;
  Space m_model;
  std::vector<PendingArc> m_arcs;  // of the model space
  std::unordered_map<std::string, BlockDef> m_blocks;
  std::unordered_set<std::string> m_dimensionBlocks;
  std::unordered_map<std::string, double> m_counts;
  std::vector<Props> m_props;
  std::unordered_map<std::string, uint32_t> m_propsIndex;
  uint32_t m_lastProps = 0;
  std::vector<std::pair<int, int>> m_resolved;  // layer index and line type of each
  std::unordered_map<std::string, LayerDef> m_layers;
  std::unordered_map<std::string, int> m_linetypeKinds;
  std::map<std::tuple<int, unsigned, int>, int> m_ltypeCache;
  int m_nextLayer = 0;
  int m_groups = 0;
  int m_groupBase = 0;
  // Counts strokes as they are read, those of block definitions included, and again for each copy
  // that Expand makes.
  size_t m_made = 0;
  size_t m_skipped = 0;
  size_t m_unsupported = 0;
};

CString Where(const PairError& e) {
  // A negative position marks an error that belongs to no single place in the file. Otherwise
  // binary files are reported by byte and text files by line.
  if (e.Where() < 0) return CString(e.what());
  return e.Binary() ? CString::Formatted("%s (%lld バイト目)", e.what(), e.Where())
                    : CString::Formatted("%s (%lld 行目)", e.what(), e.Where());
}

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  return std::equal(tail.begin(), tail.end(), s.end() - std::ptrdiff_t(tail.size()),
                    [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}

}  // namespace

// The first step not below the value: 71.4 gives 100, and anything up to 1 gives 1, so small
// drawings are not enlarged. Values above the last step are returned unchanged.
double RoundUpToScaleStep(double value) {
  static constexpr double kSteps[] = {1,    2,    5,     10,    20,    25,     40,     50,     100,    200,   250,
                                      400,  500,  1000,  2500,  5000,  10000,  25000,  50000,  100000, 250000, 500000};
  for (double s : kSteps)
    if (s >= value) return s;
  return value;
}

void SelectImportScale(CVuxWinDoc& doc, double scale) {
  // Tested before the conversion to int, which would be undefined beyond its range. NaN fails the
  // first comparison and becomes 1.
  if (!(scale >= 1.0) || !(scale < 2e9)) scale = 1.0;
  const int n = int(scale + 0.5);
  CCombo1Array& list = *doc.GetScaleList();
  int i = list.FindScale(n);
  if (i < 0) i = list.AddScale(n);
  list.SetCurrent(i);
}

// Compares the first bytes with the version marks that open a DWG file, "AC10" and two digits
// among them. Heads shorter than a mark do not match. In a DXF such a name appears only later, as
// the value of $ACADVER.
bool LooksLikeDwg(std::string_view head) {
  if (head.size() >= 6 && head.substr(0, 4) == "AC10" && std::isdigit(static_cast<unsigned char>(head[4])) &&
      std::isdigit(static_cast<unsigned char>(head[5])))
    return true;
  return head.substr(0, 5) == "MC0.0" || head.substr(0, 5) == "AC1.2" || head.substr(0, 5) == "AC1.4" ||
         head.substr(0, 5) == "AC1.5" || head.substr(0, 6) == "AC2.10" || head.substr(0, 6) == "AC2.21" ||
         head.substr(0, 6) == "AC2.22";
}

// The boundary for exceptions: a PairError or a lack of memory becomes false and a text in error.
// The summary is filled on success only. Commit runs after the whole file was read, so a file that
// breaks off hands no strokes to the store.
bool ReadDxf(CVuxWinDoc& doc, PairReader& in, const ImportOptions& options, CString& error, ImportSummary* summary) {
  try {
    Reader reader(doc, in, options);
    reader.Read();
    ImportSummary s;
    reader.Commit(s);
    if (summary) *summary = s;
    return true;
  } catch (const PairError& e) {
    error = Where(e);
  } catch (const std::bad_alloc&) {
    error = "メモリが足りません";
  }
  return false;
}

namespace {

// A DWG by its name or its first bytes: said, true.
bool RefuseDwg(const CString& path) {
  // The name is tested first and the contents after it, so a DWG with another extension is
  // recognised too. A file that cannot be opened counts as no DWG; the caller meets the same
  // failure on its own open and reports it.
  bool dwg = EndsWithNoCase(path.view(), ".dwg");
  if (!dwg) {
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      char head[8] = {};
      dwg = LooksLikeDwg(std::string_view(head, std::fread(head, 1, sizeof head, f)));
      std::fclose(f);
    }
  }
  if (dwg) AfxMessageBox(kDwgRefused, MB_OK | MB_ICONEXCLAMATION);
  return dwg;
}

}  // namespace

ImportResult ImportDxfFile(CVuxWinDoc& doc, const CString& path, const ImportOptions& options) {
  if (RefuseDwg(path)) return ImportResult::kRefused;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    AfxMessageBox(CString::Formatted(kCannotRead, (CString(std::strerror(errno)) + ": " + path).c_str()),
                  MB_OK | MB_ICONEXCLAMATION);
    return ImportResult::kRefused;
  }
  CString error;
  ImportSummary summary;
  bool read;
  {
    // The reader works on f, so its scope ends before the file is closed.
    PairReader in(f);
    read = ReadDxf(doc, in, options, error, &summary);
  }
  std::fclose(f);
  if (!read) {
    AfxMessageBox(CString::Formatted(kCannotRead, error.c_str()), MB_OK | MB_ICONEXCLAMATION);
    return ImportResult::kRefused;
  }
  if (summary.strokes == 0) {
    // Read through, but nothing to show: said, as for a file that cannot be read.
    CString why = "読み込める図形がありません";
    if (summary.skipped + summary.unsupported > 0)
      why += CString::Formatted(" (使えない値の要素 %zu 個、読めない種類の要素 %zu 個)", summary.skipped,
                                summary.unsupported);
    AfxMessageBox(CString::Formatted(kCannotRead, why.c_str()), MB_OK | MB_ICONEXCLAMATION);
    return ImportResult::kRefused;
  }
  if (summary.skipped > 0)
    AfxMessageBox(CString::Formatted("使えない値を持つ %zu 個の要素を読み飛ばしました。", summary.skipped),
                  MB_OK | MB_ICONINFORMATION);
  doc.UpdatePrintLineTypes();
  doc.SetModifiedFlag(true);
  return ImportResult::kRead;
}

ImportResult ImportDwgDxfFile(CVuxWinDoc& doc, const CString& path) {
  // A DWG is refused before its options are asked for.
  if (RefuseDwg(path)) return ImportResult::kRefused;
  CReadDxfDlg dlg(&doc);
  if (dlg.DoModal() != IDOK) return ImportResult::kCancelled;
  ImportOptions options;
  // The first unit of the dialog counts as 1000 of the base unit, the other as 1; Commit divides
  // this factor by the scale.
  options.unitFactor = dlg.m_nUnit == 0 ? 1000.0 : 1.0;
  options.autoScale = dlg.m_bAutoScale != 0;
  options.scale = dlg.m_dScale;
  options.centre = dlg.m_bCentre != 0;
  options.font = dlg.m_strFontFace;
  options.charset = dlg.m_nCharset;
  dlg.ApplyTo(doc);
  CSizeObj::defTextLUnit = dlg.m_nUnit == 0 ? 2 : 0;
  return ImportDxfFile(doc, path, options);
}


}  // namespace dxf
