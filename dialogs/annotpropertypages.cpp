/*
 * Property pages for texts, dimensions and leaders, each working on all selected strokes of its
 * type. On opening, a page runs every stroke's values through CCommonValue and shows only those
 * the strokes share; the rest stay blank or unselected. On applying, only fields the user has
 * changed are written back, so differing values survive. Each stroke's bytes are compared before
 * and after, and m_bModified is set only when something really changed. Line type lists are offset
 * by one throughout, because their first item stands for the value -1.
 */
#include "dialogs/annotpropertypages.h"

#include <cmath>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/numtext.h"
#include "dialogs/layerdlg2.h"
#include "dialogs/strokepropertypages.h"

namespace {

// Used for both conversions, radians to degrees on opening and degrees to radians on applying.
// Keep the two on the same constant, or an angle would shift slightly each time it is shown and
// stored.
constexpr double kPi = 3.141592654;

// The name a text's font shows as: the default face for the default font.
CString ShownFontName(const CText& t) { return t.GetCharSet() == -1 ? CString(CFontList::kDefaultFace) : t.GetFontName(); }

// Spin set-up of the three size fields: height and width 1 to 9999, spacing
// 0 to 9999, one step per press, each bound to the page's step.
void SetupSizeSpins(CStkPropertyPage& page, CSpinButtonCtrl* spins[3], const UINT ids[3]) {
  const UINT buddies[3] = {CStkPropertyPage::IDC_HEIGHT, CStkPropertyPage::IDC_WIDTH, CStkPropertyPage::IDC_SPACING};
  for (int i = 0; i < 3; ++i) {
    CSpinButtonCtrl& s = *spins[i];
    s.SubclassDlgItem(ids[i], &page);
    s.SetRange(i == 2 ? 0 : 1, 9999);
    s.SetAccel(1);
    s.SetBuddy(buddies[i]);
  }
  spins[0]->OnDeltaPos = [&page](int d) { return page.StepHeight(d); };
  spins[1]->OnDeltaPos = [&page](int d) { return page.StepWidth(d); };
  spins[2]->OnDeltaPos = [&page](int d) { return page.StepSpacing(d); };
}

// A common number: the field with one decimal, the spin at its whole part.
void ShowSize(CStkPropertyPage& page, UINT field, CSpinButtonCtrl& spin, const CCommonValue<double>& v) {
  page.SetDlgItemText(field, CString());
  if (!v.IsCommon()) return;
  spin.SetPos(int(v.value));
  page.SetNumberText(field, v.value);
}

// Applies the chosen font entry to a text; false when nothing was chosen.
bool TakeFont(const CFontList& fonts, int item, CText& text, bool trimBlankName = false) {
  const CFontList::Entry* e = fonts.Get(item);
  if (!e) return false;
  CString name = e->name;
  if (trimBlankName) {
    CString trimmed = name;
    trimmed.TrimLeft();
    if (e->charSet == -1 && trimmed.IsEmpty()) name = CString();
  } else if (e->charSet == -1) {
    name = CString();
  }
  text.SetCharSet(e->charSet);
  text.SetFontName(name);
  return true;
}

}  // namespace

// ================================================================ 文字

DialogTemplate CStrokePropertyPage5::Template() const {
  return DialogTemplate("文字", 300, 150)
      .Label(IDC_COUNT, "", 7, 7, 286, 8)
      .Static("文字", 7, 24, 30, 8)
      .Edit(IDC_STRING, 40, 22, 253, 12)
      .Static("高さ", 7, 44, 30, 8)
      .Edit(IDC_HEIGHT, 40, 42, 44, 12)
      .Custom(IDC_SPIN_HEIGHT, 84, 42, 10, 12)
      .Static("mm", 98, 44, 14, 8)
      .Static("幅", 7, 62, 30, 8)
      .Edit(IDC_WIDTH, 40, 60, 44, 12)
      .Custom(IDC_SPIN_WIDTH, 84, 60, 10, 12)
      .Static("mm", 98, 62, 14, 8)
      .Static("間隔", 7, 80, 30, 8)
      .Edit(IDC_SPACING, 40, 78, 44, 12)
      .Custom(IDC_SPIN_SPACING, 84, 78, 10, 12)
      .Static("mm", 98, 80, 14, 8)
      .Label(IDC_ANGLE_LABEL, "角度", 7, 98, 30, 8)
      .Edit(IDC_ANGLE, 40, 96, 44, 12)
      .Custom(IDC_SPIN_ANGLE, 84, 96, 10, 12)
      .Static("°", 98, 98, 10, 8)
      .Static("フォント", 130, 42, 50, 8)
      .ComboList(IDC_FONT, 130, 52, 163, 120)
      .Static("位置", 130, 70, 40, 8)
      .Custom(IDC_POSITION, 130, 80, 100, 50)
      .Button(IDC_COPY_POINTS, "座標点をクリップボードコピー", 7, 130, 118, 14);
}

