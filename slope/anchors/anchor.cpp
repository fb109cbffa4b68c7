/*
 * Computes anchor lengths over a grid of tiers and columns, and resizes, compares and stores that
 * grid. Interpolate walks the anchors tier by tier: SetWorkValues prepares the typed ones,
 * InterpolateOne builds a replacement for each interpolated one, and UpdateDerived then recomputes
 * the lengths from the soils. This relies on each tier being one unbroken run in column order,
 * which SetGridSize produces and SortAnc(1) restores. Unknown lengths are a large negative number,
 * so tests for a value above 0 reject them too.
 */
#include "slope/anchors/anchor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/win/archive.h"
#include "slope/anchors/ancrows.h"

using slope::HasValue;
using slope::NOVALUE;
using slope::NOVALUE_INT;

namespace {

// 0.1 half up.
double Round01(double v) { return Marume45(v, -1, 1, 0); }

// Tolerance for comparing lengths in metres that went through sums and
// differences: far below any length the program shows (0.001 m).
constexpr double kLenEps = 1e-9;

// Truncation toward zero that takes a value within binary noise of a whole
// number as that number (8.2 - 3.2 = 4.999999999999999 counts as 5).
double TruncNoise(double x) {
  // The tolerance is 1e-9 up to 1 and grows in proportion above that; 34.7 is not near 35 and
  // becomes 34.
  const double r = std::nearbyint(x);
  if (std::fabs(x - r) <= 1e-9 * std::max(1.0, std::fabs(x))) return r;
  return std::trunc(x);
}

// Smallest stored size of one anchor record: three ints, four strings (one
// prefix byte each at least) and 24 doubles.
constexpr size_t kMinAnchorBytes = 3 * 4 + 3 * 1 + 24 * 8;

}  // namespace

int AncDecimals(double x) {
  CString s;
  // The format leaves exactly three digits after the point, so the last three characters are the
  // decimals: 1.25 gives "250" and 2, 0.005 gives "005" and 3, 12.5 gives "500" and 1.
  s.Format("%.3f", x);
  const CString last = s.Right(3);
  if (last == "000") return 1;
  if (last[2] > '0') return 3;
  if (last[1] > '0') return 2;
  return 1;
}

// ---------------------------------------------------------------- CAnchor

CAnchor::CAnchor() { InitData(); }

CAnchor::CAnchor(int tier, int column) {
  // Must come first, since InitData resets the tier and column.
  InitData();
  m_nTier = tier;
  m_nColumn = column;
}

void CAnchor::InitData() {
  m_nTier = NOVALUE_INT;
  m_nColumn = NOVALUE_INT;
  m_nKind = ANC_INTERPOLATED;
  m_strHoleNo.Empty();
  m_dTotalLen = NOVALUE;
  m_dExtraLen = NOVALUE;
  m_dAncLen = NOVALUE;
  m_dFreeLen = NOVALUE;
  m_dBodyLen = NOVALUE;
  m_dThickness = NOVALUE;
  m_dDrillLen = NOVALUE;
  m_strRemarks.Empty();
  m_strSurveyLine.Empty();
  m_dIpFreeLen = NOVALUE;
  m_dIpSoilSum = NOVALUE;
  for (int k = 0; k < SOIL_COUNT; ++k) {
    m_dSoil[k] = NOVALUE;
    m_dIpSoil[k] = NOVALUE;
    m_dScaledSoil[k] = NOVALUE;
  }
}

CAnchor* CAnchor::Copy() const { return new CAnchor(*this); }

double CAnchor::SoilSum() const {
  double s = 0.0;
  // One NOVALUE added in would swamp the real lengths.
  for (double v : m_dSoil)
    if (HasValue(v)) s += v;
  return s;
}

