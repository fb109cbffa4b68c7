#pragma once
// CCalcProgressDlg: the small "集計中" window of a long anchor calculation
// (rebuilding the anchor types, writing the check sheet).  The operation that
// runs the work creates it on its stack, starts it, advances it after each
// step on the same thread and destroys it at the end.  It shows a bar, the
// percentage done and an estimate of the time still to go, smoothed over one
// second of steps.
//
// What outlives one window (the place the user last left it, the smoothing of
// the estimate) lives in a CalcProgressShared; the program uses one for the
// run, a test hands each window its own.  The clock and the message pump are
// injected there too.
#include <ctime>
#include <functional>

#include "interfaces/vuxsub2/widgets/progressctrl.h"
#include "interfaces/win/dialog.h"

struct CalcProgressShared {
  // Whole seconds of the wall clock.
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };
  // Dispatches what waits in the queue (the program repaints here).
  std::function<void()> pump;
  // Where the last window was when it was destroyed (empty: never).
  CRect rect;
  // The estimate smoothing over one second of steps.
  long long sum = 0;
  int count = 0;
  long long lastAverage = 0;
  std::time_t lastSecond = 0;

  // The program's own, for the run.
  static CalcProgressShared& Program();
  // For tests and benchmarks: a clock whose second turns at every look and
  // nothing to pump, so that no window waits for the clock.
  static CalcProgressShared Instant();
};

class CCalcProgressDlg : public CDialog {
 public:
  enum : UINT { IDD = 210, IDC_PROGRESS = 1338, IDC_REMAIN = 1339, IDC_PERCENT = 1340 };

  explicit CCalcProgressDlg(CalcProgressShared& shared = CalcProgressShared::Program());

  void SetShowRemain(bool show) { m_showRemain = show; }
  // Shows the window (where the last one was left) with `total` steps; pump
  // 1 dispatches the waiting messages once.
  void Start(int total, int pump);
  // Takes the total and the start time; the bar's range becomes 0..total.
  void SetTotal(int total);
  // After step n of the total.
  void SetPos(int n);
  // Dispatches the waiting messages; true when the user cancelled.
  bool PumpMessages();
  void SetCaption(const CString& caption) { SetWindowText(caption); }
  // Remembers where the window is, then closes it.
  void DestroyWindow();

  // The window's place on screen (the widget reports moves here).
  void MoveWindow(const CRect& rect) { m_rect = rect; }
  const CRect& GetWindowRect() const { return m_rect; }

  int GetTotal() const { return m_total; }
  bool IsCancelled() const { return m_cancelled; }
  const CString& RemainText() const { return m_remain; }
  const CString& PercentText() const { return m_percent; }
  const CProgressCtrl& Progress() const { return m_progress; }

  // The remaining-time text of an average of `seconds`.
  static CString RemainingText(long long seconds);

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;

 private:
  CalcProgressShared& m_shared;
  std::time_t m_start = 0;
  int m_total = 0;
  CProgressCtrl m_progress;
  CString m_remain, m_percent;
  bool m_showRemain = true;
  bool m_cancelled = false;
  CRect m_rect;
};
