/*
 * Turns SXF files in the feature-comment form into Feature records and back, and supplies the
 * number parsing, file access and packed storage around that. One rule table drives both
 * directions: it tells the writer how to quote a value and the reader how many values to expect
 * and which must be numbers. Text is handled as UTF-8 inside; reading decodes the whole file
 * before parsing it, while writing encodes to CP932 run by run and passes each run to a sink that
 * fills a string or a file. Values stay text in a Feature, checked on reading but not converted.
 * FeatureStore keeps many features as bytes in large blocks and rebuilds one at a time on request.
 */
#include "exchange/sxf/sxffile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

#include "exchange/sxf/sxfap202.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/file_read.h"
#include "interfaces/win/file_replace.h"

namespace sxf {

namespace {

struct NamedRule {
  const char* name;
  FeatureRule rule;
};

// The text part that dimension, label and balloon features end with: font,
// string, position, height, width, spacing, angle, slant, base point,
// direction.
#define SXF_TEXT_PART "itrrrrrrrii"

// One letter stands for one value: i a whole number, r a real, t a text, l a list of reals. The
// length of the string is therefore the number of values a feature must have: "iiiirrr" for a
// circle means four whole numbers and three reals, seven in all. A feature name not in this table
// is read without a count or number check, and its values are written as texts.
const NamedRule kRules[] = {
    // tables
    {"layer_feature", {"ti"}},
    {"pre_defined_colour_feature", {"t"}},
    {"user_defined_colour_feature", {"iii"}},
    {"pre_defined_font_feature", {"t"}},
    {"user_defined_font_feature", {"til"}},
    {"width_feature", {"r"}},
    {"text_font_feature", {"t"}},
    // figures: layer, colour, line type, width, then the geometry
    {"point_marker_feature", {"iirrirr"}},
    {"line_feature", {"iiiirrrr"}},
    {"polyline_feature", {"iiiiill"}},
    {"circle_feature", {"iiiirrr"}},
    {"arc_feature", {"iiiirrrirr"}},
    {"ellipse_feature", {"iiiirrrrr"}},
    {"ellipse_arc_feature", {"iiiirrrrirrr"}},
    {"text_string_feature", {"iiitrrrrrrrii"}},
    {"spline_feature", {"iiiiiill"}},
    {"linear_dim_feature", {"iiiirrrrirrrrrrirrrrrriirrriirrri" SXF_TEXT_PART}},
    {"label_feature", {"iiiiillir" SXF_TEXT_PART}},
    {"balloon_feature", {"iiiiillrrrir" SXF_TEXT_PART}},
    {"externally_defined_symbol_feature", {"iiitrrrr"}},
    {"externally_defined_hatch_feature", {"iitiil"}},
    {"fill_area_style_colour_feature", {"iiiil"}},
    {"image_feature", {"itrrrrr"}},
    {"sfig_locate_feature", {"itrrrrr"}},
    // assemblies
    {"sfig_org_feature", {"ti"}},
    {"composite_curve_org_feature", {"iiii"}},
    {"drawing_sheet_feature", {"tiiii"}},
};
#undef SXF_TEXT_PART

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The casts matter: std::tolower is undefined for negative values, which a plain char above 0x7F
// can be.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// ASCII white space and name characters as the C locale knows them.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The result is a view into the same storage, so it lives only as long as the caller's text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// ---------------------------------------------------------------- writing

// A STEP string of the header: quotes doubled; other characters as they
// stand (CP932 after encoding).
std::string StepString(std::string_view s) {
  std::string out = "'";
  // Going byte by byte is sound because the text is still UTF-8, where no byte of a longer
  // character equals a quote or a backslash. In CP932 a second byte may be 0x5C, so this has to
  // come before the encoding.
  for (char c : s) {
    if (c == '\'') out += '\'';
    if (c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

void WriteFeature(const Feature& f, const FeatureRule* rule, std::string& out) {
  out += "/*SXF\r\n#";
  out += std::to_string(f.id);
  out += " = ";
  out += f.name;
  out += '(';
  for (size_t i = 0; i < f.args.size(); ++i) {
    if (i) out += ',';
    // Values beyond the rule's end, and all values of a feature without a rule, are treated as
    // texts. A layer feature with the values A and 1 comes out as layer_feature(\'A\','1').
    const char kind = rule && i < std::char_traits<char>::length(rule->kinds) ? rule->kinds[i] : 't';
    if (kind == 't') {
      out += "\\'";
      out += f.args[i];
      out += "\\'";
    } else if (kind == 'l') {
      out += "'(";
      out += f.args[i];
      out += ")'";
    } else {
      out += '\'';
      out += f.args[i];
      out += '\'';
    }
  }
  out += ")\r\nSXF*/\r\n";
}

// ---------------------------------------------------------------- reading

class Reader {
 public:
  // The reader keeps a view, not a copy, so the text must outlive it.
  explicit Reader(std::string_view text) : m_s(text) {}

  // Reads the whole text; `each` gets every feature in order (the feature
  // is only valid during the call).
  template <class Each>
  bool Read(Header& header, Each&& each, CString& error) {
    SkipSpace();
    if (!Take("ISO-10303-21;")) return Fail(error, "ISO-10303-21 の形式のファイルではありません");
    SkipSpace();
    if (!Take("HEADER;")) return Fail(error, "HEADER 部がありません");
    if (!ReadHeader(header, error)) return false;
    SkipSpace();
    if (!Take("DATA;")) return Fail(error, "DATA 部がありません");
    // Instance numbers seen: those written in rising order (most files)
    // stay sorted in `rising`, the others go to `other`.
    std::vector<int> rising;
    std::set<int> other;
    Feature f;
    for (;;) {
      SkipSpace();
      if (AtEnd()) return Fail(error, "ファイルが途中で終わっています（ENDSEC; がありません）");
      if (Take("ENDSEC;")) break;
      if (Take("/*SXF")) {
        if (!ReadFeature(f, error)) return false;
        bool seen;
        // For the numbers 10, 20, 15 the first two go to `rising`; 15 is below its last entry, is
        // not found there by the binary search and goes to `other`. A second 15 then fails to
        // insert and counts as seen. Files in rising order need no set node per feature this way.
        if (rising.empty() || f.id > rising.back()) {
          seen = other.count(f.id) != 0;
          if (!seen) rising.push_back(f.id);
        } else {
          seen = std::binary_search(rising.begin(), rising.end(), f.id) || !other.insert(f.id).second;
        }
        if (seen) return Fail(error, CString::Formatted("インスタンス番号 #%d が二度使われています", f.id));
        each(f);
      } else if (Take("/*")) {
        const size_t end = m_s.find("*/", m_pos);
        if (end == std::string_view::npos) return Fail(error, "注釈が閉じていません");
        Advance(end + 2 - m_pos);
      } else {
        return Fail(error, "SXF のフィーチャではない記述があります");
      }
    }
    SkipSpace();
    if (!Take("END-ISO-10303-21;")) return Fail(error, "ファイルが途中で終わっています（END-ISO-10303-21; がありません）");
    return true;
  }

 private:
  bool AtEnd() const { return m_pos >= m_s.size(); }
  char Peek() const { return AtEnd() ? '\0' : m_s[m_pos]; }
  // Stopping at the end keeps m_pos within the text, which Fail relies on when it counts lines.
  void Advance(size_t n) { m_pos = std::min(m_s.size(), m_pos + n); }
  bool Take(std::string_view p) {
    // The prefix must not be empty, since its first character is looked at directly.
    if (m_pos >= m_s.size() || m_s[m_pos] != p.front()) return false;  // most tries end here
    if (!StartsWith(m_s.substr(m_pos), p)) return false;
    Advance(p.size());
    return true;
  }
  void SkipSpace() {
    while (m_pos < m_s.size() && IsSpace(m_s[m_pos])) ++m_pos;
  }
  bool Fail(CString& error, const CString& what) const {
    const int line = 1 + int(std::count(m_s.begin(), m_s.begin() + std::ptrdiff_t(m_pos), '\n'));
    error.Format("SXF ファイルの %d 行目: %s", line, what);
    return false;
  }

  // ---- header: STEP entities up to ENDSEC; only FILE_NAME is looked at.
  bool ReadHeader(Header& h, CString& error) {
    for (;;) {
      SkipSpace();
      if (AtEnd()) return Fail(error, "ファイルが途中で終わっています（HEADER 部が閉じていません）");
      if (Take("ENDSEC;")) return true;
      size_t n = 0;
      while (m_pos + n < m_s.size() && (std::isalnum(static_cast<unsigned char>(m_s[m_pos + n])) || m_s[m_pos + n] == '_'))
        ++n;
      if (n == 0) return Fail(error, "HEADER 部の記述が読めません");
      const std::string name(m_s.substr(m_pos, n));
      Advance(n);
      SkipSpace();
      // The values are collected for every header entity, as the list has to be passed over
      // anyway, but used for FILE_NAME alone.
      std::vector<std::string> values;  // top-level values; lists give their first string
      if (!ReadStepList(values, 0, error)) return false;
      SkipSpace();
      if (!Take(";")) return Fail(error, "HEADER 部の記述が「;」で終わっていません");
      if (name == "FILE_NAME") {
        // A FILE_NAME with too few values gives empty strings for the missing ones. Values 4 and 5
        // are passed over, so the remark is the seventh.
        auto at = [&](size_t i) { return i < values.size() ? values[i] : std::string(); };
        h.fileName = at(0);
        h.timeStamp = at(1);
        h.author = at(2);
        h.organization = at(3);
        h.remark = at(6);
      }
    }
  }

  // A parenthesised STEP list.  Strings are decoded; a nested list gives its
  // first string (authors, organizations).
  bool ReadStepList(std::vector<std::string>& values, int depth, CString& error) {
    // The outermost list has depth 0, so eight further levels are accepted and a ninth is refused.
    // This bounds the recursion whatever the file holds.
    if (depth > 8) return Fail(error, "HEADER 部の括弧が深すぎます");
    if (!Take("(")) return Fail(error, "HEADER 部に「(」がありません");
    for (;;) {
      SkipSpace();
      if (AtEnd()) return Fail(error, "ファイルが途中で終わっています（HEADER 部の括弧が閉じていません）");
      // The closing bracket is also accepted straight after a comma, so "(1,)" gives one value. An
      // empty place before a comma does give an empty value, which keeps the later positions
      // right.
      if (Take(")")) return true;
      if (Peek() == '\'') {
        std::string s;
        if (!ReadStepString(s, error)) return false;
        values.push_back(std::move(s));
      } else if (Peek() == '(') {
        std::vector<std::string> inner;
        if (!ReadStepList(inner, depth + 1, error)) return false;
        values.push_back(inner.empty() ? std::string() : inner.front());
      } else {
        size_t n = 0;
        // Stopping at ";" as well keeps an unclosed list from running on into the next entity; the
        // separator check below then reports it.
        while (m_pos + n < m_s.size() && m_s[m_pos + n] != ',' && m_s[m_pos + n] != ')' && m_s[m_pos + n] != ';')
          ++n;
        values.emplace_back(Trim(m_s.substr(m_pos, n)));
        Advance(n);
      }
      SkipSpace();
      if (Take(",")) continue;
      if (Peek() != ')') return Fail(error, "HEADER 部の値の区切りが読めません");
    }
  }

  // 'text' with '' for a quote and \X2\hhhh…\X0\ for UTF-16 code units.
  bool ReadStepString(std::string& out, CString& error) {
    Advance(1);
    std::string raw;
    for (;;) {
      if (AtEnd()) return Fail(error, "引用符が閉じていません");
      const char c = Peek();
      Advance(1);
      if (c == '\'') {
        // A doubled quote stands for one quote and the string goes on; a single one ends it.
        if (Peek() == '\'') {
          raw += '\'';
          Advance(1);
          continue;
        }
        break;
      }
      raw += c;
    }
    out = DecodeStepEscapes(raw);
    return true;
  }

  static std::string DecodeStepEscapes(std::string_view s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
      if (StartsWith(s.substr(i), "\\X2\\")) {
        const size_t end = s.find("\\X0\\", i + 4);
        if (end != std::string_view::npos) {
          std::u16string units;
          const std::string_view hex = s.substr(i + 4, end - i - 4);
          // Every code unit takes four hex digits: "\X2\3042\X0\" holds four and gives the single
          // unit 0x3042. With another length, or a character that is not hex, the sequence is kept
          // as it stands. All units are gathered before converting, so the two halves of a
          // surrogate pair stay together.
          bool ok = hex.size() % 4 == 0;
          for (size_t k = 0; ok && k < hex.size(); k += 4) {
            unsigned v = 0;
            auto r = std::from_chars(hex.data() + k, hex.data() + k + 4, v, 16);
            // The end pointer is compared too, because from_chars is content with a part: in
            // "30G2" it would stop after two digits.
            ok = r.ec == std::errc() && r.ptr == hex.data() + k + 4;
            units.push_back(char16_t(v));
          }
          if (ok) {
            out += cp932::FromUtf16(units.data(), units.size());
            i = end + 4;
            continue;
          }
        }
      } else if (StartsWith(s.substr(i), "\\\\")) {
        out += '\\';
        i += 2;
        continue;
      }
      out += s[i++];
    }
    return out;
  }

  // ---- one feature, after "/*SXF".
  bool ReadFeature(Feature& f, CString& error) {
    SkipSpace();
    if (!Take("#")) return Fail(error, "フィーチャのインスタンス番号「#」がありません");
    size_t n = 0;
    while (m_pos + n < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[m_pos + n]))) ++n;
    long long id = 0;
    // The upper bound is the largest value of a 32-bit int, so the conversion below loses nothing.
    if (n == 0 || !ParseInt(m_s.substr(m_pos, n), id) || id <= 0 || id > 0x7FFFFFFF)
      return Fail(error, "フィーチャのインスタンス番号が読めません");
    f.id = int(id);
    Advance(n);
    SkipSpace();
    if (!Take("=")) return Fail(error, "フィーチャに「=」がありません");
    SkipSpace();
    n = 0;
    while (m_pos + n < m_s.size() && IsNameChar(m_s[m_pos + n])) ++n;
    if (n == 0) return Fail(error, "フィーチャ名がありません");
    f.name.assign(m_s.substr(m_pos, n));
    Advance(n);
    SkipSpace();
    if (!Take("(")) return Fail(error, CString::Formatted("「%s」に「(」がありません", f.name));
    // Without a rule the count stays 0 and each value gets the kind '?', which CheckValue lets
    // through.
    const FeatureRule* rule = FindFeatureRule(f.name);
    const size_t count = rule ? std::char_traits<char>::length(rule->kinds) : 0;
    // The strings of `args` keep their room when `f` is read into again.
    std::vector<std::string>& args = f.args;
    size_t got = 0;
    // Existing strings are overwritten before new ones are added. When a feature of two values
    // follows one of eight, slots 0 and 1 are reused and the resize after the loop drops the other
    // six.
    auto put = [&](std::string_view v) {
      if (got == args.size()) args.emplace_back();
      args[got++].assign(v);
    };
    for (;;) {
      SkipSpace();
      if (AtEnd()) return Fail(error, "ファイルが途中で終わっています（フィーチャの括弧が閉じていません）");
      // This covers "()" only. After a comma a closing bracket is not taken here, so "(a,)" yields
      // a second, empty value, which is refused where the rule wants a number.
      if (got == 0 && Take(")")) break;
      const char kind = rule && got < count ? rule->kinds[got] : '?';
      std::string_view value;
      // A text ends at \' and not at a bare quote, so it may contain quotes of its own.
      if (Take("\\'")) {
        if (!ReadQuoted("\\'", f.name, "文字列", value, error)) return false;
      } else if (Take("'")) {
        if (!ReadQuoted("'", f.name, "値", value, error)) return false;
      } else {
        size_t k = 0;
        // An unquoted value also ends at a line feed, so a missing separator is reported near its
        // own line.
        while (m_pos + k < m_s.size() && m_s[m_pos + k] != ',' && m_s[m_pos + k] != ')' && m_s[m_pos + k] != '\n')
          ++k;
        value = Trim(m_s.substr(m_pos, k));
        Advance(k);
      }
      // The brackets are taken off here and WriteFeature puts them back, so a Feature holds a list
      // as "1.0,2.0".
      if (kind == 'l') {
        std::string_view v = Trim(value);
        if (v.size() < 2 || v.front() != '(' || v.back() != ')')
          return Fail(error, CString::Formatted("「%s」の %d 番目の値が並びの形「(…)」ではありません", f.name,
                                                int(got) + 1));
        value = Trim(v.substr(1, v.size() - 2));
      }
      if (!CheckValue(kind, value))
        return Fail(error, CString::Formatted("「%s」の %d 番目の値「%s」が数値ではありません", f.name, int(got) + 1,
                                              std::string(value)));
      put(value);
      SkipSpace();
      if (Take(",")) continue;
      if (Take(")")) break;
      return Fail(error, CString::Formatted("「%s」の値の区切りが読めません", f.name));
    }
    // Surplus values get the kind '?' in the loop and are counted, so the message can tell how
    // many there really were.
    if (rule && got != count)
      return Fail(error, CString::Formatted("「%s」の値が %d 個あります（%d 個のはずです）", f.name, int(got),
                                            int(count)));
    args.resize(got);
    SkipSpace();
    if (!Take("SXF*/")) return Fail(error, CString::Formatted("「%s」の終わりに「SXF*/」がありません", f.name));
    return true;
  }

  // The rest of a quoted value up to `close`, which must come before the
  // feature's end "SXF*/".
  bool ReadQuoted(std::string_view close, const std::string& feature, const char* what, std::string_view& value,
                  CString& error) {
    // Whichever comes first: the closing quote or the feature's end.
    size_t end = m_pos;
    // Looking for the feature's end at the same time keeps a forgotten quote from swallowing the
    // features that follow, and the message names the right one.
    for (; end < m_s.size(); ++end) {
      const char c = m_s[end];
      if (c == close.front() && StartsWith(m_s.substr(end), close)) break;
      if (c == 'S' && StartsWith(m_s.substr(end), "SXF*/"))
        return Fail(error, CString::Formatted("「%s」の%sの引用符が閉じていません", feature, what));
    }
    if (end == m_s.size())
      return Fail(error, CString::Formatted("ファイルが途中で終わっています（%sが閉じていません）", what));
    value = m_s.substr(m_pos, end - m_pos);
    Advance(end + close.size() - m_pos);
    return true;
  }

  // Whether ParseReal takes the text: digits with an optional sign and
  // point (most numbers, and surely finite at this length) by their look,
  // anything else by reading it.
  static bool IsReal(std::string_view v) {
    size_t i = !v.empty() && v[0] == '-' ? 1 : 0;
    const size_t first = i;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
    // The limit of 300 characters keeps the value finite without computing it, as a double reaches
    // beyond 1e308. For "12.5" the first scan stops at index 2, `point` becomes 3 and the second
    // scan reaches the end, so it is plain; "12x5" has no point at index 2 and goes to ParseReal.
    bool plain = i > first && v.size() < 300;
    if (plain && i < v.size()) {
      const size_t point = ++i;
      while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
      plain = v[point - 1] == '.' && i > point && i == v.size();
    }
    double d = 0;
    return plain || ParseReal(v, d);
  }

  static bool CheckValue(char kind, std::string_view v) {
    long long i = 0;
    switch (kind) {
      case 'i': return ParseInt(v, i);
      case 'r': return IsReal(v);
      case 'l': {
        v = Trim(v);
        // An empty list is valid, but an empty place in one is not: "1,,2" fails on its middle
        // piece.
        for (size_t start = 0; !v.empty();) {
          const size_t comma = v.find(',', start);
          if (!IsReal(v.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)))
            return false;
          if (comma == std::string_view::npos) break;
          start = comma + 1;
        }
        return true;
      }
      default: return true;
    }
  }

