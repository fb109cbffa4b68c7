#include "exchange/dxf/dxfstrokes.h"

#include <numbers>

#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/vuxsub2/strokes/text.h"

namespace dxf {

namespace {
double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
}  // namespace

int AddStrokes(Drawing& d, const CStrokeList& strokes, const std::function<EntityProps(const CStroke&)>& propsOf) {
  int left = 0;
  for (const CStroke* s : strokes) {
    if (!s) continue;
    if (const auto* line = dynamic_cast<const CLine*>(s); line && s->GetStrokeType() == STROKE_LINE) {
      const int n = line->GetSize();
      if (n < 2) {
        ++left;
      } else if (n == 2 && !line->IsClosed()) {
        d.lines.push_back({propsOf(*s), *line->GetPt(0), *line->GetPt(1)});
      } else {
        // A closed line repeats its first point at the end; DXF closes by its flag.
        const bool closed = line->IsClosed() != FALSE;
        Polyline p{propsOf(*s), {}, closed};
        for (int i = 0; i < (closed ? n - 1 : n); ++i) p.points.push_back(*line->GetPt(i));
        d.polylines.push_back(std::move(p));
      }
    } else if (const auto* arc = dynamic_cast<const CArc*>(s); arc && s->GetStrokeType() == STROKE_ARC) {
      if (arc->IsCircle())
        d.circles.push_back({propsOf(*s), arc->GetOri(), arc->GetRad()});
      else
        d.arcs.push_back(
            {propsOf(*s), arc->GetOri(), arc->GetRad(), Degrees(arc->GetStartAngle()), Degrees(arc->GetEndAngle())});
    } else if (const auto* text = dynamic_cast<const CText*>(s);
               text && s->GetStrokeType() == STROKE_TEXT && !text->IsMultilineText() && text->GetHeight() > 0) {
      // The position code: horizontal 0 left, 2 right, 6 centre; vertical
      // 0 top, 8 bottom, 16 middle.
      const int h = text->GetPosition() & 6, v = text->GetPosition() & 24;
      Text t{propsOf(*s), text->GetOri(), text->GetHeight(), Degrees(text->GetAngle()),
             text->GetWidth() / text->GetHeight(), h == 2 ? 2 : h == 6 ? 1 : 0, v == 8 ? 1 : v == 16 ? 2 : 3,
             text->GetString()};
      d.texts.push_back(std::move(t));
    } else {
      ++left;
    }
  }
  return left;
}

}  // namespace dxf
