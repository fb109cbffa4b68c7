/*
 * Shows a dialog model as Qt widgets and keeps the two in step. A panel builds widgets from the
 * model's template, or adopts those of a ready-made form, and passes user input to the model's
 * User… calls. The model reports back through DialogChanged, which refreshes the widgets; when it
 * refuses an input, the panel shows the model's state again. One flag keeps a refresh from being
 * taken for user input, another marks the model as destroyed. The window puts tab pages, closing,
 * the Enter key and the modal run around the panel.
 */
#include "interfaces/win_qt/dialog_widget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include <QCheckBox>
#include <QCursor>
#include <QPen>
#include <QPixmap>
#include <QPolygonF>
#include <QCloseEvent>
#include <QComboBox>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "interfaces/win/dc.h"
#include "interfaces/win/dc_qt.h"
#include "interfaces/win_qt/gridwidget.h"

namespace {

QString Q(const CString& s) { return QString::fromUtf8(s.c_str(), s.GetLength()); }
CString C(const QString& s) { return CString(s.toUtf8().toStdString()); }

// A label shows "&" as the mark of its mnemonic; "&&" is one "&".
QString LabelText(const CString& s) {
  QString out;
  const QString in = Q(s);
  // "&File" gives "File", "A && B" gives "A & B", and a single "&" at the end is dropped.
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in[i] == '&') {
      if (i + 1 < in.size() && in[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += in[i];
  }
  return out;
}

// The dialog font: the template's face (the system dialog face is the
// Japanese UI gothic here) at its point size.
QFont DialogFont(const DialogTemplate& t) {
  LOGFONT lf;
  // Points become pixels at 96 dpi, so 9 points give -12. In a LOGFONT a negative height means the
  // height of the characters, not of the whole cell.
  lf.lfHeight = -std::lround(t.pointSize * 96.0 / 72.0);
  // Find() == 0 tests for a prefix, so "MS Shell Dlg 2" is replaced as well.
  lf.lfFaceName = t.font.Find("MS Shell Dlg") == 0 || t.font.IsEmpty() ? CString("ＭＳ Ｐゴシック") : t.font;
  return ToQFont(lf);
}

// The decimal id as object name is what Bind looks for in a form and what keyPressEvent turns back
// into an id.
QString ObjectName(UINT id) { return id == IDC_STATIC ? QStringLiteral("IDC_STATIC") : QString::number(id); }

// A static inside the function exists from the first call on, so builders may be registered even
// while other globals are being initialised.
std::map<CString, DialogWidgetBuilder>& Builders() {
  static std::map<CString, DialogWidgetBuilder> builders;
  return builders;
}

// The style of the dialogs' combo boxes: the open list is a list of the
// resource's height that scrolls, never a menu over the whole screen (as
// some styles open the list of a combo that cannot be typed into).
class ListPopupStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

QStyle* ComboStyle() {
  // One style serves all the combos, since QWidget::setStyle does not take ownership. The QPointer
  // turns null if the style is ever deleted, and the next call then makes a new one.
  static QPointer<ListPopupStyle> style;
  if (!style) style = new ListPopupStyle;
  return style;
}

// A group frame as the resource lays it out: the frame's top line runs
// through the middle of the title, so the room inside starts one text line
// below the frame's top (the styles' own group boxes draw the line below
// the title and put the first row of a resource's group on it).
class GroupFrame : public QGroupBox {
 public:
  GroupFrame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics fm(font());
    // An etched frame (the styles' group frames keep their own room for a title).
    const QRect frame = rect().adjusted(0, fm.height() / 2, -2, -2);
    // The light copy goes first, one pixel right and down, so that the darker frame lies over it
    // and the pair looks etched. The 2 pixels taken off the right and bottom leave room for this
    // shifted copy.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
    if (title().isEmpty()) return;
    const QRect text(fm.averageCharWidth(), 0, fm.horizontalAdvance(title()) + fm.averageCharWidth(), fm.height());
    // Wipes out the piece of the top line behind the title, so this has to come after the frame
    // and before the text.
    painter.fillRect(text, palette().brush(QPalette::Window));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, Qt::AlignCenter, title());
  }
};

// QRect::right() is the last pixel inside, while CRect's right lies outside. Adding the width
// bridges this: a QRect at 0 that is 10 wide gives right 10, not 9.
CRect ToCRect(const QRect& r) { return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }

// The items of an owner-drawn combo or list box, drawn by the control's code.
class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  // The control is asked for again at each use and not kept, because the model can go before the
  // widget does. Null means the default drawing.
  OwnerDrawDelegate(std::function<CSubclassedControl*()> control, QObject* parent)
      : QStyledItemDelegate(parent), m_control(std::move(control)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    CSubclassedControl* control = m_control();
    if (!control) return QStyledItemDelegate::paint(painter, option, index);
    UINT state = 0;
    if (option.state & QStyle::State_Selected) state |= ODS_SELECTED;
    if (!(option.state & QStyle::State_Enabled)) state |= ODS_DISABLED;
    if (option.state & QStyle::State_HasFocus) state |= ODS_FOCUS;
    // Whatever the control changes on the painter must not carry over to the next item. The inner
    // block destroys the DC before the state is restored.
    painter->save();
    painter->setFont(option.font);
    {
      std::unique_ptr<CDC> dc = MakePainterDC(painter);
      control->DrawItem(*dc, ToCRect(option.rect), index.row(), state);
    }
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A measured height of 0 or less keeps the height the style suggests.
    if (CSubclassedControl* control = m_control())
      if (int h = control->MeasureItem(); h > 0) size.setHeight(h);
    return size;
  }

 private:
  std::function<CSubclassedControl*()> m_control;
};

