/*
 * Reads and writes the settings profile, a CP932 text file with one numbered key a line. The
 * values live in the registered profile bindings, not in CProfileFile, which holds just the path
 * and the last error. Load passes the lines to ApplyLine, which finds the binding of the key and
 * lets ApplyValue convert the text by the key's type. Save takes the opposite way: Render writes a
 * line for each binding, and the bytes then replace the file at the remembered path.
 */
#include "settings/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "settings/profile_values.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/file_replace.h"
#include "interfaces/win/numtext.h"
#include "interfaces/win/profile_binding.h"
#include "interfaces/win/settings_store.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view SkipBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

// The leading decimal integer of the text (blanks and a sign allowed before
// it); nothing when the text does not start with one or it does not fit.
std::optional<long long> LeadingInteger(std::string_view s) {
  s = SkipBlanks(s);
  bool neg = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  // A digit must follow the sign directly, so "+-5" and "- 5" give nothing. Text after the digits
  // is ignored: "12abc" gives 12.
  if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
  unsigned long long n = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), n);
  // Limiting the magnitude to LLONG_MAX keeps the negation below from overflowing.
  if (r.ec != std::errc() || n > (unsigned long long)LLONG_MAX) return std::nullopt;
  return neg ? -(long long)n : (long long)n;
}

// The leading decimal number of the text; nothing when there is none or it
// is not finite.
std::optional<double> LeadingNumber(std::string_view s) {
  s = SkipBlanks(s);
  bool neg = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  // This test keeps from_chars from accepting "inf", "nan" or a second sign; ".5" is still
  // allowed.
  if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.')) return std::nullopt;
  double d = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::general);
  if (r.ec != std::errc() || !std::isfinite(d)) return std::nullopt;
  return neg ? -d : d;
}

// Both bounds are inclusive, and a bound that the key does not have is not tested.
bool InRange(const profile::KeySpec& s, double v) {
  if (s.hasMin && v < s.minValue) return false;
  if (s.hasMax && v > s.maxValue) return false;
  return true;
}

// Tells an empty value from a bad one: empty leaves the setting alone, unless an integer key names
// a constant for it, while an unreadable or out-of-range number restores the initial value.
void ApplyValue(const profile::Binding& b, std::string_view value) {
  using profile::ValueType;
  const profile::KeySpec& s = b.spec;
  switch (s.type) {
    case ValueType::Int:
    case ValueType::Short: {
      if (value.empty()) {
        if (s.emptySetsConstant) profile::SetInt(b, s.emptyConstant);
        return;
      }
      std::optional<long long> n = LeadingInteger(value);
      if (!n) {
        profile::SetInt(b, b.initialInt);
        return;
      }
      if (s.type == ValueType::Short) {
        // No range test applies to this type: -1 is passed on as 65535 and 70000 as 4464.
        profile::SetInt(b, int(*n & 0xFFFF));  // the low 16 bits
        return;
      }
      // The int limits are tested before the cast below, which could otherwise change the number.
      if (*n < INT_MIN || *n > INT_MAX || !InRange(s, double(*n))) {
        profile::SetInt(b, b.initialInt);
        return;
      }
      profile::SetInt(b, int(*n));
      return;
    }
    case ValueType::Double: {
      if (value.empty()) return;
      std::optional<double> d = LeadingNumber(value);
      profile::SetDouble(b, d && InRange(s, *d) ? *d : b.initialDouble);
      return;
    }
    case ValueType::Text:
      if (value.empty()) return;
      profile::SetText(b, cp932::FromBytes(value));
      return;
  }
}

void AppendLine(std::string& out, const char* text) {
  out += text;
  out += "\r\n";
}

}  // namespace

// ApplyLine and Render work through the bindings, so the keys are registered before either can
// run.
CProfileFile::CProfileFile() { RegisterAppProfileKeys(); }

CProfileFile::CProfileFile(const CString& path) {
  RegisterAppProfileKeys();
  Load(path);
}

