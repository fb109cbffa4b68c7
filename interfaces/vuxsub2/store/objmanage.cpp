#include "interfaces/vuxsub2/store/objmanage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/parts.h"
#include "interfaces/vuxsub2/store/strokeindex.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/vuxsub2/strokes/strokealloc.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/dc.h"

IMPLEMENT_SERIAL(CObjManage, CObject, 1)

int CObjManage::nMaxUndoTimes = 10;
double CObjManage::printBai = 1.0;

// One recorded change.
//   ADD     strokes appended at the tail, in order (in the list while done)
//   ERASE   strokes taken out; positions = their indexes before the erase,
//           ascending (held by the record while done); index = the index
//           as it was, when the erase took every stroke (put back whole
//           when they come back)
//   MODIFY  strokes changed in place: strokes[k] is the other version of
//           lives[k] (out of the list in both states), lives[k] the one in
//           the list, positions[k] where it was when the change began
struct CObjManage::Op {
  enum Kind { ADD, ERASE, MODIFY, ACTION } kind = ADD;
  std::vector<CStroke*> strokes;
  std::vector<size_t> positions;
  std::vector<uint64_t> seqs;
  std::vector<CStroke*> lives;
  std::shared_ptr<CStrokeIndex::Whole> index;
  // ACTION: a change of the drawing outside the store.
  std::function<void()> undo, redo;
};

struct CObjManage::Step {
  std::vector<Op> ops;
  bool empty() const { return ops.empty(); }
};

namespace {
// Reading this many bytes of strokes, or copying this many strokes, takes
// them from blocks (strokealloc.h): fewer would not fill one.
constexpr size_t kBulkBytes = size_t(1) << 20;
constexpr size_t kBulkStrokes = 16384;

bool BoxFinite(const CDPoint& lo, const CDPoint& hi) {
  return std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y);
}
CVect EmptyBox() {
  CVect v;
  v.SetEmptyBox();
  return v;
}
// Grows a box by another (nothing for an empty one).
void JoinBox(CVect& into, const CVect& b) {
  if (b.start.x <= b.end.x && b.start.y <= b.end.y) {
    into.AddToBox(b.start);
    into.AddToBox(b.end);
  }
}
// Keeps the strokes of v for which keep(s) holds, in order, looked at in
// parts on several threads (the selection and the visible list of a
// million strokes).
template <class Keep>
void KeepInParts(std::vector<CStroke*>& v, Keep keep) {
  const size_t n = v.size(), parts = storeparts::PartsFor(n);
  if (parts <= 1) {
    v.erase(std::remove_if(v.begin(), v.end(), [&keep](CStroke* s) { return !keep(s); }), v.end());
    return;
  }
  std::vector<std::vector<CStroke*>> kept(parts);
  storeparts::InParts(n, parts, [&](size_t k, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
      if (keep(v[i])) kept[k].push_back(v[i]);
  });
  size_t w = 0;
  for (const auto& part : kept) w = size_t(std::copy(part.begin(), part.end(), v.begin() + long(w)) - v.begin());
  v.resize(w);
}

// The strokes of v whose row (their slot's box, rows[i] for v[i]) answers
// q and that keep(s) admits, in order, into out (its memory kept): one pass
// in parts on several threads marks them, a second one writes them out.
template <class Keep>
void RowsMeeting(const std::vector<CStroke*>& v, const CStrokeIndexBox* rows, const CIndexBox& q, Keep keep,
                 storeparts::PlainArray<uint8_t>& marks, std::vector<CStroke*>& out) {
  const size_t n = v.size(), parts = storeparts::PartsFor(n);
  marks.Resize(n);
  uint8_t* met = marks.data();
  std::vector<size_t> at(parts + 1, 0);
  storeparts::InParts(n, parts, [&](size_t k, size_t from, size_t to) {
    size_t c = 0;
    for (size_t i = from; i < to; ++i) {
      const bool m = CStrokeIndex::SlotAnswers(v[i], rows[i], q) && keep(v[i]);
      met[i] = m ? 1 : 0;
      c += m ? 1 : 0;
    }
    at[k + 1] = c;
  });
  for (size_t k = 0; k < parts; ++k) at[k + 1] += at[k];
  storeparts::ReserveLarge(out, at[parts]);
  out.resize(at[parts]);
  storeparts::InParts(n, parts, [&](size_t k, size_t from, size_t to) {
    size_t w = at[k];
    for (size_t i = from; i < to; ++i)
      if (met[i]) out[w++] = v[i];
  });
}

// A set of live strokes kept in the strokes' own scratch marks instead of a
// hash table (a move or an undo of everything names a million strokes):
// marked as they come in, unmarked when the set goes.  Sets of the store
// never overlap in time.
class MarkedSet {
 public:
  MarkedSet() = default;
  explicit MarkedSet(const std::vector<CStroke*>& strokes) {
    m_marked.reserve(strokes.size());
    for (const CStroke* s : strokes) Insert(s);
  }
  MarkedSet(const MarkedSet&) = delete;
  MarkedSet& operator=(const MarkedSet&) = delete;
  ~MarkedSet() {
    for (const CStroke* s : m_marked) s->SetStoreMark(false);
  }
  void Reserve(size_t n) { m_marked.reserve(n); }
  // False when the stroke was in the set already.
  bool Insert(const CStroke* s) {
    if (s->StoreMark()) return false;
    s->SetStoreMark(true);
    m_marked.push_back(s);
    return true;
  }
  static bool Has(const CStroke* s) { return s->StoreMark(); }
  bool Empty() const { return m_marked.empty(); }

 private:
  std::vector<const CStroke*> m_marked;
};
}  // namespace

CObjManage::CObjManage() : m_index(std::make_unique<CStrokeIndex>()) { m_list.SetObserver(this); }

CObjManage::~CObjManage() {
  ClearUndoList();
  m_rgn.CStrokeList::RemoveAll();
  m_list.SetObserver(nullptr);
  m_list.CStrokeList::DeleteAll();
}

void CObjManage::Tell(CStoreChange::Kind kind, bool modified, const CVect& area) {
  ++m_nChanges;
  if (!m_onChange) return;
  CStoreChange c;
  c.kind = kind;
  c.modified = modified;
  c.area = area;
  m_onChange(c);
}

void CObjManage::AddBox(CVect& box, const CStroke* s) {
  CDPoint lo, hi;
  if (s && s->GetMinMax(lo, hi) && BoxFinite(lo, hi)) {
    box.AddToBox(lo);
    box.AddToBox(hi);
  }
}

void CObjManage::AddBoxes(CVect& box, const std::vector<CStroke*>& strokes) const {
  const size_t n = strokes.size(), parts = storeparts::PartsFor(n);
  std::vector<CVect> boxes(parts, EmptyBox());
  storeparts::InParts(n, parts, [&](size_t k, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) AddSlotBox(boxes[k], strokes[i]);
  });
  for (const CVect& b : boxes) JoinBox(box, b);
}

void CObjManage::AddBoxesMaybeAll(CVect& box, const std::vector<CStroke*>& strokes) const {
  CIndexBox b;
  if (!m_bIndexDirty && !strokes.empty() && strokes.size() == m_index->Size() && strokes == m_list.Items() &&
      m_index->Bounds(b)) {
    box.AddToBox(CDPoint(b.x0, b.y0));
    box.AddToBox(CDPoint(b.x1, b.y1));
    return;
  }
  AddBoxes(box, strokes);
}

void CObjManage::AddSlotBox(CVect& box, const CStroke* s) const {
  if (!InStore(s)) {
    AddBox(box, s);
    return;
  }
  // An indexed stroke's box is at hand in its slot (its extent and
  // defining points, rounded outward): no geometry worked out again.
  const CStrokeIndexBox& b = s->IndexBox();
  if (!std::isfinite(b.x0) || !std::isfinite(b.y0) || !std::isfinite(b.x1) || !std::isfinite(b.y1)) {
    AddBox(box, s);
    return;
  }
  box.AddToBox(CDPoint(b.x0, b.y0));
  box.AddToBox(CDPoint(b.x1, b.y1));
}

// ---------------------------------------------------------------------------
// Index

bool CObjManage::InStore(const CStroke* s) const { return s && m_index->Contains(s); }

uint64_t CObjManage::SeqOf(const CStroke* s) const { return m_index->Seq(s); }

void CObjManage::IndexInsert(CStroke* s, uint64_t seq) { m_index->Insert(s, seq); }

void CObjManage::IndexRemove(CStroke* s) { m_index->Remove(s); }

bool CObjManage::IndexBulk(size_t n) const { return n > 4096 && n * 4 > m_index->Size(); }

void CObjManage::IndexRemoveMany(const std::vector<CStroke*>& strokes) {
  if (!IndexBulk(strokes.size())) {
    for (CStroke* s : strokes) IndexRemove(s);
    return;
  }
  // What stays keeps its keys; what left is not in the new index.
  RebuildIndex();
}

void CObjManage::IndexInsertMany(const std::vector<CStroke*>& strokes, const std::vector<uint64_t>& seqs) {
  if (!IndexBulk(strokes.size()) || m_bIndexDirty || m_index->Size() + strokes.size() != m_list.Items().size()) {
    for (size_t k = 0; k < strokes.size(); ++k) IndexInsert(strokes[k], seqs[k]);
    return;
  }
  // The strokes come back with their keys: their slots carry them into the
  // rebuild (no stroke of the list but these is outside the index).
  for (size_t k = 0; k < strokes.size(); ++k) strokes[k]->SetIndexSeq(seqs[k]);
  RebuildIndex(true);
}

