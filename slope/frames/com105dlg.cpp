/*
 * Lets the user edit and register the frame lengths and anchor counts gathered from a drawing, and
 * manage the named sets that hold them. TakeSelection collects the strokes before the dialog
 * opens. On opening, ShowData moves a fresh pick into the current set, and RowsToGrid fills the
 * length grid from that set. Cell edits stay in the grids until Store copies them back, so
 * switching sets, registering and closing start with Store. The register buttons write into the
 * run's input of command 106. Com105Mode carries the outcome, because pick and close both end with
 * IDCANCEL.
 */
#include "slope/frames/com105dlg.h"

#include <algorithm>
#include <memory>
#include <string>

#include "framework/viewlink.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/numtext.h"
#include "interfaces/win/prompter.h"
#include "interfaces/win/textclipboard.h"
#include "slope/area/areatext.h"
#include "slope/frames/com101.h"
#include "slope/frames/com103.h"
#include "slope/frames/com103dlg.h"
#include "slope/frames/com105data.h"
#include "slope/frames/wakusuuryou.h"
#include "slope/frames/com106.h"
#include "slope/state/runstate.h"

ZOREK5_REGISTER_DIALOG(CCom105_Dlg2);
ZOREK5_REGISTER_DIALOG(CCom105Dlg2Name);

namespace {

// The mark is also the state of the cell: Recount, Store and the click handlers compare the cell
// text with kOn, so a cell holding a different text counts as left out.
const char* const kOn = "●";
const char* const kOff = "-";
const char* const kHint =
    "← [図面から数量を取得] ボタンをクリックして\n　　引出し寸法、またはアンカー点を選択してください。";
// The position in this array is the nKind value, 0 to 3. The ids are not consecutive (1133, 1134,
// 1135, 1139), so button and kind are matched through the array, not by subtraction.
constexpr UINT kRegIds[4] = {CCom105_Dlg2::IDC_REG_HORIZONTAL, CCom105_Dlg2::IDC_REG_VERTICAL,
                             CCom105_Dlg2::IDC_REG_ALL, CCom105_Dlg2::IDC_REG_NONE};

// Kept in the run state, where the static TotalText can reach it. TakeSelection sets it from the
// collection; Recount only ever raises it.
int& MaxDecimals() { return SlopeRun().frames.com105MaxDecimals; }

CString Trimmed(CString s) {
  s.Trim();
  return s;
}

}  // namespace

// Made on the first call. The run state holds the shared pointer, so callers use the reference and
// must not delete the object.
CCom105_Dlg2& Com105Dialog() {
  auto& dlg = SlopeRun().frames.quantityDialog;
  if (!dlg) dlg = std::make_shared<CCom105_Dlg2>();
  return *dlg;
}

int& Com105AddTable() { return SlopeRun().frames.com105AddTable; }

// ---------------------------------------------------------------- dialog 214

DialogTemplate CCom105Dlg2Name::Template() const {
  return DialogTemplate("名称変更", 186, 54)
      .Static("名称", 7, 10, 24, 8)
      .Edit(IDC_NAME, 34, 8, 145, 14)
      .DefButton(IDOK, "OK", 72, 33, 50, 14)
      .Button(IDCANCEL, "キャンセル", 129, 33, 50, 14);
}

void CCom105Dlg2Name::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_NAME, m_name); }

// ---------------------------------------------------------------- dialog 155

CCom105_Dlg2::CCom105_Dlg2() : CDialog(IDD) {
  // The handlers capture this, which is sound because the event objects are members and end with
  // the dialog.
  m_lengthEvents.click = [this](int c, int r) { OnLengthClick(c, r); };
  m_lengthEvents.change = [this](int c, int r) { OnLengthChange(c, r); };
  // No change handler is set for the counts: GridEvents skips an empty function, and typed counts
  // are first read in Store.
  m_countEvents.click = [this](int c, int r) { OnCountClick(c, r); };
}

// Only the dialog's own table is deleted; m_pTable may point to the document's, which the document
// frees.
CCom105_Dlg2::~CCom105_Dlg2() { delete m_pOwnTable; }

CGridCtrl* CCom105_Dlg2::GridControl(UINT id) {
  if (id == IDC_LENGTHS) return &m_lengths;
  if (id == IDC_COUNTS) return &m_counts;
  return nullptr;
}

