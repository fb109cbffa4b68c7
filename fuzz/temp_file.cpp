/*
 * Gives readers that take a path a real file to open, by writing the input under the caller's name
 * into one process-wide folder, where it replaces the previous file of that name.
 */
#include "fuzz/temp_file.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz/fuzz_targets.h"

const std::string& fuzz::TempFolder() {
  static const std::string folder = [] {
    // mkdtemp replaces the six X characters in place, so t holds the final name afterwards.
    std::string t = (std::filesystem::temp_directory_path() / "zorek5-fuzz-XXXXXX").string();
    Check(::mkdtemp(t.data()) != nullptr, "no temporary folder for the inputs");
    return t;
  }();
  return folder;
}

std::string fuzz::WriteTempFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = TempFolder() + "/" + name;
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  Check(bool(f), "an input could not be written to the temporary folder");
  return path;
}
