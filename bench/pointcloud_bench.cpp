// The point-cloud section import at survey sizes: a section of 1 000 000
// points (a point file of about 50 MB) read and its picture written, which
// the target puts under 0.5 s with memory that does not grow with the
// points, and twenty such sections laid out in a drawing, under 10 s.
//   ReadFileOnly        the bytes of the point file read, nothing parsed:
//                       the yardstick (its rate is printed beside the others)
//   SplitLinesOnly      the file read line by line, nothing parsed
//   ParsePoints         every line parsed, no picture
//   SectionPicture      one section: points parsed and drawn, TIFF written
//   TwentySections      the whole import of twenty sections into a drawing
// Each prints bytes per second; peak_rss_mb is the process's peak resident
// size after the run (the smaller section runs first: the same peak after
// the large one shows that the points are not kept).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/support/temp_folder.h"
#include "document/vuxwindoc.h"
#include "exchange/pointcloud/sectionpicture.h"
#include "exchange/pointcloud/tarvodata.h"
#include "exchange/pointcloud/tarvoimport.h"

namespace {

namespace fs = std::filesystem;

// The benchmark's files, removed when the program ends.
const fs::path& Folder() {
  static const BenchTempFolder folder("zorek5-bench-pointcloud-");
  return folder.Path();
}

// A point file of n points over 20 m x 10 m, as a survey program writes it
// (x, y, z, intensity, two unused, red, green, blue): about 50 bytes a line.
std::string PointFile(int n) {
  const fs::path path = Folder() / ("points" + std::to_string(n) + ".csv");
  if (!fs::exists(path)) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> ux(-10, 10), uy(100, 110);
    std::uniform_int_distribution<int> uc(0, 255);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (int i = 0; i < n; ++i)
      std::fprintf(f, "%.6f,%.6f,%.4f,%.3f,0,0,%d,%d,%d\n", ux(rng), uy(rng), ux(rng) * 3, 0.5, uc(rng), uc(rng),
                   uc(rng));
    std::fclose(f);
  }
  return path.string();
}

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

void ReadFileOnly(benchmark::State& state) {
  const std::string path = PointFile(int(state.range(0)));
  const auto size = fs::file_size(path);
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    size_t total = 0;
    for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), f)) > 0;) total += got;
    std::fclose(f);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void SplitLinesOnly(benchmark::State& state) {
  const std::string path = PointFile(int(state.range(0)));
  const auto size = fs::file_size(path);
  for (auto _ : state) {
    size_t lines = 0;
    ForEachTextLine(path.c_str(), [&](std::string_view line) { lines += line.size() > 0; });
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void ParsePoints(benchmark::State& state) {
  const std::string path = PointFile(int(state.range(0)));
  const auto size = fs::file_size(path);
  for (auto _ : state) {
    double sum = 0;
    ForEachTextLine(path.c_str(), [&](std::string_view line) {
      TarvoPoint p;
      if (ParseTarvoPointLine(line, p)) sum += p.x + p.y + p.colour;
    });
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void SectionPictureOf(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::string path = PointFile(n);
  const auto size = fs::file_size(path);
  for (auto _ : state) {
    TarvoSet set;
    set.armleft = set.armright = 10;
    TarvoSection s;
    s.m_pointFile = path.c_str();
    s.m_pictureFile = (Folder() / ("points" + std::to_string(n) + ".tif")).c_str();
    s.m_minHeight = 100;
    s.m_maxHeight = 110;
    set.sections.push_back(s);
    const SectionPictureReport r = RenderSectionPictures(set, 1);
    if (r.written != 1) state.SkipWithError("picture not written");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
  state.counters["peak_rss_mb"] = PeakRssMb();
}

void TwentySections(benchmark::State& state) {
  const std::string points = PointFile(1000000);
  std::string sections;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "s" + std::to_string(i);
    const fs::path link = Folder() / (name + ".csv");
    if (!fs::exists(link)) fs::create_symlink(points, link);
    std::ofstream(Folder() / (name + "_l.csv")) << "-10,100,1\n0,105,1\n10,100,1\n";
    sections += (i ? "," : "") + std::string("{\"name\":\"No.") + std::to_string(i) + "\",\"pointfile\":\"" + name +
                ".csv\",\"linerfile\":\"" + name + "_l.csv\",\"min_hight\":100,\"max_hight\":110,\"centerline_hight\":105}";
  }
  const fs::path json = Folder() / "set.json";
  std::ofstream(json) << "{\"dataname\":\"tarvo section data header\",\"sectioninfo\":{\"multimode\":true,"
                         "\"armleft\":10,\"armright\":10,\"sections\":["
                      << sections << "]}}";
  for (auto _ : state) {
    CVuxWinDoc doc;
    if (ReadTarvoSectionData(doc, json.c_str(), 1) != 1) state.SkipWithError("refused");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 20 * int64_t(fs::file_size(points)));
  state.counters["peak_rss_mb"] = PeakRssMb();
}

}  // namespace

BENCHMARK(ReadFileOnly)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SplitLinesOnly)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ParsePoints)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SectionPictureOf)->Name("SectionPicture")->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(TwentySections)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