DialogTemplate CCom105_Dlg2::Template() const {
  // IDC_REG_NONE and IDC_ADD_TABLE are hidden but must exist, because CheckRegist, OnInitDialog
  // and Store set or read their state.
  return DialogTemplate("ﾌﾚｰﾑの数量集計", 400, 262)
      .Static("集計表の選択", 7, 9, 50, 8)
      .ComboList(IDC_SETS, 60, 7, 130, 100)
      .Button(IDC_NEW_SET, "新規の集計表", 196, 6, 60, 14)
      .Button(IDC_RENAME, "名称変更", 260, 6, 50, 14)
      .Button(IDC_DELETE, "集計表削除", 314, 6, 50, 14)
      .Button(IDC_CLEAR_ALL, "全てクリア", 314, 23, 50, 14)
      .Button(IDC_PICK, "図面から\n数量を取得", 7, 27, 60, 24)
      .Label(IDC_MESSAGE, "", 72, 27, 236, 32)
      .Group("枠長の集計", 7, 62, 235, 193)
      .Label(IDC_TOTAL, "合計  n ヶ所 , 長さ xx.xx m", 14, 74, 220, 8)
      .Grid(IDC_LENGTHS, 14, 86, 220, 100)
      .Check(IDC_USE_KAKKO, "(長さ) あり", 14, 191, 60, 10)
      .Button(IDC_TO_KAKKO, "長さ→(長さ)　コピー", 78, 189, 78, 14)
      .Button(IDC_ROUNDING, "設定", 160, 189, 30, 14)
      .Button(IDC_TO_CLIPBOARD, "クリップボード へコピー", 14, 206, 90, 14)
      .Radio(IDC_REG_HORIZONTAL, "横枠長の合計として登録", 110, 206, 100, 10, CS_GROUP)
      .Radio(IDC_REG_VERTICAL, "縦枠長の合計として登録", 110, 217, 100, 10)
      .Radio(IDC_REG_ALL, "総枠長として登録", 110, 228, 100, 10)
      .Radio(IDC_REG_NONE, "登録しない", 110, 239, 60, 10, CS_HIDDEN)
      .Button(IDC_REG_LENGTH, "枠長合計を登録", 14, 236, 80, 14)
      .Group("格子点とアンカーの個数", 248, 62, 145, 92)
      .Grid(IDC_COUNTS, 255, 74, 131, 52)
      .Button(IDC_REG_COUNTS, "アンカー個数を登録", 255, 132, 80, 14)
      .Check(IDC_ADD_TABLE, "図面に表を追加する", 248, 176, 100, 10, CS_HIDDEN)
      .DefButton(IDOK, "CADへ\n一覧表追加", 248, 226, 70, 28)
      .Button(IDC_CLOSE, "閉じる", 323, 226, 70, 28);
}

void CCom105_Dlg2::SetupGrids() {
  m_lengths.SetEvents(&m_lengthEvents);
  m_counts.SetEvents(&m_countEvents);
  m_lengths.SetMaxCols(COL_USE);
  const char* const titles[4] = {"番号文字", "長さ", "( 長さ ）", "登録"};
  for (int c = 1; c <= 4; ++c) m_lengths.SetText(c, 0, CString(titles[c - 1]));
  // Read-only to typing; the mark is toggled by OnLengthClick, which also renews the total.
  m_lengths.SetColKind(COL_USE, CGridCtrl::CELL_READONLY);
  m_lengths.SetColWidth(0, 5);
  m_lengths.SetColWidth(COL_LABEL, 8);
  m_lengths.SetColWidth(COL_LENGTH, 10);
  m_lengths.SetColWidth(COL_KAKKO, 10);
  m_lengths.SetColWidth(COL_USE, 5);
  m_counts.SetMaxCols(2);
  m_counts.SetMaxRows(3);
  m_counts.SetText(1, 0, CString("数量"));
  m_counts.SetText(2, 0, CString("登録"));
  const char* const rows[3] = {"格子点数", "主アンカー個数", "補助アンカー個数"};
  for (int r = 1; r <= 3; ++r) m_counts.SetText(0, r, CString(rows[r - 1]));
  m_counts.SetColKind(2, CGridCtrl::CELL_READONLY);
  m_counts.SetColWidth(0, 14);
  m_counts.SetColWidth(1, 7);
  m_counts.SetColWidth(2, 5);
}

