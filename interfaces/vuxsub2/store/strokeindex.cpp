#include "interfaces/vuxsub2/store/strokeindex.h"

#include <algorithm>
#include <bit>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <queue>
#include <unordered_set>

// Boost 1.74's geometry headers include a header that Boost itself marks as
// deprecated; the note it prints is not ours to fix.
#define BOOST_ALLOW_DEPRECATED_HEADERS 1
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/register/box.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "interfaces/vuxsub2/store/parts.h"
#include "interfaces/vuxsub2/strokes/stroke.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using FPoint = bg::model::point<float, 2, bg::cs::cartesian>;
BOOST_GEOMETRY_REGISTER_BOX_2D_4VALUES(CStrokeIndexBox, FPoint, x0, y0, x1, y1)

namespace {
using DPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using DBox = bg::model::box<DPoint>;

// The tree of the strokes added one by one holds only the stroke pointers;
// their boxes are read from the strokes' slots.
struct SlotBox {
  using result_type = const CStrokeIndexBox&;
  result_type operator()(CStroke* s) const { return s->IndexBox(); }
};
using Tree = bgi::rtree<CStroke*, bgi::quadratic<16>, SlotBox>;

constexpr size_t kFan = 16;  // entries of a leaf, children of a node of the packed tree

// Every filling of every index gets two stamps of its own (one for the
// packed part, one for the tree): a stroke whose slot holds an older stamp
// (left behind by a rebuild without it) is not indexed.
uint32_t NewStamps() {
  static std::atomic<uint32_t> next{0};
  for (;;) {
    const uint32_t s = next.fetch_add(2) + 2;
    if (s >= 2) return s - 1;  // s - 1 and s, never 0
  }
}

// The float next below / above a float that is not NaN, what std::nextafter
// gives towards -/+ infinity, by a step of its bits (a load of a large
// drawing rounds four values per stroke, half of them the other way).
float StepDown(float f) {
  if (f == 0.0f) return -std::numeric_limits<float>::denorm_min();
  if (f == -std::numeric_limits<float>::infinity()) return f;
  const uint32_t u = std::bit_cast<uint32_t>(f);
  return std::bit_cast<float>(f > 0.0f ? u - 1 : u + 1);
}
float StepUp(float f) { return -StepDown(-f); }

// Without a branch on the rounding: it goes either way about as often, and
// a mispredicted branch costs more than the step worked out for nothing.
float Pick(bool second, float a, float b) {
  const uint32_t mask = 0u - uint32_t(second);
  return std::bit_cast<float>((std::bit_cast<uint32_t>(a) & ~mask) | (std::bit_cast<uint32_t>(b) & mask));
}
float Down(double v) {
  const float f = float(v);
  return Pick(double(f) > v, f, StepDown(f));
}
float Up(double v) {
  const float f = float(v);
  return Pick(double(f) < v, f, StepUp(f));
}
// The same steps as doubles (every stroke of a query's answer takes four).
double NextUp(float f) { return double(StepUp(f)); }
double NextDown(float f) { return double(StepDown(f)); }

CStrokeIndexBox Rounded(const CIndexBox& b) { return {Down(b.x0), Down(b.y0), Up(b.x1), Up(b.y1)}; }
CIndexBox Widened(const CStrokeIndexBox& b) { return {b.x0, b.y0, b.x1, b.y1}; }

bool Meets(const CStrokeIndexBox& f, const CIndexBox& q) {
  return f.x0 <= q.x1 && f.x1 >= q.x0 && f.y0 <= q.y1 && f.y1 >= q.y0;
}
bool Meets(const CIndexBox& b, const CIndexBox& q) {
  return b.x0 <= q.x1 && b.x1 >= q.x0 && b.y0 <= q.y1 && b.y1 >= q.y0;
}

// Whether the exact box of an indexed stroke meets q.  Its rounded box tells
// at once unless q passes within one float step of the stroke's box.
bool MeetsExactly(const CStroke* s, const CIndexBox& q) { return CStrokeIndex::SlotAnswers(s, s->IndexBox(), q); }

double BoxDistance(double x0, double y0, double x1, double y1, double x, double y) {
  const double dx = std::max({x0 - x, 0.0, x - x1});
  const double dy = std::max({y0 - y, 0.0, y - y1});
  return dx == 0.0 ? dy : dy == 0.0 ? dx : std::hypot(dx, dy);
}
double BoxDistance(const CStrokeIndexBox& b, double x, double y) { return BoxDistance(b.x0, b.y0, b.x1, b.y1, x, y); }
double BoxDistance(const CIndexBox& b, double x, double y) { return BoxDistance(b.x0, b.y0, b.x1, b.y1, x, y); }

void Grow(CStrokeIndexBox& a, const CStrokeIndexBox& b) {
  a.x0 = std::min(a.x0, b.x0);
  a.y0 = std::min(a.y0, b.y0);
  a.x1 = std::max(a.x1, b.x1);
  a.y1 = std::max(a.y1, b.y1);
}

bool BoxContains(const CStrokeIndexBox& outer, const CStrokeIndexBox& inner) {
  return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

// Position of (x, y) on a Hilbert curve through a 65536 x 65536 grid, four
// bits of each coordinate at a time: the curve's turn so far is one of
// four (x and y swapped or not, both mirrored or not, which commute), and a
// table gives for each turn and pair of four bits the curve's eight bits
// and the change of turn, as the curve's walk bit by bit gives them
// (MakeHilbertTable): a key is worked out for a million centres at every
// load, and a table look-up costs less than sixteen steps of the walk.
struct HilbertStep {
  uint8_t digit = 0, turn = 0;
};
struct HilbertTable {
  HilbertStep step[4][16][16];
};
constexpr HilbertTable MakeHilbertTable() {
  HilbertTable t{};
  for (uint32_t turn = 0; turn < 4; ++turn)
    for (uint32_t xn = 0; xn < 16; ++xn)
      for (uint32_t yn = 0; yn < 16; ++yn) {
        uint32_t x = xn, y = yn;
        if (turn & 2) {  // mirrored
          x ^= 0xF;
          y ^= 0xF;
        }
        if (turn & 1) {  // swapped
          const uint32_t w = x;
          x = y;
          y = w;
        }
        uint32_t d = 0, change = 0;
        for (uint32_t s = 8; s > 0; s >>= 1) {
          const uint32_t rx = (x & s) ? 1 : 0, ry = (y & s) ? 1 : 0;
          d += s * s * ((3 * rx) ^ ry);
          if (ry == 0) {
            // Swapped, and mirrored first when rx is 1.
            if (rx) {
              x ^= 0xF;
              y ^= 0xF;
              change ^= 2;
            }
            const uint32_t w = x;
            x = y;
            y = w;
            change ^= 1;
          }
        }
        t.step[turn][xn][yn] = {uint8_t(d), uint8_t(change)};
      }
  return t;
}
constexpr HilbertTable kHilbert = MakeHilbertTable();

uint32_t HilbertKey(uint32_t x, uint32_t y) {
  uint32_t d = 0, turn = 0;
  for (int shift = 12; shift >= 0; shift -= 4) {
    const HilbertStep& s = kHilbert.step[turn][(x >> shift) & 0xF][(y >> shift) & 0xF];
    d = (d << 8) | s.digit;
    turn ^= s.turn;
  }
  return d;
}

using storeparts::InParts;
using storeparts::PartsFor;

// A place on the grid of the Hilbert curve, 0 to 65535 (0 for what is not a
// number: a centre beyond the float range).
uint32_t GridStep(double t) { return t > 0 ? (t < 65535.0 ? uint32_t(t) : 65535u) : 0u; }

// The strokes loaded at once, packed in the order of a Hilbert curve through
// their centres into leaves of kFan entries, with a box per leaf and per
// node above.  It never changes shape: a stroke taken out leaves a hole
// (null) and the boxes as they were, until the next load.  Sixteen bytes
// per stroke and a box per leaf.
//
// Each entry also keeps its box in eight bytes, in steps of 1/65535 of its
// leaf's box, rounded outward: queries and nearest walks look at a leaf's
// boxes here, in one place, and read a stroke's own slot only for entries
// that the coarse box does not settle (reading the slots of every entry of
// a leaf costs a cache miss each).
struct CoarseBox {
  uint16_t x0, y0, x1, y1;
};

// Working memory of the builds kept for the next one: a new page costs
// more than the work done on it, and a move or an undo of everything builds
// the index of a million strokes again (the first build, that of the load,
// gets it).  Nothing in it is kept valid between uses.
template <class T>
class Scratch {
  // Plain values, made by the memory itself (nothing written here: the
  // builds write every item before they read it, in parts on their threads).
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  // Room for n items (their values left as they come).
  T* Get(size_t n) {
    if (n > m_cap) {
      m_items.reset();
      m_cap = 0;
      void* raw = ::operator new(n * sizeof(T));
      storeparts::AdviseLarge(raw, static_cast<char*>(raw) + n * sizeof(T));
      m_items.reset(static_cast<T*>(raw));
      m_cap = n;
    }
    return m_items.get();
  }

 private:
  struct Free {
    void operator()(T* p) const { ::operator delete(static_cast<void*>(p)); }
  };
  std::unique_ptr<T, Free> m_items;
  size_t m_cap = 0;
};

// The span of the boxes' centres that are numbers (the Hilbert grid's
// extent); joined in any order, it is the same.
struct CentreSpan {
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  void Add(const CStrokeIndexBox& b) {
    const double cx = (double(b.x0) + b.x1) / 2, cy = (double(b.y0) + b.y1) / 2;
    if (!std::isfinite(cx) || !std::isfinite(cy)) return;  // placed at the grid's corner
    x0 = std::min(x0, cx);
    y0 = std::min(y0, cy);
    x1 = std::max(x1, cx);
    y1 = std::max(y1, cy);
  }
  void Join(const CentreSpan& c) {
    x0 = std::min(x0, c.x0);
    y0 = std::min(y0, c.y0);
    x1 = std::max(x1, c.x1);
    y1 = std::max(y1, c.y1);
  }
};

struct Packed {
  std::vector<CStroke*> entries;
  std::vector<CoarseBox> coarse;  // per entry
  std::vector<std::vector<CStrokeIndexBox>> levels;  // [0]: per leaf; [k]: per kFan nodes of level k - 1
  Scratch<uint64_t> keyScratch, sortScratch;

  // The entries' memory stays for the next build (see Scratch).
  void Clear() {
    entries.clear();
    coarse.clear();
    levels.clear();
  }

  // A box beyond the float range (a coordinate far out) has infinite ends:
  // where the step cannot be told, the leaf's own end holds it.
  static uint16_t StepDown(double v, double lo, double span) {
    if (!(span > 0) || !std::isfinite(span)) return 0;
    const double t = std::floor((v - lo) / span * 65535.0) - 1.0;
    return t > 0 ? (t < 65535.0 ? uint16_t(t) : uint16_t(65535)) : uint16_t(0);
  }
  static uint16_t StepUp(double v, double lo, double span) {
    if (!(span > 0) || !std::isfinite(span)) return 65535;
    const double t = std::ceil((v - lo) / span * 65535.0) + 1.0;
    return t < 65535.0 ? (t > 0 ? uint16_t(t) : uint16_t(0)) : uint16_t(65535);
  }
  // The coarse box of entry k: it holds the entry's box.
  CIndexBox Coarse(size_t k) const {
    const CStrokeIndexBox& leaf = levels[0][k / kFan];
    const double sx = (double(leaf.x1) - leaf.x0) / 65535.0, sy = (double(leaf.y1) - leaf.y0) / 65535.0;
    const CoarseBox& c = coarse[k];
    // Ends of the range stay the leaf's own (no rounding past them).
    return {c.x0 == 0 ? double(leaf.x0) : leaf.x0 + c.x0 * sx, c.y0 == 0 ? double(leaf.y0) : leaf.y0 + c.y0 * sy,
            c.x1 == 65535 ? double(leaf.x1) : leaf.x0 + c.x1 * sx, c.y1 == 65535 ? double(leaf.y1) : leaf.y0 + c.y1 * sy};
  }

  // boxes[i] is the box in strokes[i]'s slot, gathered by the caller while
  // the stroke was at hand: the passes below read them in a row instead of
  // visiting a million strokes scattered over the heap three times.
  // `span`: the span of their centres when the caller worked it out on the
  // way (else a pass finds it).
  void Build(const std::vector<CStroke*>& strokes, const CStrokeIndexBox* boxes, const CentreSpan* span = nullptr) {
    Clear();
    const size_t n = strokes.size();
    if (n == 0) return;
    const size_t parts = PartsFor(n);
    CentreSpan all;
    if (span) {
      all = *span;
    } else {
      std::vector<CentreSpan> spans(parts);
      InParts(n, parts, [&](size_t k, size_t from, size_t to) {
        CentreSpan c;
        for (size_t i = from; i < to; ++i) c.Add(boxes[i]);
        spans[k] = c;
      });
      for (const CentreSpan& c : spans) all.Join(c);
    }
    const double cx0 = all.x0, cy0 = all.y0, cx1 = all.x1, cy1 = all.y1;
    const double kx = cx1 > cx0 ? 65535.0 / (cx1 - cx0) : 0.0, ky = cy1 > cy0 ? 65535.0 / (cy1 - cy0) : 0.0;
    // (key << 32 | position), sorted on the key by two stable 16-bit passes:
    // equal keys keep the load order.  Each part counts its own keys; a
    // part's keys go after those of the parts before it in each bucket.
    // (Not zeroed: every element is written before it is read.)
    uint64_t* keys = keyScratch.Get(n);
    uint64_t* tmp = sortScratch.Get(n);
    InParts(n, parts, [&](size_t, size_t from, size_t to) {
      for (size_t i = from; i < to; ++i) {
        const CStrokeIndexBox& b = boxes[i];
        const double cx = (double(b.x0) + b.x1) / 2, cy = (double(b.y0) + b.y1) / 2;
        const uint32_t gx = GridStep((cx - cx0) * kx), gy = GridStep((cy - cy0) * ky);
        keys[i] = (uint64_t(HilbertKey(gx, gy)) << 32) | uint64_t(i);
      }
    });
    std::vector<std::vector<size_t>> count(parts, std::vector<size_t>(65536));
    for (int shift = 32; shift < 64; shift += 16) {
      InParts(n, parts, [&](size_t k, size_t from, size_t to) {
        std::vector<size_t>& c = count[k];
        std::fill(c.begin(), c.end(), 0);
        for (size_t i = from; i < to; ++i) ++c[(keys[i] >> shift) & 0xFFFF];
      });
      size_t at = 0;
      for (size_t b = 0; b < 65536; ++b)
        for (size_t k = 0; k < parts; ++k) {
          const size_t c = count[k][b];
          count[k][b] = at;
          at += c;
        }
      InParts(n, parts, [&](size_t k, size_t from, size_t to) {
        std::vector<size_t>& c = count[k];
        for (size_t i = from; i < to; ++i) tmp[c[(keys[i] >> shift) & 0xFFFF]++] = keys[i];
      });
      std::swap(keys, tmp);
    }
    count = {};
    storeparts::ReserveLarge(entries, n);
    storeparts::ReserveLarge(coarse, n);
    entries.resize(n);
    coarse.resize(n);
    // Leaf boxes and the entries' coarse boxes, a leaf at a time, then the
    // levels above up to a single node.
    const size_t leaves = (n + kFan - 1) / kFan;
    std::vector<CStrokeIndexBox> level(leaves);
    InParts(leaves, PartsFor(n), [&](size_t, size_t fromLeaf, size_t toLeaf) {
      for (size_t j = fromLeaf; j < toLeaf; ++j) {
        const size_t from = j * kFan, to = std::min(n, (j + 1) * kFan);
        // The strokes and boxes of a leaf two ahead asked for now: they lie
        // anywhere in the load's order.
        for (size_t i = from + 2 * kFan; i < std::min(n, to + 2 * kFan); ++i) {
          const auto at = size_t(keys[i] & 0xFFFFFFFFu);
          __builtin_prefetch(&strokes[at]);
          __builtin_prefetch(&boxes[at]);
        }
        CStrokeIndexBox own[kFan];
        for (size_t i = from; i < to; ++i) {
          const auto at = size_t(keys[i] & 0xFFFFFFFFu);
          entries[i] = strokes[at];
          own[i - from] = boxes[at];
        }
        CStrokeIndexBox& leaf = level[j];
        leaf = own[0];
        for (size_t i = 1; i < to - from; ++i) Grow(leaf, own[i]);
        const double wx = double(leaf.x1) - leaf.x0, wy = double(leaf.y1) - leaf.y0;
        for (size_t i = from; i < to; ++i) {
          const CStrokeIndexBox& b = own[i - from];
          coarse[i] = {StepDown(b.x0, leaf.x0, wx), StepDown(b.y0, leaf.y0, wy), StepUp(b.x1, leaf.x0, wx),
                       StepUp(b.y1, leaf.y0, wy)};
        }
      }
    });
    levels.push_back(std::move(level));
    while (levels.back().size() > 1) {
      const std::vector<CStrokeIndexBox>& below = levels.back();
      std::vector<CStrokeIndexBox> up((below.size() + kFan - 1) / kFan);
      for (size_t j = 0; j < up.size(); ++j) {
        up[j] = below[j * kFan];
        for (size_t i = j * kFan + 1; i < std::min(below.size(), (j + 1) * kFan); ++i) Grow(up[j], below[i]);
      }
      levels.push_back(std::move(up));
    }
  }

  // Children of node i of level L: nodes of level L - 1, or entries for L 0.
  size_t ChildEnd(size_t L, size_t i) const {
    const size_t count = L == 0 ? entries.size() : levels[L - 1].size();
    return std::min(count, (i + 1) * kFan);
  }

  // Depth-first walk over the nodes whose box `enter` admits; `leaf` gets
  // the position of each entry of an admitted leaf and returns true to stop.
  template <class Enter, class Leaf>
  void Walk(Enter&& enter, Leaf&& leaf) const {
    if (levels.empty()) return;
    std::vector<std::pair<size_t, size_t>> stack{{levels.size() - 1, 0}};
    while (!stack.empty()) {
      const auto [L, i] = stack.back();
      stack.pop_back();
      if (!enter(levels[L][i])) continue;
      const size_t end = ChildEnd(L, i);
      if (L == 0) {
        for (size_t k = i * kFan; k < end; ++k)
          if (leaf(k)) return;
      } else {
        for (size_t k = end; k-- > i * kFan;) stack.emplace_back(L - 1, k);
      }
    }
  }

  template <class F>
  void Query(const CIndexBox& q, F&& take) const {
    Walk([&](const CStrokeIndexBox& b) { return Meets(b, q); },
         [&](size_t k) {
           if (CStroke* s = entries[k])
             if (Meets(Coarse(k), q)) take(s);
           return false;
         });
  }

  // Takes s out (it must be here); false when it is not found.
  bool Remove(const CStroke* s) {
    const CStrokeIndexBox& box = s->IndexBox();
    bool found = false;
    Walk([&](const CStrokeIndexBox& b) { return BoxContains(b, box); },
         [&](size_t k) {
           if (entries[k] != s) return false;
           entries[k] = nullptr;
           return found = true;
         });
    return found;
  }

  // The entries in order of their boxes' distance from (x, y), nearest
  // first, taken a batch at a time: the walk goes on where the last batch
  // left it, so that asking for more never walks the tree again.
  class Cursor {
   public:
    Cursor(const Packed& p, double x, double y) : m_p(p), m_x(x), m_y(y) {
      if (!p.levels.empty()) {
        const size_t top = p.levels.size() - 1;
        m_open.push({BoxDistance(p.levels[top][0], x, y), int(top), 0});
      }
    }
    // Appends up to `want` more entries with their distances; returns how many.
    size_t Take(size_t want, std::vector<std::pair<double, CStroke*>>& out) {
      size_t found = 0;
      while (!m_open.empty() && found < want) {
        const Node n = m_open.top();
        m_open.pop();
        if (n.level == kExact) {
          out.emplace_back(n.d, m_p.entries[n.i]);
          ++found;
          continue;
        }
        if (n.level == kCoarse) {
          // Its coarse distance came first: now the entry's own.
          m_open.push({BoxDistance(m_p.entries[n.i]->IndexBox(), m_x, m_y), kExact, n.i});
          continue;
        }
        const auto L = size_t(n.level);
        const size_t end = m_p.ChildEnd(L, n.i);
        for (size_t c = n.i * kFan; c < end; ++c) {
          if (L == 0) {
            if (m_p.entries[c]) m_open.push({BoxDistance(m_p.Coarse(c), m_x, m_y), kCoarse, c});
          } else {
            m_open.push({BoxDistance(m_p.levels[L - 1][c], m_x, m_y), int(L) - 1, c});
          }
        }
      }
      return found;
    }

   private:
    static constexpr int kExact = -1, kCoarse = -2;  // entries by their own box, by their coarse box
    struct Node {
      double d;
      int level;  // a node's level, or kExact, kCoarse
      size_t i;
      bool operator>(const Node& o) const { return d > o.d; }
    };
    const Packed& m_p;
    double m_x, m_y;
    std::priority_queue<Node, std::vector<Node>, std::greater<Node>> m_open;
  };
};
}  // namespace

struct CStrokeIndex::Impl {
  Packed packed;  // the strokes of the last load
  Tree tree;      // the strokes added one by one since
  uint32_t stamp = NewStamps();  // packed: stamp, tree: stamp + 1
  size_t count = 0;
  uint64_t generation = 0;
  Scratch<CStrokeIndexBox> boxScratch;

