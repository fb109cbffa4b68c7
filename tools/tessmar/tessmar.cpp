// TessmarWrapper: command line, files and the run (the estimator is in surface.cpp).
#include "tessmar.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <filesystem>
#include <numeric>
#include <ostream>
#include <string_view>
#include <system_error>

namespace tessmar {
namespace fs = std::filesystem;

namespace {

// 1 GiB. The message in ReadWholeFile spells this size out, so the two must change together.
constexpr std::uintmax_t kMaxInputBytes = std::uintmax_t{1} << 30;

// The result is a view into the caller's text and must not outlive it. A carriage return is
// stripped at the end only, not at the front.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Empty fields are kept: "1,,2" gives three fields, "1,2," gives three with the last one empty,
// and an empty line gives one. The fields are views into the text of `line`, which must stay alive
// while they are used.
std::vector<std::string_view> Split(std::string_view line, char sep) {
  std::vector<std::string_view> fields;
  for (;;) {
    std::size_t at = line.find(sep);
    fields.push_back(line.substr(0, at));
    if (at == std::string_view::npos) break;
    line.remove_prefix(at + 1);
  }
  return fields;
}

// A finite decimal number, the whole (trimmed) text; C locale.
bool ParseDouble(std::string_view text, double& value) {
  text = Trim(text);
  // std::from_chars takes a leading minus but no leading plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // `ptr == end` refuses text left over, as in "12abc", and isfinite refuses "inf" and "nan",
  // which from_chars reads as numbers. `value` may have been changed even when the result is
  // false: "12abc" leaves 12 in it.
  return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(value);
}

// Reads a whole decimal int under the same rules. "3.0" fails because reading stops at the point,
// and a number too large for int fails through `ec`.
bool ParseInt(std::string_view text, int& value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string SystemMessage(int err) { return std::generic_category().message(err); }

// The whole file, or an Error(code) saying why not.
std::string ReadWholeFile(const std::string& path, const std::string& what, int code) {
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st))
    throw Error(code, "cannot read " + what + " " + Quote(path) + ": the file does not exist");
  if (fs::is_directory(st))
    throw Error(code, "cannot read " + what + " " + Quote(path) + ": it is a folder");
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw Error(code, "cannot read " + what + " " + Quote(path) + ": " + SystemMessage(errno));
  std::string text;
  char buf[1 << 16];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    text.append(buf, n);
    // The size is checked as the bytes arrive, not taken from the file status, so the limit also
    // holds for a pipe or a file that is still growing.
    if (text.size() > kMaxInputBytes) {
      std::fclose(f);
      throw Error(code, "cannot read " + what + " " + Quote(path) + ": the file is larger than 1 GiB");
    }
  }
  bool failed = std::ferror(f);
  // Saved before fclose, which may set errno itself.
  int err = errno;
  std::fclose(f);
  if (failed) throw Error(code, "cannot read " + what + " " + Quote(path) + ": " + SystemMessage(err));
  return text;
}

