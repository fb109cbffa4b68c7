/*
 * Fills the pages of the property sheet from the copied strokes and writes the user's edits back
 * to those copies. On opening, a page folds the strokes of its kind into common values, sums or
 * counts and shows them. On apply, a field is written only if the user changed it, and m_bModified
 * is raised when a copy really differs. The general page also needs its layer, line type and scale
 * tables before it opens, since its combos are filled then. The buttons for defaults and point
 * copying reach the drawing through one shared view pointer and do nothing while it is null.
 */
#include "dialogs/strokepropertypages.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/scalelist.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/image.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/spline.h"

namespace {

// Rounded to nine decimals: a full turn of 2π comes out about 0.00000005 degrees short of 360,
// which disappears in the one decimal the pages show.
constexpr double kPi = 3.141592654;

// Not owned. The commands read it afresh when they run, so it has to be set back to null before
// the view object goes away.
StrokePropertyView* g_activeView = nullptr;

double Degrees(double radians) { return radians * 180.0 / kPi; }

// The scale of the strokes: the first non-zero scale, mixed when another follows.
struct ScaleTrack {
  // 0 means that no stroke with a scale has been seen yet.
  int scale = 0;
  int mixed = 0;
  void Take(const CStroke* s) {
    const int v = s->GetProperty(PROP_SCALE);
    // Strokes without a scale do not count: 0, 100, 100 gives scale 100 and mixed 0, while 100, 50
    // keeps scale 100 and sets mixed to 1.
    if (v == 0) return;
    if (scale == 0) scale = v;
    else if (v != scale) mixed = 1;
  }
};

// A read-only number as the dialog data exchange shows a double.
CString Shown(double v) { return FormatDialogNumber(v); }

// Does a property of the strokes differ from value?
bool AnyDiffers(const std::vector<CStroke*>& strokes, int kind, int value) {
  // One differing stroke is enough. An empty list gives false, so OnApply then changes nothing.
  for (const CStroke* s : strokes)
    if (s->GetProperty(kind) != value) return true;
  return false;
}

}  // namespace

StrokePropertyView* ActivePropertyView() { return g_activeView; }
void SetActivePropertyView(StrokePropertyView* view) { g_activeView = view; }

CString FormatRealCoord(double value) {
  // Large enough for any finite double: at most 309 integer digits, a sign, the point and six
  // decimals.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
  // to_chars writes no terminating zero, so the string is built from the range it filled. 1.5
  // becomes "1.500000" whatever the locale.
  return r.ec == std::errc() ? CString(std::string(buf, r.ptr)) : CString();
}

// ================================================================ 一般

bool CFillColorBtn::OnReflect(Notify code) {
  if (code != Notify::Clicked) return false;
  CColorBtnDlg dlg(currentcolor);
  if (dlg.DoModal() == IDOK) {
    currentcolor = dlg.GetColor();
    // A cancelled dialog leaves the flag alone. OnApply goes by this flag and not by the colour,
    // because the white shown for unfilled or mixed strokes is not a value they share.
    m_bChosen = true;
    Invalidate();
  }
  return true;
}

const char* const CStrokePropertyPage1::kBadScale = " この縮尺は指定できません。";

DialogTemplate CStrokePropertyPage1::Template() const {
  return DialogTemplate("一般", 300, 150)
      .Label(IDC_COUNT, "", 7, 7, 216, 8)
      .Static("レイヤ", 7, 27, 40, 8)
      .ComboList(IDC_LAYER, 60, 25, 140, 160)
      .Static("縮尺", 7, 47, 40, 8)
      .ComboEdit(IDC_SCALE, 60, 45, 80, 120)
      .Static("線種", 7, 67, 40, 8)
      .ComboList(IDC_LTYPE, 60, 65, 140, 120)
      .Static("閉図形の塗りつぶし", 7, 90, 90, 8)
      .Button(IDC_COLOR, "color", 100, 87, 40, 14)
      .Button(IDC_DEFAULTS, "規定値に設定", 7, 125, 70, 14);
}

BOOL CStrokePropertyPage1::OnInitDialog() {
  CStkPropertyPage::OnInitDialog();
  ShowSelectionCount(IDC_COUNT, "図形", m_nStrokeCount);
  // The order matters: the line type combo must be attached before FillCombos puts items into it,
  // and the items must exist before ShowCommonValues selects among them.
  m_wndLType.SubclassDlgItem(IDC_LTYPE, this);
  FillCombos();
  ShowCommonValues();
  CColorBtn::Load();
  m_wndColor.SubclassDlgItem(IDC_COLOR, this);
  return TRUE;
}

