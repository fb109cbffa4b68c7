#pragma once
// Every test leaves the process as it found it.  The guard compares pieces
// of program-wide state after each test with what they were before it; a
// test that leaves one changed fails by name, and the piece is put back, so
// that only that test fails, in any order of the tests.  Every test program
// with the program's window layer has the guard with the pieces every
// program shares (the installed prompter, posted calls, shown windows, the
// current folder, the settings folder); a program adds its own pieces.
#include <functional>
#include <string>

namespace testsupport {

struct LeftoverPiece {
  const char* name;                                // as the failure names it
  std::function<std::string()> read;               // the state as text
  std::function<void(const std::string&)> restore;  // puts a text read before back
};

// Adds a piece; true, so that a source can add it at load time:
//   [[maybe_unused]] const bool g_piece = testsupport::GuardAgainstLeftovers({…});
bool GuardAgainstLeftovers(LeftoverPiece piece);

}  // namespace testsupport
