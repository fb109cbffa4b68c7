/*
 * Draws parallels to existing strokes, on one side of a picked stroke (command 5) or on both sides
 * of a chosen set (command 57). Settings come first; then one click fixes the reference stroke,
 * cursor moves rebuild the copies in m_pParaList and show them as a rubber band, and a second
 * click confirms. CCom57 reuses the count, distance and entry steps of CCom05 and replaces how
 * strokes are picked and copied. Until entry the copies belong to the command; afterwards they
 * belong to the document.
 */
#include "commands/curve/com05.h"

#include <algorithm>
#include <cmath>

#include "commands/curve/com05dlg.h"
#include "commands/curve/curvecommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "framework/snapstroke.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter.h"

namespace {
const CommandRegistrar kRegistration5({
    .number = 5,
    .className = "CCom05",
    .create = MakeCommand<CCom05>,
    .caption = "平行線（片側）",
    .itemId = 32798,
    .strings = {{IDS_COM05_SETTINGS, "平行線の間隔と本数を設定してください。"},
                {IDS_COM05_BASE, "平行線の基になる図形を選択してください。"},
                {IDS_COM05_POSITION, "平行線を追加する位置を指定してください。"}},
});
const CommandRegistrar kRegistration57({
    .number = 57,
    .className = "CCom57",
    .create = MakeCommand<CCom57>,
    .caption = "平行線（両側）",
    .itemId = 32903,
    .strings = {{IDS_COM57_SELECT, "平行線の基の線を選択してください。複数選択可能"},
                {IDS_COM57_SETTINGS, "片側の本数と間隔を設定してください。"},
                {IDS_COM57_FIRST, "平行線の間隔を指定、１点目を指定してください。"},
                {IDS_COM57_SECOND, "平行線の間隔を指定、２点目を指定してください。"}},
});

// Strokes that have no parallel: texts, leaders, dimensions, hatches, parts.
bool HasNoParallel(const CStroke* s) {
  switch (s->GetStrokeType()) {
    case STROKE_TEXT:
    case STROKE_PULLOUT:
    case STROKE_SIZE:
    case STROKE_HATCH:
    case STROKE_BLOCK:
      return true;
    default:
      return false;
  }
}

void DrawListTemp(CDC* dc, CViewInfo* info, CMyObList* list) {
  if (!list) return;
  for (int i = 0; i < list->GetCount(); ++i)
    if (CStroke* s = list->GetAt(i)) s->Draw(dc, info, DRAW_TEMP);
}
}  // namespace

// Static, so the settings outlast the command object and the dialog opens with the last confirmed
// values. Command 57 has its own set below.
double CCom05::m_value = 1000.0;
int CCom05::m_tanni = 0;
int CCom05::m_hon = 1;
int CCom05::m_haichi = 0;
// Set while copies are being entered; OnLButtonDown ignores clicks during that time.
int CCom05::s_bEntering = 0;

double CCom57::m_value = 1000.0;
int CCom57::m_tanni = 0;
int CCom57::m_hon = 1;
int CCom57::m_haichi = 0;

// ---------------------------------------------------------------- command 5

CCom05::CCom05() : m_pParaList(std::make_unique<CMyObList>()) {
  m_bAutoSet = 0;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM05_SETTINGS);
  m_strGuide[1] = LoadResString(IDS_COM05_BASE);
  m_strGuide[2] = LoadResString(IDS_COM05_POSITION);
}

// Frees copies that were not entered. Entered ones are no longer in the list, since EntryCopies
// empties it with RemoveAll.
CCom05::~CCom05() {
  if (m_pParaList) m_pParaList->DeleteAll();
}

// ShowSettings, CopyCount and CopyDistance reach the settings through these pointers and do not
// name the statics, so the same code can serve another command's set.
CCom05::Settings CCom05::Statics() { return {&CCom05::m_value, &CCom05::m_tanni, &CCom05::m_hon, &CCom05::m_haichi}; }