// Calls `fn(line_number, line)` for every line (LF or CR LF; a leading UTF-8 BOM skipped).
template <typename Fn>
void ForEachLine(std::string_view text, Fn fn) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int number = 0;
  while (!text.empty()) {
    std::size_t at = text.find('\n');
    std::string_view line = text.substr(0, at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    fn(++number, line);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
}

// Writes a file under a temporary name next to the target and renames it over the target in
// Commit, so the target keeps its old content until the new one is complete. Being in the same
// folder keeps the rename within one file system. The process id in the name keeps two runs apart,
// but one process must not have two of these open for the same target.
class TempFile {
 public:
  explicit TempFile(const std::string& target)
      : target_(target), path_(target + ".tmp" + std::to_string(::getpid())) {
    file_ = std::fopen(path_.c_str(), "wb");
    // The destructor does not run when the constructor throws; here no file has been opened, so
    // nothing is left to close or remove.
    if (!file_) Fail(errno);
  }
  ~TempFile() {
    if (file_) std::fclose(file_);
    // Reached without a commit when an exception unwinds the stack, so a failed write leaves no
    // temporary file behind.
    if (!committed_) std::remove(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  void Write(std::string_view data) {
    if (std::fwrite(data.data(), 1, data.size(), file_) != data.size()) Fail(errno);
  }
  void Commit() {
    // fflush moves the stream's buffer to the system and fsync moves it to the disk. Both come
    // before the rename, so that a crash cannot leave the target's name on a file whose data was
    // never stored.
    if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) Fail(errno);
    std::FILE* f = file_;
    // Cleared before the close, because the stream is gone after fclose even when that fails, and
    // the destructor would otherwise close it a second time.
    file_ = nullptr;
    if (std::fclose(f) != 0) Fail(errno);
    if (std::rename(path_.c_str(), target_.c_str()) != 0) Fail(errno);
    // Set last, so a failure in any step above still has the destructor remove the temporary file.
    committed_ = true;
  }

 private:
  // The callers pass errno as an argument, so it is read before the message is built, which could
  // change it.
  [[noreturn]] void Fail(int err) {
    throw Error(kWriteFailed, "cannot write " + Quote(target_) + ": " + SystemMessage(err));
  }
  std::string target_, path_;
  std::FILE* file_ = nullptr;
  bool committed_ = false;
};

// DefaultParamsText writes these names into the parameter file, so ParseParams must accept each of
// them.
const char* MethodName(Method m) {
  switch (m) {
    case Method::NaturalNeighbour: return "natural_neighbour";
    case Method::Linear: return "linear";
    case Method::Idw: return "idw";
  }
  return "";
}

std::string Lower(std::string_view s) {
  std::string r(s);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char above 127 can be.
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

const char kUsage[] =
    "usage: TessmarWrapper -i infile.csv -o outfile.csv [-p param.csv] -a X0 Y0 X1 Y1 nx ny";

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ea, eb;
  // weakly_canonical resolves links and dots in the part of the path that exists and accepts a
  // rest that does not, so an output file not yet created can be compared: "./a.csv" equals
  // "a.csv". If either path cannot be resolved, the plain texts are compared.
  fs::path pa = fs::weakly_canonical(a, ea), pb = fs::weakly_canonical(b, eb);
  if (ea || eb) return a == b;
  return pa == pb;
}

}  // namespace

// nx nodes have nx - 1 gaps between them: from 0 to 10 with 11 nodes the step is 1. A single node
// has no gap, so the width stands in, or 1 when that is zero; this keeps the step above zero for
// the grid header.
double GridSpec::XStep() const {
  if (nx > 1) return (x1 - x0) / (nx - 1);
  return x1 > x0 ? x1 - x0 : 1.0;
}

double GridSpec::YStep() const {
  if (ny > 1) return (y1 - y0) / (ny - 1);
  return y1 > y0 ? y1 - y0 : 1.0;
}

std::string FormatNumber(double v) {
  char buf[64];
  // Without a format or precision, to_chars writes the shortest text that reads back as the same
  // double, whatever the locale. That is far shorter than the buffer, so the error code needs no
  // check.
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v + 0.0);  // + 0.0 turns -0 into 0
  (void)ec;
  return std::string(buf, ptr);
}

