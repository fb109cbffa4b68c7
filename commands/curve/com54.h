#pragma once
// Command 54: a row of lines orthogonal to a base stroke.  The user picks the
// base, sets pitch and lengths in CCom54Dlg (or chooses range lines the
// orthogonals run to), clicks or types where the row starts along the base
// and clicks where it ends.  The lines go to the document as one new group;
// the command then ends.
#include <memory>

#include "framework/combase.h"
#include "interfaces/vuxsub2/base/dpoint.h"

class CCom54Dlg;
class CMyObList;

// Guide texts of command 54.
enum : UINT {
  IDS_COM54_BASE = 33111,
  IDS_COM54_SETTINGS = 33112,
  IDS_COM54_RANGE = 33113,
  IDS_COM54_START = 33114,
  IDS_COM54_END = 33115,
};

class CCom54 : public CComBase {
 public:
  static double m_pitch;    // distance between the lines along the base
  static double m_length1;  // length on the first side
  static double m_length2;  // length on the second side
  static int m_bKotei;      // 1: to the nearest range lines; 0: fixed lengths
  static int m_tanni;       // unit of the three values
  // More stations than this are not laid.
  static constexpr int kMaxCount = 10000;
  static constexpr double kMinPitch = 0.0001;

  CCom54();
  ~CCom54() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void OnInputParam(double value) override;
  void SetSelectEnter() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // Replaces `list` with the lines from the start point to `end`.
  void MakeCrossLineScan(const CDPoint& end, std::unique_ptr<CMyObList>& list);
  void GetDlgData(const CCom54Dlg& dlg);
  void SetDlgData(CCom54Dlg& dlg);

  CStroke* GetBase() const { return m_pBase.get(); }
  CMyObList* GetLineList() const { return m_pLineList.get(); }

 protected:
  // The lines from the start point (counter 3) or the single line (counter
  // 2) at the station of `at`.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  void BuildPreview(const CDPoint& at);
  // Starts the row at `start` (on the base).
  void TakeStart(const CDPoint& start);
  void StartPoints();
  void Discard();

  std::unique_ptr<CStroke> m_pBase;  // the base figure: a copy of an arc, else the edge line
  CVect m_vSegment;                  // the base's segment nearest the pick
  CDPoint m_ptStart, m_ptEnd;
  std::unique_ptr<CMyObList> m_pRangeList;  // the range lines (extend mode)
  std::unique_ptr<CMyObList> m_pLineList;   // the lines under construction
  int m_bSide = 0;                          // both lengths change sides
  CDPoint m_ptBuilt;
  bool m_bBuilt = false;
};
