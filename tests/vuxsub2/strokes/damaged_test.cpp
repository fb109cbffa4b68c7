// Setters and the reader agree, and damaged stroke lists fail cleanly.
// The damaged lists are also kept as files in the stroke-list fuzzer's
// corpus (fuzz/corpus/strokelist), which the fuzz regression test replays;
// ZOREK5_WRITE_GOLDEN=1 writes them anew.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "samples.h"

using namespace samples;

namespace {

// Compares `bytes` with the committed fixture (and writes it on request).
void ExpectFixture(const char* name, const std::string& bytes) {
  std::string path = ZOREK5_SOURCE_DIR;
  path.append("/fuzz/corpus/strokelist/").append(name);
  if (std::getenv("ZOREK5_WRITE_GOLDEN")) std::ofstream(path, std::ios::binary) << bytes;
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  EXPECT_EQ(ss.str(), bytes) << "fixture " << path << " differs from the bytes the test builds";
}

// Reads a stroke list (version 700); the strokes read are freed at once.
// Returns the repairs counted.
int ReadList(const std::string& bytes) {
  CArchive ar(bytes);
  ar.SetVersion(700);
  CStrokeList l;
  l.Serialize(ar);
  l.DeleteAll();
  return ar.GetRepairCount();
}

CArchiveException::Cause ReadFailure(const std::string& bytes) {
  try {
    ReadList(bytes);
  } catch (const CArchiveException& e) {
    return e.m_cause;
  }
  return CArchiveException::none;
}

// The common record with the given values (version 700).
void Common(CArchive& ar, int group, int ltype, int layer) {
  ar << int32_t(group) << int32_t(ltype) << int32_t(layer) << int32_t(100) << CString() << uint32_t(STROKE_NOFILL);
}

// A part record up to its stroke list: name "P", placed at the origin.
void PartHead(CArchive& ar) {
  Common(ar, 0, 0, 0);
  ar << CString("P") << 0.0 << 0.0 << 1.0 << 1.0 << 0.0;
}

}  // namespace

