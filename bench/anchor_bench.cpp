// The anchor dialog on a slope face of 20 tiers by 50 columns (1 000
// anchors, two typed per tier and the rest interpolated), which the target
// puts under 0.1 s each:
//   SaveThenOpen       the anchor file written and read back by the dialog
//   EnterTypePage      the change to the type page with stale types: the
//                      types made, merged, named and sorted (the progress
//                      window's clock turns at once, so only the work counts)
//   LayoutPageFilledAndReadBack  the layout page filled and read back
// and the check sheet, whose target is a second for the workbook:
//   CheckSheet200      a check sheet of 200 anchors (200 pages, 200 charts)
//                      written to a file through libxlsxwriter
//   CheckSheetCount    the count of anchors that the 200-anchor limit checks,
//                      over every tier of the face (meant to answer at once)
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "slope/anchors/calcprogressdlg.h"
#include "slope/anchors/checksheetbook.h"
#include "slope/anchors/com120dlg.h"
#include "slope/anchors/com120dlg4.h"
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

// The layout page ("配置設定") on 20 tiers × 50 columns (a quarter input, a
// tenth edited, some left out), filled from the working grid and read back
// into it, as the dialog does each time the page is shown and left.  Target:
// under 0.1 s.
void LayoutPageFilledAndReadBack(benchmark::State& state) {
  CAncArray work;
  work.m_dExtraLen = 1.5;
  work.m_dBodyLen = 4.5;
  work.SetGridSize(20, 50);
  for (int i = 0; i < work.GetSize(); ++i) {
    CAnchor* a = work.GetAnc(i);
    a->m_nKind = i % 4 == 0 ? ANC_INPUT : i % 10 == 1 ? ANC_EDITED : i % 17 == 2 ? ANC_NONE : ANC_INTERPOLATED;
  }
  for (int c = 1; c <= 50; ++c) work.SetSurveyLine(c, CString("No." + std::to_string(c)));
  CCom120_Dlg_4 page;
  page.SetAncData(&work);
  page.Create();
  int placed = 0;
  for (auto _ : state) {
    page.UpdateAncData(0);
    page.UpdateAncData(1);
    placed = work.CountPlaced();
    benchmark::DoNotOptimize(placed);
  }
  state.counters["anchors"] = double(work.GetSize());
  state.counters["placed"] = double(placed);
}
BENCHMARK(LayoutPageFilledAndReadBack)->Unit(benchmark::kMillisecond);

}  // namespace

void CheckSheet200(benchmark::State& state) {
  Face face;
  const std::vector<const CAnchor*> anchors = CheckSheetAnchors(face.grid, 1, 4);  // 4 tiers of 50
  const CString path(std::filesystem::temp_directory_path() /
                     ("zorek5_checksheet_bench_" + std::to_string(::getpid()) + ".xlsx"));
  for (auto _ : state) {
    if (WriteCheckSheetBook(path, face.grid, anchors, 1) != CheckSheetWrite::Written)
      state.SkipWithError("workbook not written");
  }
  state.counters["anchors"] = double(anchors.size());
  state.counters["bytes"] = double(std::filesystem::file_size(path.str()));
  std::filesystem::remove(path.str());
}
BENCHMARK(CheckSheet200)->Unit(benchmark::kMillisecond);

void CheckSheetCount(benchmark::State& state) {
  Face face;
  int n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(n = face.grid.CountPlacedInTiers(1, kTiers));
  state.counters["anchors"] = n;
}
BENCHMARK(CheckSheetCount)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
