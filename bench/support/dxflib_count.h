#pragma once
// dxflib's bare parse: an adapter that only counts what dxflib hands over
// (the benchmarks' yardstick of reading DXF).  dxflib is linked by the
// benchmarks only.
#include <dxflib/dl_creationadapter.h>

class DxflibCount : public DL_CreationAdapter {
 public:
  void addLine(const DL_LineData&) override { ++count; }
  void addArc(const DL_ArcData&) override { ++count; }
  void addCircle(const DL_CircleData&) override { ++count; }
  void addPolyline(const DL_PolylineData&) override { ++count; }
  void addVertex(const DL_VertexData&) override { ++count; }
  void addText(const DL_TextData&) override { ++count; }
  long count = 0;
};
