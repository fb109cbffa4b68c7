// The widgets of the text dialog beyond its template: the position picker
// drawn and clicked through its model, and the four spin controls.
#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs/settextdlg.h"
#include "interfaces/win/dc_qt.h"
#include "interfaces/win_qt/dialog_widget.h"

namespace {

// Paints the picker with CTextPosWnd and hands it the clicks.
class PositionPicker : public QObject {
 public:
  PositionPicker(CTextPosWnd& model, QFrame* frame) : QObject(frame), m_model(model), m_frame(frame) {
    frame->setFrameShape(QFrame::NoFrame);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != m_frame) return false;
    if (e->type() == QEvent::Paint) {
      QPainter painter(m_frame);
      painter.setFont(m_frame->font());
      std::unique_ptr<CDC> dc = MakePainterDC(&painter);
      m_model.OnPaint(*dc, CRect(0, 0, m_frame->width(), m_frame->height()));
      return true;
    }
    if (e->type() == QEvent::MouseButtonPress) {
      auto* me = static_cast<QMouseEvent*>(e);
      if (me->button() == Qt::LeftButton) {
        const QPoint p = me->position().toPoint();
        m_model.OnLButtonDown(CPoint(p.x(), p.y()), CSize(m_frame->width(), m_frame->height()));
        m_frame->update();
        return true;
      }
    }
    return false;
  }

 private:
  CTextPosWnd& m_model;
  QFrame* m_frame;
};

void MakeSpin(CSettextDlg& dlg, QWidget* holder, UINT spinId) {
  auto* frame = qobject_cast<QFrame*>(holder);
  if (!frame) return;
  frame->setFrameShape(QFrame::NoFrame);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int delta : {1, -1}) {
    auto* b = new QToolButton(frame);
    b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
    b->setAutoRepeat(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QObject::connect(b, &QToolButton::clicked, frame, [&dlg, spinId, delta] {
      if (dlg.IsControlEnabled(spinId)) dlg.OnSpinDelta(spinId, delta);
    });
    layout->addWidget(b);
  }
}

[[maybe_unused]] const bool registered = (RegisterDialogWidget("CSettextDlg",
                                                               [](CDialog& model, QWidget* parent) {
                                                                 auto* w = new DialogWidget(model, parent);
                                                                 auto& dlg = static_cast<CSettextDlg&>(model);
                                                                 if (auto* f = qobject_cast<QFrame*>(
                                                                         w->ControlWidget(CSettextDlg::IDC_POSITION)))
                                                                   f->installEventFilter(new PositionPicker(dlg.m_wndPos, f));
                                                                 for (UINT id : {CSettextDlg::IDC_SPIN_HEIGHT,
                                                                                 CSettextDlg::IDC_SPIN_WIDTH,
                                                                                 CSettextDlg::IDC_SPIN_SPACING,
                                                                                 CSettextDlg::IDC_SPIN_ANGLE})
                                                                   MakeSpin(dlg, w->ControlWidget(id), id);
                                                                 return w;
                                                               }),
                                           true);

}  // namespace

// Loads this library's widget builders (the program calls it once at start).
int AttachDialogWidgets() { return registered ? 1 : 0; }
