/*
 * Runs five small modal dialogs, two that take input and three that show information. The input
 * dialogs load the caller's values in OnInitDialog and hand results over in OnOK, so cancelling
 * leaves the caller's values as they were. Settings, thickness or anchor grid must therefore be
 * set before DoModal. The interpolation table reads the anchor grid once to fill itself, and its
 * button opens the explanation dialog, where two custom controls paint a sample plan.
 */
#include "slope/anchors/com120input.h"

#include <cmath>
#include <string>

#include "interfaces/win/dc.h"
#include "slope/anchors/anchor.h"
#include "slope/anchors/ancsettei.h"
#include "slope/anchors/com120dlg2.h"

ZOREK5_REGISTER_DIALOG(CCom120_InputKou);
ZOREK5_REGISTER_DIALOG(CCom120_InputHanDlg);
ZOREK5_REGISTER_DIALOG(CCom120_HokanDlg);
ZOREK5_REGISTER_DIALOG(CCom120_KaisetuHokanDlg);
ZOREK5_REGISTER_DIALOG(CCom120_KaisetuHaitiDlg);

using slope::HasValue;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

}  // namespace

// ---------------------------------------------------------------- 孔番号の入力

CCom120_InputKou::CCom120_InputKou()
    : CDialog(IDD), m_labelGrid(std::make_unique<CLabelSequenceGrid>(m_grid, &m_labels)) {}

CCom120_InputKou::~CCom120_InputKou() = default;

DialogTemplate CCom120_InputKou::Template() const {
  return DialogTemplate{"孔番号の入力", 196, 96, "MS UI Gothic", 9}
      .Static("孔番号の付け出し文字を設定してください", 7, 7, 182, 10)
      .Grid(IDC_GRID, 7, 20, 182, 50)
      .DefButton(IDOK, "OK", 85, 76, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 139, 76, 50, 14);
}

// The settings are copied into m_labels, so edits in the grid stay local until OnOK. Without
// settings the sequence keeps its own defaults.
BOOL CCom120_InputKou::OnInitDialog() {
  if (m_pSettei) {
    m_labels.m_nStyle = m_pSettei->useKind;
    m_labels.m_nStartNumber = m_pSettei->start_Num;
    m_labels.m_strStartLetter = m_pSettei->start_alpha;
    m_labels.m_strStartIroha = m_pSettei->start_iroha;
    m_labels.m_bLowerCase = m_pSettei->small;
    m_labels.m_bKatakana = m_pSettei->katakana;
  }
  m_grid.SetActiveCell(1, 2);
  // The label grid was built on m_labels before the settings were loaded, so it is refreshed after
  // the copy.
  m_labelGrid->Refresh(true);
  return CDialog::OnInitDialog();
}

