/*
 * Starts the TESSMAR_TOOL program for the tests and gives them files to work on. RunTool passes
 * the arguments without a shell, sends standard error to a file in the scratch folder and turns
 * the end of the process into a ToolResult. That folder comes from a ScratchDir, which has to
 * outlive the run. ReadFile and WriteFile work in binary, so CR LF line ends can be compared byte
 * for byte.
 */
#include "tool_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

extern char** environ;

namespace tessmar_test {

ToolResult RunTool(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
  const std::string err_path = (scratch / "stderr.txt").string();
  std::vector<std::string> argv_text{TESSMAR_TOOL};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  // Pointers into argv_text, taken after its last insertion: a later one could move the strings.
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, TESSMAR_TOOL, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " TESSMAR_TOOL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  ToolResult r;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.errors = ReadFile(err_path);
  std::filesystem::remove(err_path);
  return r;
}

ScratchDir::ScratchDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "tessmar-";
  if (info) name += std::string(info->test_suite_name()) + "-" + info->name() + "-";
  // A parameterised suite's name holds a '/', which would make a nested folder.
  for (char& c : name)
    if (c == '/') c = '_';
  path_ = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  // A missing file gives an empty string, just as an empty one does.
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace tessmar_test
