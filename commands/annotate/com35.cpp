/*
 * Leads the user from a selection of lines and arcs to an arrow leader across them.
 * OnCommandChoice takes over an existing selection or starts a new one under a narrowed snap
 * filter; the selected strokes are then held in m_pTargetList. Clicks move m_nCT from 0 to 3,
 * fixing start, bend and end in turn, and the last one sends the entry command. OnEntryStroke
 * builds the line from those points and the target list, runs the text dialog and hands the leader
 * over.
 */
#include "commands/annotate/com35.h"

#include <algorithm>

#include "commands/annotate/pulloutdlg.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 35,
    .className = "CCom35",
    .create = MakeCommand<CCom35>,
    .caption = "複数の矢印線",
    .itemId = 32865,
    .strings = {{IDS_COM35_SELECT, "矢印記号を追加する場所の直線を選択してください。"},
                {IDS_COM35_START, "矢印記号の先端の位置を指定してください。"},
                {IDS_COM35_END, "引出し線の終端を指定してください。"},
                {IDS_IRON_ANGLE, "引出し線の文字の角度を指定してください。"},
                {IDS_IRON_TEXT, "引出し線の文字を入力してください。"}},
});

bool IsLineOrArc(const CStroke* s) {
  return s && (s->GetStrokeType() == STROKE_LINE || s->GetStrokeType() == STROKE_ARC);
}
}  // namespace

CString CCom35::s_strLastText = "ここに文字を入力します";
CString CCom35::s_strLastSecond;
CString CCom35::s_strLastThird;

CCom35::CCom35() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_bContinue = 0;
  // The filter is saved before anything narrows it, so RestoreFilter can put back what the user
  // had.
  GetSnapFilter(m_nSavedFilter);
  for (int i = 0; i < 5; ++i) m_strGuide[i] = LoadResString(m_nGuideIds[i]);
}

// Covers a command that is dropped while still selecting; otherwise the narrowed filter would stay
// in force for later commands.
CCom35::~CCom35() { RestoreFilter(); }

void CCom35::RestoreFilter() {
  // The flag makes repeated calls harmless: after SetSelectEnter has restored the filter, the
  // destructor does not overwrite later changes to it.
  if (!m_bFilterNarrowed) return;
  SetSnapFilter(m_nSavedFilter);
  m_bFilterNarrowed = false;
}

void CCom35::MakeTargetList() {
  CObjManage* manage = GetManage();
  // Without a manager the list becomes null, which IsSnapedIron reports as nothing selected.
  m_pTargetList.reset(manage ? manage->MakeGroupFromSnap(CDPoint(0, 0), 1) : nullptr);
}

int CCom35::IsSnapedIron() const {
  if (!m_pTargetList) return 0;
  for (const CStroke* s : m_pTargetList->Items())
    if (IsLineOrArc(s)) return 1;
  return 0;
}

void CCom35::CrearSnapList() { m_pTargetList.reset(); }

void CCom35::OnCommandChoice() {
  CComBase::OnCommandChoice();
  CObjManage* manage = GetManage();
  if (manage && manage->IsSnaped()) {
    MakeTargetList();
    // An existing selection is used only if it holds at least one line or arc. It may hold other
    // strokes as well, which is why the loops over the list test each stroke again.
    if (IsSnapedIron()) {
      m_bSelecting = 0;
      m_bSelected = 1;
      m_bAutoSet = 1;
      return;
    }
  }
  CrearSnapList();
  // A selection without lines or arcs is cleared, so that the new one starts empty.
  if (manage) manage->ResetSnapAll(1);
  // Only lines and arcs can be picked while selecting.
  m_bSelecting = 1;
  m_bPointInput = 0;
  int filter[10] = {0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  SetSnapFilter(filter);
  m_bFilterNarrowed = true;
  m_bAutoSet = 1;
}

void CCom35::SetSelectEnter() {
  m_bSelected = 1;
  RestoreFilter();
}

CDPoint CCom35::GetStartIronPoint(CDPoint* near) {
  CDPoint best(0, 0);
  if (!near || !m_pTargetList) return best;
  double bestDist = -1.0;
  for (const CStroke* s : m_pTargetList->Items()) {
    if (!IsLineOrArc(s)) continue;
    // GetOnlineNear moves p onto the stroke and reports the distance; the moved point is the
    // result if this stroke turns out nearest. On a tie the earlier stroke wins.
    CDPoint p = *near;
    double dist = 0.0;
    if (!s->GetOnlineNear(p, nullptr, &dist)) continue;
    if (bestDist < 0 || dist < bestDist) {
      bestDist = dist;
      best = CDPoint(p.x, p.y);
    }
  }
  return best;
}

CLine* CCom35::MakePulloutIronLine(int& count) {
  CLine segment(m_ptStart, m_ptBend);
  std::vector<CDPoint> crossings;
  if (m_pTargetList)
    for (const CStroke* s : m_pTargetList->Items()) {
      if (!IsLineOrArc(s)) continue;
      std::unique_ptr<CDPArray> found(s->MakeCrossPointArray(&segment));
      if (!found) continue;
      for (int i = 0; i < found->GetSize(); ++i) crossings.push_back(*found->GetAt(i));
    }
  const CDPoint start = m_ptStart;
  // All crossings lie on one straight segment that begins at the start, so sorting by distance
  // gives their order along it. With start (0, 0), bend (10, 0), end (15, 5) and crossings found
  // at x = 7, 0 and 3, the line becomes (0, 0), (3, 0), (7, 0), (10, 0), (15, 5) and count is 3.
  // The start itself is not added separately; it appears only as a crossing.
  std::stable_sort(crossings.begin(), crossings.end(),
                   [&start](const CDPoint& a, const CDPoint& b) { return Hypot(start, a) < Hypot(start, b); });
  count = int(crossings.size());
  auto* line = new CLine;
  for (const CDPoint& p : crossings) line->AddPt(CDPoint(p.x, p.y));
  line->AddPt(CDPoint(m_ptBend.x, m_ptBend.y));
  line->AddPt(CDPoint(m_ptEnd.x, m_ptEnd.y));
  return line;
}

void CCom35::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !m_pTargetList || m_pTargetList->IsEmpty()) return;
  CViewInfo* vi = view->GetViewInfo();
  CPen* old = m_pTargetList->GetHead()->SelectPen(dc, DRAW_TEMP, vi);
  if (m_nCT == 1) {
    // Drawing also stores the cursor as the current bend, or as the end from step 2 on, so these
    // members follow the last position drawn.
    m_ptBend = at;
    MyLine(dc, vi, m_ptBend, m_ptStart);
  } else if (m_nCT >= 2) {
    m_ptEnd = at;
    MyLine(dc, vi, m_ptBend, m_ptStart);
    MyLine(dc, vi, m_ptBend, m_ptEnd);
  }
  if (old) dc->SelectObject(old);
}

