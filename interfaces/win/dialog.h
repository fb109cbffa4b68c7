#pragma once
// Dialogs.  Every dialog of the program is a Qt-free model (a CDialog
// subclass with its defined class name) that holds the state of its controls
// by control id; a thin Qt widget (win_qt) mirrors that state on screen, and
// test scripts drive the same model by steps through the prompter (see
// DialogScript in prompter.h), without any widget.
//
// Adding a dialog, say CFooDlg (dialog 123 "…"):
//
//  1. The model, in the library that owns the dialog (no Qt):
//
//       class CFooDlg : public CDialog {
//        public:
//         enum : UINT { IDD = 123, IDC_NAME = 1001, IDC_COUNT = 1002, IDC_FLAG = 1003 };
//         CFooDlg() : CDialog(IDD) {}
//         CString m_name;              // what the user edits
//         int m_count = 1;
//         int m_flag = 0;
//        protected:
//         DialogTemplate Template() const override {      // the resource: dialog units
//           return DialogTemplate{"…caption…", 200, 80}
//               .Static("名前", 7, 9, 40, 8)
//               .Edit(IDC_NAME, 50, 7, 100, 14)
//               .Edit(IDC_COUNT, 50, 25, 40, 14)
//               .Check(IDC_FLAG, "…", 50, 43, 80, 10)
//               .DefButton(IDOK, "OK", 143, 59, 50, 14)
//               .Button(IDCANCEL, "ｷｬﾝｾﾙ", 143, 7, 50, 14);
//         }
//         void DoDataExchange(CDataExchange* pDX) override {
//           DDX_Text(pDX, IDC_NAME, m_name);
//           DDX_Text(pDX, IDC_COUNT, m_count);
//           DDV_MinMaxInt(pDX, m_count, 1, 99);   // refuses with a message, focus on the field
//           DDX_Check(pDX, IDC_FLAG, m_flag);
//         }
//         BOOL OnInitDialog() override;           // fill lists, then CDialog::OnInitDialog()
//         void UpdateEnabling() override;         // EnableControl(id, rule); runs after every change
//         void OnOK() override;                   // Refuse("…", IDC_NAME) keeps it open
//         bool OnCommand(UINT id, Notify code) override;   // its other buttons, selection changes
//       };
//
//  2. Register it once, in its .cpp:  ZOREK5_REGISTER_DIALOG(CFooDlg);
//     (a dialog without a default constructor: RegisterDialog("CFooDlg", factory)).
//
//  3. The widget: nothing to write when the template says enough — win_qt
//     builds the window from it, and every control's object name is its id
//     ("1001").  Controls that draw themselves or take clicks (pickers,
//     previews, the core library's combos) are CSubclassedControl objects of
//     the model, attached in OnInitDialog; they need no widget code either.
//     A spin button is such a control:
//
//       .Edit(IDC_COUNT, 50, 25, 40, 14).Custom(IDC_SPIN, 90, 25, 10, 14)   // in Template()
//       CSpinButtonCtrl m_spin;                    // interfaces/vuxsub2/widgets/spinbutton.h
//       m_spin.SubclassDlgItem(IDC_SPIN, this);    // in OnInitDialog
//       m_spin.SetRange(1, 99); m_spin.SetBuddy(IDC_COUNT);   // steps the field by itself,
//       m_spin.OnDeltaPos = [this](int delta) { …; return true; };   // or by the dialog's rule
//
//     and a script presses it with UserClickAt (upper half up, lower half
//     down); the window repeats the press while the button is held.  The
//     group of text sizes (高さ, 幅, 間隔 with spins and "mm") is one fragment:
//     interfaces/vuxsub2/widgets/textsizegroup.h.
//     Only a window that needs more than its controls (a scroll bar driving
//     the model, a layout that follows the window's size) gets a widget
//     builder (RegisterDialogWidget), in the Qt library of the program's
//     dialogs (app/dialogs_qt, e.g. loadpartwnd.cpp); a library's dialog
//     never needs one to work.
//
//  4. A test scripts it (see prompter.h):
//       TestPrompter prompts;
//       prompts.ExpectDialog(DialogScript("CFooDlg")
//           .SetText(CFooDlg::IDC_COUNT, "0").Press(IDOK).ExpectMessage("1 から 99")
//           .SetText(CFooDlg::IDC_COUNT, "5").Press(IDOK));
//     and the gallery test checks its layout (no control over another,
//     outside the dialog or on a group's frame: tests/gallery/layout_check.h)
//     and shows its picture in <build>/gallery/CFooDlg.png.
//
// Modal: DoModal().  Modeless tool windows: CreateModeless() once (by the
// main frame, which owns them), ShowWindow(); closing hides them.  Property
// sheets: CPropertySheet with CPropertyPage members; a page is created when
// it is first shown, and OK applies only the pages that were created.  A
// dialog with a tab control among controls of its own (Save, Open, …)
// implements CTabPages: its pages are child dialogs, the tabs cover the
// control it names, and ControlOwner hands the shown page's ids to the page.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "interfaces/win/cstring.h"
#include "interfaces/win/prompter.h"
#include "interfaces/win/wintypes.h"

