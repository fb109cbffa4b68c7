/*
 * Runs the cross-hatch settings dialog with a sample of the chosen style. A click on a style
 * button goes through OnCommand to ApplyStyle, which stores a picture number and invalidates the
 * picture control. CCrossHatchPicture::DrawItem reads that number back from the dialog and draws a
 * real CHatch, so the sample uses the same pattern names as the command.
 */
#include "commands/parts/crosshatch.h"

#include <cmath>
#include <vector>

#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"

const char* CCrossHatch::PatternName(int style) {
  switch (style) {
    case 1: return "_DOUBLE_CROSS";
    case 2: return "_RECT_CROSS";
    case 3: return "_DIAMOND_CROSS";
    default: return "_NORMAL_CROSS";
  }
}

// Styles 1 to 3 give 174 to 176 and any other value gives 173. DrawItem subtracts 173 to get the
// style back, so both places must use the same base.
int CCrossHatch::PictureId(int style) { return (style >= 1 && style <= 3) ? 173 + style : 173; }

// The style drawn as a sample: the hatch of a square at 45 degrees (30 for
// the diamond), black lines on white.
void CCrossHatchPicture::DrawItem(CDC& dc, const CRect& rect, int, UINT) {
  dc.FillSolidRect(rect, RGB(255, 255, 255));
  const int style = m_owner.GetPicture() - 173;
  const double side = 20.0;
  // The first corner is added again at the end to close the outline.
  CLine square;
  for (const CDPoint& p : {CDPoint(0, 0), CDPoint(side, 0), CDPoint(side, side), CDPoint(0, side), CDPoint(0, 0)})
    square.AddPt(p);
  CHatch hatch;
  // If no hatch can be made, the sample stays plain white.
  if (!hatch.Create(&square, CCrossHatch::PatternName(style), style == 3 ? 30.0 : 45.0, 3.0, 0.8)) return;
  std::vector<CHatch::Segment> lines;
  hatch.GenerateLines(lines);
  // The - 1 keeps the far edge inside the rectangle: at width 101 the factor is 100 / 20 = 5, so x
  // = 20 lands on left + 100, the last column. y is counted up from the bottom because device rows
  // run downwards.
  const double sx = (rect.Width() - 1) / side, sy = (rect.Height() - 1) / side;
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* old = dc.SelectObject(&pen);
  for (const auto& s : lines) {
    dc.MoveTo(rect.left + int(std::lround(s.first.x * sx)), rect.bottom - 1 - int(std::lround(s.first.y * sy)));
    dc.LineTo(rect.left + int(std::lround(s.second.x * sx)), rect.bottom - 1 - int(std::lround(s.second.y * sy)));
  }
  // The pen must be out of the device context before it is destroyed at the end of this method.
  dc.SelectObject(old);
}

CCrossHatch::CCrossHatch() : CDialog(IDD) {}

// The control is detached before the object behind it goes away; m_picture is null if OnInitDialog
// never ran.
CCrossHatch::~CCrossHatch() {
  if (m_picture) m_picture->UnsubclassWindow();
}

// The order of the four radio buttons is the style number, 0 to 3, since DDX_Radio counts from the
// first button of the group.
DialogTemplate CCrossHatch::Template() const {
  return DialogTemplate("斜線ハッチ", 206, 120)
      .Group("種類", 7, 4, 90, 70)
      .Radio(IDC_NORMAL, "ノーマル", 14, 16, 70, 10, CS_GROUP)
      .Radio(IDC_DOUBLE, "ダブル", 14, 30, 70, 10)
      .Radio(IDC_RECT, "正方形クロス", 14, 44, 70, 10)
      .Radio(IDC_DIAMOND, "ひし形クロス", 14, 58, 70, 10)
      .Custom(IDC_PICTURE, 104, 7, 44, 44)
      .Static("角度", 7, 82, 30, 8)
      .Edit(IDC_ANGLE, 40, 80, 50, 14)
      .Static("間隔１", 100, 82, 30, 8)
      .Edit(IDC_PITCH1, 133, 80, 50, 14)
      .Static("間隔2", 100, 100, 30, 8)
      .Edit(IDC_PITCH2, 133, 98, 50, 14)
      .DefButton(IDOK, "OK", 155, 7, 44, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 155, 24, 44, 14);
}

// Each range check directly follows the transfer of its own field, so a refused value puts the
// focus back on that field. The first spacing must be at least 0.1, while the second may be 0.
void CCrossHatch::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_ANGLE, m_dAngle);
  DDV_MinMaxDouble(pDX, m_dAngle, -180.0, 180.0);
  DDX_Text(pDX, IDC_PITCH1, m_dPitch1);
  DDV_MinMaxDouble(pDX, m_dPitch1, 0.1, 1000.0);
  DDX_Text(pDX, IDC_PITCH2, m_dPitch2);
  DDV_MinMaxDouble(pDX, m_dPitch2, 0.0, 1000.0);
  DDX_Radio(pDX, IDC_NORMAL, m_nStyle);
}

BOOL CCrossHatch::OnInitDialog() {
  // The base class fills the controls from the members first; ApplyStyle then finds the right
  // button checked.
  const BOOL result = CDialog::OnInitDialog();
  m_picture = std::make_unique<CCrossHatchPicture>(*this);
  m_picture->SubclassDlgItem(IDC_PICTURE, this);
  ApplyStyle();
  return result;
}

// Asks the buttons, not m_nStyle, which a click does not change until the next data exchange.
int CCrossHatch::CheckedStyle() const {
  if (IsDlgButtonChecked(IDC_DOUBLE)) return 1;
  if (IsDlgButtonChecked(IDC_RECT)) return 2;
  if (IsDlgButtonChecked(IDC_DIAMOND)) return 3;
  return 0;
}

void CCrossHatch::ApplyStyle() {
  m_nPicture = PictureId(CheckedStyle());
  if (m_picture) m_picture->Invalidate();
}

// The second spacing can be edited only with the double style, number 1.
void CCrossHatch::UpdateEnabling() { EnableControl(IDC_PITCH2, CheckedStyle() == 1); }

bool CCrossHatch::OnCommand(UINT id, Notify code) {
  if (code == Notify::Clicked && (id == IDC_NORMAL || id == IDC_DOUBLE || id == IDC_RECT || id == IDC_DIAMOND)) {
    ApplyStyle();
    return true;
  }
  return false;
}

ZOREK5_REGISTER_DIALOG(CCrossHatch);
