// The development drawing of a slope block (strokes in paper mm) and the
// block preview of the input dialog with its hit test.
#include <algorithm>
#include <cmath>
#include <memory>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/dc.h"
#include "slope/area/areatext.h"
#include "slope/area/com100.h"
#include "slope/area/triblock.h"

namespace {

// Turns the figures of a triangle block into strokes in paper millimetres, and paints the same
// figures as a pixel preview that can be clicked. Both paths work on a copy already turned by the
// block angle, so the block itself is not changed. For the drawing, DrawSide makes a line and lets
// DrawLength add its texts, and Append hands the strokes to the final list. Formats and text sizes
// come from the shared area engine, so its settings must be loaded first. CPreviewMapping ties
// painting and hit test together, and both need the same client rectangle.
constexpr double kHalfPi = 1.570796327;
constexpr BYTE kFixedPitch = 1;  // the font-pitch code of a fixed-pitch face

CString Spaces(int n) { return n > 0 ? CString(std::string(size_t(n), ' ')) : CString(); }

CDPoint Times(const CDPoint& p, double k) { return CDPoint(p.x * k, p.y * k); }

// Moves the strokes of `part` to the end of `list` and deletes `part`.
void Append(CMyObList* list, CMyObList* part) {
  if (!part) return;
  for (CStroke* s : part->Items()) list->AddTail(s);
  // The strokes now belong to `list`, so `part` has to forget them before it is deleted.
  part->RemoveAll();
  delete part;
}

}  // namespace

// ---------------------------------------------------------------------------
// Sides and lengths

