/*
 * Routes the input of one drawing view to a single receiver: the zoom command while its state is
 * nonzero, otherwise the current command, otherwise the selector of the selection mode. Mouse
 * positions are converted to paper coordinates and snapped first when the receiver asks for it,
 * and m_ptLast carries the last point over to the next orthogonal, snapped or typed one. A handler
 * may replace the very command that is running it, so the input methods hold a CallGuard and
 * m_pCurrent has to be read again after such a call.
 */
#include "framework/commandsset.h"

#include <algorithm>
#include <cmath>

#include "framework/com04.h"
#include "framework/commandregistry.h"
#include "framework/frameworkstrings.h"
#include "framework/pointoffset.h"
#include "framework/pointsnap.h"
#include "framework/resstring.h"
#include "framework/snapstroke.h"
#include "framework/typedpoint.h"
#include "interfaces/win/prompter.h"
#include "framework/zoomcommand.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/image.h"
#include "interfaces/win/dc.h"

// Counts the nesting of the holder's entry points; commands replaced while a
// handler runs are deleted when the outermost call returns.
struct CCommandsSet::CallGuard {
  explicit CallGuard(CCommandsSet* h) : holder(h) { ++holder->m_nDepth; }
  ~CallGuard() {
    if (--holder->m_nDepth == 0) {
      // The depth is already 0 here. Taking the list into a local first means a destructor that
      // calls back into the holder cannot change the vector being walked.
      auto pending = std::move(holder->m_deferred);
      holder->m_deferred.clear();
      for (CComBase* c : pending) delete c;
    }
  }
  CCommandsSet* holder;
};

namespace {

// The view's client device context for one input event, with the null brush
// selected; the brush is restored and the context released at the end.
class HolderDC {
 public:
  explicit HolderDC(IVuxView* view)
      : m_view(view), m_dc(view->GetClientDC()),
        m_oldBrush(static_cast<CBrush*>(m_dc->SelectStockObject(NULL_BRUSH))) {}
  ~HolderDC() {
    m_dc->SelectObject(m_oldBrush);
    m_view->ReleaseClientDC(m_dc);
  }
  // A copy would restore the brush and release the same context a second time.
  HolderDC(const HolderDC&) = delete;
  HolderDC& operator=(const HolderDC&) = delete;
  CDC* get() const { return m_dc; }

 private:
  IVuxView* m_view;
  CDC* m_dc;
  CBrush* m_oldBrush;
};

}  // namespace

CCommandsSet::CCommandsSet() : m_pZoom(new CZoomCommand) {
  m_pSelector[SELECT_ONE] = new CSnapStrokeOne;
  m_pSelector[SELECT_GROUP] = new CSnapStrokeGroup;
  m_pSelector[SELECT_ARROW] = new CSnapStrokeArrow;
  m_pSelector[SELECT_RECT] = new CSnapStrokeRect(1);
  m_pSelector[SELECT_POLYGON] = new CSnapStrokePolygon(1);
  m_pOffset[COORD_FREE] = new CPointOffsetFree;
  m_pOffset[COORD_GRID] = new CPointOffsetGrid(10.0);
  m_pOffset[COORD_OLDPOINT] = new CPointOffsetOldpoint;
  m_pOffset[COORD_ONLINE] = new CPointOffsetOnline;
  m_pOffset[COORD_CROSS] = new CPointOffsetCross;
}

void CCommandsSet::InitPickupAreas() {
  if (!m_pView) return;
  CallGuard guard(this);
  HolderDC dc(m_pView);
  for (int mode : {SELECT_ARROW, SELECT_RECT}) static_cast<CSnapStroke*>(m_pSelector[mode])->InitPickupArea(dc.get());
  static_cast<CSnapStrokePolygon*>(m_pSelector[SELECT_POLYGON])->InitPickupArea(dc.get());
}

