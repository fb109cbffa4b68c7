/*
 * Joins a drawing's document, view and scroll bars in one MDI window and decides whether it may
 * close. A user's action on a bar becomes a scroll code and goes through the stored handler to the
 * view; the view sends positions back through onScrollPos. Changes of the document's modified
 * state come back as a new title. The document is made before the view and outlives it.
 */
#include "app/childframe.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QScrollBar>

#include "app/appprompts.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "view/vuxwinview.h"

CChildFrame::CChildFrame() : m_pDoc(std::make_unique<CVuxWinDoc>()) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto* client = new QWidget;
  auto* grid = new QGridLayout(client);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  m_pView = new CVuxWinView(m_pDoc.get(), client);
  m_pHScroll = new QScrollBar(Qt::Horizontal, client);
  m_pVScroll = new QScrollBar(Qt::Vertical, client);
  m_pHScroll->setObjectName("HScroll");
  m_pVScroll->setObjectName("VScroll");
  for (QScrollBar* bar : {m_pHScroll, m_pVScroll}) {
    bar->setRange(kScrollMin, kScrollMax);
    bar->setValue(0);
    const bool horz = bar == m_pHScroll;
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, horz](int action) { OnScrollAction(bar, action, horz); });
    // A drag sends SB_THUMBTRACK for each move without an end; the release adds the final position
    // and SB_ENDSCROLL.
    connect(bar, &QAbstractSlider::sliderReleased, this, [this, bar, horz] {
      OnScroll(SB_THUMBPOSITION, bar, horz);
      OnScroll(SB_ENDSCROLL, bar, horz);
    });
  }
  // The view decides what the bars mean and keeps their positions.
  SetScrollHandlers([this](UINT code, int pos, QScrollBar*) { m_pView->ScrollHorz(code, pos); },
                    [this](UINT code, int pos, QScrollBar*) { m_pView->ScrollVert(code, pos); });
  // setValue does not raise actionTriggered, so the view's own positions do not come back to it as
  // scroll actions.
  m_pView->onScrollPos = [this](CPoint pos) {
    m_pHScroll->setValue(pos.x);
    m_pVScroll->setValue(pos.y);
  };
  m_pView->onShowScrollBars = [this](bool show) { ShowScrollBars(show); };
  grid->addWidget(m_pView, 0, 0);
  grid->addWidget(m_pVScroll, 0, 1);
  grid->addWidget(m_pHScroll, 1, 0);
  setWidget(client);
  m_pDoc->onModifiedChanged = [this](bool) { UpdateTitle(); };
  UpdateTitle();
  resize(900, 650);
}

// Left to Qt, the view would be deleted with the child widgets, after m_pDoc is already destroyed.
// Deleting it here also takes it out of its parent, so it is not deleted twice.
CChildFrame::~CChildFrame() {
  // The view refers to the document: it goes first.
  delete m_pView;
  m_pView = nullptr;
}

void CChildFrame::SetScrollHandlers(ScrollHandler horz, ScrollHandler vert) {
  m_onHScroll = std::move(horz);
  m_onVScroll = std::move(vert);
}

void CChildFrame::ShowScrollBars(bool show) {
  m_pHScroll->setVisible(show);
  m_pVScroll->setVisible(show);
}

// A click on an arrow gives two calls, SB_LINEUP or SB_LINEDOWN and then SB_ENDSCROLL. SliderMove
// returns early because the drag's end comes from sliderReleased.
void CChildFrame::OnScrollAction(QScrollBar* bar, int action, bool horz) {
  UINT code;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: OnScroll(SB_THUMBTRACK, bar, horz); return;
    default: return;
  }
  OnScroll(code, bar, horz);
  OnScroll(SB_ENDSCROLL, bar, horz);
}

void CChildFrame::OnScroll(UINT code, QScrollBar* bar, bool horz) {
  // The bar's position as the action leaves it (Qt applies it after the signal).
  const int pos = bar->sliderPosition();
  const ScrollHandler& h = horz ? m_onHScroll : m_onVScroll;
  if (h) h(code, pos, bar);
  if (code == SB_ENDSCROLL) {
    ++m_endScrollRedraws;
    update();  // redrawn in place: not moved, resized or reordered
  }
}

void CChildFrame::UpdateTitle() {
  QString title = QString::fromUtf8(m_pDoc->GetTitle().c_str());
  if (m_pDoc->IsModified()) title += " *";
  setWindowTitle(title);
}

// CanClose is asked first, so a refused close never brings up the save question. Once the event is
// accepted, WA_DeleteOnClose deletes the frame and its document.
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