TEST(StrokeValues, WhatTheSettersKeepIsReadBackUnrepaired) {
  struct Case {
    const char* what;
    std::function<void(CText&)> set;
    std::function<int(const CText&)> get;
    int kept;
  };
  auto layer = [](const CText& t) { return t.GetProperty(PROP_LAYER); };
  auto ltype = [](const CText& t) { return t.GetProperty(PROP_LTYPE); };
  auto group = [](const CText& t) { return t.GetGroupID(); };
  auto pos = [](const CText& t) { return t.GetPosition(); };
  const Case cases[] = {
      {"layer 300", [](CText& t) { t.SetProperty(PROP_LAYER, 300); }, layer, 255},
      {"layer -1", [](CText& t) { t.SetProperty(PROP_LAYER, -1); }, layer, 0},
      {"layer 255", [](CText& t) { t.SetProperty(PROP_LAYER, 255); }, layer, 255},
      {"line type -2", [](CText& t) { t.SetProperty(PROP_LTYPE, -2); }, ltype, -1},
      {"line type -1", [](CText& t) { t.SetProperty(PROP_LTYPE, -1); }, ltype, -1},
      {"group -5", [](CText& t) { t.SetGroupID(-5); }, group, 0},
      {"position 15", [](CText& t) { t.SetPosition(15); }, pos, 14},
      {"position 4", [](CText& t) { t.SetPosition(4); }, pos, 2},
      {"position 31", [](CText& t) { t.SetPosition(31); }, pos, 22},
      {"position -3", [](CText& t) { t.SetPosition(-3); }, pos, 0},
      {"position 18", [](CText& t) { t.SetPosition(18); }, pos, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CText t("A", CDPoint(1, 2), 3, 3, 0, 0);
    c.set(t);
    EXPECT_EQ(c.get(t), c.kept);
    const std::string bytes = Store(&t);
    CArchive ar(bytes);
    ar.SetVersion(700);
    CText* back = nullptr;
    ar >> back;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(c.get(*back), c.kept);
    EXPECT_EQ(ar.GetRepairCount(), 0);
    delete back;
  }
  // The values a new stroke is given at once follow the same ranges.
  CLine fresh;
  fresh.SetProperties(-9, 999, 0);
  EXPECT_EQ(fresh.GetProperty(PROP_LAYER), 255);
  EXPECT_EQ(fresh.GetProperty(PROP_LTYPE), 0);
  EXPECT_EQ(fresh.GetProperty(PROP_SCALE), 1);
}

TEST(StrokeValues, OutOfRangeValuesOfAStrokeAreRepairedAndCountedOncePerStroke) {
  struct Case {
    const char* what;
    int group, ltype, layer, pos;
    int wantGroup, wantLType, wantLayer, wantPos;
  };
  const Case cases[] = {
      {"layer 300", 0, 0, 300, 14, 0, 0, 255, 14},
      {"layer -1", 0, 0, -1, 14, 0, 0, 0, 14},
      {"line type -2", 0, -2, 0, 14, 0, -1, 0, 14},
      {"group -4", -4, 0, 0, 14, 0, 0, 0, 14},
      {"odd position", 0, 0, 0, 15, 0, 0, 0, 14},
      {"position beyond the codes", 0, 0, 0, 1000, 0, 0, 0, 22},
      {"everything at once", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, 0, -1, 255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CArchive ar;
    ar.SetVersion(700);
    ar.WriteCount(2);
    for (int i = 0; i < 2; ++i) {
      if (i == 0) ar.WriteClass(RUNTIME_CLASS(CText));
      else ar << WORD(0x8001);
      Common(ar, c.group, c.ltype, c.layer);
      ar << CString("A") << 1.0 << 2.0 << 3.0 << 3.0 << 0.0 << 0.0 << int32_t(c.pos) << CString() << int32_t(-1)
         << int32_t(0);
      ar.WriteCount(0);
    }
    CArchive in(ar.GetBuffer());
    in.SetVersion(700);
    CStrokeList l;
    ASSERT_NO_THROW(l.Serialize(in));
    ASSERT_EQ(l.GetCount(), 2);
    const auto* t = static_cast<const CText*>(l.GetAt(1));
    EXPECT_EQ(t->GetGroupID(), c.wantGroup);
    EXPECT_EQ(t->GetProperty(PROP_LTYPE), c.wantLType);
    EXPECT_EQ(t->GetProperty(PROP_LAYER), c.wantLayer);
    EXPECT_EQ(t->GetPosition(), c.wantPos);
    // Once per stroke for its common fields, once for its position.
    const int commonRepaired = c.group != c.wantGroup || c.ltype != c.wantLType || c.layer != c.wantLayer;
    EXPECT_EQ(in.GetRepairCount(), 2 * (commonRepaired + (c.pos != c.wantPos)));
    l.DeleteAll();
    if (std::string(c.what) == "everything at once") ExpectFixture("repaired_values", ar.GetBuffer());
  }
}

TEST(StrokeValues, EnumeratedSettingsOutOfRangeAreRepairedNotRefused) {
  // A point marker with type 9 and size 40, an end mark of a dimension with
  // type -9 and line type -5.
  CPointMark m(CDPoint(1, 2), 3, 10);
  std::string a = Store(&m);
  // type and size are the last two ints of the record
  std::string bad = a.substr(0, a.size() - 8);
  CArchive tail;
  tail << int32_t(9) << int32_t(40);
  bad += tail.GetBuffer();
  CArchive in(bad);
  in.SetVersion(700);
  CStroke* s = nullptr;
  in >> s;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(static_cast<CPointMark*>(s)->GetMarkType(), 7);
  EXPECT_EQ(static_cast<CPointMark*>(s)->GetMarkSize10(), 18);
  EXPECT_EQ(in.GetRepairCount(), 2);
  delete s;

  CMarkPoint mark(CDPoint(0, 0), 0.0, 1);
  mark.SetMarkType(-9);
  mark.SetProperty(PROP_LTYPE, -5);
  EXPECT_EQ(mark.GetMarkType(), -6);
  EXPECT_EQ(mark.GetProperty(PROP_LTYPE), -1);
  CArchive raw;
  raw << 0.0 << 0.0 << 0.0 << 3.0 << 0.25 << int32_t(-9) << int32_t(-5);
  CArchive rin(raw.GetBuffer());
  CMarkPoint back;
  back.Serialize(rin);
  EXPECT_EQ(back.GetMarkType(), -6);
  EXPECT_EQ(back.GetProperty(PROP_LTYPE), -1);
  EXPECT_EQ(rin.GetRepairCount(), 2);
}

TEST(PartRecord, APartWhoseStrokesNameItselfIsRefused) {
  CArchive ar;
  ar.SetVersion(700);
  ar.WriteCount(1);
  ar.WriteClass(RUNTIME_CLASS(CBlock));  // class 1; the part is object 2
  PartHead(ar);
  ar.WriteCount(1);
  ar << WORD(2);  // its one stroke: the part itself
  ar << BYTE(0) << BYTE(0);
  ExpectFixture("part_names_itself", ar.GetBuffer());
  EXPECT_EQ(ReadFailure(ar.GetBuffer()), CArchiveException::badData);
}

TEST(PartRecord, APartTakingAStrokeOfTheMainListIsRefused) {
  CLine line(CDPoint(0, 0), CDPoint(1, 1));
  CArchive ar;
  ar.SetVersion(700);
  ar.WriteCount(2);
  ar.WriteObject(&line);                 // class 1, object 2
  ar.WriteClass(RUNTIME_CLASS(CBlock));  // class 3; the part is object 4
  PartHead(ar);
  ar.WriteCount(1);
  ar << WORD(2);  // the line of the main list again
  ar << BYTE(0) << BYTE(0);
  ExpectFixture("part_shares_a_stroke", ar.GetBuffer());
  EXPECT_EQ(ReadFailure(ar.GetBuffer()), CArchiveException::badData);
}

namespace {

// A part nested `depth` levels deep (the innermost holding one line).
std::unique_ptr<CBlock> NestedPart(int depth) {
  CStrokeList inner;
  inner.AddTail(new CLine(CDPoint(0, 0), CDPoint(1, 0)));
  auto part = std::make_unique<CBlock>("P", &inner);
  for (int i = 1; i < depth; ++i) {
    CStrokeList l;
    l.AddTail(part.release());
    part = std::make_unique<CBlock>("P", &l);
    part->SetInsertPoint(CDPoint(1, 0));
  }
  return part;
}

}  // namespace

TEST(PartRecord, NestingIsLimitedWhenReadingAndWriting) {
  // The deepest part that a stroke list can hold (its line one level
  // further down) is written and read back.
  auto ok = NestedPart(CArchive::MAX_NESTING - 1);
  EXPECT_EQ(ok->GetNestingDepth(), CArchive::MAX_NESTING - 2);
  CStrokeList list;
  list.AddTail(ok.release());
  CArchive out;
  out.SetVersion(700);
  list.Serialize(out);
  EXPECT_EQ(ReadFailure(out.GetBuffer()), CArchiveException::none);
  list.DeleteAll();
  // One level more is refused by the writer (a failed save) and the reader.
  auto tooDeep = NestedPart(CArchive::MAX_NESTING);
  list.AddTail(tooDeep.get());
  CArchive refused;
  refused.SetVersion(700);
  EXPECT_THROW(list.Serialize(refused), CArchiveException);
  list.RemoveAll();

  CArchive ar;
  ar.SetVersion(700);
  ar.WriteCount(1);
  for (int i = 0; i <= CArchive::MAX_NESTING; ++i) {
    if (i == 0) ar.WriteClass(RUNTIME_CLASS(CBlock));
    else ar << WORD(0x8001);
    PartHead(ar);
    ar.WriteCount(i < CArchive::MAX_NESTING ? 1 : 0);
  }
  for (int i = 0; i <= CArchive::MAX_NESTING; ++i) ar << BYTE(0) << BYTE(0);
  ExpectFixture("parts_nested_too_deeply", ar.GetBuffer());
  EXPECT_EQ(ReadFailure(ar.GetBuffer()), CArchiveException::badData);
}

namespace {

// The placed outline the long way: every nested part copied and placed.
void ExpandedLocus(const CBlock& b, std::vector<std::vector<CDPoint>>& out) {
  std::unique_ptr<CStrokeList> shown(b.CreateShowStrokes());
  for (CStroke* s : *shown) {
    if (s->GetStrokeType() == STROKE_BLOCK) ExpandedLocus(*static_cast<CBlock*>(s), out);
    else s->GetLocus(out);
  }
  shown->DeleteAll();
}

}  // namespace

TEST(PartRecord, NestedPartsArePlacedWithoutCopyingThemAndAsTheCopiesWouldBe) {
  CStrokeList c;
  c.AddTail(new CText("T", CDPoint(1, 1), 2, 2, 0, 0.2));
  c.AddTail(new CArc(CDPoint(1, 0), 0.5));
  auto* partC = new CBlock("C", &c);
  partC->SetInsertPoint(CDPoint(-2, 1));
  partC->SetBlockScale(1.5, 0.5);
  partC->SetBlockAngle(-0.4);
  CStrokeList b;
  b.AddTail(new CLine(std::vector<CDPoint>{{0, 0}, {3, 0}, {3, 2}}));
  b.AddTail(partC);
  auto* partB = new CBlock("B", &b);
  partB->SetInsertPoint(CDPoint(1, 2));
  partB->SetBlockScale(0.5, 2);
  partB->SetBlockAngle(0.3);
  CStrokeList a;
  a.AddTail(new CEllipse(CDPoint(0, 0), 0.2, 0, 0, 0, 2, 1));
  a.AddTail(partB);
  CBlock partA("A", &a);
  partA.SetInsertPoint(CDPoint(10, 20));
  partA.SetBlockScale(2, -3);
  partA.SetBlockAngle(0.5);

  std::vector<std::vector<CDPoint>> got, want;
  partA.GetLocus(got);
  ExpandedLocus(partA, want);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].size(), want[i].size());
    for (size_t k = 0; k < got[i].size(); ++k) {
      EXPECT_NEAR(got[i][k].x, want[i][k].x, 1e-9);
      EXPECT_NEAR(got[i][k].y, want[i][k].y, 1e-9);
    }
  }
  std::unique_ptr<CStrokeList> lines(partA.TransformIntoLines());
  EXPECT_GT(lines->GetCount(), 3);
  for (CStroke* s : *lines) EXPECT_EQ(s->GetProperty(PROP_LAYER), partA.GetProperty(PROP_LAYER));
  lines->DeleteAll();
}