CCommandsSet::~CCommandsSet() {
  delete m_pZoom;
  delete m_pCurrent;
  for (CComBase* c : m_deferred) delete c;
  for (CComBase*& s : m_pSelector) delete s;
  for (CPointOffset*& o : m_pOffset) delete o;
}

// At depth 0 no guarded call is on the stack, so the object can go at once; otherwise the
// outermost CallGuard deletes it.
void CCommandsSet::Dispose(CComBase* command) {
  if (!command) return;
  if (m_nDepth > 0) m_deferred.push_back(command);
  else delete command;
}

void CCommandsSet::EndCurrent() {
  if (!m_pCurrent) return;
  CComBase* old = m_pCurrent;
  // Cleared before OnCommandEnd, so a call back into the holder from that handler finds no current
  // command and cannot end the same one twice.
  m_pCurrent = nullptr;
  old->OnCommandEnd();
  Dispose(old);
}

void CCommandsSet::BorrowFromStore() {
  CObjManage* store = GetObjManage();
  if (!store) return;
  // Made once and handed to the store again for each new command. The function captures this
  // holder by plain pointer.
  if (!m_release) m_release = std::make_shared<std::function<void()>>([this] { ReleaseForStoreChange(); });
  store->AddBorrower(m_release);
}

void CCommandsSet::ReleaseForStoreChange() {
  if (!m_pCurrent) return;
  CallGuard guard(this);
  // What the command picked may be gone after the change: it is forgotten
  // before the command's end, which then finishes nothing.
  m_pCurrent->m_pPicked = nullptr;
  m_pCurrent->ReSetEnough();
  IMainFrame* frame = FindMainFrame();
  // Resetting the frame's number may come back through SetCommand and end the command there. The
  // test of m_pCurrent below covers the cases where it did not, such as a view that is not the
  // active one.
  if (frame && FindActiveView() == m_pView && frame->GetCommandNumber() != 0) frame->SetCommand(0);
  if (m_pCurrent) {
    SetGuidePaneText(CString());
    EndCurrent();
  }
}

CObjManage* CCommandsSet::GetObjManage() { return m_pView ? m_pView->GetObjManage() : nullptr; }

CComBase* CCommandsSet::CurrentSelector() const {
  int mode = GetSelectMode();
  return (mode >= 0 && mode < SELECT_MODE_COUNT) ? m_pSelector[mode] : nullptr;
}

CComBase* CCommandsSet::GetReceiver() {
  if (m_pZoom->m_nState != 0) return m_pZoom;
  if (m_pCurrent) return m_pCurrent;
  return CurrentSelector();
}

// While the receiver is in its selection phase the selector takes its mouse input. Enter, Esc and
// typed input use GetReceiver instead and still reach the command itself.
CComBase* CCommandsSet::MouseReceiver() {
  CComBase* r = GetReceiver();
  if (r && r->m_bSelecting) r = CurrentSelector();
  return r;
}

void CCommandsSet::ShowGuide() {
  if (!m_pCurrent) return;
  CString guide;
  m_pCurrent->GetGuideString(guide);
  SetGuidePaneText(guide);
}

// The old command ends before the new one is constructed. Number 0 leaves m_nLastCommand alone,
// and the caption changes only when an object was created, so after SetCommand(0, 5) the repeat
// item can still offer command 5. With no new command, OnCommandChoice goes to the zoom command or
// the selector.
void CCommandsSet::SetCommand(int newNumber, int prevNumber) {
  if (newNumber == prevNumber) return;
  CallGuard guard(this);
  SetGuidePaneText(CString());
  EndCurrent();
  if (newNumber != 0) m_nLastCommand = newNumber;
  m_pCurrent = CreateCommand(newNumber);
  if (m_pCurrent) {
    m_strLastCaption = m_pCurrent->GetComCaption();
    BorrowFromStore();
  }
  if (CComBase* r = GetReceiver()) r->OnCommandChoice();
  ShowGuide();
}

