/*
 * Shows the net's quantity table in an editable sheet and keeps sheet, fields and stored table in
 * step. The table and a copy of the tallied strokes outlive the dialog, so it can close for a new
 * selection and open again with its rows. OnInitDialog tallies a new selection if there is one,
 * and TableToSheet then shows the table. SheetToTable goes the other way and runs before a
 * recalculation, a selection request or acceptance, so that edits reach the table first. After
 * acceptance the command fetches the finished figure list through GetHyouList.
 */
#include "slope/area/com132dlg.h"

#include <memory>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/numtext.h"
#include "interfaces/win/prompter.h"
#include "interfaces/win/textclipboard.h"
#include "slope/area/com130dlg.h"
#include "slope/area/com130setting.h"
#include "slope/area/netsuuryou.h"
#include "slope/state/runstate.h"

ZOREK5_REGISTER_DIALOG(CCom132Dlg);

namespace {

constexpr COLORREF kBlack = 0x000000;
const char* const kAskRetally = "選択された図形を集計して、表を更新しますか？";

CString Field(const CString& name, int n) { return CCom130Setting::SeparatePartsName(name, n); }

CString Trimmed(CString s) {
  s.Trim();
  return s;
}

// Which kind of quantity a unit names: 0 a count, 2 an area, 1 anything else.
int KindOfUnit(const CString& unit) {
  static const char* const kCounts[] = {"", "個", "本", "箇所", "ヶ所", "個所", "カ所", "式"};
  static const char* const kAreas[] = {"㎡", "m2", "平米"};
  for (const char* u : kCounts)
    if (unit == u) return 0;
  for (const char* u : kAreas)
    if (unit == u) return 2;
  // Lengths and unknown units end here: "本" gives 0, "㎡" gives 2, and "m" or "kg" gives 1.
  return 1;
}

}  // namespace

// The run state owns this list; callers must not free it, and the pointer is good until the next
// ReplaceNetSuuryouList.
CMyObList* theNetSuuryouList() { return SlopeRun().nets.talliedStrokes.get(); }

void ReplaceNetSuuryouList(const CMyObList* strokes) {
  std::shared_ptr<CMyObList>& kept = SlopeRun().nets.talliedStrokes;
  // The old copy is released first, so the list passed in must not be the kept one. Passing null
  // just clears it.
  kept.reset();
  if (!strokes) return;
  // A copy is kept because the command frees its selection after the dialog closes, while a
  // recalculation may come later. The deleter clears the strokes before it deletes the list.
  kept = std::shared_ptr<CMyObList>(strokes->Copy(CDPoint(0.0, 0.0)), [](CMyObList* list) {
    if (!list) return;
    list->DeleteAll();
    delete list;
  });
}

// ---------------------------------------------------------------- dialog 195

CCom132Dlg::CCom132Dlg() : CDialog(IDD) { m_events.dlg = this; }

DialogTemplate CCom132Dlg::Template() const {
  return DialogTemplate{"防護網数量集計", 330, 282}
      .Button(IDC_SELECT, "図形を選択して集計", 7, 7, 90, 14)
      .Button(IDC_RECALC, "再計算", 101, 7, 50, 14)
      .Custom(IDC_NOTES, 200, 4, 123, 24)
      .Grid(IDC_SHEET, 7, 32, 316, 150)
      .Group("ロープ端部折り返し長", 7, 188, 150, 42)
      .Check(IDC_USE_FOLDBACK, "折り返し長を考慮する", 14, 200, 110, 10)
      .Static("1本あたり片側", 14, 215, 55, 8)
      .Edit(IDC_FOLDBACK, 72, 213, 40, 12)
      .Static("m", 116, 215, 10, 8)
      .Group("グリップ　１箇所当り個数", 163, 188, 160, 42)
      .Static("主・吊", 170, 200, 30, 8)
      .Edit(IDC_GRIPS_MAIN, 204, 198, 30, 12)
      .Static("個", 238, 200, 10, 8)
      .Static("補助", 170, 215, 30, 8)
      .Edit(IDC_GRIPS_SUB, 204, 213, 30, 12)
      .Static("個", 238, 215, 10, 8)
      .Group("金網", 7, 234, 150, 42)
      .Static("重ねしろ", 14, 246, 55, 8)
      .Edit(IDC_OVERLAP, 72, 244, 40, 12)
      .Static("m", 116, 246, 10, 8)
      .Static("上部折り返し長", 14, 261, 55, 8)
      .Edit(IDC_TOP_FOLDBACK, 72, 259, 40, 12)
      .Static("m", 116, 261, 10, 8)
      .Button(IDC_COPY, "クリップボードへコピー", 163, 238, 100, 14)
      .Button(IDC_PASTE, "クリップボードから貼り付け", 163, 258, 100, 14)
      .DefButton(IDOK, "図面に追加", 268, 238, 55, 14)
      .Button(IDCANCEL, "閉じる", 268, 258, 55, 14);
}

