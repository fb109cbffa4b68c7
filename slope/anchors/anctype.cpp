/*
 * Builds and keeps the list of anchor types, where a row holds a count, the values per anchor and
 * the sums over its anchors. MakeFromAnc makes one row per placed, complete anchor; merging then
 * adds up counts and sums and works out the averages again from them. MakeTypeNames sorts the rows
 * and names them. m_total keeps the sums as of the last CalcTotal, and IsCurrent compares them
 * with the grid to tell whether the list still fits it.
 */
#include "slope/anchors/anctype.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/win/archive.h"
#include "slope/anchors/ancrows.h"

using slope::HasValue;
using slope::NOVALUE;

namespace {

double Round01(double v) { return Marume45(v, -1, 1, 0); }

// Adds b to a where b has a value; a without value takes b.
void AddValue(double& a, double b) {
  if (!HasValue(b)) return;
  a = HasValue(a) ? a + b : b;
}

// Sums formed in a different order differ in their last bits, and only
// that noise is ignored: a relative 1e-9 leaves an edit of a millimetre
// visible in the sums of a grid of many thousand metres of anchors.
bool SameSum(double a, double b) {
  // The 1.0 in the maximum keeps a fixed tolerance of 1e-9 for small sums. At 10000 m the
  // tolerance is 1e-5 m, still far below a millimetre.
  return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Least size of a stored row: one byte for the name, four for the count and 18 doubles (nine
// values and nine sums), 149 bytes in all. It must follow any change to CAncType::SerializeData,
// since Load checks the row count against it.
constexpr size_t kMinTypeBytes = 1 + 4 + 18 * 8;

}  // namespace

// ---------------------------------------------------------------- CAncType

CAncType::CAncType() { InitData(); }

void CAncType::InitData() {
  m_strName.Empty();
  m_nCount = 0;
  // Lengths start without a value instead of at zero, so that a missing one stays out of sums and
  // tables.
  m_dAncLen = m_dTotalLen = m_dThickness = m_dDrillLen = NOVALUE;
  m_dAncLenSum = m_dTotalLenSum = m_dThicknessSum = m_dDrillLenSum = NOVALUE;
  for (int k = 0; k < SOIL_COUNT; ++k) {
    m_dSoil[k] = NOVALUE;
    m_dSoilSum[k] = NOVALUE;
  }
}

CAncType* CAncType::Copy() const { return new CAncType(*this); }

void CAncType::Copy(const CAncType* o) {
  if (o && o != this) *this = *o;
}

double CAncType::GetValue(int index) const {
  switch (index) {
    case VAL_TOTAL: return m_dTotalLen;
    case VAL_ANCHOR: return m_dAncLen;
    case VAL_THICKNESS: return m_dThickness;
    case VAL_DRILL: return m_dDrillLen;
    default:
      // The soil classes take the last indices, from VAL_SOIL up. Any index outside the range
      // answers NOVALUE, not an error.
      if (index >= VAL_SOIL && index < VAL_COUNT) return m_dSoil[index - VAL_SOIL];
      return NOVALUE;
  }
}

double CAncType::GetSum(int index) const {
  switch (index) {
    case VAL_TOTAL: return m_dTotalLenSum;
    case VAL_ANCHOR: return m_dAncLenSum;
    case VAL_THICKNESS: return m_dThicknessSum;
    case VAL_DRILL: return m_dDrillLenSum;
    default:
      if (index >= VAL_SOIL && index < VAL_COUNT) return m_dSoilSum[index - VAL_SOIL];
      return NOVALUE;
  }
}

// Averages the soil sums per anchor, then makes thickness plus soils equal the anchor length
// again, as rounding can shift that total. The difference goes to the largest part. For example,
// length 10.0 with thickness 0.3 and rounded soils 3.3 and 6.5 adds up to 10.1, so 6.5 becomes
// 6.4. The sums are left alone.
void CAncType::AdjustSoils() {
  for (int k = 0; k < SOIL_COUNT; ++k)
    m_dSoil[k] = (m_dSoilSum[k] > 0.0 && m_nCount > 0) ? Round01(m_dSoilSum[k] / m_nCount) : NOVALUE;
  if (!HasValue(m_dAncLen)) return;
  const bool hasThick = HasValue(m_dThickness);
  double A = hasThick ? m_dThickness : 0.0;
  int big = -1;  // -1: the thickness
  double bigValue = hasThick ? m_dThickness : NOVALUE;
  for (int k = 0; k < SOIL_COUNT; ++k) {
    if (!HasValue(m_dSoil[k])) continue;
    A += m_dSoil[k];
    // The strict comparison leaves a tie with the part found first, the thickness before the soil
    // classes.
    if (m_dSoil[k] > bigValue) {
      bigValue = m_dSoil[k];
      big = k;
    }
  }
  const double diff = m_dAncLen - A;
  if (std::fabs(diff) <= 1e-9) return;
  // With neither a soil class nor a thickness there is nothing to carry the difference, and the
  // row stays as it is.
  if (big >= 0)
    m_dSoil[big] += diff;
  else if (hasThick)
    m_dThickness += diff;
}

int CAncType::IsEqual(const CAncType* o) const {
  if (!o) return 0;
  if (!(m_strName == o->m_strName) || m_nCount != o->m_nCount) return 0;
  // Compares exactly, without the tolerance of SameSum, and covers both the values and the sums.
  for (int i = 0; i < VAL_COUNT; ++i)
    if (GetValue(i) != o->GetValue(i) || GetSum(i) != o->GetSum(i)) return 0;
  return 1;
}

// Both branches must keep the same order and widths: name, 32-bit count, four lengths, five soils,
// then the sums likewise. The lengths go anchor first, then total, thickness and drilling.
void CAncType::SerializeData(CArchive& ar, int /*version*/) {
  if (ar.IsStoring()) {
    ar << m_strName << int32_t(m_nCount);
    ar << m_dAncLen << m_dTotalLen << m_dThickness << m_dDrillLen;
    for (double v : m_dSoil) ar << v;
    ar << m_dAncLenSum << m_dTotalLenSum << m_dThicknessSum << m_dDrillLenSum;
    for (double v : m_dSoilSum) ar << v;
  } else {
    int32_t count;
    ar >> m_strName >> count;
    m_nCount = count;
    ar >> m_dAncLen >> m_dTotalLen >> m_dThickness >> m_dDrillLen;
    for (double& v : m_dSoil) ar >> v;
    ar >> m_dAncLenSum >> m_dTotalLenSum >> m_dThicknessSum >> m_dDrillLenSum;
    for (double& v : m_dSoilSum) ar >> v;
  }
}

// ----------------------------------------------------------- CAncTypeArray

CAncTypeArray::CAncTypeArray() {
  // InitTotal leaves the sums without a value; CalcTotal on the empty list then turns them into
  // zeros, so a new list already has numeric totals.
  InitTotal();
  CalcTotal();
}

CAncTypeArray::~CAncTypeArray() = default;

CAncType* CAncTypeArray::GetType(int index) const { return ancrows::At(m_types, index); }

void CAncTypeArray::Add(CAncType* type) { ancrows::Append(m_types, type); }

void CAncTypeArray::SetAt(int index, CAncType* type) { ancrows::Replace(m_types, index, type); }

void CAncTypeArray::RemoveAt(int index) {
  if (index >= 0 && index < GetSize()) m_types.erase(m_types.begin() + index);
}

void CAncTypeArray::DeleteAll() { m_types.clear(); }

void CAncTypeArray::InitTotal() {
  m_total.InitData();
  m_total.m_strName = "合計";
  m_total.m_nCount = 0;
}

// Renews the count and the sums of m_total; its values per anchor are not touched. Add, SetAt,
// RemoveAt and DeleteAll do not call this, so m_total follows such changes only after a call.
void CAncTypeArray::CalcTotal() {
  m_total.m_strName = "合計";
  int count = 0;
  double anc = 0.0, total = 0.0, thick = 0.0, drill = 0.0;
  double soil[SOIL_COUNT] = {0, 0, 0, 0, 0};
  for (const auto& t : m_types) {
    count += t->m_nCount;
    if (HasValue(t->m_dAncLenSum)) anc += t->m_dAncLenSum;
    if (HasValue(t->m_dTotalLenSum)) total += t->m_dTotalLenSum;
    if (HasValue(t->m_dThicknessSum)) thick += t->m_dThicknessSum;
    if (HasValue(t->m_dDrillLenSum)) drill += t->m_dDrillLenSum;
    for (int k = 0; k < SOIL_COUNT; ++k)
      if (HasValue(t->m_dSoilSum[k])) soil[k] += t->m_dSoilSum[k];
  }
  m_total.m_nCount = count;
  m_total.m_dAncLenSum = anc;
  m_total.m_dTotalLenSum = total;
  m_total.m_dThicknessSum = thick;
  m_total.m_dDrillLenSum = drill;
  for (int k = 0; k < SOIL_COUNT; ++k) m_total.m_dSoilSum[k] = soil[k];
}

void CAncTypeArray::Copy(const CAncTypeArray* o) {
  if (!o || o == this) return;
  m_total.Copy(&o->m_total);
  m_types = ancrows::CopyOf(o->m_types);
}

void CAncTypeArray::MakeFromAnc(const CAncArray* grid) {
  DeleteAll();
  if (grid) {
    for (int i = 0; i < grid->GetSize(); ++i) {
      const CAnchor* a = grid->GetAnc(i);
      // IsCurrent must use this same condition, or a list just made would not match its own grid.
      if (a->m_nKind == ANC_NONE || !a->IsComplete()) continue;
      auto t = std::make_unique<CAncType>();
      t->m_nCount = 1;
      // With a count of 1 the value and the sum are equal; they part once rows are merged.
      t->m_dAncLen = t->m_dAncLenSum = a->m_dAncLen;
      t->m_dTotalLen = t->m_dTotalLenSum = a->m_dTotalLen;
      t->m_dThickness = t->m_dThicknessSum = a->m_dThickness;
      t->m_dDrillLen = t->m_dDrillLenSum = a->m_dDrillLen;
      for (int k = 0; k < SOIL_COUNT; ++k) t->m_dSoil[k] = t->m_dSoilSum[k] = a->m_dSoil[k];
      m_types.push_back(std::move(t));
    }
  }
  CalcTotal();
  SortType(0);
}

namespace {

// Adds the counts and sums of `b` to `n`.
void AddSums(CAncType* n, const CAncType* b) {
  // Until FinishMerge has run, the values per anchor in `n` are still those from before the
  // addition.
  n->m_nCount += b->m_nCount;
  AddValue(n->m_dAncLenSum, b->m_dAncLenSum);
  AddValue(n->m_dTotalLenSum, b->m_dTotalLenSum);
  AddValue(n->m_dThicknessSum, b->m_dThicknessSum);
  AddValue(n->m_dDrillLenSum, b->m_dDrillLenSum);
  for (int k = 0; k < SOIL_COUNT; ++k) AddValue(n->m_dSoilSum[k], b->m_dSoilSum[k]);
}

// Per-anchor values of a joined row from its sums.
void FinishMerge(CAncType* n) {
  // Anchor and total length stay those of the first row joined; the thickness and drilling length
  // become averages. AdjustSoils comes last because it balances the soils against the new
  // thickness.
  if (n->m_nCount > 0) {
    if (HasValue(n->m_dThicknessSum)) n->m_dThickness = Round01(n->m_dThicknessSum / n->m_nCount);
    if (HasValue(n->m_dDrillLenSum)) n->m_dDrillLen = Round01(n->m_dDrillLenSum / n->m_nCount);
  }
  n->AdjustSoils();
}

}  // namespace

// Answers a new row that the caller owns, or null for an index outside the list. The list itself
// is not changed.
CAncType* CAncTypeArray::MergeTwo(int a, int b) const {
  const CAncType* A = GetType(a);
  const CAncType* B = GetType(b);
  if (!A || !B) return nullptr;
  CAncType* N = A->Copy();
  AddSums(N, B);
  FinishMerge(N);
  return N;
}

// `last` is included. The sums of the whole range are added first and the averages worked out once
// at the end.
CAncType* CAncTypeArray::MergeRange(int first, int last) const {
  if (first < 0 || last < first || last >= GetSize()) return nullptr;
  CAncType* N = m_types[size_t(first)]->Copy();
  for (int j = first + 1; j <= last; ++j) AddSums(N, m_types[size_t(j)].get());
  FinishMerge(N);
  return N;
}

void CAncTypeArray::Swap(int a, int b) {
  if (a < 0 || b < 0 || a >= GetSize() || b >= GetSize()) return;
  std::swap(m_types[size_t(a)], m_types[size_t(b)]);
}

void CAncTypeArray::MergeSame(int byThickness, int bySoils) {
  for (int i = 0; i < GetSize(); ++i) {
    // The measures of row i are taken before any joining, so averages that change with a merge do
    // not shift what later rows are compared with. Matching rows need not be neighbours: lengths
    // 10, 8, 10 become 10 (count 2) and 8, given a count of 1 each.
    const double len = m_types[size_t(i)]->m_dAncLen;
    const double thick = m_types[size_t(i)]->m_dThickness;
    bool has[SOIL_COUNT];
    for (int k = 0; k < SOIL_COUNT; ++k) has[k] = HasValue(m_types[size_t(i)]->m_dSoil[k]);

    int j = i + 1;
    while (j < GetSize()) {
      const CAncType* t = m_types[size_t(j)].get();
      bool join = std::fabs(len - t->m_dAncLen) < 1e-6;
      if (join && byThickness) join = std::fabs(thick - t->m_dThickness) < 1e-6;
      if (join && bySoils)
        for (int k = 0; k < SOIL_COUNT && join; ++k) join = has[k] == HasValue(t->m_dSoil[k]);
      if (!join) {
        ++j;
        continue;
      }
      // The merged row is built before reset deletes the old one. After the erase the next row
      // stands at j, so j is not advanced, and `t` must not be used any more.
      m_types[size_t(i)].reset(MergeTwo(i, j));
      m_types.erase(m_types.begin() + j);
    }
  }
}

// Order 0 puts the longest anchor length first and, for equal lengths, the smaller count first.
// Any other order is the exact reverse: shortest first, larger count first.
void CAncTypeArray::SortType(int order) {
  const int n = GetSize();
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      // Fetched anew in each pass because a swap may have put another row at i.
      const CAncType* a = m_types[size_t(i)].get();
      const CAncType* b = m_types[size_t(j)].get();
      bool swap;
      if (order == 0)
        swap = b->m_dAncLen > a->m_dAncLen || (b->m_dAncLen == a->m_dAncLen && b->m_nCount < a->m_nCount);
      else
        swap = b->m_dAncLen < a->m_dAncLen || (b->m_dAncLen == a->m_dAncLen && b->m_nCount > a->m_nCount);
      if (swap) std::swap(m_types[size_t(i)], m_types[size_t(j)]);
    }
  }
}