constexpr UINT IDC_STATIC = 0xFFFF;  // labels and frames: no id of their own

// ---------------------------------------------------------------- the resource

enum class ControlKind {
  Static,     // a label
  Group,      // a group frame with a title
  Edit,
  Button,     // push button
  DefButton,  // default push button (Enter)
  Check,      // check box
  Radio,      // radio button; a run of radios after one with Group set is one group
  ComboList,  // drop-down list (choose only)
  ComboEdit,  // drop-down with an edit field
  List,       // list box
  Grid,       // the spreadsheet grid: cells of text
  Custom,     // drawn by the dialog's own widget code (pickers, previews)
  Tab,        // a row of tabs: its items are the tabs, the selection the tab shown
};

// Control style flags.
constexpr UINT CS_GROUP = 0x1;      // starts a group (radios)
constexpr UINT CS_DISABLED = 0x2;   // disabled at creation
constexpr UINT CS_HIDDEN = 0x4;     // hidden at creation
constexpr UINT CS_READONLY = 0x8;   // edit: read-only
constexpr UINT CS_MULTILINE = 0x10; // edit: several lines
constexpr UINT CS_NUMBER = 0x20;    // edit: digits only
constexpr UINT CS_PASSWORD = 0x40;  // edit: hidden characters
constexpr UINT CS_RIGHT = 0x80;     // static: right-aligned text
constexpr UINT CS_CENTER = 0x100;   // static: centred text
constexpr UINT CS_MULTISEL = 0x200; // list: extended selection (several items, Shift and Ctrl)

// One control of a dialog resource.  Positions are dialog units (x/4 and
// y/8 of the dialog font's average character cell), as in the resource.
struct DialogControl {
  UINT id = IDC_STATIC;
  ControlKind kind = ControlKind::Static;
  CString text;  // label, button caption, initial text
  int x = 0, y = 0, cx = 0, cy = 0;
  UINT flags = 0;
};

struct DialogTemplate {
  CString caption;
  int cx = 0, cy = 0;              // client size in dialog units
  CString font = "MS Shell Dlg";   // face name, mapped like every other face
  int pointSize = 8;
  std::vector<DialogControl> controls;

  DialogTemplate() = default;
  DialogTemplate(CString caption_, int cx_, int cy_, CString font_ = "MS Shell Dlg", int pointSize_ = 8)
      : caption(std::move(caption_)), cx(cx_), cy(cy_), font(std::move(font_)), pointSize(pointSize_) {}