void CCommandsSet::OnLButtonDown(CPoint point) {
  if (!m_pView) return;
  CallGuard guard(this);
  CComBase* r = MouseReceiver();
  if (!r) return;
  {
    // The inner block releases the device context before the guide text is refreshed.
    HolderDC dc(m_pView);
    if (r->IsEnPreConv()) {
      CDPoint p = m_pView->GetViewInfo()->ViewToPap(point);
      int accepted = 1;
      if (r->IsEnAutoSet()) accepted = SnapPoint(p, 1);
      // Only in COORD_CROSS mode does a failed snap swallow the click; in the other modes the
      // point goes on as SnapPoint left it. A receiver without automatic snapping keeps accepted
      // at 1 and so gets its click in every mode.
      if (GetSnapMode() != COORD_CROSS || accepted == 1) {
        // Stored before the handler runs, so a handler that asks for the last point already sees
        // this one.
        if (r->MemorizePoint()) m_ptLast = p;
        r->OnLButtonDown(dc.get(), p);
      }
    } else {
      r->OnLButtonDown(dc.get(), point);
    }
  }
  ShowGuide();
}

// Returns the paper position under the cursor, snapped if the receiver wanted that, or a default
// point without a view. The snap is made with click 0, and its result does not hold the move back.
// Drawing mode and pen are put back before the context is released.
CDPoint CCommandsSet::OnMouseMove(CPoint point) {
  if (!m_pView) return CDPoint();
  CallGuard guard(this);
  HolderDC holder(m_pView);
  CDC* dc = holder.get();
  CPen* oldPen = static_cast<CPen*>(dc->SelectStockObject(BLACK_PEN));
  XORmode(dc);
  CDPoint p = m_pView->GetViewInfo()->ViewToPap(point);
  if (CComBase* r = MouseReceiver()) {
    if (r->IsEnPreConv()) {
      if (r->IsEnAutoSet()) SnapPoint(p, 0);
      r->OnMouseMove(dc, p);
    } else {
      r->OnMouseMove(dc, point);
    }
  }
  PSETmode(dc);
  dc->SelectObject(oldPen);
  return p;
}

void CCommandsSet::OnLButtonUp(CPoint point) {
  if (!m_pView) return;
  CallGuard guard(this);
  CComBase* r = MouseReceiver();
  if (!r) return;
  HolderDC dc(m_pView);
  // The release point is converted but not snapped, unlike the press, so the two can differ even
  // when the mouse has not moved.
  if (r->IsEnPreConv()) r->OnLButtonUp(dc.get(), m_pView->GetViewInfo()->ViewToPap(point));
  else r->OnLButtonUp(dc.get(), point);
}

void CCommandsSet::OnRButtonDown(IVuxView* owner, CPoint screenPoint) {
  CallGuard guard(this);
  if (CComBase* r = MouseReceiver()) r->OnContextMenu(owner, screenPoint);
}