  std::string_view m_s;
  size_t m_pos = 0;
};

// The first byte outside ASCII from `at` on (or the size), eight at a time.
size_t FirstHighByte(std::string_view s, size_t at) {
  // The mask has the top bit of all eight bytes set, so one test tells whether a word is pure
  // ASCII. The memcpy avoids reading through a misaligned pointer. The loop after it finds the
  // exact byte and handles the last few bytes that do not fill a word.
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  for (uint64_t word; at + 8 <= s.size(); at += 8) {
    std::memcpy(&word, s.data() + at, 8);
    if (word & kHigh) break;
  }
  while (at < s.size() && static_cast<unsigned char>(s[at]) < 0x80) ++at;
  return at;
}

// Converts line by line: lines of ASCII alone (most of a file) are taken as
// they stand, in runs; CP932 never uses a line feed inside a character.
// With `narrow` (reading CP932) only the part of such a line from its first
// byte outside ASCII to the byte after its last is converted: what comes
// before is whole ASCII characters, and a character's second byte, which
// may be ASCII, is the byte after its first.  False when `convert` fails
// on a line.
template <class Convert>
bool ByLines(std::string_view in, std::string& out, Convert convert, bool narrow = false) {
  out.clear();
  // An eighth is added because the converted text can be longer than the input, as CP932 is when
  // it becomes UTF-8.
  out.reserve(in.size() + in.size() / 8);
  std::string converted;
  for (size_t start = 0; start < in.size();) {
    const size_t high = FirstHighByte(in, start);
    if (high == in.size()) {
      out += in.substr(start);
      break;
    }
    // The line that holds it is converted whole; the lines before it not.
    const size_t newline = in.rfind('\n', high);
    // A line feed before `start` belongs to what has already been handled, so the piece begins at
    // `start` instead.
    size_t from = newline == std::string_view::npos || newline < start ? start : newline + 1;
    size_t end = in.find('\n', high);
    end = end == std::string_view::npos ? in.size() : end + 1;
    if (narrow) {
      from = high;
      size_t last = high;
      for (size_t k = high; k < end; ++k)
        if (static_cast<unsigned char>(in[k]) >= 0x80) last = k;
      // A character with the bytes 0x83 0x5C at position 2 gives last = 2 and end = 4, which
      // includes its ASCII second byte. With 0x82 0xA0 last is 3 and end is 5, so one ASCII
      // character after it is converted as well, which does no harm.
      end = std::min(end, last + 2);
    }
    out += in.substr(start, from - start);
    // `converted` is reused without being cleared, so `convert` has to replace its content and not
    // append to it.
    if (!convert(in.substr(from, end - from), converted)) return false;
    out += converted;
    start = end;
  }
  return true;
}

// It has no data members, so the single object from FeatureCommentForm can serve all callers.
class FeatureCommentFormImpl : public Form {
 public:
  const char* Extension() const override { return ".sfc"; }

