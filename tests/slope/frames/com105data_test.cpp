/*
 * Checks a table that holds a list of length sets: adding, removing and selecting sets, summing
 * their rows, and the bytes they take in an archive. Store and Load both call Serialize, and the
 * kind of archive handed over decides the direction. TwoSets supplies a table with rows and
 * ExpectSameTable compares two tables field by field, so the file tests can write, read back and
 * compare. The damage tests also require that a failed load leaves the table as it was.
 */
#include "slope/frames/com105data.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "interfaces/win/archive.h"

namespace {

Com105length Row(const char* label, const char* len, const char* kakko, int use = 1, const char* ent = "") {
  Com105length r;
  r.cLabel = label;
  r.cLength = len;
  r.cKakko = kakko;
  r.bUse = use;
  r.cEntName = ent;
  return r;
}

std::string Store(CCom105table& t) {
  CArchive ar;
  t.Serialize(ar);
  return ar.TakeBuffer();
}

void Load(CCom105table& t, const std::string& bytes) {
  CArchive ar(bytes);
  t.Serialize(ar);
}

// A table of two sets with rows, for the file tests.
CCom105table TwoSets() {
  CCom105table t;
  // A new table already holds one set, so a single AddData makes two. The pointer below is fetched
  // afterwards, and the list does not grow while it is in use.
  t.AddData();
  CCom105data* a = t.GetData(0);
  a->nKind = 0;
  a->nGridPoint = 12;
  a->nMainAnc = 7;
  a->nSubAnc = 3;
  a->aLength.push_back(Row("A", "12.50", "(12.00)", 1, "ENT1"));
  a->aLength.push_back(Row("い", "3.25", "", 0, "ENT2"));
  t.GetData(1)->cName = "横枠";
  t.GetData(1)->nKind = -1;
  return t;
}

void ExpectSameTable(const CCom105table& a, const CCom105table& b) {
  // The counts are asserted before the loop, because a shorter second table would otherwise be
  // indexed past its end.
  ASSERT_EQ(a.GetDataCount(), b.GetDataCount());
  for (int i = 0; i < a.GetDataCount(); ++i) {
    const CCom105data* x = a.GetData(i);
    const CCom105data* y = b.GetData(i);
    EXPECT_EQ(x->cName, y->cName);
    EXPECT_EQ(x->nKind, y->nKind);
    EXPECT_EQ(x->nGridPoint, y->nGridPoint);
    EXPECT_EQ(x->nMainAnc, y->nMainAnc);
    EXPECT_EQ(x->nSubAnc, y->nSubAnc);
    ASSERT_EQ(x->GetLenSize(), y->GetLenSize());
    for (unsigned r = 0; r < x->GetLenSize(); ++r) {
      EXPECT_EQ(x->aLength[r].cLabel, y->aLength[r].cLabel);
      EXPECT_EQ(x->aLength[r].cLength, y->aLength[r].cLength);
      EXPECT_EQ(x->aLength[r].cKakko, y->aLength[r].cKakko);
      EXPECT_EQ(x->aLength[r].bUse, y->aLength[r].bUse);
      EXPECT_EQ(x->aLength[r].cEntName, y->aLength[r].cEntName);
    }
  }
}

TEST(FrameQuantityTable, NewTableHoldsOneEmptySet) {
  CCom105table t;
  ASSERT_EQ(t.GetDataCount(), 1);
  EXPECT_EQ(t.nCurSel, 0);
  CCom105data* d = t.GetCurDataPtr();
  EXPECT_EQ(d->cName.str(), "法枠延長 1");
  EXPECT_EQ(d->GetLenSize(), 0u);
  EXPECT_EQ(d->nGridPoint, 0);
  EXPECT_EQ(d->nMainAnc, 0);
  EXPECT_EQ(d->nSubAnc, 0);
  EXPECT_EQ(d->nKind, CCom105data::KIND_NONE);
  EXPECT_EQ(d->GetTotalLength(0), 0.0);
  EXPECT_EQ(d->GetTotalLength(1), 0.0);
  EXPECT_EQ(d->IsUseKakko(), 0);
}

TEST(FrameQuantityTable, AddRemoveInitAndCurrentIndex) {
  CCom105table t;
  t.AddData();
  t.AddData();
  t.SetCurrentSel(1);
  // AddData returns the new count, and the same number goes into the name: three sets become four,
  // so the new one ends in 4.
  EXPECT_EQ(t.AddData(), 4);
  EXPECT_EQ(t.GetData(3)->cName.str(), "法枠延長 4");
  EXPECT_EQ(t.nCurSel, 1);

  t.RemoveData(5);
  EXPECT_EQ(t.GetDataCount(), 4);
  t.RemoveData(0);
  EXPECT_EQ(t.GetDataCount(), 3);
  EXPECT_EQ(t.GetData(0)->cName.str(), "法枠延長 2");
  // After the removal three sets are left, so the new name ends in 4 again, although the set now
  // at index 2 already bears it.
  EXPECT_EQ(t.AddData(), 4);  // names need not be unique
  EXPECT_EQ(t.GetData(3)->cName.str(), "法枠延長 4");

  // An index outside the list leaves the current index alone.
  t.SetCurrentSel(2);
  t.SetCurrentSel(4);
  t.SetCurrentSel(-1);
  EXPECT_EQ(t.nCurSel, 2);

  t.Init();
  ASSERT_EQ(t.GetDataCount(), 1);
  EXPECT_EQ(t.nCurSel, 0);
  EXPECT_EQ(t.GetData(0)->cName.str(), "法枠延長 1");
}

TEST(FrameQuantityTable, CurrentSetOfAnEmptyListIsAnErrorNotARead) {
  CCom105table t;
  t.RemoveData(0);
  EXPECT_THROW(t.GetCurDataPtr(), std::out_of_range);
  EXPECT_EQ(t.GetData(0), nullptr);
  t.PrepareOneData();
  EXPECT_EQ(t.GetDataCount(), 1);
  EXPECT_EQ(t.GetCurDataPtr()->cName.str(), "法枠延長 1");
}

TEST(FrameQuantityTable, TotalLengths) {
  CCom105data d;
  d.aLength.push_back(Row("1", "1.25", "(1.5)"));
  d.aLength.push_back(Row("2", "2.5", "2.25", 0));
  d.aLength.push_back(Row("3", "x", ""));
  // Text that is no number counts as 0 and brackets are skipped, so both columns give 3.75: 1.25 +
  // 2.5 + 0 and 1.5 + 2.25 + 0.
  EXPECT_DOUBLE_EQ(d.GetTotalLength(1), 3.75);
  EXPECT_DOUBLE_EQ(d.GetTotalLength(0), 3.75);  // rows left out count as well
  EXPECT_EQ(d.IsUseKakko(), 1);
}

TEST(FrameQuantityTable, SectionOfANewDocumentIsByteExact) {
  CCom105table t;
  const std::string bytes = Store(t);
  // The set count comes first, low byte first. The explicit length keeps the zero bytes, which
  // would otherwise end the string after its first byte.
  std::string expected("\x01\x00\x00\x00", 4);
  // Length prefix of the name: four characters of two bytes, a space and a digit make 10.
  expected += '\x0A';
  expected += "\x96\x40\x98\x67\x89\x84\x92\xB7 1";  // "法枠延長 1" in CP932
  expected += std::string("\x03\x00\x00\x00", 4);      // not registered
  expected += std::string(12, '\0');                   // grid points, anchors
  expected += std::string(4, '\0');                    // rows
  EXPECT_EQ(bytes, expected);
}

TEST(FrameQuantityTable, RoundTripKeepsEverySetAndRow) {
  CCom105table t = TwoSets();
  const std::string bytes = Store(t);
  CCom105table back;
  back.nCurSel = 0;
  Load(back, bytes);
  ExpectSameTable(t, back);
  EXPECT_EQ(back.nCurSel, 0);
}

// A drawing always holds a set: a section without one reads as the
// default set, counted as a repair, and saves with it.
TEST(FrameQuantityTable, ZeroSetsLoadAsTheDefaultSetAndCountAsARepair) {
  CCom105table none;
  none.RemoveData(0);
  CCom105table t = TwoSets();
  // Index 1 lies past the single set that the load leaves, so GetCurDataPtr below works only if
  // the load also brings the index back into range.
  t.SetCurrentSel(1);
  const std::string empty = Store(none);
  CArchive ar(empty);
  t.Serialize(ar);
  EXPECT_EQ(ar.GetRepairCount(), 1);
  ASSERT_EQ(t.GetDataCount(), 1);
  EXPECT_EQ(t.GetCurDataPtr()->cName.str(), "法枠延長 1");
  CCom105table back;
  const std::string saved = Store(t);
  CArchive again(saved);
  back.Serialize(again);
  EXPECT_EQ(again.GetRepairCount(), 0);
  EXPECT_EQ(back.GetDataCount(), 1);
}

TEST(FrameQuantityTable, DamagedSectionChangesNothing) {
  CCom105table source = TwoSets();
  const std::string bytes = Store(source);
  // Every truncation fails and leaves the table as it was.
  for (size_t n = 0; n < bytes.size(); ++n) {
    CCom105table t;
    EXPECT_THROW(Load(t, bytes.substr(0, n)), CArchiveException) << n << " bytes";
    ASSERT_EQ(t.GetDataCount(), 1);
    EXPECT_EQ(t.GetData(0)->cName.str(), "法枠延長 1");
  }
  // Counts far beyond the data are refused before anything is allocated.
  std::string huge = bytes;
  // The first four bytes are the set count, which now reads as 0xFFFFFFFF.
  huge[0] = huge[1] = huge[2] = huge[3] = '\xFF';
  CCom105table t;
  EXPECT_THROW(Load(t, huge), CArchiveException);
  EXPECT_EQ(t.GetDataCount(), 1);
}

}  // namespace
