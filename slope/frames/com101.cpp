/*
 * Turns picked centre lines into the strokes of a slope frame. A selection is copied into
 * m_pCenterLines, and OnEntryStroke then runs the dialog and calls BuildFrames. There a cleaned,
 * joined and trimmed set of lines becomes beams and their union, while anchors, auxiliary anchors
 * and grid marks come from the picked lines themselves, so m_pCenterLines has to live until the
 * last of these is made. The searches for nearby strokes use a CBoxIndex that holds list
 * positions, so a list must keep its order while its index is in use.
 */
#include "slope/frames/com101.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/store/boxindex.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/widgets/progressdlg.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/dc.h"
#include "slope/frames/com101dlg.h"
#include "slope/frames/framelists.h"
#include "slope/state/runstate.h"

using namespace framelists;

namespace {
const CommandRegistrar kRegistration({
    .number = 101,
    .className = "CCom101",
    .create = MakeCommand<CCom101>,
    .caption = "のり枠作成（中心線）",
    .itemId = 32881,
    .strings = {{CCom101::IDS_COM101_LINES, "ﾌﾚｰﾑの中心線を選択してください。"},
                {CCom101::IDS_COM101_SIZE, "ﾌﾚｰﾑの寸法を設定してください。"}},
});

// Slightly above two pi (6.28318530718), so the sweep does not fall short of a full turn.
constexpr double kFullCircle = 6.283185308;
constexpr double kSameCrossing = 0.1;   // crossings closer than this are one
constexpr double kOnLine = 0.01;        // an anchor this near a centre line lies on it
constexpr double kSubAncPitch = 490.0;  // real mm: auxiliary spans are longer

// The caller owns the circle. The view's properties are set here, so a line type or layer of its
// own has to be set afterwards.
CArc* NewCircle(const CDPoint& centre, double radius) {
  auto* arc = new CArc(centre, radius, CArc::CIRCLE, 0.0, kFullCircle);
  SetViewProperty(*arc);
  return arc;
}

// The strokes of a cut as a plain vector (the list object freed); a stroke
// that nothing cuts stays one piece, a copy of itself.
std::vector<CStroke*> Pieces(const CStroke* s, const CDPArray* at) {
  // In both cases the caller gets new strokes and must delete them; `s` itself is only read.
  std::vector<CStroke*> out;
  CStrokeList* cut = at && !at->IsEmpty() ? s->Cut(*at) : nullptr;
  if (!cut) {
    out.push_back(s->Copy(CDPoint()));
    return out;
  }
  out = cut->Items();
  // The strokes belong to the vector now, so the list is emptied before it is deleted.
  cut->RemoveAll();
  delete cut;
  return out;
}

// The crossings of `s` with the strokes of `clip` that `index` finds near it.
CDPArray* CrossingsNear(const CStroke* s, const CMyObList* clip, const CBoxIndex& index) {
  // The array is made even when nothing crosses; Pieces then answers with a single copy. `index`
  // must have been built from `clip`, as its numbers are used as positions there.
  auto* pts = new CDPArray;
  for (size_t j : index.Query(s)) {
    std::unique_ptr<CDPArray> a(clip->Items()[j]->MakeCrossPointArray(s));
    for (int k = 0; a && k < a->GetSize(); ++k) pts->Add(*a->GetAt(k));
  }
  return pts;
}

// Whether a closed polyline of `clip` near `p` contains it.
bool InsideAny(const CMyObList* clip, const CBoxIndex& index, const CDPoint& p, const CStroke* except = nullptr) {
  // The index only narrows the search to boxes around the point; PolyRgn decides. `except` lets an
  // outline be tested against the others without finding itself.
  for (size_t j : index.Query(p, p)) {
    const CStroke* s = clip->Items()[j];
    if (s == except) continue;
    if (const CLine* l = s->GetStrokeType() == STROKE_LINE ? static_cast<const CLine*>(s) : nullptr)
      if (l->PolyRgn(p)) return true;
  }
  return false;
}

CBoxIndex IndexOf(const CMyObList* list) {
  CBoxIndex index;
  for (size_t i = 0; i < list->Items().size(); ++i) index.Insert(list->Items()[i], i);
  return index;
}
}  // namespace

