// Leak checker: the font configuration that the text drawing loads is kept
// by the system library for the life of the process; it is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
