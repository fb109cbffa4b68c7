/*
 * Ties twelve edit fields to the dialog's working grid through one table, kFields, whose index
 * also picks the control in m_edits. A keystroke arrives in OnCommand, Read parses and checks the
 * field, and PageToGrid writes the page back and works out the placed anchors again; a refused
 * entry is overwritten by ShowField with the grid's value. SetAncData supplies the grid, and while
 * it is null or the page is not created, both copy directions do nothing. Interpolation is not run
 * here: a changed length merely clears the grid's m_bInterpolated.
 */
#include "slope/anchors/com120dlg5.h"

#include <optional>
#include <string>

#include "slope/anchors/talven.h"

ZOREK5_REGISTER_DIALOG(CCom120_Dlg_5);

namespace {

using Type = CQ_Edit::Type;

// For a text row decimals is -1 and the limits are not used; for a number row min and max are
// inclusive and serve both the edit control and Read.
struct Field {
  UINT id;
  const char* label;
  const char* unit;
  Type type;
  int decimals;
  double min, max;
};

// In the order of the page, top to bottom.
constexpr Field kFields[CCom120_Dlg_5::kFieldCount] = {
    {CCom120_Dlg_5::IDC_STEELKIND, "鋼材種別", "", Type::Text, -1, 0, 0},
    {CCom120_Dlg_5::IDC_METHOD, "工法名", "", Type::Text, -1, 0, 0},
    {CCom120_Dlg_5::IDC_SPECNAME, "規格名", "", Type::Text, -1, 0, 0},
    {CCom120_Dlg_5::IDC_DESIGNATION, "呼び名", "", Type::Text, -1, 0, 0},
    {CCom120_Dlg_5::IDC_DESIGNLOAD, "設計荷重", "kN", Type::Double, 1, 0, 9999.9},
    {CCom120_Dlg_5::IDC_ANGLE, "打設角", "°", Type::Integer, 0, 0, 999},
    {CCom120_Dlg_5::IDC_DRILLDIA, "削孔径", "mm", Type::Integer, 0, 0, 9999},
    {CCom120_Dlg_5::IDC_EXTRALEN, "緊張余長", "m", Type::Double, 3, 0, 99.999},
    {CCom120_Dlg_5::IDC_BODYLEN, "アンカー体長", "m", Type::Double, 1, 0, 999.9},
    {CCom120_Dlg_5::IDC_STEP, "丸め", "m", Type::Double, 1, 0, 0.9},
    {CCom120_Dlg_5::IDC_UPPER, "上限", "m", Type::Double, 1, 0, 9999.9},
    {CCom120_Dlg_5::IDC_LOWER, "下限", "m", Type::Double, 1, 0, 9999.9},
};
// This is an index into kFields, so the three limit rows must stay together at the end; a row
// inserted before them needs this number raised too.
constexpr int kFirstLimit = 9;  // 丸め, 上限 and 下限 sit in "自由長制限"

// Digits after the decimal point of a typed number.
int TypedDecimals(const CString& text) {
  // Digits are counted as typed, not by value: "12.50" gives 2 and "12." gives 0. Counting stops
  // at the first character that is not a digit.
  const std::string s = text.str();
  const size_t dot = s.find('.');
  if (dot == std::string::npos) return 0;
  int n = 0;
  for (size_t i = dot + 1; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++n;
  return n;
}

}  // namespace

CCom120_Dlg_5::CCom120_Dlg_5() : CCom120Page(IDD) {}

DialogTemplate CCom120_Dlg_5::Template() const {
  DialogTemplate t{"共通設定", 576, 270, "MS UI Gothic", 9};
  t.Group("アンカー材料", 10, 8, 330, 192);
  t.Group("自由長制限", 352, 8, 180, 82);
  for (int i = 0; i < kFieldCount; ++i) {
    const Field& f = kFields[i];
    const bool limit = i >= kFirstLimit;
    const int x = limit ? 362 : 20;
    // Rows are 18 units apart, counted from the top of their own group: 上限 (i = 10) gets 22 + 18 *
    // 1 = 40, and アンカー体長 (i = 8) gets 22 + 18 * 8 = 166.
    const int y = 22 + 18 * (limit ? i - kFirstLimit : i);
    const int fieldX = limit ? x + 36 : x + 58;
    const int width = f.type == Type::Text ? 150 : 60;
    t.Static(f.label, x, y + 2, limit ? 34 : 56, 8);
    t.Edit(f.id, fieldX, y, width, 12);
    if (*f.unit) t.Static(f.unit, fieldX + width + 4, y + 2, 16, 8);
    if (f.id == IDC_STEELKIND) t.Button(IDC_FROMTALVEN, "TALVENから代入", 240, y - 1, 90, 14);
  }
  return t;
}

// Keeps the pointers without redrawing; the fields follow in OnInitDialog or at the next
// UpdateAncData(0).
void CCom120_Dlg_5::SetAncData(CAncArray* grid, CAncTypeArray* types, CAncSettei*) {
  m_pAnc = grid;
  m_pType = types;
}

BOOL CCom120_Dlg_5::OnInitDialog() {
  for (int i = 0; i < kFieldCount; ++i) {
    const Field& f = kFields[i];
    CQ_Edit::Form form;
    form.type = f.type;
    form.decimals = f.decimals;
    // Text rows hold 0 for both limits in the table, which must not reach the control as a real
    // range.
    if (f.type != Type::Text) {
      form.min = f.min;
      form.max = f.max;
    }
    m_edits[size_t(i)].Attach(f.id, this, form);
  }
  const BOOL result = CCom120Page::OnInitDialog();
  GridToPage();
  return result;
}

int CCom120_Dlg_5::FieldIndex(UINT id) const {
  for (int i = 0; i < kFieldCount; ++i)
    if (kFields[i].id == id) return i;
  // Controls that are not fields, such as the TALVEN button, end here; OnCommand relies on the -1
  // to leave them alone.
  return -1;
}

double CCom120_Dlg_5::Number(UINT id) const {
  std::optional<double> value;
  const int i = FieldIndex(id);
  if (i < 0 || !Read(i, value)) return slope::NOVALUE;
  return value.value_or(slope::NOVALUE);
}

// An empty field is accepted with no value, so clearing a field clears the grid's number, whereas
// false means the entry must not be stored. Text rows are also accepted without a value, and the
// caller fetches their text itself.
bool CCom120_Dlg_5::Read(int i, std::optional<double>& value) const {
  value.reset();
  const CQ_Edit& e = m_edits[size_t(i)];
  const Field& f = kFields[i];
  if (f.type == Type::Text || e.IsEmpty()) return true;
  std::string text = e.GetText().str();
  // A number being typed may end in its decimal point for a moment.
  if (f.type == Type::Double && !text.empty() && text.back() == '.') text.pop_back();
  // Blanks alone are refused, and so is a lone "." in a decimal field, which the step above has
  // reduced to nothing.
  if (text.find_first_not_of(" \t") == std::string::npos) return false;
  // In 設計荷重, which shows one decimal, "12.3" passes and "12.34" is refused instead of being
  // rounded.
  if (TypedDecimals(CString(text)) > (f.type == Type::Integer ? 0 : f.decimals)) return false;
  double v = 0;
  long long n = 0;
  if (f.type == Type::Integer ? !ParseDialogInteger(CString(text), n) : !ParseDialogNumber(CString(text), v)) return false;
  if (f.type == Type::Integer) v = double(n);
  if (v < f.min || v > f.max) return false;
  value = v;
  return true;
}

// A no-value in the grid appears as an empty field, the counterpart of Read, which turns an empty
// field into no value.
void CCom120_Dlg_5::ShowField(int i) {
  if (!m_pAnc) return;
  CQ_Edit& e = m_edits[size_t(i)];
  const CAncArray& g = *m_pAnc;
  const auto number = [&](double v) { e.SetDouble(slope::HasValue(v) ? std::optional<double>(v) : std::nullopt); };
  const auto integer = [&](int v) {
    e.SetInteger(slope::HasValue(v) ? std::optional<long long>(v) : std::nullopt);
  };
  switch (kFields[i].id) {
    case IDC_STEELKIND: e.SetText(g.m_strSteelKind); break;
    case IDC_METHOD: e.SetText(g.m_strMethod); break;
    case IDC_SPECNAME: e.SetText(g.m_strSpecName); break;
    case IDC_DESIGNATION: e.SetText(g.m_strDesignation); break;
    case IDC_DESIGNLOAD: number(g.m_dDesignLoad); break;
    case IDC_ANGLE: integer(g.m_nAngle); break;
    case IDC_DRILLDIA: integer(g.m_nDrillDia); break;
    case IDC_EXTRALEN: number(g.m_dExtraLen); break;
    case IDC_BODYLEN: number(g.m_dBodyLen); break;
    case IDC_STEP: number(g.m_dStep); break;
    case IDC_UPPER: number(g.m_dUpper); break;
    case IDC_LOWER: number(g.m_dLower); break;
    default: break;
  }
}

void CCom120_Dlg_5::GridToPage() {
  if (!m_pAnc || !IsCreated()) return;
  for (int i = 0; i < kFieldCount; ++i) ShowField(i);
}

// Writes the whole page, not just the field that changed, then has the grid derive the placed
// anchors again, so it costs more than a plain copy.
void CCom120_Dlg_5::PageToGrid() {
  if (!m_pAnc || !IsCreated()) return;
  CAncArray& g = *m_pAnc;
  for (int i = 0; i < kFieldCount; ++i) {
    std::optional<double> value;
    if (!Read(i, value)) continue;  // a refused field keeps the grid's value
    const CQ_Edit& e = m_edits[size_t(i)];
    // An empty field reaches the grid as the no-value, not as 0.
    const double d = value.value_or(slope::NOVALUE);
    const int whole = value ? int(*value) : slope::NOVALUE_INT;  // within the field's range
    switch (kFields[i].id) {
      case IDC_STEELKIND: g.m_strSteelKind = e.GetText(); break;
      case IDC_METHOD: g.m_strMethod = e.GetText(); break;
      case IDC_SPECNAME: g.m_strSpecName = e.GetText(); break;
      case IDC_DESIGNATION: g.m_strDesignation = e.GetText(); break;
      case IDC_DESIGNLOAD: g.m_dDesignLoad = d; break;
      case IDC_ANGLE: g.m_nAngle = whole; break;
      case IDC_DRILLDIA: g.m_nDrillDia = whole; break;
      case IDC_EXTRALEN: g.m_dExtraLen = d; break;
      case IDC_BODYLEN: g.m_dBodyLen = d; break;
      case IDC_STEP: g.m_dStep = d; break;
      case IDC_UPPER: g.m_dUpper = d; break;
      case IDC_LOWER: g.m_dLower = d; break;
      default: break;
    }
  }
  // Every placed anchor takes the new common lengths.
  for (int i = 0; i < g.GetSize(); ++i)
    if (g.GetAnc(i)->m_nKind != ANC_NONE) g.UpdateDerived(i);
}

void CCom120_Dlg_5::UpdateAncData(int toData) {
  if (toData)
    PageToGrid();
  else
    GridToPage();
}

void CCom120_Dlg_5::OnBnClickedButtonFetchMaterial() { talven::FetchMaterial(*this); }

bool CCom120_Dlg_5::OnCommand(UINT id, Notify code) {
  if (id == IDC_FROMTALVEN && code == Notify::Clicked) {
    OnBnClickedButtonFetchMaterial();
    return true;
  }
  const int i = FieldIndex(id);
  if (i < 0 || code != Notify::Changed) return false;
  if (!m_pAnc) return true;
  std::optional<double> value;
  // Earlier accepted keystrokes are already in the grid, so a refused one falls back to them:
  // typing 4 after "12.3" in 設計荷重 shows 12.3 again.
  if (!Read(i, value)) {
    ShowField(i);
    return true;
  }
  // A grid already interpolated stays so unless a length it was worked out
  // with changes.
  if (m_pAnc->m_bInterpolated == 1) {
    // The comparison has to come before UpdateAncData(1), which overwrites the grid's old values
    // and would leave nothing to differ from. Fields other than the two lengths share the last
    // branch, so editing a material name keeps the flag as long as the three limits match the
    // grid.
    bool differs = false;
    if (id == IDC_EXTRALEN)
      differs = Number(IDC_EXTRALEN) != m_pAnc->m_dExtraLen;
    else if (id == IDC_BODYLEN)
      differs = Number(IDC_BODYLEN) != m_pAnc->m_dBodyLen;
    else
      differs = Number(IDC_STEP) != m_pAnc->m_dStep || Number(IDC_UPPER) != m_pAnc->m_dUpper ||
                Number(IDC_LOWER) != m_pAnc->m_dLower;
    if (differs) m_pAnc->m_bInterpolated = 0;
  }
  UpdateAncData(1);
  return true;
}