// The settings live in the run state, not in the command, so what the dialog stores is there again
// for the next command object.
CCom101Settings& CCom101::Settings() { return SlopeRun().frames.centreFrames; }

CCom101::CCom101() {
  m_bAutoSet = 0;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM101_LINES);
  m_strGuide[1] = LoadResString(IDS_COM101_SIZE);
}

CCom101::~CCom101() { DropCenterLines(); }

// The name index holds positions in m_pCenterLines and goes with it. If it stayed, a later list
// allocated at the same address would pass the pointer comparison in SetArcName and be searched
// with old positions.
void CCom101::DropCenterLines() {
  FreeList(m_pCenterLines);
  m_pNameIndex.reset();
  m_pNameIndexOf = nullptr;
}

CString CCom101::GetComCaption() { return "のり枠作成（中心線）"; }

void CCom101::GetGuideString(CString& guide) { guide = m_strGuide[m_bSelected == 1 ? 1 : 0]; }

// Strokes selected beforehand go straight to the dialog; otherwise the command waits in selection
// mode until SetSelectEnter.
void CCom101::OnCommandChoice() {
  CObjManage* manage = GetManage();
  if (manage && manage->IsSnaped()) {
    DropCenterLines();
    m_pCenterLines = manage->MakeGroupFromSnap(CDPoint(), 1);
    m_bSelected = 1;
    m_bSelecting = 0;
    OnEntryStroke();
  } else {
    m_bSelecting = 1;
    SetMouseType(CURSOR_SELECT);
  }
  m_bAutoSet = 0;
  CComBase::OnCommandChoice();
}

// With nothing selected the call has no effect, and the command goes on waiting for a selection.
void CCom101::SetSelectEnter() {
  CObjManage* manage = GetManage();
  if (!manage || !manage->IsSnaped()) return;
  m_bSelected = 1;
  DropCenterLines();
  m_pCenterLines = manage->MakeGroupFromSnap(CDPoint(), 1);
  OnEntryStroke();
}

// The result is null on each path, since the strokes reach the drawing through EntryStrokeList;
// each path also posts the end of the command.
CStroke* CCom101::OnEntryStroke() {
  IVuxView* view = FindActiveView();
  if (m_bSelected != 1 || !view || !m_pCenterLines) {
    DropCenterLines();
    PostSetCommand(0);
    return nullptr;
  }
  view->DispGuideString(m_strGuide[1]);

  CCom101_Dlg dlg;
  // The options dialog is opened from inside the frame dialog and fills its combos from these
  // tables, so they are set before DoModal.
  dlg.m_dlg2.m_pLTypeArray = view->GetLTypeArray();
  dlg.m_dlg2.m_pLayerActivation = view->GetLayerActivation();
  if (dlg.DoModal() != IDOK) {
    DropCenterLines();
    PostSetCommand(0);
    return nullptr;
  }
  const int scaleValue = view->GetDrawingValue(DV_SCALE);
  CComBase::OnEntryStroke();
  CDC* dc = view->GetClientDC();
  if (dc) PSETmode(dc);
  CObjManage* manage = GetManage();
  // The scale is used as a divisor, so a value of zero or less is replaced by 1.
  CMyObList* B = BuildFrames(scaleValue > 0 ? scaleValue : 1.0, manage ? manage->GetMaxGroupID() : 0);
  if (!B) {
    if (dc) view->ReleaseClientDC(dc);
    PostSetCommand(0);
    return nullptr;
  }
  view->EntryStrokeList(B, 0);
  if (dc) {
    dc->SetBkMode(TRANSPARENT);
    B->SetStop(0);
    B->Draw(dc, view->GetViewInfo(), CDPoint(), 0, 0);
    view->ReleaseClientDC(dc);
  }
  OnEntryStrokeAfter();
  // Only the list object goes; its strokes were entered in the drawing above.
  B->RemoveAll();
  delete B;
  PostSetCommand(0);
  return nullptr;
}