void CCom132Dlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_USE_FOLDBACK, m_useFoldBack);
  DDX_Text(pDX, IDC_FOLDBACK, m_ropeFoldBack);
  DDX_Text(pDX, IDC_OVERLAP, m_overlap);
  DDX_Text(pDX, IDC_TOP_FOLDBACK, m_topFoldBack);
  DDX_Text(pDX, IDC_GRIPS_MAIN, m_gripsMain);
  DDX_Text(pDX, IDC_GRIPS_SUB, m_gripsSub);
}

void CCom132Dlg::Notes::DrawItem(CDC& dc, const CRect& rect, int, UINT) {
  // The old colour, mode and alignment are kept and put back at the end, so later drawing on this
  // DC is not affected.
  const COLORREF oldColor = dc.SetTextColor(kNoteColor);
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const UINT oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
  const CString first = "※金網数量は参考値です";
  // The second line is placed by the measured height of the first plus a gap of 4, so it follows
  // the font.
  const int line = dc.GetTextExtent(first).cy + 4;
  dc.TextOut(rect.left + 2, rect.top + 2, first);
  dc.TextOut(rect.left + 2, rect.top + 2 + line, CString("　必ず確認してください"));
  dc.SetTextAlign(oldAlign);
  dc.SetBkMode(oldMode);
  dc.SetTextColor(oldColor);
}

void CCom132Dlg::SetupSheet() {
  CSpreadSheet6* ss = &m_sheet;
  ss->SetEvents(&m_events);
  ss->SetMaxCols(kCols);
  ss->SetMaxRows(kRows);
  // The first width is for column 0, the row headings; the data columns start at 1.
  const double widths[kCols + 1] = {3.0, 15.0, 15.0, 7.0, 5.0, 24.0};
  for (int c = 0; c <= kCols; ++c) ss->SetColWidth(c, widths[c]);
  ss->SetRowHeight(-1, 12.0);
  for (int r = 1; r <= kRows; ++r) {
    SetTypeNum(ss, COL_QUANTITY, r, 1, -1.0e9, 1.0e9);
    // The column and row set here pick the cell that SetTypeHAlign works on.
    ss->SetCol(COL_UNIT);
    ss->SetRow(r);
    ss->SetTypeHAlign(2);
  }
  const char* const headers[kCols] = {"部材", "規格", "合計数量", "単位", "備考"};
  for (int c = 1; c <= kCols; ++c) ss->SetText(c, 0, CString(headers[c - 1]));
}

BOOL CCom132Dlg::OnInitDialog() {
  // The sheet needs its size and cell types before TableToSheet fills it at the end.
  SetupSheet();
  m_notes.SubclassDlgItem(IDC_NOTES, this);
  CNetSuuryouHyou& table = theNetSuuryouHyou();
  // The question comes up just when there is a selection and the table already has rows, because a
  // new tally would replace them. Answering no shows the earlier table unchanged.
  if (m_pSelection && m_pSelection->GetCount() > 0 &&
      (table.IsEmpty() || MessageBox(kAskRetally, CString(), MB_YESNO | MB_ICONQUESTION) == IDYES)) {
    ReplaceNetSuuryouList(m_pSelection);
    Tally(theNetSuuryouList(), 1);
  }
  TableToSheet();
  return CDialog::OnInitDialog();
}

void CCom132Dlg::UpdateEnabling() { EnableControl(IDC_FOLDBACK, IsDlgButtonChecked(IDC_USE_FOLDBACK) != 0); }

void CCom132Dlg::Tally(CMyObList* strokes, int setUnits) {
  CNetSuuryouHyou& table = theNetSuuryouHyou();
  table.Tally(strokes, setUnits);
  // The message is fetched after the tally, and the user sees it only if it has text.
  if (const CString lost = table.LostNamesMessage(); !lost.IsEmpty())
    MessageBox(lost, CString(), MB_OK | MB_ICONEXCLAMATION);
}

