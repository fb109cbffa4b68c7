// The base-map import: the plane rectangular projection against PROJ's own
// cs2cs, and small GML files of our own making in the shape of the published
// data read into known strokes; damaged, hostile and cancelled reads add nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/mapdata/gmlimport.h"
#include "interfaces/vuxsub2/mapdata/gmlreader.h"
#include "interfaces/vuxsub2/mapdata/planezone.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "tests/support/temp_dir.h"

using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// The zones' origins (latitude, longitude in degrees), zone I first.
const double kZoneOrigins[19][2] = {
    {33, 129.5},       {33, 131},         {36, 132 + 10 / 60.0}, {33, 133.5},       {36, 134 + 20 / 60.0},
    {36, 136},         {36, 137 + 10 / 60.0}, {36, 138.5},       {36, 139 + 50 / 60.0}, {40, 140 + 50 / 60.0},
    {44, 140.25},      {44, 142.25},      {44, 144.25},          {26, 142},         {26, 127.5},
    {26, 124},         {26, 131},         {20, 136},             {26, 154},
};

TEST(PlaneZone, EachZoneOriginIsZeroZeroInBothDatums) {
  for (GeodeticDatum datum : {GeodeticDatum::JGD2011, GeodeticDatum::JGD2000}) {
    for (int zone = 0; zone < 19; ++zone) {
      SCOPED_TRACE(zone);
      CPlaneZoneProjection proj(datum, zone);
      ASSERT_TRUE(proj.IsValid()) << proj.Error().c_str();
      // The outputs start away from zero, so a call that left them unwritten would fail the
      // checks.
      double e = 1, n = 1;
      ASSERT_TRUE(proj.Forward(kZoneOrigins[zone][0], kZoneOrigins[zone][1], e, n));
      EXPECT_NEAR(e, 0.0, 1e-6);
      EXPECT_NEAR(n, 0.0, 1e-6);
    }
  }
  // The codes run on without gaps from the first zone: 6669 + 18 = 6687 and 2443 + 18 = 2461.
  EXPECT_EQ(CPlaneZoneProjection::EpsgCode(GeodeticDatum::JGD2011, 0), 6669);
  EXPECT_EQ(CPlaneZoneProjection::EpsgCode(GeodeticDatum::JGD2011, 18), 6687);
  EXPECT_EQ(CPlaneZoneProjection::EpsgCode(GeodeticDatum::JGD2000, 0), 2443);
  EXPECT_EQ(CPlaneZoneProjection::EpsgCode(GeodeticDatum::JGD2000, 18), 2461);
  // Zone indices run from 0 to 18. One outside that range still constructs an object, which then
  // reports itself as not valid.
  EXPECT_FALSE(CPlaneZoneProjection(GeodeticDatum::JGD2011, 19).IsValid());
  EXPECT_FALSE(CPlaneZoneProjection(GeodeticDatum::JGD2011, -1).IsValid());
}

// 100 random points around each zone's origin, projected by us and by PROJ's
// command-line tool (installed by setup), agree within a millimetre.
TEST(PlaneZone, RandomPointsAgreeWithCs2cs) {
  TempDir dir("planezone");
  // A fixed seed gives the same points on each run, so a failure can be repeated.
  std::mt19937 rng(20261217);
  // Offsets in degrees, applied to latitude and longitude alike.
  std::uniform_real_distribution<double> d(-1.5, 1.5);
  for (int zone = 0; zone < 19; ++zone) {
    SCOPED_TRACE(zone);
    std::vector<double> lat, lon;
    std::ostringstream in;
    // Twelve significant digits leave at least nine decimals of a degree, an error below a tenth
    // of a millimetre on the ground and so far inside the tolerance of one millimetre.
    in.precision(12);
    for (int i = 0; i < 100; ++i) {
      lat.push_back(kZoneOrigins[zone][0] + d(rng));
      lon.push_back(kZoneOrigins[zone][1] + d(rng));
      in << lat.back() << ' ' << lon.back() << '\n';
    }
    const std::string input = dir / ("in" + std::to_string(zone) + ".txt");
    ASSERT_TRUE(WriteBytes(input, in.str()));
    // EPSG:6668 is the geographic system of JGD2011 and takes latitude first. The target codes
    // count up from 6669 in the order of the zone index.
    const std::string cmd = "/usr/bin/cs2cs -f %.6f EPSG:6668 EPSG:" + std::to_string(6669 + zone) + " " + input;
    std::FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << "cs2cs (Debian proj-bin) is required";
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    ASSERT_EQ(pclose(pipe), 0) << "cs2cs failed: " << out;
    std::istringstream lines(out);
    CPlaneZoneProjection proj(GeodeticDatum::JGD2011, zone);
    std::vector<double> xs = lat, ys = lon;
    // This form of Forward converts the arrays in place: xs goes in as latitudes and comes out as
    // eastings, ys goes in as longitudes and comes out as northings.
    ASSERT_TRUE(proj.Forward(xs.data(), ys.data(), xs.size()));
    for (int i = 0; i < 100; ++i) {
      double north = 0, east = 0, h = 0;
      // cs2cs follows the axis order of these systems and prints north before east, then a height.
      // The comparison below therefore crosses over: xs with the second number, ys with the first.
      ASSERT_TRUE(lines >> north >> east >> h) << out;
      EXPECT_NEAR(xs[size_t(i)], east, 0.001);
      EXPECT_NEAR(ys[size_t(i)], north, 0.001);
    }
  }
}