void CStrokePropertyPage1::FillCombos() {
  m_wndLType.SetComboItems(m_pLTypes);
  // Captions go in by list order, because the combo index is used directly as the scale list's
  // index by ChosenScale, CheckScaleText and OnSetDefaults.
  ResetContent(IDC_SCALE);
  if (m_pScales)
    for (int i = 0; i < m_pScales->GetSize(); ++i) AddString(IDC_SCALE, m_pScales->GetCaption(i));
  ResetContent(IDC_LAYER);
  // The item index is the zero-based layer property itself; only the text counts from one. Index 4
  // reads "5   [ name ]", or just the number when there is no such layer.
  for (int i = 0; i < kLayerItems; ++i) {
    const CLayer* layer = m_pLayers ? m_pLayers->GetLayer(i) : nullptr;
    AddString(IDC_LAYER, layer ? CString::Formatted("%-3d [ %s ]", i + 1, layer->GetName().c_str())
                               : CString::Formatted("%-3d", i + 1));
  }
}

void CStrokePropertyPage1::ShowCommonValues() {
  CCommonValue<int> ltype, scale, layer;
  m_fill = {};
  for (CStroke* s : StrokesOfType(0)) {
    ltype.Take(s->GetProperty(PROP_LTYPE));
    scale.Take(s->GetProperty(PROP_SCALE));
    layer.Take(s->GetProperty(PROP_LAYER));
    m_fill.Take(s->GetFillColor());
  }
  // A mixed value clears the selection, so OnApply finds index -1 and leaves the line types alone
  // unless the user picks an item.
  if (ltype.IsCommon()) m_wndLType.SetLineType(ltype.value);
  else m_wndLType.SetCurSel(-1);
  SetCurSel(IDC_LAYER, layer.IsCommon() ? layer.value : -1);
  m_nScaleShown = -1;
  // Selection and text are cleared first, so that mixed scales or a missing scale table leave the
  // field blank.
  SetCurSel(IDC_SCALE, -1);
  SetDlgItemText(IDC_SCALE, CString());
  if (scale.IsCommon() && m_pScales) {
    m_nScaleShown = m_pScales->FindScale(scale.value);
    SetCurSel(IDC_SCALE, m_nScaleShown);
  }
  // Unfilled strokes, or several fills: the button shows white.
  m_wndColor.currentcolor =
      m_fill.IsCommon() && m_fill.value != STROKE_NOFILL ? m_fill.value : RGB(255, 255, 255);
}

void CStrokePropertyPage1::DoDataExchange(CDataExchange* pDX) {
  CStkPropertyPage::DoDataExchange(pDX);
  // The base class may already have refused a number field; stopping here avoids a second message
  // and keeps the focus on that field. An untouched scale is not checked.
  if (!pDX->m_bSaveAndValidate || pDX->m_bFailed || !IsEdited(IDC_SCALE)) return;
  pDX->m_idLastControl = IDC_SCALE;
  // Validation must not add to the scale list, since another check may still stop the apply.
  // OnApply repeats the call with true to add the scale.
  if (!CheckScaleText(false)) {
    GotoDlgCtrl(IDC_SCALE);
    pDX->m_bFailed = true;
  }
}

bool CStrokePropertyPage1::CheckScaleText(bool add) {
  // A selected item comes from the list and needs no check. Only typed text, which leaves no
  // selection, goes on to be parsed.
  if (GetCurSel(IDC_SCALE) >= 0 || !m_pScales) return true;
  const CString text = GetDlgItemText(IDC_SCALE);
  // Blank counts as "no scale given" and passes; ChosenScale then yields 0 and OnApply leaves the
  // strokes as they are.
  if (text.IsEmpty()) return true;
  const double scale = CCombo1Array::TranseCaption2(text);
  // Strokes take whole denominators, so the value must still be at least 1 after truncation: 0.5
  // is refused because int(0.5) is 0.
  if (scale > 0 && int(scale) >= 1) {
    const int found = m_pScales->FindScale(scale);
    if (found >= 0) {
      // The item is selected even when add is false, so the later call from OnApply finds a
      // selection and returns at once.
      SetCurSel(IDC_SCALE, found);
    } else if (add) {
      // List and combo grow together, which keeps their indexes equal.
      const int index = m_pScales->AddScale(scale);
      AddString(IDC_SCALE, m_pScales->GetCaption(index));
      SetCurSel(IDC_SCALE, index);
      m_pScales->SetCurrent(index);
    }
    return true;
  }
  MessageBox("「" + text + "」" + kBadScale, CString(), MB_ICONQUESTION | MB_OK);
  // The refused text is replaced by the list's current scale, so the user goes on from a valid
  // entry.
  SetCurSel(IDC_SCALE, m_pScales->GetCurrent());
  return false;
}

