#pragma once
// Point snapping strategies, one per coordinate mode.  Snap adjusts the point
// in place and returns 1 when it is accepted.
#include "interfaces/vuxsub2/base/dpoint.h"

class CPointOffset {
 public:
  virtual ~CPointOffset() = default;
  virtual int Snap(CDPoint* point, int click, CDPoint* last);
  virtual void Reset();
};

class CPointOffsetFree : public CPointOffset {};

// Mode 1: the nearest grid point of pitch m_dPitch (paper mm).
class CPointOffsetGrid : public CPointOffset {
 public:
  explicit CPointOffsetGrid(double pitch) : m_dPitch(pitch) {}
  int Snap(CDPoint* point, int click, CDPoint* last) override;
  double m_dPitch;
};
