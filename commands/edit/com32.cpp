/*
 * Cuts the selected strokes at their crossings with a stroke the user clicks. m_pWork holds copies
 * of the selection; mouse moves use it to preview the crossings with the stroke under the cursor,
 * and a click picks the cutter and calls OnEntryStroke directly. That method erases the originals,
 * enters the pieces and refills m_pWork with copies of them, ready for the next cutter. The
 * preview is drawn in XOR mode, so a second drawing of the same points removes it.
 */
#include "commands/edit/com32.h"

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
    .number = 32,
    .className = "CCom32",
    .create = MakeCommand<CCom32>,
    .caption = "他の線との交点でカット",
    .itemId = 32801,
    .strings = {{IDS_COM32_SELECT, "分断される図形を選択してください。"},
                {IDS_COM32_CUTTER, "分断の相手の図形を選択してください。"}},
});

// The kinds of stroke that may act as cutter. OnEntryStroke asks before it erases anything, so
// another kind leaves the drawing unchanged.
bool Cuts(const CStroke* s) {
  const int t = s ? s->GetStrokeType() : 0;
  return t == STROKE_LINE || t == STROKE_ARC || t == STROKE_ELLIPSE || t == STROKE_SPLINE;
}
}  // namespace

CCom32::CCom32() {
  m_bPreConv = 1;
  m_bAutoSet = 0;
  m_strGuide[0] = LoadResString(IDS_COM32_SELECT);
  m_strGuide[1] = LoadResString(IDS_COM32_CUTTER);
}

CCom32::~CCom32() {
  PointMemFree();
  editcmd::FreeList(m_pWork);
}

void CCom32::PointMemFree() {
  // Nothing is drawn here: OnMouseMove and OnEntryStroke draw the preview a second time
  // beforehand, as that needs the points. With m_pLastPreviewed cleared, the next move computes
  // the crossings anew even over the same stroke.
  m_preview.clear();
  m_bPreviewShown = false;
  m_pLastPreviewed = nullptr;
}

void CCom32::MakeWorkList() {
  // An existing list is kept, because after a cut it already holds copies of the pieces.
  if (m_pWork) return;
  if (CObjManage* manage = GetManage()) m_pWork = manage->MakeGroupFromSnap(CDPoint(), 1);
}

void CCom32::OnCommandChoice() {
  CObjManage* manage = GetManage();
  // Strokes selected before the command started are taken at once, and the next click picks the
  // cutter.
  if (manage && manage->IsSnaped()) {
    m_bSelecting = 0;
    MakeWorkList();
    AddCT();
    m_bSelected = 1;
    SetMouseType(CURSOR_DRAW);
  } else {
    m_bSelecting = 1;
    m_bPointInput = 0;
    SetMouseType(CURSOR_SELECT);
  }
  m_bAutoSet = 0;
}

void CCom32::SetSelectEnter() {
  m_bSelecting = 0;
  AddCT();
  m_bSelected = 1;
  MakeWorkList();
  SetMouseType(CURSOR_DRAW);
}

unsigned long CCom32::OnLButtonDown(CDC* dc, CDPoint point) {
  MakeWorkList();
  if (!m_pWork || m_pWork->IsEmpty()) {
    editcmd::FreeList(m_pWork);
    m_nCT = 0;
    return 0;
  }
  m_bSelected = 1;
  CSnapStrokeOne picker;
  picker.m_nPickMode = 0;  // the cutter is only read: a locked layer's stroke will do
  m_pPicked = reinterpret_cast<CStroke*>(static_cast<std::uintptr_t>(picker.OnLButtonDown(dc, point)));
  // A click on empty space picks nothing and leaves the working list ready for another try.
  if (m_pPicked) {
    SetEnough();
    OnEntryStroke();
  }
  SetMouseType(CURSOR_DRAW);
  return 0;
}

void CCom32::DrawPreview(CDC* dc) {
  IVuxView* view = FindActiveView();
  if (!view || !dc) return;
  CPen* old = editcmd::SelectRubberPen(view, dc);
  for (const CDPoint& p : m_preview) Symbol(dc, view->GetViewInfo(), p, 2);
  if (old) dc->SelectObject(old);
}

