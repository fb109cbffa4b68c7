// Auto-save of five open drawings of 200 000 strokes each (two-point lines,
// circles and texts over an A1 sheet): the time the program stands still
// for one auto-save of all of them, which the target puts under 0.5 s.
//   AutoSaveFiveDrawings  every drawing written into its auto-save file
//   SnapshotFiveDrawings  only the archives built in memory (the part that
//                         needs the drawings as they are)
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/autosave.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/archive.h"

namespace {

void Fill(CVuxWinDoc& doc, int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> ux(0.0, 841.0), uy(0.0, 594.0), ud(-4.0, 4.0), ur(0.3, 4.0);
  CMyObList list;
  for (int i = 0; i < n; ++i) {
    const double x = ux(rng), y = uy(rng);
    CStroke* s = nullptr;
    if (i % 10 == 8) s = new CArc(CDPoint(x, y), ur(rng));
    else if (i % 10 == 9) s = new CText("L=25.0m", CDPoint(x, y), 3.0, 3.0, 0.5, 0.25, 14);
    else s = new CLine(CDPoint(x, y), CDPoint(x + ud(rng), y + ud(rng)));
    list.CStrokeList::AddTail(s);
  }
  doc.GetObjManage()->AddTailList(&list, 0);
  list.CStrokeList::RemoveAll();
}

void AutoSaveFiveDrawings(benchmark::State& state) {
  const int n = int(state.range(0));
  const auto dir = std::filesystem::temp_directory_path() / ("zorek5-bench-autosave-" + std::to_string(getpid()));
  std::vector<std::unique_ptr<CVuxWinDoc>> docs;
  for (int i = 0; i < 5; ++i) {
    docs.push_back(std::make_unique<CVuxWinDoc>());
    docs.back()->SetPathName(CString("/drawings/図面" + std::to_string(i) + ".zrv"));
    Fill(*docs.back(), n, 100u + unsigned(i));
  }
  CAutoSaver::Services s;
  s.documents = [&docs] {
    std::vector<CVuxWinDoc*> v;
    for (auto& d : docs) v.push_back(d.get());
    return v;
  };
  CAutoSaver saver(CString(dir.string()), s);
  for (auto _ : state) saver.SaveNow();
  state.counters["strokes"] = double(n) * 5;
  saver.DeleteAutoSavedFiles();
  std::filesystem::remove_all(dir);
}
void SnapshotFiveDrawings(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<std::unique_ptr<CVuxWinDoc>> docs;
  for (int i = 0; i < 5; ++i) {
    docs.push_back(std::make_unique<CVuxWinDoc>());
    Fill(*docs.back(), n, 100u + unsigned(i));
  }
  for (auto _ : state)
    for (auto& d : docs) {
      CArchive ar;
      d->WriteArchive(ar, CString(kHeader700));
      benchmark::DoNotOptimize(ar.GetBuffer().size());
    }
}
BENCHMARK(SnapshotFiveDrawings)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(AutoSaveFiveDrawings)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
