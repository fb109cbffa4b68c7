#pragma once
// Anchor types (タイプ): one row per complete anchor of the grid, rows merged
// that count as one type, each type with its designation (呼び名), and a total
// row "合計" whose count and sums are the totals of all rows.
#include <memory>
#include <vector>

#include "interfaces/win/cstring.h"
#include "interfaces/win/object.h"
#include "slope/anchors/anchor.h"

class CArchive;

class CAncType : public CObject {
 public:
  CAncType();
  ~CAncType() override = default;

  // Value indexes of GetValue / GetSum.
  enum Value { VAL_TOTAL = 0, VAL_ANCHOR = 1, VAL_THICKNESS = 2, VAL_DRILL = 3, VAL_SOIL = 4, VAL_COUNT = 9 };

  CString m_strName;     // designation
  int m_nCount;          // anchors of the type
  // Per anchor.
  double m_dAncLen;
  double m_dTotalLen;
  double m_dThickness;
  double m_dDrillLen;
  double m_dSoil[SOIL_COUNT];
  // Over the anchors of the type.
  double m_dAncLenSum;
  double m_dTotalLenSum;
  double m_dThicknessSum;
  double m_dDrillLenSum;
  double m_dSoilSum[SOIL_COUNT];

  void InitData();
  CAncType* Copy() const;
  void Copy(const CAncType* other);
  double GetValue(int index) const;
  double GetSum(int index) const;
  // Per-anchor soils from the sums; thickness plus soils made equal to the
  // anchor length by giving the difference to the largest of them.
  void AdjustSoils();
  int IsEqual(const CAncType* other) const;
  void SerializeData(CArchive& ar, int version);
};

class CAncTypeArray : public CObject {
 public:
  CAncTypeArray();
  CAncTypeArray(const CAncTypeArray&) = delete;
  CAncTypeArray& operator=(const CAncTypeArray&) = delete;
  CAncTypeArray(CAncTypeArray&&) noexcept = default;
  CAncTypeArray& operator=(CAncTypeArray&&) noexcept = default;
  ~CAncTypeArray() override;

  CAncType m_total;  // "合計"

  int GetSize() const { return static_cast<int>(m_types.size()); }
  // The row at the index, or null.
  CAncType* GetType(int index) const;
  // Appends a row, which the array then owns.
  void Add(CAncType* type);
  // Replaces the row at the index (the old one is deleted); an index outside
  // the array deletes the new row and changes nothing.
  void SetAt(int index, CAncType* type);
  // Deletes the row at the index; nothing when out of range.
  void RemoveAt(int index);
  void DeleteAll();
  void InitTotal();
  void CalcTotal();
  void Copy(const CAncTypeArray* other);
  // One row per anchor that is placed (kind not 3) and complete.
  void MakeFromAnc(const CAncArray* grid);
  void MergeSame(int byThickness, int bySoils);
  // A new row joining rows a and b (the caller owns it); null when an index
  // is out of range.
  CAncType* MergeTwo(int a, int b) const;
  // A new row joining rows first..last in one go (the caller owns it): the
  // same as joining them pair by pair; null when the range is not inside.
  CAncType* MergeRange(int first, int last) const;
  // The rows at a and b change places; nothing when either is outside.
  void Swap(int a, int b);
  // nameKind 1: from the anchor length, otherwise from the total length.
  void MakeTypeNames(int nameKind, const CString& suffix, int branchNumbers);
  // 0: longest anchor length first (equal: smaller count first); otherwise
  // shortest first (equal: larger count first).
  void SortType(int order);
  static int GetDecimals(double x) { return AncDecimals(x); }
  int GetSoilUse(int& s1, int& s2, int& s3, int& s4, int& s5) const;
  // 1 when the total row matches the complete placed anchors of the grid
  // (the grid is sorted by tier first).
  int IsCurrent(CAncArray* grid) const;
  int IsEqual(const CAncTypeArray* other) const;
  // Loading reads everything first and replaces the rows only when the whole
  // body was read; otherwise CArchiveException and nothing changes.
  void SerializeData(CArchive& ar, int version);

 private:
  std::vector<std::unique_ptr<CAncType>> m_types;
};
