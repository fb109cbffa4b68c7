// Stroke queries over 100 000 mixed strokes (a plain scan over the strokes,
// with and without the strokes' boxes as a first filter), and flattening of
// 10 000 curves.  Prints the time per query.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/text.h"

namespace {

struct Drawing {
  // Owns the strokes; lo[i] and hi[i] are the corners of the box of strokes[i], so the three
  // vectors must grow in step.
  std::vector<std::unique_ptr<CStroke>> strokes;
  std::vector<CDPoint> lo, hi;
};

const Drawing& MixedDrawing() {
  // The lambda runs on the first call only, and the benchmarks that call this share its result.
  static Drawing d = [] {
    Drawing r;
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> X(0, 841), Y(0, 594), S(0.5, 8), A(0, 6.283);
    for (int i = 0; i < 100000; ++i) {
      CDPoint p(X(rng), Y(rng));
      CStroke* s = nullptr;
      // Cases 0 and 1 share a body, so a third of the strokes are polylines and each other kind is
      // a sixth.
      switch (i % 6) {
        case 0:
        case 1: s = new CLine(std::vector<CDPoint>{p, CDPoint(p.x + S(rng), p.y + S(rng)), CDPoint(p.x + S(rng), p.y - S(rng))}); break;
        case 2: s = new CArc(p, S(rng), CArc::ARC, A(rng), A(rng)); break;
        case 3: s = new CEllipse(p, A(rng), 0, 0, 6.283185307179586, S(rng), S(rng) / 2); break;
        case 4: s = new CSpline(std::vector<CDPoint>{p, CDPoint(p.x + S(rng), p.y + S(rng)), CDPoint(p.x + 2 * S(rng), p.y)}); break;
        default: s = new CText("寸法 12.5", p, 2.5, 2.5, 0, A(rng)); break;
      }
      // The vector owns the stroke from here; s stays usable below as a plain pointer to it.
      r.strokes.emplace_back(s);
      CDPoint lo, hi;
      s->GetMinMax(lo, hi);
      r.lo.push_back(lo);
      r.hi.push_back(hi);
    }
    return r;
  }();
  return d;
}

double BoxDistance(const CDPoint& lo, const CDPoint& hi, const CDPoint& p) {
  // Each axis gives 0 when p lies between the sides, otherwise the gap to the nearer side. For a
  // box from (0, 0) to (10, 5) and p at (13, 9) the gaps are 3 and 4, so the distance is 5.
  double dx = std::max({lo.x - p.x, 0.0, p.x - hi.x}), dy = std::max({lo.y - p.y, 0.0, p.y - hi.y});
  return std::hypot(dx, dy);
}

void BM_NearestStroke_PlainScan(benchmark::State& state) {
  const Drawing& d = MixedDrawing();
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> X(0, 841), Y(0, 594);
  for (auto _ : state) {
    CDPoint q(X(rng), Y(rng));
    // Larger than any distance on the sheet, so the first stroke that yields a distance becomes
    // the best.
    double best = 9e20;
    const CStroke* found = nullptr;
    for (const auto& s : d.strokes) {
      // A fresh copy for each stroke, so nothing the call does to p can alter q.
      CDPoint p = q;
      double dist;
      // dist has no starting value and is read only after the call has returned true.
      if (s->GetOnlineNear(p, nullptr, &dist) && dist < best) { best = dist; found = s.get(); }
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["strokes"] = double(d.strokes.size());
}

void BM_NearestStroke_BoxFilteredScan(benchmark::State& state) {
  const Drawing& d = MixedDrawing();
  // Same seed and ranges as the plain scan, so both answer the same sequence of points and their
  // times can be compared.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> X(0, 841), Y(0, 594);
  for (auto _ : state) {
    CDPoint q(X(rng), Y(rng));
    double best = 9e20;
    const CStroke* found = nullptr;
    for (size_t i = 0; i < d.strokes.size(); ++i) {
      // A stroke inside its box cannot be nearer than the box, so the costly call is skipped once
      // the box is no better than the best so far. Equality may be skipped too, because the test
      // below accepts only a smaller distance.
      if (BoxDistance(d.lo[i], d.hi[i], q) >= best) continue;
      CDPoint p = q;
      double dist;
      if (d.strokes[i]->GetOnlineNear(p, nullptr, &dist) && dist < best) { best = dist; found = d.strokes[i].get(); }
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["strokes"] = double(d.strokes.size());
}

void BM_CrossingsOfALine_BoxFilteredScan(benchmark::State& state) {
  const Drawing& d = MixedDrawing();
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> X(0, 841), Y(0, 594);
  size_t total = 0;
  for (auto _ : state) {
    CLine probe(CDPoint(X(rng), Y(rng)), CDPoint(X(rng), Y(rng)));
    CDPoint plo, phi;
    probe.GetMinMax(plo, phi);
    for (size_t i = 0; i < d.strokes.size(); ++i) {
      // Boxes apart on either axis cannot cross. The comparisons are strict, so boxes that just
      // touch are still examined.
      if (d.hi[i].x < plo.x || d.lo[i].x > phi.x || d.hi[i].y < plo.y || d.lo[i].y > phi.y) continue;
      // The pointer frees the returned array after each stroke; a null result adds nothing to the
      // total.
      std::unique_ptr<CDPArray> x(probe.MakeCrossPointArray(d.strokes[i].get()));
      if (x) total += size_t(x->GetSize());
    }
  }
  benchmark::DoNotOptimize(total);
  state.counters["crossings/query"] = double(total) / double(std::max<int64_t>(1, state.iterations()));
}

void BM_FlattenSplines(benchmark::State& state) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> X(0, 100);
  std::vector<CSpline> curves;
  // The curves, of six random points each, are made before the loop, so only flattening is timed.
  for (int i = 0; i < 10000; ++i) {
    std::vector<CDPoint> pts;
    for (int k = 0; k < 6; ++k) pts.emplace_back(X(rng), X(rng));
    curves.emplace_back(pts);
  }
  size_t n = 0;
  for (auto _ : state) {
    for (const auto& c : curves) {
      // A new vector per curve, so growing it is part of the time.
      std::vector<CDPoint> out;
      c.GetCurvePoints(out);
      n += out.size();
    }
  }
  benchmark::DoNotOptimize(n);
  // n sums over all rounds: 1 500 000 points in 3 rounds over 10 000 curves is 50 per curve. The
  // literal must follow the number of curves made above.
  state.counters["points/curve"] = double(n) / double(std::max<int64_t>(1, state.iterations())) / 10000.0;
}

}  // namespace

BENCHMARK(BM_NearestStroke_PlainScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearestStroke_BoxFilteredScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossingsOfALine_BoxFilteredScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlattenSplines)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
