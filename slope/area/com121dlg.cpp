/*
 * Lets the user choose what the contour map shows and draws the clickable colour scale beside it.
 * Opening or browsing has the command load the data file; Refresh then rebuilds the item list and
 * the fields, and FillSheet lists the identifiers with the values of the chosen item. Colours are
 * changed directly in the stops shared through CCom121::m_color(), while path, item and interval
 * wait in the dialog's members until OnOK has checked the input. LoadDataSet has to come before
 * Refresh, which reads the names and records the command holds.
 */
#include "slope/area/com121dlg.h"

#include <cmath>

#include "interfaces/vuxsub2/widgets/colorbtn.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/prompter.h"
#include "slope/area/com121.h"
#include "slope/state/runstate.h"

namespace {
const char* const kFilter = "CSVﾌｧｲﾙ (*.csv)|*.csv|ﾃｷｽﾄﾌｧｲﾙ (*.txt)|*.txt|全てのﾌｧｲﾙ (*.*)|*.*||";
const char* const kTooFew =
    "値が2か所以上必要です。\n領域内のポイント名とデータシートの識別IDとの対応が\n正しいかを確認してください。";
constexpr int kBands = 8;
constexpr short kValueDecimals = 4;
}  // namespace

// ---------------------------------------------------------------- the legend

int CColorMapStatic::BandAt(int height, int y) {
  // The + 1 makes eight bands at least as high as the legend, so no strip at the top is left
  // without one: 160 pixels give h = 21 and 168 in all, and row 0 falls in 160 / 21 = 7, the last
  // stop.
  const int h = height / kBands + 1;
  const int index = (height - y) / h;
  return index >= 0 && index < kBands ? index : -1;
}

void CColorMapStatic::DrawItem(CDC& dc, const CRect& rect, int, UINT) {
  const int h = (rect.bottom - rect.top) / kBands + 1;
  const COLORREF* stops = CCom121::m_color();
  for (int i = 0; i < kBands; ++i) {
    const int bottom = rect.bottom - h * i;
    const int top = std::max<int>(rect.top, rect.bottom - h * (i + 1));
    // In a very low legend the upper bands have no room and are skipped: 10 pixels give h = 2, and
    // bands 5 to 7 end up with bottom <= top.
    if (bottom > top) dc.FillSolidRect(CRect(rect.left, top, rect.right, bottom), stops[i]);
  }
}

bool CColorMapStatic::OnLButtonDblClk(CPoint point, CSize client) {
  const int index = BandAt(client.cy, point.y);
  if (index < 0) return false;
  CColorBtnDlg dlg(CCom121::m_color()[index]);
  if (dlg.DoModal() != IDOK) return false;
  CCom121::m_color()[index] = dlg.GetColor();
  return true;
}

// ---------------------------------------------------------------- dialog 217

CCom121Dlg::CCom121Dlg() : CDialog(IDD) {}

DialogTemplate CCom121Dlg::Template() const {
  return DialogTemplate("コンターマップ　設定", 300, 222)
      .Static("データファイル", 7, 9, 50, 8)
      .Edit(IDC_PATH, 60, 7, 180, 13, CS_READONLY)
      .Button(IDC_BROWSE, "参照...", 245, 6, 48, 14)
      .Static("データ項目", 7, 27, 50, 8)
      .ComboList(IDC_ITEM, 60, 25, 120, 100)
      .Grid(IDC_SHEET, 7, 44, 150, 150)
      .Static("等値線間隔", 165, 46, 45, 8)
      .Edit(IDC_PITCH, 212, 44, 50, 13)
      .Static("色と値", 165, 64, 40, 8)
      .Edit(IDC_UPPER, 212, 62, 50, 13)
      .Custom(IDC_LEGEND, 165, 78, 40, 100)
      .Button(IDC_PALETTE1, "配色 1", 212, 82, 80, 14)
      .Button(IDC_PALETTE2, "配色 2", 212, 99, 80, 14)
      .Button(IDC_BLEND, "色を均等割付け", 212, 116, 80, 14)
      .Button(IDC_REVERSE, "上下を反転", 212, 133, 80, 14)
      .Edit(IDC_LOWER, 212, 165, 50, 13)
      .DefButton(IDOK, "OK", 187, 201, 50, 14)
      .Button(IDCANCEL, "キャンセル", 243, 201, 50, 14);
}

void CCom121Dlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_PATH, m_path);
  DDX_Text(pDX, IDC_PITCH, m_pitch);
  DDX_Text(pDX, IDC_UPPER, m_upper);
  DDX_Text(pDX, IDC_LOWER, m_lower);
}

BOOL CCom121Dlg::OnInitDialog() {
  m_path = CCom121::m_data_pathname();
  m_pitch = CCom121::m_contur_pitch();
  m_legend.SubclassDlgItem(IDC_LEGEND, this);
  m_sheet.SetMaxCols(2);
  m_sheet.SetMaxRows(0);
  m_sheet.SetText(1, 0, CString("識別 ID"));
  m_sheet.SetText(2, 0, CString("値"));
  m_sheet.SetColWidth(1, 11);
  m_sheet.SetColWidth(2, 14);
  CDialog::OnInitDialog();
  if (m_pCommand && !m_path.IsEmpty()) m_pCommand->LoadDataSet(m_path);
  Refresh();
  return TRUE;
}

