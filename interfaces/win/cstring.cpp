/*
 * Formatting, searching, slicing and in-place editing for a string class that keeps its text in
 * one std::string, m_s. Positions and counts are bytes of that string. Slicing methods return new
 * strings, while editing methods change m_s and return either a count, the new length or *this for
 * chaining. Out-of-range positions are mostly clamped, and null text arguments mostly act as empty
 * strings. Formatting runs under a C locale set for the calling thread and restored afterwards.
 */
#include "interfaces/win/cstring.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace {

// A C locale for number formatting: Qt switches the process locale to the
// user's at start, and printf would then write "1,5".
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
  return loc;
}

// Tests six ASCII characters whatever the locale; bytes of multi-byte UTF-8 characters never
// match, so trimming cannot cut one in half.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

void CString::FormatV(const char* fmt, va_list ap) {
  if (!fmt) { m_s.clear(); return; }
  locale_t old = uselocale(CLocale());
  va_list ap2;
  // The first vsnprintf uses up ap, so a second pass needs its own copy.
  va_copy(ap2, ap);
  char buf[256];
  int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  if (n < 0) {
    // A formatting error leaves the string empty.
    m_s.clear();
  } else if (size_t(n) < sizeof buf) {
    m_s.assign(buf, size_t(n));
  } else {
    // n excludes the terminator: 255 bytes still fit buf, 256 come here and need 257. Formatting
    // into a separate string keeps m_s intact while arguments may still point into it.
    std::string out(size_t(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, ap2);
    out.resize(size_t(n));
    m_s = std::move(out);
  }
  va_end(ap2);
  uselocale(old);
}

void CString::FormatRaw(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  FormatV(fmt, ap);
  va_end(ap);
}

int CString::Compare(const char* s) const { return std::strcmp(m_s.c_str(), s ? s : ""); }

int CString::CompareNoCase(const char* s) const { return strcasecmp(m_s.c_str(), s ? s : ""); }

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  // substr throws when its start lies past the end; a count that is too large is merely clipped.
  if (first >= GetLength()) return CString();
  return CString(m_s.substr(size_t(first), size_t(count)));
}

CString CString::Left(int count) const {
  if (count <= 0) return CString();
  return CString(m_s.substr(0, size_t(count)));
}

CString CString::Right(int count) const {
  if (count <= 0) return CString();
  // Without this, the subtraction below would wrap around for a count above the length.
  if (count >= GetLength()) return *this;
  return CString(m_s.substr(m_s.size() - size_t(count)));
}

CString CString::SpanIncluding(const char* set) const {
  // With no byte outside the set, n is npos and substr returns the whole text. An empty set gives
  // an empty result.
  size_t n = m_s.find_first_not_of(set ? set : "");
  return CString(m_s.substr(0, n));
}

CString CString::SpanExcluding(const char* set) const {
  size_t n = m_s.find_first_of(set ? set : "");
  return CString(m_s.substr(0, n));
}

// start is the cursor between calls. Runs of delimiters are skipped, so no empty token is
// returned: "a,,b" with "," gives "a" (start 2), then "b" (start 4), then an empty string with
// start -1. The last token itself does not set -1; only the call after it does.
CString CString::Tokenize(const char* delims, int& start) const {
  if (start < 0 || start >= GetLength()) { start = -1; return CString(); }
  std::string d = delims ? delims : "";
  size_t b = m_s.find_first_not_of(d, size_t(start));
  if (b == std::string::npos) { start = -1; return CString(); }
  size_t e = m_s.find_first_of(d, b);
  if (e == std::string::npos) e = m_s.size();
  start = int(e < m_s.size() ? e + 1 : e);
  return CString(m_s.substr(b, e - b));
}

int CString::Find(char c, int start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  size_t p = m_s.find(c, size_t(start));
  return p == std::string::npos ? -1 : int(p);
}

int CString::Find(const char* sub, int start) const {
  if (!sub) return -1;
  if (start < 0) start = 0;
  // start may equal the length here, unlike in the search for a single character, so an empty sub
  // is found at the end.
  if (start > GetLength()) return -1;
  size_t p = m_s.find(sub, size_t(start));
  return p == std::string::npos ? -1 : int(p);
}

int CString::ReverseFind(char c) const {
  size_t p = m_s.rfind(c);
  return p == std::string::npos ? -1 : int(p);
}

int CString::FindOneOf(const char* set) const {
  size_t p = m_s.find_first_of(set ? set : "");
  return p == std::string::npos ? -1 : int(p);
}

int CString::Replace(const char* from, const char* to) {
  // An empty pattern would match at every position and the loop would never end.
  if (!from || !*from) return 0;
  // Copies, because from or to may point into m_s, which the loop rewrites.
  std::string f(from), t(to ? to : "");
  int n = 0;
  size_t pos = 0;
  while ((pos = m_s.find(f, pos)) != std::string::npos) {
    m_s.replace(pos, f.size(), t);
    // Continues after the inserted text, so replacing "a" by "aa" in "aaa" stops after 3
    // replacements.
    pos += t.size();
    ++n;
  }
  return n;
}

int CString::Replace(char from, char to) {
  int n = 0;
  for (char& c : m_s)
    if (c == from) { c = to; ++n; }
  return n;
}

int CString::Remove(char c) {
  size_t before = m_s.size();
  m_s.erase(std::remove(m_s.begin(), m_s.end(), c), m_s.end());
  return int(before - m_s.size());
}

int CString::Insert(int index, const char* s) {
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  m_s.insert(size_t(index), s ? s : "");
  return GetLength();
}

int CString::Insert(int index, char c) {
  char s[2] = {c, 0};
  return Insert(index, s);
}

int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) m_s.erase(size_t(index), size_t(count));
  return GetLength();
}

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_s.size() && IsSpace(m_s[i])) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  size_t n = m_s.size();
  while (n > 0 && IsSpace(m_s[n - 1])) --n;
  m_s.resize(n);
  return *this;
}

// Trimming the right end first leaves fewer bytes for TrimLeft to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft(const char* set) {
  size_t i = m_s.find_first_not_of(set ? set : "");
  // npos means that every byte is in the set, or the string is empty: nothing remains.
  m_s.erase(0, i == std::string::npos ? m_s.size() : i);
  return *this;
}

CString& CString::TrimRight(const char* set) {
  size_t i = m_s.find_last_not_of(set ? set : "");
  m_s.resize(i == std::string::npos ? 0 : i + 1);
  return *this;
}

CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }

CString& CString::TrimLeft(char c) { char s[2] = {c, 0}; return TrimLeft(s); }
CString& CString::TrimRight(char c) { char s[2] = {c, 0}; return TrimRight(s); }

// Changes ASCII letters only, leaving the bytes of multi-byte UTF-8 characters alone.
CString& CString::MakeUpper() {
  for (char& c : m_s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : m_s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_s.begin(), m_s.end());
  return *this;
}