void CAncTypeArray::MakeTypeNames(int nameKind, const CString& suffix, int branchNumbers) {
  // Puts equal anchor lengths side by side, as the branch numbering below needs. The rows stay in
  // this order afterwards.
  SortType(1);
  for (const auto& t : m_types) {
    CString len;
    if (nameKind == 1)
      len.Format("%.1f", t->m_dAncLen);
    else
      len.Format("%.*f", GetDecimals(t->m_dTotalLen), t->m_dTotalLen);
    t->m_strName = len + "m" + suffix;
  }
  if (branchNumbers != 1) return;
  const int n = GetSize();
  int s = 0;
  // Finds runs [s, e) of equal anchor length. A run of two or more gets numbers from 1, the
  // largest count first, while a single row keeps its plain name. Two rows of 10.0 m named by
  // anchor length with the suffix \" タイプ\" become \"10.0m タイプ－1\" and \"10.0m タイプ－2\".
  while (s < n) {
    int e = s + 1;
    while (e < n && m_types[size_t(e)]->m_dAncLen == m_types[size_t(s)]->m_dAncLen) ++e;
    if (e - s >= 2)
      for (int i = s; i < e; ++i) m_types[size_t(i)]->m_strName += CString::Formatted("－%d", i - s + 1);
    s = e;
  }
}

