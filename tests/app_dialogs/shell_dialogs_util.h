/*
 * Gives a test a scratch directory that lives exactly as long as its object, and moves whole files
 * in and out as raw bytes without newline translation.
 */
#pragma once
// A temporary folder per test, and files written and read whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

class DialogTempDir {
 public:
  DialogTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zorek5-dialogs-XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer, so the path can be taken from it only after the
    // call.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    m_path = tmpl;
  }
  ~DialogTempDir() {
    // With an error code, a failed removal cannot throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  std::string operator/(const std::string& name) const { return (m_path / name).string(); }
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}
