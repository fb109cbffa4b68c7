#pragma once
// A streaming reader of the fundamental geospatial data's GML (the base-map
// files published as JPGIS GML, one Dataset of features per file).  The
// file is read piece by piece through libxml2's reader; no document tree is
// built, so memory stays with what the caller keeps.
//
// What is taken: every gml:posList inside a feature (a curve, or a ring of a
// surface) becomes one curve of latitude/longitude pairs, in the order the
// file gives them ("lat lon lat lon …", srsName "fguuid:jgd2011.bl" or
// "fguuid:jgd2000.bl").  Point features (gml:pos) are not taken.
//
// Safety: no network access, no DTD loaded, entity references are never
// expanded and external entities never fetched.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/mapdata/planezone.h"
#include "interfaces/win/cstring.h"

struct GmlCurve {
  std::string featureClass;  // the feature's element name ("RdEdg", "Cntr" …)
  GeodeticDatum datum = GeodeticDatum::JGD2011;
  std::vector<double> lat, lon;  // degrees, in file order
};

struct GmlReadStatus {
  enum Kind { Ok, CannotOpen, BadXml, BadCoordinates, UnknownSrs, Cancelled };
  Kind kind = Ok;
  int line = 0;         // line of the fault in the file, when known
  CString detail;       // libxml2's message, the srsName …
};

// Called for each curve; return false to stop (the read ends Cancelled).
using GmlCurveSink = std::function<bool(const GmlCurve&)>;
// Called as the file is read (bytes so far); return false to stop.
using GmlByteProgress = std::function<bool(uint64_t bytesRead)>;

GmlReadStatus ReadFgdGml(const CString& path, const GmlCurveSink& sink, const GmlByteProgress& progress = {});
