/*
 * Runs the modeless coordinate dialog, which shows the cursor position in the chosen mode and unit
 * and sends typed value pairs to the main frame as text. ShowPoint serves the read-out and OnOK
 * the sending; both take mode and unit straight from the combos. The vertical ratio goes through
 * the data exchange, which also copies it to a file-wide variable that GetRatio reports.
 */
#include "framework/xydialog.h"

#include <algorithm>

#include "framework/viewlink.h"

namespace {
// Starts at 1, no stretch, and changes only when DoDataExchange saves without a failure.
double g_ratio = 1.0;
}

// The position in the list is the UnitMode number: OnOK casts the combo index, so index 2 becomes
// UNIT_PAPER_MM. The mode and label tables below follow TypedPointMode in the same way, so
// reordering entries changes what typed values mean.
const char* const CXYDialog::kUnitText[4] = {"原寸 mm", "原寸 M", "図上 mm", "図上 M"};
const char* const CXYDialog::kModeText[TP_MODE_COUNT] = {"絶対座標 X,Y", "相対座標 DX,DY", "距離+角度 L,A",
                                                         "幅+勾配 W:H", "高さ+勾配 H:W"};
const char* const CXYDialog::kLabel1[TP_MODE_COUNT] = {"X =", "DX =", "距離 L=", "幅　 W=", "高さ H="};
const char* const CXYDialog::kLabel2[TP_MODE_COUNT] = {"Y =", "DY =", "角度 A=", "高さ W:H = 1:", "幅   H:W = 1:"};

CXYDialog::CXYDialog() : CDialog(IDD) {}

double CXYDialog::GetRatio() { return g_ratio; }

DialogTemplate CXYDialog::Template() const {
  return DialogTemplate("座標入力", 170, 112)
      .ComboList(IDC_UNIT, 7, 7, 70, 60)
      .ComboList(IDC_MODE, 83, 7, 80, 60)
      .Label(IDC_READOUT, "", 7, 24, 156, 10)
      .Label(IDC_LABEL1, "X =", 7, 41, 55, 8, CS_RIGHT)
      .Edit(IDC_VALUE1, 65, 39, 98, 12)
      .Label(IDC_LABEL2, "Y =", 7, 57, 55, 8, CS_RIGHT)
      .Edit(IDC_VALUE2, 65, 55, 98, 12)
      .Static("X 1 : Y", 7, 75, 30, 8)
      .Edit(IDC_RATIO, 40, 73, 40, 12)
      .Check(IDC_ORIGINMARK, "原点ﾏｰｸ表示", 90, 74, 73, 10)
      .DefButton(IDOK, "入力", 58, 92, 50, 14)
      .Button(IDCANCEL, "閉じる", 113, 92, 50, 14);
}

void CXYDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_CBIndex(pDX, IDC_UNIT, m_nUnit);
  DDX_Text(pDX, IDC_RATIO, m_dRatio);
  // Keeps the ratio above zero, since the read-out divides real y by it.
  DDV_MinMaxDouble(pDX, m_dRatio, 0.0001, 1000);
  DDX_Check(pDX, IDC_ORIGINMARK, m_bOriginMark);
  DDX_CBIndex(pDX, IDC_MODE, m_nMode);
  DDX_Text(pDX, IDC_VALUE1, m_dValue1);
  DDX_Text(pDX, IDC_VALUE2, m_dValue2);
  // A failure in any field of the exchange, not just the ratio's, leaves the previous ratio in
  // force.
  if (pDX->m_bSaveAndValidate && !pDX->m_bFailed) g_ratio = m_dRatio;
}

BOOL CXYDialog::Create() {
  if (IsCreated()) return TRUE;
  m_nMode = 0;
  return CreateModeless();
}

