// Slope hachures (command 63) between two polylines of 10 000 vertices each:
// the ticks are built against an index of the lower line, so each tick looks
// only at the lower line's segments near its probe.  Target: under 1 s.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "commands/annotate/com63.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"

namespace {

constexpr int kVertices = 10000;

CLine Wavy(double y0, double amplitude, double phase) {
  std::vector<CDPoint> pts;
  pts.reserve(kVertices);
  for (int i = 0; i < kVertices; ++i) {
    const double x = i * 0.5;  // 5 m of paper along x
    pts.emplace_back(x, y0 + amplitude * std::sin(x / 40.0 + phase));
  }
  return CLine(pts);
}

void BM_HachuresBetweenTwoLongLines(benchmark::State& state) {
  // About 6 mm apart: a tick every 4.5 mm or so, over 5 m of paper.
  const CLine upper = Wavy(0.0, 3.0, 0.0);
  const CLine lower = Wavy(-6.0, 3.0, 0.5);
  CCom63 command;
  size_t strokes = 0;
  for (auto _ : state) {
    command.SetLines(nullptr, nullptr);
    command.SetLines(&upper, &lower);
    command.MakeKebaShapes();
    strokes = size_t(command.Ticks()->GetCount());
    benchmark::DoNotOptimize(strokes);
  }
  state.counters["strokes"] = double(strokes);
}
BENCHMARK(BM_HachuresBetweenTwoLongLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
