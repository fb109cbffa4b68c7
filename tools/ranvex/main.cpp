// ranvex <table file> <workbook.xlsx>: see ranvex.cpp.
#include <cstdio>

#include "tools/ranvex/ranvex.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ranvex <table file> <workbook.xlsx>\n");
    return 1;
  }
  return ranvex::Convert(argv[1], argv[2]);
}
