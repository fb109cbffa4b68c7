// The anchor dialog on a slope face of 20 tiers by 50 columns (1 000
// anchors, two typed per tier and the rest interpolated), which the target
// puts under 0.1 s each:
//   SaveThenOpen       the anchor file written and read back by the dialog
//   EnterTypePage      the change to the type page with stale types: the
//                      types made, merged, named and sorted (the progress
//                      window's clock turns at once, so only the work counts)
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "slope/anchors/calcprogressdlg.h"
#include "slope/anchors/com120dlg.h"

namespace {

constexpr int kTiers = 20, kColumns = 50;

void FillFace(CAncArray& g) {
  g.m_dExtraLen = 1.5;
  g.m_dBodyLen = 4.5;
  g.m_dStep = 0.5;
  g.m_dLower = 4.0;
  g.m_dUpper = 30.0;
  g.SetGridSize(kTiers, kColumns);
  for (int t = 0; t < kTiers; ++t)
    for (int c : {0, kColumns - 1}) {
      const int i = t * kColumns + c;
      CAnchor* a = g.GetAnc(i);
      a->m_nKind = ANC_INPUT;
      a->m_dThickness = 0.3;
      a->m_dSoil[SOIL_CLAY_SAND] = 4.0 + 0.3 * t + (c ? 2.0 : 0.0);
      a->m_dSoil[SOIL_SOFT_ROCK] = 2.0 + 0.1 * t;
      g.UpdateDerived(i);
    }
  g.Interpolate();
  g.m_bInterpolated = 1;
}

struct Face {
  CAncArray grid;
  CAncTypeArray types;
  CAncSettei settei;
  Face() {
    FillFace(grid);
    types.MakeFromAnc(&grid);
  }
};

void SaveThenOpen(benchmark::State& state) {
  Face face;
  CCom120_Dlg dlg;
  dlg.SetAncData(&face.grid, &face.types, &face.settei, 0);
  const CString path(std::filesystem::temp_directory_path() / ("zorek5_anchor_bench_" + std::to_string(::getpid()) + ".zka"));
  for (auto _ : state) {
    if (!dlg.WriteAnc(path).Result() || !dlg.ReadAnc(path)) state.SkipWithError("file not written or read");
  }
  std::filesystem::remove(path.str());
  state.counters["anchors"] = dlg.GetWorkAnc()->GetSize();
}
BENCHMARK(SaveThenOpen)->Unit(benchmark::kMillisecond);

void EnterTypePage(benchmark::State& state) {
  Face face;
  CalcProgressShared progress;
  std::time_t now = 0;
  progress.clock = [&now] { return now++; };
  progress.pump = [] {};
  CCom120_Dlg dlg;
  dlg.SetProgressShared(&progress);
  dlg.SetAncData(&face.grid, &face.types, &face.settei, 0);
  dlg.Create();
  for (auto _ : state) {
    state.PauseTiming();
    dlg.UserShowPage(0);
    dlg.GetWorkType()->DeleteAll();  // stale: the page makes them again
    dlg.GetWorkType()->InitTotal();
    state.ResumeTiming();
    if (!dlg.UserShowPage(3)) state.SkipWithError("the type page refused");
  }
  state.counters["types"] = dlg.GetWorkType()->GetSize();
}
BENCHMARK(EnterTypePage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