TEST(HatchRecord, CoordinatesThatAreNoNumbersOrAbsurdAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::vector<CDPoint> extraLoop;
    int field;  // 0: none; 1 angle, 2 pitch 1, 3 pitch 2 replaced by `value`
    double value;
  };
  const Case cases[] = {
      {"NaN vertex", {{0, 0}, {nan, 0}, {1, 1}}, 0, 0},
      {"infinite vertex", {{0, 0}, {0, inf}, {1, 1}}, 0, 0},
      {"vertex beyond a million kilometres", {{0, 0}, {2e12, 0}, {1, 1}}, 0, 0},
      {"NaN angle", {}, 1, nan},
      {"huge pitch", {}, 2, 1e300},
      {"infinite second pitch", {}, 3, -inf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLine o(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    CHatch h;
    ASSERT_TRUE(h.Create(&o, "_NORMAL_CROSS", 45.0, 1.0, 0.0));
    if (!c.extraLoop.empty()) h.AddLoop(c.extraLoop);
    CArchive ar;
    ar.SetVersion(700);
    ar.WriteCount(1);
    ar.WriteObject(&h);
    std::string bytes = ar.GetBuffer();
    if (c.field) {
      // count (2), tag + schema + name (2 + 2 + 2 + 6), common record
      // (16 + 1 + 4), pattern (1 + 13), then angle, pitch 1, pitch 2.
      const size_t at = 2 + 12 + 21 + 14 + 8 * size_t(c.field - 1);
      CArchive d;
      d << c.value;
      bytes.replace(at, 8, d.GetBuffer());
    }
    if (std::string(c.what) == "NaN vertex") ExpectFixture("hatch_nan_vertex", bytes);
    if (std::string(c.what) == "huge pitch") ExpectFixture("hatch_huge_pitch", bytes);
    EXPECT_EQ(ReadFailure(bytes), CArchiveException::badData);
  }
  // The setters refuse those values too, so no such hatch is ever saved.
  CLine o(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  CHatch h;
  EXPECT_FALSE(h.Create(&o, "_NORMAL_CROSS", nan, 1.0, 0.0));
  EXPECT_FALSE(h.Create(&o, "_NORMAL_CROSS", 45.0, 1.0, inf));
}

TEST(HatchRecord, HatchingFarFromTheOriginFinishes) {
  // At 1e12 mm lines 1e-5 mm apart number 1e17: adding one to that number
  // changes nothing, so counting lines in doubles never got past the first.
  const double x = 1e12;
  CLine o(std::vector<CDPoint>{{x, x}, {x + 1, x}, {x + 1, x + 1}, {x, x + 1}, {x, x}});
  CHatch h;
  ASSERT_TRUE(h.Create(&o, "_NORMAL_CROSS", 45.0, 1e-5, 0.0));
  std::vector<CHatch::Segment> segs;
  h.GenerateLines(segs);
  // sqrt(2) mm across the lines: at most one line per pitch.
  EXPECT_LE(segs.size(), size_t(std::sqrt(2.0) / 1e-5) + 2);
}

// A polyline whose point count is one more than the bytes after it hold is
// damage found by the count itself, before any point is read.
TEST(LineRecord, APointCountJustBeyondTheBytesLeftIsRefusedAsSuch) {
  CLine l(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}});
  CArchive ar;
  ar.SetVersion(700);
  ar.WriteCount(1);
  ar.WriteObject(&l);
  std::string bytes = ar.GetBuffer();
  // count (2), tag + schema + name (2 + 2 + 2 + 5), common record (16 + 1 + 4).
  const size_t at = 2 + 11 + 21;
  ASSERT_EQ(uint8_t(bytes[at]), 3);
  ASSERT_EQ(uint8_t(bytes[at + 1]), 0);
  EXPECT_EQ(ReadFailure(bytes), CArchiveException::none);
  bytes[at] = 4;  // 64 bytes of points, 49 left
  EXPECT_EQ(ReadFailure(bytes), CArchiveException::badData);
}
