/*
 * Exercises the in-memory site: a CBlockArray of CTriangleBlocks, each with its list of CTriangles
 * and a fixed array of 200 points. Most tests build a small site by hand with new blocks passed to
 * AddBlock, call one operation and check fields directly. The last part needs no site and compares
 * single triangles by their corner coordinates.
 */
#include <gtest/gtest.h>

#include "area_fixtures.h"
#include "interfaces/vuxsub2/store/myoblist.h"

namespace {

using SiteTest = SlopeAreaTest;

TEST_F(SiteTest, ConstructorsGiveTheDefaults) {
  const CTriangle empty;
  EXPECT_EQ(empty.A, -1.0);
  EXPECT_EQ(empty.KakkoC, -1.0);
  EXPECT_EQ(empty.LR, 0);
  EXPECT_EQ(empty.UDN, 0);
  EXPECT_EQ(empty.SD, 0);
  const CTriangle sides(3, 4, 5);
  EXPECT_EQ(sides.C, 5.0);
  EXPECT_EQ(sides.KakkoA, -1.0);
  EXPECT_EQ(sides.LR, 0);

  const CTriangleBlock b("A 1");
  EXPECT_EQ(b.m_Name.str(), "A 1");
  EXPECT_EQ(b.m_Head, 1);
  EXPECT_EQ(b.m_HeadFlag, 1);
  EXPECT_EQ(b.m_Group, -1);
  EXPECT_EQ(b.m_NumSymbolCode, 1);
  EXPECT_EQ(b.GetPointCount(), 0);
  // An unused slot already holds the unset marker, which is how a new block counts 0 points.
  EXPECT_EQ(b.m_Points[199].x, -8.999999828524175e20);

  const CBlockArray site;
  EXPECT_EQ(site.m_Scale, 100.0);
  EXPECT_EQ(site.m_MaxRow, 10);
  EXPECT_EQ(site.GetCurBlock(), nullptr);
  EXPECT_EQ(site.GetMaxGroup(), -1);
}

// With m_HeadFlag at 1 a block starts where the previous one ended: sizes 3, 4 and 2 give 1, 1 + 3
// = 4 and 4 + 4 = 8. A block with the flag at 0 keeps its own number, and counting goes on from
// there: 20 + 4 = 24.
TEST_F(SiteTest, RenumberBlocksCountsOnFromBlockToBlock) {
  CBlockArray site;
  const int sizes[] = {3, 4, 2};
  for (int n : sizes) {
    auto* b = new CTriangleBlock();
    for (int i = 0; i < n; ++i) Add(*b, 1, 1, 1);
    site.AddBlock(b);
  }
  EXPECT_EQ(site.RenumberBlocks(), 3);
  EXPECT_EQ(site.GetBlock(0)->m_Head, 1);
  EXPECT_EQ(site.GetBlock(1)->m_Head, 4);
  EXPECT_EQ(site.GetBlock(2)->m_Head, 8);

  site.GetBlock(1)->m_HeadFlag = 0;
  site.GetBlock(1)->m_Head = 20;
  site.RenumberBlocks();
  EXPECT_EQ(site.GetBlock(1)->m_Head, 20);
  EXPECT_EQ(site.GetBlock(2)->m_Head, 24);
}

TEST_F(SiteTest, PointsInsertRemoveAndCount) {
  CTriangleBlock b;
  for (int i = 0; i < 200; ++i) SetPoint(b, i, i, i + 1000, 0);
  EXPECT_EQ(b.GetPointCount(), 200);
  // Inserting opens an unset slot and shifts the rest up. Counting stops at the first unset slot,
  // so 0 points are counted although 199 are still stored behind it.
  b.InsertPoint(0);
  EXPECT_EQ(b.GetPointCount(), 0);
  EXPECT_EQ(b.m_Points[199].x, 198.0);  // the old 200th point fell off
  SetPoint(b, 0, -1, -2, -3);
  EXPECT_EQ(b.GetPointCount(), 200);

  b.RemovePoint(0);
  EXPECT_EQ(b.m_Points[0].x, 0.0);
  EXPECT_EQ(b.GetPointCount(), 199);
  b.InsertPoint(200);  // out of range: nothing
  b.RemovePoint(-1);
  EXPECT_EQ(b.GetPointCount(), 199);

  CTriangleBlock c;
  SetPoint(c, 0, 0, 0, 0);
  SetPoint(c, 1, 1, 0, 0);
  // One unset coordinate is enough to end the count, so the complete point in slot 3 is not
  // reached.
  SetPoint(c, 2, 1, 1, kSlopeUnset);
  SetPoint(c, 3, 2, 2, 2);
  EXPECT_EQ(c.GetPointCount(), 2);
}

TEST_F(SiteTest, FiguresInsertOnlyBeforeAnExistingFigure) {
  CTriangleBlock b;
  Add(b, 1, 2, 3);
  Add(b, 4, 5, 6);
  // Index 2 equals the size, so nothing happens: InsertTriangle cannot append.
  b.InsertTriangle(2);
  EXPECT_EQ(b.GetSize(), 2);
  b.InsertTriangle(1);
  ASSERT_EQ(b.GetSize(), 3);
  EXPECT_EQ(b.GetTriangle(1)->A, -1.0);
  EXPECT_EQ(b.GetTriangle(2)->A, 4.0);
  b.RemoveTriangle(0);
  EXPECT_EQ(b.GetTriangle(0)->A, -1.0);
  EXPECT_EQ(b.GetTriangle(5), nullptr);
  EXPECT_EQ(b.GetTriangle(-1), nullptr);
}

TEST_F(SiteTest, RemoveAllBlocksAlsoDropsTheOutlineGroup) {
  CBlockArray site;
  site.AddBlock(new CTriangleBlock("1"));
  site.m_pOutlineGroup = new CMyObList();
  site.RemoveAllBlocks();
  EXPECT_EQ(site.GetSize(), 0);
  EXPECT_EQ(site.m_pOutlineGroup, nullptr);
}

TEST_F(SiteTest, PointInsideTheQuadrilateral) {
  CTriangle t;
  t.Pt[0] = CDPoint(0, 0);
  t.Pt[1] = CDPoint(4, 0);
  t.Pt[2] = CDPoint(0, 3);
  // A triangle is stored with its fourth corner equal to the first.
  t.Pt[3] = t.Pt[0];
  EXPECT_EQ(t.IsPointInside(CDPoint(1, 1)), 1);
  EXPECT_EQ(t.IsPointInside(CDPoint(3, 3)), 0);
  EXPECT_EQ(t.IsPointInside(CDPoint(-1, 0.5)), 0);
  EXPECT_EQ(t.GetTurn(), 0);
  // Swapping two corners reverses the order of travel, from counter-clockwise (y up) to clockwise,
  // and GetTurn goes from 0 to 1.
  std::swap(t.Pt[1], t.Pt[2]);
  EXPECT_EQ(t.GetTurn(), 1);
}

TEST_F(SiteTest, SettingsGoBothWays) {
  CBlockArray site;
  CCom100Settings settings;
  settings.defMaxRow = 33;
  settings.defKeta1[2] = 1;
  site.ApplyDefaultSettings(settings);
  EXPECT_EQ(site.m_MaxRow, 33);
  EXPECT_EQ(site.m_Keta1[2], 1);
  // Applying settings also reaches the shared engine, not just the site.
  EXPECT_EQ(AreaEngine().m_Keta1[2], 1);
  EXPECT_EQ(site.m_Font.str(), settings.defFont.str());
  site.m_CellW = 25.0;
  site.m_MaxRow = 20;
  site.m_Keta1[2] = 2;
  site.StoreDefaultSettings(settings);
  EXPECT_EQ(settings.defCellW, 25.0);
  EXPECT_EQ(settings.defMaxRow, 20);
  EXPECT_EQ(settings.defKeta1[2], 2);
  // The run's settings are not touched.
  EXPECT_EQ(CCom100::Settings().defCellW, 20.0);
}

TEST_F(SiteTest, TableRowsOfAGroup) {
  CBlockArray site;
  for (int i = 0; i < 4; ++i) {
    auto* b = new CTriangleBlock();
    // Block i gets i + 1 figures, so the blocks hold 1, 2, 3 and 4.
    for (int j = 0; j <= i; ++j) Add(*b, i, j, 1);
    site.AddBlock(b);
  }
  site.GetBlock(0)->m_Group = 0;
  site.GetBlock(2)->m_Group = 0;
  site.GetBlock(3)->m_Group = 3;
  EXPECT_EQ(site.CountTableRows(0), 1 + 3);
  // The argument is a block index, not a group number: block 1 has no group and counts its own 2
  // figures, while block 0 brings in block 2 of the same group.
  EXPECT_EQ(site.CountTableRows(1), 2);
  EXPECT_EQ(site.CountTableRows(9), 0);
  EXPECT_EQ(site.GetTableRowTriangle(0, 0), site.GetBlock(0)->GetTriangle(0));
  // Row 3 lies past the 1 figure of block 0, which leaves index 3 - 1 = 2 in block 2.
  EXPECT_EQ(site.GetTableRowTriangle(0, 3), site.GetBlock(2)->GetTriangle(2));
  EXPECT_EQ(site.GetTableRowTriangle(0, 4), nullptr);
  EXPECT_EQ(site.GetMaxGroup(), 3);
}

}  // namespace

