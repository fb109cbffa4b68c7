/*
 * Loads a comma-separated grid file: a header with node counts, steps and origin, then one line of
 * values per grid row. Lines are stripped of their ends, split into fields and converted, and the
 * rows are turned over at the end so that the index grows with y.
 */
#include "grid_reader.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace tessmar_test {

std::vector<std::string> SplitFields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  for (;;) {
    const auto at = line.find(separator, start);
    // "a,,b" gives "a", "" and "b", and an empty line one empty field. After the last separator
    // the count is huge, and substr cuts it to the rest of the line.
    fields.push_back(line.substr(start, at - start));
    if (at == std::string::npos) return fields;
    start = at + 1;
  }
}

namespace {

bool ReadLine(std::ifstream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Text read as a number the way the C library reads it (no number reads as 0).
double ToNumber(const std::string& s) { return std::strtod(s.c_str(), nullptr); }
int ToInt(const std::string& s) { return static_cast<int>(std::strtol(s.c_str(), nullptr, 10)); }

}  // namespace

void LoadGridValues(ContourGrid& grid, std::string path) {
  if (!path.empty() && path.front() == '"') path.erase(0, 1);
  if (!path.empty() && path.back() == '"') path.pop_back();
  std::ifstream in(path, std::ios::binary);
  if (!in) return;

  // Decided before the limits are overwritten; a range the caller has set is kept, while the
  // default 0 to 0 counts as invalid.
  const bool range_valid = grid.IsMinMaxValid();
  if (!range_valid) {
    // The first value read replaces both limits. If no rows remain, these limits stay, and
    // IsMinMaxValid rejects them.
    grid.vmin = 9e32;
    grid.vmax = -9e32;
  }
  std::string line;
  if (ReadLine(in, line)) {
    const std::vector<std::string> head = SplitFields(line, ',');
    if (head.size() >= 6) {
      grid.nx = ToInt(head[0]);
      grid.ny = ToInt(head[1]);
      grid.xstep = ToNumber(head[2]);
      grid.ystep = ToNumber(head[3]);
      grid.xorigin = ToNumber(head[4]);
      grid.yorigin = ToNumber(head[5]);
      while (ReadLine(in, line)) {
        const std::vector<std::string> fields = SplitFields(line, ',');
        // A blank line counts as one field, so with nx 126 it clears the grid too.
        if (static_cast<int>(fields.size()) != grid.nx) {
          grid.rows.clear();
          break;
        }
        std::vector<double> row;
        for (const std::string& f : fields) row.push_back(ToNumber(f));
        grid.rows.push_back(std::move(row));
      }
    }
  }
  if (!range_valid) {
    for (const auto& row : grid.rows)
      for (double v : row) {
        grid.vmin = std::min(grid.vmin, v);
        grid.vmax = std::max(grid.vmax, v);
      }
  }
  // The file's last line becomes rows[0], the row at yorigin.
  std::reverse(grid.rows.begin(), grid.rows.end());
}

}  // namespace tessmar_test