bool CCom05::ShowSettings(const char* caption) {
  Settings s = Statics();
  CCom05_Dlg dlg(caption);
  dlg.m_value = *s.value;
  dlg.m_tanni = *s.tanni;
  dlg.m_hon = *s.hon;
  dlg.m_haichi = *s.haichi;
  // Cancelling leaves the stored settings untouched and posts command 0, which ends this one.
  if (dlg.DoModal() != IDOK) {
    PostSetCommand(0);
    return false;
  }
  if (IVuxView* view = FindActiveView()) view->Invalidate();
  *s.value = dlg.m_value;
  *s.tanni = dlg.m_tanni;
  *s.hon = dlg.m_hon;
  *s.haichi = dlg.m_haichi;
  // The copies are spaced by this converted value, not by the number typed. It has to be set
  // before m_bDlgOK, which lets OnLButtonDown accept clicks.
  m_dPitch = ConvertCoordinate(*s.value, *s.tanni, 0.0);
  m_bDlgOK = 1;
  return true;
}

void CCom05::OnCommandChoice() {
  m_bAutoSet = 0;
  if (IVuxView* view = FindActiveView()) {
    view->SendCommand(ID_RESET_SNAPALL);
    view->SendCommand(ID_RESET_SNAPALL);
  }
  if (ShowSettings("平行線（片側）")) DispGuideString(m_strGuide[1]);
}

// With a straight segment picked, the distance is taken from that segment; otherwise from the
// nearest point of the whole stroke. No stroke or no near point gives 0.
double CCom05::CursorDistance(const CStroke* base, const CDPoint& cursor) const {
  const CDPoint p(cursor.x, cursor.y);
  if (m_pSeg) return GetDistLP(m_pSeg->start, m_pSeg->end, p);
  CDPoint q = p;
  double d = 0.0;
  if (!base || !base->GetOnlineNear(q, nullptr, &d)) return 0.0;
  return d;
}

// Mode 1 of m_haichi takes as many copies as fit up to the cursor: a distance of 3500 at a pitch
// of 1000 gives 3. The other modes take m_hon. The negated comparisons also turn away NaN, and the
// limit kMaxCount is applied while n is still a double, so a huge quotient cannot overflow the
// int.
int CCom05::CopyCount(double d) const {
  const Settings s = const_cast<CCom05*>(this)->Statics();
  // No pitch, no copies; the pitch is looked at before anything divides by it.
  if (*s.haichi != 2 && !(m_dPitch >= kMinPitch)) return 0;
  double n = *s.hon;
  if (*s.haichi == 1) n = std::trunc(d / m_dPitch);
  if (!(n > 0)) return 0;
  return int(std::min(n, double(kMaxCount)));
}

// Mode 2 divides the cursor distance evenly: 900 with 3 copies gives 300, 600 and 900, the last
// one at the cursor's distance. The other modes use multiples of the pitch. n must not be 0, which
// holds because the callers loop from 1 to n.
double CCom05::CopyDistance(int k, int n, double d) const {
  const Settings s = const_cast<CCom05*>(this)->Statics();
  return *s.haichi == 2 ? k * d / n : k * m_dPitch;
}

int CCom05::MakeParaList(CStroke* base, const CDPoint& cursor) {
  m_pParaList->DeleteAll();
  // Records the point the list belongs to, so that DrawRubberBand can tell whether it is still
  // current. This is done even without a base, when the list stays empty.
  m_ptBuilt = cursor;
  m_bBuilt = true;
  if (!base) return 1;
  const double d = CursorDistance(base, cursor);
  const int n = CopyCount(d);
  const CDPoint side(cursor.x, cursor.y);
  for (int k = 1; k <= n; ++k) {
    const double dk = CopyDistance(k, n, d);
    // In mode 2 a cursor right on the base gives a distance of 0, and a copy there would cover the
    // base itself.
    if (!(dk > 0.0)) continue;
    // Parallels that cannot exist (an arc shrunk past its centre) are left out.
    if (CStroke* copy = base->MakeParaStroke(&side, m_pSeg.get(), dk)) m_pParaList->AddTail(copy);
  }
  return 1;
}

