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
// size and colour.  Slanted lines give no border.
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "programcommands/tabletext.h"
#include "xlsxwriter.h"

namespace {

struct LineRec {
  double x1, y1, x2, y2;
  int width;
  unsigned color;  // 0xRRGGBB
  int pattern;
};

struct TextRec {
  double x1, y1, x2, y2;
  std::string font;
  double height, width;
  unsigned color;
  std::string text;
};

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

// Index of the position nearest v (within eps), or -1.
int IndexOf(const std::vector<double>& pos, double v, double eps) {
  for (size_t i = 0; i < pos.size(); ++i)
    if (std::fabs(pos[i] - v) <= eps) return int(i);
  return -1;
}

struct Edge {
  uint8_t style = LXW_BORDER_NONE;
  unsigned color = 0;
};

struct Cell {
  Edge top, bottom, left, right;
  std::vector<const TextRec*> texts;
  bool Used() const {
    return top.style || bottom.style || left.style || right.style || !texts.empty();
  }
};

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

int Convert(const std::string& tablePath, const std::string& bookPath) {
  std::ifstream in(tablePath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "ranvex: cannot read %s\n", tablePath.c_str());
    return 2;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string utf8;
  if (!ToUtf8(buffer.str(), utf8)) {
    std::fprintf(stderr, "ranvex: %s is not CP932 text\n", tablePath.c_str());
    return 2;
  }
  std::vector<LineRec> lines;
  std::vector<TextRec> texts;
  std::istringstream rows(utf8);
  std::string line;
  int number = 0;
  while (std::getline(rows, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (!ParseLine(line, lines, texts)) {
      std::fprintf(stderr, "ranvex: %s line %d: record not understood\n", tablePath.c_str(), number);
      return 2;
    }
  }

  // Grid positions from the straight lines (texts alone give their boxes).
  std::vector<double> xs, ys;
  for (const LineRec& l : lines) {
    xs.push_back(l.x1);
    xs.push_back(l.x2);
    ys.push_back(l.y1);
    ys.push_back(l.y2);
  }
  if (lines.empty())
    for (const TextRec& t : texts) {
      xs.push_back(t.x1);
      xs.push_back(t.x2);
      ys.push_back(t.y1);
      ys.push_back(t.y2);
    }
  xs = Positions(xs, kEps);
  std::vector<double> up = Positions(ys, kEps);
  ys.assign(up.rbegin(), up.rend());  // rows from the top down
  const int cols = std::max(1, int(xs.size()) - 1);
  const int nrows = std::max(1, int(ys.size()) - 1);
  std::vector<std::vector<Cell>> grid(static_cast<size_t>(nrows), std::vector<Cell>(static_cast<size_t>(cols)));

  for (const LineRec& l : lines) {
    const Edge edge{BorderStyle(l.width, l.pattern), l.color};
    if (std::fabs(l.y1 - l.y2) <= kEps) {  // horizontal: the edge between two rows
      const int k = IndexOf(ys, l.y1, kEps);
      const double a = std::min(l.x1, l.x2) - kEps, b = std::max(l.x1, l.x2) + kEps;
      for (int c = 0; c + 1 < int(xs.size()); ++c) {
        if (xs[size_t(c)] < a || xs[size_t(c) + 1] > b) continue;
        if (k < nrows) grid[size_t(k)][size_t(c)].top = edge;
        if (k > 0) grid[size_t(k) - 1][size_t(c)].bottom = edge;
      }
    } else if (std::fabs(l.x1 - l.x2) <= kEps) {  // vertical: between two columns
      const int k = IndexOf(xs, l.x1, kEps);
      const double hi = std::max(l.y1, l.y2) + kEps, lo = std::min(l.y1, l.y2) - kEps;
      for (int r = 0; r + 1 < int(ys.size()); ++r) {
        if (ys[size_t(r)] > hi || ys[size_t(r) + 1] < lo) continue;
        if (k < cols) grid[size_t(r)][size_t(k)].left = edge;
        if (k > 0) grid[size_t(r)][size_t(k) - 1].right = edge;
      }
    }
  }
  auto column = [&](double x) {
    int c = 0;
    while (c + 1 < cols && x > xs[size_t(c) + 1]) ++c;
    return c;
  };
  auto row = [&](double y) {
    int r = 0;
    while (r + 1 < nrows && y < ys[size_t(r) + 1]) ++r;
    return r;
  };
  for (const TextRec& t : texts) {
    const double cx = (t.x1 + t.x2) / 2, cy = (t.y1 + t.y2) / 2;
    grid[size_t(row(cy))][size_t(column(cx))].texts.push_back(&t);
  }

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
  for (int r = 0; r < nrows; ++r) {
    for (int c = 0; c < cols; ++c) {
      Cell& cell = grid[size_t(r)][size_t(c)];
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ranvex <table file> <workbook.xlsx>\n");
    return 1;
  }
  return Convert(argv[1], argv[2]);
}
