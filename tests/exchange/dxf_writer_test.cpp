// The DXF writing layer, read back by ezdxf (Debian's system Python): the
// file audits clean, the header, tables and entities read back with the
// geometry the placement gives, worked out here by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/dxf/dxflinetypes.h"
#include "exchange/dxf/dxfstrokes.h"
#include "exchange/dxf/dxfwriter.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "tests/exchange/ezdxf_reader.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ExpectNumbers;
using testsupport::Hex;
using testsupport::Numbers;
using testsupport::ReadBack;
using testsupport::ReadBytes;
using testsupport::ReadWithEzdxf;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Placement used by the full fixture: paper (10, 20) stands for the real
// point (100 m, 200 m), scale 1:250, DXF in millimetres.
dxf::Drawing Fixture() {
  dxf::Drawing d;
  d.placement.paperOrigin = CDPoint(10, 20);
  d.placement.realOrigin = CDPoint(100, 200);
  d.placement.scale = 250;
  d.placement.unitFactor = 1;
  d.sheetMin = CDPoint(-210, -148.5);
  d.sheetMax = CDPoint(210, 148.5);
  d.linetypes.push_back({"DASHDOT", "- ･ - ･ -", {31.5, -6.3, 6.3, -6.3}});
  d.layers.push_back({"道路", 1, "DASHDOT", 35, false});
  d.layers.push_back({"HIDDEN", 5, "CONTINUOUS", 18, true});
  d.lines.push_back({{"道路"}, CDPoint(12.5, 40), CDPoint(10, 20)});
  d.polylines.push_back({{"HIDDEN", "DASHDOT", 3}, {CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 2), CDPoint(0, 2)}, true});
  d.circles.push_back({{"0"}, CDPoint(10, 20), 2});
  d.arcs.push_back({{"0"}, CDPoint(14, 20), 4, 30, 120});
  d.texts.push_back({{"道路"}, CDPoint(14, 24), 2.5, 90, 1, 0, 0, "表示ソ①"});
  d.texts.push_back({{"道路"}, CDPoint(10, 20), 3, 0, 1, 0, 0, "ñ"});
  return d;
}