int CAnchor::IsComplete() const {
  if (!HasValue(m_dAncLen) || !HasValue(m_dTotalLen) || !HasValue(m_dExtraLen) || !HasValue(m_dFreeLen) ||
      !HasValue(m_dBodyLen) || !HasValue(m_dThickness) || !HasValue(m_dDrillLen))
    return 0;
  return SoilSum() > 0.0 ? 1 : 0;
}

// Compares doubles exactly, and two NOVALUE fields count as equal. The work values take part, so
// anchors with the same typed data differ when only one of them has been through Interpolate.
int CAnchor::IsEqual(const CAnchor* o) const {
  if (!o) return 0;
  if (m_nTier != o->m_nTier || m_nColumn != o->m_nColumn || m_nKind != o->m_nKind ||
      !(m_strHoleNo == o->m_strHoleNo) || m_dTotalLen != o->m_dTotalLen || m_dExtraLen != o->m_dExtraLen ||
      m_dAncLen != o->m_dAncLen || m_dFreeLen != o->m_dFreeLen || m_dBodyLen != o->m_dBodyLen ||
      m_dThickness != o->m_dThickness || m_dDrillLen != o->m_dDrillLen || !(m_strRemarks == o->m_strRemarks) ||
      !(m_strSurveyLine == o->m_strSurveyLine) || m_dIpFreeLen != o->m_dIpFreeLen ||
      m_dIpSoilSum != o->m_dIpSoilSum)
    return 0;
  for (int k = 0; k < SOIL_COUNT; ++k)
    if (m_dSoil[k] != o->m_dSoil[k] || m_dIpSoil[k] != o->m_dIpSoil[k] || m_dScaledSoil[k] != o->m_dScaledSoil[k])
      return 0;
  return 1;
}

// The order here is the file layout and differs from the member order: anchor length comes before
// total length. Both branches must change together. Loading writes straight into the fields, so a
// throw halfway leaves the anchor half filled; CAncArray therefore loads into a temporary grid.
void CAnchor::SerializeData(CArchive& ar, int /*version*/) {
  if (ar.IsStoring()) {
    ar << int32_t(m_nTier) << int32_t(m_nColumn) << int32_t(m_nKind) << m_strHoleNo;
    ar << m_dAncLen << m_dTotalLen << m_dExtraLen << m_dFreeLen << m_dBodyLen << m_dThickness << m_dDrillLen;
    ar << m_strRemarks << m_strSurveyLine;
    for (double v : m_dSoil) ar << v;
    ar << m_dIpFreeLen;
    for (double v : m_dIpSoil) ar << v;
    ar << m_dIpSoilSum;
    for (double v : m_dScaledSoil) ar << v;
  } else {
    int32_t tier, column, kind;
    ar >> tier >> column >> kind >> m_strHoleNo;
    m_nTier = tier;
    m_nColumn = column;
    m_nKind = kind;
    ar >> m_dAncLen >> m_dTotalLen >> m_dExtraLen >> m_dFreeLen >> m_dBodyLen >> m_dThickness >> m_dDrillLen;
    ar >> m_strRemarks >> m_strSurveyLine;
    for (double& v : m_dSoil) ar >> v;
    ar >> m_dIpFreeLen;
    for (double& v : m_dIpSoil) ar >> v;
    ar >> m_dIpSoilSum;
    for (double& v : m_dScaledSoil) ar >> v;
  }
}

// --------------------------------------------------------------- CAncArray

CAncArray::CAncArray() { InitData(); }

CAncArray::~CAncArray() = default;

void CAncArray::InitData() {
  m_anchors.clear();
  m_dExtraLen = NOVALUE;
  m_dBodyLen = NOVALUE;
  m_dStep = 0.5;
  m_dUpper = 30.0;
  m_dLower = 4.0;
  m_nTiers = 0;
  m_nColumns = 0;
  m_dDesignLoad = NOVALUE;
  m_nDrillDia = NOVALUE_INT;
  m_strSteelKind.Empty();
  m_strMethod.Empty();
  m_strSpecName.Empty();
  m_strDesignation.Empty();
  m_nAngle = NOVALUE_INT;
  m_strProject.Empty();
  m_dCement = NOVALUE;
  m_dWater = NOVALUE;
  m_dAdmixture = NOVALUE;
  m_nWCRatio = NOVALUE_INT;
  m_dLossRate = 2.2;
  m_bInterpolated = 0;
}

