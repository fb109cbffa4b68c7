/*
 * Moves captured defining points of strokes from a source to a target position. While m_bEnough is
 * 0, clicks go to a picker chosen by the selection mode; afterwards m_nCT counts the source and
 * target clicks. MakeWorkList copies the selection with its captured points into m_pWork, which is
 * drawn while the cursor moves and replaces the originals in OnEntryStroke. A single pick supplies
 * its own source point, so it needs only the target click, while an area pick needs both.
 */
#include "commands/edit/com30.h"

#include <cstdint>

#include "commands/edit/editcommon.h"
#include "framework/com04.h"
#include "framework/commandregistry.h"
#include "framework/contextmenu.h"
#include "framework/resstring.h"
#include "framework/snapstroke.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 30,
    .className = "CCom30",
    .create = MakeCommand<CCom30>,
    .caption = "点移動",
    .itemId = 32799,
    .strings = {{IDS_COM30_PICK, "移動する折れ点を選択してください。"},
                {IDS_COM30_SOURCE, "移動元の位置を指定してください。"},
                {IDS_COM30_TARGET, "移動先の位置を指定してください。"}},
});
}  // namespace

CCom30::CCom30() {
  m_bPreConv = 1;
  m_bAutoSet = 0;
  m_strGuide[0] = LoadResString(IDS_COM30_PICK);
  m_strGuide[1] = LoadResString(IDS_COM30_SOURCE);
  m_strGuide[2] = LoadResString(IDS_COM30_TARGET);
}

CCom30::~CCom30() {
  DropPicker();
  editcmd::FreeList(m_pWork);
}

void CCom30::DropPicker() {
  delete m_pPicker;
  m_pPicker = nullptr;
}

void CCom30::OnCommandChoice() {
  m_bAutoSet = 0;
  // The working list is built from the store's selection, so strokes still selected from before
  // would otherwise get into it.
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_RESET_SNAPALL);
  SetMouseType(CURSOR_SELECT);
}

void CCom30::MakeWorkList() {
  // The previous list is freed even when there is no store, so m_pWork never keeps copies from an
  // earlier pick.
  editcmd::FreeList(m_pWork);
  if (CObjManage* manage = GetManage()) m_pWork = manage->MakeGroupFromSnap(CDPoint(), 1);
}

unsigned long CCom30::OnLButtonDown(CDC* dc, CDPoint point) {
  IVuxView* view = FindActiveView();
  CObjManage* manage = GetManage();
  if (!view || !manage) return 0;
  const CDPoint p(point.x, point.y);
  if (!m_bEnough) {
    if (!m_pPicker) {
      m_bAutoSet = 0;
      const int mode = GetSelectMode();
      // Kept for the whole move, because the picker that was chosen by this mode is deleted before
      // the guide text asks for the kind of pick.
      m_bAreaPick = mode == SELECT_RECT || mode == SELECT_POLYGON;
      if (mode == SELECT_RECT) m_pPicker = new CSnapStrokeRect(0);
      else if (mode == SELECT_POLYGON) m_pPicker = new CSnapStrokePolygon(0);
      else m_pPicker = new CSnapStrokeOne;
    }
    const unsigned long picked = m_pPicker->OnLButtonDown(dc, view->GetViewInfo()->PapToView(p));
    // An area may take several clicks, so the picker lives until something is selected. m_nCT
    // stays 0 here, which makes the next click the source.
    if (m_bAreaPick) {
      if (manage->IsSnaped()) {
        m_bEnough = 1;
        m_bAutoSet = 1;
        DropPicker();
      }
    } else if (picked) {
      CStroke* stroke = reinterpret_cast<CStroke*>(static_cast<std::uintptr_t>(picked));
      DropPicker();
      m_bMemorize = 0;
      CDPoint source = p;
      int index = -1;
      // GetOldPoint replaces the click by the defining point it belongs to and gives its index, so
      // the move starts from the exact point and not from where the mouse was.
      stroke->GetOldPoint(source, &index);
      m_ptSource = CDPoint(source.x, source.y);
      MakeWorkList();
      // A closed polyline or curve: its first and last points are one corner.
      CStroke* first = m_pWork && !m_pWork->IsEmpty() ? m_pWork->GetHead() : nullptr;
      const int type = first ? first->GetStrokeType() : 0;
      const int n = first ? first->GetDefPointCount() : 0;
      // The twin is flagged too, or the outline would open. A closed square has 5 defining points,
      // 0 to 4: picking index 0 also flags 4, and picking 4 also flags 0. The smallest closed
      // figure, a triangle, has 4 points, hence n > 3.
      if ((type == STROKE_LINE || type == STROKE_SPLINE) && n > 3 && index >= 0) {
        CDPoint* head = first->GetDefPoint(0);
        CDPoint* tail = first->GetDefPoint(n - 1);
        if (head->x == tail->x && head->y == tail->y) {
          if (index == 0) tail->flag = 1;
          else if (index == n - 1) head->flag = 1;
        }
      }
      // A picture: only the picked corner of its outline moves.
      if (type == STROKE_IMAGE) {
        first->ResetPointCapture();
        if (CDPoint* corner = index >= 0 ? first->GetDefPoint(index) : nullptr) corner->flag = 1;
      }
      // A leader's text point moves its last segment: the cursor stands for
      // the segment's start, the bend point.
      CDPoint shiftOrigin = m_ptSource;
      if (stroke->GetStrokeType() == STROKE_PULLOUT) {
        const CLine* line = static_cast<CPulloutLine*>(stroke)->GetLine();
        // With 4 points in the line, the text point has index 5 and the bend is point 2, the start
        // of the last segment 2 to 3. A line of one point would give -1 and keeps the picked point
        // as origin.
        if (index == line->GetSize() + 1 && index - 3 >= 0) {
          const CDPoint* bend = line->GetPt(index - 3);
          shiftOrigin = CDPoint(bend->x, bend->y);
        }
      }
      MoveShiftOrign(&shiftOrigin);
      // The picked point already is the source, so the source click is skipped and the next click
      // is the target.
      m_nCT = 1;
      m_bEnough = 1;
      m_bAutoSet = 1;
      m_nMoveStat = MOVE_NONE;
    }
    if (m_bEnough) SetMouseType(CURSOR_DRAW);
    return 0;
  }
  if (m_nCT == 0) {
    m_ptSource = p;
    MakeWorkList();
    m_nMoveStat = MOVE_NONE;
    m_nCT = 1;
    return 0;
  }
  if (m_nCT == 1) {
    // The count and the target are set before the confirm is sent, since OnEntryStroke moves
    // nothing unless m_nCT is 2.
    m_nCT = 2;
    m_ptTarget = p;
    view->SendCommand(ID_ENTRY_CONFIRM);
  }
  return 0;
}

