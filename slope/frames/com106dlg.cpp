/*
 * Lets the user enter the quantities of a slope frame and turns them into the record of the
 * quantity table. The main dialog works on its own copies of the two records handed in by the
 * setters, fills its controls from them when it opens, and writes both back when OK passes the
 * checks. Field tables tie control ids to record members, so loading, enabling and reading run as
 * loops over the same rows. Four small modal dialogs serve it: three offer reference values, which
 * the main dialog copies into its fields after an OK, and one shows an explanatory figure. The
 * setters have to run before the dialog opens, because the controls are filled from the copies.
 */
#include "slope/frames/com106dlg.h"

#include <algorithm>
#include <cmath>

#include "interfaces/win/dc.h"
#include "interfaces/win/prompter.h"
#include "slope/frames/com103.h"

ZOREK5_REGISTER_DIALOG(CCom106_Dlg3);
ZOREK5_REGISTER_DIALOG(CCom106_Dlg3_2);
ZOREK5_REGISTER_DIALOG(CCom106_SanKikaku);
ZOREK5_REGISTER_DIALOG(CCom106_SanHosei);
ZOREK5_REGISTER_DIALOG(CCom106_Kaisetu);

namespace {

const char* const kFont = "ＭＳ Ｐゴシック";
constexpr int kFontSize = 9;

// Row names of the reference tables: frame sizes.
const char* const kFrameSizes[] = {"F150", "F200", "F300", "F400", "F500", "F600"};

// Anchor reference values by frame size.
struct AnchorRow {
  int mainDia, mainLen, subDia, subLen;  // bar-name indexes, mm
};
// These are positions in the common bar list, not diameters: kD16 is 2, which is also where
// kUnitMass holds 1.56. They go straight into SetCurSel and WakuBarName, so they must follow the
// order of that list.
constexpr int kD10 = 0, kD13 = 1, kD16 = 2, kD19 = 3;
// Row by row this matches kFrameSizes, so the third entry belongs to F300. OnOK finds the entry by
// position alone; a row inserted here needs its frame size at the same place.
const AnchorRow kAnchorRows[CCom106_Dlg3_2::kRows] = {
    {kD16, 500, kD10, 300}, {kD16, 750, kD10, 400}, {kD19, 800, kD13, 500},
    {kD19, 800, kD13, 700}, {kD19, 1000, kD16, 800}, {kD19, 1000, kD16, 800}};

// Standard names by frame size: mortar, water-cut concrete.
const char* const kSpecs[2][CCom106_SanKikaku::kRows] = {
    {"f'ck＝18N/mm2", "f'ck＝21N/mm2", "σck＝18N/mm2", "σck＝21N/mm2"},
    {"18-8-25", "18-8-40", "21-8-25", "21-8-40"}};

// Correction factors of the two sources.
struct FactorSource {
  const char* name;
  const char* reference;
  // The wording put into the table. It is not derived from the numbers below, so a changed factor
  // has to be changed in both places.
  const char* texts[3];
  // What OnOK hands over. Each is the part above 1: the main dialog prints "1+" before the field,
  // so 0.35 stands for a factor of 1.35.
  double values[3];  // K, Kt, Km
};
const FactorSource kSources[2] = {
    {"フリーフレーム協会", "見積参考資料 平成10年度 P6", {" ＋ 0.35", " ＋ 0.195", " ＋ 0.25"}, {0.35, 0.195, 0.25}},
    {"(社) 全国特定法面保護協会",
     "吹付枠工 標準積算資料 平成9年5月 P10",
     {" ＋ 0.33", " ＋ 0.18", " ＋ 0.21"},
     {0.33, 0.18, 0.21}}};
// Same order as the values K, Kt, Km of a source; the notes below follow it too, since one row
// index reads all of them.
const char* const kFactorRows[3] = {"吹付モルタル", "型枠", "主鉄筋"};
const char* const kFactorNotes[3] = {"はね返り、凹凸部、混合損失等を含む。", "凹凸部、変形部、端部等を含む。",
                                     "重ね継手、凹凸部、端部切損等を含む。"};

// Nominal unit masses of the deformed bars D10 … D51, kg/m.
const double kUnitMass[kWakuBarCount] = {0.56, 0.995, 1.56, 2.25, 3.04, 3.98, 5.04, 6.23, 7.51, 8.95, 10.5, 15.9};

// A read-only table: every data cell locked against typing.
void MakeReadOnly(CSpreadSheet6& grid) {
  // Starts at 1 because column 0 holds the row titles. A locked cell can still be the active one,
  // and the OK handlers that take over a row depend on that.
  for (int c = 1; c <= grid.GetMaxCols(); ++c) grid.SetColKind(c, CGridCtrl::CELL_READONLY);
}

// The bar decimals of a length field: the balloons' first line.
int LengthDecimals() { return std::clamp(CCom103::Settings().nKETA1, 0, 10); }

}  // namespace

// ---------------------------------------------------------------- 162

CCom106_Dlg3_2::CCom106_Dlg3_2() : CDialog(IDD) {}

DialogTemplate CCom106_Dlg3_2::Template() const {
  return DialogTemplate{"主・補助アンカーの参考値", 191, 136, kFont, kFontSize}
      .Static("新版フリーフレーム工法 2008年4月 P14", 7, 7, 177, 8)
      .Grid(IDC_TABLE, 7, 18, 177, 92)
      .DefButton(IDOK, "決定", 77, 115, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 134, 115, 50, 14);
}

