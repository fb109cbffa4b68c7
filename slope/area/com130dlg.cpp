/*
 * Collects the net's dimensions and accessories in dialogs and draws a scaled preview of the net.
 * The main dialog copies its fields into a CCom130Setting through ReadIntoSettings, lets
 * RecalcArea derive width and height, and brings the result back with ShowSettings; the preview
 * then draws from the settings alone. Two dialogs open from it: one edits the quantity constants
 * and saves them itself, the other holds two pages that edit the tables of the current net
 * pattern. The pattern must therefore be set before the second one opens.
 */
#include "slope/area/com130dlg.h"

#include <algorithm>
#include <cmath>

#include "framework/viewlink.h"
#include "interfaces/vuxsub2/widgets/ltypecombo.h"
#include "interfaces/win/dc.h"
#include "slope/area/com130setting.h"
#include "slope/area/com131page2.h"
#include "slope/area/netsuuryou.h"
#include "slope/state/runstate.h"

ZOREK5_REGISTER_DIALOG(CCom130DefSuuDlg);
ZOREK5_REGISTER_DIALOG(CCom130_MainDlg);
ZOREK5_REGISTER_DIALOG(CCom130Dlg1);

// Enter in a field reaches OnOK just as a click on the button does. With the focus elsewhere than
// on OK, it moves to the next control and true tells the caller to stop; with the focus on OK,
// false lets the caller go on. If there is no next control the focus stays, and the dialog still
// does not close.
bool MoveFocusUnlessOnOK(CDialog& dlg) {
  if (dlg.GetFocusId() == IDOK) return false;
  if (const UINT next = dlg.GetNextDlgTabItem(dlg.GetFocusId())) dlg.GotoDlgCtrl(next);
  return true;
}

// ---------------------------------------------------------------- 213

DialogTemplate CCom130DefSuuDlg::Template() const {
  return DialogTemplate{"数量設定", 196, 178}
      .Group("ロープ端部折り返し長", 7, 7, 182, 46)
      .Check(IDC_USE_FOLDBACK, "折り返し長を考慮する", 15, 20, 120, 10)
      .Static("1本あたり片側", 15, 36, 60, 8)
      .Edit(IDC_FOLDBACK, 90, 34, 50, 12)
      .Static("m", 144, 36, 12, 8)
      .Group("グリップ　１箇所当り個数", 7, 59, 182, 46)
      .Static("主・吊", 15, 72, 60, 8)
      .Edit(IDC_GRIPS_MAIN, 90, 70, 50, 12)
      .Static("個", 144, 72, 12, 8)
      .Static("補助", 15, 88, 60, 8)
      .Edit(IDC_GRIPS_SUB, 90, 86, 50, 12)
      .Static("個", 144, 88, 12, 8)
      .Group("金網", 7, 111, 182, 42)
      .Static("重ねしろ", 15, 124, 60, 8)
      .Edit(IDC_OVERLAP, 90, 122, 50, 12)
      .Static("m", 144, 124, 12, 8)
      .Static("上部折り返し長", 15, 139, 70, 8)
      .Edit(IDC_TOP_FOLDBACK, 90, 137, 50, 12)
      .Static("m", 144, 139, 12, 8)
      .DefButton(IDOK, "OK", 82, 158, 50, 14)
      .Button(IDCANCEL, "キャンセル", 139, 158, 50, 14);
}

BOOL CCom130DefSuuDlg::OnInitDialog() {
  CNetSuuryouHyou t;
  t.LoadSettings();
  m_useFoldBack = t.m_useFoldBack;
  m_ropeFoldBack = t.m_ropeFoldBack;
  m_gripsMain = t.m_gripsMain;
  m_gripsSub = t.m_gripsSub;
  m_overlap = t.m_overlap;
  m_topFoldBack = t.m_topFoldBack;
  return CDialog::OnInitDialog();
}

