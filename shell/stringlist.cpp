/*
 * Converts between the list's CP932 file bytes and its entries. Loading checks existence, type and
 * size before it reads, then parses and appends, so a reported failure leaves the caller's list
 * alone. Saving renders the whole text first and hands it to the replacing writer.
 */
#include "shell/stringlist.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "interfaces/win/cp932.h"
#include "interfaces/win/file_replace.h"

CStringArray& AppStringList() {
  static CStringArray list;
  return list;
}

CStringArray ParseStringList(std::string_view bytes) {
  CStringArray out;
  size_t start = 0;
  // A final line break adds no entry: a, CR LF, CR LF gives two entries, a and an empty one.
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    std::string_view line = bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(cp932::FromBytes(line));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

std::string RenderStringList(const CStringArray& list, CStringArray* unencodable) {
  std::string out;
  for (const CString& entry : list) {
    std::string bytes;
    // Skipping an entry does not make the save return false; callers learn of it through
    // unencodable alone.
    if (!cp932::Encode(entry.view(), bytes)) {
      if (unencodable) unencodable->push_back(entry);
      continue;
    }
    out += bytes;
    out += "\r\n";
  }
  return out;
}

StringListLoad LoadStringListFile(const CString& path, CStringArray& list) {
  const std::filesystem::path p(path.str());
  std::error_code ec;
  const auto status = std::filesystem::status(p, ec);
  // Tested before ec, because status may set ec for a missing file as well, which would then count
  // as Unreadable.
  if (status.type() == std::filesystem::file_type::not_found) return StringListLoad::Missing;
  if (ec || !std::filesystem::is_regular_file(status)) return StringListLoad::Unreadable;
  const std::uintmax_t size = std::filesystem::file_size(p, ec);
  if (ec || size > kMaxStringListFileSize) return StringListLoad::Unreadable;
  std::ifstream in(p, std::ios::binary);
  if (!in) return StringListLoad::Unreadable;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return StringListLoad::Unreadable;
  CStringArray entries = ParseStringList(bytes);
  list.insert(list.end(), entries.begin(), entries.end());
  return StringListLoad::Loaded;
}

bool SaveStringListFile(const CString& path, const CStringArray& list, CStringArray* unencodable) {
  return WriteFileReplacing(path, RenderStringList(list, unencodable));
}