  bool Holds(const CStroke* s) const {
    return s && (s->IndexStamp() == stamp || s->IndexStamp() == stamp + 1);
  }
  void Take(CStroke* s, const CIndexBox& b, uint64_t seq, uint32_t st) {
    s->SetIndexStamp(st);
    s->SetIndexSeq(seq);
    s->IndexBox() = Rounded(b);
  }
  void Reset() {
    tree.clear();
    packed.Clear();
    stamp = NewStamps();
    count = 0;
    ++generation;
  }
  // Replaces the content by the strokes in one packed build.  Each
  // stroke's box and slot are worked out in parts on several threads, the
  // stroke at position i taking key keyOf(i); true then.  A stroke met
  // twice (its slot already bears this filling's stamp) or a null entry
  // sends the load the careful way, one stroke after the other, each stroke
  // met for the first time taking nextKey(i) (false then).
  // With `out`, the boxes of a load that went the plain way are written
  // there (boxes[i] for strokes[i]) instead of into the index's own memory.
  template <class KeyOf, class NextKey>
  bool LoadInParts(const std::vector<CStroke*>& strokes, KeyOf keyOf, NextKey nextKey, CStrokeIndexBox* out) {
    Reset();
    const size_t n = strokes.size();
    CStrokeIndexBox* boxes = out ? out : boxScratch.Get(n);
    std::atomic<bool> plain{true};
    const uint32_t st = stamp;
    const size_t parts = PartsFor(n);
    // The span of the centres on the way (the build needs it first).
    std::vector<CentreSpan> spans(parts);
    InParts(n, parts, [&](size_t k, size_t from, size_t to) {
      CentreSpan c;
      for (size_t i = from; i < to && plain.load(std::memory_order_relaxed); ++i) {
        CStroke* s = strokes[i];
        if (!s || std::atomic_ref<uint32_t>(s->IndexStampSlot()).exchange(st) == st) {
          plain = false;
          return;
        }
        s->SetIndexSeq(keyOf(i));
        boxes[i] = s->IndexBox() = Rounded(BoxOf(s));
        c.Add(boxes[i]);
      }
      spans[k] = c;
    });
    if (plain) {
      count = n;
      CentreSpan all;
      for (const CentreSpan& c : spans) all.Join(c);
      packed.Build(strokes, boxes, &all);
      return true;
    }
    Reset();  // slots stamped above are no longer this index's
    boxes = boxScratch.Get(n);
    std::vector<CStroke*> taken;
    taken.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      CStroke* s = strokes[i];
      if (!s || Holds(s)) continue;  // a stroke goes in once
      Take(s, BoxOf(s), nextKey(i), stamp);
      boxes[taken.size()] = s->IndexBox();
      taken.push_back(s);
    }
    count = taken.size();
    packed.Build(taken, boxes);
    return false;
  }
};

