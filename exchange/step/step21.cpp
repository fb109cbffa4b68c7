/*
 * Reads and writes STEP exchange text (ISO 10303-21). Reading is a recursive descent with one byte
 * of lookahead: each parameter goes into one flat value array, parents before children, and names
 * and strings go into one text pool. Once the whole text has passed, Resolve turns the reference
 * numbers into instance indices and refuses missing targets, duplicate numbers and cycles. A
 * failure anywhere leaves the model empty, with the first message as the reason. Writing works in
 * the other direction: the Writer numbers instances as they are begun, gathers their text in a
 * buffer for the sink, and expects Header before the instances and Finish after them.
 */
#include "exchange/step/step21.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "interfaces/win/cp932.h"

namespace step {

// ================================================================ model

void Model::Clear() {
  header.clear();
  instances.clear();
  values.clear();
  text.clear();
  // Holds for no instances at all; Instances() drops it at the first number that is not above the
  // one before.
  m_increasing = true;
  m_sorted.clear();
}

// Gives the index of an instance, or -1. Numbers that rose throughout the file are searched in
// place; otherwise the search needs m_sorted, which Resolve fills, so it finds nothing in such a
// model before that.
int64_t Model::Find(int64_t id) const {
  if (m_increasing) {
    size_t lo = 0, hi = instances.size();
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      if (instances[mid].id < id)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo < instances.size() && instances[lo].id == id ? int64_t(lo) : -1;
  }
  // Index 0 is the smallest partner an id can have, so the bound lands on the id's own entry.
  // Numbers read as 10, 5, 7 are sorted to (5,1), (7,2), (10,0), and looking for 7 gives index 2.
  auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), std::make_pair(id, uint32_t(0)));
  return it != m_sorted.end() && it->first == id ? int64_t(it->second) : -1;
}

// Positions of the direct items only: Next steps over whatever an item contains. For (1,(2,3),4)
// with the list at 0 the result is 1, 2, 5. A position that is out of range or no list gives an
// empty result.
std::vector<uint32_t> Model::Items(uint32_t at) const {
  std::vector<uint32_t> out;
  if (at >= values.size() || values[at].kind != Kind::kList) return out;
  const uint32_t end = Next(at);
  for (uint32_t i = at + 1; i < end; i = Next(i)) out.push_back(i);
  return out;
}

// Gives the position of the parameter list of the named record, -1 when the instance has none. In
// a complex instance the list stands directly behind its typed value, hence the + 1; Instances()
// lays it out that way.
int64_t Model::Record(const Instance& in, std::string_view entity) const {
  if (!in.complex) return Name(in) == entity ? int64_t(in.first) : -1;
  for (uint32_t i : Items(in.first)) {
    const Value& v = values[i];
    if (v.kind == Kind::kTyped && NameAt(v.a) == entity) return int64_t(i) + 1;
  }
  return -1;
}

// ================================================================ reading

namespace {

// Takes an int so that the -1 of Peek at the end can be passed in and simply fails the test. The
// "-" is needed for ISO-10303-21 itself.
bool IsKeywordChar(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; }
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The number of continuation bytes the lead byte announces; 9 marks a byte that cannot start a
    // character.
    size_t n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
    if (n == 9 || i + n >= s.size() + (n == 0 ? 1 : 0)) {
      if (n == 0) {
        ++i;
        continue;
      }
      return false;
    }
    for (size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n + 1;
  }
  return true;
}