CMyObList* CCom132Dlg::GetHyouList() { return theNetSuuryouHyou().MakeHyouList(); }

void CCom132Dlg::TableToSheet() {
  const CNetSuuryouHyou& table = theNetSuuryouHyou();
  m_useFoldBack = table.m_useFoldBack;
  m_ropeFoldBack = table.m_ropeFoldBack;
  m_overlap = table.m_overlap;
  m_topFoldBack = table.m_topFoldBack;
  m_gripsMain = table.m_gripsMain;
  m_gripsSub = table.m_gripsSub;
  CSpreadSheet6* ss = &m_sheet;
  for (int r = 0; r < CNetSuuryouHyou::kRows && r < kRows; ++r) {
    const NET_SUURYOU_ROW& row = table.m_rows[r];
    // Sheet row 0 holds the headings, so table row 0 is shown in sheet row 1.
    const int sr = r + 1;
    if (row.name.IsEmpty()) {
      // A row the table no longer has: nothing of an earlier tally may stay
      // on the sheet to come back when the sheet is read.
      for (int c = 1; c <= kCols; ++c) ss->SetCellText(c, sr, CString());
      SetForeColorBlock(ss, 1, sr, kCols, sr, kBlack);
      continue;
    }
    SetForeColorBlock(ss, 1, sr, kCols, sr, row.edited == 1 ? kEditedColor : kBlack);
    CString member = Field(row.name, 0);
    if (member == "ROPE") {
      // The rope's role is the third part of its name: ROPE#A#MAIN is shown as "主ロープ" with the
      // grade A.
      const CString role = Field(row.name, 2);
      if (role == "MAIN") member = "主ロープ";
      else if (role == "SUB") member = "補助ロープ";
      else if (role == "HUNG") member = "吊りロープ";
    } else if (member == "NET") {
      member = "金網";
    }
    CString quantity, unit;
    short decimals = 1;
    switch (row.kind) {
      case 1:
        // The sheet shows one decimal, so 12.34 appears as 12.3, and 12.3 is what SheetToTable
        // later reads back.
        quantity.Format("%.1lf", row.quantity);
        unit = "m";
        break;
      case 2:
        // An area that is not above zero leaves the quantity cell blank instead of showing 0.0.
        if (row.quantity > 0.0) quantity.Format("%.1lf", row.quantity);
        unit = "㎡";
        break;
      default:
        decimals = 0;
        quantity.Format("%d", row.count);
        unit = "個";
        break;
    }
    // A unit stored with the row wins over the default of its kind; the number of decimals still
    // follows the kind.
    if (!row.unit.IsEmpty()) unit = row.unit;
    SetDecimal(ss, COL_QUANTITY, sr, COL_QUANTITY, sr, decimals);
    ss->SetCellText(COL_MEMBER, sr, member);
    ss->SetCellText(COL_GRADE, sr, Field(row.name, 1));
    ss->SetCellText(COL_QUANTITY, sr, quantity);
    ss->SetCellText(COL_UNIT, sr, unit);
    ss->SetCellText(COL_REMARK, sr, row.remark);
  }
  // The fields are written first, because UpdateEnabling reads the check box to decide on the
  // fold-back field.
  UpdateData(FALSE);
  UpdateEnabling();
}

