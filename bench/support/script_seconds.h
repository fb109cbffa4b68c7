#pragma once
// The seconds an outside script measured itself (ezdxf's save or read,
// timed around that alone) and printed as its first number; -1 when it did
// not run or printed none.
#include <cstdio>
#include <string>

inline double ScriptSeconds(const std::string& command) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  double seconds = -1;
  if (std::fscanf(p, "%lf", &seconds) != 1) seconds = -1;
  pclose(p);
  return seconds;
}