// Reads hex digits [at, at+count) as a number; -1 when they are not hex.
long long Hex(std::string_view s, size_t at, size_t count) {
  // Callers may ask beyond the end, for instance when a string stops right after "\X\". Eight
  // digits, the widest request, still fit the result without a sign change.
  if (at + count > s.size()) return -1;
  long long v = 0;
  for (size_t k = 0; k < count; ++k) {
    const int h = HexValue(s[at + k]);
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v;
}

// The control directives of a string as written → UTF-8.
std::string DecodeString(std::string_view raw) {
  std::string bytes;
  // The conversion comes before the search for directives, because the second byte of a CP932
  // character can be a backslash. The view then points into `bytes`, which therefore has to live
  // as long as the loop.
  if (!ValidUtf8(raw)) {
    cp932::Decode(raw, bytes);
    raw = bytes;
  }
  std::string out;
  out.reserve(raw.size());
  size_t i = 0;
  while (i < raw.size()) {
    const char c = raw[i];
    if (c != '\\') {
      out += c;
      ++i;
      continue;
    }
    const std::string_view rest = raw.substr(i);
    if (rest.substr(0, 2) == "\\\\") {
      out += '\\';
      i += 2;
    } else if (rest.substr(0, 3) == "\\X\\" && Hex(raw, i + 3, 2) >= 0) {
      // Two hex digits are an ISO 8859-1 code, which equals the Unicode code point: \X\E9 becomes
      // é.
      cp932::AppendUtf8(out, char32_t(Hex(raw, i + 3, 2)));
      i += 5;
    } else if (rest.substr(0, 4) == "\\X2\\" || rest.substr(0, 4) == "\\X4\\") {
      const size_t width = rest[2] == '2' ? 4 : 8;
      const size_t end = raw.find("\\X0\\", i + 4);
      if (end == std::string_view::npos || (end - i - 4) % width != 0) {
        out += c;  // not a directive: the characters as they stand
        ++i;
        continue;
      }
      std::u16string units;
      bool ok = true;
      for (size_t k = i + 4; ok && k < end; k += width) {
        const long long v = Hex(raw, k, width);
        if (v < 0 || v > 0x10FFFF) {
          ok = false;
        } else if (width == 4) {
          // Taken as a UTF-16 unit without a look at surrogates: a pair written as two groups
          // comes together again when all units are converted at once.
          units.push_back(char16_t(v));
        } else if (v >= 0x10000) {
          // Split into a surrogate pair: 1F600 less 10000 is F600, which gives D83D and DE00.
          units.push_back(char16_t(0xD800 + ((v - 0x10000) >> 10)));
          units.push_back(char16_t(0xDC00 + ((v - 0x10000) & 0x3FF)));
        } else {
          units.push_back(char16_t(v));
        }
      }
      // One bad group drops the whole directive. Only the backslash is copied here; the following
      // characters then pass through the loop as ordinary text.
      if (!ok) {
        out += c;
        ++i;
        continue;
      }
      out += cp932::FromUtf16(units.data(), units.size());
      i = end + 4;
    } else if (rest.size() >= 4 && rest.substr(0, 3) == "\\S\\") {
      // The character stands for the code 0x80 above it: \S\i is 0x69 + 0x80 = 0xE9, é.
      cp932::AppendUtf8(out, char32_t(static_cast<unsigned char>(rest[3]) + 0x80));
      i += 4;
    } else if (rest.size() >= 4 && rest[1] == 'P' && rest[3] == '\\') {
      i += 4;  // the alphabet of \S\: ISO 8859-1 is taken for every one
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace

// The parsing methods return false once Fail has noted the reason, and their callers pass that up
// unchanged. One object serves one text: Read clears the model, but not the line count, the name
// table or the position in the input.
class Reader {
 public:
  // Without a stream the window is the caller's text itself, which must outlive the reader. The
  // lower bound of 64 keeps Fill from asking for zero bytes, which it would take for the end of
  // the file.
  Reader(std::istream* in, std::string_view text, size_t window, Model& m)
      : m_in(in), m_text(text), m_window(std::max<size_t>(window, 64)), m(m) {
    if (!m_in) {
      m_buf = m_text.data();
      m_end = m_buf + m_text.size();
    }
  }

  bool Read(std::string& error) {
    m.Clear();
    if (!ReadAll()) {
      error = m_error;
      // Names and values read before the error are dropped, so a caller never meets half a model.
      m.Clear();
      return false;
    }
    if (!Resolve()) {
      error = m_error;
      m.Clear();
      return false;
    }
    return true;
  }

 private:
  // ---------------------------------------------------------- the window
  bool Fill() {
    // Overwrites the whole window, which is allowed only because Peek calls it when every byte has
    // been consumed. A token may straddle two windows, so tokens are copied into strings and never
    // kept as pointers into the buffer.
    if (!m_in || m_eof) return false;
    m_storage.resize(m_window);
    m_in->read(m_storage.data(), std::streamsize(m_window));
    const size_t got = size_t(m_in->gcount());
    if (got == 0) {
      m_eof = true;
      return false;
    }
    m_buf = m_storage.data();
    m_end = m_buf + got;
    return true;
  }
  int Peek() {
    if (m_buf == m_end && !Fill()) return -1;
    // Unsigned, so that a byte FF arrives as 255 and is not confused with the -1 of the end.
    return static_cast<unsigned char>(*m_buf);
  }
  int Get() {
    const int c = Peek();
    if (c < 0) return c;
    ++m_buf;
    if (c == '\n') ++m_line;
    return c;
  }

  bool Fail(const std::string& what) {
    // The first message stays, since it is nearest to the cause: Keyword may already have reported
    // an overlong name when its caller calls Fail again.
    if (m_error.empty()) m_error = std::to_string(m_line) + " 行目: " + what;
    return false;
  }
  bool FailEnd() { return Fail("ファイルが途中で終わっています（END-ISO-10303-21; がありません）"); }

  // Spaces, line ends and comments.
  bool Skip() {
    // The end of the file counts as success here; callers find it with their next Peek. False
    // means a broken comment only.
    for (;;) {
      int c = Peek();
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
        Get();
        continue;
      }
      if (c != '/') return true;
      Get();
      if (Peek() != '*') return Fail("「/」の後に「*」がありません");
      Get();
      int prev = 0;
      for (;;) {
        c = Get();
        if (c < 0) return Fail("注釈「/* … */」が閉じないままファイルが終わっています");
        if (prev == '*' && c == '/') break;
        prev = c;
      }
    }
  }

  // A keyword (letters, digits, "_", "-", and a leading "!").
  bool Keyword(std::string& out) {
    out.clear();
    if (Peek() == '!') out += char(Get());
    while (IsKeywordChar(Peek())) {
      // Folded to upper case, so comparisons and the name table need only one spelling. The length
      // limit stops a run of letters without end from filling memory.
      out += char(std::toupper(Get()));
      if (out.size() > 256) return Fail("名前が長すぎます");
    }
    return !out.empty();
  }

  // Skips blanks and comments first, so "DATA ;" is as good as "DATA;".
  bool Expect(char c, const char* where) {
    if (!Skip()) return false;
    const int got = Peek();
    if (got != c) {
      if (got < 0) return FailEnd();
      return Fail(std::string("「") + c + "」がありません（" + where + "）");
    }
    Get();
    return true;
  }

  uint32_t Pool(std::string_view s) {
    // An offset rather than a pointer, as the pool moves when it grows. No terminator is added, so
    // the caller has to keep the length.
    const uint32_t at = uint32_t(m.text.size());
    m.text.append(s);
    return at;
  }
  // A name is kept once, however often it comes, after its length in two
  // bytes (Model::NameAt).
  uint32_t Name(const std::string& s) {
    auto it = m_names.find(s);
    if (it != m_names.end()) return it->second;
    // Low byte first. "LINE" put into an empty pool is stored as 04 00 L I N E and its offset is
    // 2, past the length. The longest keyword, 256 characters, needs the second byte.
    m.text += char(s.size() & 0xFF);
    m.text += char((s.size() >> 8) & 0xFF);
    const uint32_t at = Pool(s);
    m_names.emplace(s, at);
    return at;
  }

  // ---------------------------------------------------------- sections
  bool ReadAll() {
    std::string word;
    if (!Skip()) return false;
    if (!Keyword(word) || word != "ISO-10303-21") return Fail("ISO 10303-21 の交換ファイルではありません（ISO-10303-21; で始まっていません）");
    if (!Expect(';', "ISO-10303-21")) return false;
    if (!Skip()) return false;
    if (!Keyword(word) || word != "HEADER") return Fail("HEADER 部がありません");
    if (!Expect(';', "HEADER")) return false;
    for (;;) {
      if (!Skip()) return false;
      if (Peek() < 0) return FailEnd();
      if (!Keyword(word)) return Fail("HEADER 部の記述が読めません");
      if (word == "ENDSEC") {
        if (!Expect(';', "ENDSEC")) return false;
        break;
      }
      Instance in;
      in.name = Name(word);
      if (!Expect('(', word.c_str())) return false;
      // Taken before List appends anything, so it is the position of the list value itself.
      in.first = uint32_t(m.values.size());
      if (!List(0)) return false;
      if (!Expect(';', word.c_str())) return false;
      m.header.push_back(in);
    }
    bool data = false;
    for (;;) {
      // Sections may repeat: the instances of all DATA sections end up in one model, and the other
      // permitted kinds are skipped. At least one DATA section must have come before the closing
      // keyword, and what follows its ";" is not read.
      if (!Skip()) return false;
      if (Peek() < 0) return FailEnd();
      if (!Keyword(word)) return Fail("DATA 部がありません");
      if (word == "END-ISO-10303-21") {
        if (!data) return Fail("DATA 部がありません");
        return Expect(';', "END-ISO-10303-21");
      }
      if (word != "DATA" && word != "ANCHOR" && word != "REFERENCE" && word != "SIGNATURE")
        return Fail("「" + word + "」は交換ファイルの区切りではありません");
      if (word != "DATA") {
        if (!SkipSection()) return false;
        continue;
      }
      data = true;
      if (!Skip()) return false;
      if (Peek() == '(') {  // DATA('name',('SCHEMA'))
        Get();
        const size_t mark = m.values.size();
        if (!List(0)) return false;
        // The section's parameters are checked for syntax and then taken off the value array.
        // Their text stays in the pool, because m_names already holds offsets into it.
        m.values.shrink(mark);
      }
      if (!Expect(';', "DATA")) return false;
      if (!Instances()) return false;
    }
  }

  bool SkipSection() {
    // Up to ENDSEC; outside strings.
    std::string word;
    for (;;) {
      if (!Skip()) return false;
      const int c = Peek();
      if (c < 0) return FailEnd();
      // Read as a whole string, so that an ENDSEC between quotes does not end the section.
      if (c == '\'') {
        std::string s;
        if (!String(s)) return false;
        continue;
      }
      // The word is taken in one go, so a longer name that merely ends in ENDSEC does not match.
      if (IsKeywordChar(c)) {
        Keyword(word);
        if (word == "ENDSEC") return Expect(';', "ENDSEC");
        continue;
      }
      Get();
    }
  }

  bool InstanceNumber(int64_t& id) {
    int64_t v = 0;
    int digits = 0;
    while (Peek() >= '0' && Peek() <= '9') {
      // Leaves room for one more digit: at the limit 922337203685477579, ten times that plus 9 is
      // still below INT64_MAX.
      if (v > (INT64_MAX - 9) / 10) return Fail("インスタンス番号が大きすぎます");
      v = v * 10 + (Get() - '0');
      ++digits;
    }
    // Zero is refused along with a missing number; leading zeros are accepted, so #007 is instance
    // 7.
    if (!digits || v <= 0) return Fail("インスタンス番号「#」の後に数字がありません");
    id = v;
    return true;
  }

  bool Instances() {
    std::string word;
    for (;;) {
      if (!Skip()) return false;
      const int c = Peek();
      if (c < 0) return FailEnd();
      if (c != '#') {
        if (!Keyword(word)) return Fail("インスタンスの記述が読めません");
        if (word != "ENDSEC") return Fail("インスタンス番号「#」がありません（" + word + "）");
        return Expect(';', "ENDSEC");
      }
      Get();
      Instance in;
      if (!InstanceNumber(in.id)) return false;
      if (!Expect('=', "インスタンス")) return false;
      if (!Skip()) return false;
      in.first = uint32_t(m.values.size());
      if (Peek() == '(') {
        // A complex instance: its records as typed values of one list.
        Get();
        // For (A(1)B($)) the values are list, A, list, 1, B, list, $. The outer list gets a = 2
        // records and b = 6 values below it, and A gets b = 2. The instance keeps no name of its
        // own; Record looks for the names inside.
        in.complex = true;
        const size_t list = m.values.size();
        m.values.emplace_back();
        m.values[list].kind = Kind::kList;
        uint32_t count = 0;
        for (;;) {
          if (!Skip()) return false;
          if (Peek() == ')') {
            Get();
            break;
          }
          if (!Keyword(word)) return Peek() < 0 ? FailEnd() : Fail("複合インスタンスの部分の名前がありません");
          const size_t typed = m.values.size();
          m.values.emplace_back();
          m.values[typed].kind = Kind::kTyped;
          m.values[typed].a = Name(word);
          if (!Expect('(', word.c_str())) return false;
          if (!List(1)) return false;
          m.values[typed].b = uint32_t(m.values.size() - typed - 1);
          ++count;
        }
        if (!count) return Fail("複合インスタンスが空です");
        m.values[list].a = count;
        m.values[list].b = uint32_t(m.values.size() - list - 1);
      } else {
        if (!Keyword(word)) return Peek() < 0 ? FailEnd() : Fail("#" + std::to_string(in.id) + " に実体名がありません");
        in.name = Name(word);
        if (!Expect('(', word.c_str())) return false;
        if (!List(0)) return false;
      }
      if (!Expect(';', "インスタンスの終わり")) return false;
      // A repeated number right after its twin is caught here, where the line is still known. One
      // further apart implies falling numbers somewhere between, so the flag is cleared and
      // Resolve finds it after sorting.
      if (!m.instances.empty() && in.id <= m.instances[m.instances.size() - 1].id) {
        if (in.id == m.instances[m.instances.size() - 1].id)
          return Fail("インスタンス番号 #" + std::to_string(in.id) + " が二度使われています");
        m.m_increasing = false;
      }
      // Instances and values are addressed with 32-bit indices, so their number has to stay within
      // that range.
      if (m.instances.size() >= 0xFFFFFFF0u || m.values.size() >= kMaxValues) return Fail("インスタンスが多すぎます");
      m.instances.push_back(in);
    }
  }

  // The items of a list whose "(" has been read, up to its ")".
  bool List(int depth) {
    // List comes back to itself through Param, so a long run of "(" must end in a message before
    // it uses up the stack.
    if (depth > kMaxDepth) return Fail("括弧の入れ子が深すぎます");
    // The list takes its place before its items and is completed after them. It is addressed by
    // index throughout, because appending items can move the array.
    const size_t list = m.values.size();
    m.values.emplace_back();
    m.values[list].kind = Kind::kList;
    uint32_t count = 0;
    if (!Skip()) return false;
    // Only an empty list may close here. After a comma Param has to find a value, so "(1,)" is
    // refused.
    if (Peek() == ')') {
      Get();
    } else {
      for (;;) {
        if (m.values.size() >= kMaxValues) return Fail("値が多すぎます");
        if (!Param(depth)) return false;
        ++count;
        if (!Skip()) return false;
        const int c = Get();
        if (c == ')') break;
        if (c == ',') continue;
        if (c < 0) return FailEnd();
        return Fail(std::string("値の区切り「,」か「)」がありません（「") + char(c) + "」）");
      }
    }
    // a counts the direct items, b all values below the list: (1,(2,3)) gives a = 2 and b = 4.
    m.values[list].a = count;
    m.values[list].b = uint32_t(m.values.size() - list - 1);
    return true;
  }

  // Expects the opening quote as the next byte. The closing one can be sought before the encoding
  // is known, since no trail byte of CP932 or UTF-8 equals an apostrophe. A doubled quote stands
  // for one; directives are left for DecodeString.
  bool String(std::string& raw) {
    Get();  // '
    raw.clear();
    for (;;) {
      const int c = Get();
      if (c < 0) return Fail("文字列の引用符が閉じないままファイルが終わっています");
      if (c == '\'') {
        if (Peek() == '\'') {
          Get();
          raw += '\'';
          continue;
        }
        return true;
      }
      if (c == '\r' || c == '\n') continue;  // a line end within a string is no part of it
      raw += char(c);
    }
  }

  // Appends one parameter with everything in it. Lists and typed values place their own entries
  // and return early; the simple kinds fill v, which is appended at the end.
  bool Param(int depth) {
    if (!Skip()) return false;
    const int c = Peek();
    Value v;
    std::string s;
    if (c < 0) return FailEnd();
    if (c == '$' || c == '*') {
      Get();
      v.kind = c == '$' ? Kind::kNull : Kind::kDerived;
    } else if (c == '#') {
      Get();
      v.kind = Kind::kRef;
      if (!InstanceNumber(v.id)) return false;
    } else if (c == '\'') {
      if (!String(s)) return false;
      const std::string decoded = DecodeString(s);
      v.kind = Kind::kString;
      v.a = Pool(decoded);
      // The length in bytes after decoding, which is UTF-8 and can differ from what the file held.
      v.b = uint32_t(decoded.size());
    } else if (c == '"') {
      Get();
      for (;;) {
        const int h = Get();
        if (h < 0) return FailEnd();
        if (h == '"') break;
        if (HexValue(char(h)) < 0) return Fail("バイナリ値に 16 進数字でない文字があります");
        s += char(h);
      }
      // The first digit of a STEP binary counts unused bits of a hex digit, so it cannot exceed 3.
      // It is kept in the pooled text with the others.
      if (s.empty() || s[0] > '3') return Fail("バイナリ値の始めの数字が 0～3 ではありません");
      v.kind = Kind::kBinary;
      v.a = Pool(s);
      v.b = uint32_t(s.size());
    } else if (c == '.') {
      Get();
      // Keyword characters without the hyphen, which enumeration values do not have. Like keywords
      // they go through Name, so each .T. of a file shares one entry.
      while (IsKeywordChar(Peek()) && Peek() != '-') {
        s += char(std::toupper(Get()));
        if (s.size() > 256) return Fail("列挙値が長すぎます");
      }
      if (s.empty() || Get() != '.') return Fail("列挙値が「.」で閉じていません");
      v.kind = Kind::kEnum;
      v.a = Name(s);
      v.b = uint32_t(s.size());
    } else if (c == '(') {
      Get();
      return List(depth + 1);
    } else if (c == '+' || c == '-' || (c >= '0' && c <= '9')) {
      // The scan only gathers characters that can belong to a number; from_chars must then use up
      // all of them. "1.2.3" is gathered whole and refused, while "1-2" stops after the 1 and
      // fails at the missing separator.
      bool real = false;
      s += char(Get());
      for (;;) {
        const int d = Peek();
        if (d >= '0' && d <= '9') {
          s += char(Get());
        } else if (d == '.' || d == 'E' || d == 'e') {
          real = true;
          s += char(Get());
          if ((d == 'E' || d == 'e') && (Peek() == '+' || Peek() == '-')) s += char(Get());
        } else {
          break;
        }
        if (s.size() > 64) return Fail("数値が長すぎます");
      }
      // from_chars reads a minus sign but no plus sign.
      const char* b = s.data() + (s[0] == '+' ? 1 : 0);
      const char* e = s.data() + s.size();
      if (real) {
        // "1." and "1.E5" are STEP reals; from_chars wants a digit after the point.
        std::string t(b, e);
        const size_t dot = t.find('.');
        if (dot != std::string::npos && (dot + 1 == t.size() || !std::isdigit(static_cast<unsigned char>(t[dot + 1]))))
          t.insert(dot + 1, "0");
        double d = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), d);
        // Covers numbers beyond the range of a double as well: 1E999 is refused, not turned into
        // infinity.
        if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(d))
          return Fail("数値「" + s + "」が読めません");
        v.kind = Kind::kReal;
        v.real = d;
      } else {
        int64_t n = 0;
        auto r = std::from_chars(b, e, n);
        if (r.ec != std::errc() || r.ptr != e) return Fail("整数「" + s + "」が読めません");
        v.kind = Kind::kInt;
        v.integer = n;
      }
    } else if (IsKeywordChar(c) || c == '!') {
      if (!Keyword(s)) return Fail("値が読めません");
      // A typed value holds exactly one parameter: LENGTH_MEASURE(2.5) becomes the typed entry
      // with b = 1, followed by the real. In the records of complex instances a list follows
      // instead.
      const size_t typed = m.values.size();
      m.values.emplace_back();
      m.values[typed].kind = Kind::kTyped;
      m.values[typed].a = Name(s);
      if (!Expect('(', s.c_str())) return false;
      if (!Param(depth + 1)) return false;
      if (!Expect(')', s.c_str())) return false;
      m.values[typed].b = uint32_t(m.values.size() - typed - 1);
      return true;
    } else {
      return Fail(std::string("値が読めません（「") + char(c) + "」）");
    }
    m.values.push_back(v);
    return true;
  }

  // ---------------------------------------------------------- references
  bool Resolve() {
    m_line = 0;
    if (!m.m_increasing) {
      // Has to come before the first Find below. Sorting also brings equal numbers together, so
      // comparing neighbours finds every duplicate.
      m.m_sorted.reserve(m.instances.size());
      for (uint32_t i = 0; i < m.instances.size(); ++i) m.m_sorted.emplace_back(m.instances[i].id, i);
      std::sort(m.m_sorted.begin(), m.m_sorted.end());
      for (size_t i = 1; i < m.m_sorted.size(); ++i)
        if (m.m_sorted[i].first == m.m_sorted[i - 1].first) {
          m_error = "インスタンス番号 #" + std::to_string(m.m_sorted[i].first) + " が二度使われています";
          return false;
        }
    }
    // One pass: every reference gets the index of its instance.
    for (uint32_t k = 0; k < m.instances.size(); ++k) {
      const Instance& in = m.instances[k];
      const uint32_t end = m.Next(in.first);
      // Values lie flat, so stepping by one reaches references at any depth of nesting without
      // recursion.
      for (uint32_t i = in.first; i < end; ++i) {
        Value& v = m.values[i];
        if (v.kind != Kind::kRef) continue;
        const int64_t to = m.Find(v.id);
        if (to < 0) {
          m_error = "#" + std::to_string(in.id) + " が参照する #" + std::to_string(v.id) + " がありません";
          return false;
        }
        // From here on `a` is the target's index in the instance array; the cycle check below
        // relies on it.
        v.a = uint32_t(to);
      }
    }
    // No cycles: a depth-first walk with its own stack.
    const size_t n = m.instances.size();
    // Recursion is avoided because a chain of references can be as long as the file. An instance
    // in state 2 is not entered again, so each is walked once. With #1 referring to #2 and #2 back
    // to #1, the walk meets #1 in state 1 and reports the cycle.
    std::vector<uint8_t> state(n, 0);  // 0 new, 1 on the path, 2 done
    struct Frame {
      uint32_t instance, at, end;
    };
    std::vector<Frame> stack;
    for (uint32_t root = 0; root < n; ++root) {
      if (state[root]) continue;
      state[root] = 1;
      stack.push_back({root, m.instances[root].first, m.Next(m.instances[root].first)});
      while (!stack.empty()) {
        Frame& f = stack.back();
        while (f.at < f.end && m.values[f.at].kind != Kind::kRef) ++f.at;
        if (f.at == f.end) {
          state[f.instance] = 2;
          stack.pop_back();
          continue;
        }
        // The position moves on before the push below, which can relocate the stack and leave f
        // dangling.
        const uint32_t to = m.values[f.at++].a;
        if (state[to] == 1) {
          m_error = "#" + std::to_string(m.instances[to].id) + " の参照が循環しています（#" +
                    std::to_string(m.instances[f.instance].id) + " から）";
          return false;
        }
        if (state[to] == 0) {
          state[to] = 1;
          stack.push_back({to, m.instances[to].first, m.Next(m.instances[to].first)});
        }
      }
    }
    return true;
  }

  // Null when the text is in memory; Fill then reports the end at once.
  std::istream* m_in;
  std::string_view m_text;
  size_t m_window;
  Model& m;
  std::vector<char> m_storage;
  // The bytes from here up to m_end are the ones not consumed yet.
  const char* m_buf = nullptr;
  const char* m_end = nullptr;
  bool m_eof = false;
  int m_line = 1;
  std::string m_error;
  // Upper-case name to its offset in the model's text pool.
  std::unordered_map<std::string, uint32_t> m_names;
};