BOOL CStrokePropertyPage5::OnInitDialog() {
  CStkPropertyPage::OnInitDialog();
  // These are the fields OnApply later reads with GetEditedNumber.
  for (UINT id : {UINT(IDC_HEIGHT), UINT(IDC_WIDTH), UINT(IDC_SPACING), UINT(IDC_ANGLE)}) AddNumberField(id);
  // Entry 0 is the default font by no name; its item reads the default face.
  m_fonts.Build(CString());
  m_fonts.FillCombo(*this, IDC_FONT);
  CSpinButtonCtrl* spins[3] = {&m_spinHeight, &m_spinWidth, &m_spinSpacing};
  const UINT spinIds[3] = {IDC_SPIN_HEIGHT, IDC_SPIN_WIDTH, IDC_SPIN_SPACING};
  SetupSizeSpins(*this, spins, spinIds);
  m_spinAngle.SubclassDlgItem(IDC_SPIN_ANGLE, this);
  m_spinAngle.SetRange(-360, 360);
  m_spinAngle.SetAccel(5);
  m_spinAngle.SetBuddy(IDC_ANGLE);
  m_wndPos.SubclassDlgItem(IDC_POSITION, this);
  ShowSelectionCount(IDC_COUNT, "文字図形", m_nStrokeCount);

  CCommonValue<double> width, height, spacing, angle;
  CCommonValue<int> position;
  CCommonValue<CString> font;
  CString string;
  const std::vector<CStroke*> texts = StrokesOfType(STROKE_TEXT);
  // `string` ends up as the text of the last stroke, which is why it is shown below only when
  // exactly one text is selected.
  for (CStroke* s : texts) {
    const auto* t = static_cast<const CText*>(s);
    width.Take(t->GetWidth());
    height.Take(t->GetHeight());
    spacing.Take(t->GetSpace());
    angle.Take(t->GetAngle());
    position.Take(t->GetPosition());
    font.Take(ShownFontName(*t));
    string = t->GetString();
  }
  SetDlgItemText(IDC_STRING, texts.size() == 1 ? string : CString());
  SetDlgItemText(IDC_ANGLE, CString());
  if (angle.IsCommon()) {
    const double degrees = angle.value * 180.0 / kPi;
    // The spin takes whole degrees. 12.3456 becomes 12345 after scaling and truncation, and the
    // integer division by 1000 leaves 12; the field itself gets the unrounded number on the next
    // line.
    m_spinAngle.SetPos(int(std::trunc(degrees * 1000)) / 1000);
    SetNumberText(IDC_ANGLE, degrees);
  }
  ShowSize(*this, IDC_SPACING, m_spinSpacing, spacing);
  ShowSize(*this, IDC_WIDTH, m_spinWidth, width);
  ShowSize(*this, IDC_HEIGHT, m_spinHeight, height);
  if (font.IsCommon()) CFontList::SelectPrefix(*this, IDC_FONT, font.value);
  if (position.IsCommon()) m_wndPos.SetPosition(position.value);
  else m_wndPos.ClearPosition();
  return TRUE;
}

bool CStrokePropertyPage5::OnCommand(UINT id, Notify code) {
  if (id == IDC_COPY_POINTS && code == Notify::Clicked) {
    OnCopyPoints();
    return true;
  }
  // The angle spin writes its position into the angle field.
  if (id == IDC_SPIN_ANGLE && code == Notify::Clicked) MarkEdited(IDC_ANGLE);
  return CStkPropertyPage::OnCommand(id, code);
}

// Reads the controls once, then applies the same values to each selected text. A number whose
// GetEditedNumber call returns false is left alone, so texts of different sizes keep them when
// only the font, say, was changed.
void CStrokePropertyPage5::OnApply() {
  const int font = GetCurSel(IDC_FONT);
  const CString string = GetDlgItemText(IDC_STRING);
  double width = 0, height = 0, spacing = 0, angle = 0;
  const bool hasWidth = GetEditedNumber(IDC_WIDTH, width);
  const bool hasHeight = GetEditedNumber(IDC_HEIGHT, height);
  const bool hasSpacing = GetEditedNumber(IDC_SPACING, spacing);
  const bool hasAngle = GetEditedNumber(IDC_ANGLE, angle);
  for (CStroke* s : StrokesOfType(STROKE_TEXT)) {
    auto* t = static_cast<CText*>(s);
    const std::string before = StrokeBytes(t);
    if (IsEdited(IDC_FONT)) TakeFont(m_fonts, font, *t);
    // An empty field never clears a text: it is also what the page shows when several texts are
    // selected. A string typed in that state goes to all of them.
    if (IsEdited(IDC_STRING) && !string.IsEmpty()) t->SetString(string);
    if (hasWidth) t->SetWidth(width);
    if (hasHeight) t->SetHeight(height);
    if (hasSpacing) t->SetSpace(spacing);
    // Degrees back to radians: 90 gives 90 / 180 * 3.141592654 = 1.570796327 before normalising.
    if (hasAngle) t->SetAngle(NormalizeAngle(angle / 180.0 * kPi));
    if (IsEdited(IDC_POSITION) && m_wndPos.IsSet()) t->SetPosition(m_wndPos.GetPosition());
    // The rectangle is refreshed before the comparison, so the bytes compared are those of the
    // finished text.
    t->RecalcRect();
    if (StrokeBytes(t) != before) m_bModified = 1;
  }
}