// A file in the shape of the published base maps.
std::string Dataset(const std::string& features, const std::string& prolog = std::string()) {
  // The prolog goes between the XML declaration and the root element, the only place where a
  // DOCTYPE may stand.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prolog +
         "<Dataset xmlns=\"http://fgd.gsi.go.jp/spec/2008/FGD_GMLSchema\" "
         "xmlns:gml=\"http://www.opengis.net/gml/3.2\" gml:id=\"Dataset1\">\n"
         "<gml:description>基盤地図情報</gml:description>\n" +
         features + "</Dataset>\n";
}

// A feature with a single line. The class name decides the layer of the stroke, the position list
// holds latitude and longitude by turns, and srs lets a test name another datum or an unknown
// system.
std::string Curve(const std::string& cls, const std::string& id, const std::string& posList,
                  const std::string& srs = "fguuid:jgd2011.bl") {
  return "<" + cls + " gml:id=\"" + id + "\"><fid>" + id + "</fid><loc><gml:Curve gml:id=\"" + id +
         "-c\" srsName=\"" + srs +
         "\"><gml:segments><gml:LineStringSegment><gml:posList>\n" + posList +
         "</gml:posList></gml:LineStringSegment></gml:segments></gml:Curve></loc><type>通常部</type></" + cls + ">\n";
}

// A feature whose outline is a ring. The coordinate system is named on the Surface alone; the
// Curve nested inside carries none, so it has to be taken from the enclosing element.
std::string Surface(const std::string& cls, const std::string& id, const std::string& posList) {
  return "<" + cls + " gml:id=\"" + id + "\"><area><gml:Surface gml:id=\"" + id +
         "-s\" srsName=\"fguuid:jgd2011.bl\"><gml:patches><gml:PolygonPatch><gml:exterior><gml:Ring>"
         "<gml:curveMember><gml:Curve gml:id=\"" + id +
         "-r\"><gml:segments><gml:LineStringSegment><gml:posList>" + posList +
         "</gml:posList></gml:LineStringSegment></gml:segments></gml:Curve></gml:curveMember></gml:Ring>"
         "</gml:exterior></gml:PolygonPatch></gml:patches></gml:Surface></area></" + cls + ">\n";
}

// Its coordinates stand in a pos element, not a posList, and a lone point gives no line.
std::string PointFeature(const std::string& id) {
  return "<ElevPt gml:id=\"" + id + "\"><pos><gml:Point gml:id=\"" + id +
         "-p\" srsName=\"fguuid:jgd2011.bl\"><gml:pos>36.0 139.8</gml:pos></gml:Point></pos><alti>12.5</alti></ElevPt>\n";
}

// Zone IX (index 8): its origin lies at 36°N 139°50'E.
const char* const kOriginLat = "36.0";
// 139 degrees 50 minutes cut off after fifteen decimals, which is far too small an error to show
// in the checks.
const char* const kOriginLon = "139.833333333333333";

class GmlImport : public ::testing::Test {
 protected:
  // Returns the full path, which the import needs. A failed write is recorded but does not stop
  // the test.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir / name;
    EXPECT_TRUE(WriteBytes(path, text));
    return path;
  }
  // Runs after a failed ASSERT too, so the strokes are released however a test ends.
  ~GmlImport() override { list.DeleteAll(); }
  // Gives null when the stroke is of another type than CLine.
  CLine* Line(int i) { return dynamic_cast<CLine*>(list.GetAt(i)); }
  TempDir dir{"gml"};
  CMyObList list;
  // Import writes its result here. The start value is a mark by which a test can tell that a
  // failed import left the variable alone.
  CDPoint origin{-1, -1};
};

