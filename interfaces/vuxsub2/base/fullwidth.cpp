/*
 * Rewrites UTF-8 text one character at a time, swapping half-width characters for full-width ones.
 * HalfToFullWidth decodes a character with DecodeAt, maps it with Full and, after a half-width
 * kana, looks one character ahead so that Voice can merge a sound mark into it. Bytes that
 * DecodeAt rejects are copied singly, so malformed input passes through in place. No state
 * survives a call.
 */
#include "interfaces/vuxsub2/base/fullwidth.h"

#include <cstdint>

#include "interfaces/win/cp932.h"

namespace {

// Full-width forms of U+FF61 … U+FF9F, in order.
constexpr char16_t kKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3,
    0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF,
    0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8,
    0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF,
    0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF,
    0x30F3, 0x309B, 0x309C};
// Full indexes the table by offset from 0xFF61, so a missing entry would shift every later kana;
// the range holds 63.
static_assert(sizeof(kKana) / sizeof(kKana[0]) == 0xFF9F - 0xFF61 + 1);

constexpr char32_t kVoiced = 0xFF9E, kSemiVoiced = 0xFF9F;

// The kana voiced by the mark that follows it, or 0.
char32_t Voice(char32_t kana, char32_t mark) {
  if (mark == kVoiced) {
    if (kana == 0x30A6) return 0x30F4;  // ウ → ヴ
    // Up to 0x30C1 the plain kana sit at even offsets from 0x30AB; the small 0x30C3 breaks that
    // parity, so the last three are named singly.
    if (kana >= 0x30AB && kana <= 0x30C8 && kana != 0x30C3) {
      // カ … ト: the voiced form follows each (ッ at 0x30C3 is no base).
      const bool step2 = kana <= 0x30C1 ? (kana - 0x30AB) % 2 == 0 : (kana == 0x30C4 || kana == 0x30C6 || kana == 0x30C8);
      if (step2) return kana + 1;
    }
  }
  // Three forms per kana here: 0x30D5 is at offset 6, so the marks yield 0x30D6 or 0x30D7.
  if (kana >= 0x30CF && kana <= 0x30DB && (kana - 0x30CF) % 3 == 0) {  // ハ ヒ フ ヘ ホ
    if (mark == kVoiced) return kana + 1;
    if (mark == kSemiVoiced) return kana + 2;
  }
  return 0;
}

char32_t Full(char32_t c) {
  if (c == 0x20) return 0x3000;
  if (c >= 0x21 && c <= 0x7E) return c - 0x21 + 0xFF01;
  if (c >= 0xFF61 && c <= 0xFF9F) return kKana[c - 0xFF61];
  switch (c) {
    case 0xA2: return 0xFFE0;
    case 0xA3: return 0xFFE1;
    case 0xAC: return 0xFFE2;
    case 0xAF: return 0xFFE3;
    case 0xA6: return 0xFFE4;
    case 0xA5: return 0xFFE5;
    case 0x20A9: return 0xFFE6;
    case 0xFFE8: return 0x2502;
    case 0xFFE9: return 0x2190;
    case 0xFFEA: return 0x2191;
    case 0xFFEB: return 0x2192;
    case 0xFFEC: return 0x2193;
    case 0xFFED: return 0x25A0;
    case 0xFFEE: return 0x25CB;
    default: return c;
  }
}

// One UTF-8 character at s[i]: its code point and length; a byte that
// starts no well-formed character is returned as itself with length 1 and
// the flag cleared.
struct Decoded {
  char32_t c;
  size_t n;
  bool ok;
};

Decoded DecodeAt(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return uint8_t(s[i + k]); };
  const uint8_t b0 = b(0);
  if (b0 < 0x80) return {b0, 1, true};
  size_t n = 0;
  char32_t c = 0;
  if ((b0 & 0xE0) == 0xC0) n = 2, c = b0 & 0x1F;
  else if ((b0 & 0xF0) == 0xE0) n = 3, c = b0 & 0x0F;
  else if ((b0 & 0xF8) == 0xF0) n = 4, c = b0 & 0x07;
  else return {b0, 1, false};
  if (i + n > s.size()) return {b0, 1, false};
  for (size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return {b0, 1, false};
    c = (c << 6) | (b(k) & 0x3F);
  }
  // Smallest code point that needs n bytes: C0 80 decodes to 0, below 0x80, and is rejected as
  // overlong.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {b0, 1, false};
  return {c, n, true};
}

}  // namespace

std::string HalfToFullWidth(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 3);
  size_t i = 0;
  while (i < utf8.size()) {
    const Decoded d = DecodeAt(utf8, i);
    if (!d.ok) {
      out += utf8[i++];
      continue;
    }
    i += d.n;
    char32_t full = Full(d.c);
    // Tests the source character, so a kana that was already full-width does not absorb a
    // half-width mark.
    if (d.c >= 0xFF61 && d.c <= 0xFF9D && i < utf8.size()) {
      const Decoded next = DecodeAt(utf8, i);
      if (next.ok && (next.c == kVoiced || next.c == kSemiVoiced)) {
        // On 0 the index stays put, and the next round turns the mark into its spacing form.
        if (const char32_t voiced = Voice(full, next.c)) {
          full = voiced;
          i += next.n;
        }
      }
    }
    cp932::AppendUtf8(out, full);
  }
  return out;
}
