// Point-cloud polyline files: the accepted and refused shapes, faces of a
// hand-made file with heights on a known plane, long strips split into
// blocks, and the reading through the site file reader.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "slope/area/txnfile.h"
#include "tests/slope/area/area_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

std::string File(const std::string& polylines) {
  return R"({"APPLICATION":{"name":"t","version":"3"},"FEATURE":{"POLYLINES":)" + polylines + "}}";
}

TEST_F(SlopeAreaTest, PolylineFileShapes) {
  struct Case {
    const char* name;
    std::string json;
    int result;
    int blocks;
  } cases[] = {
      {"no FEATURE", R"({"APPLICATION":{"name":"t","version":"1"}})", 1, 0},
      {"FEATURE without POLYLINES", R"({"APPLICATION":{"name":"t","version":"1"},"FEATURE":{}})", 1, 0},
      {"a one-point polyline is dropped", File("[[[1,2,3]]]"), 1, 0},
      {"a point of two numbers", File("[[[1,2],[3,4,5]]]"), 0, 0},
      {"version as a number", R"({"APPLICATION":{"name":"t","version":1}})", 0, 0},
      {"name missing", R"({"APPLICATION":{"version":"1"}})", 0, 0},
      {"no APPLICATION", R"({"FEATURE":{}})", 0, 0},
      {"POLYLINES not an array", File("{}"), 0, 0},
      {"a coordinate that is text", File(R"([[[0,0,0],["1",0,0]]])"), 0, 0},
      {"a coordinate beyond double", File("[[[0,0,0],[1e999,0,0],[1,1,1]]]"), 0, 0},
      {"no JSON", "GBCOUNT 1", 0, 0},
      {"root not an object", "[1,2,3]", 0, 0},
      {"nested deeper than any file", std::string(100000, '[') + std::string(100000, ']'), 0, 0},
      {"a square face", File("[[[0,0,0],[10,0,1],[10,10,2],[0,10,1],[0,0,0]]]"), 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBlockArray site;
    CString error;
    EXPECT_EQ(site.ImportPolylinesText(c.json, &error), c.result);
    EXPECT_EQ(site.GetSize(), c.blocks);
    EXPECT_EQ(error.IsEmpty(), c.result == 1);
  }
}

// Three faces of 10 x 10 cut from a 30 x 10 outline by two lines; every
// point lies on the plane z = 0.1 x + 0.2 y.
TEST_F(SlopeAreaTest, ThreeFacesTakeTheirHeightsAndNumberOn) {
  auto z = [](double x, double y) { return 0.1 * x + 0.2 * y; };
  auto pt = [&](double x, double y) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.17g,%.17g,%.17g]", x, y, z(x, y));
    return std::string(buf);
  };
  const std::string json = File("[[" + pt(0, 0) + "," + pt(30, 0) + "," + pt(30, 10) + "," + pt(0, 10) + "," + pt(0, 0) +
                                "],[" + pt(10, -1) + "," + pt(10, 11) + "],[" + pt(20, 11) + "," + pt(20, -1) + "]]");
  CBlockArray site;
  // A block left from before that the import does not fill goes.
  for (int i = 0; i < 4; ++i) site.AddBlock(new CTriangleBlock("old"));
  CString error;
  CBlockArray::ImportReport report;
  ASSERT_EQ(site.ImportPolylinesText(json, &error, &report), 1) << error.str();
  EXPECT_EQ(report.faces, 3);
  EXPECT_EQ(report.farPoints, 0);
  ASSERT_EQ(site.GetSize(), 3);
  int head = 1;
  for (int b = 0; b < 3; ++b) {
    SCOPED_TRACE(b);
    const CTriangleBlock* block = site.GetBlock(b);
    EXPECT_EQ(block->m_InputMode, 1);
    EXPECT_EQ(block->m_HeadFlag, 1);
    EXPECT_EQ(block->m_Group, -1);
    EXPECT_EQ(block->m_Head, head);
    ASSERT_EQ(block->GetPointCount(), 4);
    for (int i = 0; i < 4; ++i) {
      const CSlopePoint& p = block->m_Points[size_t(i)];
      EXPECT_NEAR(p.z, z(p.x, p.y), 1e-12) << i;
    }
    ASSERT_EQ(block->GetSize(), 2);
    double area = 0;
    for (int i = 0; i < 2; ++i) {
      const CTriangle* t = block->GetTriangle(i);
      const double s = (t->A + t->B + t->C) / 2;
      area += std::sqrt(s * (s - t->A) * (s - t->B) * (s - t->C));
    }
    // The tilted face: 100 m² times sqrt(1 + 0.1² + 0.2²).
    EXPECT_NEAR(area, 100 * std::sqrt(1.05), 0.05);
    head += block->GetSize();
  }
}