  // The text is laid out in UTF-8 a run of whole lines at a time, each run
  // converted to CP932 and handed over.
  bool WriteTo(const File& file, const std::function<bool(std::string_view)>& sink, CString& error) const override {
    // A run is handed over only after a complete feature, which ends in a line break, so no
    // character is ever split between two runs. The reserve leaves some room because the last
    // feature may carry the text past the limit.
    constexpr size_t kRun = size_t(1) << 20;
    std::string text, bytes, bad;
    text.reserve(kRun + 4096);
    auto handOver = [&] {
      // When a character cannot be encoded, earlier runs may already be with the sink. Write
      // therefore clears its string on failure, and WriteFile goes through WriteFileReplacing.
      if (!ByLines(text, bytes, [&bad](std::string_view line, std::string& out) { return cp932::Encode(line, out, &bad); })) {
        error.Format("文字「%s」は SXF ファイルに書けません（CP932 にない文字です）", bad);
        return false;
      }
      text.clear();
      return sink(bytes);
    };
    text += "ISO-10303-21;\r\nHEADER;\r\n";
    text += "FILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');\r\n";
    // The order must match the positions ReadHeader picks: name, time, author and organization
    // first, the remark seventh. Author and organization are wrapped as lists, of which the reader
    // takes the first string.
    text += "FILE_NAME(" + StepString(file.header.fileName) + "," + StepString(file.header.timeStamp) + ",(" +
            StepString(file.header.author) + "),(" + StepString(file.header.organization) +
            "),'SCADEC_API_Ver3.30$$2.0','ZOREK5'," + StepString(file.header.remark) + ");\r\n";
    text += "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\r\nENDSEC;\r\nDATA;\r\n";
    for (const Feature& f : file.features) {
      WriteFeature(f, FindFeatureRule(f.name), text);
      if (text.size() >= kRun && !handOver()) return false;
    }
    text += "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
    // The last run is handed over whatever its size; a small file consists of this one alone.
    return handOver();
  }