// The face of an owner-drawn closed combo box or button: the style's frame,
// then the control's own drawing inside it.
class OwnerDrawFace : public QObject {
 public:
  // The widget is also the QObject parent, so the filter is deleted along with the widget it
  // draws.
  OwnerDrawFace(std::function<CSubclassedControl*()> control, QWidget* widget)
      : QObject(widget), m_control(std::move(control)), m_widget(widget) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != m_widget || e->type() != QEvent::Paint) return false;
    CSubclassedControl* control = m_control();
    if (!control) return false;
    QStylePainter painter(m_widget);
    UINT state = 0;
    if (!m_widget->isEnabled()) state |= ODS_DISABLED;
    if (m_widget->hasFocus()) state |= ODS_FOCUS;
    // The combo and button branches narrow this to the room inside their frame. A plain frame
    // matches neither, so the control then draws over the whole widget.
    QRect inside = m_widget->rect();
    // -1 tells the control that there is no item: for buttons, for frames, and for a combo with
    // nothing chosen.
    int item = -1;
    if (auto* combo = qobject_cast<QComboBox*>(m_widget)) {
      QStyleOptionComboBox opt;
      opt.initFrom(combo);
      opt.editable = false;
      opt.frame = true;
      painter.drawComplexControl(QStyle::CC_ComboBox, opt);
      inside = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
      item = combo->currentIndex();
      state |= ODS_COMBOBOXEDIT;
    } else if (auto* button = qobject_cast<QPushButton*>(m_widget)) {
      QStyleOptionButton opt;
      opt.initFrom(button);
      // A button held down reports itself to the drawing code as selected, there being no separate
      // pressed state.
      if (button->isDown()) {
        opt.state |= QStyle::State_Sunken;
        state |= ODS_SELECTED;
      }
      painter.drawControl(QStyle::CE_PushButtonBevel, opt);
      inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    }
    painter.setFont(m_widget->font());
    std::unique_ptr<CDC> dc = MakePainterDC(&painter);
    control->DrawItem(*dc, ToCRect(inside), item, state);
    // True swallows the paint event; otherwise the widget would paint its normal face over the
    // drawing.
    return true;
  }

 private:
  std::function<CSubclassedControl*()> m_control;
  QWidget* m_widget;
};

// The cursor of a control that turns what it shows: two arrows chasing each
// other round a circle, drawn here (no picture file), black with a white rim.
QCursor TurnCursor() {
  static const QCursor cursor = [] {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(6, 6, 20, 20);
    // The wide white pass comes first and the narrow black one lies over it, which leaves the rim.
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 5.0}, std::pair{QColor(Qt::black), 2.0}}) {
      p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The two
      // arcs run from 20 to 160 and from 200 to 340 degrees, with gaps of 40 degrees between them.
      p.drawArc(ring, 20 * 16, 140 * 16);
      p.drawArc(ring, 200 * 16, 140 * 16);
      // Arrow heads at the ends the arcs run to (160 and 340 degrees).
      p.setBrush(colour);
      const QPolygonF left({QPointF(3, 11), QPointF(10, 11), QPointF(6.5, 17)});
      const QPolygonF right({QPointF(29, 21), QPointF(22, 21), QPointF(25.5, 15)});
      p.drawPolygon(left);
      p.drawPolygon(right);
    }
    p.end();
    return QCursor(pixmap, 16, 16);
  }();
  return cursor;
}