  DialogTemplate& Add(ControlKind kind, UINT id, const CString& text, int x, int y, int cx, int cy, UINT flags = 0);
  DialogTemplate& Static(const CString& text, int x, int y, int cx, int cy, UINT flags = 0) {
    return Add(ControlKind::Static, IDC_STATIC, text, x, y, cx, cy, flags);
  }
  DialogTemplate& Label(UINT id, const CString& text, int x, int y, int cx, int cy, UINT flags = 0) {
    return Add(ControlKind::Static, id, text, x, y, cx, cy, flags);
  }
  DialogTemplate& Group(const CString& text, int x, int y, int cx, int cy) {
    return Add(ControlKind::Group, IDC_STATIC, text, x, y, cx, cy);
  }
  DialogTemplate& Edit(UINT id, int x, int y, int cx, int cy, UINT flags = 0) {
    return Add(ControlKind::Edit, id, CString(), x, y, cx, cy, flags);
  }
  DialogTemplate& Button(UINT id, const CString& text, int x, int y, int cx, int cy, UINT flags = 0) {
    return Add(ControlKind::Button, id, text, x, y, cx, cy, flags);
  }
  DialogTemplate& DefButton(UINT id, const CString& text, int x, int y, int cx, int cy, UINT flags = 0) {
    return Add(ControlKind::DefButton, id, text, x, y, cx, cy, flags);
  }
  DialogTemplate& Check(UINT id, const CString& text, int x, int y, int cx, int cy, UINT flags = 0) {
    return Add(ControlKind::Check, id, text, x, y, cx, cy, flags);
  }
  DialogTemplate& Radio(UINT id, const CString& text, int x, int y, int cx, int cy, UINT flags = 0) {
    return Add(ControlKind::Radio, id, text, x, y, cx, cy, flags);
  }
  DialogTemplate& ComboList(UINT id, int x, int y, int cx, int cy, UINT flags = 0) {
    return Add(ControlKind::ComboList, id, CString(), x, y, cx, cy, flags);
  }
  DialogTemplate& ComboEdit(UINT id, int x, int y, int cx, int cy, UINT flags = 0) {
    return Add(ControlKind::ComboEdit, id, CString(), x, y, cx, cy, flags);
  }
  DialogTemplate& List(UINT id, int x, int y, int cx, int cy, UINT flags = 0) {
    return Add(ControlKind::List, id, CString(), x, y, cx, cy, flags);
  }
  DialogTemplate& Grid(UINT id, int x, int y, int cx, int cy, UINT flags = 0) {
    return Add(ControlKind::Grid, id, CString(), x, y, cx, cy, flags);
  }
  DialogTemplate& Custom(UINT id, int x, int y, int cx, int cy, UINT flags = 0) {
    return Add(ControlKind::Custom, id, CString(), x, y, cx, cy, flags);
  }
  // The tabs are added as items (AddString), usually in OnInitDialog.
  DialogTemplate& Tab(UINT id, int x, int y, int cx, int cy, UINT flags = 0) {
    return Add(ControlKind::Tab, id, CString(), x, y, cx, cy, flags);
  }
  const DialogControl* Find(UINT id) const;
};

// ---------------------------------------------------------------- control state

// What the user sees of one control, kept by the model.  The widget shows it
// and reports the user's changes back through the CDialog::User… calls.
struct ControlState {
  UINT id = IDC_STATIC;
  ControlKind kind = ControlKind::Static;
  CString text;                   // edit text, label, caption; a combo's edit text
  int check = 0;                  // check box 0/1/2, radio 0/1
  bool enabled = true;
  bool visible = true;
  std::vector<CString> items;     // combo and list items
  int curSel = -1;                // combo and list selection (the focus item of a CS_MULTISEL list)
  bool multiSelect = false;       // list with CS_MULTISEL
  std::vector<int> selected;      // its selected items, ascending
  std::vector<std::vector<CString>> cells;  // grid: rows of cells
  int curRow = -1, curCol = -1;   // grid: current cell
  bool group = false;             // starts a radio group
};

// Notifications a dialog's OnCommand receives.
enum class Notify {
  Clicked,    // button, check box or radio clicked
  Changed,    // the user changed an edit's text (or a combo's edit text)
  SelChange,  // combo or list selection changed by the user
  DblClick,   // list item double-clicked
  CellChanged // grid cell edited
};

// What changed in a dialog, for its widget.
enum class DialogChange { Control, Focus, Caption, Ended, Shown, Hidden, Page, Destroyed };

// The on-screen side of one open dialog (the Qt widget); nullptr in scripts.
class DialogSite {
 public:
  virtual ~DialogSite() = default;
  // id: the control for Control and Focus, the page index for Page, the
  // result for Ended.
  virtual void DialogChanged(DialogChange what, UINT id) = 0;
};

class CDialog;

// Data exchange between a dialog's members and its controls (UpdateData).
// Once a field is refused, the rest of the exchange does nothing.
class CDataExchange {
 public:
  CDataExchange(CDialog* dialog, bool saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CDialog* m_pDlgWnd;
  bool m_bSaveAndValidate;
  bool m_bFailed = false;
  UINT m_idLastControl = 0;  // the field the next DDV_ call checks
  // Reports the field's fault (message box) and puts the focus on it.
  void Fail(const CString& message);
};

void DDX_Text(CDataExchange* pDX, UINT id, CString& value);
void DDX_Text(CDataExchange* pDX, UINT id, int& value);
void DDX_Text(CDataExchange* pDX, UINT id, UINT& value);
void DDX_Text(CDataExchange* pDX, UINT id, long& value);
void DDX_Text(CDataExchange* pDX, UINT id, double& value);
void DDX_Check(CDataExchange* pDX, UINT id, int& value);
// value: the index of the checked radio of the group starting at id, -1 none.
void DDX_Radio(CDataExchange* pDX, UINT id, int& value);
void DDX_CBIndex(CDataExchange* pDX, UINT id, int& index);
void DDX_CBString(CDataExchange* pDX, UINT id, CString& value);
void DDX_LBIndex(CDataExchange* pDX, UINT id, int& index);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars);

