/*
 * Edits the texts of a leader in three modal dialogs. Each constructor copies the leader's strings
 * and sizes into members, OnInitDialog fills the lists and then lets the base class put the
 * members into the fields, and the spins change the text of the fields alone. OnOK reads the
 * fields back and writes them into the leader, so a cancelled dialog leaves the leader as it was.
 * With a null leader the dialogs run on the members' defaults.
 */
#include "commands/annotate/pulloutdlg.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/win/dc.h"

ZOREK5_REGISTER_DIALOG(CSetPulloutTextDlg);
ZOREK5_REGISTER_DIALOG(CSetPulloutBalloonTextDlg);
ZOREK5_REGISTER_DIALOG(CSetPulloutIronText);

namespace {

// Reads a size field; false leaves `value` as it was.
bool ReadField(const CDialog& dlg, UINT id, double& value) {
  double v = 0.0;
  if (!ParseDialogNumber(dlg.GetDlgItemText(id), v)) return false;
  value = v;
  return true;
}

// The half-millimetre steps of the leader dialogs: sizes by 0.5 and not
// below 0.5, the spacing by 0.1 and not below 0.
void HalfStep(CDialog& dlg, UINT field, bool isSpacing, int delta) {
  double v = 0.0;
  if (!ReadField(dlg, field, v)) return;
  if (isSpacing) {
    // The floor applies on the way down: a spacing of 0.05 stepped down would be -0.05 and becomes
    // 0.
    v = delta > 0 ? v + 0.1 : v - 0.1;
    if (delta <= 0 && v <= 0.0) v = 0.0;
  } else {
    // A size of 0.7 stepped down would be 0.2 and becomes 0.5; stepped up it becomes 1.2.
    v = delta > 0 ? v + 0.5 : v - 0.5;
    if (delta <= 0 && v <= 0.5) v = 0.5;
  }
  // Shown with the steps' own precision (no 0.30000000000000004).
  v = std::round(v * 1e9) / 1e9;
  // Just the field's text changes here; the member follows when OnOK calls UpdateData(TRUE).
  dlg.SetDlgItemText(field, FormatDialogNumber(v));
}

// The spins of the size group: half steps, the spacing down to 0.
template <class Dlg>
void SizeSpin(Dlg& dlg, UINT spinId, int delta) {
  // The ids are taken from the dialog's own enum because the same number means different fields:
  // 1017 is the width in CSetPulloutTextDlg but the height in CSetPulloutBalloonTextDlg.
  switch (spinId) {
    case Dlg::IDC_SPIN_HEIGHT: HalfStep(dlg, Dlg::IDC_HEIGHT, false, delta); break;
    case Dlg::IDC_SPIN_WIDTH: HalfStep(dlg, Dlg::IDC_WIDTH, false, delta); break;
    case Dlg::IDC_SPIN_SPACING: HalfStep(dlg, Dlg::IDC_SPACING, true, delta); break;
    default: break;
  }
}

// Without a font entry the text keeps the character set and face it has.
void ApplyFont(CText* text, const CFontList::Entry* font) {
  if (!text || !font) return;
  text->SetCharSet(font->charSet);
  text->SetFontName(font->name);
}

}  // namespace

// ---------------------------------------------------------------- 209

CSetPulloutTextDlg::CSetPulloutTextDlg(CPulloutLine* leader) : CDialog(IDD), m_pLeader(leader) {
  if (!leader) return;
  const CText* t = leader->GetText();
  m_strText = t->GetString();
  m_dWidth = t->GetWidth();
  m_dHeight = t->GetHeight();
  m_dSpace = t->GetSpace();
}

// The template, the data exchange and the spins all use this one table, so they agree on the ids.
// The order is height, width, spacing, then the three spins in the same order; swapping two
// entries would swap their values.
const TextSizeIds CSetPulloutTextDlg::kSizeIds = {IDC_HEIGHT,      IDC_WIDTH,      IDC_SPACING,
                                                   IDC_SPIN_HEIGHT, IDC_SPIN_WIDTH, IDC_SPIN_SPACING};

DialogTemplate CSetPulloutTextDlg::Template() const {
  DialogTemplate t("引出の文字", 236, 150);
  t.Static("追加する文字", 7, 7, 80, 8).Edit(IDC_TEXT, 7, 18, 222, 40, CS_MULTILINE);
  return AddTextSizeGroup(t, kSizeIds, 7, 64)
      .Static("フォント", 134, 66, 60, 8)
      .ComboList(IDC_FONT, 134, 76, 95, 120)
      .Label(IDC_OFFSET_LABEL, "はなれ", 134, 96, 30, 8)
      .Edit(IDC_OFFSET, 166, 94, 44, 12)
      .Label(IDC_OFFSET_UNIT, "mm", 213, 96, 16, 8)
      .DefButton(IDOK, "OK", 134, 129, 46, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 183, 129, 46, 14);
}

void CSetPulloutTextDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_TEXT, m_strText);
  DDX_TextSize(pDX, kSizeIds, m_dHeight, m_dWidth, m_dSpace);
  DDX_CBIndex(pDX, IDC_FONT, m_nFont);
  // A hidden offset is neither read nor checked, so its field cannot hold up OK and m_dOffset
  // keeps its value. When shown, it must lie within 0 to 1000.
  if (m_bShowOffset) {
    DDX_Text(pDX, IDC_OFFSET, m_dOffset);
    DDV_MinMaxDouble(pDX, m_dOffset, 0, 1000);
  }
}

BOOL CSetPulloutTextDlg::OnInitDialog() {
  m_spins.Attach(*this, kSizeIds, [this](UINT spin, int delta) { OnSpinDelta(spin, delta); });
  m_fonts.Build();
  m_fonts.FillCombo(*this, IDC_FONT);
  const CString face = m_pLeader ? m_pLeader->GetText()->GetFontName() : CString();
  // The search runs over the combo, so it has to follow FillCombo, and it has to precede the base
  // class call, which puts m_nFont into the combo. A face that is not in the list gives a negative
  // index, which becomes the first entry.
  m_nFont = std::max(0, CFontList::FindPrefix(*this, IDC_FONT, face));
  CDialog::OnInitDialog();
  if (!m_strCaption.IsEmpty()) SetWindowText(m_strCaption);
  // The offset controls are in the template either way and are hidden here, once, so SetShowOffset
  // has to be called before the dialog opens.
  if (!m_bShowOffset)
    for (UINT id : {IDC_OFFSET_LABEL, IDC_OFFSET, IDC_OFFSET_UNIT}) ShowControl(id, false);
  return TRUE;
}

void CSetPulloutTextDlg::OnSpinDelta(UINT spinId, int delta) { SizeSpin(*this, spinId, delta); }

void CSetPulloutTextDlg::OnOK() {
  // A field that fails its check keeps the dialog open, and nothing has been written to the leader
  // yet.
  if (!UpdateData(TRUE)) return;
  if (m_pLeader) {
    CText* t = m_pLeader->GetText();
    t->SetWidth(m_dWidth);
    t->SetHeight(m_dHeight);
    t->SetSpace(m_dSpace);
    ApplyFont(t, m_fonts.Get(m_nFont));
    m_pLeader->SetPulloutStr(m_strText);
    // Comes last, when the text has its final size, font and string. The offset is not written to
    // the leader here; it stays in the public m_dOffset.
    m_pLeader->SetPulloutTextPosAngle();
  }
  UpdateData(FALSE);
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- 134

CSetPulloutBalloonTextDlg::CSetPulloutBalloonTextDlg(CPulloutBalloon* leader) : CDialog(IDD), m_pLeader(leader) {
  if (!leader) return;
  const CText* t = leader->GetText();
  m_strText = t->GetString();
  m_dHeight = t->GetHeight();
  m_dWidth = t->GetWidth();
  m_dSpace = t->GetSpace();
  // The text inside the balloon gives its string alone; the size fields show the sizes of the text
  // on the line.
  m_strBalloonText = leader->GetText2()->GetString();
  m_nShape = leader->GetBalloonType();
}

const TextSizeIds CSetPulloutBalloonTextDlg::kSizeIds = {IDC_HEIGHT,      IDC_WIDTH,      IDC_SPACING,
                                                          IDC_SPIN_HEIGHT, IDC_SPIN_WIDTH, IDC_SPIN_SPACING};

DialogTemplate CSetPulloutBalloonTextDlg::Template() const {
  DialogTemplate t("引出（バルーン線）の文字", 236, 182);
  t.Static("ライン上の文字", 7, 7, 80, 8).Edit(IDC_TEXT, 7, 18, 222, 36, CS_MULTILINE);
  return AddTextSizeGroup(t, kSizeIds, 7, 60)
      .Static("バルーン内文字", 134, 62, 90, 8)
      .Edit(IDC_BALLOON_TEXT, 134, 72, 95, 12)
      .Static("バルーンの形状", 134, 90, 90, 8)
      .ComboList(IDC_SHAPE, 134, 100, 50, 60)
      .Static("文字フォント", 7, 144, 60, 8)
      .ComboList(IDC_FONT, 7, 154, 120, 120)
      .DefButton(IDOK, "OK", 134, 161, 46, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 183, 161, 46, 14);
}

void CSetPulloutBalloonTextDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_TEXT, m_strText);
  DDX_TextSize(pDX, kSizeIds, m_dHeight, m_dWidth, m_dSpace);
  DDX_Text(pDX, IDC_BALLOON_TEXT, m_strBalloonText);
  DDX_CBIndex(pDX, IDC_SHAPE, m_nShape);
  DDX_CBIndex(pDX, IDC_FONT, m_nFont);
}