void CCom05::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!dc || !view || !m_pPicked) return;
  CViewInfo* info = view->GetViewInfo();
  // Rebuilds just when the point has changed, so drawing twice at one point uses the very same
  // strokes.
  if (!m_bBuilt || !SamePoint(m_ptBuilt, at)) MakeParaList(m_pPicked, at);
  CPen* old = SelectBandPen(dc, nullptr);
  MyLine(dc, info, m_ptNear, at);
  DrawListTemp(dc, info, m_pParaList.get());
  if (old) dc->SelectObject(old);
}

void CCom05::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT != STEP_POSITION || !m_pPicked || !dc || !ActiveViewInfo()) return;
  MoveRubberBand(dc, point);
}

CStroke* CCom05::PickBase(CDC* dc, const CDPoint& point) {
  CSnapStrokeOne picker;
  picker.m_nPickMode = 0;  // the base is only read: a locked layer's stroke will do
  return reinterpret_cast<CStroke*>(picker.OnLButtonDown(dc, point));
}

unsigned long CCom05::OnLButtonDown(CDC* dc, CDPoint point) {
  // Clicks do nothing while an entry is running, before the settings are confirmed, or without a
  // view.
  if (s_bEntering || !m_bDlgOK || !ActiveViewInfo()) return 0;
  const CDPoint p(point.x, point.y);
  if (m_nCT == STEP_BASE) {
    CStroke* base = PickBase(dc, p);
    if (!base) return 0;
    base->ResetPointCapture();
    m_pPicked = base;
    CDPoint q = p;
    BOOL straight = FALSE;
    CVect seg;
    m_pSeg.reset();
    // The call moves q onto the stroke, and the band's line later starts from there. The segment
    // is kept when the part hit is straight and has a length; otherwise m_pSeg stays null and
    // CursorDistance measures to the whole stroke.
    if (base->GetOnlineNear(q, nullptr, nullptr, &straight, &seg) && straight && seg.GetLength() > 0.0)
      m_pSeg = std::make_unique<CVect>(seg);
    m_ptNear = CDPoint(q.x, q.y);
    m_bBuilt = false;
    MakeParaList(base, p);
    m_nMoveStat = MOVE_NONE;
    m_nCT = STEP_POSITION;
    m_bAutoSet = 1;
    SetMouseType(CURSOR_DRAW);
    return StrokeResult(base);
  }
  if (m_nCT == STEP_POSITION) {
    // Has to come before the confirm command, because EntryCopies deletes the copies when
    // m_bEnough is not set.
    SetEnough();
    m_bAutoSet = 0;
    if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  }
  return 0;
}

// Takes the highlight and the selection off the picked stroke before forgetting it. The stroke
// belongs to the document and is not deleted.
void CCom05::CancelBase() {
  IVuxView* view = FindActiveView();
  if (m_pPicked && view) {
    CDC* dc = view->GetClientDC();
    m_pPicked->CancelHilight(dc, view->GetViewInfo());
    if (dc) view->ReleaseClientDC(dc);
    if (CObjManage* manage = view->GetObjManage()) manage->ResetSnapAll(0);
  }
  m_pPicked = nullptr;
}

