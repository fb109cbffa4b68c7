/*
 * Projects latitude and longitude into a plane rectangular zone with PROJ. The constructor picks
 * the source and target systems by EPSG code and either leaves a usable transformation or fills
 * m_error, so callers should ask IsValid before relying on it. Forward then converts arrays in
 * place, and its single-point form goes through the same path.
 */
#include "interfaces/vuxsub2/mapdata/planezone.h"

#include <proj.h>

#include <cmath>
#include <string>

// The transformation was created in the context, so it is destroyed before it.
struct CPlaneZoneProjection::Impl {
  PJ_CONTEXT* ctx = nullptr;
  PJ* pj = nullptr;
  ~Impl() {
    if (pj) proj_destroy(pj);
    if (ctx) proj_context_destroy(ctx);
  }
};

int CPlaneZoneProjection::EpsgCode(GeodeticDatum datum, int zone) {
  if (zone < 0 || zone >= ZONE_COUNT) return 0;
  // Zone codes run consecutively: index 8 gives 6677 for JGD2011 and 2451 for JGD2000.
  return (datum == GeodeticDatum::JGD2011 ? 6669 : 2443) + zone;
}

CPlaneZoneProjection::CPlaneZoneProjection(GeodeticDatum datum, int zone) : m_impl(std::make_unique<Impl>()) {
  const int target = EpsgCode(datum, zone);
  if (target == 0) {
    m_error = "zone index out of range";
    return;
  }
  m_impl->ctx = proj_context_create();
  if (!m_impl->ctx) {
    m_error = "PROJ context";
    return;
  }
  proj_context_set_enable_network(m_impl->ctx, 0);
  proj_log_level(m_impl->ctx, PJ_LOG_NONE);
  const std::string from = datum == GeodeticDatum::JGD2011 ? "EPSG:6668" : "EPSG:4612";
  const std::string to = "EPSG:" + std::to_string(target);
  m_impl->pj = proj_create_crs_to_crs(m_impl->ctx, from.c_str(), to.c_str(), nullptr);
  if (!m_impl->pj) m_error = CString(proj_context_errno_string(m_impl->ctx, proj_context_errno(m_impl->ctx)));
}

CPlaneZoneProjection::~CPlaneZoneProjection() = default;

bool CPlaneZoneProjection::IsValid() const { return m_impl && m_impl->pj; }

bool CPlaneZoneProjection::Forward(double* x, double* y, size_t n) const {
  if (!IsValid()) return false;
  if (n == 0) return true;
  // Both systems keep their EPSG axis order: latitude, longitude in;
  // northing, easting out.
  proj_trans_generic(m_impl->pj, PJ_FWD, x, sizeof(double), n, y, sizeof(double), n, nullptr, 0, 0, nullptr, 0, 0);
  // PROJ marks a point it can't project with an infinite value, which the finite test detects. The
  // loop carries on after such a point so that all the others still get their axes swapped.
  bool ok = true;
  for (size_t i = 0; i < n; ++i) {
    const double northing = x[i];
    x[i] = y[i];
    y[i] = northing;
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) ok = false;
  }
  return ok;
}

bool CPlaneZoneProjection::Forward(double lat, double lon, double& easting, double& northing) const {
  // The results are written even when the projection fails, so check the return value before using
  // them.
  double x = lat, y = lon;
  const bool ok = Forward(&x, &y, 1);
  easting = x;
  northing = y;
  return ok;
}