  bool Read(std::string_view bytes, File& out, CString& error) const override {
    out = File();
    std::string text;
    if (!DecodeText(bytes, text, error)) return false;
    Reader reader(text);
    if (!reader.Read(out.header, [&out](const Feature& f) { out.features.push_back(f); }, error)) {
      // Features read before the error are dropped, so a caller never sees half a file.
      out = File();
      return false;
    }
    return true;
  }

  // The features one by one, without a vector of them all.
  bool ReadEach(const CString& path, Header& header, const std::function<void(const Feature&)>& each,
                CString& error) const override {
    header = Header();
    std::string text;
    {
      // The raw bytes live in a scope of their own, so they are freed before parsing and do not
      // sit in memory beside the decoded text.
      std::string bytes;
      if (!ReadFileBytes(path, bytes, error) || !DecodeText(bytes, text, error)) return false;
    }
    // An error may come after `each` has already received features; the caller has to discard
    // those when this returns false.
    if (!Reader(text).Read(header, each, error)) {
      header = Header();
      return false;
    }
    return true;
  }

  // The file's text in UTF-8.
  static bool DecodeText(std::string_view bytes, std::string& text, CString& error) {
    // ReadFileBytes tests the size before loading, but Read may be given bytes from elsewhere, so
    // the limit is applied here too.
    if (bytes.size() > kMaxFileBytes) {
      error = "SXF ファイルが大きすぎます";
      return false;
    }
    // The result can be ignored, since this converter returns true for every line.
    ByLines(
        bytes, text,
        [](std::string_view line, std::string& out) {
          cp932::Decode(line, out);  // bytes that are not CP932 are kept as they stand
          return true;
        },
        true);
    return true;
  }
};

}  // namespace

