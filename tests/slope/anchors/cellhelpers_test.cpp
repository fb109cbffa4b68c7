// The cell helpers of the slope dialogs' grids, as the dialogs call them; the
// same cases once more under a locale with a decimal comma.
#include <gtest/gtest.h>

#include <cmath>

#include "slope/frames/novalue.h"
#include "slope/widgets/spreadsheet.h"
#include "tests/support/comma_locale.h"

namespace {

struct Grid {
  CSpreadSheet6 ss;
  Grid(int cols, int rows) {
    ss.SetMaxCols(cols);
    ss.SetMaxRows(rows);
  }
  CSpreadSheet6* operator->() { return &ss; }
  operator CSpreadSheet6*() { return &ss; }
};

void NumbersAndEmptyCells() {
  Grid g(4, 4);
  // Doubles: the no-value empties the cell, n decimals otherwise.
  SetText(g, 1, 1, slope::NOVALUE, 3);
  EXPECT_EQ(GetTextStr(g, 1, 1), CString());
  EXPECT_EQ(GetText(g, 1, 1, slope::NOVALUE), slope::NOVALUE);
  EXPECT_EQ(GetText(g, 1, 1, 7.5), 7.5);  // the caller's default
  struct {
    double v;
    int n;
    const char* shown;
    double back;
  } const doubles[] = {{12.3456, 2, "12.35", 12.35}, {-0.5, 1, "-0.5", -0.5}, {3.0, 0, "3", 3.0},
                       {1234.5, 3, "1234.500", 1234.5}};
  for (const auto& d : doubles) {
    SetText(g, 2, 2, d.v, d.n);
    EXPECT_EQ(GetTextStr(g, 2, 2), CString(d.shown)) << d.v;
    EXPECT_EQ(GetText(g, 2, 2, slope::NOVALUE), d.back);
  }
  // Reading stops where a number ends: a thousands comma ends it, text gives 0.
  struct {
    const char* text;
    double asDouble;
    int asInt;
  } const reads[] = {{"1,234", 1.0, 1234}, {"abc", 0.0, 0}, {"2.5m", 2.5, 2}, {" -7", -7.0, -7}, {"1e3", 1000.0, 1}};
  for (const auto& r : reads) {
    SetText(g, 3, 3, CString(r.text));
    EXPECT_EQ(GetText(g, 3, 3, slope::NOVALUE), r.asDouble) << r.text;
    EXPECT_EQ(GetTextInt(g, 3, 3), r.asInt) << r.text;
  }
  // Integers: -32768 (or the caller's marker) empties the cell.
  SetText(g, 4, 4, -32768);
  EXPECT_EQ(GetTextStr(g, 4, 4), CString());
  EXPECT_EQ(GetTextInt(g, 4, 4), -32768);
  EXPECT_EQ(GetTextInt(g, 4, 4, 9), 9);
  SetText(g, 4, 4, 0, 0);
  EXPECT_EQ(GetTextStr(g, 4, 4), CString());
  SetText(g, 4, 4, 5, 0);
  EXPECT_EQ(GetTextStr(g, 4, 4), CString("5"));
  // … while SetTextAndColor writes every int, the marker too, with its colour.
  SetTextAndColor(g, 4, 3, RGB(255, 0, 0), -32768);
  EXPECT_EQ(GetTextStr(g, 4, 3), CString("-32768"));
  EXPECT_EQ(GetForeColor(g, 4, 3), RGB(255, 0, 0));
  SetTextAndColor(g, 4, 2, RGB(0, 0, 255), 0.126, 2);
  EXPECT_EQ(GetTextStr(g, 4, 2), CString("0.13"));
  // The wrapper's own reading: an empty cell is the single-precision -9e20.
  EXPECT_EQ(g->GetCellDouble(1, 1), -8.999999828524175e20);
  EXPECT_LT(g->GetCellDouble(1, 1), 0.0);
  EXPECT_NE(g->GetCellDouble(1, 1), slope::NOVALUE);
  g->SetCellText(1, 1, "2.25");
  EXPECT_EQ(g->GetCellDouble(1, 1), 2.25);
  EXPECT_EQ(g->GetCellText(1, 1), CString("2.25"));
  g->WriteCellText(1, 2, "  左");
  EXPECT_EQ(g->ReadCellText(1, 2), CString("左"));
  // A number cell: decimals and range for typing; helpers write their own text.
  SetTypeNum(g, 2, 1, 1, 0.0, 99.9);
  EXPECT_EQ(g->GetCellKind(2, 1), CGridCtrl::CELL_NUMBER);
  EXPECT_EQ(g->GetCellAlign(2, 1), 1);
  EXPECT_TRUE(g->UserEditCell(2, 1, "12.34"));
  EXPECT_EQ(GetTextStr(g, 2, 1), CString("12.3"));
  EXPECT_FALSE(g->UserEditCell(2, 1, "100"));
  EXPECT_FALSE(g->UserEditCell(2, 1, "12,5"));  // a comma is no decimal point, whatever the locale
  EXPECT_EQ(GetTextStr(g, 2, 1), CString("12.3"));
}

TEST(CellHelpers, NumbersAndEmptyCells) { NumbersAndEmptyCells(); }

class CellHelpersCommaLocale : public testsupport::CommaLocaleTest {};
TEST_F(CellHelpersCommaLocale, NumbersAndEmptyCells) { NumbersAndEmptyCells(); }

TEST(CellHelpers, LocksChecksAndChoices) {
  Grid g(3, 3);
  SetText(g, 1, 1, "keep");
  SetLock(g, 1, 1, 1);
  EXPECT_EQ(GetLock(g, 1, 1), 1);
  EXPECT_FALSE(SetCellClear(g, 1, 1));
  EXPECT_EQ(GetTextStr(g, 1, 1), CString("keep"));
  SetText(g, 2, 1, "go");
  EXPECT_TRUE(SetCellClear(g, 2, 1));
  EXPECT_EQ(GetTextStr(g, 2, 1), CString());
  // A block lock reaches every cell of the block and no other.
  SetLock(g, 2, 2, 3, 3, 1);
  EXPECT_EQ(GetLock(g, 3, 3), 1);
  EXPECT_EQ(GetLock(g, 2, 1), 0);
  EXPECT_FALSE(g->GetBlockMode());
  // Checks: "1" when on is 1, anything else "0"; a value that is no number reads 0.
  g->SetCellKind(3, 1, CGridCtrl::CELL_CHECK);
  SetValueCheck(g, 3, 1, 1);
  EXPECT_EQ(GetValueCheck(g, 3, 1), 1);
  SetValueCheck(g, 3, 1, 2);
  EXPECT_EQ(GetValueCheck(g, 3, 1), 0);
  // Choices: the index among the items, -1 for none.
  g->SetCellItems(1, 3, {"切り上げ", "四捨五入", "切り捨て"});
  EXPECT_EQ(GetValueCombo(g, 1, 3), -1);
  SetValueCombo(g, 1, 3, 1);
  EXPECT_EQ(GetTextStr(g, 1, 3), CString("四捨五入"));
  EXPECT_EQ(GetValueCombo(g, 1, 3), 1);
  SetValueCombo(g, 1, 3, 7);
  EXPECT_EQ(GetValueCombo(g, 1, 3), -1);
  // Hyphen: a centred black "－" in a text cell.
  SetHyphen(g, 2, 3);
  EXPECT_EQ(GetTextStr(g, 2, 3), CString("－"));
  EXPECT_EQ(g->GetCellAlign(2, 3), 2);
  EXPECT_EQ(GetForeColor(g, 2, 3), RGB(0, 0, 0));
  EXPECT_EQ(g->GetCellKind(2, 3), CGridCtrl::CELL_TEXT);
}

TEST(CellHelpers, ColoursDecimalsLinesAndHiddenParts) {
  Grid g(3, 4);
  SetBackColorBlock(g, 1, 2, 2, 3, RGB(200, 255, 255));
  SetForeColorBlock(g, 2, 2, 3, 2, RGB(1, 2, 3));
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 4; ++r) {
      const bool inBack = c <= 2 && r >= 2 && r <= 3, inFore = c >= 2 && r == 2;
      EXPECT_EQ(GetBackColor(g, c, r), inBack ? RGB(200, 255, 255) : CGridCtrl::kDefaultColor) << c << "," << r;
      EXPECT_EQ(GetForeColor(g, c, r), inFore ? RGB(1, 2, 3) : CGridCtrl::kDefaultColor) << c << "," << r;
    }
  EXPECT_FALSE(g->GetBlockMode());
  // The whole column's decimals.
  SetDecimal(g, 2, 3);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(g->GetCellDecimals(2, r), 3);
  EXPECT_EQ(g->GetCellDecimals(1, 1), -1);
  // Lines under a row, all removed at once.
  SetCellAnderLine(g, 2);
  for (int c = 1; c <= 3; ++c) EXPECT_TRUE(g->HasUnderLine(c, 2));
  EXPECT_FALSE(g->HasUnderLine(1, 3));
  CellLineAllDel(g);
  EXPECT_FALSE(g->HasUnderLine(2, 2));
  SetColHidden(g, 3, 1);
  SetRowHidden(g, 4, 1);
  EXPECT_TRUE(g->IsColHidden(3));
  EXPECT_TRUE(g->IsRowHidden(4));
  SetColHidden(g, 3, 0);
  EXPECT_FALSE(g->IsColHidden(3));
  // Titles by the control's numbers: row -1000 / -999, column 0 / -1000.
  SetText(g, 2, -1000, "列");
  SetText(g, 2, -999, "単位");
  SetText(g, -1000, 3, "段");
  EXPECT_EQ(g->GetText(2, 0), CString("列"));
  EXPECT_EQ(GetTextStr(g, 2, -999), CString("単位"));
  EXPECT_EQ(GetTextStr(g, 0, 3), CString("段"));
  SetTextAlign(g, 1, 1, 2.5, 2, 2);
  EXPECT_EQ(GetTextStr(g, 1, 1), CString("2.50"));
  EXPECT_EQ(g->GetCellAlign(1, 1), 2);
  SetTextAlign(g, 1, 2, -32768, 0);
  EXPECT_EQ(GetTextStr(g, 1, 2), CString());
}