// Left clicks on a control that its code draws (a picker, a spin) go to the
// model with their position; held down on a control that repeats its click
// (RepeatsWhileHeld), the click comes again, first after a pause.
class OwnerClick : public QObject {
 public:
  OwnerClick(std::function<CDialog*()> model, UINT id, QWidget* widget)
      : QObject(widget), m_model(std::move(model)), m_id(id), m_widget(widget) {
    m_repeat.setSingleShot(false);
    connect(&m_repeat, &QTimer::timeout, this, [this] {
      // The press starts the timer with the long pause and the first timeout shortens it, so a
      // held button clicks at about 0, 400, 460 and 520 ms, until the model does not take a click.
      m_repeat.setInterval(kRepeatInterval);
      if (!Click()) m_repeat.stop();
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != m_widget) return false;
    // A control hidden while the button is down ends the hold here without UserReleaseAt, so the
    // timer cannot go on clicking something the user no longer sees.
    if (e->type() == QEvent::Hide) {
      m_repeat.stop();
      m_held = false;
      return false;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
      m_repeat.stop();
      auto* me = static_cast<QMouseEvent*>(e);
      if (m_held && me->button() == Qt::LeftButton) {
        m_held = false;
        if (CDialog* model = m_model()) {
          const QPoint p = me->position().toPoint();
          model->UserReleaseAt(m_id, CPoint(p.x(), p.y()), CSize(m_widget->width(), m_widget->height()));
          m_widget->update();
        }
        ShowCursor();
      }
      return false;
    }
    if (e->type() == QEvent::MouseMove) {
      auto* me = static_cast<QMouseEvent*>(e);
      // Moves count as a drag only after a press that this filter took. They are then consumed
      // even if UserDragTo reports nothing to redraw.
      if (!m_held || !(me->buttons() & Qt::LeftButton)) return false;
      if (CDialog* model = m_model()) {
        const QPoint p = me->position().toPoint();
        if (model->UserDragTo(m_id, CPoint(p.x(), p.y()), CSize(m_widget->width(), m_widget->height())))
          m_widget->update();
      }
      return true;
    }
    // Qt sends the second press of a double-click as this event instead of a press. m_held
    // therefore stays false, and the release that follows is not reported to the model.
    if (e->type() == QEvent::MouseButtonDblClick) {
      auto* me = static_cast<QMouseEvent*>(e);
      CDialog* model = m_model();
      if (me->button() != Qt::LeftButton || !model) return false;
      const QPoint at = me->position().toPoint();
      model->UserDoubleClickAt(m_id, CPoint(at.x(), at.y()), CSize(m_widget->width(), m_widget->height()));
      m_widget->update();
      return true;
    }
    if (e->type() != QEvent::MouseButtonPress) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() != Qt::LeftButton || !m_model()) return false;
    // Repeated clicks use this position from the press; dragging does not move it.
    m_at = me->position().toPoint();
    m_held = true;
    Click();
    // The click can run code that ends the model, so it is asked for again before the repeat is
    // set up.
    CDialog* model = m_model();
    const CSubclassedControl* control = model ? model->GetSubclassed(m_id) : nullptr;
    if (control && control->RepeatsWhileHeld()) m_repeat.start(kRepeatDelay);
    ShowCursor();
    return true;
  }

 private:
  static constexpr int kRepeatDelay = 400, kRepeatInterval = 60;  // milliseconds

  bool Click() {
    CDialog* model = m_model();
    if (!model) return false;
    const bool taken = model->UserClickAt(m_id, CPoint(m_at.x(), m_at.y()), CSize(m_widget->width(), m_widget->height()));
    m_widget->update();
    return taken;
  }

  // The control's cursor: the arrow, or our turning cursor.
  void ShowCursor() {
    CDialog* model = m_model();
    const CSubclassedControl* control = model ? model->GetSubclassed(m_id) : nullptr;
    if (control && control->GetCursorShape() == CSubclassedControl::kCursorTurn)
      m_widget->setCursor(TurnCursor());
    else
      m_widget->unsetCursor();
  }

  std::function<CDialog*()> m_model;
  UINT m_id;
  QWidget* m_widget;
  QPoint m_at;
  QTimer m_repeat;
  bool m_held = false;
};

}  // namespace

// ---------------------------------------------------------------- panel

DialogPanel::DialogPanel(CDialog& model, QWidget* parent) : QWidget(parent), m_model(model) { Build(); }

DialogPanel::DialogPanel(CDialog& model, QWidget* form, QWidget* parent) : QWidget(parent), m_model(model) {
  Bind(form);
}

void DialogPanel::SetBaseUnits(const QFont& font) {
  // Dialog base units: the average width of the Latin letters and the cell height.
  const QFontMetrics fm(font);
  // The 52 letters divided by 26 give the width of a letter pair, and adding 1 before halving
  // rounds the average: 364 pixels give 14, then 15 / 2 = 7, while 390 give 15, then 16 / 2 = 8.
  // The minimum of 1 keeps controls from shrinking to nothing.
  const int letters = fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  m_baseX = std::max(1, (letters / 26 + 1) / 2);
  m_baseY = std::max(1, fm.height());
}

// Uses the widgets of a finished form in place of building them. The form must name its widgets by
// the decimal control ids, and its own layout and size are kept; the template supplies just the
// list of ids and the kinds.
void DialogPanel::Bind(QWidget* form) {
  const DialogTemplate t = m_model.Template();
  SetBaseUnits(form->font());
  form->setParent(this);
  form->move(0, 0);
  // A form without a usable size of its own falls back to its size hint.
  const QSize formSize = form->size().isValid() && !form->size().isEmpty() ? form->size() : form->sizeHint();
  form->resize(formSize);
  m_size = formSize;
  resize(m_size);
  for (const DialogControl& d : t.controls) {
    // Static texts share one id and cannot be told apart, so they stay as the form has them. Of
    // two controls with the same id, the first is bound.
    if (d.id == IDC_STATIC || m_widgets.count(d.id)) continue;
    QWidget* w = form->findChild<QWidget*>(ObjectName(d.id));
    if (!w) {
      // A control absent from the form is reported and left out of m_widgets. The rest of the
      // dialog still works, as Refresh and ApplyFocus go by that map.
      std::fprintf(stderr, "dialog %s: its form has no control %u\n", m_model.DialogName().c_str(), d.id);
      continue;
    }
    if (auto* r = qobject_cast<QRadioButton*>(w)) r->setAutoExclusive(false);  // the model keeps its groups
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      // With auto-default on, Qt would make a button the default one as soon as it gets the focus;
      // the mark has to stay on the template's default button.
      b->setAutoDefault(false);
      b->setDefault(d.kind == ControlKind::DefButton);
    }
    m_widgets[d.id] = w;
    if (const ControlState* c = m_model.Control(d.id)) Connect(*c, w);
  }
  // IDC_STATIC stands for all controls here, which is possible because no widget is kept under
  // that id.
  Refresh(IDC_STATIC);
}

