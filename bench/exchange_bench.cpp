// Older drawings and embedded objects: importing a ".dat" of 1 000 000
// records (22 MB) beside merely reading the same file, and joining the
// line ends of a table of 10 000 axis-parallel lines through the grid beside
// comparing every pair.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "document/vuxwindoc.h"
#include "exchange/emfstrokes/emfrecords.h"
#include "exchange/vuxad/vuxadreader.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/file_read.h"
#include "interfaces/win/process.h"
#include "interfaces/win/prompter.h"

namespace {

// The header record counts too, which is why n starts at 1 in the builder below.
constexpr int kRecords = 1000000;

void Put16(std::string& s, int v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
// The unsigned cast yields the two's complement bytes of a negative value, low byte first: -400
// becomes 70 FE FF FF.
void Put32(std::string& s, int32_t v) {
  for (int k = 0; k < 4; ++k) s += char((uint32_t(v) >> (8 * k)) & 0xFF);
}
// Appends 2 + 4 × 4 + 2 + 2 = 22 bytes without padding; the order of these calls is the record's
// layout.
void Record(std::string& s, int attributes, int32_t a, int32_t b, int32_t c, int32_t d, int kind, int group) {
  Put16(s, attributes);
  Put32(s, a);
  Put32(s, b);
  Put32(s, c);
  Put32(s, d);
  Put16(s, kind);
  Put16(s, group);
}

// A drawing on A1 of lines, polylines of four segments, circles and texts.
struct Drawing {
  CPrivateFolder folder{"zorek5-bench-vuxad"};
  std::string path;
  Drawing() {
    std::mt19937 rng(7);
    // Forty units make a millimetre, so x runs to 33 640 and an offset of 400 is 10 mm; ends may
    // fall outside the sheet, even below zero.
    std::uniform_int_distribution<int32_t> ux(0, 841 * 40), uy(0, 594 * 40), ud(-400, 400);
    std::string dat;
    dat.reserve(size_t(kRecords) * kVuxadRecordSize);
    Record(dat, 841, 594, 0, 0, 0, 51, 100);
    int n = 1;
    // Four turns write 4 + 2 + 2 + 1 = 9 records, so 111 111 rounds exactly fill the 999 999 after
    // the header.
    for (int k = 0; n < kRecords; ++k) {
      const int32_t x = ux(rng), y = uy(rng);
      switch (k % 4) {
        case 0:
          // This break leaves the switch, not the loop: a figure that would not fit gives way to
          // the single line below, so the count ends at exactly kRecords.
          if (n + 4 > kRecords) break;
          // One closed square: each record starts where the one before ended, with kind 11 first,
          // 12 between and 13 last.
          Record(dat, 0x0101, x, y, x + 400, y, 11, 1);
          Record(dat, 0, x + 400, y, x + 400, y + 400, 12, 1);
          Record(dat, 0, x + 400, y + 400, x, y + 400, 12, 1);
          Record(dat, 0, x, y + 400, x, y, 13, 1);
          n += 4;
          continue;
        case 1:
          if (n + 2 > kRecords) break;
          Record(dat, 3, x, y, 200, 0, 21, 2);
          Record(dat, 0, 0, 36000, 0, 0, 22, 2);
          n += 2;
          continue;
        case 2:
          if (n + 2 > kRecords) break;
          Record(dat, 0x0200, x, y, (n % 7) * 4, 4, 31, 3);
          Record(dat, 0, 30, 30, 0, 0, 32, 3);
          n += 2;
          continue;
        default: break;
      }
      Record(dat, 0, x, y, x + ud(rng), y + ud(rng), 1, 4);
      ++n;
    }
    path = folder.Path().str() + "/bench.dat";
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // benchmark reads it.
    std::ofstream(path, std::ios::binary).write(dat.data(), std::streamsize(dat.size()));
    std::ofstream(folder.Path().str() + "/bench.str", std::ios::binary) << "ABCDｱｲｳｴ法面展開図１２３４ｶﾞｷﾞ";
    // A line table of its own: no message.
    std::string lin(398, '\0');
    for (size_t i = 0; i < lin.size(); ++i) lin[i] = char(0xFF);
    std::ofstream(folder.Path().str() + "/MENTE.LIN", std::ios::binary).write(lin.data(), 398);
    SetVuxadDataFolder(folder.Path());
  }
};

// Built on the first call and then shared; the benchmarks call it ahead of their loops, which
// keeps the generation out of the measured time.
Drawing& TheDrawing() {
  static Drawing d;
  return d;
}

void BM_VuxadReadFileOnly(benchmark::State& state) {
  const std::string& path = TheDrawing().path;
  for (auto _ : state) {
    std::string bytes;
    ReadWholeFile(CString(path), bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  // Fixed text, to be changed together with kRecords.
  state.SetLabel("1 000 000 records, 22 MB");
}
BENCHMARK(BM_VuxadReadFileOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

// The records into strokes, without the drawing's store.
void BM_VuxadRecordsOnly(benchmark::State& state) {
  // Read once before the loop, so that only the parsing is timed.
  std::string bytes;
  ReadWholeFile(CString(TheDrawing().path), bytes);
  for (auto _ : state) {
    CMyObList strokes;
    VuxadPaper paper;
    ParseVuxadRecords(bytes, "ABCDｱｲｳｴ", BuiltInVuxadLineTable(), strokes, paper);
    state.PauseTiming();
    // The strokes are deleted while the clock is stopped; the list's own destructor then runs on
    // an emptied list.
    strokes.DeleteAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_VuxadRecordsOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VuxadImport(benchmark::State& state) {
  const std::string& path = TheDrawing().path;
  int strokes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new document for each iteration, so that no import adds to the strokes of the last.
    auto doc = std::make_unique<CVuxWinDoc>();
    state.ResumeTiming();
    ImportVuxadFile(*doc, CString(path));
    state.PauseTiming();  // the drawing's end is no part of the import
    strokes = doc->GetObjManage()->GetCount();
    doc.reset();
    state.ResumeTiming();
  }
  state.counters["strokes"] = strokes;
}
BENCHMARK(BM_VuxadImport)->Unit(benchmark::kMillisecond)->Iterations(3);

// A table of 70 × 70 cells whose every edge is a line of its own, ends off
// by up to a tenth of a millimetre.
CMyObList* MakeTable() {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> off(-0.1, 0.1);
  auto* list = new CMyObList;
  constexpr int kCells = 70;
  constexpr double kSize = 8.0;
  // 71 grid lines of 70 pieces in two directions give 9 940 lines.
  for (int r = 0; r <= kCells; ++r)
    for (int c = 0; c < kCells; ++c) {
      // Only the coordinate along the line is shifted, so every line stays exactly axis-parallel.
      list->CStrokeList::AddTail(new CLine(CDPoint(c * kSize + off(rng), r * kSize), CDPoint((c + 1) * kSize + off(rng), r * kSize)));
      list->CStrokeList::AddTail(new CLine(CDPoint(r * kSize, c * kSize + off(rng)), CDPoint(r * kSize, (c + 1) * kSize + off(rng))));
    }
  return list;
}

// The join is a template argument, so both variants run the same body on equal tables (the seed is
// fixed).
template <void (*Join)(CStrokeList&, double)>
void BM_Join(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<CMyObList> table(MakeTable());
    state.ResumeTiming();
    // Ends meeting at a corner lie at most 0.2 apart, within this 0.25. The join changes the list,
    // hence a fresh table each time.
    Join(*table, 0.25);
    state.PauseTiming();
    state.counters["lines"] = table->GetCount();
    table->DeleteAll();
    state.ResumeTiming();
  }
}
BENCHMARK_TEMPLATE(BM_Join, JoinAxisLineEnds)->Name("BM_JoinAxisLineEnds_Grid")->Unit(benchmark::kMillisecond)->Iterations(5);
// About 49 million pairs, so one iteration only: the figure is a single sample.
BENCHMARK_TEMPLATE(BM_Join, JoinAxisLineEndsPairwise)->Name("BM_JoinAxisLineEnds_EveryPair")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
