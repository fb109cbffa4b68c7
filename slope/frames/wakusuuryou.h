#pragma once
// Quantity calculation sheet of a slope-frame (lattice-beam) work:
//   WAKU_INPUTDATA        what the user typed or the frame-quantity command
//                         gathered from the drawing;
//   CWakuSuuryouHyouData  fifteen table items and seven notes, all as
//                         ready-to-draw texts;
//   CheckInputData / MakeSuuryouData  the check of the input and the
//                         calculation that writes every item and note.
// "No value" is slope::NOVALUE for doubles and slope::NOVALUE_INT for ints.
#include <array>

#include "interfaces/win/cstring.h"
#include "slope/frames/novalue.h"

struct WAKU_INPUTDATA {
  int bSeparate = 1;                       // 1: La and Lb typed separately; 0: only Lo
  double dLa = slope::NOVALUE;             // vertical frames total, m
  double dLb = slope::NOVALUE;             // horizontal frames total, m
  double dLo = slope::NOVALUE;             // total frame length, m
  int nN = slope::NOVALUE_INT;             // grid points
  int nB = slope::NOVALUE_INT;             // frame width, mm
  int nH = slope::NOVALUE_INT;             // frame height, mm
  double dK = slope::NOVALUE;              // sprayed mortar correction
  double dKt = slope::NOVALUE;             // formwork correction
  double dWm = slope::NOVALUE;             // unit mass of one main bar, kg/m
  int nNm = slope::NOVALUE_INT;            // main bars on one side of a frame
  double dKm = slope::NOVALUE;             // main bar correction
  int nMainAncLen = slope::NOVALUE_INT;    // main anchor length, mm
  int nNa = slope::NOVALUE_INT;            // main anchors
  int nSubAncLen = slope::NOVALUE_INT;     // auxiliary anchor length, mm
  int nNb = slope::NOVALUE_INT;            // auxiliary anchors
  double dAo = slope::NOVALUE;             // area of the whole slope face, m2
  double dSlopeN = slope::NOVALUE;         // n of the gradient 1:n
  double dSlopeAngle = slope::NOVALUE;     // slope angle, degrees (shown only)
  double dLf = slope::NOVALUE;             // deduction length without water-cut concrete, m
  CString cMortarSpec = "f'ck＝18N/mm2";
  CString cMizukiriSpec = "18-8-25";
  int bGroupOn[4] = {0, 0, 0, 0};          // 吹付材, 主・補助アンカー, 枠内面積, 水切りコンクリート
  int bFactor = 0;                         // K, Kt, Km applied
  int nRebarDia = -1;                      // index into the bar names, -1 none
  int nMainAncDia = -1;
  int nSubAncDia = -1;
};

// Bar names, indexes 0 to 11; "" for any other index.
constexpr int kWakuBarCount = 12;
const char* WakuBarName(int index);

struct WAKU_SUURYOUITEM {
  int bShow = 0;
  CString cName;     // column 1 "種別"
  CString cSpec;     // column 2 "規格"
  CString cFormula;  // column 3 "計算式"
  CString cUnit;     // column 4 "単位"
  CString cValue;    // column 5 "数量"
};

class CWakuSuuryouHyouData {
 public:
  static constexpr int kItemCount = 15;
  static constexpr int kNoteCount = 7;
  // Items with fixed meanings.
  enum Item {
    ITEM_LA = 0, ITEM_LB, ITEM_LO, ITEM_N, ITEM_L, ITEM_AO, ITEM_LW, ITEM_HW,
    ITEM_MORTAR, ITEM_FORM, ITEM_REBAR, ITEM_MAINANC, ITEM_SUBANC, ITEM_AREA, ITEM_MIZUKIRI
  };
  // Columns.
  enum Column { COL_NAME = 1, COL_GRADE, COL_FORMULA, COL_UNIT, COL_VALUE };

  CWakuSuuryouHyouData();

  void SetRowShow(int item, int show);
  int GetRowShow(int item) const;
  void SetItemText(int col, int item, const CString& text);
  // The value with `digits` decimals (bounded to 0..10).  In the quantity
  // column 1 decimal gets two trailing blanks and 2 decimals one, so that
  // right-aligned quantities line up on their decimal points.
  void SetItemValue(int col, int item, double value, int digits);
  // In the quantity column four trailing blanks line integers up with
  // three-decimal values.
  void SetItemInt(int col, int item, int value);
  void ClearNotes();
  void SetNote(int index, const CString& text);
  CString GetNote(int index) const;
  int GetShownRowCount() const;
  int GetShownBasicRowCount() const;  // items 0 to 7 only
  int GetNoteCount() const;
  // Index of the k-th shown item with a name (k from 0) and a pointer to it;
  // -1 and null when there are not that many.
  int GetShownRow(int k, WAKU_SUURYOUITEM** item);
  const WAKU_SUURYOUITEM* GetItem(int item) const;

  std::array<WAKU_SUURYOUITEM, kItemCount> m_items;
  std::array<CString, kNoteCount> m_notes;
};

// Names and units of the fifteen items, as the input dialog writes them.
const char* WakuItemName(int item);
const char* WakuItemUnit(int item);
// Writes every item's name and unit.
void SetWakuItemNames(CWakuSuuryouHyouData& data);

// Checks that the input is complete for the chosen item groups.  `bSeparate`
// is the state of the separate-input choice; it is stored into the record,
// and with separate lengths dLo becomes dLa + dLb.  Returns 1 or 0.
int CheckInputData(WAKU_INPUTDATA& in, int bSeparate);

// La of the water-cut length Lw = L - La - Lf.  With separate lengths it is
// the typed La.  With the total only (the dialog disables La then) it is the
// La the record still holds (typed earlier or measured by the frame-quantity
// command), else Lo - Lb when the record holds Lb.  0 when neither gives it.
int WaterCutLa(const WAKU_INPUTDATA& in, double& La);

// Writes the formula, 規格 and quantity texts and the notes of
// `out` from a checked input.  `digits` is the decimal-places setting of the
// frame-length balloons (bounded to 0..10).  Names and units are not touched.
void MakeSuuryouData(const WAKU_INPUTDATA& in, CWakuSuuryouHyouData& out, int digits);