// Although const, this may change the table: an empty list gets a set, and an index that names no
// set falls back to 0. The result is null when there is no table. The table owns the set, so do
// not keep the pointer across RemoveData or Init.
CCom105data* CCom105_Dlg2::CurrentSet() const {
  if (!m_pTable) return nullptr;
  if (m_pTable->GetDataCount() == 0) m_pTable->PrepareOneData();
  if (!m_pTable->GetData(m_pTable->nCurSel)) m_pTable->SetCurrentSel(0);
  return m_pTable->GetData(m_pTable->nCurSel);
}

void CCom105_Dlg2::TellModified() {
  IVuxView* view = FindActiveView();
  CObjManage* store = view ? view->GetObjManage() : nullptr;
  // Changes to the dialog's own table are not part of a drawing, so they must not mark the
  // document as modified.
  if (store && m_pTable != m_pOwnTable) store->TellModified();
}

// Replaces the whole previous collection. With a null selection the default CFrameCollection is
// copied, so no count of an earlier pick survives.
void CCom105_Dlg2::TakeSelection(const CMyObList* selection) {
  IVuxView* view = FindActiveView();
  if (view)
    if (CCom105table* t = view->GetQuantityTable()) m_pTable = t;
  m_aLeader.clear();
  const double scale = view ? double(view->GetDrawingValue(DV_SCALE)) : 1.0;
  frameqty::CFrameCollection c;
  if (selection) c = frameqty::CollectFrames(*selection, scale, CCom101::Settings().anchorDiameter);
  m_nCircle = c.nCircle;
  m_nGridPoint = c.nGridPoint;
  m_nMainAnc = c.nMainAnc;
  m_nSubAnc = c.nSubAnc;
  m_nLeader = c.nLeader;
  m_nRows = c.nRows;
  // The pointers refer to strokes the dialog does not own, so ReleaseTake has to be called before
  // those strokes are freed.
  m_aLeader = std::move(c.aLeader);
  m_dLengthSum = c.dLengthSum;
  m_dKakkoSum = c.dKakkoSum;
  m_nRegist = c.nRegist;
  MaxDecimals() = c.nMaxDecimals;
}

CString CCom105_Dlg2::TotalText(int count, double sum) {
  // A negative precision in "%.*f" is treated as if it were absent, which would print six
  // decimals; the lower bound of 0 prevents that. With d = 2 a sum of 15.5 reads "15.50".
  const int d = std::max(0, MaxDecimals());
  return CString::Formatted("合計 %ldヶ所 , 長さ %.*f m", long(count), d, sum);
}

BOOL CCom105_Dlg2::OnInitDialog() {
  IVuxView* view = FindActiveView();
  CCom105table* doc = view ? view->GetQuantityTable() : nullptr;
  if (doc) {
    m_pTable = doc;
  } else {
    // No drawing answers: the sets live in the dialog for this run only.
    if (!m_pOwnTable) m_pOwnTable = new CCom105table;
    m_pTable = m_pOwnTable;
  }
  // Adds a set only when the list is empty, so a drawing that already has sets keeps them as they
  // are.
  m_pTable->PrepareOneData();
  SetupGrids();
  ShowData();
  ShowMessage();
  // The rounding values are fetched again at each opening and edited as members; Store writes them
  // back to the settings.
  const CCom103Settings& s = CCom103::Settings();
  m_nKeta1 = s.nKETA1;
  m_nKeta2 = s.nKETA2;
  m_nMarume1 = s.nMARUME1;
  m_nMarume2 = s.nMARUME2;
  m_bAddTable = Com105AddTable();
  CheckDlgButton(IDC_ADD_TABLE, m_bAddTable ? 1 : 0);
  CheckDlgButton(IDC_USE_KAKKO, m_bUseKakko ? 1 : 0);
  SelectRows();
  return CDialog::OnInitDialog();
}

// Clears all four buttons before checking one. An index outside 0 to 3, such as the -1 used for
// "no kind", leaves them all unchecked.
void CCom105_Dlg2::CheckRegist(int index) {
  for (UINT id : kRegIds) CheckDlgButton(id, 0);
  if (index >= 0 && index <= 3) CheckDlgButton(kRegIds[index], 1);
}

