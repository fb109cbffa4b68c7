// Replays a fuzz target's committed corpus: zorek5_fuzz_regression <target>
// <folder>; with --seeds <corpus folder> it writes the seed inputs instead.  Every file is run through the target; a broken rule aborts, so
// ctest reports the file that broke it on stderr.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_seeds.h"
#include "fuzz/fuzz_targets.h"
#ifdef ZOREK5_FUZZ_HAS_EXCHANGE
#include "exchange/exchangeregistry.h"
#endif

namespace {

// One entry of the command line's vocabulary. The name is what argv[1] must equal exactly, and run
// gets the bytes of one file.
struct Target {
  const char* name;
  int (*run)(const uint8_t*, size_t);
};

// The build macros decide which rows exist, so a name left out of this build ends as "unknown
// target". WriteSeeds uses these same names for its subfolders; rename both together.
const Target kTargets[] = {
#ifdef ZOREK5_FUZZ_HAS_DRAWING
    {"drawing", fuzz::Drawing},
    {"compound", fuzz::CompoundDrawing},
    {"linelist", fuzz::LineTypeList},
    {"template", fuzz::TemplateOrRecovery},
    {"emf", fuzz::EmfPicture},
    {"clipboard", fuzz::ClipboardBlock},
#endif
#ifdef ZOREK5_FUZZ_HAS_EXCHANGE
    {"vuxad", fuzz::VuxadDrawing},
#endif
    {"strokelist", fuzz::StrokeList},
    {"linetypes", fuzz::LineTypes},
    {"cp932", fuzz::Cp932},
    {"anchorfile", fuzz::AnchorFile},
    {"slopetext", fuzz::SlopeText},
    {"slopepolylines", fuzz::SlopePolylines},
    {"contourgrid", fuzz::ContourGrid},
    {"profile", fuzz::Profile},
    {"partfile", fuzz::PartFile},
    {"coordfile", fuzz::CoordinateFile},
    {"gml", fuzz::Gml},
    {"tablefile", fuzz::TableFile},
#ifdef ZOREK5_FUZZ_HAS_EXCHANGE
    {"tarvocsv", fuzz::TarvoCsv},
    {"p21", fuzz::StepFile},
#endif
};

}  // namespace

int main(int argc, char** argv) {
  // This comes before the target lookup because both forms take two arguments.
  if (argc == 3 && std::strcmp(argv[1], "--seeds") == 0) {
    fuzz::WriteSeeds(argv[2]);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <target> <corpus folder>\n", argv[0]);
    return 2;
  }
  const Target* target = nullptr;
  for (const Target& t : kTargets)
    if (std::strcmp(t.name, argv[1]) == 0) target = &t;
#ifdef ZOREK5_FUZZ_HAS_EXCHANGE
  // exchange.<key>: the reader registered under the key.
  static std::string exchangeKey;
  static constexpr const char kExchange[] = "exchange.";
  // The lambda captures nothing, since only then does it convert to the plain function pointer in
  // Target. The key therefore reaches it through the static exchangeKey, which is read at the
  // call, after it has been set below. The object is declared outside the if because target may
  // point to it until main ends.
  const Target exchange = {argv[1], [](const uint8_t* data, size_t size) {
                             return fuzz::ExchangeImport(exchangeKey.c_str(), data, size);
                           }};
  // sizeof counts the terminating null, so 9 characters are compared: "exchange.abc" leaves the
  // key "abc".
  if (!target && std::strncmp(argv[1], kExchange, sizeof kExchange - 1) == 0) {
    exchangeKey = argv[1] + sizeof kExchange - 1;
    if (!FindExchange(exchangeKey.c_str())) {
      std::fprintf(stderr, "no exchange format is registered under %s\n", exchangeKey.c_str());
      return 2;
    }
    target = &exchange;
  }
#endif
  if (!target) {
    std::fprintf(stderr, "unknown target %s\n", argv[1]);
    return 2;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(argv[2]))
    if (e.is_regular_file()) files.push_back(e.path());
  // Directory order is unspecified; sorting makes each run replay the files in the same order.
  std::sort(files.begin(), files.end());
  // An empty folder is a failure, otherwise a run that tried nothing would return 0.
  if (files.empty()) {
    std::fprintf(stderr, "no inputs in %s\n", argv[2]);
    return 1;
  }
  for (const auto& p : files) {
    // The name is printed before the run, so after an abort the last one shown is the culprit.
    std::fprintf(stderr, "%s\n", p.filename().c_str());
    std::ifstream f(p, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    target->run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%s: %zu inputs\n", target->name, files.size());
  return 0;
}
