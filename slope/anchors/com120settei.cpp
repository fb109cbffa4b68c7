/*
 * Runs two check box dialogs that choose the output columns of the anchor tables, and a help
 * dialog with a drawn anchor. Each table row ties a control id and caption to an int flag of
 * CAncSettei by member pointer, so the shared base can load and store a box without naming its
 * flag. SetSettei makes a working copy, FromWork takes its flags to m_checks and the controls, and
 * OnOK takes them back and over the target. SetSettei must come before the dialog is initialised,
 * because OnInitDialog fills the boxes from the copy held at that moment.
 */
#include "slope/anchors/com120settei.h"

#include <cmath>

#include "interfaces/win/dc.h"

ZOREK5_REGISTER_DIALOG(CCom120_SetteiDlg);
ZOREK5_REGISTER_DIALOG(CCom120_SetteiDlg_2);
ZOREK5_REGISTER_DIALOG(CCom120_KaisetuItiranDlg);

namespace {
const char* const kFont = "MS UI Gothic";
constexpr int kFontSize = 9;
constexpr int kRowPitch = 13;

using S = CAncSettei;
using D1 = CCom120_SetteiDlg;
using D2 = CCom120_SetteiDlg_2;

// The boxes of each group, top to bottom.
const std::vector<CAncSetteiBox> kMaterial = {
    {D1::IDC_METHOD, "工法名", &S::ancCad1_1},     {D1::IDC_SPEC, "規格名", &S::ancCad1_2},
    {D1::IDC_DESIGNATION, "呼び名", &S::ancCad1_3}, {D1::IDC_LOAD, "設計荷重", &S::ancCad1_4},
    {D1::IDC_ANGLE, "打設角", &S::ancCad1_5},      {D1::IDC_DIAMETER, "削孔径", &S::ancCad1_6},
    {D1::IDC_REMARKS, "備考", &S::ancCad1_7},
};
const std::vector<CAncSetteiBox> kSpecs = {
    {D1::IDC_TOTAL, "全長(テンドン長)", &S::ancCad2_1}, {D1::IDC_EXTRA, "緊張余長", &S::ancCad2_2},
    {D1::IDC_ANCLEN, "アンカー長", &S::ancCad2_3},      {D1::IDC_FREE, "自由長", &S::ancCad2_4},
    {D1::IDC_BODY, "アンカー体長", &S::ancCad2_5},      {D1::IDC_THICKNESS, "反力体等の厚さ", &S::ancCad2_6},
    {D1::IDC_DRILL, "削孔長", &S::ancCad2_7},
};
const std::vector<CAncSetteiBox> kSoils = {
    {D1::IDC_ONLYUSED, "存在する土質のみ出力する", &S::ancCad3_1},
    {D1::IDC_SOIL1, "粘性土・砂質土", &S::ancCad3_2},
    {D1::IDC_SOIL2, "レキ質土", &S::ancCad3_3},
    {D1::IDC_SOIL3, "玉石混り土", &S::ancCad3_4},
    {D1::IDC_SOIL4, "軟岩", &S::ancCad3_5},
    {D1::IDC_SOIL5, "硬岩", &S::ancCad3_6},
};
const std::vector<CAncSetteiBox> kTypeSpecs = {
    {D2::IDC_TOTAL, "全長(テンドン長)", &S::TypeCad1_1},
    {D2::IDC_ANCLEN, "アンカー長", &S::TypeCad1_2},
    {D2::IDC_THICKNESS, "反力体等の厚さ", &S::TypeCad1_3},
    {D2::IDC_DRILL, "削孔長", &S::TypeCad1_4},
};
const std::vector<CAncSetteiBox> kTypeSoils = {
    {D2::IDC_ONLYUSED, "存在する土質のみ出力する", &S::TypeCad2_1},
    {D2::IDC_SOIL1, "粘性土・砂質土", &S::TypeCad2_2},
    {D2::IDC_SOIL2, "レキ質土", &S::TypeCad2_3},
    {D2::IDC_SOIL3, "玉石混り土", &S::TypeCad2_4},
    {D2::IDC_SOIL4, "軟岩", &S::TypeCad2_5},
    {D2::IDC_SOIL5, "硬岩", &S::TypeCad2_6},
};

// The parts are appended in the order given. That order becomes the index shared by m_boxes and
// m_checks, so both must come from the same joined list.
std::vector<CAncSetteiBox> Join(std::initializer_list<const std::vector<CAncSetteiBox>*> parts) {
  std::vector<CAncSetteiBox> all;
  for (const auto* p : parts) all.insert(all.end(), p->begin(), p->end());
  return all;
}

// A group box with its check boxes, one a row.
void GroupOfBoxes(DialogTemplate& t, const char* caption, const std::vector<CAncSetteiBox>& boxes, int x, int y, int cx,
           int cy) {
  t.Group(caption, x, y, cx, cy);
  // Rows start 12 below the group's top and follow at 13. With y = 17 the seventh box (i = 6) sits
  // at 17 + 12 + 78 = 107 and ends at 117, inside a group of height 106 that ends at 123. An
  // eighth row would need a taller group.
  for (size_t i = 0; i < boxes.size(); ++i)
    t.Check(boxes[i].id, boxes[i].text, x + 8, y + 12 + kRowPitch * int(i), cx - 14, 10);
}
}  // namespace

