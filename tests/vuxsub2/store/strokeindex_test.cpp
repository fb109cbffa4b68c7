// The spatial index keeps only float boxes, rounded outward, in the strokes'
// slots: its answers must still be those of the exact boxes, for the strokes
// of a load (packed part) and those inserted one by one (tree) alike.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "interfaces/vuxsub2/store/strokeindex.h"
#include "interfaces/vuxsub2/strokes/line.h"

namespace {

double Below(double v) { return std::nextafter(v, -std::numeric_limits<double>::infinity()); }
double Above(double v) { return std::nextafter(v, std::numeric_limits<double>::infinity()); }

enum class Part { Loaded, Inserted };

void Fill(CStrokeIndex& index, const std::vector<CStroke*>& strokes, Part part) {
  if (part == Part::Loaded) {
    std::vector<CStrokeIndex::Item> items;
    uint64_t seq = 0;
    for (CStroke* s : strokes) items.push_back({CStrokeIndex::BoxOf(s), s, ++seq});
    index.BulkLoad(std::move(items));
  } else {
    uint64_t seq = 0;
    for (CStroke* s : strokes) index.Insert(s, ++seq);
  }
}

bool Finds(const CStrokeIndex& index, const CIndexBox& q, const CStroke* s) {
  std::vector<CStrokeIndex::Item> out;
  index.Query(q, out);
  for (const auto& it : out)
    if (it.stroke == s) return true;
  return false;
}

// A segment whose ends are no float values; query boxes that touch its box
// exactly or miss it by one double step, on each of the four sides.
TEST(StrokeIndex, QueriesFollowTheExactBoxAtEveryEdge) {
  const double x0 = 100.1, y0 = 200.3, x1 = 123456.789, y1 = 200.7;
  ASSERT_NE(double(float(x0)), x0);
  struct Case {
    const char* what;
    CIndexBox q;
    bool found;
  };
  const Case cases[] = {
      {"touches the left edge", {0, 0, x0, 1000}, true},
      {"misses the left edge", {0, 0, Below(x0), 1000}, false},
      {"touches the right edge", {x1, 0, 2e5, 1000}, true},
      {"misses the right edge", {Above(x1), 0, 2e5, 1000}, false},
      {"touches the bottom", {0, 0, 2e5, y0}, true},
      {"misses the bottom", {0, 0, 2e5, Below(y0)}, false},
      {"touches the top", {0, y1, 2e5, 1000}, true},
      {"misses the top", {0, Above(y1), 2e5, 1000}, false},
      {"inside", {1000, 200.5, 1001, 200.6}, true},
  };
  for (Part part : {Part::Loaded, Part::Inserted}) {
    CLine line(CDPoint(x0, y0), CDPoint(x1, y1));
    CLine other(CDPoint(-50, -50), CDPoint(-40, -40));
    CStrokeIndex index;
    Fill(index, {&other, &line}, part);
    for (const Case& c : cases)
      EXPECT_EQ(Finds(index, c.q, &line), c.found) << c.what << (part == Part::Loaded ? " (loaded)" : " (inserted)");
  }
}

TEST(StrokeIndex, RemovingAndInsertingAgainInBothParts) {
  std::vector<std::unique_ptr<CLine>> lines;
  std::vector<CStroke*> loaded;
  for (int i = 0; i < 200; ++i) {
    lines.push_back(std::make_unique<CLine>(CDPoint(i, i % 7), CDPoint(i + 0.5, i % 7 + 0.5)));
    loaded.push_back(lines.back().get());
  }
  CStrokeIndex index;
  Fill(index, loaded, Part::Loaded);
  CLine late(CDPoint(50.2, 3.1), CDPoint(50.3, 3.2));
  index.Insert(&late, 1000);
  EXPECT_EQ(index.Size(), 201u);
  const CIndexBox around{50, 0, 51, 10};
  EXPECT_TRUE(Finds(index, around, lines[50].get()));
  EXPECT_TRUE(Finds(index, around, &late));

  EXPECT_TRUE(index.Remove(lines[50].get()));
  EXPECT_TRUE(index.Remove(&late));
  EXPECT_FALSE(index.Remove(&late));
  EXPECT_FALSE(index.Contains(lines[50].get()));
  EXPECT_EQ(index.Size(), 199u);
  EXPECT_FALSE(Finds(index, around, lines[50].get()));
  EXPECT_FALSE(Finds(index, around, &late));

  // Moved and put back: found where it is now, not where it was.
  lines[50]->Move(CDPoint(0, 100));
  index.Insert(lines[50].get(), 51);
  EXPECT_EQ(index.Seq(lines[50].get()), 51u);
  EXPECT_FALSE(Finds(index, around, lines[50].get()));
  EXPECT_TRUE(Finds(index, {50, 100, 51, 110}, lines[50].get()));

  // A new load forgets what the last one held; a stroke given twice goes in once.
  Fill(index, {lines[1].get(), lines[1].get(), lines[2].get()}, Part::Loaded);
  EXPECT_EQ(index.Size(), 2u);
  EXPECT_FALSE(index.Contains(lines[50].get()));
  EXPECT_FALSE(index.Contains(lines[3].get()));
  index.Clear();
  EXPECT_FALSE(index.Contains(lines[1].get()));
  CIndexBox b;
  EXPECT_FALSE(index.Bounds(b));
}

// Nearest visits every stroke once, in order of the box distance it reports,
// which never exceeds the exact box's distance (and is close to it).
TEST(StrokeIndex, NearestVisitsBothPartsInOrderOfDistance) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(0.0, 500.0), d(-3.0, 3.0);
  std::vector<std::unique_ptr<CLine>> lines;
  std::vector<CStroke*> loaded;
  for (int i = 0; i < 3000; ++i) {
    const double x = u(rng), y = u(rng);
    lines.push_back(std::make_unique<CLine>(CDPoint(x, y), CDPoint(x + d(rng), y + d(rng))));
    loaded.push_back(lines.back().get());
  }
  CStrokeIndex index;
  Fill(index, loaded, Part::Loaded);
  for (int i = 0; i < 500; ++i) {
    const double x = u(rng), y = u(rng);
    lines.push_back(std::make_unique<CLine>(CDPoint(x, y), CDPoint(x + d(rng), y + d(rng))));
    index.Insert(lines.back().get(), 5000 + uint64_t(i));
  }
  index.Remove(lines[10].get());
  index.Remove(lines[3100].get());