void CObjManage::RebuildIndex(bool keysInSlots) {
  // Every pass over the list runs in parts on several threads: a rebuild
  // after a move or an undo of everything meets a million strokes.
  const std::vector<CStroke*>& v = m_list.Items();
  if (!keysInSlots && m_index->Size() == 0) {
    // Nothing indexed (strokes put into an emptied store): every stroke
    // takes the next key in list order, as below, without a pass for them.
    m_rows.Resize(v.size());
    RowsBuilt(m_index->BulkLoad(v, m_nextSeq, m_rows.data()));
    m_bIndexDirty = false;
    return;
  }
  const size_t n = v.size();
  const size_t parts = storeparts::PartsFor(n);
  // (Every key is written below: the memory of the last rebuild serves.)
  std::vector<uint64_t>& seqs = m_seqScratch;
  storeparts::ReserveLarge(seqs, n);
  seqs.resize(n);
  // Keys of the strokes the index holds (or whose slots carry them); 0 for
  // strokes new to it (appended at the tail), counted per part.
  std::vector<size_t> fresh(parts, 0);
  storeparts::InParts(n, parts, [&](size_t k, size_t from, size_t to) {
    size_t c = 0;
    for (size_t i = from; i < to; ++i) {
      const CStroke* s = v[i];
      const bool held = m_index->Contains(s);
      seqs[i] = held || keysInSlots ? s->IndexSeq() : 0;
      if (!held && !keysInSlots) ++c;
    }
    fresh[k] = c;
  });
  // The new ones get the next keys in list order.
  std::vector<uint64_t> firstKey(parts);
  uint64_t next = m_nextSeq;
  for (size_t k = 0; k < parts; ++k) {
    firstKey[k] = next;
    next += fresh[k];
  }
  std::vector<char> ordered(parts, 1);
  storeparts::InParts(n, parts, [&](size_t k, size_t from, size_t to) {
    uint64_t key = firstKey[k];
    if (fresh[k])
      for (size_t i = from; i < to; ++i)
        if (seqs[i] == 0 && !keysInSlots) seqs[i] = ++key;
    uint64_t last = 0;
    for (size_t i = from; i < to; ++i) {
      if (seqs[i] <= last) ordered[k] = 0;
      last = seqs[i];
    }
  });
  m_nextSeq = next;
  bool inOrder = std::all_of(ordered.begin(), ordered.end(), [](char o) { return o != 0; });
  // Across the parts' edges too (a key is never 0).
  for (size_t k = 1; k < parts && inOrder; ++k) {
    const size_t at = n * k / parts;
    if (at > 0 && at < n && seqs[at] <= seqs[at - 1]) inOrder = false;
  }
  if (n && seqs[0] == 0) inOrder = false;
  if (!inOrder) {
    // Order keys follow the list again.
    const uint64_t base = m_nextSeq;
    storeparts::InParts(n, parts, [&](size_t, size_t from, size_t to) {
      for (size_t i = from; i < to; ++i) seqs[i] = base + 1 + i;
    });
    m_nextSeq = base + n;
  }
  // (The keys now grow along the list, as the rows want them.)
  m_rows.Resize(n);
  RowsBuilt(m_index->BulkLoadKeyed(v, seqs, m_rows.data()));
  m_bIndexDirty = false;
}

bool CObjManage::ShowsMuch(const CIndexBox& q) const {
  CIndexBox all;
  if (!m_index->Bounds(all)) return false;
  const double area = (all.x1 - all.x0) * (all.y1 - all.y0);
  const double shown = std::max(0.0, std::min(q.x1, all.x1) - std::max(q.x0, all.x0)) *
                       std::max(0.0, std::min(q.y1, all.y1) - std::max(q.y0, all.y0));
  return area > 0 && shown * 8 > area;
}

void CObjManage::EnsureIndex() {
  if (m_bIndexDirty || m_index->Size() != size_t(m_list.GetCount())) RebuildIndex();
}

bool CObjManage::RowsHold() const {
  return !m_bIndexDirty && m_rowsGen == m_index->Generation() && m_rows.size() == m_list.Items().size();
}

bool CObjManage::RowsReady() {
  if (RowsHold()) return true;
  const uint64_t gen = m_index->Generation();
  if (m_bIndexDirty || m_rowsRefused == gen) return false;
  // One pass over the strokes (in parts on several threads), each part
  // making sure its strokes are indexed with growing keys.
  const std::vector<CStroke*>& v = m_list.Items();
  const size_t n = v.size(), parts = storeparts::PartsFor(n);
  m_rows.Resize(n);
  CStrokeIndexBox* rows = m_rows.data();
  struct Part {
    bool ok = true;
    uint64_t first = 0, last = 0;
  };
  std::vector<Part> got(parts);
  storeparts::InParts(n, parts, [&](size_t k, size_t from, size_t to) {
    Part& p = got[k];
    for (size_t i = from; i < to && p.ok; ++i) {
      const CStroke* s = v[i];
      if (!m_index->Contains(s)) {
        p.ok = false;
        break;
      }
      const uint64_t seq = s->IndexSeq();
      if (i == from) p.first = seq;
      else if (seq <= p.last) p.ok = false;
      p.last = seq;
      rows[i] = s->IndexBox();
    }
  });
  bool ok = true;
  for (size_t k = 0; k < parts; ++k) ok = ok && got[k].ok && (k == 0 || got[k].first > got[k - 1].last);
  if (!ok) {
    m_rowsRefused = gen;
    m_rowsGen = kNoRows;
    return false;
  }
  m_rowsGen = gen;
  return true;
}

void CObjManage::AppendRows(size_t had) {
  // The rows held for the list's first `had` strokes before the index took
  // the ones after them (and nothing else).
  const std::vector<CStroke*>& v = m_list.Items();
  const size_t n = v.size();
  if (n < had) {
    m_rowsGen = kNoRows;
    return;
  }
  m_rows.Resize(n);
  CStrokeIndexBox* rows = m_rows.data();
  uint64_t last = had ? v[had - 1]->IndexSeq() : 0;
  for (size_t i = had; i < n; ++i) {
    const CStroke* s = v[i];
    if (!m_index->Contains(s) || s->IndexSeq() <= last) {
      m_rowsGen = kNoRows;
      return;
    }
    last = s->IndexSeq();
    rows[i] = s->IndexBox();
  }
  m_rowsGen = m_index->Generation();
}

std::vector<CStroke*> CObjManage::QueryBox(const CVect& box) {
  EnsureIndex();
  CIndexBox q{std::min(box.start.x, box.end.x), std::min(box.start.y, box.end.y), std::max(box.start.x, box.end.x),
              std::max(box.start.y, box.end.y)};
  std::vector<CStroke*> out;
  // A box holding much of the drawing (a view zoomed in a little from fit
  // or panned off it, a window round everything) meets most strokes:
  // walking the store in its order and testing each stroke's box costs less
  // than the tree's answer sorted back into store order.  The answer is the
  // same.
  if (ShowsMuch(q)) {
    if (RowsReady()) {
      // The rows give each stroke's slot box in list order, which is the
      // order of the keys: the pass reads them instead of the strokes.
      RowsMeeting(m_list.Items(), m_rows.data(), q, [](const CStroke*) { return true; }, m_rowMarks, out);
      return out;
    }
    // In parts on several threads, each keeping what it meets in order
    // with the first and last key it saw.
    const std::vector<CStroke*>& v = m_list.Items();
    const size_t n = v.size(), parts = storeparts::PartsFor(n);
    struct Part {
      std::vector<CStroke*> met;
      uint64_t first = 0, last = 0;
      bool ordered = true;
    };
    std::vector<Part> got(parts);
    storeparts::InParts(n, parts, [&](size_t k, size_t from, size_t to) {
      Part& p = got[k];
      p.met.reserve(to - from);
      for (size_t i = from; i < to; ++i) {
        CStroke* s = v[i];
        if (!m_index->Answers(s, q)) continue;
        const uint64_t seq = s->IndexSeq();
        if (p.met.empty()) p.first = seq;
        else p.ordered = p.ordered && seq > p.last;
        p.last = seq;
        p.met.push_back(s);
      }
    });
    bool ordered = true;
    uint64_t last = 0;
    size_t total = 0;
    for (const Part& p : got) {
      if (p.met.empty()) continue;
      ordered = ordered && p.ordered && p.first > last;
      last = p.last;
      total += p.met.size();
    }
    if (ordered) {
      if (parts == 1) return std::move(got[0].met);
      out.reserve(total);
      for (const Part& p : got) out.insert(out.end(), p.met.begin(), p.met.end());
      return out;
    }
    // The store's order left the keys': the index decides.
  }
  std::vector<CStrokeIndex::Item> found;
  m_index->Query(q, found);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.seq < b.seq; });
  out.reserve(found.size());
  for (const auto& it : found) out.push_back(it.stroke);
  return out;
}

// ---------------------------------------------------------------------------
// List changes

