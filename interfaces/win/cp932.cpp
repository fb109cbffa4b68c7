#include "interfaces/win/cp932.h"

#include <cerrno>
#include <iconv.h>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace cp932 {
namespace {

// One converter per direction and thread; iconv descriptors keep state.
struct Converter {
  iconv_t cd;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() { if (cd != iconv_t(-1)) iconv_close(cd); }
};

iconv_t ToCp932() {
  thread_local Converter c("CP932", "UTF-8");
  return c.cd;
}
iconv_t FromCp932() {
  thread_local Converter c("UTF-8", "CP932");
  return c.cd;
}

// Length of the UTF-8 sequence that starts with byte b (1 for stray bytes).
size_t Utf8SeqLen(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;
}

// Converts as much as possible.  Returns the input offset where conversion
// stopped on an invalid sequence, or npos when everything converted.
size_t Convert(iconv_t cd, std::string_view in, std::string& out) {
  out.clear();
  if (cd == iconv_t(-1)) return 0;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char buf[1024];
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, size_t(dst - buf));
    if (r == size_t(-1)) {
      if (errno == E2BIG) continue;
      return size_t(src - in.data());
    }
  }
  char* dst = buf;
  size_t room = sizeof buf;
  iconv(cd, nullptr, nullptr, &dst, &room);
  out.append(buf, size_t(dst - buf));
  return std::string_view::npos;
}

// Bytes that are not CP932 (a character cut in half by a length limit, a
// stray byte) are kept as the private-use characters U+F780 + (byte - 0x80),
// which CP932 does not use, and written back as the same byte: such text
// reads, shows and saves without losing a byte.
constexpr char32_t kRawBase = 0xF700;

void PutRaw(std::string& out, unsigned char b) {
  const char32_t c = kRawBase + b;
  out += char(0xE0 | (c >> 12));
  out += char(0x80 | ((c >> 6) & 0x3F));
  out += char(0x80 | (c & 0x3F));
}

// Whether the byte alone reads as a character (ASCII, half-width katakana):
// Decode never keeps such a byte, and written alone it would come back as
// that character.
bool ReadsAlone(unsigned char b) {
  static const std::array<bool, 256> alone = [] {
    std::array<bool, 256> a{};
    for (int i = 0; i < 256; ++i) {
      const char c = char(i);
      std::string one;
      a[size_t(i)] = Convert(FromCp932(), std::string_view(&c, 1), one) == std::string_view::npos;
    }
    return a;
  }();
  return alone[b];
}

// The raw byte kept at utf8[i] (three bytes), or -1; only bytes that Decode
// keeps are raw bytes.
int RawAt(std::string_view utf8, size_t i) {
  if (i + 2 >= utf8.size() || static_cast<unsigned char>(utf8[i]) != 0xEF) return -1;
  const unsigned char b1 = static_cast<unsigned char>(utf8[i + 1]);
  const unsigned char b2 = static_cast<unsigned char>(utf8[i + 2]);
  if ((b1 != 0x9E && b1 != 0x9F) || (b2 & 0xC0) != 0x80) return -1;
  const char32_t c = 0xF000 | (char32_t(b1 & 0x3F) << 6) | (b2 & 0x3F);
  if (c < kRawBase + 0x80 || c > kRawBase + 0xFF || ReadsAlone(static_cast<unsigned char>(c - kRawBase))) return -1;
  return int(c - kRawBase);
}

// True when the byte at out[at] and the byte after it read as one character.
bool Merges(const std::string& out, size_t at) {
  if (at + 1 >= out.size()) return false;
  std::string one;
  return Convert(FromCp932(), std::string_view(out).substr(at, 2), one) == std::string_view::npos;
}

