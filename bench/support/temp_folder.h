#pragma once
// A benchmark's folder of files under the system's temporary folder, named
// by the process, made on first use and removed with everything in it when
// the program ends.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

class BenchTempFolder {
 public:
  explicit BenchTempFolder(const std::string& prefix)
      : m_path(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {
    std::filesystem::create_directories(m_path);
  }
  ~BenchTempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  BenchTempFolder(const BenchTempFolder&) = delete;
  BenchTempFolder& operator=(const BenchTempFolder&) = delete;
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};