// Collects the texts that read as a decimal number and copies one row for each: x, y and the
// number, parted by tabs. It works on the strokes as they are stored, not on fields still waiting
// to be applied.
void CStrokePropertyPage5::OnCopyPoints() {
  StrokePropertyView* view = ActivePropertyView();
  if (!view) return;
  const CDPoint p0 = view->originPoint, v0 = view->originValue;
  CString text;
  for (CStroke* s : StrokesOfType(STROKE_TEXT)) {
    const auto* t = static_cast<const CText*>(s);
    const CString str = t->GetString();
    // Only a positive number with a decimal point counts: "12.50" is taken, while "12", "0.0" and
    // "-3.5" are skipped.
    if (str.Find('.') < 0) continue;
    const double value = numtext::Atof(str.view());
    if (!(value > 0)) continue;
    const double scale = s->GetProperty(PROP_SCALE);
    const CDPoint p = t->GetOri();
    // Distance on paper from the origin point, times the stroke's scale, divided by 1000, plus the
    // value the origin stands for. With the origin at 50 and worth 10, a text at 150 and scale 100
    // gives 100 * 100 / 1000 + 10 = 20.
    const double x = (p.x - p0.x) * scale / 1000 + v0.x;
    const double y = (p.y - p0.y) * scale / 1000 + v0.y;
    text += FormatRealCoord(x) + "\t" + FormatRealCoord(y) + "\t" + FormatRealCoord(value) + "\r";
  }
  // A view without a clipboard callback ends in the failure message too.
  if (view->setClipboardText && view->setClipboardText(text))
    MessageBox(CStrokePropertyPage2::kCopied, CString(), MB_OK);
  else
    MessageBox(CStrokePropertyPage2::kCopyFailed, CString(), MB_OK | MB_ICONEXCLAMATION);
}

// ================================================================ 寸法

DialogTemplate CStrokePropertyPage6::Template() const {
  return DialogTemplate("寸法", 300, 150)
      .Label(IDC_COUNT, "", 7, 7, 286, 8)
      .Static("寸法線形状", 7, 20, 50, 8)
      .ComboList(IDC_SHAPE, 7, 30, 90, 80)
      .Group("寸法補助線", 104, 18, 90, 28)
      .Check(IDC_SUB_START, "始点側", 110, 30, 40, 10)
      .Check(IDC_SUB_END, "終点側", 152, 30, 40, 10)
      .Group("端末記号", 7, 48, 187, 70)
      .Static("始点側", 13, 60, 30, 8)
      .ComboList(IDC_START_MARK, 45, 58, 100, 80)
      .Static("終点側", 13, 75, 30, 8)
      .ComboList(IDC_END_MARK, 45, 73, 100, 80)
      .Static("線種", 13, 90, 30, 8)
      .ComboList(IDC_LTYPE, 45, 88, 145, 100)
      .Static("矢印の長さ", 13, 105, 50, 8)
      .Edit(IDC_ARROW_LENGTH, 65, 103, 40, 12)
      .Static("mm", 108, 105, 14, 8)
      .Group("寸法文字", 7, 120, 187, 28)
      .Radio(IDC_AUTO, "自動", 13, 132, 30, 10, CS_GROUP)
      .Radio(IDC_MANUAL, "手入力", 45, 132, 35, 10)
      .Edit(IDC_TEXT, 85, 131, 104, 12)
      .Group("文字サイズ", 200, 20, 93, 70)
      .Static("高さ", 205, 34, 20, 8)
      .Edit(IDC_HEIGHT, 228, 32, 36, 12)
      .Custom(IDC_SPIN_HEIGHT, 264, 32, 10, 12)
      .Static("mm", 276, 34, 14, 8)
      .Static("幅", 205, 52, 20, 8)
      .Edit(IDC_WIDTH, 228, 50, 36, 12)
      .Custom(IDC_SPIN_WIDTH, 264, 50, 10, 12)
      .Static("mm", 276, 52, 14, 8)
      .Static("間隔", 205, 70, 20, 8)
      .Edit(IDC_SPACING, 228, 68, 36, 12)
      .Custom(IDC_SPIN_SPACING, 264, 68, 10, 12)
      .Static("mm", 276, 70, 14, 8)
      .Static("フォント", 200, 96, 50, 8)
      .ComboList(IDC_FONT, 200, 106, 93, 120);
}