CMyObList* CCom101::BuildFrames(double s, int maxGroupID) {
  if (!m_pCenterLines) return nullptr;
  const CCom101Settings& set = Settings();
  // The width is kept as text and atof reads its leading number. At s = 100 a width of 300 gives w
  // = 3, a haunch of 200 gives h = 2 and an anchor diameter of 100 gives r = 0.5.
  const double frameWidth = std::atof(set.frameWidth.c_str());
  const double w = frameWidth / s;
  const double h = set.haunchSize / s;
  const double r = set.anchorDiameter / s / 2.0;
  // Measured from the centre line: half the width reaches the beam's edge, and the height is added
  // beyond it. Width 300 and height 100 at s = 100 give (100 + 150) / 100 = 2.5.
  const double o = (set.mizukiriHeight + frameWidth / 2.0) / s;

  // The centre lines as lines, each once.
  CMyObList* L = new CMyObList;
  // A stroke that yields no lines adds no beam, but it stays in m_pCenterLines for the anchors and
  // marks.
  for (const CStroke* c : m_pCenterLines->Items())
    if (CStrokeList* lines = c->TransformIntoLines()) {
      L->AddTailList(lines, 0);
      lines->RemoveAll();
      delete lines;
    }
  LineFilter(L);
  DelSameLine(L);

  // Joined, trimmed at the crossings, joined again.
  CMyObList* C1 = L->MakeConnectList(nullptr, 0, 100, 0.0);
  CMyObList* S = nullptr;
  if (C1) {
    TrimLine(C1, w);
    // TrimLine leaves a line in separate pieces where it removed something, so what still meets is
    // joined once more before the beams are made.
    S = C1->MakeConnectList(nullptr, 0, 100, 0.0);
    FreeList(C1);
  }
  // Uses the untrimmed lines. It may reverse lines of L in place, which does no harm here because
  // L is freed next.
  CMyObList* M1 = MakeMizukiriTemp1(L, o);
  FreeList(L);

  // The beams and their union: the frame outlines.
  CMyObList* P = MakePolyList(S, w);
  FreeList(S);
  CMyObList* B = P ? P->MakeBoolList(1) : nullptr;
  FreeList(P);
  if (!B || B->IsEmpty()) {
    FreeList(B);
    FreeList(M1);
    DropCenterLines();
    return nullptr;
  }
  // The outlines are taken apart into single lines so that an edge present twice can be removed,
  // then joined again.
  CMyObList* O = B->MakeSeparateLines();
  FreeList(B);
  O->RemoveSameShape(1);
  B = O->MakeConnectList(nullptr, 0, 100, 0.0);
  FreeList(O);
  // From here on B is a list, if perhaps an empty one, so the parts below can be appended without
  // a null test.
  if (!B) B = new CMyObList;
  // New strokes take the view's line type, layer and scale.
  for (CStroke* f : B->Items()) SetViewProperty(*f);

  if (set.haunchOn) {
    // The haunched outlines replace the plain ones; they are not added to them.
    CMyObList* B2 = MakeHantiList(B, h, nullptr, 0.0, 0.0);
    FreeList(B);
    B = B2 ? B2 : new CMyObList;
  }
  // Comes after the haunches, so the lines are clipped by the final outlines, and before the
  // anchors, whose circles in B would cut them as well.
  if (set.mizukiriOn && M1) {
    CMyObList* M2 = MakeMizukiriTemp2(M1, B);
    if (M2) {
      for (CStroke* m : M2->Items()) SetViewProperty(*m);
      // -1 stands for no choice of line type: the one taken from the view stays.
      if (set.mizukiriLType != -1) M2->ChangeProperty(PROP_LTYPE, set.mizukiriLType);
      AppendAndDrop(B, M2);
    }
  }
  FreeList(M1);
  if (set.anchorOn) {
    CMyObList* A = MakeAnchorMark(m_pCenterLines, r, set.anchorLType);
    AppendAndDrop(B, A);
    if (set.subAnchorOn) {
      A = MakeSubAnc(m_pCenterLines, set.anchorLType, s);
      AppendAndDrop(B, A);
    }
  }
  // Kept out of B for now, because SetGroupID stamps the whole list. With maxGroupID = 7 the
  // frames become group 8 and the marks group 9.
  CMyObList* K = set.skelMarkOn ? MakeSkelMark(m_pCenterLines, set.markLType, set.markLayer) : nullptr;
  DropCenterLines();

  const int g = maxGroupID + 1;
  B->SetGroupID(g);
  if (K) {
    K->SetGroupID(g + 1);
    AppendAndDrop(B, K);
  }
  return B;
}