BOOL CCom106_Dlg3_2::OnInitDialog() {
  m_table.SetMaxCols(4);
  m_table.SetMaxRows(kRows);
  m_table.WriteCellText(CGridCtrl::kTitleCol, CGridCtrl::kTitleRow, "規格");
  const char* const first[4] = {"主アンカー", "主アンカー", "補助アンカー", "補助アンカー"};
  // The bar diameter over both bar columns.
  const char* const second[4] = {"径", "長さ(mm)", "径", "長さ(mm)"};
  const double widths[4] = {10, 9, 12, 9};
  m_table.SetColWidth(0, 5);
  for (int c = 1; c <= 4; ++c) {
    m_table.SetText(c, CGridCtrl::kTitleRow, first[c - 1]);
    m_table.SetText(c, CGridCtrl::kTitleRow2, second[c - 1]);
    m_table.SetColWidth(c, widths[c - 1]);
  }
  // Data rows count from 1 and the arrays from 0, hence r - 1. kRows must not exceed the six
  // entries of kFrameSizes.
  for (int r = 1; r <= kRows; ++r) {
    const AnchorRow& a = kAnchorRows[r - 1];
    m_table.SetText(0, r, kFrameSizes[r - 1]);
    SetText(&m_table, 1, r, WakuBarName(a.mainDia));
    SetText(&m_table, 2, r, a.mainLen);
    SetText(&m_table, 3, r, WakuBarName(a.subDia));
    SetText(&m_table, 4, r, a.subLen);
  }
  MakeReadOnly(m_table);
  // No row is chosen until the user clicks one; the focus waits on 決定, so
  // that the table does not choose its first row by taking the focus.
  m_table.ClearActiveCell();
  CDialog::OnInitDialog();
  GotoDlgCtrl(IDOK);
  // FALSE tells the dialog that the focus has already been set; TRUE would let it go to the
  // default control and undo the call above.
  return FALSE;
}