class CStrokeIndex::Whole {
 public:
  std::vector<CStroke*> entries;
  std::vector<CoarseBox> coarse;
  std::vector<std::vector<CStrokeIndexBox>> levels;
  uint32_t stamp = 0;
};

std::shared_ptr<CStrokeIndex::Whole> CStrokeIndex::TakeWhole() {
  if (!m->tree.empty() || m->count == 0 || m->count != m->packed.entries.size()) return nullptr;
  auto whole = std::make_shared<Whole>();
  whole->entries = std::move(m->packed.entries);
  whole->coarse = std::move(m->packed.coarse);
  whole->levels = std::move(m->packed.levels);
  whole->stamp = m->stamp;
  // Its stamp goes with it: the strokes keep naming it in their slots.
  m->Reset();
  return whole;
}

bool CStrokeIndex::PutBackWhole(Whole& whole, const std::vector<CStroke*>& strokes) {
  if (m->count != 0 || strokes.size() != whole.entries.size()) return false;
  m->Reset();
  // Every stroke must still bear the stamp it went out with (a slot filled
  // since bears another): then they are the build's strokes, each once,
  // with the boxes and keys it was made of.  They take the index's new stamp.
  const uint32_t was = whole.stamp, st = m->stamp;
  const size_t n = strokes.size();
  std::atomic<bool> same{true};
  InParts(n, PartsFor(n), [&](size_t, size_t from, size_t to) {
    for (size_t i = from; i < to && same.load(std::memory_order_relaxed); ++i) {
      CStroke* s = strokes[i];
      if (!s || std::atomic_ref<uint32_t>(s->IndexStampSlot()).exchange(st) != was) same = false;
    }
  });
  if (!same) {
    m->Reset();  // the stamps given above are no longer this index's
    return false;
  }
  m->packed.entries = std::move(whole.entries);
  m->packed.coarse = std::move(whole.coarse);
  m->packed.levels = std::move(whole.levels);
  m->count = n;
  ++m->generation;
  return true;
}

