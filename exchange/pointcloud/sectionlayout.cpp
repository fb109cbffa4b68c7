/*
 * Turns a section set into strokes on one sheet. The largest section extent fixes a common cell in
 * metres, the cell count fixes the grid, and the grid together with the paper size fixes the
 * scale; only then can positions on paper be computed. For each section the document's coordinate
 * origin is moved to its cell, and RealToPap then maps real metres to paper for every stroke of
 * that section. The small functions for cells, scale steps and grid values hold no state of their
 * own.
 */
#include "exchange/pointcloud/sectionlayout.h"

#include <charconv>
#include <cmath>

#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/image.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"

namespace {

constexpr double kTargetRatio = 1.42;

// Text heights and position codes of the sheet.
constexpr double kNameHeight = 5.0;
constexpr double kLabelHeight = 2.4;
constexpr double kTitleHeight = 8.0;
constexpr int kAboveCentre = 14;      // centred, standing on the point
constexpr int kEndMiddle = 18;        // ending at the point, vertically centred
constexpr int kBelowCentre = 6;       // centred, hanging from the point

constexpr double kNoValue = -9e32;

// Layers of the sheet.
constexpr int kLayerSection = 1;
constexpr int kLayerCenter = 2;
constexpr int kLayerPicture = 3;
constexpr int kLayerGrid = 4;
constexpr int kLayerTitle = 5;

// Everything a stroke of the sheet carries.
struct Pen {
  int lineType;
  int layer;
  int scale;
};

CLine* NewLine(const Pen& pen) {
  auto* line = new CLine();
  line->SetProperty(PROP_LTYPE, pen.lineType);
  line->SetProperty(PROP_LAYER, pen.layer);
  line->SetProperty(PROP_SCALE, pen.scale);
  return line;
}

CText* NewText(const CString& text, const CDPoint& at, double height, int position, int layer, int scale) {
  auto* t = new CText(text, at, height, height, 0, 0, position);
  t->SetProperty(PROP_SCALE, scale);
  t->SetProperty(PROP_LAYER, layer);
  t->SetProperty(PROP_LTYPE, 0);
  return t;
}

}  // namespace

void ChooseSectionCells(int n, double cellWidth, double cellHeight, bool multimode, int& columns, int& rows) {
  columns = 1;
  rows = 1;
  if (!multimode || n <= 1) return;
  // Widens the grid one column at a time until its ratio passes the target. Four cells of 10 x 10
  // give 0.25, 1.0 and 1.5 for one, two and three columns; 1.5 is nearer to 1.42 than 1.0, so
  // three columns and two rows stand. If the target is never passed, the loop ends with n columns
  // and one row.
  double previous = 0;
  for (int k = 1; k <= n; ++k) {
    columns = k;
    // Division rounded up: five sections in two columns need 4 / 2 + 1 = 3 rows.
    rows = (n - 1) / columns + 1;
    const double q = columns * cellWidth / (rows * cellHeight);
    if (q > kTargetRatio) {
      // Two cells of 14 x 10 give 0.7, then 2.8; 0.7 is nearer, so one column is taken back. The
      // test for more than one column keeps a very wide single cell from ending at zero columns
      // and a division by zero.
      if (std::fabs(kTargetRatio - q) > std::fabs(kTargetRatio - previous) && columns > 1) {
        --columns;
        rows = (n - 1) / columns + 1;
      }
      return;
    }
    previous = q;
  }
}

const std::vector<double>& SectionScaleSteps() {
  static const std::vector<double> steps = {1,    2,    5,    10,    20,    25,    50,    100,   200,   250,    500,
                                            1000, 2000, 2500, 5000,  10000, 12500, 15000, 20000, 25000, 50000, 100000};
  return steps;
}

double NextSectionScale(double needed, double current) {
  for (double step : SectionScaleSteps())
    if (step > needed) return step;
  return current;
}

double SectionGridStep(double target) {
  static constexpr double kSteps[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100};
  // A target of 1.5 stops at 2 and returns the step before it, 1.
  for (size_t i = 0; i < std::size(kSteps); ++i)
    if (kSteps[i] > target) return i == 0 ? kSteps[0] : kSteps[i - 1];
  return 10;  // not 100: the largest step is never chosen
}

CString SectionGridLabel(double value, double step) {
  char buf[64];
  const int decimals = step < 1 ? 1 : 0;
  // Rounding to the fixed decimals hides the binary remainder of a product such as 3 * 0.1. A
  // value too long for the buffer gives an empty label.
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return CString();
  return CString(buf, int(r.ptr - buf));
}

