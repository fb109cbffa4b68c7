/*
 * Moves values between a dialog's edit control and typed numbers, guided by the Form that Attach
 * stores. The text lives in the dialog, so a read parses it afresh and a write formats it and ends
 * in SetText; without a parent, reads are empty and writes do nothing. ErrorText holds the one
 * validity check, and IsValid only asks whether its message is empty.
 */
#include "slope/widgets/qedit.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "interfaces/win/numtext.h"

namespace {

CString FormatNumber(double value, int decimals) {
  if (decimals < 0) return CString(numtext::ToText(value));
  // The largest doubles have 309 digits before the point, which with 2 decimals makes 312
  // characters and fits. If a larger number of decimals overflows the buffer, the short form is
  // used instead.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return CString(numtext::ToText(value));
  std::string s(buf, r.ptr);
  // "-0.00" reads as a negative zero to the user: show it plainly.
  if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return CString(s);
}

bool InRange(double v, const CQ_Edit::Form& f) {
  return (!f.min || v >= *f.min) && (!f.max || v <= *f.max);
}

}  // namespace

BOOL CQ_Edit::Attach(UINT id, CDialog* parent, const Form& form) {
  m_form = form;
  if (!parent) return FALSE;
  const ControlState* c = parent->Control(id);
  if (!c || c->kind != ControlKind::Edit) return FALSE;
  return SubclassDlgItem(id, parent);
}

CString CQ_Edit::GetText() const {
  return GetParent() ? GetParent()->GetDlgItemText(GetDlgCtrlID()) : CString();
}

bool CQ_Edit::IsEmpty() const { return GetText().view().find_first_not_of(" \t") == std::string_view::npos; }

std::optional<double> CQ_Edit::GetDouble() const {
  if (IsEmpty()) return std::nullopt;
  // Text that the integer parser refuses gives no value here, even if the number parser would
  // accept it.
  if (m_form.type == Type::Integer) {
    if (auto v = GetInteger()) return double(*v);
    return std::nullopt;
  }
  double v = 0;
  if (!ParseDialogNumber(GetText(), v)) return std::nullopt;
  return v;
}

std::optional<long long> CQ_Edit::GetInteger() const {
  if (IsEmpty()) return std::nullopt;
  if (m_form.type == Type::Integer) {
    long long v = 0;
    if (!ParseDialogInteger(GetText(), v)) return std::nullopt;
    return v;
  }
  double d = 0;
  // The bound lies just under the long long limit of about 9.223e18, so llround cannot overflow. A
  // value of 2.5 rounds to 3.
  if (!ParseDialogNumber(GetText(), d) || std::fabs(d) >= 9.2e18) return std::nullopt;
  return std::llround(d);
}

void CQ_Edit::SetText(const CString& text) {
  if (GetParent()) GetParent()->SetDlgItemText(GetDlgCtrlID(), text);
}

void CQ_Edit::SetDouble(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return SetText(CString());
  if (m_form.type == Type::Integer) {
    if (std::fabs(*value) >= 9.2e18) return SetText(CString());
    return SetInteger(std::llround(*value));
  }
  SetText(FormatNumber(*value, m_form.decimals));
}

void CQ_Edit::SetInteger(std::optional<long long> value) {
  if (!value) return SetText(CString());
  // Only a Double field applies the decimals: 5 with 2 decimals is shown as 5.00, while the other
  // types show 5.
  if (m_form.type == Type::Integer || m_form.type == Type::Text) return SetText(CString(std::to_string(*value)));
  SetText(FormatNumber(double(*value), m_form.decimals));
}

bool CQ_Edit::IsValid() const { return ErrorText().IsEmpty(); }

// Empty fields and Text fields pass unchecked, so a caller that requires an entry must test
// IsEmpty itself.
CString CQ_Edit::ErrorText() const {
  if (m_form.type == Type::Text || IsEmpty()) return CString();
  const std::optional<double> v = GetDouble();
  if (!v) return CString(m_form.type == Type::Integer ? ddx_text::kNotInteger : ddx_text::kNotNumber);
  if (InRange(*v, m_form)) return CString();
  const double lo = m_form.min.value_or(-std::numeric_limits<double>::max());
  const double hi = m_form.max.value_or(std::numeric_limits<double>::max());
  if (m_form.type == Type::Integer) {
    // The bounds are rounded inward and held to the int range for the message: 0.5 to 9.7 is shown
    // as 1 to 9, and a missing maximum as 2147483647.
    const auto clampInt = [](double d) {
      return int(std::fmax(double(std::numeric_limits<int>::min()), std::fmin(double(std::numeric_limits<int>::max()), d)));
    };
    return ddx_text::IntRange(clampInt(std::ceil(lo)), clampInt(std::floor(hi)));
  }
  return ddx_text::DoubleRange(lo, hi);
}

void CQ_Edit::EnableWindow(bool enable) {
  if (GetParent()) GetParent()->EnableControl(GetDlgCtrlID(), enable);
}

bool CQ_Edit::IsWindowEnabled() const { return GetParent() && GetParent()->IsControlEnabled(GetDlgCtrlID()); }

bool CQ_Edit::OnReflect(Notify code) {
  if (code == Notify::Changed && OnChange) OnChange();
  return false;
}

// The key counts as handled even when there is no next control to go to.
bool CQ_Edit::OnEnterKey() {
  CDialog* parent = GetParent();
  if (!parent) return false;
  if (const UINT next = parent->GetNextDlgTabItem(GetDlgCtrlID())) parent->GotoDlgCtrl(next);
  return true;
}