// Brings collection, set and controls into step. In pick mode data flows from the collection into
// the set; in the other modes the set is only read.
void CCom105_Dlg2::ShowData() {
  CCom105data* set = CurrentSet();
  int* flags[3] = {&m_bRegGrid, &m_bRegMain, &m_bRegSub};
  const int counts[3] = {m_nGridPoint, m_nMainAnc, m_nSubAnc};
  // A count is marked for registration when it is larger than the number of length rows. With 4
  // rows, 12 grid points and 4 main anchors, the grid points get "●" and the main anchors "-".
  // This must run before m_nRows is replaced by the size of the set below.
  for (int i = 0; i < 3; ++i) {
    *flags[i] = counts[i] > m_nRows && counts[i] != 0 ? 1 : 0;
    m_counts.WriteCellText(1, i + 1, CString::Formatted("%ld", long(counts[i])));
    m_counts.WriteCellText(2, i + 1, *flags[i] ? kOn : kOff);
  }
  // Zero rows means nothing was collected, or a caller set m_nRows to 0 to ask for the stored
  // figures; row count and sums then come from the set.
  if (m_nRows == 0 && set) {
    m_nRows = int(set->GetLenSize());
    m_dLengthSum = set->GetTotalLength(0);
    m_dKakkoSum = set->GetTotalLength(1);
  }
  CString total;
  if (m_nRows == 0) m_nRegist = 3;
  else total = TotalText(m_nRows, m_dLengthSum);
  // More grid points than lengths turns the length registration off (3), even when some lengths
  // were found.
  if (m_nGridPoint > m_nRows) m_nRegist = 3;
  CheckRegist(m_nRegist);
  SetDlgItemText(IDC_TOTAL, total);
  m_bUseKakko = 0;
  // A pick replaces the rows of the current set instead of adding to them. One leader gives one
  // row, in the same order, and OnLengthChange relies on that to find the leader of a row.
  if (Com105Mode() == COM105_PICK && set) {
    set->aLength.clear();
    m_nRows = int(m_aLeader.size());
    for (CPulloutBalloon* b : m_aLeader) {
      Com105length row;
      frameqty::SplitLeaderText(b, row.cLength, row.cKakko);
      row.cLabel = Trimmed(b->GetText2()->GetString());
      row.bUse = 1;
      row.cEntName = b->GetEntName();
      if (!row.cKakko.IsEmpty()) m_bUseKakko = 1;
      set->aLength.push_back(row);
    }
    // A collection without a kind (3) leaves the earlier kind of the set in place, and RowsToGrid
    // then checks the button from the set.
    if (m_nRegist != 3) set->nKind = m_nRegist;
    set->nGridPoint = m_nGridPoint;
    set->nMainAnc = m_nMainAnc;
    set->nSubAnc = m_nSubAnc;
    TellModified();
  } else if (set) {
    m_bUseKakko = set->IsUseKakko();
  }
  // Has to follow the block above, since it draws from the set and not from the collection.
  RowsToGrid();
  m_lengths.SetText(0, 0, CString("No."));
  m_counts.SetText(0, 0, CString("項目名"));
  ShowKakkoColumn();
  CheckDlgButton(IDC_USE_KAKKO, m_bUseKakko ? 1 : 0);
}

// Hides the column only; the bracketed texts stay in the cells and Store still saves them.
void CCom105_Dlg2::ShowKakkoColumn() {
  m_lengths.SetColHidden(COL_KAKKO, m_bUseKakko == 0);
  EnableControl(IDC_TO_KAKKO, m_bUseKakko == 1);
}

// Redraws the set list, the rows and the kind from the current set. Cell edits not yet passed to
// Store are lost here.
void CCom105_Dlg2::RowsToGrid() {
  RefreshList();
  CCom105data* set = CurrentSet();
  const int n = set ? int(set->GetLenSize()) : 0;
  m_lengths.SetMaxRows(n);
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= COL_USE; ++c) m_lengths.SetText(c, r, CString());
  for (int r = 1; r <= n; ++r) {
    const Com105length& row = set->aLength[size_t(r - 1)];
    m_lengths.SetText(0, r, CString::Formatted("%d", r));
    m_lengths.WriteCellText(COL_LABEL, r, row.cLabel);
    m_lengths.WriteCellText(COL_LENGTH, r, row.cLength);
    m_lengths.WriteCellText(COL_KAKKO, r, row.cKakko);
    // A flag other than 0 or 1 shows as a blank cell, which the next Store turns into 0.
    m_lengths.WriteCellText(COL_USE, r, row.bUse == 1 ? kOn : (row.bUse == 0 ? kOff : ""));
  }
  CheckRegist(set ? set->nKind : -1);
}

// The list box entries follow the order of the table, so a list position can be used directly as a
// set index.
void CCom105_Dlg2::RefreshList() {
  ResetContent(IDC_SETS);
  if (!m_pTable) return;
  for (int i = 0; i < m_pTable->GetDataCount(); ++i) AddString(IDC_SETS, m_pTable->GetData(i)->cName);
  SetCurSel(IDC_SETS, m_pTable->nCurSel);
}