const FeatureRule* FindFeatureRule(std::string_view name) {
  // The names with their lengths, measured once.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const NamedRule& r : kRules) v.emplace_back(r.name);
    return v;
  }();
  for (size_t i = 0; i < names.size(); ++i)
    if (name == names[i]) return &kRules[i].rule;
  return nullptr;
}

bool IsAssemblyFeature(std::string_view name) {
  using namespace std::literals;
  return name == "sfig_org_feature"sv || name == "composite_curve_org_feature"sv || name == "drawing_sheet_feature"sv;
}

bool IsTableFeature(std::string_view name) {
  using namespace std::literals;
  return name == "layer_feature"sv || name == "pre_defined_colour_feature"sv ||
         name == "user_defined_colour_feature"sv || name == "pre_defined_font_feature"sv ||
         name == "user_defined_font_feature"sv || name == "width_feature"sv || name == "text_font_feature"sv;
}

std::string Real(double v) {
  // NaN and the infinities have no form in the file and are written as 0.0.
  if (!std::isfinite(v)) v = 0.0;
  if (v == 0.0) v = 0.0;  // no "-0.0"
  // Fixed notation can need over 300 characters: about 310 for the largest doubles and some 330
  // for the tiniest, so 400 is enough and the error code needs no test.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  std::string s(buf, r.ptr);
  // The shortest text that reads back to the same value may lack a point: 5 gives "5" and becomes
  // "5.0", while 0.1 stays "0.1".
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

std::string Int(long long v) { return std::to_string(v); }

// The brackets are left to WriteFeature: 1 and 2.5 give "1.0,2.5", and no values give an empty
// string.
std::string RealList(const std::vector<double>& values) {
  std::string s;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) s += ',';
    s += Real(values[i]);
  }
  return s;
}