  const double px = 250.5, py = 249.25;
  std::set<const CStroke*> seen;
  double last = 0.0;
  bool ordered = true, close = true;
  index.Nearest(px, py, [&](const CStrokeIndex::Item& it, double dist) {
    ordered = ordered && dist >= last;
    last = dist;
    const CIndexBox& b = it.box;
    const double exact = std::hypot(std::max({b.x0 - px, 0.0, px - b.x1}), std::max({b.y0 - py, 0.0, py - b.y1}));
    close = close && dist <= exact && dist >= exact - 1e-3;
    EXPECT_TRUE(seen.insert(it.stroke).second);
    return true;
  });
  EXPECT_TRUE(ordered);
  EXPECT_TRUE(close);
  EXPECT_EQ(seen.size(), lines.size() - 2);
  EXPECT_FALSE(seen.count(lines[10].get()));
  EXPECT_FALSE(seen.count(lines[3100].get()));
}

// A load large enough to be worked on in parts on several threads: the
// strokes take their order keys in list order, each once, and queries answer
// what the segments' own ends say.  A stroke given twice (in parts far
// apart) or a null entry sends the load the careful way, with the same
// answers and the keys of the strokes that went in.
TEST(StrokeIndex, ALargeLoadGivesEachStrokeItsKeyAndAnswersByTheExactBoxes) {
  constexpr int kCount = 150000;
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(0.0, 800.0), d(-4.0, 4.0);
  std::vector<std::unique_ptr<CLine>> lines;
  std::vector<std::array<double, 4>> ends;  // x0, y0, x1, y1 as made
  for (int i = 0; i < kCount; ++i) {
    const double x = u(rng), y = u(rng), x1 = x + d(rng), y1 = y + d(rng);
    lines.push_back(std::make_unique<CLine>(CDPoint(x, y), CDPoint(x1, y1)));
    ends.push_back({x, y, x1, y1});
  }
  struct Case {
    const char* what;
    std::vector<int> order;  // positions into lines; -1: a null entry
  };
  std::vector<int> all(kCount);
  for (int i = 0; i < kCount; ++i) all[size_t(i)] = i;
  std::vector<int> twice = all;
  twice.insert(twice.begin() + 140000, 5);  // the 6th stroke again, near the end
  std::vector<int> withNull = all;
  withNull.insert(withNull.begin() + 70000, -1);
  const Case cases[] = {{"every stroke once", all}, {"a stroke twice", twice}, {"a null entry", withNull}};
  const CIndexBox queries[] = {{100, 100, 130, 120}, {0, 0, 800, 800}, {799, 0, 900, 50}, {400.25, 300.5, 400.75, 301}};
  for (const Case& c : cases) {
    std::vector<CStroke*> list;
    for (int k : c.order) list.push_back(k < 0 ? nullptr : lines[size_t(k)].get());
    CStrokeIndex index;
    uint64_t seq = 1000;
    index.BulkLoad(list, seq);
    EXPECT_EQ(index.Size(), size_t(kCount)) << c.what;
    EXPECT_EQ(seq, 1000u + kCount) << c.what;
    // Keys in list order, the first time a stroke comes.
    uint64_t expect = 1000;
    std::vector<bool> met(kCount);
    bool keys = true;
    for (int k : c.order) {
      if (k < 0 || met[size_t(k)]) continue;
      met[size_t(k)] = true;
      keys = keys && index.Seq(lines[size_t(k)].get()) == ++expect;
    }
    EXPECT_TRUE(keys) << c.what;
    for (const CIndexBox& q : queries) {
      std::vector<CStrokeIndex::Item> got;
      index.Query(q, got);
      std::set<const CStroke*> found;
      for (const auto& it : got) EXPECT_TRUE(found.insert(it.stroke).second) << c.what;
      std::set<const CStroke*> want;
      for (int i = 0; i < kCount; ++i) {
        const auto& e = ends[size_t(i)];
        if (std::min(e[0], e[2]) <= q.x1 && std::max(e[0], e[2]) >= q.x0 && std::min(e[1], e[3]) <= q.y1 &&
            std::max(e[1], e[3]) >= q.y0)
          want.insert(lines[size_t(i)].get());
      }
      EXPECT_EQ(found, want) << c.what;
    }
  }
}

