#pragma once
// Reading DXF as a stream of group-code/value pairs: ASCII DXF (a code line
// and a value line, LF or CR LF) and binary DXF (the sentinel "AutoCAD
// Binary DXF", then codes of two bytes, or of one byte with 255 as the
// escape to two in the older form, and values in the binary form of their
// code's type) behind the same interface.  The bytes come from memory or
// from a file read through one reused window; the file is never copied
// whole.
//
// Every value is checked against its code's type as it is read: a code that
// is not a number, a number that is not one, a binary value of unknown
// length, a line longer than a window or data that end inside a pair throw
// PairError with the line (ASCII) or byte offset (binary) where it happened.
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dxf {

// A file that cannot be read as DXF; `where` is the line (ASCII, from 1) or
// the byte offset (binary) of the fault.
class PairError : public std::runtime_error {
 public:
  PairError(const std::string& reason, long long where, bool binary)
      : std::runtime_error(reason), m_where(where), m_binary(binary) {}
  long long Where() const { return m_where; }
  bool Binary() const { return m_binary; }

 private:
  long long m_where;
  bool m_binary;
};

// What a group code's value is.
enum class ValueKind { kText, kReal, kInteger, kBool, kBytes };
ValueKind KindOfCode(int code);

// The 22 bytes that open a binary DXF file.
inline constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

class PairReader {
 public:
  // Over bytes that outlive the reader.
  explicit PairReader(std::string_view bytes);
  // Over an open file (not closed here), read through a window of
  // `window` bytes.
  explicit PairReader(std::FILE* file, size_t window = size_t(1) << 18);
  PairReader(const PairReader&) = delete;
  PairReader& operator=(const PairReader&) = delete;

  // The next pair; false at the end of the data.  Throws PairError.
  bool Next();
  // The pair read last is read again by the next Next().
  void Unread() { m_unread = true; }

  int Code() const { return m_code; }
  // The value's bytes: text as it stands (ASCII: the line without its line
  // break), empty for numbers of a binary file.  Valid until the next Next.
  std::string_view Text() const { return m_text; }
  // The value of a number code (real or integer kinds); 0 for texts.
  double Real() const { return m_real; }
  long long Integer() const { return m_integer; }

  bool IsBinary() const { return m_binary; }
  // Where the current pair starts: its code's line (ASCII) or byte offset.
  long long Where() const { return m_where; }
  [[noreturn]] void Fail(const std::string& reason) const;

 private:
  bool NextAscii();
  bool QuickAscii();
  bool NextBinary();
  // Makes at least n bytes available at m_pos (fewer at the end of the
  // data); the number available.
  size_t Need(size_t n);
  // The next line, without its line break; false at the end of the data.
  bool Line(std::string_view& out);
  void ParseNumber(std::string_view text);

  std::FILE* m_file = nullptr;
  std::string m_window;  // the file's bytes from m_base on
  std::string_view m_data;
  size_t m_pos = 0;
  size_t m_limit = 0;  // the window's size; a line may not be longer
  long long m_base = 0;  // file offset of m_data[0]
  bool m_eof = false;
  bool m_binary = false;
  bool m_shortCodes = false;  // binary with one-byte codes
  bool m_unread = false;
  long long m_lines = 0;
  long long m_where = 0;
  int m_code = 0;
  std::string_view m_text;
  double m_real = 0.0;
  long long m_integer = 0;
};

}  // namespace dxf
