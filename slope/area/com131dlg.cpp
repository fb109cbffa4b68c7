/*
 * Runs the modeless window in which the user picks a rope or accessory and how it is placed, and
 * keeps one ready-made part for the drawing command. The active tab, held in the run state and not
 * in the dialog, decides which page MakePart reads. The part is only as fresh as the last MakePart
 * call, whereas mode, spacing and centring are read from the controls at each query. Closing works
 * in two steps: Close saves and hides, then a posted call lets the command end itself outside the
 * dialog's handler.
 */
#include "slope/area/com131dlg.h"

#include "framework/viewlink.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"
#include "slope/area/com130setting.h"
#include "slope/area/com131.h"
#include "slope/area/com131page1.h"
#include "slope/area/com131page2.h"
#include "slope/area/netparts.h"
#include "slope/state/runstate.h"

ZOREK5_REGISTER_DIALOG(CCom131Dlg1);

namespace {
// The scale denominator of the active view (1 without a view or a scale).
double ViewScale() {
  // Falls back to 1 so that the rope settings never get a zero or negative scale.
  IVuxView* view = FindActiveView();
  const int s = view ? view->GetDrawingValue(DV_SCALE) : 0;
  return s > 0 ? double(s) : 1.0;
}
}  // namespace

CCom131Dlg1::CCom131Dlg1(CWnd*)
    : CDialog(IDD), m_page1(std::make_unique<CCom131PageDlg1>()), m_page2(std::make_unique<CCom131PageDlg2>()) {
  m_page1->m_pDlg = this;
  m_page2->m_pDlg = this;
  m_page2->m_nMode = CCom131PageDlg2::ADD_MODE;
}

// The flag is cleared first, so a posted end that is still waiting does nothing. The pages are
// destroyed after this body, and by then they no longer point to the dialog.
CCom131Dlg1::~CCom131Dlg1() {
  *m_alive = false;
  // The window goes: the pages keep their values for the next opening.
  m_page1->SaveData(false);
  m_page2->SaveData();
  m_page1->m_pDlg = nullptr;
  m_page2->m_pDlg = nullptr;
}

// A second call makes no new window, it only shows the existing one again.
BOOL CCom131Dlg1::Create(CWnd*) {
  if (!IsCreated() && !CreateModeless()) return FALSE;
  ShowWindow(true);
  return TRUE;
}

DialogTemplate CCom131Dlg1::Template() const {
  return DialogTemplate{"防護網付属品を追加", 316, 250}
      .Custom(IDC_TAB, 7, 7, 302, 188)
      .Label(IDC_PAGEFRAME, "", 9, 23, 298, 170, CS_HIDDEN)
      .Radio(IDC_SINGLE, "単独追加", 7, 201, 50, 10, CS_GROUP)
      .Radio(IDC_MULTI, "複数追加", 60, 201, 50, 10)
      .Static("配置間隔", 118, 202, 36, 8)
      .Edit(IDC_INTERVAL, 156, 200, 40, 13)
      .Static("ｍ", 199, 202, 10, 8)
      .Check(IDC_CENTERING, "中央寄せ", 218, 201, 50, 10)
      .Static("Shiftキー ： 水平／垂直に固定", 7, 217, 150, 8)
      .Custom(IDC_HINT, 7, 229, 240, 12)
      .DefButton(IDOK, "OK", 259, 229, 50, 14);
}

// Both page windows must exist before MakePart runs, since it yields no part otherwise; hence they
// are created first and the part is made last.
BOOL CCom131Dlg1::OnInitDialog() {
  if (!m_page1->IsCreated()) m_page1->Create();
  if (!m_page2->IsCreated()) m_page2->Create();
  m_hint.SubclassDlgItem(IDC_HINT, this);
  const BOOL r = CDialog::OnInitDialog();
  SelectPage(GetActiveIndex());
  MakePart();
  return r;
}