// Each stroke's box is kept in floats, rounded outwards: the largest float
// not above its lower edges, the smallest not below its upper ones (ends
// below, between and beyond floats, in a load large enough for parts).
TEST(StrokeIndex, BoxesAreRoundedOutwardsToTheNearestFloats) {
  const double values[] = {0.0, 0.1, -0.1, 1.0, 1e-46, -1e-46, 1e-40, 16777217.0, -16777217.0,
                           3.4e38, 1e39, -1e39, 1e300, -1e300, 412.3456789, -0.0};
  auto down = [](double v) {
    const float f = float(v);
    return double(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
  };
  auto up = [](double v) {
    const float f = float(v);
    return double(f) < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
  };
  std::vector<std::unique_ptr<CLine>> lines;
  std::vector<CStroke*> list;
  constexpr int kCount = 80000;
  const int n = int(std::size(values));
  for (int i = 0; i < kCount; ++i) {
    const double a = values[i % n], b = values[(i / n) % n];
    lines.push_back(std::make_unique<CLine>(CDPoint(a, b), CDPoint(b, a)));
    list.push_back(lines.back().get());
  }
  CStrokeIndex index;
  uint64_t seq = 0;
  index.BulkLoad(list, seq);
  int wrong = 0;
  for (int i = 0; i < kCount; ++i) {
    const double a = values[i % n], b = values[(i / n) % n];
    const CStrokeIndexBox& box = lines[size_t(i)]->IndexBox();
    const float lo = down(std::min(a, b)), hi = up(std::max(a, b));
    if (!(box.x0 == lo && box.y0 == lo && box.x1 == hi && box.y1 == hi)) {
      if (++wrong < 5) ADD_FAILURE() << "ends " << a << ", " << b << ": " << box.x0 << " " << box.x1;
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
