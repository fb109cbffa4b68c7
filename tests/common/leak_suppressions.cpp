// Leak checker: allocations that system libraries keep for the life of the
// process (font configuration, the locale search path of setlocale) are not
// ours to free.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:__argz_add_sep\n"
         "leak:__argz_create_sep\n";
}
