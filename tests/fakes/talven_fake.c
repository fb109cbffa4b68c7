/* A stand-in for the anchor-design program in the tests: it notes each start
   as one line "<arguments>" in "started.log" beside the path it was started
   by, and ends.  The tests run the program's servers themselves. */
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  char path[4096];
  const char* slash = strrchr(argv[0], '/');
  const int dir = slash ? (int)(slash - argv[0] + 1) : 0;
  if (snprintf(path, sizeof path, "%.*sstarted.log", dir, argv[0]) >= (int)sizeof path) return 1;
  FILE* f = fopen(path, "a");
  if (!f) return 1;
  for (int i = 1; i < argc; ++i) fprintf(f, "%s%s", i > 1 ? " " : "", argv[i]);
  fputc('\n', f);
  return fclose(f) == 0 ? 0 : 1;
}
