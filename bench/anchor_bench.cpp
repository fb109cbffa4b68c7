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
// and the standards-list and type pages on the same face (targets in each
// benchmark's comment).
// and the check sheet, whose target is a second for the workbook:
//   CheckSheet200      a check sheet of 200 anchors (200 pages, 200 charts)
//                      written to a file through libxlsxwriter
//   CheckSheetCount    the count of anchors that the 200-anchor limit checks,
//                      over every tier of the face (meant to answer at once)
// and the standards-list and type pages on the same face, and the type table of
// 1 000 types (50 pages) built, following the cursor and placed by command
// 120 (targets in each benchmark's comment).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "slope/anchors/anchyou.h"
#include "slope/anchors/calcprogressdlg.h"
#include "slope/anchors/checksheetbook.h"
#include "slope/anchors/com120.h"
#include "slope/anchors/com120dlg.h"
#include "slope/anchors/com120dlg2.h"
#include "slope/anchors/com120dlg3.h"
#include "slope/anchors/com120dlg4.h"
#include "slope/anchors/com120dlg5.h"
#include "slope/anchors/com120input.h"
#include "slope/anchors/talven.h"
#include "slope/anchors/talvenxml.h"
#include "interfaces/vuxsub2/base/talvenlink.h"
#include "interfaces/win/app_init.h"
#include "interfaces/win/process.h"
#include "interfaces/win/prompter.h"
#include "slope/library/vuxsub5.h"
#include "slope/state/runstate.h"
#include "tests/slope/anchors/anchor_fixtures.h"
#include "tests/support/fake_view.h"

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

// The standards list filled from the grid (as each time the page is shown).
// Target: under 0.2 s.
void StandardsListFilled(benchmark::State& state) {
  CAncArray work = InterpolableFace();
  CCom120_Dlg_2 page;
  page.SetAncData(&work, nullptr, nullptr);
  page.Create();
  for (auto _ : state) page.UpdateAncData(0);
  state.counters["rows"] = page.List().GetMaxRows();
}
BENCHMARK(StandardsListFilled)->Unit(benchmark::kMillisecond);

// "補間計算": the list read, the checks, the interpolation and the list
// filled again.  Target: under 0.3 s.
void StandardsListInterpolated(benchmark::State& state) {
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
BENCHMARK(StandardsListInterpolated)->Unit(benchmark::kMillisecond);

// One soil length typed: the row read, the anchor worked out again and the
// row shown again.  Target: under 20 ms.
void StandardsListSoilTyped(benchmark::State& state) {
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
BENCHMARK(StandardsListSoilTyped)->Unit(benchmark::kMicrosecond);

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
namespace {

// ---------------------------------------------------------------- tables

// One type per anchor of the face ("統合解除" on 1 000 anchors).
CAncTypeArray ThousandTypes() {
  CAncArray work = InterpolableFace();
  work.Interpolate();
  CAncTypeArray types;
  types.MakeFromAnc(&work);
  return types;
}

// The type table of 1 000 types built.  Target: under 50 ms.
void TypeTable1000Built(benchmark::State& state) {
  const CAncTypeArray types = ThousandTypes();
  const CAncSettei settei;
  int strokes = 0;
  for (auto _ : state) {
    CMyObList* list = MakeAncTypeHyouList(types, settei);
    strokes = list->GetCount();
    list->DeleteAll();
    delete list;
  }
  state.counters["types"] = types.GetSize();
  state.counters["strokes"] = strokes;
}
BENCHMARK(TypeTable1000Built)->Unit(benchmark::kMillisecond);

// Command 120 with the type table of 1 000 types at the cursor.
void StartTypeTable(testsupport::CommandBench& bench, ScriptedPrompter& prompts) {
  prompts.ExpectDialog(DialogScript("CCom120_Dlg").ExpectPage(3).Press(IDOK));
  bench.Choose(120);
  bench.Pump();
}

void InstallThousandTypes() {
  InstallSlopeRunState();
  SlopeAnchorsRun& run = CCom120::Run();
  CAncArray work = InterpolableFace();
  work.Interpolate();
  run.m_anchor.Copy(&work);
  run.m_ancType.MakeFromAnc(&run.m_anchor);
  run.dlgNo = 3;
}

// The table following the cursor: "frames/s" is the moves a second (each
// erases the table and draws it anew in XOR).  Target: 20 or more.
void TypeTableFollowsTheCursor(benchmark::State& state) {
  EnsureGuiApplication();
  AttachVuxsub5();
  InstallThousandTypes();
  ScriptedPrompter prompts;
  ScopedPrompter scope(prompts);
  testsupport::CommandBench bench;
  StartTypeTable(bench, prompts);
  int k = 0;
  for (auto _ : state) {
    ++k;
    bench.view.Move(20.0 + (k % 7), 400.0 + (k % 5));
  }
  state.counters["types"] = CCom120::Run().m_ancType.GetSize();
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  bench.view.Escape();
  bench.Pump();
}
BENCHMARK(TypeTableFollowsTheCursor)->Unit(benchmark::kMillisecond);

// The click that places it: one group, one undo step.  Target: under 0.2 s.
void TypeTablePlaced(benchmark::State& state) {
  EnsureGuiApplication();
  AttachVuxsub5();
  InstallThousandTypes();
  ScriptedPrompter prompts;
  ScopedPrompter scope(prompts);
  testsupport::CommandBench bench;
  int added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    StartTypeTable(bench, prompts);
    prompts.ExpectDialog(DialogScript("CCom120_Dlg").Close());
    bench.view.Move(20, 400);
    const int before = bench.view.StrokeCount();
    const int steps = bench.view.Store().GetSubOpCount();
    state.ResumeTiming();
    bench.view.Click(20, 400);
    state.PauseTiming();
    added = bench.view.StrokeCount() - before;
    if (bench.view.Store().GetSubOpCount() != steps + 1) state.SkipWithError("not one undo step");
    bench.Pump();
    bench.view.Store().OnUndo();
    state.ResumeTiming();
  }
  state.counters["strokes"] = added;
}
BENCHMARK(TypeTablePlaced)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
