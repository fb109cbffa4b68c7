// Slope-area output: a site of 200 blocks of 200 figures laid out, drawn and
// tabulated; the 200 blocks joined into one table of 40 000 rows (2 000
// pages); a preview of 200 figures painted.  Targets: under 1 s, under 1 s,
// under 20 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/win/app_init.h"
#include "interfaces/win/dc.h"
#include "slope/area/com100.h"
#include "slope/area/triblock.h"

namespace {

constexpr int kBlocks = 200;
constexpr int kFigures = 200;

// A strip of equilateral triangles, each on the far side of the one before.
CTriangleBlock* MakeBlock(int i) {
  auto* b = new CTriangleBlock(CString::Formatted("B%d", i + 1));
  for (int k = 0; k < kFigures; ++k) {
    auto* t = new CTriangle(4.0, 4.0, 4.0);
    t->LR = k % 2;
    t->UDN = 2;
    t->KakkoA = t->KakkoB = t->KakkoC = k % 3 == 0 ? 4.5 : -1.0;
    b->AddTriangle(t);
  }
  return b;
}

std::unique_ptr<CBlockArray> MakeSite() {
  auto site = std::make_unique<CBlockArray>();
  site->ApplyDefaultSettings(CCom100::Settings());
  for (int i = 0; i < kBlocks; ++i) site->AddBlock(MakeBlock(i));
  site->RenumberBlocks();
  return site;
}

void Free(CMyObList* list) {
  if (!list) return;
  list->DeleteAll();
  delete list;
}

void BM_EveryBlockLaidOutDrawnAndTabulated(benchmark::State& state) {
  std::unique_ptr<CBlockArray> site = MakeSite();
  size_t strokes = 0;
  for (auto _ : state) {
    for (int i = 0; i < site->GetSize(); ++i) {
      site->m_CurBlock = i;
      if (site->GetBlock(i)->LayOutFromSides() != -1) state.SkipWithError("layout stopped");
      CMyObList* drawing = site->MakeDevelopmentDrawing();
      CMyObList* table = site->MakeAreaTables();
      strokes = size_t(drawing->GetCount() + table->GetCount());
      Free(drawing);
      Free(table);
    }
  }
  state.counters["strokes_per_block"] = double(strokes);
}
BENCHMARK(BM_EveryBlockLaidOutDrawnAndTabulated)->Unit(benchmark::kMillisecond);

void BM_OneJoinedTableOf40000Rows(benchmark::State& state) {
  std::unique_ptr<CBlockArray> site = MakeSite();
  for (int i = 0; i < site->GetSize(); ++i) site->GetBlock(i)->m_Group = 0;
  site->m_CurBlock = 0;
  site->m_MaxRow = 20;
  int strokes = 0;
  for (auto _ : state) {
    CMyObList* table = site->MakeAreaTables();
    strokes = table->GetCount();
    Free(table);
  }
  state.counters["strokes"] = strokes;
}
BENCHMARK(BM_OneJoinedTableOf40000Rows)->Unit(benchmark::kMillisecond);

void BM_PreviewOf200Figures(benchmark::State& state) {
  std::unique_ptr<CTriangleBlock> block(MakeBlock(0));
  block->LayOutFromSides();
  block->m_Angle = 0.3;
  block->m_CurTriangle = 100;
  CDC dc;
  dc.CreateImage(400, 300);
  for (auto _ : state) block->DrawPreview(dc, CRect(0, 0, 400, 300), -1);
}
BENCHMARK(BM_PreviewOf200Figures)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  EnsureGuiApplication();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
