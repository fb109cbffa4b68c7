/*
 * Lets the user set up one text in a dialog, place it with the mouse and hand it to the drawing's
 * store. m_nCT holds the step: 1 while the position is awaited, 2 while the angle is; it also
 * picks the guide string. OnMouseMove keeps an XOR frame at the cursor and m_band records whether
 * it is on screen, so it must be taken off before the text changes. The last click goes through
 * Finish, which sends the view a confirm command; OnEntryStroke then passes ownership of the text
 * to the store.
 */
#include "programcommands/com40.h"

#include <cmath>

#include "dialogs/settextdlg.h"
#include "shell/stringlist.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 40,
    .className = "CCom40",
    .create = MakeCommand<CCom40>,
    .caption = "文字追加",
    .itemId = 32815,
    .strings = {{IDS_COM40_SET, "追加する文字を設定してください。"},
                {IDS_COM40_PLACE, "文字の位置を指定してください。"},
                {IDS_COM40_ANGLE, "文字の角度を指定してください。"}},
});
}  // namespace

TEXTPARAMS& CCom40::TextParams() {
  static TEXTPARAMS params;
  return params;
}

CCom40::CCom40() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM40_SET);
  m_strGuide[1] = LoadResString(IDS_COM40_PLACE);
  m_strGuide[2] = LoadResString(IDS_COM40_ANGLE);
}

CCom40::~CCom40() = default;

void CCom40::OnCommandChoice() {
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_RESET_SNAPALL);
  DispGuideString(m_strGuide[0]);
  TEXTPARAMS& params = TextParams();
  CSettextDlg dlg;
  dlg.SetStringList(&AppStringList());
  dlg.LoadParams(params);
  if (dlg.DoModal() == IDOK) {
    // Stored before the test for empty text, so the other settings are kept for the next run even
    // when no text results.
    dlg.StoreParams(params);
    if (params.text.IsEmpty()) {
      PostSetCommand(0);
    } else {
      // The origin (0, 0) is provisional; the first move or click sets the real one.
      m_pText = std::make_unique<CText>(params.text, CDPoint(0, 0), params.height, params.width, params.spacing,
                                        params.angle, params.position);
      m_pText->SetFontName(params.fontName);
      m_pText->SetCharSet(params.charSet);
      m_bMouseAngle = dlg.GetMouseAngle();
      m_nCT = 1;
      m_band = 0;
    }
  } else {
    PostSetCommand(0);
  }
  // Starts without a confirmation, so that an OnEntryStroke before Finish discards the text
  // instead of storing it.
  ReSetEnough();
}

// Leaves the drawing mode to the caller. Drawn a second time in XOR mode with the text unchanged,
// the frame vanishes; the old pen goes back because the DC belongs to the caller.
void CCom40::DrawBand(CDC* dc) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !m_pText) return;
  m_pText->SetRectMode(1);
  CPen* old = m_pText->SelectPen(dc, DRAW_TEMP, view->GetViewInfo());
  m_pText->Draw(dc, view->GetViewInfo(), DRAW_TEMP);
  if (old) dc->SelectObject(old);
}

void CCom40::EraseBand() {
  if (!m_band) return;
  IVuxView* view = FindActiveView();
  CDC* dc = view ? view->GetClientDC() : nullptr;
  if (dc) {
    // This DC is fetched here, so XOR mode has to be set for the erasing and undone before the
    // release.
    XORmode(dc);
    DrawBand(dc);
    PSETmode(dc);
    view->ReleaseClientDC(dc);
  }
  m_band = 0;
}

void CCom40::DrawTemp(CDC* dc) {
  // The view was painted again: nothing of the band is left.
  m_band = 0;
  CComBase::DrawTemp(dc);
}

void CCom40::OnMouseMove(CDC* dc, CDPoint point) {
  if (!m_pText || !dc || m_bHandingOver) return;
  if (m_band) DrawBand(dc);  // off at the previous point
  if (m_nCT == 1) {
    m_pText->SetOri(point);
  } else if (m_nCT == 2) {
    const CDPoint o = m_pText->GetOri();
    // The origin itself gives no direction, so the angle stays as it was there. Otherwise it is in
    // radians: origin (10, 10) and point (10, 15) give atan2(5, 0), a quarter turn.
    if (point.x != o.x || point.y != o.y) m_pText->SetAngle(std::atan2(point.y - o.y, point.x - o.x));
  }
  m_CurPoint = point;
  DrawBand(dc);
  m_band = 1;
}

unsigned long CCom40::OnLButtonDown(CDC*, CDPoint point) {
  if (!m_pText) return 0;
  // Must come before SetOri or SetAngle, as the frame can be erased only where it was drawn.
  EraseBand();
  if (m_nCT == 1) {
    m_pText->SetOri(point);
    MoveShiftOrign(&point);
    m_bMemorize = 0;
    // With the mouse angle chosen, the command waits for a second click; otherwise the dialog's
    // angle stands and this click finishes.
    if (m_bMouseAngle) {
      m_nCT = 2;
      return 0;
    }
  } else if (m_nCT == 2) {
    const CDPoint o = m_pText->GetOri();
    if (point.x != o.x || point.y != o.y) m_pText->SetAngle(std::atan2(point.y - o.y, point.x - o.x));
  }
  Finish();
  return 0;
}

void CCom40::Finish() {
  SetEnough();
  // The holder's Enter step, at once.
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
}

CStroke* CCom40::OnEntryStroke() {
  if (!m_pText) return CComBase::OnEntryStroke();
  EraseBand();
  // The text still exists during the base's step, so the flag keeps OnMouseMove from drawing a new
  // frame that nobody would erase.
  m_bHandingOver = true;
  CComBase::OnEntryStroke();
  m_bHandingOver = false;
  IVuxView* view = FindActiveView();
  CObjManage* manage = GetManage();
  // Without a confirmation, as on Esc, the text is destroyed here and never reaches the store.
  if (!m_bEnough || !view || !manage) {
    m_pText.reset();
    PostSetCommand(0);
    return nullptr;
  }
  // Switches off the frame mode that DrawBand set, so the stored text is drawn as text.
  m_pText->SetRectMode(0);
  SetViewProperty(*m_pText);
  CText* text = m_pText.release();
  manage->AddTail(text, 0);  // the store owns it now
  // Draws the new text straight away, without waiting for a repaint of the view.
  if (CDC* dc = view->GetClientDC()) {
    dc->SetBkMode(TRANSPARENT);
    CPen* old = text->SelectPen(dc, DRAW_NORMAL, view->GetViewInfo());
    text->Draw(dc, view->GetViewInfo(), DRAW_NORMAL);
    if (old) dc->SelectObject(old);
    view->ReleaseClientDC(dc);
  }
  OnEntryStrokeAfter();
  PostSetCommand(0);  // one text per command
  return text;
}

// A step outside 0 to 2 falls back to the first string, which keeps the index within the array.
void CCom40::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT >= 0 && m_nCT < 3 ? m_nCT : 0]; }

CString CCom40::GetComCaption() { return CString(FindCommand(40)->caption); }
