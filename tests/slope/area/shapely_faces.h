#pragma once
// Faces of line sets as shapely (/usr/bin/python3, python3-shapely) gives
// them, compared with ours, for the tests of the splitters.
#include <string>
#include <utility>
#include <vector>

#include "interfaces/vuxsub2/store/regions.h"

namespace shapelyfaces {

bool HaveShapely();

// shapely's faces compared with ours: the count of shapely's faces and how
// many of ours equal one of them (symmetric difference within 1e-9 of the
// area).  mode "polygonize" takes all lines; "split" the first line as the
// outer ring and the others as cuts (shapely cuts by one line at a time).
struct Round {
  std::vector<regions::Polyline> lines;
  std::vector<regions::Face> ours;
};

// All rounds in one run of python; one answer per round ({-1, -1} each
// when python fails).
std::vector<std::pair<int, int>> AskShapely(const std::string& mode, const std::vector<Round>& rounds);

}  // namespace shapelyfaces