// m_nTiers and m_nColumns keep their values, while loading demands exactly tiers x columns
// anchors, so refill or resize the grid before storing it.
void CAncArray::DeleteAll() { m_anchors.clear(); }

CAnchor* CAncArray::GetAnc(int index) const { return ancrows::At(m_anchors, index); }

void CAncArray::Add(CAnchor* anchor) { ancrows::Append(m_anchors, anchor); }

void CAncArray::SetAt(int index, CAnchor* anchor) { ancrows::Replace(m_anchors, index, anchor); }

// The old anchors are destroyed, so pointers taken earlier from GetAnc or FindAnc dangle
// afterwards.
void CAncArray::Copy(const CAncArray* o) {
  if (!o || o == this) return;
  CopySettings(o);
  m_anchors = ancrows::CopyOf(o->m_anchors);
}

// Needs a non-null source. Copy and loading both rely on this list, so a new setting missing here
// is lost in both; it also belongs in InitData, IsEqual and SerializeData.
void CAncArray::CopySettings(const CAncArray* o) {
  m_dExtraLen = o->m_dExtraLen;
  m_dBodyLen = o->m_dBodyLen;
  m_dStep = o->m_dStep;
  m_dUpper = o->m_dUpper;
  m_dLower = o->m_dLower;
  m_nTiers = o->m_nTiers;
  m_nColumns = o->m_nColumns;
  m_dDesignLoad = o->m_dDesignLoad;
  m_nDrillDia = o->m_nDrillDia;
  m_strSteelKind = o->m_strSteelKind;
  m_strMethod = o->m_strMethod;
  m_strSpecName = o->m_strSpecName;
  m_strDesignation = o->m_strDesignation;
  m_nAngle = o->m_nAngle;
  m_strProject = o->m_strProject;
  m_dCement = o->m_dCement;
  m_dWater = o->m_dWater;
  m_dAdmixture = o->m_dAdmixture;
  m_nWCRatio = o->m_nWCRatio;
  m_dLossRate = o->m_dLossRate;
  m_bInterpolated = o->m_bInterpolated;
}

int CAncArray::IsEqual(const CAncArray* o) const {
  if (!o) return 0;
  if (m_dExtraLen != o->m_dExtraLen || m_dBodyLen != o->m_dBodyLen || m_dStep != o->m_dStep ||
      m_dUpper != o->m_dUpper || m_dLower != o->m_dLower || m_nTiers != o->m_nTiers ||
      m_nColumns != o->m_nColumns || m_dDesignLoad != o->m_dDesignLoad || m_nDrillDia != o->m_nDrillDia ||
      !(m_strSteelKind == o->m_strSteelKind) || !(m_strMethod == o->m_strMethod) ||
      !(m_strSpecName == o->m_strSpecName) || !(m_strDesignation == o->m_strDesignation) ||
      m_nAngle != o->m_nAngle || !(m_strProject == o->m_strProject) || m_dCement != o->m_dCement ||
      m_dWater != o->m_dWater || m_dAdmixture != o->m_dAdmixture || m_nWCRatio != o->m_nWCRatio ||
      m_dLossRate != o->m_dLossRate || m_bInterpolated != o->m_bInterpolated)
    return 0;
  return ancrows::Same(m_anchors, o->m_anchors) ? 1 : 0;
}