void CObjManage::OnListChange(Change kind, size_t first, size_t count) {
  if (m_bReplaying) return;
  switch (kind) {
    case ADDED: {
      auto& v = m_list.Items();
      // Large batches (a loaded or imported drawing) rebuild the index in one
      // packed pass; small ones go in one by one.
      const bool bulk = IndexBulk(count);
      // Rows that held before the batch came are kept for a batch taken one
      // stroke after the other.
      const bool rowsHeld = !bulk && !m_bIndexDirty && m_rowsGen == m_index->Generation() && m_rows.size() == first;
      // A stroke already in the store (or twice in the batch) is not taken
      // again.
      std::vector<CStroke*> added;
      storeparts::ReserveLarge(added, count);
      const size_t end = std::min(v.size(), first + count);
      bool sorted = false;
      if (bulk) {
        // Looked at in parts on several threads: each stroke not in the
        // store yet is claimed by a stamp of this batch in its index slot (a
        // stroke named twice meets the stamp; the batch is then sorted out
        // one stroke after the other below).
        const size_t m = end - first, parts = storeparts::PartsFor(m);
        const uint32_t claim = CStrokeIndex::FreshStamp();
        std::vector<char> taken(m, 0);
        std::vector<size_t> kept(parts, 0);
        std::atomic<bool> twice{false};
        storeparts::InParts(m, parts, [&](size_t k, size_t from, size_t to) {
          size_t c = 0;
          for (size_t i = from; i < to; ++i) {
            CStroke* s = v[first + i];
            if (!s) continue;
            std::atomic_ref<uint32_t> slot(s->IndexStampSlot());
            if (m_index->HoldsStamp(slot.load(std::memory_order_relaxed))) continue;
            if (slot.exchange(claim) == claim) twice = true;
            taken[i] = 1;
            ++c;
          }
          kept[k] = c;
        });
        if (!twice) {
          sorted = true;
          size_t all = 0;
          for (size_t c : kept) all += c;
          if (all == m) {
            added.assign(v.begin() + long(first), v.begin() + long(end));
          } else {
            size_t w = first;
            for (size_t i = 0; i < m; ++i)
              if (taken[i]) {
                added.push_back(v[first + i]);
                v[w++] = v[first + i];
              }
            for (size_t i = end; i < v.size(); ++i) v[w++] = v[i];
            v.resize(w);
          }
        }
      }
      if (!sorted) {
        // One stroke after the other; a bulk batch marks its strokes
        // meanwhile (unmarked from `added`, which names each marked one once).
        size_t w = first;
        for (size_t i = first; i < end; ++i) {
          CStroke* s = v[i];
          if (!s || m_index->Contains(s)) continue;
          if (bulk) {
            if (s->StoreMark()) continue;
            s->SetStoreMark(true);
          } else {
            IndexInsert(s, ++m_nextSeq);
          }
          added.push_back(s);
          v[w++] = s;
        }
        for (size_t i = end; i < v.size(); ++i) v[w++] = v[i];
        v.resize(w);
        if (bulk)
          for (CStroke* s : added) s->SetStoreMark(false);
      }
      if (rowsHeld) AppendRows(first);
      if (bulk && !added.empty()) RebuildIndex();
      if (added.empty()) return;
      Step& st = OpenStep();
      if (st.ops.empty() || st.ops.back().kind != Op::ADD) {
        Op op;
        op.kind = Op::ADD;
        st.ops.push_back(std::move(op));
      }
      Op& op = st.ops.back();
      const size_t had = op.strokes.size(), n = added.size(), parts = storeparts::PartsFor(n);
      // (A step's first addition hands its list to the record.)
      if (had == 0) {
        op.strokes.swap(added);
      } else {
        storeparts::ReserveLarge(op.strokes, had + n);
        op.strokes.insert(op.strokes.end(), added.begin(), added.end());
      }
      storeparts::ReserveLarge(op.seqs, had + n);
      op.seqs.resize(had + n);
      // Each part: the keys, the box (from the slots, just filled), the
      // largest group id, the strokes that come selected and those that
      // join the visible list, in order.
      struct Part {
        CVect area = EmptyBox();
        int maxGroup = 0;
        std::vector<CStroke*> selected, shown, unselected;
      };
      std::vector<Part> got(parts);
      const CIndexBox rgnBox{m_rgnRect.start.x, m_rgnRect.start.y, m_rgnRect.end.x, m_rgnRect.end.y};
      storeparts::InParts(n, parts, [&](size_t k, size_t from, size_t to) {
        Part& p = got[k];
        storeparts::ReserveLarge(p.shown, to - from);
        storeparts::ReserveLarge(p.selected, to - from);
        for (size_t i = from; i < to; ++i) {
          CStroke* s = op.strokes[had + i];
          op.seqs[had + i] = SeqOf(s);
          AddSlotBox(p.area, s);
          p.maxGroup = std::max(p.maxGroup, s->GetGroupID());
          (s->GetSnap() > 0 ? p.selected : p.unselected).push_back(s);
          // New strokes join the visible list when they lie in its area.
          if (!LayerVisible(s->GetProperty(PROP_LAYER))) continue;
          if (!m_bRgnAll && !m_index->Answers(s, rgnBox)) continue;
          p.shown.push_back(s);
        }
      });
      CVect area = EmptyBox();
      size_t selected = 0, shown = 0;
      for (const Part& p : got) {
        selected += p.selected.size();
        shown += p.shown.size();
      }
      storeparts::ReserveLarge(m_selected, m_selected.size() + selected);
      storeparts::ReserveLarge(m_rgn.Items(), m_rgn.Items().size() + shown);
      for (Part& p : got) {
        JoinBox(area, p.area);
        if (!m_bGroupDirty) m_nMaxGroup = std::max(m_nMaxGroup, p.maxGroup);
        m_selected.insert(m_selected.end(), p.selected.begin(), p.selected.end());
        m_rgn.Items().insert(m_rgn.Items().end(), p.shown.begin(), p.shown.end());
      }
      // Callers may mark what they added after handing it over (those that
      // came selected are in the selection already).
      for (const Part& p : got) m_pending.insert(m_pending.end(), p.unselected.begin(), p.unselected.end());
      Tell(CStoreChange::ADD, true, area);
      return;
    }
    case MOVED:
      m_bIndexDirty = true;
      Tell(CStoreChange::MODIFY, true, EmptyBox());
      return;
    case PROPERTY:
      m_bGroupDirty = true;
      Tell(CStoreChange::MODIFY, true, EmptyBox());
      return;
    case REMOVED: {
      // The list took strokes out itself (and may have deleted them): the
      // index follows the list, and the record, which could name them, goes.
      RebuildIndex();
      std::unordered_set<const CStroke*> in(m_list.Items().begin(), m_list.Items().end());
      auto gone = [&in](CStroke* s) { return !in.count(s); };
      m_selected.erase(std::remove_if(m_selected.begin(), m_selected.end(), gone), m_selected.end());
      m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), gone), m_pending.end());
      auto& r = m_rgn.Items();
      r.erase(std::remove_if(r.begin(), r.end(), gone), r.end());
      ClearUndoList();
      m_bGroupDirty = true;
      Tell(CStoreChange::ERASE, true, EmptyBox());
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// Adding, erasing, changing

int CObjManage::AddTail(CStroke* s, int /*flag*/) {
  if (!s || InStore(s)) return -1;
  m_list.AddTail(s);
  return InStore(s) ? m_list.GetCount() - 1 : -1;
}

void CObjManage::AddTailList(CStrokeList* list, int /*flag*/) {
  if (!list || list == &m_list || list->IsEmpty()) return;
  // The caller's list keeps naming the strokes (it draws them, then deletes
  // the list object); the store owns them from now on.
  const size_t first = size_t(m_list.GetCount());
  auto& v = m_list.Items();
  storeparts::ReserveLarge(v, first + list->Items().size());
  for (CStroke* s : list->Items())
    if (s) v.push_back(s);
  const size_t n = v.size() - first;
  if (n) OnListChange(ADDED, first, n);
}

void CObjManage::TakeLoadedStrokes(std::vector<CStroke*> strokes) {
  strokes.erase(std::remove(strokes.begin(), strokes.end(), nullptr), strokes.end());
  if (strokes.empty()) return;
  if (!m_list.Items().empty() || HasOpenStep() || !m_undo.empty() || !m_redo.empty()) {
    CMyObList list;
    list.Items().swap(strokes);
    AddTailList(&list);
    list.RemoveAll();
    return;
  }
  m_list.Items().swap(strokes);
  IndexLoadedList();
  if (m_index->Size() != m_list.Items().size()) {
    // A stroke named twice: the list keeps its first place, as the index does.
    MarkedSet seen;
    seen.Reserve(m_list.Items().size());
    auto& v = m_list.Items();
    v.erase(std::remove_if(v.begin(), v.end(), [&seen](const CStroke* s) { return !seen.Insert(s); }), v.end());
  }
  Tell(CStoreChange::LOAD, true, EmptyBox());
}

void CObjManage::IndexLoadedList() {
  m_rows.Resize(m_list.Items().size());
  RowsBuilt(m_index->BulkLoad(m_list.Items(), m_nextSeq, m_rows.data()));
  m_bIndexDirty = false;
  m_bSelDirty = true;
  m_bGroupDirty = true;
  m_rgn.CStrokeList::RemoveAll();
  m_bRgnAll = true;
}

int CObjManage::EraseStrokes(const std::vector<CStroke*>& strokes) {
  CVect area;
  const int n = EraseStrokes(strokes, area);
  if (n) Tell(CStoreChange::ERASE, true, area);
  return n;
}