// The fixture in every version: the same content read back from each.
TEST(DxfWriter, FixtureReadsBackThroughEzdxf) {
  for (dxf::Version version : dxf::kVersions) {
    SCOPED_TRACE(dxf::VersionCode(version));
    TempDir dir;
    const std::string file = dir / "plan.dxf";
    CString error;
    dxf::Drawing fixture = Fixture();
    fixture.version = version;
    ASSERT_TRUE(dxf::WriteFile(fixture, file.c_str(), &error)) << error.view();
    ReadBack r = ReadWithEzdxf(dir, file);
    ASSERT_EQ(r.exitCode, 0) << "ezdxf (python3-ezdxf for /usr/bin/python3) must read the file:\n" << r.output;

    EXPECT_EQ(r.Get("audit"), "0 0") << r.output;
    EXPECT_EQ(r.Get("acadver"), dxf::VersionCode(version));
    EXPECT_EQ(r.Get("codepage"), "ANSI_932");
    EXPECT_EQ(r.Get("insunits"), "4");
    // x' = ((x − 10)·0.25 + 100)·1000, y' = ((y − 20)·0.25 + 200)·1000.
    auto X = [](double x) { return ((x - 10) * 0.25 + 100) * 1000; };
    auto Y = [](double y) { return ((y - 20) * 0.25 + 200) * 1000; };
    // Extents over every entity: the polyline's (0, 0) to the arc's right end (18, 24) and
    // the text at (14, 24); the circle's bounds (8, 18)-(12, 22) lie inside.
    ExpectNumbers("$EXTMIN", r.Get("$EXTMIN"), {X(0), Y(0)});
    ExpectNumbers("$EXTMAX", r.Get("$EXTMAX"), {X(18), Y(40)});
    ExpectNumbers("$LIMMIN", r.Get("$LIMMIN"), {X(-210), Y(-148.5)});
    ExpectNumbers("$LIMMAX", r.Get("$LIMMAX"), {X(210), Y(148.5)});
    ExpectNumbers("$PEXTMIN", r.Get("$PEXTMIN"), {X(-210), Y(-148.5)});
    ExpectNumbers("$PEXTMAX", r.Get("$PEXTMAX"), {X(210), Y(148.5)});
    // The sheet at full size in millimetres.
    ExpectNumbers("$PLIMMIN", r.Get("$PLIMMIN"), {0, 0});
    ExpectNumbers("$PLIMMAX", r.Get("$PLIMMAX"), {420, 297});

    // Line type: the pattern with its total length, the description in CP932 read back.
    std::string dashdot;
    for (const auto& l : r.All("ltype"))
      if (l.rfind("DASHDOT ", 0) == 0) dashdot = l.substr(8);
    ExpectNumbers("DASHDOT pattern", dashdot, {50.4, 31.5, -6.3, 6.3, -6.3});
    EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "ltdesc DASHDOT " + Hex("- ･ - ･ -")), r.lines.end())
        << r.output;

    std::vector<std::string> layers = r.All("layer");
    EXPECT_NE(std::find(layers.begin(), layers.end(), "道路 False 1 DASHDOT"), layers.end()) << r.output;
    EXPECT_NE(std::find(layers.begin(), layers.end(), "HIDDEN True 5 CONTINUOUS"), layers.end()) << r.output;
    EXPECT_NE(std::find(layers.begin(), layers.end(), "0 False 7 CONTINUOUS"), layers.end()) << r.output;

    // Entities in the order written, with their layer, line type and colour.
    std::vector<std::string> ents = r.All("entity");
    ASSERT_EQ(ents.size(), 6u) << r.output;
    auto check = [&](size_t i, const std::string& head, const std::vector<double>& nums) {
      ASSERT_EQ(ents[i].rfind(head + " ", 0), 0u) << ents[i];
      ExpectNumbers(head, ents[i].substr(head.size() + 1), nums);
    };
    check(0, "LINE 道路 BYLAYER 256", {X(12.5), Y(40), X(10), Y(20)});
    check(1, "POLY HIDDEN DASHDOT 3", {1, X(0), Y(0), X(4), Y(0), X(4), Y(2), X(0), Y(2)});
    check(2, "CIRCLE 0 BYLAYER 256", {X(10), Y(20), 2 * 250.0});
    check(3, "ARC 0 BYLAYER 256", {X(14), Y(20), 4 * 250.0, 30, 120});
    check(4, "TEXT 道路 BYLAYER 256", {X(14), Y(24), 2.5 * 250, 90});
    check(5, "TEXT 道路 BYLAYER 256", {X(10), Y(20), 3 * 250, 0});
    std::vector<std::string> texts = r.All("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], Hex("表示ソ①"));
    EXPECT_EQ(texts[1], Hex("ñ"));
    // Up to AC1018 the texts are CP932 (ñ escaped), later UTF-8 as they stand.
    const std::string bytes = ReadBytes(file);
    const bool utf8 = version >= dxf::Version::kAC1021;
    EXPECT_EQ(bytes.find("\r\n\x95\x5c\x8e\xa6\x83\x5c\x87\x40\r\n") != std::string::npos, !utf8);
    EXPECT_EQ(bytes.find("\r\n\\U+00F1\r\n") != std::string::npos, !utf8);
    EXPECT_EQ(bytes.find("\r\n表示ソ①\r\n") != std::string::npos, utf8);
    EXPECT_EQ(bytes.find("\r\nñ\r\n") != std::string::npos, utf8);
  }
}

// A paper point lands where the placement puts it, in millimetres and in metres.
TEST(DxfWriter, PlacementAndUnits) {
  struct Case {
    CDPoint p0, v0;
    double scale, unit;
    CDPoint paper;
    double x, y;
    const char* insunits;
  } cases[] = {
      {CDPoint(0, 0), CDPoint(0, 0), 100, 1, CDPoint(12.5, 40), 1250, 4000, "4"},
      {CDPoint(0, 0), CDPoint(0, 0), 100, 1000, CDPoint(12.5, 40), 1.25, 4, "6"},
      {CDPoint(10, 20), CDPoint(100, 200), 500, 1000, CDPoint(12, 18), 101, 199, "6"},
      {CDPoint(10, 20), CDPoint(100, 200), 500, 1, CDPoint(12, 18), 101000, 199000, "4"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    dxf::Drawing d;
    d.placement.paperOrigin = c.p0;
    d.placement.realOrigin = c.v0;
    d.placement.scale = c.scale;
    d.placement.unitFactor = c.unit;
    d.lines.push_back({{}, c.paper, c.paper});
    const std::string file = dir / "units.dxf";
    ASSERT_TRUE(dxf::WriteFile(d, file.c_str()));
    ReadBack r = ReadWithEzdxf(dir, file);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.Get("audit"), "0 0") << r.output;
    EXPECT_EQ(r.Get("insunits"), c.insunits);
    ASSERT_EQ(r.All("entity").size(), 1u) << r.output;
    ExpectNumbers("line", r.Get("entity").substr(std::string("LINE 0 BYLAYER 256 ").size()), {c.x, c.y, c.x, c.y});
  }
}