double CStrokePropertyPage1::ChosenScale() const {
  // Looks at the selection and not at the typed text, so CheckScaleText must have turned the text
  // into a selected item before this is called.
  const int s = GetCurSel(IDC_SCALE);
  const CCombo1Info* info = m_pScales ? m_pScales->GetCombo1Info(s) : nullptr;
  return info ? info->GetScale() : 0.0;
}

bool CStrokePropertyPage1::OnCommand(UINT id, Notify code) {
  // Returns before the base class sees the click, so pressing this button is not recorded as an
  // edit.
  if (id == IDC_DEFAULTS && code == Notify::Clicked) {
    OnSetDefaults();
    return true;
  }
  return CStkPropertyPage::OnCommand(id, code);
}

void CStrokePropertyPage1::OnApply() {
  if (!m_pStrokeList) return;
  // These pointers are gathered once and used again after the ChangeProperty calls below, which
  // therefore have to change the strokes in place.
  const std::vector<CStroke*> all = StrokesOfType(0);
  const int k = m_wndLType.GetCurSel();
  // Combo items sit one above the property value: item 0 is -1 (the layer's line type), item 3 is
  // line type 2. The AnyDiffers test keeps m_bModified at 0 when the user picks what the strokes
  // already have.
  if (IsEdited(IDC_LTYPE) && k >= 0 && AnyDiffers(all, PROP_LTYPE, k - 1)) {
    m_pStrokeList->ChangeProperty(PROP_LTYPE, k - 1);
    m_bModified = 1;
  }
  const int i = GetCurSel(IDC_LAYER);
  if (IsEdited(IDC_LAYER) && i >= 0 && AnyDiffers(all, PROP_LAYER, i)) {
    m_pStrokeList->ChangeProperty(PROP_LAYER, i);
    m_bModified = 1;
  }
  if (IsEdited(IDC_SCALE)) {
    CheckScaleText(true);
    const int n = int(ChosenScale());
    // 0 means that no scale was chosen, for example when the user cleared the field.
    if (n >= 1 && AnyDiffers(all, PROP_SCALE, n)) {
      m_pStrokeList->ChangeProperty(PROP_SCALE, n);
      m_bModified = 1;
    }
  }
  if (m_wndColor.m_bChosen) {
    bool differs = false;
    // Unlike the properties above, the fill colour has its own getter, so it is compared here and
    // not through AnyDiffers.
    for (const CStroke* s : all) differs = differs || s->GetFillColor() != m_wndColor.currentcolor;
    if (differs) {
      m_pStrokeList->ChangeFillcolor(m_wndColor.currentcolor);
      m_bModified = 1;
    }
    CColorBtn::Store();
  }
}

void CStrokePropertyPage1::OnSetDefaults() {
  // Works at once on the view and the drawing tables, not on the copied strokes, so m_bModified
  // stays untouched.
  StrokePropertyView* view = ActivePropertyView();
  if (!view) return;
  const int k = m_wndLType.GetCurSel();
  if (k >= 0 && view->setCurrentLineType) view->setCurrentLineType(k - 1);
  const int i = GetCurSel(IDC_LAYER);
  if (i >= 0 && m_pLayers) m_pLayers->SetActive(i);
  // Making a typed scale the drawing's current one confirms it: it joins the list.
  if (!CheckScaleText(true)) return;
  // CheckScaleText makes only a newly added scale current, so an item taken from the list is made
  // current here. If the typed scale was refused, the line type and layer set above remain in
  // force.
  const int s = GetCurSel(IDC_SCALE);
  if (s >= 0 && m_pScales) m_pScales->SetCurrent(s);
  if (view->updateScaleList) view->updateScaleList();
}

// ================================================================ 直線

const char* const CStrokePropertyPage2::kCopied = "座標点がクリップボードにコピーされました。";
const char* const CStrokePropertyPage2::kCopyFailed = "座標点をクリップボードにコピーできませんでした。";