// ---------------------------------------------------------------- geometry

CMyObList* CCom101::MakePolyList(CMyObList* lines, double width) {
  // Strokes that are not polylines, and lines for which no beam results, are skipped, so positions
  // in the result need not match those in `lines`.
  if (!lines) return nullptr;
  auto* out = new CMyObList;
  for (CStroke* s : lines->Items())
    if (const CLine* l = AsLine(s))
      if (CLine* beam = l->CreateHari(width)) out->AddTail(beam);
  return out;
}

CMyObList* CCom101::MakeHantiList(CMyObList* list, double haunch, CLine* outline, double a, double b) {
  if (!list) return nullptr;
  auto* out = new CMyObList;
  for (CStroke* s : list->Items())
    if (const CLine* l = AsLine(s))
      if (CLine* k = l->CreateKado(haunch, outline, a, b)) out->AddTail(k);
  return out;
}

void CCom101::LineFilter(CMyObList* list) {
  DeleteIf(list, [](const CStroke* s) { return s->GetStrokeType() != STROKE_LINE; });
}

void CCom101::DelSameLine(CMyObList* list) {
  if (!list) return;
  // Lines keyed by their points; a line goes when a later one has the same.
  struct PointsHash {
    // Hash and comparison both use exact coordinates without a tolerance: lines that differ in the
    // last digit of one point are different lines.
    size_t operator()(const std::vector<CDPoint>& v) const {
      size_t h = v.size();
      for (const CDPoint& p : v) h = h * 1000003u ^ (std::hash<double>()(p.x) * 31 + std::hash<double>()(p.y));
      return h;
    }
  };
  struct PointsEqual {
    bool operator()(const std::vector<CDPoint>& a, const std::vector<CDPoint>& b) const {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].x == b[i].x && a[i].y == b[i].y)) return false;
      return true;
    }
  };
  std::unordered_map<std::vector<CDPoint>, int, PointsHash, PointsEqual> later;
  std::vector<CStroke*>& items = list->Items();
  std::vector<bool> drop(items.size(), false);
  // Running from the end makes the last of equal lines the one that is kept. For P, Q, P the last
  // P and Q are recorded and the first P is dropped, leaving Q, P. Only points are compared, not
  // names or layers.
  for (size_t i = items.size(); i-- > 0;) {
    const CLine* l = AsLine(items[i]);
    if (!l) continue;
    std::vector<CDPoint> key(l->Points().begin(), l->Points().end());
    if (later.count(key))
      drop[i] = true;
    else
      later.emplace(std::move(key), 1);
  }
  std::vector<CStroke*> keep;
  for (size_t i = 0; i < items.size(); ++i) {
    if (drop[i])
      delete items[i];
    else
      keep.push_back(items[i]);
  }
  items = std::move(keep);
}

