/*
 * Builds a lattice of frame beams inside a closed outline and puts the openings, water-cut lines,
 * anchors and centre lines into the drawing. The counter GetCT() leads through the input: the
 * selected lines become m_pOutline, then come the origin, a reference side with the settings
 * dialog, and dragging that changes m_Origin and m_dFrameAngle. Grid() derives the rows and
 * columns from this shared state for the preview and for the build, so both follow the same
 * lattice. Geometry is mostly laid out unturned and then rotated about the origin. Enter ends the
 * command, and BuildGridFrames does its work only if the input is complete.
 */
#include "slope/frames/com102.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <memory>
#include <tuple>

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/widgets/progressdlg.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/prompter.h"
#include "slope/area/com100.h"
#include "slope/frames/framelists.h"
#include "slope/state/runstate.h"

using namespace framelists;

namespace {
const CommandRegistrar kRegistration({
    .number = 102,
    .className = "CCom102",
    .create = MakeCommand<CCom102>,
    .caption = "のり枠作成（範囲）",
    .itemId = 32891,
    .strings = {{CCom102::IDS_COM102_LINES, "ﾌﾚｰﾑの範囲を示す直線を選択してください。"},
                {CCom102::IDS_COM102_ORIGIN, "ﾌﾚｰﾑの作図原点を指定してください。"},
                {CCom102::IDS_COM102_DIRECTION, "ﾌﾚｰﾑの角度の基準線を選択してください。"},
                {CCom102::IDS_COM102_SIZE, "ﾌﾚｰﾑの寸法を設定してください。"},
                {CCom102::IDS_COM102_ADJUST, "ﾌﾚｰﾑの位置と角度を調整してください。よければ「確定」"}},
});

// Rounded slightly above π/2, so AngleOf leaves a direction of exactly ±90° as it is.
constexpr double kHalfPi = 1.570796327;
// The limit is on paper: at a scale of 1:100 it stands for 0.1 × 100² = 1000 real mm².
constexpr double kSmallPoly = 0.1;       // paper mm²: smaller openings are dropped
constexpr double kMarkRadius = 2.0;      // grid-point mark
constexpr double kSubAncRadius = 0.25;   // auxiliary anchor
constexpr double kSameMark = 0.5;        // an earlier mark this near is the same
constexpr double kSameCrossing = 1e-6;   // crossings of a scan line this near are one
constexpr double kTouching = 1e-6;       // opening pieces whose ends are this near join

const char* const kIncomplete = "線の指定が完全ではありません。\n線の指定を再度行ってください。";
const char* const kTooLarge = "ﾌﾚｰﾑの格子が多すぎます。\nﾋﾟｯﾁを大きくするか、範囲を小さくしてください。";

// The vector of length d in direction t. A negative d points the opposite way, which the outline
// offsets use to choose the side.
CDPoint Normal(double t, double d) { return CDPoint(std::cos(t) * d, std::sin(t) * d); }

// The left normal's direction of the side a -> b.
double NormalAngle(const CDPoint& a, const CDPoint& b) { return MyAtan(a, b) + kHalfPi; }

// The turn between two directions, in degrees 0 … 180 (modulo a full turn).
double TurnDegrees(double t1, double t2) { return std::fabs(NormalizeAngle(t2 - t1)) * 180.0 / kPai; }

// Holds for negative sums too: -3 % 2 is -1, which is not 0, so -3 counts as odd.
bool Even(long long v) { return v % 2 == 0; }
}  // namespace

// A reference into the run state: values stored there are read by the next TakeSettings and last
// beyond this command object.
CCom102Settings& CCom102::Settings() { return SlopeRun().frames.outlineFrames; }

CCom102::CCom102() {
  m_bPreConv = 1;
  m_bAutoSet = 0;
  m_bSelecting = 1;
  m_bMizukiri = 1;
  m_dMizuHeight = 2.0;
  m_pProgress = new CProgressDlg;
  m_nProgressPos = 0;
  // Relies on the five guide texts having consecutive IDs from IDS_COM102_LINES, in the order of
  // the input steps, because GetGuideString indexes them by the counter.
  for (UINT i = 0; i < 5; ++i) m_strGuide[i] = LoadResString(IDS_COM102_LINES + i);
}

CCom102::~CCom102() {
  if (m_dlgMove.IsCreated()) m_dlgMove.DestroyWindow();
  FreeList(m_pTempList);
  FreeList(m_pSelectList);
  delete m_pOutline;
  delete m_pInner;
  if (m_pProgress && m_pProgress->IsCreated()) m_pProgress->DestroyWindow();
  delete m_pProgress;
  m_pProgress = nullptr;
}

CString CCom102::GetComCaption() { return "のり枠作成（範囲）"; }

// The clamp keeps the index inside the five texts whatever the counter holds.
void CCom102::GetGuideString(CString& guide) { guide = m_strGuide[std::clamp(GetCT(), 0, 4)]; }

void CCom102::OnCommandChoice() {
  if (CObjManage* manage = GetManage()) manage->ResetSnapAll(1);
  CComBase::OnCommandChoice();
  m_bDragging = 0;
  SetMouseType(CURSOR_SELECT);
}

void CCom102::SetSelectEnter() {
  if (GetCT() == CT_OUTLINE) MakeEdge();
  SetMouseType(CURSOR_DRAW);
}

// Joins the snapped lines into a chain and keeps a closed copy of it as m_pOutline. If that fails,
// the counter stays where it is and the selection is dropped, so the user can select again;
// m_pSelectList is kept on success because SetFlag later looks up the line types in it.
void CCom102::MakeEdge() {
  CObjManage* manage = GetManage();
  if (!manage || manage->IsSnaped() != 1) return;
  FreeList(m_pSelectList);
  m_pSelectList = manage->MakeGroupFromSnap(CDPoint(), 1);
  CMyObList* C = m_pSelectList ? m_pSelectList->MakeConnectList(nullptr, 0, 100, 0.0) : nullptr;
  delete m_pOutline;
  m_pOutline = nullptr;
  // The first chain alone is used. Others are freed with C, so lines that do not connect to it
  // have no part in the outline.
  if (C && !C->IsEmpty())
    if (const CLine* first = AsLine(C->Items().front())) {
      auto* outline = new CLine(*first);
      // The first point is repeated at the end. The later loops count on this: a triangle has four
      // points, and i = 0 … n - 2 visits each side once.
      if (outline->GetSize() >= 2 && !(*outline->GetPt(0) == *outline->GetLastPoint()))
        outline->AddPt(*outline->GetPt(0));
      // Three different points and an area: a chain that runs back on
      // itself (A-B-A) has neither an inside nor an inner outline.
      std::vector<CDPoint> distinct;
      for (const CDPoint& p : outline->Points())
        if (std::none_of(distinct.begin(), distinct.end(), [&](const CDPoint& q) { return q == p; }))
          distinct.push_back(p);
      // Four points are the least that SpecialParaLine accepts. The area must differ from zero
      // because its sign later decides which side of the outline is the inside.
      if (distinct.size() >= 3 && outline->GetSize() >= 4 && std::fabs(outline->GetArea()) > 1e-9)
        m_pOutline = outline;
      else
        delete outline;
    }
  FreeList(C);
  if (m_pOutline) {
    AddCT();
    m_bSelecting = 0;
    m_bAutoSet = 1;
  } else {
    FreeList(m_pSelectList);
    AfxMessageBox(kIncomplete, MB_OK);
    m_bSelecting = 1;
  }
  manage->ResetSnapAll(1);
}