// Leaves the chosen row in the members, where the main dialog picks it up after DoModal has
// returned IDOK. Row 3 (F300), for example, gives bar index 3 with 800 mm for the main anchor and
// bar index 1 with 500 mm for the auxiliary one.
void CCom106_Dlg3_2::OnOK() {
  const long row = m_table.GetActiveRow();
  // Without a chosen row there is nothing to take over.
  if (row < 1 || row > kRows) return EndDialog(IDCANCEL);
  const AnchorRow& a = kAnchorRows[row - 1];
  m_nMainDia = a.mainDia;
  m_nSubDia = a.subDia;
  m_nMainLen = a.mainLen;
  m_nSubLen = a.subLen;
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- 164

CCom106_SanKikaku::CCom106_SanKikaku() : CDialog(IDD) {}

// Both grids occupy the same rectangle and the second starts hidden; OnInitDialog then shows the
// one that fits the mode.
DialogTemplate CCom106_SanKikaku::Template() const {
  // Wider than the table's 94 units would be: our Japanese font needs the
  // room to show the longest name whole.
  return DialogTemplate{"規格名の参考値", 114, 88, kFont, kFontSize}
      .Grid(IDC_MORTAR, 7, 7, 100, 56)
      .Grid(IDC_MIZUKIRI, 7, 7, 100, 56, CS_HIDDEN)
      .DefButton(IDOK, "OK", 13, 68, 44, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 63, 68, 44, 14);
}

// Ties the grid ids of the template to the members holding their cells. A grid added to the
// template needs a line here as well.
CGridCtrl* CCom106_SanKikaku::GridControl(UINT id) {
  if (id == IDC_MORTAR) return &m_mortar;
  if (id == IDC_MIZUKIRI) return &m_mizukiri;
  return nullptr;
}

// Fills both tables whatever the mode is, then shows one. The first index of kSpecs is 0 for
// mortar and 1 for water-cut concrete, and the names must fill kRows completely, since a missing
// one would be a null pointer.
BOOL CCom106_SanKikaku::OnInitDialog() {
  for (int t = 0; t < 2; ++t) {
    CSpreadSheet6& grid = t == 0 ? m_mortar : m_mizukiri;
    grid.SetMaxCols(1);
    grid.SetMaxRows(kRows);
    grid.SetText(1, CGridCtrl::kTitleRow, "規格名");
    grid.SetColWidth(0, 4);
    grid.SetColWidth(1, 19);
    for (int r = 1; r <= kRows; ++r) {
      grid.SetText(0, r, kFrameSizes[r - 1]);
      SetText(&grid, 1, r, kSpecs[t][r - 1]);
    }
    MakeReadOnly(grid);
  }
  // Mode 1 is water-cut concrete and any other value means mortar. The mode must be set before
  // DoModal, as it is read here once for the display and again in OnOK.
  const bool water = m_nMode == 1;
  ShowControl(IDC_MORTAR, !water);
  ShowControl(IDC_MIZUKIRI, water);
  return CDialog::OnInitDialog();
}

void CCom106_SanKikaku::OnOK() {
  CSpreadSheet6& grid = m_nMode == 1 ? m_mizukiri : m_mortar;
  const long row = grid.GetActiveRow();
  // Closing as a cancel keeps the caller from overwriting its field with an empty name.
  if (row < 1 || row > kRows) return EndDialog(IDCANCEL);
  // Taken from the cell rather than from kSpecs, so the caller receives the very text the user
  // saw.
  m_strSpec = grid.ReadCellText(1, row);
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- 169

CCom106_SanHosei::CCom106_SanHosei() : CDialog(IDD) {}

DialogTemplate CCom106_SanHosei::Template() const {
  return DialogTemplate{"補正係数の参考値", 215, 125, kFont, kFontSize}
      .Static("出典", 7, 9, 20, 8)
      .ComboList(IDC_SOURCE, 30, 7, 120, 60)
      .Label(IDC_SOURCE_TEXT, "", 30, 23, 178, 8)
      .Grid(IDC_TABLE0, 7, 35, 201, 64)
      .Grid(IDC_TABLE1, 7, 35, 201, 64, CS_HIDDEN)
      .DefButton(IDOK, "OK", 101, 105, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 158, 105, 50, 14);
}

CGridCtrl* CCom106_SanHosei::GridControl(UINT id) {
  if (id == IDC_TABLE0) return &m_table0;
  if (id == IDC_TABLE1) return &m_table1;
  return nullptr;
}

// The position in the source list, the index into kSources and the number of the table are one and
// the same; adding the sources in another order would show the wrong table.
BOOL CCom106_SanHosei::OnInitDialog() {
  ResetContent(IDC_SOURCE);
  for (int s = 0; s < 2; ++s) {
    AddString(IDC_SOURCE, kSources[s].name);
    CSpreadSheet6& grid = s == 0 ? m_table0 : m_table1;
    grid.SetMaxCols(2);
    grid.SetMaxRows(3);
    grid.WriteCellText(CGridCtrl::kTitleCol, CGridCtrl::kTitleRow, "材料名");
    grid.SetText(1, CGridCtrl::kTitleRow, "補正係数");
    grid.SetText(2, CGridCtrl::kTitleRow, "摘要");
    grid.SetColWidth(0, 12);
    grid.SetColWidth(1, 9);
    grid.SetColWidth(2, 34);
    for (int r = 1; r <= 3; ++r) {
      grid.SetText(0, r, kFactorRows[r - 1]);
      SetText(&grid, 1, r, kSources[s].texts[r - 1]);
      SetText(&grid, 2, r, kFactorNotes[r - 1]);
    }
    MakeReadOnly(grid);
  }
  SetCurSel(IDC_SOURCE, 0);
  // Called directly so that the reference line and the visible table agree with the selection from
  // the start, without waiting for a change of the list.
  ShowSource(0);
  return CDialog::OnInitDialog();
}

// Any value other than 1 falls back to the first source, so an empty selection of -1 cannot index
// outside kSources.
void CCom106_SanHosei::ShowSource(int source) {
  source = source == 1 ? 1 : 0;
  SetDlgItemText(IDC_SOURCE_TEXT, kSources[source].reference);
  ShowControl(IDC_TABLE0, source == 0);
  ShowControl(IDC_TABLE1, source == 1);
}

bool CCom106_SanHosei::OnCommand(UINT id, Notify code) {
  if (id == IDC_SOURCE && code == Notify::SelChange) {
    ShowSource(GetCurSel(IDC_SOURCE));
    return true;
  }
  return false;
}

// The source in the list decides, not a table row: all three factors are taken together. The
// second source gives 0.33, 0.18 and 0.21.
void CCom106_SanHosei::OnOK() {
  const FactorSource& s = kSources[GetCurSel(IDC_SOURCE) == 1 ? 1 : 0];
  m_dK = s.values[0];
  m_dKt = s.values[1];
  m_dKm = s.values[2];
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- 167

// The figure of the explanation: on the left a lattice frame seen from the
// front, its top row of horizontal frames without water-cut concrete over
// the deduction spans ①–⑤; on the right the slope in cross section with
// the triangular water-cut concrete on each frame.
class CCom106_Kaisetu::Picture : public CSubclassedControl {
 public:
  // Draws in a fixed space of 760 by 330 units that is stretched to the control. The pen and brush
  // selected at the moment colour each shape, so the order of the SelectObject calls matters as
  // much as the coordinates.
  void DrawItem(CDC& dc, const CRect& rect, int, UINT) override {
    dc.FillSolidRect(rect, RGB(255, 255, 255));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const UINT oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    const COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));
    // Width and height are scaled separately, so the figure fills the control but its proportions
    // may change. In a control 380 pixels wide sx is 0.5, and x = 560 lands 280 pixels from the
    // left edge.
    const double sx = rect.Width() / 760.0, sy = rect.Height() / 330.0;
    auto X = [&](double x) { return rect.left + int(std::lround(x * sx)); };
    auto Y = [&](double y) { return rect.top + int(std::lround(y * sy)); };
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen red(PS_SOLID, 2, RGB(220, 0, 0));
    CBrush frameFill(RGB(210, 210, 210));
    CBrush waterFill(RGB(120, 170, 255));
    CPen* oldPen = dc.SelectObject(&black);
    CBrush* oldBrush = dc.SelectObject(&frameFill);
    auto Box = [&](double x1, double y1, double x2, double y2) { dc.Rectangle(X(x1), Y(y1), X(x2), Y(y2)); };
    auto Line = [&](double x1, double y1, double x2, double y2) {
      dc.MoveTo(X(x1), Y(y1));
      dc.LineTo(X(x2), Y(y2));
    };
    auto Text = [&](double x, double y, const char* s) { dc.TextOut(X(x), Y(y), s); };

    // Front view: six vertical frames, four rows of horizontal frames.
    const double left = 30, top = 80, pitch = 80, beam = 12, rowPitch = 64;
    // The verticals run from 80 down to 284, the lower edge of the fourth row. The horizontal
    // pieces are drawn between them, from 42 to 110 in the first bay, because the lengths
    // explained here exclude the width of the verticals.
    for (int i = 0; i < 6; ++i) Box(left + i * pitch, top, left + i * pitch + beam, top + 3 * rowPitch + beam);
    for (int r = 0; r < 4; ++r)
      for (int i = 0; i < 5; ++i)
        Box(left + i * pitch + beam, top + r * rowPitch, left + (i + 1) * pitch, top + r * rowPitch + beam);
    // Water-cut concrete on the upper side of the lower horizontal frames.
    dc.SelectObject(&waterFill);
    // Starts at row 1, leaving the top row bare: that is the case in which a deduction has to be
    // entered.
    for (int r = 1; r < 4; ++r)
      for (int i = 0; i < 5; ++i)
        Box(left + i * pitch + beam, top + r * rowPitch - 6, left + (i + 1) * pitch, top + r * rowPitch);
    // The deduction spans of the top row, ① to ⑤.
    dc.SelectObject(&red);
    const char* const marks[5] = {"①", "②", "③", "④", "⑤"};
    // Each span covers the clear distance between two verticals, pitch minus beam, or 68 units.
    // The deduction is the sum of these five, not the full width of the frame.
    for (int i = 0; i < 5; ++i) {
      const double x1 = left + i * pitch + beam, x2 = left + (i + 1) * pitch;
      Line(x1, top - 8, x2, top - 8);
      Text((x1 + x2) / 2 - 6, top - 26, marks[i]);
    }
    dc.SelectObject(&black);
    Text(left, 4, "最上段の横枠");
    Line(left + 40, 22, left + 60, top);
    Text(left + 150, 4, "水切りコンクリート");
    Text(left + 150, 20, "施工しない");
    Text(left + 330, 12, "控除延長①～⑤");
    // One inner length between two vertical frames.
    const double iy = top + 3 * rowPitch + beam + 16;
    // A dimension line with a tick at both ends, over the first bay; it uses the same clear
    // distance as the deduction spans.
    Line(left + beam, iy, left + pitch, iy);
    Line(left + beam, iy - 5, left + beam, iy + 5);
    Line(left + pitch, iy - 5, left + pitch, iy + 5);
    Text(left + beam, iy + 6, "横のり枠長");
    // The water-cut concrete of the lowest row, named below the frame.
    const double wx = left + 3 * pitch + 40, wy = top + 3 * rowPitch - 3;
    Line(wx, wy, wx + 20, iy + 4);
    Text(wx + 22, iy + 4, "水切りコンクリート");

    // Cross section: the slope face with three frames and the triangles.
    const double bx = 560, by = 300, ex = 730, ey = 60;  // foot and head of the slope
    Line(bx - 40, by, bx, by);
    Line(bx, by, ex, ey);
    // Quarters of the slope, 42.5 across and 60 up, put the three frames at (602.5, 240), (645,
    // 180) and (687.5, 120) and leave foot and head free.
    const double dx = (ex - bx) / 4, dy = (ey - by) / 4;
    for (int i = 1; i <= 3; ++i) {
      const double fx = bx + dx * i, fy = by + dy * i;
      dc.SelectObject(&frameFill);
      const CPoint frame[4] = {CPoint(X(fx - 8), Y(fy + 11)), CPoint(X(fx + 8), Y(fy - 11)),
                               CPoint(X(fx - 4), Y(fy - 21)), CPoint(X(fx - 20), Y(fy + 1))};
      dc.Polygon(frame, 4);
      dc.SelectObject(&waterFill);
      // The triangle shares two corners with the frame, (-20, +1) and (-4, -21) from its centre.
      // Move them in both arrays, or a gap opens between frame and concrete.
      const CPoint water[3] = {CPoint(X(fx - 20), Y(fy + 1)), CPoint(X(fx - 40), Y(fy + 1)),
                               CPoint(X(fx - 4), Y(fy - 21))};
      dc.Polygon(water, 3);
    }
    Text(600, 250, "水切りコンクリート");
    Text(600, 268, "(断面積)");

    // The device context belongs to the caller, so its former state is put back. Pens and brushes
    // have to be selected out before the local ones are destroyed at the end of this function.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.SetTextColor(oldText);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
  }
};

CCom106_Kaisetu::CCom106_Kaisetu() : CDialog(IDD) {}

// The dialog owns the picture, and deleting a null pointer is harmless if the dialog was never
// opened.
CCom106_Kaisetu::~CCom106_Kaisetu() { delete m_pPicture; }

// The custom control merely reserves the area of the figure; Picture paints it once OnInitDialog
// has attached it.
DialogTemplate CCom106_Kaisetu::Template() const {
  return DialogTemplate{"控除延長の解説", 387, 266, kFont, kFontSize}
      .Static("水切りコンクリート(体積)は、水切りコンクリート断面積×水切りコンクリート延長で算出します。", 7, 7,
              373, 8)
      .Static("ここで、水切りコンクリートの延長は、横のり枠長(縦枠幅を含めない内々長さ)の総延長として算出するため、",
              7, 18, 373, 8)
      .Static("下図のように最上段の横枠には施工しない場合は、控除延長を入力して下さい。", 7, 29, 373, 8)
      .Static("(下図の場合は控除延長①～⑤の合計値となります)", 7, 40, 373, 8)
      .Custom(IDC_PICTURE, 7, 54, 373, 183)
      .DefButton(IDOK, "閉じる", 330, 245, 50, 14);
}

BOOL CCom106_Kaisetu::OnInitDialog() {
  // A dialog opened a second time would otherwise lose the picture of the first run.
  delete m_pPicture;
  m_pPicture = new Picture;
  m_pPicture->SubclassDlgItem(IDC_PICTURE, this);
  return CDialog::OnInitDialog();
}

// ---------------------------------------------------------------- 158

namespace {

// When a field of dialog 158 may be typed in.
enum class Rule { Always, Separate, Total, Mortar, Factor, Anchor, Area, Mizukiri };

struct FieldDef {
  UINT id;
  // ReadFields looks at this pointer alone to tell the two kinds apart and uses the integer
  // pointer when it is null, so a row with neither set would be dereferenced as null.
  double WAKU_INPUTDATA::*dbl;  // one of the two is set
  int WAKU_INPUTDATA::*integer;
  CQ_Edit::Type type;
  int decimals;  // -1: the lengths' decimals
  double min, max;
  // Decides which check box governs the field; see UpdateEnabling.
  Rule rule;
};

using D = CCom106_Dlg3;
using W = WAKU_INPUTDATA;
constexpr auto kDbl = CQ_Edit::Type::Double;
constexpr auto kInt = CQ_Edit::Type::Integer;
constexpr int kLength = -1;

// The order counts: ReadFields reports the first bad field in this order, and that one receives
// the focus. A new numeric field needs a row here and a control in Template; attaching, loading,
// enabling and reading then follow from the row.
const FieldDef kFields[] = {
    {D::IDC_LA, &W::dLa, nullptr, kDbl, kLength, 0, 9999.99, Rule::Separate},
    {D::IDC_LB, &W::dLb, nullptr, kDbl, kLength, 0, 9999.99, Rule::Separate},
    {D::IDC_LO, &W::dLo, nullptr, kDbl, kLength, 0, 9999.99, Rule::Total},
    {D::IDC_N, nullptr, &W::nN, kInt, 0, 0, 99999999, Rule::Always},
    {D::IDC_B, nullptr, &W::nB, kInt, 0, 0, 9999, Rule::Always},
    {D::IDC_H, nullptr, &W::nH, kInt, 0, 0, 9999, Rule::Always},
    {D::IDC_WM, &W::dWm, nullptr, kDbl, 3, 0, 99.999, Rule::Mortar},
    {D::IDC_NM, nullptr, &W::nNm, kInt, 0, 0, 99, Rule::Mortar},
    {D::IDC_K, &W::dK, nullptr, kDbl, 3, 0, 1, Rule::Factor},
    {D::IDC_KT, &W::dKt, nullptr, kDbl, 3, 0, 1, Rule::Factor},
    {D::IDC_KM, &W::dKm, nullptr, kDbl, 3, 0, 1, Rule::Factor},
    {D::IDC_MAIN_LEN, nullptr, &W::nMainAncLen, kInt, 0, 0, 9999, Rule::Anchor},
    {D::IDC_NA, nullptr, &W::nNa, kInt, 0, 0, 99999999, Rule::Anchor},
    {D::IDC_SUB_LEN, nullptr, &W::nSubAncLen, kInt, 0, 0, 9999, Rule::Anchor},
    {D::IDC_NB, nullptr, &W::nNb, kInt, 0, 0, 999999999, Rule::Anchor},
    {D::IDC_AO, &W::dAo, nullptr, kDbl, kLength, 0, 999999.99, Rule::Area},
    {D::IDC_SLOPE_N, &W::dSlopeN, nullptr, kDbl, 2, 0, 9.99, Rule::Mizukiri},
    {D::IDC_ANGLE, &W::dSlopeAngle, nullptr, kDbl, 2, 0, 99999.99, Rule::Always},
    {D::IDC_LF, &W::dLf, nullptr, kDbl, kLength, -9999.99, 9999.99, Rule::Mizukiri},
};

struct TextDef {
  UINT id;
  CString WAKU_INPUTDATA::*text;
  Rule rule;
};
const TextDef kTexts[] = {{D::IDC_MORTAR_SPEC, &W::cMortarSpec, Rule::Mortar},
                          {D::IDC_MIZUKIRI_SPEC, &W::cMizukiriSpec, Rule::Mizukiri}};

struct ListDef {
  UINT id;
  int WAKU_INPUTDATA::*index;
  Rule rule;
};
// These members hold positions in the bar list, with -1 for no choice.
const ListDef kLists[] = {{D::IDC_REBAR, &W::nRebarDia, Rule::Mortar},
                          {D::IDC_MAIN_DIA, &W::nMainAncDia, Rule::Anchor},
                          {D::IDC_SUB_DIA, &W::nSubAncDia, Rule::Anchor}};

// One row of a group: name, symbol, field and unit.
DialogTemplate& Row(DialogTemplate& t, int x, int y, const char* name, const char* symbol, UINT id, int fieldX,
                    int fieldW, const char* unit, int nameW = 40, int unitW = 22) {
  // Empty texts produce no control, so a row can do without a symbol. The offset of 2 centres the
  // 8-unit text on the 12-unit field. With fieldX 82 and fieldW 46 the symbol takes 60 to 80 and
  // the unit starts at 131.
  if (name && *name) t.Static(name, x, y + 2, nameW, 8);
  if (symbol && *symbol) t.Static(symbol, fieldX - 22, y + 2, 20, 8, CS_RIGHT);
  t.Edit(id, fieldX, y, fieldW, 12);
  if (unit && *unit) t.Static(unit, fieldX + fieldW + 3, y + 2, unitW, 8);
  return t;
}

}  // namespace

CCom106_Dlg3::CCom106_Dlg3() : CDialog(IDD) {}

// An index outside the list, such as the -1 of an empty selection, gives no value, so the caller
// can leave its field alone. Index 1 (D13) gives 0.995.
std::optional<double> CCom106_Dlg3::BarUnitMass(int index) {
  if (index < 0 || index >= kWakuBarCount) return std::nullopt;
  return kUnitMass[index];
}

// Converts a slope of 1 vertical to n horizontal into degrees from the horizontal: n = 1 gives 45,
// n = 0.5 about 63.43. A vertical face has n = 0 and is answered first to avoid dividing by zero.
double CCom106_Dlg3::SlopeAngle(double n) {
  if (n == 0.0) return 90.0;
  return std::atan(1.0 / n) / 3.141592654 * 180.0;
}

// Keeps the pointer for writing back in OnOK and edits a copy meanwhile, so the record must
// outlive the dialog. With null the dialog works on its own record and returns nothing.
void CCom106_Dlg3::SetSuuryouHyouData(CWakuSuuryouHyouData* data) {
  m_pHyou = data;
  if (data) m_hyou = *data;
}

// Works like the setter above, for the input record.
void CCom106_Dlg3::SetInputData(WAKU_INPUTDATA* data) {
  m_pInput = data;
  if (data) m_input = *data;
}

DialogTemplate CCom106_Dlg3::Template() const {
  DialogTemplate t{"フレームの数量表", 314, 404, kFont, kFontSize};
  t.Static("表示する項目にチェックを入れ、値を入力してください。", 7, 6, 300, 8);

  // The frame (upper left).
  t.Group("のり枠", 7, 18, 150, 124);
  t.Check(IDC_SEPARATE, "縦・横枠長を分けて入力", 14, 30, 130, 10);
  Row(t, 14, 44, "縦枠長", "La ＝", IDC_LA, 82, 46, "m");
  Row(t, 14, 60, "横枠長", "Lb ＝", IDC_LB, 82, 46, "m");
  Row(t, 14, 76, "総枠長", "Lo ＝", IDC_LO, 82, 46, "m");
  Row(t, 14, 92, "格子点数", "N ＝", IDC_N, 82, 46, "ヶ所");
  Row(t, 14, 108, "枠幅", "b ＝", IDC_B, 82, 46, "mm");
  Row(t, 14, 124, "枠高", "h ＝", IDC_H, 82, 46, "mm");

  // Sprayed material with the main bars and the correction factors.
  t.Group("吹付材", 7, 148, 150, 206);
  t.Check(IDC_GROUP_MORTAR, "吹付材", 14, 160, 60, 10);
  t.Static("モルタル規格", 14, 178, 48, 8);
  t.Edit(IDC_MORTAR_SPEC, 64, 176, 56, 12);
  t.Button(IDC_REF_MORTAR, "参考値", 123, 176, 28, 12);
  t.Group("主鉄筋", 12, 194, 140, 62);
  t.Static("鉄筋径", 18, 208, 40, 8);
  t.ComboList(IDC_REBAR, 82, 206, 46, 120);
  Row(t, 18, 222, "単位質量", "Wm ＝", IDC_WM, 82, 40, "kg/m");
  Row(t, 18, 238, "本数(片側)", "Nm ＝", IDC_NM, 82, 40, "本", 41);
  t.Group("補正係数", 12, 260, 140, 88);
  t.Check(IDC_FACTOR, "補正係数", 18, 274, 60, 10);
  t.Button(IDC_REF_FACTOR, "参考値", 112, 272, 34, 12);
  const struct {
    const char* name;
    const char* symbol;
    UINT id;
    int y;
  } factors[] = {{"吹付モルタル", "K ：", IDC_K, 290}, {"型枠", "Kt ：", IDC_KT, 308}, {"主鉄筋", "Km ：", IDC_KM, 326}};
  // Laid out by hand instead of through Row, because "1+" has to stand between the symbol and the
  // field: the user types just the part above 1.
  for (const auto& f : factors) {
    t.Static(f.name, 18, f.y + 2, 48, 8);
    t.Static(f.symbol, 68, f.y + 2, 18, 8);
    t.Static("1+", 88, f.y + 2, 10, 8);
    t.Edit(f.id, 100, f.y, 40, 12);
  }

  // Anchors (upper right).
  t.Group("主・補助アンカー", 164, 18, 143, 152);
  t.Check(IDC_GROUP_ANCHOR, "主・補助アンカー", 171, 30, 86, 10);
  t.Button(IDC_REF_ANCHOR, "参考値", 266, 28, 34, 12);
  const struct {
    const char* title;
    UINT dia, len, count;
    const char* countSymbol;
    int y;
  } anchors[] = {{"主アンカー", IDC_MAIN_DIA, IDC_MAIN_LEN, IDC_NA, "Na ＝", 44},
                 {"補助アンカー", IDC_SUB_DIA, IDC_SUB_LEN, IDC_NB, "Nb ＝", 106}};
  for (const auto& a : anchors) {
    t.Group(a.title, 169, a.y, 133, 60);
    t.Static("鉄筋径", 175, a.y + 14, 36, 8);
    t.ComboList(a.dia, 226, a.y + 12, 50, 120);
    Row(t, 175, a.y + 28, "長さ", "", a.len, 226, 50, "mm", 30);
    Row(t, 175, a.y + 44, "本数", a.countSymbol, a.count, 226, 50, "本", 20);
  }

  // Area inside the frames.
  t.Group("枠内面積", 164, 176, 143, 44);
  t.Check(IDC_GROUP_AREA, "枠内面積", 171, 188, 60, 10);
  Row(t, 171, 202, "のり面全体面積", "Ao ＝", IDC_AO, 250, 36, "m2", 56, 14);

  // Water-cut concrete.
  t.Group("水切りコンクリート", 164, 226, 143, 106);
  t.Check(IDC_GROUP_MIZUKIRI, "水切りコンクリート", 171, 238, 86, 10);
  t.Button(IDC_KAISETU, "解説", 266, 236, 34, 12);
  t.Static("のり面勾配", 171, 256, 42, 8);
  t.Static("n ：", 215, 256, 14, 8);
  t.Static("1：", 231, 256, 10, 8);
  t.Edit(IDC_SLOPE_N, 244, 254, 34, 12);
  // Read-only because ShowAngle calculates it from n.
  t.Edit(IDC_ANGLE, 244, 270, 34, 12, CS_READONLY);
  t.Static("(°)", 281, 272, 18, 8);
  Row(t, 171, 288, "控除延長", "Lf ＝", IDC_LF, 244, 34, "m");
  t.Static("規格", 171, 306, 40, 8);
  t.Edit(IDC_MIZUKIRI_SPEC, 215, 304, 50, 12);
  t.Button(IDC_REF_MIZUKIRI, "参考値", 268, 304, 32, 12);

  t.DefButton(IDOK, "OK", 200, 383, 50, 14);
  t.Button(IDCANCEL, "ｷｬﾝｾﾙ", 257, 383, 50, 14);
  return t;
}

// Finds the edit of an id or creates it on first use. The edits are held by pointer, so a
// reference returned earlier stays valid when the list grows. An id that is not in the tables
// would yield an edit attached to no control.
CQ_Edit& CCom106_Dlg3::Edit(UINT id) {
  for (auto& [fid, edit] : m_edits)
    if (fid == id) return *edit;
  // Every id asked for is one of the fields attached in OnInitDialog.
  m_edits.emplace_back(id, std::make_unique<CQ_Edit>());
  return *m_edits.back().second;
}

void CCom106_Dlg3::AttachFields() {
  const int d = LengthDecimals();
  for (const FieldDef& f : kFields) {
    // Rows marked kLength take the number of decimals from the settings, limited to 0 to 10; the
    // others keep their own. With a setting of 2, La gets two decimals while Wm keeps three.
    CQ_Edit::Form form{f.type, f.decimals == kLength ? d : f.decimals, f.min, f.max};
    Edit(f.id).Attach(f.id, this, form);
  }
  for (const TextDef& t : kTexts) Edit(t.id).Attach(t.id, this, CQ_Edit::Form{CQ_Edit::Type::Text, -1, {}, {}});
  // La and Lb renew the total as they change, and n renews the angle. The two results have no
  // handler themselves, so writing them starts no further round.
  Edit(IDC_LA).OnChange = [this] { UpdateSeparate(); };
  Edit(IDC_LB).OnChange = [this] { UpdateSeparate(); };
  Edit(IDC_SLOPE_N).OnChange = [this] { ShowAngle(); };
}

// Members without a value are skipped, so their fields are not filled with the marker number. The
// fields must have been attached and the lists filled before this runs.
void CCom106_Dlg3::LoadFields() {
  for (const FieldDef& f : kFields) {
    if (f.dbl && slope::HasValue(m_input.*f.dbl)) Edit(f.id).SetDouble(m_input.*f.dbl);
    if (f.integer && slope::HasValue(m_input.*f.integer)) Edit(f.id).SetInteger(m_input.*f.integer);
  }
  for (const TextDef& t : kTexts) Edit(t.id).SetText(m_input.*t.text);
  for (const ListDef& l : kLists) {
    const int index = m_input.*l.index;
    // An index outside the bar list clears the selection instead of reaching the list.
    SetCurSel(l.id, index >= 0 && index < kWakuBarCount ? index : -1);
  }
}

// The order matters. The check flags are set before the base call, which transfers them to the
// boxes; the lists get their entries before LoadFields selects one; and the last updates read the
// boxes and fields, so they come after both.
BOOL CCom106_Dlg3::OnInitDialog() {
  // 1. Item names and units; the separate lengths shown as the input says.
  SetWakuItemNames(m_hyou);
  m_bSeparate = m_input.bSeparate == 1 ? 1 : 0;
  m_hyou.SetRowShow(CWakuSuuryouHyouData::ITEM_LA, m_bSeparate);
  m_hyou.SetRowShow(CWakuSuuryouHyouData::ITEM_LB, m_bSeparate);
  // The four groups are mortar, anchors, area and water-cut concrete, in the order DoDataExchange
  // uses. Anything but 1 counts as off, which also covers a record not yet filled in.
  for (int g = 0; g < 4; ++g) m_bGroupOn[g] = m_input.bGroupOn[g] == 1 ? 1 : 0;
  m_bFactor = m_input.bFactor == 1 ? 1 : 0;
  for (const ListDef& l : kLists) {
    ResetContent(l.id);
    for (int i = 0; i < kWakuBarCount; ++i) AddString(l.id, WakuBarName(i));
  }
  // 2., 3. The fields with their decimals and the input's values.
  AttachFields();
  CDialog::OnInitDialog();  // the check boxes
  LoadFields();
  // 4. The slope angle of n.
  ShowAngle();
  // 5., 6. Enabling and the separate lengths.
  UpdateEnabling();
  UpdateSeparate();
  // 7. The coloured explanation button.
  m_btnKaisetu.Attach(IDC_KAISETU, this, RGB(200, 255, 255), RGB(0, 64, 255), RGB(128, 128, 128), 2);
  return TRUE;
}

// Runs in both directions: it sets the boxes on opening and fetches them on UpdateData(TRUE). The
// fields and lists are not exchanged here but in LoadFields and ReadFields.
void CCom106_Dlg3::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_SEPARATE, m_bSeparate);
  DDX_Check(pDX, IDC_GROUP_MORTAR, m_bGroupOn[0]);
  DDX_Check(pDX, IDC_GROUP_ANCHOR, m_bGroupOn[1]);
  DDX_Check(pDX, IDC_GROUP_AREA, m_bGroupOn[2]);
  DDX_Check(pDX, IDC_GROUP_MIZUKIRI, m_bGroupOn[3]);
  DDX_Check(pDX, IDC_FACTOR, m_bFactor);
}