// The window sets only how much is read at a time, not how long a token may be.
bool ReadStream(std::istream& in, Model& model, std::string& error, size_t window) {
  Reader r(&in, {}, window, model);
  return r.Read(error);
}

bool ReadText(std::string_view bytes, Model& model, std::string& error) {
  Reader r(nullptr, bytes, bytes.size(), model);
  return r.Read(error);
}

// ================================================================ writing

namespace {

// The real's text into buf (at least 64 bytes); its length.
size_t RealInto(double v, char* buf) {
  // Infinities and NaN have no STEP notation and are written as zero; negative zero loses its
  // sign.
  if (!std::isfinite(v) || v == 0.0) {
    buf[0] = '0';
    buf[1] = '.';
    return 2;
  }
  char raw[40];
  // The shortest digits that read back as the same double, independent of the locale. They stay
  // well under 40 characters, so the added point fits the caller's 64 too.
  const auto r = std::to_chars(raw, raw + sizeof raw, v);
  const size_t n = size_t(r.ptr - raw);
  size_t e = 0;
  bool dot = false;
  while (e < n && raw[e] != 'e') dot |= raw[e++] == '.';
  size_t k = 0;
  for (size_t i = 0; i < e; ++i) buf[k++] = raw[i];
  // A STEP real must have a point, even without decimals: 100 becomes "100." and 1e+20 becomes
  // "1.E+20".
  if (!dot) buf[k++] = '.';
  if (e < n) {
    buf[k++] = 'E';
    for (size_t i = e + 1; i < n; ++i) buf[k++] = raw[i];
  }
  return k;
}

}  // namespace

