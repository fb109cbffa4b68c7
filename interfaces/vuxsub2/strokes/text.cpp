#include "interfaces/vuxsub2/strokes/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/locus.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/dc.h"

IMPLEMENT_SERIAL(CText, CStroke, 1)

BOOL CText::bAbleSnap = TRUE;

namespace {
CString g_curFont = "ＭＳ ゴシック";
constexpr double kLinePitch = 1.5;  // line distance in text heights

std::vector<CString> SplitLines(const CString& s) {
  std::vector<CString> out;
  std::string cur;
  const std::string& t = s.str();
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') continue;
    if (t[i] == '\n') { out.emplace_back(cur); cur.clear(); continue; }
    cur += t[i];
  }
  out.emplace_back(cur);
  return out;
}

// UTF-8 characters of a line.
std::vector<std::string> Chars(const CString& s) {
  std::vector<std::string> out;
  const std::string& t = s.str();
  for (size_t i = 0; i < t.size();) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    n = std::min(n, t.size() - i);
    out.push_back(t.substr(i, n));
    i += n;
  }
  return out;
}

// Cell width factor: half for characters of one CP932 byte.  ASCII is one
// byte; the answers for other characters are kept, since texts repeat them.
double CellFactor(const std::string& ch) {
  if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x80) {
    static const double ascii = [] {
      const int n = Cp932Length(CString("A"));
      return n == 1 ? 0.5 : 1.0;
    }();
    return ascii;
  }
  thread_local std::unordered_map<std::string, double> known;
  if (auto it = known.find(ch); it != known.end()) return it->second;
  int n = Cp932Length(CString(ch));
  if (n <= 0) n = ch.size() == 1 ? 1 : 2;  // not in CP932: one byte for ASCII, else full width
  const double f = n == 1 ? 0.5 : 1.0;
  if (known.size() < 65536) known.emplace(ch, f);
  return f;
}
}  // namespace

void CText::SetCurFontname(const CString& name) { g_curFont = name; }
CString CText::GetCurFontname() { return g_curFont; }

CText::CText() { RecalcRect(); }
CText::CText(const CString& text, const CDPoint& p, double h, double w, double sp, double ang, int pos)
    : m_str(text), m_ori(p.x, p.y), m_dHeight(h), m_dWidth(w), m_dSpace(sp), m_dAngle(ang), m_nPosition(ValidPosition(pos)) {
  RecalcRect();
}

int CText::ValidPosition(int code) {
  static const int codes[9] = {0, 2, 6, 8, 10, 14, 16, 18, 22};
  int best = codes[0];
  for (int c : codes)
    if (std::abs(static_cast<long long>(code) - c) < std::abs(static_cast<long long>(code) - best)) best = c;
  return best;
}

double CText::GetLineWidth(const CString& line) const {
  auto cs = Chars(line);
  if (cs.empty()) return 0.0;
  double w = 0.0;
  for (const auto& c : cs) w += m_dWidth * CellFactor(c);
  return w + m_dSpace * double(cs.size() - 1);
}

void CText::RecalcRect() {
  auto lines = SplitLines(m_str);
  double w = 0.0;
  for (const auto& l : lines) w = std::max(w, GetLineWidth(l));
  m_dBlockW = w;
  m_dBlockH = m_dHeight * (1.0 + kLinePitch * double(lines.size() - 1));
}

void CText::CopyData(const CText& s) {
  m_str = s.m_str;
  m_dHeight = s.m_dHeight;
  m_dWidth = s.m_dWidth;
  m_dSpace = s.m_dSpace;
  m_dAngle = s.m_dAngle;
  m_nPosition = s.m_nPosition;
  m_strFont = s.m_strFont;
  m_nCharSet = s.m_nCharSet;
  m_nRectMode = s.m_nRectMode;
  m_lineTypes = s.m_lineTypes;
  RecalcRect();
}

void CText::SetSpaceWidthAuto() { m_dSpace = 0.0; RecalcRect(); }

void CText::SetSpaceWidthAuto(double size, double width) {
  if (m_str.IsEmpty() || !(width > 0.0) || !(size > 0.0)) return;
  // Cells of the longest line at character width 1, and their count.
  double cells = 0.0;
  size_t count = 0;
  for (const CString& line : SplitLines(m_str)) {
    double w = 0.0;
    const std::vector<std::string> cs = Chars(line);
    for (const std::string& c : cs) w += CellFactor(c);
    if (w > cells) {
      cells = w;
      count = cs.size();
    }
  }
  if (cells <= 0.0) return;
  m_dWidth = size;
  m_dSpace = 0.0;
  const double natural = size * cells;
  if (natural > width) m_dWidth = width / cells;
  else if (count > 1) m_dSpace = (width - natural) / double(count - 1);
  RecalcRect();
}

