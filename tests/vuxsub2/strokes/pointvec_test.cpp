// A line's points: kept inside the line up to two, on the heap beyond.  Every
// edit must give what std::vector gives, across that border too; and the
// rare fields a stroke keeps apart (entity name, contour settings) must
// travel with copies and leave each other alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointvec.h"

namespace {

// Applies the same edit to a std::vector and to a CPointVec filled alike, then compares the two
// point by point; the result is compared again after a copy, a move and an assignment. The vector
// is the reference, so no expected points are written out by hand. P(3) is (3, -3) with flag 1 and
// P(4) is (4, -4) with flag 0, so swapped coordinates or a lost flag show up. The second test
// follows a name and contour settings through Clone, CopyBase and assignment.
CDPoint P(double i) { return CDPoint(i, -i, int(i) % 2); }

// Reads through begin() and end(), while ExpectSame goes by index, so both ways into the points
// are checked.
template <class V>
std::vector<CDPoint> Plain(const V& v) {
  return std::vector<CDPoint>(v.begin(), v.end());
}

void ExpectSame(const std::vector<CDPoint>& want, const CPointVec& got, const std::string& what) {
  // ASSERT_EQ leaves this helper alone, not the calling test; it keeps the loop from indexing past
  // the end of a shorter result.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i], want[i]) << what << " at " << i;
    EXPECT_EQ(got[i].flag, want[i].flag) << what << " at " << i;
  }
}

TEST(PointVec, EditsGiveWhatAVectorGivesAcrossTheInlineBorder) {
  // The same edit is written twice because each std::function fixes one container type; the
  // generic lambda is compiled once for each.
  struct Case {
    const char* what;
    int start;  // points before the edit
    std::function<void(std::vector<CDPoint>&)> onVector;
    std::function<void(CPointVec&)> onPoints;
  };
  // Starting with two points means the inline room is full, so one more point forces the move to
  // the heap. Pushing v[0] or inserting v.back() passes a reference into the storage being moved
  // or shifted: from points 1 to 5, the insert at index 2 must give 1, 2, 5, 3, 4, 5.
  const Case cases[] = {
      {"push to three", 2, [](auto& v) { v.push_back(P(9)); }, [](auto& v) { v.push_back(P(9)); }},
      {"push own first point when full", 2, [](auto& v) { v.push_back(v[0]); }, [](auto& v) { v.push_back(v[0]); }},
      {"insert in front when full", 2, [](auto& v) { v.insert(v.begin(), P(7)); },
       [](auto& v) { v.insert(v.begin(), P(7)); }},
      {"insert own last point in the middle", 5, [](auto& v) { v.insert(v.begin() + 2, v.back()); },
       [](auto& v) { v.insert(v.begin() + 2, v.back()); }},
      {"insert a range at the end", 1,
       [](auto& v) {
         // One inline point plus three new ones crosses the border in a single insert: 1, 4, 5, 6.
         const std::vector<CDPoint> r{P(4), P(5), P(6)};
         v.insert(v.end(), r.begin(), r.end());
       },
       [](auto& v) {
         const std::vector<CDPoint> r{P(4), P(5), P(6)};
         v.insert(v.end(), r.begin(), r.end());
       }},
      {"erase the middle", 5, [](auto& v) { v.erase(v.begin() + 1, v.begin() + 3); },
       [](auto& v) { v.erase(v.begin() + 1, v.begin() + 3); }},
      {"erase the only point", 1, [](auto& v) { v.erase(v.begin()); }, [](auto& v) { v.erase(v.begin()); }},
      {"grow from nothing", 0, [](auto& v) { v.resize(4); }, [](auto& v) { v.resize(4); }},
      {"shrink and grow again", 5,
       [](auto& v) {
         // The two points added by resize(3) must be default ones, not the old second and third
         // points that the storage may still hold.
         v.resize(1);
         v.resize(3);
       },
       [](auto& v) {
         v.resize(1);
         v.resize(3);
       }},
      {"assign from itself", 3, [](auto& v) { v.assign(v.begin() + 1, v.end()); },
       [](auto& v) { v.assign(v.begin() + 1, v.end()); }},
      {"clear and push", 4,
       [](auto& v) {
         v.clear();
         v.emplace_back(1.5, 2.5);
       },
       [](auto& v) {
         v.clear();
         v.emplace_back(1.5, 2.5);
       }},
  };
  for (const Case& c : cases) {
    std::vector<CDPoint> want;
    CPointVec got;
    for (int i = 0; i < c.start; ++i) {
      want.push_back(P(i + 1));
      got.push_back(P(i + 1));
    }
    c.onVector(want);
    c.onPoints(got);
    ExpectSame(want, got, c.what);
    // Copies and moves keep the points, whichever storage they are in.
    CPointVec copy(got);
    ExpectSame(want, copy, std::string(c.what) + " (copy)");
    CPointVec moved(std::move(copy));
    ExpectSame(want, moved, std::string(c.what) + " (moved)");
    CPointVec assigned;
    // The copy assignment fills the target first, so the move assignment after it has to replace
    // points already there.
    assigned = moved;
    assigned = std::move(moved);
    ExpectSame(want, assigned, std::string(c.what) + " (assigned)");
    EXPECT_EQ(Plain(assigned), want) << c.what;
  }
}

TEST(StrokeRareFields, NameAndContourTravelWithCopiesAndLeaveEachOtherAlone) {
  CContourSettings c;
  c.dLow = 10.0;
  c.dHigh = 20.0;
  c.nMainLType = 3;
  CLine line(CDPoint(0, 0), CDPoint(1, 1));
  EXPECT_TRUE(line.GetEntName().IsEmpty());
  EXPECT_EQ(line.GetContourParam(), nullptr);
  line.SetEntName(CString("測点 14"));
  line.SetContourParam(&c);

  std::unique_ptr<CStroke> clone(line.Clone());
  auto* cl = static_cast<CLine*>(clone.get());
  EXPECT_EQ(cl->GetEntName(), CString("測点 14"));
  ASSERT_NE(cl->GetContourParam(), nullptr);
  EXPECT_EQ(*cl->GetContourParam(), c);
  // Equal values at a different address: the clone holds its own settings, so clearing them below
  // cannot touch the line's.
  EXPECT_NE(cl->GetContourParam(), line.GetContourParam());

  // Clearing the name keeps the contour, and the other way round.
  line.SetEntName(CString());
  ASSERT_NE(line.GetContourParam(), nullptr);
  EXPECT_EQ(*line.GetContourParam(), c);
  cl->SetContourParam(nullptr);
  EXPECT_EQ(cl->GetEntName(), CString("測点 14"));

  // The common fields of another stroke bring its name, not a contour.
  CLine plain(CDPoint(2, 2), CDPoint(3, 3));
  plain.SetEntName(CString("CL"));
  // At this point line has a contour and plain has none; the name is taken over and the contour
  // stays.
  line.CopyBase(plain);
  EXPECT_EQ(line.GetEntName(), CString("CL"));
  ASSERT_NE(line.GetContourParam(), nullptr);
  plain.CopyBase(*cl);
  EXPECT_EQ(plain.GetEntName(), CString("測点 14"));
  EXPECT_EQ(plain.GetContourParam(), nullptr);

  // Assignment replaces both.
  *cl = line;
  EXPECT_EQ(cl->GetEntName(), CString("CL"));
  ASSERT_NE(cl->GetContourParam(), nullptr);
  EXPECT_EQ(*cl->GetContourParam(), c);
}

}  // namespace