unsigned long CCom35::OnLButtonDown(CDC* dc, CDPoint point) {
  const CDPoint p(point.x, point.y);
  // The list is made on the first click if the selection was finished after the command began.
  if (!m_pTargetList) MakeTargetList();
  if (!IsSnapedIron()) {
    CrearSnapList();
    m_nCT = 0;
    return 0;
  }
  if (m_nCT == 0) {
    ReSetEnough();
    CDPoint click = p;
    m_ptStart = GetStartIronPoint(&click);
    // All three points coincide at first, so the band starts with no length.
    m_ptBend = m_ptEnd = m_ptStart;
    MoveShiftOrign(&m_ptStart);
    m_nMoveStat = MOVE_NONE;
    m_CurPoint = m_ptStart;
    m_nCT = 1;
    return 0;
  }
  if (m_nCT == 1) {
    ChangeRubberBand(dc, p, [&] {
      m_ptBend = p;
      m_nCT = 2;
    });
    return 0;
  }
  if (m_nCT == 2) {
    // Nothing but the position changes, so the callback is empty. The end is set again below
    // because DrawRubberBand sets it only when it can draw.
    ChangeRubberBand(dc, p, [] {});
    m_ptEnd = p;
    SetEnough();
    m_nCT = 3;
    // The entry command is sent last, since OnEntryStroke relies on the end point and on the
    // enough flag.
    if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  }
  return 0;
}

void CCom35::OnMouseMove(CDC* dc, CDPoint point) {
  if (!dc || m_nCT == 0) return;
  MoveRubberBand(dc, CDPoint(point.x, point.y));
}

void CCom35::DrawTemp(CDC* dc) { CComBase::DrawTemp(dc); }

CStroke* CCom35::OnEntryStroke() {
  if (!m_pTargetList) {
    CComBase::OnEntryStroke();
    OnEntryStrokeAfter();
    PostSetCommand(0);
    return nullptr;
  }
  if (m_nCT > 0) EnsureRubberBandDrawn();
  // The flag is read before the base call, so the decision does not depend on what that call
  // leaves in it.
  const bool enough = m_bEnough != 0;
  CComBase::OnEntryStroke();
  m_nMoveStat = MOVE_NONE;
  IVuxView* view = FindActiveView();
  if (!enough || !view) {
    CrearSnapList();
    ReSetEnough();
    PostSetCommand(0);
    return nullptr;
  }
  DispGuideString(m_strGuide[4]);
  int count = 0;
  // The line needs the target strokes for its crossings and must be built before CrearSnapList
  // deletes them.
  std::unique_ptr<CLine> line(MakePulloutIronLine(count));
  auto leader = std::make_unique<CPulloutIron>(line.get(), nullptr, nullptr, nullptr);
  SetViewProperty(*leader);
  leader->SetPulloutStr(s_strLastText, s_strLastSecond, s_strLastThird);
  CSetPulloutIronText dlg(leader.get());
  CrearSnapList();
  if (dlg.DoModal() != IDOK) {
    ReSetEnough();
    PostSetCommand(0);
    return nullptr;
  }
  // The three texts are remembered only after OK; Cancel leaves the previous ones for the next
  // leader.
  s_strLastText = leader->GetText()->GetString();
  s_strLastSecond = leader->GetText2()->GetString();
  s_strLastThird = leader->GetText3()->GetString();
  m_pStroke = std::move(leader);
  SetEnough();
  return EntryFinishedStroke();
}

void CCom35::GetGuideString(CString& guide) {
  if (!m_bSelected) guide = m_strGuide[0];
  else guide = m_strGuide[std::min(m_nCT, 3) + 1];
}

CString CCom35::GetComCaption() { return CString(FindCommand(35)->caption); }