DialogTemplate CStrokePropertyPage2::Template() const {
  return DialogTemplate("直線", 300, 150)
      .Label(IDC_COUNT, "", 7, 7, 216, 8)
      .Static("名  称", 7, 24, 40, 8)
      .Edit(IDC_NAME, 55, 22, 168, 12)
      .Static("全  長", 7, 42, 40, 8)
      .Edit(IDC_LENGTH, 55, 40, 70, 12, CS_READONLY)
      .Label(IDC_LENGTH_UNIT, "", 130, 42, 95, 8)
      .Static("端点の数", 7, 60, 40, 8)
      .Edit(IDC_POINTS, 55, 58, 70, 12, CS_READONLY)
      .Static("面  積", 7, 78, 40, 8)
      .Edit(IDC_AREA, 55, 76, 70, 12, CS_READONLY)
      .Label(IDC_AREA_UNIT, "", 130, 78, 95, 8)
      .Label(IDC_CENTROID_LABEL, "重心座標", 7, 96, 40, 8)
      .Edit(IDC_CENTROID, 55, 94, 140, 12, CS_READONLY)
      .Label(IDC_CENTROID_MM, "mm", 200, 96, 20, 8)
      .Button(IDC_ADD_MARK, "点マーカ追加", 7, 125, 70, 14)
      .Button(IDC_COPY_POINTS, "座標点をクリップボードコピー", 85, 125, 138, 14);
}

double CStrokePropertyPage2::Centroid(CDPoint& centroid) const {
  // Each closed polyline is weighted by its absolute area, so opposite drawing directions cannot
  // cancel out. Areas 1 and 3 with centroids at x 0 and 4 give wx 12 and area 4, hence x 3.
  // Overlapping polylines both count in full.
  double area = 0, wx = 0, wy = 0;
  for (CStroke* s : StrokesOfType(STROKE_LINE)) {
    const auto* line = static_cast<const CLine*>(s);
    // Only closed polylines enclose an area.
    const double a = line->IsClosed() ? std::fabs(line->GetArea()) : 0.0;
    // Open and zero-area polylines are left out of all three sums, so the division below happens
    // only with a positive total.
    if (a <= 0) continue;
    const CDPoint c = line->GetJuushin();
    area += a;
    wx += c.x * a;
    wy += c.y * a;
  }
  centroid = area > 0 ? CDPoint(wx / area, wy / area) : CDPoint();
  return area;
}

BOOL CStrokePropertyPage2::OnInitDialog() {
  CStkPropertyPage::OnInitDialog();
  ShowSelectionCount(IDC_COUNT, "直線図形", m_nStrokeCount);
  m_dLength = 0;
  m_nPoints = 0;
  ScaleTrack scale;
  for (CStroke* s : StrokesOfType(STROKE_LINE)) {
    const auto* line = static_cast<const CLine*>(s);
    m_nPoints += line->GetSize();
    m_dLength += line->GetLength();
    scale.Take(s);
  }
  CDPoint centroid;
  const double area = Centroid(centroid);
  // The conversion below overwrites m_dArea, while area keeps the paper value that decides whether
  // there is a centroid to show.
  m_dArea = area;
  SetDlgItemText(IDC_NAME, GetCommonName(STROKE_LINE));
  // ConvertLength and ConvertArea change the number in place and return the index of the matching
  // unit text, so both must run before the fields are filled.
  m_nLengthUnit = ConvertLength(m_dLength, scale.scale, scale.mixed);
  m_nAreaUnit = ConvertArea(m_dArea, scale.scale, scale.mixed);
  SetDlgItemText(IDC_LENGTH, Shown(m_dLength));
  SetDlgItemText(IDC_LENGTH_UNIT, kLengthUnitText[m_nLengthUnit]);
  SetDlgItemText(IDC_POINTS, Shown(m_nPoints));
  SetDlgItemText(IDC_AREA, Shown(m_dArea));
  SetDlgItemText(IDC_AREA_UNIT, kAreaUnitText[m_nAreaUnit]);
  if (area > 0) {
    m_strCentroid = FormatRealCoord(centroid.x) + " , " + FormatRealCoord(centroid.y);
    SetDlgItemText(IDC_CENTROID, m_strCentroid);
  } else {
    // Without a closed area there is no centroid: its field, labels and the marker button are
    // disabled together.
    for (UINT id : {IDC_CENTROID, IDC_CENTROID_LABEL, IDC_CENTROID_MM, IDC_ADD_MARK}) EnableControl(id, false);
  }
  return TRUE;
}

bool CStrokePropertyPage2::OnCommand(UINT id, Notify code) {
  if (code == Notify::Clicked && id == IDC_ADD_MARK) {
    OnAddPointMark();
    return true;
  }
  if (code == Notify::Clicked && id == IDC_COPY_POINTS) {
    OnCopyPoints();
    return true;
  }
  return CStkPropertyPage::OnCommand(id, code);
}

