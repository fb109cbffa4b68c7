#pragma once
// Tests under a locale whose decimal separator is a comma, the way the
// program runs for many users once Qt has switched the user's locale on.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// A locale whose decimal separator is a comma: an installed one, else one
// built from the system's locale sources into a temporary folder.
inline std::string CommaLocale() {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
    if (locale_t l = newlocale(LC_NUMERIC_MASK, name, nullptr)) {
      freelocale(l);
      return name;
    }
  }
  // A folder of this process's own: test programs run side by side, and one
  // must never read a locale another is still writing.
  const std::string dir = ::testing::TempDir() + "zorek5-locales-" + std::to_string(getpid());
  mkdir(dir.c_str(), 0700);
  // Removed when the process ends (the locale is loaded by then).
  static const struct Remove {
    std::string dir;
    ~Remove() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  } remove{dir};
  const std::string cmd = "localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.utf8' >/dev/null 2>&1";
  (void)std::system(cmd.c_str());  // warnings give a non-zero status with a usable locale
  setenv("LOCPATH", dir.c_str(), 1);
  if (locale_t l = newlocale(LC_NUMERIC_MASK, "de_DE.utf8", nullptr)) {
    freelocale(l);
    return "de_DE.utf8";
  }
  unsetenv("LOCPATH");
  return "";
}

// A fixture that runs its tests under the comma locale and restores "C".
class CommaLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = CommaLocale();
    // Required: without a comma locale the rule would go untested.
    ASSERT_FALSE(name.empty()) << "no comma-decimal locale available and none could be built with localedef";
    ASSERT_NE(std::setlocale(LC_ALL, name.c_str()), nullptr) << "the locale " << name << " cannot be set";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    ASSERT_STREQ(buf, "1,5") << "the locale does not use a decimal comma";
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

}  // namespace testsupport
