#pragma once
// CLabelSequenceGrid: the editing grid of a label sequence, as the dialogs
// that let the user choose how items are named show it (the balloon
// settings of the frame-length command, the hole numbers of the anchor
// dialogs).  It lays out the dialog's grid, fills it from the sequence and
// answers the grid's clicks and typed texts by changing the sequence.
//
//   rows 1..3   the styles: 1 numbers, 2 letters, 3 iroha kana
//   column 1    "●" in the row of the current style; a click chooses the style
//   column 2    the start values ("%ld", the start letter, the start kana),
//               typed in and stored unchecked (the owner normalises)
//   column 3    the variants: "-" for numbers, "小文字"/"大文字" and
//               "カタカナ"/"ひらがな" (on in kOnColor, off in kOffColor);
//               a click toggles the variant of its row
//
// Use in a dialog:
//
//   CSpreadSheet6 m_grid;              // what GridControl(IDC_…) answers
//   CLabelSequence m_seq;
//   CLabelSequenceGrid m_labels{m_grid, &m_seq};   // lays the grid out, takes its events
//   // OnInitDialog: the active cell where the dialog wants it, then
//   m_labels.Refresh(true);
//   // OK: read m_seq (normalise before asking for labels)
//
// The grid must outlive this object; the object detaches itself from the
// grid's events when destroyed.
#include "interfaces/win/gridctrl.h"
#include "interfaces/win/wintypes.h"

class CLabelSequence;
class CSpreadSheet6;

class CLabelSequenceGrid : public IGridEvents {
 public:
  static constexpr COLORREF kOnColor = RGB(208, 0, 0);
  static constexpr COLORREF kOffColor = RGB(0, 0, 208);
  enum : int { COL_STYLE = 1, COL_START = 2, COL_VARIANT = 3 };

  // Lays the grid out (three styles by three columns, titles) and becomes
  // its event receiver.  seq may be null until SetSequence.
  CLabelSequenceGrid(CSpreadSheet6& grid, CLabelSequence* seq);
  ~CLabelSequenceGrid() override;
  CLabelSequenceGrid(const CLabelSequenceGrid&) = delete;
  CLabelSequenceGrid& operator=(const CLabelSequenceGrid&) = delete;

  void SetSequence(CLabelSequence* seq) { m_seq = seq; }
  CLabelSequence* Sequence() const { return m_seq; }
  CSpreadSheet6& Grid() const { return m_grid; }

  // Writes the sequence into the grid, normalising it first when asked; the
  // active cell stays where it was.
  void Refresh(bool normalize);

  // A click on (col, row): the style of the row (column 1) or its variant
  // (column 3) changes and the grid is filled again without normalising.
  void OnGridClick(int col, int row) override;
  // A typed text in column 2 becomes the start value of its row's style,
  // blanks removed at both ends, without any check.
  void OnGridChange(int col, int row) override;

 private:
  CSpreadSheet6& m_grid;
  CLabelSequence* m_seq;
};
