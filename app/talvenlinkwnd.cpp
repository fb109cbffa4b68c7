/*
 * Shows the link dialog modally and lets the dialog model draw its IDC_EXPLAIN button. A factory
 * registered under the dialog's class name builds the widget and puts an event filter on that
 * button. From then on the button's paint events end in the model's DrawItem, with the focus,
 * pressed and disabled states passed as ODS_ flags.
 */
#include "app/talvenlinkwnd.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>

#include "dialogs/talvenlinkdlg.h"
#include "interfaces/win/dc_qt.h"
#include "interfaces/win_qt/dialog_widget.h"

namespace {

// Paints an owner-drawn button of a dialog with its CColorTextButton.
class ColorButtonPainter : public QObject {
 public:
  ColorButtonPainter(const CColorTextButton& button, QPushButton* widget)
      : QObject(widget), m_button(button), m_widget(widget) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != m_widget || e->type() != QEvent::Paint) return false;
    QPainter painter(m_widget);
    painter.setFont(m_widget->font());
    std::unique_ptr<CDC> dc = MakePainterDC(&painter);
    UINT state = 0;
    if (m_widget->hasFocus()) state |= ODS_FOCUS;
    if (m_widget->isDown()) state |= ODS_SELECTED;
    if (!m_widget->isEnabled()) state |= ODS_DISABLED;
    m_button.DrawItem(*dc, CRect(0, 0, m_widget->width(), m_widget->height()),
                      CString(m_widget->text().toUtf8().toStdString()), state);
    // True stops the event here; otherwise QPushButton would paint its own face over the one just
    // drawn.
    return true;
  }

 private:
  // Held by reference, so the dialog model must outlive the button, which owns this filter as its
  // QObject parent.
  const CColorTextButton& m_button;
  QPushButton* m_widget;
};

// The comma expression drops the call's result and yields true, so initialising this constant
// performs the registration.
[[maybe_unused]] const bool registered = (RegisterDialogWidget("CTalvenLinkDlg",
                                                               [](CDialog& model, QWidget* parent) {
                                                                 auto* w = new DialogWidget(model, parent);
                                                                 // The cast is unchecked: the name registered above
                                                                 // must stand for a CTalvenLinkDlg only.
                                                                 auto& dlg = static_cast<CTalvenLinkDlg&>(model);
                                                                 if (auto* b = qobject_cast<QPushButton*>(
                                                                         w->ControlWidget(CTalvenLinkDlg::IDC_EXPLAIN)))
                                                                   b->installEventFilter(
                                                                       new ColorButtonPainter(dlg.m_btnKaisetu, b));
                                                                 return w;
                                                               }),
                                           true);

}  // namespace

void RunTalvenLinkDialog() {
  CTalvenLinkDlg dlg;
  dlg.DoModal();
}