void CCom121Dlg::Refresh() {
  ResetContent(IDC_ITEM);
  // Name 0 is left out, so entry n of the combo box is m_itemNames[n + 1], while FillSheet reads
  // its number from values[n].
  if (m_pCommand)
    for (size_t i = 1; i < m_pCommand->m_itemNames.size(); ++i) AddString(IDC_ITEM, m_pCommand->m_itemNames[i]);
  // The remembered item is selected only if the new file has that many items; with nothing
  // selected FillSheet falls back to kNoValue.
  if (GetCurSel(IDC_ITEM) < 0 && CCom121::m_val_id() < GetCount(IDC_ITEM)) SetCurSel(IDC_ITEM, CCom121::m_val_id());
  m_pitch = CCom121::m_contur_pitch();
  // A range that is already valid is kept; an invalid one is taken from the selected item, so the
  // selection has to be made first.
  if (m_pCommand && !CCom121::IsMinMaxValid()) m_pCommand->SetMinMaxfromValue(GetCurSel(IDC_ITEM));
  if (CCom121::IsMinMaxValid()) {
    m_upper = CCom121::m_vmax();
    m_lower = CCom121::m_vmin();
  }
  UpdateData(FALSE);
  FillSheet();
}

void CCom121Dlg::FillSheet() {
  const int item = GetCurSel(IDC_ITEM);
  const size_t rows = m_pCommand ? m_pCommand->m_idList.size() : 0;
  m_sheet.SetMaxRows(int(rows));
  if (!m_pCommand) return;
  long row = 1;
  for (const CString& id : m_pCommand->m_idList) {
    const auto found = m_pCommand->m_dataSet.find(id);
    if (found == m_pCommand->m_dataSet.end()) continue;
    const std::vector<double>& values = found->second.values;
    const double v = item >= 0 && size_t(item) < values.size() ? values[size_t(item)] : contour::kNoValue;
    SetText(&m_sheet, 1, row, id);
    SetText(&m_sheet, 2, row, v, kValueDecimals);
    ++row;
  }
}

void CCom121Dlg::Browse() {
  FileDialogRequest request;
  request.open = true;
  request.defaultExt = "csv";
  request.filter = kFilter;
  CString path;
  if (!PromptFileName(request, path)) return;
  m_path = path;
  // The control is set along with m_path because UpdateData(TRUE) in OnOK reads the path back from
  // it.
  SetDlgItemText(IDC_PATH, m_path);
  if (m_pCommand) m_pCommand->LoadDataSet(m_path);
  Refresh();
}

void CCom121Dlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_sheet.GetMaxRows() <= 1) {
    MessageBox(kTooFew, CString(), MB_OK);
    return;
  }
  // Written as a negated comparison so that a NaN is refused as well; isfinite catches infinity.
  if (!(m_pitch > 0) || !std::isfinite(m_pitch)) {
    Refuse(contour::kBadIntervalText, IDC_PITCH);
    return;
  }
  const int item = GetCurSel(IDC_ITEM);
  double lo = 0, hi = 0;
  // The level count is taken from the item's own values, not from the range typed in; without a
  // range of values the check is skipped.
  if (m_pCommand && m_pCommand->ItemRange(item, lo, hi)) {
    const long long levels = contour::LevelCount(lo, hi, m_pitch);
    if (levels > contour::kMaxLevels) {
      Refuse(contour::TooManyLevelsText(levels), IDC_PITCH);
      return;
    }
  }
  // Reached only when the checks above have passed, so a refused OK stores none of these.
  CCom121::m_data_pathname() = m_path;
  CCom121::m_val_id() = item;
  CCom121::m_contur_pitch() = m_pitch;
  CCom121::m_vmax() = m_upper;
  CCom121::m_vmin() = m_lower;
  EndDialog(IDOK);
}

bool CCom121Dlg::OnCommand(UINT id, Notify code) {
  switch (id) {
    case IDC_BROWSE:
      Browse();
      return true;
    case IDC_ITEM:
      if (code == Notify::SelChange) FillSheet();
      return true;
    case IDC_PALETTE1:
    case IDC_PALETTE2:
      CCom121::SetDefaultColor(id == IDC_PALETTE1 ? 0 : 1);
      m_legend.Invalidate();
      return true;
    case IDC_BLEND:
      CCom121::BlendColorSetting(CCom121::m_color()[0], CCom121::m_color()[7]);
      m_legend.Invalidate();
      return true;
    case IDC_REVERSE:
      CCom121::ReverseColorSetting();
      m_legend.Invalidate();
      return true;
    default:
      return false;
  }
}

ZOREK5_REGISTER_DIALOG(CCom121Dlg);