void CCom32::OnMouseMove(CDC* dc, CDPoint point) {
  if (!dc) return;
  if (m_nMoveStat == MOVE_ERASE) {
    if (m_bPreviewShown) DrawPreview(dc);
    PointMemFree();
    return;
  }
  CObjManage* manage = GetManage();
  if (!manage || !m_pWork || m_pWork->IsEmpty()) return;
  CDPoint near;
  double dist = 0.0;
  const CStroke* under = manage->GetSnapedStroke(point, near, dist, 0, 1);
  // Over the same stroke the crossings have not changed. Over empty space the last preview stays
  // on the screen.
  if (!under || under == m_pLastPreviewed) return;
  if (m_bPreviewShown) DrawPreview(dc);
  PointMemFree();
  m_pLastPreviewed = under;
  std::unique_ptr<CDPArray> cross(m_pWork->MakeCrossPointArray(under));
  // The result may be null. The empty preview still counts as shown, and drawing it again has no
  // effect.
  for (int i = 0; cross && i < cross->GetSize(); ++i) m_preview.push_back(*cross->GetAt(i));
  DrawPreview(dc);
  m_bPreviewShown = true;
  m_nMoveStat = MOVE_DRAWN;
}

CStroke* CCom32::OnEntryStroke() {
  // The preview goes off the screen before anything changes.
  if (m_bPreviewShown) {
    IVuxView* view = FindActiveView();
    if (CDC* dc = view ? view->GetClientDC() : nullptr) {
      // This dc is fetched here and not passed in by a mouse move, so the XOR mode has to be set
      // for the erasing and put back afterwards.
      XORmode(dc);
      DrawPreview(dc);
      PSETmode(dc);
      view->ReleaseClientDC(dc);
    }
  }
  PointMemFree();
  // Without a picked cutter the entry means giving up: the working list is freed and the selection
  // reset.
  if (!m_bEnough) {
    OnCommandEnd();
    return nullptr;
  }
  CObjManage* manage = GetManage();
  IVuxView* view = FindActiveView();
  CStroke* cutter = m_pPicked;
  m_pPicked = nullptr;
  // The picker marked the cutter selected: it is no stroke to be cut.
  if (cutter) cutter->CancelHilight();
  if (manage) manage->SetSnapLev(1);
  m_nMoveStat = MOVE_NONE;
  CComBase::OnEntryStroke();
  // On a refusal m_pWork is kept, so the user can click another cutter at once.
  if (!cutter || !Cuts(cutter) || !manage || !view || !m_pWork) {
    ReSetEnough();
    return nullptr;
  }
  // The originals can go before the cutting, because the loop reads the copies in m_pWork.
  manage->EraseSnapedStroke(1, 0, 0);
  auto* result = new CMyObList;
  // Each copy gives either its pieces or, when nothing cuts it, a whole copy, since its original
  // is already erased. Three open lines, two of them crossed once between their ends, give 2 + 2 +
  // 1 = 5 strokes.
  for (const CStroke* s : m_pWork->Items()) {
    std::unique_ptr<CDPArray> cross(s->MakeCrossPointArray(cutter));
    std::unique_ptr<CStrokeList> pieces(cross && cross->GetSize() ? s->Cut(*cross) : nullptr);
    if (pieces && !pieces->IsEmpty()) {
      result->AddTailList(pieces.get(), 0);
      pieces->RemoveAll();
    } else {
      if (pieces) pieces->DeleteAll();
      result->AddTail(s->Copy(CDPoint()));
    }
  }
  result->CorrectStroke(nullptr);
  manage->SetSnapLev(1);
  result->SetSnapAll(1);
  editcmd::FreeList(m_pWork);
  // The copy is taken before the hand-over, after which the result is no longer owned here. The
  // pieces were marked selected first, so they form the selection for the next cut.
  m_pWork = result->Copy(CDPoint());
  editcmd::HandOverList(result);
  OnEntryStrokeAfter();
  return nullptr;
}

void CCom32::DrawTemp(CDC* dc) {
  if (m_bPreviewShown) DrawPreview(dc);
  m_nMoveStat = MOVE_NONE;
}

void CCom32::OnCommandEnd() {
  PointMemFree();
  editcmd::FreeList(m_pWork);
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_RESET_SNAPALL);
}

void CCom32::GetGuideString(CString& guide) { guide = m_strGuide[m_bSelected ? 1 : 0]; }

CString CCom32::GetComCaption() { return CString(FindCommand(32)->caption); }