void CCom105_Dlg2::ShowMessage() {
  CString text;
  if (m_nCircle > 0) text += CString::Formatted("%d 個の円が選択されました。\n", m_nCircle);
  // Circles that are neither grid points nor anchors: 20 circles with 12 grid points and 4 main
  // anchors leave 4 to report.
  const int others = m_nCircle - (m_nGridPoint + m_nMainAnc + m_nSubAnc);
  if (others != 0) text += CString::Formatted("格子点およびアンカー以外の円が%d個含まれています。\n", others);
  if (m_nLeader > 0) {
    text += CString::Formatted("%d 個の引出し寸法が選択されました。\n", m_nLeader);
    // Leaders whose text gave no length: 10 leaders with 8 rows report 2.
    if (m_nLeader - m_nRows != 0)
      text += CString::Formatted("数値として認識されない%d個の文字を含んでいます。\n", m_nLeader - m_nRows);
  }
  if (text.IsEmpty()) text = kHint;
  SetDlgItemText(IDC_MESSAGE, text);
}

// Selects in the drawing the strokes the rows came from, then makes the counters describe the
// stored set instead of the last pick.
void CCom105_Dlg2::SelectRows() {
  CCom105data* set = CurrentSet();
  if (!set) return;
  IVuxView* view = FindActiveView();
  if (CObjManage* store = view ? view->GetObjManage() : nullptr) {
    std::vector<CString> names;
    for (const Com105length& row : set->aLength)
      if (!row.cEntName.IsEmpty()) names.push_back(row.cEntName);
    // The old selection is cleared even when no row has an entity name, so nothing of another set
    // stays selected.
    store->ResetSnapAll(1);
    if (!names.empty()) store->SetSnapFromName(names);
  }
  // Leaders are set equal to rows, and circles to the sum of the three counts, so ShowMessage
  // finds no difference to report.
  m_nRows = m_nLeader = int(set->GetLenSize());
  m_nGridPoint = set->nGridPoint;
  m_nMainAnc = set->nMainAnc;
  m_nSubAnc = set->nSubAnc;
  m_nCircle = m_nGridPoint + m_nMainAnc + m_nSubAnc;
  if (view) view->Invalidate();
  ShowMessage();
}

// Renews the total and both sums from the cells, not from the set, so edits count before they are
// stored. Only rows marked "●" take part: 12.5 and 3.125 marked and 4.0 unmarked give 2 places and
// 15.625.
void CCom105_Dlg2::Recount() {
  const int n = m_lengths.GetMaxRows();
  int count = 0;
  double sum = 0.0, kakko = 0.0;
  for (int r = 1; r <= n; ++r) {
    if (m_lengths.ReadCellText(COL_USE, r) != kOn) continue;
    const CString number = frameqty::ExtractNumber(m_lengths.ReadCellText(COL_LENGTH, r));
    // The total shows as many decimals as the most precise length counted so far; unmarking that
    // row does not lower the number again.
    MaxDecimals() = std::max(MaxDecimals(), frameqty::CountDecimals(number));
    sum += numtext::Atof(number.view());
    kakko += numtext::Atof(frameqty::ExtractNumber(m_lengths.ReadCellText(COL_KAKKO, r)).view());
    ++count;
  }
  SetDlgItemText(IDC_TOTAL, count > 0 ? TotalText(count, sum) : CString());
  m_dLengthSum = sum;
  m_dKakkoSum = kakko;
}

namespace {

// Compares what Store can change, plus the entity names. The set name is left out, because
// renaming reports its own change.
bool SameRows(const CCom105data& a, const CCom105data& b) {
  if (a.aLength.size() != b.aLength.size() || a.nKind != b.nKind || a.nGridPoint != b.nGridPoint ||
      a.nMainAnc != b.nMainAnc || a.nSubAnc != b.nSubAnc)
    return false;
  for (size_t i = 0; i < a.aLength.size(); ++i) {
    const Com105length &x = a.aLength[i], &y = b.aLength[i];
    if (x.cLabel != y.cLabel || x.cLength != y.cLength || x.cKakko != y.cKakko || x.bUse != y.bUse ||
        x.cEntName != y.cEntName)
      return false;
  }
  return true;
}

}  // namespace