BOOL CStrokePropertyPage6::OnInitDialog() {
  CStkPropertyPage::OnInitDialog();
  for (UINT id : {UINT(IDC_HEIGHT), UINT(IDC_WIDTH), UINT(IDC_SPACING), UINT(IDC_ARROW_LENGTH)}) AddNumberField(id);
  CSpinButtonCtrl* spins[3] = {&m_spinHeight, &m_spinWidth, &m_spinSpacing};
  const UINT spinIds[3] = {IDC_SPIN_HEIGHT, IDC_SPIN_WIDTH, IDC_SPIN_SPACING};
  SetupSizeSpins(*this, spins, spinIds);
  m_wndStartMark.SubclassDlgItem(IDC_START_MARK, this);
  m_wndEndMark.SubclassDlgItem(IDC_END_MARK, this);
  m_wndShape.SubclassDlgItem(IDC_SHAPE, this);
  m_wndLType.SubclassDlgItem(IDC_LTYPE, this);
  // The lists are filled before any selection is set further down; the line type list needs the
  // page's table for that.
  m_wndStartMark.SetComboItems();
  m_wndEndMark.SetComboItems();
  m_wndShape.SetComboItems();
  m_wndLType.SetComboItems(m_pLTypes);
  m_fonts.Build(CFontList::kDefaultFace);
  m_fonts.FillCombo(*this, IDC_FONT);
  ShowSelectionCount(IDC_COUNT, "寸法図形", m_nStrokeCount);

  CCommonValue<int> shape, subS, subE, startMark, endMark, ltype, mode;
  CCommonValue<double> width, height, spacing, arrow;
  CCommonValue<CString> font;
  CString string;
  // Reset before the loop and set only by dimensions that have the property; UpdateEnabling uses
  // the two flags to grey out controls that would apply to none of the selection.
  m_bAnyExtension = m_bAnyShape = false;
  const std::vector<CStroke*> dims = StrokesOfType(STROKE_SIZE);
  for (CStroke* s : dims) {
    auto* d = static_cast<CSizeObj*>(s);
    const int kind = d->GetSizeType();
    // Type 3 takes no part in the shape and type 1 none in the extension lines, so such a
    // dimension cannot turn a value the others share into a mixed one. OnApply leaves out the same
    // types.
    if (kind != 3) {
      shape.Take(d->GetShape());
      m_bAnyShape = true;
    }
    if (kind != 1) {
      subS.Take(d->GetSubLineS());
      subE.Take(d->GetSubLineE());
      m_bAnyExtension = true;
    }
    // The start mark speaks for the whole dimension here, as it does for the arrow length below.
    // The + 1 turns the line type -1 into item 0 and line type 2 into item 3.
    ltype.Take(d->GetStartMark()->GetProperty(PROP_LTYPE) + 1);
    // The mark type can be negative; only its size selects the list item.
    startMark.Take(std::abs(d->GetStartMark()->GetMarkType()));
    endMark.Take(std::abs(d->GetEndMark()->GetMarkType()));
    // Maps the dimension's own text mode to the page's: 0 and 1 become 1, manual, and everything
    // else becomes 0, automatic.
    mode.Take(d->m_nTextMode == 0 || d->m_nTextMode == 1 ? 1 : 0);
    const CText* t = d->GetText();
    width.Take(t->GetWidth());
    height.Take(t->GetHeight());
    spacing.Take(t->GetSpace());
    font.Take(ShownFontName(*t));
    string = t->GetString();
    arrow.Take(d->GetStartMark()->GetLength());
  }
  m_wndStartMark.SetCurSel(startMark.IsCommon() ? startMark.value : -1);
  m_wndEndMark.SetCurSel(endMark.IsCommon() ? endMark.value : -1);
  m_wndLType.SetCurSel(ltype.IsCommon() ? ltype.value : -1);
  m_wndShape.SetCurSel(shape.IsCommon() ? shape.value : -1);
  ShowSize(*this, IDC_WIDTH, m_spinWidth, width);
  ShowSize(*this, IDC_HEIGHT, m_spinHeight, height);
  ShowSize(*this, IDC_SPACING, m_spinSpacing, spacing);
  SetNumberText(IDC_ARROW_LENGTH, arrow);
  if (font.IsCommon()) CFontList::SelectPrefix(*this, IDC_FONT, font.value);
  // Kept for OnAutoText, which can offer an automatic text only when one dimension is selected.
  // The pointer is borrowed from the selection.
  m_pSingle = dims.size() == 1 ? static_cast<CSizeObj*>(dims[0]) : nullptr;
  if (!m_pSingle) string = CString();
  SetDlgItemText(IDC_TEXT, string);
  // OnApply compares the field with this. With several dimensions it is blank, so a field left
  // blank overwrites none of their texts.
  m_strOpeningText = string;
  // Three-state boxes: 2 while the dimensions differ.
  CheckDlgButton(IDC_SUB_START, subS.IsMixed() ? 2 : (subS.IsCommon() ? subS.value : 0));
  CheckDlgButton(IDC_SUB_END, subE.IsMixed() ? 2 : (subE.IsCommon() ? subE.value : 0));
  // -1 means the dimensions differ; neither radio is then set, and OnApply leaves the mode alone
  // until one is chosen.
  m_nTextMode = mode.IsCommon() ? mode.value : -1;
  // The two radios' ids enclose others: each is set on its own.
  CheckDlgButton(IDC_AUTO, m_nTextMode == 0 ? 1 : 0);
  CheckDlgButton(IDC_MANUAL, m_nTextMode == 1 ? 1 : 0);
  UpdateEnabling();
  return TRUE;
}

void CStrokePropertyPage6::UpdateEnabling() {
  // The field is open unless automatic is checked, so it can also be edited while neither radio is
  // set.
  EnableControl(IDC_TEXT, IsDlgButtonChecked(IDC_AUTO) == 0);
  EnableControl(IDC_SUB_START, m_bAnyExtension);
  EnableControl(IDC_SUB_END, m_bAnyExtension);
  EnableControl(IDC_SHAPE, m_bAnyShape);
}

bool CStrokePropertyPage6::OnCommand(UINT id, Notify code) {
  // The base class sees every notification first, and its result is not used: this page reports
  // only its two radio buttons as handled.
  CStkPropertyPage::OnCommand(id, code);
  if (code != Notify::Clicked) return false;
  if (id == IDC_AUTO) OnAutoText();
  else if (id == IDC_MANUAL) OnManualText();
  else return false;
  return true;
}

