// Paper size table, sheet list and scale list.
#include <gtest/gtest.h>

#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/base/scalelist.h"

namespace {

// Rows are looked up by number, and the number has to lie in 0 to 13: -1 and 14 both give null.
TEST(PaperSizeTable, RowsKeepTheirTextsAndSizes) {
  struct Row {
    int index;
    const char* name;
    double w, h;
  };
  const Row rows[] = {{0, "Ａ０  1189 X 841", 1189, 841},   {1, "Ａ１   841 X 594", 841, 594},
                      {3, "Ａ３   420 X 297", 420, 297},    {5, "JIS Ｂ１  1030 X 728", 1030, 728},
                      {12, "ISO Ｂ４   353 X 250", 353, 250}, {13, "その他", 600, 400}};
  for (const Row& r : rows) {
    // A missing row must stop the test here, because the next checks read through the pointer.
    const PaperSizeEntry* e = GetPaperSizeEntry(r.index);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->name, r.name);
    EXPECT_EQ(e->width, r.w);
    EXPECT_EQ(e->height, r.h);
  }
  EXPECT_EQ(GetPaperSizeEntry(-1), nullptr);
  EXPECT_EQ(GetPaperSizeEntry(14), nullptr);
  // The short side is given first, yet row 3, stored as 420 X 297, is found: orientation does not
  // matter.
  EXPECT_EQ(FindPaperSizeIndex(297, 420), 3);
  // No row measures 123 x 456, so the search answers 13, the "その他" row, and not -1.
  EXPECT_EQ(FindPaperSizeIndex(123, 456), 13);
  CPaperSpec s;
  s.SetSizeFromTable(4);
  EXPECT_EQ(s.GetWidth(), 297.0);
  EXPECT_EQ(s.GetSizeName(), "Ａ４   297 X 210");
  // An index outside the table is ignored, so the sheet keeps size 4.
  s.SetSizeFromTable(99);
  EXPECT_EQ(s.GetSizeIndex(), 4);
}

TEST(SheetList, DeletingKeepsAValidActiveSheet) {
  CUserFieldArray list;
  for (const char* n : {"a", "b", "c"}) list.Add(new CPaperSpec(841, 594, 10, 1, n));
  list.SetActiveId(0);
  list.RemoveAt(0);  // the first of three: the new first is active
  EXPECT_EQ(list.GetActiveId(), 0);
  EXPECT_EQ(list.GetActive()->GetName(), "b");
  list.SetActiveId(1);
  list.RemoveAt(1);  // the active last one: the one before it
  EXPECT_EQ(list.GetActive()->GetName(), "b");
  list.Add(new CPaperSpec(841, 594, 10, 1, "d"));
  list.SetActiveId(1);
  // The list is b, d with d active at 1. Removing b moves d to 0, and the active id has to follow
  // the sheet, not the number.
  list.RemoveAt(0);  // a sheet before the active one
  EXPECT_EQ(list.GetActive()->GetName(), "d");
  list.SetActiveId(7);
  EXPECT_EQ(list.GetActiveId(), 0);
  list.RemoveAll();
  EXPECT_EQ(list.GetActive(), nullptr);
}

TEST(ScaleList, CaptionsLookupAndTypedScales) {
  CCombo1Array a;
  a.AddScale(200.0);
  a.AddScale(100.0);
  // The fraction is cut from the caption (1:250) but kept in the stored scale.
  a.AddScale(250.7);
  EXPECT_EQ(a.GetCaption(0), "1:200");
  EXPECT_EQ(a.GetCaption(2), "1:250");
  EXPECT_EQ(a.GetCaption(3), "");
  // Lookup compares whole parts: 100.9 finds 100.0, and 250.0 finds 250.7.
  EXPECT_EQ(a.FindScale(100.9), 1);
  EXPECT_EQ(a.FindScale(250.0), 2);
  EXPECT_EQ(a.FindScale(300.0), -1);
  a.SetCurrent(2);
  EXPECT_EQ(a.GetCurrentScale(), 250.7);
  // An index past the end falls back to 100.0 and does not keep the 250.7 chosen before.
  a.SetCurrent(9);
  EXPECT_EQ(a.GetCurrentScale(), 100.0);

  struct Typed {
    const char* text;
    double scale;
  };
  // 0 stands for text that gives no scale: a first number other than 1, nothing after the colon,
  // or a negative. A slash, a full-width colon and a bare number are accepted.
  const Typed typed[] = {{"1:500", 500},  {" 1 : 50 ", 50},  {"1/20", 20}, {"250", 250}, {"1：300", 300},
                         {"2:100", 0},    {"1:", 0},         {"abc", 0},   {"1:-5", 0},  {"", 0},
                         {"1:12.5", 12.5}};
  for (const Typed& t : typed) EXPECT_EQ(CCombo1Array::TranseCaption2(t.text), t.scale) << t.text;
}

}  // namespace