namespace {

// A plain decimal ("-12.375", "40") of at most 15 digits (after leading
// zeros) and 22 after the point: its digits as a whole number and the
// power of ten they are over are both exact doubles, so one division gives
// the correctly rounded value, as from_chars does.  False for any other
// text (exponents, more digits, no digit before or after the point).
bool PlainDecimal(std::string_view t, double& out) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  size_t i = 0;
  const bool negative = !t.empty() && t[0] == '-';
  if (negative) ++i;
  uint64_t digits = 0;
  int significant = 0, fraction = 0, before = 0;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++before) {
    digits = digits * 10 + uint64_t(t[i] - '0');
    // Leading zeros leave `digits` at 0 and so do not count: "0.001" has one significant digit and
    // a fraction of 3. Fifteen digits stay below 2^53, which is what keeps the whole number exact.
    if (digits && ++significant > 15) return false;
  }
  if (!before) return false;
  if (i < t.size()) {
    if (t[i] != '.') return false;
    for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
      digits = digits * 10 + uint64_t(t[i] - '0');
      if ((digits && ++significant > 15) || ++fraction > 22) return false;
    }
    if (!fraction || i != t.size()) return false;
  }
  // For "-12.375" digits is 12375 and fraction is 3, so 12375 / 1000 gives 12.375 and the sign is
  // put on last.
  const double v = double(digits) / kPow10[fraction];
  out = negative ? -v : v;
  return true;
}

}  // namespace

