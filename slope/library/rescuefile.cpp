/*
 * Picks the cache folder from the environment and reserves a rescue file below it by creating that
 * file empty, so the returned name is already taken on disk.
 */
#include "slope/library/rescuefile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

CString UserCacheFolder() {
  std::string dir;
  if (const char* own = std::getenv("ZOREK5_CACHE_DIR"); own && *own) {
    dir = own;
  } else {
    std::string base;
    // A relative XDG_CACHE_HOME is passed over and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
      base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
      base = std::string(home) + "/.cache";
    else
      base = "/tmp";
    dir = base + "/VOSK/ZOREK5 Ver7.0";
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return CString(dir);
}

CString CreateUniqueRescueFileName(const CString& cacheFolder) {
  const std::filesystem::path folder =
      std::filesystem::path((cacheFolder.IsEmpty() ? UserCacheFolder() : cacheFolder).c_str()) / "TEMP";
  std::error_code ec;
  // With an error code the call does not throw on failure. The code goes unread because the open
  // below then fails with something other than EEXIST, which ends the search with an empty answer.
  std::filesystem::create_directories(folder, ec);
  for (int n = 0; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "~zor%04d.tmp", n);
    const std::string path = (folder / name).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return CString(path);
    }
    if (errno != EEXIST) return CString();  // the folder is not there or not writable
  }
  return CString();
}