int CObjManage::EraseStrokes(const std::vector<CStroke*>& strokes, CVect& area) {
  area = EmptyBox();
  // The strokes to erase carry the store's mark meanwhile (each once); the
  // marks go again at the end, the input's strokes unmarked in one pass
  // (no list of them is kept: a move of everything erases a million).
  struct Unmark {
    const std::vector<CStroke*>& strokes;
    ~Unmark() {
      for (const CStroke* s : strokes)
        if (s) s->SetStoreMark(false);
    }
  } unmark{strokes};
  size_t wanted = 0;
  for (CStroke* s : strokes)
    if (InStore(s) && !s->StoreMark()) {
      s->SetStoreMark(true);
      ++wanted;
    }
  if (!wanted) return 0;
  auto& v = m_list.Items();
  Op op;
  op.kind = Op::ERASE;
  const size_t n = v.size(), parts = storeparts::PartsFor(n);
  bool everything = false;
  // Rows that hold keep holding for what stays when the strokes leave the
  // index one by one (a rebuild makes them anew).
  bool rowsKept = RowsHold() && !IndexBulk(wanted);
  if (wanted == n) {
    // Every stroke of the list, it seems: the record takes the list as it
    // is, the keys read in parts on several threads, which also make sure.
    storeparts::ReserveLarge(op.seqs, n);
    op.seqs.resize(n);
    std::vector<char> all(parts, 1);
    storeparts::InParts(n, parts, [&](size_t k, size_t from, size_t to) {
      for (size_t i = from; i < to; ++i) {
        const CStroke* s = v[i];
        if (!MarkedSet::Has(s)) all[k] = 0;
        op.seqs[i] = SeqOf(s);
      }
    });
    everything = std::all_of(all.begin(), all.end(), [](char a) { return a != 0; });
    if (!everything) op.seqs.clear();
  }
  if (everything) {
    storeparts::ReserveLarge(op.positions, n);
    op.positions.resize(n);
    storeparts::InParts(n, parts, [&](size_t, size_t from, size_t to) {
      for (size_t i = from; i < to; ++i) op.positions[i] = i;
    });
    AddBoxesMaybeAll(area, v);
    op.strokes.swap(v);
    v.clear();
  } else {
    // The places of the marked strokes, found in parts (the marks are only
    // read there), then the record and what stays in one pass each.
    std::vector<std::vector<size_t>> found(parts);
    storeparts::InParts(n, parts, [&](size_t k, size_t from, size_t to) {
      found[k].reserve(to - from);
      for (size_t i = from; i < to; ++i)
        if (MarkedSet::Has(v[i])) found[k].push_back(i);
    });
    storeparts::ReserveLarge(op.positions, wanted);
    for (const auto& f : found) op.positions.insert(op.positions.end(), f.begin(), f.end());
    found = {};
    storeparts::ReserveLarge(op.strokes, op.positions.size());
    storeparts::ReserveLarge(op.seqs, op.positions.size());
    op.strokes.resize(op.positions.size());
    op.seqs.resize(op.positions.size());
    storeparts::InParts(op.positions.size(), storeparts::PartsFor(op.positions.size()),
                        [&](size_t, size_t from, size_t to) {
                          for (size_t j = from; j < to; ++j) {
                            op.strokes[j] = v[op.positions[j]];
                            op.seqs[j] = SeqOf(op.strokes[j]);
                          }
                        });
    AddBoxes(area, op.strokes);
    std::vector<CStroke*> keep;
    storeparts::ReserveLarge(keep, v.size() - op.positions.size());
    CStrokeIndexBox* rows = m_rows.data();
    for (size_t i = 0, j = 0; i < n; ++i) {
      if (j < op.positions.size() && op.positions[j] == i) {
        ++j;
      } else {
        if (rowsKept) rows[keep.size()] = rows[i];
        keep.push_back(v[i]);
      }
    }
    v.swap(keep);
    if (rowsKept) m_rows.Resize(v.size());
  }
  if (everything) TakeWholeIndex(op);
  rowsKept = rowsKept && !everything && !IndexBulk(op.strokes.size());
  if (!op.index) IndexRemoveMany(op.strokes);
  if (rowsKept) m_rowsGen = m_index->Generation();
  DropMarkedFromSelectionAndRgn();
  const int erased = int(op.strokes.size());
  OpenStep().ops.push_back(std::move(op));
  return erased;
}

int CObjManage::EraseSnapedStroke(int bInvalidate, int /*bCut*/, int /*bKeep*/) {
  RefreshSelection();
  // The selection goes as a whole (every selected stroke is the store's):
  // its list is handed over, not copied, and comes back empty.
  std::vector<CStroke*> sel;
  sel.swap(m_selected);
  m_nSnapLev = 0;
  if (sel.empty()) return 0;
  // One notice with or without the area, as asked.
  CVect area;
  const int n = EraseStrokes(sel, area);
  sel.clear();
  if (m_selected.empty()) m_selected.swap(sel);
  if (n) Tell(CStoreChange::ERASE, true, bInvalidate ? area : EmptyBox());
  return n;
}

void CObjManage::BeginChange(CStroke* s) { BeginChanges({s}); }

void CObjManage::EndChange(CStroke* s) { EndChanges({s}); }

void CObjManage::BeginChanges(const std::vector<CStroke*>& strokes) {
  // The strokes not recorded yet in the open step, each once.
  std::vector<CStroke*> fresh;
  {
    MarkedSet known;
    if (m_open)
      for (const Op& op : m_open->ops)
        if (op.kind == Op::MODIFY)
          for (const CStroke* s : op.lives) known.Insert(s);
    for (CStroke* s : strokes)
      if (InStore(s) && known.Insert(s)) fresh.push_back(s);
  }
  if (fresh.empty()) return;
  // Their places and copies, in one pass over the list.
  Op op;
  op.kind = Op::MODIFY;
  op.strokes.reserve(fresh.size());
  op.positions.reserve(fresh.size());
  op.seqs.reserve(fresh.size());
  op.lives.reserve(fresh.size());
  {
    MarkedSet want(fresh);
    const auto& v = m_list.Items();
    for (size_t i = 0; i < v.size(); ++i) {
      CStroke* s = v[i];
      if (!MarkedSet::Has(s)) continue;
      CStroke* before = s->Clone();
      before->SetSnap(s->GetSnap());
      op.strokes.push_back(before);
      op.positions.push_back(i);
      op.seqs.push_back(SeqOf(s));
      op.lives.push_back(s);
    }
  }
  OpenStep().ops.push_back(std::move(op));
}

void CObjManage::EndChanges(const std::vector<CStroke*>& strokes) {
  std::vector<CStroke*> changed;
  CVect area = EmptyBox();
  {
    MarkedSet in;
    in.Reserve(strokes.size());
    for (CStroke* s : strokes)
      if (InStore(s) && in.Insert(s)) changed.push_back(s);
    if (changed.empty()) return;
    // Old and new boxes are repainted: the old ones from the recorded versions.
    if (m_open)
      for (const Op& op : m_open->ops)
        if (op.kind == Op::MODIFY)
          for (size_t k = 0; k < op.lives.size(); ++k)
            if (MarkedSet::Has(op.lives[k])) AddBox(area, op.strokes[k]);
  }
  // The index once for the whole change: a rebuild keeps every order key.
  if (IndexBulk(changed.size())) {
    RebuildIndex();
  } else {
    const bool rowsHeld = RowsHold();
    for (CStroke* s : changed) {
      const uint64_t seq = SeqOf(s);
      IndexRemove(s);
      IndexInsert(s, seq);
    }
    // Each keeps its key and place: its row takes its new box, found at
    // the place its record gives (else the rows are read again later).
    if (rowsHeld) {
      std::unordered_map<const CStroke*, size_t> where;
      if (m_open)
        for (const Op& op : m_open->ops)
          if (op.kind == Op::MODIFY)
            for (size_t k = 0; k < op.lives.size(); ++k) where.emplace(op.lives[k], op.positions[k]);
      const auto& v = m_list.Items();
      bool all = true;
      for (const CStroke* s : changed) {
        const auto it = where.find(s);
        if (it == where.end() || it->second >= v.size() || v[it->second] != s) {
          all = false;
          break;
        }
        m_rows.data()[it->second] = s->IndexBox();
      }
      if (all) m_rowsGen = m_index->Generation();
    }
  }
  AddBoxes(area, changed);
  m_bGroupDirty = true;
  Tell(CStoreChange::MODIFY, true, area);
}

BOOL CObjManage::ReplaceStroke(CStroke* oldStroke, CStroke* newStroke) {
  if (!InStore(oldStroke) || !newStroke || InStore(newStroke)) return FALSE;
  EraseStrokes({oldStroke});
  AddTail(newStroke, 0);
  return TRUE;
}

void CObjManage::RemoveAllStrokes() {
  ClearUndoList();
  m_rgn.CStrokeList::RemoveAll();
  m_selected.clear();
  m_pending.clear();
  m_bSelDirty = false;
  m_nSnapLev = 0;
  m_list.SetObserver(nullptr);
  m_list.CStrokeList::DeleteAll();
  m_list.SetObserver(this);
  m_index->Clear();
  m_bIndexDirty = false;
  m_nMaxGroup = 0;
  m_bGroupDirty = false;
  Tell(CStoreChange::CLEAR, true, EmptyBox());
}

// ---------------------------------------------------------------------------
// Layers

bool CObjManage::LayerVisible(int layer) const { return !m_pLayers || m_pLayers->IsVisible(layer); }

bool CObjManage::LayerEnabled(int layer) const { return !m_pLayers || m_pLayers->IsEnable(layer); }

BOOL IsAbleSnap(const CStroke* s) {
  switch (s->GetStrokeType()) {
    case STROKE_LINE: return CLine::bAbleSnap;
    case STROKE_ARC: return CArc::bAbleSnap;
    case STROKE_ELLIPSE: return CEllipse::bAbleSnap;
    case STROKE_SPLINE: return CSpline::bAbleSnap;
    case STROKE_TEXT: return CText::bAbleSnap;
    case STROKE_PULLOUT: return CPulloutLine::bAbleSnap;
    case STROKE_SIZE: return CSizeObj::bAbleSnap;
    case STROKE_HATCH: return CHatch::bAbleSnap;
    case STROKE_POINTMARK: return CPointMark::bAbleSnap;
    default: return CStroke::bAbleSnap;  // parts, pictures
  }
}

bool CObjManage::Pickable(const CStroke* s, int mode) const {
  if (!IsAbleSnap(s)) return false;
  const int layer = s->GetProperty(PROP_LAYER);
  return mode == 0 ? LayerVisible(layer) : LayerEnabled(layer);
}

// ---------------------------------------------------------------------------
// Selection