int CText::GetLineCount() const { return int(SplitLines(m_str).size()); }
CString CText::GetLineString(int i) const {
  auto l = SplitLines(m_str);
  return (i >= 0 && i < int(l.size())) ? l[size_t(i)] : CString();
}
int CText::GetMultitextLType(int i) const {
  return (i >= 0 && i < int(m_lineTypes.size())) ? m_lineTypes[size_t(i)] : -1;
}
void CText::SetMultitextLType(int i, int lt) {
  if (i < 0 || i >= 4096) return;
  if (i >= int(m_lineTypes.size())) m_lineTypes.resize(size_t(i) + 1, -1);
  m_lineTypes[size_t(i)] = lt;
}

void CText::GetCorners(CDPoint out[4]) const {
  int h = m_nPosition & 6, v = m_nPosition & 24;
  double x0 = h == 2 ? -m_dBlockW : h == 6 ? -m_dBlockW / 2 : 0.0;
  double y0 = v == 8 ? 0.0 : v == 16 ? -m_dBlockH / 2 : -m_dBlockH;
  double xs[4] = {x0, x0 + m_dBlockW, x0 + m_dBlockW, x0};
  double ys[4] = {y0, y0, y0 + m_dBlockH, y0 + m_dBlockH};
  double c = std::cos(m_dAngle), s = std::sin(m_dAngle);
  for (int i = 0; i < 4; ++i) out[i] = CDPoint(m_ori.x + xs[i] * c - ys[i] * s, m_ori.y + xs[i] * s + ys[i] * c);
}

void CText::Rot(const CDPoint& c, double a) {
  m_ori = Rotate(m_ori, c, a);
  m_dAngle += a;
}

void CText::Mirror(const CDPoint& a, const CDPoint& b) {
  // The text stays readable: its place is mirrored, its direction too.
  m_ori = locus::MirrorPt(m_ori, a, b);
  m_dAngle = 2 * locus::LineAngle(a, b) - m_dAngle;
}

void CText::Magnify(const CDPoint& f, const CDPoint& c, int bTextSize) {
  m_ori = CDPoint(c.x + (m_ori.x - c.x) * f.x, c.y + (m_ori.y - c.y) * f.y, m_ori.flag);
  if (bTextSize) {
    m_dWidth *= std::fabs(f.x);
    m_dSpace *= std::fabs(f.x);
    m_dHeight *= std::fabs(f.y);
    RecalcRect();
  }
}

void CText::GetLocus(std::vector<std::vector<CDPoint>>& out) const {
  CDPoint c[4];
  GetCorners(c);
  out.push_back({c[0], c[1], c[2], c[3], c[0]});
}

// The nearest point of a text is its origin; the distance counts from the
// block (0 inside it), so that clicking on a text picks it.
BOOL CText::GetOnlineNear(CDPoint& p, int* pSeg, double* pDist, BOOL* pStraight, CVect*, int* pSide) const {
  std::vector<std::vector<CDPoint>> l;
  GetLocus(l);
  double d = locus::NearestOn(l, p).dist;
  // Inside the block?
  double c = std::cos(-m_dAngle), s = std::sin(-m_dAngle);
  CDPoint k[4];
  GetCorners(k);
  double lx = (p.x - k[0].x) * c - (p.y - k[0].y) * s, ly = (p.x - k[0].x) * s + (p.y - k[0].y) * c;
  if (lx >= 0 && lx <= m_dBlockW && ly >= 0 && ly <= m_dBlockH) d = 0.0;
  if (pSeg) *pSeg = 0;
  if (pDist) *pDist = d;
  if (pStraight) *pStraight = FALSE;
  if (pSide) *pSide = 0;
  p.x = m_ori.x;
  p.y = m_ori.y;
  return TRUE;
}

CStrokeList* CText::TransformIntoLines() const {
  // A text has no line form: it stays as it is.
  auto* list = new CStrokeList;
  list->AddTail(Copy(CDPoint()));
  return list;
}