void CStrokePropertyPage6::OnAutoText() {
  // With several dimensions there is no single automatic text, so the field is emptied, which
  // matches the blank it opened with and is not written by OnApply.
  SetDlgItemText(IDC_TEXT, m_pSingle ? m_pSingle->GetAutoText() : CString());
  EnableControl(IDC_TEXT, false);
}

void CStrokePropertyPage6::OnManualText() { EnableControl(IDC_TEXT, true); }

void CStrokePropertyPage6::OnApply() {
  const int shape = m_wndShape.GetCurSel();
  const int subS = IsDlgButtonChecked(IDC_SUB_START), subE = IsDlgButtonChecked(IDC_SUB_END);
  const int ltype = m_wndLType.GetCurSel();
  const int startMark = m_wndStartMark.GetCurSel(), endMark = m_wndEndMark.GetCurSel();
  const bool modeChosen = IsEdited(IDC_AUTO) || IsEdited(IDC_MANUAL);
  // The numbering here is the reverse of the page's m_nTextMode: 1 is automatic, 0 manual and -1
  // no choice. It is the value SetIsAuto receives.
  const int autoText = IsDlgButtonChecked(IDC_AUTO) ? 1 : (IsDlgButtonChecked(IDC_MANUAL) ? 0 : -1);
  double width = 0, height = 0, spacing = 0, arrow = 0;
  const bool hasWidth = GetEditedNumber(IDC_WIDTH, width);
  const bool hasHeight = GetEditedNumber(IDC_HEIGHT, height);
  const bool hasSpacing = GetEditedNumber(IDC_SPACING, spacing);
  const bool hasArrow = GetEditedNumber(IDC_ARROW_LENGTH, arrow);
  const int font = GetCurSel(IDC_FONT);
  const CString string = GetDlgItemText(IDC_TEXT);
  for (CStroke* s : StrokesOfType(STROKE_SIZE)) {
    auto* d = static_cast<CSizeObj*>(s);
    const std::string before = StrokeBytes(d);
    const int kind = d->GetSizeType();
    CText* t = d->GetText();
    if (kind != 3 && IsEdited(IDC_SHAPE) && shape >= 0) d->SetShape(shape);
    if (kind != 1) {
      // 2 is the undecided state of a three-state box; each dimension then keeps its own extension
      // line setting.
      if (IsEdited(IDC_SUB_START) && subS != 2) d->SetSubLineS(subS);
      if (IsEdited(IDC_SUB_END) && subE != 2) d->SetSubLineE(subE);
    }
    if (IsEdited(IDC_LTYPE) && ltype >= 0) {
      // The list item is turned back into a line type by taking off the offset: item 0 gives -1,
      // item 3 gives 2. Both marks, the text and the second line type change together, although
      // the page showed only that of the start mark.
      d->GetStartMark()->SetProperty(PROP_LTYPE, ltype - 1);
      d->GetEndMark()->SetProperty(PROP_LTYPE, ltype - 1);
      t->SetProperty(PROP_LTYPE, ltype - 1);
      d->m_n2ndLType = ltype - 1;
    }
    if (IsEdited(IDC_START_MARK) && startMark >= 0) d->GetStartMark()->ChangeMarkType(startMark);
    if (IsEdited(IDC_END_MARK) && endMark >= 0) d->GetEndMark()->ChangeMarkType(endMark);
    if (modeChosen && autoText >= 0) d->SetIsAuto(autoText);
    if (hasWidth) t->SetWidth(width);
    if (hasHeight) t->SetHeight(height);
    if (hasSpacing) t->SetSpace(spacing);
    if (IsEdited(IDC_FONT)) TakeFont(m_fonts, font, *t);
    // Compared with the opening text instead of asking IsEdited, so a text filled in by OnAutoText
    // is noticed as well. It follows SetIsAuto, so the string is set with the new mode already in
    // place.
    if (string != m_strOpeningText) t->SetString(string);
    t->RecalcRect();
    if (hasArrow) {
      d->GetStartMark()->SetLength(arrow);
      d->GetEndMark()->SetLength(arrow);
    }
    // Recalc is left to dimensions that really changed, so applying without a change does not
    // rebuild the others.
    if (StrokeBytes(d) != before) {
      d->Recalc();
      m_bModified = 1;
    }
  }
}

// ================================================================ 引出

const char* const CStrokePropertyPage9::kBalloonText[3] = {"○", "□", "△"};

