/*
 * Counts the strokes of a net drawing by entity name into a fixed table of rows, works out rope
 * lengths and net area, and draws the result as a table of lines and texts. MakeHyouData runs the
 * whole path: it takes the composed drawing, copies the settings from the shared table of the run
 * state into a local one, tallies, then draws. A row with an empty name is free, and names that
 * find no free row are collected for a message. The '#' fields of the names decide how a stroke is
 * counted, labelled and sorted.
 */
#include "slope/area/netsuuryou.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/regions.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/prompter.h"
#include "slope/area/com130setting.h"
#include "slope/state/runstate.h"

namespace {

// Field n of an entity name (the part names' own rule).
CString Field(const CString& name, int n) { return CCom130Setting::SeparatePartsName(name, n); }

bool Contains(const CString& s, const char* part) { return s.Find(part) >= 0; }

// Text alignments: the point is the bottom left, bottom right or bottom centre.
constexpr int kLeftBottom = 8;
constexpr int kRightBottom = 10;
constexpr int kCentreBottom = 14;
const char* const kTableFont = "ＭＳ ゴシック";

// The table font is given to each text: the user's current text font stays.
CText* NewText(const CString& text, double x, double y, int align) {
  auto* t = new CText(text, CDPoint(x, y), CNetSuuryouHyou::kCharSize, CNetSuuryouHyou::kCharSize, 0.0, 0.0, align);
  t->SetFontName(kTableFont);
  return t;
}

// The row kinds are 0 for pieces, 1 for lengths in metres and 2 for areas, with -1 in free rows. A
// count of -1 is drawn as "-" and so has no unit.
CString DefaultUnit(const NET_SUURYOU_ROW& row) {
  switch (row.kind) {
    case 1: return "m";
    case 2: return "㎡";
    case 0: return row.count == -1 ? CString() : CString("個");
    default: return CString();
  }
}

// Ropes are labelled by their role in field 2, other members by field 0. A line with another role
// also falls back to field 0.
CString MemberText(const NET_SUURYOU_ROW& row) {
  const CString f0 = Field(row.name, 0);
  if (row.kind == 1) {
    const CString role = Field(row.name, 2);
    if (role == "MAIN") return "主ロープ";
    if (role == "SUB") return "補助ロープ";
    if (role == "HUNG") return "吊りロープ";
    return f0;
  }
  if (row.kind == 2 && f0 == "NET") return "金網";
  return f0;
}

}  // namespace

CNetSuuryouHyou& theNetSuuryouHyou() { return SlopeRun().nets.quantities; }

// Leaves unit, quantityText and edited as they are; Tally deals with the units and the edited
// flags itself.
void CNetSuuryouHyou::Clear() {
  for (NET_SUURYOU_ROW& r : m_rows) {
    r.name = CString();
    r.kind = -1;
    r.quantity = 0.0;
    r.count = 0;
    r.remark = CString();
  }
}

int CNetSuuryouHyou::IsEmpty() const {
  return std::none_of(std::begin(m_rows), std::end(m_rows), [](const NET_SUURYOU_ROW& r) { return !r.name.IsEmpty(); })
             ? 1
             : 0;
}

// Stops at the first free row, unlike GetNamedRowCount: with rows 0, 1 and 3 named this gives 2
// and the other 3.
int CNetSuuryouHyou::GetRowCount() const {
  int n = 0;
  while (n < kRows && !m_rows[n].name.IsEmpty()) ++n;
  return n;
}

int CNetSuuryouHyou::GetNamedRowCount() const {
  return int(std::count_if(std::begin(m_rows), std::end(m_rows), [](const NET_SUURYOU_ROW& r) { return !r.name.IsEmpty(); }));
}

// Finds the row of a name or claims the first free one, so a lookup can change the table. The
// whole table is searched before a row is claimed, otherwise a gap ahead of an existing name would
// give it a second row. Returns -1 for an empty name or a full table.
int CNetSuuryouHyou::GetRowIndex(const CString& name) {
  if (name.IsEmpty()) return -1;
  for (int i = 0; i < kRows; ++i)
    if (m_rows[i].name == name) return i;
  for (int i = 0; i < kRows; ++i)
    if (m_rows[i].name.IsEmpty()) {
      m_rows[i].name = name;
      m_rows[i].kind = 0;
      return i;
    }
  return -1;
}

