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
//   RepaintWheelNotch a repaint one wheel notch in from fit-to-sheet (texts
//                 drawn as glyphs, arcs of more pieces)
//   PaintStopped  a full repaint at fit-to-sheet that is asked to stop at
//                 once: how long the view stays deaf to the next mouse event
//   Copy, Paste   the clipboard with 100 000 selected strokes (the private
//                 format plus the SVG and PNG pictures; the paste with its
//                 line-type merge, new group and drawing)
// The figures above run in a process that has just made the same drawing
// (a warm heap).  As a user meets them, in a fresh process (this program
// started again as a child, the figure taken first thing in it), beside
// the ratio to the yardstick of bench/support/dxf_yardstick.h (ten times
// dxflib's parse of 100 000 entities of the same mix, measured in the same
// run); each is the median of three children:
//   FreshOpen       file -> document with its index
//   FreshSave       document -> file (the drawing opened first, untimed)
//   FreshOpenAndPaint file -> the first finished picture of a view
//                 (open_part_s: the open's share of it)
//   FreshSelectAll, FreshMoveAll, FreshUndo  every stroke selected, all
//                 moved (the move command's hand-over: erased, copies at
//                 the target into the store, one undo step), that undone
//   Window        the program itself under Xvfb (xdotool drives it): from
//                 its start with the drawing named on the command line to
//                 the first finished picture in its window, then one wheel
//                 notch in and a middle-button pan, each until the picture
//                 is settled again (the view logs the pictures it shows
//                 through ZOREK5_PAINT_LOG); beside them a full repaint at
//                 fit (表示 > 再表示), and everything selected by a window
//                 (矩形選択), moved (移動, Alt+M: the band following the
//                 pointer to the target, then the click) and the move
//                 undone (Ctrl+Z)
#include <benchmark/benchmark.h>

#include <QApplication>

#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/dxf_yardstick.h"
#include "bench/support/move_selection.h"

#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/prompter.h"
#include "view/viewrules.h"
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

// The visible list one wheel notch in from fit-to-sheet (most of the
// drawing meets the view, not all of it).
void BM_VisibleListWheelNotch(benchmark::State& state) {
  Shown& s = ShownDrawing(int(state.range(0)));
  CViewInfo* vi = s.view->GetViewInfo();
  const CDPoint centre = vi->GetCenter();
  const double zoom = vi->GetZoomFactor();
  vi->Zoom(viewrules::WheelZoomFactor(120), CPoint(kClientW / 2 + 4, kClientH / 2 + 4));
  for (auto _ : state) benchmark::DoNotOptimize(s.view->UpdateWndRgn());
  state.counters["visible"] = s.doc->GetObjManage()->GetRgnList()->GetCount();
  vi->SetCenter(centre);
  vi->SetZoomFactor(zoom);
}
BENCHMARK(BM_VisibleListWheelNotch)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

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

// A repaint one wheel notch in from fit-to-sheet, about the middle of the
// view (texts large enough to be drawn as glyphs, arcs of more pieces).
void BM_RepaintWheelNotch(benchmark::State& state) {
  Shown& s = ShownDrawing(int(state.range(0)));
  CViewInfo* vi = s.view->GetViewInfo();
  const CDPoint centre = vi->GetCenter();
  const double zoom = vi->GetZoomFactor();
  vi->Zoom(viewrules::WheelZoomFactor(120), CPoint(kClientW / 2 + 4, kClientH / 2 + 4));
  for (auto _ : state) {
    s.view->OnDraw();
    benchmark::DoNotOptimize(s.view->ScreenImage().constBits());
  }
  state.counters["drawn"] = s.doc->GetObjManage()->GetRgnList()->GetCount();
  if (const char* keep = std::getenv("ZOREK5_BENCH_PICTURE"))
    s.view->ScreenImage().save(
        QString::fromStdString(std::string(keep) + "/wheel-notch-" + std::to_string(state.range(0)) + ".png"));
  vi->SetCenter(centre);
  vi->SetZoomFactor(zoom);
}
BENCHMARK(BM_RepaintWheelNotch)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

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