void CAncArray::SetGridSize(int tiers, int columns) {
  // A size below 1 is kept as given with an empty grid, a state that loading accepts with a count
  // of 0.
  if (tiers < 1 || columns < 1) {
    m_nTiers = tiers;
    m_nColumns = columns;
    m_anchors.clear();
    m_bInterpolated = 0;
    return;
  }
  std::vector<std::unique_ptr<CAnchor>> grid;
  grid.reserve(size_t(tiers) * size_t(columns));
  for (int t = 1; t <= tiers; ++t) {
    for (int c = 1; c <= columns; ++c) {
      // Going from 2 x 3 to 3 x 2 keeps tiers 1 and 2 of columns 1 and 2, drops column 3 and
      // creates tier 3. The old anchors are copied, not moved, because FindAnc and GetSurveyLine
      // still search them during the loop; for the same reason m_nTiers and m_nColumns change only
      // after it.
      CAnchor* old = (t <= m_nTiers && c <= m_nColumns) ? FindAnc(t, c) : nullptr;
      if (old) {
        grid.emplace_back(old->Copy());
      } else {
        auto a = std::make_unique<CAnchor>(t, c);
        a->m_nKind = ANC_INTERPOLATED;
        a->m_dExtraLen = m_dExtraLen;
        a->m_dBodyLen = m_dBodyLen;
        a->m_strSurveyLine = GetSurveyLine(c);
        grid.push_back(std::move(a));
      }
    }
  }
  m_anchors.swap(grid);
  m_nTiers = tiers;
  m_nColumns = columns;
  m_bInterpolated = 0;
}

// Interpolate needs mode 1. The other mode puts a 2 x 2 grid in the order (2,1), (1,1), (2,2),
// (1,2), which breaks each tier into runs of one anchor. Indices held by a caller change meaning
// with either mode.
void CAncArray::SortAnc(int mode) {
  if (mode == 1) {
    std::stable_sort(m_anchors.begin(), m_anchors.end(), [](const auto& a, const auto& b) {
      if (a->m_nTier != b->m_nTier) return a->m_nTier < b->m_nTier;
      return a->m_nColumn < b->m_nColumn;
    });
  } else {
    std::stable_sort(m_anchors.begin(), m_anchors.end(), [](const auto& a, const auto& b) {
      if (a->m_nColumn != b->m_nColumn) return a->m_nColumn < b->m_nColumn;
      return a->m_nTier > b->m_nTier;
    });
  }
}

CAnchor* CAncArray::FindAnc(int tier, int column) const {
  for (const auto& a : m_anchors)
    if (a->m_nTier == tier && a->m_nColumn == column) return a.get();
  return nullptr;
}

int CAncArray::CountInTier(int tier) const {
  int n = 0;
  for (const auto& a : m_anchors)
    if (a->m_nTier == tier && a->m_nKind != ANC_NONE) ++n;
  return n;
}

// Leaves out edited anchors without soils, which CountInTier does count.
int CAncArray::CountPlaced() const {
  int n = 0;
  for (int i = 0; i < GetSize(); ++i)
    if (m_anchors[size_t(i)]->m_nKind != ANC_NONE && !IsEmptyEdited(i)) ++n;
  return n;
}

int CAncArray::CountPlacedInTiers(int t1, int t2) const {
  // The two tiers may come in either order, and both ends are included.
  const int lo = std::min(t1, t2);
  const int hi = std::max(t1, t2);
  int n = 0;
  for (int i = 0; i < GetSize(); ++i) {
    const CAnchor* a = m_anchors[size_t(i)].get();
    if (a->m_nTier >= lo && a->m_nTier <= hi && a->m_nKind != ANC_NONE && !IsEmptyEdited(i)) ++n;
  }
  return n;
}

// Gives 0 for an index outside the grid and for the other kinds, even when they have no soils.
int CAncArray::IsEmptyEdited(int index) const {
  const CAnchor* a = GetAnc(index);
  if (!a || a->m_nKind != ANC_EDITED) return 0;
  for (double v : a->m_dSoil)
    if (HasValue(v)) return 0;
  return 1;
}