// The settings receive the values as entered, and Normalize runs on m_labels afterwards; swapping
// the two would store the normalized values instead.
void CCom120_InputKou::OnOK() {
  if (m_pSettei) {
    m_pSettei->useKind = m_labels.m_nStyle;
    m_pSettei->start_Num = m_labels.m_nStartNumber;
    m_pSettei->start_alpha = m_labels.m_strStartLetter;
    m_pSettei->start_iroha = m_labels.m_strStartIroha;
    m_pSettei->small = m_labels.m_bLowerCase;
    m_pSettei->katakana = m_labels.m_bKatakana;
  }
  // The labels the caller takes follow the settings just written.
  m_labels.Normalize();
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- 反力体等の厚さの一括入力

DialogTemplate CCom120_InputHanDlg::Template() const {
  return DialogTemplate{"反力体等の厚さの一括入力", 170, 66, "MS UI Gothic", 9}
      .Static("反力体等の厚さ：", 7, 9, 62, 8)
      .Edit(IDC_THICKNESS, 71, 7, 50, 12)
      .Static("(m)", 125, 9, 16, 8)
      .Check(IDC_FROM_CURSOR, "カーソル行以降に代入する", 7, 26, 120, 10)
      .DefButton(IDOK, "一括入力", 59, 46, 50, 14)
      .Button(IDCANCEL, "キャンセル", 113, 46, 50, 14);
}

BOOL CCom120_InputHanDlg::OnInitDialog() {
  CQ_Edit::Form form;
  form.type = CQ_Edit::Type::Double;
  form.decimals = 1;
  form.min = 0.0;
  form.max = 999.9;
  m_edit.Attach(IDC_THICKNESS, this, form);
  // A no-value thickness opens as an empty field, so it can be told from a real 0.
  m_edit.SetDouble(HasValue(m_dThickness) ? std::optional<double>(m_dThickness) : std::nullopt);
  CheckDlgButton(IDC_FROM_CURSOR, m_nFromCursor);
  return CDialog::OnInitDialog();
}

// A refused entry returns before EndDialog, which keeps the dialog open and the old thickness in
// place.
void CCom120_InputHanDlg::OnOK() {
  if (!m_edit.IsValid()) {
    Refuse(m_edit.ErrorText(), IDC_THICKNESS);
    return;
  }
  // The list shows and keeps thicknesses to 0.1 m.
  const std::optional<double> v = m_edit.GetDouble();
  // Rounding works on tenths: 0.34 becomes 3.4, then 3, then 0.3. An empty field yields the
  // no-value, not 0.
  m_dThickness = v ? std::round(*v * 10.0) / 10.0 : slope::NOVALUE;
  m_nFromCursor = IsDlgButtonChecked(IDC_FROM_CURSOR) ? 1 : 0;
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- 補間詳細情報

namespace {

// Describes one table column: title goes into the first heading row and title2 into the second.
struct HokanCol {
  const char* title;
  const char* title2;
  int decimals;  // -1: an integer or a text
};

// Sheet columns count from 1, so column c uses entry c - 1. An empty title belongs to the group
// heading on its left: 削孔土質(割合) covers columns 10 to 15 and 削孔土質(補間) 16 to 20. The decimals are
// read from column 7 on; column 6 passes its own 4 in OnInitDialog.
const HokanCol kHokanCols[CCom120_HokanDlg::kCols] = {
    {"段", "", -1},
    {"列", "", -1},
    {"測線No", "", -1},
    {"入力・補間\n設定", "", -1},
    {"孔番号", "", -1},
    {"反力体等の\n厚さ (補間)\n(m)", "", 4},
    {"自由長\n(補間)\n(m)", "", 1},
    {"自由長\n(丸め)\n(m)", "", 1},
    {"削孔長\n(補間)\n(m)", "", 1},
    {"削孔土質(割合) (m)", "砂質土・\n粘性土", 2},
    {"", "レキ質土", 2},
    {"", "玉石\n混り土", 2},
    {"", "軟岩", 2},
    {"", "硬岩", 2},
    {"", "合　計", 2},
    {"削孔土質(補間) (m)", "砂質土・\n粘性土", 1},
    {"", "レキ質土", 1},
    {"", "玉石\n混り土", 1},
    {"", "軟岩", 1},
    {"", "硬岩", 1},
};

}  // namespace

DialogTemplate CCom120_HokanDlg::Template() const {
  return DialogTemplate{"補間詳細情報", 600, 300, "MS UI Gothic", 9}
      .Button(IDC_EXPLAIN, "補間方法について", 7, 6, 80, 15)
      .Grid(IDC_TABLE, 7, 26, 586, 250)
      .Button(IDCANCEL, "閉じる", 543, 280, 50, 14);
}

// Fills one row per anchor in the grid's present order, with redrawing off until contents, lines,
// colours and headings are set. A null grid gives a table without rows.
BOOL CCom120_HokanDlg::OnInitDialog() {
  CSpreadSheet6* ss = &m_table;
  const int n = m_pAnc ? m_pAnc->GetSize() : 0;
  m_table.SetReDraw(false);
  m_table.SetMaxCols(kCols);
  m_table.SetMaxRows(n);
  for (int i = 0; i < n; ++i) {
    const CAnchor* a = m_pAnc->GetAnc(i);
    const long r = i + 1;
    SetText(ss, 1, r, a->m_nTier);
    SetText(ss, 2, r, a->m_nColumn);
    SetText(ss, 3, r, a->m_strSurveyLine);
    SetText(ss, 4, r, CCom120_Dlg_2::KindText(a->m_nKind));
    // A position without an anchor shows its place and kind; columns 5 to 20 stay blank.
    if (a->m_nKind == ANC_NONE) continue;
    SetText(ss, 5, r, a->m_strHoleNo);
    SetTextAlign(ss, 6, r, a->m_dThickness, 4, 1);
    // Such an anchor still shows its hole number and thickness, and hyphens fill columns 7 to 20
    // in place of the work values.
    if (m_pAnc->IsEmptyEdited(i)) {
      for (int c = 7; c <= kCols; ++c) SetHyphen(ss, c, r);
      continue;
    }
    // The order must match columns 7 to 20 of kHokanCols, because value and decimals are paired by
    // position alone. Column 15, for example, takes values[8], the soil total, with the 2 decimals
    // of kHokanCols[14].
    const double values[kCols - 6] = {a->m_dIpFreeLen,      a->m_dFreeLen,        a->m_dDrillLen,       a->m_dIpSoil[0],
                                      a->m_dIpSoil[1],      a->m_dIpSoil[2],      a->m_dIpSoil[3],      a->m_dIpSoil[4],
                                      a->m_dIpSoilSum,      a->m_dSoil[0],        a->m_dSoil[1],        a->m_dSoil[2],
                                      a->m_dSoil[3],        a->m_dSoil[4]};
    for (int c = 7; c <= kCols; ++c) SetTextAlign(ss, c, r, values[c - 7], kHokanCols[c - 1].decimals, 1);
  }
  // Group lines between the tiers (tier order) or the columns (column order).
  CellLineAllDel(ss);
  // A line is drawn wherever the tier or column number changes from one row to the next, which
  // gives clean groups when the grid is sorted the way m_nOrder says.
  int key = 1;
  for (int i = 0; i < n; ++i) {
    const CAnchor* a = m_pAnc->GetAnc(i);
    const int k = m_nOrder == 0 ? a->m_nTier : a->m_nColumn;
    if (k != key) {
      // Index i is also the sheet row of the anchor before this one, so the line falls under the
      // finished group: with seven anchors in tier 1, the change is seen at i = 7 and row 7 is
      // underlined. At i = 0 there is no row above to underline.
      if (i > 0) SetCellAnderLine(ss, i);
      key = k;
    }
  }
  // With no anchors the block would run from row 1 to row 0, hence the check.
  if (n > 0) m_table.SetLockBlock(1, 1, kCols, n, true);
  for (int i = 0; i < n; ++i) {
    const int kind = m_pAnc->GetAnc(i)->m_nKind;
    // Text colour separates input (red) from edited (blue), which share the light yellow
    // background; interpolated rows are black on light cyan and empty positions black on silver.
    const COLORREF fore = kind == ANC_INPUT ? kRed : kind == ANC_EDITED ? kBlue : kBlack;
    const COLORREF back = kind == ANC_NONE           ? CCom120_Dlg_2::kSilver
                          : kind == ANC_INTERPOLATED ? kLightCyan
                                                     : CCom120_Dlg_2::kLightYellow;
    m_table.SetForeColorBlock(1, i + 1, kCols, i + 1, fore);
    m_table.SetBackColorBlock(1, i + 1, kCols, i + 1, back);
  }
  for (int c = 1; c <= kCols; ++c) {
    m_table.SetText(c, CGridCtrl::kTitleRow, kHokanCols[c - 1].title);
    m_table.SetText(c, CGridCtrl::kTitleRow2, kHokanCols[c - 1].title2);
    m_table.SetColWidth(c, c <= 2 ? 4 : c == 3 || c == 5 || c == 6 ? 8 : 6);
  }
  m_table.SetReDraw(true);
  // Scrolling waits until the rows exist, so that the caller's top row can be reached.
  m_table.SetTopRow(m_nTopRow);
  return CDialog::OnInitDialog();
}

// DoModal returns when the explanation is closed, so the local dialog object lives long enough and
// the table stays open behind it. False marks other commands as not handled here.
bool CCom120_HokanDlg::OnCommand(UINT id, Notify code) {
  if (id != IDC_EXPLAIN || code != Notify::Clicked) return false;
  CCom120_KaisetuHokanDlg dlg;
  dlg.DoModal();
  return true;
}

// ---------------------------------------------------------------- 補間方法について

namespace {

// Each string becomes one text line in Template, which takes the count from this array and moves
// the plan down to suit.
const char* const kHokanSteps[] = {
    "① 「入力」アンカーの反力体等の厚さと削孔土質から、削孔長・アンカー長・自由長を求めます。",
    "② 補間は段ごとに行います。「補間」アンカーのある段には「入力」アンカーが必要です。",
    "③ 2本の「入力」アンカーの間にある「補間」アンカーは、列の位置に比例した直線補間で求めます。",
    "④ 反力体等の厚さ：補間した値を0.1m単位に四捨五入します。",
    "⑤ 自由長：補間した値が上限値以上なら上限値、下限値以下なら下限値、それ以外は丸めの倍数に切り上げます。",
    "⑥ 削孔長：自由長＋アンカー体長－反力体等の厚さ とします。",
    "⑦ 削孔土質：土質ごとに補間した長さの割合で削孔長を配分し、0.1m単位に四捨五入します。",
    "⑧ 配分の合計が削孔長と合わないときは、その差を最も長い土質に加えます。",
    "⑨ アンカー長・全長は削孔長、反力体等の厚さと緊張余長から求め直します。「編集」アンカーは補間しません。",
    "※ 段の端(隅)など片側にしか「入力」アンカーがない位置は、近い方の「入力」アンカーと同じ値になります。",
};

// Kind of each position of the plan: three tiers of seven columns.
constexpr int kPlanTiers = 3, kPlanCols = 7;
// 'I' marks an input anchor and any other letter is drawn as interpolated. Each string needs
// exactly kPlanCols letters, the extra element being its terminator. The first tier has ends with
// an input on one side only, the case the last step above describes.
constexpr char kPlan[kPlanTiers][kPlanCols + 1] = {"iiIiiIi", "iIiiiIi", "IiiIiiI"};

}  // namespace

// The caption over the plan, in a font of height 20.
class CCom120_KaisetuHokanDlg::Title : public CSubclassedControl {
 public:
  // The font is made once and kept with the control, so repainting does not create it again.
  Title() { m_font.CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, kSwiss, "MS UI Gothic"); }
  void DrawItem(CDC& dc, const CRect& rect, int, UINT) override {
    dc.FillSolidRect(rect, RGB(255, 255, 255));
    CFont* old = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    const CString text = "アンカー配置　平面図";
    const CSize size = dc.GetTextExtent(text);
    // Half the spare space goes on each side: text 150 wide in a rectangle of 200 starts 25 from
    // its left edge.
    dc.TextOut(rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2, text);
    // The device context belongs to the caller, so its own font is put back before returning.
    dc.SelectObject(old);
  }

 private:
  static constexpr BYTE kSwiss = 0x20;
  CFont m_font;
};

// The layout plan: the frame lattice with input anchors (red, filled) and
// interpolated ones (circles), and arrows from the inputs over the
// positions they fill.
class CCom120_KaisetuHokanDlg::Plan : public CSubclassedControl {
 public:
  // Paints in layers: the lattice first, then the circles, whose filled interiors cover the
  // crossings, and the legend last.
  void DrawItem(CDC& dc, const CRect& rect, int, UINT) override {
    dc.FillSolidRect(rect, RGB(255, 255, 255));
    // Dividing by one more than the count leaves a full spacing at the borders, and 24 pixels at
    // the bottom are kept for the legend. A 400 by 124 rectangle gives dx = 50 and dy = 100 / 4 =
    // 25.
    const int dx = rect.Width() / (kPlanCols + 1), dy = (rect.Height() - 24) / (kPlanTiers + 1);
    // The radius is a sixth of the smaller spacing, but at least 3 so the circles stay visible in
    // a small control: a spacing of 25 gives 4.
    const int r = std::max(3, std::min(dx, dy) / 6);
    CPen grey(PS_SOLID, 1, RGB(150, 150, 150));
    CPen black(PS_SOLID, 1, kBlack);
    CPen red(PS_SOLID, 2, kRed);
    CBrush white(RGB(255, 255, 255)), redFill(kRed);
    CPen* oldPen = dc.SelectObject(&grey);
    CBrush* oldBrush = dc.SelectObject(&white);
    auto at = [&](int t, int c) { return CPoint(rect.left + dx * (c + 1), rect.top + dy * (t + 1)); };
    for (int t = 0; t < kPlanTiers; ++t) {
      // Lines run half a spacing beyond the outer anchors, so the lattice appears to continue past
      // the sample.
      dc.MoveTo(at(t, 0).x - dx / 2, at(t, 0).y);
      dc.LineTo(at(t, kPlanCols - 1).x + dx / 2, at(t, 0).y);
    }
    for (int c = 0; c < kPlanCols; ++c) {
      dc.MoveTo(at(0, c).x, at(0, c).y - dy / 2);
      dc.LineTo(at(0, c).x, at(kPlanTiers - 1, c).y + dy / 2);
    }
    for (int t = 0; t < kPlanTiers; ++t)
      for (int c = 0; c < kPlanCols; ++c) {
        const bool input = kPlan[t][c] == 'I';
        const CPoint p = at(t, c);
        dc.SelectObject(input ? &red : &black);
        dc.SelectObject(input ? &redFill : &white);
        dc.Ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
      }
    // The pens and brushes are locals destroyed on return, and a GDI object must not be deleted
    // while selected, so the old ones go back first.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kRed);
    dc.TextOut(rect.left + 8, rect.bottom - 18, "● 入力");
    dc.SetTextColor(kBlack);
    dc.TextOut(rect.left + 70, rect.bottom - 18, "○ 補間 (段ごとに左右の「入力」から求める)");
  }
};

CCom120_KaisetuHokanDlg::CCom120_KaisetuHokanDlg()
    : CDialog(IDD), m_title(std::make_unique<Title>()), m_plan(std::make_unique<Plan>()) {}

// Defined here because Title and Plan are merely declared in the header, and unique_ptr needs the
// complete types to delete them.
CCom120_KaisetuHokanDlg::~CCom120_KaisetuHokanDlg() = default;

DialogTemplate CCom120_KaisetuHokanDlg::Template() const {
  DialogTemplate t{"補間方法について", 430, 262, "MS UI Gothic", 9};
  t.Static("「補間計算」では、段ごとに次の手順で「補間」アンカーの長さを求めます。", 7, 7, 416, 9);
  int y = 20;
  for (const char* line : kHokanSteps) {
    t.Static(line, 7, y, 416, 9);
    y += 11;
  }
  // Ten steps of 11 units bring y to 130, so the plan spans 152 to 242 of the dialog's 262 units.
  // One more step still fits; two would push the plan past the bottom edge.
  t.Custom(IDC_PLAN_TITLE, 115, y + 4, 200, 16);
  t.Custom(IDC_PLAN, 65, y + 22, 300, 90);
  t.Button(IDCANCEL, "閉じる", 373, 242, 50, 14);
  return t;
}

// The custom controls made from Template are tied to their painters here by id; both painters are
// members, so they last as long as the dialog object.
BOOL CCom120_KaisetuHokanDlg::OnInitDialog() {
  m_title->SubclassDlgItem(IDC_PLAN_TITLE, this);
  m_plan->SubclassDlgItem(IDC_PLAN, this);
  return CDialog::OnInitDialog();
}

// ---------------------------------------------------------------- 操作方法 (配置設定)

DialogTemplate CCom120_KaisetuHaitiDlg::Template() const {
  // An empty string leaves a gap of one line. The thirteen entries end at 7 + 12 * 11 + 9 = 148,
  // just above the button at 150, so a further line needs a taller dialog and a lower button.
  static const char* const kLines[] = {
      "配置設定では、のり面に並ぶアンカーを 段 × 列 の表で指定します。",
      "",
      "1. 「段数」と「列数」を入力します(段数 1～20、列数 1～50)。入力欄を離れると表が変わります。",
      "   表は上の行ほど上の段です。",
      "2. 指定方法「設置」でセルをクリックすると、その位置のアンカーを削除・復活します。",
      "   段番号(行見出し)や列番号(列見出し)をクリックすると、その段・列をまとめて切り替えます。",
      "   右クリックのメニューで、その位置から左側・右側のアンカーをまとめて削除できます。",
      "3. 指定方法「入力」でクリックした位置は「入力」アンカー(橙色)になります。",
      "   「入力」アンカーの削孔土質と反力体等の厚さを規格一覧表で入力し、その間を補間します。",
      "4. 指定方法「編集」でクリックした位置は「編集」アンカー(水色)になり、補間されません。",
      "   もう一度クリックすると「補間」アンカー(白)に戻ります。",
      "5. 表の下の「測線No」の行に各列の測線Noを入力します。",
      "   右クリックでコピー・切り取り・貼り付け、Deleteキーで削除できます。",
  };
  DialogTemplate t{"操作方法", 400, 170, "MS UI Gothic", 9};
  int y = 7;
  for (const char* line : kLines) {
    if (*line) t.Static(line, 7, y, 386, 9);
    // The step is taken for empty entries too, which is what produces the gap.
    y += 11;
  }
  t.Button(IDCANCEL, "閉じる", 343, 150, 50, 14);
  return t;
}
