#include "interfaces/vuxsub2/store/myoblist.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/dc.h"

IMPLEMENT_SERIAL(CMyObList, CStrokeList, 1)

int CMyObList::ViewRectCount = 200;
std::function<bool()> CMyObList::StopRequested;

void CMyObList::Notify(CStrokeListObserver::Change kind, size_t first, size_t count) {
  if (m_pObserver) m_pObserver->OnListChange(kind, first, count);
}

void CMyObList::NotifyChanged(CStrokeListObserver::Change kind) { Notify(kind, 0, size_t(GetCount())); }

int CMyObList::AddTail(CStroke* s) {
  if (!s) return -1;
  CStrokeList::AddTail(s);
  const size_t i = size_t(GetCount() - 1);
  Notify(CStrokeListObserver::ADDED, i, 1);
  return int(i);
}

void CMyObList::AddTailList(CStrokeList* other, int /*flag*/) {
  if (!other || other == this || other->IsEmpty()) return;
  const size_t first = size_t(GetCount());
  // Null entries are dropped on the way; `other` keeps its pointers.
  for (CStroke* s : other->Items())
    if (s) CStrokeList::AddTail(s);
  if (size_t(GetCount()) > first) Notify(CStrokeListObserver::ADDED, first, size_t(GetCount()) - first);
}

void CMyObList::DeleteAll() {
  if (IsEmpty()) return;
  CStrokeList::DeleteAll();
  Notify(CStrokeListObserver::REMOVED, 0, 0);
}

void CMyObList::RemoveAll() {
  if (IsEmpty()) return;
  CStrokeList::RemoveAll();
  Notify(CStrokeListObserver::REMOVED, 0, 0);
}

CStroke* CMyObList::RemoveAt(int i) {
  CStroke* s = CStrokeList::RemoveAt(i);
  if (s) Notify(CStrokeListObserver::REMOVED, size_t(i), 1);
  return s;
}

int CMyObList::Find(const CStroke* s) const {
  const auto& v = Items();
  auto it = std::find(v.begin(), v.end(), s);
  return it == v.end() ? -1 : int(it - v.begin());
}

void CMyObList::SetGroupID(int id) {
  for (CStroke* s : Items()) s->SetGroupID(id);
  if (!IsEmpty()) NotifyChanged(CStrokeListObserver::PROPERTY);
}

int CMyObList::SetAnotherGroupID(int maxID) {
  std::unordered_map<int, int> map;
  int next = maxID;
  for (CStroke* s : Items()) {
    const int id = s->GetGroupID();
    if (id == 0) continue;
    auto it = map.find(id);
    if (it == map.end()) {
      if (next >= 2147483647) continue;  // no room: the stroke keeps its id
      it = map.emplace(id, ++next).first;
    }
    s->SetGroupID(it->second);
  }
  if (!map.empty()) NotifyChanged(CStrokeListObserver::PROPERTY);
  return next;
}

void CMyObList::ChangeProperty(int kind, int value) {
  for (CStroke* s : Items()) s->SetProperty(kind, value);
  if (!IsEmpty()) NotifyChanged(CStrokeListObserver::PROPERTY);
}

void CMyObList::ChangeFillcolor(COLORREF color) {
  for (CStroke* s : Items()) s->SetFillColor(color);
  if (!IsEmpty()) NotifyChanged(CStrokeListObserver::PROPERTY);
}

void CMyObList::SetSnapAll(int level) {
  for (CStroke* s : Items()) s->SetSnap(level);
}

void CMyObList::Offset(const CDPoint& p, int bAll) {
  for (CStroke* s : Items()) s->Offset(p, bAll);
  if (!IsEmpty()) NotifyChanged(CStrokeListObserver::MOVED);
}

void CMyObList::Rot(const CDPoint& centre, double angle) {
  for (CStroke* s : Items()) s->Rot(centre, angle);
  if (!IsEmpty()) NotifyChanged(CStrokeListObserver::MOVED);
}

void CMyObList::Mirror(const CDPoint& a, const CDPoint& b) {
  for (CStroke* s : Items()) s->Mirror(a, b);
  if (!IsEmpty()) NotifyChanged(CStrokeListObserver::MOVED);
}

CMyObList* CMyObList::Copy(const CDPoint& p) const {
  auto* out = new CMyObList;
  for (const CStroke* s : Items())
    if (CStroke* c = s->Copy(p)) out->CStrokeList::AddTail(c);
  out->m_bStop = m_bStop;
  return out;
}

CMyObList* CMyObList::CopyMagnify(const CDPoint& factor, const CDPoint& centre, int bTextSize) const {
  auto* out = new CMyObList;
  for (const CStroke* s : Items())
    if (CStroke* c = s->CopyMagnify(factor, centre, bTextSize)) out->CStrokeList::AddTail(c);
  out->m_bStop = m_bStop;
  return out;
}

BOOL CMyObList::SetMinMax() {
  CVect box;
  box.SetEmptyBox();
  for (const CStroke* s : Items()) {
    CDPoint lo, hi;
    if (s->GetMinMax(lo, hi) && std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) &&
        std::isfinite(hi.y)) {
      box.AddToBox(lo);
      box.AddToBox(hi);
    }
  }
  m_extent = box;
  return box.IsEmptyBox() ? FALSE : TRUE;
}

