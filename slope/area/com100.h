#pragma once
// Slope-area drawing command (command 100 "のり面求積図", menu item 32880)
// and its settings, which last for the run and are kept in the settings
// profile.  The settings, the site and the site file's name live in the
// slope-area run state (slope/state/runstate.h); CCom100 hands them out.
//
// The command opens the slope-face input dialog (CCom100_Dlg) on the run's
// site.  Closed with "図面に追加", it builds the development drawing and the
// area table of the current block (as the dialog's two check boxes ask) and
// the user places each with one click, the list following the mouse in XOR
// before it; each placed list is one new group and one undo step, and the
// command ends after the last.  Enter while a list waits, or Esc, places
// nothing more: the lists not yet placed are dropped and the command ends.
// The dialog's "図面から\nABCを代入" closes it for picking closed outlines
// in the drawing; Enter then makes blocks of them and the dialog opens again.
#include <array>
#include <memory>

#include "framework/combase.h"
#include "interfaces/win/cstring.h"

class CLTypeArray;
class CMyObList;
struct SlopeAreaRun;

// The command-100 settings of the run.  Every field keeps its defined name.
struct CCom100Settings {
  // Drawing of the slope blocks
  double defZuTextH = 2.5;     // text height
  double defZuTextW = 2.5;     // text width
  double defBangouSize = 3.5;  // figure-number mark size
  int defKakkoOn1 = 1;         // bracketed values in the drawing
  int defKakkoDisp1 = 1;       // … written in parentheses
  int defKakkoPos = 0;         // position of the bracketed value
  // Area table
  double defCellH = 6.0;   // row height
  double defCellW = 20.0;  // column width
  double defStrH = 2.5;    // text height
  double defStrW = 2.5;    // text width
  int defKakkoOn2 = 1;     // bracketed columns
  int defKakkoDisp2 = 1;   // bracketed values in parentheses
  int defKakkoDisp3 = 0;   // bracket position
  int defCellTytle = 0;    // fourth column title
  int defHyouTytleOn = 1;  // table title shown
  int defMaxRow = 20;      // rows of one table page
  CString defFont = "ＭＳ ゴシック";  // font of the texts
  int defCharSet = 1;                // its character set
  // Line types of the output.  A line type is named by its profile string
  // (defLTypeStr…, "レイヤ基本線種" for the layer's line type); the index
  // (-1 = the layer's line type) is used only while no string names one.
  // Both are resolved in the drawing that receives the strokes
  // (OutputLineTypes), never kept as an index into one drawing's table.
  int defLType1 = 11, defLType2 = 2, defLType3 = 11, defLType4 = 2, defLType5 = 4, defLType6 = 2;
  CString defLTypeStr1, defLTypeStr2, defLTypeStr3, defLTypeStr4, defLTypeStr5, defLTypeStr6;
  // Layers of the output
  int defLayerNum1 = 2, defLayerNum2 = 3, defLayerNum3 = 4, defLayerNum4 = 5, defLayerNum5 = 6, defLayerNum6 = 7,
      defLayerNum7 = 8;
  // Rounding per value kind: 0 side, 1 area, 2 bracketed side, 3 bracketed area
  int defMarume[4] = {0, 0, 0, 0};  // 0 up, 1 half up, 2 down
  int defKeta1[4] = {3, 2, 2, 2};   // display digits
  int defKeta2[4] = {2, 2, 2, 2};   // rounding digits
  int def5Tan[4] = {0, 0, 0, 0};    // five-unit rounding
  // Points are survey (1) or mathematical (0) coordinates
  int defXYZtypeGeo = 0;
  // Enter in column C copies C into the next row's A
  int defCopyCtoA = 1;

  // Output line type k (0-5) as an index of `table`: the named line
  // type found there, or appended when the table lacks it; -1 for the
  // layer's line type; the index itself when no string names one.
  int OutputLineType(int k, CLTypeArray* table) const;
  std::array<int, 6> OutputLineTypes(CLTypeArray* table) const;
  // The same without changing the table: -1 also when the table lacks the
  // named line type.
  int FindOutputLineType(int k, const CLTypeArray* table) const;

  // One drawing's line types were renumbered (`map`: old index to new) or
  // edited, from `before` to `after`: each output line type that named an
  // entry of `before` names the entry it became in `after`, so that this
  // drawing's output keeps its line types.  Other drawings resolve the names
  // against their own tables as before.
  template <typename Map>
  void FollowLineTypeEdit(const CLTypeArray& before, Map map, const CLTypeArray& after);

  CString* LTypeStr(int k);
  int* LTypeIndex(int k);
  const CString* LTypeStr(int k) const { return const_cast<CCom100Settings*>(this)->LTypeStr(k); }
  const int* LTypeIndex(int k) const { return const_cast<CCom100Settings*>(this)->LTypeIndex(k); }

 private:
  static bool NamesEntry(const CLTypeArray& table, int index);
  void NameLineType(int k, const CLTypeArray& after, int index);
};

class CCom100 : public CComBase {
 public:
  enum : UINT { IDS_COM100_INPUT = 33118, IDS_COM100_DRAWING = 33119, IDS_COM100_TABLE = 33120 };
  // Click counts: the dialog (or nothing to place), then the two lists.
  enum : int { CT_DIALOG = 0, CT_FIRST = 1, CT_SECOND = 2 };

  CCom100();
  ~CCom100() override;

  // The slope-area state of the run: settings, site (trBlockArray), the
  // site file's name and path, its unsaved flag.
  static SlopeAreaRun& Run();
  static CCom100Settings& Settings();

  // The drawing `table` belongs to was created, opened or given a template:
  // the named output line types are found in it or appended to it, and the
  // strings take the table's form.  Answers the six indexes in this table;
  // nothing keeps them.
  static std::array<int, 6> SetCom100Linetypes(CLTypeArray* table);
  // The six indexes (defLType1..6, indexes of `table`) back into profile
  // strings: -1 gives "レイヤ基本線種", an index of the table that
  // line type's string; an index the table does not hold keeps the string
  // as it was.
  static void SetCom100LinetypeProfileStr(CLTypeArray* table);

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void SetSelectEnter() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;

 private:
  void DropLists();
  // Slots 0 and 1: the lists still to be placed, in placing order (owned);
  // the third is always empty and ends the sequence.
  std::unique_ptr<CMyObList> m_pList[3];
  CDPoint m_ptPlace;  // the last clicked point
  bool m_bTable[2] = {false, false};  // the slot holds the area table
};

template <typename Map>
void CCom100Settings::FollowLineTypeEdit(const CLTypeArray& before, Map map, const CLTypeArray& after) {
  for (int k = 0; k < 6; ++k) {
    const int old = FindOutputLineType(k, &before);
    if (NamesEntry(before, old)) NameLineType(k, after, map(old));
  }
}
