// The anchor dialog on a slope face of 20 tiers by 50 columns (1 000
// anchors, two typed per tier and the rest interpolated), which the target
// puts under 0.1 s each:
//   SaveThenOpen       the anchor file written and read back by the dialog
//   EnterTypePage      the change to the type page with stale types: the
//                      types made, merged, named and sorted (the progress
//                      window's clock turns at once, so only the work counts)
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "slope/anchors/calcprogressdlg.h"
#include "slope/anchors/com120dlg.h"
#include "tests/slope/anchors/anchor_fixtures.h"

namespace {

constexpr int kTiers = 20, kColumns = 50;

struct Face {
  CAncArray grid;
  CAncTypeArray types;
  CAncSettei settei;
  Face() {
    const CAncArray face = anctest::Face(kTiers, kColumns);
    grid.Copy(&face);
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
  CalcProgressShared progress = CalcProgressShared::Instant();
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