void CCom106_Dlg3::UpdateEnabling() {
  const bool separate = IsDlgButtonChecked(IDC_SEPARATE) == 1;
  const bool mortar = IsDlgButtonChecked(IDC_GROUP_MORTAR) == 1;
  auto on = [&](Rule r) {
    switch (r) {
      case Rule::Always: return true;
      case Rule::Separate: return separate;
      case Rule::Total: return !separate;
      case Rule::Mortar: return mortar;
      // Needs both boxes, since the correction factors are a part of the mortar group and mean
      // nothing without it.
      case Rule::Factor: return mortar && IsDlgButtonChecked(IDC_FACTOR) == 1;
      case Rule::Anchor: return IsDlgButtonChecked(IDC_GROUP_ANCHOR) == 1;
      case Rule::Area: return IsDlgButtonChecked(IDC_GROUP_AREA) == 1;
      case Rule::Mizukiri: return IsDlgButtonChecked(IDC_GROUP_MIZUKIRI) == 1;
    }
    return true;
  };
  for (const FieldDef& f : kFields) EnableControl(f.id, on(f.rule));
  for (const TextDef& t : kTexts) EnableControl(t.id, on(t.rule));
  for (const ListDef& l : kLists) EnableControl(l.id, on(l.rule));
  EnableControl(IDC_FACTOR, mortar);
}

