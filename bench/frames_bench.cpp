// Slope frames from centre lines (command 101) on the centre lines of a
// 300 m x 80 m slope at 1:200 with 1.5 m pitches (255 lines, about 11 000
// crossings), every part of the frame on: the whole construction after the
// dialog, and the union of the beams alone.  Targets at full size: under
// 2 s and under 0.5 s.  Run at 10 %, 50 % and 100 % of the slope's length,
// so that growth faster than the size shows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "slope/frames/com101.h"

namespace {

constexpr double kScale = 200.0;
constexpr double kPitch = 1500.0 / kScale;  // paper mm
constexpr double kHeight = 80000.0 / kScale;

// The centre lines of a slope `percent` % of 300 m long, each half a metre
// past the outermost lines.
CMyObList* CentreLines(int percent) {
  const double length = 300000.0 / kScale * percent / 100.0;
  const double over = 500.0 / kScale;
  auto* list = new CMyObList;
  const int across = int(std::floor(kHeight / kPitch)) + 1;
  const int up = int(std::floor(length / kPitch)) + 1;
  const double right = (up - 1) * kPitch, top = (across - 1) * kPitch;
  for (int i = 0; i < across; ++i)
    list->AddTail(new CLine(CDPoint(-over, i * kPitch), CDPoint(right + over, i * kPitch)));
  for (int j = 0; j < up; ++j) list->AddTail(new CLine(CDPoint(j * kPitch, -over), CDPoint(j * kPitch, top + over)));
  return list;
}

class Builder : public CCom101 {
 public:
  CMyObList* Build(CMyObList* lines) {
    m_pCenterLines = lines;
    return BuildFrames(kScale, 0);
  }
};

void BM_Command101(benchmark::State& state) {
  CCom101Settings& s = CCom101::Settings();
  s.anchorOn = s.haunchOn = s.skelMarkOn = s.mizukiriOn = s.subAnchorOn = 1;
  size_t strokes = 0, lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CMyObList* centre = CentreLines(int(state.range(0)));
    lines = size_t(centre->GetCount());
    Builder command;
    state.ResumeTiming();
    std::unique_ptr<CMyObList> frames(command.Build(centre));
    state.PauseTiming();
    strokes = frames ? size_t(frames->GetCount()) : 0;
    if (frames) frames->DeleteAll();
    state.ResumeTiming();
  }
  state.counters["lines"] = double(lines);
  state.counters["strokes"] = double(strokes);
}
BENCHMARK(BM_Command101)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_BeamUnion(benchmark::State& state) {
  std::unique_ptr<CMyObList> centre(CentreLines(int(state.range(0))));
  Builder command;
  std::unique_ptr<CMyObList> beams(command.MakePolyList(centre.get(), 300.0 / kScale));
  size_t outlines = 0;
  for (auto _ : state) {
    std::unique_ptr<CMyObList> frame(beams->MakeBoolList(1));
    outlines = size_t(frame->GetCount());
    frame->DeleteAll();
  }
  state.counters["outlines"] = double(outlines);
  beams->DeleteAll();
  centre->DeleteAll();
}
BENCHMARK(BM_BeamUnion)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
