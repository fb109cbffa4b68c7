/*
 * Cuts one stroke at a list of points gathered click by click. While m_pPicked is null a click
 * picks the stroke; after that, clicks add to m_cutPoints and mouse moves show a marker at the
 * nearest cuttable point. OnEntryStroke makes all cuts together, replaces the stroke by its pieces
 * and returns to the picking state. OnCommandEnd takes the same path, so collected points are not
 * lost when the command is left.
 */
#include "commands/edit/com31.h"

#include <cstdint>
#include <memory>

#include "commands/edit/editcommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "framework/snapstroke.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 31,
    .className = "CCom31",
    .create = MakeCommand<CCom31>,
    .caption = "任意点でカット",
    .itemId = 32800,
    .strings = {{IDS_COM31_PICK, "分断する図形を選択してください。"},
                {IDS_COM31_POINT, "分断する位置を指定してください。"}},
});
}  // namespace

CCom31::CCom31() {
  m_bPreConv = 1;
  m_bAutoSet = 0;
  SetMouseType(CURSOR_SELECT);
  m_strGuide[0] = LoadResString(IDS_COM31_PICK);
  m_strGuide[1] = LoadResString(IDS_COM31_POINT);
}

CCom31::~CCom31() = default;

void CCom31::OnCommandChoice() {
  m_bAutoSet = 0;
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_RESET_SNAPALL);
}

unsigned long CCom31::OnLButtonDown(CDC* dc, CDPoint point) {
  ReSetEnough();
  IVuxView* view = FindActiveView();
  if (!view) return 0;
  if (!m_pPicked) {
    CSnapStrokeOne picker;
    const unsigned long picked = picker.OnLButtonDown(dc, point);
    m_pPicked = reinterpret_cast<CStroke*>(static_cast<std::uintptr_t>(picked));
    if (m_pPicked) {
      m_nMoveStat = MOVE_NONE;
      m_bAutoSet = 1;
      SetMouseType(CURSOR_DRAW);
    }
    return 0;
  }
  SetEnough();
  CDPoint cut(point.x, point.y);
  // GetCutableNear moves the click in place onto a point where the stroke can be cut, so what is
  // listed and marked is that point and not the mouse position.
  m_pPicked->GetCutableNear(cut);
  cut.flag = 0;
  // A negative result means the point is not listed yet. A repeated click adds no second cut and
  // draws no second mark.
  if (m_cutPoints.Serch(cut) < 0) {
    m_cutPoints.Add(cut);
    if (dc) Symbol(dc, view->GetViewInfo(), cut, 2);
  }
  return 0;
}

void CCom31::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !m_pPicked) return;
  Symbol(dc, view->GetViewInfo(), at, 2);
}

void CCom31::OnMouseMove(CDC* dc, CDPoint point) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !m_pPicked) return;
  CDPoint marker(point.x, point.y);
  // When the marker is only being erased, no new position on the stroke is needed.
  if (m_nMoveStat != MOVE_ERASE) m_pPicked->GetCutableNear(marker);
  m_ptMarker = marker;
  CPen* old = m_pPicked->SelectPen(dc, DRAW_HILIGHT, view->GetViewInfo());
  MoveRubberBand(dc, marker);
  if (old) dc->SelectObject(old);
}

void CCom31::DrawTemp(CDC* dc) {
  IVuxView* view = FindActiveView();
  if (view && dc) {
    // The cut marks are drawn again in plain mode, because the repaint removed them along with the
    // moving marker.
    PSETmode(dc);
    for (int i = 0; i < m_cutPoints.GetSize(); ++i) Symbol(dc, view->GetViewInfo(), *m_cutPoints.GetAt(i), 0);
  }
  m_nMoveStat = MOVE_NONE;
}

CStroke* CCom31::OnEntryStroke() {
  CObjManage* manage = GetManage();
  IVuxView* view = FindActiveView();
  if (m_pPicked) {
    EnsureRubberBandDrawn();
    CComBase::OnEntryStroke();
    // Without cut points there are no pieces, and the stroke stays as it is.
    std::unique_ptr<CStrokeList> pieces(m_cutPoints.GetSize() ? m_pPicked->Cut(m_cutPoints) : nullptr);
    if (pieces && !pieces->IsEmpty() && manage && view) {
      auto* list = new CMyObList;
      list->AddTailList(pieces.get(), 0);
      // The strokes have passed to the new list. Emptying the old one without deleting them leaves
      // each stroke one owner when the unique_ptr frees the container.
      pieces->RemoveAll();
      list->CorrectStroke(nullptr);
      // The erase works on the selection, so everything is deselected and the picked stroke alone
      // selected again. Otherwise other selected strokes would vanish with it.
      manage->ResetSnapAll(0);
      m_pPicked->SetSnap(1);
      manage->SetSnapLev(1);
      manage->EraseSnapedStroke(1, 0, 0);
      editcmd::HandOverList(list);
    } else if (pieces) {
      // Pieces that were not handed over have no other owner, so they are deleted together with
      // their strokes.
      pieces->DeleteAll();
    }
  }
  m_cutPoints.RemoveAll();
  if (m_pPicked) {
    m_pPicked = nullptr;
    if (manage) manage->ResetSnapAll(1);
    OnEntryStrokeAfter();
  }
  SetMouseType(CURSOR_SELECT);
  m_bAutoSet = 0;
  return nullptr;
}

void CCom31::OnCommandEnd() { OnEntryStroke(); }

void CCom31::GetGuideString(CString& guide) { guide = m_strGuide[m_pPicked ? 1 : 0]; }

CString CCom31::GetComCaption() { return CString(FindCommand(31)->caption); }
