/*
 * Runs the window that shows how far a long calculation has got and about how long it still needs.
 * Start creates the window and takes the total and start time; SetPos then moves the bar after
 * each step and refreshes the texts. The averaging of the estimate and the last window position
 * sit in the CalcProgressShared given to the constructor, so they pass from one window to the
 * next.
 */
#include "slope/anchors/calcprogressdlg.h"

#include <cmath>
#include <cstdio>

#include "interfaces/win/dc.h"
#include "interfaces/win/post_queue.h"

ZOREK5_REGISTER_DIALOG(CCalcProgressDlg);

namespace {
const char* const kRangeExtended = "集計範囲が拡張されました。";
}  // namespace

CalcProgressShared& CalcProgressShared::Program() {
  static CalcProgressShared shared;
  return shared;
}

CalcProgressShared CalcProgressShared::Instant() {
  CalcProgressShared shared;
  shared.clock = [now = std::time_t(0)]() mutable { return now++; };
  shared.pump = [] {};
  return shared;
}

CCalcProgressDlg::CCalcProgressDlg(CalcProgressShared& shared) : CDialog(IDD), m_shared(shared) {}

DialogTemplate CCalcProgressDlg::Template() const {
  return DialogTemplate{"集計中", 155, 51, "MS UI Gothic", 9}
      .Label(IDC_REMAIN, "", 4, 4, 146, 8)
      .Custom(IDC_PROGRESS, 4, 14, 125, 14)
      .Label(IDC_PERCENT, "", 132, 17, 19, 8)
      .Button(IDCANCEL, "キャンセル", 55, 37, 50, 14, CS_HIDDEN);
}

BOOL CCalcProgressDlg::OnInitDialog() {
  m_progress.SubclassDlgItem(IDC_PROGRESS, this);
  if (!m_shared.rect.IsRectEmpty()) m_rect = m_shared.rect;
  return CDialog::OnInitDialog();
}

void CCalcProgressDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_REMAIN, m_remain);
  DDX_Text(pDX, IDC_PERCENT, m_percent);
}

void CCalcProgressDlg::OnCancel() {
  m_cancelled = true;
  CDialog::OnCancel();
}

void CCalcProgressDlg::Start(int total, int pump) {
  CreateModeless();
  ShowWindow(true);
  SetTotal(total);
  if (pump == 1) PumpMessages();
}

void CCalcProgressDlg::SetTotal(int total) {
  m_total = total;
  m_progress.SetRange32(0, total);
  m_start = m_shared.clock();
}

// Cancelling is noticed while the messages are dispatched, so the flag is read only afterwards.
bool CCalcProgressDlg::PumpMessages() {
  if (m_shared.pump)
    m_shared.pump();
  else
    PumpPosted();
  return m_cancelled;
}

// From one hour up the seconds are dropped: 3725 gives 01 hour 02 minutes, 125 gives 02 minutes 05
// seconds.
CString CCalcProgressDlg::RemainingText(long long seconds) {
  const long long hours = seconds / 3600 % 24;  // the hours of the day part
  const long long minutes = seconds / 60 % 60;
  const long long secs = seconds % 60;
  if (seconds >= 3600) return CString::Formatted("残りおよそ %02lld時間 %02lld分 で終了", hours, minutes);
  return CString::Formatted("残りおよそ %02lld分 %02lld秒 で終了", minutes, secs);
}

void CCalcProgressDlg::SetPos(int n) {
  m_progress.SetPos(n);
  const std::time_t now = m_shared.clock();
  if (n == 0) {
    m_shared.sum = 0;
    m_shared.count = 0;
    m_shared.lastAverage = 0;
    m_shared.lastSecond = now;
    return;
  }
  // With no steps to go through, every step is past the end.
  const double ratio = m_total > 0 ? double(m_total) / n : 0.0;
  if (m_showRemain) {
    const long long elapsed = (long long)(now - m_start);
    // Assumes an even pace: step 50 of 200 after 10 seconds gives 10 * 4 - 10 = 30 seconds to go.
    const long long estimate = (long long)std::trunc(double(elapsed) * ratio) - elapsed;
    // Within one second the estimates are only gathered; the bar has moved, but both texts wait
    // for the next second.
    if (now == m_shared.lastSecond) {
      m_shared.sum += estimate;
      m_shared.count += 1;
      return;
    }
    m_shared.lastSecond = now;
    if (m_shared.count != 0) m_shared.lastAverage = m_shared.sum / m_shared.count;
    m_shared.sum = 0;
    m_shared.count = 0;
    // Past the total the ratio falls below 1: step 20 of 10 after 10 seconds gives 5 - 10 = -5.
    if (estimate < 0 || (m_total <= 0 && n > 0))
      m_remain = kRangeExtended;
    else if (m_shared.lastAverage != 0)
      m_remain = RemainingText(m_shared.lastAverage);
  }
  char buf[32];
  if (m_total > 0)
    std::snprintf(buf, sizeof buf, "%.0f%%", 100.0 * n / m_total);
  else
    std::snprintf(buf, sizeof buf, "100%%");
  m_percent = buf;
  if (IsCreated()) UpdateData(FALSE);
}

void CCalcProgressDlg::DestroyWindow() {
  // Saved before closing, for the next window's OnInitDialog.
  m_shared.rect = m_rect;
  CDialog::DestroyWindow();
}