TEST_F(GmlImport, CurvesAndRingsBecomeStrokesOnTheirLayersInLatLonOrder) {
  const std::string a = std::string(kOriginLat) + " " + kOriginLon;
  const std::string path = Write(
      "fgd.xml",
      Dataset(Curve("RdEdg", "K1", a + "\n36.01 " + kOriginLon + "\n36.0 139.85\n") +
              Surface("BldA", "K2", "36.001 139.8332 36.001 139.8334 36.0012 139.8334 36.001 139.8332") +
              PointFeature("K3") + Curve("Unknown", "K4", a + " 36.0 139.84")));
  CString error;
  ASSERT_EQ(list.LoadGML_Multi({CString(path.c_str())}, 8, origin, 1000.0, {}, &error), GML_IMPORT_OK)
      << error.c_str();
  ASSERT_EQ(list.GetCount(), 3);  // the elevation point makes no stroke

  // The real point that paper (0, 0) stands for: the data's lower-left
  // corner, down to whole metres.  The ring reaches west of the meridian.
  CPlaneZoneProjection proj(GeodeticDatum::JGD2011, 8);
  // Longitude 139.8332 lies about 0.00013 degrees west of the meridian, some 12 m, so the easting
  // is negative. Rounding down, not towards zero, keeps all the data on the positive side of the
  // paper origin.
  double ringWestE = 0, ringWestN = 0;
  proj.Forward(36.001, 139.8332, ringWestE, ringWestN);
  ASSERT_LT(ringWestE, 0.0);
  EXPECT_DOUBLE_EQ(origin.x, std::floor(ringWestE));
  EXPECT_DOUBLE_EQ(origin.y, 0.0);

  // At 1:1000 a metre is a paper millimetre.  North is up (latitude first in
  // the file), east to the right.
  CLine* road = Line(0);
  ASSERT_NE(road, nullptr);
  ASSERT_EQ(road->GetSize(), 3);
  // The road starts at the zone's origin, easting 0, so its paper position is just the distance to
  // the import origin.
  EXPECT_NEAR(road->GetPt(0)->x, -origin.x, 1e-6);
  EXPECT_NEAR(road->GetPt(0)->y, 0.0, 1e-6);
  EXPECT_NEAR(road->GetPt(1)->x, -origin.x, 1e-6);  // due north on the meridian
  EXPECT_NEAR(road->GetPt(1)->y, 1109.3, 1.0);      // 0.01° of latitude
  EXPECT_NEAR(road->GetPt(2)->x - road->GetPt(0)->x, 1502.5, 3.0);  // 1' of longitude at 36°
  EXPECT_NEAR(road->GetPt(2)->y, 0.13, 0.05);  // the parallel bends north off the meridian
  EXPECT_EQ(road->GetProperty(PROP_LAYER), 1);
  EXPECT_EQ(road->GetProperty(PROP_LTYPE), 0);
  EXPECT_EQ(road->GetProperty(PROP_SCALE), 1000);

  CLine* building = Line(1);
  ASSERT_NE(building, nullptr);
  // The ring's list has four positions, the last repeating the first. The stroke keeps all four
  // and counts as closed.
  EXPECT_EQ(building->GetSize(), 4);
  EXPECT_TRUE(building->IsClosed());
  EXPECT_EQ(building->GetProperty(PROP_LAYER), 3);
  EXPECT_NEAR(building->GetPt(0)->x, ringWestE - origin.x, 1e-6);
  // A feature class that the import does not know is kept and goes to layer 7.
  EXPECT_EQ(Line(2)->GetProperty(PROP_LAYER), 7);
}

