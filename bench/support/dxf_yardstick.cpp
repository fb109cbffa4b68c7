/*
 * Writes a synthetic DXF file to the temporary folder, has dxflib parse it three times and turns
 * the median wall and processor times into a reference figure. The first call to either public
 * function triggers the whole measurement; the result is kept in a static, so both functions
 * report from the same parses. Without dxflib at build time nothing is measured and both return
 * zero, so a caller must check before dividing.
 */
#include "bench/support/dxf_yardstick.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#ifdef ZOREK5_HAVE_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

namespace {

#ifdef ZOREK5_HAVE_DXFLIB
constexpr int kEntities = 100000;

// An R12-style entity section of the mix over an A1 sheet.
void WriteMix(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return;
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> ux(0.0, 841.0), uy(0.0, 594.0), ud(-4.0, 4.0), ur(0.3, 4.0),
      ua(0.0, 360.0), uh(1.5, 5.0);
  std::fputs("0\nSECTION\n2\nENTITIES\n", f);
  for (int i = 0; i < kEntities; ++i) {
    const double x = ux(rng), y = uy(rng);
    const int kind = i % 10, layer = i % 8;
    // Kinds 0 to 6 are the lines, seven in ten.
    if (kind < 7) {
      std::fprintf(f, "0\nLINE\n8\nL%d\n10\n%.6f\n20\n%.6f\n30\n0.0\n11\n%.6f\n21\n%.6f\n31\n0.0\n", layer, x, y,
                   x + ud(rng), y + ud(rng));
    } else if (kind == 7) {
      // Splits kind 7 in half: remainder 7 of 20 gives a circle, 17 an arc.
      if (i % 20 == 7) {
        std::fprintf(f, "0\nCIRCLE\n8\nL%d\n10\n%.6f\n20\n%.6f\n30\n0.0\n40\n%.6f\n", layer, x, y, ur(rng));
      } else {
        const double a = ua(rng);
        std::fprintf(f, "0\nARC\n8\nL%d\n10\n%.6f\n20\n%.6f\n30\n0.0\n40\n%.6f\n50\n%.6f\n51\n%.6f\n", layer, x, y,
                     ur(rng), a, a + 86.0);
      }
    } else if (kind == 8) {
      std::fprintf(f, "0\nTEXT\n8\nL%d\n10\n%.6f\n20\n%.6f\n30\n0.0\n40\n%.6f\n1\nNo.12+5.0\n", layer, x, y, uh(rng));
    } else {
      // Group 90 announces five vertices and must match the loop below; 70 with 0 leaves the
      // polyline open.
      std::fprintf(f, "0\nLWPOLYLINE\n8\nL%d\n90\n5\n70\n0\n", layer);
      double px = x, py = y;
      for (int k = 0; k < 5; ++k) {
        std::fprintf(f, "10\n%.6f\n20\n%.6f\n", px, py);
        px += ud(rng);
        py += ud(rng);
      }
    }
  }
  std::fputs("0\nENDSEC\n0\nEOF\n", f);
  std::fclose(f);
}

struct Counter : DL_CreationAdapter {
  long n = 0;
  void addLine(const DL_LineData&) override { ++n; }
  void addArc(const DL_ArcData&) override { ++n; }
  void addCircle(const DL_CircleData&) override { ++n; }
  void addText(const DL_TextData&) override { ++n; }
  // A polyline counts once, whatever its number of vertices, so n compares with kEntities.
  void addPolyline(const DL_PolylineData&) override { ++n; }
};

struct Yard {
  double wall = 0, cpu = 0;
};

double Cpu() {
  timespec t{};
  // This clock adds up the processor time of all threads in the process; only the difference of
  // two readings is used.
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

Yard Measure() {
  const auto path = (std::filesystem::temp_directory_path() / ("zorek5-yardstick-" + std::to_string(getpid()) + ".dxf"))
                        .string();
  WriteMix(path);
  std::vector<double> runs, cpus;
  long parsed = 0;
  for (int round = 0; round < 3; ++round) {
    // A new counter each round, so parsed holds one parse's count and not a sum.
    Counter c;
    DL_Dxf dxf;
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = Cpu();
    dxf.in(path, &c);
    runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    cpus.push_back(Cpu() - c0);
    parsed = c.n;
  }
  std::error_code ec;
  // The error_code form does not throw, so a failed removal cannot end the benchmark.
  std::filesystem::remove(path, ec);
  // Each list is sorted by itself, so the two medians may come from different rounds. Wall times
  // of 0.30, 0.20 and 0.25 s give 0.25 at index 1, and a yard of 2.5 s.
  std::sort(runs.begin(), runs.end());
  std::sort(cpus.begin(), cpus.end());
  const Yard yard{10.0 * runs[1], 10.0 * cpus[1]};
  std::fprintf(stderr,
               "yardstick: dxflib parses %ld entities in %.3f s, %.3f s of processor time (medians of 3); ten "
               "times that: %.2f s, %.2f s\n",
               parsed, runs[1], cpus[1], yard.wall, yard.cpu);
  return yard;
}

const Yard& TheYard() {
  static const Yard yard = Measure();
  return yard;
}
#endif

}  // namespace

double DxfYardstickSeconds() {
#ifdef ZOREK5_HAVE_DXFLIB
  return TheYard().wall;
#else
  return 0.0;
#endif
}

double DxfYardstickCpuSeconds() {
#ifdef ZOREK5_HAVE_DXFLIB
  return TheYard().cpu;
#else
  return 0.0;
#endif
}