void CNetSuuryouHyou::SetEdited(int row, int flag) {
  if (row >= 0 && row < kRows) m_rows[row].edited = flag;
}

// Hundreds order the kinds: lengths 0, areas 100, pieces 200, the rest 300. Pieces add ten times
// the accessory kind plus their role, so "グリップ#A型#SUB" gives 200 + 30 + 1 = 231. A piece with an
// unknown word has type -1 and lands at 190 to 192, still after the net. Free rows get 999 and
// sink to the end.
int CNetSuuryouHyou::GetSortKey(int row) const {
  if (row < 0 || row >= kRows) return 999;
  const NET_SUURYOU_ROW& r = m_rows[row];
  if (r.kind < 0) return 999;
  static constexpr int kKindOrder[4] = {2, 0, 1, 3};
  int key = 100 * (r.kind <= 3 ? kKindOrder[r.kind] : 3);
  if (r.kind == 1) {
    key += Contains(r.name, "#MAIN") ? 0 : (Contains(r.name, "#HUNG") ? 1 : 2);
  } else if (r.kind == 0) {
    key += 10 * CCom130Setting::GetPartsTypeFromName(r.name);
    key += Contains(r.name, "#MAIN") ? 0 : (Contains(r.name, "#SUB") ? 1 : 2);
  }
  return key;
}

// Exchange sort that also closes gaps, as a free row's 999 gives way to a named row. Rows with
// equal keys may change their order. The edited flag is not swapped; Tally zeroes it before
// sorting.
void CNetSuuryouHyou::SortRows() {
  for (int i = 0; i < kRows - 1; ++i)
    for (int j = i + 1; j < kRows; ++j) {
      if (m_rows[j].name.IsEmpty() || GetSortKey(j) >= GetSortKey(i)) continue;
      NET_SUURYOU_ROW& a = m_rows[i];
      NET_SUURYOU_ROW& b = m_rows[j];
      std::swap(a.name, b.name);
      std::swap(a.kind, b.kind);
      std::swap(a.quantity, b.quantity);
      std::swap(a.count, b.count);
      std::swap(a.quantityText, b.quantityText);
      std::swap(a.unit, b.unit);
      std::swap(a.remark, b.remark);
    }
}