namespace {

// Takes the side lengths from the corners, A from a to b, B from b to c and C from c back to a, so
// lengths and coordinates agree.
CTriangle Tri(CDPoint a, CDPoint b, CDPoint c) {
  CTriangle t(std::hypot(b.x - a.x, b.y - a.y), std::hypot(c.x - b.x, c.y - b.y), std::hypot(a.x - c.x, a.y - c.y));
  t.Pt[0] = a;
  t.Pt[1] = b;
  t.Pt[2] = c;
  t.Pt[3] = a;
  return t;
}

TEST(TriangleOverlap, NeighbourAcrossTheSharedSideIsApart) {
  // The earlier figure and a candidate on either side of its side C.
  const CTriangle earlier = Tri({0, 0}, {0, -3}, {4, -3});
  // Each candidate starts with the two ends of the earlier side C, on the line y = -0.75 x. The
  // apex (4, 1) lies above it and the earlier corner (0, -3) below, so the two only touch along
  // that side, which still counts as apart.
  const CTriangle beyond = Tri({4, -3}, {0, 0}, {4, 1});
  const CTriangle back = Tri({4, -3}, {0, 0}, {1, -2.5});
  const CTriangle across = Tri({4, -3}, {0, 0}, {-1, -4});
  EXPECT_EQ(beyond.IsApartFrom(earlier), 1);
  EXPECT_EQ(back.IsApartFrom(earlier), 0);    // apex inside
  EXPECT_EQ(across.IsApartFrom(earlier), 0);  // reaches over the figure
}

}  // namespace