DialogPanel::~DialogPanel() = default;

QWidget* DialogPanel::ControlWidget(UINT id) const {
  auto it = m_widgets.find(id);
  return it == m_widgets.end() ? nullptr : it->second;
}

// A dialog unit is a quarter of the base width across and an eighth of the base height down. With
// a base of 7 by 16, x = 50 gives 87.5, rounded to 88, and y = 10 gives 20.
QRect DialogPanel::ToPixels(int x, int y, int cx, int cy) const {
  auto px = [](int v, int base, int div) { return int(std::lround(double(v) * base / div)); };
  return QRect(px(x, m_baseX, 4), px(y, m_baseY, 8), px(cx, m_baseX, 4), px(cy, m_baseY, 8));
}

void DialogPanel::Build() {
  const DialogTemplate t = m_model.Template();
  const QFont font = DialogFont(t);
  setFont(font);
  SetBaseUnits(font);
  const QFontMetrics fm(font);
  m_size = ToPixels(0, 0, t.cx, t.cy).size();
  resize(m_size);

  // Creation order sets Qt's default tab order, so the widgets must be made in the template's
  // order.
  for (const DialogControl& d : t.controls) {
    QWidget* w = nullptr;
    switch (d.kind) {
      case ControlKind::Static: {
        auto* l = new QLabel(LabelText(d.text), this);
        l->setWordWrap(true);
        Qt::Alignment a = Qt::AlignTop;
        a |= (d.flags & CS_RIGHT) ? Qt::AlignRight : (d.flags & CS_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
        l->setAlignment(a);
        w = l;
        break;
      }
      case ControlKind::Group: w = new GroupFrame(LabelText(d.text), this); break;
      case ControlKind::Edit:
        if (d.flags & CS_MULTILINE) {
          auto* e = new QPlainTextEdit(this);
          e->setReadOnly(d.flags & CS_READONLY);
          w = e;
        } else {
          auto* e = new QLineEdit(this);
          e->setReadOnly(d.flags & CS_READONLY);
          if (d.flags & CS_PASSWORD) e->setEchoMode(QLineEdit::Password);
          w = e;
        }
        break;
      case ControlKind::Button:
      case ControlKind::DefButton: {
        auto* b = new QPushButton(Q(d.text), this);
        b->setAutoDefault(false);
        b->setDefault(d.kind == ControlKind::DefButton);
        w = b;
        break;
      }
      case ControlKind::Check: w = new QCheckBox(Q(d.text), this); break;
      case ControlKind::Radio: {
        auto* r = new QRadioButton(Q(d.text), this);
        r->setAutoExclusive(false);  // the model keeps its groups
        w = r;
        break;
      }
      case ControlKind::ComboList:
      case ControlKind::ComboEdit: {
        auto* c = new QComboBox(this);
        c->setEditable(d.kind == ControlKind::ComboEdit);
        c->setStyle(ComboStyle());
        w = c;
        break;
      }
      case ControlKind::List: w = new QListWidget(this); break;
      case ControlKind::Grid: {
        // A grid that the model holds as a control of its own is shown by a GridWidget working on
        // it directly. Otherwise a plain table is made, which Refresh fills from the control's
        // cells.
        if (CGridCtrl* grid = m_model.GridControl(d.id)) {
          w = new GridWidget(*grid, this);
          break;
        }
        auto* g = new QTableWidget(this);
        g->verticalHeader()->setDefaultSectionSize(fm.height() + 4);
        w = g;
        break;
      }
      // Just an empty frame at first. InstallOwnerDraw gives it drawing and clicks once the model
      // has a subclassed control for the id, and DialogWidget may lay its tabs over it.
      case ControlKind::Custom: {
        auto* f = new QFrame(this);
        f->setFrameShape(QFrame::StyledPanel);
        w = f;
        break;
      }
      case ControlKind::Tab: {
        auto* t = new QTabBar(this);
        t->setExpanding(false);
        t->setDrawBase(true);
        w = t;
        break;
      }
    }
    QRect r = ToPixels(d.x, d.y, d.cx, d.cy);
    // A combo's height in the resource includes its open list: the face is
    // the widget's own height, the list shows as many items as the rest holds.
    if (auto* c = qobject_cast<QComboBox*>(w)) {
      const int face = std::min(r.height(), w->sizeHint().height());
      // With 200 pixels in the resource, a face of 24 and text 16 high, the list shows (200 - 24)
      // / 20 = 8 items. At least 3 are shown, even when the resource leaves no room for a list.
      c->setMaxVisibleItems(std::max(3, (r.height() - face) / (fm.height() + 4)));
      r.setHeight(face);
    }
    w->setGeometry(r);
    w->setObjectName(ObjectName(d.id));
    if (d.kind == ControlKind::Group) w->lower();  // frames lie under the controls they hold
    // A second control with an id already used is built and placed, but neither connected nor
    // refreshed.
    if (d.id != IDC_STATIC && !m_widgets.count(d.id)) {
      m_widgets[d.id] = w;
      if (const ControlState* c = m_model.Control(d.id)) Connect(*c, w);
    }
  }
  Refresh(IDC_STATIC);
}

// Wires one widget's signals to the model. Signals that come from the user alone (textEdited,
// clicked, activated) are passed on directly. Those that a change by code also sets off, such as
// textChanged or currentRowChanged, are first checked against m_updating, or Refresh would feed
// the model its own values back as input.
void DialogPanel::Connect(const ControlState& c, QWidget* w) {
  const UINT id = c.id;
  CDialog* model = &m_model;
  auto after = [this, id](bool done) {
    if (!done) Refresh(id);  // the model did not take it: show what it holds
  };
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    connect(e, &QLineEdit::textEdited, this, [=](const QString& s) { after(model->UserSetText(id, C(s))); });
    // Enter or the focus gone elsewhere: the field is done.
    connect(e, &QLineEdit::editingFinished, this, [=, this] {
      // Refresh can take the focus away by disabling or hiding the field, and closing the window
      // can do so after the model has gone. Neither means that the user left the field.
      if (!m_updating && !m_modelGone) model->UserLeave(id);
    });
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    connect(e, &QPlainTextEdit::textChanged, this, [=, this] {
      if (!m_updating) after(model->UserSetText(id, C(e->toPlainText())));
    });
  } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
    connect(b, &QCheckBox::clicked, this, [=](bool on) { after(model->UserSetCheck(id, on ? 1 : 0)); });
  } else if (auto* b = qobject_cast<QRadioButton*>(w)) {
    // The state Qt passes is ignored. With auto-exclusion off, a click on a radio button already
    // set would report it as off, while for the model the click still means "choose this one".
    connect(b, &QRadioButton::clicked, this, [=](bool) { after(model->UserSetCheck(id, 1)); });
  } else if (auto* b = qobject_cast<QPushButton*>(w)) {
    connect(b, &QPushButton::clicked, this, [=] { after(model->UserPress(id)); });
  } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
    // activated also comes when the user picks the item that is already current, which a signal
    // for index changes would miss.
    connect(cb, &QComboBox::activated, this, [=](int i) { after(model->UserSelect(id, i)); });
    if (cb->isEditable())
      connect(cb->lineEdit(), &QLineEdit::textEdited, this,
              [=](const QString& s) { after(model->UserSetText(id, C(s))); });
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    if (c.multiSelect) {
      l->setSelectionMode(QAbstractItemView::ExtendedSelection);
      connect(l, &QListWidget::itemSelectionChanged, this, [=, this] {
        if (m_updating) return;
        std::vector<int> rows;
        // selectedRows() promises no order, so the rows may reach the model unsorted. The current
        // row goes along separately as the focus.
        for (const QModelIndex& index : l->selectionModel()->selectedRows()) rows.push_back(index.row());
        after(model->UserSelectItems(id, rows, l->currentRow()));
      });
    } else {
      // Row -1 means that the list has no current row, which is not a choice by the user.
      connect(l, &QListWidget::currentRowChanged, this, [=, this](int row) {
        if (!m_updating && row >= 0) after(model->UserSelect(id, row));
      });
    }
    // The right button opens the dialog's context menu of the list.
    l->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(l, &QListWidget::customContextMenuRequested, this, [=](const QPoint& at) {
      // The position is relative to the list's viewport, whereas the menu needs screen
      // coordinates.
      const QPoint global = l->viewport()->mapToGlobal(at);
      after(model->UserContextMenu(id, CPoint(global.x(), global.y())));
    });
    connect(l, &QListWidget::itemDoubleClicked, this,
            [=](QListWidgetItem* item) { after(model->UserDoubleClick(id, l->row(item))); });
  } else if (auto* t = qobject_cast<QTabBar*>(w)) {
    connect(t, &QTabBar::currentChanged, this, [=, this](int index) {
      if (!m_updating && index >= 0) after(model->UserSelect(id, index));
    });
  } else if (auto* g = qobject_cast<QTableWidget*>(w)) {
    // Table cells without an item are passed on as empty text.
    connect(g, &QTableWidget::cellChanged, this, [=, this](int row, int col) {
      if (!m_updating) after(model->UserSetCell(id, row, col, C(g->item(row, col) ? g->item(row, col)->text() : "")));
    });
  }
}