TEST(CellHelpers, ActiveCellAndValidRows) {
  Grid g(3, 2);
  // MoveActiveCell: across wraps to the next row, down to the next column;
  // from the last cell both go to (1, 1).
  struct {
    int col, row;
    bool across;
    int toCol, toRow;
  } const moves[] = {{1, 1, true, 2, 1}, {3, 1, true, 1, 2}, {3, 2, true, 1, 1},
                     {1, 1, false, 1, 2}, {1, 2, false, 2, 1}, {3, 2, false, 1, 1}};
  for (const auto& m : moves) {
    g->SetActiveCell(m.col, m.row);
    MoveActiveCell(g, m.across);
    EXPECT_EQ(g->GetActiveCol(), m.toCol) << m.col << "," << m.row << (m.across ? " across" : " down");
    EXPECT_EQ(g->GetActiveRow(), m.toRow) << m.col << "," << m.row << (m.across ? " across" : " down");
  }
  g->SetActiveCellClamped(9, -5);
  EXPECT_EQ(g->GetCol(), 3);
  EXPECT_EQ(g->GetRow(), -1);
  g->FocusFirstCell();
  EXPECT_EQ(g->GetActiveCol(), 1);
  EXPECT_EQ(g->GetActiveRow(), 1);
  EXPECT_EQ(g->FocusRequests(), 1);
  g->SelectRow(2);
  int c1, r1, c2, r2;
  ASSERT_TRUE(g->GetSelectedBlock(c1, r1, c2, r2));
  EXPECT_EQ(r1, 2);
  EXPECT_EQ(r2, 2);
  EXPECT_EQ(c1, 1);
  // SearchValidRow: an empty grid gives 1; any text counts; only columns 1..n.
  EXPECT_EQ(SearchValidRow(g, 3), 1);
  Grid h(3, 5);
  SetText(h, 3, 4, "x");
  SetText(h, 1, 2, 0.0, 1);
  EXPECT_EQ(SearchValidRow(h, 3), 4);
  EXPECT_EQ(SearchValidRow(h, 2), 2);
}

}  // namespace