// Makes the other line's beam for a single test; TrimLine calls TrimTest directly with outlines it
// keeps.
int CCom101::TrimLineCanDelete2(CLine* piece, CLine* other, double width) {
  if (!piece || !other) return 0;
  if (piece->GetLength() <= 0.75 * width) return 1;
  std::unique_ptr<CLine> beam(other->CreateHari(width));
  return TrimTest(piece, width, beam.get());
}

// The test of TrimLineCanDelete2 against the other line's beam outline.
// Exactly three corners of the piece's own beam inside it (all four would
// be a piece lying along the other line), and the piece's ends too.
int CCom101::TrimTest(CLine* piece, double width, const CLine* beam) {
  const double len = piece->GetLength();
  // Short pieces go whatever their direction: at width 3, anything up to 2.25 long.
  if (len <= 0.75 * width) return 1;
  if (!beam) return 0;
  CDPoint nearStart, nearEnd;
  // The points are taken 0.001 inside the ends, since an end itself can lie exactly on a line
  // where inside and outside are hard to tell.
  if (piece->GetOnlineAtDistance(0.001, nearStart) < 0 || piece->GetOnlineAtDistance(len - 0.001, nearEnd) < 0)
    return 0;
  if (!beam->PolyRgn(nearStart) || !beam->PolyRgn(nearEnd)) return 0;
  CLine copy1(*piece), copy2(*piece);
  if (!ConnectPara(width / 2.0, piece, &copy1) || !ConnectPara(-width / 2.0, piece, &copy2)) return 0;
  const CDPoint corners[4] = {*copy1.GetPt(0), *copy2.GetPt(0), *copy1.GetLastPoint(), *copy2.GetLastPoint()};
  // Example with width 3: a piece 2.4 long leaves a long straight line at 30 degrees, so its end
  // is 1.2 away, within the half width of 1.5. Its corners lie at 1.3, -1.3, 2.5 and -0.1 from
  // that line; three are inside and the piece goes.
  int inside = 0;
  for (const CDPoint& c : corners) inside += beam->PolyRgn(c) ? 1 : 0;
  return inside == 3 ? 1 : 0;
}

void CCom101::TrimLine(CMyObList* list, double width) {
  if (!list) return;
  std::vector<CStroke*>& items = list->Items();
  CBoxIndex index;
  for (size_t i = 0; i < items.size(); ++i) index.Insert(items[i], i);
  // Beam outlines by list position, made when first needed.
  std::unordered_map<size_t, std::unique_ptr<CLine>> beams;
  // `j` must be the position of a polyline. A beam that could not be made is remembered as null,
  // and TrimTest then removes only short pieces.
  auto beamAt = [&](size_t j) -> const CLine* {
    auto it = beams.find(j);
    if (it == beams.end()) it = beams.emplace(j, std::unique_ptr<CLine>(AsLine(items[j])->CreateHari(width))).first;
    return it->second.get();
  };
  // The size is read anew each round, so pieces appended below get their own turn as A.
  for (size_t i = 0; i < items.size(); ++i) {
    if (!AsLine(items[i])) continue;
    // The lines near A, in list order; pieces of A appended on the way join.
    std::vector<size_t> near = index.Query(items[i]);
    for (size_t c = 0; c < near.size(); ++c) {
      const size_t j = near[c];
      // Fetched again for each neighbour, because a trim deletes A and puts a piece in its place.
      CLine* A = AsLine(items[i]);
      if (j == i || !AsLine(items[j])) continue;
      std::unique_ptr<CDPArray> pts(A->MakeCrossPointArray(items[j]));
      if (!pts || pts->IsEmpty()) continue;
      CStrokeList* cut = A->Cut(*pts);
      if (!cut) continue;
      std::vector<CStroke*> pieces = cut->Items();
      cut->RemoveAll();
      delete cut;
      std::vector<int> gone(pieces.size(), 0);
      bool any = false;
      for (size_t k = 0; k < pieces.size(); ++k) {
        CLine* p = AsLine(pieces[k]);
        gone[k] = p ? TrimTest(p, width, beamAt(j)) : 0;
        any = any || gone[k];
      }
      // No overhang at this crossing: the trial pieces are discarded and A stays whole, so lines
      // are split only where something is removed.
      if (!any) {
        for (CStroke* p : pieces) delete p;
        continue;
      }
      // The first piece that stays takes position i and the others go to the end of the list. With
      // pieces 0, 1, 2 and 0 an overhang, 1 replaces A and 2 is appended. If all of them are
      // overhangs, A stays as it was.
      bool replaced = false;
      for (size_t k = 0; k < pieces.size(); ++k) {
        if (gone[k]) {
          delete pieces[k];
        } else if (!replaced) {
          // The index entry is found by A's box, so it is removed while A still exists.
          CDPoint lo, hi;
          if (A->GetMinMax(lo, hi)) index.Remove(lo, hi, i);
          delete A;
          items[i] = pieces[k];
          index.Insert(items[i], i);
          // The stored outline belongs to the old, longer line and must be made again when next
          // needed.
          beams.erase(i);
          replaced = true;
        } else {
          items.push_back(pieces[k]);
          index.Insert(pieces[k], items.size() - 1);
          near.push_back(items.size() - 1);
        }
      }
    }
  }
}

