// Reading a DXF into a new drawing: the program's DXF import against
// dxflib's bare parse of the same file (Debian's libdxflib, linked here
// only) and against ezdxf's read (the system Python; timed in the script,
// around the read alone).  The file is made by ezdxf as R2000 (seed 1): in
// turn a line of up to ±500 in x and y, a circle and an arc of radius
// 10–300, and a LWPOLYLINE (0, 0), (100, 0), (100, 50), (0, 80), each at a
// uniform point of 84 100 × 59 400.  100 000 entities are about 19 MB;
// 10 000 and 100 000 always, 1 000 000 with ZOREK5_BENCH_1M=1 (ezdxf takes
// minutes to write it; ZOREK5_BENCH_DXF_FILES=<folder> keeps the files).
//
// Counters: "xDxflib" is dxflib's parse time over ours (the import's goal
// is at least 5, the parse's alone at least 10), "xDxflibCpu" the same of
// the processor times (steadier on a loaded machine); "docMB" the heap the
// finished drawing holds, "peakPerDoc" the import's peak heap over it.
#include <benchmark/benchmark.h>
#include <dxflib/dl_dxf.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench/support/dxflib_count.h"
#include "bench/support/heap_count.h"
#include "bench/support/script_seconds.h"
#include "document/vuxwindoc.h"
#include "exchange/dxf/dxfimport.h"
#include "exchange/dxf/dxfpairs.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"

namespace {

constexpr const char* kEzdxfWrite = R"PY(
import random, sys, ezdxf
n = int(sys.argv[1])
random.seed(1)
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for i in range(n):
    x, y = random.uniform(0, 84100), random.uniform(0, 59400)
    k = i % 4
    if k == 0: msp.add_line((x, y), (x + random.uniform(-500, 500), y + random.uniform(-500, 500)))
    elif k == 1: msp.add_circle((x, y), random.uniform(10, 300))
    elif k == 2: msp.add_arc((x, y), random.uniform(10, 300), 30, 200)
    else: msp.add_lwpolyline([(x, y), (x + 100, y), (x + 100, y + 50), (x, y + 80)])
doc.saveas(sys.argv[2])
)PY";

constexpr const char* kEzdxfRead = R"PY(
import sys, time, ezdxf
t = time.perf_counter()
doc = ezdxf.readfile(sys.argv[1])
print(time.perf_counter() - t)
)PY";

// The benchmark's folder, removed when the process ends.
struct TempFolder {
  std::string path = "/tmp/zorek5-dxf-import-bench-" + std::to_string(::getpid());
  TempFolder() { std::system(("mkdir -p " + path).c_str()); }
  ~TempFolder() { std::system(("rm -rf " + path).c_str()); }
};

const std::string& Folder() {
  static const TempFolder folder;
  return folder.path;
}

std::string Script(const char* name, const char* text) {
  const std::string path = Folder() + "/" + name;
  std::ofstream(path) << text;
  return path;
}

// The ezdxf file of n entities, made once per process, or kept in the
// folder ZOREK5_BENCH_DXF_FILES names (made there when it lacks it).
const std::string& File(long n) {
  static std::map<long, std::string> files;
  auto it = files.find(n);
  if (it != files.end()) return it->second;
  const char* keep = std::getenv("ZOREK5_BENCH_DXF_FILES");
  const std::string path = (keep && *keep ? std::string(keep) : Folder()) + "/e" + std::to_string(n) + ".dxf";
  if (keep && *keep && std::ifstream(path).good()) return files.emplace(n, path).first->second;
  const std::string cmd =
      "/usr/bin/python3 " + Script("write.py", kEzdxfWrite) + " " + std::to_string(n) + " " + path;
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "ezdxf could not write %s\n", path.c_str());
  return files.emplace(n, path).first->second;
}




// The processor time of this process so far.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// dxflib's parse of the file of n entities, the best of three: the time on
// the clock and in processor seconds.
struct Yardstick {
  double seconds = 1e9, cpu = 1e9;
};

const Yardstick& Dxflib(long n) {
  static std::map<long, Yardstick> measured;
  auto it = measured.find(n);
  if (it != measured.end()) return it->second;
  Yardstick best;
  for (int i = 0; i < 3; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = CpuSeconds();
    DxflibCount adapter;
    DL_Dxf dxf;
    dxf.in(File(n), &adapter);
    best.cpu = std::min(best.cpu, CpuSeconds() - c0);
    best.seconds = std::min(best.seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return measured.emplace(n, best).first->second;
}

void BM_ImportDxf(benchmark::State& state) {
  const std::string& path = File(state.range(0));
  dxf::ImportOptions options;
  options.autoScale = true;
  options.centre = true;
  double seconds = 0, cpu = 0;
  long long held = 0, peak = 0;
  size_t strokes = 0;
  for (auto _ : state) {
    const long long before = g_heapNow.load();
    g_heapPeak = before;
    auto doc = std::make_unique<CVuxWinDoc>();
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = CpuSeconds();
    if (dxf::ImportDxfFile(*doc, CString(path), options) != ImportResult::kRead) state.SkipWithError("not read");
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu = CpuSeconds() - c0;
    held = g_heapNow.load() - before;
    peak = g_heapPeak.load() - before;
    strokes = size_t(doc->GetObjManage()->GetStrokeList()->GetCount());
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.counters["strokes"] = double(strokes);
  state.counters["xDxflib"] = Dxflib(state.range(0)).seconds / seconds;
  state.counters["xDxflibCpu"] = Dxflib(state.range(0)).cpu / cpu;
  state.counters["docMB"] = double(held) / (1024.0 * 1024.0);
  state.counters["peakPerDoc"] = held > 0 ? double(peak) / double(held) : 0.0;
}

void BM_ParseOnly(benchmark::State& state) {
  const std::string& path = File(state.range(0));
  double seconds = 0, cpu = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = CpuSeconds();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    long pairs = 0;
    {
      dxf::PairReader in(f);
      while (in.Next()) ++pairs;
    }
    std::fclose(f);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu = CpuSeconds() - c0;
    benchmark::DoNotOptimize(pairs);
  }
  state.counters["xDxflib"] = Dxflib(state.range(0)).seconds / seconds;
  state.counters["xDxflibCpu"] = Dxflib(state.range(0)).cpu / cpu;
}

void BM_DxflibParse(benchmark::State& state) {
  const std::string& path = File(state.range(0));
  for (auto _ : state) {
    DxflibCount adapter;
    DL_Dxf dxf;
    if (!dxf.in(path, &adapter)) state.SkipWithError("dxflib could not read the file");
    benchmark::DoNotOptimize(adapter.count);
  }
}

void BM_EzdxfRead(benchmark::State& state) {
  const std::string& path = File(state.range(0));
  for (auto _ : state) {
    const std::string cmd = "/usr/bin/python3 " + Script("read.py", kEzdxfRead) + " " + path;
    const double seconds = ScriptSeconds(cmd);
    if (seconds < 0) {
      state.SkipWithError("ezdxf (python3-ezdxf) did not read");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(100000);
  if (const char* big = std::getenv("ZOREK5_BENCH_1M"); big && *big == '1') b->Arg(1000000);
}

BENCHMARK(BM_ImportDxf)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOnly)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxflibParse)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EzdxfRead)->Arg(100000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