std::string RealText(double v) {
  char buf[64];
  return std::string(buf, RealInto(v, buf));
}

// The counterpart of String and DecodeString. Neighbouring characters outside printable ASCII
// share one directive as long as they need the same width: 表A becomes '\X2\8868\X0\A'.
std::string StringText(std::string_view utf8) {
  std::string out = "'";
  std::string run;  // hex of the pending characters outside ASCII
  bool wide = false;
  auto flush = [&] {
    if (run.empty()) return;
    out += wide ? "\\X4\\" : "\\X2\\";
    out += run;
    out += "\\X0\\";
    run.clear();
  };
  static const char* kHex = "0123456789ABCDEF";
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    size_t n = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 6 && i + 1 < utf8.size()) {
      cp = char32_t(((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F));
      n = 2;
    } else if ((c >> 4) == 14 && i + 2 < utf8.size()) {
      cp = char32_t(((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F));
      n = 3;
    } else if ((c >> 3) == 30 && i + 3 < utf8.size()) {
      cp = char32_t(((c & 0x07) << 18) | ((utf8[i + 1] & 0x3F) << 12) | ((utf8[i + 2] & 0x3F) << 6) |
                    (utf8[i + 3] & 0x3F));
      n = 4;
    } else {
      // A byte that starts no complete character becomes the replacement character, and the
      // reading goes on with the next byte.
      cp = 0xFFFD;
    }
    i += n;
    if (cp >= 0x20 && cp < 0x7F) {
      flush();
      if (cp == '\'') out += '\'';
      if (cp == '\\') out += '\\';
      out += char(cp);
      continue;
    }
    const bool needWide = cp > 0xFFFF;
    // The width is fixed per directive, so a change between four and eight digits has to close the
    // pending run first.
    if (!run.empty() && needWide != wide) flush();
    wide = needWide;
    // Starts at the highest hex digit: shift 12 gives four digits, shift 28 gives eight.
    for (int k = wide ? 28 : 12; k >= 0; k -= 4) run += kHex[(cp >> k) & 0xF];
  }
  flush();
  return out + "'";
}

