// Flattening of 10 000 curves, as a repaint of a curve-heavy drawing does.
// Prints the time per 10 000 curves and the points produced.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "interfaces/vuxsub2/base/geom_curve.h"
#include "interfaces/vuxsub2/base/geom_ellipse.h"
#include "interfaces/vuxsub2/base/geom_spline.h"

namespace {

constexpr int kCurves = 10000;

// Curves of 4 to 12 points spread over an A1 sheet, each about 20 to 200 mm.
const std::vector<std::vector<CDPoint>>& SampleCurves() {
  // Built once, on the first call, and shared from then on. FlattenAll and BM_NearestOnSpline both
  // call this before their timed loops, so generating the points is not measured.
  static const std::vector<std::vector<CDPoint>> curves = [] {
    // The fixed seed gives the same curves on each run of a build, so times can be compared from
    // run to run.
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> pos(0, 841), step(5, 25), turn(-1.2, 1.2);
    std::uniform_int_distribution<int> count(4, 12);
    std::vector<std::vector<CDPoint>> all;
    all.reserve(kCurves);
    for (int i = 0; i < kCurves; ++i) {
      std::vector<CDPoint> pts;
      // The start point lies on the sheet: y is scaled from 0..841 to 0..594, so a draw of 420.5
      // gives 297. The heading starts within 3.6 rad either way, a little over half a turn, so a
      // curve can set off in any direction.
      double x = pos(rng), y = pos(rng) * 594 / 841, a = turn(rng) * 3;
      const int n = count(rng);
      for (int k = 0; k < n; ++k) {
        pts.emplace_back(x, y);
        // The turns add up: each leg bends at most 1.2 rad (about 69 degrees) from the one before.
        // Nothing holds the later points on the sheet.
        a += turn(rng);
        const double s = step(rng);
        x += s * std::cos(a);
        y += s * std::sin(a);
      }
      all.push_back(std::move(pts));
    }
    return all;
  }();
  return curves;
}

void FlattenAll(benchmark::State& state, int kind) {
  const auto& curves = SampleCurves();
  // The benchmark argument is an integer in thousandths of a millimetre: 10 gives 0.01 mm.
  const double tol = state.range(0) / 1000.0;  // paper mm
  std::vector<CDPoint> out;
  size_t points = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter reports the points of one pass, whatever the number of
    // iterations.
    points = 0;
    for (const auto& c : curves) {
      out.clear();
      // The path is built inside the timed loop, so the time covers construction as well as
      // flattening.
      geom::BezierPath(c, kind).Flatten(tol, out, nullptr);
      points += out.size();
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["curves"] = kCurves;
  state.counters["points"] = double(points);
  state.counters["curves/s"] = benchmark::Counter(double(kCurves) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_FlattenOpenSplines(benchmark::State& s) { FlattenAll(s, geom::kSplineOpen); }
void BM_FlattenClosedSplines(benchmark::State& s) { FlattenAll(s, geom::kSplineClosed); }
void BM_FlattenBezierCurves(benchmark::State& s) { FlattenAll(s, geom::kBezierOpen); }

// Tolerances 0.1 mm, 0.01 mm and 0.001 mm on paper.
BENCHMARK(BM_FlattenOpenSplines)->Arg(100)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlattenClosedSplines)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlattenBezierCurves)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_FlattenEllipses(benchmark::State& state) {
  std::vector<geom::EllipseShape> es(kCurves);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> pos(0, 841), ax(2, 100), ang(-3, 3);
  for (auto& e : es) {
    e.centre = CDPoint(pos(rng), pos(rng));
    e.a = ax(rng);
    // Drawn independently of a, so b may be the longer axis.
    e.b = ax(rng);
    e.angle = ang(rng);
  }
  std::vector<CDPoint> out;
  for (auto _ : state) {
    for (const auto& e : es) {
      out.clear();
      geom::FlattenEllipse(e, 0.01, out);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["curves/s"] = benchmark::Counter(double(kCurves) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FlattenEllipses)->Unit(benchmark::kMillisecond);

// Nearest point on a spline, as picking does for the stroke under the cursor.
void BM_NearestOnSpline(benchmark::State& state) {
  const auto& curves = SampleCurves();
  std::vector<geom::BezierPath> paths;
  // Built ahead of the loop, so only the search is timed. The 1000 here must match the one in the
  // queries/s counter.
  for (int i = 0; i < 1000; ++i) paths.emplace_back(curves[size_t(i)], geom::kSplineOpen);
  double sum = 0;
  for (auto _ : state) {
    for (const auto& p : paths) {
      double d = 0;
      geom::NearestOnCurve(p, CDPoint(400, 300), nullptr, &d);
      sum += d;
    }
  }
  benchmark::DoNotOptimize(sum);
  state.counters["queries/s"] = benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NearestOnSpline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