void CProfileFile::ApplyLine(std::string_view line) {
  RegisterAppProfileKeys();
  // Load reads in binary mode and splits at LF, so the CR of a CR LF ending is still there.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // The columns are fixed: three for the key, one separator, then the value. " 16 2" sets key 16
  // to "2"; a line with an unknown key is ignored.
  int key = numtext::Atoi(line.substr(0, 3));
  const profile::Binding* b = profile::Find(key);
  if (!b) return;
  // The length test keeps substr from throwing on a short line; a key with nothing after the
  // separator counts as an empty value.
  ApplyValue(*b, line.size() > 4 ? line.substr(4) : std::string_view());
}

bool CProfileFile::Load(const CString& path) {
  // Set even if the file cannot be opened, so a later Save can create it.
  m_path = path;
  m_error.Empty();
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return false;
  profile::Bindings();  // initial values are taken before anything is read
  std::string line;
  while (std::getline(in, line)) ApplyLine(line);
  return true;
}

bool CProfileFile::Load(const CString& userPath, const CString& shippedDefaultPath) {
  std::error_code ec;
  // An error during the check counts as no user file, and the shipped one is read.
  bool userHasOne = std::filesystem::exists(std::filesystem::path(userPath.str()), ec);
  bool read = Load(userHasOne ? userPath : shippedDefaultPath);
  // The inner Load may have remembered the shipped file; without this line Save would write there
  // instead of to the user's file.
  m_path = userPath;
  return read;
}

std::string CProfileFile::Render(std::vector<int>* unencodable) {
  RegisterAppProfileKeys();
  std::string out;
  CString line;
  for (const profile::Binding& b : profile::Bindings()) {
    switch (b.spec.type) {
      case profile::ValueType::Int:
      case profile::ValueType::Short:
        // Padding the key to three places puts the value where ApplyLine expects it: key 5 with
        // value 1 gives "  5 1".
        line.Format("%3d %d", b.spec.key, profile::GetInt(b));
        AppendLine(out, line);
        break;
      case profile::ValueType::Double:
        line.Format("%3d %f", b.spec.key, profile::GetDouble(b));
        AppendLine(out, line);
        break;
      case profile::ValueType::Text: {
        std::string bytes;
        if (!cp932::Encode(profile::GetText(b).view(), bytes)) {
          // Drops whatever was encoded before the failure. The line is written with an empty
          // value, the key is reported and the other settings are still rendered.
          bytes.clear();
          if (unencodable) unencodable->push_back(b.spec.key);
        }
        line.Format("%3d ", b.spec.key);
        out += line.str();
        out += bytes;
        out += "\r\n";
        break;
      }
    }
  }
  return out;
}

bool CProfileFile::Save() {
  m_error.Empty();
  if (m_path.IsEmpty()) {
    m_error = "設定ファイルの保存先がありません";
    return false;
  }
  std::vector<int> bad;
  std::string bytes = Render(&bad);
  // The user's settings folder may not exist yet.
  const std::filesystem::path target(m_path.str());
  std::error_code ec;
  // The error code is not looked at; if the folder is still missing, the write below fails and
  // reports it.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  FileReplaceFailure failure;
  if (!WriteFileReplacing(m_path, bytes, nullptr, &failure)) {
    m_error.Format("%s の保存に失敗しました (%s: %s)", m_path, failure.step, std::strerror(failure.err));
    return false;
  }
  // The file has already been written here. False tells the caller that the listed keys, for
  // example "12, 40", were saved empty.
  if (!bad.empty()) {
    CString keys;
    for (int k : bad) keys.AppendFormat(keys.IsEmpty() ? "%d" : ", %d", k);
    m_error.Format("%s: 保存できない文字を含む設定を空にしました (キー %s)", m_path, keys);
    return false;
  }
  return true;
}

CString CProfileFile::UserProfilePath() { return UserSettingsFolder() + "/" + kFileName; }

CString CProfileFile::ShippedDefaultPath(const CString& dataFolder) {
  CString f = dataFolder;
  // Adds the separator only where it is missing; an empty folder gives the bare file name,
  // relative to the current directory.
  if (!f.IsEmpty() && f[f.GetLength() - 1] != '/') f += '/';
  return f + kFileName;
}
