#pragma once
// CXYDialog (dialog 149 "座標入力"): the modeless coordinate window of the
// main frame.  It shows the cursor position in the chosen unit and mode
// while the mouse moves (ShowPoint), and sends what the user types as a
// coordinate text to the main frame (WM_KEYINPOINT), which hands it to the
// active view: the view reads it (ParseTypedPoint) and feeds the point to the
// command.  The text format, the read-out and the units are those of
// framework/typedpoint.h.
//
// Enter in field 1 only moves to field 2; Enter in field 2 (or a click on
// "入力") sends.  "閉じる" hides the window; unit, ratio and values stay for
// the next showing, the mode returns to 0 whenever the window is created.
#include "framework/typedpoint.h"
#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/win/dialog.h"

class CXYDialog : public CDialog {
 public:
  enum : UINT {
    IDD = 149,
    IDC_UNIT = 1131,
    IDC_READOUT = 1132,
    IDC_VALUE1 = 1133,
    IDC_MODE = 1134,
    IDC_VALUE2 = 1135,
    IDC_RATIO = 1136,
    IDC_ORIGINMARK = 1137,
    IDC_LABEL1 = 1199,
    IDC_LABEL2 = 1200,
  };
  static const char* const kUnitText[4];
  static const char* const kModeText[TP_MODE_COUNT];
  static const char* const kLabel1[TP_MODE_COUNT];
  static const char* const kLabel2[TP_MODE_COUNT];

  CXYDialog();

  // Creates the window (hidden) from template 149; the mode becomes 0.
  BOOL Create();
  // The cursor's paper point, the scale denominator and the document's
  // coordinate origin (its paper point and the real coordinate in metres it
  // stands for): the read-out of the mode.  Nothing before the window exists.
  void ShowPoint(const CDPoint& point, double scale, const CDPoint& originPoint, const CDPoint& originValue);
  // The previous point of the relative modes (the command holder's last
  // point; the view that gains the focus sets it).  Not owned; null: none.
  void SetPrevPoint(const CDPoint* previous) { m_pPrevPoint = previous; }

  // The vertical ratio k that typed points of every view use (the
  // dialog's, 1 until the user sets another).
  static double GetRatio();

  // Members in their order.
  int m_nUnit = 0;
  const CDPoint* m_pPrevPoint = nullptr;
  double m_dRatio = 1.0;
  int m_bOriginMark = 0;
  int m_nMode = -1;
  double m_dValue1 = 0.0;
  double m_dValue2 = 0.0;

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  void SetLabels();
};

// Where a small tool window goes on the screen: its remembered top-left
// corner pulled back so that the window lies at least 2 pixels inside the
// screen's right and bottom edges (and not beyond its left and top).
CPoint PullInsideScreen(CPoint topLeft, CSize window, const CRect& screen);
