// TessmarWrapper: 100 000 scattered points onto a 1000 x 1000 grid, the
// estimate alone and the whole run with its files.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tessmar.h"

namespace {

constexpr int kPoints = 100000;
constexpr int kSide = 1000;

// A terrain over [0, 1000] x [0, 1000]: a slope, two hills and a valley.
double Terrain(double x, double y) {
  return 0.05 * x - 0.02 * y + 40 * std::exp(-((x - 300) * (x - 300) + (y - 600) * (y - 600)) / 20000) +
         25 * std::exp(-((x - 750) * (x - 750) + (y - 250) * (y - 250)) / 8000) - 10 * std::sin(x / 90) * std::cos(y / 120);
}

// The points are generated on the first call and kept in a function-local static, so both
// benchmarks work on one set. The seed is fixed, which makes repeated runs of the same build
// measure the same input.
const std::vector<tessmar::DataPoint>& Points() {
  static const std::vector<tessmar::DataPoint> points = [] {
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> u(0, 1000);
    std::vector<tessmar::DataPoint> p;
    p.reserve(kPoints);
    for (int k = 0; k < kPoints; ++k) {
      // Three decimals, as the contour command writes them ("%lf" keeps six).
      const double x = std::round(u(rng) * 1000) / 1000, y = std::round(u(rng) * 1000) / 1000;
      // The height is computed from the rounded x and y, not from the raw random values, so the
      // three numbers still belong together after a trip through the text file.
      p.push_back({x, y, std::round(Terrain(x, y) * 1000) / 1000});
    }
    return p;
  }();
  return points;
}

// The grid box reaches 20 units beyond the points on every side.
const tessmar::GridSpec kGrid{-20, -20, 1020, 1020, kSide, kSide};

// The Surface is built inside the timed loop, so its set-up counts towards the result along with
// the evaluation of every row. One row buffer is reused for all 1000 rows.
void BM_EstimateGrid(benchmark::State& state) {
  std::vector<double> row(kSide);
  for (auto _ : state) {
    tessmar::Surface surface(Points(), tessmar::Params{});
    for (int i = 0; i < kGrid.ny; ++i) {
      // Each row's y is computed from its index instead of by repeated addition, so rounding
      // errors do not build up from row to row.
      surface.Row(kGrid.y0 + i * kGrid.YStep(), kGrid.x0, kGrid.XStep(), kGrid.nx, row.data());
      // Nothing reads the row afterwards; this keeps the optimizer from dropping the work that
      // fills it.
      benchmark::DoNotOptimize(row.data());
    }
  }
  state.counters["nodes"] = double{kSide} * kSide;
  state.counters["points"] = kPoints;
}
BENCHMARK(BM_EstimateGrid)->Unit(benchmark::kSecond)->Iterations(1);

void BM_WholeRun(benchmark::State& state) {
  namespace fs = std::filesystem;
  // The process id in the name keeps benchmark processes running at the same time out of each
  // other's files.
  const fs::path dir = fs::temp_directory_path() / ("tessmar-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string in = (dir / "infile.csv").string(), out = (dir / "outfile.csv").string(),
                    param = (dir / "param.csv").string();
  if (std::FILE* f = std::fopen(in.c_str(), "wb")) {
    // Six decimals hold the three-decimal values in full: 12.345 is written as 12.345000. Binary
    // mode leaves the explicit CR LF as it stands on every platform.
    for (const tessmar::DataPoint& p : Points()) std::fprintf(f, "%lf,%lf,%lf\r\n", p.x, p.y, p.z);
    std::fclose(f);
  }
  // The box and node counts repeat kGrid as text, so a change to kGrid must be made here too if
  // both benchmarks are to cover the same grid.
  const std::vector<std::string> args{"-i", in, "-o", out, "-p", param, "-a", "-20.000000", "-20.000000",
                                      "1020.000000", "1020.000000", std::to_string(kSide), std::to_string(kSide)};
  for (auto _ : state) {
    std::ostringstream err;
    if (tessmar::Run(args, err) != tessmar::kOk) state.SkipWithError(err.str().c_str());
  }
  // The size has to be read before the directory is removed below.
  state.counters["grid_MB"] = static_cast<double>(fs::file_size(out)) / 1e6;
  fs::remove_all(dir);
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