// Each range check follows the exchange of its own field. Lengths from 0 to 1000 and counts from 1
// to 100 are accepted, limits included, so a grip count of 0 is refused.
void CCom130DefSuuDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_USE_FOLDBACK, m_useFoldBack);
  DDX_Text(pDX, IDC_FOLDBACK, m_ropeFoldBack);
  DDV_MinMaxDouble(pDX, m_ropeFoldBack, 0.0, 1000.0);
  DDX_Text(pDX, IDC_GRIPS_MAIN, m_gripsMain);
  DDV_MinMaxInt(pDX, m_gripsMain, 1, 100);
  DDX_Text(pDX, IDC_GRIPS_SUB, m_gripsSub);
  DDV_MinMaxInt(pDX, m_gripsSub, 1, 100);
  DDX_Text(pDX, IDC_OVERLAP, m_overlap);
  DDV_MinMaxDouble(pDX, m_overlap, 0.0, 1000.0);
  DDX_Text(pDX, IDC_TOP_FOLDBACK, m_topFoldBack);
  DDV_MinMaxDouble(pDX, m_topFoldBack, 0.0, 1000.0);
}

void CCom130DefSuuDlg::OnOK() {
  if (MoveFocusUnlessOnOK(*this)) return;
  if (!UpdateData(TRUE)) return;
  CNetSuuryouHyou t;
  t.m_useFoldBack = m_useFoldBack;
  t.m_ropeFoldBack = m_ropeFoldBack;
  t.m_gripsMain = m_gripsMain;
  t.m_gripsSub = m_gripsSub;
  t.m_overlap = m_overlap;
  t.m_topFoldBack = m_topFoldBack;
  // Saved here rather than by the caller, so the values remain even if the net dialog is then
  // cancelled.
  t.SaveSettings();
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- preview

namespace {

struct Overhangs {
  double v, h, t, m;  // vertical, side, top, and the larger of side and top
};

// An overhang that is switched off counts as 0, whatever number its field still holds. With 0.5 m
// at the side and 1.0 m at the top, m is 1.0; with the top switched off it is 0.5.
Overhangs Effective(const CCom130Setting& s) {
  Overhangs o;
  o.v = s.m_bVOverOn ? s.m_dVOver : 0.0;
  o.h = s.m_bHOverOn ? s.m_dHOver : 0.0;
  o.t = s.m_bTopOverOn ? s.m_dTopOver : 0.0;
  o.m = o.h > o.t ? o.h : o.t;
  return o;
}

// Pixels per metre of the preview: 0.9 of the smaller fit; 0 when nothing fits.
double PreviewFactor(const CCom130Setting& s, const CRect& rect) {
  const Overhangs o = Effective(s);
  // The larger overhang is needed on both sides, v only at the top. Width 20, height 10, v 1 and m
  // 0.5 make 21 by 11 m; in 210 by 200 pixels the fits are 10 and 18.2, so the factor is 0.9 * 10
  // = 9.
  const double w = 2 * o.m + s.m_dWidth, h = s.m_dHeight + o.v;
  double f = 0.0;
  if (w > 0) f = rect.Width() / w;
  if (h > 0) f = f > 0 ? std::min(f, rect.Height() / h) : rect.Height() / h;
  return 0.9 * f;
}

}  // namespace

// Maps metres, with x from the left rope and y upwards from the bottom rope, to pixels by laying
// the middle of the net and its vertical overhang on the middle of the rectangle. At factor 9 in
// 210 by 200 pixels, a net 20 m wide and 10 m high with v = 1 has its corner (0, 0) at (15, 150).
// ShowNetPreview has to store the rectangle and the factor in the settings first.
CPoint RealToDevice(const CCom130Setting& s, double x, double y) {
  const Overhangs o = Effective(s);
  const CRect& r = s.m_previewRect;
  const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  const double f = s.m_dPreviewFactor;
  return CPoint(int(cx + (x - s.m_dWidth / 2) * f + 0.5), int(cy - (y - (s.m_dHeight + o.v) / 2) * f + 0.5));
}

void ShowNetPreview(CCom130Setting& s, CDC& dc, const CRect& rect) {
  const Overhangs o = Effective(s);
  s.m_previewRect = rect;
  dc.FillSolidRect(rect, RGB(255, 255, 255));
  // A spacing of 0 or below gives no net to draw (the dialog refuses it).
  if (!(s.m_dVSpan > 0) || !(s.m_dHSpan > 0)) return;
  // Width and height must be up to date before the factor is computed from them.
  s.RecalcArea();
  s.m_dPreviewFactor = PreviewFactor(s, rect);
  if (!(s.m_dPreviewFactor > 0) || !std::isfinite(s.m_dPreviewFactor)) return;
  // The + 0.5 rounds, since a quotient such as 2.9999 must count as 3 bays. Width 20 at spacing 2
  // gives 10 bays: 10 auxiliary ropes, one in each, and 11 main ropes.
  const int vAux = int(s.m_dWidth / s.m_dVSpan + 0.5), cV = vAux + 1;
  const int hAux = s.IsPocketType() ? 0 : int(s.m_dHeight / s.m_dHSpan + 0.5);
  const int cH = int(s.m_dHeight / s.m_dHSpan + 0.5) + 1;
  const bool tb = s.IsPartOn(8);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush brush(RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  auto Line = [&](double x1, double y1, double x2, double y2) {
    dc.MoveTo(RealToDevice(s, x1, y1));
    dc.LineTo(RealToDevice(s, x2, y2));
  };
  auto Point = [&](double x, double y) {
    const CPoint p = RealToDevice(s, x, y);
    dc.Rectangle(p.x - 1, p.y - 1, p.x + 2, p.y + 2);
  };
  // The ends may come in either order, as the bars at the right end run inwards, so min and max
  // sort them. Equal x means a vertical bar, and w widens the bar across its direction.
  auto Bar = [&](double x1, double y1, double x2, double y2) {
    const CPoint a = RealToDevice(s, x1, y1), b = RealToDevice(s, x2, y2);
    constexpr int w = 2;
    if (a.x != b.x)
      dc.Rectangle(std::min(a.x, b.x), a.y - w, std::max(a.x, b.x), b.y + w);
    else
      dc.Rectangle(a.x - w, std::min(a.y, b.y), b.x + w, std::max(a.y, b.y));
  };
  const double width = s.m_dWidth, height = s.m_dHeight;
  for (int i = 0; i < cV; ++i) {
    const double x = i * s.m_dVSpan;
    Line(x, height + o.v, x, 0);
    Point(x, height + o.v);
    if (tb) Bar(x, height, x, height + 1.0);
  }
  for (int j = 0; j < vAux; ++j) {
    const double x = (j + 0.5) * s.m_dVSpan;
    Line(x, height, x, 0);
  }
  for (int k = 0; k < cH; ++k) {
    const double y = k * s.m_dHSpan;
    // The top rope takes the larger of side and top overhang, so a top value below the side value
    // has no effect.
    const double side = k == cH - 1 ? o.m : o.h;
    Line(-side, y, width + side, y);
    Point(-side, y);
    Point(width + side, y);
    if (tb && k == cH - 1) {
      Bar(-side, y, -side + 1.0, y);
      Bar(width + side, y, width + side - 1.0, y);
    }
  }
  for (int l = 0; l < hAux; ++l) {
    const double y = (l + 0.5) * s.m_dHSpan;
    Line(0, y, width, y);
  }
  // The old objects go back in before the local pen and brush are destroyed, as a GDI object must
  // not be deleted while selected.
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

// ---------------------------------------------------------------- 191

class CCom130_MainDlg::Preview : public CSubclassedControl {
 public:
  explicit Preview(CCom130_MainDlg* dlg) : m_dlg(dlg) {}
  void DrawItem(CDC& dc, const CRect& rect, int, UINT) override { m_dlg->DrawPreview(dc, rect); }

 private:
  CCom130_MainDlg* m_dlg;
};

// Null stands for the program-wide settings.
CCom130_MainDlg::CCom130_MainDlg(CCom130Setting* settings)
    : CDialog(IDD), m_pSetting(settings ? settings : &theCom130Setting()) {}

// Defaulted here, where Preview is complete, because m_preview has to destroy it.
CCom130_MainDlg::~CCom130_MainDlg() = default;

DialogTemplate CCom130_MainDlg::Template() const {
  return DialogTemplate{"防護網展開図", 380, 262}
      .Group("防護網形式", 7, 4, 150, 58)
      .Radio(IDC_TYPE_COVER, "覆式", 15, 17, 50, 10, CS_GROUP)
      .Radio(IDC_TYPE_POCKET, "ポケット式", 15, 31, 56, 10)
      .Radio(IDC_SIZE_500, "500型、  L型", 78, 17, 72, 10, CS_GROUP)
      .Radio(IDC_SIZE_1000, "1000型、M型", 78, 31, 72, 10)
      .Radio(IDC_SIZE_1500, "1500型、H型", 78, 45, 72, 10)
      .Static("縦主ロープ本数", 7, 70, 62, 8)
      .Edit(IDC_VCOUNT, 72, 68, 40, 12)
      .Static("本", 115, 70, 10, 8)
      .Static("間隔", 7, 86, 62, 8)
      .Edit(IDC_VSPAN, 72, 84, 40, 12)
      .Static("m", 115, 86, 10, 8)
      .Static("横幅", 7, 102, 62, 8)
      .Edit(IDC_WIDTH, 72, 100, 40, 12, CS_READONLY)
      .Static("m", 115, 102, 10, 8)
      .Static("横主ロープ本数", 7, 122, 62, 8)
      .Edit(IDC_HCOUNT, 72, 120, 40, 12)
      .Static("本", 115, 122, 10, 8)
      .Static("間隔", 7, 138, 62, 8)
      .Edit(IDC_HSPAN, 72, 136, 40, 12)
      .Static("m", 115, 138, 10, 8)
      .Static("高さ", 7, 154, 62, 8)
      .Edit(IDC_HEIGHT, 72, 152, 40, 12, CS_READONLY)
      .Static("m", 115, 154, 10, 8)
      .Check(IDC_VOVER_ON, "縦主ロープ張出", 7, 174, 100, 10)
      .Edit(IDC_VOVER, 110, 173, 34, 12)
      .Static("m", 147, 175, 10, 8)
      .Check(IDC_HOVER_ON, "横主ロープ張出", 7, 190, 100, 10)
      .Edit(IDC_HOVER, 110, 189, 34, 12)
      .Static("m", 147, 191, 10, 8)
      .Check(IDC_TOPOVER_ON, "横主ロープ張出 （最上段）", 7, 206, 100, 10)
      .Edit(IDC_TOPOVER, 110, 205, 34, 12)
      .Static("m", 147, 207, 10, 8)
      .Custom(IDC_PREVIEW, 165, 8, 208, 200)
      .Check(IDC_ADD_DRAWING, "展開図を図面へ追加", 165, 214, 100, 10)
      .Check(IDC_ADD_TABLE, "数量表を図面へ追加", 270, 214, 100, 10)
      .Static("縮尺　1 /", 7, 228, 40, 8)
      .Edit(IDC_SCALE, 50, 226, 40, 12)
      .Button(IDC_PARTS, "付属品の設定", 7, 242, 70, 14)
      .Button(IDC_QUANTITY, "数量設定", 82, 242, 60, 14)
      .DefButton(IDOK, "図面に追加", 262, 242, 54, 14)
      .Button(IDCANCEL, "閉じる", 319, 242, 54, 14);
}

BOOL CCom130_MainDlg::OnInitDialog() {
  CCom130Setting::ParseProfString();
  m_preview = std::make_unique<Preview>(this);
  m_preview->SubclassDlgItem(IDC_PREVIEW, this);
  m_bAddDrawing = 1;
  m_bAddTable = 1;
  // Width and height as the counts and spacings give them, from the start.
  if (m_pSetting->m_dVSpan > 0 && m_pSetting->m_dHSpan > 0) m_pSetting->RecalcArea();
  ShowSettings();
  // Must follow ShowSettings, or the members' own start values would overwrite the settings. It
  // also sets the scale and the pattern ID from what is shown.
  ReadIntoSettings();
  const BOOL r = CDialog::OnInitDialog();
  RedrawPreview();
  return r;
}

void CCom130_MainDlg::ShowSettings() {
  const CCom130Setting& s = *m_pSetting;
  m_nTypeChoice = s.m_nTypeChoice;
  m_nSizeChoice = s.m_nSizeChoice;
  // A negative count becomes 0 first, as the cast to unsigned would turn -1 into 4294967295.
  m_nVCount = UINT(std::max(0, s.m_nVCount));
  m_dVSpan = s.m_dVSpan;
  m_dWidth = s.m_dWidth;
  m_nHCount = UINT(std::max(0, s.m_nHCount));
  m_dHSpan = s.m_dHSpan;
  m_dHeight = s.m_dHeight;
  m_bVOverOn = s.m_bVOverOn;
  m_bHOverOn = s.m_bHOverOn;
  m_bTopOverOn = s.m_bTopOverOn;
  m_dVOver = s.m_dVOver;
  m_dHOver = s.m_dHOver;
  m_dTopOver = s.m_dTopOver;
  // The cast cuts off decimals, and the 0.1 saves a scale that lies just below a whole number:
  // 99.95 shows as 100, but 99.5 as 99.
  m_nScale = s.m_dScale > 0 ? UINT(s.m_dScale + 0.1) : 0;
  if (IsCreated()) UpdateData(FALSE);
}

void CCom130_MainDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, IDC_TYPE_COVER, m_nTypeChoice);
  DDX_Radio(pDX, IDC_SIZE_500, m_nSizeChoice);
  DDX_Text(pDX, IDC_VCOUNT, m_nVCount);
  DDV_MinMaxInt(pDX, int(m_nVCount), 0, 1000);
  DDX_Text(pDX, IDC_VSPAN, m_dVSpan);
  // Checked only while reading the fields, so a bad stored spacing can still be shown and
  // corrected.
  if (pDX->m_bSaveAndValidate && !(m_dVSpan > 0)) pDX->Fail(kBadSpacing);
  DDX_Text(pDX, IDC_WIDTH, m_dWidth);
  DDX_Text(pDX, IDC_HCOUNT, m_nHCount);
  DDV_MinMaxInt(pDX, int(m_nHCount), 0, 1000);
  DDX_Text(pDX, IDC_HSPAN, m_dHSpan);
  if (pDX->m_bSaveAndValidate && !(m_dHSpan > 0)) pDX->Fail(kBadSpacing);
  DDX_Text(pDX, IDC_HEIGHT, m_dHeight);
  DDX_Check(pDX, IDC_VOVER_ON, m_bVOverOn);
  DDX_Text(pDX, IDC_VOVER, m_dVOver);
  DDX_Check(pDX, IDC_HOVER_ON, m_bHOverOn);
  DDX_Text(pDX, IDC_HOVER, m_dHOver);
  DDX_Check(pDX, IDC_TOPOVER_ON, m_bTopOverOn);
  DDX_Text(pDX, IDC_TOPOVER, m_dTopOver);
  DDX_Check(pDX, IDC_ADD_DRAWING, m_bAddDrawing);
  DDX_Check(pDX, IDC_ADD_TABLE, m_bAddTable);
  DDX_Text(pDX, IDC_SCALE, m_nScale);
  if (pDX->m_bSaveAndValidate && m_nScale == 0) pDX->Fail(kBadScale);
}

// Without a window the members are taken as they stand. Width and height are not copied, as
// RecalcArea derives them; a failed UpdateData leaves the settings untouched.
bool CCom130_MainDlg::ReadIntoSettings() {
  if (IsCreated() && !UpdateData(TRUE)) return false;
  CCom130Setting& s = *m_pSetting;
  s.SetScale(m_nScale);
  // A radio group without a choice yields -1; the clamp turns that into the first type or size for
  // the pattern.
  s.SetPatternID(std::clamp(m_nTypeChoice, 0, 1), std::clamp(m_nSizeChoice, 0, 2));
  s.m_nVCount = int(m_nVCount);
  s.m_nHCount = int(m_nHCount);
  s.m_dVSpan = m_dVSpan;
  s.m_dHSpan = m_dHSpan;
  s.m_nTypeChoice = m_nTypeChoice;
  s.m_nSizeChoice = m_nSizeChoice;
  s.m_bVOverOn = m_bVOverOn;
  s.m_bHOverOn = m_bHOverOn;
  s.m_bTopOverOn = m_bTopOverOn;
  s.m_dVOver = m_dVOver;
  s.m_dHOver = m_dHOver;
  s.m_dTopOver = m_dTopOver;
  return true;
}

void CCom130_MainDlg::UpdateEnabling() {
  EnableControl(IDC_VOVER, IsDlgButtonChecked(IDC_VOVER_ON) != 0);
  EnableControl(IDC_HOVER, IsDlgButtonChecked(IDC_HOVER_ON) != 0);
  EnableControl(IDC_TOPOVER, IsDlgButtonChecked(IDC_TOPOVER_ON) != 0);
}

void CCom130_MainDlg::DrawPreview(CDC& dc, const CRect& rect) { ShowNetPreview(*m_pSetting, dc, rect); }

void CCom130_MainDlg::RedrawPreview() {
  if (m_preview) m_preview->Invalidate();
}

// Leaving a field that shapes the net carries its value through the settings and shows the new
// width and height. The scale is not in the list because the preview does not use it. Input that
// cannot be read leaves settings and preview as they were.
void CCom130_MainDlg::OnKillFocus(UINT id) {
  switch (id) {
    case IDC_VCOUNT:
    case IDC_HCOUNT:
    case IDC_VSPAN:
    case IDC_HSPAN:
    case IDC_VOVER:
    case IDC_HOVER:
    case IDC_TOPOVER:
      if (!ReadIntoSettings()) return;
      m_pSetting->RecalcArea();
      ShowSettings();
      RedrawPreview();
      break;
    default:
      break;
  }
}

bool CCom130_MainDlg::OnCommand(UINT id, Notify code) {
  if (code != Notify::Clicked) return false;
  switch (id) {
    case IDC_VOVER_ON:
    case IDC_HOVER_ON:
    case IDC_TOPOVER_ON:
    case IDC_TYPE_COVER:
    case IDC_TYPE_POCKET:
      ReadIntoSettings();
      RedrawPreview();
      return true;
    case IDC_PARTS: {
      if (!UpdateData(TRUE)) return true;
      // The pages work on the tables of this pattern, so the choice made in the radio buttons has
      // to reach the settings first.
      m_pSetting->SetPatternID(std::clamp(m_nTypeChoice, 0, 1), std::clamp(m_nSizeChoice, 0, 2));
      CCom130Dlg1 dlg(m_pSetting);
      if (dlg.DoModal() == IDOK) CCom130Setting::MakeProfString();
      RedrawPreview();
      return true;
    }
    case IDC_QUANTITY: {
      CCom130DefSuuDlg dlg;
      dlg.DoModal();
      return true;
    }
    default:
      return false;
  }
}

void CCom130_MainDlg::OnOK() {
  if (MoveFocusUnlessOnOK(*this)) return;
  if (!ReadIntoSettings()) return;
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- 241

namespace {
// The index is shared by kGradeIds, kLTypeIds and the last index of the profile values, so the
// order must agree in all of them; 5 is the netting, which has its own list of grades.
const char* const kRopeLabels[6] = {"吊りロープ", "主ロープ　（縦）", "主ロープ　（横）", "補助ロープ（縦）", "補助ロープ（横）", "金網"};
constexpr int kLTypeTable = 0, kGradeTable = 1;
}  // namespace

CCom130PageDlg1::CCom130PageDlg1() : CDialog(IDD) {}
CCom130PageDlg1::~CCom130PageDlg1() = default;

DialogTemplate CCom130PageDlg1::Template() const {
  DialogTemplate t{"", 300, 150};
  t.Static("ロープ種別", 7, 5, 80, 8).Static("規格名", 92, 5, 60, 8).Static("線種", 162, 5, 60, 8);
  for (int k = 0; k < 6; ++k) {
    const int y = 18 + k * 17;
    t.Static(kRopeLabels[k], 7, y + 2, 80, 8).ComboList(kGradeIds[k], 92, y, 64, 80).ComboList(kLTypeIds[k], 162, y, 128, 100);
  }
  t.Button(IDC_APPLY_ALL, "すべての防護網形式に線種を適用", 150, 124, 140, 14);
  return t;
}

BOOL CCom130PageDlg1::OnInitDialog() {
  for (int k = 0; k < 6; ++k) {
    m_combos[k] = std::make_unique<CLTypeCombo>();
    m_combos[k]->SubclassDlgItem(kLTypeIds[k], this);
    m_combos[k]->SetComboItems(m_pLTypeArray);
    ResetContent(kGradeIds[k]);
    for (const char* const name : k == 5 ? CCom130Setting::net_kikaku : CCom130Setting::rope_kikaku) AddString(kGradeIds[k], name);
  }
  const BOOL r = CDialog::OnInitDialog();
  LoadData();
  return r;
}

void CCom130PageDlg1::LoadData() {
  if (!IsCreated() || !m_pSetting) return;
  const int p = m_pSetting->GetPatternID();
  for (int k = 0; k < 6; ++k) {
    SetCurSel(kGradeIds[k], CCom130Setting::GetProfValue(kGradeTable, p, k));
    m_combos[k]->SetLineType(CCom130Setting::GetProfValue(kLTypeTable, p, k));
  }
}

void CCom130PageDlg1::SaveData() {
  if (!IsCreated() || !m_pSetting) return;
  const int p = m_pSetting->GetPatternID();
  for (int k = 0; k < 6; ++k) {
    // With nothing selected the stored grade stays. A line type of -1 is a value of its own and is
    // stored; lower results are not.
    if (const int grade = GetCurSel(kGradeIds[k]); grade >= 0) CCom130Setting::SetProfValue(kGradeTable, p, k, grade);
    if (const int lt = m_combos[k]->GetLineType(); lt >= -1) CCom130Setting::SetProfValue(kLTypeTable, p, k, lt);
  }
}

// Writes the line types of this page, not the grades, into every pattern, the current one
// included. That happens at once, without waiting for OK.
bool CCom130PageDlg1::OnCommand(UINT id, Notify code) {
  if (id != IDC_APPLY_ALL || code != Notify::Clicked) return false;
  for (int q = 0; q < kNetPatternCount; ++q)
    for (int k = 0; k < 6; ++k)
      if (const int lt = m_combos[k]->GetLineType(); lt >= -1) CCom130Setting::SetProfValue(kLTypeTable, q, k, lt);
  return true;
}

// ---------------------------------------------------------------- 242

CCom130Dlg1::CCom130Dlg1(CCom130Setting* settings)
    : CDialog(IDD),
      m_pSetting(settings),
      m_page1(std::make_unique<CCom130PageDlg1>()),
      m_page2(std::make_unique<CCom131PageDlg2>()) {
  // Without settings from the caller the dialog creates and owns a set, as both pages need one to
  // point to.
  if (!m_pSetting) {
    m_ownSetting = std::make_unique<CCom130Setting>();
    m_pSetting = m_ownSetting.get();
  }
  m_page1->m_pSetting = m_pSetting;
  m_page2->m_pSetting = m_pSetting;
  m_page2->m_nMode = CCom131PageDlg2::SETTINGS_MODE;
  if (IVuxView* view = FindActiveView()) m_page1->m_pLTypeArray = view->GetLTypeArray();
}

CCom130Dlg1::~CCom130Dlg1() = default;

void CCom130Dlg1::SetLTypeArray(CLTypeArray* table) { m_page1->m_pLTypeArray = table; }

DialogTemplate CCom130Dlg1::Template() const {
  return DialogTemplate{"防護網付属品 設定", 316, 232}
      .Static("防護網形式", 7, 8, 44, 8)
      .Label(IDC_PATTERN, "", 54, 8, 150, 8)
      .Custom(IDC_TAB, 7, 22, 302, 184)
      .Label(IDC_PAGEFRAME, "", 9, 38, 298, 166, CS_HIDDEN)
      .Button(IDC_RESET, "初期設定に戻す", 7, 212, 70, 14)
      .DefButton(IDOK, "OK", 202, 212, 50, 14)
      .Button(IDCANCEL, "キャンセル", 259, 212, 50, 14);
}

CDialog* CCom130Dlg1::GetPageDialog(int index) const {
  if (index == 0) return m_page1.get();
  if (index == 1) return m_page2.get();
  return nullptr;
}

CString CCom130Dlg1::GetTabText(int index) const { return NetPartTabText(index); }

// The open tab is kept in the run's state, so the dialog comes back on the same page; any value
// but 1 means page 0.
int CCom130Dlg1::GetActiveIndex() const { return SlopeRun().nets.accessoryTab == 1 ? 1 : 0; }

bool CCom130Dlg1::UserShowPage(int index) {
  if (!IsOpen() || index < 0 || index > 1) {
    m_userError = CString::Formatted("ShowPage: no page %d", index);
    return false;
  }
  SlopeRun().nets.accessoryTab = index;
  Notify_(DialogChange::Page, UINT(index));
  return true;
}

// The three buttons outside the pages belong to this dialog. Other controls are looked up on the
// active page, so one that exists just on the hidden page falls back to this dialog.
CDialog& CCom130Dlg1::ControlOwner(UINT id) {
  if (id == IDOK || id == IDCANCEL || id == IDC_RESET) return *this;
  CDialog* page = GetPageDialog(GetActiveIndex());
  if (page && page->IsCreated() && page->Control(id)) return *page;
  return *this;
}

BOOL CCom130Dlg1::OnInitDialog() {
  // Both pages are created at once, even the one not shown, because OnOK saves both and SaveData
  // of the first page does nothing without a window.
  if (!m_page1->IsCreated()) m_page1->Create();
  if (!m_page2->IsCreated()) m_page2->Create();
  const int p = m_pSetting->GetPatternID();
  SetDlgItemText(IDC_PATTERN, p >= 0 && p < kNetPatternCount ? CString(CCom130Setting::PatternLabel[p]) : CString());
  const BOOL r = CDialog::OnInitDialog();
  Notify_(DialogChange::Page, UINT(GetActiveIndex()));
  return r;
}

void CCom130Dlg1::OnOK() {
  m_page1->SaveData();
  m_page2->SaveData();
  EndDialog(IDOK);
}

bool CCom130Dlg1::OnCommand(UINT id, Notify code) {
  if (id != IDC_RESET || code != Notify::Clicked) return false;
  if (MessageBox(kResetQuestion, CString(), MB_OKCANCEL) == IDOK) {
    // The tables are reset at once. Both pages have to reload, or OK would write the old values in
    // their controls back over the reset ones.
    ResetNetTables();
    m_page1->LoadData();
    m_page2->LoadData();
  }
  return true;
}
