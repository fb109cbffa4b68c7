// Slope blocks from drawn outlines: the selected lines joined into closed
// outlines, each triangulated and stored as blocks, with the marks on the
// drawing (triangle sides, numbered balloons, side lengths) and the area
// table.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/store/regions.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/prompter.h"
#include "slope/area/areatext.h"
#include "slope/area/com100.h"
#include "slope/area/triblock.h"
#include "slope/state/runstate.h"

namespace {

// Offsets from a line's midpoint to the far end of a probe; the slant of two up to one across
// keeps probes off the direction of level and upright lines.
constexpr double kProbeX = 100000.0, kProbeY = 200000.0;

const CLine* AsLine(const CStroke* s) {
  return s && s->GetStrokeType() == STROKE_LINE ? static_cast<const CLine*>(s) : nullptr;
}

bool SameEnds(const CLine* l, const CDPoint& p, const CDPoint& q) {
  const CDPoint& a = *l->GetPt(0);
  const CDPoint& b = *l->GetPt(1);
  return (a == p && b == q) || (a == q && b == p);
}

// The output line type k of the program's settings in the drawing's table
// (the index itself without a table).
int OutputLType(const CBlockArray& site, int k) {
  const CCom100Settings& s = CCom100::Settings();
  return site.m_pLTypeArray ? s.OutputLineType(k, site.m_pLTypeArray) : *s.LTypeIndex(k);
}

// Copies the blocks and the run's fields of `from` into the empty `to`.
void CopySite(const CBlockArray& from, CBlockArray& to) {
  // The blocks are duplicated, so that filling `to` leaves those of `from` as they were; the
  // manager and the line type table are shared by pointer.
  for (int i = 0; i < from.GetSize(); ++i) to.AddBlock(from.GetBlock(i)->Duplicate());
  to.m_CurBlock = from.m_CurBlock;
  to.m_pManage = from.m_pManage;
  to.m_pLTypeArray = from.m_pLTypeArray;
  std::copy(std::begin(from.m_Keta1), std::end(from.m_Keta1), std::begin(to.m_Keta1));
}

}  // namespace

// A line is inner when probes from its midpoint meet another line on all four slants. In a square
// from (0,0) to (10,10) the probes going down from the bottom side's midpoint (5,0) meet nothing,
// so that side is outline; those from a diagonal's midpoint (5,5) all hit a side, so the diagonal
// is inner. Both lists receive the stroke pointers themselves, not copies.
void CBlockArray::SplitOutlineAndInnerLines(const CStrokeList* strokes, CStrokeList* outlineLines,
                                            CStrokeList* innerLines) {
  if (!strokes) return;
  std::vector<CLine*> lines;
  for (CStroke* s : *strokes)
    if (s && s->GetStrokeType() == STROKE_LINE && static_cast<CLine*>(s)->GetSize() >= 2) lines.push_back(static_cast<CLine*>(s));
  const CDPoint probes[4] = {{kProbeX, kProbeY}, {-kProbeX, -kProbeY}, {kProbeX, -kProbeY}, {-kProbeX, kProbeY}};
  for (CLine* l : lines) {
    const CDPoint a = *l->GetPt(0), b = *l->GetPt(1);
    const CDPoint mid((a.x + b.x) / 2, (a.y + b.y) / 2);
    // A polyline of three or more points skips the probes and counts as outline.
    bool enclosed = l->GetSize() < 3;
    for (int k = 0; k < 4 && enclosed; ++k) {
      const CLine probe(mid, CDPoint(mid.x + probes[k].x, mid.y + probes[k].y));
      bool crosses = false;
      for (CLine* o : lines)
        if (o != l && IsStrokeCross(&probe, o)) {
          crosses = true;
          break;
        }
      enclosed = crosses;
    }
    if (enclosed) {
      if (innerLines) innerLines->AddTail(l);
    } else if (outlineLines) {
      outlineLines->AddTail(l);
    }
  }
}

