#pragma once
// The GEOS context the core library's geometry runs in: one per thread, made
// on first use and finished when the thread ends.  GEOS's messages are not
// taken: failures come back as null results, which every caller handles.
// Only .cpp files of the core library that call GEOS include this.
#include <geos_c.h>

#include <memory>

namespace geom {

GEOSContextHandle_t GeosContext();

// Owns a GEOS geometry of the calling thread's context.
struct GeosDeleter {
  void operator()(GEOSGeometry* g) const {
    if (g) GEOSGeom_destroy_r(GeosContext(), g);
  }
};
using GeosPtr = std::unique_ptr<GEOSGeometry, GeosDeleter>;

}  // namespace geom