// The crossings among the lines, each left out that lies closer than 0.1
// to an earlier one (earlier in the array, left out or not).
static std::vector<CDPoint> MarkPoints(CMyObList* lines) {
  std::vector<CDPoint> out;
  std::unique_ptr<CDPArray> pts(lines ? lines->MakeCrossPointArray() : nullptr);
  CPointGrid earlier(kSameCrossing);
  for (int i = 0; pts && i < pts->GetSize(); ++i) {
    const CDPoint p = *pts->GetAt(i);
    if (!earlier.AnyCloser(p)) out.push_back(p);
    // Inserted even when left out, so close points form a chain: at x = 0, 0.08 and 0.16 only the
    // first stays, although the third is 0.16 away from it.
    earlier.Insert(p);
  }
  return out;
}

CMyObList* CCom101::MakeAnchorMark(CMyObList* lines, double radius, int lineType) {
  const std::vector<CDPoint> points = MarkPoints(lines);
  if (points.empty()) return nullptr;
  auto* out = new CMyObList;
  for (const CDPoint& p : points) {
    CArc* arc = NewCircle(p, radius);
    if (lineType != -1) arc->SetProperty(PROP_LTYPE, lineType);
    SetArcName(arc);
    out->AddTail(arc);
  }
  return out;
}

CMyObList* CCom101::MakeSkelMark(CMyObList* lines, int lineType, int layer) {
  const std::vector<CDPoint> points = MarkPoints(lines);
  if (points.empty()) return nullptr;
  auto* out = new CMyObList;
  for (const CDPoint& p : points) {
    // The radius is in paper millimetres and does not depend on the drawing scale.
    CArc* arc = NewCircle(p, 2.0);
    if (lineType != -1) arc->SetProperty(PROP_LTYPE, lineType);
    arc->SetProperty(PROP_LAYER, layer);
    out->AddTail(arc);
  }
  return out;
}

