/*
 * Turns the bytes of an ASCII or binary DXF file into group-code/value pairs, one for each call of
 * Next. The constructor looks for the binary sentinel and so fixes which of the two readers Next
 * uses. Both work on one stretch of bytes, which Need refills when they come from a file, and both
 * leave their results in the same members. Faults go through Fail, which throws with the place
 * held in m_where, so that member is set before a value is read.
 */
#include "exchange/dxf/dxfpairs.h"

#include <array>
#include <charconv>
#include <cstring>

namespace dxf {

namespace {

constexpr ValueKind Classify(int code) {
  if (code >= 0 && code <= 9) return ValueKind::kText;
  if (code >= 10 && code <= 59) return ValueKind::kReal;
  if (code >= 60 && code <= 99) return ValueKind::kInteger;
  if (code >= 100 && code <= 109) return ValueKind::kText;
  if (code >= 110 && code <= 149) return ValueKind::kReal;
  if (code >= 160 && code <= 179) return ValueKind::kInteger;
  if (code >= 210 && code <= 239) return ValueKind::kReal;
  if (code >= 270 && code <= 289) return ValueKind::kInteger;
  if (code >= 290 && code <= 299) return ValueKind::kBool;
  if (code >= 300 && code <= 309) return ValueKind::kText;
  if (code >= 310 && code <= 319) return ValueKind::kBytes;
  if (code >= 320 && code <= 369) return ValueKind::kText;
  if (code >= 370 && code <= 389) return ValueKind::kInteger;
  if (code >= 390 && code <= 399) return ValueKind::kText;  // handles
  if (code >= 400 && code <= 409) return ValueKind::kInteger;
  if (code >= 410 && code <= 419) return ValueKind::kText;
  if (code >= 420 && code <= 429) return ValueKind::kInteger;
  if (code >= 430 && code <= 439) return ValueKind::kText;
  if (code >= 440 && code <= 459) return ValueKind::kInteger;
  if (code >= 460 && code <= 469) return ValueKind::kReal;
  if (code >= 470 && code <= 481) return ValueKind::kText;
  if (code == 999) return ValueKind::kText;
  // Has to stand before the 1000 to 1009 range, which would otherwise claim 1004 as text.
  if (code == 1004) return ValueKind::kBytes;
  if (code >= 1000 && code <= 1009) return ValueKind::kText;
  if (code >= 1010 && code <= 1059) return ValueKind::kReal;
  if (code >= 1060 && code <= 1071) return ValueKind::kInteger;
  return ValueKind::kText;  // unknown codes of ASCII files: text
}

// Every pair asks: the answers of the codes there are, looked up.
constexpr int kCodes = 1072;
// Filled at compile time, so a lookup costs one index. kCodes is one past 1071, the highest code
// Classify names.
constexpr auto kKinds = [] {
  std::array<ValueKind, kCodes> kinds{};
  for (int c = 0; c < kCodes; ++c) kinds[size_t(c)] = Classify(c);
  return kinds;
}();

}  // namespace

ValueKind KindOfCode(int code) { return code >= 0 && code < kCodes ? kKinds[size_t(code)] : ValueKind::kText; }

namespace {

// The length of a binary value follows from its code, so NextBinary cannot step over a code
// outside these ranges and refuses it. ASCII reading has line ends to go by and takes such codes
// as text.
bool KnownCode(int code) {
  return (code >= 0 && code <= 179) || (code >= 210 && code <= 239) || (code >= 270 && code <= 481) ||
         code == 999 || (code >= 1000 && code <= 1071);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The integer part of a real value; 0 where it has none (NaN, beyond the
// range of a 64-bit integer).
long long IntegerOf(double v) { return v > -9.2e18 && v < 9.2e18 ? static_cast<long long>(v) : 0; }

template <typename T>
T LittleEndian(const char* p) {
  // Copied rather than read through a cast pointer, since a value may start at any offset, aligned
  // or not.
  T v;
  std::memcpy(&v, p, sizeof v);  // the build targets little-endian machines only
  return v;
}

}  // namespace

// All the bytes are present from the start, so m_eof is set at once and Need just reports what is
// left.
PairReader::PairReader(std::string_view bytes) : m_data(bytes), m_limit(bytes.size()), m_eof(true) {
  if (m_data.substr(0, kBinarySentinel.size()) == kBinarySentinel) {
    m_binary = true;
    m_pos = kBinarySentinel.size();
  }
}

PairReader::PairReader(std::FILE* file, size_t window) : m_file(file), m_limit(window < 4096 ? 4096 : window) {
  m_window.resize(m_limit);
  // Fills the window for the first time so that the sentinel can be tested. Without a sentinel
  // m_pos stays 0 and the same bytes are read again as ASCII.
  Need(kBinarySentinel.size());
  if (m_data.substr(0, kBinarySentinel.size()) == kBinarySentinel) {
    m_binary = true;
    m_pos = kBinarySentinel.size();
  }
}

void PairReader::Fail(const std::string& reason) const { throw PairError(reason, m_where, m_binary); }

// Moves the unread bytes to the window's front and reads on until n are there, the window is full
// or the file ends. This overwrites the window: pointers and views taken earlier, m_text among
// them, may no longer hold, so callers form m_data.data() + m_pos anew after each call.
size_t PairReader::Need(size_t n) {
  size_t have = m_data.size() - m_pos;
  if (have >= n || m_eof || !m_file) return have;
  // Keep what is left at the window's front and fill the rest.
  if (m_pos > 0) {
    std::memmove(m_window.data(), m_window.data() + m_pos, have);
    // m_base gains what m_pos loses, so their sum stays the same file offset: 1000 + 200 becomes
    // 1200 + 0.
    m_base += static_cast<long long>(m_pos);
    m_pos = 0;
  }
  while (have < m_window.size() && !m_eof) {
    const size_t got = std::fread(m_window.data() + have, 1, m_window.size() - have, m_file);
    if (got == 0) m_eof = true;
    have += got;
    if (have >= n) break;
  }
  m_data = std::string_view(m_window.data(), have);
  return have;
}

bool PairReader::Line(std::string_view& out) {
  // Counted from the start of the line, not of the window, so it stays right when Need moves the
  // line to the front, and bytes already looked through are not searched again.
  size_t searched = 0;
  for (;;) {
    const char* begin = m_data.data() + m_pos;
    const size_t left = m_data.size() - m_pos;
    if (const auto* nl = static_cast<const char*>(searched < left ? std::memchr(begin + searched, '\n', left - searched)
                                                                  : nullptr)) {
      size_t length = size_t(nl - begin);
      m_pos += length + 1;
      if (length > 0 && begin[length - 1] == '\r') --length;
      out = std::string_view(begin, length);
      ++m_lines;
      return true;
    }
    const std::string_view rest(begin, left);
    if (m_eof || !m_file) {
      if (rest.empty()) return false;
      out = rest;  // the last line without a line break
      if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
      m_pos = m_data.size();
      ++m_lines;
      return true;
    }
    // A line that fills the window without a line feed cannot be completed, because Need has no
    // room left to add to it.
    if (rest.size() >= m_limit) {
      // The fault lies in the line being read, one past those counted so far.
      m_where = m_lines + 1;
      Fail("行が長すぎます");
    }
    searched = rest.size();
    // Asking for one byte more than is there makes Need read on.
    Need(rest.size() + 1);
  }
}

// Fills both members for a number, so a caller may ask for either: a real 2.7 also gives the
// integer 2, an integer 3 also the real 3.0. The number must take up the whole trimmed text, so
// "12abc" fails.
void PairReader::ParseNumber(std::string_view text) {
  m_real = 0.0;
  m_integer = 0;
  const ValueKind kind = KindOfCode(m_code);
  if (kind == ValueKind::kText || kind == ValueKind::kBytes) return;
  std::string_view t = Trim(text);
  // from_chars accepts no leading plus sign.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  const char* end = t.data() + t.size();
  if (kind == ValueKind::kReal) {
    const auto r = std::from_chars(t.data(), end, m_real);
    if (t.empty() || r.ec != std::errc() || r.ptr != end)
      Fail("グループコード " + std::to_string(m_code) + " の値「" + std::string(text.substr(0, 40)) +
           "」が数値ではありません");
    m_integer = IntegerOf(m_real);
    return;
  }
  const auto r = std::from_chars(t.data(), end, m_integer);
  if (t.empty() || r.ec != std::errc() || r.ptr != end)
    Fail("グループコード " + std::to_string(m_code) + " の値「" + std::string(text.substr(0, 40)) +
         "」が整数ではありません");
  m_real = static_cast<double>(m_integer);
}

bool PairReader::Next() {
  // The members still hold the last pair, so it can be handed out again without reading.
  if (m_unread) {
    m_unread = false;
    return true;
  }
  return m_binary ? NextBinary() : NextAscii();
}

// Most pairs: a code line of spaces and digits, a number or a text on the
// next line, both well inside the window.  Read in one pass without
// looking for the line ends first; anything else (and every fault) is left
// to the general reading below, which starts again from the same place.
bool PairReader::QuickAscii() {
  const char* const first = m_data.data() + m_pos;
  const char* const end = m_data.data() + m_data.size();
  // Near the end of the window a pair may be cut off, and this pass does not refill it; the
  // general reading does.
  if (end - first < 128) return false;
  const char* p = first;
  while (*p == ' ') ++p;
  const char* const digits = p;
  int code = 0;
  while (p - digits < 4 && static_cast<unsigned char>(*p - '0') < 10) code = code * 10 + (*p++ - '0');
  if (p == digits) return false;
  if (*p == '\r') ++p;
  // A fifth digit, or a blank after the code, ends the quick pass here.
  if (*p != '\n') return false;
  const char* const value = ++p;
  const ValueKind kind = KindOfCode(code);
  double real = 0.0;
  long long integer = 0;
  const char* stop;  // the value line's '\n'
  if (kind == ValueKind::kText || kind == ValueKind::kBytes) {
    stop = static_cast<const char*>(std::memchr(value, '\n', size_t(end - value)));
    if (!stop) return false;
  } else {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (p < end && *p == '+') ++p;
    if (kind == ValueKind::kReal) {
      const auto r = std::from_chars(p, end, real);
      if (r.ec != std::errc() || r.ptr == p) return false;
      integer = IntegerOf(real);
      p = r.ptr;
    } else {
      const auto r = std::from_chars(p, end, integer);
      if (r.ec != std::errc() || r.ptr == p) return false;
      real = static_cast<double>(integer);
      p = r.ptr;
    }
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
    // A number that runs up to the window's end is not accepted, since more of its digits may
    // follow in the file.
    if (p == end || *p != '\n') return false;
    stop = p;
  }
  size_t length = size_t(stop - value);
  if (length > 0 && value[length - 1] == '\r') --length;
  m_code = code;
  m_where = m_lines + 1;
  m_lines += 2;
  m_pos += size_t(stop + 1 - first);
  m_text = std::string_view(value, length);
  m_real = real;
  m_integer = integer;
  return true;
}

bool PairReader::NextAscii() {
  if (QuickAscii()) return true;
  std::string_view line;
  // Blank lines before the end of the data are no pair.
  for (;;) {
    if (!Line(line)) return false;
    if (!Trim(line).empty()) break;
    if (Need(1) == 0) return false;
    m_where = m_lines + 1;
    Fail("グループコードがありません");
  }
  // Line has already counted the code line, so m_lines is its number.
  m_where = m_lines;
  // The usual code line: spaces, then at most four digits.
  const char* p = line.data();
  const char* const end = p + line.size();
  while (p < end && *p == ' ') ++p;
  const char* const digits = p;
  int value = 0;
  while (p < end && p - digits < 4 && static_cast<unsigned char>(*p - '0') < 10) value = value * 10 + (*p++ - '0');
  // The short scan counts if it took the whole line. Otherwise, as with a tab or trailing blanks,
  // the trimmed text is parsed again and must be a whole number not below 0.
  if (p == end && p != digits) {
    m_code = value;
  } else {
    const std::string_view code = Trim(line);
    const auto r = std::from_chars(code.data(), code.data() + code.size(), m_code);
    if (r.ec != std::errc() || r.ptr != code.data() + code.size() || m_code < 0)
      Fail("グループコード「" + std::string(code.substr(0, 40)) + "」が数ではありません");
  }
  // Reading the value may move the window, after which line is no longer valid; the code has been
  // taken from it by now.
  if (!Line(m_text)) Fail("ファイルが値の前で終わっています");
  ParseNumber(m_text);
  return true;
}

bool PairReader::NextBinary() {
  if (Need(1) == 0) return false;
  // The pair's offset in the file, taken before its bytes are consumed.
  m_where = m_base + static_cast<long long>(m_pos);
  // Codes: two bytes, or one byte (255: two bytes follow) in the older form,
  // which shows itself by a one-byte first code followed by text.
  if (m_where == static_cast<long long>(kBinarySentinel.size()) && Need(3) >= 3 && m_data[m_pos] == 0 &&
      m_data[m_pos + 1] != 0)
    m_shortCodes = true;
  // A first pair starting with the bytes 0 and 83, the letter S, has a one-byte code 0 with its
  // text following; 0 and 0 is the same code in two bytes. The answer holds for the rest of the
  // file.
  if (m_shortCodes) {
    const unsigned char b = static_cast<unsigned char>(m_data[m_pos]);
    if (b != 255) {
      m_code = b;
      m_pos += 1;
    } else {
      if (Need(3) < 3) Fail("ファイルがグループコードの途中で終わっています");
      m_code = LittleEndian<uint16_t>(m_data.data() + m_pos + 1);
      // The escape and its two bytes: 255, 232, 3 is code 1000, that is 232 + 3 * 256.
      m_pos += 3;
    }
  } else {
    if (Need(2) < 2) Fail("ファイルがグループコードの途中で終わっています");
    m_code = LittleEndian<uint16_t>(m_data.data() + m_pos);
    m_pos += 2;
  }
  if (!KnownCode(m_code)) Fail("未知のグループコード " + std::to_string(m_code) + " です");
  m_real = 0.0;
  m_integer = 0;
  m_text = {};
  auto fixed = [&](size_t n) {
    // Need comes before the pointer is taken because it may move the window. The pointer holds
    // until the next Need.
    if (Need(n) < n) Fail("ファイルが値の途中で終わっています");
    const char* p = m_data.data() + m_pos;
    m_pos += n;
    return p;
  };
  switch (KindOfCode(m_code)) {
    case ValueKind::kText: {
      size_t searched = 0;
      for (;;) {
        const std::string_view rest = m_data.substr(m_pos);
        const size_t zero = rest.find('\0', searched);
        if (zero != std::string_view::npos) {
          m_text = rest.substr(0, zero);
          // Steps over the closing zero, which is not part of the text.
          m_pos += zero + 1;
          break;
        }
        if (m_eof || !m_file) Fail("ファイルが文字列の途中で終わっています");
        if (rest.size() >= m_limit) Fail("文字列が長すぎます");
        searched = rest.size();
        Need(rest.size() + 1);
      }
      break;
    }
    case ValueKind::kReal:
      m_real = LittleEndian<double>(fixed(8));
      m_integer = IntegerOf(m_real);
      break;
    case ValueKind::kBool: m_integer = static_cast<unsigned char>(*fixed(1)); break;
    case ValueKind::kBytes: {
      // The length is copied out as a number before the second call of fixed, which may move the
      // window. One byte limits a chunk to 255 bytes.
      const size_t n = static_cast<unsigned char>(*fixed(1));
      m_text = std::string_view(fixed(n), n);
      break;
    }
    case ValueKind::kInteger: {
      // The width depends on the code alone: 8 bytes for 160 to 169, 4 for the codes listed here
      // and 2 for the rest. Binary pairs have no separators, so a wrong width would shift the
      // start of the pairs after it.
      const bool wide = (m_code >= 90 && m_code <= 99) || (m_code >= 420 && m_code <= 429) ||
                        (m_code >= 440 && m_code <= 459) || m_code == 1071;
      const bool huge = m_code >= 160 && m_code <= 169;
      if (huge)
        m_integer = LittleEndian<int64_t>(fixed(8));
      else if (wide)
        m_integer = LittleEndian<int32_t>(fixed(4));
      else
        m_integer = LittleEndian<int16_t>(fixed(2));
      m_real = static_cast<double>(m_integer);
      break;
    }
  }
  return true;
}

}  // namespace dxf