// Fixed bytes: the pair layout, numbers in the C locale in their shortest
// exact form, and CP932 text with DXF's escape for what CP932 cannot hold.
TEST(DxfWriter, PairsAndText) {
  dxf::PairWriter w(dxf::Version::kAC1012);
  w.Int(70, 4);
  w.Real(40, 0.1);
  w.Real(41, 1250);
  w.Real(42, -6.3);
  w.Handle(5, 0x2AF);
  w.Text(1, "ソñ");
  EXPECT_EQ(w.Bytes(),
            " 70\r\n4\r\n 40\r\n0.1\r\n 41\r\n1250.0\r\n 42\r\n-6.3\r\n  5\r\n2AF\r\n  1\r\n\x83\x5c\\U+00F1\r\n");
  EXPECT_EQ(dxf::EncodeText("表①", dxf::Version::kAC1012), "\x95\x5c\x87\x40");
  EXPECT_EQ(dxf::EncodeText("a😀b", dxf::Version::kAC1012), "a\\U+1F600b");
}

// The five line kinds: names, patterns with their lengths, and descriptions
// whose "･" is the single CP932 byte 0xA5 in the file.
TEST(DxfWriter, StandardLinetypes) {
  dxf::Drawing d;
  d.linetypes = dxf::StandardLinetypes();
  TempDir dir;
  const std::string file = dir / "lt.dxf";
  ASSERT_TRUE(dxf::WriteFile(d, file.c_str()));
  ReadBack r = ReadWithEzdxf(dir, file);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.Get("audit"), "0 0") << r.output;
  struct Expected {
    int kind;
    const char* description;
    std::vector<double> pattern;  // length, then the dashes
  } table[] = {
      {0, "Continuous", {0}},
      {1, "- - - - - - - - - - - - - - - - - - - - -", {12.6, 10.5, -2.1}},
      {2, "･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･", {8, 4, -4}},
      {3, "- ･ - ･ - ･ - ･ - ･ - ･ - ･ - ･ - ･ - ･ -", {50.4, 31.5, -6.3, 6.3, -6.3}},
      {4, "- ･･ - ･･ - ･･ - ･･ - ･･ - ･･ - ･･ - ･･ -", {58, 29, -5.8, 5.8, -5.8, 5.8, -5.8}},
  };
  const std::string bytes = ReadBytes(file);
  for (const Expected& e : table) {
    const std::string name = dxf::LinetypeName(e.kind);
    std::string pattern, description;
    for (const auto& l : r.All("ltype"))
      if (l.rfind(name + " ", 0) == 0) pattern = l.substr(name.size() + 1);
    for (const auto& l : r.All("ltdesc"))
      if (l.rfind(name + " ", 0) == 0) description = l.substr(name.size() + 1);
    ExpectNumbers(name, pattern, e.pattern);
    EXPECT_EQ(Numbers(pattern).front(), e.pattern.front()) << name << ": the length as given, not a sum";
    EXPECT_EQ(description, Hex(e.description)) << name;
  }
  EXPECT_NE(bytes.find("  3\r\n- \xA5 - \xA5 - \xA5 -"), std::string::npos);
  EXPECT_EQ(bytes.find("\xEF\xBD\xA5"), std::string::npos) << "no UTF-8 in an R13 file";
  EXPECT_STREQ(dxf::LinetypeName(7), dxf::LinetypeName(0));
}

