#pragma once
// Command 103 "のり枠長の表示": frame-length balloons.  The user selects
// slope-frame centre lines; every line gets a balloon leader at the end
// nearer the cursor carrying its real length in metres (optionally a second,
// bracketed value on a second text line) and a label from the balloon label
// sequence, or, in the one-place mode, one balloon carries the total of all
// lines.  The balloons follow the mouse until a click puts them into the
// drawing (one undo step); the labels then move on, and the command waits
// for the next selection.  Labels continue from the last balloon already in
// the drawing, so that several runs number the frames consecutively.
//
// The settings last for the run and most of them are kept in the settings
// profile; they live in the slope-frame run state (slope/state/runstate.h)
// with the label sequence, and CCom103 hands them out.  The frame-quantity
// dialog reads the rounding settings and opens the rounding dialog
// (CCom103_Dlg2, com103dlg.h) too.
#include "framework/combase.h"
#include "interfaces/win/cstring.h"

class CLabelSequence;
class CLine;
class CMyObList;
class CPulloutBalloon;

// The command-103 settings of the run.  Every field keeps its defined name.
struct CCom103Settings {
  int bONEPOINT = 0;     // 1: total all chosen lines into one balloon
  int nKETA1 = 2;        // decimal places of the first length line
  int nKETA2 = 2;        // … of the second (bracketed) line
  int nMARUME1 = 1;      // rounding of the first line: 0 up, 1 half up, 2 down
  int nMARUME2 = 1;      // rounding of the second line
  double dHANARE = 5.0;  // leader distance from the line's end, paper mm
  double dHEIGHT = 3.5;  // text height, paper mm
  double dWIDTH = 3.5;   // text width, paper mm
  CString cFONT;         // font face of the texts (empty: the current font)
  int nFONTSET = -1;     // its character set
  int txtLT1 = 0;        // line type of the first text line
  int txtLT2 = 0;        // line type of the second text line
  int bSHOWKAKKO = 1;    // 1: the second value in brackets
  int bKAKKO = 0;        // 1: the length in two text lines (not in the profile)
  int nBALLOONTYPE = 0;  // balloon shape: 0 ○, 1 □, 2 △ (not in the profile)
  int bREVERSE = 0;      // 1: labels in reverse order (not in the profile)
};

class CCom103 : public CComBase {
 public:
  enum : UINT { IDS_COM103_STYLE = 33128, IDS_COM103_SELECT = 33129, IDS_COM103_PLACE = 33130 };
  // Decimal places are kept within these bounds wherever they are typed or read.
  static constexpr int kMinDecimals = 0, kMaxDecimals = 10;
  static int BoundedDecimals(int n);

  // The settings of the run.
  static CCom103Settings& Settings();
  // The sequence that names the balloons, the label given last by this
  // command and the number of labels the balloons under construction use.
  static CLabelSequence& BalloonLabels();
  static CString& LastBalloonLabel();
  static int& BalloonLabelCount();

  CCom103();
  ~CCom103() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void DrawTemp(CDC* dc) override;
  void OnCommandChoice() override;
  void SetSelectEnter() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // Keeps in the selection list only the usable centre lines (open lines
  // and arcs, ellipses, splines); whether one is left.
  bool IsSnapedSkel();
  // The line list: the first polyline of each usable stroke of `list`,
  // closed ones left out, in list order, with the stroke's scale.
  void MakeLineList(const CMyObList* list);
  // Builds the balloons for the cursor point p (the balloon list).
  void SetTextList(const CDPoint& p);
  // Moves the label sequence on from the labels of the drawing's balloons.
  void CheckLastBalloonText();
  // Frees the selection list and the line list.
  void CrearSnapList();

  // What the command holds now (null when nothing).
  const CMyObList* GetLineList() const { return m_pLineList; }
  const CMyObList* GetBalloonList() const { return m_pBalloonList; }

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;

 private:
  void FreeBalloons();
  CMyObList* m_pSnapList = nullptr;     // copies of the selected strokes (owned)
  CMyObList* m_pLineList = nullptr;     // one polyline per usable stroke (owned)
  CMyObList* m_pBalloonList = nullptr;  // the balloons under construction (owned)
  CDPoint m_builtAt;                    // the point they were built for
};