BOOL CSetPulloutBalloonTextDlg::OnInitDialog() {
  // The list has to be filled before the base class call selects m_nShape in it. The position in
  // the list is the balloon type itself: 0 for the circle, 1 for the square, 2 for the triangle,
  // so the order must not change.
  ResetContent(IDC_SHAPE);
  for (const char* shape : {"○", "□", "△"}) AddString(IDC_SHAPE, shape);
  m_spins.Attach(*this, kSizeIds, [this](UINT spin, int delta) { OnSpinDelta(spin, delta); });
  m_fonts.Build();
  m_fonts.FillCombo(*this, IDC_FONT);
  const CString face = m_pLeader ? m_pLeader->GetText()->GetFontName() : CString();
  m_nFont = std::max(0, CFontList::FindPrefix(*this, IDC_FONT, face));
  CDialog::OnInitDialog();
  if (!m_strCaption.IsEmpty()) SetWindowText(m_strCaption);
  return TRUE;
}

void CSetPulloutBalloonTextDlg::OnSpinDelta(UINT spinId, int delta) { SizeSpin(*this, spinId, delta); }

void CSetPulloutBalloonTextDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pLeader) {
    const CFontList::Entry* font = m_fonts.Get(m_nFont);
    CText* t = m_pLeader->GetText();
    t->SetWidth(m_dWidth);
    t->SetHeight(m_dHeight);
    t->SetSpace(m_dSpace);
    ApplyFont(t, font);
    CText* inside = m_pLeader->GetText2();
    inside->SetWidth(m_dWidth);
    inside->SetHeight(m_dHeight);
    // The inner text shares width, height and font with the text on the line, but its spacing is 0
    // whatever the spacing field says.
    inside->SetSpace(0.0);
    ApplyFont(inside, font);
    m_pLeader->SetPulloutStr(m_strText, m_strBalloonText, 0);
    m_pLeader->SetBalloonType(m_nShape);
  }
  UpdateData(FALSE);
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- 130

// The rebar symbol over which the two rebar texts are typed (their fields
// stand on it): a bar's section (a filled circle) and the base line on which
// the larger and the smaller text follow each other, as the leader lays
// them out.
class CSetPulloutIronText::SymbolPicture : public CSubclassedControl {
 public:
  // Everything is scaled from the control's rectangle. For one of 100 by 40 at the origin, the
  // circle is 13 across (40 / 3) with its centre at 16, 20, and the base line runs from x = 29 to
  // 92 at y = 26, level with the bottom of the circle.
  void DrawItem(CDC& dc, const CRect& r, int, UINT) override {
    dc.FillSolidRect(r, RGB(255, 255, 255));
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&black);
    CBrush fill(RGB(0, 0, 0));
    CBrush* oldBrush = dc.SelectObject(&fill);
    const int h = r.bottom - r.top, w = r.right - r.left;
    const int d = std::max(4, h / 3);
    const int cx = r.left + w / 6, cy = r.top + h / 2;
    dc.Ellipse(cx - d / 2, cy - d / 2, cx + d / 2, cy + d / 2);
    // The base line the texts stand on.
    dc.MoveTo(cx + d, cy + d / 2);
    dc.LineTo(r.right - w / 12, cy + d / 2);
    // The old brush and pen go back before the local ones are destroyed, as a GDI object must not
    // be deleted while it is selected in a device context.
    if (oldBrush) dc.SelectObject(oldBrush);
    if (oldPen) dc.SelectObject(oldPen);
    // With the null brush, Rectangle draws the frame alone; a filling brush would paint over the
    // symbol.
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(r);
  }
};

CSetPulloutIronText::CSetPulloutIronText(CPulloutIron* leader) : CDialog(IDD), m_pLeader(leader) {
  if (!leader) return;
  m_strSecond = leader->GetText2()->GetString();
  m_strThird = leader->GetText3()->GetString();
  const CText* t = leader->GetText();
  m_strText = t->GetString();
  m_dWidth = t->GetWidth();
  m_dHeight = t->GetHeight();
  m_dSpace = t->GetSpace();
}

// The dialog owns the picture. The destructor stands here because SymbolPicture is just declared
// in the header, and deleting it needs the full class.
CSetPulloutIronText::~CSetPulloutIronText() { delete m_pPicture; }

const TextSizeIds CSetPulloutIronText::kSizeIds = {IDC_HEIGHT,      IDC_WIDTH,      IDC_SPACING,
                                                    IDC_SPIN_HEIGHT, IDC_SPIN_WIDTH, IDC_SPIN_SPACING};