// Returns the number of closed outlines, 0 when there is nothing to join. The inner lines handed
// out are strokes of m_pOutlineGroup, so they can be used only until the next call deletes that
// group.
int CBlockArray::CollectOutlines(CMyObList* polygons, CMyObList* preset, CStrokeList* innerLines) {
  if (m_pOutlineGroup) {
    m_pOutlineGroup->DeleteAll();
    delete m_pOutlineGroup;
    m_pOutlineGroup = nullptr;
  }
  // A preset goes before the snapped strokes. It is copied because the next run deletes the
  // group's strokes, and the caller's own must survive that.
  if (preset) {
    m_pOutlineGroup = preset->Copy(CDPoint(0, 0));
  } else if (m_pManage && m_pManage->IsSnaped()) {
    m_pOutlineGroup = m_pManage->MakeGroupFromSnap(CDPoint(0, 0), 1);
  }
  if (!m_pOutlineGroup || !polygons) return 0;
  CStrokeList outlineLines;
  SplitOutlineAndInnerLines(m_pOutlineGroup, &outlineLines, innerLines);
  // The outlines keep the drawing scale of the lines they are made of.
  const int scale = outlineLines.GetCount() ? outlineLines.GetAt(0)->GetScale() : 1;
  CMyObList found;
  MakePolygon(&outlineLines, 0, &found);
  outlineLines.RemoveAll();
  std::vector<CStroke*> order(found.begin(), found.end());
  // `order` holds the polygons from here on, so the list lets go of them without deleting.
  found.RemoveAll();
  // Ascending centroid y decides the order in which blocks are filled and balloons numbered:
  // centroids at 30, 10, 20 come out as 10, 20, 30.
  for (size_t i = 0; i < order.size(); ++i)
    for (size_t j = i + 1; j < order.size(); ++j)
      if (static_cast<CLine*>(order[i])->GetJuushin().y > static_cast<CLine*>(order[j])->GetJuushin().y)
        std::swap(order[i], order[j]);
  for (CStroke* s : order) {
    s->SetProperty(PROP_SCALE, scale);
    polygons->AddTail(s);
  }
  return int(order.size());
}

// A side enters once, with the outline type, and is switched to the shared type when a second
// triangle brings it again. Two triangles with a common side give five lines, one of them shared.
// The caller owns the list.
CMyObList* CBlockArray::MakeTriangleLines(const CStrokeList* triangles) const {
  auto* out = new CMyObList();
  const int outlineType = OutputLType(*this, 0), sharedType = OutputLType(*this, 1);
  std::vector<CLine*> sides;
  if (triangles)
    for (const CStroke* s : *triangles) {
      const CLine* t = AsLine(s);
      if (!t || t->GetSize() < 4) continue;
      for (int e = 0; e < 3; ++e) {
        const CDPoint p = *t->GetPt(e), q = *t->GetPt(e + 1);
        CLine* same = nullptr;
        for (CLine* l : sides)
          if (SameEnds(l, p, q)) {
            same = l;
            break;
          }
        if (same) {
          same->SetProperty(PROP_LTYPE, sharedType);
          continue;
        }
        auto* l = new CLine(p, q);
        l->SetProperty(PROP_LTYPE, outlineType);
        l->SetProperty(PROP_SCALE, t->GetScale());
        sides.push_back(l);
      }
    }
  for (CLine* l : sides) out->AddTail(l);
  out->SetGroupID(m_GroupID);
  return out;
}

// Relies on the order and point rotation that OrderTriangles leaves: along an unbroken strip the
// third side of a triangle is the first side of the next one.
CMyObList* CBlockArray::MakeOutlineLabels(const CStrokeList* triangles) {
  auto* out = new CMyObList();
  const CCom100Settings& s = CCom100::Settings();
  std::vector<const CLine*> tris;
  if (triangles)
    for (const CStroke* st : *triangles)
      if (const CLine* t = AsLine(st); t && t->GetSize() >= 4) tris.push_back(t);
  const int balloonType = OutputLType(*this, 4);
  for (const CLine* t : tris) {
    CString number;
    // The counter runs on from one outline to the next; MakeFromOutlines sets it to 1 once per
    // run.
    number.Format("%d", m_LabelNumber++);
    // The width is divided by the character count, so longer numbers get narrower characters and
    // still fit the circle; the minimum of 1 keeps the divisor from being zero.
    const int n = std::max(1, Cp932Length(number));
    const CDPoint c = t->GetJuushin();
    CText text(number, c, s.defBangouSize, s.defBangouSize / n * 2, 0.0, 0.0, 22);
    text.SetFontName(s.defFont);
    text.SetCharSet(s.defCharSet);
    text.SetProperty(PROP_LTYPE, balloonType);
    CLine at;
    at.AddPt(c);
    auto* balloon = new CPulloutBalloon(&at, CPulloutBalloon::BALLOON_CIRCLE, CString(), number);
    balloon->GetText2()->CopyData(text);
    balloon->SetPulloutStr(CString(), number, 1);
    balloon->SetProperty(PROP_LTYPE, balloonType);
    out->AddTail(balloon);
  }
  for (size_t i = 0; i < tris.size(); ++i) {
    const CLine* t = tris[i];
    // The third side is left to the next triangle, which labels it as its first; the last triangle
    // has no successor and labels all three.
    const int edges = i + 1 == tris.size() ? 3 : 2;
    for (int e = 0; e < edges; ++e) {
      const CDPoint p = *t->GetPt(e), q = *t->GetPt(e + 1);
      // Paper millimetres times the scale give real millimetres, hence the 1000 for metres: 50 mm
      // at scale 200 is 10 m.
      const double length = Hypot(p, q) * t->GetScale() / 1000.0;
      const CString value = MarumeToStr(length, s.defKeta1[0], s.defKeta2[0], s.defMarume[0], s.def5Tan[0]);
      double angle = MyAtan(p, q);
      // A text steeper than a right angle would stand on its head, so it gets half a turn: 170
      // degrees becomes 350, the same direction as -10.
      if (std::fabs(angle) > 1.570796327) angle = NormalizeAngle(angle + kPai);
      auto* text = new CText(value, CDPoint((p.x + q.x) / 2, (p.y + q.y) / 2), s.defZuTextH, s.defZuTextW, 0.0, angle, 14);
      text->SetFontName(s.defFont);
      text->SetCharSet(s.defCharSet);
      out->AddTail(text);
    }
  }
  out->SetGroupID(m_GroupID);
  return out;
}