void CStrokePropertyPage2::OnAddPointMark() {
  CDPoint centroid;
  // The centroid is computed again from the strokes, not read back from the field, whose text is
  // rounded to six decimals.
  if (!m_pStrokeList || Centroid(centroid) <= 0) return;
  auto* mark = new CPointMark;
  mark->SetPoint(0, centroid);
  // The mark joins the copy list, and nothing here deletes it afterwards. The flag is raised right
  // away because OnApply knows nothing of the new mark.
  m_pStrokeList->AddTail(mark);
  m_bModified = 1;
  // Prevents a second click from putting another mark on the same spot.
  EnableControl(IDC_ADD_MARK, false);
}

void CStrokePropertyPage2::OnCopyPoints() {
  StrokePropertyView* view = ActivePropertyView();
  if (!view) return;
  const CDPoint p0 = view->originPoint, v0 = view->originValue;
  CString text;
  for (CStroke* s : StrokesOfType(STROKE_LINE)) {
    const auto* line = static_cast<const CLine*>(s);
    const double scale = s->GetProperty(PROP_SCALE);
    for (int i = 0; i < line->GetSize(); ++i) {
      const CDPoint* p = line->GetPt(i);
      // Paper millimetres become real metres: with p->x 30, p0.x 10, scale 100 and v0.x 5 the
      // result is 20 * 100 / 1000 + 5 = 7.
      const double x = (p->x - p0.x) * scale / 1000 + v0.x;
      const double y = (p->y - p0.y) * scale / 1000 + v0.y;
      // One point per record: x, a tab, y and a carriage return.
      text += FormatRealCoord(x) + "\t" + FormatRealCoord(y) + "\r";
    }
  }
  // A view without a clipboard function is reported like a failed copy.
  if (view->setClipboardText && view->setClipboardText(text)) MessageBox(kCopied, CString(), MB_OK);
  else MessageBox(kCopyFailed, CString(), MB_OK | MB_ICONEXCLAMATION);
}

void CStrokePropertyPage2::OnApply() {
  if (IsEdited(IDC_NAME)) ApplyName(STROKE_LINE, GetDlgItemText(IDC_NAME));
}

// ================================================================ 円

DialogTemplate CStrokePropertyPage3::Template() const {
  return DialogTemplate("円", 300, 150)
      .Label(IDC_COUNT, "", 7, 7, 216, 8)
      .Static("名  称", 7, 24, 40, 8)
      .Edit(IDC_NAME, 55, 22, 168, 12)
      .Static("半  径", 7, 42, 40, 8)
      .Edit(IDC_RADIUS, 55, 40, 70, 12)
      .Label(IDC_RADIUS_UNIT, "", 130, 42, 95, 8)
      .Static("開始角度", 7, 60, 40, 8)
      .Edit(IDC_START, 55, 58, 70, 12, CS_READONLY)
      .Static("°", 130, 60, 10, 8)
      .Static("終了角度", 7, 78, 40, 8)
      .Edit(IDC_END, 55, 76, 70, 12, CS_READONLY)
      .Static("°", 130, 78, 10, 8)
      .Static("全  長", 7, 96, 40, 8)
      .Edit(IDC_LENGTH, 55, 94, 70, 12, CS_READONLY)
      .Label(IDC_LENGTH_UNIT, "", 130, 96, 95, 8);
}

BOOL CStrokePropertyPage3::OnInitDialog() {
  CStkPropertyPage::OnInitDialog();
  // Registers the radius for the number check in the data exchange, so text that is not a number
  // stops the apply.
  AddNumberField(IDC_RADIUS);
  ShowSelectionCount(IDC_COUNT, "円/円弧図形", m_nStrokeCount);
  SetDlgItemText(IDC_NAME, GetCommonName(STROKE_ARC));
  CCommonValue<double> radius, start, end;
  double length = 0, firstRadius = 0;
  ScaleTrack scale;
  for (CStroke* s : StrokesOfType(STROKE_ARC)) {
    const auto* arc = static_cast<const CArc*>(s);
    if (!radius.Seen()) firstRadius = arc->GetRad();
    radius.Take(arc->GetRad());
    start.Take(arc->GetStartAngle());
    end.Take(arc->GetEndAngle());
    length += arc->GetLength();
    scale.Take(s);
  }
  // With mixed radii the field stays blank, but a radius typed there still needs a unit. The first
  // arc's radius then decides it, and OnApply converts back by m_nRadiusUnit.
  double r = radius.IsCommon() ? radius.value : firstRadius;
  m_nRadiusUnit = ConvertLength(r, scale.scale, scale.mixed);
  SetDlgItemText(IDC_RADIUS_UNIT, kLengthUnitText[m_nRadiusUnit]);
  if (radius.IsCommon()) SetNumberText(IDC_RADIUS, r);
  else SetDlgItemText(IDC_RADIUS, CString());
  for (auto [id, v] : {std::pair{IDC_START, start}, std::pair{IDC_END, end}}) {
    // The angles are compared in radians as stored and turned into degrees only for display.
    if (v.IsCommon()) SetNumberText(id, Degrees(v.value));
    else SetDlgItemText(id, CString());
  }
  // The total length gets a unit index of its own; m_nRadiusUnit must keep the radius unit for
  // OnApply.
  const int unit = ConvertLength(length, scale.scale, scale.mixed);
  SetDlgItemText(IDC_LENGTH, Shown(length));
  SetDlgItemText(IDC_LENGTH_UNIT, kLengthUnitText[unit]);
  return TRUE;
}

