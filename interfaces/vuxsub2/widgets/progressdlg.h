#pragma once
// CProgressDlg (dialog 130): the modeless window of a long construction, a
// status text, a bar and キャンセル.  The work runs on the UI thread and
// hands the window its position; at each position and at each look at the
// cancel button the waiting events are handled, so that the window repaints
// and takes the click.  The widget (app/dialogs_qt) keeps the rest of the
// program from input while it shows, so nothing else runs meanwhile.
//
//   CProgressDlg dlg;
//   dlg.Create(nullptr);
//   dlg.SetStatus("…"); dlg.SetRange(0, 380); dlg.SetStep(10); dlg.SetPos(0);
//   … dlg.SetPos(n); if (dlg.CheckCancelButton()) { give up; }
//   dlg.DestroyWindow();
#include <functional>

#include "interfaces/vuxsub2/widgets/progressctrl.h"
#include "interfaces/win/dialog.h"

class CWnd;

class CProgressDlg : public CDialog {
 public:
  enum : UINT { IDD = 130, IDC_STATUS = 1000, IDC_PROGRESS = 1001 };

  CProgressDlg();

  // Creates and shows the window (the parent is not used: the window
  // belongs to the main window).
  BOOL Create(CWnd* parent = nullptr);
  void SetStatus(const CString& text);
  const CString& GetStatus() const { return m_status; }
  void SetRange(int lower, int upper);
  void SetStep(int step) { m_step = step; }
  // Moves the bar and handles the waiting events; answers the position
  // before.
  int SetPos(int pos);
  // One step forward; answers the position before.
  int StepIt() { return SetPos(GetPos() + m_step); }
  int GetPos() const { return m_bar.GetPos(); }
  const CProgressCtrl& Bar() const { return m_bar; }
  // Handles the waiting events, then answers 1 once the user pressed
  // キャンセル (it stays 1), else 0.
  int CheckCancelButton();
  bool IsCancelled() const { return m_cancelled; }

  // What handles the waiting events: the program's event loop unless set.
  // A test puts its script here (press キャンセル at a chosen position).
  std::function<void(CProgressDlg&)> pump;

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // キャンセル only marks the window cancelled: the work looks at it at its
  // next step and closes the window itself.
  void OnCancel() override;

 private:
  void Pump();

  CProgressCtrl m_bar;
  CString m_status;
  int m_step = 10;
  bool m_cancelled = false;
};