// An empty n shows 0, whereas an entered 0 shows 90 for a vertical face.
void CCom106_Dlg3::ShowAngle() {
  const std::optional<double> n = Edit(IDC_SLOPE_N).GetDouble();
  Edit(IDC_ANGLE).SetDouble(n ? SlopeAngle(*n) : 0.0);
}

void CCom106_Dlg3::UpdateSeparate() {
  m_bSeparate = IsDlgButtonChecked(IDC_SEPARATE) == 1 ? 1 : 0;
  // With the separate input off, the total belongs to the user and must not be overwritten.
  if (m_bSeparate != 1) return;
  const std::optional<double> la = Edit(IDC_LA).GetDouble(), lb = Edit(IDC_LB).GetDouble();
  m_input.dLa = la.value_or(slope::NOVALUE);
  m_input.dLb = lb.value_or(slope::NOVALUE);
  // Sums when both lengths are there and not negative; otherwise the last total stays. La 12.5 and
  // Lb 7.25 give 19.75. ReadFields later takes the total from the field again, so what is
  // displayed is what counts.
  if (la && lb && *la >= 0.0 && *lb >= 0.0) {
    m_input.dLo = *la + *lb;
    Edit(IDC_LO).SetDouble(m_input.dLo);
  }
}

bool CCom106_Dlg3::OnCommand(UINT id, Notify code) {
  if (code == Notify::Clicked) {
    switch (id) {
      case IDC_SEPARATE:
        UpdateSeparate();
        return true;
      case IDC_GROUP_MORTAR:
      case IDC_GROUP_ANCHOR:
      case IDC_GROUP_AREA:
      case IDC_GROUP_MIZUKIRI:
      case IDC_FACTOR:
        UpdateData(TRUE);
        return true;
      case IDC_REF_ANCHOR: {
        // The reference dialogs change the controls and not the record, and do so after OK alone.
        // The user can still edit the values before ReadFields collects them.
        CCom106_Dlg3_2 dlg;
        if (dlg.DoModal() == IDOK) {
          Edit(IDC_MAIN_LEN).SetInteger(dlg.m_nMainLen);
          Edit(IDC_SUB_LEN).SetInteger(dlg.m_nSubLen);
          SetCurSel(IDC_MAIN_DIA, dlg.m_nMainDia);
          SetCurSel(IDC_SUB_DIA, dlg.m_nSubDia);
        }
        return true;
      }
      case IDC_REF_FACTOR: {
        CCom106_SanHosei dlg;
        if (dlg.DoModal() == IDOK) {
          double k = 0, kt = 0, km = 0;
          dlg.GetFactors(k, kt, km);
          Edit(IDC_K).SetDouble(k);
          Edit(IDC_KT).SetDouble(kt);
          Edit(IDC_KM).SetDouble(km);
        }
        return true;
      }
      case IDC_REF_MORTAR:
      case IDC_REF_MIZUKIRI: {
        CCom106_SanKikaku dlg;
        // One dialog serves both buttons; the id chooses the table here and the receiving field
        // below, so the two choices must agree.
        dlg.SetMode(id == IDC_REF_MORTAR ? 0 : 1);
        if (dlg.DoModal() == IDOK) Edit(id == IDC_REF_MORTAR ? IDC_MORTAR_SPEC : IDC_MIZUKIRI_SPEC).SetText(dlg.GetSpec());
        return true;
      }
      case IDC_KAISETU: {
        CCom106_Kaisetu dlg;
        dlg.DoModal();
        return true;
      }
      default:
        break;
    }
  }
  if (id == IDC_REBAR && code == Notify::SelChange) {
    UpdateData(TRUE);
    // Choosing a bar replaces the unit mass, even one typed by hand; a value typed afterwards
    // stands until the next choice. D19 enters 2.25, and an empty selection leaves the field as it
    // is.
    if (const std::optional<double> mass = BarUnitMass(GetCurSel(IDC_REBAR))) Edit(IDC_WM).SetDouble(*mass);
    return true;
  }
  return false;
}