// Copies the cells, the kind, the rounding values and the counts back to the set, the settings and
// the members. It works on the current set, so it must run before the current index changes.
void CCom105_Dlg2::Store() {
  CCom105data* set = CurrentSet();
  if (!set) return;
  // A copy from before the changes, so that storing unchanged data does not mark the drawing as
  // modified.
  const CCom105data before = *set;
  // The smaller of the two row counts keeps both indexes in range. Rows are matched by position,
  // and cEntName is left untouched because no column shows it.
  const int n = std::min(int(set->GetLenSize()), m_lengths.GetMaxRows());
  for (int i = 0; i < n; ++i) {
    Com105length& row = set->aLength[size_t(i)];
    row.cLabel = Trimmed(m_lengths.GetText(COL_LABEL, i + 1));
    row.cLength = Trimmed(m_lengths.GetText(COL_LENGTH, i + 1));
    row.cKakko = Trimmed(m_lengths.GetText(COL_KAKKO, i + 1));
    row.bUse = m_lengths.ReadCellText(COL_USE, i + 1) == kOn ? 1 : 0;
  }
  // The id range also spans other controls, so the result is looked up in kRegIds. When no button
  // is checked, kind stays -1.
  const UINT checked = GetCheckedRadioButton(IDC_REG_HORIZONTAL, IDC_REG_NONE);
  int kind = -1;
  for (int i = 0; i < 4; ++i)
    if (kRegIds[i] == checked) kind = i;
  set->nKind = kind;
  CCom103Settings& s = CCom103::Settings();
  s.nKETA1 = m_nKeta1;
  s.nKETA2 = m_nKeta2;
  s.nMARUME1 = m_nMarume1;
  s.nMARUME2 = m_nMarume2;
  m_nGridPoint = numtext::Atoi(m_counts.ReadCellText(1, 1).view());
  m_nMainAnc = numtext::Atoi(m_counts.ReadCellText(1, 2).view());
  m_nSubAnc = numtext::Atoi(m_counts.ReadCellText(1, 3).view());
  // The counts go with the set, so that they come back with it.
  set->nGridPoint = m_nGridPoint;
  set->nMainAnc = m_nMainAnc;
  set->nSubAnc = m_nSubAnc;
  m_bUseKakko = IsDlgButtonChecked(IDC_USE_KAKKO) == 1 ? 1 : 0;
  m_bAddTable = IsDlgButtonChecked(IDC_ADD_TABLE) == 1 ? 1 : 0;
  if (!SameRows(before, *set)) TellModified();
}

// Reads the stored kind; a button just clicked shows up here only after Store.
int CCom105_Dlg2::GetFrameKind() const {
  const CCom105data* set = CurrentSet();
  return set ? set->nKind : -1;
}

// The decimals come from the settings and not from the members, so Store must have run for a
// change in the rounding dialog to show. The set pointer remains the table's property.
CFrameTableSource CCom105_Dlg2::TableSource() const {
  CFrameTableSource src;
  src.set = CurrentSet();
  src.bUseKakko = m_bUseKakko;
  src.bAddTable = m_bAddTable;
  src.dLengthSum = m_dLengthSum;
  src.dKakkoSum = m_dKakkoSum;
  src.nKeta1 = CCom103::BoundedDecimals(CCom103::Settings().nKETA1);
  src.nKeta2 = CCom103::BoundedDecimals(CCom103::Settings().nKETA2);
  return src;
}

void CCom105_Dlg2::OnRegistClicked() {
  const UINT checked = GetCheckedRadioButton(IDC_REG_HORIZONTAL, IDC_REG_NONE);
  for (int i = 0; i < 4; ++i)
    if (kRegIds[i] == checked) m_nRegist = i;
  // Only the displayed total is emptied; m_dLengthSum keeps its last value.
  if (m_nRegist == 3) {
    SetDlgItemText(IDC_TOTAL, CString());
    return;
  }
  EnableControl(IDC_LENGTHS, true);
  Recount();
  m_lengths.ClearActiveCell();
  // At least one row is passed, so the block stays valid when the grid is empty.
  m_lengths.SetForeColorBlock(1, 1, COL_USE, std::max(1, m_lengths.GetMaxRows()), 0);
}