// The captions of the rebar and balloon groups are labels with ids of their own, not plain
// statics, because OnInitDialog shows or hides them with their fields.
DialogTemplate CStrokePropertyPage9::Template() const {
  return DialogTemplate("引出", 300, 150)
      .Label(IDC_COUNT, "", 7, 7, 286, 8)
      .Static("文字列", 7, 22, 40, 8)
      .Edit(IDC_MAIN, 7, 32, 120, 30, CS_MULTILINE)
      .Label(IDC_REBAR_LABEL, "鉄筋記号", 7, 68, 40, 8)
      .Label(IDC_REBAR_PICTURE, "－●－", 50, 68, 30, 8)
      .Edit(IDC_REBAR2, 7, 78, 58, 12)
      .Edit(IDC_REBAR3, 69, 78, 58, 12)
      .Label(IDC_BALLOON_LABEL, "バルーン文字列", 7, 96, 60, 8)
      .Edit(IDC_BALLOON_TEXT, 7, 106, 70, 12)
      .ComboList(IDC_BALLOON_SHAPE, 82, 106, 45, 80)
      .Group("端末記号", 134, 20, 159, 44)
      .Static("記号", 140, 32, 25, 8)
      .ComboList(IDC_MARK, 168, 30, 60, 80)
      .Static("線種", 140, 48, 25, 8)
      .ComboList(IDC_LTYPE, 168, 46, 120, 100)
      .Group("文字サイズ", 134, 66, 80, 62)
      .Static("高さ", 139, 78, 18, 8)
      .Edit(IDC_HEIGHT, 158, 76, 32, 12)
      .Custom(IDC_SPIN_HEIGHT, 190, 76, 10, 12)
      .Static("幅", 139, 94, 18, 8)
      .Edit(IDC_WIDTH, 158, 92, 32, 12)
      .Custom(IDC_SPIN_WIDTH, 190, 92, 10, 12)
      .Static("間隔", 139, 110, 18, 8)
      .Edit(IDC_SPACING, 158, 108, 32, 12)
      .Custom(IDC_SPIN_SPACING, 190, 108, 10, 12)
      .Static("フォント", 134, 132, 35, 8)
      .ComboList(IDC_FONT, 170, 130, 123, 120)
      .Static("色・線種", 220, 66, 60, 8)
      .List(IDC_LINE_TYPES, 220, 76, 73, 50);
}

BOOL CStrokePropertyPage9::OnInitDialog() {
  CStkPropertyPage::OnInitDialog();
  for (UINT id : {UINT(IDC_HEIGHT), UINT(IDC_WIDTH), UINT(IDC_SPACING)}) AddNumberField(id);
  CSpinButtonCtrl* spins[3] = {&m_spinHeight, &m_spinWidth, &m_spinSpacing};
  const UINT spinIds[3] = {IDC_SPIN_HEIGHT, IDC_SPIN_WIDTH, IDC_SPIN_SPACING};
  SetupSizeSpins(*this, spins, spinIds);
  m_wndMark.SubclassDlgItem(IDC_MARK, this);
  m_wndLType.SubclassDlgItem(IDC_LTYPE, this);
  m_wndRows.SubclassDlgItem(IDC_LINE_TYPES, this);
  // The row control draws its samples from this table, so it is set before any row is filled in.
  m_wndRows.table = m_pLTypes;
  m_wndMark.SetComboItems();
  m_wndLType.SetComboItems(m_pLTypes);
  m_fonts.Build(CFontList::kDefaultFace);
  m_fonts.FillCombo(*this, IDC_FONT);
  ShowSelectionCount(IDC_COUNT, "引出/矢印線図形", m_nStrokeCount);
  ResetContent(IDC_BALLOON_SHAPE);
  for (const char* b : kBalloonText) AddString(IDC_BALLOON_SHAPE, b);

  CCommonValue<int> ltype, mark, balloon;
  CCommonValue<double> width, height, spacing;
  CCommonValue<CString> font, main;
  bool rebar = false;
  const std::vector<CStroke*> leaders = StrokesOfType(STROKE_PULLOUT);
  for (CStroke* s : leaders) {
    // The type number decides the casts on this page: 2 is treated as CPulloutIron, 3 as
    // CPulloutBalloon, and any other type only through the base class.
    auto* p = static_cast<CPulloutLine*>(s);
    const int kind = p->GetPulloutType();
    // The last leader decides which groups show.
    for (UINT id : {IDC_REBAR_LABEL, IDC_REBAR_PICTURE, IDC_REBAR2, IDC_REBAR3}) ShowControl(id, kind == 2);
    for (UINT id : {IDC_BALLOON_LABEL, IDC_BALLOON_TEXT, IDC_BALLOON_SHAPE}) ShowControl(id, kind == 3);
    ltype.Take(p->GetMarkPoint()->GetProperty(PROP_LTYPE) + 1);
    mark.Take(std::abs(p->GetMarkPoint()->GetMarkType()));
    const CText* t = p->GetText();
    width.Take(t->GetWidth());
    height.Take(t->GetHeight());
    spacing.Take(t->GetSpace());
    font.Take(ShownFontName(*t));
    if (kind == 3) balloon.Take(static_cast<CPulloutBalloon*>(p)->GetBalloonType());
    else balloon.Take(-1);
    main.Take(t->GetString());
    SetDlgItemText(IDC_MAIN, t->GetString());
    // The page keeps its own copy of the last leader's text. The line type list is built from it
    // and edits it, so no leader changes before OnApply.
    m_sample.CopyData(*t);
    m_sample.SetString(t->GetString());
    if (kind == 2) {
      rebar = true;
      auto* iron = static_cast<CPulloutIron*>(p);
      SetDlgItemText(IDC_REBAR2, iron->GetText2()->GetString());
      SetDlgItemText(IDC_REBAR3, iron->GetText3()->GetString());
    } else if (kind == 3) {
      SetDlgItemText(IDC_BALLOON_TEXT, static_cast<CPulloutBalloon*>(p)->GetText2()->GetString());
    }
  }
  m_wndMark.SetCurSel(mark.IsCommon() ? mark.value : -1);
  m_wndLType.SetCurSel(ltype.IsCommon() ? ltype.value : -1);
  m_bEmptyBalloonItem = !balloon.IsCommon() || balloon.value < 0;
  if (m_bEmptyBalloonItem) {
    // "No common shape": an empty item before "○", which changes nothing.
    ResetContent(IDC_BALLOON_SHAPE);
    AddString(IDC_BALLOON_SHAPE, "");
    for (const char* b : kBalloonText) AddString(IDC_BALLOON_SHAPE, b);
    SetCurSel(IDC_BALLOON_SHAPE, 0);
  } else {
    SetCurSel(IDC_BALLOON_SHAPE, balloon.value);
  }
  ShowSize(*this, IDC_WIDTH, m_spinWidth, width);
  ShowSize(*this, IDC_HEIGHT, m_spinHeight, height);
  ShowSize(*this, IDC_SPACING, m_spinSpacing, spacing);
  if (font.IsCommon()) CFontList::SelectPrefix(*this, IDC_FONT, font.value);
  // The loop has left the last leader's strings in the fields. With more than one leader they are
  // cleared again, and only a main text shared by all is put back.
  if (leaders.size() != 1) {
    for (UINT id : {IDC_MAIN, IDC_REBAR2, IDC_REBAR3, IDC_BALLOON_TEXT}) SetDlgItemText(id, CString());
    if (main.IsCommon()) SetDlgItemText(IDC_MAIN, main.value);
  }
  const UINT fields[4] = {IDC_MAIN, IDC_REBAR2, IDC_REBAR3, IDC_BALLOON_TEXT};
  // Read back from the controls after the clearing above, so that OnApply compares like with like
  // and an untouched blank field does not count as changed.
  for (int i = 0; i < 4; ++i) m_strOpening[i] = GetDlgItemText(fields[i]);
  FillLineTypeList();
  // With no leader of type 2 in the selection, these two fields have nothing to write to.
  if (!rebar) {
    EnableControl(IDC_REBAR2, false);
    EnableControl(IDC_REBAR3, false);
  }
  return TRUE;
}

