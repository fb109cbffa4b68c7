// The anchor dialog on a slope face of 20 tiers by 50 columns (1 000
// anchors, two typed per tier and the rest interpolated), which the target
// puts under 0.1 s each:
//   SaveThenOpen       the anchor file written and read back by the dialog
//   EnterTypePage      the change to the type page with stale types: the
//                      types made, merged, named and sorted (the progress
//                      window's clock turns at once, so only the work counts)
//   LayoutPageFilledAndReadBack  the layout page filled and read back
//   TalvenFile100      the transfer file for TALVEN with 100 types written and
//                      validated against its schema (target under 50 ms)
//   TalvenConnectTurns the material button connecting to nobody for 0.5 s:
//                      "maxGapMs" is the longest time between two turns of
//                      the dialog's event loop (target at most 50 ms)
// and the spec-list and type pages on the same face (targets in each
// benchmark's comment).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "slope/anchors/calcprogressdlg.h"
#include "slope/anchors/com120dlg.h"
#include "slope/anchors/com120dlg2.h"
#include "slope/anchors/com120dlg3.h"
#include "slope/anchors/com120dlg4.h"
#include "slope/anchors/com120dlg5.h"
#include "slope/anchors/com120input.h"
#include "slope/anchors/talven.h"
#include "slope/anchors/talvenxml.h"
#include "interfaces/vuxsub2/base/talvenlink.h"
#include "interfaces/win/process.h"
#include "interfaces/win/prompter.h"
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

// A face whose input free lengths keep the step (0.5) and the limits (4, 30),
// so that "補間計算" runs to its end.
CAncArray InterpolableFace() {
  CAncArray g = anctest::Grid(kTiers, kColumns);
  for (int t = 0; t < kTiers; ++t) {
    anctest::SetInput(g, t * kColumns, 0.5, 6.0 + t, 2.0);
    anctest::SetInput(g, t * kColumns + kColumns - 1, 0.5, 9.0 + t, 3.0);
  }
  return g;
}

// The spec list filled from the grid (as each time the page is shown).
// Target: under 0.2 s.
void SpecListFilled(benchmark::State& state) {
  CAncArray work = InterpolableFace();
  CCom120_Dlg_2 page;
  page.SetAncData(&work, nullptr, nullptr);
  page.Create();
  for (auto _ : state) page.UpdateAncData(0);
  state.counters["rows"] = page.List().GetMaxRows();
}
BENCHMARK(SpecListFilled)->Unit(benchmark::kMillisecond);

// "補間計算": the list read, the checks, the interpolation and the list
// filled again.  Target: under 0.3 s.
void SpecListInterpolated(benchmark::State& state) {
  CAncArray work = InterpolableFace();
  CCom120_Dlg_2 page;
  page.SetAncData(&work, nullptr, nullptr);
  page.Create();
  for (auto _ : state) {
    work.m_bInterpolated = 0;
    if (!page.UserPress(CCom120_Dlg_2::IDC_INTERPOLATE) || work.m_bInterpolated != 1)
      state.SkipWithError("not interpolated");
  }
}
BENCHMARK(SpecListInterpolated)->Unit(benchmark::kMillisecond);

// One soil length typed: the row read, the anchor worked out again and the
// row shown again.  Target: under 20 ms.
void SpecListSoilTyped(benchmark::State& state) {
  CAncArray work = InterpolableFace();
  CCom120_Dlg_2 page;
  page.SetAncData(&work, nullptr, nullptr);
  page.Create();
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    page.List().UserEditCell(CCom120_Dlg_2::COL_SOIL1, 1, odd ? "7.0" : "6.0");
  }
}
BENCHMARK(SpecListSoilTyped)->Unit(benchmark::kMicrosecond);

// The interpolation detail table opened on the interpolated face.  Target:
// under 0.2 s.
void DetailTableOpened(benchmark::State& state) {
  CAncArray work = InterpolableFace();
  work.Interpolate();
  for (auto _ : state) {
    CCom120_HokanDlg dlg;
    dlg.SetAncData(&work, 0, 1);
    dlg.Create();
    benchmark::DoNotOptimize(dlg.Table().GetMaxRows());
  }
}
BENCHMARK(DetailTableOpened)->Unit(benchmark::kMillisecond);

// "統合解除" then "一括統合" over 1 000 types, each shown on the type page.
// Target: under 0.1 s.
void UnmergeThenMergeAll(benchmark::State& state) {
  CAncArray work = InterpolableFace();
  work.Interpolate();
  CAncTypeArray types;
  CCom120_Dlg_3 page;
  page.SetAncData(&work, &types, nullptr);
  page.Create();
  for (auto _ : state) {
    types.MakeFromAnc(&work);
    page.UpdateAncData(0);
    types.MergeSame(0, 0);
    page.UpdateAncData(0);
  }
  state.counters["types"] = types.GetSize();
}
BENCHMARK(UnmergeThenMergeAll)->Unit(benchmark::kMillisecond);

void TalvenFile100(benchmark::State& state) {
  Face face;
  CAncTypeArray types;
  for (int i = 0; i < 100; ++i) {
    auto* t = new CAncType;
    t->m_strName = CString::Formatted("%d.5m タイプ－%d", 10 + i / 3, i % 3 + 1);
    t->m_nCount = 3;
    t->m_dThickness = 0.3;
    t->m_dSoil[SOIL_CLAY_SAND] = 5.5;
    types.Add(t);
  }
  CPrivateFolder dir("zorek5-talven-bench");
  const CString path = talven::InFolder(dir.Path(), "tmpZK5.xml");
  const CString xsd = ZOREK5_BIN_DIR "/data/talven.xsd";
  for (auto _ : state) {
    CString error;
    if (!talven::WriteXmlFile(path, talven::TransferXml(face.grid, types), &error) ||
        !talven::ValidateXmlFile(path, xsd))
      state.SkipWithError("not written or not valid");
  }
}
BENCHMARK(TalvenFile100)->Unit(benchmark::kMillisecond);

void TalvenConnectTurns(benchmark::State& state) {
  CPrivateFolder sockets("zorek5-talven-bench");
  CPrivateFolder program("zorek5-talven-bench");
  const CString exe = talven::InFolder(program.Path(), "TALVEN.exe");
  std::filesystem::create_symlink("/bin/true", exe.str());
  const CString before = GetRegistratedTalvenPath();
  RegisterTalvenPath(exe);
  const talven::LinkEnv saved = talven::Env();
  talven::Env().socketFolder = sockets.Path();
  talven::Env().connectLimitMs = 500;
  using Clock = std::chrono::steady_clock;
  double maxGap = 0;
  Clock::time_point last;
  talven::Env().pump = [&] {
    const Clock::time_point now = Clock::now();
    if (last != Clock::time_point()) maxGap = std::max(maxGap, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  };
  ScriptedPrompter prompts;  // answers the time-out message
  ScopedPrompter scope(prompts);
  for (auto _ : state) {
    CCom120_Dlg_5 page;
    last = Clock::time_point();
    prompts.AnswerMessageBox(IDOK, "Timed Out Error.");
    page.OnBnClickedButtonFetchMaterial();
  }
  state.counters["maxGapMs"] = maxGap;
  talven::Env() = saved;
  RegisterTalvenPath(before);
}
BENCHMARK(TalvenConnectTurns)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
