#pragma once
// CChildFrame: the MDI child window of one drawing; it owns the document and
// its view, and the two scroll bars of the drawing window.  The bars start
// with the range -1000 to 1000 at 0; what they mean is the view's business:
// each scroll action reaches the view's handler as a scroll code (SB_…) with
// the bar's position, and the end of a scroll redraws the frame.
#include <QMdiSubWindow>
#include <functional>
#include <memory>

#include "interfaces/win/wintypes.h"

class QScrollBar;
class CVuxWinDoc;
class CVuxWinView;

class CChildFrame : public QMdiSubWindow {
 public:
  // code: SB_…, pos: the bar's position, bar: the bar itself.
  using ScrollHandler = std::function<void(UINT code, int pos, QScrollBar* bar)>;

  static constexpr int kScrollMin = -1000;
  static constexpr int kScrollMax = 1000;

  CChildFrame();
  ~CChildFrame() override;
  CVuxWinDoc* GetDocument() const { return m_pDoc.get(); }
  CVuxWinView* GetView() const { return m_pView; }
  void UpdateTitle();

  QScrollBar* HorzScrollBar() const { return m_pHScroll; }
  QScrollBar* VertScrollBar() const { return m_pVScroll; }
  // The view's ScrollHorz / ScrollVert.
  void SetScrollHandlers(ScrollHandler horz, ScrollHandler vert);
  // Both bars shown or hidden (the view hides them while it prints).
  void ShowScrollBars(bool show);
  // How many times the end of a scroll redrew the frame.
  int EndScrollRedraws() const { return m_endScrollRedraws; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void OnScrollAction(QScrollBar* bar, int action, bool horz);
  void OnScroll(UINT code, QScrollBar* bar, bool horz);

  std::unique_ptr<CVuxWinDoc> m_pDoc;
  CVuxWinView* m_pView;  // owned by the window
  QScrollBar* m_pHScroll = nullptr;
  QScrollBar* m_pVScroll = nullptr;
  ScrollHandler m_onHScroll;
  ScrollHandler m_onVScroll;
  int m_endScrollRedraws = 0;
};