CMyObList* CTriangleBlock::DrawLength(CDPoint p0, CDPoint p1, double scale, double value, double bracketValue,
                                      int otherSide) const {
  // The caller owns the returned list. It is never null, but stays empty for a scale that is zero,
  // negative or not a number.
  auto* list = new CMyObList;
  if (!(scale > 0.0)) return list;
  const CAreaEngine& e = AreaEngine();
  const CAreaEngine::Drawing& d = e.drawing;
  const CCom100Settings& s = CCom100::Settings();
  const double k = 1000.0 / scale;
  const double th = d.textH, tw = d.textW;
  const CDPoint a = Times(p0, k), b = Times(p1, k);
  const CDPoint mid((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
  // Texts never stand upside down.
  double theta = MyAtan(a, b);
  // Half a turn also reverses `up` below, so the texts move to the other side of the line.
  // MakeDevelopmentDrawing allows for this when it picks `otherSide`.
  if (std::fabs(theta) > kHalfPi) theta = NormalizeAngle(theta + kPai);

  const bool kakkoOn = d.kakkoOn == 1;
  // Offsets of the two text rows from the middle of the side, measured along `up`. With a text
  // height of 3 they are 0.3 and 3; on the other side they are -6 and -3 while the brackets share
  // that side, so Q stays the upper row.
  double nearOff = 0.1 * th, farOff = th;
  if (otherSide) {
    nearOff = -th;
    farOff = -th;
    if (kakkoOn && d.kakkoPos != 2) nearOff = -2.0 * th;
  }
  const CDPoint up(std::cos(theta + kHalfPi), std::sin(theta + kHalfPi));
  const CDPoint P(up.x * nearOff, up.y * nearOff);
  const CDPoint Q(up.x * farOff, up.y * farOff);
  const int scaleProp = int(scale);

  auto put = [&](const CString& text, const CDPoint& at, int base, int lineType, int layer) {
    CText* t = AddTextStroke(list, text, at, tw, th, base, lineType, layer);
    t->SetAngle(theta);
    t->SetProperty(PROP_SCALE, scaleProp);
  };
  if (value > 0.0) {
    CString v = e.Format(value, kKindSide);
    // The text with fewer digits gets trailing spaces for the difference. With digit settings 2
    // for the side and 3 for the bracket, the value gets one space and the bracket text none.
    if (kakkoOn) v += Spaces(e.m_Keta1[kKindKakkoSide] - e.m_Keta1[kKindSide]);
    const CDPoint at = d.kakkoPos == 1 && kakkoOn ? mid + Q : mid + P;
    put(v, at, 14, d.textLType, s.defLayerNum2);
  }
  if (bracketValue > 0.0 && kakkoOn) {
    CString v = e.Format(bracketValue, kKindKakkoSide);
    if (d.kakkoDisp == 1) v = CString("(") + v + ")";
    v += Spaces(e.m_Keta1[kKindSide] - e.m_Keta1[kKindKakkoSide]);
    if (d.kakkoPos == 0) put(v, mid + Q, 14, d.kakkoLType, s.defLayerNum3);
    else if (d.kakkoPos == 1) put(v, mid + P, 14, d.kakkoLType, s.defLayerNum3);
    else put(v, mid - P, 6, d.kakkoLType, s.defLayerNum3);
  }
  return list;
}

CMyObList* CTriangleBlock::DrawSide(CDPoint p0, CDPoint p1, int outline, double scale, double value,
                                    double bracketValue) const {
  auto* list = new CMyObList;
  if (!(scale > 0.0)) return list;
  const CAreaEngine::Drawing& d = AreaEngine().drawing;
  const double k = 1000.0 / scale;
  if (Hypot(p0, p1) > 1e-7) {
    CLine* line = MakeLineStroke(Times(p0, k), Times(p1, k), outline == 1 ? d.outlineLType : d.sharedLType,
                                 CCom100::Settings().defLayerNum1);
    line->SetProperty(PROP_SCALE, int(scale));
    list->AddTail(line);
  }
  if (value > 0.0) Append(list, DrawLength(p0, p1, scale, value, bracketValue, 0));
  return list;
}

// ---------------------------------------------------------------------------
// The block

CMyObList* CTriangleBlock::MakeDevelopmentDrawing(double scale, const CBlockArray* settings, int stopIndex) const {
  CAreaEngine& e = AreaEngine();
  e.SetDrawingSettings(settings);
  int count = GetSize();
  // stopIndex works as a count: 2 draws figures 0 and 1, 0 gives null, and a negative number draws
  // the whole block.
  if (stopIndex >= 0) count = std::min(count, stopIndex);
  if (count <= 0 || !(scale > 0.0)) return nullptr;

  const CVect box = GetExtent();
  const CDPoint centre((box.start.x + box.end.x) / 2.0, (box.start.y + box.end.y) / 2.0);
  std::unique_ptr<CTriangleBlock> copy(CreateRotatedCopy(centre, m_Angle));
  const CCom100Settings& s = CCom100::Settings();
  const double k = 1000.0 / scale;

  auto* list = new CMyObList;
  for (int i = 0; i < count; ++i) {
    const CTriangle& m = *copy->GetTriangle(i);
    const CTriangle* prev = i > 0 ? copy->GetTriangle(i - 1) : nullptr;
    const int udn = prev ? m.UDN : 2;

    // Side A: where it covers part of the previous figure's far side (a
    // step), the two parts and both lengths; otherwise the shared side.
    bool split = false;
    if (prev && (udn == 0 || udn == 1)) {
      CDPoint J, K, L;
      // J is the common corner, K the other end of the previous side C, and L the other end of
      // this side A. PlaceTriangle copies one end of A from the previous figure, so the corners
      // can be matched.
      if (m.Pt[0] == prev->Pt[3]) {
        J = m.Pt[0], K = prev->Pt[2], L = m.Pt[1], split = true;
      } else if (m.Pt[0] == prev->Pt[2]) {
        J = m.Pt[0], K = prev->Pt[3], L = m.Pt[1], split = true;
      } else if (m.Pt[1] == prev->Pt[3]) {
        J = m.Pt[1], K = prev->Pt[2], L = m.Pt[0], split = true;
      } else if (m.Pt[1] == prev->Pt[2]) {
        J = m.Pt[1], K = prev->Pt[3], L = m.Pt[0], split = true;
      }
      // Ends that meet nothing of the previous figure: drawn as a shared side.
      if (split) {
        // K becomes the nearer end: with C = 5 and A = 3 the shared line J-K is 3 m long and the
        // outline K-L covers the other 2 m.
        if (prev->C > m.A) std::swap(K, L);
        Append(list, DrawSide(J, K, 0, scale, -1.0, -1.0));
        Append(list, DrawSide(K, L, 1, scale, -1.0, -1.0));
        // From here J-L is the previous side C and J-K is side A, whichever is longer, as the two
        // lengths below need.
        if (m.A > prev->C) std::swap(K, L);
        int t = udn;
        // DrawLength turns such texts by half a circle, so the flag is flipped to keep them on the
        // intended side. The two calls get opposite flags, which puts the lengths on opposite
        // sides of the line.
        if (std::fabs(MyAtan(J, L)) > kHalfPi) t = t ? 0 : 1;
        Append(list, DrawLength(J, L, scale, prev->C, prev->KakkoC, t));
        Append(list, DrawLength(J, K, scale, m.A, m.KakkoA, t ? 0 : 1));
      }
    }
    if (!split) Append(list, DrawSide(m.Pt[0], m.Pt[1], i == 0 ? 1 : 0, scale, m.A, m.KakkoA));
    Append(list, DrawSide(m.Pt[1], m.Pt[2], 1, scale, m.B, m.KakkoB));
    // A side C inside the block is drawn as side A of the next figure, so just the last figure
    // drawn adds its own.
    if (i == count - 1) Append(list, DrawSide(m.Pt[3], m.Pt[2], 1, scale, m.C, m.KakkoC));
    const bool trapezoid = m.Pt[0] != m.Pt[3];
    if (trapezoid) Append(list, DrawSide(m.Pt[0], m.Pt[3], 1, scale, -999.0, -999.0));

    // The figure's number at its centre, in its balloon.
    CDPoint c;
    const int corners = trapezoid ? 4 : 3;
    for (int v = 0; v < corners; ++v) c = c + m.Pt[v];
    c = Times(c, k / corners);
    const CString number = GetNumberText(m_Head + i);
    const int n = Cp932Length(number);
    if (n <= 0) continue;
    const double size = e.drawing.numberSize;
    CMyObList scratch;
    // The character width shrinks with the length, so n characters take twice the text height:
    // size 4 gives width 4 for n = 2 and width 2 for n = 4.
    CText* text = AddTextStroke(&scratch, number, c, 2.0 * size / n, size, 22, -1, s.defLayerNum2);
    if (m_NumSymbolCode >= 1 && m_NumSymbolCode <= 3) {
      CLine at;
      at.AddPt(c);
      auto* balloon = new CPulloutBalloon(&at, m_NumSymbolCode - 1, CString(), number);
      balloon->GetText2()->CopyData(*text);
      balloon->SetPulloutStr(CString(), number, 1);
      balloon->SetProperty(PROP_LTYPE, -1);
      balloon->SetProperty(PROP_LAYER, s.defLayerNum2);
      // The text only served as a pattern for the balloon's own text, so it is deleted. The other
      // branch lets it go with RemoveAll because `list` takes it over.
      scratch.DeleteAll();
      list->AddTail(balloon);
    } else {
      scratch.RemoveAll();
      list->AddTail(text);
    }
  }

  // Centred on the origin.
  list->SetMinMax();
  const CVect ext = list->GetMinMax();
  list->Offset(CDPoint((ext.start.x + ext.end.x) / 2.0, (ext.start.y + ext.end.y) / 2.0), 1);
  list->SetMinMax();
  list->SetStop(0);
  return list;
}

CMyObList* CBlockArray::MakeDevelopmentDrawing(int stopIndex) const {
  const CTriangleBlock* block = GetCurBlock();
  if (!block) return nullptr;
  // The rounding must reach the shared engine before the block formats its lengths there.
  AreaEngine().CopyRounding(*this);
  return block->MakeDevelopmentDrawing(m_Scale, this, stopIndex);
}

// ---------------------------------------------------------------------------
// Preview

// The one mapping between development metres and preview pixels, shared by
// the painter and the hit test: the block turned by its angle about the
// centre of its extent, fitted into the client rectangle less one pixel
// all round, at 95 %.
class CPreviewMapping {
 public:
  CPreviewMapping(const CTriangleBlock& block, const CRect& client)
      : m_rect(client.left + 1, client.top + 1, client.right - 1, client.bottom - 1) {
    if (block.GetSize() == 0) return;
    const CVect box = block.GetExtent();
    const CDPoint centre((box.start.x + box.end.x) / 2.0, (box.start.y + box.end.y) / 2.0);
    m_copy.reset(block.CreateRotatedCopy(centre, block.m_Angle));
    const CVect turned = m_copy->GetExtent();
    m_centre = CDPoint((turned.start.x + turned.end.x) / 2.0, (turned.start.y + turned.end.y) / 2.0);
    const double ew = turned.end.x - turned.start.x, eh = turned.end.y - turned.start.y;
    // A block without width or height is fitted by the other direction
    // alone (a point: one pixel a metre).
    double fit = 0.0;
    if (ew > 0.0) fit = double(m_rect.Width()) / ew;
    // The smaller fit wins: 200 x 100 pixels for a block of 10 x 4 m give 20 and 25, so 20 is
    // used, and 19 pixels a metre remain after the 95 % margin.
    if (eh > 0.0) fit = fit > 0.0 ? std::min(fit, double(m_rect.Height()) / eh) : double(m_rect.Height()) / eh;
    m_scale = fit > 0.0 ? 0.95 * fit : 1.0;
  }

  const CTriangleBlock* Copy() const { return m_copy.get(); }
  const CRect& Rect() const { return m_rect; }

  // Pixel rows grow downwards and development y upwards, hence the minus. The casts drop
  // fractions, so ToDevelopment returns a point only to within about a pixel.
  CPoint ToPixel(const CDPoint& p) const {
    return CPoint(m_rect.left + m_rect.Width() / 2 + int((p.x - m_centre.x) * m_scale),
                  m_rect.top + m_rect.Height() / 2 - int((p.y - m_centre.y) * m_scale));
  }
  CDPoint ToDevelopment(int x, int y) const {
    return CDPoint(double(x - m_rect.left - m_rect.Width() / 2) / m_scale + m_centre.x,
                   double(m_rect.top + m_rect.Height() / 2 - y) / m_scale + m_centre.y);
  }

 private:
  CRect m_rect;
  std::unique_ptr<CTriangleBlock> m_copy;
  CDPoint m_centre;
  double m_scale = 1.0;
};

void CTriangleBlock::DrawPreview(CDC& dc, const CRect& client, int stopIndex) const {
  const CPreviewMapping map(*this, client);
  const CRect& r = map.Rect();
  if (r.IsRectEmpty()) return;
  dc.FillSolidRect(r, RGB(255, 255, 255));
  const CTriangleBlock* copy = map.Copy();
  if (!copy) return;

  CPen solid(PS_SOLID, 1, RGB(0, 0, 0));
  CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
  CBrush grey(RGB(192, 192, 192));
  CFont font;
  font.CreateFont(16, 8, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, kFixedPitch, "ＭＳ ゴシック");
  const int saved = dc.SaveDC();
  CPen* oldPen = dc.SelectObject(&solid);
  CBrush* oldBrush = dc.SelectObject(&grey);
  CFont* oldFont = dc.SelectObject(&font);
  dc.SetTextColor(RGB(255, 0, 0));
  dc.SetBkMode(OPAQUE);

  const int count = stopIndex >= 0 ? std::min(copy->GetSize(), stopIndex) : copy->GetSize();
  for (int i = 0; i < count; ++i) {
    const CTriangle& t = *copy->GetTriangle(i);
    CPoint p[4];
    for (int v = 0; v < 4; ++v) p[v] = map.ToPixel(t.Pt[v]);
    const bool current = i == m_CurTriangle;
    dc.SelectObject(&solid);
    if (current) dc.Polygon(p, 4);
    dc.MoveTo(p[1]);
    dc.LineTo(p[2]);
    // After side B the pen is at p[2]. In a triangle the next line closes the figure along side C;
    // a trapezoid has to start its fourth side from p[3].
    if (t.Pt[3] != t.Pt[0]) dc.MoveTo(p[3]);
    dc.LineTo(p[0]);
    dc.SelectObject(i == 0 ? &solid : &dotted);
    dc.MoveTo(p[0]);
    dc.LineTo(p[1]);
    dc.SelectObject(&dotted);
    dc.MoveTo(p[2]);
    dc.LineTo(p[3]);
    if (current) {
      const int mode = dc.SetBkMode(TRANSPARENT);
      const char* const letters[3] = {"A", "B", "C"};
      for (int side = 0; side < 3; ++side) {
        const CPoint& a = p[side];
        const CPoint& b = p[side + 1];
        dc.TextOut((a.x + b.x) / 2 - 4, (a.y + b.y) / 2 - 8, letters[side]);
      }
      dc.SetBkMode(mode);
    }
  }
  // The pens, brush and font are destroyed on return and must no longer be selected in the DC by
  // then.
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
  dc.RestoreDC(saved);
}

int CTriangleBlock::HitTestPreview(int x, int y, const CRect& client) const {
  const CPreviewMapping map(*this, client);
  const CTriangleBlock* copy = map.Copy();
  if (!copy) return -1;
  const CDPoint p = map.ToDevelopment(x, y);
  // The test runs on the turned copy in metres. Where figures overlap, the lowest index wins.
  for (int i = 0; i < copy->GetSize(); ++i)
    if (copy->GetTriangle(i)->IsPointInside(p)) return i;
  return -1;
}
