// The outside files of the map commands: the survey coordinate file of
// command 61 and the base-map GML of the fundamental geospatial data.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "commands/map/coordfile.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/temp_file.h"
#include "interfaces/vuxsub2/mapdata/gmlreader.h"

// Checks both outcomes of the reader: a refusal must leave the points empty and carry an error
// kind, an acceptance must give at least two finite points with one line number each.
int fuzz::CoordinateFile(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<CDPoint> points;
  std::vector<int> lines;
  CoordFileError error;
  if (!ReadCoordinateText(text, points, error, &lines)) {
    // A refusal names its reason (and its line, but for too few points)
    // and gives no point.
    Check(points.empty(), "a refused coordinate file gave points");
    Check(error.kind != CoordFileError::None, "a refused coordinate file gave no reason");
    Check(error.kind == CoordFileError::TooFewPoints || error.line >= 1, "a refusal names no line");
    return 0;
  }
  Check(points.size() >= 2, "a coordinate file of fewer than two points was accepted");
  Check(lines.size() == points.size(), "the lines of the points are not one a point");
  for (size_t i = 0; i < points.size(); ++i) {
    Check(std::isfinite(points[i].x) && std::isfinite(points[i].y), "a point read is not finite");
    // Line numbers start at 1 and rise strictly: 1, 3, 7 passes with lines skipped between points,
    // while 2, 2 aborts because two points claim one line.
    Check(lines[i] >= 1 && (i == 0 || lines[i] > lines[i - 1]), "the points' lines do not go down the file");
  }
  return 0;
}

int fuzz::Gml(const uint8_t* data, size_t size) {
  const std::string path = WriteTempFile("input.xml", data, size);
  size_t curves = 0;
  // The callback checks each curve as it arrives, so curves delivered before a later refusal are
  // tested too. The count comparison comes first because the loop indexes both arrays by the size
  // of lat.
  const GmlReadStatus status = ReadFgdGml(CString(path), [&](const GmlCurve& c) {
    ++curves;
    Check(c.lat.size() == c.lon.size(), "a curve read has latitudes and longitudes of different counts");
    for (size_t i = 0; i < c.lat.size(); ++i)
      Check(std::isfinite(c.lat[i]) && std::isfinite(c.lon[i]), "a coordinate read is not finite");
    return true;
  });
  // The file was just written and the callback returns true each time, so neither status is
  // expected.
  Check(status.kind != GmlReadStatus::Cancelled && status.kind != GmlReadStatus::CannotOpen,
        "a GML file written for the reader was not read");
  // Relies on the order of the enumerators: refusals with a reason start at BadXml.
  if (status.kind != GmlReadStatus::Ok) Check(status.kind >= GmlReadStatus::BadXml, "a refusal gave no reason");
  return 0;
}