int CAncTypeArray::GetSoilUse(int& s1, int& s2, int& s3, int& s4, int& s5) const {
  return ancrows::SoilUse(m_types, s1, s2, s3, s4, s5);
}

int CAncTypeArray::IsCurrent(CAncArray* grid) const {
  if (!grid) return 0;
  // Reorders the caller's grid, which stays sorted after the call.
  grid->SortAnc(1);
  int count = 0;
  double anc = 0.0, total = 0.0, thick = 0.0, drill = 0.0;
  double soil[SOIL_COUNT] = {0, 0, 0, 0, 0};
  for (int i = 0; i < grid->GetSize(); ++i) {
    const CAnchor* a = grid->GetAnc(i);
    if (a->m_nKind == ANC_NONE || !a->IsComplete()) continue;
    ++count;
    anc += a->m_dAncLen;
    total += a->m_dTotalLen;
    thick += a->m_dThickness;
    drill += a->m_dDrillLen;
    for (int k = 0; k < SOIL_COUNT; ++k)
      if (HasValue(a->m_dSoil[k])) soil[k] += a->m_dSoil[k];
  }
  // The stored total is compared, not the rows, so a list whose rows were joined still counts as
  // current: joining keeps the count and the sums.
  if (m_total.m_nCount != count) return 0;
  if (!SameSum(m_total.m_dAncLenSum, anc) || !SameSum(m_total.m_dTotalLenSum, total) ||
      !SameSum(m_total.m_dThicknessSum, thick) || !SameSum(m_total.m_dDrillLenSum, drill))
    return 0;
  for (int k = 0; k < SOIL_COUNT; ++k)
    if (!SameSum(m_total.m_dSoilSum[k], soil[k])) return 0;
  return 1;
}

int CAncTypeArray::IsEqual(const CAncTypeArray* o) const {
  if (!o) return 0;
  return m_total.IsEqual(&o->m_total) && ancrows::Same(m_types, o->m_types) ? 1 : 0;
}

void CAncTypeArray::SerializeData(CArchive& ar, int version) {
  if (ar.IsStoring()) {
    m_total.SerializeData(ar, version);
    ar << int32_t(m_types.size());
    ancrows::Store(ar, m_types, version);
    return;
  }
  // Everything is read into locals first and taken over at the end, so an exception on the way
  // leaves this list as it was.
  CAncType total;
  total.SerializeData(ar, version);
  int32_t n;
  ar >> n;
  // Refused here because Load converts the count to unsigned, where a negative one would turn into
  // a huge number.
  if (n < 0) CArchive::Throw(CArchiveException::badData, "negative type count");
  ancrows::Rows<CAncType> rows = ancrows::Load<CAncType>(ar, n, kMinTypeBytes, version);
  m_total.Copy(&total);
  m_types.swap(rows);
}