void DialogPanel::InstallOwnerDraw(UINT id, QWidget* w) {
  // Refresh calls this each time, because a control may be subclassed only after the panel was
  // built. The set of ids keeps a second filter or delegate from being installed.
  if (m_ownerDrawn.count(id) || !m_model.GetSubclassed(id)) return;
  m_ownerDrawn.insert(id);
  // Widgets live on for a while after the model is destroyed, and may still have to paint; with
  // the flag set they get null in place of a dangling control.
  auto control = [this, id]() -> CSubclassedControl* { return m_modelGone ? nullptr : m_model.GetSubclassed(id); };
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    combo->setItemDelegate(new OwnerDrawDelegate(control, combo));
    combo->installEventFilter(new OwnerDrawFace(control, combo));
  } else if (auto* list = qobject_cast<QListWidget*>(w)) {
    list->setItemDelegate(new OwnerDrawDelegate(control, list));
  } else if (qobject_cast<QPushButton*>(w)) {
    // A button needs the drawing alone, since its clicks still arrive through the clicked signal.
    // A frame has no such signal, hence the additional OwnerClick below.
    w->installEventFilter(new OwnerDrawFace(control, w));
  } else if (qobject_cast<QFrame*>(w)) {
    w->installEventFilter(new OwnerDrawFace(control, w));
    w->installEventFilter(new OwnerClick([this]() -> CDialog* { return m_modelGone ? nullptr : &m_model; }, id, w));
  }
}

