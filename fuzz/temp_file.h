#pragma once
// A file of the fuzzer's own temporary folder holding one input, for the
// readers that take a path.  The folder is made once a process and the
// file is written anew for every input.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The folder (made on the first call).
const std::string& TempFolder();
// Writes the bytes to TempFolder()/name and gives the path.
std::string WriteTempFile(const std::string& name, const uint8_t* data, size_t size);

}  // namespace fuzz
