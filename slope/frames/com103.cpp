#include "slope/frames/com103.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter.h"
#include "slope/area/areatext.h"
#include "slope/frames/com103dlg.h"
#include "slope/frames/labelsequence.h"
#include "slope/state/runstate.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 103,
    .className = "CCom103",
    .create = MakeCommand<CCom103>,
    .caption = "のり枠長の表示",
    .itemId = 32895,
    .strings = {{CCom103::IDS_COM103_STYLE, "枠長の表示ｽﾀｲﾙを設定してください。"},
                {CCom103::IDS_COM103_SELECT, "のり枠の中心線を選択してください。"},
                {CCom103::IDS_COM103_PLACE, "枠長の表示位置を指定してください。"}},
});

const char* const kNoLine = "線を指定してください。";
constexpr double kFar = 9e20;
constexpr double kSameX = 0.01;  // balloons this close across keep the list order

void FreeList(CMyObList*& list) {
  if (!list) return;
  list->DeleteAll();
  delete list;
  list = nullptr;
}

double Dist(const CDPoint& a, const CDPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The end of a polyline nearer to p (the last point when both are as near)
// and the point before it along the line: the nearest point that differs
// from the end, so that an end segment of zero length takes the direction
// of the last segment that has a length.  False when every point of the
// line coincides (no direction at all).
bool EndSegment(const CLine& line, const CDPoint& p, CDPoint& end, CDPoint& neighbour) {
  const CPointVec& pts = line.Points();
  const int n = int(pts.size());
  if (n < 2) return false;
  const bool first = Dist(p, pts[size_t(n - 1)]) > Dist(p, pts[0]);
  end = first ? pts[0] : pts[size_t(n - 1)];
  for (int k = 1; k < n; ++k) {
    const CDPoint& q = pts[size_t(first ? k : n - 1 - k)];
    if (q.x != end.x || q.y != end.y) {
      neighbour = q;
      return true;
    }
  }
  return false;
}

// Real length in metres of a polyline of the line list.
double RealLength(const CLine& line) { return line.GetLength() * line.GetProperty(PROP_SCALE) / 1000.0; }

// The length text: one line, or two with the second rounded by the second
// settings (in brackets when asked).
CString LengthText(const CCom103Settings& s, double metres) {
  const int k1 = CCom103::BoundedDecimals(s.nKETA1);
  CString text = MarumeToStr(metres, k1, k1, s.nMARUME1, 0);
  if (s.bKAKKO) {
    const int k2 = CCom103::BoundedDecimals(s.nKETA2);
    CString second = MarumeToStr(metres, k2, k2, s.nMARUME2, 0);
    if (s.bSHOWKAKKO) second = "(" + second + ")";
    text = text + "\r\n" + second;
  }
  return text;
}

// A balloon at the end segment neighbour → end, its leader `dHANARE` beyond
// the end, with the length text and the label.
CPulloutBalloon* NewBalloon(const CCom103Settings& s, const CDPoint& end, const CDPoint& neighbour, const CString& text,
                            const CString& label, double labelWidth) {
  const double seg = Dist(neighbour, end);
  const CDPoint dir((end.x - neighbour.x) / seg, (end.y - neighbour.y) / seg);
  const CDPoint start = OnLineP(neighbour, end, seg + s.dHANARE);
  const double reach = s.dHANARE > 0.0 ? s.dHANARE : seg;
  CLine leader;
  leader.AddPt(start);
  leader.AddPt(CDPoint(start.x + dir.x * reach, start.y + dir.y * reach));
  auto* b = new CPulloutBalloon(&leader, 1, CString(), CString());
  SetViewProperty(*b);
  CText* main = b->GetText();
  main->SetWidth(s.dWIDTH);
  main->SetHeight(s.dHEIGHT);
  main->SetSpace(0.0);
  main->SetFontName(s.cFONT);
  main->SetCharSet(s.nFONTSET);
  CText* head = b->GetText2();
  head->SetHeight(s.dHEIGHT);
  head->SetSpace(0.0);
  head->SetFontName(s.cFONT);
  head->SetCharSet(s.nFONTSET);
  head->SetWidth(labelWidth);
  b->SetBalloonType(s.nBALLOONTYPE);
  if (s.bKAKKO) b->m_dTextShift = -main->GetHeight();
  b->SetPulloutStr(text, label, 1);
  return b;
}

// The label text width in the per-line mode: two widths over the label's bytes.
double PerLineLabelWidth(const CCom103Settings& s, const CString& label) {
  const int bytes = Cp932Length(label);
  return bytes > 0 ? 2.0 * s.dWIDTH / bytes : 2.0 * s.dWIDTH;
}

double LeaderLength(const CPulloutBalloon& b) { return b.GetLine()->GetLength(); }

}  // namespace

