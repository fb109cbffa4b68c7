/*
 * Checks that the anchor settings survive a trip through the settings store and fall back to
 * defaults where the store has nothing usable. The store tests work on an ini file in a temporary
 * folder owned by the fixture, and write and load go through separate store objects, so the values
 * must really pass through the file. The remaining tests need no store: they check which fields
 * each reset touches and that copies share nothing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "interfaces/win/settings_store.h"
#include "settings_test_util.h"
#include "slope/anchors/ancsettei.h"

namespace {

class AncSetteiTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Built from dir, so it has to stay declared after it: members are initialised in the order of
  // their declaration.
  CString file = CString(dir / "store.ini");
};

TEST_F(AncSetteiTest, FreshStoreGivesTheDefaults) {
  CSettingsStore store(file);
  CAncSettei a;
  // Two fields are spoilt first. Loading from an empty store must overwrite them with defaults,
  // not leave them as they were.
  a.useKind = 9;
  a.yobina = "x";
  a.LoadSettei(&store);
  EXPECT_EQ(a.useKind, 2);
  EXPECT_EQ(a.start_Num, 1);
  EXPECT_EQ(a.start_alpha, CString("A"));
  EXPECT_EQ(a.start_iroha, CString("い"));
  EXPECT_EQ(a.yobina, CString(" タイプ"));
  EXPECT_EQ(a.eda, 1);
  for (int v : {a.small, a.katakana, a.ancName, a.ancCad1_5, a.ancCad1_6, a.ancCad2_6, a.TypeCad1_2, a.TypeCad1_3,
                a.zissoku})
    EXPECT_EQ(v, 0);
  for (int v : {a.hanTogo, a.sakuTogo, a.ancCad1_1, a.ancCad1_7, a.ancCad2_7, a.ancCad3_6, a.TypeCad1_1,
                a.TypeCad1_4, a.TypeCad2_6})
    EXPECT_EQ(v, 1);
}

TEST_F(AncSetteiTest, WriteThenLoadGivesEveryValueBack) {
  CAncSettei out;
  // Every int field gets a value of its own.
  int* ints[] = {&out.useKind,    &out.start_Num,  &out.small,      &out.katakana,   &out.ancName,
                 &out.eda,        &out.hanTogo,    &out.sakuTogo,   &out.ancCad1_1,  &out.ancCad1_2,
                 &out.ancCad1_3,  &out.ancCad1_4,  &out.ancCad1_5,  &out.ancCad1_6,  &out.ancCad1_7,
                 &out.ancCad2_1,  &out.ancCad2_2,  &out.ancCad2_3,  &out.ancCad2_4,  &out.ancCad2_5,
                 &out.ancCad2_6,  &out.ancCad2_7,  &out.ancCad3_1,  &out.ancCad3_2,  &out.ancCad3_3,
                 &out.ancCad3_4,  &out.ancCad3_5,  &out.ancCad3_6,  &out.TypeCad1_1, &out.TypeCad1_2,
                 &out.TypeCad1_3, &out.TypeCad1_4, &out.TypeCad2_1, &out.TypeCad2_2, &out.TypeCad2_3,
                 &out.TypeCad2_4, &out.TypeCad2_5, &out.TypeCad2_6, &out.zissoku};
  // Ties the list to the class: 39 ints here and the three strings set below make 42. If the
  // class's count changes and this list does not, the test no longer compiles.
  static_assert(std::size(ints) + 3 == CAncSettei::kValueCount);
  int n = 100;
  // The values run from 100 to 138, each used once, so two fields stored under each other's keys
  // would be noticed.
  for (int* p : ints) *p = n++;
  // Leading blanks and a comma are easily lost or split in an ini file, so the strings carry them.
  out.start_alpha = "  b";
  out.start_iroha = "ア";
  out.yobina = "  タイプ, 2";
  {
    // The block ends the life of the writing store before the file is opened again for reading.
    CSettingsStore store(file);
    ASSERT_TRUE(out.WriteSettei(&store));
  }
  CSettingsStore store(file);
  CAncSettei in;
  in.LoadSettei(&store);
  n = 100;
  for (int* p : ints) {
    // The list points into out. The distance of each field from the start of out is applied to in,
    // which reaches the same field there without a second list.
    int offset = int(reinterpret_cast<char*>(p) - reinterpret_cast<char*>(&out));
    EXPECT_EQ(*reinterpret_cast<int*>(reinterpret_cast<char*>(&in) + offset), n++);
  }
  EXPECT_EQ(in.start_alpha, CString("  b"));
  EXPECT_EQ(in.start_iroha, CString("ア"));
  EXPECT_EQ(in.yobina, CString("  タイプ, 2"));
}

TEST_F(AncSetteiTest, DamagedNumberFallsBackToTheDefault) {
  CSettingsStore store(file);
  // A value that is no number costs only its own key: useKind falls back to 2, while start_Num
  // beside it is still read as 5.
  store.WriteString(CAncSettei::kSection, "useKind", "abc");
  store.WriteInt(CAncSettei::kSection, "start_Num", 5);
  CAncSettei a;
  a.LoadSettei(&store);
  EXPECT_EQ(a.useKind, 2);
  EXPECT_EQ(a.start_Num, 5);
}

TEST(AncSetteiInit, OutputGroupsResetSeparately) {
  CAncSettei a;
  a.ancCad1_1 = 0;
  a.TypeCad1_1 = 0;
  // useKind belongs to neither output group, so both partial resets must leave its 3 alone; only
  // InitData brings back 2.
  a.useKind = 3;
  a.InitAncCadOut();
  EXPECT_EQ(a.ancCad1_1, 1);
  EXPECT_EQ(a.TypeCad1_1, 0);
  a.ancCad2_6 = 1;
  a.InitAncTypeCadOut();
  EXPECT_EQ(a.TypeCad1_1, 1);
  EXPECT_EQ(a.ancCad2_6, 1);
  EXPECT_EQ(a.useKind, 3);
  a.InitData();
  EXPECT_EQ(a.useKind, 2);
  EXPECT_EQ(a.ancCad2_6, 0);
}

TEST(AncSetteiInit, CopiesAreIndependent) {
  CAncSettei a;
  a.yobina = "型";
  a.zissoku = 1;
  // This form of Copy returns a new object that the caller must delete; the other form fills an
  // existing object and leaves it unchanged when given null.
  std::unique_ptr<CAncSettei> b(a.Copy());
  EXPECT_EQ(b->yobina, CString("型"));
  EXPECT_EQ(b->zissoku, 1);
  b->zissoku = 0;
  EXPECT_EQ(a.zissoku, 1);
  CAncSettei c;
  c.Copy(b.get());
  EXPECT_EQ(c.yobina, CString("型"));
  EXPECT_EQ(c.zissoku, 0);
  c.Copy(nullptr);
  EXPECT_EQ(c.yobina, CString("型"));
}

}  // namespace
