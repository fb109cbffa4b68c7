/*
 * Builds the right-button popups from constant item tables and adapts each copy to the state of
 * the program before it is shown. A CContextPopup owns its items, so greying, removing or renaming
 * one affects that copy alone. PointInputPopup and SelectionPopup do this adapting, and Track
 * converts the result into a PopupMenu and returns the chosen id.
 */
#include "framework/contextmenu.h"

#include "framework/frameworkstrings.h"
#include "framework/resstring.h"
#include "interfaces/win/messages.h"

namespace {

struct ResItem {
  UINT id;      // 0: separator
  UINT textId;  // string table
};

// Menu 167.  "menu1" belongs to the view's embedded objects and has no
// items here yet.
const ResItem kMenu2[] = {
    {ID_ENTRY_CONFIRM, IDS_MENU_ENTRY_CONFIRM},
    {0, 0},
    {ID_BACK_POINT, IDS_MENU_BACK_POINT},
    {ID_OPERATION_END, IDS_MENU_OPERATION_END},
};
const ResItem kMenu3[] = {
    {ID_ENTRY_CONFIRM, IDS_MENU_ENTRY_CONFIRM},
    {ID_COMMAND_REPEAT, IDS_MENU_REPEAT},
    {0, 0},
    {ID_RESET_SNAPONE, IDS_MENU_RESET_SNAPONE},
    {ID_RESET_SNAPALL, IDS_MENU_RESET_SNAPALL},
    {ID_OPERATION_END, IDS_MENU_OPERATION_END},
    {0, 0},
    {ID_STROKE_PROPERTY, IDS_MENU_STROKE_PROPERTY},
};

// N is deduced from the array, so a table can grow without a separate count. Texts are loaded anew
// for each popup.
template <size_t N>
std::vector<MenuItem> ResItems(const ResItem (&res)[N]) {
  std::vector<MenuItem> out;
  for (const ResItem& r : res) {
    MenuItem m;
    if (r.id == 0) {
      m.separator = true;
    } else {
      m.id = r.id;
      m.text = LoadResString(r.textId);
    }
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace

CContextPopup::CContextPopup(int position) {
  switch (position) {
    case POPUP_POINTINPUT:
      m_name = "menu2";
      m_items = ResItems(kMenu2);
      break;
    case POPUP_SELECTION:
      m_name = "menu3";
      m_items = ResItems(kMenu3);
      break;
    // POPUP_OBJECT and any unknown position give a popup with no items.
    default:
      m_name = "menu1";
      break;
  }
}

// Separators are skipped, so looking up id 0 never finds one.
const MenuItem* CContextPopup::Find(UINT id) const {
  for (const MenuItem& m : m_items)
    if (!m.separator && m.id == id) return &m;
  return nullptr;
}

bool CContextPopup::Grey(UINT id, bool grey) {
  // The cast is sound because this method is not const and the items in m_items are not const
  // objects.
  MenuItem* m = const_cast<MenuItem*>(Find(id));
  if (!m) return false;
  m->greyed = grey;
  return true;
}

bool CContextPopup::Remove(UINT id) {
  for (auto it = m_items.begin(); it != m_items.end(); ++it) {
    if (!it->separator && it->id == id) {
      // Erasing invalidates the iterator, so the loop ends here. Neighbouring separators stay.
      m_items.erase(it);
      return true;
    }
  }
  return false;
}

bool CContextPopup::SetText(UINT id, const CString& text) {
  MenuItem* m = const_cast<MenuItem*>(Find(id));
  if (!m) return false;
  m->text = text;
  return true;
}

PopupMenu CContextPopup::ToMenu() const {
  PopupMenu menu;
  for (const MenuItem& m : m_items) {
    if (m.separator) menu.AppendSeparator();
    else menu.AppendMenu((m.greyed ? MF_GRAYED : MF_STRING) | (m.checked ? MF_CHECKED : 0), m.id, m.text);
  }
  return menu;
}

UINT CContextPopup::Track(CPoint screenPoint) const { return TrackPopupMenu(ToMenu(), screenPoint); }

#include "framework/viewlink.h"
#include "interfaces/vuxsub2/store/objmanage.h"

// Only the value 1 enables an item; any other number greys it.
CContextPopup PointInputPopup(int enough, int canGoBack) {
  CContextPopup popup(POPUP_POINTINPUT);
  popup.Grey(ID_ENTRY_CONFIRM, enough != 1);
  popup.Grey(ID_BACK_POINT, canGoBack != 1);
  return popup;
}

// Without an active view the state counts as no command, no repeat name and no selection, so the
// confirm item is removed and all remaining items are grey.
CContextPopup SelectionPopup() {
  CContextPopup popup(POPUP_SELECTION);
  IVuxView* view = FindActiveView();
  const int commandCurrent = view ? view->GetSelectState() : 0;
  const char* repeatName = view ? view->GetRepeatName() : nullptr;
  CObjManage* manage = view ? view->GetObjManage() : nullptr;
  const int selected = manage ? manage->IsSnaped() : 0;
  if (commandCurrent == 1) {
    // Changing an item that has been removed does nothing but return false, so the later steps
    // need not check for it.
    popup.Remove(ID_COMMAND_REPEAT);
    popup.Grey(ID_ENTRY_CONFIRM, !selected);
  }
  if (commandCurrent == 0) {
    popup.Remove(ID_ENTRY_CONFIRM);
    if (repeatName) popup.SetText(ID_COMMAND_REPEAT, CString::Formatted(LoadResString(IDS_MENU_REPEAT_NAMED).c_str(), repeatName));
    else popup.Grey(ID_COMMAND_REPEAT);
    popup.Grey(ID_OPERATION_END);
  }
  if (!selected) {
    popup.Grey(ID_RESET_SNAPONE);
    popup.Grey(ID_RESET_SNAPALL);
  }
  if (commandCurrent == 1 || !selected) popup.Grey(ID_STROKE_PROPERTY);
  return popup;
}
