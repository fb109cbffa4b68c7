/*
 * Lists the XML files below a folder in a repeatable order and reads a scale from text.
 * ScanGmlFolder passes one visited set and one result list through the recursive Scan. A folder
 * that cannot be resolved or opened adds nothing, and a listing that breaks off keeps what it had
 * found.
 */
#include "commands/map/gmlfolder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char above 127 can have, hence the
  // cast.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool NameLess(const fs::path& a, const fs::path& b) {
  const std::string la = Lower(a.filename().string()), lb = Lower(b.filename().string());
  // Names that differ only in letter case are compared as written, so their order does not depend
  // on the directory listing.
  return la != lb ? la < lb : a.filename().string() < b.filename().string();
}

void Scan(const fs::path& folder, std::set<fs::path>& visited, std::vector<CString>& out) {
  std::error_code ec;
  const fs::path real = fs::canonical(folder, ec);
  // The canonical path is the same whichever link led here, so a second visit fails to insert and
  // returns.
  if (ec || !visited.insert(real).second) return;
  std::vector<fs::path> files, folders;
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::path& p = it->path();
    std::error_code typeError;
    if (it->is_directory(typeError)) {
      folders.push_back(p);
    } else if (it->is_regular_file(typeError)) {
      const std::string name = p.filename().string();
      if (name.size() >= 4 && Lower(name.substr(name.size() - 4)) == ".xml" &&
          p.string().find("-DEM") == std::string::npos)
        files.push_back(p);
    }
  }
  std::sort(files.begin(), files.end(), NameLess);
  std::sort(folders.begin(), folders.end(), NameLess);
  for (const fs::path& f : files) out.emplace_back(f.string().c_str());
  for (const fs::path& d : folders) Scan(d, visited, out);
}

}  // namespace

std::vector<CString> ScanGmlFolder(const CString& folder) {
  std::vector<CString> out;
  if (folder.IsEmpty()) return out;
  std::set<fs::path> visited;
  Scan(fs::path(folder.c_str()), visited, out);
  return out;
}

double ScaleFromText(const CString& text) {
  std::string digits;
  for (char c : std::string(text.c_str()))
    if (c != ',') digits += c;
  double v = 0.0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // The whole text must be used up once the commas are gone: "25,000 m" gives 0. Writing the test
  // as !(v > 0.0) also turns away NaN.
  if (ec != std::errc() || ptr != digits.data() + digits.size() || !(v > 0.0)) return 0.0;
  return v;
}