void CCom131Dlg1::DoDataExchange(CDataExchange* pDX) {
  // 0 single, 1 row: the radios' order.
  DDX_Radio(pDX, IDC_SINGLE, m_nMode);
  DDX_Text(pDX, IDC_INTERVAL, m_dInterval);
  DDX_Check(pDX, IDC_CENTERING, m_bCentering);
}

void CCom131Dlg1::UpdateEnabling() {
  const bool row = IsDlgButtonChecked(IDC_MULTI) != 0;
  EnableControl(IDC_INTERVAL, row);
  EnableControl(IDC_CENTERING, row);
}

void CCom131Dlg1::Hint::DrawItem(CDC& dc, const CRect& rect, int, UINT) {
  const COLORREF oldColor = dc.SetTextColor(kHintColor);
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const UINT oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.TextOut(rect.left + 2, rect.top + 1, kHint);
  dc.SetTextAlign(oldAlign);
  dc.SetBkMode(oldMode);
  dc.SetTextColor(oldColor);
}

// ---------------------------------------------------------------- values

void CCom131Dlg1::TakeValues() {
  // Without a window the members keep their last values, so the queries still answer.
  if (!IsCreated()) return;
  if (IsDlgButtonChecked(IDC_SINGLE)) m_nMode = 0;
  else if (IsDlgButtonChecked(IDC_MULTI)) m_nMode = 1;
  ParseDialogNumber(GetDlgItemText(IDC_INTERVAL), m_dInterval);
  m_bCentering = IsDlgButtonChecked(IDC_CENTERING) ? 1 : 0;
}

int CCom131Dlg1::IsMultiAdd() {
  TakeValues();
  return m_nMode == 1 ? 1 : 0;
}

// The value is metres on site: 4.0 at a scale of 1:100 becomes 4.0 · 1000 / 100 = 40 mm on paper
// in CCom131::RowPitch.
double CCom131Dlg1::GetInterval() {
  TakeValues();
  return m_dInterval;
}

int CCom131Dlg1::IsCentering() {
  TakeValues();
  return m_bCentering;
}

// ---------------------------------------------------------------- the part

CStroke* CCom131Dlg1::MakeRopePart() {
  CCom131PageDlg1& page = *m_page1;
  const int kind = page.GetKind();
  const double length = page.GetLength();
  const double origin = page.GetOrigin();
  const CString grade = page.GetGrade();
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Written as a negation so that a NaN length is turned down as well as zero and negative ones.
  if (!(length > 0.0) || !CCom131PageDlg1::RopeEnds(kind, length, origin, x1, y1, x2, y2)) return nullptr;
  CCom130Setting setting;
  setting.SetScale(ViewScale());
  CLine* rope = setting.CreateLine(CString("ROPE#") + grade + CCom131PageDlg1::kRoles[kind], x1, y1, x2, y2);
  // On the active layer, as the accessories and the drawn net are.
  rope->SetProperty(PROP_LAYER, netparts::ActiveLayer());
  return rope;
}

CStroke* CCom131Dlg1::MakeBuhinPart() {
  CCom131PageDlg2& page = *m_page2;
  const int kind = page.GetKind();
  // A negative kind must stop here, because kind indexes kBaseFlags below.
  if (kind < 0) return nullptr;
  const CString grade = page.GetGrade();
  const double angle = page.GetAngle();
  const double magnification = page.GetMagnification();
  CCom130Setting setting;
  return setting.CreateParts2(kind, grade, CCom131PageDlg2::kBaseFlags[kind], angle, magnification);
}

// The old part is deleted before the new one is built, so a pointer from an earlier GetPart is
// dead after this call. The command is not affected, as it keeps clones.
CStroke* CCom131Dlg1::MakePart() {
  m_pPart.reset();
  if (m_page1->IsCreated() && m_page2->IsCreated())
    m_pPart.reset(GetActiveIndex() == 1 ? MakeBuhinPart() : MakeRopePart());
  return m_pPart.get();
}

// ---------------------------------------------------------------- pages

