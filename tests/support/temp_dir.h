#pragma once
// A temporary folder per test, removed with everything in it at the end;
// reading and writing whole files as bytes.
#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
 public:
  // A new, empty folder under the system's temporary folder; `prefix` names
  // the test so that leftovers can be told apart.
  explicit TempDir(const std::string& prefix = "zorek5-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  // Path of a file in the folder (not created).
  std::string operator/(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

// The whole file (empty when it cannot be read).
std::string ReadBytes(const std::string& path);
// Writes the bytes, replacing the file; false when it cannot be written.
bool WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace testsupport