void CStrokePropertyPage3::OnApply() {
  double r = 0;
  // Zero and negative radii pass the number check but are ignored here.
  if (GetEditedNumber(IDC_RADIUS, r) && r > 0) {
    for (CStroke* s : StrokesOfType(STROKE_ARC)) {
      auto* arc = static_cast<CArc*>(s);
      // A stroke without a scale counts as 1:1, which also avoids a division by zero.
      const double scale = std::max(1, s->GetProperty(PROP_SCALE));
      double radius = r;
      // Undoes the display conversion with each arc's own scale. At scale 100, 500 in unit 1 gives
      // 5 on paper, and 0.5 in unit 2 gives 0.5 / 100 * 1000 = 5; unit 0 is already the paper
      // value.
      if (m_nRadiusUnit == 1) radius = r / scale;
      else if (m_nRadiusUnit == 2) radius = r / scale * 1000;
      if (radius == arc->GetRad()) continue;
      arc->SetArc2PR(radius);
      m_bModified = 1;
    }
  }
  if (IsEdited(IDC_NAME)) ApplyName(STROKE_ARC, GetDlgItemText(IDC_NAME));
}

// ================================================================ 曲線

DialogTemplate CStrokePropertyPage4::Template() const {
  return DialogTemplate("曲線", 300, 150)
      .Label(IDC_COUNT, "", 7, 7, 216, 8)
      .Static("制御点の合計", 7, 27, 130, 8)
      .Edit(IDC_CONTROL_POINTS, 140, 25, 70, 12, CS_READONLY)
      .Static("直線に変換したときの端点の合計", 7, 45, 130, 8)
      .Edit(IDC_LINE_POINTS, 140, 43, 70, 12, CS_READONLY);
}

BOOL CStrokePropertyPage4::OnInitDialog() {
  CStkPropertyPage::OnInitDialog();
  ShowSelectionCount(IDC_COUNT, "開曲線/閉曲線", m_nStrokeCount);
  int control = 0, line = 0;
  for (CStroke* s : StrokesOfType(STROKE_SPLINE)) {
    // A stroke that is not a CLine adds nothing to the control point total, but its edge line is
    // still counted below.
    if (auto* curve = dynamic_cast<const CLine*>(s)) control += curve->GetSize();
    // GetEdgeLine hands over an object that this page must delete, so a unique_ptr holds it for
    // the one count. A null result is skipped.
    std::unique_ptr<CLine> edge(s->GetEdgeLine());
    if (edge) line += edge->GetSize();
  }
  SetDlgItemText(IDC_CONTROL_POINTS, Shown(control));
  SetDlgItemText(IDC_LINE_POINTS, Shown(line));
  return TRUE;
}

// ================================================================ ﾊｯﾁﾝｸﾞ

DialogTemplate CStrokePropertyPage7::Template() const {
  return DialogTemplate("ﾊｯﾁﾝｸﾞ", 300, 150)
      .Label(IDC_COUNT, "", 7, 7, 216, 8)
      .Static("名　称", 7, 24, 50, 8)
      .Edit(IDC_NAME, 60, 22, 163, 12)
      .Static("ﾊｯﾁﾊﾟﾀｰﾝ", 7, 42, 50, 8)
      .Edit(IDC_PATTERN, 60, 40, 163, 12, CS_READONLY)
      .Static("斜線の角度", 7, 60, 50, 8)
      .Edit(IDC_ANGLE, 60, 58, 60, 12, CS_READONLY)
      .Static("°", 125, 60, 10, 8)
      .Static("斜線の間隔１", 7, 78, 50, 8)
      .Edit(IDC_PITCH1, 60, 76, 60, 12, CS_READONLY)
      .Static("mm", 125, 78, 14, 8)
      .Static("斜線の間隔２", 7, 96, 50, 8)
      .Edit(IDC_PITCH2, 60, 94, 60, 12, CS_READONLY)
      .Static("mm", 125, 96, 14, 8);
}

