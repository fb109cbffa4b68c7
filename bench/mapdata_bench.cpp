// Map data: a folder of base-map GML files with a million vertices in all
// read into strokes (streamed; the peak resident memory is printed beside
// the strokes' own size), and a million-line coordinate file read into one
// polyline in paper coordinates.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "commands/map/coordfile.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/mapdata/gmlimport.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 20;
constexpr int kCurvesPerFile = 500;
constexpr int kVerticesPerCurve = 100;  // 20 x 500 x 100 = 1 000 000 vertices

// The static is filled by a lambda that runs once per process, on the first call, so later calls
// only return the path. The files are rewritten in each run, and the fixed seed repeats the same
// random sequence.
fs::path Folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / "zorek5-mapdata-bench";
    fs::create_directories(d);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-0.05, 0.05), step(-0.0002, 0.0002);
    for (int f = 0; f < kFiles; ++f) {
      std::ofstream out(d / ("fgd" + std::to_string(f) + ".xml"));
      out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dataset xmlns=\"http://fgd.gsi.go.jp/spec/2008/FGD_GMLSchema\" "
             "xmlns:gml=\"http://www.opengis.net/gml/3.2\" gml:id=\"D\">\n";
      // The default of 6 significant digits would print 139.8333 as 139.833 and swallow most
      // steps, which are at most 0.0002; 12 digits keep neighbouring vertices distinct.
      out.precision(12);
      for (int c = 0; c < kCurvesPerFile; ++c) {
        out << "<RdEdg gml:id=\"K" << f << '_' << c << "\"><loc><gml:Curve gml:id=\"C" << f << '_' << c
            << "\" srsName=\"fguuid:jgd2011.bl\"><gml:segments><gml:LineStringSegment><gml:posList>\n";
        double lat = 36.0 + u(rng), lon = 139.8333 + u(rng);
        for (int v = 0; v < kVerticesPerCurve; ++v) {
          out << lat << ' ' << lon << '\n';
          // A random walk keeps each curve compact: the last vertex lies 99 steps from the first,
          // so at most 99 x 0.0002 = 0.0198 away in either coordinate.
          lat += step(rng);
          lon += step(rng);
        }
        out << "</gml:posList></gml:LineStringSegment></gml:segments></gml:Curve></loc><type>真幅道路</type></RdEdg>\n";
      }
      out << "</Dataset>\n";
    }
    return d;
  }();
  return dir;
}

// ru_maxrss is a high-water mark for the whole process (in kilobytes on Linux); it does not fall
// when memory is freed.
long PeakRssKb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

void BM_GmlFolderMillionVertices(benchmark::State& state) {
  std::vector<CString> files;
  uint64_t bytes = 0;
  for (int f = 0; f < kFiles; ++f) {
    // The names must match those Folder() writes. Its first call here creates the data before the
    // timed loop starts.
    const fs::path p = Folder() / ("fgd" + std::to_string(f) + ".xml");
    files.emplace_back(p.string().c_str());
    bytes += fs::file_size(p);
  }
  // Read after the files are generated, so the growth reported below counts only what the import
  // adds above the earlier peak.
  const long rssBefore = PeakRssKb();
  for (auto _ : state) {
    CMyObList list;
    CDPoint origin;
    const int result = list.LoadGML_Multi(files, 8, origin, 2500.0);
    if (result != GML_IMPORT_OK) state.SkipWithError("import failed");
    benchmark::DoNotOptimize(list.GetCount());
    // Freeing the strokes is kept out of the measured time.
    state.PauseTiming();
    list.DeleteAll();
    state.ResumeTiming();
  }
  state.counters["vertices"] = double(kFiles) * kCurvesPerFile * kVerticesPerCurve;
  state.counters["file_MB"] = double(bytes) / 1e6;
  // Computed, not measured: 20 x 500 = 10 000 lines, each counted as 100 points plus one CLine,
  // without allocator overhead.
  state.counters["strokes_MB"] = double(kFiles) * kCurvesPerFile * (kVerticesPerCurve * sizeof(CDPoint) + sizeof(CLine)) / 1e6;
  state.counters["peak_rss_growth_MB"] = double(PeakRssKb() - rssBefore) / 1024.0;
}
BENCHMARK(BM_GmlFolderMillionVertices)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CsvMillionLinesToPolyline(benchmark::State& state) {
  std::string text;
  // The longest line, "5000.000,5000.000" with CR LF, is 19 bytes, so neither this reserve nor the
  // 64-byte buffer runs short.
  text.reserve(30u * 1000000u);
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(0.0, 5000.0);
  char buf[64];
  for (int i = 0; i < 1000000; ++i) {
    const int n = std::snprintf(buf, sizeof buf, "%.3f,%.3f\r\n", u(rng), u(rng));
    text.append(buf, size_t(n));
  }
  CDPoint originPoint(100, 50), originValue(2000, 3000);
  CViewInfo transform;
  transform.SetScale(500);
  transform.SetOriginPoints(&originPoint, &originValue);
  for (auto _ : state) {
    // Starts empty in each pass, so its growth while reading is timed too.
    std::vector<CDPoint> real;
    CoordFileError error;
    if (!ReadCoordinateText(text, real, error)) state.SkipWithError("read failed");
    CLine line;
    line.Points().reserve(real.size());
    for (const CDPoint& p : real) {
      const CDPoint q = transform.RealToPap(p);
      line.AddPt(q.x, q.y);
    }
    benchmark::DoNotOptimize(line.GetSize());
  }
  state.counters["lines"] = 1e6;
}
BENCHMARK(BM_CsvMillionLinesToPolyline)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
