/*
 * Keeps the five per-pattern tables of net settings and translates them to and from
 * comma-separated profile strings. Strings, tables, part catalogue and shared settings object live
 * in the state returned by SlopeRun, so the static accessors reach one shared copy, while pattern,
 * counts and spans belong to each settings object. Reads and writes by table number pass through
 * one bounds-checked cell lookup. ParseProfString must run before changed strings show in the
 * tables, and MakeProfString before changed tables show in the strings.
 */
#include "slope/area/com130setting.h"

#include <algorithm>
#include <climits>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "slope/state/runstate.h"

namespace {

constexpr int kDefLType[kNetRopeKinds] = {2, 0, 0, 1, 1, 3};
// Rows are patterns, columns rope kinds. Column 5 indexes net_kikaku, the others rope_kikaku: in
// the last row, 3 means φ18 for column 0 but φ5.0×50 for column 5.
constexpr int kDefKikaku1[kNetPatternCount][kNetRopeKinds] = {
    {0, 0, 0, 0, 0, 0}, {2, 2, 2, 0, 0, 1}, {2, 2, 2, 0, 0, 2},
    {1, 1, 1, 0, 0, 1}, {2, 2, 2, 0, 0, 2}, {3, 3, 3, 1, 1, 3}};
constexpr int kDefKikaku2[kNetPartKinds] = {0, 1, 2, 0, 1, 0, 0, 0, 0};
constexpr int kDefOnCover[kNetPartKinds] = {1, 1, 0, 1, 1, 1, 1, 0, 0};
constexpr int kDefSize = 1;

// The built-in cell of table t.
int BuiltInCell(int table, int row, int column) {
  switch (table) {
    case 0: return kDefLType[column];
    case 1: return kDefKikaku1[row][column];
    case 2: return kDefKikaku2[column];
    // Rows 0-2 are the cover patterns and share one row of defaults; the pocket patterns start
    // with every accessory on.
    case 3: return row < 3 ? kDefOnCover[column] : 1;
    default: return kDefSize;
  }
}

// Whether a value read from the profile may stand in cell (t, column).
bool InRange(int table, int v) {
  switch (table) {
    case 0: return v >= -1;
    case 1: return v >= 0 && v < 4;
    case 2: return v >= 0;
    case 3: return true;
    default: return v >= 0 && v <= 2;
  }
}

int* Cell(int table, int row, int column) {
  // An unknown table has 0 columns, so this test rejects it too.
  if (row < 0 || row >= kNetPatternCount || column < 0 || column >= CCom130Setting::TableColumns(table)) return nullptr;
  CCom130Tables& t = CCom130Setting::Tables();
  switch (table) {
    case 0: return &t.c130_ltype[row][column];
    case 1: return &t.c130_kikakuId1[row][column];
    case 2: return &t.c130_kikakuId2[row][column];
    case 3: return &t.c130_buhinOn[row][column];
    case 4: return &t.c130_buhinSize[row][column];
    default: return nullptr;
  }
}

CString* ProfString(int table) {
  CCom130ProfileStrings& p = CCom130Setting::ProfileStrings();
  // The order must match the table numbers. The index is not checked here; callers pass 0-4.
  CString* s[5] = {&p.profstr_linetype, &p.profstr_rp_id, &p.profstr_np_id, &p.profstr_buhinOnOff, &p.profstr_buhinSize};
  return s[table];
}

// Leading blanks, an optional sign, then digits up to the first other
// character; no digits give 0.  Values beyond int are held at its limits.
int ReadInt(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r' || t[i] == '\f' || t[i] == '\v')) ++i;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  long long v = 0;
  // The cap keeps a long digit run from overflowing while staying beyond int: "5000000000" is held
  // at 4294967296, then clamped to INT_MAX.
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) v = std::min(v * 10 + (t[i] - '0'), 1LL << 32);
  if (neg) v = -v;
  return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

CCom130Tables::CCom130Tables() {
  for (int t = 0; t < 5; ++t)
    for (int r = 0; r < kNetPatternCount; ++r)
      for (int c = 0; c < CCom130Setting::TableColumns(t); ++c) {
        // Fills this object's own arrays directly, since SetProfValue would write to the run's
        // tables instead.
        int v = BuiltInCell(t, r, c);
        switch (t) {
          case 0: c130_ltype[r][c] = v; break;
          case 1: c130_kikakuId1[r][c] = v; break;
          case 2: c130_kikakuId2[r][c] = v; break;
          case 3: c130_buhinOn[r][c] = v; break;
          default: c130_buhinSize[r][c] = v; break;
        }
      }
}

void ResetNetTables() { CCom130Setting::Tables() = CCom130Tables(); }

const char* const CCom130Setting::rope_kikaku[4] = {"φ12", "φ14", "φ16", "φ18"};
const char* const CCom130Setting::net_kikaku[4] = {"φ2.6×50", "φ3.2×50", "φ4.0×50", "φ5.0×50"};
const char* const CCom130Setting::PatternLabel[kNetPatternCount] = {
    "覆式 500型（Ｌ型）",         "覆式 1000型（Ｍ型）",          "覆式 1500型（Ｈ型）",
    "ポケット式 500型（Ｌ型）", "ポケット式　1000型（Ｍ型）", "ポケット式 1500型（Ｈ型）"};

CCom130ProfileStrings& CCom130Setting::ProfileStrings() { return SlopeRun().nets.profile; }
CCom130Tables& CCom130Setting::Tables() { return SlopeRun().nets.tables; }
CNetPartsCatalogue& CCom130Setting::m_parts_name() { return SlopeRun().nets.catalogue; }
CCom130Setting& theCom130Setting() { return SlopeRun().nets.settings; }

double CCom130Setting::SizeFactor(int sizeIndex) {
  switch (sizeIndex) {
    case 0: return 1.5;
    case 2: return 0.5;
    default: return 1.0;
  }
}

CCom130Setting::CCom130Setting() = default;

CCom130Setting::~CCom130Setting() {
  ClearPartsSource();
  // The list is null if nothing was composed or TakeBlockData handed it over; strokes still held
  // here are deleted with it.
  if (m_pBlockList) m_pBlockList->DeleteAll();
}

void CCom130Setting::RecalcArea() {
  // n ropes enclose n − 1 gaps: 6 ropes at 4.0 m give 20 m. Fewer than two ropes give 0. The
  // result is stored, so call this again after changing a count or spacing.
  m_dWidth = m_nVCount < 2 ? 0.0 : (m_nVCount - 1) * m_dVSpan;
  m_dHeight = m_nHCount < 2 ? 0.0 : (m_nHCount - 1) * m_dHSpan;
}

CString CCom130Setting::KikakuName(int ropeKind) const {
  const int i = GetProfValue(1, m_nPattern, ropeKind);
  // The rope kind needs its own test because GetProfValue returns 0 for a bad column, which would
  // pass as the first grade.
  if (ropeKind < 0 || ropeKind >= kNetRopeKinds || i < 0 || i >= 4) return CString();
  return ropeKind == 5 ? net_kikaku[i] : rope_kikaku[i];
}

int CCom130Setting::LinetypeSel(int ropeKind) const { return GetProfValue(0, m_nPattern, ropeKind); }

bool CCom130Setting::IsPartOn(int kind) const { return GetProfValue(3, m_nPattern, kind) != 0; }

int CCom130Setting::TableColumns(int table) {
  if (table == 0 || table == 1) return kNetRopeKinds;
  if (table >= 2 && table <= 4) return kNetPartKinds;
  return 0;
}

int CCom130Setting::GetProfValue(int table, int row, int column) {
  const int* c = Cell(table, row, column);
  return c ? *c : 0;
}

void CCom130Setting::SetProfValue(int table, int row, int column, int value) {
  if (int* c = Cell(table, row, column)) *c = value;
}

void CCom130Setting::ParseProfString() {
  for (int t = 0; t < 5; ++t) {
    const std::string text = ProfString(t)->str();
    const int n = TableColumns(t);
    size_t pos = 0;
    bool end = false;
    for (int r = 0; r < kNetPatternCount && !end; ++r)
      for (int c = 0; c < n && !end; ++c) {
        // A string that runs out early leaves the remaining cells as they were; surplus values are
        // ignored. An empty field reads as 0, so an empty string still sets the first cell.
        const size_t comma = text.find(',', pos);
        std::string_view value;
        if (comma == std::string::npos) {
          value = std::string_view(text).substr(std::min(pos, text.size()));
          end = true;
        } else {
          value = std::string_view(text).substr(pos, comma - pos);
          pos = comma + 1;
        }
        const int v = ReadInt(value);
        // Range failures fall back cell by cell: a grade of 7 for pattern 1, column 0 becomes 2,
        // and its neighbours keep their values.
        SetProfValue(t, r, c, InRange(t, v) ? v : BuiltInCell(t, r, c));
      }
  }
}

void CCom130Setting::MakeProfString() {
  for (int t = 0; t < 5; ++t) {
    const int n = TableColumns(t);
    std::string s;
    for (int r = 0; r < kNetPatternCount; ++r)
      for (int c = 0; c < n; ++c) {
        if (!s.empty()) s += ',';
        s += std::to_string(GetProfValue(t, r, c));
      }
    *ProfString(t) = CString(std::move(s));
  }
}

// Leaves this object without a list, so the destructor no longer deletes the strokes; the caller
// must.
std::unique_ptr<CMyObList> CCom130Setting::TakeBlockData() { return std::move(m_pBlockList); }