BOOL CStrokePropertyPage7::OnInitDialog() {
  CStkPropertyPage::OnInitDialog();
  ShowSelectionCount(IDC_COUNT, "ﾊｯﾁﾝｸﾞ図形", m_nStrokeCount);
  CCommonValue<CString> pattern;
  CCommonValue<double> angle, pitch1, pitch2;
  for (CStroke* s : StrokesOfType(STROKE_HATCH)) {
    const auto* h = static_cast<const CHatch*>(s);
    pattern.Take(h->GetPatternName());
    angle.Take(h->GetAngle());
    pitch1.Take(h->GetPitch1());
    pitch2.Take(h->GetPitch2());
  }
  const CString name = pattern.IsCommon() ? pattern.value : CString();
  SetDlgItemText(IDC_PATTERN, name);
  SetDlgItemText(IDC_NAME, GetCommonName(STROKE_HATCH));
  // Angle and pitches are shown only for a shared pattern whose name starts with an underscore.
  // Mixed patterns leave the name empty, so the numbers stay blank even if the strokes agree on
  // them.
  const bool lines = !name.IsEmpty() && name[0] == '_';
  // A fresh CCommonValue is in the "not seen" state, which SetNumberText shows as an empty field.
  SetNumberText(IDC_ANGLE, lines ? angle : CCommonValue<double>());
  SetNumberText(IDC_PITCH1, lines ? pitch1 : CCommonValue<double>());
  SetNumberText(IDC_PITCH2, lines ? pitch2 : CCommonValue<double>());
  return TRUE;
}

void CStrokePropertyPage7::OnApply() {
  if (IsEdited(IDC_NAME)) ApplyName(STROKE_HATCH, GetDlgItemText(IDC_NAME));
}

// ================================================================ 楕円

DialogTemplate CStrokePropertyPage8::Template() const {
  return DialogTemplate("楕円", 300, 150)
      .Label(IDC_COUNT, "", 7, 7, 216, 8)
      .Static("長軸の半長", 7, 27, 50, 8)
      .Edit(IDC_LONG, 60, 25, 60, 12, CS_READONLY)
      .Static("mm", 125, 27, 14, 8)
      .Static("短軸の半長", 7, 45, 50, 8)
      .Edit(IDC_SHORT, 60, 43, 60, 12, CS_READONLY)
      .Static("mm", 125, 45, 14, 8)
      .Static("傾き", 7, 63, 50, 8)
      .Edit(IDC_ANGLE, 60, 61, 60, 12, CS_READONLY)
      .Static("°", 125, 63, 10, 8);
}

BOOL CStrokePropertyPage8::OnInitDialog() {
  CStkPropertyPage::OnInitDialog();
  ShowSelectionCount(IDC_COUNT, "楕円/楕円弧図形", m_nStrokeCount);
  CCommonValue<double> tilt, longR, shortR;
  for (CStroke* s : StrokesOfType(STROKE_ELLIPSE)) {
    const auto* e = static_cast<const CEllipse*>(s);
    tilt.Take(e->GetTilt());
    longR.Take(e->GetLongRadius());
    shortR.Take(e->GetShortRadius());
  }
  SetNumberText(IDC_LONG, longR);
  SetNumberText(IDC_SHORT, shortR);
  // Converted after all strokes were compared in radians. A mixed tilt needs no conversion, as it
  // is shown blank.
  if (tilt.IsCommon()) tilt.value = Degrees(tilt.value);
  SetNumberText(IDC_ANGLE, tilt);
  return TRUE;
}

// ================================================================ 点マーカ

const char* const CStrokePropertyPage10::kShapeText[8] = {
    "  ", "※　・・・アスタリスク", "○　・・・サークル", " ・ 　・・・ドット",
    "＋　・・・十字", "□　・・・四角形", "△　・・・三角形", "×　・・・クロス"};

DialogTemplate CStrokePropertyPage10::Template() const {
  return DialogTemplate("点マーカ", 300, 150)
      .Label(IDC_COUNT, "", 7, 7, 216, 8)
      .Static("点マーカの形状", 7, 27, 70, 8)
      .ComboList(IDC_SHAPE, 80, 25, 120, 120)
      .Label(IDC_SIZE_LABEL, "点マーカのサイズ", 7, 50, 70, 8)
      .Static("小", 80, 50, 10, 8)
      .Custom(IDC_SIZE, 92, 46, 100, 18)
      .Static("大", 196, 50, 10, 8);
}