bool ParseReal(std::string_view text, double& out) {
  text = Trim(text);
  // std::from_chars does not accept a leading plus, so it is removed here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  if (PlainDecimal(text, out)) return true;
  // Exponents and longer numbers end up here: "1.5e3" gives 1500. from_chars also understands
  // "inf" and "nan", which the finite test turns away, and comparing the end pointer refuses
  // trailing characters.
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(out);
}

bool ParseInt(std::string_view text, long long& out) {
  // Plain digits directly; "12.0" or "1e3" through the real.
  std::string_view t = Trim(text);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  long long v = 0;
  if (auto r = std::from_chars(t.data(), t.data() + t.size(), v);
      !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size()) {
    // The limit is the same as for reals below. It lies under 2^53, so an accepted number is exact
    // as a double too.
    if (v > 9000000000000000LL || v < -9000000000000000LL) return false;
    out = v;
    return true;
  }
  double d = 0;
  // "12.0" and "1e3" pass as 12 and 1000, while "12.5" differs from its floor and is refused. A
  // digit string too long for long long also gets this far and fails on the size.
  if (!ParseReal(text, d) || d != std::floor(d) || std::fabs(d) > 9e15) return false;
  out = static_cast<long long>(d);
  return true;
}

// An empty text is a valid empty list. On failure `out` holds the values before the bad one, so it
// must not be used then.
bool ParseRealList(std::string_view text, std::vector<double>& out) {
  out.clear();
  text = Trim(text);
  if (text.empty()) return true;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    double v = 0;
    if (!ParseReal(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start), v))
      return false;
    out.push_back(v);
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

const Form& FeatureCommentForm() {
  static const FeatureCommentFormImpl form;
  return form;
}

const Form* FormForPath(const CString& path, CString&) {
  const std::string_view p = path.view();
  // The last four characters decide, in either case of letters. Any other ending, or none, gives
  // the feature-comment form, so the result is never null.
  if (p.size() >= 4 && EqualsNoCase(p.substr(p.size() - 4), ".p21")) return &Ap202Form();
  return &FeatureCommentForm();
}

bool ReadFileBytes(const CString& path, std::string& bytes, CString& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(std::filesystem::path(path.str()), ec);
  // Testing the size first avoids loading a file that would be refused anyway. If the size cannot
  // be found out, the read goes ahead and supplies the reason itself.
  if (!ec && size > kMaxFileBytes) {
    error = "SXF ファイルが大きすぎます";
    return false;
  }
  return ReadWholeFile(path, bytes, &error);
}

// This version loads the complete file first, so `each` is called only once the whole file has
// proved readable. The feature-comment form overrides it to save that memory.
bool Form::ReadEach(const CString& path, Header& header, const std::function<void(const Feature&)>& each,
                    CString& error) const {
  File file;
  if (!ReadFile(path, file, error)) return false;
  header = std::move(file.header);
  for (const Feature& f : file.features) each(f);
  return true;
}