void DialogPanel::Refresh(UINT only) {
  if (m_modelGone) return;
  // The earlier value is put back at the end rather than false, so a refresh nested in another
  // does not lift the guard too soon.
  const bool was = m_updating;
  m_updating = true;
  for (const auto& [id, w] : m_widgets) {
    if (only != IDC_STATIC && id != only) continue;
    const ControlState* c = m_model.Control(id);
    if (!c) continue;
    InstallOwnerDraw(id, w);
    // What the control's code draws may depend on state that Qt knows nothing of, so a repaint is
    // asked for even if no property changes.
    if (m_ownerDrawn.count(id)) w->update();
    w->setEnabled(c->enabled);
    w->setVisible(c->visible);
    const QString text = Q(c->text);
    if (auto* l = qobject_cast<QLabel*>(w)) {
      l->setText(LabelText(c->text));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      g->setTitle(LabelText(c->text));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // Setting the same text again would move the cursor to the end while the user is typing in
      // the middle.
      if (e->text() != text) e->setText(text);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
      if (e->toPlainText() != text) e->setPlainText(text);
    } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
      b->setText(text);
      // The third state is enabled just while the model holds it. Left on, it would turn up in the
      // user's own clicks as well.
      b->setTristate(c->check == 2);
      b->setCheckState(c->check == 2 ? Qt::PartiallyChecked : c->check ? Qt::Checked : Qt::Unchecked);
    } else if (auto* b = qobject_cast<QRadioButton*>(w)) {
      b->setText(text);
      b->setChecked(c->check != 0);
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
      b->setText(text);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
      // The items are rebuilt only when the count or a text differs, because clearing the combo
      // discards its current choice and typed text along with them.
      bool same = cb->count() == int(c->items.size());
      for (int i = 0; same && i < cb->count(); ++i) same = cb->itemText(i) == Q(c->items[size_t(i)]);
      if (!same) {
        cb->clear();
        for (const CString& s : c->items) cb->addItem(Q(s));
      }
      cb->setCurrentIndex(c->curSel);
      // Must follow setCurrentIndex, which puts the chosen item's text into the edit field and
      // would overwrite text typed by the user.
      if (cb->isEditable() && cb->currentText() != text) cb->setEditText(text);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
      bool same = l->count() == int(c->items.size());
      for (int i = 0; same && i < l->count(); ++i) same = l->item(i)->text() == Q(c->items[size_t(i)]);
      if (!same) {
        l->clear();
        for (const CString& s : c->items) l->addItem(Q(s));
      }
      if (c->multiSelect) {
        // NoUpdate moves the current row without touching the selection, which the loop then sets
        // item by item. The binary search needs the model's `selected` in ascending order.
        l->setCurrentRow(c->curSel, QItemSelectionModel::NoUpdate);
        for (int i = 0; i < l->count(); ++i)
          l->item(i)->setSelected(std::binary_search(c->selected.begin(), c->selected.end(), i));
      } else {
        l->setCurrentRow(c->curSel);
      }
    } else if (auto* t = qobject_cast<QTabBar*>(w)) {
      bool same = t->count() == int(c->items.size());
      for (int i = 0; same && i < t->count(); ++i) same = t->tabText(i) == Q(c->items[size_t(i)]);
      if (!same) {
        while (t->count() > 0) t->removeTab(0);
        for (const CString& item : c->items) t->addTab(Q(item));
      }
      // A negative choice leaves the bar on the tab it shows.
      if (c->curSel >= 0) t->setCurrentIndex(c->curSel);
    } else if (auto* g = qobject_cast<QTableWidget*>(w)) {
      // The first row decides the number of columns. In a longer row the surplus is not shown, and
      // in a shorter one the cells beyond its end are left as they were.
      const int rows = int(c->cells.size());
      const int cols = rows ? int(c->cells.front().size()) : 0;
      g->setRowCount(rows);
      g->setColumnCount(cols);
      for (int r = 0; r < rows; ++r)
        for (int k = 0; k < cols && k < int(c->cells[size_t(r)].size()); ++k) {
          const QString cell = Q(c->cells[size_t(r)][size_t(k)]);
          if (!g->item(r, k)) g->setItem(r, k, new QTableWidgetItem(cell));
          else if (g->item(r, k)->text() != cell) g->item(r, k)->setText(cell);
        }
    }
  }
  m_updating = was;
}