CStrokeIndex::CStrokeIndex() : m(std::make_unique<Impl>()) {}

uint32_t CStrokeIndex::FreshStamp() { return NewStamps(); }
CStrokeIndex::~CStrokeIndex() = default;

CIndexBox CStrokeIndex::BoxOf(const CStroke* s) {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  auto add = [&](double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  };
  if (s) {
    CDPoint lo, hi;
    if (s->GetMinMax(lo, hi)) {
      add(lo.x, lo.y);
      add(hi.x, hi.y);
    }
    const int n = s->GetDefPointCount();
    for (int i = 0; i < n; ++i)
      if (const CDPoint* p = s->GetDefPoint(i)) add(p->x, p->y);
  }
  if (x0 > x1 || y0 > y1) return {0, 0, 0, 0};
  return {x0, y0, x1, y1};
}

void CStrokeIndex::Clear() { m->Reset(); }

void CStrokeIndex::BulkLoad(std::vector<Item> items) {
  m->Reset();
  std::vector<CStroke*> strokes;
  std::vector<CStrokeIndexBox> boxes;
  strokes.reserve(items.size());
  boxes.reserve(items.size());
  for (const Item& it : items) {
    if (!it.stroke || m->Holds(it.stroke)) continue;  // a stroke goes in once
    m->Take(it.stroke, it.box, it.seq, m->stamp);
    strokes.push_back(it.stroke);
    boxes.push_back(it.stroke->IndexBox());
  }
  items = {};
  m->count = strokes.size();
  m->packed.Build(strokes, boxes.data());
}

