/*
 * Keeps dialogs as plain data in memory and drives them through it: a template becomes a list of
 * control states, and an attached site is told of changes to draw. Create builds the states and
 * calls OnInitDialog, whose default copies the dialog's fields into them; UpdateData(TRUE) brings
 * them back through DoDataExchange and stops at the first refusal. The User... methods stand for
 * what a person does: they check that the action is possible, change the state, send the command
 * to the handlers and then refresh the enabling. The plain setters change state and notify the
 * site, but send no command. A property sheet is a dialog that forwards user actions to its active
 * page and creates pages when they are first shown.
 */
#include "interfaces/win/dialog.h"

#include "interfaces/win/cp932.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <typeinfo>

// ---------------------------------------------------------------- the resource

DialogTemplate& DialogTemplate::Add(ControlKind kind, UINT id, const CString& text, int x_, int y_, int cx_, int cy_,
                                    UINT flags) {
  DialogControl c;
  c.id = id;
  c.kind = kind;
  c.text = text;
  c.x = x_;
  c.y = y_;
  c.cx = cx_;
  c.cy = cy_;
  c.flags = flags;
  controls.push_back(std::move(c));
  // Returning the template itself lets calls be chained, one control after the other. The order of
  // the calls counts: Create keeps it, and both radio groups and the tab order are read from it.
  return *this;
}

// IDC_STATIC is the id that labels share, so it names no single control and gives nullptr. With a
// repeated id the first control wins, as in the index that Create builds.
const DialogControl* DialogTemplate::Find(UINT id) const {
  for (const DialogControl& c : controls)
    if (c.id == id && id != IDC_STATIC) return &c;
  return nullptr;
}

// ---------------------------------------------------------------- numbers