// Width and pitches come from the members in paper mm, so TakeSettings has to run first. Without
// an outline the result is a default grid.
FrameGrid CCom102::Grid(const CDPoint& p, double angle, double nudge) const {
  if (!m_pOutline) return FrameGrid{};
  return MakeFrameGrid(*m_pOutline, p, angle, nudge, m_dWidth, m_dPitchV, m_dPitchH);
}

// Tests the current origin, angle and settings, so all three must be set before the call. It tells
// the user about a grid that is too large.
bool CCom102::GridFits() {
  if (!Grid(m_Origin, m_dFrameAngle, 0.0).tooLarge) return true;
  AfxMessageBox(kTooLarge, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// Makes the angle independent of the direction in which the side was drawn: a side at 170° gets
// half a turn added and gives -10°, the same line.
double CCom102::AngleOf(const CVect& segment) {
  double a = segment.GetAngle();
  if (std::fabs(a) > kHalfPi) a = NormalizeAngle(a + std::numbers::pi);
  return a;
}

// Copies the settings into the command and turns real mm into paper mm by the scale s: a width of
// 300 at 1:100 becomes 3.0. Everything after this works with the paper values.
void CCom102::TakeSettings(double s) {
  const CCom102Settings& set = Settings();
  m_dWidth = std::atof(set.frameWidth.c_str()) / s;
  m_dPitchV = set.pitchV / s;
  m_dPitchH = set.pitchH / s;
  m_bAnchor = set.anchorOn;
  m_bHaunch = set.haunchOn;
  m_bMizukiri = set.mizukiriOn;
  m_bCenterLine = set.centreLineOn;
  m_dAncDiameter = set.anchorDiameter / s;
  m_dHaunch = set.haunchSize / s;
  m_dMizuHeight = set.mizukiriHeight / s;
  m_nAncPlace = set.placement;
  m_bStagger = set.placement == 1 ? 1 : 0;
  m_bSubAnc = set.subAnchorOn;
  m_nSubAncPerSpan = set.subAnchorPerSpan;
  m_nAncLType = set.anchorLType;
  m_nCenterLType = set.centreLType;
  m_nMizuLType = set.mizukiriLType;
  m_nCenterLayer = set.centreLayer;
}

// ---------------------------------------------------------------- input

unsigned long CCom102::OnLButtonDown(CDC* dc, CDPoint pt) {
  // A new click takes back the readiness for Enter; OnLButtonUp and StartAdjusting give it again.
  ReSetEnough();
  IVuxView* view = FindActiveView();
  switch (GetCT()) {
    case CT_ORIGIN: {
      m_ShowOrigin = m_Origin = CDPoint(pt.x, pt.y);
      // The counter moves on before drawing, because DrawFigure shows the origin mark only once
      // the counter is past CT_ORIGIN.
      AddCT();
      if (dc) DrawTemp(dc);
      m_bAutoSet = 0;
      m_bSelecting = 0;
      break;
    }
    case CT_DIRECTION: {
      if (!m_pOutline || !view) break;
      TakeReferenceSide(dc, pt);
      DispGuideString(m_strGuide[CT_DIALOG]);
      // A scale that is zero or negative falls back to 1, since TakeSettings divides by it.
      const int s = view->GetDrawingValue(DV_SCALE) > 0 ? view->GetDrawingValue(DV_SCALE) : 1;
      bool ok = false;
      // The dialog opens again until the grid fits or the user cancels. The settings and the angle
      // are taken before the test, as GridFits reads them from the members.
      for (;;) {
        CCom102_Dlg1 dlg;
        dlg.m_pLTypeArray = view->GetLTypeArray();
        dlg.m_pLayerActivation = view->GetLayerActivation();
        if (dlg.DoModal() != IDOK) break;
        TakeSettings(double(s));
        m_dFrameAngle = AngleOf(m_RefSeg);
        if (GridFits()) {
          ok = true;
          break;
        }
      }
      if (!ok) {
        // Enough was reset at the top of this method, so this ends the command without building
        // anything.
        OnEntryStroke();
        break;
      }
      // The inner outline depends on the outline and the width, not on the origin or angle. It is
      // therefore made once here and stays valid while the grid is dragged.
      delete m_pInner;
      m_pInner = SpecialParaLine(m_pOutline, CCom100::Settings().defLType2, 0);
      AddCT();
      StartAdjusting(dc);
      break;
    }
    case CT_ADJUST:
      // Dragging is measured from these start values, and the drag values begin equal to them, so
      // the differences added on button up are zero if the mouse has not moved.
      m_dStartAngle = MyAtan(m_Origin, pt);
      m_StartPoint = CDPoint(pt.x, pt.y);
      // A click without a move changes nothing.
      m_dDragAngle = m_dStartAngle;
      m_DragPoint = m_StartPoint;
      m_bDragging = 1;
      SetMouseType(m_dlgMove.GetMode() == CCom102_Dlg2::MODE_MOVE ? CURSOR_HAND_MOVE : CURSOR_HAND_TURN);
      break;
    default:
      break;
  }
  return 0;
}

void CCom102::OnMouseMove(CDC* dc, CDPoint pt) {
  IVuxView* view = FindActiveView();
  CViewInfo* vi = view ? view->GetViewInfo() : nullptr;
  if (GetCT() < CT_DIRECTION || !vi || !dc) return;
  if (GetCT() == CT_DIRECTION && m_pOutline) {
    const MoveStat stat = GetMoveStat();
    // Drawing the same side a second time in XOR mode removes it, so the old side must be drawn
    // before GetOnlineNear overwrites m_RefSeg.
    if (stat != MOVE_NONE) DrawSide(dc);
    if (stat == MOVE_ERASE) {
      SetMoveStat(MOVE_NONE);
    } else {
      CDPoint near = pt;
      m_pOutline->GetOnlineNear(near, nullptr, nullptr, nullptr, &m_RefSeg);
      DrawSide(dc);
      SetMoveStat(MOVE_DRAWN);
    }
    return;
  }
  if (GetCT() != CT_ADJUST || !m_bDragging) return;
  m_dDragAngle = MyAtan(m_Origin, pt);
  // The figure must be drawn off with the same temporary list and shown origin that drew it. All
  // changes to them therefore lie between the two DrawFigure calls; otherwise traces stay on the
  // screen.
  DrawFigure(dc);  // off
  m_DragPoint = CDPoint(pt.x, pt.y);
  if (m_dlgMove.GetMode() == CCom102_Dlg2::MODE_MOVE) {
    // The offset counts from the start of the drag and m_Origin stays unchanged until the button
    // is released, so the steps do not add up.
    const CDPoint d = m_DragPoint - m_StartPoint;
    SetTempData(m_dFrameAngle, d);
    m_ShowOrigin = m_Origin + d;
  } else if (view->IsShiftDown()) {
    // Shift sets the grid to angle zero. The start and drag angles are cleared with it so that
    // OnLButtonUp adds 0 and the grid stays level.
    m_dStartAngle = m_dDragAngle = m_dFrameAngle = 0.0;
    SetTempData(0.0, CDPoint());
  } else {
    SetTempData(m_dFrameAngle + m_dDragAngle - m_dStartAngle, CDPoint());
  }
  DrawFigure(dc);  // on
}

// Makes the drag permanent. It uses the last point and angle seen by OnMouseMove, not the release
// point, so the stored state agrees with the preview on the screen and no redraw is needed.
void CCom102::OnLButtonUp(CDC*, CDPoint) {
  if (GetCT() == CT_ADJUST && m_bDragging) {
    if (m_dlgMove.GetMode() == CCom102_Dlg2::MODE_MOVE) {
      m_Origin = m_Origin + (m_DragPoint - m_StartPoint);
      m_ShowOrigin = m_Origin;
    } else {
      m_dFrameAngle += m_dDragAngle - m_dStartAngle;
    }
    m_bDragging = 0;
    SetMoveStat(MOVE_DRAWN);
    // Button down withdrew this, so without it Enter would end the command and build nothing.
    SetEnough();
  }
  SetMouseType(CURSOR_DRAW);
}

// ---------------------------------------------------------------- temporary figure

void CCom102::Symbol(CDC* dc, CViewInfo* viewInfo, CDPoint* point) {
  if (!dc || !viewInfo || !point) return;
  // The cross is sized in view units after the conversion, so it keeps its size at any zoom.
  const CPoint c = viewInfo->PapToView(*point);
  dc->MoveTo(c.x - 20, c.y - 20);
  dc->LineTo(c.x + 20, c.y + 20);
  dc->MoveTo(c.x + 20, c.y - 20);
  dc->LineTo(c.x - 20, c.y + 20);
}

// Toggles the origin mark and the preview in XOR mode: a second call with unchanged state takes
// them off again.
void CCom102::DrawFigure(CDC* dc) {
  IVuxView* view = FindActiveView();
  CViewInfo* vi = view ? view->GetViewInfo() : nullptr;
  if (!dc || !vi) return;
  const int rop = BeginXor(dc);
  if (GetCT() > CT_ORIGIN) {
    CPen red(PS_SOLID, 2, RGB(255, 0, 0));
    CPen* old = dc->SelectObject(&red);
    Symbol(dc, vi, &m_ShowOrigin);
    // The old pen goes back before the red one leaves its scope, because a pen must not be
    // destroyed while it is selected.
    dc->SelectObject(old);
  }
  if (m_pTempList) m_pTempList->Draw(dc, vi, CDPoint(), 1, 0);
  EndXor(dc, rop);
}

// Expects the settings, the angle and m_pInner to be ready, since the preview is built from them.
void CCom102::StartAdjusting(CDC* dc) {
  SetTempData(m_dFrameAngle, CDPoint());
  // The origin mark is on the screen already: only the preview is added.
  IVuxView* view = FindActiveView();
  if (dc && view && m_pTempList) {
    const int rop = BeginXor(dc);
    m_pTempList->Draw(dc, view->GetViewInfo(), CDPoint(), 1, 0);
    EndXor(dc, rop);
  }
  m_dlgMove.Create();
  // Enter is accepted at once, so the grid can be built without any dragging.
  SetEnough();
}

void CCom102::DrawSide(CDC* dc) {
  IVuxView* view = FindActiveView();
  if (!dc || !view) return;
  const int rop = BeginXor(dc);
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* old = dc->SelectObject(&red);
  MyLine(dc, view->GetViewInfo(), m_RefSeg);
  dc->SelectObject(old);
  EndXor(dc, rop);
}

void CCom102::TakeReferenceSide(CDC* dc, const CDPoint& pt) {
  // The highlighted side goes; the clicked one becomes the reference.
  if (GetMoveStat() == MOVE_DRAWN) DrawSide(dc);
  SetMoveStat(MOVE_NONE);
  CDPoint near = pt;
  // The side is looked up again from the click itself, so the choice does not depend on an earlier
  // mouse move.
  m_pOutline->GetOnlineNear(near, nullptr, nullptr, nullptr, &m_RefSeg);
  // Past CT_DIRECTION, OnMouseMove no longer highlights sides, so m_RefSeg stays fixed while the
  // dialog is open.
  AddCT();
}

void CCom102::DrawTemp(CDC* dc) {
  // OnEntryStroke has taken the figure off before it sets this flag. A repaint during the build
  // must not toggle it on again.
  if (m_bBuilding) return;
  DrawFigure(dc);
  // After a repaint the highlighted side is drawn again too.
  if (GetCT() == CT_DIRECTION && GetMoveStat() == MOVE_DRAWN) DrawSide(dc);
}

// Rebuilds the preview for a trial angle and offset without changing m_Origin or m_dFrameAngle, so
// a drag can call it for every mouse move.
void CCom102::SetTempData(double angle, CDPoint offset) {
  const CDPoint p = m_Origin + offset;
  if (!m_pTempList)
    m_pTempList = new CMyObList;
  else
    m_pTempList->DeleteAll();
  const FrameGrid g = Grid(p, angle, 0.0);
  const double h = m_dWidth / 2.0;
  // The grid gives coordinates as if the angle were zero. Each line is turned about the same point
  // p for which the grid was made, which keeps the lattice together.
  auto add = [&](double x1, double y1, double x2, double y2) {
    CLine* l = CreateOneLine(x1, y1, x2, y2);
    l->Rot(p, angle);
    m_pTempList->AddTail(l);
  };
  for (const FrameGridLine& r : g.rows)
    for (double d : {h, -h}) add(g.minX, r.at + d, g.maxX, r.at + d);
  for (const FrameGridLine& c : g.cols)
    for (double d : {h, -h}) add(c.at + d, g.minY, c.at + d, g.maxY);
  // A copy, because DeleteAll empties this list on the next rebuild while m_pInner is still needed
  // for the build.
  if (m_pInner) m_pTempList->AddTail(new CLine(*m_pInner));
  // The preview shows anchors for the staggered placement alone, where the origin decides which
  // grid points get one.
  if (m_bStagger) {
    CDPoint at = p;
    CMyObList* K = MakeAncMark(&at, angle, m_nAncPlace);
    AppendAndDrop(m_pTempList, K);
    K = MakeAncMarkEdge(&at, angle, m_nAncPlace);
    AppendAndDrop(m_pTempList, K);
  }
}

// ---------------------------------------------------------------- Enter

void CCom102::OnCancel(CMyObList* a, CMyObList* b, CMyObList* c) {
  // The pointers are passed by value, so the caller's variables still hold the old addresses
  // afterwards and must not be used again. BuildGridFrames calls this on its normal path as well,
  // to drop its working lists.
  FreeList(a);
  FreeList(b);
  FreeList(c);
}

CStroke* CCom102::OnEntryStroke() {
  IVuxView* view = FindActiveView();
  CDC* dc = view ? view->GetClientDC() : nullptr;
  CViewInfo* vi = view ? view->GetViewInfo() : nullptr;
  if (dc) dc->SetBkMode(TRANSPARENT);
  // The temporary figure goes while the counter still says what is shown.
  if (dc && !m_bBuilding && GetCT() >= CT_DIRECTION) DrawTemp(dc);
  CComBase::OnEntryStroke();
  if (m_dlgMove.IsCreated()) m_dlgMove.DestroyWindow();
  if (dc) {
    PSETmode(dc);
    if (m_pSelectList) m_pSelectList->Draw(dc, vi, CDPoint(), 0, 0);
  }
  // The common way out: it gives the device context back and asks for command 0. The return value
  // is null in every case, as the strokes enter the drawing through EntryStrokeList.
  auto finish = [&]() {
    if (dc) view->ReleaseClientDC(dc);
    PostSetCommand(0);
    return nullptr;
  };
  if (!GetEnough() || m_bBuilding) return finish();
  // Checked again because dragging may have changed the origin and angle since the dialog's test.
  if (Grid(m_Origin, m_dFrameAngle, 0.0).tooLarge) {
    AfxMessageBox(kTooLarge, MB_OK | MB_ICONEXCLAMATION);
    return finish();
  }
  m_bBuilding = 1;
  CObjManage* manage = GetManage();
  CMyObList* F = BuildGridFrames(manage ? manage->GetMaxGroupID() : 0);
  if (m_pProgress && m_pProgress->IsCreated()) m_pProgress->DestroyWindow();
  if (!F) return finish();
  if (dc) {
    F->SetStop(0);
    F->Draw(dc, vi, CDPoint(), 0, 0);
  }
  view->EntryStrokeList(F, 0);
  // The strokes were handed to the view, so the list is emptied before it is deleted; otherwise
  // they could go with it.
  F->RemoveAll();
  delete F;
  OnEntryStrokeAfter();
  return finish();
}

// Makes the openings between the beams from two kinds of pieces, beam edges and parts of the inner
// outline, and joins them into polygons. Haunches, water-cut lines, anchors and centre lines
// follow in that order. The caller owns the returned list; null means that an outline was lacking
// or that a step gave no result or was cancelled, and the working lists are then already freed.
CMyObList* CCom102::BuildGridFrames(int maxGroupID) {
  if (!m_pOutline || !m_pInner) return nullptr;
  CProgressDlg* progress = m_pProgress;
  auto setPos = [&](int pos) {
    if (progress) progress->SetPos(pos);
  };
  auto cancelled = [&]() { return progress && progress->CheckCancelButton() == 1; };
  // A cancel point: the user's キャンセル drops `F`; otherwise 20 further.
  auto cancelPoint = [&](CMyObList*& F) {
    // Frees F alone. While V, H and W are still alive the caller has to free them itself, as after
    // the first cancel point; the later two come after they are gone.
    if (cancelled()) {
      FreeList(F);
      return true;
    }
    m_nProgressPos += 20;
    setPos(m_nProgressPos);
    return false;
  };
  auto status = [&](const char* text) {
    if (progress) progress->SetStatus(text);
  };
  if (progress) {
    progress->Create(nullptr);
    progress->SetStatus("ﾌﾚｰﾑ作成中...");
    progress->SetRange(0, 380);
    progress->SetStep(10);
    progress->SetPos(0);
  }
  m_nProgressPos = 0;

  CMyObList* W = new CMyObList;  // water-cut candidates
  CMyObList* V = MakeV(W);
  CMyObList* H = MakeH();
  // The edges of the row beams are worked against the column beams here, and the other way round
  // below. V and H themselves stay intact because MakeBoolListEdge needs them again.
  CMyObList* A = MakeBoolListSpecial(V, H, 20, 100, 1);
  if (!A) {
    OnCancel(V, H, W);
    return nullptr;
  }
  CMyObList* B = MakeBoolListSpecial(H, V, 100, 150, 1);
  if (!B) {
    OnCancel(V, H, W);
    FreeList(A);
    return nullptr;
  }
  AppendAndDrop(A, B);
  const int pos = m_nProgressPos;
  // Clips the beam edges with the inner outline. The open ends left there are closed by the pieces
  // from MakeBoolListEdge.
  CMyObList* C = A->MakeClipList(m_pInner, progress, pos, pos + 40);
  FreeList(A);
  m_nProgressPos = pos + 40;
  setPos(m_nProgressPos);
  if (!C) {
    OnCancel(V, H, W);
    return nullptr;
  }
  CMyObList* E = MakeBoolListEdge(V, H, m_nProgressPos, m_nProgressPos + 10);
  if (!E) {
    OnCancel(V, H, W);
    FreeList(C);
    return nullptr;
  }
  AppendAndDrop(C, E);
  if (cancelPoint(C)) {
    OnCancel(V, H, W);
    return nullptr;
  }

  status("ﾗｲﾝ接続ﾌﾟﾛｾｽ...");
  // The pieces meet where the beam edges were cut at the inner outline and
  // the inner outline at the beams: two computations of one point.
  CMyObList* F = C->MakeConnectList(progress, m_nProgressPos, m_nProgressPos + 80, kTouching);
  m_nProgressPos += 80;
  FreeList(C);
  // An empty list lets the remaining steps run, so anchors and centre lines can still be made
  // without openings.
  if (!F) F = new CMyObList;  // nothing to join: no openings
  setPos(m_nProgressPos);
  DelSmallPoly(F, kSmallPoly);
  for (CStroke* f : F->Items()) SetViewProperty(*f);
  if (m_bHaunch) {
    status("ﾊﾝﾁ作成ﾌﾟﾛｾｽ...");
    // The haunched polygons replace the plain ones, so the water-cut lines below are worked
    // against the final shape of the openings.
    CMyObList* F2 = MakeHantiList(F, m_dHaunch, m_pInner, m_dPitchV, m_dWidth);
    FreeList(F);
    F = F2 ? F2 : new CMyObList;
  }
  if (m_bMizukiri) {
    m_nProgressPos += 50;
    // Must run before the anchors are added: F still holds just the openings here, and anchor
    // circles must not take part in this operation.
    CMyObList* X = MakeBoolListSpecial(W, F, m_nProgressPos, m_nProgressPos, 0);
    if (!X) {
      OnCancel(V, H, W);
      FreeList(F);
      return nullptr;
    }
    for (CStroke* x : X->Items()) {
      SetViewProperty(*x);
      // With -1 the line type given by SetViewProperty stays.
      if (m_nMizuLType != -1) x->SetProperty(PROP_LTYPE, m_nMizuLType);
    }
    AppendAndDrop(F, X);
  }
  OnCancel(V, H, W);
  if (cancelPoint(F)) return nullptr;

  if (m_bAnchor) {
    status("ｱﾝｶｰ作成ﾌﾟﾛｾｽ...");
    CMyObList* K = MakeAncMark(&m_Origin, m_dFrameAngle, m_nAncPlace);
    ClipAncMark(K);
    AppendAndDrop(F, K);
    // These marks are not passed to ClipAncMark. They lie on the centre line of the edge beam,
    // half a width outside m_pInner, so the clip would remove them.
    K = MakeAncMarkEdge(&m_Origin, m_dFrameAngle, m_nAncPlace);
    AppendAndDrop(F, K);
    if (m_bSubAnc) {
      K = MakeSubAnc(&m_Origin, m_dFrameAngle);
      ClipAncMark(K);
      AppendAndDrop(F, K);
      K = MakeSubAncEdge(&m_Origin, m_dFrameAngle);
      AppendAndDrop(F, K);
    }
  }
  // Frames and centre lines get separate new groups: with a highest ID of 7 the frames become
  // group 8 and the centre lines group 9.
  const int g = maxGroupID + 1;
  F->SetGroupID(g);
  if (cancelPoint(F)) return nullptr;

  if (m_bCenterLine) {
    status("中心線作成ﾌﾟﾛｾｽ...");
    CMyObList* L = MakeSkelton(m_nProgressPos, m_nProgressPos + 40);
    if (!L) {
      FreeList(F);
      return nullptr;
    }
    L->SetGroupID(g + 1);
    AppendAndDrop(F, L);
  }
  return F;
}

// ---------------------------------------------------------------- outline offsets

void CCom102::SetFlag(CLine* outline) {
  // Writes line types into the flags of the outline's points. Because the next side overwrites the
  // end point of the one before, point i ends up with the type of side i to i + 1, which is how
  // the offset methods read it.
  if (!outline) return;
  // The first selected line with a segment of these two ends, either way.
  using Key = std::tuple<double, double, double, double>;
  auto key = [](const CDPoint& a, const CDPoint& b) {
    // The smaller end comes first, so (10,0)-(0,0) and (0,0)-(10,0) share the key (0,0,10,0). Keys
    // compare exactly, so the outline must keep the coordinates of the selected lines unchanged.
    return std::make_tuple(a.x, a.y, b.x, b.y) < std::make_tuple(b.x, b.y, a.x, a.y) ? Key(a.x, a.y, b.x, b.y)
                                                                                   : Key(b.x, b.y, a.x, a.y);
  };
  std::map<Key, int> sides;
  if (m_pSelectList)
    for (CStroke* s : m_pSelectList->Items())
      if (const CLine* l = AsLine(s))
        for (int i = 0; i + 1 < l->GetSize(); ++i) sides.emplace(key(*l->GetPt(i), *l->GetPt(i + 1)), s->GetProperty(PROP_LTYPE));
  // Points of no matched side carry no line type (a window selection's
  // capture flag is not one).
  for (CDPoint& p : outline->Points()) p.flag = -1;
  for (int i = 0; i + 1 < outline->GetSize(); ++i) {
    auto it = sides.find(key(*outline->GetPt(i), *outline->GetPt(i + 1)));
    if (it == sides.end()) continue;
    outline->GetPt(i)->flag = it->second;
    outline->GetPt(i + 1)->flag = it->second;
  }
}

// Offsets the outline inward by a distance that depends on the line type of each side. Mode 0
// gives the inner edge of the edge beam, at W or at W/2 for sides of openType; mode 1 gives its
// centre line, at W/2 or 0. So the mode 1 line is W/2 outside the mode 0 line everywhere. The
// caller owns the result.
CLine* CCom102::SpecialParaLine(CLine* outline, int openType, int mode) {
  if (!outline || outline->GetSize() < 4) return nullptr;
  const int n = outline->GetSize();
  // The sign of the area tells which way the outline runs. Giving it to W keeps the offset on the
  // inner side for both directions.
  const double W = outline->GetArea() > 0 ? m_dWidth : -m_dWidth;
  SetFlag(outline);
  auto dist = [&](int flag) {
    if (mode == 0) return flag == openType ? W / 2.0 : W;
    return flag == openType ? 0.0 : W / 2.0;
  };
  auto* out = new CLine;
  out->Points().reserve(size_t(2 * n));
  for (int i = 0; i <= n - 2; ++i) {
    // Point n - 1 repeats point 0, so the point before point 0 is n - 2: in a square with five
    // points that is point 3.
    const CDPoint prev = *outline->GetPt(i == 0 ? n - 2 : i - 1);
    const CDPoint cur = *outline->GetPt(i);
    const CDPoint next = *outline->GetPt(i + 1);
    const double t1 = NormalAngle(prev, cur), t2 = NormalAngle(cur, next);
    // The flag of a side sits at its start point, hence prev.flag for the side coming in and
    // cur.flag for the one going out. With W = 3 a square's corner (0,0) moves to (3,3); if the
    // outgoing bottom side is of openType it moves to (3,1.5).
    const CDPoint o1 = Normal(t1, dist(prev.flag)), o2 = Normal(t2, dist(cur.flag));
    CDPoint x;
    // Sides turning by more than 0.01 meet where their moved lines cross;
    // sides in line (or moved lines that do not cross) keep both ends.
    if (std::fabs(NormalizeAngle(t1 - t2)) > 0.01 &&
        CrossLL(0.0, prev + o1, cur + o1, cur + o2, next + o2, &x) >= 0) {
      out->AddPt(CDPoint(x.x, x.y));
      continue;
    }
    const CDPoint a = cur + o1, b = cur + o2;
    out->AddPt(CDPoint(a.x, a.y));
    // Two sides in line with different types have different offsets, so the second point makes the
    // step between them. With equal types one point is enough.
    if (prev.flag != cur.flag && !(Hypot(a, b) == 0.0)) out->AddPt(CDPoint(b.x, b.y));
  }
  if (out->GetSize() > 0) out->AddPt(*out->GetPt(0));
  return out;
}

// Makes the centre lines of the edge beams as separate lines, half a width inside the outline, and
// leaves out sides of openType. The caller owns the list.
CMyObList* CCom102::SpecialParaLine2(CLine* outline, int openType) {
  if (!outline || outline->GetSize() < 4) return nullptr;
  const int n = outline->GetSize();
  SetFlag(outline);
  const double D = outline->GetArea() > 0 ? m_dWidth / 2.0 : -m_dWidth / 2.0;
  auto* result = new CMyObList;
  CLine* open = nullptr;
  auto finish = [&](CLine* l) {
    SetViewProperty(*l);
    if (m_nCenterLType != -1) l->SetProperty(PROP_LTYPE, m_nCenterLType);
    l->SetProperty(PROP_LAYER, m_nCenterLayer);
    result->AddTail(l);
  };
  auto plain = [](const CDPoint& p) { return CDPoint(p.x, p.y); };
  for (int i = 0; i <= n - 2; ++i) {
    const CDPoint p0 = *outline->GetPt(i), p1 = *outline->GetPt(i + 1);
    const bool last = i == n - 2;
    // What this side does: 0 draws nothing, 1 ends a line because an openType side or the end of
    // the outline follows, 2 is an openType side after which a line begins, 3 is drawn and goes on
    // into the next side.
    int state;
    if (p1.flag == openType || last)
      state = p0.flag != openType ? 1 : 0;
    else
      state = p0.flag == openType ? 2 : 3;
    if (state == 0) continue;
    const double t = NormalAngle(p0, p1);
    const CDPoint a = plain(p0 + Normal(t, D)), b = plain(p1 + Normal(t, D));
    CDPoint a2, b2;
    double t2 = 0.0;
    // The last side has no point i + 2. It gets state 0 or 1, and neither of them reads a2, b2 or
    // t2.
    if (!last) {
      const CDPoint p2 = *outline->GetPt(i + 2);
      t2 = NormalAngle(p1, p2);
      a2 = plain(p1 + Normal(t2, D));
      b2 = plain(p2 + Normal(t2, D));
    }
    switch (state) {
      case 1:
        if (open) {
          open->AddPt(b);
          finish(open);
          open = nullptr;
        } else {
          finish(new CLine(a, b));
        }
        break;
      case 2:
        // No line can be open at this point: the last drawn side before an openType side had state
        // 1 and finished it.
        open = new CLine;
        open->AddPt(a2);
        break;
      case 3: {
        // This happens for the first side alone; later a line was begun by state 2 or by the side
        // before.
        if (!open) {
          open = new CLine;
          open->AddPt(a);
        }
        // The join at point i + 1 by the turn between the two sides.
        const double g = TurnDegrees(t, t2);
        CDPoint x;
        if (g <= 1.0) {
          open->AddPt(b);
        } else if ((g > 45.0 && g < 135.0) || CrossLL(0.0, a, b, a2, b2, &x) < 0) {
          open->AddPt(b);
          finish(open);
          open = new CLine;
          open->AddPt(a2);
        } else {
          open->AddPt(plain(x));
        }
        break;
      }
    }
  }
  if (open) {  // not reached for a closed outline; kept whole if it were
    if (open->GetSize() >= 2)
      finish(open);
    else
      delete open;
  }
  return result;
}

// Makes the beams along the grid rows and, if wanted, the candidates for water-cut lines in
// waterCut. The nudge must equal the one in MakeH, so that rows and columns come from one grid.
CMyObList* CCom102::MakeV(CMyObList* waterCut) {
  auto* out = new CMyObList;
  const FrameGrid g = Grid(m_Origin, m_dFrameAngle, 0.0001);
  for (const FrameGridLine& r : g.rows) {
    std::unique_ptr<CLine> centre(CreateOneLine(g.minX, r.at, g.maxX, r.at));
    centre->Rot(m_Origin, m_dFrameAngle);
    if (CLine* beam = centre->CreateHari(m_dWidth)) out->AddTail(beam);
    if (m_dMizuHeight > 0 && waterCut && m_bMizukiri) {
      auto* copy = new CLine(*centre);
      // The distance counts from the centre line, so half the width is added to the height: width
      // 3 and height 2 give 3.5.
      if (ConnectPara(m_dWidth / 2.0 + m_dMizuHeight, centre.get(), copy))
        waterCut->AddTail(copy);
      else
        delete copy;
    }
  }
  return out;
}

// The beams along the grid columns, from the same nudged grid as the rows in MakeV.
CMyObList* CCom102::MakeH() {
  auto* out = new CMyObList;
  const FrameGrid g = Grid(m_Origin, m_dFrameAngle, 0.0001);
  for (const FrameGridLine& c : g.cols) {
    std::unique_ptr<CLine> centre(CreateOneLine(c.at, g.minY, c.at, g.maxY));
    centre->Rot(m_Origin, m_dFrameAngle);
    if (CLine* beam = centre->CreateHari(m_dWidth)) out->AddTail(beam);
  }
  return out;
}

// Returns the parts of the inner outline that lie in no beam, which close the openings along the
// border. The outline is first cut wherever a beam crosses it, so a piece lies wholly inside or
// outside a beam and its mid point can decide for all of it. Null means missing input or a cancel
// by the user.
CMyObList* CCom102::MakeBoolListEdge(CMyObList* horizontalBeams, CMyObList* verticalBeams, int from, int to) {
  if (!m_pInner || !horizontalBeams || !verticalBeams) return nullptr;
  CDPArray pts;
  for (CMyObList* beams : {verticalBeams, horizontalBeams}) {
    std::unique_ptr<CDPArray> a(beams->MakeCrossPointArray(m_pInner));
    for (int k = 0; a && k < a->GetSize(); ++k) pts.Add(*a->GetAt(k));
  }
  auto* E = new CMyObList;
  if (CStrokeList* cut = pts.IsEmpty() ? nullptr : m_pInner->Cut(pts)) {
    for (CStroke* s : cut->Items()) E->AddTail(s);
    // The pieces now belong to E, so the list is emptied before it is deleted.
    cut->RemoveAll();
    delete cut;
  } else {
    // Without a crossing the whole inner outline is the one piece to test.
    E->AddTail(new CLine(*m_pInner));
  }
  // Mid points of the pieces, and their boxes, looked up once.
  std::vector<CDPoint> mids;
  for (CStroke* s : E->Items()) mids.push_back(s->GetMidPoint());
  // Pieces are marked first and deleted after both passes, because the indices of mids and gone
  // must keep matching the items of E.
  std::vector<bool> gone(mids.size(), false);
  for (CMyObList* beams : {verticalBeams, horizontalBeams}) {
    const int count = beams->GetCount();
    for (int k = 0; k < count; ++k) {
      if (m_pProgress && m_pProgress->IsCreated()) {
        m_pProgress->SetPos(from + int((to - from) / 2.0 * k / count));
        if (m_pProgress->CheckCancelButton() == 1) {
          FreeList(E);
          return nullptr;
        }
      }
      const CLine* beam = AsLine(beams->Items()[size_t(k)]);
      CDPoint lo, hi;
      if (!beam || !beam->GetMinMax(lo, hi)) continue;
      for (size_t i = 0; i < mids.size(); ++i) {
        const CDPoint& m = mids[i];
        // The cheap test against the beam's box spares most calls of the polygon test.
        if (gone[i] || m.x < lo.x || m.x > hi.x || m.y < lo.y || m.y > hi.y) continue;
        if (beam->PolyRgn(m)) gone[i] = true;
      }
    }
  }
  std::vector<CStroke*> keep;
  for (size_t i = 0; i < E->Items().size(); ++i) {
    if (gone[i])
      delete E->Items()[i];
    else
      keep.push_back(E->Items()[i]);
  }
  E->Items() = std::move(keep);
  m_nProgressPos = to;
  return E;
}

void CCom102::DelSmallPoly(CMyObList* list, double minArea) {
  DeleteIf(list, [&](CStroke* s) {
    // The area is signed by direction, hence the absolute value. Strokes that are not lines are
    // kept.
    const CLine* l = AsLine(s);
    return l && std::fabs(l->GetArea()) < minArea;
  });
}

// ---------------------------------------------------------------- anchors

CArc* CCom102::CreateAnc(double x, double y, double radius) {
  // A full circle, as every mark is.
  auto* arc = new CArc(CDPoint(x, y), radius, CArc::CIRCLE, 0.0, kPai2);
  SetViewProperty(*arc);
  if (m_nAncLType != -1) arc->SetProperty(PROP_LTYPE, m_nAncLType);
  return arc;
}

// Puts circles on the grid points: placement 0 uses all of them, other values a checkerboard. Row
// 1 with column 3 gives 4 and gets an anchor; row 1 with column 2 gives 3 and does not.
CMyObList* CCom102::MakeAncMark(CDPoint* p, double angle, int placement) {
  auto* out = new CMyObList;
  if (!p) return out;
  const FrameGrid g = Grid(*p, angle, 0.0);
  for (const FrameGridLine& r : g.rows)
    for (const FrameGridLine& c : g.cols)
      if (placement == 0 || Even(r.index + c.index)) out->AddTail(CreateAnc(c.at, r.at, m_dAncDiameter / 2.0));
  out->Rot(*p, angle);
  return out;
}

// Turns the edge beam's centre line back by the grid angle, so that rows and columns can be
// scanned as plain horizontal and vertical lines. The callers turn their marks forward again and
// own the polygon.
CLine* CCom102::TurnedEdgePolygon(const CDPoint& p, double angle) {
  CLine* poly = SpecialParaLine(m_pOutline, CCom100::Settings().defLType2, 1);
  if (poly) poly->Rot(p, -angle);
  return poly;
}

// Puts anchors where the grid lines meet the centre line of the edge beam, the places beyond the
// last inner grid points that MakeAncMark does not reach.
CMyObList* CCom102::MakeAncMarkEdge(CDPoint* p, double angle, int placement) {
  auto* out = new CMyObList;
  if (!p) return out;
  const FrameGrid g = Grid(*p, angle, 0.0);
  std::unique_ptr<CLine> poly(TurnedEdgePolygon(*p, angle));
  if (!poly) return out;
  CDPoint q = g.base;
  const double r = m_dAncDiameter / 2.0;
  for (const FrameGridLine& row : g.rows) {
    CMyObList* K = CreateAncEdge(g.minX, row.at, g.maxX, row.at, poly.get(), r, placement, &q);
    AppendAndDrop(out, K);
  }
  for (const FrameGridLine& col : g.cols) {
    CMyObList* K = CreateAncEdge(col.at, g.minY, col.at, g.maxY, poly.get(), r, placement, &q);
    AppendAndDrop(out, K);
  }
  out->Rot(*p, angle);
  return out;
}

// Works in the unturned grid: one horizontal or vertical scan line is crossed with the polygon and
// its crossings get anchors, all of them or in checkerboard order. The scan direction is read from
// x1 and x2, so a vertical line needs exactly equal values.
CMyObList* CCom102::CreateAncEdge(double x1, double y1, double x2, double y2, CLine* centre, double radius,
                                  int staggered, CDPoint* base) {
  auto* out = new CMyObList;
  if (!centre) return out;
  const CDPoint b = base ? *base : m_Origin;
  const bool horizontal = x1 != x2;
  // One paper mm more at both ends, so crossings right at the border of the grid's box are found
  // too.
  const CLine scan = horizontal ? CLine(CDPoint(x1 - 1, y1), CDPoint(x2 + 1, y2))
                                : CLine(CDPoint(x1, y1 - 1), CDPoint(x2, y2 + 1));
  std::unique_ptr<CDPArray> pts(scan.MakeCrossPointArray(centre));
  if (!pts || pts->IsEmpty()) return out;
  // The crossings in order along the scan line, a vertex of the polygon
  // (given by both of its sides) once.
  std::vector<CDPoint> along;
  for (int i = 0; i < pts->GetSize(); ++i) along.push_back(*pts->GetAt(i));
  std::sort(along.begin(), along.end(),
            [&](const CDPoint& u, const CDPoint& v) { return horizontal ? u.x < v.x : u.y < v.y; });
  std::vector<CDPoint> crossings;
  // A doubled vertex would give two anchors on one spot and would shift the first/second count
  // that the staggered placement depends on.
  for (const CDPoint& c : along)
    if (crossings.empty() || Hypot(crossings.back(), c) > kSameCrossing) crossings.push_back(c);
  if (staggered == 0) {
    for (const CDPoint& c : crossings) out->AddTail(CreateAnc(c.x, c.y, radius));
    return out;
  }
  // The checkerboard of the grid points carried on: the crossing between
  // grid columns (rows) j and j + 1 on row (column) k gets an anchor when
  // j + k is even for the first, third … crossing along the line, when
  // j + 1 + k is even for the second, fourth ….
  const double vp = m_dPitchV, hp = m_dPitchH;
  // Rows are m_dPitchH apart and columns m_dPitchV, so the row number divides by hp and the column
  // number by vp.
  const long long k = horizontal ? std::llround((y1 - b.y) / hp) : std::llround((x1 - b.x) / vp);
  for (size_t i = 0; i < crossings.size(); ++i) {
    const CDPoint& c = crossings[i];
    // The small addition keeps a crossing on a grid line from falling into the span before it
    // through rounding. With pitch 10, base 0 and k = 1, a first crossing at -14 gives j = -2 and
    // the sum -1: no anchor. A second at 27 gives j = 2 and 2 + 1 + 1 = 4: an anchor.
    const long long j = horizontal ? (long long)std::floor((c.x - b.x) / vp + 1e-9)
                                   : (long long)std::floor((c.y - b.y) / hp + 1e-9);
    const bool first = i % 2 == 0;
    if (Even(std::llabs(j + (first ? 0 : 1) + k))) out->AddTail(CreateAnc(c.x, c.y, radius));
  }
  return out;
}

void CCom102::ClipAncMark(CMyObList* list) {
  // Decides by the centre, so a circle that reaches over the inner outline is kept as long as its
  // centre is inside.
  if (!m_pInner) return;
  DeleteIf(list, [&](CStroke* s) {
    return s->GetStrokeType() == STROKE_ARC && !m_pInner->PolyRgn(static_cast<CArc*>(s)->GetOri());
  });
}

// The x positions of the auxiliary anchors, which divide each column span evenly: pitch 12 with 3
// per span gives n = 4 and offsets of 3, 6 and 9. The first loop fills the spans left of the base
// and the second those to its right, so no span is filled twice.
std::vector<double> CCom102::SubAncXs(const FrameGrid& g) {
  std::vector<double> xs;
  const int n = m_nSubAncPerSpan + 1;
  const double vp = m_dPitchV;
  // Without a positive pitch x would not advance and the loops below might not end.
  if (!(vp > 0.0) || g.tooLarge) return xs;
  for (int j = 0;; ++j) {
    const double x = g.base.x - j * vp;
    if (!(x > g.minX)) break;
    // The base may lie outside the grid's box. Columns beyond the box are then passed over until
    // the loop reaches it.
    if (x <= g.maxX)
      for (int i = 1; i < n; ++i) xs.push_back(x - i * vp / n);
  }
  for (int j = 0;; ++j) {
    const double x = g.base.x + j * vp;
    if (!(x < g.maxX)) break;
    if (x >= g.minX)
      for (int i = 1; i < n; ++i) xs.push_back(x + i * vp / n);
  }
  return xs;
}

// Auxiliary anchors stand on the row beams alone, between the columns. The caller clips them to
// the inner outline.
CMyObList* CCom102::MakeSubAnc(CDPoint* p, double angle) {
  auto* out = new CMyObList;
  if (!p) return out;
  const FrameGrid g = Grid(*p, angle, 0.0);
  const std::vector<double> xs = SubAncXs(g);
  for (const FrameGridLine& r : g.rows)
    for (double x : xs) out->AddTail(CreateAnc(x, r.at, kSubAncRadius));
  out->Rot(*p, angle);
  return out;
}

CMyObList* CCom102::MakeSubAncEdge(CDPoint* p, double angle) {
  auto* out = new CMyObList;
  if (!p) return out;
  const FrameGrid g = Grid(*p, angle, 0.0);
  std::unique_ptr<CLine> poly(TurnedEdgePolygon(*p, angle));
  if (!poly) return out;
  CDPoint q = g.base;
  for (double d : SubAncXs(g)) {
    // A vertical scan at each position finds the auxiliary anchors on the edge beam. Placement 0
    // takes every crossing, as these are not staggered.
    CMyObList* K = CreateAncEdge(d, g.minY, d, g.maxY, poly.get(), kSubAncRadius, 0, &q);
    AppendAndDrop(out, K);
  }
  out->Rot(*p, angle);
  return out;
}

// ---------------------------------------------------------------- centre lines

CMyObList* CCom102::MakeSkelton(int from, int to) {
  // Makes the centre lines of the grid and of the edge beams together with the grid-point marks.
  // Marks that the drawing already has are left out. Null means no outline or a cancel.
  if (!m_pOutline) return nullptr;
  const FrameGrid g = Grid(m_Origin, m_dFrameAngle, 0.0);
  auto* lines = new CMyObList;
  auto add = [&](double x1, double y1, double x2, double y2) {
    CLine* l = CreateOneLine(x1, y1, x2, y2);
    SetViewProperty(*l);
    if (m_nCenterLType != -1) l->SetProperty(PROP_LTYPE, m_nCenterLType);
    l->SetProperty(PROP_LAYER, m_nCenterLayer);
    l->Rot(m_Origin, m_dFrameAngle);
    lines->AddTail(l);
  };
  for (const FrameGridLine& r : g.rows) add(g.minX, r.at, g.maxX, r.at);
  for (const FrameGridLine& c : g.cols) add(c.at, g.minY, c.at, g.maxY);
  CLine outline(*m_pOutline);
  // Clipped with the full outline, not the inner one, so the centre lines run on through the edge
  // beams.
  CMyObList* S = lines->MakeClipList(&outline, nullptr, 0, 100);
  FreeList(lines);
  if (!S) S = new CMyObList;
  CMyObList* edges = SpecialParaLine2(&outline, CCom100::Settings().defLType2);
  AppendAndDrop(S, edges);

  // Placement 0 marks every grid point, whatever placement the anchors themselves have.
  CMyObList* G = MakeAncMark(&m_Origin, m_dFrameAngle, 0);
  ClipAncMark(G);
  CMyObList* G2 = MakeAncMarkEdge(&m_Origin, m_dFrameAngle, 0);
  AppendAndDrop(G, G2);
  // The marks as they go into the drawing, so that the look-up below
  // compares with the line type they really get.
  for (CStroke* s : G->Items()) {
    if (m_nCenterLType != -1) s->SetProperty(PROP_LTYPE, m_nCenterLType);
    s->SetProperty(PROP_LAYER, m_nCenterLayer);
    // The cast holds because G contains just the circles from CreateAnc. The fixed radius replaces
    // the anchor radius they were made with.
    static_cast<CArc*>(s)->SetRad(kMarkRadius);
  }
  CObjManage* manage = GetManage();
  const int count = G->GetCount();
  std::vector<CStroke*> keep;
  int shown = -1;
  for (int k = 0; k < count; ++k) {
    CArc* mark = static_cast<CArc*>(G->Items()[size_t(k)]);
    const int pos = from + int((to - from) / 2.0 * k / count);
    // The cancel button is asked when the bar moves, not for every mark: 1000 marks over a range
    // of 40 give about 20 checks.
    if (m_pProgress && m_pProgress->IsCreated() && pos != shown) {
      shown = pos;
      m_pProgress->SetPos(pos);
      if (m_pProgress->CheckCancelButton() == 1) {
        // The marks not yet looked at join the kept ones, so FreeList frees each remaining mark
        // once and meets none that was deleted as repeated.
        for (size_t i = size_t(k); i < G->Items().size(); ++i) keep.push_back(G->Items()[i]);
        G->Items() = std::move(keep);
        FreeList(G);
        FreeList(S);
        return nullptr;
      }
    }
    bool repeated = false;
    if (manage) {
      const CDPoint c = mark->GetOri();
      const int lineType = mark->GetProperty(PROP_LTYPE);
      for (CStroke* s : manage->QueryBox(CVect(CDPoint(c.x - kSameMark, c.y - kSameMark),
                                              CDPoint(c.x + kSameMark, c.y + kSameMark)))) {
        if (s->GetStrokeType() != STROKE_ARC || s->GetProperty(PROP_LTYPE) != lineType) continue;
        const CArc* a = static_cast<const CArc*>(s);
        // The box query also returns marks near its corners, up to about 0.71 away, so the true
        // distance is tested here.
        if (a->GetRad() == kMarkRadius && Hypot(a->GetOri(), c) < kSameMark) {
          repeated = true;
          break;
        }
      }
    }
    if (repeated)
      delete mark;
    else
      keep.push_back(mark);
  }
  G->Items() = std::move(keep);
  AppendAndDrop(S, G);
  m_nProgressPos = to;
  if (m_pProgress && m_pProgress->IsCreated()) m_pProgress->SetPos(to);
  return S;
}