// ---------------------------------------------------------------- settings

CCom103Settings& CCom103::Settings() { return SlopeRun().frames.balloon; }
CLabelSequence& CCom103::BalloonLabels() { return SlopeRun().frames.balloonLabels; }
CString& CCom103::LastBalloonLabel() { return SlopeRun().frames.lastBalloonLabel; }
int& CCom103::BalloonLabelCount() { return SlopeRun().frames.balloonLabelCount; }

int CCom103::BoundedDecimals(int n) { return std::clamp(n, kMinDecimals, kMaxDecimals); }

// ---------------------------------------------------------------- the command

CCom103::CCom103() {
  m_bPreConv = 1;
  m_bAutoSet = 0;
  m_strGuide[0] = LoadResString(IDS_COM103_STYLE);
  m_strGuide[1] = LoadResString(IDS_COM103_SELECT);
  m_strGuide[2] = LoadResString(IDS_COM103_PLACE);
}

CCom103::~CCom103() {
  FreeBalloons();
  CrearSnapList();
}

CString CCom103::GetComCaption() { return "のり枠長の表示"; }

void CCom103::GetGuideString(CString& guide) { guide = m_strGuide[std::min(m_nCT + 1, 2)]; }

void CCom103::FreeBalloons() { FreeList(m_pBalloonList); }

void CCom103::CrearSnapList() {
  FreeList(m_pSnapList);
  FreeList(m_pLineList);
}

void CCom103::OnCommandChoice() {
  if (CObjManage* manage = GetManage()) manage->ResetSnapAll(1);
  m_nCT = 0;
  ReSetEnough();
  DispGuideString(m_strGuide[0]);
  CCom103Settings& s = Settings();
  CCom103_Dlg dlg;
  dlg.m_set = s;
  // No font yet: the current text font is offered (and kept only on OK).
  if (dlg.m_set.cFONT.IsEmpty()) dlg.m_set.cFONT = CText::GetCurFontname();
  IVuxView* view = FindActiveView();
  dlg.m_pLTypeArray = view ? view->GetLTypeArray() : nullptr;
  CheckLastBalloonText();
  dlg.m_seq = BalloonLabels();
  if (dlg.DoModal() != IDOK) {
    PostSetCommand(0);
    return;
  }
  // The character set goes with the chosen font only (the dialog keeps both
  // when none is chosen).
  s = dlg.m_set;
  BalloonLabels() = dlg.m_seq;
  BalloonLabels().Normalize();
  m_bSelecting = 1;
  m_bAutoSet = 0;
  SetMouseType(CURSOR_SELECT);
  CComBase::OnCommandChoice();
}

bool CCom103::IsSnapedSkel() {
  if (!m_pSnapList) return false;
  for (int i = m_pSnapList->GetCount() - 1; i >= 0; --i) {
    CStroke* s = m_pSnapList->Items()[size_t(i)];
    const int type = s->GetStrokeType();
    const bool usable = ((type == STROKE_LINE || type == STROKE_ARC) && !s->IsPolygon()) || type == STROKE_ELLIPSE ||
                        type == STROKE_SPLINE;
    if (!usable) delete m_pSnapList->RemoveAt(i);
  }
  return m_pSnapList->GetCount() > 0;
}

void CCom103::MakeLineList(const CMyObList* list) {
  FreeList(m_pLineList);
  m_pLineList = new CMyObList;
  if (!list) return;
  for (CStroke* s : list->Items()) {
    const int type = s->GetStrokeType();
    if (type < STROKE_LINE || type > STROKE_SPLINE) continue;
    std::unique_ptr<CStrokeList> lines(s->TransformIntoLines());
    if (!lines || lines->GetCount() == 0) continue;
    CStroke* head = lines->Items()[0];
    if (head->GetStrokeType() == STROKE_LINE && !static_cast<CLine*>(head)->IsClosed() &&
        static_cast<CLine*>(head)->GetSize() >= 2) {
      lines->RemoveAt(0);
      head->SetProperty(PROP_SCALE, s->GetProperty(PROP_SCALE));
      m_pLineList->AddTail(head);
    }
    lines->DeleteAll();
  }
}

