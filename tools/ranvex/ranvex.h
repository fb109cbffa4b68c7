#pragma once
// The table file of command 145 read into lines and texts, the grid of
// cells they make, and the workbook written from it (ranvex.cpp; the
// program's main is main.cpp).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ranvex {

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

struct Table {
  std::vector<LineRec> lines;
  std::vector<TextRec> texts;
};

// Reads a table file's bytes (CP932).  False when they are not CP932
// (badLine 0) or a record is not understood (badLine names its line, from
// 1); the table is then empty.
bool ReadTable(const std::string& cp932, Table& table, int& badLine);

// What a worksheet holds at most.
constexpr int kMostColumns = 16384;
constexpr int kMostRows = 1048576;
constexpr size_t kMostCells = 1000000;

struct Edge {
  uint8_t style = 0;  // a border style of libxlsxwriter, 0 for none
  unsigned color = 0;
};

struct Cell {
  Edge top, bottom, left, right;
  std::vector<const TextRec*> texts;
  bool Used() const { return top.style || bottom.style || left.style || right.style || !texts.empty(); }
};

struct Grid {
  std::vector<double> xs;  // column sides, left to right
  std::vector<double> ys;  // row sides, top down
  int cols = 1, rows = 1;
  std::map<std::pair<int, int>, Cell> cells;  // (row, column) of the cells with a border or a text
  // The column and row of a point (in the first or last when outside).
  int ColumnOf(double x) const;
  int RowOf(double y) const;
};

// The grid of a table: positions from the horizontal and vertical lines
// only, their borders in the cells they run along, each text in the cell
// under the middle of its box.  The cells point into `table`.  False when
// a worksheet cannot hold the grid (more than kMostColumns columns,
// kMostRows rows or kMostCells cells).
bool BuildGrid(const Table& table, Grid& grid);

// Reads the table file and writes the workbook: the exit code of ranvex.
int Convert(const std::string& tablePath, const std::string& bookPath);

}  // namespace ranvex