bool CStrokeIndex::BulkLoad(const std::vector<CStroke*>& strokes, uint64_t& seq, CStrokeIndexBox* boxes) {
  // The stroke at position i takes key seq + 1 + i; the careful way, the
  // next key after seq each.
  const uint64_t base = seq;
  if (!m->LoadInParts(
          strokes, [base](size_t i) { return base + 1 + i; }, [&seq](size_t) { return ++seq; }, boxes))
    return false;
  seq = base + strokes.size();
  return true;
}

bool CStrokeIndex::BulkLoadKeyed(const std::vector<CStroke*>& strokes, const std::vector<uint64_t>& seqs,
                                 CStrokeIndexBox* boxes) {
  auto key = [&seqs](size_t i) { return seqs[i]; };
  return m->LoadInParts(strokes, key, key, boxes);
}

uint64_t CStrokeIndex::Generation() const { return m->generation; }

bool CStrokeIndex::SlotAnswers(const CStroke* s, const CStrokeIndexBox& f, const CIndexBox& q) {
  if (!Meets(f, q)) return false;
  if (NextUp(f.x0) <= q.x1 && NextDown(f.x1) >= q.x0 && NextUp(f.y0) <= q.y1 && NextDown(f.y1) >= q.y0) return true;
  return Meets(CStrokeIndex::BoxOf(s), q);
}

