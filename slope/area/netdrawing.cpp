// The rockfall-net development drawing: ropes, placed parts, leaders,
// dimensions and the wire-mesh corner hatches, composed from the net
// settings and centred on (0, 0) paper mm.
//
// Dimensions are our CSizeLine: its dimension line runs between the two
// points the kind gives (horizontal: at the first point's height + offset
// from x1 to x2; vertical: at the first point's x + offset from y1 to y2;
// aligned: both points moved by offset across the measured line), its feet
// are the two measured points, so the measured length is the length of
// that dimension line.  Direction type: horizontal or vertical for kinds 0
// and 1, aligned for kind 2.  A given text makes the text typed (manual)
// instead of automatic.  Marks, extension lengths and text sizes are the
// program's dimension defaults of the moment.
#include <cmath>
#include <cstdio>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "slope/area/com130setting.h"
#include "slope/area/netparts.h"

namespace {

constexpr double kPi = 3.141592654;

const char* RopeRole(int ropeKind) {
  switch (ropeKind) {
    case 0: return "#HUNG";
    case 1: case 2: return "#MAIN";
    default: return "#SUB";
  }
}

// The effective lengths of one composition (metres).
struct NetFrame {
  double oV, oH, oT, oM;  // overhangs as counted
  double width, height;
  int nV, nH, nA;
  double g;               // grip offset
  double P, T;            // post and turnbuckle heights
  double d;               // dimension shift (paper mm)
};

}  // namespace

CLine* CCom130Setting::CreateLine(const CString& name, double x1, double y1, double x2, double y2) const {
  auto* line = new CLine(CDPoint(M2mm(x1), M2mm(y1)), CDPoint(M2mm(x2), M2mm(y2)));
  line->SetEntName(name);
  line->SetProperty(PROP_SCALE, int(m_dScale));
  return line;
}

void CCom130Setting::AddLine(int ropeKind, double x1, double y1, double x2, double y2) {
  CLine* line = CreateLine(CString("ROPE#") + KikakuName(ropeKind) + RopeRole(ropeKind), x1, y1, x2, y2);
  line->SetProperty(PROP_LTYPE, LinetypeSel(ropeKind));
  m_pBlockList->AddTail(line);
}

void CCom130Setting::AddLine(const CString& name, double x1, double y1, double x2, double y2) {
  m_pBlockList->AddTail(CreateLine(name, x1, y1, x2, y2));
}

void CCom130Setting::AddPart(int kind, unsigned flags, CDPoint pos, double angle, double size) {
  const CBlock* src = GetPartsSource(kind);
  if (!src) return;
  if (size <= 0.0) size = SizeFactor(GetProfValue(4, m_nPattern, kind));
  CDPoint lo, hi;
  if (!netparts::Extent(*src, lo, hi)) lo = hi = CDPoint(0.0, 0.0);
  const CDPoint base = netparts::BasePoint(lo, hi, flags, false, CDPoint(0.0, 0.0));
  auto* copy = new CBlock(*src);
  netparts::Place(*copy, base, CDPoint(M2mm(pos.x), M2mm(pos.y)), angle / 180.0 * kPi, size);
  copy->SetProperty(PROP_LTYPE, LinetypeSel(1));
  m_pBlockList->AddTail(copy);
}

void CCom130Setting::AddPullout(double x, double y, double ox, double oy, double ex, double ey, const CString& text) {
  auto* p = new CPulloutLine();
  p->SetProperty(PROP_SCALE, int(m_dScale));
  p->SetPulloutStr(text);
  const CDPoint p1(M2mm(x) + ox, M2mm(y) + oy);
  const CDPoint p2(p1.x + ex, p1.y + ey);
  const double w = p->GetTextWidth();
  const CDPoint p3(p2.x + (ex < 0.0 ? -w : w), p2.y);
  CLine* line = p->GetLine();
  line->RemoveAll();
  line->AddPt(p1);
  line->AddPt(p2);
  line->AddPt(p3);
  p->SetPulloutTextPosAngle();
  m_pBlockList->AddTail(p);
}

