/*
 * Holds the paper sizes in millimetres, long side first, and finds a row by a linear scan that
 * returns the first match.
 */
#include "app/settings/paper_size_table.h"

#include <cmath>

const PaperSizeRow PaperSizeTable[kPaperSizeCount] = {
    {"Ａ０  1189 X 841", 1189, 841},
    {"Ａ１   841 X 594", 841, 594},
    {"Ａ２   594 X 420", 594, 420},
    {"Ａ３   420 X 297", 420, 297},
    {"Ａ４   297 X 210", 297, 210},
    {"JIS Ｂ１  1030 X 728", 1030, 728},
    {"JIS Ｂ２   728 X 515", 728, 515},
    {"JIS Ｂ３   515 X 364", 515, 364},
    {"JIS Ｂ４   364 X 257", 364, 257},
    {"ISO Ｂ１  1000 X 707", 1000, 707},
    {"ISO Ｂ２   707 X 500", 707, 500},
    {"ISO Ｂ３   500 X 353", 500, 353},
    {"ISO Ｂ４   353 X 250", 353, 250},
    {"その他", 600, 400},
};

// Both sides must fit in the same orientation: 210.3 × 297 matches row 4 with its sides swapped,
// while 211 × 297 is 1 mm off and gives 13. The last row's 600 × 400 is not compared.
int FindPaperSize(double width, double height) {
  auto near = [](double a, double b) { return std::fabs(a - b) <= 0.5; };
  for (int i = 0; i < kPaperSizeOther; ++i) {
    const PaperSizeRow& r = PaperSizeTable[i];
    if ((near(width, r.width) && near(height, r.height)) || (near(width, r.height) && near(height, r.width)))
      return i;
  }
  return kPaperSizeOther;
}
