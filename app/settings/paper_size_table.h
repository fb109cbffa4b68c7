#pragma once
// The program-wide table of paper sizes.  The row index is the paper size of
// the settings profile (key 10) and of the paper dialog's size combo; import
// and export code look sizes up in it.  Names keep their blanks: they align
// in the combo box.

struct PaperSizeRow {
  const char* name;
  double width;   // mm
  double height;  // mm
};

constexpr int kPaperSizeCount = 14;
constexpr int kPaperSizeOther = 13;  // "その他": a size of the user's own

extern const PaperSizeRow PaperSizeTable[kPaperSizeCount];

// Row of the given size (either orientation, 0.5 mm tolerance) among the
// named sizes 0-12; kPaperSizeOther when none matches.
int FindPaperSize(double width, double height);