void CCom130Setting::AddSize(double x1, double y1, double x2, double y2, double offset, int kind, const char* text) {
  const CDPoint p1(M2mm(x1), M2mm(y1)), p2(M2mm(x2), M2mm(y2));
  CDPoint a, b;
  int direct = CSizeObj::DIRECT_ALIGNED;
  if (kind == 0) {
    a = CDPoint(p1.x, p1.y + offset);
    b = CDPoint(p2.x, p1.y + offset);
    direct = CSizeObj::DIRECT_HORIZONTAL;
  } else if (kind == 1) {
    a = CDPoint(p1.x + offset, p1.y);
    b = CDPoint(p1.x + offset, p2.y);
    direct = CSizeObj::DIRECT_VERTICAL;
  } else {
    const double t = std::atan2(p2.y - p1.y, p2.x - p1.x) + 1.570796327;
    a = CDPoint(p1.x + offset * std::cos(t), p1.y + offset * std::sin(t));
    b = CDPoint(p2.x + offset * std::cos(t), p2.y + offset * std::sin(t));
  }
  auto* s = new CSizeLine(a, b);
  s->SetProperty(PROP_SCALE, int(m_dScale));
  s->SetDirectType(direct);
  s->SetFoot(0, p1);
  s->SetFoot(1, p2);
  if (text) {
    s->SetIsAuto(0);
    s->GetText()->SetString(text);
  }
  s->Recalc();
  m_pBlockList->AddTail(s);
}

void CCom130Setting::AddHatch() {
  // A net without width or height has no corners to fill.
  if (!(m_dWidth > 0.0) || !(m_dHeight > 0.0)) return;
  const double k = m_dHeight < 6.5 ? m_dHeight / 10.0 : 1.0;
  static constexpr double u[11] = {0.0, 5.5, 5.027, 4.276, 3.32, 2.432, 2.073, 1.366, 0.635, 0.0, 0.0};
  static constexpr double v[11] = {0.0, 0.0, -1.107, -2.012, -2.422, -3.395, -4.351, -5.538, -6.226, -6.5, 0.0};
  for (int corner = 0; corner < 2; ++corner) {
    CLine outline;
    for (int i = 0; i < 11; ++i) {
      const double x = corner == 0 ? u[i] * k : m_dWidth - u[i] * k;
      const double y = corner == 0 ? m_dHeight + v[i] * k : -v[i] * k;
      outline.AddPt(M2mm(x), M2mm(y));
    }
    auto hatch = std::make_unique<CHatch>();
    if (!hatch->Create(&outline, "_DIAMOND_CROSS", 45.0, 2.0, 0.0)) continue;
    hatch->SetEntName(CString("NET#") + KikakuName(5));
    hatch->SetProperty(PROP_LTYPE, LinetypeSel(5));
    hatch->SetProperty(PROP_SCALE, int(m_dScale));
    m_pBlockList->AddTail(hatch.release());
  }
}

namespace {

NetFrame Frame(const CCom130Setting& s) {
  NetFrame f{};
  f.oV = s.m_bVOverOn ? s.m_dVOver : 0.0;
  f.oH = s.m_bHOverOn ? s.m_dHOver : 0.0;
  f.oT = s.m_bTopOverOn ? s.m_dTopOver : 0.0;
  f.oM = f.oH > f.oT ? f.oH : f.oT;
  f.nV = s.m_nVCount;
  f.nH = s.m_nHCount;
  f.nA = s.IsPocketType() ? 0 : (f.nH > 1 ? f.nH - 1 : 0);
  f.width = s.m_dWidth;
  f.height = s.m_dHeight;
  f.g = 0.0015 * s.m_dScale;
  f.P = s.IsPartOn(7) ? s.GetPartWd(7, 1) * s.m_dScale / 1000.0 : 0.0;
  f.T = s.IsPartOn(8) ? s.GetPartWd(8, 1) * s.m_dScale / 1000.0 : 0.0;
  f.d = s.m_bTopOverOn ? -(f.oT - f.oH + f.T) * 1000.0 / s.m_dScale : 0.0;
  return f;
}

}  // namespace

