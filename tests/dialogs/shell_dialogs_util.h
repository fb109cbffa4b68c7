#pragma once
// A temporary folder per test, and files written and read whole: the shared
// helpers of tests/support under this folder's names.
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

using DialogTempDir = testsupport::TempDir;
using testsupport::ReadBytes;
using testsupport::WriteBytes;