void CCom103::SetSelectEnter() {
  CObjManage* manage = GetManage();
  CrearSnapList();
  FreeBalloons();
  if (manage) m_pSnapList = manage->MakeGroupFromSnap(CDPoint(), 1);
  if (IsSnapedSkel()) MakeLineList(m_pSnapList);
  // Strokes that are all closed once turned into lines (a whole ellipse)
  // leave nothing to label: the same answer as no line at all.
  if (!m_pLineList || m_pLineList->GetCount() == 0) {
    AfxMessageBox(kNoLine, MB_OK);
    CrearSnapList();
    m_bSelecting = 1;
    m_bPointInput = 0;
    return;
  }
  m_bSelected = 1;
  m_bSelecting = 0;
  m_nCT = 1;
  m_nMoveStat = MOVE_NONE;
  SetMouseType(CURSOR_DRAW);
}

void CCom103::SetTextList(const CDPoint& p) {
  if (m_pBalloonList) m_pBalloonList->DeleteAll();
  else m_pBalloonList = new CMyObList;
  BalloonLabelCount() = 0;
  if (!m_pLineList) return;
  const CCom103Settings& s = Settings();
  CLabelSequence& labels = BalloonLabels();
  const std::vector<CStroke*>& lines = m_pLineList->Items();

  if (s.bONEPOINT) {
    double total = 0.0, nearest = kFar;
    CDPoint end, neighbour;
    bool found = false;
    for (CStroke* st : lines) {
      const CLine& line = *static_cast<CLine*>(st);
      total += RealLength(line);
      CDPoint e, nb;
      if (!EndSegment(line, p, e, nb)) continue;
      const double d = Dist(p, e);
      if (d < nearest) {
        nearest = d;
        end = e;
        neighbour = nb;
        found = true;
      }
    }
    if (!found) return;
    const CString label = labels.GetLabel(0, true);
    m_pBalloonList->AddTail(NewBalloon(s, end, neighbour, LengthText(s, total), label, s.dWIDTH));
    LastBalloonLabel() = label;
    BalloonLabelCount() = 1;
    return;
  }

  // One balloon per line, in list order; lines without a direction get none.
  std::vector<std::unique_ptr<CPulloutBalloon>> temp;
  for (CStroke* st : lines) {
    const CLine& line = *static_cast<CLine*>(st);
    CDPoint end, neighbour;
    if (!EndSegment(line, p, end, neighbour)) continue;
    const CString label = labels.GetLabel(int(temp.size()), true);
    CPulloutBalloon* b =
        NewBalloon(s, end, neighbour, LengthText(s, RealLength(line)), label, PerLineLabelWidth(s, label));
    b->GetText()->SetMultitextLType(0, s.txtLT1);
    b->GetText()->SetMultitextLType(1, s.txtLT2);
    temp.emplace_back(b);
  }
  const int count = int(temp.size());
  if (count == 0) return;

  // Ranks by the first leader points: from the top down when the points
  // spread more in y, else from left to right (x within kSameX: list
  // order).  The keys are taken once; a tie of ranks (possible with the
  // tolerance in x) falls back to the list order, so every balloon gets
  // one label.
  std::vector<CDPoint> key(static_cast<size_t>(count));
  double xmin = kFar, ymin = kFar, xmax = -kFar, ymax = -kFar;
  for (int i = 0; i < count; ++i) {
    key[size_t(i)] = *temp[size_t(i)]->GetLine()->GetPt(0);
    xmin = std::min(xmin, key[size_t(i)].x);
    xmax = std::max(xmax, key[size_t(i)].x);
    ymin = std::min(ymin, key[size_t(i)].y);
    ymax = std::max(ymax, key[size_t(i)].y);
  }
  const bool vertical = (ymax - ymin) > (xmax - xmin);
  std::vector<int> rank(static_cast<size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    const CDPoint& a = key[size_t(i)];
    int r = 0;
    for (int j = 0; j < count; ++j) {
      if (j == i) continue;
      const CDPoint& b = key[size_t(j)];
      if (vertical) {
        if (b.y > a.y || (b.y == a.y && j < i)) ++r;
      } else if (std::fabs(a.x - b.x) > kSameX) {
        if (a.x > b.x) ++r;
      } else if (j < i) {
        ++r;
      }
    }
    rank[size_t(i)] = r;
  }
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rank[size_t(a)] < rank[size_t(b)]; });

  CString last;
  std::vector<CPulloutBalloon*> placed;
  for (int m = 0; m < count; ++m) {
    const int pick = order[size_t(s.bREVERSE ? count - 1 - m : m)];
    auto* b = new CPulloutBalloon(*temp[size_t(pick)]);
    const CString label = labels.GetLabel(m, true);
    b->GetText2()->SetWidth(PerLineLabelWidth(s, label));
    b->SetPulloutStr(b->GetText()->GetString(), label, 1);
    m_pBalloonList->AddTail(b);
    placed.push_back(b);
    last = label;
  }
  LastBalloonLabel() = last;

  // Every leader as long as the longest.
  double longest = 0.0;
  for (const CPulloutBalloon* b : placed) longest = std::max(longest, LeaderLength(*b));
  for (CPulloutBalloon* b : placed) b->StretchLastSegment(longest);
  BalloonLabelCount() = count;
}

