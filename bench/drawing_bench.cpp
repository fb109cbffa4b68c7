// A drawing on its real file path: 70 % two-point lines, 10 % circles and
// arcs, 10 % texts and 10 % polylines over an A1 sheet, saved as a ".zrv"
// through the document's own save code, opened through its open code and
// painted through the view's own paint code into its off-screen picture.
// Each figure is printed at 10 000, 100 000 and 1 000 000 strokes so that the
// growth shows:
//   Save          document -> file
//   Open          file -> document with its spatial index
//   OpenAndPaint  file -> document -> first finished picture of a view
//   Repaint       a full repaint of that view at fit-to-sheet
//   VisibleList   the visible list of that view rebuilt
//   MemoryPerLine heap bytes per stroke of a drawing of two-point lines only,
//                 after opening it (strokes, points, lists and index)
//   RepaintZoomedIn a repaint of a view zoomed in on a 20 x 12 mm area (a few
//                 hundred strokes at 1 000 000): should not grow with the drawing
//   PaintStopped  a full repaint at fit-to-sheet that is asked to stop at
//                 once: how long the view stays deaf to the next mouse event
//   Copy, Paste   the clipboard with 100 000 selected strokes (the private
//                 format plus the SVG and PNG pictures; the paste with its
//                 line-type merge, new group and drawing)
#include <benchmark/benchmark.h>

#include <QApplication>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/prompter.h"
#include "view/vuxwinview.h"

