/*
 * Parses coordinate text into points without regard to the program's locale. ReadCoordinateText
 * cuts the text into lines, ScanCoordinatePair takes up to two numbers from each, and ScanNumber
 * converts them. The count of numbers decides whether a line is skipped, borrows the earlier y or
 * gives a whole point.
 */
#include "commands/map/coordfile.h"

#include <charconv>
#include <cmath>

namespace {

// The same six characters isspace accepts in the C locale.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

void SkipBlanks(std::string_view s, size_t& i) {
  while (i < s.size() && IsBlank(s[i])) ++i;
}

// One floating-point number at s[i] (after blanks), with an optional sign,
// as the C library's scanf reads it; advances i past it.
bool ScanNumber(std::string_view s, size_t& i, double& value) {
  SkipBlanks(s, i);
  size_t start = i;
  bool negative = false;
  if (start < s.size() && (s[start] == '+' || s[start] == '-')) {
    negative = s[start] == '-';
    ++start;
  }
  // from_chars takes no sign of its own beyond '-': read the magnitude.
  if (start < s.size() && (s[start] == '+' || s[start] == '-')) return false;
  double v = 0.0;
  const char* first = s.data() + start;
  const char* last = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
  if (ptr == first) return false;
  // from_chars leaves v untouched when a number overflows, so without this "1e999" would be read
  // as 0.
  if (ec == std::errc::result_out_of_range) v = HUGE_VAL;  // refused as not finite
  else if (ec != std::errc()) return false;
  value = negative ? -v : v;
  i = size_t(ptr - s.data());
  return true;
}

}  // namespace

// "12.5 ,3" gives 2, "12.5;3" gives 1 and "X,Y" gives 0. Text after the second number is not
// looked at, and y is not written when the result is below 2.
int ScanCoordinatePair(std::string_view line, double& x, double& y) {
  size_t i = 0;
  if (!ScanNumber(line, i, x)) return 0;
  SkipBlanks(line, i);
  if (i >= line.size() || line[i] != ',') return 1;
  ++i;
  if (!ScanNumber(line, i, y)) return 1;
  return 2;
}

bool ReadCoordinateText(std::string_view text, std::vector<CDPoint>& points, CoordFileError& error,
                        std::vector<int>* lines) {
  points.clear();
  if (lines) lines->clear();
  error = CoordFileError{};
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  auto fail = [&](CoordFileError::Kind kind, int line) {
    points.clear();
    if (lines) lines->clear();
    error.kind = kind;
    error.line = line;
    return false;
  };
  // These live outside the loop so that y carries over: "10,5" followed by "12" gives (10, 5) and
  // (12, 5).
  double x = 0.0, y = 0.0;
  int lineNo = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // After a last line without a newline this lies past the end and the loop stops. A final
    // newline makes it equal to the size, so no extra blank line is seen.
    pos = end + 1;
    ++lineNo;
    size_t first = 0;
    SkipBlanks(line, first);
    if (first == line.size()) return fail(CoordFileError::BlankLine, lineNo);
    double nx = 0.0, ny = 0.0;
    const int n = ScanCoordinatePair(line, nx, ny);
    if (n == 0) continue;  // no number on the line: a header or a note
    if (!std::isfinite(nx) || (n == 2 && !std::isfinite(ny))) return fail(CoordFileError::NotFinite, lineNo);
    if (n == 1 && points.empty()) return fail(CoordFileError::NoFirstY, lineNo);
    x = nx;
    if (n == 2) y = ny;
    points.emplace_back(x, y);
    if (lines) lines->push_back(lineNo);
  }
  if (points.size() < 2) return fail(CoordFileError::TooFewPoints, 0);
  return true;
}