// ---- fresh processes ----

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Processor seconds of this process (all its threads): on a loaded machine
// a steadier figure than the time on the clock.
double ProcessCpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs argv (argv[0] looked up on PATH) with the extra environment; its
// standard output is returned when out is given.  -1 when it could not run.
int Run(const std::vector<std::string>& args, const std::vector<std::string>& env, std::string* out = nullptr,
        pid_t* started = nullptr) {
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const std::string key = entry.substr(0, entry.find('=') + 1);
    if (std::none_of(env.begin(), env.end(), [&](const std::string& x) { return x.rfind(key, 0) == 0; }))
      envStore.push_back(entry);
  }
  for (const auto& e : env) envStore.push_back(e);
  std::vector<char*> av, ev;
  for (const auto& a : args) av.push_back(const_cast<char*>(a.c_str()));
  av.push_back(nullptr);
  for (const auto& e : envStore) ev.push_back(const_cast<char*>(e.c_str()));
  ev.push_back(nullptr);
  int pipeFd[2] = {-1, -1};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (out) {
    if (pipe(pipeFd) != 0) return -1;
    posix_spawn_file_actions_adddup2(&fa, pipeFd[1], 1);
    posix_spawn_file_actions_addclose(&fa, pipeFd[0]);
  }
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, av[0], &fa, nullptr, av.data(), ev.data());
  posix_spawn_file_actions_destroy(&fa);
  if (out) close(pipeFd[1]);
  if (rc != 0) {
    if (out) close(pipeFd[0]);
    return -1;
  }
  if (started) {  // left running: the caller ends it
    *started = pid;
    return 0;
  }
  if (out) {
    char buf[4096];
    ssize_t k;
    while ((k = read(pipeFd[0], buf, sizeof buf)) > 0) out->append(buf, size_t(k));
    close(pipeFd[0]);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Figures of one child: "name seconds" lines.
std::map<std::string, double> Child(const std::string& mode, const std::string& path) {
  std::string out;
  std::map<std::string, double> got;
  if (Run({"/proc/self/exe", "--zorek5-child", mode, path}, {}, &out) != 0) return got;
  std::istringstream in(out);
  std::string name;
  double v = 0;
  while (in >> name >> v) got[name] = v;
  return got;
}

// Each repetition is one child; the figure is the child's own.
void Fresh(benchmark::State& state, const char* mode, const char* figure) {
  const std::string path = DrawingFile(int(state.range(0)), false);
  const double yard = DxfYardstickSeconds();
  for (auto _ : state) {
    const auto got = Child(mode, path);
    const auto it = got.find(figure);
    if (it == got.end()) {
      state.SkipWithError("the child process failed");
      break;
    }
    state.SetIterationTime(it->second);
    state.counters["ratio_to_10x_dxflib"] = yard > 0 ? it->second / yard : 0.0;
    const auto part = got.find(std::string(figure) + "_open_part");
    if (part != got.end()) state.counters["open_part_s"] = part->second;
    const auto cpu = got.find(std::string(figure) + "_cpu");
    if (cpu != got.end()) {
      state.counters["cpu_s"] = cpu->second;
      const double yardCpu = DxfYardstickCpuSeconds();
      state.counters["cpu_ratio_to_10x_dxflib"] = yardCpu > 0 ? cpu->second / yardCpu : 0.0;
    }
  }
}

#define FRESH(name, mode, figure)                                                    \
  void BM_##name(benchmark::State& state) { Fresh(state, mode, figure); }             \
  BENCHMARK(BM_##name)->Arg(1000000)->UseManualTime()->Iterations(1)->Repetitions(3) \
      ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)
FRESH(FreshOpen, "open", "open");
FRESH(FreshSave, "save", "save");
FRESH(FreshOpenAndPaint, "paint", "paint");
FRESH(FreshSelectAll, "edit", "select_all");
FRESH(FreshMoveAll, "edit", "move_all");
FRESH(FreshUndo, "edit", "undo");

// The child's side: the figure first thing in the process.
int ChildMain(const std::string& mode, const std::string& path) {
  // "make:<n>": the mixed drawing of n strokes written to path (to try the
  // program by hand on the drawing the benchmarks use).
  if (mode.rfind("make:", 0) == 0) {
    std::error_code ec;
    std::filesystem::copy_file(DrawingFile(std::atoi(mode.c_str() + 5), false), path,
                               std::filesystem::copy_options::overwrite_existing, ec);
    std::filesystem::remove_all(Folder());
    return ec ? 2 : 0;
  }
  auto doc = std::make_unique<CVuxWinDoc>();
  CString error;
  auto t0 = Clock::now();
  double c0 = ProcessCpu();
  // "name seconds" and "name_cpu seconds" from t0 and c0 on.
  auto put = [&](const char* name) {
    std::printf("%s %.6f\n%s_cpu %.6f\n", name, Since(t0), name, ProcessCpu() - c0);
    t0 = Clock::now();
    c0 = ProcessCpu();
  };
  if (!doc->OnOpenDocument(CString(path), error)) return 2;
  if (mode == "open") {
    put("open");
  } else if (mode == "save") {
    const std::string to = path + ".saved-" + std::to_string(getpid()) + ".zrv";
    t0 = Clock::now();
    c0 = ProcessCpu();
    const bool ok = doc->DoFileSave(CString(to), error);
    if (!ok) return 2;
    put("save");
    std::error_code ec;
    std::filesystem::remove(to, ec);
  } else if (mode == "paint") {
    // The open's share of the figure.
    std::printf("paint_open_part %.6f\n", Since(t0));
    CVuxWinView view(doc.get());
    view.SetClientSize(kClientW, kClientH);
    view.OnInitialUpdate();
    view.OnDraw();
    put("paint");
  } else if (mode == "edit") {
    CObjManage* store = doc->GetObjManage();
    t0 = Clock::now();
    c0 = ProcessCpu();
    store->SetSnapRect(nullptr, 1, CVect(-1e6, -1e6, 1e6, 1e6), 2, 0);
    store->SetSnapLev(1);
    put("select_all");
    MoveSelection(*store);
    put("move_all");
    store->OnUndo();
    put("undo");
    std::printf("count %zu\n", size_t(store->GetCount()));
  } else {
    return 2;
  }
  std::fflush(stdout);
  doc->SetModifiedFlag(false);
  return 0;
}

// ---- the program under Xvfb ----

struct Paint {
  bool full = false;  // a picture painted afresh, not one shown as it stood
  double at = 0;      // seconds on the steady clock
  int x = 0, y = 0, w = 0, h = 0;
};

std::vector<Paint> PaintLog(const std::string& path) {
  std::vector<Paint> got;
  std::ifstream in(path);
  std::string word;
  long long ns = 0;
  Paint p;
  while (in >> word >> ns >> p.x >> p.y >> p.w >> p.h) {
    p.full = word == "full";
    p.at = double(ns) / 1e9;
    got.push_back(p);
  }
  return got;
}

double Now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// Processor ticks the process has used so far (all its threads).
long long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  return utime + stime;
}