// ---------------------------------------------------------------- shared

CCom120SetteiBase::CCom120SetteiBase(UINT idd, std::vector<CAncSetteiBox> boxes, UINT onlyUsedId,
                                     std::vector<UINT> soilIds, UINT resetId, void (CAncSettei::*reset)())
    : CDialog(idd),
      m_boxes(std::move(boxes)),
      m_onlyUsedId(onlyUsedId),
      m_soilIds(std::move(soilIds)),
      m_resetId(resetId),
      m_reset(reset),
      m_checks(m_boxes.size(), 0) {}

// The target is kept as a plain pointer and not owned, so it must outlive the dialog's OK. Without
// a target the dialog works on default settings and OK stores nothing outside.
void CCom120SetteiBase::SetSettei(CAncSettei* target) {
  m_pTarget = target;
  m_pWork.reset(target ? target->Copy() : new CAncSettei);
}

// Runs in both directions under UpdateData: FALSE shows m_checks in the controls, TRUE reads the
// controls into m_checks. The settings themselves are not touched here.
void CCom120SetteiBase::DoDataExchange(CDataExchange* pDX) {
  for (size_t i = 0; i < m_boxes.size(); ++i) DDX_Check(pDX, m_boxes[i].id, m_checks[i]);
}

void CCom120SetteiBase::FromWork() {
  // Any nonzero flag becomes 1, so the check box gets a plain on or off value.
  for (size_t i = 0; i < m_boxes.size(); ++i) m_checks[i] = (*m_pWork).*(m_boxes[i].flag) ? 1 : 0;
  UpdateData(FALSE);
}

BOOL CCom120SetteiBase::OnInitDialog() {
  CDialog::OnInitDialog();
  // The ticks have to be in the controls before UpdateEnabling, which reads the "only used" box
  // from the screen.
  FromWork();
  UpdateEnabling();
  return TRUE;
}

void CCom120SetteiBase::UpdateEnabling() {
  // Asks the control and not m_checks, because m_checks lags behind the user's clicks until the
  // next UpdateData(TRUE).
  const bool byData = IsDlgButtonChecked(m_onlyUsedId) != 0;
  for (UINT id : m_soilIds) EnableControl(id, !byData);
}

// Handles a click on the reset button and returns false for everything else. The reset changes the
// working copy alone, so cancelling afterwards still leaves the target as it was. Ticks not yet
// stored are overwritten by FromWork.
bool CCom120SetteiBase::OnCommand(UINT id, Notify code) {
  if (code != Notify::Clicked || id != m_resetId) return false;
  ((*m_pWork).*m_reset)();
  FromWork();
  // The reset may have changed the "only used" tick, so the soil boxes are enabled or greyed anew.
  UpdateEnabling();
  return true;
}

