// The part browser's widgets beyond its template: a double click on a
// thumbnail takes it (as OK), and control 1062 is a vertical scroll bar that
// moves by rows.  The thumbnails draw themselves and take single clicks
// through their model (CPartThumbnail).
#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "framework/loadpart.h"
#include "interfaces/win_qt/dialog_widget.h"

namespace {

class ThumbnailInput : public QObject {
 public:
  ThumbnailInput(CLoadPart& model, int slot, QWidget* frame, std::function<void()> after)
      : QObject(frame), m_model(model), m_slot(slot), m_frame(frame), m_after(std::move(after)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != m_frame) return false;
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) {
      // The single click is the model's (UserClickAt); the frames follow it.
      QMetaObject::invokeMethod(m_frame, m_after, Qt::QueuedConnection);
      return false;
    }
    if (e->type() != QEvent::MouseButtonDblClick) return false;
    if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
    m_model.OnDblClickSlot(m_slot);
    if (m_model.IsOpen()) m_after();
    return true;
  }

 private:
  CLoadPart& m_model;
  int m_slot;
  QWidget* m_frame;
  std::function<void()> m_after;
};

DialogWidget* BuildLoadPart(CDialog& model, QWidget* parent) {
  auto* w = new DialogWidget(model, parent);
  auto& dlg = static_cast<CLoadPart&>(model);
  QScrollBar* bar = nullptr;
  if (auto* holder = qobject_cast<QFrame*>(w->ControlWidget(CLoadPart::IDC_SCROLL))) {
    holder->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    bar = new QScrollBar(Qt::Vertical, holder);
    layout->addWidget(bar);
  }
  std::vector<QWidget*> frames;
  for (UINT id : CLoadPart::kPreviewIds) frames.push_back(w->ControlWidget(id));
  auto sync = [&dlg, bar, frames] {
    if (bar) {
      const QSignalBlocker block(bar);
      bar->setRange(0, dlg.GetScrollMax());
      bar->setPageStep(2);
      bar->setValue(dlg.GetTopRow());
    }
    for (QWidget* f : frames)
      if (f) f->update();
  };
  for (int slot = 0; slot < 4; ++slot)
    if (frames[size_t(slot)]) frames[size_t(slot)]->installEventFilter(new ThumbnailInput(dlg, slot, frames[size_t(slot)], sync));
  if (bar) {
    QObject::connect(bar, &QScrollBar::actionTriggered, bar, [&dlg, bar, sync](int action) {
      switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: dlg.OnVScroll(SB_LINEDOWN, 0); break;
        case QAbstractSlider::SliderSingleStepSub: dlg.OnVScroll(SB_LINEUP, 0); break;
        case QAbstractSlider::SliderPageStepAdd: dlg.OnVScroll(SB_PAGEDOWN, 0); break;
        case QAbstractSlider::SliderPageStepSub: dlg.OnVScroll(SB_PAGEUP, 0); break;
        case QAbstractSlider::SliderMove: dlg.OnVScroll(SB_THUMBTRACK, bar->sliderPosition()); break;
        default: return;
      }
      // The bar shows the model's row (it may have clamped it).
      QMetaObject::invokeMethod(bar, sync, Qt::QueuedConnection);
    });
  }
  // Browsing and deleting change the list: the bar and the pictures follow
  // the model after the button's own handling.
  for (UINT id : {UINT(CLoadPart::IDC_BROWSE), UINT(CLoadPart::IDC_DELETE)})
    if (auto* b = qobject_cast<QPushButton*>(w->ControlWidget(id)))
      QObject::connect(b, &QPushButton::clicked, w, [sync] { sync(); }, Qt::QueuedConnection);
  sync();
  return w;
}

[[maybe_unused]] const bool registered = (RegisterDialogWidget("CLoadPart", BuildLoadPart), true);

}  // namespace


