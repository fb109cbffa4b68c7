// TessmarWrapper: the surface-estimation tool behind the contour map.
//
//   TessmarWrapper -i infile.csv -o outfile.csv -p param.csv -a X0 Y0 X1 Y1 nx ny
//
// Reads scattered points "x,y,value", estimates a surface and writes its values
// on a regular grid of nx by ny nodes from corner (X0, Y0) to far corner
// (X1, Y1) (see WriteGrid for the file layout).  The surface is
// natural-neighbour (Sibson) interpolation over the Delaunay triangulation of
// the points and of a ring of ghost points round their convex hull, which
// carry the values of the local planes of the nearest points; beyond the ring
// it passes smoothly to an inverse-distance weighting of the nearest points.
// It honours the points, reproduces a plane exactly inside their hull, is
// continuous everywhere and stays within the range of the point values.
//
// This header is free of CGAL; the estimator lives in surface.cpp alone.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessmar {

// Exit codes of the tool.
enum ExitCode : int {
  kOk = 0,
  kBadData = 1,       // input missing, unreadable or unusable
  kBadArguments = 2,  // command line or parameter file wrong
  kWriteFailed = 3,   // the grid could not be written
  kInternal = 4,      // out of memory or an unexpected failure
};

// A failure with its exit code and the one line the tool prints for it.
class Error : public std::runtime_error {
 public:
  Error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

struct DataPoint {
  double x = 0, y = 0, z = 0;
};

enum class Method { NaturalNeighbour, Linear, Idw };

// Contents of the parameter file.
struct Params {
  Method method = Method::NaturalNeighbour;
  int neighbours = 8;          // nearest points used by the weighting and the local planes
  double power = 2.0;          // exponent of the inverse-distance weights
  double blend_distance = 0;   // 0: automatic (see Surface)
};

// The grid asked for on the command line: nx by ny nodes, node (0, 0) at
// (x0, y0), node (nx-1, ny-1) at (x1, y1).
struct GridSpec {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int nx = 0, ny = 0;
  double XStep() const;
  double YStep() const;
};

struct Arguments {
  std::string in, out, param;
  GridSpec grid;
};

// Largest accepted coordinate magnitude, node count per side and in all.
inline constexpr double kMaxCoordinate = 1e12;
inline constexpr int kMaxNodesPerSide = 100000;
inline constexpr std::int64_t kMaxNodes = 100000000;

// Command line (without the program name).  Throws Error(kBadArguments).
Arguments ParseArguments(const std::vector<std::string>& args);

// Reads "x,y,value" lines (LF or CR LF; blank lines skipped).  Points given
// twice with the same value are kept once; with different values it is an
// error.  Throws Error(kBadData).
std::vector<DataPoint> ReadPoints(const std::string& path);

// Parses parameter-file text; `name` is used in messages.  Throws Error(kBadArguments).
Params ParseParams(const std::string& text, const std::string& name);
// The text written for a missing parameter file.
std::string DefaultParamsText();
// Reads the parameter file, or writes the defaults there when it does not exist
// (a failure to write it is reported to `warn` and is not an error).
Params LoadOrCreateParams(const std::string& path, std::ostream& warn);

// Shortest C-locale text that reads back as the same double ("-0" becomes "0").
std::string FormatNumber(double v);

// The estimated surface over a set of points.  Evaluation keeps search hints,
// so one Surface is used by one thread at a time.
class Surface {
 public:
  // Throws Error(kBadData) with fewer than three distinct points or when they
  // all lie on one line.  Points must be distinct (ReadPoints ensures it).
  Surface(const std::vector<DataPoint>& points, const Params& params);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  double operator()(double x, double y);
  // Values at (x0 + j * step, y) for j = 0 .. n-1.
  void Row(double y, double x0, double step, int n, double* out);

  // True when (x, y) lies inside the convex hull of the points or on its boundary.
  bool InsideHull(double x, double y) const;
  // Blend distance in use (resolved when the parameter is 0).
  double BlendDistance() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes the grid file: line 1 "nx,ny,xstep,ystep,xorigin,yorigin", then ny
// lines of nx values, the top row (y = y1) first, lines ended by CR LF.  The
// file is written under a temporary name beside `path` and renamed over it
// when complete.  Throws Error(kWriteFailed).
void WriteGrid(const std::string& path, const GridSpec& grid, Surface& surface);

// Writes `text` to `path` through a temporary file and a rename.  Throws Error(kWriteFailed).
void WriteFileAtomically(const std::string& path, const std::string& text);

// The whole tool: arguments (without the program name), messages to `err`.
// When a run with a sound command line fails, the output file named by -o is
// removed (-o never names the input or parameter file), so no earlier grid can
// be taken for this run's result.  Returns the exit code.
int Run(const std::vector<std::string>& args, std::ostream& err);

}  // namespace tessmar