void CObjManage::RefreshSelection() {
  if (m_bSelDirty) {
    m_selected.clear();
    const auto& v = m_list.Items();
    const size_t n = v.size(), parts = storeparts::PartsFor(n);
    std::vector<std::vector<CStroke*>> found(parts);
    storeparts::InParts(n, parts, [&](size_t k, size_t from, size_t to) {
      for (size_t i = from; i < to; ++i)
        if (v[i]->GetSnap() > 0) found[k].push_back(v[i]);
    });
    for (const auto& f : found) m_selected.insert(m_selected.end(), f.begin(), f.end());
    m_bSelDirty = false;
    m_pending.clear();
    return;
  }
  if (m_pending.empty()) return;
  MarkedSet have(m_selected);
  for (CStroke* s : m_pending)
    if (s->GetSnap() > 0 && InStore(s) && have.Insert(s)) m_selected.push_back(s);
  m_pending.clear();
}

void CObjManage::DropFromSelectionAndRgn(const std::vector<CStroke*>& removed) {
  if (removed.empty()) return;
  MarkedSet gone(removed);
  DropMarkedFromSelectionAndRgn();
}

void CObjManage::DropMarkedFromSelectionAndRgn() {
  auto stays = [](const CStroke* s) { return !MarkedSet::Has(s); };
  KeepInParts(m_selected, stays);
  KeepInParts(m_pending, stays);
  KeepInParts(m_rgn.Items(), stays);
}

int CObjManage::IsSnaped() {
  RefreshSelection();
  return m_selected.empty() ? 0 : 1;
}

void CObjManage::SetSnapLev(int level) {
  m_nSnapLev = level < 0 ? 0 : level;
  // Selectors mark strokes themselves before they store the level.
  m_bSelDirty = true;
}

std::vector<CStroke*> CObjManage::GetSnapedList() {
  RefreshSelection();
  // Each stroke's key read once, then sorted where they lie together.
  std::vector<std::pair<uint64_t, CStroke*>> keyed;
  keyed.reserve(m_selected.size());
  for (CStroke* s : m_selected) keyed.emplace_back(SeqOf(s), s);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<CStroke*> out;
  out.reserve(keyed.size());
  for (const auto& k : keyed) out.push_back(k.second);
  return out;
}

void CObjManage::SelectStroke(CStroke* s, int level, CDC* pDC, int bDraw) {
  if (bDraw && pDC && m_pView) s->Hilight(pDC, m_pView, level);
  else s->SetSnap(level);
  m_selected.push_back(s);
}

namespace {
void NormBox(const CVect& v, CDPoint& lo, CDPoint& hi) {
  lo = CDPoint(std::min(v.start.x, v.end.x), std::min(v.start.y, v.end.y));
  hi = CDPoint(std::max(v.start.x, v.end.x), std::max(v.start.y, v.end.y));
}
}  // namespace

// The strokes of `met` that `take` admits (and that are not selected yet)
// are selected at `level`.  They are looked at in parts on several threads
// (a window round everything meets a million), each part keeping what it
// takes in order; strokes to be drawn highlighted are marked afterwards on
// this thread.
template <class Take>
int CObjManage::SelectInParts(const std::vector<CStroke*>& met, int level, CDC* pDC, int bDraw, Take take) {
  const bool draw = bDraw && pDC && m_pView;
  const size_t parts = storeparts::PartsFor(met.size());
  std::vector<std::vector<CStroke*>> taken(parts);
  storeparts::InParts(met.size(), parts, [&](size_t k, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      CStroke* s = met[i];
      if (!Pickable(s, 1) || !take(s) || s->GetSnap() != 0) continue;
      if (!draw) s->SetSnap(level);
      taken[k].push_back(s);
    }
  });
  int n = 0;
  for (const auto& part : taken)
    for (CStroke* s : part) {
      if (draw) s->Hilight(pDC, m_pView, level);
      m_selected.push_back(s);
      ++n;
    }
  return n;
}

int CObjManage::SetSnapRect(CDC* pDC, int level, const CVect& window, int mode, int bDraw) {
  RefreshSelection();
  if (level < 1) level = 1;
  CDPoint lo, hi;
  NormBox(window, lo, hi);
  const int n = SelectInParts(QueryBox(CVect(lo, hi)), level, pDC, bDraw, [&](CStroke* s) {
    if (mode == 1) return bool(s->IsInRect(lo, hi));
    if (mode != 0) return s->IsInRect(lo, hi) || s->IsCrossRect(lo, hi);
    bool take = false;
    const int c = s->GetDefPointCount();
    for (int j = 0; j < c; ++j) {
      CDPoint* p = s->GetDefPoint(j);
      if (p && p->x >= lo.x && p->x <= hi.x && p->y >= lo.y && p->y <= hi.y) {
        p->flag = 1;
        take = true;
      }
    }
    return take;
  });
  if (n) Tell(CStoreChange::SELECTION, false, CVect(lo, hi));
  return n;
}

int CObjManage::SetSnapArrow(CDC* pDC, int level, const CVect& fence, int bDraw) {
  RefreshSelection();
  if (level < 1) level = 1;
  CDPoint lo, hi;
  NormBox(fence, lo, hi);
  CLine seg(fence.start, fence.end);
  int n = 0;
  for (CStroke* s : QueryBox(CVect(lo, hi))) {
    if (!Pickable(s, 1) || s->GetSnap() != 0) continue;
    CDPArray* a = s->MakeCrossPointArray(&seg);
    const bool cross = a && a->GetSize() > 0;
    delete a;
    if (cross) {
      SelectStroke(s, level, pDC, bDraw);
      ++n;
    }
  }
  if (n) Tell(CStoreChange::SELECTION, false, CVect(lo, hi));
  return n;
}

namespace {
bool InPolygon(const std::vector<CDPoint>& poly, const CDPoint& p) {
  bool in = false;
  const size_t n = poly.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const CDPoint& a = poly[i];
    const CDPoint& b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}
}  // namespace

int CObjManage::SetSnapPolygon(CDC* pDC, int level, const CLine* polygon, int mode, int bDraw) {
  if (!polygon) return 0;
  std::vector<CDPoint> poly = polygon->Points();
  if (poly.size() >= 2 && poly.front() == poly.back()) poly.pop_back();
  if (poly.size() < 3) return 0;
  RefreshSelection();
  if (level < 1) level = 1;
  CVect box;
  box.SetEmptyBox();
  for (const CDPoint& p : poly) box.AddToBox(p);
  CLine ring(poly);
  ring.Close();
  // As a window selection.
  const int n = SelectInParts(QueryBox(box), level, pDC, bDraw, [&](CStroke* s) {
    if (mode == 0) {
      bool take = false;
      const int c = s->GetDefPointCount();
      for (int j = 0; j < c; ++j) {
        CDPoint* p = s->GetDefPoint(j);
        if (p && InPolygon(poly, *p)) {
          p->flag = 1;
          take = true;
        }
      }
      return take;
    }
    std::vector<std::vector<CDPoint>> locus;
    s->GetLocus(locus);
    bool all = !locus.empty();
    for (const auto& part : locus)
      for (const CDPoint& p : part)
        if (!InPolygon(poly, p)) all = false;
    CDPArray* a = s->MakeCrossPointArray(&ring);
    const bool cross = a && a->GetSize() > 0;
    delete a;
    return (all && !cross) || (mode == 2 && (cross || all));
  });
  if (n) Tell(CStoreChange::SELECTION, false, box);
  return n;
}

int CObjManage::SetSnapFromName(const std::vector<CString>& names, int level) {
  RefreshSelection();
  if (level < 1) level = m_nSnapLev + 1;
  std::unordered_set<std::string> want;
  for (const CString& n : names)
    if (!n.IsEmpty()) want.insert(n.str());
  int n = 0;
  CVect area = EmptyBox();
  for (CStroke* s : m_list.Items()) {
    if (s->GetSnap() == 0 && want.count(s->GetEntName().str())) {
      SelectStroke(s, level, nullptr, 0);
      AddBox(area, s);
      ++n;
    }
  }
  if (n) {
    m_nSnapLev = std::max(m_nSnapLev, level);
    Tell(CStoreChange::SELECTION, false, area);
  }
  return n;
}

int CObjManage::SetSnapFromName(const CString& name, int level) {
  return SetSnapFromName(std::vector<CString>{name}, level);
}

void CObjManage::ResetSnapAll(int bRedraw) {
  RefreshSelection();
  CVect area = EmptyBox();
  AddBoxes(area, m_selected);
  storeparts::InParts(m_selected.size(), storeparts::PartsFor(m_selected.size()),
                      [this](size_t, size_t from, size_t to) {
                        for (size_t i = from; i < to; ++i) {
                          m_selected[i]->SetSnap(0);
                          m_selected[i]->ResetPointCapture();
                        }
                      });
  const bool any = !m_selected.empty();
  m_selected.clear();
  m_nSnapLev = 0;
  if (any && bRedraw) Tell(CStoreChange::SELECTION, false, area);
}

void CObjManage::ResetSnapOnece(int bRedraw) {
  RefreshSelection();
  if (m_nSnapLev <= 1) {
    ResetSnapAll(bRedraw);
    return;
  }
  CVect area = EmptyBox();
  std::vector<CStroke*> keep;
  for (CStroke* s : m_selected) {
    if (s->GetSnap() >= m_nSnapLev) {
      s->SetSnap(0);
      s->ResetPointCapture();
      AddBox(area, s);
    } else {
      keep.push_back(s);
    }
  }
  const bool any = keep.size() != m_selected.size();
  m_selected.swap(keep);
  --m_nSnapLev;
  if (any && bRedraw) Tell(CStoreChange::SELECTION, false, area);
}

int CObjManage::ResetSnapByType(int type, int /*a*/, int /*b*/) {
  RefreshSelection();
  CVect area = EmptyBox();
  std::vector<CStroke*> keep;
  for (CStroke* s : m_selected) {
    if (s->GetStrokeType() == type) {
      keep.push_back(s);
    } else {
      s->SetSnap(0);
      s->ResetPointCapture();
      AddBox(area, s);
    }
  }
  const bool any = keep.size() != m_selected.size();
  m_selected.swap(keep);
  if (m_selected.empty()) m_nSnapLev = 0;
  if (any) Tell(CStoreChange::SELECTION, false, area);
  return int(m_selected.size());
}

