#pragma once
// Command 106 "のり枠数量表" (menu item 32898): the quantity input dialog
// (CCom106_Dlg3) on copies of the run's quantity records; on OK the
// quantity table of the slope frame, built from the table record, follows
// the mouse and one click places its top-left corner on the snapped point.
// The placed table is one group and one undo step; the command then ends.
// Cancelling the dialog ends it at once.
//
// The two records last for the run (the slope-frame run state,
// slope/state/runstate.h): the input last confirmed, which the
// frame-quantity command (105) also fills, and the table made from it.
#include <memory>

#include "framework/combase.h"

class CMyObList;
class CWakuSuuryouHyouData;
struct WAKU_INPUTDATA;

class CCom106 : public CComBase {
 public:
  enum : UINT { IDS_COM106_INPUT = 33134, IDS_COM106_PLACE = 33135 };

  // The table's geometry (paper millimetres, origin at its top-left).
  static constexpr double kColumnX[6] = {0.0, 35.0, 65.0, 190.0, 200.0, 220.0};
  static constexpr double kRowHeight = 6.0;
  static constexpr double kNotePitch = 4.5;
  static constexpr double kDoubleRuleGap = 0.4;
  static constexpr double kCharSize = 3.5;
  // A standard name longer than this many CP932 bytes is fitted into its column.
  static constexpr int kSpecFitBytes = 15;

  CCom106();
  ~CCom106() override;

  // The run's records (the defined statics m_inputData and m_Suuryouhyoudata).
  static WAKU_INPUTDATA& m_inputData();
  static CWakuSuuryouHyouData& m_Suuryouhyoudata();

  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // The table of `data` as lines and texts with its top-left corner at
  // (0, 0); a new list owned by the caller.
  static CMyObList* MakeHyouList3(CWakuSuuryouHyouData& data);

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;

 private:
  void DropTable();
  CMyObList* m_pTable = nullptr;  // the table under placement (owned)
  CDPoint m_ptPlace;              // the negated clicked point
};
