// Writing a drawing of lines, circles, arcs and four-point polylines as a
// 2000 (AC1015) DXF file: the program's writer against dxflib (Debian's
// libdxflib, linked here only) writing the same entities as R2000, and
// against ezdxf's save of them (the system Python; its time is measured in
// the script, around the save alone).
#include <benchmark/benchmark.h>
#include <dxflib/dl_dxf.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/support/script_seconds.h"
#include "exchange/dxf/dxfwriter.h"

namespace {

dxf::Drawing MakeDrawing(int strokes) {
  dxf::Drawing d;
  d.version = dxf::Version::kAC1015;
  d.placement.scale = 100;
  for (int i = 0; i < strokes; ++i) {
    const double x = (i % 1000) * 0.4, y = (i / 1000) * 0.3;
    switch (i % 4) {
      case 0: d.lines.push_back({{}, CDPoint(x, y), CDPoint(x + 0.3, y + 0.2)}); break;
      case 1: d.circles.push_back({{}, CDPoint(x, y), 0.15}); break;
      case 2: d.arcs.push_back({{}, CDPoint(x, y), 0.15, 10, 200}); break;
      default:
        d.polylines.push_back(
            {{}, {CDPoint(x, y), CDPoint(x + 0.1, y), CDPoint(x + 0.1, y + 0.1), CDPoint(x, y + 0.1)}, false});
    }
  }
  return d;
}

std::string TempName(const char* tail) { return "/tmp/zorek5-dxf-bench-" + std::to_string(::getpid()) + tail; }

long PeakKilobytes() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// The file goes through a temporary file that is flushed to disk before it
// replaces the target: the wall time includes that flush.  The peak memory
// that the write adds to the drawing's own is reported as "grownMB".
void BM_WriteDxf(benchmark::State& state) {
  const dxf::Drawing d = MakeDrawing(int(state.range(0)));
  const std::string path = TempName(".dxf");
  const long before = PeakKilobytes();
  for (auto _ : state) {
    if (!dxf::WriteFile(d, path.c_str())) state.SkipWithError("write failed");
  }
  state.counters["grownMB"] = double(PeakKilobytes() - before) / 1024.0;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) state.counters["fileMB"] = double(st.st_size) / (1024.0 * 1024.0);
  ::unlink(path.c_str());
}
BENCHMARK(BM_WriteDxf)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Dxflib(benchmark::State& state) {
  const dxf::Drawing d = MakeDrawing(int(state.range(0)));
  const std::string path = TempName("-dxflib.dxf");
  const double k = d.placement.scale;  // millimetres at 1:100
  for (auto _ : state) {
    DL_Dxf out;
    DL_WriterA* w = out.out(path.c_str(), DL_Codes::AC1015);
    out.writeHeader(*w);
    w->sectionEnd();
    w->sectionEntities();
    const DL_Attributes a("0", 256, -1, "BYLAYER", 1.0);
    for (const auto& e : d.lines) out.writeLine(*w, DL_LineData(e.a.x * k, e.a.y * k, 0, e.b.x * k, e.b.y * k, 0), a);
    for (const auto& e : d.circles)
      out.writeCircle(*w, DL_CircleData(e.centre.x * k, e.centre.y * k, 0, e.radius * k), a);
    for (const auto& e : d.arcs)
      out.writeArc(*w, DL_ArcData(e.centre.x * k, e.centre.y * k, 0, e.radius * k, e.startDeg, e.endDeg), a);
    for (const auto& e : d.polylines) {
      out.writePolyline(*w, DL_PolylineData(int(e.points.size()), 0, 0, 0), a);
      for (const auto& p : e.points) out.writeVertex(*w, DL_VertexData(p.x * k, p.y * k, 0, 0));
      out.writePolylineEnd(*w);
    }
    w->sectionEnd();
    w->dxfEOF();
    w->close();
    delete w;
  }
  ::unlink(path.c_str());
}
BENCHMARK(BM_Dxflib)->Arg(100000)->Unit(benchmark::kMillisecond);

constexpr const char* kEzdxfSave = R"PY(
import sys, time, ezdxf
n = int(sys.argv[1])
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for i in range(n):
    x, y = (i % 1000) * 40.0, (i // 1000) * 30.0
    k = i % 4
    if k == 0: msp.add_line((x, y), (x + 30, y + 20))
    elif k == 1: msp.add_circle((x, y), 15)
    elif k == 2: msp.add_arc((x, y), 15, 10, 200)
    else: msp.add_lwpolyline([(x, y), (x + 10, y), (x + 10, y + 10), (x, y + 10)])
t = time.perf_counter()
doc.saveas(sys.argv[2])
print(time.perf_counter() - t)
)PY";

void BM_EzdxfSave(benchmark::State& state) {
  const std::string script = TempName(".py"), path = TempName("-ezdxf.dxf");
  if (FILE* f = std::fopen(script.c_str(), "w")) {
    std::fputs(kEzdxfSave, f);
    std::fclose(f);
  }
  for (auto _ : state) {
    const std::string cmd = "/usr/bin/python3 " + script + " " + std::to_string(state.range(0)) + " " + path;
    const double seconds = ScriptSeconds(cmd);
    if (seconds < 0) {
      state.SkipWithError("ezdxf (python3-ezdxf) did not save");
      break;
    }
    state.SetIterationTime(seconds);
  }
  ::unlink(script.c_str());
  ::unlink(path.c_str());
}
BENCHMARK(BM_EzdxfSave)->Arg(100000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