namespace {

// Strips ASCII spaces and tabs at both ends. The result points into the caller's text and is valid
// only as long as that text is.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3, not
// 0.30000000000000004. Trailing zeros are dropped and very large or small values take an exponent,
// 1e20 giving 1e+20. The longest such text is far shorter than the buffer, and the decimal point
// does not depend on the locale.
CString FormatDialogNumber(double value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  return CString(std::string(buf, r.ptr));
}

// Accepts a number only if it fills the whole trimmed text, so "1.5mm" is refused. On failure
// value keeps what it had.
bool ParseDialogNumber(const CString& text, double& value) {
  std::string_view s = Trimmed(text.view());
  // from_chars takes no leading plus sign, so it is removed here; otherwise "+3" would be refused.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads "inf" and "nan", hence the test for a finite value. A number too large
  // for a double, such as 1e999, already fails through the error code.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// Same rules as ParseDialogNumber for whole numbers: "12.0" is refused because reading stops at
// the point, and a value beyond long long fails through the error code.
bool ParseDialogInteger(const CString& text, long long& value) {
  std::string_view s = Trimmed(text.view());
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  long long v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  value = v;
  return true;
}

namespace ddx_text {
// These texts are shown to the user as they stand. The last one ends in a colon because DDX_Text
// appends the offending characters in brackets.
const char* const kNotInteger = "整数を入力してください。";
const char* const kNotNumber = "数値を入力してください。";
const char* const kNotCp932 = "図面に保存できない文字 (CP932 にない文字) は入力できません: ";
CString IntRange(int minVal, int maxVal) {
  return CString::Formatted("%d から %d までの整数を入力してください。", minVal, maxVal);
}
// The limits go through FormatDialogNumber, so they read the same way as the numbers in the
// fields.
CString DoubleRange(double minVal, double maxVal) {
  return FormatDialogNumber(minVal) + " から " + FormatDialogNumber(maxVal) + " までの数値を入力してください。";
}
CString MaxChars(int maxChars) { return CString::Formatted("%d 文字以内で入力してください。", maxChars); }
}  // namespace ddx_text

// ---------------------------------------------------------------- data exchange

void CDataExchange::Fail(const CString& message) {
  // The first failure wins, so the user sees one message for one attempt. The flag is set before
  // the message is shown, and it makes the exchanges and range checks that follow return at once.
  // Focus goes to the control that Field recorded last.
  if (m_bFailed) return;
  m_bFailed = true;
  m_pDlgWnd->Refuse(message, m_idLastControl);
}

namespace {

// Starts the exchange of one field: false when an earlier field failed or
// the control is missing.
ControlState* Field(CDataExchange* pDX, UINT id) {
  // The id is recorded before the lookup, because Fail uses it to place the focus. A missing
  // control is reported on stderr but does not mark the exchange as failed: that field is skipped
  // and the next ones still run.
  if (!pDX || pDX->m_bFailed) return nullptr;
  pDX->m_idLastControl = id;
  ControlState* c = pDX->m_pDlgWnd->MutableControl(id);
  if (!c) std::fprintf(stderr, "dialog %s: data exchange with a control %u it does not have\n",
                       pDX->m_pDlgWnd->DialogName().c_str(), id);
  return c;
}

// Shared by the int, UINT and long forms of DDX_Text. The text is read as long long and compared
// with the limits of Int before the cast, so nothing wraps: for a UINT "-1" is refused, and
// 3000000000 is accepted for a UINT but refused for an int. A refused text leaves value unchanged.
template <typename Int>
void ExchangeInteger(CDataExchange* pDX, UINT id, Int& value) {
  ControlState* c = Field(pDX, id);
  if (!c) return;
  if (pDX->m_bSaveAndValidate) {
    long long v = 0;
    if (!ParseDialogInteger(c->text, v) || v < (long long)std::numeric_limits<Int>::min() ||
        v > (long long)std::numeric_limits<Int>::max()) {
      pDX->Fail(ddx_text::kNotInteger);
      return;
    }
    value = Int(v);
  } else {
    pDX->m_pDlgWnd->SetDlgItemText(id, CString(std::to_string(value)));
  }
}

}  // namespace

void DDX_Text(CDataExchange* pDX, UINT id, CString& value) {
  ControlState* c = Field(pDX, id);
  if (!c) return;
  if (pDX->m_bSaveAndValidate) {
    // Texts end up in files written in CP932: a character without a CP932
    // form is refused here, where it was typed, not when a save fails later.
    std::string bad;
    if (!cp932::Representable(c->text.view(), &bad)) {
      pDX->Fail(CString(ddx_text::kNotCp932) + "「" + CString(bad) + "」");
      return;
    }
    value = c->text;
  } else {
    // Loading goes through the setter, which notifies the site only if the text really differs.
    pDX->m_pDlgWnd->SetDlgItemText(id, value);
  }
}

void DDX_Text(CDataExchange* pDX, UINT id, int& value) { ExchangeInteger(pDX, id, value); }
void DDX_Text(CDataExchange* pDX, UINT id, UINT& value) { ExchangeInteger(pDX, id, value); }
void DDX_Text(CDataExchange* pDX, UINT id, long& value) { ExchangeInteger(pDX, id, value); }

// Loading shows at most 15 significant digits, so loading and then saving an untouched field can
// change the last bits of a double.
void DDX_Text(CDataExchange* pDX, UINT id, double& value) {
  ControlState* c = Field(pDX, id);
  if (!c) return;
  if (pDX->m_bSaveAndValidate) {
    double v = 0;
    if (!ParseDialogNumber(c->text, v)) {
      pDX->Fail(ddx_text::kNotNumber);
      return;
    }
    value = v;
  } else {
    pDX->m_pDlgWnd->SetDlgItemText(id, FormatDialogNumber(value));
  }
}

// The check state is copied as a number, not reduced to true or false.
void DDX_Check(CDataExchange* pDX, UINT id, int& value) {
  ControlState* c = Field(pDX, id);
  if (!c) return;
  if (pDX->m_bSaveAndValidate) value = c->check;
  else pDX->m_pDlgWnd->CheckDlgButton(id, value);
}

// The value is the zero-based position in the group, not a control id: with the second of three
// radios checked it becomes 1. It is -1 when none is checked, and loading -1 clears the group. The
// id may be that of another radio than the first, since RadioGroup looks for the start itself.
void DDX_Radio(CDataExchange* pDX, UINT id, int& value) {
  ControlState* c = Field(pDX, id);
  if (!c) return;
  const std::vector<UINT> group = pDX->m_pDlgWnd->RadioGroup(id);
  if (pDX->m_bSaveAndValidate) {
    value = -1;
    for (size_t i = 0; i < group.size(); ++i)
      if (pDX->m_pDlgWnd->IsDlgButtonChecked(group[i])) value = int(i);
  } else {
    for (size_t i = 0; i < group.size(); ++i) pDX->m_pDlgWnd->CheckDlgButton(group[i], int(i) == value ? 1 : 0);
  }
}

// Saves -1 when nothing is selected; loading an index outside the items also ends as no selection,
// through SetCurSel.
void DDX_CBIndex(CDataExchange* pDX, UINT id, int& index) {
  ControlState* c = Field(pDX, id);
  if (!c) return;
  if (pDX->m_bSaveAndValidate) index = c->curSel;
  else pDX->m_pDlgWnd->SetCurSel(id, index);
}

// Lists and combo boxes keep their selection in the same field, so one exchange serves both.
void DDX_LBIndex(CDataExchange* pDX, UINT id, int& index) { DDX_CBIndex(pDX, id, index); }

void DDX_CBString(CDataExchange* pDX, UINT id, CString& value) {
  ControlState* c = Field(pDX, id);
  if (!c) return;
  if (pDX->m_bSaveAndValidate) {
    // An edit combo gives its text, which may match no item. Other kinds give the selected item,
    // or the control's text when nothing is selected.
    value = c->kind == ControlKind::ComboEdit || c->curSel < 0 ? c->text : c->items[size_t(c->curSel)];
  } else {
    // Selects the first item that starts with the text; an edit combo shows the text itself.
    int found = -1;
    // The match is by prefix and the first one wins: with the items "A3" and "A4", "A" selects
    // "A3". An empty value is a prefix of everything and so selects the first item. A value longer
    // than the item does not match.
    for (size_t i = 0; i < c->items.size() && found < 0; ++i)
      if (c->items[i].view().substr(0, value.view().size()) == value.view()) found = int(i);
    // The order matters for an edit combo: SetCurSel writes the found item's full text into the
    // field, and the next line puts the exact value back.
    pDX->m_pDlgWnd->SetCurSel(id, found);
    if (c->kind == ControlKind::ComboEdit) pDX->m_pDlgWnd->SetDlgItemText(id, value);
  }
}

// Range checks act only while saving. They must directly follow the DDX call of the same field,
// because Fail puts the focus on the control exchanged last. The variable already holds the
// refused value by then.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  if (!pDX || pDX->m_bFailed || !pDX->m_bSaveAndValidate) return;
  if (value < minVal || value > maxVal) pDX->Fail(ddx_text::IntRange(minVal, maxVal));
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal) {
  if (!pDX || pDX->m_bFailed || !pDX->m_bSaveAndValidate) return;
  // Written as a negated "inside" test so that a NaN, for which both comparisons are false, is
  // refused too.
  if (!(value >= minVal && value <= maxVal)) pDX->Fail(ddx_text::DoubleRange(minVal, maxVal));
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars) {
  if (!pDX || pDX->m_bFailed || !pDX->m_bSaveAndValidate) return;
  // Counted in characters as the user sees them (UTF-8 lead bytes).
  int n = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted: "あA" is the four bytes E3
  // 81 82 41 and counts as 2.
  for (unsigned char ch : value.view()) n += (ch & 0xC0) != 0x80;
  if (n > maxChars) pDX->Fail(ddx_text::MaxChars(maxChars));
}

// ---------------------------------------------------------------- the dialog

CDialog::~CDialog() {
  // A subclassed control may outlive the dialog. Without clearing its parent, its own destructor
  // would later reach into the map of a dialog that is gone.
  for (auto& [id, control] : m_subclassed) control->m_pParent = nullptr;
  if (m_site) m_site->DialogChanged(DialogChange::Destroyed, 0);
}

// The subclassed control sees its own notification first, and a true from OnReflect keeps it from
// the dialog. The result tells callers such as UserPress whether to go on with the standard OK or
// Cancel action.
bool CDialog::Command_(UINT id, Notify code) {
  if (CSubclassedControl* control = GetSubclassed(id))
    if (control->OnReflect(code)) return true;
  return OnCommand(id, code);
}

CSubclassedControl* CDialog::GetSubclassed(UINT id) const {
  auto it = m_subclassed.find(id);
  return it == m_subclassed.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- subclassed controls

CSubclassedControl::~CSubclassedControl() { UnsubclassWindow(); }

BOOL CSubclassedControl::SubclassDlgItem(UINT id, CDialog* parent) {
  // Leaving the old place first keeps the rule that a control object is attached to one id of one
  // dialog at a time.
  UnsubclassWindow();
  if (!parent || id == IDC_STATIC) return FALSE;
  CSubclassedControl*& slot = parent->m_subclassed[id];
  // Another object attached to this id loses its parent here, so that its destructor does not
  // touch the entry that now belongs to this one.
  if (slot && slot != this) slot->m_pParent = nullptr;
  slot = this;
  m_nID = id;
  m_pParent = parent;
  return TRUE;
}

void CSubclassedControl::UnsubclassWindow() {
  if (m_pParent) {
    auto it = m_pParent->m_subclassed.find(m_nID);
    // The entry is removed only while it still points to this object.
    if (it != m_pParent->m_subclassed.end() && it->second == this) m_pParent->m_subclassed.erase(it);
  }
  m_pParent = nullptr;
  m_nID = 0;
}

void CSubclassedControl::Invalidate() {
  if (m_pParent) m_pParent->Notify_(DialogChange::Control, m_nID);
}

int CDialog::DoModal() {
  // Create returns at once on a dialog marked as created, so the mark is cleared to have the
  // controls built anew for each run. The result stays IDCANCEL until EndDialog sets another.
  m_created = false;
  m_open = false;
  m_modeless = false;
  m_result = IDCANCEL;
  return CurrentPrompter().RunDialog(*this);
}

CString CDialog::DialogName() const {
  // typeid of the object gives the most derived class, so a dialog reports its own class name
  // without registering it. Namespaces are cut off: "app::CPenDlg" becomes "CPenDlg". If
  // demangling fails, the raw name is used.
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  // The demangler allocates its result with malloc. It may be released only now, after name has
  // copied it; a null pointer is harmless to free.
  std::free(demangled);
  const size_t colons = name.rfind("::");
  if (colons != std::string::npos) name.erase(0, colons + 2);
  return CString(name);
}

CString CDialog::DialogCaption() const { return m_created ? m_caption : Template().caption; }

void CDialog::Create() {
  if (m_created) return;
  const DialogTemplate t = Template();
  m_caption = t.caption;
  m_controls.clear();
  m_index.clear();
  // True at the beginning so that a radio at the head of the template starts a group even without
  // the flag.
  bool groupStart = true;
  for (const DialogControl& d : t.controls) {
    ControlState c;
    c.id = d.id;
    c.kind = d.kind;
    c.enabled = !(d.flags & CS_DISABLED);
    c.visible = !(d.flags & CS_HIDDEN);
    c.multiSelect = d.kind == ControlKind::List && (d.flags & CS_MULTISEL);
    // Edit fields start empty whatever the template says; their text comes from the data exchange.
    if (d.kind != ControlKind::Edit && d.kind != ControlKind::ComboEdit) c.text = d.text;
    // A radio starts a group when flagged, or when the control before it is no radio.
    c.group = d.kind == ControlKind::Radio && ((d.flags & CS_GROUP) || groupStart);
    groupStart = d.kind != ControlKind::Radio;
    // The first control with an id gets the index entry. Later duplicates and IDC_STATIC labels
    // stay in the list for drawing and order, but cannot be reached by id.
    if (d.id != IDC_STATIC && !m_index.count(d.id)) m_index[d.id] = m_controls.size();
    m_controls.push_back(std::move(c));
  }
  m_focus = 0;
  m_result = IDCANCEL;
  // Both marks must be set before OnInitDialog: UpdateData refuses to work on a dialog that is not
  // created, and an EndDialog called from there needs an open dialog to close.
  m_created = true;
  m_open = true;
  // A FALSE from OnInitDialog means that the focus is not to be chosen here.
  if (OnInitDialog()) {
    // The first enabled control that takes input gets the focus.
    for (const ControlState& c : m_controls)
      if (c.id != IDC_STATIC && c.enabled && c.visible && c.kind != ControlKind::Static &&
          c.kind != ControlKind::Group) {
        GotoDlgCtrl(c.id);
        break;
      }
  }
  // OnInitDialog may already have ended the dialog.
  if (m_open) UpdateEnabling();
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

// A second call keeps the existing controls and their contents. Creating does not show the window:
// ShowWindow does, and until then the user actions are refused by UserAllowed.
BOOL CDialog::CreateModeless() {
  if (m_created) return TRUE;
  m_modeless = true;
  Create();
  return m_created;
}

void CDialog::ShowWindow(bool show) {
  if (!m_created) return;
  if (m_visible == show) return;
  // The new state is stored before the handler runs, so a nested call with the same argument
  // returns at once. The prompter is involved only for modeless windows; the site hears of the
  // change last.
  m_visible = show;
  OnShowWindow(show ? TRUE : FALSE);
  if (m_modeless) CurrentPrompter().ShowModeless(*this, show);
  Notify_(show ? DialogChange::Shown : DialogChange::Hidden);
}

void CDialog::DestroyWindow() {
  // Hiding comes first because ShowWindow does nothing once m_created is cleared.
  if (m_visible) ShowWindow(false);
  m_created = false;
  m_open = false;
  m_visible = false;
  if (m_site) m_site->DialogChanged(DialogChange::Destroyed, 0);
  // The site is let go after its last message, so the destructor does not report the destruction a
  // second time. The control states themselves remain until the next Create.
  m_site = nullptr;
}

void CDialog::UserMouseOver() {
  if (m_open) OnMouseOver();
}

void CDialog::UserMouseLeave() {
  if (m_open) OnMouseLeave();
}

void CDialog::EndDialog(int result) {
  m_result = result;
  // A modeless window stays open in the sense of m_open, which is what lets it take input again
  // when shown next.
  if (m_modeless) {
    // Tool windows are hidden, not destroyed: their state stays for the next showing.
    ShowWindow(false);
    return;
  }
  if (!m_open) return;
  m_open = false;
  // The id slot carries the dialog's result here, not a control.
  Notify_(DialogChange::Ended, UINT(result));
}

void CDialog::OnOK() {
  // A refused field keeps the dialog open; the message and the focus change have already happened
  // inside the exchange.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// FALSE copies the fields into the controls, TRUE the controls into the fields. When a field is
// refused, the ones exchanged before it keep their new values and the later ones stay as they
// were. Returns FALSE before Create.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  if (!m_created) return FALSE;
  CDataExchange dx(this, saveAndValidate != FALSE);
  DoDataExchange(&dx);
  return dx.m_bFailed ? FALSE : TRUE;
}

int CDialog::MessageBox(const CString& text, const CString& caption, UINT type) {
  return AfxMessageBox(text, type, caption);
}

void CDialog::Refuse(const CString& message, UINT focusId, UINT type) {
  MessageBox(message, CString(), type);
  GotoDlgCtrl(focusId);
}

void CDialog::Notify_(DialogChange what, UINT id) {
  if (m_site) m_site->DialogChanged(what, id);
}

// ---------------------------------------------------------------- controls

ControlState* CDialog::MutableControl(UINT id) {
  // The pointer leads into m_controls and becomes invalid when Create rebuilds the list. Changes
  // made through it reach the site only if the caller notifies it.
  auto it = m_index.find(id);
  return it == m_index.end() ? nullptr : &m_controls[it->second];
}

const ControlState* CDialog::Control(UINT id) const {
  auto it = m_index.find(id);
  return it == m_index.end() ? nullptr : &m_controls[it->second];
}

std::vector<UINT> CDialog::ControlIds() const {
  std::vector<UINT> ids;
  for (const ControlState& c : m_controls)
    if (c.id != IDC_STATIC) ids.push_back(c.id);
  return ids;
}

CString CDialog::GetDlgItemText(UINT id) const {
  const ControlState* c = Control(id);
  return c ? c->text : CString();
}

void CDialog::SetDlgItemText(UINT id, const CString& text) {
  ControlState* c = MutableControl(id);
  // An unchanged text sends no notice, which spares redrawing and stops a site that writes back
  // what it was just told. The check, enable and show setters follow the same rule.
  if (!c || c->text == text) return;
  c->text = text;
  Notify_(DialogChange::Control, id);
}

int CDialog::IsDlgButtonChecked(UINT id) const {
  const ControlState* c = Control(id);
  return c ? c->check : 0;
}

void CDialog::CheckDlgButton(UINT id, int check) {
  ControlState* c = MutableControl(id);
  if (!c || c->check == check) return;
  c->check = check;
  Notify_(DialogChange::Control, id);
}

// Works on a range of ids, unlike RadioGroup, which goes by position and group marks.
void CDialog::CheckRadioButton(UINT firstId, UINT lastId, UINT checkId) {
  for (ControlState& c : m_controls)
    if (c.id >= firstId && c.id <= lastId && c.id != IDC_STATIC) CheckDlgButton(c.id, c.id == checkId ? 1 : 0);
}

UINT CDialog::GetCheckedRadioButton(UINT firstId, UINT lastId) const {
  for (const ControlState& c : m_controls)
    if (c.id >= firstId && c.id <= lastId && c.id != IDC_STATIC && c.check) return c.id;
  return 0;
}

// Walks back from the given radio to the start of its group, then forward to the next group mark
// or the first control that is no radio. For radios A (group), B, C, D (group), asking for B steps
// back to A and gives A, B, C. An unknown id or another kind of control gives an empty list.
std::vector<UINT> CDialog::RadioGroup(UINT id) const {
  std::vector<UINT> group;
  auto it = m_index.find(id);
  if (it == m_index.end()) return group;
  size_t i = it->second;
  if (m_controls[i].kind != ControlKind::Radio) return group;
  while (i > 0 && !m_controls[i].group && m_controls[i - 1].kind == ControlKind::Radio) --i;
  for (size_t k = i; k < m_controls.size() && m_controls[k].kind == ControlKind::Radio; ++k) {
    if (k > i && m_controls[k].group) break;
    group.push_back(m_controls[k].id);
  }
  return group;
}

void CDialog::EnableControl(UINT id, bool enable) {
  ControlState* c = MutableControl(id);
  if (!c || c->enabled == enable) return;
  c->enabled = enable;
  Notify_(DialogChange::Control, id);
}

bool CDialog::IsControlEnabled(UINT id) const {
  const ControlState* c = Control(id);
  return c && c->enabled;
}

void CDialog::ShowControl(UINT id, bool show) {
  ControlState* c = MutableControl(id);
  if (!c || c->visible == show) return;
  c->visible = show;
  Notify_(DialogChange::Control, id);
}

bool CDialog::IsControlVisible(UINT id) const {
  const ControlState* c = Control(id);
  return c && c->visible;
}

// The items and the selection go, but the text of a combo box stays until a selection or a text is
// set.
void CDialog::ResetContent(UINT id) {
  ControlState* c = MutableControl(id);
  if (!c) return;
  c->items.clear();
  c->curSel = -1;
  c->selected.clear();
  Notify_(DialogChange::Control, id);
}

int CDialog::AddString(UINT id, const CString& text) {
  ControlState* c = MutableControl(id);
  if (!c) return -1;
  c->items.push_back(text);
  Notify_(DialogChange::Control, id);
  return int(c->items.size()) - 1;
}

int CDialog::GetCount(UINT id) const {
  const ControlState* c = Control(id);
  return c ? int(c->items.size()) : 0;
}

int CDialog::GetCurSel(UINT id) const {
  const ControlState* c = Control(id);
  return c ? c->curSel : -1;
}

void CDialog::SetCurSel(UINT id, int index) {
  ControlState* c = MutableControl(id);
  if (!c) return;
  // An index outside the items is treated as "nothing selected" rather than ignored.
  if (index < 0 || size_t(index) >= c->items.size()) index = -1;
  bool changed = c->curSel != index;
  c->curSel = index;
  // In a multiple-selection list this replaces the whole selection by the one item, so curSel and
  // selected agree.
  if (c->multiSelect) {
    std::vector<int> only;
    if (index >= 0) only.push_back(index);
    changed = changed || c->selected != only;
    c->selected = std::move(only);
  }
  if (c->kind == ControlKind::ComboEdit || c->kind == ControlKind::ComboList) {
    const CString text = index >= 0 ? c->items[size_t(index)] : CString();
    // Clearing the selection empties the text of a plain combo box, but leaves an edit combo's
    // text alone, since that may have been typed.
    if (c->kind == ControlKind::ComboList || index >= 0) {
      changed = changed || c->text != text;
      c->text = text;
    }
  }
  if (changed) Notify_(DialogChange::Control, id);
}

CString CDialog::GetLBText(UINT id, int index) const {
  const ControlState* c = Control(id);
  if (!c || index < 0 || size_t(index) >= c->items.size()) return CString();
  return c->items[size_t(index)];
}

void CDialog::SetGridSize(UINT id, int rows, int cols) {
  ControlState* c = MutableControl(id);
  if (!c) return;
  // Cells inside both the old and the new size keep their text, new ones are empty, and negative
  // sizes count as 0.
  c->cells.resize(size_t(std::max(0, rows)));
  for (auto& row : c->cells) row.resize(size_t(std::max(0, cols)));
  Notify_(DialogChange::Control, id);
}

int CDialog::GetRowCount(UINT id) const {
  const ControlState* c = Control(id);
  return c ? int(c->cells.size()) : 0;
}

int CDialog::GetColCount(UINT id) const {
  const ControlState* c = Control(id);
  // Columns are read from the first row, so a grid without rows reports 0 columns whatever was
  // asked for.
  return c && !c->cells.empty() ? int(c->cells.front().size()) : 0;
}

CString CDialog::GetCellText(UINT id, int row, int col) const {
  const ControlState* c = Control(id);
  if (!c || row < 0 || size_t(row) >= c->cells.size() || col < 0 || size_t(col) >= c->cells[size_t(row)].size())
    return CString();
  return c->cells[size_t(row)][size_t(col)];
}

void CDialog::SetCellText(UINT id, int row, int col, const CString& text) {
  ControlState* c = MutableControl(id);
  if (!c || row < 0 || size_t(row) >= c->cells.size() || col < 0 || size_t(col) >= c->cells[size_t(row)].size())
    return;
  c->cells[size_t(row)][size_t(col)] = text;
  Notify_(DialogChange::Control, id);
}

void CDialog::GotoDlgCtrl(UINT id) {
  if (!Control(id)) return;
  m_focus = id;
  Notify_(DialogChange::Focus, id);
}

// Goes through the controls in template order and wraps round: from index 3 of 4 it tries 0, 1, 2.
// Gives 0 when the id is unknown or no other control can take the focus.
UINT CDialog::GetNextDlgTabItem(UINT id) const {
  const auto takesFocus = [](const ControlState& c) {
    return c.id != IDC_STATIC && c.enabled && c.visible && c.kind != ControlKind::Static && c.kind != ControlKind::Group;
  };
  const size_t n = m_controls.size();
  size_t from = n;
  for (size_t i = 0; i < n; ++i)
    if (m_controls[i].id == id) from = i;
  if (from == n) return 0;
  for (size_t k = 1; k < n; ++k) {
    const ControlState& c = m_controls[(from + k) % n];
    if (takesFocus(c)) return c.id;
  }
  return 0;
}

void CDialog::SetWindowText(const CString& caption) {
  m_caption = caption;
  Notify_(DialogChange::Caption);
}

// ---------------------------------------------------------------- what the user does

bool CDialog::UserAllowed(const ControlState* c, UINT id, const char* action) {
  // Tests from the outside in, and the first obstacle becomes the error text. A modeless window
  // must also be visible, because hiding it does not clear m_open. The control may be null here;
  // that is tested next. Success clears the error of an earlier action.
  if (!m_open || (m_modeless && !m_visible)) {
    m_userError = CString::Formatted("%s %u: the dialog is not open", action, id);
    return false;
  }
  if (!c) {
    m_userError = CString::Formatted("%s: there is no control %u", action, id);
    return false;
  }
  if (!c->visible) {
    m_userError = CString::Formatted("%s: control %u is hidden", action, id);
    return false;
  }
  if (!c->enabled) {
    m_userError = CString::Formatted("%s: control %u is disabled", action, id);
    return false;
  }
  m_userError.Empty();
  return true;
}

void CDialog::AfterUserChange() {
  // The handlers that just ran may have closed the dialog.
  if (m_open) UpdateEnabling();
}

// Hands an action to the dialog that holds the control, such as the active page of a sheet, and
// returns from the calling function with its result. It reads the caller's variable id. The
// owner's error text is copied so that the caller finds it here, and after a success the enabling
// of this dialog is refreshed as well. When this dialog is the owner, nothing happens and the
// function goes on.
#define ZOREK5_FORWARD_TO_OWNER(call)            \
  do {                                           \
    CDialog& owner = ControlOwner(id);           \
    if (&owner != this) {                        \
      const bool done = owner.call;              \
      m_userError = owner.UserError();           \
      if (done) AfterUserChange();               \
      return done;                               \
    }                                            \
  } while (0)

bool CDialog::UserSetText(UINT id, const CString& text) {
  ZOREK5_FORWARD_TO_OWNER(UserSetText(id, text));
  ControlState* c = MutableControl(id);
  if (!UserAllowed(c, id, "SetText")) return false;
  if (c->kind != ControlKind::Edit && c->kind != ControlKind::ComboEdit) {
    m_userError = CString::Formatted("SetText: control %u takes no typing", id);
    return false;
  }
  m_focus = id;
  // Typing the same text moves the focus but sends no command.
  if (c->text == text) return true;
  c->text = text;
  // Typed text no longer stands for a list item, so the selection is dropped before the handlers
  // look at it.
  if (c->kind == ControlKind::ComboEdit) c->curSel = -1;
  Notify_(DialogChange::Control, id);
  Command_(id, Notify::Changed);
  AfterUserChange();
  return true;
}

bool CDialog::UserSetCheck(UINT id, int check) {
  ZOREK5_FORWARD_TO_OWNER(UserSetCheck(id, check));
  ControlState* c = MutableControl(id);
  if (!UserAllowed(c, id, "SetCheck")) return false;
  if (c->kind != ControlKind::Check && c->kind != ControlKind::Radio) {
    m_userError = CString::Formatted("SetCheck: control %u is no check box or radio button", id);
    return false;
  }
  if (c->kind == ControlKind::Radio && check == 0) {
    m_userError = CString::Formatted("SetCheck: a radio button (%u) is cleared by choosing another", id);
    return false;
  }
  m_focus = id;
  if (c->kind == ControlKind::Radio) {
    // The whole group is brought up to date before the command goes out, so a handler sees exactly
    // one radio of the group checked.
    for (UINT other : RadioGroup(id)) CheckDlgButton(other, other == id ? 1 : 0);
  } else {
    CheckDlgButton(id, check);
  }
  Command_(id, Notify::Clicked);
  AfterUserChange();
  return true;
}

bool CDialog::UserSelect(UINT id, int index) {
  ZOREK5_FORWARD_TO_OWNER(UserSelect(id, index));
  ControlState* c = MutableControl(id);
  if (!UserAllowed(c, id, "Select")) return false;
  if (c->kind != ControlKind::ComboList && c->kind != ControlKind::ComboEdit && c->kind != ControlKind::List &&
      c->kind != ControlKind::Tab) {
    m_userError = CString::Formatted("Select: control %u has no items", id);
    return false;
  }
  if (index < 0 || size_t(index) >= c->items.size()) {
    m_userError = CString::Formatted("Select: control %u has no item %d (it has %zu)", id, index, c->items.size());
    return false;
  }
  m_focus = id;
  SetCurSel(id, index);
  // The command is sent even if the item was already selected.
  Command_(id, Notify::SelChange);
  AfterUserChange();
  return true;
}

bool CDialog::UserSetCell(UINT id, int row, int col, const CString& text) {
  ZOREK5_FORWARD_TO_OWNER(UserSetCell(id, row, col, text));
  ControlState* c = MutableControl(id);
  if (!UserAllowed(c, id, "SetCell")) return false;
  if (c->kind != ControlKind::Grid || row < 0 || size_t(row) >= c->cells.size() || col < 0 ||
      size_t(col) >= c->cells[size_t(row)].size()) {
    m_userError = CString::Formatted("SetCell: control %u has no cell (%d, %d)", id, row, col);
    return false;
  }
  m_focus = id;
  // The current cell is stored before the text changes, so that a CellChanged handler can tell
  // which cell it was.
  c->curRow = row;
  c->curCol = col;
  SetCellText(id, row, col, text);
  Command_(id, Notify::CellChanged);
  AfterUserChange();
  return true;
}

bool CDialog::UserPress(UINT id) {
  // OK and Cancel belong to the dialog itself even when a page is active, so they are not
  // forwarded.
  if (id != IDOK && id != IDCANCEL) ZOREK5_FORWARD_TO_OWNER(UserPress(id));
  ControlState* c = MutableControl(id);
  if (id == IDCANCEL && !c && m_open) {
    // Esc and the close box work without a Cancel button.
    OnCancel();
    return true;
  }
  if (!UserAllowed(c, id, "Press")) return false;
  if (c->kind != ControlKind::Button && c->kind != ControlKind::DefButton && c->kind != ControlKind::Check &&
      c->kind != ControlKind::Radio) {
    m_userError = CString::Formatted("Press: control %u is no button", id);
    return false;
  }
  // Check boxes and radios take the path of UserSetCheck, which sends the Clicked command itself;
  // any checked state toggles to 0.
  if (c->kind == ControlKind::Check) return UserSetCheck(id, c->check ? 0 : 1);
  if (c->kind == ControlKind::Radio) return UserSetCheck(id, 1);
  m_focus = id;
  // A handler that returns true has dealt with the button, and the standard OK or Cancel action is
  // then left out.
  if (!Command_(id, Notify::Clicked)) {
    if (id == IDOK) OnOK();
    else if (id == IDCANCEL) OnCancel();
  }
  AfterUserChange();
  return true;
}

bool CDialog::UserClickAt(UINT id, CPoint point, CSize client) {
  ZOREK5_FORWARD_TO_OWNER(UserClickAt(id, point, client));
  return ClickAt(id, point, client, false);
}

bool CDialog::UserDoubleClickAt(UINT id, CPoint point, CSize client) {
  ZOREK5_FORWARD_TO_OWNER(UserDoubleClickAt(id, point, client));
  return ClickAt(id, point, client, true);
}

bool CDialog::ClickAt(UINT id, CPoint point, CSize client, bool twice) {
  const char* what = twice ? "DoubleClickAt" : "ClickAt";
  ControlState* c = MutableControl(id);
  if (!UserAllowed(c, id, what)) return false;
  CSubclassedControl* control = GetSubclassed(id);
  if (!control) {
    m_userError = CString::Formatted("%s: control %u takes no clicks", what, id);
    return false;
  }
  // OnCommand is called directly, not through Command_: the control has just handled the click and
  // would otherwise get it back as a reflected notification. A click the control does not take
  // sends no command, yet the action still counts as done.
  if (twice ? control->OnLButtonDblClk(point, client) : control->OnLButtonDown(point, client)) {
    control->Invalidate();
    OnCommand(id, twice ? Notify::DblClick : Notify::Clicked);
  }
  AfterUserChange();
  return true;
}

bool CDialog::UserDragTo(UINT id, CPoint point, CSize client) {
  ZOREK5_FORWARD_TO_OWNER(UserDragTo(id, point, client));
  ControlState* c = MutableControl(id);
  if (!UserAllowed(c, id, "DragTo")) return false;
  CSubclassedControl* control = GetSubclassed(id);
  if (!control) {
    m_userError = CString::Formatted("DragTo: control %u takes no mouse", id);
    return false;
  }
  // Dragging redraws when the control asks for it and sends no command to the dialog.
  if (control->OnMouseDrag(point, client)) control->Invalidate();
  AfterUserChange();
  return true;
}

bool CDialog::UserReleaseAt(UINT id, CPoint point, CSize client) {
  ZOREK5_FORWARD_TO_OWNER(UserReleaseAt(id, point, client));
  ControlState* c = MutableControl(id);
  if (!UserAllowed(c, id, "ReleaseAt")) return false;
  CSubclassedControl* control = GetSubclassed(id);
  if (!control) {
    m_userError = CString::Formatted("ReleaseAt: control %u takes no mouse", id);
    return false;
  }
  control->OnLButtonUp(point, client);
  control->Invalidate();
  AfterUserChange();
  return true;
}

bool CDialog::UserLeave(UINT id) {
  ZOREK5_FORWARD_TO_OWNER(UserLeave(id));
  const ControlState* c = Control(id);
  if (!c || (c->kind != ControlKind::Edit && c->kind != ControlKind::ComboEdit)) {
    m_userError = CString::Formatted("Leave: control %u is no edit field", id);
    return false;
  }
  // The handler for leaving a field runs here, before the enabling is worked out from what it may
  // have changed.
  OnKillFocus(id);
  AfterUserChange();
  return true;
}

bool CDialog::UserSelectItems(UINT id, const std::vector<int>& items, int focus) {
  ZOREK5_FORWARD_TO_OWNER(UserSelectItems(id, items, focus));
  ControlState* c = MutableControl(id);
  if (!UserAllowed(c, id, "SelectItems")) return false;
  if (!c->multiSelect) {
    m_userError = CString::Formatted("SelectItems: list %u takes one item only", id);
    return false;
  }
  // The selection is kept sorted and free of duplicates, which SetSel relies on for its binary
  // search. The focus defaults to the item given last: {5, 2, 5} is stored as {2, 5} with the
  // focus on 5.
  std::vector<int> sorted = items;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  if (focus < 0 && !items.empty()) focus = items.back();
  // The items are tested before anything is changed, so a bad index leaves the old selection in
  // place.
  for (int i : sorted)
    if (i < 0 || size_t(i) >= c->items.size()) {
      m_userError = CString::Formatted("SelectItems: list %u has no item %d", id, i);
      return false;
    }
  if (focus >= int(c->items.size())) focus = -1;
  m_focus = id;
  c->selected = std::move(sorted);
  c->curSel = focus;
  Notify_(DialogChange::Control, id);
  Command_(id, Notify::SelChange);
  AfterUserChange();
  return true;
}

bool CDialog::UserContextMenu(UINT id, CPoint screenPos) {
  ZOREK5_FORWARD_TO_OWNER(UserContextMenu(id, screenPos));
  const ControlState* c = Control(id);
  if (!UserAllowed(c, id, "ContextMenu")) return false;
  OnContextMenu(id, screenPos);
  AfterUserChange();
  return true;
}

// Gives one form for both kinds of list: a single-selection list returns its one item or an empty
// vector.
std::vector<int> CDialog::GetSelItems(UINT id) const {
  const ControlState* c = Control(id);
  if (!c) return {};
  if (c->multiSelect) return c->selected;
  return c->curSel >= 0 ? std::vector<int>{c->curSel} : std::vector<int>{};
}

void CDialog::SetSel(UINT id, int index, bool select) {
  ControlState* c = MutableControl(id);
  if (!c || !c->multiSelect || index < 0 || size_t(index) >= c->items.size()) return;
  // The binary search finds the item or the place where it belongs, so the order is kept: adding 3
  // to {1, 4} gives {1, 3, 4}. The current item, curSel, is not moved.
  auto it = std::lower_bound(c->selected.begin(), c->selected.end(), index);
  const bool has = it != c->selected.end() && *it == index;
  if (has == select) return;
  if (select) c->selected.insert(it, index);
  else c->selected.erase(it);
  Notify_(DialogChange::Control, id);
}

bool CDialog::UserEnter(UINT focusId) {
  // The control with the focus (on a page: the page's) may take the key itself.
  CDialog& owner = focusId != 0 ? ControlOwner(focusId) : *this;
  if (focusId != 0) {
    const ControlState* f = owner.Control(focusId);
    if (!owner.UserAllowed(f, focusId, "Enter")) {
      m_userError = owner.UserError();
      return false;
    }
    owner.m_focus = focusId;
    // The field is done before anything acts on the key.
    if (f->kind == ControlKind::Edit || f->kind == ControlKind::ComboEdit) owner.OnKillFocus(focusId);
  }
  // The subclassed control is asked first, then the OnEnterKey of the dialog that holds it; if
  // either takes the key, the default button is not pressed. With a focusId of 0 the dialog's own
  // stored focus is used.
  if (CSubclassedControl* focused = owner.GetSubclassed(owner.m_focus);
      (focused && focused->OnEnterKey()) || owner.OnEnterKey(owner.m_focus)) {
    if (&owner != this) owner.AfterUserChange();
    AfterUserChange();
    return true;
  }
  // The default button: the one marked so, else OK.
  UINT id = IDOK;
  // The search covers this dialog and not the active page, so Enter in a page's field presses the
  // sheet's default button.
  for (const ControlState& c : m_controls)
    if (c.kind == ControlKind::DefButton) {
      id = c.id;
      break;
    }
  const ControlState* c = Control(id);
  if (!c) {
    m_userError = "Enter: the dialog has no default button";
    return false;
  }
  // Tested afresh, because leaving the field may have disabled the button or closed the dialog.
  if (!UserAllowed(c, id, "Enter")) return false;
  if (!Command_(id, Notify::Clicked)) {
    if (id == IDOK) OnOK();
    else if (id == IDCANCEL) OnCancel();
  }
  AfterUserChange();
  return true;
}

bool CDialog::UserDoubleClick(UINT id, int index) {
  ZOREK5_FORWARD_TO_OWNER(UserDoubleClick(id, index));
  ControlState* c = MutableControl(id);
  if (!UserAllowed(c, id, "DoubleClick")) return false;
  if (index < 0 || size_t(index) >= c->items.size()) {
    m_userError = CString::Formatted("DoubleClick: control %u has no item %d", id, index);
    return false;
  }
  m_focus = id;
  SetCurSel(id, index);
  Command_(id, Notify::SelChange);
  // The first command may have closed the dialog; the double click is then not sent.
  if (m_open) Command_(id, Notify::DblClick);
  AfterUserChange();
  return true;
}

#undef ZOREK5_FORWARD_TO_OWNER

// ---------------------------------------------------------------- property sheets

BOOL CPropertyPage::OnInitDialog() { return CDialog::OnInitDialog(); }

CPropertySheet::CPropertySheet(const CString& caption, int startPage) : m_sheetCaption(caption), m_startPage(startPage) {}

// The sheet stores the bare pointer, so the page must stay alive while the sheet uses it. The
// order of the calls is the order of the tabs.
void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  page->m_sheet = this;
  m_pages.push_back(page);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && size_t(index) < m_pages.size() ? m_pages[size_t(index)] : nullptr;
}

CDialog* CPropertySheet::GetPageDialog(int index) const { return GetPage(index); }

CString CPropertySheet::GetTabText(int index) const {
  const CPropertyPage* page = GetPage(index);
  return page ? page->Template().caption : CString();
}

DialogTemplate CPropertySheet::Template() const {
  // The tabs over the pages, then OK and Cancel (the Apply button is hidden).
  int cx = 0, cy = 0;
  for (const CPropertyPage* p : m_pages) {
    const DialogTemplate t = p->Template();
    cx = std::max(cx, t.cx);
    cy = std::max(cy, t.cy);
  }
  // The sheet is sized for the largest page plus room for tabs, margins and buttons. For pages of
  // at most 200 by 100 it becomes 214 by 146, with OK at x = 103 and Cancel at x = 157, both at y
  // = 125: 4 units between them and 7 to the right and bottom edges.
  DialogTemplate t(m_sheetCaption, cx + 14, cy + 46);
  if (!m_pages.empty()) {
    const DialogTemplate first = m_pages.front()->Template();
    t.font = first.font;
    t.pointSize = first.pointSize;
  }
  t.DefButton(IDOK, "OK", cx + 14 - 7 - 50 - 4 - 50, cy + 25, 50, 14);
  t.Button(IDCANCEL, "ｷｬﾝｾﾙ", cx + 14 - 7 - 50, cy + 25, 50, 14);
  return t;
}

BOOL CPropertySheet::OnInitDialog() {
  m_active = -1;
  // Marks the pages as not created, so each is built again from its template when it is first
  // shown in this run.
  for (CPropertyPage* p : m_pages) p->DestroyWindow();
  const int start = m_startPage >= 0 && size_t(m_startPage) < m_pages.size() ? m_startPage : 0;
  if (!m_pages.empty()) SetActivePage(start);
  // FALSE keeps Create from moving the focus to one of the sheet's own buttons.
  return FALSE;
}

// The page being left may refuse through OnKillActive, and then nothing changes. The new index is
// stored before the page is created, so code running during its creation already finds it active.
// Showing the active page again does nothing and succeeds.
bool CPropertySheet::SetActivePage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return false;
  if (index == m_active) return true;
  if (CPropertyPage* shown = GetActivePage()) {
    if (!shown->OnKillActive()) return false;
  }
  m_active = index;
  if (!page->IsCreated()) page->Create();
  page->OnSetActive();
  Notify_(DialogChange::Page, UINT(index));
  return true;
}

bool CPropertySheet::UserShowPage(int index) {
  if (!IsOpen() || !GetPage(index)) {
    m_userError = CString::Formatted("ShowPage: no page %d", index);
    return false;
  }
  const bool done = SetActivePage(index);
  if (!done) Notify_(DialogChange::Page, UINT(m_active));  // the tab goes back
  return done;
}

// Only the active page is searched, so controls on other pages cannot be operated. An id found
// nowhere stays with the sheet, whose own checks then report it.
CDialog& CPropertySheet::ControlOwner(UINT id) {
  if (id == IDOK || id == IDCANCEL) return *this;
  CPropertyPage* page = GetActivePage();
  if (page && page->Control(id)) return *page;
  return *this;
}

void CPropertySheet::OnOK() {
  // Nothing is applied until every page that was shown accepts its fields.
  if (CPropertyPage* shown = GetActivePage())
    if (!shown->OnKillActive()) return;
  for (size_t i = 0; i < m_pages.size(); ++i) {
    CPropertyPage* p = m_pages[i];
    // Pages never shown hold no input and are skipped; the active page has just been asked through
    // OnKillActive.
    if (!p->IsCreated() || int(i) == m_active) continue;
    if (!p->UpdateData(TRUE)) {
      // With no page marked active, SetActivePage switches to the refusing page without asking the
      // shown one a second time.
      m_active = -1;
      SetActivePage(int(i));
      return;
    }
  }
  // A separate loop after the checks: applying inside the first loop would leave earlier pages
  // applied when a later one refuses.
  for (CPropertyPage* p : m_pages)
    if (p->IsCreated()) p->OnApply();
  EndDialog(IDOK);
}

void CPropertySheet::OnCancel() {
  // Pages that were not created in this run have nothing to reset.
  for (CPropertyPage* p : m_pages)
    if (p->IsCreated()) p->OnReset();
  EndDialog(IDCANCEL);
}

// ---------------------------------------------------------------- registry

namespace {
// The list is built on first use, so dialogs can register from static initialisers of other source
// files in whatever order those run.
std::vector<DialogRegistration>& Registry() {
  static std::vector<DialogRegistration> registry;
  return registry;
}
}  // namespace

// Entries keep the order of registration, and a repeated class name is added again rather than
// replaced.
void RegisterDialog(const CString& className, std::function<std::unique_ptr<CDialog>()> create) {
  Registry().push_back({className, std::move(create)});
}

// Gives the live list, not a copy: registering another dialog may move its entries, so iterators
// and references into it do not survive that.
const std::vector<DialogRegistration>& RegisteredDialogs() { return Registry(); }
