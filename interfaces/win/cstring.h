#pragma once
// CString: the program's text type.  UTF-8 inside; CP932 only at file
// boundaries (see cp932.h).  Indexes and lengths are byte positions of the
// UTF-8 text; rules that count CP932 bytes use Cp932Length().
#include <cstdarg>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

class CString {
 public:
  CString() = default;
  CString(const char* s) : m_s(s ? s : "") {}
  CString(const char* s, int n) : m_s(s ? std::string(s, n > 0 ? size_t(n) : 0) : std::string()) {}
  CString(std::string s) : m_s(std::move(s)) {}
  CString(std::string_view s) : m_s(s) {}
  CString(char c, int repeat = 1) : m_s(repeat > 0 ? size_t(repeat) : 0, c) {}

  // Access
  int GetLength() const { return int(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  char GetAt(int i) const { return (i >= 0 && i < GetLength()) ? m_s[size_t(i)] : '\0'; }
  void SetAt(int i, char c) { if (i >= 0 && i < GetLength()) m_s[size_t(i)] = c; }
  char operator[](int i) const { return GetAt(i); }
  const char* c_str() const { return m_s.c_str(); }
  const char* GetString() const { return m_s.c_str(); }
  operator const char*() const { return m_s.c_str(); }
  const std::string& str() const { return m_s; }
  std::string& str() { return m_s; }
  std::string_view view() const { return m_s; }

  // Assignment and concatenation
  CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
  CString& operator=(const std::string& s) { m_s = s; return *this; }
  CString& operator=(char c) { m_s.assign(1, c); return *this; }
  CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
  CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
  CString& operator+=(char c) { m_s += c; return *this; }
  // Each sum is built in the text it returns (no temporary string moved
  // into it).
  friend CString operator+(const CString& a, const CString& b) { CString r(a); r.m_s += b.m_s; return r; }
  friend CString operator+(const CString& a, const char* b) { CString r(a); if (b) r.m_s += b; return r; }
  friend CString operator+(const char* a, const CString& b) { CString r(a); r.m_s += b.m_s; return r; }
  friend CString operator+(const CString& a, char b) { CString r(a); r.m_s += b; return r; }
  friend CString operator+(char a, const CString& b) { CString r(a); r.m_s += b.m_s; return r; }

  // Comparison (byte order, as the framework compares)
  friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
  friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
  friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
  int Compare(const char* s) const;
  int CompareNoCase(const char* s) const;

  // Extraction (byte positions; out-of-range arguments are clamped)
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const char* set) const;
  CString SpanExcluding(const char* set) const;
  CString Tokenize(const char* delims, int& start) const;

  // Searching (-1 when not found)
  int Find(char c, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char c) const;
  int FindOneOf(const char* set) const;

  // Changing
  int Replace(const char* from, const char* to);
  int Replace(char from, char to);
  int Remove(char c);
  int Insert(int index, const char* s);
  int Insert(int index, char c);
  int Delete(int index, int count = 1);
  CString& TrimLeft();
  CString& TrimRight();
  CString& Trim();
  CString& TrimLeft(const char* set);
  CString& TrimRight(const char* set);
  CString& Trim(const char* set);
  CString& TrimLeft(char c);
  CString& TrimRight(char c);
  CString& MakeUpper();  // ASCII letters only
  CString& MakeLower();
  CString& MakeReverse();

  // printf-style formatting, always in the C locale.  CString arguments may
  // be passed directly for %s.
  template <typename... Args>
  void Format(const char* fmt, const Args&... args) {
    FormatRaw(fmt, Pass(args)...);
  }
  template <typename... Args>
  void AppendFormat(const char* fmt, const Args&... args) {
    CString t;
    t.FormatRaw(fmt, Pass(args)...);
    m_s += t.m_s;
  }
  template <typename... Args>
  static CString Formatted(const char* fmt, const Args&... args) {
    CString t;
    t.FormatRaw(fmt, Pass(args)...);
    return t;
  }
  void FormatV(const char* fmt, va_list ap);

 private:
  void FormatRaw(const char* fmt, ...);
  template <typename T>
  static decltype(auto) Pass(const T& v) {
    if constexpr (std::is_same_v<T, CString>) return v.c_str();
    else if constexpr (std::is_same_v<T, std::string>) return v.c_str();
    else return (v);
  }
  std::string m_s;
};

// Hash support so CString can key unordered containers.
template <>
struct std::hash<CString> {
  size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
