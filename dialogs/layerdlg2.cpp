/*
 * Holds two dialogs: a list for choosing or editing line types, and a grid that shows and edits
 * the layers of a drawing. The list dialog edits a private copy of the table and keeps a map from
 * old to new indexes, so that references to line types can be renumbered afterwards. The layer
 * dialog fills its grid from the layer table and the stroke list, and its grid events and buttons
 * write changes back to the layers while it is open. Grid rows count from 1 and layer indexes from
 * 0, and m_bReady keeps grid events from being handled while the code itself fills cells.
 */
#include "dialogs/layerdlg2.h"

#include <algorithm>
#include <array>
#include <vector>

#include "dialogs/linetypeeditdlg.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/vuxsub2/widgets/ltypecombo.h"
#include "interfaces/win/dc.h"

ZOREK5_REGISTER_DIALOG(CLtypeListDlg);
ZOREK5_REGISTER_DIALOG(CLayerDlg2);

namespace {

// Entry 0 heads the row-number column. The order has to follow the COL_ constants, and the last
// eleven titles follow the stroke types 1 to 11 that RefreshGrid counts.
const char* const kTitles[CLayerDlg2::kCols + 1] = {"No.",  "見出し", "レイヤ名", "追加", "表示", "編集",
                                                    "基本線種", "直線", "円",     "楕円", "曲線", "文字",
                                                    "引出", "寸法", "ﾊｯﾁﾝｸﾞ", "点ﾏｰｶ", "部品", "画像"};
const double kWidths[CLayerDlg2::kCols + 1] = {5.0, 13.5, 13.5, 5.0, 5.0, 5.0, 12.0, 6.0, 6.0,
                                               6.0, 6.0,  6.0,  6.0, 6.0, 6.0, 6.0,  6.0, 6.0};
// The order matches the four prefix radio buttons, so an index here is also the value of m_nPrefix
// and the offset from IDC_PREFIX_S.
const char kPrefixLetters[4] = {'S', 'D', 'C', 'M'};

// Looks at the first character only: "D-1" and "Dxx" both give 1. -1 means a name with another
// first letter, which callers treat differently from the empty name's -2.
int PrefixIndex(const CString& name) {
  if (name.IsEmpty()) return -2;  // no name: does not count
  for (int i = 0; i < 4; ++i)
    if (name.view()[0] == kPrefixLetters[i]) return i;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------- CLtypeListDlg

CLtypeListDlg::CLtypeListDlg() : CDialog(IDD) {}
CLtypeListDlg::~CLtypeListDlg() = default;

DialogTemplate CLtypeListDlg::Template() const {
  // The layout depends on m_bEditing, so the flag has to be set before the dialog is built.
  // Editing adds a column of buttons on the right and shortens the list to make room for the check
  // box below it.
  DialogTemplate t(m_bEditing ? "線種" : "線種の選択", m_bEditing ? 220 : 160, 170);
  t.List(IDC_LIST, 7, 7, 146, m_bEditing ? 122 : 136);
  if (m_bEditing) {
    t.Button(IDC_ADD, "追加(&A)...", 160, 7, 53, 14)
        .Button(IDC_MODIFY, "変更(&E)...", 160, 25, 53, 14)
        .Button(IDC_DELETE, "削除(&D)", 160, 43, 53, 14)
        .Button(IDC_MOVE_UP, "上へ(&U)", 160, 69, 53, 14)
        .Button(IDC_MOVE_DOWN, "下へ(&N)", 160, 87, 53, 14)
        .Check(IDC_SAVE_DEFAULT, "この線種表を既定値として保存する", 7, 133, 150, 10);
  }
  const int right = m_bEditing ? 213 : 153;
  t.DefButton(IDOK, "OK", right - 104, 149, 50, 14).Button(IDCANCEL, "ｷｬﾝｾﾙ", right - 50, 149, 50, 14);
  return t;
}

BOOL CLtypeListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(IDC_LIST, this);
  if (m_bEditing) {
    // Editing works on a copy, so Cancel leaves m_pTable as it was. OnOK does not write the copy
    // back either; the result stays in m_edited.
    m_edited.reset(m_pTable ? m_pTable->Copy() : new CLTypeArray);
    const int n = m_edited->GetSize();
    m_newIndex.resize(size_t(n));
    m_origin.resize(size_t(n));
    // Two maps start as the identity: m_newIndex leads from an old index to the present one,
    // m_origin from a present entry to its old index. Only m_origin is changed by hand; Refill
    // derives the other from it.
    for (int i = 0; i < n; ++i) m_newIndex[size_t(i)] = m_origin[size_t(i)] = i;
  }
  m_list.SetListItems(GetLTypeArray());
  m_list.SetLineType(m_nLineType);
  return TRUE;
}

// Gives -1 for an entry that was deleted. Without an edited copy, or for an index outside the old
// table, the index comes back unchanged.
int CLtypeListDlg::GetNewLTypeIndex(int oldIndex) const {
  if (!m_edited) return oldIndex;
  if (oldIndex < 0 || oldIndex >= int(m_newIndex.size())) return oldIndex;
  return m_newIndex[size_t(oldIndex)];
}

// Has to run after each change to m_edited and m_origin. Deleting the first of three entries
// leaves m_origin as {1, 2}, which makes m_newIndex {-1, 0, 1}; an added entry has origin -1 and
// appears in no old slot.
void CLtypeListDlg::Refill(int select) {
  // The new-index table from where each entry came from.
  std::fill(m_newIndex.begin(), m_newIndex.end(), -1);
  for (size_t i = 0; i < m_origin.size(); ++i)
    if (m_origin[i] >= 0) m_newIndex[size_t(m_origin[i])] = int(i);
  m_edited->SetSequentialID();
  m_list.SetListItems(m_edited.get());
  m_list.SetLineType(select);
}

// The line type is edited as a copy inside the sub-dialog, so cancelling it changes nothing. A new
// entry goes to the end with a proposed name numbered by its position: with three entries present
// it is 線種4.
void CLtypeListDlg::Edit(bool add) {
  const int sel = m_list.GetLineType();
  if (!add && (sel < 0 || sel >= m_edited->GetSize())) return;
  CLineTypeEditDlg dlg;
  if (add) {
    dlg.m_lineType = CLineType2(CString::Formatted("線種%d", m_edited->GetSize() + 1), 0, 1, RGB(0, 0, 0),
                                RGB(255, 255, 255));
  } else {
    dlg.m_lineType = *m_edited->GetLtype(sel);
  }
  if (dlg.DoModal() != IDOK) return;
  if (add) {
    m_edited->Add(new CLineType2(dlg.m_lineType));
    m_origin.push_back(-1);
    Refill(m_edited->GetSize() - 1);
  } else {
    *m_edited->GetLtype(sel) = dlg.m_lineType;
    Refill(sel);
  }
}

void CLtypeListDlg::Move(int by) {
  const int sel = m_list.GetLineType();
  const int to = sel + by;
  if (sel < 0 || to < 0 || to >= m_edited->GetSize()) return;
  CLineType2 a(*m_edited->GetLtype(sel));
  *m_edited->GetLtype(sel) = *m_edited->GetLtype(to);
  *m_edited->GetLtype(to) = a;
  // The origins change places along with the entries; otherwise the index map would send old
  // references to the wrong line type.
  std::swap(m_origin[size_t(sel)], m_origin[size_t(to)]);
  Refill(to);
}

void CLtypeListDlg::Delete() {
  const int sel = m_list.GetLineType();
  if (sel < 0 || sel >= m_edited->GetSize()) return;
  // A line type in use is refused, so no reference to it is left without a target.
  if (m_edited->GetLtype(sel)->IsUsed()) {
    MessageBox(kInUse, CString(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The entries after it move up by one.
  const int n = m_edited->GetSize();
  for (int i = sel; i + 1 < n; ++i) *m_edited->GetLtype(i) = *m_edited->GetLtype(i + 1);
  m_edited->SetSize(n - 1);
  m_origin.erase(m_origin.begin() + sel);
  // The selection stays at the same position, or goes to the new last entry: deleting index 3 of
  // four selects 2. Deleting the only entry gives -1, no selection.
  Refill(std::min(sel, n - 2));
}

void CLtypeListDlg::OnOK() {
  const int lt = m_list.GetLineType();
  // A selection is required, except when an edited table has become empty and there is nothing to
  // select; m_nLineType is then negative.
  if (lt < 0 && !(m_bEditing && m_edited->GetSize() == 0)) {
    Refuse("線種を選択してください。", IDC_LIST);
    return;
  }
  m_nLineType = lt;
  if (m_bEditing) m_bSaveAsDefault = IsDlgButtonChecked(IDC_SAVE_DEFAULT);
  EndDialog(IDOK);
}

bool CLtypeListDlg::OnCommand(UINT id, Notify code) {
  if (id == IDC_LIST && code == Notify::DblClick) {
    OnOK();
    return true;
  }
  // The handlers below use m_edited, which exists only while editing.
  if (!m_bEditing || code != Notify::Clicked) return false;
  switch (id) {
    case IDC_ADD: Edit(true); return true;
    case IDC_MODIFY: Edit(false); return true;
    case IDC_DELETE: Delete(); return true;
    case IDC_MOVE_UP: Move(-1); return true;
    case IDC_MOVE_DOWN: Move(1); return true;
    default: return false;
  }
}

// ---------------------------------------------------------------- CLayerDlg2

CLayerDlg2::CLayerDlg2() : CDialog(IDD) { m_grid.SetEvents(this); }

// The prefix radio buttons form one group led by the S button, so DDX_Radio reads them as 0 to 3.
// The cancel button is present but hidden.
DialogTemplate CLayerDlg2::Template() const {
  return DialogTemplate("レイヤ使用状況", 400, 240)
      .Button(IDC_UP, "↑", 4, 20, 16, 16)
      .Button(IDC_DOWN, "↓", 4, 40, 16, 16)
      .Grid(IDC_GRID, 24, 8, 368, 160)
      .Label(IDC_SHOW_GROUP, "表示", 28, 172, 30, 8)
      .Button(IDC_SHOW_ON, "表示  ON", 28, 182, 38, 14)
      .Button(IDC_SHOW_OFF, "表示 OFF", 68, 182, 38, 14)
      .Label(IDC_EDIT_GROUP, "編集", 116, 172, 30, 8)
      .Button(IDC_EDIT_ON, "編集  ON", 116, 182, 38, 14)
      .Button(IDC_EDIT_OFF, "編集 OFF", 156, 182, 38, 14)
      .Label(IDC_PREFIX_GROUP, "レイヤ名の頭文字", 200, 172, 100, 8)
      .Radio(IDC_PREFIX_S, "S-  測量", 200, 184, 44, 10, CS_GROUP)
      .Radio(IDC_PREFIX_D, "D-  設計", 246, 184, 44, 10)
      .Radio(IDC_PREFIX_C, "C-  施工", 292, 184, 44, 10)
      .Radio(IDC_PREFIX_M, "M-  維持管理", 338, 184, 56, 10)
      .Label(IDC_OLE_GROUP, "OLEオブジェクト", 24, 206, 80, 8)
      .Check(IDC_OLE_VISIBLE, "表示する", 28, 218, 56, 10)
      .Check(IDC_OLE_EDITABLE, "編集可能", 88, 218, 56, 10)
      .Check(IDC_OLE_TRANSPARENT, "透過印刷する", 148, 218, 70, 10)
      .DefButton(IDOK, "閉じる", 342, 216, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 286, 216, 50, 14, CS_HIDDEN);
}

void CLayerDlg2::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_OLE_EDITABLE, m_bOleEditable);
  DDX_Check(pDX, IDC_OLE_VISIBLE, m_bOleVisible);
  DDX_Radio(pDX, IDC_PREFIX_S, m_nPrefix);
  DDX_Check(pDX, IDC_OLE_TRANSPARENT, m_bOleTransparent);
}

BOOL CLayerDlg2::OnInitDialog() {
  CDialog::OnInitDialog();
  InitGrid();
  return TRUE;
}

void CLayerDlg2::InitGrid() {
  if (!m_pLayers) return;
  // Filling cells must not be taken for user input, so the event handlers that test this flag do
  // nothing until it is set again.
  m_bReady = 0;
  m_nActive = m_pLayers->GetActive();
  m_grid.SetRepaint(false);
  m_grid.SetMaxCols(kCols);
  m_grid.SetMaxRows(kRows);
  for (int c = 0; c <= kCols; ++c) {
    m_grid.SetColWidth(c, kWidths[c]);
    m_grid.SetText(c, 0, kTitles[c]);
  }
  m_grid.SetRowHeight(-1, 12.0);
  m_grid.SetColKind(COL_HEADING, CGridCtrl::CELL_TEXT);
  m_grid.SetColKind(COL_NAME, CGridCtrl::CELL_TEXT);
  for (int c : {COL_ACTIVE, COL_VISIBLE, COL_EDITABLE}) m_grid.SetColKind(c, CGridCtrl::CELL_CHECK);
  m_grid.SetColKind(COL_LTYPE, CGridCtrl::CELL_OWNERDRAW);
  for (int c = COL_COUNT_FIRST; c <= kCols; ++c) m_grid.SetColKind(c, CGridCtrl::CELL_READONLY);
  for (int r = 1; r <= kRows; ++r) m_grid.SetText(0, r, CString(std::to_string(r)));
  RefreshGrid();
  m_bOleVisible = m_pLayers->GetOleVisible();
  m_bOleEditable = m_pLayers->GetOleEditable();
  m_bOleTransparent = m_pLayers->GetOleTransparent();
  m_bReady = 1;
  // The grid can be filled before a window exists; only the exchange with the controls needs one.
  // The editable box is enabled only while OLE objects are visible.
  if (IsCreated()) {
    UpdateData(FALSE);
    EnableControl(IDC_OLE_EDITABLE, m_bOleVisible != 0);
  }
}

// Rebuilds the rows from the layer table, so text typed into the grid but not yet stored is lost.
// Callers that want to keep it call StoreAllRows first, as MoveLayers does.
void CLayerDlg2::RefreshGrid() {
  if (!m_pLayers) return;
  m_grid.SetRepaint(false);
  m_bReady = 0;
  for (int r = 1; r <= kRows; ++r) {
    const CLayer* layer = m_pLayers->GetLayer(r - 1);
    m_grid.SetText(COL_HEADING, r, layer ? layer->GetHeading() : CString());
    m_grid.SetText(COL_NAME, r, layer ? layer->GetName() : CString());
    m_grid.SetText(COL_ACTIVE, r, layer && r - 1 == m_nActive ? "1" : "0");
    m_grid.SetText(COL_VISIBLE, r, layer && layer->IsVisible() ? "1" : "0");
    m_grid.SetText(COL_EDITABLE, r, layer && layer->IsEditable() ? "1" : "0");
  }
  // Strokes per layer and kind; only layers of the table count.
  std::vector<std::array<int, 12>> counts(size_t(kRows), std::array<int, 12>{});
  if (m_pStore) {
    CMyObList* list = m_pStore->GetStrokeList();
    for (int i = 0; i < list->GetCount(); ++i) {
      const CStroke* s = list->GetAt(i);
      if (!s) continue;
      const int layer = s->GetProperty(PROP_LAYER), type = s->GetStrokeType();
      // Stroke types serve directly as indexes 1 to 11, which is why each row has twelve counters
      // and the first stays unused. Strokes with a layer or type outside the ranges are left out.
      if (layer < 0 || layer >= kRows || type < 1 || type > 11) continue;
      ++counts[size_t(layer)][size_t(type)];
    }
  }
  for (int r = 1; r <= kRows; ++r)
    for (int t = 1; t <= 11; ++t)
      m_grid.SetText(COL_COUNT_FIRST + t - 1, r, CString(std::to_string(counts[size_t(r) - 1][size_t(t)])));
  m_bReady = 1;
  m_grid.SetRepaint(true);
}

// Changes only the dialog's own active index and the grid. The layer table follows when the rows
// are stored or in OnOK.
void CLayerDlg2::SetActiveLayer(int index) {
  if (index < 0 || index >= kRows) return;
  m_nActive = index;
  RefreshGrid();
}

// A negative row means the current one; row 0, the heading, is rejected by the range check below.
void CLayerDlg2::StoreRow(int row) {
  if (row < 0) row = m_grid.GetCurrentRow();
  if (!m_pLayers || row < 1 || row > kRows) return;
  CLayer* layer = m_pLayers->GetLayer(row - 1);
  if (!layer) return;
  layer->SetHeading(m_grid.GetText(COL_HEADING, row));
  layer->SetName(m_grid.GetText(COL_NAME, row));
  // Only the ticked row sets the active layer. An unticked row does nothing, so the order in which
  // rows are stored does not matter.
  if (m_grid.GetText(COL_ACTIVE, row) == "1") m_pLayers->SetActive(row - 1);
  layer->SetVisible(m_grid.GetText(COL_VISIBLE, row) != "0");
  layer->SetEditable(m_grid.GetText(COL_EDITABLE, row) != "0");
}

void CLayerDlg2::StoreAllRows() {
  for (int r = 1; r <= kRows; ++r) StoreRow(r);
}

void CLayerDlg2::Changed() {
  if (m_onChanged) m_onChanged();
}

// Unnamed rows are skipped. "S-1", "" and "S-2" give 0, while "S-1" and "D-1" give -1, as does a
// range without names; -1 leaves the four radio buttons unchecked.
int CLayerDlg2::CommonPrefix(int a, int b) const {
  int common = -3;  // nothing seen yet
  for (int r = std::max(1, a); r <= std::min(kRows, b); ++r) {
    const int p = PrefixIndex(m_grid.GetText(COL_NAME, r));
    if (p == -2) continue;
    if (p == -1) return -1;
    if (common == -3) common = p;
    else if (common != p) return -1;
  }
  return common < 0 ? -1 : common;
}

// Without a selected block the range is the whole grid. With singleAsAll a block of one row also
// means all rows: SetFlags asks for this, while ApplyPrefix does not and changes just that row.
void CLayerDlg2::BlockRows(int& a, int& b, bool singleAsAll) const {
  int c1, c2;
  if (!m_grid.GetSelectedBlock(c1, a, c2, b) || (singleAsAll && a == b)) {
    a = 1;
    b = kRows;
  }
  a = std::max(a, 1);
  b = std::min(b, kRows);
}

// ---- grid events

void CLayerDlg2::OnGridCheckClicked(int col, int row) {
  if (!m_bReady || row < 1 || row > kRows) return;
  m_bReady = 0;
  if (col == COL_ACTIVE) {
    // The active column behaves like a radio group: the old tick is cleared, and the clicked row
    // is set to "1" even if it was active already, so one layer stays active.
    if (m_nActive + 1 != row) m_grid.SetText(COL_ACTIVE, m_nActive + 1, "0");
    m_grid.SetText(COL_ACTIVE, row, "1");
    m_nActive = row - 1;
    if (m_pLayers) m_pLayers->SetActive(m_nActive);
  } else {
    StoreRow(row);
  }
  m_bReady = 1;
  Changed();
}

void CLayerDlg2::OnGridLeaveCell(int col, int row, int newCol, int newRow, bool& cancel) {
  if (!m_bReady) return;
  // The count columns cannot be entered. The current cell is not left in this case, so nothing is
  // stored yet.
  if (newCol > COL_LTYPE) {
    cancel = true;
    return;
  }
  if (m_pLayers && row >= 1 && row <= kRows) {
    CLayer* layer = m_pLayers->GetLayer(row - 1);
    if (layer && col == COL_HEADING && m_grid.GetText(col, row) != layer->GetHeading()) {
      layer->SetHeading(m_grid.GetText(col, row));
      Changed();
    }
    if (layer && col == COL_NAME && m_grid.GetText(col, row) != layer->GetName())
      layer->SetName(m_grid.GetText(col, row));
  }
  if (newRow >= 1 && newRow <= kRows) {
    m_nCurRow = newRow;
    // The radio buttons follow the row being entered and show the prefix of its name, or none.
    m_nPrefix = CommonPrefix(newRow, newRow);
    if (IsCreated())
      for (int i = 0; i < 4; ++i) CheckDlgButton(IDC_PREFIX_S + UINT(i), i == m_nPrefix ? 1 : 0);
  }
}

void CLayerDlg2::OnGridDrawCell(int col, int row, CDC& dc, const CRect& rect) {
  if (col != COL_LTYPE || !m_pLayers || row < 1 || row > kRows) return;
  const CLayer* layer = m_pLayers->GetLayer(row - 1);
  if (!layer) return;
  dc.FillSolidRect(rect, RGB(255, 255, 255));
  // The name at the left edge, the sample of the line from 40 units in.
  const int lt = layer->GetDependLinetypeId();
  // The name needs a valid entry in the line type table; the sample below is drawn in either case,
  // with the same index.
  if (m_pLTypes && lt >= 0 && lt < m_pLTypes->GetSize() && m_pLTypes->GetAt(lt)) {
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(RGB(0, 0, 0));
    const UINT oldAlign = dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
    dc.TextOut(rect.left + 2, (rect.top + rect.bottom) / 2 + 5, m_pLTypes->GetAt(lt)->GetName());
    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
  }
  // The right end keeps the rectangle at least one unit wide in a narrow column: a cell from 0 to
  // 100 gives 40 to 90, one from 0 to 45 gives 40 to 41.
  CRect line(rect.left + 40, rect.top, std::max(rect.left + 41, rect.right - 10), rect.bottom);
  CLTypeItems::DrawSample(dc, line, m_pLTypes, lt);
}

void CLayerDlg2::OnGridDblClick(int col, int row) {
  if (col != COL_LTYPE || !m_pLayers || !m_pLTypes || row < 1 || row > kRows) return;
  CLayer* layer = m_pLayers->GetLayer(row - 1);
  if (!layer) return;
  CLtypeListDlg dlg;
  dlg.SetLTypeArray(m_pLTypes);
  // The inner max keeps the upper bound at 0 for an empty table, because std::clamp is undefined
  // when the upper bound is below the lower one.
  dlg.m_nLineType = std::clamp(layer->GetDependLinetypeId(), 0, std::max(0, m_pLTypes->GetSize() - 1));
  if (dlg.DoModal() != IDOK) return;
  layer->SetDependLinetypeId(dlg.m_nLineType);
  // The line type cell is owner-drawn from the layer itself, so a repaint is enough and no cell
  // text has to change.
  m_grid.Repaint();
  Changed();
}

void CLayerDlg2::OnGridBlockSelected(int, int row1, int, int row2) {
  m_nPrefix = CommonPrefix(row1, row2);
  if (IsCreated())
    for (int i = 0; i < 4; ++i) CheckDlgButton(IDC_PREFIX_S + UINT(i), i == m_nPrefix ? 1 : 0);
}

// ---- buttons

void CLayerDlg2::SetFlags(int col, const char* value) {
  int a, b;
  BlockRows(a, b, true);
  for (int r = a; r <= b; ++r) m_grid.SetText(col, r, value);
  StoreAllRows();
  Changed();
}

// Replaces only the first letter, and only in names that already have one of the four letters
// followed by a hyphen. With M chosen, "S-road" becomes "M-road", while "S1" and "X-a" stay. The
// new names stand in the grid until the rows are stored.
void CLayerDlg2::ApplyPrefix() {
  UpdateData(TRUE);
  if (m_nPrefix < 0 || m_nPrefix > 3) return;
  int a, b;
  BlockRows(a, b, false);
  for (int r = a; r <= b; ++r) {
    CString name = m_grid.GetText(COL_NAME, r);
    const std::string_view v = name.view();
    if (v.size() < 2 || v[1] != '-' || PrefixIndex(name) < 0) continue;
    std::string renamed(v);
    renamed[0] = kPrefixLetters[m_nPrefix];
    m_grid.SetText(COL_NAME, r, CString(renamed));
  }
}

// Moves a block of layers by one place by carrying its neighbour across to the other side. Moving
// rows 3 to 5 up takes layer index 1 to 4, and indexes 2 to 4 become 1 to 3. The active layer and
// the strokes' layer numbers have to follow the same mapping, or strokes would end up on another
// layer.
void CLayerDlg2::MoveLayers(bool up) {
  if (!m_pLayers) return;
  // Typed text has to reach the layers first, because they move in the table and RefreshGrid then
  // rewrites the grid from it.
  StoreAllRows();
  int c1, c2, a, b;
  if (!m_grid.GetSelectedBlock(c1, a, c2, b)) a = b = m_grid.GetCurrentRow();
  a = std::max(a, 1);
  b = std::min(b, kRows);
  if (a > b) return;
  if (up && a == 1) return;
  if (!up && b == kRows) {
    MessageBox("No Action", CString(), MB_OK);
    return;
  }
  // Layer indexes (0-based) of the block: a - 1 .. b - 1; the layer that
  // changes places with it: a - 2 (up) or b (down).
  const int first = a - 1, last = b - 1;
  const int other = up ? a - 2 : b;
  const int otherTo = up ? last : first;
  const int shift = up ? -1 : 1;
  // Maps an old layer index to its new one. It may be applied only once per stroke: in the example
  // above 2 becomes 1, and a second pass would turn that into 4.
  auto renumber = [&](int layer) {
    if (layer >= first && layer <= last) return layer + shift;
    if (layer == other) return otherTo;
    return layer;
  };
  const int oldActive = m_pLayers->GetActive();
  CLayerActivation* layers = m_pLayers;
  layers->MovePos(other, otherTo);
  if (m_nActive >= first && m_nActive <= last) {
    if ((up && m_nActive > 0) || (!up && m_nActive < kRows - 1)) m_nActive += shift;
  } else if (m_nActive == other) {
    m_nActive = otherTo;
  }
  layers->SetActive(m_nActive);
  if (m_pStore) {
    // The strokes of the moved layers change in one operation (a layer may
    // hold most of a large drawing).
    std::vector<CStroke*> changed;
    for (CStroke* s : m_pStore->GetStrokeList()->Items())
      if (s && renumber(s->GetProperty(PROP_LAYER)) != s->GetProperty(PROP_LAYER)) changed.push_back(s);
    m_pStore->BeginChanges(changed);
    for (CStroke* s : changed) s->SetProperty(PROP_LAYER, renumber(s->GetProperty(PROP_LAYER)));
    m_pStore->EndChanges(changed);
    // The table's move with the strokes' in one undo step (the drawing is modified).
    const int newActive = m_nActive;
    // The first function reverses the move and the second repeats it. They capture plain values
    // and the layer table's pointer rather than the dialog, so they can run after it has closed,
    // but the table has to live as long as the recorded step.
    m_pStore->RecordAction(
        [layers, other, otherTo, oldActive] {
          layers->MovePos(otherTo, other);
          layers->SetActive(oldActive);
        },
        [layers, other, otherTo, newActive] {
          layers->MovePos(other, otherTo);
          layers->SetActive(newActive);
        });
    m_pStore->CountOneUp();
  }
  RefreshGrid();
  // The selection moves with the block, so pressing the button again carries the same layers
  // further.
  if (up) m_grid.SelectBlock(0, a - 1, 15, b - 1);
  else m_grid.SelectBlock(0, a + 1, 15, b + 1);
  Changed();
}

bool CLayerDlg2::OnCommand(UINT id, Notify code) {
  if (code != Notify::Clicked) return false;
  switch (id) {
    case IDC_SHOW_ON: SetFlags(COL_VISIBLE, "1"); return true;
    case IDC_SHOW_OFF: SetFlags(COL_VISIBLE, "0"); return true;
    case IDC_EDIT_ON: SetFlags(COL_EDITABLE, "1"); return true;
    case IDC_EDIT_OFF: SetFlags(COL_EDITABLE, "0"); return true;
    // Only the enabling of the other box follows at once; the setting itself reaches the layers in
    // OnOK.
    case IDC_OLE_VISIBLE: EnableControl(IDC_OLE_EDITABLE, IsDlgButtonChecked(IDC_OLE_VISIBLE) != 0); return true;
    case IDC_PREFIX_S:
    case IDC_PREFIX_D:
    case IDC_PREFIX_C:
    case IDC_PREFIX_M: ApplyPrefix(); return true;
    case IDC_UP: MoveLayers(true); return true;
    case IDC_DOWN: MoveLayers(false); return true;
    default: return false;
  }
}

// The controls are read first, since the OLE members still hold earlier values until UpdateData.
// Storing the rows also picks up prefix changes that so far exist only in the grid.
void CLayerDlg2::OnOK() {
  UpdateData(TRUE);
  StoreAllRows();
  if (m_pLayers) {
    m_pLayers->SetOleVisible(m_bOleVisible);
    m_pLayers->SetOleEditable(m_bOleEditable);
    m_pLayers->SetOleTransparent(m_bOleTransparent);
    m_pLayers->SetActive(m_nActive);
  }
  Changed();
  EndDialog(IDOK);
}

// Nothing is rolled back: layer changes already written while the dialog was open remain, and only
// the OLE settings and unstored grid text are dropped.
void CLayerDlg2::OnCancel() { EndDialog(IDCANCEL); }