int CAncArray::HasNoInterpolated() const {
  for (const auto& a : m_anchors)
    if (a->m_nKind == ANC_INTERPOLATED) return 0;
  return 1;
}

bool CAncArray::FreeLengthOnStep(double L) const {
  // Works in whole tenths of a metre. With step 0.5, 5.3 gives 53 mod 5 = 3 and fails, while 5.04
  // is cut to 50 tenths and passes. The test for 0 comes first because fmod by zero yields NaN,
  // which would reject every length.
  const double step10 = TruncNoise(m_dStep * 10.0);
  return step10 == 0.0 || std::fmod(TruncNoise(L * 10.0), step10) == 0.0;
}

bool CAncArray::FreeLengthAboveUpper(double L) const { return L > m_dUpper + kLenEps; }

bool CAncArray::FreeLengthBelowLower(double L) const { return L < m_dLower - kLenEps; }

bool CAncArray::FreeLengthKeepsRules(double L) const {
  if (!HasValue(L)) return false;
  return FreeLengthOnStep(L) && !FreeLengthAboveUpper(L) && !FreeLengthBelowLower(L);
}

// Stops at the first edited anchor that breaks a rule. One with soils but no free length fails
// too; a grid without edited anchors passes.
int CAncArray::CheckEditedFree() const {
  for (int i = 0; i < GetSize(); ++i) {
    const CAnchor* a = m_anchors[size_t(i)].get();
    if (a->m_nKind != ANC_EDITED || IsEmptyEdited(i)) continue;
    if (!FreeLengthKeepsRules(a->m_dFreeLen)) return 0;
  }
  return 1;
}

int CAncArray::GetSoilUse(int& s1, int& s2, int& s3, int& s4, int& s5) const {
  return ancrows::SoilUse(m_anchors, s1, s2, s3, s4, s5);
}

CString CAncArray::GetSurveyLine(int column) const {
  if (column < 1 || column > m_nColumns) return CString();
  // The first anchor found can speak for the column, since SetSurveyLine writes the text to all of
  // its anchors.
  for (const auto& a : m_anchors)
    if (a->m_nColumn == column) return a->m_strSurveyLine;
  return CString();
}

void CAncArray::SetSurveyLine(int column, const CString& text) {
  if (column < 1 || column > m_nColumns) return;
  for (auto& a : m_anchors)
    if (a->m_nColumn == column) a->m_strSurveyLine = text;
}

void CAncArray::SurveyLineToRemarks() {
  for (auto& a : m_anchors)
    if (!a->m_strSurveyLine.IsEmpty()) a->m_strRemarks = a->m_strSurveyLine;
}

int CAncArray::GetExtraDecimals() const { return AncDecimals(m_dExtraLen); }

// Each field is followed by its comma even when empty, so its place stays fixed: A and D alone
// give "A,,,D,".
CString CAncArray::GetSpecText() const {
  return m_strSteelKind + "," + m_strMethod + "," + m_strSpecName + "," + m_strDesignation + ",";
}

// Each step feeds the next, so the order matters. Soils of 3.0 and 5.2 give drilling 8.2;
// thickness 0.5 makes the anchor length 8.7; extra length 1.5 makes the total 10.2, and body
// length 3.2 leaves a free length of 5.5.
void CAncArray::UpdateDerived(int index) {
  CAnchor* a = GetAnc(index);
  if (!a) return;
  a->m_dExtraLen = m_dExtraLen;
  a->m_dBodyLen = m_dBodyLen;
  const double s = a->SoilSum();
  // A sum of 0 means no soils were entered; as NOVALUE it makes the anchor, total and free lengths
  // unknown as well.
  a->m_dDrillLen = s == 0.0 ? NOVALUE : s;
  if (!HasValue(a->m_dThickness) || !HasValue(a->m_dDrillLen))
    a->m_dAncLen = NOVALUE;
  else
    a->m_dAncLen = Round01(a->m_dDrillLen + a->m_dThickness);
  a->m_dTotalLen = (!HasValue(m_dExtraLen) || !HasValue(a->m_dAncLen)) ? NOVALUE : a->m_dAncLen + m_dExtraLen;
  a->m_dFreeLen = (!HasValue(m_dBodyLen) || !HasValue(a->m_dAncLen)) ? NOVALUE : a->m_dAncLen - m_dBodyLen;
}