TEST_F(GmlImport, ScaleAndSeveralFilesShareOneOrigin) {
  const std::string a = std::string(kOriginLat) + " " + kOriginLon;
  const std::string first = Write("a.xml", Dataset(Curve("Cntr", "A", a + " 36.01 " + kOriginLon)));
  // This line lies south-west of the one in the first file and uses the other datum, so one import
  // has to handle both systems.
  const std::string second =
      Write("b.xml", Dataset(Curve("WL", "B", "35.99 139.82 35.99 139.83", "fguuid:jgd2000.bl")));
  CString error;
  ASSERT_EQ(list.LoadGML_Multi({CString(first.c_str()), CString(second.c_str())}, 8, origin, 2500.0, {}, &error),
            GML_IMPORT_OK)
      << error.c_str();
  ASSERT_EQ(list.GetCount(), 2);
  // The lowest corner of all the data comes from the second file, and the origin must follow it
  // although the first file is read earlier.
  CPlaneZoneProjection proj(GeodeticDatum::JGD2000, 8);
  double e = 0, n = 0;
  proj.Forward(35.99, 139.82, e, n);
  EXPECT_DOUBLE_EQ(origin.x, std::floor(e));
  EXPECT_DOUBLE_EQ(origin.y, std::floor(n));
  // At 1:2500 a metre is 1000 / 2500 = 0.4 mm on paper. The first line starts on the meridian,
  // about 1203 m east of the import origin, and so lands near x = 481.
  EXPECT_NEAR(Line(0)->GetPt(0)->x, (0.0 - origin.x) * 1000.0 / 2500.0, 1e-6);
  EXPECT_NEAR(Line(1)->GetPt(0)->y, (n - origin.y) * 1000.0 / 2500.0, 1e-6);
  EXPECT_EQ(Line(0)->GetProperty(PROP_LAYER), 6);
  EXPECT_EQ(Line(1)->GetProperty(PROP_LAYER), 4);
  EXPECT_EQ(Line(1)->GetProperty(PROP_SCALE), 2500);
}

