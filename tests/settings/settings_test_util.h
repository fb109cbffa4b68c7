#pragma once
// Shared helpers of the settings tests: a temporary folder per test and
// files written in CP932.
#include <gtest/gtest.h>

#include <string>

#include "interfaces/win/cp932.h"
#include "tests/support/temp_dir.h"

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// UTF-8 text → CP932 file.
inline void WriteCp932(const std::string& path, const std::string& utf8) {
  std::string bytes;
  ASSERT_TRUE(cp932::Encode(utf8, bytes)) << utf8;
  WriteBytes(path, bytes);
}