namespace {

constexpr double kW = 841.0, kH = 594.0;
constexpr int kClientW = 1600, kClientH = 1000;

std::filesystem::path Folder() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("zorek5-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// The mixed drawing of n strokes (linesOnly: two-point lines only).
void Fill(CVuxWinDoc& doc, int n, bool linesOnly) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> ux(0.0, kW), uy(0.0, kH), ud(-4.0, 4.0), ur(0.3, 4.0), ua(0.0, 6.28),
      uh(1.5, 5.0);
  static const char* const words[] = {"No.12+5.0", "測点 14", "ＦＨ=12.350", "L=25.0m", "掘削線", "CL"};
  CMyObList list;
  for (int i = 0; i < n; ++i) {
    const double x = ux(rng), y = uy(rng);
    CStroke* s = nullptr;
    const int kind = linesOnly ? 0 : i % 10;
    if (kind < 7) {
      s = new CLine(CDPoint(x, y), CDPoint(x + ud(rng), y + ud(rng)));
    } else if (kind == 7) {
      if (i % 20 == 7) {
        s = new CArc(CDPoint(x, y), ur(rng));
      } else {
        const double a = ua(rng);
        s = new CArc(CDPoint(x, y), ur(rng), CArc::ARC, a, a + 1.5);
      }
    } else if (kind == 8) {
      const double h = uh(rng);
      s = new CText(CString(words[i % 6]), CDPoint(x, y), h, h, 0.0, (i % 40 == 8) ? 0.5 : 0.0, 0);
    } else {
      std::vector<CDPoint> pts{{x, y}};
      for (int k = 0; k < 4; ++k) pts.emplace_back(pts.back().x + ud(rng), pts.back().y + ud(rng));
      s = new CLine(pts);
    }
    s->SetProperty(PROP_LAYER, i % 8);
    s->SetProperty(PROP_LTYPE, i % 9);
    list.CStrokeList::AddTail(s);
  }
  doc.GetObjManage()->AddTailList(&list, 0);
  doc.GetObjManage()->ClearUndoList();
}

// The drawing file of n strokes, made once.
std::string DrawingFile(int n, bool linesOnly) {
  static std::map<std::pair<int, bool>, std::string> made;
  auto key = std::make_pair(n, linesOnly);
  if (auto it = made.find(key); it != made.end()) return it->second;
  const std::string path = (Folder() / ((linesOnly ? "lines-" : "mixed-") + std::to_string(n) + ".zrv")).string();
  CVuxWinDoc doc;
  Fill(doc, n, linesOnly);
  CString error;
  if (!doc.DoFileSave(CString(path), error)) std::fprintf(stderr, "save failed: %s\n", error.c_str());
  made[key] = path;
  return path;
}

// ZOREK5_PAINT_THREADS=n paints with n threads (1: the way of a single
// thread) instead of what the machine offers.
void SetThreads(CVuxWinView& view) {
  if (const char* n = std::getenv("ZOREK5_PAINT_THREADS")) view.SetPaintThreads(std::atoi(n));
}

size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_Save(benchmark::State& state) {
  const int n = int(state.range(0));
  CVuxWinDoc doc;
  Fill(doc, n, false);
  const std::string path = (Folder() / "save.zrv").string();
  for (auto _ : state) {
    CString error;
    if (!doc.DoFileSave(CString(path), error)) state.SkipWithError(error.c_str());
  }
  state.counters["MB"] = double(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_Save)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Open(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::string path = DrawingFile(n, false);
  for (auto _ : state) {
    auto doc = std::make_unique<CVuxWinDoc>();
    CString error;
    if (!doc->OnOpenDocument(CString(path), error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(doc->GetObjManage()->GetCount());
    state.PauseTiming();
    doc.reset();  // freeing the drawing is not part of opening it
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Open)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenAndPaint(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::string path = DrawingFile(n, false);
  for (auto _ : state) {
    auto doc = std::make_unique<CVuxWinDoc>();
    CString error;
    if (!doc->OnOpenDocument(CString(path), error)) state.SkipWithError(error.c_str());
    auto view = std::make_unique<CVuxWinView>(doc.get());
    SetThreads(*view);
    view->SetClientSize(kClientW, kClientH);
    view->OnInitialUpdate();
    view->OnDraw();
    benchmark::DoNotOptimize(view->ScreenImage().constBits());
    // ZOREK5_BENCH_PICTURE=folder keeps the first pictures, so that two
    // builds can be compared pixel by pixel.
    if (const char* keep = std::getenv("ZOREK5_BENCH_PICTURE"))
      view->ScreenImage().save(QString::fromStdString(std::string(keep) + "/first-paint-" + std::to_string(n) + ".png"));
    state.PauseTiming();
    view.reset();
    doc.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenAndPaint)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One opened drawing with its view, kept for the repaint figures.
struct Shown {
  std::unique_ptr<CVuxWinDoc> doc;
  std::unique_ptr<CVuxWinView> view;
};
std::map<int, Shown> g_shown;  // released before the application object goes

Shown& ShownDrawing(int n) {
  Shown& s = g_shown[n];
  if (!s.doc) {
      s.doc = std::make_unique<CVuxWinDoc>();
    CString error;
    s.doc->OnOpenDocument(CString(DrawingFile(n, false)), error);
    s.view = std::make_unique<CVuxWinView>(s.doc.get());
    SetThreads(*s.view);
    s.view->SetClientSize(kClientW, kClientH);
    s.view->OnInitialUpdate();
  }
  return s;
}

void BM_Repaint(benchmark::State& state) {
  Shown& s = ShownDrawing(int(state.range(0)));
  for (auto _ : state) {
    s.view->OnDraw();
    benchmark::DoNotOptimize(s.view->ScreenImage().constBits());
  }
  state.counters["drawn"] = s.doc->GetObjManage()->GetRgnList()->GetCount();
}
BENCHMARK(BM_Repaint)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VisibleList(benchmark::State& state) {
  Shown& s = ShownDrawing(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(s.view->UpdateWndRgn());
  state.counters["visible"] = s.doc->GetObjManage()->GetRgnList()->GetCount();
}
BENCHMARK(BM_VisibleList)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RepaintZoomedIn(benchmark::State& state) {
  Shown& s = ShownDrawing(int(state.range(0)));
  CViewInfo* vi = s.view->GetViewInfo();
  const CDPoint centre = vi->GetCenter();
  const double zoom = vi->GetZoomFactor();
  vi->SetCenter(CDPoint(420.0, 300.0));
  vi->SetZoomFactor(std::min(kClientW / 20.0, kClientH / 12.0));
  for (auto _ : state) {
    s.view->OnDraw();
    benchmark::DoNotOptimize(s.view->ScreenImage().constBits());
  }
  state.counters["drawn"] = s.doc->GetObjManage()->GetRgnList()->GetCount();
  vi->SetCenter(centre);
  vi->SetZoomFactor(zoom);
}
BENCHMARK(BM_RepaintZoomedIn)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PaintStopped(benchmark::State& state) {
  Shown& s = ShownDrawing(int(state.range(0)));
  s.view->stopRequested = [] { return true; };
  for (auto _ : state) s.view->OnDraw();
  s.view->stopRequested = nullptr;
  state.counters["stopped"] = s.view->LastPaintInterrupted() ? 1 : 0;
}
BENCHMARK(BM_PaintStopped)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

// A drawing of n strokes shown in a view, every stroke selected.
std::map<int, Shown> g_selected;  // released with g_shown
Shown& SelectedDrawing(int n) {
  Shown& s = g_selected[n];
  if (!s.doc) {
    s.doc = std::make_unique<CVuxWinDoc>();
    Fill(*s.doc, n, false);
    s.view = std::make_unique<CVuxWinView>(s.doc.get());
    s.view->SetClientSize(kClientW, kClientH);
    s.view->OnInitialUpdate();
    s.doc->GetObjManage()->SetSnapRect(nullptr, 1, CVect(-1e6, -1e6, 1e6, 1e6), 2, 0);
    s.doc->GetObjManage()->SetSnapLev(1);
  }
  return s;
}

void BM_Copy(benchmark::State& state) {
  Shown& s = SelectedDrawing(int(state.range(0)));
  for (auto _ : state)
    if (!s.view->OnEditCopy()) state.SkipWithError("nothing copied");
}
BENCHMARK(BM_Copy)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Paste(benchmark::State& state) {
  Shown& from = SelectedDrawing(int(state.range(0)));
  if (!from.view->OnEditCopy()) state.SkipWithError("nothing copied");
  ScriptedPrompter answers;
  ScopedPrompter scope(answers);
  for (auto _ : state) {
    state.PauseTiming();
    CVuxWinDoc doc;
    CVuxWinView view(&doc);
    view.SetClientSize(kClientW, kClientH);
    view.OnInitialUpdate();
    answers.AnswerMessageBox(IDYES);
    state.ResumeTiming();
    if (!view.OnPasteStrokes()) state.SkipWithError("nothing pasted");
    state.PauseTiming();
    state.counters["pasted"] = doc.GetObjManage()->GetCount();
    doc.SetModifiedFlag(false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Paste)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MemoryPerLine(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::string path = DrawingFile(n, true);
  double perLine = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const size_t before = HeapInUse();
    auto doc = std::make_unique<CVuxWinDoc>();
    CString error;
    if (!doc->OnOpenDocument(CString(path), error)) state.SkipWithError(error.c_str());
    perLine = double(HeapInUse() - before) / n;
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.counters["bytes_per_line"] = perLine;
}
BENCHMARK(BM_MemoryPerLine)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // The view is a widget: it needs the application object (off screen).
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_shown.clear();
  g_selected.clear();
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  return 0;
}