BOOL CXYDialog::OnInitDialog() {
  ResetContent(IDC_UNIT);
  for (const char* text : kUnitText) AddString(IDC_UNIT, text);
  ResetContent(IDC_MODE);
  for (const char* text : kModeText) AddString(IDC_MODE, text);
  if (m_nMode < 0) m_nMode = 0;
  // The combos must be filled by now, because the base call runs the data exchange that selects
  // their entries by index.
  CDialog::OnInitDialog();
  SetLabels();
  GotoDlgCtrl(IDC_VALUE1);
  // FALSE tells the framework that the focus is already set; TRUE would let it choose the first
  // control instead.
  return FALSE;
}

void CXYDialog::SetLabels() {
  // A combo without a selection gives -1, which is clamped to 0 so that the label tables are not
  // read out of range.
  const int mode = std::clamp(m_nMode, 0, TP_MODE_COUNT - 1);
  SetDlgItemText(IDC_LABEL1, kLabel1[mode]);
  SetDlgItemText(IDC_LABEL2, kLabel2[mode]);
}

void CXYDialog::ShowPoint(const CDPoint& point, double scale, const CDPoint& originPoint, const CDPoint& originValue) {
  if (!IsCreated()) return;
  TypedPointFrame frame;
  frame.scale = scale;
  frame.unit = GetCurSel(IDC_UNIT);  // read from the combo each time
  frame.originPoint = originPoint;
  frame.originValue = originValue;
  // This is the ratio of the last exchange: a newly typed one reaches the read-out after a mode
  // change or an entry, not while typing.
  frame.ratio = m_dRatio;
  SetDlgItemText(IDC_READOUT, ReadOutText(GetCurSel(IDC_MODE), point, m_pPrevPoint, frame));
}

bool CXYDialog::OnCommand(UINT id, Notify code) {
  if (id == IDC_MODE && code == Notify::SelChange) {
    UpdateData(TRUE);
    m_nMode = GetCurSel(IDC_MODE);
    SetLabels();
    return true;
  }
  if (id == IDC_ORIGINMARK && code == Notify::Clicked) {
    m_bOriginMark = IsDlgButtonChecked(IDC_ORIGINMARK);
    if (IMainFrame* frame = FindMainFrame()) frame->ShowOriginMark(m_bOriginMark);
    return true;
  }
  return false;
}

void CXYDialog::OnOK() {
  // Enter in the first field only moves on to the second; from elsewhere it sends. In mode 0,
  // fields 10 and 20 go out as "x 10 ,y 20".
  if (GetFocusId() == IDC_VALUE1) {
    GotoDlgCtrl(IDC_VALUE2);
    return;
  }
  // A field the data exchange cannot read is reported; the raw texts go all the same.
  UpdateData(TRUE);
  const CString text =
      MakeTypedPointText(GetCurSel(IDC_MODE), GetDlgItemText(IDC_VALUE1), GetDlgItemText(IDC_VALUE2));
  const int unit = GetCurSel(IDC_UNIT);
  // Back to the first field, ready for the next pair; the texts have been read already.
  GotoDlgCtrl(IDC_VALUE1);
  if (IMainFrame* frame = FindMainFrame()) frame->KeyInPoint(text.c_str(), UnitMode(unit));
}

// Keeps a window 2 pixels clear of the right and bottom edges. With a right edge of 1920, a window
// 300 wide at x 1700 would end at 2000, so x becomes 1618. The left and top limits come last, so a
// window larger than the screen keeps its top left corner visible.
CPoint PullInsideScreen(CPoint topLeft, CSize window, const CRect& screen) {
  CPoint p = topLeft;
  if (p.x + window.cx > screen.right - 2) p.x = screen.right - 2 - window.cx;
  if (p.y + window.cy > screen.bottom - 2) p.y = screen.bottom - 2 - window.cy;
  p.x = std::max(p.x, int(screen.left));
  p.y = std::max(p.y, int(screen.top));
  return p;
}

ZOREK5_REGISTER_DIALOG(CXYDialog);