// Fills the work values of an anchor that is not interpolated from its own data. m_dIpSoil keeps
// the soils as they are, while the sum and m_dScaledSoil take only those above 0.
void CAncArray::SetWorkValues(int index) {
  CAnchor* a = GetAnc(index);
  if (!a) return;
  a->m_dIpFreeLen = a->m_dFreeLen;
  double sum = 0.0;
  for (int k = 0; k < SOIL_COUNT; ++k) {
    const double v = a->m_dSoil[k];
    a->m_dIpSoil[k] = v;
    if (v > 0.0) sum += v;
    a->m_dScaledSoil[k] = v > 0.0 ? v : NOVALUE;
  }
  a->m_dIpSoilSum = sum;
}

// Computes the anchor at ic from those at ia and ib; equal ia and ib mean copying that one. On
// success a new object replaces the one at ic, so pointers to the old one dangle.
void CAncArray::InterpolateOne(int ia, int ib, int ic) {
  const CAnchor* A = GetAnc(ia);
  const CAnchor* B = GetAnc(ib);
  const CAnchor* C = GetAnc(ic);
  if (!A || !B || !C) return;
  if ((ia == ib && ib == ic) || C->m_nKind == ANC_NONE) {
    SetWorkValues(ic);
    return;
  }
  if (C->m_nKind != ANC_INTERPOLATED) return;
  // Without a free length at both sources the position keeps its old contents.
  if (!HasValue(A->m_dFreeLen) || !HasValue(B->m_dFreeLen)) return;
  // The drilling length below needs the body length of the container.
  if (!HasValue(m_dBodyLen)) return;

  const bool copy = ia == ib;
  // Distance is counted in indices, not column numbers, hence the need for column order. With ia
  // 2, ib 6, ic 3 and values 8 and 10 it gives 2 / 4 * 1 + 8 = 8.5. It must not run when ia equals
  // ib, which would divide by zero.
  auto lin = [&](double xa, double xb) { return ((xb - xa) / double(ib - ia)) * double(ic - ia) + xa; };

  auto N = std::make_unique<CAnchor>();
  // 4-6. Thickness, free length and soil lengths along the tier.
  N->m_dThickness = copy ? A->m_dThickness : Round01(lin(A->m_dThickness, B->m_dThickness));
  N->m_dIpFreeLen = copy ? A->m_dFreeLen : lin(A->m_dFreeLen, B->m_dFreeLen);
  double ipSum = 0.0;
  for (int k = 0; k < SOIL_COUNT; ++k) {
    double v;
    if (copy) {
      v = A->m_dSoil[k];
    } else {
      // A soil missing at one end counts as 0 there and fades out: 4.0 against none gives 2.0
      // halfway. Missing at both ends, it stays without a value.
      const double u = A->m_dSoil[k] > 0.0 ? A->m_dSoil[k] : 0.0;
      const double w = B->m_dSoil[k] > 0.0 ? B->m_dSoil[k] : 0.0;
      v = (u == 0.0 && w == 0.0) ? NOVALUE : lin(u, w);
    }
    N->m_dIpSoil[k] = v;
    if (v > 0.0) ipSum += v;
  }
  N->m_dIpSoilSum = ipSum;
  // 7. Identity of the position.
  N->m_nTier = C->m_nTier;
  N->m_nColumn = C->m_nColumn;
  // The kind is still ANC_INTERPOLATED, so a later Interpolate computes this position again.
  N->m_nKind = C->m_nKind;
  N->m_strHoleNo = C->m_strHoleNo;
  N->m_strRemarks = C->m_strRemarks;
  N->m_strSurveyLine = C->m_strSurveyLine;
  // 8. Free length within the limits, rounded up to the step.
  if (copy) {
    // A copy takes the typed length as it is, without limits or step.
    N->m_dFreeLen = N->m_dIpFreeLen;
  } else {
    // At or past a limit the limit itself is used, whether or not it is a multiple of the step.
    // Between them, 8.3 with step 0.5 gives 16.6, then 17 steps, or 8.5. A step of 0 is caught
    // before the division.
    const double F = N->m_dIpFreeLen;
    if (F >= m_dUpper)
      N->m_dFreeLen = m_dUpper;
    else if (F <= m_dLower)
      N->m_dFreeLen = m_dLower;
    else if (m_dStep == 0.0)
      N->m_dFreeLen = F;
    else
      N->m_dFreeLen = Marume45(F / m_dStep, 0, 0, 0) * m_dStep;
  }
  // 9. Drilling length that this free length needs.
  const double D = N->m_dFreeLen + m_dBodyLen - N->m_dThickness;
  // 10. Soils scaled to it, to 0.1.
  double S = 0.0;
  bool any = false;
  // This shares D out in proportion. Free length 8.5, body 3.0 and thickness 0.5 make D 11.0;
  // three soils of 3.0 become 11 / 3, rounded to 3.7 each, and S is 11.1.
  for (int k = 0; k < SOIL_COUNT; ++k) {
    const double ip = N->m_dIpSoil[k];
    double v;
    if (!(ip > 0.0))
      v = NOVALUE;
    else if (copy)
      v = ip;
    else
      v = Round01(ip / ipSum * D);
    N->m_dScaledSoil[k] = v;
    if (HasValue(v)) {
      S += v;
      any = true;
    }
  }
  // 11. The rounding remainder goes to the first of the largest soils.
  for (int k = 0; k < SOIL_COUNT; ++k) N->m_dSoil[k] = N->m_dScaledSoil[k];
  // In that example rest is -0.1, the first soil becomes 3.6 and the sum is 11.0 again.
  // UpdateDerived, which starts from the soils, then arrives back at the free length of 8.5.
  const double rest = D - S;
  if (any && std::fabs(rest) > kLenEps) {
    int big = -1;
    for (int k = 0; k < SOIL_COUNT; ++k) {
      if (!HasValue(N->m_dScaledSoil[k])) continue;
      if (big < 0 || N->m_dScaledSoil[k] > N->m_dScaledSoil[big]) big = k;
    }
    // A soil with a value exists here, so big is a valid index. m_dScaledSoil keeps the figure
    // from before the correction.
    N->m_dSoil[big] = N->m_dScaledSoil[big] + rest;
  }
  // 12. The new anchor takes the position.
  m_anchors[size_t(ic)] = std::move(N);
}

