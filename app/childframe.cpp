#include "app/childframe.h"

#include <QCloseEvent>

#include "app/appprompts.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "view/vuxwinview.h"

CChildFrame::CChildFrame() : m_pDoc(std::make_unique<CVuxWinDoc>()) {
  setAttribute(Qt::WA_DeleteOnClose);
  m_pView = new CVuxWinView(m_pDoc.get(), this);
  setWidget(m_pView);
  m_pDoc->onModifiedChanged = [this](bool) { UpdateTitle(); };
  UpdateTitle();
  resize(900, 650);
}

CChildFrame::~CChildFrame() {
  // The view refers to the document: it goes first.
  setWidget(nullptr);
  delete m_pView;
}

void CChildFrame::UpdateTitle() {
  QString title = QString::fromUtf8(m_pDoc->GetTitle().c_str());
  if (m_pDoc->IsModified()) title += " *";
  setWindowTitle(title);
}

void CChildFrame::closeEvent(QCloseEvent* e) {
  if (m_pDoc->GetObjManage()->CanClose() != 1) {
    e->ignore();
    return;
  }
  if (m_pDoc->IsModified() && !SaveModified(this)) {
    e->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(e);
}