std::string Ref(int64_t id) { return "#" + std::to_string(id); }

// No numbers give "()", which is a valid empty list.
std::string RefList(const std::vector<int64_t>& ids) {
  std::string s = "(";
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i) s += ',';
    s += '#';
    s += std::to_string(ids[i]);
  }
  return s + ")";
}

std::string RealList(const std::vector<double>& values) {
  std::string s = "(";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) s += ',';
    s += RealText(values[i]);
  }
  return s + ")";
}

Writer::Writer(std::function<bool(std::string_view)> sink) : m_sink(std::move(sink)) { m_buffer.reserve(1 << 20); }
// Does not flush: text still in the buffer is lost unless Finish was called.
Writer::~Writer() = default;

void Writer::Put(std::string_view s) {
  m_buffer += s;
  if (m_buffer.size() >= (1 << 20)) Flush();
}

void Writer::Flush() {
  // After the first refusal the sink is not called again, but the buffer is still emptied, so a
  // long export does not pile up in memory. The caller learns of it from Finish.
  if (m_ok && !m_buffer.empty() && !m_sink(m_buffer)) m_ok = false;
  m_buffer.clear();
}

// Has to be the first output, as it also opens the DATA section. Every argument is quoted and
// escaped here, so callers pass plain UTF-8.
void Writer::Header(std::string_view description, std::string_view fileName, std::string_view timeStamp,
                    std::string_view author, std::string_view organization, std::string_view system,
                    std::string_view authorization, std::string_view schema) {
  Put("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((");
  Put(StringText(description));
  Put("),'2;1');\nFILE_NAME(");
  Put(StringText(fileName));
  Put(",");
  Put(StringText(timeStamp));
  Put(",(");
  Put(StringText(author));
  Put("),(");
  Put(StringText(organization));
  Put("),'',");
  Put(StringText(system));
  Put(",");
  Put(StringText(authorization));
  Put(");\nFILE_SCHEMA((");
  Put(StringText(schema));
  Put("));\nENDSEC;\nDATA;\n");
  m_data = true;
}

