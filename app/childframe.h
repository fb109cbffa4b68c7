#pragma once
// CChildFrame: the MDI child window of one drawing; it owns the document and
// its view.
#include <QMdiSubWindow>
#include <memory>

class CVuxWinDoc;
class CVuxWinView;

class CChildFrame : public QMdiSubWindow {
 public:
  CChildFrame();
  ~CChildFrame() override;
  CVuxWinDoc* GetDocument() const { return m_pDoc.get(); }
  CVuxWinView* GetView() const { return m_pView; }
  void UpdateTitle();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  std::unique_ptr<CVuxWinDoc> m_pDoc;
  CVuxWinView* m_pView;  // owned by the window
};