// Ends an entry in one of three ways. With no copies it lets go of the base and returns null; with
// copies but no confirmation or no view it deletes them and posts command 0; otherwise it enters
// them in the document and draws them.
CStroke* CCom05::EntryCopies() {
  IVuxView* view = FindActiveView();
  EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  m_nMoveStat = MOVE_NONE;
  m_bAutoSet = 0;
  m_bBuilt = false;
  if (m_pParaList->GetCount() == 0) {
    CancelBase();
    m_bEnough = 0;
    return nullptr;
  }
  if (!m_bEnough || !view) {
    m_pParaList->DeleteAll();
    CancelBase();
    PostSetCommand(0);
    return nullptr;
  }
  CObjManage* manage = view->GetObjManage();
  // One above the highest group number in use, so that the copies of one entry form a new group of
  // their own.
  const int group = manage ? manage->GetMaxGroupID() + 1 : 0;
  for (int i = 0; i < m_pParaList->GetCount(); ++i) {
    CStroke* s = m_pParaList->GetAt(i);
    SetViewProperty(*s);
    s->SetGroupID(group);
  }
  s_bEntering = 1;
  // The list must stay filled after this call, since the loop below still draws from it.
  view->EntryStrokeList(m_pParaList.get(), 0);
  if (CDC* dc = view->GetClientDC()) {
    dc->SetBkMode(TRANSPARENT);
    for (int i = 0; i < m_pParaList->GetCount(); ++i) {
      CStroke* s = m_pParaList->GetAt(i);
      CPen* old = s->SelectPen(dc, DRAW_NORMAL, view->GetViewInfo());
      s->Draw(dc, view->GetViewInfo(), DRAW_NORMAL);
      if (old) dc->SelectObject(old);
    }
    view->ReleaseClientDC(dc);
  }
  s_bEntering = 0;
  CancelBase();
  m_pParaList->RemoveAll();  // the document's now
  return OnEntryStrokeAfter();
}

CStroke* CCom05::OnEntryStroke() {
  m_pSeg.reset();
  if (!m_pPicked) return nullptr;
  return EntryCopies();
}

void CCom05::GetGuideString(CString& guide) {
  guide = !m_bDlgOK ? m_strGuide[0] : m_strGuide[m_nCT == STEP_BASE ? 1 : 2];
}

CString CCom05::GetComCaption() { return CString(FindCommand(5)->caption); }

// ---------------------------------------------------------------- command 57

CCom57::CCom57() {
  // This command starts by choosing strokes; ShowDialog switches to point input once it has usable
  // bases.
  m_bSelecting = 1;
  m_bPointInput = 0;
  m_strGuide[0] = LoadResString(IDS_COM57_SELECT);
  m_strGuide[1] = LoadResString(IDS_COM57_SETTINGS);
  m_strGuide[2] = LoadResString(IDS_COM57_FIRST);
  m_strGuide[3] = LoadResString(IDS_COM57_SECOND);
}

CCom57::~CCom57() {
  if (m_pBaseList) m_pBaseList->DeleteAll();
}

CCom05::Settings CCom57::Statics() { return {&CCom57::m_value, &CCom57::m_tanni, &CCom57::m_hon, &CCom57::m_haichi}; }

void CCom57::OnCommandChoice() {
  m_bAutoSet = 0;
  CObjManage* manage = GetManage();
  // Strokes selected before the command was chosen are taken at once; otherwise SetSelectEnter
  // opens the dialog later.
  if (manage && manage->IsSnaped()) ShowDialog();
}

void CCom57::SetSelectEnter() {
  CObjManage* manage = GetManage();
  if (manage && manage->IsSnaped()) {
    ShowDialog();
    return;
  }
  // Nothing chosen yet: choosing goes on.
  m_bSelecting = 1;
  m_bPointInput = 0;
}

// Turns the selection into the list of bases, drops kinds that have no parallel, and asks for the
// settings. If nothing usable is left, it shows a message and goes back to choosing, with any
// earlier list still in place.
int CCom57::ShowDialog() {
  CObjManage* manage = GetManage();
  if (!manage) return 0;
  std::unique_ptr<CMyObList> bases(manage->MakeGroupFromSnap(CDPoint(0, 0), 0));
  if (bases) {
    // Runs backwards because RemoveAt shifts the later entries down; going forwards, the stroke
    // after each removed one would be skipped.
    for (int i = bases->GetCount() - 1; i >= 0; --i)
      if (HasNoParallel(bases->GetAt(i))) delete bases->RemoveAt(i);
  }
  if (!bases || bases->GetCount() == 0) {
    if (bases) bases->DeleteAll();
    AfxMessageBox("直線、円、または 曲線 を選択してください。", MB_OK);
    m_bSelecting = 1;
    m_bPointInput = 0;
    return 0;
  }
  for (int i = 0; i < bases->GetCount(); ++i) bases->GetAt(i)->SetSnap(0);
  // The strokes of an earlier choice are freed explicitly before the list is replaced, as in the
  // destructor.
  if (m_pBaseList) m_pBaseList->DeleteAll();
  m_pBaseList = std::move(bases);
  m_bSelecting = 0;
  m_bPointInput = 1;
  DispGuideString(m_strGuide[1]);
  if (ShowSettings("平行線（両側）")) DispGuideString(m_strGuide[2]);
  return 0;
}