BOOL CStrokePropertyPage10::OnInitDialog() {
  CStkPropertyPage::OnInitDialog();
  ShowSelectionCount(IDC_COUNT, "点マーカ", m_nStrokeCount);
  ResetContent(IDC_SHAPE);
  // The item index equals the mark type, so the order of kShapeText must not change. Item 0 is the
  // blank one, used for mixed shapes.
  for (const char* t : kShapeText) AddString(IDC_SHAPE, t);
  m_wndSize.SubclassDlgItem(IDC_SIZE, this);
  // The slider works in the same unit as GetMarkSize10, so positions and sizes are compared and
  // stored without conversion.
  m_wndSize.SetRange(2, 18);
  m_wndSize.SetTicFreq(2);
  CCommonValue<int> shape, size;
  m_bSizesDiffer = 0;
  for (CStroke* s : StrokesOfType(STROKE_POINTMARK)) {
    const auto* m = static_cast<const CPointMark*>(s);
    shape.Take(m->GetMarkType());
    size.Take(m->GetMarkSize10());
  }
  if (size.IsMixed()) {
    // For mixed sizes the thumb stands in the middle, (2 + 18) / 2 = 10, and the whole range is
    // marked. This 10 is no real size, so m_bSizesDiffer keeps OnApply from writing it.
    m_wndSize.SetPos(10);
    m_wndSize.SetSelection(2, 18);
    m_bSizesDiffer = 1;
  } else if (size.IsCommon()) {
    m_wndSize.SetPos(size.value);
  }
  m_nShape = shape.IsCommon() ? shape.value : 0;
  SetCurSel(IDC_SHAPE, m_nShape);
  EnableControl(IDC_SIZE_LABEL, !m_bSizesDiffer);
  return TRUE;
}

bool CStrokePropertyPage10::OnCommand(UINT id, Notify code) {
  if (id == IDC_SIZE && code == Notify::Clicked) {
    // The thumb released: the size is the user's now.
    m_bSizesDiffer = 0;
    m_wndSize.ClearSel();
    EnableControl(IDC_SIZE_LABEL, true);
  }
  // The slider event is passed on as well, because the base class records the edit that OnApply
  // asks for with IsEdited(IDC_SIZE).
  return CStkPropertyPage::OnCommand(id, code);
}

void CStrokePropertyPage10::OnApply() {
  const int t = GetCurSel(IDC_SHAPE);
  const int z = m_wndSize.GetPos();
  for (CStroke* s : StrokesOfType(STROKE_POINTMARK)) {
    auto* m = static_cast<CPointMark*>(s);
    // The blank item 0 is not a shape, so choosing it leaves the marks as they are.
    if (IsEdited(IDC_SHAPE) && t > 0 && m->GetMarkType() != t) {
      m->SetMarkType(t);
      m_bModified = 1;
    }
    // Both tests are needed: the size must have been edited, and the slider must no longer stand
    // for mixed sizes.
    if (IsEdited(IDC_SIZE) && !m_bSizesDiffer && m->GetMarkSize10() != z) {
      m->SetMarkSize10(z);
      m_bModified = 1;
    }
  }
}

// ================================================================ 部品, 画像

DialogTemplate CStrokePropertyPage11::Template() const {
  return DialogTemplate("部品", 300, 150)
      .Label(IDC_COUNT, "", 7, 7, 216, 8)
      .Static("名　称", 7, 27, 40, 8)
      .Edit(IDC_NAME, 50, 25, 173, 12, CS_READONLY);
}

BOOL CStrokePropertyPage11::OnInitDialog() {
  CStkPropertyPage::OnInitDialog();
  ShowSelectionCount(IDC_COUNT, "部品", m_nStrokeCount);
  SetDlgItemText(IDC_NAME, GetCommonName(STROKE_BLOCK));
  return TRUE;
}

DialogTemplate CStrokePropertyPage12::Template() const {
  return DialogTemplate("画像", 300, 150)
      .Label(IDC_COUNT, "", 7, 7, 216, 8)
      .Static("画像ファイル", 7, 27, 50, 8)
      .Edit(IDC_PATH, 7, 39, 216, 12, CS_READONLY);
}

BOOL CStrokePropertyPage12::OnInitDialog() {
  CStkPropertyPage::OnInitDialog();
  ShowSelectionCount(IDC_COUNT, "画像", m_nStrokeCount);
  const std::vector<CStroke*> images = StrokesOfType(STROKE_IMAGE);
  // The path appears for exactly one image. Several images give an empty field, even if they share
  // the same file.
  SetDlgItemText(IDC_PATH, images.size() == 1 ? static_cast<const CImageObject*>(images[0])->GetFilePath() : CString());
  return TRUE;
}