// Takes the options in any order. What can be checked alone is checked as it is read; rules
// between values wait until the loop is done. Each fault is thrown as an Error with kBadArguments
// and the usage text.
Arguments ParseArguments(const std::vector<std::string>& args) {
  Arguments a;
  bool have_grid = false;
  auto bad = [](const std::string& what) { return Error(kBadArguments, what + " (" + kUsage + ")"); };
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& opt = args[k];
    std::string* target = opt == "-i" ? &a.in : opt == "-o" ? &a.out : opt == "-p" ? &a.param : nullptr;
    if (target) {
      // An empty string marks an option not yet given, which is why an empty file name is refused
      // below.
      if (!target->empty()) throw bad("option " + opt + " is given twice");
      if (k + 1 >= args.size() || args[k + 1].empty()) throw bad("option " + opt + " needs a file name");
      *target = args[++k];
    } else if (opt == "-a") {
      if (have_grid) throw bad("option -a is given twice");
      // The last value is at k + 6: with -a at index 4 there must be at least 11 arguments. The
      // six are taken by position, so "-5" is read as a coordinate and not as an option.
      if (k + 6 >= args.size()) throw bad("option -a needs six values X0 Y0 X1 Y1 nx ny");
      double* corners[4] = {&a.grid.x0, &a.grid.y0, &a.grid.x1, &a.grid.y1};
      const char* names[6] = {"X0", "Y0", "X1", "Y1", "nx", "ny"};
      for (int c = 0; c < 4; ++c) {
        const std::string& t = args[k + 1 + c];
        if (!ParseDouble(t, *corners[c])) throw bad("-a: " + std::string(names[c]) + " " + Quote(t) + " is not a number");
        if (std::fabs(*corners[c]) > kMaxCoordinate)
          throw bad("-a: " + std::string(names[c]) + " " + t + " is out of range (at most 1e12 in size)");
      }
      int* counts[2] = {&a.grid.nx, &a.grid.ny};
      for (int c = 0; c < 2; ++c) {
        const std::string& t = args[k + 5 + c];
        if (!ParseInt(t, *counts[c])) throw bad("-a: " + std::string(names[4 + c]) + " " + Quote(t) + " is not a whole number");
        if (*counts[c] < 1 || *counts[c] > kMaxNodesPerSide)
          throw bad("-a: " + std::string(names[4 + c]) + " " + t + " is out of range (1 to 100000)");
      }
      k += 6;
      have_grid = true;
    } else {
      throw bad("unknown argument " + Quote(opt));
    }
  }
  if (a.in.empty()) throw bad("option -i (input file) is missing");
  if (a.out.empty()) throw bad("option -o (output file) is missing");
  if (!have_grid) throw bad("option -a (grid) is missing");
  const GridSpec& g = a.grid;
  // Multiplied in 64 bits, since 100000 by 100000 nodes would overflow an int.
  if (std::int64_t{g.nx} * g.ny > kMaxNodes) throw bad("-a: the grid has more than 100000000 nodes");
  // Several nodes need a step above zero, so X1 must lie beyond X0; a single node may have both
  // equal.
  if (g.nx > 1 ? !(g.x1 > g.x0) : g.x1 < g.x0) throw bad("-a: X1 must be greater than X0");
  if (g.ny > 1 ? !(g.y1 > g.y0) : g.y1 < g.y0) throw bad("-a: Y1 must be greater than Y0");
  // The output is replaced on success and removed by Run on failure, so an input under the same
  // name would be lost either way.
  if (SameFile(a.out, a.in) || (!a.param.empty() && SameFile(a.out, a.param)))
    throw bad("the output file must differ from the input and parameter files");
  return a;
}

std::vector<DataPoint> ReadPoints(const std::string& path) {
  const std::string text = ReadWholeFile(path, "input file", kBadData);
  const std::string where = "input file " + Quote(path) + " line ";
  std::vector<DataPoint> points;
  // Runs parallel to `points`: the line each point came from, for the message about duplicates.
  std::vector<int> lines;
  ForEachLine(text, [&](int number, std::string_view line) {
    if (Trim(line).empty()) return;
    std::vector<std::string_view> f = Split(line, ',');
    if (f.size() != 3)
      throw Error(kBadData, where + std::to_string(number) + ": expected x,y,value, found " +
                                std::to_string(f.size()) + " field" + (f.size() == 1 ? "" : "s"));
    double v[3];
    for (int c = 0; c < 3; ++c) {
      if (!ParseDouble(f[c], v[c]))
        throw Error(kBadData, where + std::to_string(number) + ": " + Quote(Trim(f[c])) + " is not a number");
      // Only x and y are limited in size; the value need only be finite.
      if (c < 2 && std::fabs(v[c]) > kMaxCoordinate)
        throw Error(kBadData, where + std::to_string(number) + ": coordinate " + std::string(Trim(f[c])) +
                                  " is out of range (at most 1e12 in size)");
    }
    points.push_back({v[0], v[1], v[2]});
    lines.push_back(number);
  });

  // Points given more than once: the same value is kept once, different values are an error.
  std::vector<std::size_t> order(points.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Indices are sorted, not the points, so the points keep their file order. The index as last key
  // puts equal points in file order, so `first` is always the earlier line.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const DataPoint &p = points[a], &q = points[b];
    return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : a < b;
  });
  std::vector<char> drop(points.size(), 0);
  for (std::size_t k = 1; k < order.size(); ++k) {
    const std::size_t first = order[k - 1], second = order[k];
    const DataPoint &p = points[first], &q = points[second];
    if (p.x != q.x || p.y != q.y) continue;
    if (p.z != q.z)
      throw Error(kBadData, "input file " + Quote(path) + ": point (" + FormatNumber(p.x) + ", " +
                                FormatNumber(p.y) + ") is given twice with different values: " +
                                FormatNumber(p.z) + " on line " + std::to_string(lines[first]) + " and " +
                                FormatNumber(q.z) + " on line " + std::to_string(lines[second]));
    drop[second] = 1;
  }
  // Closes the gaps in place; `kept` never passes k, so no point is overwritten before it is read.
  std::size_t kept = 0;
  for (std::size_t k = 0; k < points.size(); ++k)
    if (!drop[k]) points[kept++] = points[k];
  points.resize(kept);
  return points;
}