// The messages of the data exchange.
namespace ddx_text {
extern const char* const kNotInteger;   // "整数を入力してください。"
extern const char* const kNotNumber;    // "数値を入力してください。"
extern const char* const kNotCp932;     // a typed character without a CP932 form (named after it)
CString IntRange(int minVal, int maxVal);
CString DoubleRange(double minVal, double maxVal);
CString MaxChars(int maxChars);
}  // namespace ddx_text

// Numbers as a dialog shows them: integers plainly, doubles with up to 15
// significant digits (C locale).
CString FormatDialogNumber(double value);
// Reads a whole field as a number (blanks around it allowed); false when it is not one.
bool ParseDialogNumber(const CString& text, double& value);
bool ParseDialogInteger(const CString& text, long long& value);

// ---------------------------------------------------------------- subclassed controls

class CDC;
class CGridCtrl;

// A control that code of its own draws or answers (the core library's
// owner-drawn combo and list boxes, the colour button).  It attaches to a
// control of a dialog by id, usually in the dialog's OnInitDialog; from then
// on the dialog hands it the control's notifications before its own
// OnCommand, and the dialog's widget asks it to draw the control's items.
// It detaches when destroyed; a dialog destroyed first leaves it detached.
class CSubclassedControl {
 public:
  CSubclassedControl() = default;
  virtual ~CSubclassedControl();
  CSubclassedControl(const CSubclassedControl&) = delete;
  CSubclassedControl& operator=(const CSubclassedControl&) = delete;

  // FALSE without a dialog.  A control attached to the same id before is let go.
  BOOL SubclassDlgItem(UINT id, CDialog* parent);
  void UnsubclassWindow();
  UINT GetDlgCtrlID() const { return m_nID; }
  CDialog* GetParent() const { return m_pParent; }

  // Draws one item of a combo or list box (item -1: none; ODS_COMBOBOXEDIT
  // in state: the face of the closed combo), or a button's face (item -1).
  virtual void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) = 0;
  // Height of the items in pixels; 0 leaves the widget's own.
  virtual int MeasureItem() const { return 0; }
  // A notification of the control; true when it was handled here, so that
  // the dialog's OnCommand does not see it.
  virtual bool OnReflect(Notify /*code*/) { return false; }
  // A left click at `point` of the control's client area of `client` pixels
  // (controls the code draws itself, such as pickers).  True when the click
  // changed something; the dialog then hears Notify::Clicked.
  virtual bool OnLButtonDown(CPoint /*point*/, CSize /*client*/) { return false; }
  // A left double-click at `point` of the control's client area (a legend
  // whose bands open a chooser).  True when it changed something.
  virtual bool OnLButtonDblClk(CPoint /*point*/, CSize /*client*/) { return false; }
  // True when holding the button down repeats the click (a spin's arrows).
  virtual bool RepeatsWhileHeld() const { return false; }
  // The mouse moved to `point` with the left button held since a press on
  // the control (a drag); true when that changed something.  Then the
  // button was let go.
  virtual bool OnMouseDrag(CPoint /*point*/, CSize /*client*/) { return false; }
  virtual void OnLButtonUp(CPoint /*point*/, CSize /*client*/) {}
  // The cursor over the control: the arrow, or the turning cursor (a
  // circle of arrows) while the control turns something.
  enum : int { kCursorDefault = 0, kCursorTurn = 1 };
  virtual int GetCursorShape() const { return kCursorDefault; }
  // The Enter key while the control has the focus; true when the control
  // took it (the default button is then not pressed).
  virtual bool OnEnterKey() { return false; }
  // Has the control drawn again.
  void Invalidate();

 private:
  friend class CDialog;
  UINT m_nID = 0;
  CDialog* m_pParent = nullptr;
};

// ---------------------------------------------------------------- the dialog