// Fills the list and the parallel vector `rows`, one entry for each line of the sample text. The
// two must stay in step, since drawing, double click and OnApply all use the row index in `rows`.
// A text of a single line leaves both empty.
void CStrokePropertyPage9::FillLineTypeList() {
  ResetContent(IDC_LINE_TYPES);
  m_wndRows.rows.clear();
  if (!m_sample.IsMultilineText()) return;
  const int n = m_pLTypes ? m_pLTypes->GetSize() : 0;
  for (int i = 0; i < m_sample.GetLineCount(); ++i) {
    const int lt = m_sample.GetMultitextLType(i);
    // Valid values run from -1, shown with the layer's wording, to n - 1. With three line types,
    // -1 to 2 are known; 3 is kept as -2, which gets an empty name, no sample and no write in
    // OnApply.
    const bool known = lt >= -1 && lt < n;
    m_wndRows.rows.push_back(known ? lt : -2);
    const CLineType2* type = known && lt >= 0 ? m_pLTypes->GetLtype(lt) : nullptr;
    AddString(IDC_LINE_TYPES, !known ? CString() : (type ? type->GetName() : CString(kLayerLineTypeText)));
  }
}

void CStrokePropertyPage9::LineRows::DrawItem(CDC& dc, const CRect& rect, int item, UINT state) {
  CBrush back((state & ODS_SELECTED) ? RGB(204, 232, 255) : RGB(255, 255, 255));
  dc.FillRect(rect, &back);
  // The background is already painted, so an index outside `rows` or an unknown line type (-2)
  // leaves a plain row.
  if (item < 0 || item >= int(rows.size()) || rows[size_t(item)] < -1) return;
  CLTypeItems::DrawSample(dc, rect, table, rows[size_t(item)]);
}

bool CStrokePropertyPage9::OnCommand(UINT id, Notify code) {
  if (id == IDC_LINE_TYPES && code == Notify::DblClick) {
    OnLineTypeListDblClk(GetCurSel(IDC_LINE_TYPES));
    return true;
  }
  return CStkPropertyPage::OnCommand(id, code);
}

void CStrokePropertyPage9::OnLineTypeListDblClk(int row) {
  // Also covers a double click with no row selected, where the index is negative.
  if (row < 0 || row >= m_sample.GetLineCount() || row >= int(m_wndRows.rows.size())) return;
  CLtypeListDlg dlg;
  dlg.SetLTypeArray(m_pLTypes);
  // The rows holding -1 or -2 have no entry of their own in the table, so the dialog opens at line
  // type 0 for them.
  dlg.m_nLineType = std::max(0, m_wndRows.rows[size_t(row)]);
  if (dlg.DoModal() != IDOK) return;
  // The sample, `rows` and the visible item are updated together. The leaders follow only in
  // OnApply, which m_bRowsChanged tells to write the rows.
  m_sample.SetMultitextLType(row, dlg.m_nLineType);
  m_wndRows.rows[size_t(row)] = dlg.m_nLineType;
  const CLineType2* type = m_pLTypes ? m_pLTypes->GetLtype(dlg.m_nLineType) : nullptr;
  // The row's text follows its line type.
  ControlState* c = MutableControl(IDC_LINE_TYPES);
  if (c && size_t(row) < c->items.size()) c->items[size_t(row)] = type ? type->GetName() : CString();
  m_wndRows.Invalidate();
  m_bRowsChanged = true;
}