// Picks the nearest stroke among the chosen bases, with no practical limit on distance; of two
// equally near, the earlier one wins. It serves to measure the cursor distance, while MakeParaList
// copies every base.
CStroke* CCom57::PickBase(CDC*, const CDPoint& point) {
  if (!m_pBaseList) return nullptr;
  CStroke* best = nullptr;
  double bestDist = 9e20;
  for (int i = 0; i < m_pBaseList->GetCount(); ++i) {
    CStroke* s = m_pBaseList->GetAt(i);
    CDPoint q = point;
    double d = 0.0;
    if (s->GetOnlineNear(q, nullptr, &d) && d < bestDist) {
      bestDist = d;
      best = s;
    }
  }
  return best;
}

int CCom57::MakeParaList(CStroke* reference, const CDPoint& cursor) {
  m_pParaList->DeleteAll();
  m_ptBuilt = cursor;
  m_bBuilt = true;
  if (!reference || !m_pBaseList) return 1;
  const double d = CursorDistance(reference, cursor);
  const int n = CopyCount(d);
  for (int k = 1; k <= n; ++k) {
    const double dk = CopyDistance(k, n, d);
    if (!(dk > 0.0)) continue;
    for (int i = 0; i < m_pBaseList->GetCount(); ++i) {
      CStroke* base = m_pBaseList->GetAt(i);
      // Each base gets a copy at plus and minus the distance; the sign selects the side, so no
      // side point is passed. Three bases with 2 copies per side give 12 strokes, fewer where a
      // parallel cannot exist.
      for (double signedDist : {dk, -dk}) {
        if (CStroke* copy = base->MakeParaStroke(nullptr, nullptr, signedDist)) m_pParaList->AddTail(copy);
      }
    }
  }
  return 1;
}

// The picked stroke belongs to m_pBaseList, so forgetting the pointer is enough; the selection in
// the document is cleared in OnEntryStroke.
void CCom57::CancelBase() { m_pPicked = nullptr; }

CStroke* CCom57::OnEntryStroke() {
  m_pSeg.reset();
  if (!m_bDlgOK || !m_pPicked) return nullptr;
  // Saved first because EntryCopies clears m_bEnough when there are no copies; the selection is
  // reset in that case too.
  const bool handing = m_bEnough != 0;
  CStroke* result = EntryCopies();
  IVuxView* view = FindActiveView();
  CObjManage* manage = view ? view->GetObjManage() : nullptr;
  if (handing && manage) {
    // The chosen strokes are drawn plain again and no longer selected.
    if (CDC* dc = view->GetClientDC()) {
      for (CStroke* s : manage->GetSnapedList()) s->CancelHilight(dc, view->GetViewInfo());
      view->ReleaseClientDC(dc);
    }
    manage->ResetSnapAll(1);
  }
  return result;
}

void CCom57::GetGuideString(CString& guide) {
  // The order of the tests follows the order of the steps: choose strokes, confirm the settings,
  // then the first and the second point.
  if (!m_pBaseList) guide = m_strGuide[0];
  else if (!m_bDlgOK) guide = m_strGuide[1];
  else guide = m_strGuide[m_nCT == STEP_BASE ? 2 : 3];
}

CString CCom57::GetComCaption() { return CString(FindCommand(57)->caption); }