// Faults of the files: a message naming file and line, and nothing added,
// not even what the good files before the bad one held.
TEST_F(GmlImport, FaultyFilesAddNothingAndSayWhy) {
  const std::string good = Write("good.xml", Dataset(Curve("RdEdg", "G", "36.0 139.8 36.1 139.8")));
  // Cutting this text at two thirds loses the closing tags at the end.
  const std::string whole = Dataset(Curve("RdEdg", "T", "36.0 139.8 36.1 139.8") + Curve("RdEdg", "U", "36.0 139.8 36.1 139.9"));
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  // Each case pairs a broken file with a part of the message it must cause. In odd.xml the third
  // number is a latitude without a longitude, and in range.xml the two are swapped, so that 139.8
  // stands as a latitude beyond 90 degrees. The file with only an elevation point is well formed
  // but holds no line.
  const Case cases[] = {
      {"truncated.xml", whole.substr(0, whole.size() * 2 / 3), "XML として読めません"},
      {"damaged.xml", Dataset("<RdEdg><loc><gml:Curve></RdEdg>"), "XML として読めません"},
      {"odd.xml", Dataset(Curve("RdEdg", "O", "36.0 139.8 36.1")), "座標（緯度 経度）が正しくありません"},
      {"nan.xml", Dataset(Curve("RdEdg", "N", "36.0 139.8 nan 139.9")), "座標（緯度 経度）が正しくありません"},
      {"range.xml", Dataset(Curve("RdEdg", "R", "139.8 36.0 139.9 36.0")), "座標（緯度 経度）が正しくありません"},
      {"srs.xml", Dataset(Curve("RdEdg", "S", "36.0 139.8 36.1 139.8", "fguuid:jgd2011.xy9")),
       "扱えない座標参照系です。(fguuid:jgd2011.xy9)"},
      {"empty.xml", Dataset(PointFeature("P")), "読み込める線がありません"},
  };
  // A stroke that was there beforehand: the count must stay at 1, neither growing nor dropping to
  // 0.
  list.AddTail(new CLine(CDPoint(1, 2), CDPoint(3, 4)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bad = Write(c.name, c.text);
    CString error;
    origin = CDPoint(-1, -1);
    // The good file comes first, so its line has already been read when the bad one fails.
    std::vector<CString> files = {CString(good.c_str()), CString(bad.c_str())};
    // An elevation point alone is no fault in a file; the import fails only when nothing at all
    // gives a line. With the good file beside it this case would succeed.
    if (std::string(c.name) == "empty.xml") files.erase(files.begin());  // alone: no line at all
    EXPECT_EQ(list.LoadGML_Multi(files, 8, origin, 1000.0, {}, &error), GML_IMPORT_FAILED);
    EXPECT_NE(error.Find(c.message), -1) << error.c_str();
    // Only the cases with road edges must name the file in the message; "no line at all" concerns
    // the whole import.
    if (c.text.find("<RdEdg") != std::string::npos) {
      EXPECT_NE(error.Find(c.name), -1) << error.c_str();
    }
    EXPECT_EQ(list.GetCount(), 1);
    // The origin keeps its mark after a failure.
    EXPECT_DOUBLE_EQ(origin.x, -1.0);
  }
  CString error;
  EXPECT_EQ(list.LoadGML_Multi({CString((dir / "missing.xml").c_str())}, 8, origin, 1000.0, {}, &error),
            GML_IMPORT_FAILED);
  EXPECT_NE(error.Find("missing.xml を開けません"), -1) << error.c_str();
  EXPECT_EQ(list.LoadGML_Multi({}, 8, origin, 1000.0, {}, &error), GML_IMPORT_FAILED);
  // The file is fine here; zone index 19, one past the last, is the reason for the failure.
  EXPECT_EQ(list.LoadGML_Multi({CString(good.c_str())}, 19, origin, 1000.0, {}, &error), GML_IMPORT_FAILED);
  EXPECT_EQ(list.GetCount(), 1);
}

// A hostile file declares external entities (a local file holding
// coordinates, a network address) and uses them where coordinates stand:
// nothing is fetched or expanded, the entity's coordinates never appear.
TEST_F(GmlImport, ExternalEntitiesAreNeitherFetchedNorExpanded) {
  // These positions lie well south and west of the plain curve. If they were read, they would add
  // a stroke and also move the origin, so the checks below would notice in two ways.
  const std::string secret = Write("secret.txt", "35.0 139.0 35.5 139.5");
  // The third entity needs no outside source and its text is a valid position list. It must still
  // not be expanded, which tests the rule for internal entities too.
  const std::string prolog = "<!DOCTYPE Dataset [\n<!ENTITY xxe SYSTEM \"file://" + secret +
                             "\">\n<!ENTITY net SYSTEM \"http://127.0.0.1:9/evil\">\n"
                             "<!ENTITY lol \"36.0 139.8 36.1 139.8\">\n]>\n";
  const std::string path =
      Write("hostile.xml", Dataset(Curve("RdEdg", "X", "&xxe;") + Curve("RdEdg", "Y", "&net;") +
                                       Curve("RdEdg", "Z", "&lol;") + Curve("RdEdg", "W", "36.0 139.8 36.1 139.8"),
                                   prolog));
  CString error;
  const int result = list.LoadGML_Multi({CString(path.c_str())}, 8, origin, 1000.0, {}, &error);
  // The curves that use entities are passed over; they do not make the whole import fail.
  ASSERT_EQ(result, GML_IMPORT_OK) << error.c_str();
  ASSERT_EQ(list.GetCount(), 1);  // only the plain curve
  CPlaneZoneProjection proj(GeodeticDatum::JGD2011, 8);
  double e = 0, n = 0;
  proj.Forward(36.0, 139.8, e, n);
  EXPECT_DOUBLE_EQ(origin.x, std::floor(e));  // the secret's 35°N never counted
  EXPECT_DOUBLE_EQ(origin.y, std::floor(n));
}

TEST_F(GmlImport, CancelledImportAddsNothing) {
  const std::string path = Write("c.xml", Dataset(Curve("RdEdg", "C", "36.0 139.8 36.1 139.8")));
  int calls = 0;
  // The first call raises the counter to 1, and 1 < 1 is false, so the import is told to stop at
  // its first report.
  const GmlImportProgress stop = [&](double, const CString&) { return ++calls < 1; };
  EXPECT_EQ(list.LoadGML_Multi({CString(path.c_str())}, 8, origin, 1000.0, stop, nullptr), GML_IMPORT_CANCELLED);
  EXPECT_EQ(list.GetCount(), 0);
  std::vector<double> seen;
  // Returning true lets the import go on. The same file then loads in full, which shows that the
  // cancelled run failed for no other reason.
  const GmlImportProgress record = [&](double f, const CString&) {
    seen.push_back(f);
    return true;
  };
  EXPECT_EQ(list.LoadGML_Multi({CString(path.c_str())}, 8, origin, 1000.0, record, nullptr), GML_IMPORT_OK);
  ASSERT_FALSE(seen.empty());
  // A finished import closes its reports with the fraction 1.
  EXPECT_DOUBLE_EQ(seen.back(), 1.0);
}

}  // namespace
