// Files: every kind survives a round trip byte for byte, one record of each
// kind keeps its frozen layout, and damaged records fail as a whole.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "samples.h"

using namespace samples;

namespace {

// Stores strokes from the sample table, reads them back and compares bytes, class and common
// fields; it also compares the bytes with golden files and cuts or alters records to see them
// refused or repaired. The parameterized tests run once per kind, while the later ones spell out a
// record or a list by hand. A golden file is found by the kind's name, so CArc reads
// golden_CArc.hex in the test data folder.
std::string GoldenPath(const char* name) {
  std::string path = ZOREK5_TESTDATA_DIR;
  return path.append("/golden_").append(name).append(".hex");
}

// Drops line ends at the end, since the golden writer adds one. A missing file gives an empty
// string, which the caller reports.
std::string ReadFile(const std::string& p) {
  std::ifstream f(p);
  std::stringstream ss;
  ss << f.rdbuf();
  std::string s = ss.str();
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

}  // namespace

class EveryKind : public ::testing::TestWithParam<Sample> {};

TEST_P(EveryKind, RoundTripGivesTheSameBytesAndShape) {
  std::unique_ptr<CStroke> s(GetParam().make());
  // One stroke is stored at four versions in turn, so storing must leave it unchanged.
  for (int version : {700, 600, 500, 104}) {
    std::string a = Store(s.get(), version);
    auto back = Load(a, version);
    ASSERT_TRUE(back);
    EXPECT_STREQ(back->GetRuntimeClass()->m_lpszClassName, GetParam().name);
    EXPECT_EQ(back->GetStrokeType(), s->GetStrokeType());
    // Storing the copy again also catches lost fields that the checks below do not ask for.
    EXPECT_EQ(Store(back.get(), version), a) << "version " << version;
    EXPECT_EQ(back->GetProperty(PROP_LAYER), s->GetProperty(PROP_LAYER));
    EXPECT_EQ(back->GetGroupID(), 7);
    EXPECT_EQ(back->GetEntName(), CString("名前"));
    CDPoint lo1, hi1, lo2, hi2;
    ASSERT_EQ(s->GetMinMax(lo1, hi1), back->GetMinMax(lo2, hi2));
    EXPECT_NEAR(lo1.x, lo2.x, 1e-9);
    EXPECT_NEAR(hi1.y, hi2.y, 1e-9);
  }
}

TEST_P(EveryKind, GoldenBytes) {
  std::unique_ptr<CStroke> s(GetParam().make());
  std::string hex = Hex(Store(s.get(), 700));
  std::string path = GoldenPath(GetParam().name);
  // With the variable set, the test writes its own output and then reads it back, so it passes
  // whatever the bytes are; only a run without it checks the layout. The temporary stream closes
  // at the end of its statement, before the file is read.
  if (std::getenv("ZOREK5_WRITE_GOLDEN")) {
    std::ofstream(path) << hex << "\n";
  }
  std::string golden = ReadFile(path);
  ASSERT_FALSE(golden.empty()) << "missing " << path;
  EXPECT_EQ(hex, golden);
}

TEST_P(EveryKind, TruncatedRecordIsAnErrorForTheWholeRead) {
  std::unique_ptr<CStroke> s(GetParam().make());
  std::string a = Store(s.get(), 700);
  // Tries every proper prefix, from the empty record to the one that lacks its last byte.
  for (size_t n = 0; n < a.size(); ++n) {
    EXPECT_THROW(Load(a.substr(0, n)), CArchiveException) << "length " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Strokes, EveryKind, ::testing::ValuesIn(All()),
                         [](const ::testing::TestParamInfo<Sample>& i) { return std::string(i.param.name); });

TEST(StrokeRecord, CommonFieldsFollowTheVersion) {
  CPointMark m(CDPoint(1, 2), 3, 4);
  m.SetProperty(PROP_LTYPE, 1);
  m.SetProperty(PROP_LAYER, 2);
  m.SetProperty(PROP_SCALE, 500);
  m.SetGroupID(9);
  m.SetEntName("A");
  m.SetFillColor(RGB(1, 2, 3));
  // tag + schema + name, then group, line type, layer, scale.
  std::string head = "ffff0100" "0a00" + Hex("CPointMark") + "09000000" "01000000" "02000000" "f4010000";
  std::string pt = "000000000000f03f" "0000000000000040" "03000000" "04000000";
  // Version 100 goes straight from the scale to the point. From 104 the name (length 1, then 'A')
  // and the fill colour stand between them.
  EXPECT_EQ(Hex(Store(&m, 100)), head + pt);
  EXPECT_EQ(Hex(Store(&m, 104)), head + "0141" + "01020300" + pt);
  EXPECT_EQ(Hex(Store(&m, 700)), head + "0141" + "01020300" + pt);
}

// The limit works when the property is set: the getters already give 1 before anything is written.
TEST(StrokeRecord, ScaleBelowOneIsStoredAsOne) {
  CLine l(CDPoint(0, 0), CDPoint(1, 1));
  l.SetProperty(PROP_SCALE, 0);
  EXPECT_EQ(l.GetScale(), 1);
  l.SetProperty(PROP_SCALE, -5);
  EXPECT_EQ(l.GetProperty(PROP_SCALE), 1);
}

TEST(StrokeRecord, ALayerOutOfRangeIsRepairedAndACountBeyondTheRecordIsDamage) {
  CLine l(CDPoint(0, 0), CDPoint(1, 1));
  std::string a = Store(&l);
  size_t common = 2 + 2 + 2 + 5;  // tag, schema, length, "CLine"
  // Layer 300: the stroke is read with the last layer, and the repair counted.
  std::string bad = a;
  // Group and line type take four bytes each, so the layer starts at common + 8. 300 is 0x012c,
  // stored low byte first.
  bad[common + 8] = char(0x2c);
  bad[common + 9] = char(0x01);
  CArchive in(bad);
  in.SetVersion(700);
  CStroke* s = nullptr;
  in >> s;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetProperty(PROP_LAYER), 255);
  EXPECT_EQ(in.GetRepairCount(), 1);
  delete s;
  // A point count far beyond the record.
  CArchive ar;
  ar.SetVersion(700);
  ar.WriteClass(RUNTIME_CLASS(CLine));
  // Group, line type, layer, scale, name and fill colour, all valid, so that the count alone is at
  // fault.
  ar << int32_t(0) << int32_t(0) << int32_t(0) << int32_t(1) << CString() << uint32_t(STROKE_NOFILL);
  ar.WriteCount(60000);
  EXPECT_THROW(Load(ar.GetBuffer()), CArchiveException);
}

TEST(StrokeListRecord, KeepsOrderAndRefusesSharedStrokes) {
  CStrokeList l;
  for (auto& s : All()) l.AddTail(s.make());
  CArchive ar;
  ar.SetVersion(700);
  l.Serialize(ar);
  CArchive in(ar.GetBuffer());
  in.SetVersion(700);
  CStrokeList back;
  back.Serialize(in);
  ASSERT_EQ(back.GetCount(), l.GetCount());
  for (int i = 0; i < l.GetCount(); ++i)
    EXPECT_EQ(back.GetAt(i)->GetRuntimeClass(), l.GetAt(i)->GetRuntimeClass());
  back.DeleteAll();

  // The same stroke twice in one list (a back-reference) is damage.
  CArchive twice;
  twice.WriteCount(2);
  twice.WriteObject(l.GetAt(0));
  twice.WriteObject(l.GetAt(0));
  CArchive in2(twice.GetBuffer());
  CStrokeList bad;
  // Nothing stays in the list after the failure, although the first stroke was sound.
  EXPECT_THROW(bad.Serialize(in2), CArchiveException);
  EXPECT_EQ(bad.GetCount(), 0);
  // Freed only here, because the archive above still wrote the list's first stroke.
  l.DeleteAll();
}