// Rebuilds the rows from the strokes; a null list leaves the table untouched. With setUnits 0 the
// units stay with their row positions: SortRows swaps them along with the rows, hence the copy
// taken here and put back at the end.
void CNetSuuryouHyou::Tally(CMyObList* strokes, int setUnits) {
  if (!strokes) return;
  CString units[kRows];
  if (!setUnits)
    for (int i = 0; i < kRows; ++i) units[i] = m_rows[i].unit;
  Clear();
  m_lostNames.clear();
  // Row indexes stay valid until SortRows, so everything that uses them has to come before it.
  int mainGrips = -1, subGrips = -1;
  CString netName;
  for (int k = 0; k < strokes->GetCount(); ++k) {
    CStroke* s = strokes->GetAt(k);
    if (!s) continue;
    const CString& name = s->GetEntName();
    const int r = GetRowIndex(name);
    // Strokes without a name are skipped silently; a name that found no row is noted once, however
    // many strokes carry it.
    if (r < 0) {
      if (!name.IsEmpty() && std::find(m_lostNames.begin(), m_lostNames.end(), name) == m_lostNames.end())
        m_lostNames.push_back(name);
      continue;
    }
    NET_SUURYOU_ROW& row = m_rows[r];
    ++row.count;
    const CString f0 = Field(name, 0);
    if (f0 == "グリップ") {
      const CString role = Field(name, 2);
      if (role == "MAIN") mainGrips = r;
      if (role == "SUB") subGrips = r;
    }
    if (s->GetStrokeType() == STROKE_LINE) {
      // Drawing millimetres times scale, in metres: a 50 mm line at scale 200 is 10 m. With a
      // fold-back of 0.5 m at both ends it counts as 11 m. The remark is rewritten for each rope,
      // so the last one leaves the full count.
      double length = static_cast<CLine*>(s)->GetLength() * s->GetProperty(PROP_SCALE) / 1000.0;
      if (f0 == "ROPE" && m_useFoldBack == 1) {
        length += 2.0 * m_ropeFoldBack;
        row.remark.Format("折返し長 %.1lfm×2 @ %d本", m_ropeFoldBack, row.count);
      }
      row.quantity += length;
      row.kind = 1;
      if (setUnits) row.unit = "m";
    } else if (s->GetStrokeType() == STROKE_HATCH) {
      // Only the name is noted here; the area comes from the rope cells after the loop. Other
      // hatches keep kind 0 from GetRowIndex and count as pieces.
      if (f0 == "NET") {
        netName = name;
        row.kind = 2;
        if (setUnits) row.unit = "㎡";
      }
    } else {
      row.kind = 0;
      if (setUnits) row.unit = "個";
    }
  }
  const std::pair<int, int> grips[2] = {{mainGrips, m_gripsMain}, {subGrips, m_gripsSub}};
  for (const auto& [r, per] : grips) {
    if (r < 0 || per <= 1) continue;
    // The remark needs the number of places, so it is written before the multiplication: 12 places
    // with 2 grips each give "@ 12箇所" and a count of 24.
    m_rows[r].remark.Format("1箇所当り%d個 @ %d箇所", per, m_rows[r].count);
    m_rows[r].count *= per;
  }
  // Has to run before the net row is filled, as it also writes m_netRemark.
  const double area = CalcNetArea(strokes, nullptr);
  if (!netName.IsEmpty()) {
    const int r = GetRowIndex(netName);
    if (r >= 0) {
      m_rows[r].count = -1;
      m_rows[r].quantity = area;
      m_rows[r].kind = 2;
      m_rows[r].remark = m_netRemark;
    }
  }
  for (NET_SUURYOU_ROW& row : m_rows) row.edited = 0;
  SortRows();
  if (!setUnits)
    for (int i = 0; i < kRows; ++i) m_rows[i].unit = units[i];
}

CString CNetSuuryouHyou::LostNamesMessage() const {
  if (m_lostNames.empty()) return CString();
  CString msg;
  msg.Format("数量表の行（%d行）が足りないため、次の部材は数えていません。\n", kRows);
  for (const CString& n : m_lostNames) msg += "\n" + n;
  return msg;
}

// Puts the drawing's own strokes into out without copying, so out must be emptied with RemoveAll,
// not DeleteAll.
void CNetSuuryouHyou::CollectMainRopes(const CMyObList* strokes, CMyObList* out) {
  if (!strokes || !out) return;
  for (int k = 0; k < strokes->GetCount(); ++k) {
    CStroke* s = strokes->GetAt(k);
    if (!s || s->GetStrokeType() != STROKE_LINE) continue;
    const CString& name = s->GetEntName();
    if (Field(name, 0) != "ROPE" || Field(name, 2) != "MAIN") continue;
    auto* line = static_cast<CLine*>(s);
    if (line->GetSize() < 2) continue;
    const CDPoint a = *line->GetPt(0);
    const CDPoint b = *line->GetLastPoint();
    const double dx = std::fabs(b.x - a.x), dy = std::fabs(b.y - a.y);
    // Keeps ropes that run nearly along an axis, judged by their end points: dx 1 and dy 10 pass
    // with 0.1, dx 3 and dy 10 do not. The 0.001 limits prevent a division by zero and drop lines
    // whose ends coincide.
    if ((dy > 0.001 && dx / dy < 0.2) || (dx > 0.001 && dy / dx < 0.2)) out->AddTail(s);
  }
}