// Leaves the instance open: the caller puts the parameters and closes it with End, as Add does,
// before beginning another. The number is already valid for references.
int64_t Writer::Begin(std::string_view entity) {
  const int64_t id = m_next++;
  Id(id);
  Put("=");
  Put(entity);
  Put("(");
  return id;
}

void Writer::Id(int64_t id) {
  char buf[24];
  buf[0] = '#';
  const auto r = std::to_chars(buf + 1, buf + sizeof buf, id);
  Put(std::string_view(buf, size_t(r.ptr - buf)));
}

void Writer::Real(double v) {
  char buf[64];
  Put(std::string_view(buf, RealInto(v, buf)));
}

int64_t Writer::Add(std::string_view entity, std::string_view params) {
  const int64_t id = Begin(entity);
  Put(params);
  End();
  return id;
}

// Each record is a complete "NAME(...)"; they are joined without separators, as the notation for
// complex instances wants.
int64_t Writer::AddComplex(const std::vector<std::string>& records) {
  const int64_t id = m_next++;
  Id(id);
  Put("=(");
  for (const std::string& r : records) Put(r);
  Put(");\n");
  return id;
}

// Writes an instance once and returns the same number for later calls with identical text. The
// comparison is by characters, so "0." and "0.0" make two instances, and what Add wrote directly
// is not found.
int64_t Writer::Shared(std::string_view entity, std::string_view params) {
  std::string key(entity);
  key += '(';
  key += params;
  if (auto it = m_shared.find(key); it != m_shared.end()) return it->second;
  const int64_t id = Add(entity, params);
  m_shared.emplace(std::move(key), id);
  return id;
}

bool Writer::Finish() {
  if (!m_data) Put("ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n");
  Put("ENDSEC;\nEND-ISO-10303-21;\n");
  Flush();
  // Covers the earlier flushes as well as the last one, since a failure stays recorded in m_ok.
  return m_ok;
}

}  // namespace step