bool CCom132Dlg::SheetToTable() {
  // If a field cannot be read, the function stops before it changes anything in the table.
  if (!UpdateData(TRUE)) return false;
  CNetSuuryouHyou& table = theNetSuuryouHyou();
  table.m_useFoldBack = m_useFoldBack;
  table.m_ropeFoldBack = m_ropeFoldBack;
  table.m_overlap = m_overlap;
  table.m_topFoldBack = m_topFoldBack;
  table.m_gripsMain = m_gripsMain;
  table.m_gripsSub = m_gripsSub;
  for (int r = 0; r < CNetSuuryouHyou::kRows && r < kRows; ++r) {
    const int sr = r + 1;
    CString member = Trimmed(m_sheet.GetCellText(COL_MEMBER, sr));
    const CString grade = Trimmed(m_sheet.GetCellText(COL_GRADE, sr));
    CString suffix;
    // Turns the displayed member back into name parts. With the grade A, "金網" becomes NET#A and
    // "主ロープ" becomes 主ロープ#A#MAIN.
    if (member == "主ロープ") suffix = "#MAIN";
    else if (member == "補助ロープ") suffix = "#SUB";
    else if (member == "吊りロープ") suffix = "#HUNG";
    else if (member == "金網") member = "NET";
    CString name = member;
    if (!grade.IsEmpty()) name += "#" + grade;
    name += suffix;
    NET_SUURYOU_ROW& row = table.m_rows[r];
    row.name = name;
    row.quantityText = Trimmed(m_sheet.GetCellText(COL_QUANTITY, sr));
    row.unit = Trimmed(m_sheet.GetCellText(COL_UNIT, sr));
    row.remark = m_sheet.GetCellText(COL_REMARK, sr);
    // The kind follows the unit now in the sheet, so changing "個" to "m" turns a count into a
    // length and picks the other branch below.
    row.kind = KindOfUnit(row.unit);
    if (row.kind == 0) {
      row.count = numtext::Atoi(row.quantityText.view());
      row.quantity = 0.0;
    } else {
      row.quantity = numtext::Atof(row.quantityText.view());
    }
  }
  return true;
}

int CCom132Dlg::FindBadQuantityRow() {
  for (int sr = 1; sr <= kRows; ++sr) {
    // Rows with neither member nor grade are skipped, whatever their quantity cell holds.
    if (Trimmed(m_sheet.GetCellText(COL_MEMBER, sr)).IsEmpty() && Trimmed(m_sheet.GetCellText(COL_GRADE, sr)).IsEmpty())
      continue;
    const CString q = Trimmed(m_sheet.GetCellText(COL_QUANTITY, sr));
    double v = 0.0;
    // A blank quantity is accepted. The result is the sheet's row number from 1, which leaves 0
    // free to mean that no bad row was found.
    if (!q.IsEmpty() && !numtext::Parse(q.view(), v)) return sr;
  }
  return 0;
}

void CCom132Dlg::OnSheetChange(int col, int row) {
  // Changes in the heading row or column belong to no table row.
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  // The mark is stored in the table as well as shown, so TableToSheet can colour the row again
  // when the dialog reopens.
  theNetSuuryouHyou().SetEdited(row - 1, 1);
  SetForeColorBlock(&m_sheet, 1, row, kCols, row, kEditedColor);
}

void CCom132Dlg::OnOK() {
  // Enter in the sheet or a field goes on to the next control; only the
  // button itself adds the table.
  if (MoveFocusUnlessOnOK(*this)) return;
  // Checked before SheetToTable, so text that is no number is refused before it is converted. The
  // cell is made active to show the user where it is.
  if (const int bad = FindBadQuantityRow()) {
    m_sheet.SetActiveCell(COL_QUANTITY, bad);
    Refuse(CString::Formatted("%d行目の合計数量が数値ではありません。\n数値を入力してください。", bad), IDC_SHEET);
    return;
  }
  if (!SheetToTable()) return;
  // RunDialog gets IDOK from both this button and the select button, and this flag tells it which
  // one was used.
  m_bSelectRequested = 0;
  EndDialog(IDOK);
}

bool CCom132Dlg::OnCommand(UINT id, Notify code) {
  if (code != Notify::Clicked) return false;
  switch (id) {
    case IDC_SELECT:
      // Storing the sheet first keeps the user's edits for when the dialog opens again. If a field
      // is refused, the dialog stays open.
      if (!SheetToTable()) return true;
      m_bSelectRequested = 1;
      EndDialog(IDOK);
      return true;
    case IDC_RECALC:
      if (!SheetToTable()) return true;
      // Uses the strokes kept from the last tally, with the settings just stored. Without such
      // strokes the table is simply shown again.
      if (CMyObList* strokes = theNetSuuryouList()) Tally(strokes, 0);
      TableToSheet();
      return true;
    case IDC_USE_FOLDBACK:
      UpdateEnabling();
      // Reported as not handled, so the usual processing of the click still goes on.
      return false;
    case IDC_COPY:
      SetClipboardText(m_sheet.CopyText());
      return true;
    case IDC_PASTE: {
      int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
      m_sheet.PasteText(GetClipboardText(), c1, r1, c2, r2);
      return true;
    }
    default:
      return false;
  }
}