// Waits for a picture shown after `after` (fullOnly: one painted afresh)
// once the program has been idle (no processor time used) for `quiet`
// seconds; returns the last such picture (at 0 when none came within the
// limit).
Paint Settled(const std::string& log, pid_t prog, double after, double limit, double quiet = 0.3,
              bool fullOnly = false) {
  const double start = Now();
  long long ticks = CpuTicks(prog);
  double idleSince = Now();
  Paint last;
  while (Now() - start < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const long long t = CpuTicks(prog);
    if (t != ticks) {
      ticks = t;
      idleSince = Now();
    }
    auto all = PaintLog(log);
    if (fullOnly) all.erase(std::remove_if(all.begin(), all.end(), [](const Paint& p) { return !p.full; }), all.end());
    if (!all.empty() && all.back().at > after) {
      last = all.back();
      if (Now() - idleSince >= quiet && Now() - last.at >= quiet) return last;
    }
  }
  return last.at > after ? last : Paint{};
}

bool Xdo(const std::string& display, const std::vector<std::string>& args) {
  std::vector<std::string> a{"xdotool"};
  a.insert(a.end(), args.begin(), args.end());
  return Run(a, {"DISPLAY=" + display}) == 0;
}

// One step of the user's: `act` done, then the time until the window's
// picture is settled again (0 when no picture came within the limit).
template <class Act>
double Timed(const std::string& log, pid_t prog, Act act, bool fullOnly, double limit = 60.0) {
  const double t0 = Now();
  act();
  const Paint p = Settled(log, prog, t0, limit, 0.3, fullOnly);
  return p.at > 0 ? p.at - t0 : 0;
}