std::size_t CCom130Setting::EstimateStrokeCount() const {
  // Strokes of one placed part of each kind (the block and its own strokes),
  // 0 without a source; `on` the same for a kind that is drawn.
  double part[kNetPartKinds], on[kNetPartKinds];
  for (int k = 0; k < kNetPartKinds; ++k) {
    const CBlock* b = GetPartsSource(k);
    part[k] = b ? 1.0 + (b->GetSourceList() ? b->GetSourceList()->GetCount() : 0) : 0.0;
    on[k] = IsPartOn(k) ? part[k] : 0.0;
  }
  const bool tb = IsPartOn(8), ends = IsPartOn(2), anchors = IsPartOn(5);
  const double nV = m_nVCount > 0 ? m_nVCount : 0;
  const double nH = m_nHCount > 0 ? m_nHCount : 0;
  const double nA = IsPocketType() || m_nHCount < 2 ? 0.0 : nH - 1;
  const double nVa = nV > 1 ? nV - 1 : 0.0;
  double n = 0.0;
  // Above the net: suspension ropes with their grips and leader, anchors,
  // posts and turnbuckles with one leader each.
  if (tb) n += nV * (1 + 2 * on[3]) + (nV > 0 ? 1 : 0);
  n += nV * (on[5] + on[7] + on[8]);
  if (nV > 0) n += double(anchors) + double(IsPartOn(7)) + double(tb);
  // Vertical main ropes: grips, end clips, clips at every crossing but the
  // ends taken by end clips or turnbuckles; leader and five dimensions at
  // the first, two leaders at the last.
  double mainCrossings = nH;
  if (ends && nH > 0) mainCrossings -= 1;
  if (tb && nH > 0 && !(ends && nH == 1)) mainCrossings -= 1;
  n += nV * (1 + 2 * on[3] + on[2] + (IsPartOn(0) ? (mainCrossings + nA) * part[0] : 0.0));
  if (nV > 0) n += 6 + double(IsPartOn(3)) + double(IsPartOn(0));
  // Vertical auxiliary ropes.
  const double subCrossings = ends ? (nH > 2 ? nH - 2 : 0) : nH;
  n += nVa * (1 + 2 * on[4] + 2 * on[2] + (IsPartOn(1) ? subCrossings * part[0] + nA * part[1] : 0.0));
  if (nVa > 0) n += 3;
  // Horizontal main ropes: a dimension beside every one but the top.
  n += nH * (1 + 2 * on[3] + 2 * on[5]) + (nH > 1 ? nH - 1 : 0) + (nH > 1 ? 1 : 0);
  if (nH > 0) n += 2 * on[8] + double(anchors);
  // Horizontal auxiliary ropes.
  n += nA * (1 + 2 * on[4]) + (nA > 0 ? 3 : 0);
  // Corner hatches and the leader of the mesh.
  const double width = m_nVCount < 2 ? 0.0 : (m_nVCount - 1) * m_dVSpan;
  const double height = m_nHCount < 2 ? 0.0 : (m_nHCount - 1) * m_dHSpan;
  n += 1 + (width > 0.0 && height > 0.0 ? 2 : 0);
  return n >= 1e18 ? std::size_t(1e18) : std::size_t(n);
}

double CCom130Setting::MeshCellCount() const {
  const double v = m_nVCount > 1 ? m_nVCount - 1 : 0, h = m_nHCount > 1 ? m_nHCount - 1 : 0;
  return v * h;
}

CString CCom130Setting::TallyBudgetMessage() const {
  const double cells = MeshCellCount();
  if (cells <= kMaxTallyCells) return CString();
  char buf[256];
  std::snprintf(buf, sizeof buf, "網目が多すぎるため数量表を作成できません。\n縦主ロープ %d 本、横主ロープ %d 本で網目 %.0f 個になります（上限 %.0f 個）。",
                m_nVCount, m_nHCount, cells, kMaxTallyCells);
  return CString(buf);
}