// Collects every field into the working copy, disabled ones included, and returns the id of the
// first invalid enabled one, or 0 if there is none. The check flags come from the members, so
// UpdateData(TRUE) has to run first.
UINT CCom106_Dlg3::ReadFields() {
  UINT bad = 0;
  for (const FieldDef& f : kFields) {
    CQ_Edit& e = Edit(f.id);
    const bool valid = e.IsValid();
    // An error in a disabled field does not hold the user up, and the angle is left out because it
    // is calculated and cannot be corrected by typing. Such a value is still stored as missing
    // below.
    if (!valid && !bad && IsControlEnabled(f.id) && f.id != IDC_ANGLE) bad = f.id;
    if (f.dbl) {
      const std::optional<double> v = valid ? e.GetDouble() : std::nullopt;
      m_input.*f.dbl = v.value_or(slope::NOVALUE);
    } else {
      const std::optional<long long> v = valid ? e.GetInteger() : std::nullopt;
      // The narrowing holds for the limits in kFields: the largest, 999999999, fits a 32-bit int.
      // Raising a limit beyond about 2.1 billion would break it.
      m_input.*f.integer = v ? int(*v) : slope::NOVALUE_INT;
    }
  }
  for (const TextDef& t : kTexts) m_input.*t.text = Edit(t.id).GetText();
  for (int g = 0; g < 4; ++g) m_input.bGroupOn[g] = m_bGroupOn[g];
  m_input.bFactor = m_bFactor;
  for (const ListDef& l : kLists) m_input.*l.index = GetCurSel(l.id);
  return bad;
}

