/*
 * Turns bytes into hex lines and hex text back into bytes, and compares two byte strings.
 * SameBytes finds the first difference and lets HexDump show the same stretch of both sides.
 */
#include "tests/support/hex_dump.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace testsupport {

std::string HexDump(std::string_view bytes, size_t offset, size_t length) {
  if (offset > bytes.size()) offset = bytes.size();
  // The npos case is kept apart because offset + npos would wrap round: 16 + npos is 15.
  size_t end = length == std::string_view::npos ? bytes.size() : std::min(bytes.size(), offset + length);
  std::string out;
  char buf[32];
  for (size_t line = offset; line < end; line += 16) {
    std::snprintf(buf, sizeof buf, "%06zx:", line);
    out += buf;
    for (size_t i = line; i < std::min(end, line + 16); ++i) {
      std::snprintf(buf, sizeof buf, " %02x", unsigned(static_cast<unsigned char>(bytes[i])));
      out += buf;
    }
    out += '\n';
  }
  return out;
}

std::string FromHex(std::string_view hex) {
  std::string out;
  int high = -1;
  for (char c : hex) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    // Characters that are no hex digit land outside 0 to 15 and are skipped: 'g' gives 16, ':' a
    // negative number. An unpaired last digit is dropped.
    int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    if (v < 0 || v > 15) continue;
    if (high < 0) {
      high = v;
    } else {
      out += char(high * 16 + v);
      high = -1;
    }
  }
  return out;
}

::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual) {
  size_t n = std::min(expected.size(), actual.size());
  size_t at = 0;
  while (at < n && expected[at] == actual[at]) ++at;
  // When one side is a prefix of the other, the offset reported is the shorter length.
  if (at == n && expected.size() == actual.size()) return ::testing::AssertionSuccess();
  // Starts one dump line before the difference: at 37 gives 21, rounded down to 16, so bytes 16 to
  // 63 are shown.
  size_t from = at >= 16 ? (at - 16) & ~size_t(15) : 0;
  return ::testing::AssertionFailure() << "bytes differ at offset " << at << " (expected " << expected.size()
                                       << " bytes, got " << actual.size() << ")\nexpected:\n"
                                       << HexDump(expected, from, 48) << "actual:\n"
                                       << HexDump(actual, from, 48);
}

}  // namespace testsupport
