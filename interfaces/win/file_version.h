#pragma once
// The version of a Windows program file, read from its version resource
// (the fixed file information of "VS_VERSION_INFO").  The reader is bounded:
// every offset and size is checked against the file, so a damaged or foreign
// file gives "no version", never a crash or a large allocation.
#include <cstdint>
#include <string_view>

#include "interfaces/win/cstring.h"

struct FileVersion {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t build = 0;
  std::uint16_t revision = 0;
};

// The file version of the program file at `path`; false when the file cannot
// be read, is not a Windows program file or has no version resource.
bool ReadFileVersion(const CString& path, FileVersion& out);
// The same from the file's bytes in memory.
bool ReadFileVersionFromBytes(std::string_view bytes, FileVersion& out);