// Store runs first so that GetFrameKind sees the checked button. The sum is the one left by the
// last ShowData or Recount. The target is run-wide, and command 106 hands it to its own dialog
// when it starts.
void CCom105_Dlg2::RegisterLength() {
  Store();
  WAKU_INPUTDATA& in = CCom106::m_inputData();
  switch (GetFrameKind()) {
    case 0:
      in.dLb = m_dLengthSum;
      in.bSeparate = 1;
      break;
    case 1:
      in.dLa = m_dLengthSum;
      in.bSeparate = 1;
      break;
    // Takes kind 2 and also 3 and -1, so the sum goes to dLo unless it is registered as horizontal
    // or vertical.
    default:
      in.dLo = m_dLengthSum;
      in.bSeparate = 0;
      break;
  }
}

// Store rereads the counts from the cells, so typed corrections are registered. A count marked "-"
// leaves the earlier input value alone.
void CCom105_Dlg2::RegisterCounts() {
  Store();
  WAKU_INPUTDATA& in = CCom106::m_inputData();
  if (m_bRegGrid == 1) in.nN = m_nGridPoint;
  if (m_bRegMain == 1) in.nNa = m_nMainAnc;
  if (m_bRegSub == 1) in.nNb = m_nSubAnc;
}

bool CCom105_Dlg2::OnCommand(UINT id, Notify code) {
  switch (id) {
    case IDC_SETS:
      if (code != Notify::SelChange) return false;
      // Saves the cells into the old set while it is still the current one.
      Store();
      m_pTable->SetCurrentSel(GetCurSel(IDC_SETS));
      m_nRows = 0;
      // Without idle mode, ShowData would write the picked leaders over the set just chosen.
      Com105Mode() = COM105_IDLE;
      m_nRegist = GetFrameKind();
      ShowData();
      SelectRows();
      return true;
    case IDC_NEW_SET:
      Store();
      // AddData returns the new count, so the index is one less: with two sets it returns 3 and
      // index 2 becomes current.
      m_pTable->SetCurrentSel(m_pTable->AddData() - 1);
      m_nRows = 0;
      Com105Mode() = COM105_IDLE;
      ShowData();
      SelectRows();
      TellModified();
      return true;
    case IDC_RENAME: {
      CCom105data* set = CurrentSet();
      CCom105Dlg2Name dlg;
      dlg.m_name = set->cName;
      if (dlg.DoModal() == IDOK) {
        set->cName = dlg.m_name;
        RefreshList();
        // Needed here because SameRows does not compare names, so a later Store would not notice
        // the renaming.
        TellModified();
      }
      return true;
    }
    case IDC_DELETE: {
      CCom105data* set = CurrentSet();
      const CString text = CString::Formatted("「%s」を削除します。\nよろしいですか？", set->cName.c_str());
      if (MessageBox(text, "削除", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) return true;
      const int cur = m_pTable->nCurSel;
      m_pTable->RemoveData(unsigned(cur));
      if (m_pTable->GetDataCount() == 0) {
        m_pTable->PrepareOneData();
        m_pTable->nCurSel = 0;
      } else {
        // The set before the deleted one becomes current: deleting index 2 selects 1, and deleting
        // index 0 selects the set that moved up into its place.
        m_pTable->nCurSel = cur > 0 ? cur - 1 : 0;
      }
      RowsToGrid();
      SelectRows();
      TellModified();
      return true;
    }
    case IDC_CLEAR_ALL:
      if (MessageBox("全ての表のデータを削除します。\nよろしいですか？", "全てクリア",
                     MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return true;
      m_pTable->Init();
      RefreshList();
      // Runs before ShowData so that the counters come from the set left by Init and not from the
      // old data.
      SelectRows();
      Com105Mode() = COM105_IDLE;
      m_aLeader.clear();
      ShowData();
      RowsToGrid();
      TellModified();
      return true;
    case IDC_PICK:
      if (IVuxView* view = FindActiveView())
        if (CObjManage* store = view->GetObjManage()) store->ResetSnapAll(1);
      // The mode has to be set before the dialog ends; at the next opening it makes ShowData take
      // over the collected leaders.
      Com105Mode() = COM105_PICK;
      EndDialog(IDCANCEL);
      return true;
    case IDC_CLOSE:
      OnCancel();
      return true;
    case IDC_REG_HORIZONTAL:
    case IDC_REG_VERTICAL:
    case IDC_REG_ALL:
    case IDC_REG_NONE:
      OnRegistClicked();
      return true;
    case IDC_USE_KAKKO:
      m_bUseKakko = IsDlgButtonChecked(IDC_USE_KAKKO) == 1 ? 1 : 0;
      ShowKakkoColumn();
      return true;
    case IDC_TO_KAKKO: {
      const int k2 = CCom103::BoundedDecimals(m_nKeta2);
      for (int r = 1; r <= m_lengths.GetMaxRows(); ++r) {
        // Each row is converted, marked or not, and an existing bracketed text is overwritten. The
        // set receives the result at the next Store.
        const double v = numtext::Atof(m_lengths.ReadCellText(COL_LENGTH, r).view());
        m_lengths.WriteCellText(COL_KAKKO, r, "(" + MarumeToStr(v, k2, k2, m_nMarume2, 0) + ")");
      }
      Recount();
      return true;
    }
    case IDC_ROUNDING: {
      CCom103_Dlg2 dlg;
      IVuxView* view = FindActiveView();
      dlg.m_pLTypeArray = view ? view->GetLTypeArray() : nullptr;
      CBalloonRounding& v = dlg.m_values;
      v.nKETA[0] = m_nKeta1;
      v.nKETA[1] = m_nKeta2;
      v.nMARUME[0] = m_nMarume1;
      v.nMARUME[1] = m_nMarume2;
      v.txtLT[0] = m_nTxtLT1;
      v.txtLT[1] = m_nTxtLT2;
      v.bSHOWKAKKO = m_bKakkoMark;
      // On cancel the members stay as they were. After OK the decimals and modes are still local
      // until Store writes them to the settings.
      if (dlg.DoModal() == IDOK) {
        m_nKeta1 = v.nKETA[0];
        m_nKeta2 = v.nKETA[1];
        m_nMarume1 = v.nMARUME[0];
        m_nMarume2 = v.nMARUME[1];
        m_nTxtLT1 = v.txtLT[0];
        m_nTxtLT2 = v.txtLT[1];
        m_bKakkoMark = v.bSHOWKAKKO;
      }
      return true;
    }
    case IDC_TO_CLIPBOARD: {
      // The block with its title row, tab-separated.
      m_lengths.SelectBlock(1, 0, COL_USE, m_lengths.GetMaxRows());
      CString text;
      // A tab goes before each title but the first. The bracket column is included even while it
      // is hidden.
      for (int c = 1; c <= COL_USE; ++c) text += (c > 1 ? "\t" : "") + m_lengths.GetText(c, 0);
      text += "\r\n";
      SetClipboardText(text + m_lengths.CopyText());
      return true;
    }
    case IDC_REG_LENGTH:
      RegisterLength();
      return true;
    case IDC_REG_COUNTS:
      RegisterCounts();
      return true;
    default:
      return false;
  }
}

void CCom105_Dlg2::OnOK() {
  Store();
  Com105AddTable() = m_bAddTable;
  Com105Mode() = COM105_PLACE;
  EndDialog(IDOK);
}

// Closing keeps the edits: it stores exactly as OK does and differs only in the mode and the
// return value.
void CCom105_Dlg2::OnCancel() {
  Store();
  Com105Mode() = COM105_CLOSE;
  EndDialog(IDCANCEL);
}

void CCom105_Dlg2::OnCountClick(int col, int row) {
  if (col != 2 || row < 1 || row > 3) return;
  int* flags[3] = {&m_bRegGrid, &m_bRegMain, &m_bRegSub};
  const bool on = m_counts.ReadCellText(2, row) != kOn;
  // Cell and flag change together, since RegisterCounts looks at the flag and not at the cell.
  m_counts.WriteCellText(2, row, on ? kOn : kOff);
  *flags[row - 1] = on ? 1 : 0;
}

void CCom105_Dlg2::OnLengthClick(int col, int row) {
  // With registration off (3) the marks are locked, because no total is being shown.
  if (col != COL_USE || row < 1 || row > m_lengths.GetMaxRows() || m_nRegist == 3) return;
  const bool on = m_lengths.ReadCellText(COL_USE, row) != kOn;
  m_lengths.WriteCellText(COL_USE, row, on ? kOn : kOff);
  Recount();
}

void CCom105_Dlg2::OnLengthChange(int col, int row) {
  if (col != COL_LENGTH || row < 1) return;
  const CString text = m_lengths.ReadCellText(col, row);
  // A text that gives no positive number, such as "abc", is replaced by the leader's own text. A
  // row without a leader at its index keeps what was typed.
  if (numtext::Atof(text.view()) <= 0.0 && size_t(row - 1) < m_aLeader.size())
    m_lengths.WriteCellText(col, row, Trimmed(m_aLeader[size_t(row - 1)]->GetText()->GetString()));
  Recount();
}