CVect CMyObList::GetInvalidateArea(int marginMM, int /*reserved*/) {
  SetMinMax();
  CVect box = m_extent;
  if (!box.IsEmptyBox()) {
    box.start -= CDPoint(marginMM, marginMM);
    box.end += CDPoint(marginMM, marginMM);
  }
  return box;
}

CRect CMyObList::GetInvalidateArea(const CViewInfo* pView, int marginPx) {
  SetMinMax();
  if (!pView || m_extent.IsEmptyBox()) return CRect();
  const CPoint a = pView->PapToView(m_extent.start);
  const CPoint b = pView->PapToView(m_extent.end);
  CRect r(a.x, a.y, b.x, b.y);
  r.NormalizeRect();
  r.InflateRect(marginPx + 1, marginPx + 1);
  return r;
}

CDPArray* CMyObList::MakeCrossPointArray(const CStroke* other) const {
  auto* out = new CDPArray;
  if (!other) return out;
  for (const CStroke* s : Items()) {
    if (s == other) continue;
    CDPArray* a = s->MakeCrossPointArray(other);
    if (!a) continue;
    for (int i = 0; i < a->GetSize(); ++i) out->Add(*a->GetAt(i));
    delete a;
  }
  return out;
}

namespace {
bool Broken(const CStroke* s) {
  CDPoint lo, hi;
  if (!s->GetMinMax(lo, hi)) return true;
  if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y)) return true;
  const int n = s->GetDefPointCount();
  for (int i = 0; i < n; ++i) {
    const CDPoint* p = s->GetDefPoint(i);
    if (p && (!std::isfinite(p->x) || !std::isfinite(p->y))) return true;
  }
  return false;
}
}  // namespace

int CMyObList::CorrectStroke(const CVect* /*rect*/) {
  auto& v = Items();
  std::vector<CStroke*> keep;
  keep.reserve(v.size());
  std::vector<CStroke*> broken;
  for (CStroke* s : v) (Broken(s) ? broken : keep).push_back(s);
  if (broken.empty()) return 0;
  v.swap(keep);
  // The observer must learn of the removal before the strokes are freed.
  Notify(CStrokeListObserver::REMOVED, 0, broken.size());
  for (CStroke* s : broken) delete s;
  return int(broken.size());
}

int CMyObList::MakeListFromEntName(const CString& name, CMyObList* out) const {
  int found = 0;
  for (CStroke* s : Items()) {
    if (s->GetEntName() == name) {
      if (out) out->CStrokeList::AddTail(s);
      found = 1;
    }
  }
  return found;
}

void CMyObList::CountStrokeEachLayer(int counts[256]) const {
  std::fill(counts, counts + 256, 0);
  for (const CStroke* s : Items()) {
    const int l = s->GetProperty(PROP_LAYER);
    if (l >= 0 && l < 256) ++counts[l];
  }
}

std::vector<int> CMyObList::CountStrokeEachLayer() const {
  std::vector<int> c(256, 0);
  CountStrokeEachLayer(c.data());
  return c;
}

std::vector<std::vector<int>> CMyObList::CountStrokeEachLayerType() const {
  std::vector<std::vector<int>> c(256, std::vector<int>(12, 0));
  for (const CStroke* s : Items()) {
    const int l = s->GetProperty(PROP_LAYER);
    const int t = s->GetStrokeType();
    if (l >= 0 && l < 256 && t >= 0 && t < 12) ++c[size_t(l)][size_t(t)];
  }
  return c;
}

void CMyObList::ListupUsedFontName(std::vector<CString>& names) const {
  std::unordered_set<std::string> seen;
  for (const CString& n : names) seen.insert(n.str());
  for (const CStroke* s : Items()) {
    const auto* t = dynamic_cast<const CText*>(s);
    if (!t) continue;
    const CString name = t->GetFontName().IsEmpty() ? CText::GetCurFontname() : t->GetFontName();
    if (!name.IsEmpty() && seen.insert(name.str()).second) names.push_back(name);
  }
}

int CMyObList::Draw(CDC* pDC, CViewInfo* pView, const CDPoint& offset, int nMode, int bXor) {
  m_bStopped = 0;
  if (!pDC || !pView) return 0;
  const int oldRop = bXor ? pDC->SetROP2(R2_XORPEN) : 0;
  const bool shifted = offset.x != 0.0 || offset.y != 0.0;
  const int every = std::max(ViewRectCount, 1);
  int n = 0;
  for (CStroke* s : Items()) {
    if (m_bStop && StopRequested && ++n % every == 0 && StopRequested()) {
      m_bStopped = 1;
      break;
    }
    if (shifted) s->DrawOffset(pDC, pView, offset, 0, nMode);
    else s->Draw(pDC, pView, nMode);
  }
  if (bXor) pDC->SetROP2(oldRop);
  return m_bStopped;
}

void CMyObList::DrawOffset(CDC* pDC, CViewInfo* pView, const CDPoint& d, int bCaptured) {
  if (!pDC || !pView) return;
  for (CStroke* s : Items()) s->DrawOffset(pDC, pView, d, bCaptured, DRAW_TEMP);
}

CPen* CMyObList::SelectPen(CDC* pDC, int nMode) {
  if (!pDC || IsEmpty()) return nullptr;
  return GetHead()->SelectPen(pDC, nMode);
}