CMyObList* CCom130Setting::MakeBlockData() {
  // 1. Release the last composition (its strokes, unless a caller took them).
  if (m_pBlockList) m_pBlockList->DeleteAll();
  m_pBlockList.reset();
  m_strError.Empty();
  // A scale of 0 or below would divide by zero; a length that is no number
  // would give strokes no drawing can hold.
  bool finite = true;
  for (double v : {m_dScale, m_dVSpan, m_dHSpan, m_dVOver, m_dHOver, m_dTopOver}) finite = finite && std::isfinite(v);
  if (!finite || !(m_dScale > 0.0)) {
    m_strError = kBadValuesMessage;
    return nullptr;
  }
  // 2. The part source of the current pattern.
  if (!PreparePartsSource()) return nullptr;
  // Width and height first: the estimate and the hatches need them.
  RecalcArea();
  const std::size_t estimate = EstimateStrokeCount();
  if (estimate > kMaxComposedStrokes) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "図形が多すぎるため展開図を作成できません。\n縦主ロープ %d 本、横主ロープ %d 本で約 %zu 個の図形になります（上限 %zu 個）。",
                  m_nVCount, m_nHCount, estimate, kMaxComposedStrokes);
    m_strError = buf;
    return nullptr;
  }
  // 3. The new list.
  m_pBlockList = std::make_unique<CMyObList>();
  // 4.-8. Overhangs, extent, grip offset, post and turnbuckle heights.
  const NetFrame f = Frame(*this);
  const double width = f.width, height = f.height, vs = m_dVSpan, hs = m_dHSpan, g = f.g, P = f.P, T = f.T;
  const bool tb = IsPartOn(8), anchors = IsPartOn(5), posts = IsPartOn(7), grips = IsPartOn(3),
             subGrips = IsPartOn(4), ends = IsPartOn(2), clips = IsPartOn(0), subClips = IsPartOn(1);
  const int nV = f.nV, nH = f.nH, nA = f.nA;
  // 9. Above the net: suspension ropes, anchors, posts, turnbuckles.
  for (int i = 0; i < nV; ++i) {
    const double x = i * vs, J = height + P + T, L = J + f.oV;
    const bool last = i == nV - 1;
    if (tb) {
      AddLine(0, x, L, x, J);
      if (i == 0) AddPullout(0.0, (J + L) / 2.0, 0, 0, -10, 10, "吊りロープ");
      if (grips) {
        AddPart(3, BP_TOP | BP_HCENTER, CDPoint(x, L - g));
        AddPart(3, BP_BOTTOM | BP_HCENTER, CDPoint(x, J + g));
      }
    }
    if (anchors) {
      AddPart(5, BP_BOTTOM | BP_HCENTER, CDPoint(x, L));
      if (last) AddPullout(x, L, 2, 0, 10, -10, "アンカー");
    }
    if (posts) {
      AddPart(7, BP_BOTTOM | BP_HCENTER, CDPoint(x, height));
      if (last) AddPullout(x, height, 2, 4, 10, 10, "ポケット式支柱");
    }
    if (tb) {
      AddPart(8, BP_BOTTOM | BP_HCENTER, CDPoint(x, height + P));
      if (last) AddPullout(x, height, 2, 10, 10, 10, "ターンバックル");
    }
  }
  // 10. Vertical main ropes.
  for (int i = 0; i < nV; ++i) {
    const double x = i * vs, top = tb ? height : height + f.oV;
    const bool last = i == nV - 1;
    AddLine(1, x, top, x, 0.0);
    if (i == 0) {
      AddPullout(0.0, 1.25 * hs, 0, 0, -15, 10, "縦主ロープ");
      AddSize(-f.oM - T, height, -f.oH - T, 0.0, -40, 1);
      if (P + T != 0.0) {
        char text[64];
        std::snprintf(text, sizeof text, "%.1lfm", f.oV);
        AddSize(-f.oM - T, height, 0.0, height + f.oV + P + T, -40, 1, text);
      } else {
        AddSize(-f.oH - T, height, 0.0, height + f.oV + P + T, -40, 1);
      }
      AddSize(-f.oH, 0.0, 0.0, 0.0, -30, 0);
      AddSize(0.0, 0.0, width, 0.0, -30, 0);
      AddSize(width, 0.0, width + f.oH, 0.0, -30, 0);
    }
    if (grips) {
      AddPart(3, BP_BOTTOM | BP_HCENTER, CDPoint(x, g));
      AddPart(3, BP_TOP | BP_HCENTER, CDPoint(x, top - g));
      if (last) AddPullout(x, g, 2, 2, 10, 10, "ワイヤグリップ");
    }
    if (ends) AddPart(2, BP_VCENTER | BP_HCENTER, CDPoint(x, 0.0));
    if (clips) {
      for (int j = 0; j < nH; ++j) {
        if ((j == 0 && ends) || (j == nH - 1 && tb)) continue;
        AddPart(0, BP_VCENTER | BP_HCENTER, CDPoint(x, j * hs));
      }
      for (int j = 0; j < nA; ++j) AddPart(0, BP_VCENTER | BP_HCENTER, CDPoint(x, (j + 0.5) * hs));
      if (last) AddPullout(x, hs, 1, 1, 10, 10, "クロスクリップ");
    }
  }
  // 11. Vertical auxiliary ropes.
  for (int m = 0; m + 1 < nV; ++m) {
    const double x = (m + 0.5) * vs;
    AddLine(3, x, height, x, 0.0);
    if (m == 0) {
      AddPullout(x, 0.25 * hs, 0, 0, -25, 6, "縦補助ロープ");
      AddSize(0.0, 0.0, vs / 2.0, 0.0, -20, 0);
      AddSize(vs / 2.0, 0.0, vs, 0.0, -20, 0);
    }
    if (subGrips) {
      AddPart(4, BP_TOP | BP_HCENTER, CDPoint(x, height - g));
      AddPart(4, BP_BOTTOM | BP_HCENTER, CDPoint(x, g));
    }
    if (ends) {
      AddPart(2, BP_VCENTER | BP_HCENTER, CDPoint(x, 0.0));
      AddPart(2, BP_VCENTER | BP_HCENTER, CDPoint(x, height));
    }
    if (subClips) {
      for (int j = 0; j < nH; ++j) {
        if (ends && (j == 0 || j == nH - 1)) continue;
        AddPart(0, BP_VCENTER | BP_HCENTER, CDPoint(x, j * hs));
      }
      for (int j = 0; j < nA; ++j) AddPart(1, BP_VCENTER | BP_HCENTER, CDPoint(x, (j + 0.5) * hs));
    }
  }
  // 12. Horizontal main ropes.
  for (int j = 0; j < nH; ++j) {
    const double y = j * hs;
    const bool topRope = j == nH - 1;
    const double left = topRope ? -f.oM : -f.oH, right = topRope ? width + f.oM : width + f.oH;
    AddLine(2, left, y, right, y);
    if (j == 1) AddPullout(0.25 * vs, y, 0, 0, -20, 10, "横主ロープ");
    if (j == nH - 2) AddSize(-f.oH, y, -f.oM - T, y + hs, f.d - 30, 1);
    else if (j < nH - 1) AddSize(-f.oH, y, -f.oH, y + hs, f.d - 30, 1);
    if (topRope) {
      if (tb) {
        AddPart(8, BP_BOTTOM | BP_HCENTER, CDPoint(left, y), 90);
        AddPart(8, BP_BOTTOM | BP_HCENTER, CDPoint(right, y), 270);
      }
      if (anchors) {
        AddPart(5, BP_BOTTOM | BP_HCENTER, CDPoint(left - T, y), 90);
        AddPart(5, BP_BOTTOM | BP_HCENTER, CDPoint(right + T, y), 270);
        AddPullout(right + T, y, 4, 3, 10, 10, "アンカー");
      }
    } else if (anchors) {
      AddPart(5, BP_BOTTOM | BP_HCENTER, CDPoint(left, y), 90);
      AddPart(5, BP_BOTTOM | BP_HCENTER, CDPoint(right, y), 270);
    }
    if (grips) {
      AddPart(3, BP_TOP | BP_HCENTER, CDPoint(left + g, y), 90);
      AddPart(3, BP_BOTTOM | BP_HCENTER, CDPoint(right - g, y), 90);
    }
  }
  // 13. Horizontal auxiliary ropes.
  for (int j = 0; j < nA; ++j) {
    const double y = (j + 0.5) * hs;
    AddLine(4, 0.0, y, width, y);
    if (j == 0) {
      AddPullout(0.25 * vs, y, 0, 0, -20, 15, "横補助ロープ");
      AddSize(-f.oH, 0.0, 0.0, hs / 2.0, f.d - 20, 1);
      AddSize(-f.oH, hs, 0.0, hs / 2.0, f.d - 20, 1);
    }
    if (subGrips) {
      AddPart(4, BP_TOP | BP_HCENTER, CDPoint(g, y), 90);
      AddPart(4, BP_BOTTOM | BP_HCENTER, CDPoint(width - g, y), 90);
    }
  }
  // 14. Wire mesh.
  AddHatch();
  AddPullout(1.0, height - 3.0, 0, 0, -15, 5, "金網");
  // Everything on the active layer, as the parts are.
  m_pBlockList->ChangeProperty(PROP_LAYER, netparts::ActiveLayer());
  // 15. Centred on (0, 0).
  if (m_pBlockList->SetMinMax()) {
    const CVect box = m_pBlockList->GetMinMax();
    m_pBlockList->Offset(CDPoint((box.start.x + box.end.x) / 2.0, (box.start.y + box.end.y) / 2.0));
  }
  m_composedFrom = CompositionInputs();
  // 16.
  return m_pBlockList.get();
}

std::vector<double> CCom130Setting::CompositionInputs() const {
  std::vector<double> v = {double(m_nPattern), m_dVSpan,   m_dHSpan,   double(m_nVCount), double(m_nHCount),
                           double(m_bVOverOn), double(m_bHOverOn), double(m_bTopOverOn), m_dVOver, m_dHOver,
                           m_dTopOver,         m_dScale,   double(netparts::ActiveLayer())};
  for (int t = 0; t < 5; ++t)
    for (int c = 0; c < TableColumns(t); ++c) v.push_back(GetProfValue(t, m_nPattern, c));
  return v;
}

bool CCom130Setting::IsBlockDataCurrent() const { return m_pBlockList && m_composedFrom == CompositionInputs(); }