void CStrokeIndex::Insert(CStroke* s, uint64_t seq) {
  if (!s || m->Holds(s)) return;
  m->Take(s, BoxOf(s), seq, m->stamp + 1);
  m->tree.insert(s);
  ++m->count;
  ++m->generation;
}

bool CStrokeIndex::Remove(const CStroke* s) {
  if (!m->Holds(s)) return false;
  CStroke* stroke = const_cast<CStroke*>(s);
  if (s->IndexStamp() == m->stamp) m->packed.Remove(s);
  else m->tree.remove(stroke);
  stroke->SetIndexStamp(0);
  --m->count;
  ++m->generation;
  return true;
}

bool CStrokeIndex::Contains(const CStroke* s) const { return m->Holds(s); }

bool CStrokeIndex::HoldsStamp(uint32_t stamp) const { return stamp == m->stamp || stamp == m->stamp + 1; }

uint64_t CStrokeIndex::Seq(const CStroke* s) const { return m->Holds(s) ? s->IndexSeq() : 0; }

size_t CStrokeIndex::Size() const { return m->count; }

bool CStrokeIndex::Bounds(CIndexBox& out) const {
  if (m->count == 0) return false;
  bool any = false;
  CStrokeIndexBox all{};
  if (!m->packed.levels.empty()) {
    all = m->packed.levels.back()[0];
    any = true;
  }
  if (!m->tree.empty()) {
    const auto b = m->tree.bounds();
    const CStrokeIndexBox t{float(bg::get<bg::min_corner, 0>(b)), float(bg::get<bg::min_corner, 1>(b)),
                            float(bg::get<bg::max_corner, 0>(b)), float(bg::get<bg::max_corner, 1>(b))};
    if (any) Grow(all, t);
    else all = t;
    any = true;
  }
  if (any) out = Widened(all);
  return any;
}