void CCom101::SetArcName(CArc* arc) {
  if (!arc) return;
  std::vector<std::string> names;  // CP932 bytes
  if (m_pCenterLines) {
    // Built on the first anchor and used again while the list is the same one. It relies on the
    // strokes and names in the list not changing meanwhile.
    if (m_pNameIndexOf != m_pCenterLines || !m_pNameIndex) {
      m_pNameIndex = std::make_unique<CBoxIndex>();
      for (size_t i = 0; i < m_pCenterLines->Items().size(); ++i) {
        const CStroke* s = m_pCenterLines->Items()[i];
        // The box is widened by the tolerance, so an anchor just outside a line's own box, such as
        // next to a horizontal line, is still found.
        if (s->GetStrokeType() == STROKE_LINE && !s->GetEntName().IsEmpty()) m_pNameIndex->Insert(s, i, kOnLine);
      }
      m_pNameIndexOf = m_pCenterLines;
    }
    const CDPoint c = arc->GetOri();
    for (size_t i : m_pNameIndex->Query(c, c)) {
      const CStroke* s = m_pCenterLines->Items()[i];
      // GetOnlineNear receives q, so c stays unchanged for the next line.
      CDPoint q = c;
      double dist = 1e300;
      if (!s->GetOnlineNear(q, nullptr, &dist) || !(dist < kOnLine)) continue;
      std::string bytes;
      if (!cp932::Encode(s->GetEntName().view(), bytes)) bytes = s->GetEntName().c_str();
      names.push_back(std::move(bytes));
    }
  }
  // Sorting makes the name independent of the picking order: lines B and A give "A-B". Equal names
  // are kept, so two lines named A give "A-A"; with no named line the name is empty.
  std::sort(names.begin(), names.end());
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) joined += (i ? "-" : "") + names[i];
  arc->SetEntName(cp932::FromBytes(joined));
}

CMyObList* CCom101::MakeSubAnc(CMyObList* lines, int lineType, double scale) {
  if (!lines) return nullptr;
  std::vector<std::unique_ptr<CStroke>> across, up;
  for (const CStroke* s : lines->Items()) {
    std::unique_ptr<CStroke> copy(s->Copy(CDPoint()));
    // The box decides the direction: wider than high is across, anything else, a square box
    // included, is up. Strokes without a box are left out.
    CDPoint lo, hi;
    if (!copy->GetMinMax(lo, hi)) continue;
    (hi.x - lo.x > hi.y - lo.y ? across : up).push_back(std::move(copy));
  }
  auto* verticals = new CMyObList;
  // The list only borrows these strokes; `up` owns them, which is why the list is emptied before
  // it is deleted at the end.
  for (auto& v : up) verticals->AddTail(v.get());
  const CBoxIndex index = IndexOf(verticals);
  const double least = kSubAncPitch / (scale > 0 ? scale : 1.0);
  auto* out = new CMyObList;
  for (const auto& hcopy : across) {
    std::unique_ptr<CDPArray> at(CrossingsNear(hcopy.get(), verticals, index));
    for (CStroke* piece : Pieces(hcopy.get(), at.get())) {
      std::unique_ptr<CStroke> owned(piece);
      std::unique_ptr<CStrokeList> asLines(piece->TransformIntoLines());
      for (CStroke* span : asLines ? asLines->Items() : std::vector<CStroke*>{}) {
        const double len = span->GetLength();
        // At scale 100 the least spacing is 4.9. A span of 20 gives ceil(4.08) - 1 = 4 parts of
        // 5.0, so circles at 5, 10 and 15. A span of 9 gives one part and no circle.
        if (len > least) {
          // The largest n with len / n above the least spacing.
          int n = int(std::ceil(len / least)) - 1;
          while (n > 1 && !(len / n > least)) --n;
          // Runs from 1 to n - 1, so the ends of the span get no circle.
          for (int k = 1; k < n; ++k) {
            CDPoint p;
            if (span->GetOnlineAtDistance(k * len / n, p) < 0) continue;
            CArc* arc = NewCircle(p, 0.25);
            if (lineType != -1) arc->SetProperty(PROP_LTYPE, lineType);
            out->AddTail(arc);
          }
        }
        delete span;
      }
      // The spans were deleted one by one above, so the list must let go of them before it is
      // freed.
      if (asLines) asLines->RemoveAll();
    }
  }
  verticals->RemoveAll();
  delete verticals;
  return out;
}