// Enter either closes the selection phase or confirms the current step. During selection there are
// three cases: an open polygon is first passed to the selector, a missing command just keeps the
// selecting state, and otherwise SetSelectEnter hands the picked strokes over. Outside selection
// the receiver gets OnEntryStroke directly.
void CCommandsSet::OnEntry() {
  CallGuard guard(this);
  CComBase* r = GetReceiver();
  if (!r) return;
  if (r->IsSetCounter() != 0 && r->m_bSelecting == 0) {
    if (CObjManage* manage = GetObjManage()) {
      manage->ResetDelCount(manage->GetSubOpCount() + 1);
      manage->DelUpperCount();
    }
  }
  if (r->m_bSelecting == 1) {
    int mode = GetSelectMode();
    CComBase* selector = CurrentSelector();
    // Polygon mode with no polygon started: Enter means the selection is finished, and
    // OnEntryStroke is not called for this key press.
    if (mode == SELECT_POLYGON && selector && selector->m_pStroke == nullptr) {
      r->m_bSelecting = 0;
      r->m_bPointInput = 1;
      if (m_pCurrent) {
        m_pCurrent->SetSelectEnter();
        if (m_pCurrent) ShowGuide();
        else SetGuidePaneText(CString());
      } else {
        SetGuidePaneText(CString());
      }
      return;
    }
    if (mode == SELECT_POLYGON && selector) {
      selector->OnEntryStroke();
    } else if (!m_pCurrent) {
      r->m_bSelecting = 1;
      r->m_bPointInput = 0;
      return;
    } else {
      r->m_bSelecting = 0;
      r->m_bPointInput = 1;
      m_pCurrent->SetSelectEnter();
      // The command may have ended itself synchronously: read it again.
      if (!m_pCurrent) {
        SetGuidePaneText(CString());
        return;
      }
      ShowGuide();
      // r may have been replaced by now, but its deletion is deferred by the guard, so its address
      // cannot have been reused and the comparison is reliable. A nonzero IsEntryQuiq lets the
      // same Enter go on to confirm the next step as well.
      if (r != m_pCurrent || r->IsEntryQuiq() == 0) return;
    }
  }
  r->OnEntryStroke();
  if (m_pCurrent) ShowGuide();
  else SetGuidePaneText(CString());
}

void CCommandsSet::OnEscape() {
  CallGuard guard(this);
  // During a zoom Esc cancels just the zoom, and the command beneath it stays current.
  if (m_pZoom->m_nState != 0) {
    CancelZoom();
    return;
  }
  CComBase* r = GetReceiver();
  if (!r) return;
  r->ReSetEnough();
  // Read before OnEntryStroke, which may change the command's state and with it the answer.
  int endTrue = r->IsEndTrue();
  r->OnEntryStroke();
  if (endTrue != 0) PostSetCommand(0);
}

void CCommandsSet::OnBackPoint() {
  CallGuard guard(this);
  if (CComBase* r = GetReceiver()) r->OnBackPoint();
}

