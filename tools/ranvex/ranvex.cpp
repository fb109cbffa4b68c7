// ranvex: turns a table file (the lines and texts of a drawing, see
// programcommands/tablefile.h) into an .xlsx workbook.
//
//   ranvex <table file> <workbook.xlsx>
//
// Exit code 0: the workbook was written.  1: wrong command line; 2: the
// table file cannot be read or holds a record that is not understood (the
// line is named); 3: the workbook could not be written.  Nothing is left
// at the workbook's path unless it was written whole (a temporary file
// beside it is renamed over it at the end).
//
// Layout: the horizontal and vertical lines become the borders of a grid of
// cells (their positions give the columns and rows, sized like the paper);
// each text goes into the cell under the middle of its box, with its font,
// size and colour.  Slanted lines give no border and no position.  A table
// whose grid a worksheet cannot hold is refused (exit code 2).
#include "tools/ranvex/ranvex.h"

#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "programcommands/tabletext.h"
#include "xlsxwriter.h"

namespace ranvex {
namespace {

bool ToUtf8(const std::string& in, std::string& out) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == iconv_t(-1)) return false;
  out.assign(in.size() * 3 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (r == size_t(-1)) return false;
  out.resize(out.size() - dstLeft);
  return true;
}

bool Number(std::string_view s, double& v) {
  if (s.empty()) return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

bool Integer(std::string_view s, int& v) {
  if (s.empty()) return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool Colour(std::string_view s, unsigned& rgb) {
  if (s.size() != 8) return false;
  unsigned v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  rgb = v & 0xFFFFFF;
  return true;
}

std::vector<std::string_view> Split(std::string_view s) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    const size_t comma = s.find(',', start);
    out.push_back(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

bool ParseLine(std::string_view line, std::vector<LineRec>& lines, std::vector<TextRec>& texts) {
  if (line.substr(0, 3) == "Ln,") {
    const auto f = Split(line);
    LineRec r{};
    if (f.size() != 8 || !Number(f[1], r.x1) || !Number(f[2], r.y1) || !Number(f[3], r.x2) ||
        !Number(f[4], r.y2) || !Integer(f[5], r.width) || !Colour(f[6], r.color) || !Integer(f[7], r.pattern))
      return false;
    lines.push_back(r);
    return true;
  }
  if (line.substr(0, 3) == "Tx,") {
    // The text is the quoted last field; the font (before it) may hold anything but a quote.
    const size_t quote = line.find('"');
    if (quote == std::string_view::npos || quote == 0 || line[quote - 1] != ',' || line.size() < quote + 2 ||
        line.back() != '"')
      return false;
    const std::string_view head = line.substr(0, quote - 1);
    const std::string_view body = line.substr(quote + 1, line.size() - quote - 2);
    const auto f = Split(head);
    if (f.size() < 9) return false;
    TextRec r{};
    const size_t n = f.size();
    if (!Number(f[1], r.x1) || !Number(f[2], r.y1) || !Number(f[3], r.x2) || !Number(f[4], r.y2) ||
        !Number(f[n - 3], r.height) || !Number(f[n - 2], r.width) || !Colour(f[n - 1], r.color))
      return false;
    // A font name with commas in it: the fields between.
    for (size_t i = 5; i < n - 3; ++i) {
      if (i > 5) r.font += ',';
      r.font += f[i];
    }
    r.text = UnescapeTableText(body);
    texts.push_back(r);
    return true;
  }
  return false;
}

// Sorted positions, those closer than eps merged.
std::vector<double> Positions(std::vector<double> v, double eps) {
  std::sort(v.begin(), v.end());
  std::vector<double> out;
  for (double x : v)
    if (out.empty() || x - out.back() > eps) out.push_back(x);
  return out;
}

// Index of the first position within eps of v, or -1; `pos` is sorted
// ascending, or descending when `down`.
int IndexOf(const std::vector<double>& pos, double v, double eps, bool down = false) {
  const auto at = down ? std::lower_bound(pos.begin(), pos.end(), v + eps, std::greater<>())
                       : std::lower_bound(pos.begin(), pos.end(), v - eps);
  if (at == pos.end() || std::fabs(*at - v) > eps) return -1;
  return int(at - pos.begin());
}

uint8_t BorderStyle(int width, int pattern) {
  const bool heavy = width >= 2;
  switch (pattern) {
    case 0: return width >= 3 ? LXW_BORDER_THICK : heavy ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
    case 1: return heavy ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case 2: return LXW_BORDER_DOTTED;
    case 3: return heavy ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case 4: return heavy ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    default: return heavy ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
  }
}

constexpr double kEps = 0.05;           // mm: positions closer than this are one
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kMmPerCharacter = 1.9;  // a column width unit on the paper

}  // namespace

bool ReadTable(const std::string& cp932, Table& table, int& badLine) {
  table = Table();
  badLine = 0;
  std::string utf8;
  if (!ToUtf8(cp932, utf8)) return false;
  std::istringstream rows(utf8);
  std::string line;
  int number = 0;
  while (std::getline(rows, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (!ParseLine(line, table.lines, table.texts)) {
      badLine = number;
      table = Table();
      return false;
    }
  }
  return true;
}

bool Horizontal(const LineRec& l) { return std::fabs(l.y1 - l.y2) <= kEps; }
bool Vertical(const LineRec& l) { return !Horizontal(l) && std::fabs(l.x1 - l.x2) <= kEps; }

bool BuildGrid(const Table& table, Grid& grid) {
  grid = Grid();
  // Grid positions from the horizontal and vertical lines (texts alone
  // give their boxes).
  std::vector<double> xs, ys;
  for (const LineRec& l : table.lines) {
    if (!Horizontal(l) && !Vertical(l)) continue;
    xs.push_back(l.x1);
    xs.push_back(l.x2);
    ys.push_back(l.y1);
    ys.push_back(l.y2);
  }
  if (xs.empty())
    for (const TextRec& t : table.texts) {
      xs.push_back(t.x1);
      xs.push_back(t.x2);
      ys.push_back(t.y1);
      ys.push_back(t.y2);
    }
  grid.xs = Positions(xs, kEps);
  std::vector<double> up = Positions(ys, kEps);
  grid.ys.assign(up.rbegin(), up.rend());  // rows from the top down
  grid.cols = std::max(1, int(grid.xs.size()) - 1);
  grid.rows = std::max(1, int(grid.ys.size()) - 1);
  if (grid.cols > kMostColumns || grid.rows > kMostRows) return false;

  // Every border drawn into every cell it runs along; a table that would
  // touch more cells than a workbook of kMostCells holds is refused.
  size_t touched = 0;
  auto at = [&](int r, int c) -> Cell* {
    if (++touched > 4 * kMostCells || grid.cells.size() >= kMostCells) return nullptr;
    return &grid.cells[{r, c}];
  };
  const std::vector<double>& gx = grid.xs;
  const std::vector<double>& gy = grid.ys;
  for (const LineRec& l : table.lines) {
    const Edge edge{BorderStyle(l.width, l.pattern), l.color};
    if (Horizontal(l)) {  // the edge between two rows
      const int k = IndexOf(gy, l.y1, kEps, true);
      if (k < 0) continue;
      const double a = std::min(l.x1, l.x2) - kEps, b = std::max(l.x1, l.x2) + kEps;
      // The columns whose both sides lie on the line.
      for (int c = int(std::lower_bound(gx.begin(), gx.end(), a) - gx.begin()); c + 1 < int(gx.size()); ++c) {
        if (gx[size_t(c) + 1] > b) break;
        if (k < grid.rows) {
          Cell* cell = at(k, c);
          if (!cell) return false;
          cell->top = edge;
        }
        if (k > 0) {
          Cell* cell = at(k - 1, c);
          if (!cell) return false;
          cell->bottom = edge;
        }
      }
    } else if (Vertical(l)) {  // between two columns
      const int k = IndexOf(gx, l.x1, kEps);
      if (k < 0) continue;
      const double hi = std::max(l.y1, l.y2) + kEps, lo = std::min(l.y1, l.y2) - kEps;
      // The rows whose both sides lie on the line.
      for (int r = int(std::lower_bound(gy.begin(), gy.end(), hi, std::greater<>()) - gy.begin());
           r + 1 < int(gy.size()); ++r) {
        if (gy[size_t(r) + 1] < lo) break;
        if (k < grid.cols) {
          Cell* cell = at(r, k);
          if (!cell) return false;
          cell->left = edge;
        }
        if (k > 0) {
          Cell* cell = at(r, k - 1);
          if (!cell) return false;
          cell->right = edge;
        }
      }
    }
  }
  for (const TextRec& t : table.texts) {
    Cell* cell = at(grid.RowOf((t.y1 + t.y2) / 2), grid.ColumnOf((t.x1 + t.x2) / 2));
    if (!cell) return false;
    cell->texts.push_back(&t);
  }
  return true;
}

int Grid::ColumnOf(double x) const {
  // The first column whose right side is not left of x.
  if (xs.size() < 2) return 0;
  return int(std::lower_bound(xs.begin() + 1, xs.begin() + cols, x) - (xs.begin() + 1));
}

int Grid::RowOf(double y) const {
  // The first row (from the top) whose lower side is not above y.
  if (ys.size() < 2) return 0;
  return int(std::lower_bound(ys.begin() + 1, ys.begin() + rows, y, std::greater<>()) - (ys.begin() + 1));
}

int Convert(const std::string& tablePath, const std::string& bookPath) {
  std::ifstream in(tablePath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "ranvex: cannot read %s\n", tablePath.c_str());
    return 2;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  Table table;
  int badLine = 0;
  if (!ReadTable(buffer.str(), table, badLine)) {
    if (badLine == 0) std::fprintf(stderr, "ranvex: %s is not CP932 text\n", tablePath.c_str());
    else std::fprintf(stderr, "ranvex: %s line %d: record not understood\n", tablePath.c_str(), badLine);
    return 2;
  }
  Grid grid;
  if (!BuildGrid(table, grid)) {
    std::fprintf(stderr, "ranvex: %s: the table is too large for a worksheet\n", tablePath.c_str());
    return 2;
  }
  const std::vector<double>& xs = grid.xs;
  const std::vector<double>& ys = grid.ys;
  const int cols = grid.cols, nrows = grid.rows;

  // Written beside the target, renamed over it only when complete.
  const std::string temp = bookPath + ".ranvex-" + std::to_string(::getpid()) + ".tmp";
  lxw_workbook* book = workbook_new(temp.c_str());
  if (!book) {
    std::fprintf(stderr, "ranvex: cannot create %s\n", bookPath.c_str());
    return 3;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book, "表");
  for (int c = 0; c < cols; ++c) {
    const double mm = xs.size() > 1 ? xs[size_t(c) + 1] - xs[size_t(c)] : 20.0;
    worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::max(0.5, mm / kMmPerCharacter), nullptr);
  }
  for (int r = 0; r < nrows; ++r) {
    const double mm = ys.size() > 1 ? ys[size_t(r)] - ys[size_t(r) + 1] : 8.0;
    worksheet_set_row(sheet, lxw_row_t(r), std::max(1.0, mm * kPointsPerMm), nullptr);
  }
  std::map<std::string, lxw_format*> formats;
  for (auto& [place, cell] : grid.cells) {
    const auto [r, c] = place;
    if (!cell.Used()) continue;
    std::sort(cell.texts.begin(), cell.texts.end(),
              [](const TextRec* a, const TextRec* b) { return a->y2 > b->y2; });
    std::string value;
    for (const TextRec* t : cell.texts) value += (value.empty() ? "" : "\n") + t->text;
    const TextRec* first = cell.texts.empty() ? nullptr : cell.texts.front();
    int align = LXW_ALIGN_CENTER;
    if (first && xs.size() > 1) {
      const double left = xs[size_t(c)], width = xs[size_t(c) + 1] - xs[size_t(c)];
      const double mid = ((first->x1 + first->x2) / 2 - left) / width;
      align = mid < 1.0 / 3 ? LXW_ALIGN_LEFT : mid > 2.0 / 3 ? LXW_ALIGN_RIGHT : LXW_ALIGN_CENTER;
    }
    char key[256];
    std::snprintf(key, sizeof key, "%d/%06X %d/%06X %d/%06X %d/%06X %d %s %g %06X %d", cell.top.style,
                  cell.top.color, cell.bottom.style, cell.bottom.color, cell.left.style, cell.left.color,
                  cell.right.style, cell.right.color, align, first ? first->font.c_str() : "",
                  first ? first->height : 0.0, first ? first->color : 0u, value.find('\n') != std::string::npos);
    lxw_format*& f = formats[key];
    if (!f) {
      f = workbook_add_format(book);
      format_set_top(f, cell.top.style);
      format_set_top_color(f, cell.top.color);
      format_set_bottom(f, cell.bottom.style);
      format_set_bottom_color(f, cell.bottom.color);
      format_set_left(f, cell.left.style);
      format_set_left_color(f, cell.left.color);
      format_set_right(f, cell.right.style);
      format_set_right_color(f, cell.right.color);
      format_set_align(f, uint8_t(align));
      format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
      if (first) {
        format_set_font_name(f, first->font.c_str());
        format_set_font_size(f, std::max(1.0, first->height * kPointsPerMm));
        format_set_font_color(f, first->color);
      }
      if (value.find('\n') != std::string::npos) format_set_text_wrap(f);
    }
    if (value.empty()) worksheet_write_blank(sheet, lxw_row_t(r), lxw_col_t(c), f);
    else worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), value.c_str(), f);
  }
  if (workbook_close(book) != LXW_NO_ERROR) {
    std::remove(temp.c_str());
    std::fprintf(stderr, "ranvex: cannot write %s\n", bookPath.c_str());
    return 3;
  }
  if (std::rename(temp.c_str(), bookPath.c_str()) != 0) {
    std::remove(temp.c_str());
    std::fprintf(stderr, "ranvex: cannot write %s\n", bookPath.c_str());
    return 3;
  }
  return 0;
}

}  // namespace ranvex