CMyObList* CCom101::MakeMizukiriTemp1(CMyObList* lines, double offset) {
  if (!lines) return nullptr;
  auto* out = new CMyObList;
  for (CStroke* s : lines->Items()) {
    CLine* l = AsLine(s);
    if (!l || l->GetSize() < 2) continue;
    const CDPoint first = *l->GetPt(0), last = *l->GetLastPoint();
    // Only the end points count. The test is strict, so lines at 45 degrees and closed lines are
    // left out, and for the rest first.x and last.x differ.
    if (!(std::fabs(first.x - last.x) > std::fabs(first.y - last.y))) continue;
    // The side of a parallel depends on the running direction, so with all lines running the same
    // way one offset puts them all on the same side.
    if (first.x > last.x) l->ReversePoints();
    auto* copy = static_cast<CLine*>(l->Copy(CDPoint()));
    if (ConnectPara(offset, l, copy))
      out->AddTail(copy);
    else
      delete copy;
  }
  return out;
}

CMyObList* CCom101::MakeMizukiriTemp2(CMyObList* candidates, CMyObList* frames) {
  if (!candidates || !frames) return nullptr;
  // Mode 0 keeps what lies inside some outline, and that includes the beams themselves; the test
  // against the openings below narrows it down.
  CMyObList* X = MakeBoolListSpecial(candidates, frames, 0, 0, 0);
  if (!X) return nullptr;
  // The openings: frame outlines starting inside another one.
  const CBoxIndex frameIndex = IndexOf(frames);
  auto* openings = new CMyObList;
  for (CStroke* f : frames->Items()) {
    const CLine* l = AsLine(f);
    // One point is enough for outlines that do not cross each other: such an outline lies wholly
    // inside another or wholly outside.
    if (l && l->GetSize() > 0 && InsideAny(frames, frameIndex, *l->GetPt(0), f)) openings->AddTail(f);
  }
  const CBoxIndex openingIndex = IndexOf(openings);
  auto* out = new CMyObList;
  for (CStroke* piece : X->Items()) {
    const CLine* l = AsLine(piece);
    if (!l || l->GetSize() < 2) continue;
    // The pieces were cut at the outlines, so their ends can lie on one. A point in the middle of
    // the first segment tells the side.
    const CDPoint mid = (*l->GetPt(0) + *l->GetPt(1)) / 2.0;
    if (InsideAny(openings, openingIndex, mid)) out->AddTail(piece->Copy(CDPoint()));
  }
  openings->RemoveAll();
  delete openings;
  FreeList(X);
  return out;
}

CMyObList* CCom101::MakeBoolListSpecial(CMyObList* list, CMyObList* clip, int from, int to, int mode) {
  if (!list || !clip) return nullptr;
  auto* result = new CMyObList;
  const int n = list->GetCount();
  const CBoxIndex index = IndexOf(clip);
  for (int k = 0; k < n; ++k) {
    if (m_pProgress) {
      // Set before each stroke: from 20 to 60 with four strokes gives 20, 30, 40 and 50. An empty
      // list never gets here, so n is not zero in the division.
      m_pProgress->SetPos(from + int(double(k) * (to - from) / n));
      if (m_pProgress->CheckCancelButton() == 1) {
        FreeList(result);
        return nullptr;
      }
    }
    const CStroke* stroke = list->Items()[size_t(k)];
    std::unique_ptr<CDPArray> pts(CrossingsNear(stroke, clip, index));
    for (CStroke* piece : Pieces(stroke, pts.get())) {
      const bool inside = InsideAny(clip, index, piece->GetMidPoint());
      // Any mode other than 0 acts like 1. A piece is judged by its middle point, which is enough
      // since it was cut at each crossing.
      if (inside == (mode == 0))
        result->AddTail(piece);
      else
        delete piece;
    }
  }
  // Records the end of the range, which SetPos in the loop does not reach.
  if (m_pProgress) m_nProgressPos = to;
  return result;
}
