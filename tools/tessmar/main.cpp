/*
 * Passes the arguments, less the program name, to tessmar::Run, whose result is the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tessmar.h"

int main(int argc, char** argv) {
  return tessmar::Run(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
