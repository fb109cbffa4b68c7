#pragma once
// Command 5: parallel lines on the side of the cursor.  The settings dialog
// (pitch, unit, count, layout) comes first; then a click picks the base
// stroke, the copies follow the cursor, and a second click hands them to the
// document as one new group in one undo step.  The command stays.
//
// Command 57 makes the copies on both sides of several strokes chosen first.
#include <memory>

#include "framework/combase.h"
#include "interfaces/vuxsub2/base/dpoint.h"

class CMyObList;

// Guide texts of command 5.
enum : UINT {
  IDS_COM05_SETTINGS = 33005,
  IDS_COM05_BASE = 33006,
  IDS_COM05_POSITION = 33007,
};

class CCom05 : public CComBase {
 public:
  // The steps (m_nCT) once the settings are confirmed, and what each waits for.
  enum Step : int {
    STEP_BASE = 0,      // a pick on the stroke to copy
    STEP_POSITION = 1,  // a click on the side and at the distance the copies follow the cursor to
  };

  // Settings for the run (neither saved nor read).
  static double m_value;  // pitch as typed, in the unit m_tanni
  static int m_tanni;     // 0 real mm, 1 real m, 2 paper mm, 3 paper m
  static int m_hon;       // number of copies
  static int m_haichi;    // 0 fixed, 1 pitch fixed, 2 count fixed
  // Counts above this are cut to it (the dialog's own limit).
  static constexpr int kMaxCount = 10000;
  // Pitches below this (paper mm) make no copies.
  static constexpr double kMinPitch = 0.0001;

  CCom05();
  ~CCom05() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // Rebuilds the copies for the cursor at `cursor`; returns 1.
  virtual int MakeParaList(CStroke* base, const CDPoint& cursor);

  // The copies under construction (owned).
  CMyObList* GetParaList() const { return m_pParaList.get(); }

 protected:
  struct Settings {
    double* value;
    int* tanni;
    int* hon;
    int* haichi;
  };
  virtual Settings Statics();
  // Opens CCom05_Dlg with `caption`; false on Cancel (the command's end is
  // posted).
  bool ShowSettings(const char* caption);
  // The cursor's distance from the base: from the picked straight segment's
  // line, else from the base itself.
  double CursorDistance(const CStroke* base, const CDPoint& cursor) const;
  // How many copies (on each side) for that distance, and the distance of
  // copy k; no copies for a pitch below kMinPitch, never more than kMaxCount.
  int CopyCount(double d) const;
  double CopyDistance(int k, int n, double d) const;
  // The rubber line from the base to `at` and the copies for `at`.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  // Takes the base's highlight off.
  virtual void CancelBase();
  // Hands the copies over (one new group, one undo step).
  CStroke* EntryCopies();
  // Picks the base among the document's strokes.
  virtual CStroke* PickBase(CDC* dc, const CDPoint& point);

  std::unique_ptr<CVect> m_pSeg;  // straight segment of the base at the pick, or none
  CDPoint m_ptNear;               // the base's point nearest the pick
  int m_bDlgOK = 0;               // the settings were confirmed
  double m_dPitch = 0.0;          // the pitch in paper mm
  std::unique_ptr<CMyObList> m_pParaList;
  CDPoint m_ptBuilt;              // the cursor the copies were built for
  bool m_bBuilt = false;
  // Set while copies go to the view: clicks are ignored meanwhile.
  static int s_bEntering;
};

// Guide texts of command 57.
enum : UINT {
  IDS_COM57_SELECT = 33143,
  IDS_COM57_SETTINGS = 33144,
  IDS_COM57_FIRST = 33145,
  IDS_COM57_SECOND = 33146,
};

class CCom57 : public CCom05 {
 public:
  static double m_value;
  static int m_tanni;
  static int m_hon;
  static int m_haichi;

  CCom57();
  ~CCom57() override;

  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void SetSelectEnter() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;
  int MakeParaList(CStroke* base, const CDPoint& cursor) override;

  // Copies the selection as the bases and opens the settings; 0.
  int ShowDialog();

  CMyObList* GetBaseList() const { return m_pBaseList.get(); }

 protected:
  Settings Statics() override;
  void CancelBase() override;
  CStroke* PickBase(CDC* dc, const CDPoint& point) override;

  std::unique_ptr<CMyObList> m_pBaseList;  // copies of the chosen strokes
};