std::vector<double> SectionGridValues(double from, double limit, double step, bool raise) {
  std::vector<double> values;
  if (!(step > 0) || !std::isfinite(from) || !std::isfinite(limit)) return values;
  // Truncation goes toward zero, so the two signs differ at step 1: 3.2 starts at 3, below the
  // extent, and needs raise to become 4, while -3.2 starts at -3, already inside.
  const double first = std::trunc(from / step);
  // The first limit keeps the conversion to long long in range and the multiplier exact as a
  // double; the second gives no lines at all instead of a cut-off grid.
  if (std::fabs(first) > 1e15 || (limit - from) / step > kMaxGridLines) return values;
  long long k = static_cast<long long>(first);
  if (raise && double(k) * step < from) ++k;
  for (double v = double(k) * step; v < limit && int(values.size()) < kMaxGridLines; v = double(++k) * step)
    values.push_back(v);
  return values;
}

void LayOutTarvoSections(CVuxWinDoc& doc, CViewInfo& view, const TarvoSet& set, CMyObList& strokes) {
  // 1. Export names of layers 5 down to 1.
  CLayerActivation* layers = doc.GetLayerActivation();
  // The same indices 1 to 5 that the strokes below carry as their layer; entry 0 of the name table
  // is a null pointer and must not be reached.
  for (int i = 5; i >= 1; --i)
    if (CLayer* layer = layers->GetLayer(i)) layer->SetExportName(kSectionLayerNames[i]);

  // 2. The line types, registered again by every import.
  CLTypeArray* lineTypes = doc.GetLTypeArray();
  const int frameType = lineTypes->RegistLineType(kFrameLineType, 0x808080, 0.13);
  const double dash[1] = {1.0};
  const double gap[1] = {1.0};
  const int gridType = lineTypes->RegistLineType(kGridLineType, 0x808080, 0.13, 1, dash, gap);
  const int sectionType = lineTypes->RegistLineType(kSectionLineType, 0x0000FF, 0.35);
  if (CLineType2* t = lineTypes->GetLtype(sectionType)) {
    t->SetWidth(4);
    t->SetLineWidth(0.35);
    t->CreatePenDirect(0);
  }

  // A set without sections has nothing to lay out.
  if (set.sections.empty()) return;

  // 3. The cell of W x H metres.
  double maxW = kNoValue, maxH = kNoValue;
  for (const TarvoSection& s : set.sections) {
    if (s.m_upperRight.x - s.m_lowerLeft.x > maxW) maxW = s.m_upperRight.x - s.m_lowerLeft.x;
    if (s.m_upperRight.y - s.m_lowerLeft.y > maxH) maxH = s.m_upperRight.y - s.m_lowerLeft.y;
  }
  const double W = maxW + 0.2 * maxW;
  // The spare height is a fifth of the tallest section but at least 4 m: 10 m becomes 14 m, 30 m
  // becomes 36 m.
  const double H = 0.2 * maxH < 4.0 ? maxH + 4.0 : maxH + 0.2 * maxH;

  // 4. Columns and rows.
  const int n = int(set.sections.size());
  int columns = 1, rows = 1;
  ChooseSectionCells(n, W, H, set.multimode, columns, rows);
  const double Tw = columns * W;
  const double Th = rows * H;

  // 5. The scale.
  CDPoint sheetMin, sheetMax;
  view.GetPaperRect(sheetMin, sheetMax);
  const double Pw = sheetMax.x - sheetMin.x;
  const double Ph = sheetMax.y - sheetMin.y;
  // Metres over paper millimetres, times 1000, is the scale denominator: 120 m on 400 mm needs
  // 300, and the next step is 500. The tighter direction decides.
  const double needed = std::max(Tw / Pw * 1000, Th / Ph * 1000);
  view.SetScale(NextSectionScale(needed, view.GetScale()));
  const double S = view.GetScale();
  const int scale = int(S);

  // 6. The offset of the cells on the sheet.
  const double ox = (Pw - (Tw - 0.2 * W) / S * 1000) / 2;
  // Negative when there is room, because rows are counted down from the top edge. The added 0.2 H
  // puts the block a tenth of a cell above the centre.
  const double oy = -(Ph - (Th + 0.2 * H) / S * 1000) / 2;

  const Pen sectionPen{sectionType, kLayerSection, scale};
  const Pen centerPen{kCenterMarkLineType, kLayerCenter, scale};
  const Pen framePen{frameType, kLayerGrid, scale};
  const Pen gridPen{gridType, kLayerGrid, scale};

  // 7. The sections.
  for (int i = 0; i < n; ++i) {
    const TarvoSection& s = set.sections[size_t(i)];
    // Cells fill column by column: with three rows, section index 3 starts the second column. Row
    // 0 is the top one, so roadType makes each column run from the bottom up.
    const int column = i / rows;
    int row = i % rows;
    if (set.roadType) row = rows - 1 - row;
    // Lower-left corner of the cell on paper. Tying it to the section's lower-left extent must
    // come before any pap call below, or the strokes land in the previous section's cell.
    const CDPoint corner(column * W / S * 1000 + ox, Ph - (row + 1) * H / S * 1000 + oy);
    *doc.GetCoordOriginPoint() = corner;
    *doc.GetCoordOriginValue() = s.m_lowerLeft;
    const auto pap = [&view](double x, double y) { return view.RealToPap(x, y); };
    const CDPoint& lo = s.m_lowerLeft;
    const CDPoint& hi = s.m_upperRight;

    // The picture, loaded first so that its corners are the extent's.
    auto* picture = new CImageObject();
    picture->SetProperty(PROP_SCALE, scale);
    picture->SetProperty(PROP_LAYER, kLayerPicture);
    picture->LoadImage(s.m_pictureFile);
    picture->SetFilePath(s.m_pictureFile);
    picture->SetLeftBottom(pap(lo.x, lo.y));
    picture->SetRightTop(pap(hi.x, hi.y));
    strokes.AddTail(picture);

    // Without its line file a section has its picture only.
    std::vector<std::vector<CDPoint>> polylines;
    // A read error partway through counts as well: the polylines collected so far are not drawn.
    if (!ReadTarvoPolylines(s.m_lineFile, polylines)) continue;
    for (const std::vector<CDPoint>& vertices : polylines) {
      CLine* line = NewLine(sectionPen);
      for (const CDPoint& v : vertices) line->AddPt(pap(v.x, v.y));
      strokes.AddTail(line);
    }

    if (set.multimode) {
      // The cross spans 1 m each way around offset 0 at this height, so its size on paper follows
      // the scale.
      const double h = s.m_centerLineHeight;
      CLine* upright = NewLine(centerPen);
      upright->AddPt(pap(0, h + 1));
      upright->AddPt(pap(0, h - 1));
      strokes.AddTail(upright);
      CLine* across = NewLine(centerPen);
      across->AddPt(pap(-1, h));
      across->AddPt(pap(1, h));
      strokes.AddTail(across);
    }

    CLine* frame = NewLine(framePen);
    frame->AddPt(pap(lo.x, lo.y));
    frame->AddPt(pap(hi.x, lo.y));
    frame->AddPt(pap(hi.x, hi.y));
    frame->AddPt(pap(lo.x, hi.y));
    frame->AddPt(pap(lo.x, lo.y));
    strokes.AddTail(frame);

    if (set.multimode)
      strokes.AddTail(NewText(s.m_name, pap((lo.x + hi.x) / 2, hi.y), kNameHeight, kAboveCentre, kLayerTitle, scale));

    // Heights: lines across the frame, labels at their left ends.
    const double yStep = SectionGridStep(H / 8);
    for (double y : SectionGridValues(lo.y, hi.y, yStep, true)) {
      CLine* line = NewLine(gridPen);
      line->AddPt(pap(lo.x, y));
      line->AddPt(pap(hi.x, y));
      strokes.AddTail(line);
      strokes.AddTail(NewText(SectionGridLabel(y, yStep), pap(lo.x, y), kLabelHeight, kEndMiddle, kLayerGrid, scale));
    }
    // Offsets: lines inside the frame, labels on its bottom edge (also at
    // the left edge, where the frame stands instead of a line).
    const double xStep = SectionGridStep(W / 10);
    // The left edge is normally negative, so truncation already starts inside: -11 with step 2
    // begins at -10.
    for (double x : SectionGridValues(lo.x, hi.x, xStep, false)) {
      if (x > lo.x) {
        CLine* line = NewLine(gridPen);
        line->AddPt(pap(x, lo.y));
        line->AddPt(pap(x, hi.y));
        strokes.AddTail(line);
      }
      strokes.AddTail(
          NewText(SectionGridLabel(x, xStep), pap(x, lo.y), kLabelHeight, kBelowCentre, kLayerGrid, scale));
    }
  }

  // 10. The title, 20 mm above the top of the first row.
  const CString title =
      CString::Formatted(set.multimode ? "横断図 1/%d" : "断面図 1/%d", scale);
  strokes.AddTail(NewText(title, CDPoint(Pw / 2, Ph + 20 + oy), kTitleHeight, kAboveCentre, kLayerTitle, scale));
}