// A failed exchange returns early and keeps the dialog open with nothing stored. Otherwise the
// flags go into the working copy first and the whole copy then goes over the target, so changes
// made to the target since SetSettei are replaced as well.
void CCom120SetteiBase::OnOK() {
  if (!UpdateData(TRUE)) return;
  for (size_t i = 0; i < m_boxes.size(); ++i) (*m_pWork).*(m_boxes[i].flag) = m_checks[i];
  if (m_pTarget) m_pTarget->Copy(m_pWork.get());
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- 201

CCom120_SetteiDlg::CCom120_SetteiDlg()
    : CCom120SetteiBase(IDD, Join({&kMaterial, &kSpecs, &kSoils}), IDC_ONLYUSED,
                        {IDC_SOIL1, IDC_SOIL2, IDC_SOIL3, IDC_SOIL4, IDC_SOIL5}, IDC_RESET, &CAncSettei::InitAncCadOut) {}

// The outer group frames the three inner ones and keeps a margin of 7: 7 + 358 = 365 of a width of
// 372. The buttons end on the same edge, OK at 259 + 50 = 309, then a gap of 6, and cancel at 315
// + 50 = 365.
DialogTemplate CCom120_SetteiDlg::Template() const {
  DialogTemplate t{"出力項目の設定", 372, 160, kFont, kFontSize};
  t.Group("規格一覧表", 7, 5, 358, 126);
  GroupOfBoxes(t, "アンカー材料", kMaterial, 14, 17, 96, 106);
  GroupOfBoxes(t, "アンカー諸元", kSpecs, 116, 17, 104, 106);
  GroupOfBoxes(t, "削孔土質", kSoils, 226, 17, 132, 106);
  t.Button(IDC_RESET, "初期状態にする", 7, 139, 70, 14)
      .DefButton(IDOK, "OK", 259, 139, 50, 14)
      .Button(IDCANCEL, "キャンセル", 315, 139, 50, 14);
  return t;
}

// ---------------------------------------------------------------- 246

CCom120_SetteiDlg_2::CCom120_SetteiDlg_2()
    : CCom120SetteiBase(IDD, Join({&kTypeSpecs, &kTypeSoils}), IDC_ONLYUSED,
                        {IDC_SOIL1, IDC_SOIL2, IDC_SOIL3, IDC_SOIL4, IDC_SOIL5}, IDC_RESET,
                        &CAncSettei::InitAncTypeCadOut) {}

// Same layout with two inner groups. The longest list has six rows, the last at 17 + 12 + 65 = 94
// and ending at 104, within the group's end at 113.
DialogTemplate CCom120_SetteiDlg_2::Template() const {
  DialogTemplate t{"出力項目の設定", 262, 150, kFont, kFontSize};
  t.Group("タイプ別集計表", 7, 5, 248, 116);
  GroupOfBoxes(t, "アンカー諸元", kTypeSpecs, 14, 17, 96, 96);
  GroupOfBoxes(t, "削孔土質", kTypeSoils, 116, 17, 132, 96);
  t.Button(IDC_RESET, "初期状態にする", 7, 129, 70, 14)
      .DefButton(IDOK, "OK", 149, 129, 50, 14)
      .Button(IDCANCEL, "キャンセル", 205, 129, 50, 14);
  return t;
}

// ---------------------------------------------------------------- 211

const char* const CCom120_KaisetuItiranDlg::kTexts[16] = {
    "「入力・補間設定」で[入力▼]となっている箇所の反力体等の厚さおよび削孔土質（砂質土・粘性土～硬岩）を入力します。",
    "反力体等の厚さは一括で入力することもできます。",
    "この時、並び順を[列順]にすると横断図と同じ並びになるので、入力作業が容易になります。",
    "なお、自由長は制限値を満足する値でなければいけません。（[共通設定]の自由長制限を参照）",
    "ここで、全長(ﾃﾝﾄﾞﾝ長)、アンカー長、自由長、削孔長は以下のように算出します。",
    "全長(ﾃﾝﾄﾞﾝ長) ＝ アンカー長 ＋ 緊張余長",
    "アンカー長 ＝ 削孔長 ＋ 反力体等の厚さ",
    "自由長 ＝ アンカー長 － アンカー体長",
    "削孔長 ＝ 各削孔土質の合計",
    "入力が終わりましたら、[補間計算]ボタンをクリックしてください。[補間▼]となっている箇所に数値が代入されます。",
    "補間値が思わしくない場合は、「入力・補間設定」を[編集▼]に切替えることで、反力体等の厚さおよび削孔土質の編集が可能です。",
    "この時、自由長の制限は考慮されません。",
    "以上の操作が終わりましたら、[図面に追加]ボタンで一覧表のCAD出力、［タイプ別集計表］タブでアンカーのタイプ別集計表",
    "の作成を行います。",
    "なお、[編集▼]で削孔土質をすべて空欄にすると、その行のCAD図面は\"―\"として出力されます。",
    "[―▼]にした場合は、その行はCAD図面に出力されません。",
};

// One anchor drawn lying down: the tendon's end left of the head, the head
// (反力体) on the slope face, the drilled hole through the five soils, the
// anchor body at the far end; each length of the formulas dimensioned.
class CCom120_KaisetuItiranDlg::Picture : public CSubclassedControl {
 public:
  // The old modes and objects of the DC are saved as they are replaced and put back at the end,
  // since the DC belongs to the caller.
  void DrawItem(CDC& dc, const CRect& rect, int, UINT) override {
    dc.FillSolidRect(rect, RGB(255, 255, 255));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const UINT oldAlign = dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
    const COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));
    // Drawn on a 520 × 225 board scaled into the control.
    const double sx = rect.Width() / 520.0, sy = rect.Height() / 225.0;
    // Rounds to the nearest pixel. In a control 1040 wide sx is 2, so the board's x = 80 lands 160
    // pixels right of the left edge.
    auto X = [&](double x) { return rect.left + int(std::lround(x * sx)); };
    auto Y = [&](double y) { return rect.top + int(std::lround(y * sy)); };
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen tendon(PS_SOLID, 2, RGB(200, 0, 0));
    CBrush head(RGB(160, 160, 160));
    CBrush body(RGB(120, 120, 120));
    CBrush hole(RGB(255, 255, 255));
    const COLORREF soilColours[5] = {RGB(250, 235, 200), RGB(235, 220, 180), RGB(220, 205, 170), RGB(205, 215, 225),
                                     RGB(185, 195, 210)};
    CPen* oldPen = dc.SelectObject(&black);
    CBrush* oldBrush = dc.SelectObject(&head);
    auto Box = [&](double x1, double y1, double x2, double y2) { dc.Rectangle(X(x1), Y(y1), X(x2), Y(y2)); };
    auto Line = [&](double x1, double y1, double x2, double y2) {
      dc.MoveTo(X(x1), Y(y1));
      dc.LineTo(X(x2), Y(y2));
    };
    auto Text = [&](double x, double y, const char* s) { dc.TextOut(X(x), Y(y), s); };
    // A dimension from x1 to x2 at y with its label above the middle.
    auto Dim = [&](double x1, double x2, double y, const char* label) {
      // The line gets a tick of 4 up and 4 down at both ends. The label stands 2 above the line,
      // centred by the text alignment set earlier.
      Line(x1, y, x2, y);
      Line(x1, y - 4, x1, y + 4);
      Line(x2, y - 4, x2, y + 4);
      Text((x1 + x2) / 2, y - 2, label);
    };

    // The positions make the drawing obey the help's formulas. The anchor length is 510 - 60 =
    // 450, the total 450 + 46 = 496, the free length 450 - 110 = 340 and the drilled length 450 -
    // 20 = 430, which is also five soils of 86. Moving one position means checking the others.
    const double tendonEnd = 14, headOuter = 60, face = 80, bodyStart = 400, end = 510;
    const double top = 95, bottom = 119, mid = 107;
    // The five soils the hole goes through, named above it.
    const double soilX[6] = {face, 166, 252, 338, 424, end};
    const char* const soilNames[5][2] = {
        {"粘性土・", "砂質土"}, {"", "レキ質土"}, {"玉石", "混り土"}, {"", "軟岩"}, {"", "硬岩"}};
    for (int k = 0; k < 5; ++k) {
      // This brush lives for one turn of the loop, so the head brush is selected again before it
      // is destroyed; a brush must not be deleted while a DC holds it.
      CBrush fill(soilColours[k]);
      dc.SelectObject(&fill);
      Box(soilX[k], 64, soilX[k + 1], 150);
      dc.SelectObject(&head);
      const double cx = (soilX[k] + soilX[k + 1]) / 2;
      // Names take two lines. A one-line name leaves the first empty, so it stands on the lower
      // line next to the hole.
      Text(cx, 79, soilNames[k][0]);
      Text(cx, 93, soilNames[k][1]);
    }
    // The drilled hole, the head (反力体) and the anchor body.
    dc.SelectObject(&hole);
    // Painting order matters from here: the hole covers the soils, the head and the body go over
    // it, and the tendon is drawn last so that it stays visible along its whole length.
    Box(face, top, end, bottom);
    dc.SelectObject(&head);
    Box(headOuter, top - 10, face, bottom + 10);
    dc.SelectObject(&body);
    Box(bodyStart, top + 3, end, bottom - 3);
    dc.SelectObject(&tendon);
    Line(tendonEnd, mid, end, mid);
    // Back to the thin black pen, or the dimensions would come out in the tendon's thick red.
    dc.SelectObject(&black);

    // The lengths of the formulas, above the anchor and below it.
    Dim(tendonEnd, end, 18, "全長(テンドン長)");
    Dim(tendonEnd, headOuter, 38, "緊張余長");
    Dim(headOuter, end, 58, "アンカー長");
    Dim(face, end, 172, "削孔長");
    Dim(headOuter, face, 194, "反力体等の厚さ");
    Dim(headOuter, bodyStart, 216, "自由長");
    Dim(bodyStart, end, 216, "アンカー体長");

    // Must run before the local pens and brushes are destroyed at the end of the method, so that
    // none is still selected then.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.SetTextColor(oldText);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
  }
};

