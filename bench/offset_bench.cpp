// Parallels: one offset of a 10 000-vertex polyline (target: under 20 ms),
// and the copies command 5 builds for a count of 1000 on a 1000-vertex
// polyline (target: under 1 s).  Prints the time per run and the points made.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "commands/curve/com05.h"
#include "commands/vuxsub4.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"

namespace {

// A polyline of n vertices like a long contour line: 2 mm steps along x,
// waving 30 mm up and down, with noise up to `noise` mm.
CLine Contour(int n, double noise = 0.2) {
  std::mt19937 rng(20261217);
  std::uniform_real_distribution<double> jitter(-noise, noise);
  std::vector<CDPoint> pts;
  pts.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const double x = 2.0 * i;
    pts.emplace_back(x, 30.0 * std::sin(x / 150.0) + (noise > 0 ? jitter(rng) : 0.0));
  }
  return CLine(pts);
}

void BM_OffsetPolyline10000(benchmark::State& state) {
  const CLine base = Contour(10000);
  size_t points = 0;
  for (auto _ : state) {
    CLine copy(base);
    benchmark::DoNotOptimize(copy.MakePara(&base, nullptr, nullptr, 2.0));
    points = size_t(copy.GetSize());
  }
  state.counters["points"] = double(points);
}
BENCHMARK(BM_OffsetPolyline10000)->Unit(benchmark::kMillisecond);

// Command 5's copies, built as the command builds them for one cursor
// position: count 1000 at a pitch of 0.5 paper mm.
class BenchCom05 : public CCom05 {
 public:
  void SetPitch(double pitch) { m_dPitch = pitch; }
};

// noise 0: a smooth line, every copy is the mitred parallel; 0.2 mm: a
// digitised one, whose far copies cross themselves and go through GEOS.
void BM_Com05Count1000On1000Vertices(benchmark::State& state) {
  AttachVuxsub4();
  CLine base = Contour(1000, state.range(0) / 10.0);
  CCom05::m_haichi = 0;
  CCom05::m_hon = 1000;
  BenchCom05 command;
  command.SetPitch(0.5);
  const CDPoint cursor(base.GetPt(500)->x + 3, base.GetPt(500)->y + 3);
  size_t copies = 0;
  for (auto _ : state) {
    command.MakeParaList(&base, cursor);
    copies = size_t(command.GetParaList()->GetCount());
  }
  state.counters["copies"] = double(copies);
  state.counters["noise_mm"] = state.range(0) / 10.0;
}
BENCHMARK(BM_Com05Count1000On1000Vertices)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