// The free lengths of typed anchors must be up to date before the call, because they are read here
// and UpdateDerived runs only at the end. m_bInterpolated is left unchanged.
void CAncArray::Interpolate() {
  const int n = GetSize();
  int s = 0;
  while (s < n) {
    const int tier = m_anchors[size_t(s)]->m_nTier;
    int e = s;
    while (e < n && m_anchors[size_t(e)]->m_nTier == tier) ++e;

    std::vector<int> inputs;
    for (int i = s; i < e; ++i)
      if (m_anchors[size_t(i)]->m_nKind == ANC_INPUT) inputs.push_back(i);
    // A tier without typed anchors has nothing to interpolate from and only gets the final
    // UpdateDerived.
    if (!inputs.empty()) {
      for (int i = s; i < e; ++i) {
        const int kind = m_anchors[size_t(i)]->m_nKind;
        if (kind == ANC_INPUT || kind == ANC_NONE) SetWorkValues(i);
      }
      const int first = inputs.front();
      const int last = inputs.back();
      // With columns 1 to 6 typed at 2 and 5, column 1 copies 2, column 6 copies 5, and 3 and 4
      // lie between both. Only typed anchors serve as sources and they are not replaced, so the
      // order of these loops does not affect the result.
      for (int i = s; i < first; ++i)
        if (m_anchors[size_t(i)]->m_nKind == ANC_INTERPOLATED) InterpolateOne(first, first, i);
      for (int i = last + 1; i < e; ++i)
        if (m_anchors[size_t(i)]->m_nKind == ANC_INTERPOLATED) InterpolateOne(last, last, i);
      for (size_t k = 0; k + 1 < inputs.size(); ++k)
        for (int i = inputs[k] + 1; i < inputs[k + 1]; ++i)
          if (m_anchors[size_t(i)]->m_nKind == ANC_INTERPOLATED) InterpolateOne(inputs[k], inputs[k + 1], i);
    }
    s = e;
  }
  // Runs after all tiers are filled, since the lengths follow from the final soils; ANC_NONE
  // positions are left out.
  for (int i = 0; i < n; ++i) {
    const int kind = m_anchors[size_t(i)]->m_nKind;
    if (kind == ANC_INPUT || kind == ANC_INTERPOLATED || kind == ANC_EDITED) UpdateDerived(i);
  }
}

