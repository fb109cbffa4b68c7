#pragma once
// The Japanese plane rectangular coordinate system: latitude and longitude
// of the geodetic datums JGD2011 and JGD2000 projected into one of its 19
// zones (index 0 = zone I … 18 = zone XIX) through PROJ.  PROJ works offline
// here: the network is switched off and only the installed database is read.
//
// The zone systems give northing first (their axis X points north); this
// class hands out easting and northing as the drawing uses them: real x =
// easting, real y = northing, in metres.
#include <memory>

#include "interfaces/win/cstring.h"

enum class GeodeticDatum { JGD2000, JGD2011 };

class CPlaneZoneProjection {
 public:
  static constexpr int ZONE_COUNT = 19;
  // The EPSG code of a zone's projected system (JGD2011: 6669 … 6687,
  // JGD2000: 2443 … 2461), 0 for an index outside 0..18.
  static int EpsgCode(GeodeticDatum datum, int zone);

  CPlaneZoneProjection(GeodeticDatum datum, int zone);
  ~CPlaneZoneProjection();
  CPlaneZoneProjection(const CPlaneZoneProjection&) = delete;
  CPlaneZoneProjection& operator=(const CPlaneZoneProjection&) = delete;

  // False when PROJ could not set the transformation up (Error() says why).
  bool IsValid() const;
  const CString& Error() const { return m_error; }

  // Projects n points in place: on entry x holds latitudes and y longitudes
  // (degrees), on return x eastings and y northings (metres).  False when a
  // point could not be projected (it is left as PROJ left it).
  bool Forward(double* x, double* y, size_t n) const;
  bool Forward(double lat, double lon, double& easting, double& northing) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  CString m_error;
};