void CCom30::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !m_pWork) return;
  m_ptOffset = CDPoint(at.x - m_ptSource.x, at.y - m_ptSource.y);
  m_pWork->DrawOffset(dc, view->GetViewInfo(), m_ptOffset, 1);
}

void CCom30::OnMouseMove(CDC* dc, CDPoint point) {
  if (!dc) return;
  if (!m_bEnough && m_pPicker) {
    if (IVuxView* view = FindActiveView()) m_pPicker->OnMouseMove(dc, view->GetViewInfo()->PapToView(point));
    return;
  }
  if (m_nCT < 1 || !m_pWork) return;
  CPen* old = editcmd::SelectRubberPen(FindActiveView(), dc);
  MoveRubberBand(dc, point);
  if (old) dc->SelectObject(old);
}

void CCom30::OnContextMenu(IVuxView* owner, CPoint screenPoint) {
  // Only polygon picking gets the point input menu. Its two states come from the picker and are 0
  // while none exists, that is, before the first click.
  if (GetSelectMode() != SELECT_POLYGON) {
    CComBase::OnContextMenu(owner, screenPoint);
    return;
  }
  const CContextPopup popup = PointInputPopup(m_pPicker ? m_pPicker->GetEnough() : 0,
                                              m_pPicker ? m_pPicker->GetEnBack() : 0);
  const UINT chosen = popup.Track(screenPoint);
  if (chosen && owner) owner->SendCommand(chosen);
}

CStroke* CCom30::OnEntryStroke() {
  SetMouseType(CURSOR_SELECT);
  CObjManage* manage = GetManage();
  // Here the entry ends the picking, not the move. The picker goes even when nothing was captured,
  // so the next click starts a new polygon; after a capture m_nCT is still 0 and the source click
  // follows.
  if (!m_bEnough && m_pPicker) {
    // A polygon picker closes its polygon and lets the store capture.
    m_pPicker->OnEntryStroke();
    if (manage && manage->IsSnaped()) {
      m_bEnough = 1;
      m_bAutoSet = 1;
      SetMouseType(CURSOR_DRAW);
    }
    DropPicker();
    return nullptr;
  }
  DropPicker();
  if (!(m_bEnough && m_nCT == 2)) {
    // Esc (or the command's end) gives the pick up; an early Enter waits.
    if (!m_bEnough) {
      EnsureRubberBandDrawn();
      CComBase::OnEntryStroke();
      editcmd::FreeList(m_pWork);
      if (manage) manage->ResetSnapAll(1);
    }
    return nullptr;
  }
  EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  if (m_pWork && manage) {
    // The argument is source minus target, the reverse of the offset used for the preview. From
    // (10,10) to (15,12) it is (-5,-2), where DrawRubberBand uses (5,2).
    m_pWork->Offset(CDPoint(m_ptSource.x - m_ptTarget.x, m_ptSource.y - m_ptTarget.y), 0);
    m_pWork->SetSnapAll(0);
    // The captures tell which points move, so they are cleared only after the offset has been
    // applied.
    for (CStroke* s : m_pWork->Items()) s->ResetPointCapture();
    CMyObList* moved = m_pWork;
    // The member gives up the list before the hand-over, so neither the destructor nor the next
    // MakeWorkList can free strokes that have passed on.
    m_pWork = nullptr;
    manage->EraseSnapedStroke(1, 0, 0);
    editcmd::HandOverList(moved);
  }
  m_bAutoSet = 0;
  m_nMoveStat = MOVE_NONE;
  OnEntryStrokeAfter();
  return nullptr;
}

void CCom30::GetGuideString(CString& guide) {
  if (!m_bEnough) guide = m_strGuide[0];
  else if (m_bAreaPick) guide = m_strGuide[m_nCT == 0 ? 1 : 2];
  else guide = m_strGuide[2];
}

CString CCom30::GetComCaption() { return CString(FindCommand(30)->caption); }