// Changes go to each leader in a fixed order: line type, mark, sizes and font first, then the
// strings, then SetPulloutStr with the strings as they now stand, and last the line types of the
// rows.
void CStrokePropertyPage9::OnApply() {
  int balloon = GetCurSel(IDC_BALLOON_SHAPE);
  // Takes out the empty item that OnInitDialog put first: index 0 becomes -1 and changes nothing,
  // and index 2, "□", becomes 1. Without that item the index is already the balloon type.
  if (m_bEmptyBalloonItem) --balloon;
  const int ltype = m_wndLType.GetCurSel();
  const int mark = m_wndMark.GetCurSel();
  double width = 0, height = 0, spacing = 0;
  const bool hasWidth = GetEditedNumber(IDC_WIDTH, width);
  const bool hasHeight = GetEditedNumber(IDC_HEIGHT, height);
  const bool hasSpacing = GetEditedNumber(IDC_SPACING, spacing);
  const int font = GetCurSel(IDC_FONT);
  const UINT fields[4] = {IDC_MAIN, IDC_REBAR2, IDC_REBAR3, IDC_BALLOON_TEXT};
  CString now[4];
  bool changed[4];
  for (int i = 0; i < 4; ++i) {
    now[i] = GetDlgItemText(fields[i]);
    changed[i] = now[i] != m_strOpening[i];
  }
  for (CStroke* s : StrokesOfType(STROKE_PULLOUT)) {
    auto* p = static_cast<CPulloutLine*>(s);
    const std::string before = StrokeBytes(p);
    const int kind = p->GetPulloutType();
    CText* main = p->GetText();
    // `second` and `third` are null where the type has no such text; the shared steps below test
    // for that before using them.
    CText* second = kind == 2 ? static_cast<CPulloutIron*>(p)->GetText2()
                              : (kind == 3 ? static_cast<CPulloutBalloon*>(p)->GetText2() : nullptr);
    CText* third = kind == 2 ? static_cast<CPulloutIron*>(p)->GetText3() : nullptr;
    if (IsEdited(IDC_LTYPE) && ltype >= 0) {
      p->GetMarkPoint()->SetProperty(PROP_LTYPE, ltype - 1);
      for (CText* t : {main, second, third})
        if (t) t->SetProperty(PROP_LTYPE, ltype - 1);
    }
    if (IsEdited(IDC_MARK) && mark >= 0) p->GetMarkPoint()->ChangeMarkType(mark);
    if (hasWidth) {
      main->SetWidth(width);
      if (second) second->SetWidth(width);
      // The third text is kept at half size, here and for the height: a width of 4 gives it 2.
      if (third) third->SetWidth(width / 2);
    }
    if (hasHeight) {
      main->SetHeight(height);
      if (second) second->SetHeight(height);
      if (third) third->SetHeight(height / 2);
    }
    if (hasSpacing) main->SetSpace(spacing);
    if (IsEdited(IDC_FONT))
      for (CText* t : {main, second, third})
        if (t) TakeFont(m_fonts, font, *t, true);
    // Decides whether SetPulloutStr is called. A new size or font counts as much as a new string,
    // and the extra fields count only for the type that owns them.
    const bool textsTouched =
        changed[0] || (kind == 2 && (changed[1] || changed[2])) || (kind == 3 && changed[3]) || hasWidth || hasHeight ||
        hasSpacing || IsEdited(IDC_FONT);
    if (changed[0]) main->SetString(now[0]);
    if (kind == 2) {
      auto* iron = static_cast<CPulloutIron*>(p);
      if (changed[1]) second->SetString(now[1]);
      if (changed[2]) third->SetString(now[2]);
      // Passes all three strings, read back from the texts, so the ones that were not edited are
      // handed over unchanged.
      if (textsTouched) iron->SetPulloutStr(main->GetString(), second->GetString(), third->GetString());
    } else if (kind == 3) {
      auto* b = static_cast<CPulloutBalloon*>(p);
      if (changed[3]) second->SetString(now[3]);
      if (textsTouched) b->SetPulloutStr(main->GetString(), second->GetString(), 0);
      // Tested apart from the texts, so the shape can change while every string stays the same.
      if (IsEdited(IDC_BALLOON_SHAPE) && balloon >= 0) b->SetBalloonType(balloon);
    } else if (textsTouched) {
      p->SetPulloutStr(main->GetString());
    }
    // Written after the strings, so the line types land on the final text. Every selected leader
    // gets the rows of the sample, line by line, and rows marked -2 are skipped so that an unknown
    // line type is not overwritten.
    if (m_bRowsChanged)
      for (size_t i = 0; i < m_wndRows.rows.size(); ++i)
        if (m_wndRows.rows[i] >= -1) main->SetMultitextLType(int(i), m_wndRows.rows[i]);
    if (StrokeBytes(p) != before) m_bModified = 1;
  }
}
