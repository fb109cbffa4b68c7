// SXF export and import of a drawing of 100 000 strokes (lines, polylines,
// circles, arcs and texts on eight layers), in both forms (".sfc" and the
// STEP AP202 ".p21"), and, for comparison, dxflib's bare parse of the same
// strokes written as an AC1015 DXF by dxflib itself and by our own DXF
// export, and that export itself.  The imports carry their ratio to
// dxflib's parse of our own export ("per_dxflib_parse"), the ".p21" export
// its ratio to our own DXF export ("per_own_dxf_export"), timed in the same
// run.
// Besides the time, the import reports the memory it took at its peak
// (counter "import_peak_per_drawing": the most heap the import held at
// once, over the heap that the drawing it made holds; both also in MB as
// "import_peak_MB" and "drawing_MB").
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "bench/support/heap_count.h"
#include "bench/support/temp_folder.h"
#include "document/vuxwindoc.h"
#include "exchange/dxf/dxfexport.h"
#include "exchange/sxf/sxfdocument.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"

#ifdef ZOREK5_HAVE_DXFLIB
#include <dxflib/dl_dxf.h>

#include "bench/support/dxflib_count.h"
#endif

namespace {

constexpr int kStrokes = 100000;

// The benchmark's files, removed when the program ends.
std::string Folder() {
  static const BenchTempFolder folder("zorek5-sxf-bench-");
  return folder.Path().string();
}

std::unique_ptr<CVuxWinDoc> MakeDrawing() {
  auto doc = std::make_unique<CVuxWinDoc>();
  for (int i = 0; i < 8; ++i) doc->GetLayerActivation()->GetLayer(i)->SetExportName(CString::Formatted("L%d", i));
  CObjManage& store = *doc->GetObjManage();
  for (int i = 0; i < kStrokes; ++i) {
    const double x = (i % 1000) * 0.8, y = (i / 1000) * 0.6;
    CStroke* s;
    switch (i % 5) {
      case 0: s = new CLine(CDPoint(x, y), CDPoint(x + 0.5, y + 0.3)); break;
      case 1: s = new CLine(std::vector<CDPoint>{{x, y}, {x + 0.2, y + 0.4}, {x + 0.6, y}, {x + 0.7, y + 0.5}}); break;
      case 2: s = new CArc(CDPoint(x, y), 0.25); break;
      case 3: s = new CArc(CDPoint(x, y), 0.3, CArc::ARC, 0.2, 2.5); break;
      default: {
        auto* t = new CText;
        t->SetString(CString::Formatted("測点%d", i));
        t->SetOri(CDPoint(x, y));
        t->SetHeight(0.2);
        t->SetWidth(0.2);
        s = t;
      }
    }
    s->SetProperty(PROP_LAYER, i % 8);
    s->SetProperty(PROP_LTYPE, i % 3);
    store.AddTail(s);
  }
  return doc;
}

CVuxWinDoc& Drawing() {
  static std::unique_ptr<CVuxWinDoc> doc = MakeDrawing();
  return *doc;
}

// The drawing written once in the form of `ext`.
const std::string& SamplePath(const char* ext) {
  static std::map<std::string, std::string> paths;
  auto it = paths.find(ext);
  if (it != paths.end()) return it->second;
  const std::string p = Folder() + "/bench" + ext;
  CString error;
  sxf::WriteSxfFile(Drawing(), p.c_str(), error);
  return paths[ext] = p;
}

double Seconds(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double DxflibParseSeconds();  // 0 without dxflib

// Reads the file into a new drawing on each round; the seconds of the
// fastest round, and the counter "import_peak_per_drawing".
double ImportRounds(benchmark::State& state, const std::string& path) {
  double ratio = 0, best = 1e300, heldMb = 0, peakMb = 0;
  for (auto _ : state) {
    auto doc = std::make_unique<CVuxWinDoc>();
    const long long before = g_heapNow.load();
    g_heapPeak = before;
    CString error;
    const auto t0 = std::chrono::steady_clock::now();
    if (!sxf::ReadSxfFile(*doc, path.c_str(), error)) state.SkipWithError(error.c_str());
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    const long long held = g_heapNow.load() - before, peak = g_heapPeak.load() - before;
    ratio = std::max(ratio, double(peak) / double(std::max(1LL, held)));
    heldMb = double(held) / 1e6;
    peakMb = std::max(peakMb, double(peak) / 1e6);
    if (doc->GetObjManage()->GetCount() != kStrokes) state.SkipWithError("strokes lost");
  }
  state.counters["import_peak_per_drawing"] = ratio;
  state.counters["drawing_MB"] = heldMb;
  state.counters["import_peak_MB"] = peakMb;
  return best;
}

void BM_SxfExport(benchmark::State& state) {
  CVuxWinDoc& doc = Drawing();
  const std::string path = Folder() + "/export.sfc";
  for (auto _ : state) {
    CString error;
    if (!sxf::WriteSxfFile(doc, path.c_str(), error)) state.SkipWithError(error.c_str());
  }
  state.counters["strokes"] = kStrokes;
  state.counters["bytes"] = double(std::filesystem::file_size(path));
}
BENCHMARK(BM_SxfExport)->Unit(benchmark::kMillisecond);

void BM_SxfImport(benchmark::State& state) {
  const double best = ImportRounds(state, SamplePath(".sfc"));
  if (const double dxflib = DxflibParseSeconds(); dxflib > 0) state.counters["per_dxflib_parse"] = best / dxflib;
}
BENCHMARK(BM_SxfImport)->Unit(benchmark::kMillisecond)->Iterations(3);

// Our own AC1015 DXF export of the drawing.
void OwnDxfExport(const std::string& path) {
  ExchangeTarget target;
  target.path = path.c_str();
  target.filterIndex = 5;  // AC1015
  target.scale = 1.0;
  dxf::ExportDxf(Drawing(), target);
}

void BM_OwnDxfExportAC1015(benchmark::State& state) {
  const std::string path = Folder() + "/own.dxf";
  for (auto _ : state) OwnDxfExport(path);
  state.counters["bytes"] = double(std::filesystem::file_size(path));
}
BENCHMARK(BM_OwnDxfExportAC1015)->Unit(benchmark::kMillisecond);


void BM_P21Export(benchmark::State& state) {
  CVuxWinDoc& doc = Drawing();
  const std::string path = Folder() + "/export.p21";
  double yardstick = 1e300;
  for (int i = 0; i < 3; ++i) yardstick = std::min(yardstick, Seconds([] { OwnDxfExport(Folder() + "/own.dxf"); }));
  double best = 1e300;
  for (auto _ : state) {
    CString error;
    best = std::min(best, Seconds([&] {
                      if (!sxf::WriteSxfFile(doc, path.c_str(), error)) state.SkipWithError(error.c_str());
                    }));
  }
  state.counters["bytes"] = double(std::filesystem::file_size(path));
  state.counters["per_own_dxf_export"] = best / yardstick;
}
BENCHMARK(BM_P21Export)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_P21Import(benchmark::State& state) {
  const double best = ImportRounds(state, SamplePath(".p21"));
  if (const double dxflib = DxflibParseSeconds(); dxflib > 0) state.counters["per_dxflib_parse"] = best / dxflib;
}
BENCHMARK(BM_P21Import)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef ZOREK5_HAVE_DXFLIB
const std::string& DxfPath() {
  static const std::string path = [] {
    const std::string p = Folder() + "/bench.dxf";
    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> w(dxf.out(p.c_str(), DL_Codes::AC1015));
    dxf.writeHeader(*w);
    w->sectionEnd();
    w->sectionEntities();
    DL_Attributes attr("0", 256, -1, "BYLAYER", 1.0);
    for (const CStroke* s : *Drawing().GetObjManage()->GetStrokeList()) {
      if (const auto* l = dynamic_cast<const CLine*>(s)) {
        if (l->GetSize() == 2) {
          dxf.writeLine(*w, DL_LineData(l->GetPt(0)->x, l->GetPt(0)->y, 0, l->GetPt(1)->x, l->GetPt(1)->y, 0), attr);
        } else {
          dxf.writePolyline(*w, DL_PolylineData(l->GetSize(), 0, 0, 0), attr);
          for (int i = 0; i < l->GetSize(); ++i) dxf.writeVertex(*w, DL_VertexData(l->GetPt(i)->x, l->GetPt(i)->y, 0, 0));
          dxf.writePolylineEnd(*w);
        }
      } else if (const auto* a = dynamic_cast<const CArc*>(s)) {
        if (a->IsCircle())
          dxf.writeCircle(*w, DL_CircleData(a->GetOri().x, a->GetOri().y, 0, a->GetRad()), attr);
        else
          dxf.writeArc(*w, DL_ArcData(a->GetOri().x, a->GetOri().y, 0, a->GetRad(), a->GetStartAngle() * 57.29577951308232,
                                      a->GetEndAngle() * 57.29577951308232),
                       attr);
      } else if (const auto* t = dynamic_cast<const CText*>(s)) {
        dxf.writeText(*w, DL_TextData(t->GetOri().x, t->GetOri().y, 0, 0, 0, 0, t->GetHeight(), 1, 0, 0, 0,
                                      t->GetString().str(), "STANDARD", 0),
                      attr);
      }
    }
    w->sectionEnd();
    w->dxfEOF();
    w->close();
    return p;
  }();
  return path;
}

void BM_DxflibParse(benchmark::State& state) {
  const std::string& path = DxfPath();
  for (auto _ : state) {
    DxflibCount adapter;
    DL_Dxf dxf;
    if (!dxf.in(path, &adapter)) state.SkipWithError("dxflib could not read the file");
    benchmark::DoNotOptimize(adapter.count);
  }
}
BENCHMARK(BM_DxflibParse)->Unit(benchmark::kMillisecond);

// dxflib's parse of our own AC1015 export of the drawing.
void BM_DxflibParseOwnExport(benchmark::State& state) {
  const std::string path = Folder() + "/own_parse.dxf";
  OwnDxfExport(path);
  for (auto _ : state) {
    DxflibCount adapter;
    DL_Dxf dxf;
    if (!dxf.in(path, &adapter)) state.SkipWithError("dxflib could not read the file");
    benchmark::DoNotOptimize(adapter.count);
  }
}
BENCHMARK(BM_DxflibParseOwnExport)->Unit(benchmark::kMillisecond);

double DxflibParseSeconds() {
  const std::string path = Folder() + "/own_parse.dxf";
  OwnDxfExport(path);
  double best = 1e300;
  for (int i = 0; i < 3; ++i)
    best = std::min(best, Seconds([&] {
                      DxflibCount adapter;
                      DL_Dxf dxf;
                      dxf.in(path, &adapter);
                    }));
  return best;
}
#else
double DxflibParseSeconds() { return 0; }
#endif

}  // namespace

BENCHMARK_MAIN();
