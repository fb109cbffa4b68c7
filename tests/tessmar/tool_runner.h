// Runs TessmarWrapper as a separate process, as the contour command does.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessmar_test {

struct ToolResult {
  int exit_code = -1;   // -1 when the process did not end normally
  std::string errors;   // what it wrote to standard error
};

ToolResult RunTool(const std::vector<std::string>& args, const std::filesystem::path& scratch);

// A fresh folder for one test, removed with the object.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

}  // namespace tessmar_test
