/*
 * Gives the property pages of selected strokes their common tools for number fields, names, units
 * and spin steps. A page shows its values as text, OnCommand marks the controls that change, and
 * on saving only marked fields are checked and handed out. Fields left alone thus never overwrite
 * a stroke with their rounded display. The stroke list, the last page and the modified flag are
 * static, so all pages share them.
 */
#include "dialogs/stkpropertypage.h"

#include <charconv>
#include <cmath>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/archive.h"

const char* const CStkPropertyPage::kCountFormat = "%d 個の%sを選択しています。";
const char* const CStkPropertyPage::kNotNumber = "数値を入力してください";
const char* const CStkPropertyPage::kLengthUnitText[3] = {"mm（図上の長さ）", "mm（原寸の長さ）", "M（原寸の長さ）"};
const char* const CStkPropertyPage::kAreaUnitText[4] = {"平方ｾﾝﾁﾒｰﾄﾙ（図上の面積）", "平方ｾﾝﾁﾒｰﾄﾙ（原寸の面積）",
                                                         "平方ﾒｰﾄﾙ（原寸の面積）", "平方ｷﾛﾒｰﾄﾙ（原寸の面積）"};

CMyObList* CStkPropertyPage::m_pStrokeList = nullptr;
int CStkPropertyPage::m_nLastPage = 0;
int CStkPropertyPage::m_bPageShown = 0;
int CStkPropertyPage::m_bModified = 0;

// The text does not depend on the locale. A value too long for the buffer gives an empty string,
// and -0.04, which would print as "-0.0", gives "0.0".
CString FormatOneDecimal(double value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
  if (r.ec != std::errc()) return CString();
  std::string text(buf, r.ptr);
  if (text == "-0.0") text = "0.0";
  return CString(text);
}

// m_bPageShown has to be 0 when a sheet opens, or the opening activation would be recorded as a
// choice.
BOOL CStkPropertyPage::OnSetActive() {
  // The activation that opens the sheet is not a choice of the user's.
  if (m_bPageShown == 1) m_nLastPage = m_nPageIndex;
  else m_bPageShown = 1;
  return CPropertyPage::OnSetActive();
}

void CStkPropertyPage::ShowSelectionCount(UINT id, const CString& noun, int count) {
  SetDlgItemText(id, CString::Formatted(kCountFormat, count, noun.c_str()));
}

void CStkPropertyPage::SetNumberText(UINT id, double value) { SetDlgItemText(id, FormatOneDecimal(value)); }

// A blank field stands for differing values. ReadNumberText reports it as Empty, so it is neither
// refused on saving nor applied.
void CStkPropertyPage::SetNumberText(UINT id, const CCommonValue<double>& value) {
  SetDlgItemText(id, value.IsCommon() ? FormatOneDecimal(value.value) : CString());
}

// Infinities and NaN count as NotNumber. The caller may use `value` only when the result is
// Number.
CStkPropertyPage::NumberText CStkPropertyPage::ReadNumberText(UINT id, double& value) const {
  const CString text = GetDlgItemText(id);
  bool blank = true;
  for (char c : text.view()) blank = blank && (c == ' ' || c == '\t');
  if (blank) return NumberText::Empty;
  return ParseDialogNumber(text, value) && std::isfinite(value) ? NumberText::Number : NumberText::NotNumber;
}

bool CStkPropertyPage::GetEditedNumber(UINT id, double& value) const {
  return IsEdited(id) && ReadNumberText(id, value) == NumberText::Number;
}

void CStkPropertyPage::DoDataExchange(CDataExchange* pDX) {
  if (!pDX->m_bSaveAndValidate) return;
  for (UINT id : m_numberFields) {
    // Stops after the first bad field, so the user gets one message at a time.
    if (pDX->m_bFailed) return;
    double v = 0;
    if (!IsEdited(id) || ReadNumberText(id, v) != NumberText::NotNumber) continue;
    pDX->m_idLastControl = id;
    // No caption, the OK button alone, as the number message always was.
    MessageBox(kNotNumber, CString(), MB_OK);
    GotoDlgCtrl(id);
    pDX->m_bFailed = true;
  }
}

