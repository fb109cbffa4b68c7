/*
 * Runs a small window that shows a value following the cursor and sends a typed one to its parent.
 * SetDefault and SetCursorValue remember the unscaled value, so that a change of unit can show it
 * anew through Shown. m_bTyped marks the field as the user's: while it is set, cursor values and
 * unit changes leave the text alone. OnOK checks the text, stores value and unit, and calls the
 * target given to Create.
 */
#include "interfaces/vuxsub2/widgets/sizeinput.h"

#include <cmath>

const char* const CSizeInput1::kUnitText[4] = {"原寸 mm", "原寸 M", "図上 mm", "図上 M"};

CSizeInput1::CSizeInput1(const CString& valueCaption) : CDialog(IDD), m_strValCaption(valueCaption) {}

CSizeInput1::~CSizeInput1() = default;

BOOL CSizeInput1::Create(UINT templateId, InputTarget parent) {
  if (templateId != IDD) return FALSE;
  m_parent = std::move(parent);
  return CreateModeless();
}

DialogTemplate CSizeInput1::Template() const {
  return DialogTemplate("値の入力", 150, 46)
      .Label(IDC_VALCAPTION, m_strValCaption, 7, 9, 40, 8)
      .Edit(IDC_VALUE, 50, 7, 60, 12)
      .ComboList(IDC_UNIT, 50, 25, 60, 60)
      .DefButton(IDOK, "OK", 115, 7, 30, 14)
      .Button(IDCANCEL, "閉じる", 115, 25, 30, 14);
}

// Caption, unit and combo state may have been set before the window existed; the setters only
// stored them then, so they are applied here.
BOOL CSizeInput1::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_VALCAPTION, m_strValCaption);
  ResetContent(IDC_UNIT);
  for (const char* text : kUnitText) AddString(IDC_UNIT, text);
  SetCurSel(IDC_UNIT, m_nUnit);
  EnableControl(IDC_UNIT, m_bCombo);
  GotoDlgCtrl(IDC_VALUE);
  // FALSE tells the dialog code that the focus has already been placed.
  return FALSE;
}

void CSizeInput1::SetValCaption(const CString& caption) {
  m_strValCaption = caption;
  if (IsCreated()) SetDlgItemText(IDC_VALCAPTION, caption);
}

void CSizeInput1::EnableCombo(BOOL enable) {
  m_bCombo = enable ? TRUE : FALSE;
  if (IsCreated()) EnableControl(IDC_UNIT, m_bCombo);
}

void CSizeInput1::ReaveClose(BOOL close) { m_bReaveClose = close ? TRUE : FALSE; }

void CSizeInput1::ShowNumber(double shown) {
  if (!IsCreated()) return;
  // NaN or infinity is shown as 0, since OnOK would refuse such a value.
  if (!std::isfinite(shown)) shown = 0.0;
  // Three decimals, as the read-outs show.
  SetDlgItemText(IDC_VALUE, FormatDialogNumber(std::round(shown * 1000.0) / 1000.0));
}

// A paper value of 50 at scale 100 reads 5000 in unit 0, 5 in unit 1, 50 in unit 2 and 0.05 in
// unit 3.
double CSizeInput1::Shown(double value, int scale) const {
  if (scale == 0) return value;
  const double s = scale;
  switch (m_nUnit) {
    case 0: return value * s;
    case 1: return value * s / 1000.0;
    case 3: return value / 1000.0;
    default: return value;
  }
}

void CSizeInput1::SetFocusValue(double value) {
  m_bTyped = false;
  // This value has no scale, so a later change of unit must not replace it with an older cursor
  // value.
  m_bHasCursor = false;
  ShowNumber(value);
  if (IsCreated()) GotoDlgCtrl(IDC_VALUE);
}

void CSizeInput1::SetDefault(double value, int scale, int unit) {
  if (unit >= 0 && unit < 4) {
    m_nUnit = unit;
    if (IsCreated()) SetCurSel(IDC_UNIT, unit);
  }
  m_bTyped = false;
  m_bHasCursor = true;
  m_dCursor = value;
  m_nCursorScale = scale;
  ShowNumber(Shown(value, scale));
  if (IsCreated()) GotoDlgCtrl(IDC_VALUE);
}

void CSizeInput1::SetCursorValue(const double* value, int scale) {
  // Once the user has typed, the cursor value is not even remembered.
  if (!value || m_bTyped) return;
  m_bHasCursor = true;
  m_dCursor = *value;
  m_nCursorScale = scale;
  ShowNumber(Shown(*value, scale));
}

bool CSizeInput1::OnCommand(UINT id, Notify code) {
  if (id == IDC_VALUE && code == Notify::Changed) {
    m_bTyped = true;
    return true;
  }
  if (id == IDC_UNIT && code == Notify::SelChange) {
    m_nUnit = GetCurSel(IDC_UNIT);
    if (!m_bTyped && m_bHasCursor) ShowNumber(Shown(m_dCursor, m_nCursorScale));
    return true;
  }
  return false;
}

void CSizeInput1::OnOK() {
  double v = 0.0;
  if (!ParseDialogNumber(GetDlgItemText(IDC_VALUE), v) || !std::isfinite(v)) {
    Refuse(ddx_text::kNotNumber, IDC_VALUE);
    return;
  }
  m_dValue = v;
  // With the combo disabled, m_nUnit keeps the user's choice for later while unit 2 is sent.
  m_nSentUnit = m_bCombo ? m_nUnit : 2;
  m_bTyped = false;
  if (m_bReaveClose) ShowWindow(false);
  else GotoDlgCtrl(IDC_VALUE);
  // The call comes last, when value, unit and flags are settled, so the target may set up the next
  // input from within it. The pointer refers to the member, which a later OK overwrites.
  if (m_parent) m_parent(&m_dValue, m_nSentUnit);
}

ZOREK5_REGISTER_DIALOG(CSizeInput1);