CMyObList* CObjManage::MakeGroupFromSnap(const CDPoint& offset, int bCapture) {
  auto* out = new CMyObList;
  const std::vector<CStroke*> selected = GetSnapedList();
  CStrokeBulkAlloc bulk(selected.size() >= kBulkStrokes);
  for (CStroke* s : selected) {
    CStroke* c = s->Copy(offset);
    if (!c) continue;
    if (!bCapture) c->ResetPointCapture();
    out->CStrokeList::AddTail(c);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Picking and snapping

CStroke* CObjManage::GetSnapedStroke(const CDPoint& p, CDPoint& near, double& dist, int mode, int /*flag*/,
                                     const int* filter) {
  EnsureIndex();
  CStroke* best = nullptr;
  uint64_t bestSeq = 0;
  double bestD = std::numeric_limits<double>::infinity();
  m_index->Nearest(p.x, p.y, [&](const CStrokeIndex::Item& it, double boxDist) {
    if (boxDist > bestD) return false;
    CStroke* s = it.stroke;
    if (!Pickable(s, mode)) return true;
    if (filter) {
      const int t = s->GetStrokeType();
      if (t < 0 || t > 8 || !filter[t]) return true;
    }
    CDPoint q = p;
    double d = 0.0;
    if (!s->GetOnlineNear(q, nullptr, &d)) return true;
    if (d < bestD || (d == bestD && it.seq < bestSeq)) {
      bestD = d;
      best = s;
      bestSeq = it.seq;
      near = q;
    }
    return true;
  });
  if (best) dist = bestD;
  return best;
}

std::vector<CObjManage::NearStroke> CObjManage::GetNearVisibleStrokes(const CDPoint& p, int count,
                                                                      const int* filter) {
  std::vector<NearStroke> best;
  std::vector<uint64_t> seqs;
  if (count <= 0) return best;
  EnsureIndex();
  auto worst = [&] { return int(best.size()) < count ? std::numeric_limits<double>::infinity() : best.back().dist; };
  m_index->Nearest(p.x, p.y, [&](const CStrokeIndex::Item& it, double boxDist) {
    if (boxDist > worst()) return false;
    CStroke* s = it.stroke;
    if (!Pickable(s, 1) || !LayerVisible(s->GetProperty(PROP_LAYER))) return true;
    if (filter) {
      const int t = s->GetStrokeType();
      if (t < 0 || t > 8 || !filter[t]) return true;
    }
    if (!m_bRgnAll && !(it.box.x1 >= m_rgnRect.start.x && it.box.x0 <= m_rgnRect.end.x &&
                        it.box.y1 >= m_rgnRect.start.y && it.box.y0 <= m_rgnRect.end.y))
      return true;
    CDPoint q = p;
    double d = 0.0;
    if (!s->GetOnlineNear(q, nullptr, &d)) return true;
    // Insert in (distance, store order).
    size_t at = best.size();
    while (at > 0 && (d < best[at - 1].dist || (d == best[at - 1].dist && it.seq < seqs[at - 1]))) --at;
    if (int(at) >= count) return true;
    best.insert(best.begin() + long(at), NearStroke{s, d, q});
    seqs.insert(seqs.begin() + long(at), it.seq);
    if (int(best.size()) > count) {
      best.pop_back();
      seqs.pop_back();
    }
    return true;
  });
  return best;
}

int CObjManage::GetOldPoint(CDPoint& q) {
  EnsureIndex();
  const CDPoint p = q;
  double bestD = std::numeric_limits<double>::infinity();
  uint64_t bestSeq = 0;
  bool found = false;
  CDPoint bestPt;
  m_index->Nearest(p.x, p.y, [&](const CStrokeIndex::Item& it, double boxDist) {
    if (boxDist > bestD) return false;
    const CStroke* s = it.stroke;
    if (!Pickable(s, 1)) return true;
    CDPoint r = p;
    const double d = s->GetOldPoint(r);
    if (d < 0.0) return true;
    if (d < bestD || (d == bestD && it.seq < bestSeq)) {
      bestD = d;
      bestSeq = it.seq;
      bestPt = r;
      found = true;
    }
    return true;
  });
  if (!found) return 0;
  q = CDPoint(bestPt.x, bestPt.y, q.flag);
  return 1;
}

int CObjManage::GetOnlinePoint(CDPoint& q, int kind) {
  CDPoint near;
  double d = 0.0;
  CStroke* s = GetSnapedStroke(q, near, d, 1, 1, nullptr);
  if (!s) return 0;
  const int flag = q.flag;
  auto put = [&q, flag](const CDPoint& r) { q = CDPoint(r.x, r.y, flag); };
  switch (kind) {
    case 0:
      put(near);
      return 1;
    case 1: {
      if (CVect* seg = s->SectionPicup(q)) {
        const CDPoint a = seg->start, b = seg->end;
        delete seg;
        put(std::hypot(a.x - q.x, a.y - q.y) <= std::hypot(b.x - q.x, b.y - q.y) ? a : b);
        return 1;
      }
      std::vector<std::vector<CDPoint>> locus;
      s->GetLocus(locus);
      bool have = false;
      CDPoint best;
      double bd = 0.0;
      for (const auto& part : locus) {
        if (part.empty()) continue;
        for (const CDPoint& e : {part.front(), part.back()}) {
          const double dd = std::hypot(e.x - q.x, e.y - q.y);
          if (!have || dd < bd) { have = true; bd = dd; best = e; }
        }
      }
      if (!have) return 0;
      put(best);
      return 1;
    }
    case 2: {
      if (CVect* seg = s->SectionPicup(q)) {
        put(seg->GetMidPoint());
        delete seg;
        return 1;
      }
      put(s->GetMidPoint());
      return 1;
    }
    case 3:
      if (const auto* a = dynamic_cast<const CArc*>(s)) { put(a->GetOri()); return 1; }
      if (const auto* e = dynamic_cast<const CEllipse*>(s)) { put(e->GetOri()); return 1; }
      return 0;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// Visible list and drawing

namespace {

// The strokes of `all` whose layer is visible, in their order, into `out`;
// a long list is looked at in parts on several threads.
template <class Visible>
void KeepVisible(const std::vector<CStroke*>& all, Visible visible, std::vector<CStroke*>& out) {
  // A stroke's layer is one of the table's (0 to MAX_LAYER): with every
  // layer shown, every stroke is, and no stroke need be looked at.
  bool every = true;
  for (int layer = 0; layer <= CStroke::MAX_LAYER && every; ++layer) every = visible(layer);
  if (every) {
    out.assign(all.begin(), all.end());
    return;
  }
  const size_t n = all.size(), parts = storeparts::PartsFor(n);
  out.clear();
  if (parts <= 1) {
    out.reserve(n);
    for (CStroke* s : all)
      if (visible(s->GetProperty(PROP_LAYER))) out.push_back(s);
    return;
  }
  std::vector<std::vector<CStroke*>> found(parts);
  storeparts::InParts(n, parts, [&](size_t k, size_t from, size_t to) {
    std::vector<CStroke*>& part = found[k];
    part.reserve(to - from);
    for (size_t i = from; i < to; ++i)
      if (visible(all[i]->GetProperty(PROP_LAYER))) part.push_back(all[i]);
  });
  size_t total = 0;
  for (const auto& part : found) total += part.size();
  out.reserve(total);
  for (const auto& part : found) out.insert(out.end(), part.begin(), part.end());
}

}  // namespace

int CObjManage::SetWndRgnList(const CVect* rect, CLayerActivation* layers, CViewInfo* view) {
  if (layers) m_pLayers = layers;
  if (view) m_pView = view;
  auto& r = m_rgn.Items();
  r.clear();
  auto visible = [this](int layer) { return LayerVisible(layer); };
  if (!rect) {
    m_bRgnAll = true;
    KeepVisible(m_list.Items(), visible, r);
    return 0;
  }
  m_bRgnAll = false;
  CDPoint lo, hi;
  NormBox(*rect, lo, hi);
  m_rgnRect = CVect(lo, hi);
  EnsureIndex();
  CIndexBox all;
  if (m_index->Bounds(all) && all.x0 >= lo.x && all.y0 >= lo.y && all.x1 <= hi.x && all.y1 <= hi.y) {
    // The rectangle holds the whole drawing (a view fitted to the sheet):
    // every stroke meets it, in store order, without asking the index.
    KeepVisible(m_list.Items(), visible, r);
    return 0;
  }
  // What meets the rectangle, kept as above (a view zoomed in a little
  // from fit meets most of the drawing: it is found from the rows, as
  // QueryBox finds it, straight into the list, the strokes' layers read
  // only when a layer is hidden).
  const CIndexBox q{lo.x, lo.y, hi.x, hi.y};
  if (ShowsMuch(q) && RowsReady()) {
    bool every = true;
    for (int layer = 0; layer <= CStroke::MAX_LAYER && every; ++layer) every = LayerVisible(layer);
    if (every)
      RowsMeeting(m_list.Items(), m_rows.data(), q, [](const CStroke*) { return true; }, m_rowMarks, r);
    else
      RowsMeeting(m_list.Items(), m_rows.data(), q,
                  [this](const CStroke* s) { return LayerVisible(s->GetProperty(PROP_LAYER)); }, m_rowMarks, r);
    return 0;
  }
  KeepVisible(QueryBox(m_rgnRect), visible, r);
  return 0;
}

int CObjManage::Draw(CDC* pDC, CViewInfo* pView, const CDPoint& offset) {
  if (!pDC || !pView) return 0;
  m_pView = pView;
  const int every = std::max(CMyObList::ViewRectCount, 1);
  int n = 0;
  // The pen selected before the first stroke comes back at the end.
  CPen* first = nullptr;
  bool drawn = false;
  int stopped = 0;
  for (CStroke* s : m_rgn.Items()) {
    if (m_rgn.CanStop() && CMyObList::StopRequested && ++n % every == 0 && CMyObList::StopRequested()) {
      stopped = 1;
      break;
    }
    CPen* old = DrawStrokeKeepingPen(pDC, pView, s, offset);
    if (!drawn) first = old;
    drawn = true;
  }
  if (first) pDC->SelectObject(first);
  return stopped;
}

void CObjManage::DrawStroke(CDC* pDC, CViewInfo* pView, CStroke* s, const CDPoint& offset) {
  if (CPen* old = DrawStrokeKeepingPen(pDC, pView, s, offset)) pDC->SelectObject(old);
}

CPen* CObjManage::DrawStrokeKeepingPen(CDC* pDC, CViewInfo* pView, CStroke* s, const CDPoint& offset) {
  const int mode = s->GetSnap() > 0 ? DRAW_HILIGHT : DRAW_NORMAL;
  // Strokes draw with the pen selected: each takes its own line type's.
  CPen* old = s->SelectPen(pDC, mode, pView);
  if (offset.x != 0.0 || offset.y != 0.0) s->DrawOffset(pDC, pView, offset, 0, mode);
  else s->Draw(pDC, pView, mode);
  return old;
}

// ---------------------------------------------------------------------------
// Groups

std::vector<CStroke*> CObjManage::GetGroupMembers(int id) {
  std::vector<CStroke*> out;
  if (id == 0) return out;
  for (CStroke* s : m_list.Items())
    if (s->GetGroupID() == id) out.push_back(s);
  return out;
}

int CObjManage::GetMaxGroupID() {
  if (m_bGroupDirty) {
    int m = 0;
    for (const CStroke* s : m_list.Items()) m = std::max(m, s->GetGroupID());
    auto scan = [&m](const Step* st) {
      if (!st) return;
      for (const Op& op : st->ops)
        for (const CStroke* s : op.strokes) m = std::max(m, s->GetGroupID());
    };
    scan(m_open.get());
    for (const auto& st : m_undo) scan(st.get());
    for (const auto& st : m_redo) scan(st.get());
    m_nMaxGroup = m;
    m_bGroupDirty = false;
  }
  return m_nMaxGroup;
}

int CObjManage::TidyGroupID() {
  std::unordered_map<int, int> map;
  std::unordered_set<const CStroke*> done;
  int next = 0;
  auto renumber = [&](CStroke* s) {
    if (!done.insert(s).second) return;  // a stroke named by several records
    const int id = s->GetGroupID();
    if (id == 0) return;
    auto it = map.find(id);
    if (it == map.end()) it = map.emplace(id, ++next).first;
    s->SetGroupID(it->second);
  };
  for (CStroke* s : m_list.Items()) renumber(s);
  // Strokes the record may bring back keep their grouping with the same ids.
  auto scan = [&](Step* st) {
    if (!st) return;
    for (Op& op : st->ops)
      for (CStroke* s : op.strokes)
        if (!InStore(s)) renumber(s);
  };
  scan(m_open.get());
  for (auto& st : m_undo) scan(st.get());
  for (auto& st : m_redo) scan(st.get());
  m_nMaxGroup = next;
  m_bGroupDirty = false;
  if (!map.empty()) Tell(CStoreChange::MODIFY, true, EmptyBox());
  return next;
}

// ---------------------------------------------------------------------------
// Undo record

CObjManage::Step& CObjManage::OpenStep() {
  // A change after an undo makes the undone steps unreachable.
  DropRedo();
  if (!m_open) m_open = std::make_unique<Step>();
  return *m_open;
}

bool CObjManage::HasOpenStep() const { return m_open && !m_open->empty(); }

void CObjManage::RecordAction(std::function<void()> undo, std::function<void()> redo) {
  Op op;
  op.kind = Op::ACTION;
  op.undo = std::move(undo);
  op.redo = std::move(redo);
  OpenStep().ops.push_back(std::move(op));
  Tell(CStoreChange::MODIFY, true, EmptyBox());
}

void CObjManage::TellModified() { Tell(CStoreChange::MODIFY, true, EmptyBox()); }

void CObjManage::FreeStep(Step& step, bool done) {
  std::unordered_set<CStroke*> del;
  for (Op& op : step.ops) {
    switch (op.kind) {
      case Op::ADD:
        if (!done)
          for (CStroke* s : op.strokes)
            if (!InStore(s)) del.insert(s);
        break;
      case Op::ERASE:
        if (done)
          for (CStroke* s : op.strokes)
            if (!InStore(s)) del.insert(s);
        break;
      case Op::MODIFY:
        for (CStroke* s : op.strokes)
          if (!InStore(s)) del.insert(s);
        break;
      case Op::ACTION: break;
    }
  }
  step.ops.clear();
  if (del.empty()) return;
  // A stroke that another record still names (an erased stroke handed to the
  // store again and erased once more) is freed by the last record only.
  // Records hold a stroke out of the list when they erased it (done), added
  // it (undone) or keep a version of a changed one.
  auto keep = [&del, &step](const Step* st, bool stDone) {
    if (!st || st == &step) return;
    for (const Op& op : st->ops) {
      const bool holds = op.kind == Op::MODIFY || (op.kind == Op::ERASE) == stDone;
      if (holds)
        for (CStroke* s : op.strokes) del.erase(s);
    }
  };
  keep(m_open.get(), true);
  for (const auto& st : m_undo) keep(st.get(), true);
  for (const auto& st : m_redo) keep(st.get(), false);
  for (CStroke* s : del) delete s;
}

void CObjManage::DropRedo() {
  while (!m_redo.empty()) {
    FreeStep(*m_redo.back(), false);
    m_redo.pop_back();
  }
}

void CObjManage::TrimUndo() {
  const size_t keep = size_t(std::max(nMaxUndoTimes, 0));
  if (m_undo.size() <= keep) return;
  const size_t drop = m_undo.size() - keep;
  for (size_t i = 0; i < drop; ++i) FreeStep(*m_undo[i], true);
  m_undo.erase(m_undo.begin(), m_undo.begin() + long(drop));
}

void CObjManage::CountOneUp() {
  if (HasOpenStep()) {
    m_undo.push_back(std::move(m_open));
    TrimUndo();
  }
  m_open.reset();
}

void CObjManage::DelUpperCount() { DropRedo(); }

void CObjManage::ResetDelCount(int /*n*/) { CountOneUp(); }

void CObjManage::ClearUndoList() {
  if (m_open) FreeStep(*m_open, true);
  m_open.reset();
  for (auto& st : m_undo) FreeStep(*st, true);
  m_undo.clear();
  DropRedo();
  m_nUndoCount = 0;
}

void CObjManage::SetMaxUndoTimes(int n) {
  nMaxUndoTimes = std::max(n, 0);
  TrimUndo();
}

int CObjManage::CanUndo() const { return (HasOpenStep() || !m_undo.empty()) ? 1 : 0; }

int CObjManage::CanRedo() const { return (!HasOpenStep() && !m_redo.empty()) ? 1 : 0; }

void CObjManage::RemoveTail(const std::vector<CStroke*>& strokes) {
  auto& v = m_list.Items();
  const size_t k = strokes.size();
  if (k == v.size() && std::equal(strokes.begin(), strokes.end(), v.begin())) {
    // Every stroke goes: nothing stays selected, pending or visible.
    v.clear();
    IndexRemoveMany(strokes);
    m_selected.clear();
    m_pending.clear();
    m_rgn.Items().clear();
    return;
  }
  // The strokes are live (in the list): their marks make the set.
  MarkedSet gone(strokes);
  bool atTail = v.size() >= k && std::equal(strokes.begin(), strokes.end(), v.end() - long(k));
  // Rows that hold keep holding for what stays before the tail when the
  // strokes leave the index one by one (a rebuild makes them anew).
  const bool rowsKept = atTail && RowsHold() && !IndexBulk(k);
  if (atTail) {
    v.resize(v.size() - k);
  } else {
    v.erase(std::remove_if(v.begin(), v.end(), [](CStroke* s) { return MarkedSet::Has(s); }), v.end());
  }
  IndexRemoveMany(strokes);
  if (rowsKept) {
    m_rows.Resize(v.size());
    m_rowsGen = m_index->Generation();
  }
  DropMarkedFromSelectionAndRgn();
}

void CObjManage::InsertAtPositions(const std::vector<size_t>& positions, const std::vector<CStroke*>& strokes,
                                   const std::vector<uint64_t>& seqs, std::shared_ptr<CStrokeIndex::Whole> index) {
  auto& v = m_list.Items();
  if (index && v.empty() && m_index->Size() == 0) {
    // They come back into an empty store: their index as it was, when their
    // slots show they are as they were.
    storeparts::ReserveLarge(v, strokes.size());
    v.assign(strokes.begin(), strokes.end());
    if (m_index->PutBackWhole(*index, strokes)) {
      m_bIndexDirty = false;
      std::vector<CStroke*> selected = strokes;
      KeepInParts(selected, [](const CStroke* s) { return s->GetSnap() > 0; });
      m_selected.insert(m_selected.end(), selected.begin(), selected.end());
      return;
    }
    v.clear();
  }
  std::vector<CStroke*> out;
  out.reserve(v.size() + strokes.size());
  size_t src = 0;
  for (size_t k = 0; k < strokes.size(); ++k) {
    while (out.size() < positions[k] && src < v.size()) out.push_back(v[src++]);
    out.push_back(strokes[k]);
  }
  while (src < v.size()) out.push_back(v[src++]);
  v.swap(out);
  IndexInsertMany(strokes, seqs);
  std::vector<CStroke*> selected = strokes;
  KeepInParts(selected, [](const CStroke* s) { return s->GetSnap() > 0; });
  m_selected.insert(m_selected.end(), selected.begin(), selected.end());
}

void CObjManage::RemoveAtPositions(Op& op) {
  const std::vector<size_t>& positions = op.positions;
  const std::vector<CStroke*>& strokes = op.strokes;
  auto& v = m_list.Items();
  if (strokes.size() == v.size() && strokes == v) {
    // Every stroke goes (an erase of everything done again): the index is
    // kept whole for the undo, as the erase kept it.
    TakeWholeIndex(op);
    v.clear();
    if (!op.index) IndexRemoveMany(strokes);
    m_selected.clear();
    m_pending.clear();
    m_rgn.Items().clear();
    return;
  }
  // The strokes are live (in the list): their marks make the set.
  MarkedSet gone(strokes);
  bool exact = true;
  for (size_t k = 0; k < strokes.size() && exact; ++k)
    exact = positions[k] < v.size() && v[positions[k]] == strokes[k];
  if (exact) {
    std::vector<CStroke*> out;
    out.reserve(v.size() - strokes.size());
    size_t k = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      if (k < positions.size() && positions[k] == i) { ++k; continue; }
      out.push_back(v[i]);
    }
    v.swap(out);
  } else {
    v.erase(std::remove_if(v.begin(), v.end(), [](CStroke* s) { return MarkedSet::Has(s); }), v.end());
  }
  IndexRemoveMany(strokes);
  DropMarkedFromSelectionAndRgn();
}

void CObjManage::TakeWholeIndex(Op& op) {
  op.index.reset();
  // Only an index whose slots are up to date (strokes moved since would
  // come back with their old boxes).
  if (m_bIndexDirty || m_index->Size() != op.strokes.size()) return;
  op.index = m_index->TakeWhole();
}

void CObjManage::RepointRecord(const std::unordered_map<CStroke*, CStroke*>& to, const Op* skip, Step* current) {
  // Pointers only: a record may name strokes that are not to be touched here.
  auto fix = [&](Step* st) {
    if (!st) return;
    for (Op& op : st->ops) {
      if (&op == skip) continue;
      for (CStroke*& s : op.strokes)
        if (auto it = to.find(s); it != to.end()) s = it->second;
      for (CStroke*& s : op.lives)
        if (auto it = to.find(s); it != to.end()) s = it->second;
    }
  };
  fix(current);
  if (m_open.get() != current) fix(m_open.get());
  for (auto& st : m_undo)
    if (st.get() != current) fix(st.get());
  for (auto& st : m_redo)
    if (st.get() != current) fix(st.get());
}

// Changed strokes and their recorded versions trade places (undo and redo
// alike), the index and the record following once for all of them.
void CObjManage::SwapModified(Op& op, Step& step, CVect& area) {
  auto& v = m_list.Items();
  // Where each live version is: at its recorded place unless the list moved
  // since; the others are looked for in one pass.
  std::vector<size_t> at(op.lives.size(), SIZE_MAX);
  std::vector<size_t> lost;
  for (size_t k = 0; k < op.lives.size(); ++k) {
    if (op.positions[k] < v.size() && v[op.positions[k]] == op.lives[k]) at[k] = op.positions[k];
    else lost.push_back(k);
  }
  if (!lost.empty()) {
    std::unordered_map<const CStroke*, size_t> where;
    where.reserve(lost.size());
    for (size_t k : lost) where.emplace(op.lives[k], k);
    for (size_t i = 0; i < v.size(); ++i)
      if (auto it = where.find(v[i]); it != where.end()) at[it->second] = i;
  }
  std::vector<CStroke*> out, in;
  std::vector<uint64_t> seqs;
  std::unordered_map<CStroke*, CStroke*> to;
  for (size_t k = 0; k < op.lives.size(); ++k) {
    if (at[k] == SIZE_MAX) continue;  // gone from the list: nothing to trade
    CStroke* live = op.lives[k];
    CStroke* other = op.strokes[k];
    AddBox(area, live);
    AddBox(area, other);
    v[at[k]] = other;
    out.push_back(live);
    in.push_back(other);
    seqs.push_back(op.seqs[k]);
    to.emplace(live, other);
    op.strokes[k] = live;
    op.lives[k] = other;
  }
  if (out.empty()) return;
  // (The list holds as many strokes as before: every one of them is in the
  // index but the versions that came in, when the index held them all.)
  const bool whole = m_index->Size() == v.size() &&
                     std::all_of(out.begin(), out.end(), [this](const CStroke* s) { return InStore(s); });
  if (whole && IndexBulk(out.size())) {
    // One rebuild: the versions now in the list take their keys from their
    // slots, those that left are not in it.
    for (size_t k = 0; k < in.size(); ++k) in[k]->SetIndexSeq(seqs[k]);
    RebuildIndex(true);
  } else {
    for (CStroke* s : out) IndexRemove(s);
    for (size_t k = 0; k < in.size(); ++k) IndexInsert(in[k], seqs[k]);
  }
  DropFromSelectionAndRgn(out);
  // The other records now name the versions in the list.
  RepointRecord(to, &op, &step);
}

// After a step was replayed: groups and selection are recounted (the
// selection from the marks), the visible list rebuilt, the owner told.
void CObjManage::FinishReplay(CStoreChange::Kind kind, const CVect& area) {
  m_bGroupDirty = true;
  m_bSelDirty = true;
  if (!m_bRgnAll || m_rgn.GetCount()) SetWndRgnList(m_bRgnAll ? nullptr : &m_rgnRect, nullptr, nullptr);
  Tell(kind, true, area);
}

void CObjManage::ApplyUndo(Step& step) {
  CVect area = EmptyBox();
  for (auto it = step.ops.rbegin(); it != step.ops.rend(); ++it) {
    Op& op = *it;
    switch (op.kind) {
      case Op::ADD:
        AddBoxesMaybeAll(area, op.strokes);
        RemoveTail(op.strokes);
        break;
      case Op::ERASE:
        InsertAtPositions(op.positions, op.strokes, op.seqs, std::move(op.index));
        op.index.reset();
        AddBoxesMaybeAll(area, op.strokes);
        break;
      case Op::MODIFY:
        SwapModified(op, step, area);
        break;
      case Op::ACTION:
        if (op.undo) op.undo();
        break;
    }
  }
  FinishReplay(CStoreChange::UNDO, area);
}

void CObjManage::ApplyRedo(Step& step) {
  CVect area = EmptyBox();
  for (Op& op : step.ops) {
    switch (op.kind) {
      case Op::ADD: {
        auto& v = m_list.Items();
        const size_t had = v.size();
        const bool rowsHeld = RowsHold() && !IndexBulk(op.strokes.size());
        v.insert(v.end(), op.strokes.begin(), op.strokes.end());
        IndexInsertMany(op.strokes, op.seqs);
        if (rowsHeld) AppendRows(had);
        AddBoxesMaybeAll(area, op.strokes);
        break;
      }
      case Op::ERASE:
        AddBoxesMaybeAll(area, op.strokes);
        RemoveAtPositions(op);
        break;
      case Op::MODIFY:
        SwapModified(op, step, area);
        break;
      case Op::ACTION:
        if (op.redo) op.redo();
        break;
    }
  }
  FinishReplay(CStoreChange::REDO, area);
}

void CObjManage::AddBorrower(const std::shared_ptr<std::function<void()>>& release) {
  std::erase_if(m_borrowers, [](const auto& b) { return b.expired(); });
  for (const auto& b : m_borrowers)
    if (b.lock() == release) return;
  m_borrowers.push_back(release);
}

void CObjManage::ReleaseBorrowers() {
  // A call may register or drop borrowers: it runs on a copy of the list.
  const auto borrowers = m_borrowers;
  for (const auto& b : borrowers)
    if (auto release = b.lock()) (*release)();
}

int CObjManage::OnUndo() {
  ReleaseBorrowers();
  CountOneUp();
  if (m_undo.empty()) return 0;
  std::unique_ptr<Step> st = std::move(m_undo.back());
  m_undo.pop_back();
  ApplyUndo(*st);
  m_redo.push_back(std::move(st));
  return 1;
}

int CObjManage::OnRedo() {
  ReleaseBorrowers();
  if (HasOpenStep() || m_redo.empty()) return 0;
  std::unique_ptr<Step> st = std::move(m_redo.back());
  m_redo.pop_back();
  ApplyRedo(*st);
  m_undo.push_back(std::move(st));
  TrimUndo();
  return 1;
}

// ---------------------------------------------------------------------------
// Tables and files

void CObjManage::UsedLineType(CLTypeArray* table) {
  if (!table) return;
  table->ClearUsed();
  for (const CStroke* s : m_list.Items())
    if (CLineType2* lt = table->GetLtype(s->GetProperty(PROP_LTYPE))) lt->SetUsed(1);
}

void CObjManage::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t(LAYOUT_VERSION);
    m_list.CStrokeList::Serialize(ar);
    return;
  }
  int32_t version = 0;
  ar >> version;
  if (version < 1 || version > LAYOUT_VERSION)
    CArchive::Throw(CArchiveException::badSchema, "stroke store: unknown layout " + std::to_string(version));
  // Read into a list of our own: a damaged store changes nothing.  The
  // strokes of a large drawing come from blocks (one allocation for some
  // twenty thousand strokes).
  CMyObList read;
  {
    CStrokeBulkAlloc bulk(ar.Remaining() >= kBulkBytes);
    read.CStrokeList::Serialize(ar);
  }
  auto f = std::move(m_onChange);
  RemoveAllStrokes();
  m_onChange = std::move(f);
  m_list.Items().swap(read.Items());
  IndexLoadedList();
  Tell(CStoreChange::LOAD, false, EmptyBox());
}
