#pragma once
// The text field of the table file's "Tx" records (tablefile.h), written by
// command 145 and read back by the workbook converter ranvex: inside the
// quotes a quote is doubled, a backslash is written "\\" and a line break
// (CR LF, LF or CR) "\n", so that every record stays on one line.  Standard
// C++ only: ranvex includes it too.
#include <string>
#include <string_view>

// The text field's escaped form (without the quotes).
inline std::string EscapeTableText(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"')
      out += "\"\"";
    else if (c == '\\')
      out += "\\\\";
    else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\\n";
      ++i;
    } else if (c == '\n' || c == '\r')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// The text of an escaped field (without the quotes).
inline std::string UnescapeTableText(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c == '"' && i + 1 < field.size() && field[i + 1] == '"') {
      out += '"';
      ++i;
    } else if (c == '\\' && i + 1 < field.size()) {
      const char n = field[++i];
      out += n == 'n' ? '\n' : n;
    } else {
      out += c;
    }
  }
  return out;
}