class CDialog : public ModalDialog {
 public:
  explicit CDialog(UINT idd = 0) : m_nIDTemplate(idd) {}
  ~CDialog() override;
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  UINT GetTemplateId() const { return m_nIDTemplate; }
  // The resource: caption, size, font and controls.
  virtual DialogTemplate Template() const = 0;

  // ModalDialog
  int DoModal();
  CString DialogName() const override;  // the class name ("CDocInfoDlg")
  CString DialogCaption() const override;

  // Modeless use (tool windows owned by the main frame): created once, then
  // shown and hidden.  Closing (OK, Cancel, the close box) hides it.
  BOOL CreateModeless();
  void ShowWindow(bool show);
  bool IsWindowVisible() const { return m_visible; }
  bool IsModeless() const { return m_modeless; }
  void DestroyWindow();

  // ---- the life of a run (called by the prompter and the widget)
  // Creates the controls from the template and calls OnInitDialog.
  void Create();
  bool IsCreated() const { return m_created; }
  bool IsOpen() const { return m_open; }
  int GetResult() const { return m_result; }
  void SetSite(DialogSite* site) { m_site = site; }
  DialogSite* GetSite() const { return m_site; }

  // ---- what the user does (the widget and scripts call these).  Each
  // returns false, doing nothing, when a user could not do it (no such
  // control, disabled or hidden, wrong kind, index out of range).
  bool UserSetText(UINT id, const CString& text);
  bool UserSetCheck(UINT id, int check);
  bool UserSelect(UINT id, int index);
  bool UserSetCell(UINT id, int row, int col, const CString& text);
  bool UserPress(UINT id);
  bool UserDoubleClick(UINT id, int index);
  // A left click at `point` inside control `id` (a control the code draws
  // itself, CSubclassedControl::OnLButtonDown), whose client area is `client` pixels.
  bool UserClickAt(UINT id, CPoint point, CSize client);
  // The mouse dragged to `point` after a press on control `id`, and the
  // button let go there (CSubclassedControl::OnMouseDrag, OnLButtonUp).
  bool UserDragTo(UINT id, CPoint point, CSize client);
  bool UserReleaseAt(UINT id, CPoint point, CSize client);
  // A left double-click there (CSubclassedControl::OnLButtonDblClk).
  bool UserDoubleClickAt(UINT id, CPoint point, CSize client);
  // The focus leaves edit control `id` (another control or window takes it,
  // or Enter moves it on): OnKillFocus.
  bool UserLeave(UINT id);
  // A CS_MULTISEL list: the user leaves exactly `items` selected, the focus
  // on `focus` (-1: the last of items).
  bool UserSelectItems(UINT id, const std::vector<int>& items, int focus = -1);
  // The right button on control `id` at `screenPos`: OnContextMenu.
  bool UserContextMenu(UINT id, CPoint screenPos = CPoint());
  // Esc or the close box.
  void UserClose() { UserPress(IDCANCEL); }
  // The mouse came over the dialog's window, and left it again (the window
  // reports both; a script calls them for the user's mouse).  Nothing
  // before the dialog is open.
  void UserMouseOver();
  void UserMouseLeave();
  // The Enter key with the focus on control `focusId` (0: where the dialog
  // has it): the field is done (OnKillFocus of its dialog), then the
  // default button's click, the focus staying where it is.
  bool UserEnter(UINT focusId = 0);
  // Why the last User… call was refused.
  const CString& UserError() const { return m_userError; }
  // The dialog that holds control `id` (a sheet: its shown page for the
  // page's controls).  User… calls go there.
  virtual CDialog& ControlOwner(UINT /*id*/) { return *this; }

