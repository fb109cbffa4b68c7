#pragma once
// The anchors of one slope face as a grid of tiers (段, from 1) by columns
// (列, from 1).  Each grid position is one CAnchor; CAncArray owns them with
// the settings common to every anchor of the face, derives every length from
// the typed thickness and soil lengths and fills the positions between typed
// anchors by linear interpolation along the tier.
//
// Lengths are metres.  slope::NOVALUE (-9e32) marks a double without value,
// slope::NOVALUE_INT an int without value.
#include <memory>
#include <vector>

#include "interfaces/win/cstring.h"
#include "interfaces/win/object.h"
#include "slope/frames/novalue.h"

class CArchive;

// Kind of a grid position ("入力", "補間", "編集", "－").
enum AncKind { ANC_INPUT = 0, ANC_INTERPOLATED = 1, ANC_EDITED = 2, ANC_NONE = 3 };

// Soil classes of the drilling, in this order.
enum AncSoil { SOIL_CLAY_SAND = 0, SOIL_GRAVEL, SOIL_COBBLE, SOIL_SOFT_ROCK, SOIL_HARD_ROCK, SOIL_COUNT };

// Decimals a length needs, 1 to 3: formatted with three decimals, "000"
// gives 1, a third decimal above 0 gives 3, a second above 0 gives 2, else 1.
int AncDecimals(double x);

class CAnchor : public CObject {
 public:
  CAnchor();
  CAnchor(int tier, int column);
  ~CAnchor() override = default;

  int m_nTier;              // tier number, 1-based
  int m_nColumn;            // column number, 1-based
  int m_nKind;              // AncKind
  CString m_strHoleNo;      // 孔番号
  double m_dTotalLen;       // 全長 = anchor length + extra tension length
  double m_dExtraLen;       // 緊張余長 (from the container)
  double m_dAncLen;         // アンカー長 = drilling + thickness, to 0.1
  double m_dFreeLen;        // 自由長 = anchor length - body length
  double m_dBodyLen;        // アンカー体長 (from the container)
  double m_dThickness;      // 反力体等の厚さ
  double m_dDrillLen;       // 削孔長 = sum of the soil lengths
  double m_dSoil[SOIL_COUNT];
  CString m_strRemarks;     // 備考
  CString m_strSurveyLine;  // 測線No of the column
  // Work values kept for the interpolation detail view.
  double m_dIpFreeLen;                // free length before limits and rounding
  double m_dIpSoil[SOIL_COUNT];       // soil lengths interpolated along the tier
  double m_dIpSoilSum;                // sum of the positive interpolated soils
  double m_dScaledSoil[SOIL_COUNT];   // interpolated soils scaled to the drilling length

  void InitData();
  // A new anchor with every field copied; the caller owns it.
  CAnchor* Copy() const;
  // 1 when every length is known and the soils sum above 0.
  int IsComplete() const;
  int IsEqual(const CAnchor* other) const;
  // Stores or loads the fields; the version does not change the layout.
  void SerializeData(CArchive& ar, int version);
  // Sum of the soil lengths that have a value (0 when none has).
  double SoilSum() const;
};

class CAncArray : public CObject {
 public:
  CAncArray();
  CAncArray(const CAncArray&) = delete;
  CAncArray& operator=(const CAncArray&) = delete;
  CAncArray(CAncArray&&) noexcept = default;
  CAncArray& operator=(CAncArray&&) noexcept = default;
  ~CAncArray() override;

  double m_dExtraLen;      // 緊張余長 of every anchor
  double m_dBodyLen;       // アンカー体長 of every anchor
  double m_dStep;          // rounding step of interpolated free lengths (丸め)
  double m_dUpper;         // free-length upper limit (上限)
  double m_dLower;         // free-length lower limit (下限)
  int m_nTiers;
  int m_nColumns;
  double m_dDesignLoad;    // 設計荷重, kN
  int m_nDrillDia;         // 削孔径, mm
  CString m_strSteelKind;  // 鋼材種別
  CString m_strMethod;     // 工法名
  CString m_strSpecName;   // 規格名
  CString m_strDesignation;// 呼び名
  int m_nAngle;            // 打設角, degrees
  CString m_strProject;    // 工事名
  double m_dCement;        // grout cement per m3, kg
  double m_dWater;         // grout water per m3, L
  double m_dAdmixture;     // grout admixture per m3, L
  int m_nWCRatio;          // 水セメント, percent
  double m_dLossRate;      // ロス率
  int m_bInterpolated;     // 1 once the grid has been interpolated

  // Empties the grid and sets every field to its default.
  void InitData();
  // Deletes every anchor (the settings stay).
  void DeleteAll();
  int GetSize() const { return static_cast<int>(m_anchors.size()); }
  // The anchor at the index, or null.
  CAnchor* GetAnc(int index) const;
  // Appends an anchor, which the container then owns.
  void Add(CAnchor* anchor);
  // Replaces the anchor at the index (the old one is deleted); an index
  // outside the array deletes the new anchor and changes nothing.
  void SetAt(int index, CAnchor* anchor);
  void Copy(const CAncArray* other);
  int IsEqual(const CAncArray* other) const;
  void SetGridSize(int tiers, int columns);
  // 1: tier, then column, ascending; otherwise column ascending, tier descending.
  void SortAnc(int mode);
  CAnchor* FindAnc(int tier, int column) const;
  int CountInTier(int tier) const;
  int CountPlaced() const;
  int CountPlacedInTiers(int t1, int t2) const;
  int IsEmptyEdited(int index) const;
  int HasNoInterpolated() const;
  int CheckEditedFree() const;
  int GetSoilUse(int& s1, int& s2, int& s3, int& s4, int& s5) const;
  CString GetSurveyLine(int column) const;
  void SetSurveyLine(int column, const CString& text);
  void SurveyLineToRemarks();
  int GetExtraDecimals() const;
  CString GetSpecText() const;

  void UpdateDerived(int index);
  void Interpolate();
  void InterpolateOne(int a, int b, int c);
  void SetWorkValues(int index);

  // Checks a free length against the step and the limits (edited anchors).
  bool FreeLengthKeepsRules(double freeLen) const;
  // The parts of that check, each tolerant of binary noise (8.2 - 3.2 =
  // 4.999999999999999 is a whole 5.0): a whole number of steps (always true
  // with a step below 0.1), above the upper limit, below the lower limit.
  bool FreeLengthOnStep(double freeLen) const;
  bool FreeLengthAboveUpper(double freeLen) const;
  bool FreeLengthBelowLower(double freeLen) const;

  // Stores or loads the container.  Loading reads into a new grid first and
  // takes it over only when the whole body was read and holds tiers x columns
  // anchors; otherwise CArchiveException is thrown and nothing changes.
  void SerializeData(CArchive& ar, int version);

 private:
  void CopySettings(const CAncArray* other);
  std::vector<std::unique_ptr<CAnchor>> m_anchors;
};