void CCom106_Dlg3::OnOK() {
  // Enter with the focus on a field or a list (not on a button) moves the
  // focus on instead of closing the dialog.
  if (const ControlState* f = GetFocusId() ? Control(GetFocusId()) : nullptr;
      f && f->kind != ControlKind::Button && f->kind != ControlKind::DefButton && f->kind != ControlKind::Check &&
      f->kind != ControlKind::Radio) {
    // Enter is used up here even when there is no next control, so it cannot confirm the dialog
    // from inside a field.
    if (const UINT next = GetNextDlgTabItem(f->id)) GotoDlgCtrl(next);
    return;
  }
  if (!UpdateData(TRUE)) return;
  const UINT bad = ReadFields();
  // The check of the whole record runs after the single fields have passed. Both failures share
  // one message, but just a field error has a place to send the focus to. The dialog stays open,
  // and the caller's records are still unchanged.
  if (bad || !CheckInputData(m_input, m_bSeparate)) {
    MessageBox(kInvalidInput, MessageBoxCaption(), MB_OK | MB_ICONWARNING);
    if (bad) GotoDlgCtrl(bad);
    return;
  }
  // Uses the same number of decimals as the length fields, so the table and the dialog agree in
  // their figures.
  MakeSuuryouData(m_input, m_hyou, LengthDecimals());
  // Both records are handed back together, after the table has been made, so the caller never
  // holds a table that belongs to another input.
  if (m_pHyou) *m_pHyou = m_hyou;
  if (m_pInput) *m_pInput = m_input;
  EndDialog(IDOK);
}