// Rewrites the two-byte character at out[at] in another code of the same
// character that does not merge with the byte before it.  False when the
// character has no such code.
bool WriteOtherCode(std::string& out, size_t at) {
  if (at + 2 > out.size()) return false;
  std::string ch;
  if (Convert(FromCp932(), std::string_view(out).substr(at, 2), ch) != std::string_view::npos) return false;
  static constexpr unsigned char kTwinRows[] = {0x87, 0xED, 0xEE, 0xFA, 0xFB, 0xFC};
  const char saved[2] = {out[at], out[at + 1]};
  for (unsigned char lead : kTwinRows) {
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const char code[2] = {char(lead), char(trail)};
      std::string other;
      if (Convert(FromCp932(), std::string_view(code, 2), other) != std::string_view::npos || other != ch) continue;
      out[at] = code[0];
      out[at + 1] = code[1];
      if (!Merges(out, at - 1)) return true;
    }
  }
  out[at] = saved[0];
  out[at + 1] = saved[1];
  return false;
}

}  // namespace

bool Encode(std::string_view utf8, std::string& out, std::string* bad) {
  out.clear();
  std::string part;
  size_t start = 0;  // start of the text not yet converted
  auto flush = [&](size_t end) {
    const std::string_view piece = utf8.substr(start, end - start);
    const size_t stop = Convert(ToCp932(), piece, part);
    if (stop != std::string_view::npos) {
      out.clear();
      if (bad) {
        const size_t n = stop < piece.size() ? Utf8SeqLen(static_cast<unsigned char>(piece[stop])) : 0;
        *bad = std::string(piece.substr(stop, n));
      }
      return false;
    }
    out += part;
    return true;
  };
  // Where kept raw bytes went: a byte written alone must not be read back
  // together with the byte after it.
  std::vector<std::pair<size_t, size_t>> raws;  // (offset in out, offset in utf8)
  for (size_t i = 0; i < utf8.size();) {
    const int raw = RawAt(utf8, i);
    if (raw < 0) {
      ++i;
      continue;
    }
    if (!flush(i)) return false;
    raws.emplace_back(out.size(), i);
    out += char(raw);
    i += 3;
    start = i;
  }
  if (!flush(utf8.size())) return false;
  // A kept lead byte followed by a byte that completes it would come back
  // as another character (and swallow the next one): such text has no CP932
  // form.  Text read from a file never has it; only text put together
  // afterwards can (a half character joined to more text).
  // A character with two codes (the NEC and IBM rows) is written in its
  // other code when the preferred one would merge: text read from a file
  // then goes back byte for byte.
  for (const auto& [at, from] : raws) {
    if (Merges(out, at) && !WriteOtherCode(out, at + 1)) {
      out.clear();
      if (bad) *bad = std::string(utf8.substr(from, 3));
      return false;
    }
  }
  return true;
}

bool Decode(std::string_view bytes, std::string& out) {
  out.clear();
  bool ok = true;
  std::string part;
  while (true) {
    size_t stop = Convert(FromCp932(), bytes, part);
    out += part;
    if (stop == std::string_view::npos) break;
    ok = false;
    if (stop < bytes.size()) PutRaw(out, static_cast<unsigned char>(bytes[stop]));
    // Skip one byte (a broken lead byte swallows nothing more).
    bytes = bytes.substr(std::min(bytes.size(), stop + 1));
    if (bytes.empty()) break;
  }
  return ok;
}

CString FromBytes(std::string_view bytes) {
  std::string s;
  Decode(bytes, s);
  return CString(std::move(s));
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::string FromUtf16(const char16_t* units, size_t count) {
  std::string out;
  out.reserve(count);
  auto put = [&out](char32_t c) { AppendUtf8(out, c); };
  for (size_t i = 0; i < count; ++i) {
    char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      put(0x10000 + ((u - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      put(0xFFFD);
    } else {
      put(u);
    }
  }
  return out;
}

int Length(std::string_view utf8) {
  std::string out;
  if (Encode(utf8, out)) return int(out.size());
  // Slow path: count character by character.
  int n = 0;
  for (size_t i = 0; i < utf8.size();) {
    size_t k = std::min(Utf8SeqLen(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    std::string one;
    if (Encode(utf8.substr(i, k), one)) n += int(one.size());
    else n += 1;
    i += k;
  }
  return n;
}

bool Representable(std::string_view utf8, std::string* bad) {
  std::string out;
  return Encode(utf8, out, bad);
}

}  // namespace cp932
