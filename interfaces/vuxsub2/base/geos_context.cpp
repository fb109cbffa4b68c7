/*
 * A thread_local holder ties the handle's life to the calling thread.
 */
#include "interfaces/vuxsub2/base/geos_context.h"

GEOSContextHandle_t geom::GeosContext() {
  struct Holder {
    GEOSContextHandle_t h = GEOS_init_r();
    ~Holder() { GEOS_finish_r(h); }
  };
  thread_local Holder holder;
  return holder.h;
}