std::string DefaultParamsText() {
  // The values are taken from a default Params, so the file written always states the defaults in
  // force.
  const Params d;
  std::string t;
  t += "# TessmarWrapper parameters: one \"name,value\" per line; lines starting with # are comments.\r\n";
  t += "# method: natural_neighbour (Sibson natural-neighbour interpolation over the Delaunay\r\n";
  t += "#   triangulation), linear (linear on the Delaunay triangles) or idw (inverse-distance\r\n";
  t += "#   weighting everywhere).\r\n";
  t += std::string("method,") + MethodName(d.method) + "\r\n";
  t += "# Round the points the surface follows the planes through the nearest points a little way\r\n";
  t += "# out; farther out it passes, over blend_distance, to an inverse-distance weighting of the\r\n";
  t += "# nearest points.  Every value stays within the range of the point values.\r\n";
  t += "# neighbours: nearest points used (1 to 64); power: exponent of the weights (above 0, at most 10).\r\n";
  t += "neighbours," + std::to_string(d.neighbours) + "\r\n";
  t += "power," + FormatNumber(d.power) + "\r\n";
  t += "# blend_distance: in drawing units; 0 = three times the median spacing of the points.\r\n";
  t += "blend_distance," + FormatNumber(d.blend_distance) + "\r\n";
  return t;
}

// Parameters not named keep their defaults. `name` only introduces the error messages.
Params ParseParams(const std::string& text, const std::string& name) {
  Params p;
  std::vector<std::string> seen;
  ForEachLine(text, [&](int number, std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() == '#') return;
    const std::string where = name + " line " + std::to_string(number) + ": ";
    // Only the first comma separates, so "power,2,3" has the value "2,3", which is then refused as
    // a number.
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) throw Error(kBadArguments, where + "expected name,value");
    const std::string key = Lower(Trim(line.substr(0, comma)));
    const std::string_view value = Trim(line.substr(comma + 1));
    if (std::find(seen.begin(), seen.end(), key) != seen.end())
      throw Error(kBadArguments, where + Quote(key) + " is given twice");
    seen.push_back(key);
    if (key == "method") {
      const std::string m = Lower(value);
      if (m == "natural_neighbour" || m == "natural_neighbor") p.method = Method::NaturalNeighbour;
      else if (m == "linear") p.method = Method::Linear;
      else if (m == "idw") p.method = Method::Idw;
      else throw Error(kBadArguments, where + "unknown method " + Quote(value) + " (natural_neighbour, linear or idw)");
    } else if (key == "neighbours" || key == "neighbors") {
      if (!ParseInt(value, p.neighbours) || p.neighbours < 1 || p.neighbours > 64)
        throw Error(kBadArguments, where + "neighbours must be a whole number from 1 to 64, not " + Quote(value));
    } else if (key == "power") {
      if (!ParseDouble(value, p.power) || !(p.power > 0) || p.power > 10)
        throw Error(kBadArguments, where + "power must be a number above 0 and at most 10, not " + Quote(value));
    } else if (key == "blend_distance") {
      // Zero is let through because Surface reads it as a request for three times the median
      // spacing.
      if (!ParseDouble(value, p.blend_distance) || p.blend_distance < 0 || p.blend_distance > kMaxCoordinate)
        throw Error(kBadArguments, where + "blend_distance must be a number of at least 0, not " + Quote(value));
    } else {
      throw Error(kBadArguments, where + "unknown parameter " + Quote(Trim(line.substr(0, comma))) +
                                     " (method, neighbours, power, blend_distance)");
    }
  });
  return p;
}

