#pragma once
// Menu 167 of the program, the right-button menu of the drawing view: popup
// 0 "menu1" (embedded objects, the view's own), popup 1 "menu2" (point
// input) and popup 2 "menu3" (selection).  Commands take a copy of a popup,
// grey or remove items, change a text, and track it through the prompter, so
// the menu is the same with or without a screen.
#include <vector>

#include "interfaces/win/prompter.h"

enum ContextPopup : int {
  POPUP_OBJECT = 0,     // "menu1"
  POPUP_POINTINPUT = 1, // "menu2"
  POPUP_SELECTION = 2,  // "menu3"
};

// One popup of menu 167, as the resource defines it.
class CContextPopup {
 public:
  explicit CContextPopup(int position);

  // The popup's name in the resource ("menu2" …).
  const char* Name() const { return m_name; }
  // False when the popup has no item with the id.
  bool Grey(UINT id, bool grey = true);
  bool Remove(UINT id);
  bool SetText(UINT id, const CString& text);
  const MenuItem* Find(UINT id) const;
  const std::vector<MenuItem>& Items() const { return m_items; }

  // The popup as the prompter shows it.
  PopupMenu ToMenu() const;
  // Shows it at a screen point; the chosen id, 0 when nothing was chosen.
  UINT Track(CPoint screenPoint) const;

 private:
  const char* m_name;
  std::vector<MenuItem> m_items;
};

// "menu2" for a command taking points: "確定" grey unless enough input has
// been given, "1点 戻る" grey unless a point can be taken back.
CContextPopup PointInputPopup(int enough, int canGoBack);
// "menu3" by the state of the active view: while a command is current
// (selecting) the repeat item goes and "確定" needs a selection; otherwise
// "確定" goes, the repeat item names the last command (grey before the first
// one) and "操作終了" is grey.  Without a selection both deselect items are
// grey; "ﾌﾟﾛﾊﾟﾃｨ" needs a selection and no command.
CContextPopup SelectionPopup();
