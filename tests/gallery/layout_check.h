#pragma once
// What a user sees wrong in the layout of an open dialog, worked out from
// its model's rectangles as the window lays them out (the template's dialog
// units in the dialog font's pixels, a combo box at its closed height):
//  - a control that reaches outside its dialog (or page);
//  - two controls that overlap (a field may stand on a picture it lies
//    wholly inside);
//  - a control that is neither inside a group box's frame, below its title
//    line, nor clear of the box (one on the frame or its title).
// Controls hidden at the moment are left out.  Each fault is one line naming
// the controls (their ids, or the texts of labels and boxes).
#include <string>
#include <vector>

#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QRect>
#include <QWidget>

#include "interfaces/win/dialog.h"
#include "interfaces/win_qt/dialog_widget.h"

namespace layout_check {

struct Placed {
  const DialogControl* control;
  QRect rect;      // in the panel
  QRect inside;    // a group box: the room below its title inside its frame
};

inline std::string Name(const DialogControl& c) {
  if (c.id != IDC_STATIC) return std::to_string(c.id);
  return "\"" + c.text.str() + "\"";
}

inline std::string Show(const QRect& r) {
  return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height()) + ")";
}

// The faults of one panel (a dialog's own controls, or one property page).
inline std::vector<std::string> PanelFaults(const DialogPanel& panel) {
  const CDialog& model = panel.Model();
  const DialogTemplate t = model.Template();
  // A group's title is one line of the dialog font (8 dialog units).
  const int title = panel.ToPixels(0, 0, 0, 8).height();
  std::vector<Placed> placed;
  for (const DialogControl& c : t.controls) {
    if (c.id != IDC_STATIC) {
      const ControlState* s = model.Control(c.id);
      if (s && !s->visible) continue;
    } else if (c.flags & CS_HIDDEN) {
      continue;
    }
    QRect r = panel.ToPixels(c.x, c.y, c.cx, c.cy);
    if (c.kind == ControlKind::ComboList || c.kind == ControlKind::ComboEdit)
      if (QWidget* w = panel.ControlWidget(c.id)) r.setHeight(w->height());  // closed: the list drops only while open
    // A group's room: below its title, inside its frame lines.
    const QRect inside = c.kind == ControlKind::Group ? r.adjusted(2, title, -2, -2) : QRect();
    placed.push_back({&c, r, inside});
  }
  std::vector<std::string> faults;
  const QRect dialog(QPoint(0, 0), panel.PanelSize());
  for (const Placed& p : placed)
    if (!dialog.contains(p.rect))
      faults.push_back(Name(*p.control) + " " + Show(p.rect) + " reaches outside the dialog " + Show(dialog));
  for (size_t i = 0; i < placed.size(); ++i)
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const Placed& a = placed[i];
      const Placed& b = placed[j];
      if (!a.rect.intersects(b.rect)) continue;
      const bool aGroup = a.control->kind == ControlKind::Group, bGroup = b.control->kind == ControlKind::Group;
      if (aGroup || bGroup) {
        const Placed& box = aGroup ? a : b;
        const Placed& other = aGroup ? b : a;
        if (box.inside.contains(other.rect)) continue;
        if (aGroup && bGroup && other.inside.contains(box.rect)) continue;
        faults.push_back(Name(*other.control) + " " + Show(other.rect) + " lies on the frame of group " +
                         Name(*box.control) + " " + Show(box.rect) + " (room inside " + Show(box.inside) + ")");
        continue;
      }
      const bool onPicture = (a.control->kind == ControlKind::Custom && a.rect.contains(b.rect)) ||
                             (b.control->kind == ControlKind::Custom && b.rect.contains(a.rect));
      if (onPicture) continue;
      faults.push_back(Name(*a.control) + " " + Show(a.rect) + " overlaps " + Name(*b.control) + " " + Show(b.rect));
    }
  return faults;
}

// The faults of every panel of an open dialog window (a sheet: its own
// buttons and the shown page).
inline std::vector<std::string> WindowFaults(const QWidget& window) {
  std::vector<std::string> faults;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    const auto* panel = dynamic_cast<const DialogPanel*>(w);
    if (!panel || !panel->isVisibleTo(&window)) continue;
    for (std::string& f : PanelFaults(*panel)) faults.push_back(panel->Model().DialogName().str() + ": " + f);
  }
  return faults;
}

// The group frames as drawn: the frame's top line must run through the
// band of the title, above the room inside (a style that draws it below the
// title puts it on the group's first row).  One line per frame that does not.
inline std::vector<std::string> FrameFaults(const QWidget& window) {
  std::vector<std::string> faults;
  for (QGroupBox* box : window.findChildren<QGroupBox*>()) {
    if (!box->isVisibleTo(&window) || box->width() < 24) continue;
    const QImage picture = box->grab().toImage();
    const QRgb background = box->palette().color(QPalette::Window).rgb();
    const int x = picture.width() - 8;  // right of any title
    int line = -1;
    for (int y = 0; y < picture.height() && line < 0; ++y)
      if ((picture.pixel(x, y) & 0xffffff) != (background & 0xffffff)) line = y;
    const int title = QFontMetrics(box->font()).height();
    if (line < 0 || line >= title)
      faults.push_back("group \"" + box->title().toStdString() + "\": its frame's top line at " + std::to_string(line) +
                       " px lies below its title's band of " + std::to_string(title) + " px");
  }
  return faults;
}

}  // namespace layout_check