CCom120_KaisetuItiranDlg::CCom120_KaisetuItiranDlg() : CDialog(IDD) {}
// Defined here because Picture is complete only in this file, and unique_ptr needs the full type
// to delete it.
CCom120_KaisetuItiranDlg::~CCom120_KaisetuItiranDlg() = default;

DialogTemplate CCom120_KaisetuItiranDlg::Template() const {
  DialogTemplate t{"操作方法", 500, 286, kFont, kFontSize};
  int y = 7;
  for (int i = 0; i < 5; ++i, y += 11) t.Static(kTexts[i], 7, y, 486, 9);
  // The four formulas left of the picture.
  for (int i = 5; i < 9; ++i) t.Static(kTexts[i], 22, 76 + 20 * (i - 5), 170, 9);
  // The picture ends at 62 + 120 = 182, just above the texts that go on at 188. Those seven rows
  // of 11 end at 254 + 9 = 263, above the button at 266.
  t.Custom(IDC_PICTURE, 196, 62, 297, 120);
  y = 188;
  for (int i = 9; i < 16; ++i, y += 11) t.Static(kTexts[i], 7, y, 486, 9);
  t.DefButton(IDCANCEL, "閉じる", 443, 266, 50, 14);
  return t;
}

BOOL CCom120_KaisetuItiranDlg::OnInitDialog() {
  // The picture is a member because the control draws through it for as long as the dialog is up.
  // It is attached before the base's initialisation runs.
  m_pPicture = std::make_unique<Picture>();
  m_pPicture->SubclassDlgItem(IDC_PICTURE, this);
  return CDialog::OnInitDialog();
}