  // ---- controls, as the dialog's code sees them
  const ControlState* Control(UINT id) const;
  ControlState* MutableControl(UINT id);  // for the data exchange: no notification
  // The radio group that `id` belongs to (ids in template order).
  std::vector<UINT> RadioGroup(UINT id) const;
  std::vector<UINT> ControlIds() const;  // in template order, labels without id left out
  CString GetDlgItemText(UINT id) const;
  void SetDlgItemText(UINT id, const CString& text);
  int IsDlgButtonChecked(UINT id) const;
  void CheckDlgButton(UINT id, int check);
  void CheckRadioButton(UINT firstId, UINT lastId, UINT checkId);
  UINT GetCheckedRadioButton(UINT firstId, UINT lastId) const;  // 0 when none
  void EnableControl(UINT id, bool enable);
  bool IsControlEnabled(UINT id) const;
  void ShowControl(UINT id, bool show);
  bool IsControlVisible(UINT id) const;
  // Combo boxes and list boxes
  void ResetContent(UINT id);
  int AddString(UINT id, const CString& text);
  int GetCount(UINT id) const;
  int GetCurSel(UINT id) const;
  void SetCurSel(UINT id, int index);  // -1 clears
  CString GetLBText(UINT id, int index) const;
  // CS_MULTISEL lists: the selected items (ascending), one item's state.
  std::vector<int> GetSelItems(UINT id) const;
  int GetSelCount(UINT id) const { return int(GetSelItems(id).size()); }
  void SetSel(UINT id, int index, bool select);
  // Grids
  void SetGridSize(UINT id, int rows, int cols);
  int GetRowCount(UINT id) const;
  int GetColCount(UINT id) const;
  CString GetCellText(UINT id, int row, int col) const;
  void SetCellText(UINT id, int row, int col, const CString& text);

  void GotoDlgCtrl(UINT id);
  UINT GetFocusId() const { return m_focus; }
  // The control after `id` that takes the focus (enabled, shown, not a label
  // or a frame), in template order and round to the first; 0 when none.
  UINT GetNextDlgTabItem(UINT id) const;
  void SetWindowText(const CString& caption);
  CString GetWindowText() const { return m_caption; }

  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  void EndDialog(int result);

  // The code attached to control `id` (CSubclassedControl), or null.
  CSubclassedControl* GetSubclassed(UINT id) const;
  // The spreadsheet grid (CGridCtrl) behind grid control `id`, or null when
  // the control is a plain table of cells; the widget then shows that grid.
  virtual CGridCtrl* GridControl(UINT /*id*/) { return nullptr; }

  // A message box owned by the dialog (through the prompter).
  int MessageBox(const CString& text, const CString& caption = CString(), UINT type = MB_OK);
  // Refuses the input: the message, the focus to the field, the dialog stays open.
  void Refuse(const CString& message, UINT focusId, UINT type = MB_OK | MB_ICONEXCLAMATION);

 protected:
  // Data exchange of the dialog's members (DDX_… and DDV_… calls).
  virtual void DoDataExchange(CDataExchange* /*pDX*/) {}
  // Controls exist; default: members to controls.  Returns TRUE to let the
  // first control take the focus, FALSE when the dialog set it itself.
  virtual BOOL OnInitDialog();
  // Enabling rules: called after OnInitDialog and after every user change.
  virtual void UpdateEnabling() {}
  // The focus left edit control `id` (UserLeave; also before Enter acts).
  virtual void OnKillFocus(UINT /*id*/) {}
  // The Enter key with the focus on control `id` of this dialog (or page)
  // that no attached code took; true when the dialog took it, so that the
  // default button is not pressed.
  virtual bool OnEnterKey(UINT /*id*/) { return false; }
  // A modeless window is about to be shown (TRUE) or was hidden (FALSE).
  virtual void OnShowWindow(BOOL /*show*/) {}
  // The mouse came over the window (UserMouseOver) and left it (UserMouseLeave).
  virtual void OnMouseOver() {}
  virtual void OnMouseLeave() {}
  // IDOK: default validates and takes the fields (UpdateData) and ends with
  // IDOK; a refused field keeps the dialog open.
  virtual void OnOK();
  virtual void OnCancel();
  // Other notifications; return true when handled.  IDOK/IDCANCEL clicks
  // reach OnOK/OnCancel when this returns false.
  virtual bool OnCommand(UINT /*id*/, Notify /*code*/) { return false; }
  // The right button on a control; true when a menu was shown.
  virtual bool OnContextMenu(UINT /*id*/, CPoint /*screenPos*/) { return false; }

  friend class CDataExchange;
  friend class CPropertySheet;
  friend class CSubclassedControl;
  void Notify_(DialogChange what, UINT id = 0);
  // A notification: the control's own code first, then OnCommand.
  bool Command_(UINT id, Notify code);
  std::map<UINT, CSubclassedControl*> m_subclassed;
  bool UserAllowed(const ControlState* c, UINT id, const char* action);
  // UserClickAt (twice: UserDoubleClickAt) once the call is this dialog's.
  bool ClickAt(UINT id, CPoint point, CSize client, bool twice);
  void AfterUserChange();
  UINT m_nIDTemplate;
  std::vector<ControlState> m_controls;
  std::map<UINT, size_t> m_index;
  CString m_caption;
  DialogSite* m_site = nullptr;
  UINT m_focus = 0;
  int m_result = 0;
  bool m_created = false;
  bool m_open = false;
  bool m_modeless = false;
  bool m_visible = false;
  CString m_userError;
};