namespace {

// The count is stored in the machine's own byte order, which suits bytes that stay in memory. It
// must fit 32 bits; Append checks the size of the whole feature before any count is put.
void PutCount(std::string& to, size_t n) {
  const uint32_t v = uint32_t(n);
  to.append(reinterpret_cast<const char*>(&v), sizeof v);
}

size_t TakeCount(std::string_view from, size_t& at) {
  uint32_t v = 0;
  // Past the end the count is 0, yet the position still moves on, so later reads stay past the end
  // and give empty results.
  if (at + sizeof v <= from.size()) std::memcpy(&v, from.data() + at, sizeof v);
  at += sizeof v;
  return v;
}

std::string_view TakeText(std::string_view from, size_t& at) {
  const size_t n = TakeCount(from, at);
  // The position is tested because substr throws when it starts beyond the end; a length that
  // reaches too far is merely cut.
  const std::string_view s = at <= from.size() ? from.substr(at, n) : std::string_view();
  at += n;
  return s;
}

}  // namespace

void FeatureStore::Append(const Feature& f) {
  // Three counts frame each feature: its number, the name's length and the number of values; each
  // value adds one for its own length. Feature 7, width_feature with the value "0.25", needs 12 +
  // 13 + 4 + 4 = 33 bytes.
  size_t need = 3 * sizeof(uint32_t) + f.name.size();
  for (const std::string& a : f.args) need += sizeof(uint32_t) + a.size();
  // A feature is never split, and a block is never filled past its reserve, so appending does not
  // move what is already stored. Room too small for the next feature stays unused, and one larger
  // than kBlock gets a block of its own size.
  if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < need) {
    if (m_blocks.size() >= 0xFFFFFFFFu || need > 0xFFFFFFFFu) throw std::length_error("feature store");
    m_blocks.emplace_back().reserve(std::max(kBlock, need));
  }
  std::string& bytes = m_blocks.back();
  // The block's index goes into the upper 32 bits and the offset into the lower: offset 100 in
  // block 2 is 2 << 32 | 100. It has to be noted before the bytes are added, while size() is still
  // the beginning of the feature.
  m_starts.push_back(uint64_t(m_blocks.size() - 1) << 32 | bytes.size());
  PutCount(bytes, uint32_t(f.id));
  PutCount(bytes, f.name.size());
  bytes += f.name;
  PutCount(bytes, f.args.size());
  for (const std::string& a : f.args) {
    PutCount(bytes, a.size());
    bytes += a;
  }
}

// The reference leads to one shared member that the next call overwrites, so a caller comparing
// two features must copy the first. An index past the end gives an empty feature.
const Feature& FeatureStore::At(size_t i) {
  if (i >= m_starts.size()) {
    m_feature = Feature();
    return m_feature;
  }
  const std::string_view bytes = m_blocks[size_t(m_starts[i] >> 32)];
  size_t at = size_t(m_starts[i] & 0xFFFFFFFFu);
  m_feature.id = int(TakeCount(bytes, at));
  m_feature.name.assign(TakeText(bytes, at));
  m_feature.args.resize(TakeCount(bytes, at));
  for (std::string& a : m_feature.args) a.assign(TakeText(bytes, at));
  return m_feature;
}

void FeatureStore::Clear() {
  // Swapping with a temporary gives the memory back, whereas clear() alone would keep the vector's
  // capacity.
  std::vector<std::string>().swap(m_blocks);
  std::deque<uint64_t>().swap(m_starts);
  m_feature = Feature();
}

bool Form::Write(const File& file, std::string& bytes, CString& error) const {
  bytes.clear();
  const bool ok = WriteTo(
      file,
      [&bytes](std::string_view piece) {
        bytes += piece;
        return true;
      },
      error);
  if (!ok) bytes.clear();
  return ok;
}

bool Form::WriteFile(const File& file, const CString& path, CString& error) const {
  bool laidOut = true;
  int writeError = 0;
  CString why;
  const bool ok = WriteFileReplacing(
      path,
      [&](int fd) {
        laidOut = WriteTo(
            file,
            [fd, &writeError](std::string_view piece) {
              if (WriteAll(fd, piece)) return true;
              // errno is saved at once, before further calls can change it.
              writeError = errno;
              return false;
            },
            why);
        errno = writeError;  // the system's reason, whatever the layout did after it
        return laidOut;
      },
      &error);
  // When the sink failed, `why` is empty and the message from WriteFileReplacing stands; when a
  // character could not be encoded, `why` names it and takes precedence.
  if (!laidOut && !why.IsEmpty()) error = why;  // the form's own reason, not the write's
  return ok;
}

bool Form::ReadFile(const CString& path, File& out, CString& error) const {
  // The result is emptied first, so a file that cannot be opened leaves no features from an
  // earlier read.
  out = File();
  std::string bytes;
  if (!ReadFileBytes(path, bytes, error)) return false;
  return Read(bytes, out, error);
}

}  // namespace sxf
