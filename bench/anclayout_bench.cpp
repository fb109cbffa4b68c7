// The layout page of the anchor dialog ("配置設定") on 20 tiers × 50 columns
// (1 000 anchors, a quarter input, a tenth edited, some left out): the page
// filled from the working grid and read back into it, as the dialog does
// each time the page is shown and left.  Target: under 0.1 s.
#include <benchmark/benchmark.h>

#include "slope/anchors/anchor.h"
#include "slope/anchors/com120dlg4.h"

namespace {

void BM_LayoutPageFilledAndReadBack(benchmark::State& state) {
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
BENCHMARK(BM_LayoutPageFilledAndReadBack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