void CStrokeIndex::Query(const CIndexBox& box, std::vector<Item>& out) const {
  auto take = [&](CStroke* s) {
    if (MeetsExactly(s, box)) out.push_back(Item{Widened(s->IndexBox()), s, s->IndexSeq()});
  };
  m->packed.Query(box, take);
  if (!m->tree.empty()) {
    const DBox q(DPoint(box.x0, box.y0), DPoint(box.x1, box.y1));
    for (auto it = m->tree.qbegin(bgi::intersects(q)); it != m->tree.qend(); ++it) take(*it);
  }
}

bool CStrokeIndex::Answers(const CStroke* s, const CIndexBox& box) const { return m->Holds(s) && MeetsExactly(s, box); }

void CStrokeIndex::Nearest(double x, double y, const std::function<bool(const Item&, double)>& visit) const {
  if (m->count == 0 || !std::isfinite(x) || !std::isfinite(y)) return;
  const DPoint p(x, y);
  // k nearest boxes of each part at a time, k growing: the library's
  // incremental query sorts everything it has met on every leaf, which is
  // quadratic for a large k.  Of a round only the items up to the k-th
  // distance of a part that had k to give are sure to come in order; the
  // rest come again in the next round.  Items already visited are skipped.
  std::unordered_set<const CStroke*> seen;
  std::vector<std::pair<double, CStroke*>> batch;
  // The packed part gives its entries in order, on from where it stopped.
  Packed::Cursor packed(m->packed, x, y);
  std::vector<std::pair<double, CStroke*>> packedSoFar;
  for (size_t k = 16;; k *= 4) {
    double cutoff = std::numeric_limits<double>::infinity();
    bool more = false;
    packed.Take(k - packedSoFar.size(), packedSoFar);
    if (packedSoFar.size() == k) {
      cutoff = std::min(cutoff, packedSoFar.back().first);
      more = true;
    }
    batch = packedSoFar;
    const size_t fromPacked = batch.size();
    if (!m->tree.empty()) {
      const size_t want = std::min(k, m->tree.size());
      for (auto it = m->tree.qbegin(bgi::nearest(p, unsigned(want))); it != m->tree.qend(); ++it)
        batch.emplace_back(BoxDistance((*it)->IndexBox(), x, y), *it);
      if (batch.size() - fromPacked == k) {
        double far = 0.0;
        for (size_t i = fromPacked; i < batch.size(); ++i) far = std::max(far, batch[i].first);
        cutoff = std::min(cutoff, far);
        more = true;
      }
    }
    std::sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
      return a.first < b.first || (a.first == b.first && a.second->IndexSeq() < b.second->IndexSeq());
    });
    for (const auto& [d, s] : batch) {
      if (d > cutoff) break;
      if (!seen.insert(s).second) continue;
      if (!visit(Item{BoxOf(s), s, s->IndexSeq()}, d)) return;
    }
    if (!more) return;
  }
}