DialogTemplate CSetPulloutIronText::Template() const {
  DialogTemplate t("複数の矢印線の文字", 236, 182);
  // Both rebar fields lie inside the picture, which covers x 7 to 107 and y 18 to 58, to the right
  // of the circle. Moving the picture means moving the two fields with it.
  t.Static("鉄筋記号", 7, 7, 60, 8)
      .Custom(IDC_SYMBOL, 7, 18, 100, 40)
      .Edit(IDC_SECOND, 40, 22, 26, 14)
      .Edit(IDC_THIRD, 70, 30, 20, 12)
      .Static("追加する文字", 7, 64, 80, 8)
      .Edit(IDC_TEXT, 7, 75, 222, 30, CS_MULTILINE);
  return AddTextSizeGroup(t, kSizeIds, 7, 110)
      .Static("フォント", 134, 112, 60, 8)
      .ComboList(IDC_FONT, 134, 122, 95, 120)
      .DefButton(IDOK, "OK", 134, 161, 46, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 183, 161, 46, 14);
}

void CSetPulloutIronText::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SECOND, m_strSecond);
  // Each length check directly follows the exchange of its own field, so that a failure is
  // reported on that field.
  DDV_MaxChars(pDX, m_strSecond, kMaxRebarChars);
  DDX_Text(pDX, IDC_THIRD, m_strThird);
  DDV_MaxChars(pDX, m_strThird, kMaxRebarChars);
  DDX_Text(pDX, IDC_TEXT, m_strText);
  DDX_TextSize(pDX, kSizeIds, m_dHeight, m_dWidth, m_dSpace);
  DDX_CBIndex(pDX, IDC_FONT, m_nFont);
}

BOOL CSetPulloutIronText::OnInitDialog() {
  m_spins.Attach(*this, kSizeIds, [this](UINT spin, int delta) { OnSpinDelta(spin, delta); });
  m_fonts.Build();
  m_fonts.FillCombo(*this, IDC_FONT);
  const CString face = m_pLeader ? m_pLeader->GetText()->GetFontName() : CString();
  m_nFont = std::max(0, CFontList::FindPrefix(*this, IDC_FONT, face));
  // The picture is made once and kept until the destructor; it has to exist before the control is
  // subclassed to it.
  if (!m_pPicture) m_pPicture = new SymbolPicture;
  m_pPicture->SubclassDlgItem(IDC_SYMBOL, this);
  // The fields show the exact sizes (a spin changes them by whole steps).
  CDialog::OnInitDialog();
  return TRUE;
}

void CSetPulloutIronText::OnSpinDelta(UINT spinId, int delta) {
  UINT field = 0;
  double low = 1.0;
  switch (spinId) {
    case IDC_SPIN_HEIGHT: field = IDC_HEIGHT; break;
    case IDC_SPIN_WIDTH: field = IDC_WIDTH; break;
    case IDC_SPIN_SPACING: field = IDC_SPACING; low = 0.0; break;
    default: return;
  }
  double v = 0.0;
  if (!ReadField(*this, field, v)) return;
  v = std::clamp(v + (delta > 0 ? 1.0 : -1.0), low, 9999.0);
  v = std::round(v * 1e9) / 1e9;
  SetDlgItemText(field, FormatDialogNumber(v));
}

void CSetPulloutIronText::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pLeader) {
    const CFontList::Entry* font = m_fonts.Get(m_nFont);
    CText* t = m_pLeader->GetText();
    t->SetWidth(m_dWidth);
    t->SetHeight(m_dHeight);
    t->SetSpace(m_dSpace);
    ApplyFont(t, font);
    // The rebar texts take the font by name only when it is not the default.
    const CString rebarFace = font && font->charSet != -1 ? font->name : CString();
    // With no font entry the rebar texts are set to -1 and no face name, while ApplyFont above
    // leaves the main text's font unchanged in that case.
    const int charSet = font ? font->charSet : -1;
    CText* second = m_pLeader->GetText2();
    second->SetWidth(m_dWidth);
    second->SetHeight(m_dHeight);
    second->SetSpace(0.0);
    second->SetCharSet(charSet);
    second->SetFontName(rebarFace);
    CText* third = m_pLeader->GetText3();
    // The third text is half as large as the second: with fields of 3.0 it gets 1.5 by 1.5. Both
    // rebar texts ignore the spacing field and use 0.
    third->SetWidth(m_dWidth / 2);
    third->SetHeight(m_dHeight / 2);
    third->SetSpace(0.0);
    third->SetCharSet(charSet);
    third->SetFontName(rebarFace);
    m_pLeader->SetPulloutStr(m_strText, m_strSecond, m_strThird);
  }
  UpdateData(FALSE);
  EndDialog(IDOK);
}