void CText::Draw(CDC* pDC, CViewInfo* pView, int nMode) {
  if (!pDC || !pView) return;
  // A text of no height (a table's text size may be set to 0) shows nothing.
  if (!(m_dHeight > 0.0)) return;
  double f = pView->PapToViewLength(1.0);
  int hp = int(std::lround(m_dHeight * f));
  if (nMode == DRAW_TEMP) {
    // Rubber bands show the text's frame: glyphs are smoothed and would not
    // vanish when drawn twice in XOR.
    CDPoint k[4];
    GetCorners(k);
    DrawPolyline(pDC, pView, {k[0], k[1], k[2], k[3], k[0]});
    return;
  }
  if (hp < kReadableTextPixels) {
    // Too small to read: a line along the base.
    CDPoint k[4];
    GetCorners(k);
    DrawPolyline(pDC, pView, {k[0], k[1]});
    return;
  }
  CFont font;
  CString face = m_nCharSet == -1 || m_strFont.IsEmpty() ? g_curFont : m_strFont;
  int esc = int(std::lround(m_dAngle * 1800.0 / locus::kPi));
  font.CreateFont(-hp, std::max(1, int(std::lround(m_dWidth * f / 2))), esc, esc, FW_NORMAL, 0, 0, 0,
                  SHIFTJIS_CHARSET, 0, 0, 0, 0, face);
  CFont* oldFont = pDC->SelectObject(&font);
  CPen* pen = pDC->GetCurrentPen();
  COLORREF col = nMode == DRAW_HILIGHT ? crHilight : (pen ? pen->GetColor() : RGB(0, 0, 0));
  COLORREF oldCol = pDC->SetTextColor(col);
  UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_BASELINE);
  int oldBk = pDC->SetBkMode(TRANSPARENT);
  CDPoint k[4];
  GetCorners(k);
  double c = std::cos(m_dAngle), s = std::sin(m_dAngle);
  auto lines = SplitLines(m_str);
  std::vector<CPoint> cells;
  for (size_t li = 0; li < lines.size(); ++li) {
    // Base line of line li, measured from the block's top.
    double y = m_dBlockH - m_dHeight * (1.0 + kLinePitch * double(li)) + 0.12 * m_dHeight;
    double x = 0.0;
    // Every character sits in its own cell; the line goes out in one call.
    cells.clear();
    const std::string& t = lines[li].str();
    for (size_t i = 0; i < t.size();) {
      // One UTF-8 character at a time, as Chars cuts them.
      const unsigned char c0 = static_cast<unsigned char>(t[i]);
      size_t n = c0 < 0x80 ? 1 : (c0 >> 5) == 6 ? 2 : (c0 >> 4) == 14 ? 3 : (c0 >> 3) == 30 ? 4 : 1;
      n = std::min(n, t.size() - i);
      const std::string ch = t.substr(i, n);  // short: no heap
      i += n;
      double cw = m_dWidth * CellFactor(ch);
      CDPoint p(k[0].x + x * c - y * s, k[0].y + x * s + y * c);
      cells.push_back(pView->PapToView(p));
      x += cw + m_dSpace;
    }
    if (!cells.empty()) pDC->TextOutCells(lines[li], cells.data(), int(cells.size()));
  }
  pDC->SetBkMode(oldBk);
  pDC->SetTextAlign(oldAlign);
  pDC->SetTextColor(oldCol);
  pDC->SelectObject(oldFont);
  if (m_nRectMode) DrawPolyline(pDC, pView, {k[0], k[1], k[2], k[3], k[0]});
}

// Layout after the common record: text (string), origin x, y, height, width,
// spacing, angle (doubles), position code (int32), font name (string),
// character set (int32), rectangle mode (int32), line-type count (framework
// count) and the line types (int32 each).
void CText::Serialize(CArchive& ar) {
  CStroke::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_str << m_ori.x << m_ori.y << m_dHeight << m_dWidth << m_dSpace << m_dAngle << int32_t(m_nPosition)
       << m_strFont << int32_t(m_nCharSet) << int32_t(m_nRectMode);
    ar.WriteCount(uint32_t(m_lineTypes.size()));
    for (int lt : m_lineTypes) ar << int32_t(lt);
    return;
  }
  int32_t pos, cs, rm;
  CArchive::Place place(ar, "文字");
  ar >> m_str;
  ReadPoint(ar, m_ori);
  for (double* v : {&m_dHeight, &m_dWidth, &m_dSpace, &m_dAngle}) ReadCoord(ar, *v);
  ar >> pos >> m_strFont >> cs >> rm;
  m_nPosition = ValidPosition(pos);
  if (m_nPosition != pos) ar.NoteRepair();
  m_nCharSet = cs;
  m_nRectMode = rm;
  uint32_t n = ar.ReadCount();
  ar.CheckCount(n, 4);
  m_lineTypes.assign(n, -1);
  for (auto& lt : m_lineTypes) { int32_t v; ar >> v; lt = v; }
  m_ori.flag = 0;
  RecalcRect();
}