// A cell is at the top when a ray upwards from the centre of its extent crosses no other cell of
// the list. The cell itself may be in the list.
int CNetSuuryouHyou::IsTopCell(const CLine* cell, const CMyObList* cells) {
  if (!cell || !cells) return 0;
  CDPoint lo, hi;
  if (!cell->GetMinMax(lo, hi)) return 0;
  const CDPoint c((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
  const CLine ray(c, CDPoint(c.x, c.y + 100000.0));
  for (int k = 0; k < cells->GetCount(); ++k) {
    const CStroke* other = cells->GetAt(k);
    if (other && other != cell && IsStrokeCross(other, &ray, 0.0001, 1)) return 0;
  }
  return 1;
}

double CNetSuuryouHyou::CalcNetArea(CMyObList* strokes, CMyObList* cells) {
  m_netRemark.Format("重ねしろ %.1lfm  上端折返し %.1lfm", m_overlap, m_topFoldBack);
  if (!strokes) return 0.0;
  CMyObList ropes;
  CollectMainRopes(strokes, &ropes);
  // The cells come from the main ropes, so their scale is the ropes' own
  // (the list's first stroke may be a table or note of another scale).
  const double s = ropes.GetCount() > 0 ? ropes.GetAt(0)->GetProperty(PROP_SCALE) : 0.0;
  CMyObList found;
  if (ropes.GetCount() > 0) MakePolygon(&ropes, 1, &found);
  // Detaches the ropes, which still belong to the drawing.
  ropes.RemoveAll();
  // Extents once: only cells whose extent reaches the ray can cross it.
  // The cells are found by x through buckets of the x range.
  const int count = found.GetCount();
  constexpr double tol = 0.001;
  std::vector<std::pair<CDPoint, CDPoint>> boxes(static_cast<size_t>(count));
  double minX = 0.0, maxX = 0.0;
  for (int k = 0; k < count; ++k) {
    auto& [lo, hi] = boxes[size_t(k)];
    found.GetAt(k)->GetMinMax(lo, hi);
    minX = k == 0 ? lo.x : std::min(minX, lo.x);
    maxX = k == 0 ? hi.x : std::max(maxX, hi.x);
  }
  const int nb = std::clamp(count, 1, 4096);
  const double bw = maxX > minX ? (maxX - minX) / nb : 1.0;
  // The clamp is needed at the right edge: with x from 0 to 100 and 10 buckets, x = 100 computes
  // as bucket 10 and is put into 9.
  auto bucket = [&](double x) { return std::clamp(int(std::floor((x - minX) / bw)), 0, nb - 1); };
  std::vector<std::vector<int>> byX(static_cast<size_t>(nb));
  // A cell is entered in each bucket its widened extent spans, so one bucket is enough to find the
  // cells above a centre.
  for (int k = 0; k < count; ++k)
    for (int b = bucket(boxes[size_t(k)].first.x - tol); b <= bucket(boxes[size_t(k)].second.x + tol); ++b)
      byX[size_t(b)].push_back(k);
  double sum = 0.0;
  CMyObList candidates;
  for (int k = 0; k < count; ++k) {
    auto* cell = static_cast<CLine*>(found.GetAt(k));
    const auto& [lo, hi] = boxes[size_t(k)];
    // Converts to real metres; the sign of the area is dropped. A 20 by 10 mm cell at scale 200
    // has a = 8, h = 2 and w = 4. With an overlap of 0.3 it adds 8.6, and as a top cell with a
    // fold-back of 0.5 another 4.3 × 0.5 = 2.15.
    const double a = std::fabs(cell->GetArea()) / 1000000.0 * s * s;
    const double h = (hi.y - lo.y) / 1000.0 * s;
    const double w = (hi.x - lo.x) / 1000.0 * s;
    sum += a + h * m_overlap;
    const double cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2;
    candidates.RemoveAll();
    for (int o : byX[size_t(bucket(cx))]) {
      const auto& [olo, ohi] = boxes[size_t(o)];
      if (o != k && olo.x <= cx + tol && ohi.x >= cx - tol && ohi.y >= cy - tol) candidates.AddTail(found.GetAt(o));
    }
    candidates.AddTail(cell);
    if (IsTopCell(cell, &candidates)) sum += (w + m_overlap) * m_topFoldBack;
  }
  // The candidates are borrowed from found and are let go before found is handed over or deleted.
  candidates.RemoveAll();
  if (cells) {
    found.ChangeFillcolor(0x400000);
    // A caller that passes cells takes over the polygons, so found only forgets them; otherwise
    // they are deleted here.
    cells->AddTailList(&found);
    found.RemoveAll();
  } else {
    found.DeleteAll();
  }
  return sum;
}

CMyObList* CNetSuuryouHyou::MakeHyouList() {
  // Every named row is drawn; free rows between named ones are closed up.
  std::vector<int> shown;
  for (int i = 0; i < kRows; ++i)
    if (!m_rows[i].name.IsEmpty()) shown.push_back(i);
  const int n = int(shown.size());
  const double width = kColumnX[5];
  // y runs downwards from 0: one header row and n member rows, closed by n + 2 horizontal lines.
  // Three rows give five lines.
  const double bottom = -kRowHeight * (n + 1);
  auto* list = new CMyObList;
  for (int i = 0; i <= n + 1; ++i) list->AddTail(new CLine(CDPoint(0.0, 0.0 - kRowHeight * i), CDPoint(width, 0.0 - kRowHeight * i)));
  for (double x : kColumnX) list->AddTail(new CLine(CDPoint(x, 0.0), CDPoint(x, bottom)));
  const char* const headers[5] = {"部材", "規格", "合計数量", "単位", "備考"};
  for (int c = 0; c < 5; ++c)
    list->AddTail(NewText(headers[c], (kColumnX[c] + kColumnX[c + 1]) / 2, -9.0, kCentreBottom));
  for (int k = 0; k < n; ++k) {
    NET_SUURYOU_ROW& row = m_rows[shown[size_t(k)]];
    const double y = -kRowHeight * (k + 2) + 1.0;
    list->AddTail(NewText(MemberText(row), 2.0, y, kLeftBottom));
    list->AddTail(NewText(Field(row.name, 1), 52.0, y, kLeftBottom));
    CString q;
    if (row.kind == 0 || row.kind < 0) {
      if (row.count == -1)
        q = "-";
      else
        q.Format("%d", row.count);
    } else {
      q.Format("%.1lf", row.quantity);
    }
    list->AddTail(NewText(q, 128.0, y, kRightBottom));
    // The default unit is stored in the row, not just drawn, so a later call finds it set.
    if (row.unit.IsEmpty()) row.unit = DefaultUnit(row);
    if (!row.unit.IsEmpty()) list->AddTail(NewText(row.unit, 135.0, y, kCentreBottom));
    if (!row.remark.IsEmpty()) list->AddTail(NewText(row.remark, 142.0, y, kLeftBottom));
  }
  list->SetMinMax();
  return list;
}

// Copies the settings but not the rows, so a local table can be tallied without disturbing the
// shared one.
void CNetSuuryouHyou::LoadSettings() {
  const CNetSuuryouHyou& g = theNetSuuryouHyou();
  if (&g == this) return;
  m_overlap = g.m_overlap;
  m_topFoldBack = g.m_topFoldBack;
  m_ropeFoldBack = g.m_ropeFoldBack;
  m_useFoldBack = g.m_useFoldBack;
  m_gripsMain = g.m_gripsMain;
  m_gripsSub = g.m_gripsSub;
}

void CNetSuuryouHyou::SaveSettings() const {
  CNetSuuryouHyou& g = theNetSuuryouHyou();
  if (&g == this) return;
  g.m_overlap = m_overlap;
  g.m_topFoldBack = m_topFoldBack;
  g.m_ropeFoldBack = m_ropeFoldBack;
  g.m_useFoldBack = m_useFoldBack;
  g.m_gripsMain = m_gripsMain;
  g.m_gripsSub = m_gripsSub;
}

// ---------------------------------------------------------------- the net's table

CMyObList* CCom130Setting::MakeHyouData() {
  // The drawing composed just before from the same settings (command 130
  // composes it first when both outputs are asked for), else one of its own.
  const bool own = !IsBlockDataCurrent();
  CMyObList* drawing = own ? MakeBlockData() : GetBlockData();
  if (!drawing) return nullptr;
  CNetSuuryouHyou tally;
  tally.LoadSettings();
  tally.Tally(drawing, 1);
  CMyObList* table = tally.IsEmpty() ? nullptr : tally.MakeHyouList();
  // A drawing composed just for this table is taken back and freed once the tally and the table
  // are done; one that was already current stays for its other users.
  if (own)
    if (std::unique_ptr<CMyObList> composed = TakeBlockData()) composed->DeleteAll();
  if (const CString lost = tally.LostNamesMessage(); !lost.IsEmpty()) AfxMessageBox(lost, MB_OK | MB_ICONEXCLAMATION);
  return table;
}