void CAncArray::SerializeData(CArchive& ar, int version) {
  if (ar.IsStoring()) {
    ar << m_dExtraLen << m_dBodyLen << m_dStep << m_dUpper << m_dLower;
    ar << int32_t(m_nTiers) << int32_t(m_nColumns) << int32_t(m_anchors.size());
    ancrows::Store(ar, m_anchors, version);
    ar << m_dDesignLoad << int32_t(m_nDrillDia);
    ar << m_strSteelKind << m_strMethod << m_strSpecName << m_strDesignation;
    ar << int32_t(m_nAngle) << m_strProject;
    ar << m_dCement << m_dWater << m_dAdmixture << int32_t(m_nWCRatio) << m_dLossRate;
    ar << int32_t(m_bInterpolated);
    return;
  }

  // Everything is read into a new container first; it replaces this one only
  // when the whole body was read and is consistent.
  CAncArray t;
  int32_t tiers, columns, count;
  ar >> t.m_dExtraLen >> t.m_dBodyLen >> t.m_dStep >> t.m_dUpper >> t.m_dLower;
  ar >> tiers >> columns >> count;
  // Multiplied in 64 bits, as two large 32-bit sizes from a damaged file could overflow. The count
  // is checked before any anchor is read.
  const int64_t expected = (tiers >= 1 && columns >= 1) ? int64_t(tiers) * int64_t(columns) : 0;
  if (count < 0 || int64_t(count) != expected)
    CArchive::Throw(CArchiveException::badData, "anchor count does not match tiers x columns");
  t.m_nTiers = tiers;
  t.m_nColumns = columns;
  t.m_anchors = ancrows::Load<CAnchor>(ar, count, kMinAnchorBytes, version);
  int32_t dia, angle, wc, done;
  ar >> t.m_dDesignLoad >> dia;
  ar >> t.m_strSteelKind >> t.m_strMethod >> t.m_strSpecName >> t.m_strDesignation;
  ar >> angle >> t.m_strProject;
  ar >> t.m_dCement >> t.m_dWater >> t.m_dAdmixture >> wc >> t.m_dLossRate;
  ar >> done;
  t.m_nDrillDia = dia;
  t.m_nAngle = angle;
  t.m_nWCRatio = wc;
  t.m_bInterpolated = done;

  CopySettings(&t);
  // The old anchors pass to t and are deleted with it on return.
  m_anchors.swap(t.m_anchors);
}