void CCom131Dlg1::SelectPage(int index) {
  // Changes the tab only; a caller that wants the matching part calls MakePart afterwards, as
  // OnInitDialog and UserShowPage do.
  if (index != 0 && index != 1) return;
  SlopeRun().nets.partAdd.tab = index;
  if (IsCreated()) Notify_(DialogChange::Page, UINT(index));
}

CDialog* CCom131Dlg1::GetPageDialog(int index) const {
  if (index == 0) return m_page1.get();
  if (index == 1) return m_page2.get();
  return nullptr;
}

CString CCom131Dlg1::GetTabText(int index) const { return NetPartTabText(index); }

// A stored tab other than 1 counts as the rope page, so the result is a valid page index.
int CCom131Dlg1::GetActiveIndex() const { return SlopeRun().nets.partAdd.tab == 1 ? 1 : 0; }

bool CCom131Dlg1::UserShowPage(int index) {
  if (!IsOpen() || index < 0 || index > 1) {
    m_userError = CString::Formatted("ShowPage: no page %d", index);
    return false;
  }
  SelectPage(index);
  MakePart();
  return true;
}

// The dialog's own ids win: 1046 is the single-mode radio here even when the active page has a
// 1046 too. Other ids go to the active page if it has such a control, else to the dialog.
CDialog& CCom131Dlg1::ControlOwner(UINT id) {
  // The dialog's own controls share ids with the pages' (1046, 1047, 1002).
  switch (id) {
    case IDOK:
    case IDCANCEL:
    case IDC_TAB:
    case IDC_PAGEFRAME:
    case IDC_SINGLE:
    case IDC_MULTI:
    case IDC_INTERVAL:
    case IDC_CENTERING:
    case IDC_HINT:
      return *this;
    default:
      break;
  }
  CDialog* page = GetPageDialog(GetActiveIndex());
  if (page && page->IsCreated() && page->Control(id)) return *page;
  return *this;
}

// ---------------------------------------------------------------- events

void CCom131Dlg1::OnKillFocus(UINT id) {
  // Parsed into a local only to complain about bad text; m_dInterval is left to TakeValues.
  if (id != IDC_INTERVAL) return;
  double v = 0.0;
  if (!ParseDialogNumber(GetDlgItemText(id), v)) Refuse(ddx_text::kNotNumber, id);
}

bool CCom131Dlg1::OnCommand(UINT id, Notify code) {
  if (code == Notify::Clicked && (id == IDC_SINGLE || id == IDC_MULTI)) {
    TakeValues();
    return true;
  }
  return false;
}

void CCom131Dlg1::OnMouseOver() {
  // The preview leaves the drawing while the mouse is over the dialog.
  if (m_pCommand) m_pCommand->EraseTmp();
  m_bMouseInside = 1;
}

// A leave without an earlier OnMouseOver does not rebuild the part.
void CCom131Dlg1::OnMouseLeave() {
  // What was chosen here is in the part when the mouse is back over the drawing.
  if (m_bMouseInside) MakePart();
  m_bMouseInside = 0;
}

void CCom131Dlg1::OnOK() {
  // A field that is no number keeps the dialog open (with its message).
  if (!UpdateData(TRUE) || !m_page1->UpdateData(TRUE)) return;
  Close(IDOK);
}

void CCom131Dlg1::OnCancel() { Close(IDCANCEL); }

// May run twice: the pages are saved again, but m_bEndPosted lets the end be posted once. Without
// a command the window is only hidden.
void CCom131Dlg1::Close(int result) {
  m_page1->SaveData();
  m_page2->SaveData();
  EndDialog(result);  // a modeless window hides
  if (!m_pCommand || m_bEndPosted) return;
  // The command ends (and deletes this dialog) once this handler has
  // returned; a dialog gone before then is not reached.
  m_bEndPosted = true;
  // The lambda holds its own share of the flag, which therefore outlives the dialog. CCom131's
  // destructor deletes its dialog and so clears the flag, which keeps the raw com pointer from
  // being used after that.
  PostToMainFrame([alive = m_alive, com = m_pCommand] {
    if (*alive) com->OnEntryStroke();
  });
}