Params LoadOrCreateParams(const std::string& path, std::ostream& warn) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is missing counts as present.
  // It is then reported by ReadWholeFile instead of being replaced by a default file.
  if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) {
    try {
      WriteFileAtomically(path, DefaultParamsText());
    } catch (const Error& e) {
      // The run needs only the default values, not the file, so a folder that cannot be written to
      // is no reason to stop.
      warn << "TessmarWrapper: warning: default parameters used; " << e.what() << '\n';
    }
    return Params{};
  }
  return ParseParams(ReadWholeFile(path, "parameter file", kBadArguments), "parameter file " + Quote(path));
}

void WriteFileAtomically(const std::string& path, const std::string& text) {
  TempFile f(path);
  f.Write(text);
  f.Commit();
}

// Writes a header of nx, ny, the steps and the lower left corner, then one line per row, the
// highest y first: with y0 = 0, step 5 and ny = 3 the rows are y = 10, 5, 0. One row is held in
// memory at a time, as a grid may have 100 million nodes.
void WriteGrid(const std::string& path, const GridSpec& grid, Surface& surface) {
  const double xs = grid.XStep(), ys = grid.YStep();
  TempFile f(path);
  std::string line = std::to_string(grid.nx) + "," + std::to_string(grid.ny) + "," + FormatNumber(xs) + "," +
                     FormatNumber(ys) + "," + FormatNumber(grid.x0) + "," + FormatNumber(grid.y0) + "\r\n";
  f.Write(line);
  std::vector<double> row(static_cast<std::size_t>(grid.nx));
  for (int i = grid.ny - 1; i >= 0; --i) {
    // Computed from the index, not by repeated subtraction, so rounding errors do not add up over
    // the rows.
    const double y = grid.y0 + i * ys;
    surface.Row(y, grid.x0, xs, grid.nx, row.data());
    line.clear();
    for (int j = 0; j < grid.nx; ++j) {
      // FormatNumber would write "nan" or "inf" into the grid. Throwing here drops the temporary
      // file, and the target has not been touched yet.
      if (!std::isfinite(row[j]))
        throw Error(kBadData, "no finite value could be estimated at (" + FormatNumber(grid.x0 + j * xs) + ", " +
                                  FormatNumber(y) + ")");
      if (j) line += ',';
      line += FormatNumber(row[j]);
    }
    line += "\r\n";
    f.Write(line);
  }
  f.Commit();
}

// Turns every outcome into an exit code and at most one error line. The parameters are loaded
// before the points, so a missing parameter file is created even when the input file turns out to
// be bad.
int Run(const std::vector<std::string>& args, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    err << kUsage << '\n';
    return kOk;
  }
  std::string output;  // set once the arguments are known to be sound
  int code;
  try {
    const Arguments a = ParseArguments(args);
    // Not set before ParseArguments has returned: a command refused because -o names the input
    // file must not get that file removed below.
    output = a.out;
    const Params params = a.param.empty() ? Params{} : LoadOrCreateParams(a.param, err);
    const std::vector<DataPoint> points = ReadPoints(a.in);
    Surface surface(points, params);
    WriteGrid(a.out, a.grid, surface);
    return kOk;
  } catch (const Error& e) {
    err << "TessmarWrapper: " << e.what() << '\n';
    code = e.code();
  } catch (const std::bad_alloc&) {
    err << "TessmarWrapper: not enough memory\n";
    // std::bad_alloc derives from std::exception, so its handler has to stand before the general
    // one.
    code = kInternal;
  } catch (const std::exception& e) {
    err << "TessmarWrapper: internal error: " << e.what() << '\n';
    code = kInternal;
  }
  // A grid left from an earlier run must not pass for this run's result.
  if (!output.empty()) {
    std::error_code ec;
    // The link itself is examined and removed, not the file it points to. Folders and devices such
    // as /dev/null are left alone. A failed removal is ignored, since the exit code already
    // reports the failure.
    const fs::file_status st = fs::symlink_status(output, ec);
    if (!ec && (fs::is_regular_file(st) || fs::is_symlink(st))) fs::remove(output, ec);
  }
  return code;
}

}  // namespace tessmar