// Strokes of a drawing become entities at the places their own points give:
// the arc's ends where the stroke's start and end points are (x' = 100·x,
// 1:100 in millimetres), a closed line as a closed polyline without its
// repeated first point; a text of two lines as a TEXT a line, each at the
// left end of its line's bottom (lines h high, 1.5·h apart, the block's
// left end where the centre code puts it); a line of one point is left out
// and counted.
TEST(DxfWriter, StrokesBecomeEntities) {
  CStrokeList list;
  CLine two(CDPoint(1, 2), CDPoint(3, 5));
  CLine square({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 4), CDPoint(0, 4), CDPoint(0, 0)});
  CArc circle(CDPoint(5, 5), 2.5);
  CArc arc(CDPoint(-3, 1), 2, CArc::ARC, 5.5, 1.0);                      // counter-clockwise across angle 0
  CText text("A", CDPoint(0, 0), 2, 2, 0, 0);                            // centre, bottom
  CText turned("ソ", CDPoint(1, 1), 2, 3, 0, std::numbers::pi / 2, 18);  // right, middle
  CText twoLines("a\nb", CDPoint(0, 0), 2, 2, 0, 0);                     // centre, bottom; 1 mm wide
  CLine point({CDPoint(7, 7)});
  for (CStroke* s : std::initializer_list<CStroke*>{&two, &square, &circle, &arc, &text, &turned, &twoLines, &point})
    list.AddTail(s);

  dxf::Drawing d;
  d.placement.scale = 100;
  EXPECT_EQ(dxf::AddStrokes(d, list, [](const CStroke&) { return dxf::EntityProps{}; }), 1);
  list.RemoveAll();

  TempDir dir;
  const std::string file = dir / "strokes.dxf";
  ASSERT_TRUE(dxf::WriteFile(d, file.c_str()));
  ReadBack r = ReadWithEzdxf(dir, file);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.Get("audit"), "0 0") << r.output;
  std::vector<std::string> ents = r.All("entity");
  ASSERT_EQ(ents.size(), 8u) << r.output;
  const std::string head = "0 BYLAYER 256 ";
  EXPECT_EQ(ents[0].rfind("LINE " + head, 0), 0u);
  ExpectNumbers("line", ents[0].substr(5 + head.size()), {100, 200, 300, 500});
  EXPECT_EQ(ents[1].rfind("POLY " + head, 0), 0u);
  ExpectNumbers("polyline", ents[1].substr(5 + head.size()), {1, 0, 0, 400, 0, 400, 400, 0, 400});
  EXPECT_EQ(ents[2].rfind("CIRCLE " + head, 0), 0u);
  ExpectNumbers("circle", ents[2].substr(7 + head.size()), {500, 500, 250});
  EXPECT_EQ(ents[3].rfind("ARC " + head, 0), 0u);
  ExpectNumbers("arc ends", r.Get("arcends"),
                {100 * (-3 + 2 * std::cos(5.5)), 100 * (1 + 2 * std::sin(5.5)), 100 * (-3 + 2 * std::cos(1.0)),
                 100 * (1 + 2 * std::sin(1.0))});
  EXPECT_EQ(ents[4].rfind("TEXT " + head, 0), 0u);
  ExpectNumbers("text", ents[4].substr(5 + head.size()), {0, 0, 200, 0});
  EXPECT_EQ(ents[5].rfind("TEXT " + head, 0), 0u);
  ExpectNumbers("turned text", ents[5].substr(5 + head.size()), {100, 100, 200, 90});
  // The block of "a\nb" is 5 mm high from y = 0, and 1 mm wide about x = 0.
  ExpectNumbers("first line", ents[6].substr(5 + head.size()), {-50, 300, 200, 0});
  ExpectNumbers("second line", ents[7].substr(5 + head.size()), {-50, 0, 200, 0});
  std::vector<std::string> align = r.All("textalign");
  ASSERT_EQ(align.size(), 4u);
  ExpectNumbers("alignment", align[0], {1, 1, 1, 0, 0});
  ExpectNumbers("turned alignment", align[1], {2, 2, 1.5, 100, 100});
  ExpectNumbers("first line's alignment", align[2], {0, 1, 1, -50, 300});
  std::vector<std::string> texts = r.All("text");
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[1], Hex("ソ"));
  EXPECT_EQ(texts[2], Hex("a"));
  EXPECT_EQ(texts[3], Hex("b"));
}

// A write that cannot finish leaves the file that was there.
TEST(DxfWriter, FailedWriteKeepsOldFile) {
  TempDir dir;
  const std::string target = dir / "kept.dxf";
  std::filesystem::create_directory(target);  // a folder where the file should go
  CString error;
  EXPECT_FALSE(dxf::WriteFile(Fixture(), target.c_str(), &error));
  EXPECT_FALSE(error.view().empty());
  EXPECT_TRUE(std::filesystem::is_directory(target));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