// Ends the program as a user does: SIGTERM closes its main window, and a
// drawing changed by the steps above waits at the question whether to save
// it; that is answered いいえ (Alt+N: nothing is written over the file).
// Returns the seconds from the answer (or the signal, when nothing was
// asked) to the program's end; negative when it did not end within a minute
// and had to be killed.
double EndProgram(const std::string& display, pid_t prog) {
  auto windows = [&] {
    std::string list;
    Run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(prog)}, {"DISPLAY=" + display}, &list);
    return std::count(list.begin(), list.end(), '\n');
  };
  const auto shown = windows();
  kill(prog, SIGTERM);
  double from = Now();
  const double limit = from + 60.0;
  double answered = 0;
  while (Now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (waitpid(prog, nullptr, WNOHANG) == prog) return Now() - from;
    if (Now() - answered < 1.0) continue;
    // A window more than before: a question.
    if (windows() > shown) {
      Xdo(display, {"key", "alt+n"});
      answered = from = Now();
    }
  }
  kill(prog, SIGKILL);
  waitpid(prog, nullptr, 0);
  return -1;
}

void BM_Window(benchmark::State& state) {
  const std::string path = DrawingFile(int(state.range(0)), false);
  // ZOREK5_BENCH_PROGRAM: another build's program driven the same way (to
  // hold two builds against each other on one drawing).
  const char* other = std::getenv("ZOREK5_BENCH_PROGRAM");
  const std::string program = other && *other ? std::string(other) : std::string(ZOREK5_BIN_DIR) + "/zorek5";
  const double yard = DxfYardstickSeconds();
  for (auto _ : state) {
    // A server of our own; it tells its display number through a pipe.
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    pid_t xvfb = 0;
    Run({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"}, {},
        nullptr, &xvfb);
    close(fds[1]);
    char num[32] = {};
    const ssize_t k = read(fds[0], num, sizeof num - 1);
    close(fds[0]);
    if (xvfb <= 0 || k <= 0) {
      state.SkipWithError("Xvfb did not start");
      break;
    }
    std::string display(1, ':');
    display.append(num, std::strcspn(num, "\n"));
    static int round = 0;
    const auto home = Folder() / ("home-" + std::to_string(++round));
    std::filesystem::create_directories(home);
    const std::string log = (home / "paint.log").string();
    pid_t prog = 0;
    const double started = Now();
    Run({program, path},
        {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "ZOREK5_CONFIG_DIR=" + (home / "config").string(),
         "HOME=" + home.string(), "ZOREK5_PAINT_LOG=" + log},
        nullptr, &prog);
    const Paint first = Settled(log, prog, started, 120.0, 1.0, true);
    double repaint = 0, wheel = 0, pan = 0, selectAll = 0, band = 0, moveAll = 0, undo = 0;
    if (first.at > 0) {
      const int x0 = first.x, y0 = first.y, cx = first.x + first.w / 2, cy = first.y + first.h / 2;
      auto at = [](int x, int y) { return std::vector<std::string>{"mousemove", std::to_string(x), std::to_string(y)}; };
      auto xdo = [&](std::vector<std::string> a) { return [&display, a] { Xdo(display, a); }; };
      auto rest = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
      Xdo(display, at(cx, cy));
      rest();
      // 表示 > 再表示: a full repaint at fit, what the wheel and the pan are held against.
      Xdo(display, {"key", "alt+v"});
      rest();
      repaint = Timed(log, prog, xdo({"key", "r"}), true);
      Xdo(display, at(cx, cy));
      rest();
      wheel = Timed(log, prog, xdo({"click", "4"}), true);
      pan = Timed(log, prog, xdo({"mousedown", "2", "mousemove_relative", "--", "80", "40", "mousemove_relative", "--",
                            "80", "40", "mousemove_relative", "--", "80", "40", "mouseup", "2"}),
                  true);
      // Back to fit (表示 > 拡大解除), untimed.
      Xdo(display, {"key", "alt+v"});
      rest();
      Timed(log, prog, xdo({"key", "n"}), true);
      Xdo(display, at(cx, cy));
      rest();
      // Everything selected by a window from corner to corner of the view (表示 > 図形選択 > 矩形選択).
      for (const char* key : {"alt+v", "e", "r"}) {
        Xdo(display, {"key", key});
        rest();
      }
      Xdo(display, {"mousemove", std::to_string(x0 + 2), std::to_string(y0 + 2), "click", "1"});
      rest();
      auto corner = at(first.x + first.w - 3, first.y + first.h - 3);
      corner.insert(corner.end(), {"click", "1"});
      selectAll = Timed(log, prog, xdo(corner), false);
      // 移動 (Alt+M): from the middle by 80 × 40 pixels; the target click with the move of the pointer to it.
      Xdo(display, {"key", "alt+m"});
      rest();
      Xdo(display, {"mousemove", std::to_string(cx), std::to_string(cy), "click", "1"});
      std::this_thread::sleep_for(std::chrono::seconds(2));  // the band drawn at the base point
      // The band (every stroke drawn at the pointer) follows the pointer to the target; the click moves them.
      band = Timed(log, prog, xdo(at(cx + 80, cy + 40)), false);
      moveAll = Timed(log, prog, xdo({"click", "1"}), true);
      undo = Timed(log, prog, xdo({"key", "ctrl+z"}), true);
    }
    const double exit = EndProgram(display, prog);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    if (first.at <= 0) {
      state.SkipWithError("the program showed no finished picture");
      break;
    }
    const double start = first.at - started;
    state.SetIterationTime(start);
    state.counters["start_to_picture_s"] = start;
    state.counters["start_ratio_to_10x_dxflib"] = yard > 0 ? start / yard : 0.0;
    state.counters["repaint_at_fit_s"] = repaint;
    state.counters["wheel_notch_s"] = wheel;
    // The notch held against the repaint of the same run (the machine's load
    // changes between runs more than within one).
    state.counters["wheel_to_repaint"] = repaint > 0 ? wheel / repaint : 0.0;
    state.counters["pan_s"] = pan;
    state.counters["select_all_s"] = selectAll;
    state.counters["move_band_s"] = band;
    state.counters["move_all_s"] = moveAll;
    state.counters["undo_s"] = undo;
    // From the close (SIGTERM, the save question answered) to the end; -1: killed.
    state.counters["exit_s"] = exit;
  }
}
BENCHMARK(BM_Window)->Arg(1000000)->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The view is a widget: it needs the application object (off screen).
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  if (argc == 4 && std::strcmp(argv[1], "--zorek5-child") == 0) return ChildMain(argv[2], argv[3]);
  DxfYardstickSeconds();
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