void CCom103::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc) return;
  // Built once per point: the erasing draw shows exactly what was drawn.
  if (!m_pBalloonList || !(at.x == m_builtAt.x && at.y == m_builtAt.y)) {
    SetTextList(at);
    m_builtAt = at;
  }
  if (!m_pBalloonList || m_pBalloonList->IsEmpty()) return;
  CViewInfo* info = view->GetViewInfo();
  CPen* old = m_pBalloonList->GetHead()->SelectPen(dc, DRAW_TEMP, info);
  m_pBalloonList->Draw(dc, info, CDPoint(), DRAW_TEMP, 0);
  if (old) dc->SelectObject(old);
}

void CCom103::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT != 1 || !dc || !FindActiveView()) return;
  MoveRubberBand(dc, point);
}

// After a repaint nothing is drawn: the next move draws the balloons anew.
void CCom103::DrawTemp(CDC* dc) { CComBase::DrawTemp(dc); }

unsigned long CCom103::OnLButtonDown(CDC*, CDPoint) {
  if (m_nCT != 1) return 0;
  SetEnough();
  OnEntryStroke();
  return 0;
}

CStroke* CCom103::OnEntryStroke() {
  if (m_nCT == 1) EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  IVuxView* view = FindActiveView();
  if (!m_bEnough || !m_pBalloonList || !view) {
    // Enter without a click: the balloons go, the selection stays; the
    // command waits until it is ended.
    FreeBalloons();
    ReSetEnough();
    return nullptr;
  }
  CMyObList* list = m_pBalloonList;
  m_pBalloonList = nullptr;
  list->SetStop(0);
  view->EntryStrokeList(list, 0);
  if (CDC* dc = view->GetClientDC()) {
    PSETmode(dc);
    dc->SetBkMode(TRANSPARENT);
    list->Draw(dc, view->GetViewInfo(), CDPoint(), DRAW_NORMAL, 0);
    view->ReleaseClientDC(dc);
  }
  view->SendCommand(ID_RESET_SNAPALL);
  list->RemoveAll();
  delete list;
  CrearSnapList();
  m_nCT = 0;
  m_bSelected = 0;
  m_bSelecting = 1;
  m_bPointInput = 0;
  m_nMoveStat = MOVE_NONE;
  SetMouseType(CURSOR_SELECT);
  BalloonLabels().Advance(BalloonLabelCount());
  BalloonLabelCount() = 0;
  return OnEntryStrokeAfter();
}

void CCom103::CheckLastBalloonText() {
  CLabelSequence& labels = BalloonLabels();
  CObjManage* manage = GetManage();
  if (!manage) return;
  CString found;
  for (CStroke* s : manage->GetStrokeList()->Items()) {
    if (s->GetStrokeType() != STROKE_PULLOUT) continue;
    const auto* leader = static_cast<const CPulloutLine*>(s);
    if (leader->GetPulloutType() != 3) continue;
    const CString& label = static_cast<const CPulloutBalloon*>(leader)->GetText2()->GetString();
    if (label.IsEmpty()) continue;
    // Met the label this command gave last: the sequence was moved on then.
    if (label == LastBalloonLabel()) return;
    if (labels.IsValidLabel(label)) found = label;
  }
  if (found.IsEmpty()) labels.Reset(CLabelSequence::RESET_CURRENT_START);
  else labels.SetStart(found, true);
}
