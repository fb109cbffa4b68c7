/*
 * Lets the exchange code work on the main frame's windows through IExchangeHost. Each run builds a
 * host on the stack, which passes requests for documents, notices and the wait cursor on to the
 * frame. The host holds only a reference, so it must not be used after the run.
 */
#include "app/exchangehost.h"

#include <QApplication>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/childframe.h"
#include "app/mainframe.h"
#include "document/vuxwindoc.h"
#include "exchange/exchangerun.h"
#include "view/vuxwinview.h"

namespace {

class FrameExchangeHost : public IExchangeHost {
 public:
  explicit FrameExchangeHost(CMainFrame& frame) : m_frame(frame) {}

  void CommandState(int running) override { m_frame.CommandState(running); }

  CVuxWinDoc* ActiveDocument() override {
    CChildFrame* child = m_frame.ActiveChild();
    return child ? child->GetDocument() : nullptr;
  }

  CVuxWinDoc* NewDocument() override {
    // The drawing is made for the import: no template chooser for it.
    const bool suppressed = CVuxWinDoc::IsTemplateChooserSuppressed();
    // The earlier setting is put back afterwards, so a suppression already in force survives the
    // import.
    CVuxWinDoc::SetTemplateChooserSuppressed(true);
    m_frame.OnFileNew();
    CVuxWinDoc::SetTemplateChooserSuppressed(suppressed);
    return ActiveDocument();
  }

  void CloseDocument(CVuxWinDoc& doc) override {
    // Without changes to save, CChildFrame::closeEvent does not ask about the discarded drawing.
    doc.SetModifiedFlag(false);
    m_frame.CloseDocument(&doc);
  }

  void DocumentRead(CVuxWinDoc& doc) override {
    // The new drawing's view fits its sheet and the bars show its line
    // types, layers and scales, as for a drawing opened.
    for (QMdiSubWindow* sub : m_frame.MdiArea()->subWindowList())
      if (auto* child = dynamic_cast<CChildFrame*>(sub); child && child->GetDocument() == &doc)
        child->GetView()->OnInitialUpdate();
  }

  void Wait(bool on) override {
    if (on)
      QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
      QApplication::restoreOverrideCursor();
  }

 private:
  CMainFrame& m_frame;
};

}  // namespace

bool IsExchangeItem(UINT id) { return FindExchangeItem(id) != nullptr; }

bool ExchangeItemEnabledIn(const CMainFrame& frame, UINT id) {
  // An id without an answer from the registry counts as disabled.
  return ExchangeItemEnabled(id, frame.ActiveChild() != nullptr).value_or(false);
}

void RunExchangeItemIn(CMainFrame& frame, UINT id) {
  FrameExchangeHost host(frame);
  RunExchangeItem(id, host);
}

void ImportFileIn(CMainFrame& frame, const char* key, const CString& path) {
  FrameExchangeHost host(frame);
  RunExchangeImportFile(key, path, host);
}
