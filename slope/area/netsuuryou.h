#pragma once
// The rockfall-net quantity tally: the strokes of a net drawing counted by
// their entity names into at most 20 rows (rope kind and grade,
// wire mesh, accessory kind and grade), with rope lengths in metres,
// grips per location, and the wire-mesh area from the cells that the main
// ropes enclose; drawn as a five-column table of lines and texts.
//
// Entity names are fields separated by '#': field 0 what the stroke is
// ("ROPE", "NET", or an accessory word such as "グリップ"), field 1 the
// grade ("φ16"), field 2 the role ("MAIN", "SUB", "HUNG", "EXT").
//
// The program-wide tally (theNetSuuryouHyou) lives in the rockfall-net run
// state: its rows are the table that the tally command shows and edits, its
// six settings the ones the quantity settings dialog of command 130 edits.
#include <vector>

#include "interfaces/win/cstring.h"

class CLine;
class CMyObList;

struct NET_SUURYOU_ROW {
  CString name;      // the entity name the row collects; empty = free row
  int kind = -1;     // 0 pieces (個), 1 length (m), 2 area (㎡); -1 free row
  double quantity = 0.0;  // kind 1: summed length, kind 2: area
  int count = 0;     // strokes with this name (grips times the number per location); -1 on the mesh row
  CString quantityText;   // the quantity as typed in the tally command's sheet
  CString unit;      // the unit shown; empty = the default of the kind
  CString remark;    // remark column
  int edited = 0;    // 1 = changed by hand in the tally command's sheet
};

class CNetSuuryouHyou {
 public:
  static constexpr int kRows = 20;
  // The table's geometry (paper millimetres, top-left corner at (0, 0)).
  static constexpr double kColumnX[6] = {0.0, 50.0, 100.0, 130.0, 140.0, 220.0};
  static constexpr double kRowHeight = 10.0;
  static constexpr double kCharSize = 3.5;

  CNetSuuryouHyou() = default;

  // Empties the name, kind, quantity, count and remark of every row; the
  // quantity text, the unit and the edited flag stay.
  void Clear();
  // 1 when no row has a name.
  int IsEmpty() const;
  // Rows before the first row without a name.
  int GetRowCount() const;
  // Rows with a name, wherever they stand.
  int GetNamedRowCount() const;
  // The row of `name` (case-sensitive); else the first free row, which takes
  // the name and kind 0; -1 for an empty name or when all rows hold others.
  int GetRowIndex(const CString& name);
  void SetEdited(int row, int flag);
  int GetSortKey(int row) const;
  void SortRows();
  // Recomputes the rows from the strokes.  setUnits 1: every row gets the
  // default unit of its kind; 0: the units stay by row position.  A null
  // list leaves the table unchanged.  Names that find no row are noted
  // (LostNames).
  void Tally(CMyObList* strokes, int setUnits);
  // The wire-mesh area in square metres; sets the net remark; with `cells`
  // the cell outlines are appended to it (filled), otherwise deleted.
  double CalcNetArea(CMyObList* strokes, CMyObList* cells);
  // The main ropes of `strokes` (nearly vertical or nearly horizontal lines
  // named ROPE#…#MAIN), appended to `out` without copying.
  static void CollectMainRopes(const CMyObList* strokes, CMyObList* out);
  // Whether no other cell of `cells` lies straight above the centre of `cell`.
  static int IsTopCell(const CLine* cell, const CMyObList* cells);
  // The table as lines and texts, every named row drawn (a free row between
  // named ones is closed up); the caller owns the list.
  CMyObList* MakeHyouList();
  // The six settings from / into the program-wide tally.
  void LoadSettings();
  void SaveSettings() const;

  // Names of the last tally that found no free row, each once, in the order met.
  const std::vector<CString>& LostNames() const { return m_lostNames; }
  // The message telling the user of them (empty when none were lost).
  CString LostNamesMessage() const;

  NET_SUURYOU_ROW m_rows[kRows];
  CString m_netRemark;
  double m_overlap = 0.3;          // 重ねしろ (m)
  double m_topFoldBack = 0.2;      // 上部折り返し長 (m)
  double m_ropeFoldBack = 1.0;     // ロープ端部折り返し長, per rope end (m)
  int m_useFoldBack = 0;           // 1 = add the rope fold-back
  int m_gripsMain = 1;             // grips per location, main and hanging ropes
  int m_gripsSub = 1;              // grips per location, auxiliary ropes

 private:
  std::vector<CString> m_lostNames;
};

// The program-wide tally of the run (rockfall-net run state).
CNetSuuryouHyou& theNetSuuryouHyou();