// Returns the number of outlines, 0 when none was recognised and -1 when the user declines the
// replacement. In the last two cases the blocks are untouched, though the manager, the group ID
// and the outline group have already changed.
int CBlockArray::MakeFromOutlines(CObjManage* manage, CMyObList* marks, CMyObList* table, CMyObList* preset) {
  static const CString kNoOutline = "外周線が認識できないため数値の代入ができません";
  m_pManage = manage;
  m_GroupID = (manage ? manage->GetMaxGroupID() : 0) + 1;
  CMyObList polygons;
  CStrokeList inner;
  if (CollectOutlines(&polygons, preset, &inner) == 0) {
    AfxMessageBox(kNoOutline, MB_OK);
    return 0;
  }
  // The run fills a copy of the site; the site takes it at the end.
  CBlockArray work;
  CopySite(*this, work);
  work.ApplyDefaultSettings(CCom100::Settings());
  work.m_GroupID = m_GroupID;
  work.m_LabelNumber = 1;
  // -1 tells the loop that no block is filled yet: the first outline then refills the current
  // block in place, and later ones move on to the following block.
  work.m_FirstNewBlock = -1;
  const int start = work.m_CurBlock < 0 ? 0 : work.m_CurBlock;
  const int before = GetSize();
  const int outlines = polygons.GetCount();
  CMyObList runMarks;
  for (CStroke* s : polygons) {
    const CLine* outline = static_cast<const CLine*>(s);
    std::unique_ptr<CMyObList> tris(work.TriangulateOutline(outline, &inner, 0));
    std::unique_ptr<CMyObList> lines(work.MakeTriangleLines(tris.get()));
    std::unique_ptr<CMyObList> labels(work.MakeOutlineLabels(tris.get()));
    runMarks.AddTailList(lines.get());
    runMarks.AddTailList(labels.get());
    const int index = work.AddTrianglesAsBlocks(tris.get(), work.m_FirstNewBlock == -1 ? 1 : 0);
    if (work.m_FirstNewBlock == -1) work.m_FirstNewBlock = index;
    tris->DeleteAll();
  }
  inner.RemoveAll();
  polygons.DeleteAll();
  // Blocks of the user's beyond the starting one that the run refilled.
  CString taken;
  // `this` still holds the old blocks here, so their contents can be checked against the range the
  // run used. With start 2, a run ending at 4 and 4 blocks before, only index 3 is looked at.
  for (int i = start + 1; i <= work.m_CurBlock && i < before; ++i)
    if (GetBlock(i)->GetSize() > 0) taken += "    " + GetBlock(i)->m_Name + "\n";
  if (!taken.IsEmpty() &&
      AfxMessageBox("次のブロックの図形は置き換えられます。\nよろしいですか？\n" + taken, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
    runMarks.DeleteAll();
    return -1;
  }
  // The site takes the run's blocks.
  RemoveAllBlocks();
  for (int i = 0; i < work.GetSize(); ++i) AddBlock(work.GetBlock(i)->Duplicate());
  ApplyDefaultSettings(CCom100::Settings());
  // The current block becomes the first one of the run, not the last one filled.
  m_CurBlock = work.m_FirstNewBlock;
  m_LabelNumber = work.m_LabelNumber;
  m_FirstNewBlock = work.m_FirstNewBlock;
  RenumberBlocks();
  if (this == &CCom100::Run().trBlockArray) CCom100::Run().unsaved = 1;
  // The strokes pass to the caller's list or are deleted; afterwards runMarks must only forget
  // them.
  if (marks) marks->AddTailList(&runMarks);
  else runMarks.DeleteAll();
  runMarks.RemoveAll();
  if (table) {
    // The table's line types resolved in the drawing that receives it.
    int saved[6];
    // m_LType is overwritten just for the call to MakeAreaTables and put back, so the site keeps
    // its own indices.
    std::copy(std::begin(m_LType), std::end(m_LType), saved);
    for (int k = 0; k < 6; ++k) m_LType[k] = OutputLType(*this, k);
    std::unique_ptr<CMyObList> tables(MakeAreaTables());
    std::copy(saved, saved + 6, m_LType);
    // The tables get a group ID of their own, apart from that of the marks.
    ++m_GroupID;
    tables->SetGroupID(m_GroupID);
    table->AddTailList(tables.get());
    tables->RemoveAll();
  }
  return outlines;
}