// A face of 200 triangles fills one block of 200 points and goes on in a
// second block from the shared side.
TEST_F(SlopeAreaTest, LongStripsAreSplitIntoBlocksThatFit) {
  std::string outer = "[";
  const int n = 101;
  for (int i = 0; i < n; ++i) outer += "[" + std::to_string(i) + ",0,0],";
  for (int i = n - 1; i >= 0; --i) outer += "[" + std::to_string(i) + ",3,1],";
  outer += "[0,0,0]]";
  CBlockArray site;
  CString error;
  CBlockArray::ImportReport report;
  ASSERT_EQ(site.ImportPolylinesText(File("[" + outer + "]"), &error, &report), 1) << error.str();
  EXPECT_EQ(report.splitStrips, 1);
  ASSERT_EQ(site.GetSize(), 2);
  EXPECT_EQ(site.GetBlock(0)->GetPointCount(), kSlopeMaxPoints);
  EXPECT_EQ(site.GetBlock(1)->GetPointCount(), 4);
  EXPECT_EQ(site.GetBlock(0)->GetSize() + site.GetBlock(1)->GetSize(), 2 * (n - 1));
  // The second block starts on the first block's last side (its points 1
  // and 2 are the first triangle's edge 0).
  const CSlopePoint& a = site.GetBlock(1)->m_Points[1];
  const CSlopePoint& b = site.GetBlock(1)->m_Points[2];
  bool shared0 = false, shared1 = false;
  for (int i = kSlopeMaxPoints - 3; i < kSlopeMaxPoints; ++i) {
    const CSlopePoint& p = site.GetBlock(0)->m_Points[size_t(i)];
    shared0 = shared0 || (p.x == a.x && p.y == a.y);
    shared1 = shared1 || (p.x == b.x && p.y == b.y);
  }
  EXPECT_TRUE(shared0 && shared1);
}

TEST_F(SlopeAreaTest, PolylineFilesReadThroughTheSiteReader) {
  testsupport::TempDir dir;
  CBlockArray site;
  site.AddBlock(new CTriangleBlock("前の現場"));
  site.m_CellH = 99;
  CString error, note;
  // Refused: the site stays.
  const std::string bad = dir / "bad.tvq";
  std::ofstream(bad) << "{";
  EXPECT_EQ(CSlopeFile::ReadStream(site, CString(bad.c_str()), &error, nullptr, &note), 0);
  EXPECT_NE(error.Find("bad.tvq"), -1);
  ASSERT_EQ(site.GetSize(), 1);
  EXPECT_EQ(site.GetBlock(0)->m_Name.str(), "前の現場");
  // Read: the faces replace the blocks and the settings are the program's.
  const std::string good = dir / "good.tvq";
  std::ofstream(good) << File("[[[0,0,0],[10,0,1],[10,10,2],[0,10,1],[0,0,0]]]");
  EXPECT_EQ(CSlopeFile::ReadStream(site, CString(good.c_str()), &error, nullptr, &note), 1) << error.str();
  ASSERT_EQ(site.GetSize(), 1);
  EXPECT_EQ(site.GetBlock(0)->GetPointCount(), 4);
  EXPECT_EQ(site.m_CellH, CCom100::Settings().defCellH);
  EXPECT_TRUE(note.IsEmpty());
}

}  // namespace
