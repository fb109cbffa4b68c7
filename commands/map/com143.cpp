/*
 * Lets the user place the active sheet by moving its outline with the cursor. SetParam must have
 * enabled this before the command is chosen, because OnCommandChoice builds the outline only then,
 * and without an outline the other handlers do nothing. A click or Enter leads to OnEntryStroke,
 * which writes m_CurPoint to the sheet.
 */
#include "commands/map/com143.h"

#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 143,
    .className = "CCom143",
    .create = MakeCommand<CCom143>,
    .caption = "用紙の原点",
    .itemId = 0,
    .strings = {},
});
}  // namespace

bool CCom143::s_bPlaceSheet = false;

// Only whether a sheet was given is kept; the sheet itself is taken from the active view later.
// The setting lasts until the next call.
void CCom143::SetParam(const CPaperSpec* paper) { s_bPlaceSheet = paper != nullptr; }

CCom143::CCom143() {
  m_bPreConv = 1;
  m_bAutoSet = 1;
  m_bMemorize = 1;
}

CCom143::~CCom143() = default;

// The strokes are deleted first, while the list can still reach them.
void CCom143::OutlineDeleter::operator()(CMyObList* list) const {
  list->DeleteAll();
  delete list;
}

CString CCom143::GetComCaption() { return CString(FindCommand(143)->caption); }

void CCom143::OnCommandChoice() {
  IVuxView* view = FindActiveView();
  const CPaperSpec* sheet = s_bPlaceSheet && view ? view->GetActivePaper() : nullptr;
  if (!sheet) return;
  const double w = sheet->GetWidth(), h = sheet->GetHeight();
  m_pOutline.reset(new CMyObList);
  // The corners are relative to (0, 0), so drawing at m_CurPoint puts that corner at the cursor. A
  // 297 by 210 sheet runs (0, 0), (297, 0), (297, 210), (0, 210), (0, 0).
  m_pOutline->AddTail(new CLine({CDPoint(0, 0), CDPoint(w, 0), CDPoint(w, h), CDPoint(0, h), CDPoint(0, 0)}));
  m_nMoveStat = MOVE_NONE;
  m_nCT = 0;
  // No place yet: Enter does nothing until the cursor has moved or a click came.
  ReSetEnough();
}

void CCom143::DrawOutline(CDC* dc) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !m_pOutline) return;
  CPen* old = dc->SelectObject(view->GetPenObject(PEN_RUBBERBAND, 0));
  m_pOutline->Draw(dc, view->GetViewInfo(), m_CurPoint, DRAW_TEMP, 0);
  if (old) dc->SelectObject(old);
}

void CCom143::OnMouseMove(CDC* dc, CDPoint point) {
  if (!m_pOutline) return;
  switch (m_nMoveStat) {
    case MOVE_NONE:
      m_CurPoint = point;
      DrawOutline(dc);
      m_nMoveStat = MOVE_DRAWN;
      SetEnough();
      break;
    case MOVE_DRAWN:
      // In XOR mode a second drawing at the old place erases the outline, so m_CurPoint may change
      // only between the two calls.
      DrawOutline(dc);
      m_CurPoint = point;
      DrawOutline(dc);
      SetEnough();
      break;
    default:
      // The outline is drawn over once more, and the next move starts afresh.
      DrawOutline(dc);
      m_nMoveStat = MOVE_NONE;
      break;
  }
}

unsigned long CCom143::OnLButtonDown(CDC* dc, CDPoint point) {
  if (!m_pOutline) return 0;
  // The outline drawn at the cursor goes; the click is the place.
  if (m_nMoveStat == MOVE_DRAWN) DrawOutline(dc);
  m_nMoveStat = MOVE_NONE;
  if (m_nCT == 0) {
    m_CurPoint = point;
    // This must precede the confirm, since OnEntryStroke treats a missing mark as a cancel.
    SetEnough();
    if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  }
  return 0;
}

CStroke* CCom143::OnEntryStroke() {
  if (!m_pOutline) return nullptr;
  IVuxView* view = FindActiveView();
  if (!GetEnough()) {
    // Esc (or Enter before the cursor moved): the sheet stays where it is.
    if (m_nMoveStat == MOVE_DRAWN && view) {
      if (CDC* dc = view->GetClientDC()) {
        // This DC does not come from a mouse handler, so XOR mode is set here for the erasing draw
        // and undone before the release.
        XORmode(dc);
        DrawOutline(dc);
        PSETmode(dc);
        view->ReleaseClientDC(dc);
      }
    }
    m_nMoveStat = MOVE_NONE;
    return nullptr;
  }
  if (CPaperSpec* sheet = view ? view->GetActivePaper() : nullptr) sheet->SetPosition(m_CurPoint.x, m_CurPoint.y);
  // Once the sheet is placed, further moves and clicks have no effect until the command is chosen
  // again.
  m_pOutline.reset();
  OnEntryStrokeAfter();
  if (view) view->Invalidate();
  m_nMoveStat = MOVE_NONE;
  return nullptr;
}