// An id without a widget here is ignored. In a line edit the whole text is selected, so that
// typing replaces it.
void DialogPanel::ApplyFocus(UINT id) {
  QWidget* w = ControlWidget(id);
  if (!w) return;
  w->setFocus(Qt::OtherFocusReason);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

void DialogPanel::DialogChanged(DialogChange what, UINT id) {
  if (m_modelGone) return;
  switch (what) {
    case DialogChange::Destroyed:
      // The widgets stay as children until the window is deleted; just the lookup by id is
      // emptied. The flag stops further refreshes and makes the owner-draw callbacks return null.
      m_modelGone = true;
      m_widgets.clear();
      break;
    case DialogChange::Control: Refresh(id); break;
    case DialogChange::Focus: ApplyFocus(id); break;
    default: break;
  }
}

// ---------------------------------------------------------------- window

DialogWidget::DialogWidget(CDialog& model, QWidget* parent) : QDialog(parent), m_model(model) { Init(nullptr); }

DialogWidget::DialogWidget(CDialog& model, QWidget* form, QWidget* parent) : QDialog(parent), m_model(model) {
  Init(form);
}

// Sets up the window around the model: panel first, then the tabs, which need the panel's widgets
// and measures, and last the site, so that the model reports changes to a finished window.
void DialogWidget::Init(QWidget* form) {
  // The panel reads the state of the controls, which needs a created model. RunModal has done this
  // already; other callers may not have.
  if (!m_model.IsCreated()) m_model.Create();
  setObjectName(Q(m_model.DialogName()));
  setWindowTitle(Q(m_model.DialogCaption()));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  m_panel = form ? new DialogPanel(m_model, form, this) : new DialogPanel(m_model, this);
  m_panel->move(0, 0);
  if (auto* tabs = dynamic_cast<CTabPages*>(&m_model)) {
    // The tabs over the pages: a sheet's above its own buttons, a dialog's
    // over its tab control (whose plain frame they replace).
    const DialogTemplate t = m_model.Template();
    auto* area = tabs->GetTabControlId() ? qobject_cast<QFrame*>(m_panel->ControlWidget(tabs->GetTabControlId())) : nullptr;
    if (area) {
      area->setFrameShape(QFrame::NoFrame);
      m_tabs = new QTabWidget(area);
      m_tabs->setGeometry(area->rect());
    } else {
      m_tabs = new QTabWidget(m_panel);
      // In a sheet 200 units high the tabs reach from 7 to 179, which leaves 21 units below them
      // for the buttons.
      m_tabs->setGeometry(m_panel->ToPixels(7, 7, t.cx - 14, t.cy - 7 - 25 + 4));
    }
    m_tabs->setObjectName("tabs");
    // The tabs get empty holders at first; ShowPage puts a panel into one when its page is first
    // shown.
    for (int i = 0; i < tabs->GetPageCount(); ++i) m_tabs->addTab(new QWidget, Q(tabs->GetTabText(i)));
    // Behind their siblings, so that the tabs do not cover the panel's other controls.
    m_tabs->lower();
    // Connected after the tabs are added, since adding the first one already changes the current
    // index. The model may refuse to leave a page; ShowPage with the model's active index then
    // turns the tab back.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) {
      if (index != tabs->GetActiveIndex()) tabs->UserShowPage(index);
      ShowPage(tabs->GetActiveIndex());
    });
    ShowPage(tabs->GetActiveIndex());
  }
  setFixedSize(m_panel->PanelSize());
  m_model.SetSite(this);
  // A focus chosen before the site was set has not been reported to this window, so it is applied
  // here.
  if (m_model.GetFocusId()) DialogChanged(DialogChange::Focus, m_model.GetFocusId());
}

DialogWidget::~DialogWidget() {
  // With the model gone there is nothing left to detach, and the pages must not be asked for
  // either.
  if (m_modelGone) return;
  // The site is cleared only if it still is this window, so that another one that took over the
  // model stays connected. The pages' panels below are treated the same way.
  if (m_model.GetSite() == this) m_model.SetSite(nullptr);
  if (auto* tabs = dynamic_cast<CTabPages*>(&m_model))
    for (auto& [index, panel] : m_pages)
      if (CDialog* page = tabs->GetPageDialog(index); page && page->GetSite() == panel) page->SetSite(nullptr);
}

void DialogWidget::ShowPage(int index) {
  auto* tabs = dynamic_cast<CTabPages*>(&m_model);
  if (!tabs || !m_tabs || index < 0) return;
  CDialog* page = tabs->GetPageDialog(index);
  if (!page) return;
  // A panel is made once for each page and kept, so going back to a page shows the same widgets. A
  // page that is not yet created gets none and is tried again at the next call.
  if (!m_pages.count(index) && page->IsCreated()) {
    QWidget* holder = m_tabs->widget(index);
    auto* panel = new DialogPanel(*page, holder);
    panel->setObjectName(Q(page->DialogName()));
    page->SetSite(panel);
    m_pages[index] = panel;
    panel->show();
  }
  if (m_tabs->currentIndex() != index) {
    // Without the blocker, this switch would come back through currentChanged and call ShowPage a
    // second time.
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(index);
  }
  if (DialogPanel* panel = m_pages.count(index) ? m_pages[index] : nullptr)
    if (page->GetFocusId()) panel->DialogChanged(DialogChange::Focus, page->GetFocusId());
}

