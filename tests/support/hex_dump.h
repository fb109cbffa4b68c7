#pragma once
// Hex dumps for byte comparisons: a failing golden-byte test shows where the
// bytes part instead of two unreadable strings.
#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace testsupport {

// "0000: 41 42 43 …" lines of 16 bytes, from `offset` for `length` bytes
// (the rest when length is npos).
std::string HexDump(std::string_view bytes, size_t offset = 0, size_t length = std::string_view::npos);

// Bytes from a spaced hex text ("0A 00 FF"); whitespace is ignored.
std::string FromHex(std::string_view hex);

// Equal bytes, or a failure naming the first differing offset with a dump
// of the 32 bytes around it on both sides.
::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual);

}  // namespace testsupport
