// The table file of command 145 as ranvex reads it, and the grid of cells
// it makes (the workbook itself is libxlsxwriter's).
#include <string>

#include "fuzz/fuzz_targets.h"
#include "tools/ranvex/ranvex.h"

int fuzz::TableFile(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ranvex::Table table;
  int badLine = -1;
  if (!ranvex::ReadTable(bytes, table, badLine)) {
    Check(badLine >= 0, "a refused table names no line");
    Check(table.lines.empty() && table.texts.empty(), "a refused table kept records");
    return 0;
  }
  ranvex::Grid grid;
  if (!ranvex::BuildGrid(table, grid)) return 0;  // too large for a worksheet: refused as such
  // Rows and columns come from the records' positions alone: at most two a
  // record, within what a worksheet holds, every cell and text inside.
  const size_t records = table.lines.size() + table.texts.size();
  Check(grid.xs.size() <= 2 * records && grid.ys.size() <= 2 * records, "the grid has more sides than its records");
  Check(grid.cols >= 1 && grid.rows >= 1 && grid.cols <= ranvex::kMostColumns && grid.rows <= ranvex::kMostRows,
        "a grid beyond a worksheet was accepted");
  Check(grid.cells.size() <= ranvex::kMostCells, "more cells than a worksheet of the limit holds");
  size_t texts = 0;
  for (const auto& [place, cell] : grid.cells) {
    Check(place.first >= 0 && place.first < grid.rows && place.second >= 0 && place.second < grid.cols,
          "a cell outside the grid");
    texts += cell.texts.size();
  }
  Check(texts == table.texts.size(), "a text went into no cell or into two");
  return 0;
}