void CCommandsSet::DrawTemp(CDC* dc) {
  CallGuard guard(this);
  CPen* oldPen = dc->SelectObject(m_pView ? m_pView->GetPenObject(PEN_RUBBERBAND, 0) : nullptr);
  CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
  XORmode(dc);
  if (CComBase* r = GetReceiver()) {
    r->DrawTemp(dc);
    r->SetMoveStat(MOVE_NONE);
  }
  PSETmode(dc);
  // Without a view no pen was selected, so there may be no old pen to put back.
  if (oldPen) dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

// The point is already in paper coordinates, so it is neither converted nor snapped, and it goes
// to the command even in its selection phase. The move comes before the press, as it would with a
// real mouse.
void CCommandsSet::InputPoint(CDPoint point) {
  if (!m_pView) return;
  CallGuard guard(this);
  CComBase* r = GetReceiver();
  if (!r) return;
  HolderDC holder(m_pView);
  CDC* dc = holder.get();
  m_ptLast = point;
  XORmode(dc);
  r->OnMouseMove(dc, point);
  PSETmode(dc);
  Symbol(dc, m_pView->GetViewInfo(), point, 2);
  r->OnLButtonDown(dc, point);
}

int CCommandsSet::KeyInPoint(const char* text, UnitMode unit, const CDPoint& originPoint,
                             const CDPoint& originValue, double ratio) {
  TypedPointFrame f;
  // Without a view the text is read at scale 1.
  f.scale = m_pView ? double(m_pView->GetDrawingValue(DV_SCALE)) : 1.0;
  f.unit = unit;
  f.originPoint = originPoint;
  f.originValue = originValue;
  f.ratio = ratio;
  CDPoint p;
  if (!ParseTypedPoint(text, m_ptLast, f, p)) {
    AfxMessageBox(LoadResString(IDS_TYPEDPOINT_UNREADABLE), MB_ICONQUESTION, LoadResString(IDS_TYPEDPOINT_CAPTION));
    return 0;
  }
  InputPoint(p);
  return 1;
}

void CCommandsSet::InputParam(double value) {
  CallGuard guard(this);
  if (CComBase* r = GetReceiver()) r->OnInputParam(value);
}

// Shift takes precedence over the coordinate mode and always reports 1, so a click in COORD_CROSS
// mode is then accepted without an intersection. A mode outside the table gives 0 and leaves the
// point unchanged.
int CCommandsSet::SnapPoint(CDPoint& point, int click) {
  if (m_pView && m_pView->IsShiftDown()) {
    MakeOrthoPoint(point);
    return 1;
  }
  int mode = GetSnapMode();
  CPointOffset* s = (mode >= 0 && mode < COORD_MODE_COUNT) ? m_pOffset[mode] : nullptr;
  if (!s) return 0;
  if (mode == COORD_GRID) {
    double mainPitch = 100.0, subPitch = 10.0;
    if (m_pView) m_pView->GetGridPitch(mainPitch, subPitch);
    // The pitch is read anew on each snap, so a changed grid takes effect at once. The finer pitch
    // counts: 100 and 10 give 10.
    static_cast<CPointOffsetGrid*>(s)->m_dPitch = std::min(mainPitch, subPitch);
  }
  return s->Snap(&point, click, &m_ptLast);
}

// Keeps the larger of the two distances from the last point. From (10, 20), a point at (50, 25)
// has dx 40 and dy 5 and becomes (50, 20). Equal distances give a vertical line.
void CCommandsSet::MakeOrthoPoint(CDPoint& point) {
  double dx = std::abs(m_ptLast.x - point.x);
  double dy = std::abs(m_ptLast.y - point.y);
  if (dy < dx) point.y = m_ptLast.y;
  else point.x = m_ptLast.x;
}

void CCommandsSet::ResetPointOffset() {
  int mode = GetSnapMode();
  if (mode >= 0 && mode < COORD_MODE_COUNT && m_pOffset[mode]) m_pOffset[mode]->Reset();
}

bool CCommandsSet::InsertImage(const CString& path, const CDPoint& p) {
  {
    CallGuard guard(this);
    EndCurrent();
  }
  CObjManage* store = GetObjManage();
  if (!store) return false;
  auto image = std::make_unique<CImageObject>();
  if (!image->LoadImage(path)) return false;
  // Half the size at 0.2 mm per pixel: 600 x 400 pixels give 60 and 40, hence a picture of 120 x
  // 80 mm around p.
  const double hw = image->GetSourceWidth() / 10.0, hh = image->GetSourceHeight() / 10.0;
  image->SetPoint(0, CDPoint(p.x - hw, p.y - hh, 0));
  image->SetPoint(1, CDPoint(p.x + hw, p.y + hh, 0));
  image->SetFilePath(path);
  SetViewProperty(*image, m_pView);
  // The unique_ptr frees the image on a failed load; from here on it no longer owns it. AddOpCount
  // has to follow the insertion to make it an undo step.
  store->AddTail(image.release(), 0);
  store->AddOpCount();
  return true;
}

// A nonzero state is what makes GetReceiver choose the zoom command ahead of the current one. The
// previous cursor kind is kept in the zoom command.
void CCommandsSet::StartZoom(int state) {
  m_pZoom->m_nState = state;
  m_pZoom->m_nSavedCursor = SetViewCursorKind(CURSOR_ZOOM);
}

int CCommandsSet::IsZoomActive() const { return m_pZoom->m_nState; }

void CCommandsSet::CancelZoom() {
  if (m_pView) m_pZoom->Cancel(m_pView);
}

int CCommandsSet::IsIdle() const { return (m_pZoom->m_nState == 0 && !m_pCurrent) ? 1 : 0; }