bool CStkPropertyPage::OnCommand(UINT id, Notify code) {
  if (code == Notify::Changed || code == Notify::SelChange || code == Notify::Clicked) MarkEdited(id);
  return false;
}

std::string CStkPropertyPage::StrokeBytes(const CStroke* s) {
  CArchive ar;
  ar.WriteObject(s);
  return ar.TakeBuffer();
}

// Type 0 takes strokes of every type. Null entries are skipped, and the pointers still belong to
// the list's strokes.
std::vector<CStroke*> CStkPropertyPage::StrokesOfType(int type) const {
  std::vector<CStroke*> out;
  if (!m_pStrokeList) return out;
  for (CStroke* s : m_pStrokeList->Items())
    if (s && (type == 0 || s->GetStrokeType() == type)) out.push_back(s);
  return out;
}

// An empty result can mean no strokes, differing names or a shared empty name.
CString CStkPropertyPage::GetCommonName(int type) const {
  CString name;
  bool first = true;
  for (CStroke* s : StrokesOfType(type)) {
    if (first) {
      name = s->GetEntName();
      first = false;
    } else if (s->GetEntName() != name) {
      return CString();
    }
  }
  return name;
}

BOOL CStkPropertyPage::ApplyName(int type, const CString& name) {
  const std::vector<CStroke*> strokes = StrokesOfType(type);
  // GetCommonName shows differing names as blank, so a blank is refused for several strokes; a
  // single stroke may have its name cleared.
  if (name.IsEmpty() && strokes.size() != 1) return FALSE;
  for (CStroke* s : strokes) {
    if (s->GetEntName() == name) continue;
    s->SetEntName(name);
    m_bModified = 1;
  }
  return TRUE;
}

// The result indexes kLengthUnitText. A length of 500 at scale 10 gives 5000 in unit 1; at scale
// 50 it gives 25000, shown as 25 in unit 2. Mixed scales keep the length on the drawing.
int CStkPropertyPage::ConvertLength(double& value, double scale, int mixed) {
  int unit;
  if (mixed == 1) {
    unit = 0;
  } else if (value * scale < 10000) {
    value = value * scale;
    unit = 1;
  } else {
    value = value * scale / 1000;
    unit = 2;
  }
  value = Marume45(value, -5, 1, 0);
  return unit;
}

// Scale counts twice for an area: 600 at scale 100 gives 6000000, shown as 6 in unit 2. The result
// indexes kAreaUnitText.
int CStkPropertyPage::ConvertArea(double& value, double scale, int mixed) {
  int unit;
  const double a = value * scale * scale;
  if (mixed == 1) {
    value = value / 100;
    unit = 0;
  } else if (a < 100000) {
    value = a / 100;
    unit = 1;
  } else if (a < 1e10) {
    value = a / 1000000;
    unit = 2;
  } else {
    value = a / 1e12;
    unit = 3;
  }
  value = Marume45(value, -5, 1, 0);
  return unit;
}

// A blank or unreadable field is left alone and gives false. With step and floor 0.5, 0.7 stepped
// down ends at 0.5.
bool CStkPropertyPage::Step(UINT id, int delta, double step, double floor) {
  double v = 0;
  if (ReadNumberText(id, v) != NumberText::Number) return false;
  v += delta > 0 ? step : -step;
  // Steps of a tenth stay tenths (no 0.30000000000000004).
  v = std::round(v * 1e9) / 1e9;
  if (v <= floor) v = floor;
  SetNumberText(id, v);
  MarkEdited(id);
  return true;
}

bool CStkPropertyPage::StepHeight(int delta) { return Step(IDC_HEIGHT, delta, 0.5, 0.5); }
bool CStkPropertyPage::StepWidth(int delta) { return Step(IDC_WIDTH, delta, 0.5, 0.5); }
bool CStkPropertyPage::StepSpacing(int delta) { return Step(IDC_SPACING, delta, 0.1, 0.0); }