// ---------------------------------------------------------------- pages on tabs

// A dialog that shows child dialogs as pages on tabs: a property sheet, or a
// dialog with a tab control of its own among its other controls.  The
// window puts the tabs over that control (or, for a sheet, above its
// buttons) and each created page's controls on its tab; scripts choose a
// tab through UserShowPage.
class CTabPages {
 public:
  virtual ~CTabPages() = default;
  virtual int GetPageCount() const = 0;
  // The page dialog, or null.
  virtual CDialog* GetPageDialog(int index) const = 0;
  virtual CString GetTabText(int index) const = 0;
  virtual int GetActiveIndex() const = 0;
  // The user chooses a tab; false when the page stays (refused, bad index).
  virtual bool UserShowPage(int index) = 0;
  // The control whose rectangle the tabs cover; 0: the sheet's own place.
  virtual UINT GetTabControlId() const { return 0; }
};

// ---------------------------------------------------------------- property sheets

class CPropertySheet;

// A page of a property sheet: a dialog without OK/Cancel of its own.
class CPropertyPage : public CDialog {
 public:
  explicit CPropertyPage(UINT idd = 0) : CDialog(idd) {}
  CPropertySheet* GetSheet() const { return m_sheet; }

  // Called when the page becomes the shown one.
  virtual BOOL OnSetActive() { return TRUE; }
  // Called before another page is shown and on OK: default validates and
  // takes the fields.  FALSE keeps the page shown (it said why).
  virtual BOOL OnKillActive() { return UpdateData(TRUE); }
  // Applies the page's values (only pages that were created, on OK).
  virtual void OnApply() {}
  virtual void OnReset() {}

 protected:
  BOOL OnInitDialog() override;

 private:
  friend class CPropertySheet;
  CPropertySheet* m_sheet = nullptr;
};

// A property sheet: pages (owned by the subclass), an OK and a Cancel
// button (Apply hidden).  Controls of the shown page are reached by id like
// the sheet's own.
class CPropertySheet : public CDialog, public CTabPages {
 public:
  explicit CPropertySheet(const CString& caption, int startPage = 0);
  void AddPage(CPropertyPage* page);
  // The page shown first when the sheet opens.
  void SetStartPage(int index) { m_startPage = index; }
  int GetPageCount() const override { return int(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  CDialog* GetPageDialog(int index) const override;
  CString GetTabText(int index) const override;
  int GetActiveIndex() const override { return m_active; }
  CPropertyPage* GetActivePage() const { return GetPage(m_active); }
  // Shows page `index`, creating it on first show.  The shown page must let
  // go first (OnKillActive); false when it refuses or the index is bad.
  bool SetActivePage(int index);

  // The user chooses a tab (false: the shown page refused to let go).
  bool UserShowPage(int index) override;

  DialogTemplate Template() const override;
  // The controls of the shown page are reached through the sheet.
  CDialog& ControlOwner(UINT id) override;

 protected:
  BOOL OnInitDialog() override;
  // Every created page must pass OnKillActive (the first that refuses is
  // shown), then each created page applies, then the sheet ends with IDOK.
  void OnOK() override;
  void OnCancel() override;

 private:
  CString m_sheetCaption;
  std::vector<CPropertyPage*> m_pages;
  int m_startPage = 0;
  int m_active = -1;
};

// ---------------------------------------------------------------- registry

// Every dialog class of the program registers itself once, so that the
// gallery test can open each of them.
struct DialogRegistration {
  CString className;
  std::function<std::unique_ptr<CDialog>()> create;
};
void RegisterDialog(const CString& className, std::function<std::unique_ptr<CDialog>()> create);
const std::vector<DialogRegistration>& RegisteredDialogs();

#define ZOREK5_REGISTER_DIALOG(Class)                                                              \
  [[maybe_unused]] static const bool zorek5_dialog_registered_##Class =                           \
      (RegisterDialog(#Class, [] { return std::unique_ptr<CDialog>(new Class()); }), true)
