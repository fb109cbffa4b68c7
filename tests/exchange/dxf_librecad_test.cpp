// Every version the DXF writer knows, in millimetres and in metres, printed
// by LibreCAD (Debian's librecad, "dxf2pdf" off-screen) and the PDF page
// rendered by pdftoppm: the page is a sheet of paper (LibreCAD sizes it in
// the drawing's unit, as $INSUNITS names it) and shows the drawing's square
// and its one diagonal where they belong, whatever the fit does to the
// drawing's size.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/dxf/dxfwriter.h"
#include "tests/exchange/ezdxf_reader.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ReadBytes;
using testsupport::RunCommand;
using testsupport::TempDir;

// A greyscale picture read from a binary PGM.
struct Picture {
  int width = 0, height = 0;
  std::string pixels;
  bool Dark(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           static_cast<unsigned char>(pixels[size_t(y * width + x)]) < 128;
  }
  // Whether a dark pixel lies within `r` of (x, y).
  bool DarkNear(int x, int y, int r) const {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (Dark(x + dx, y + dy)) return true;
    return false;
  }
};

Picture ReadPgm(const std::string& bytes) {
  Picture p;
  std::istringstream in(bytes);
  std::string magic;
  int maxValue = 0;
  in >> magic >> p.width >> p.height >> maxValue;
  in.get();
  if (magic != "P5" || maxValue != 255) return {};
  p.pixels = bytes.substr(size_t(in.tellg()));
  if (p.pixels.size() < size_t(p.width) * size_t(p.height)) return {};
  return p;
}

TEST(DxfLibreCad, EveryVersionPrintsTheDrawing) {
  TempDir dir{"zorek5-dxf-librecad"};
  for (dxf::Version version : dxf::kVersions)
    for (double unit : {1.0, 1000.0}) {
      SCOPED_TRACE(std::string(dxf::VersionCode(version)) + (unit == 1 ? " mm" : " m"));
      dxf::Drawing d;
      d.version = version;
      d.placement.scale = 100;
      d.placement.unitFactor = unit;
      d.sheetMin = CDPoint(-210, -148.5);
      d.sheetMax = CDPoint(210, 148.5);
      d.layers.push_back({"図形", 7});
      d.polylines.push_back({{"図形"}, {CDPoint(0, 0), CDPoint(100, 0), CDPoint(100, 100), CDPoint(0, 100)}, true});
      d.lines.push_back({{"図形"}, CDPoint(0, 0), CDPoint(100, 100)});
      d.texts.push_back({{"図形"}, CDPoint(10, 80), 5, 0, 1, 0, 0, "表示ソ①"});
      const std::string base = std::string("plan_") + dxf::VersionCode(version) + (unit == 1 ? "_mm" : "_m");
      ASSERT_TRUE(dxf::WriteFile(d, (dir / (base + ".dxf")).c_str()));

      // LibreCAD names the PDF after the file (its -o is not followed) and
      // fits the drawing to the page with -a.
      std::string out;
      const int rc = RunCommand(
          "cd '" + dir.path().string() + "' && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a '" + base + ".dxf'", &out);
      ASSERT_EQ(rc, 0) << "LibreCAD (Debian's librecad) must print the file:\n" << out;
      ASSERT_TRUE(std::filesystem::exists(dir / (base + ".pdf"))) << out;
      // A page of paper, not of hundreds of metres: under a metre across (in
      // points of 1/72 inch).
      ASSERT_EQ(RunCommand("pdfinfo '" + (dir / (base + ".pdf")) + "'", &out), 0) << out;
      const size_t size = out.find("Page size:");
      ASSERT_NE(size, std::string::npos) << out;
      double wPt = 0, hPt = 0;
      ASSERT_EQ(std::sscanf(out.c_str() + size, "Page size: %lf x %lf", &wPt, &hPt), 2) << out;
      EXPECT_LT(std::max(wPt, hPt), 1000 / 25.4 * 72) << out;
      ASSERT_EQ(
          RunCommand("pdftoppm -r 40 -gray -singlefile '" + (dir / (base + ".pdf")) + "' '" + (dir / base) + "'", &out),
          0)
          << out;
      const Picture page = ReadPgm(ReadBytes(dir / (base + ".pgm")));
      ASSERT_GT(page.width, 0) << "no page picture";

      // The square's box on the page: the extent of the dark pixels.
      int x0 = page.width, y0 = page.height, x1 = -1, y1 = -1;
      for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
          if (page.Dark(x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      ASSERT_GE(x1, 0) << "the page is blank";
      const int w = x1 - x0, h = y1 - y0;
      EXPECT_GT(w, page.width / 4) << "the drawing fills the page";
      EXPECT_NEAR(double(w) / h, 1.0, 0.1) << "a square stays square";
      // The diagonal from the lower left to the upper right (the page's y
      // runs down), and nothing on the other diagonal away from the text.
      for (double f : {0.25, 0.5, 0.75}) {
        EXPECT_TRUE(page.DarkNear(x0 + int(f * w), y1 - int(f * h), 2)) << "diagonal at " << f;
        EXPECT_TRUE(page.DarkNear(x0 + int(f * w), y1, 2)) << "lower side at " << f;
        EXPECT_TRUE(page.DarkNear(x1, y1 - int(f * h), 2)) << "right side at " << f;
      }
      EXPECT_FALSE(page.DarkNear(x0 + int(0.75 * w), y0 + int(0.75 * h), 2)) << "no line on the other diagonal";
    }
}

}  // namespace
