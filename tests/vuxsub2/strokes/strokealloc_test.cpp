// Strokes made in bulk: from blocks while a scope lives, from the heap
// otherwise, each deleted on its own in any order and on any thread, a
// block going with its last stroke.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/strokealloc.h"
#include "interfaces/vuxsub2/strokes/text.h"

namespace {

// A mix of kinds, as a drawing has them (each with its own size).
CStroke* Make(int i) {
  const double x = i % 1000, y = i / 1000;
  switch (i % 4) {
    case 0: return new CLine(CDPoint(x, y), CDPoint(x + 1, y + 2));
    case 1: return new CArc(CDPoint(x, y), 0.5 + i % 3);
    case 2: return new CText(CString("No." + std::to_string(i)), CDPoint(x, y), 2.5, 2.5, 0.0, 0.0, 0);
    default: return new CLine(std::vector<CDPoint>{{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 3}});
  }
}

// What Make(i) holds, read back (a freed or overwritten stroke fails it).
void ExpectIntact(const CStroke* s, int i) {
  const double x = i % 1000, y = i / 1000;
  ASSERT_NE(s, nullptr);
  const CDPoint* p = s->GetDefPoint(0);
  ASSERT_NE(p, nullptr) << i;
  EXPECT_EQ(p->x, x) << i;
  EXPECT_EQ(p->y, y) << i;
  EXPECT_EQ(s->GetStrokeType(), i % 4 == 1 ? STROKE_ARC : i % 4 == 2 ? STROKE_TEXT : STROKE_LINE) << i;
}

TEST(StrokeBulkAlloc, StrokesOfAScopeComeFromBlocksAndTheBlocksGoWithTheirLastStroke) {
  const size_t blocks = CStrokeBulkAlloc::LiveBlocks();
  struct Case {
    const char* name;
    int count;
    bool on;
    std::vector<int> order;  // which order the strokes are deleted in (empty: reversed)
  };
  constexpr int n = 60000;  // several blocks
  std::vector<int> shuffled(n);
  for (int i = 0; i < n; ++i) shuffled[size_t(i)] = i;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  const Case cases[] = {
      {"made in order, freed in reverse", n, true, {}},
      {"freed in no order", n, true, shuffled},
      {"a scope that is off", 500, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CStroke*> made;
    {
      CStrokeBulkAlloc bulk(c.on);
      {
        CStrokeBulkAlloc inner(c.on);  // inside another: the outer one fills, before and after it
        for (int i = 0; i < c.count / 2; ++i) made.push_back(Make(i));
      }
      for (int i = c.count / 2; i < c.count; ++i) made.push_back(Make(i));
    }
    CStroke* later = Make(0);  // after the scope: the heap
    EXPECT_FALSE(CStrokeBulkAlloc::InBlock(later));
    delete later;
    const size_t inBlocks = size_t(std::count_if(made.begin(), made.end(), CStrokeBulkAlloc::InBlock));
    EXPECT_EQ(inBlocks, c.on ? made.size() : 0u);
    if (c.on) EXPECT_GT(CStrokeBulkAlloc::LiveBlocks(), blocks + 1);
    else EXPECT_EQ(CStrokeBulkAlloc::LiveBlocks(), blocks);
    for (int i = 0; i < c.count; ++i) ExpectIntact(made[size_t(i)], i);
    std::vector<int> order = c.order;
    if (order.empty())
      for (int i = c.count - 1; i >= 0; --i) order.push_back(i);
    // The first half goes: the others are intact, their blocks still there.
    for (size_t k = 0; k < order.size() / 2; ++k) {
      delete made[size_t(order[k])];
      made[size_t(order[k])] = nullptr;
    }
    for (int i = 0; i < c.count; ++i)
      if (made[size_t(i)]) ExpectIntact(made[size_t(i)], i);
    for (size_t k = order.size() / 2; k < order.size(); ++k) delete made[size_t(order[k])];
    EXPECT_EQ(CStrokeBulkAlloc::LiveBlocks(), blocks) << "every block went with its last stroke";
  }
}

TEST(StrokeBulkAlloc, StrokesOutliveTheirScopeAndAreFreedOnOtherThreads) {
  const size_t blocks = CStrokeBulkAlloc::LiveBlocks();
  constexpr int n = 40000;
  std::vector<CStroke*> made;
  {
    CStrokeBulkAlloc bulk;
    for (int i = 0; i < n; ++i) made.push_back(Make(i));
  }
  // Copies of block strokes made outside any scope are the heap's.
  std::unique_ptr<CStroke> copy(made[5]->Clone());
  EXPECT_FALSE(CStrokeBulkAlloc::InBlock(copy.get()));
  ExpectIntact(copy.get(), 5);
  // Four threads delete interleaved quarters at once (the strokes of one
  // block go from several threads).
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&made, t] {
      for (size_t i = size_t(t); i < made.size(); i += 4) delete made[i];
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(CStrokeBulkAlloc::LiveBlocks(), blocks);
  ExpectIntact(copy.get(), 5);
}

// The points of a polyline made in a scope come from its blocks as well;
// grown or copied later they go to the heap, and a block still goes with
// the last stroke that has anything in it, whichever thread deletes it.
TEST(StrokeBulkAlloc, PointsOfPolylinesComeFromTheBlocksAndGoWithTheirStroke) {
  const size_t blocks = CStrokeBulkAlloc::LiveBlocks();
  constexpr int n = 40000;
  std::vector<CLine*> made;
  {
    CStrokeBulkAlloc bulk;
    for (int i = 0; i < n; ++i) made.push_back(static_cast<CLine*>(Make(4 * i + 3)));
  }
  for (CLine* line : made) ASSERT_TRUE(CStrokeBulkAlloc::InBlock(line->GetPt(0)));
  std::unique_ptr<CStroke> copy(made[7]->Clone());
  EXPECT_FALSE(CStrokeBulkAlloc::InBlock(static_cast<CLine*>(copy.get())->GetPt(0)));
  // Half of them grow past their room: their points move to the heap.
  for (int i = 0; i < n; i += 2) {
    for (int k = 0; k < 5; ++k) made[size_t(i)]->AddPt(k, -k);
    EXPECT_FALSE(CStrokeBulkAlloc::InBlock(made[size_t(i)]->GetPt(0)));
  }
  for (int i = 0; i < n; ++i) {
    ExpectIntact(made[size_t(i)], 4 * i + 3);
    EXPECT_EQ(made[size_t(i)]->GetSize(), i % 2 ? 4 : 9);
  }
  std::thread other([&made] {
    for (size_t i = 1; i < made.size(); i += 2) delete made[i];
  });
  for (size_t i = 0; i < made.size(); i += 2) delete made[i];
  other.join();
  EXPECT_EQ(CStrokeBulkAlloc::LiveBlocks(), blocks);
  ExpectIntact(copy.get(), 4 * 7 + 3);
}

}  // namespace