// The window's own panel is searched first, then the active page. Controls on other pages are not
// found, even when their panels exist.
QWidget* DialogWidget::ControlWidget(UINT id) const {
  if (m_modelGone) return nullptr;
  if (QWidget* w = m_panel->ControlWidget(id)) return w;
  if (auto* tabs = dynamic_cast<CTabPages*>(&m_model)) {
    auto it = m_pages.find(tabs->GetActiveIndex());
    if (it != m_pages.end()) return it->second->ControlWidget(id);
  }
  return nullptr;
}

void DialogWidget::DialogChanged(DialogChange what, UINT id) {
  switch (what) {
    case DialogChange::Control:
    case DialogChange::Focus: {
      m_panel->DialogChanged(what, id);
      break;
    }
    case DialogChange::Caption: setWindowTitle(Q(m_model.GetWindowText())); break;
    case DialogChange::Ended:
      // While this is set, a reject() or close event that arises during done() goes straight
      // through instead of asking the model to close again.
      m_ending = true;
      QDialog::done(int(id));
      m_ending = false;
      break;
    // Shown and Hidden serve windows that stay alive between uses: they change visibility without
    // ending the dialog.
    case DialogChange::Shown: show(); break;
    case DialogChange::Hidden: hide(); break;
    case DialogChange::Page: ShowPage(int(id)); break;
    case DialogChange::Destroyed:
      // The model is going (a tool window deleted with its owner): so does its window.
      m_model.SetSite(nullptr);
      // Detaching the site was the last use of the model. The flag and the calls below keep window
      // and panels from reaching it again.
      m_modelGone = true;
      m_panel->DialogChanged(DialogChange::Destroyed, 0);
      for (auto& [index, panel] : m_pages) panel->DialogChanged(DialogChange::Destroyed, 0);
      hide();
      // Deleted later, not at once, since this call comes from within the model and possibly from
      // an event that the window is still handling.
      deleteLater();
      break;
  }
}

// Esc in a QDialog arrives here. The window does not close by itself; it waits for the model to
// report Ended or Hidden, so the model can refuse.
void DialogWidget::reject() {
  if (m_ending || m_modelGone) {
    QDialog::reject();
    return;
  }
  m_model.UserClose();
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
  // Handles plain Enter and the keypad's Enter, which carries KeypadModifier. With Ctrl, Shift or
  // Alt the key goes to QDialog. Widgets that use Enter themselves, such as a multi-line edit, do
  // not let it get this far.
  if (m_modelGone || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) ||
      event->modifiers() & ~Qt::KeypadModifier) {
    QDialog::keyPressEvent(event);
    return;
  }
  // The control that has the focus (a combo's line edit is a child of the combo).
  UINT focusId = 0;
  // Climbs from the focused widget until an object name is the number of a control that the model
  // or its pages know. Names like "tabs" are passed over, and 0 is left if nothing fits.
  for (QWidget* w = focusWidget(); w && w != this && !focusId; w = w->parentWidget()) {
    bool numeric = false;
    const UINT id = w->objectName().toUInt(&numeric);
    if (numeric && m_model.ControlOwner(id).Control(id)) focusId = id;
  }
  // Takes the place of QDialog's own click on the default button. From a line edit,
  // editingFinished has come first, so the model sees UserLeave before UserEnter.
  m_model.UserEnter(focusId);
  event->accept();
}

void DialogWidget::closeEvent(QCloseEvent* event) {
  // Closing is allowed when the model has ended, is gone or the window is already hidden. In other
  // cases the event is refused and the model is asked.
  if (m_ending || m_modelGone || !isVisible()) {
    event->accept();
    return;
  }
  event->ignore();
  m_model.UserClose();  // the model ends or hides the window
}

void DialogWidget::enterEvent(QEnterEvent* event) {
  QDialog::enterEvent(event);
  if (!m_modelGone) m_model.UserMouseOver();
}

void DialogWidget::leaveEvent(QEvent* event) {
  QDialog::leaveEvent(event);
  if (!m_modelGone) m_model.UserMouseLeave();
}

// Runs the model as a modal window and returns its result. The model remains the caller's, and can
// still be read after the window is deleted.
int DialogWidget::RunModal(CDialog& model, QWidget* parent) {
  model.Create();
  if (!model.IsOpen()) return model.GetResult();  // ended while it was made
  DialogWidget* w = MakeDialogWidget(model, parent);
  w->setModal(true);
  // Returns once the model reports Ended and DialogChanged calls done(). The return value is not
  // used, as the model itself holds the result.
  w->exec();
  delete w;
  return model.GetResult();
}

// ---------------------------------------------------------------- builders

void RegisterDialogWidget(const CString& className, DialogWidgetBuilder builder) {
  // A second registration for a class name replaces the first. An empty builder brings back the
  // standard window.
  Builders()[className] = std::move(builder);
}

// The lookup goes by the model's DialogName(), so a builder must be registered under exactly that
// name. RunModal deletes the window it gets from here, so a builder has to return one made with
// new.
DialogWidget* MakeDialogWidget(CDialog& model, QWidget* parent) {
  auto it = Builders().find(model.DialogName());
  if (it != Builders().end() && it->second) return it->second(model, parent);
  return new DialogWidget(model, parent);
}
