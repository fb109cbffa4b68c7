#pragma once
// Paper sheets: CPaperSpec (one sheet), CUserFieldArray (the owned sheets of a
// drawing with the id of the active one) and the program-wide paper size
// table PaperSizeTable (row index = paper-size index).
#include <memory>
#include <vector>

#include "interfaces/win/cstring.h"

struct PaperSizeEntry {
  const char* name;  // combo text, blanks kept
  double width;      // mm
  double height;     // mm
};
constexpr int PAPER_SIZE_COUNT = 14;
// The one definition of the 14 rows.
extern const PaperSizeEntry PaperSizeTable[PAPER_SIZE_COUNT];
// Row of a paper-size index, null when the index is outside the table.
const PaperSizeEntry* GetPaperSizeEntry(int index);
// Index of the row with that width and height (either orientation; 0.5 mm
// tolerance), or the last row ("その他") when none matches.
int FindPaperSizeIndex(double width, double height);

class CPaperSpec {
 public:
  // Defaults of a new sheet (Ａ１, margin 10 mm at (0, 0)).
  static constexpr double DEFAULT_WIDTH = 841.0;
  static constexpr double DEFAULT_HEIGHT = 594.0;
  static constexpr double DEFAULT_MARGIN = 10.0;
  static constexpr int DEFAULT_SIZE_INDEX = 1;

  CPaperSpec() = default;
  CPaperSpec(double width, double height, double margin, int sizeIndex, const CString& name = CString(),
             double x = 0.0, double y = 0.0)
      : m_dWidth(width), m_dHeight(height), m_dMargin(margin), m_nSizeIndex(sizeIndex), m_dX(x), m_dY(y),
        m_strName(name) {}

  // Sizes, margins and places are what a drawing file holds: finite and
  // within ±kMaxValue (the range of a coordinate).  The setters refuse
  // other values (false, the sheet unchanged).
  static constexpr double kMaxValue = 1e12;
  static bool ValidValue(double v) { return v >= -kMaxValue && v <= kMaxValue; }  // false for NaN
  // Whether every value of the sheet is valid.
  bool IsValid() const {
    return ValidValue(m_dWidth) && ValidValue(m_dHeight) && ValidValue(m_dMargin) && ValidValue(m_dX) &&
           ValidValue(m_dY);
  }

  double GetWidth() const { return m_dWidth; }
  bool SetWidth(double v) { return Set(m_dWidth, v); }
  double GetHeight() const { return m_dHeight; }
  bool SetHeight(double v) { return Set(m_dHeight, v); }
  double GetMargin() const { return m_dMargin; }
  bool SetMargin(double v) { return Set(m_dMargin, v); }
  int GetSizeIndex() const { return m_nSizeIndex; }
  void SetSizeIndex(int v) { m_nSizeIndex = v; }
  double GetX() const { return m_dX; }
  double GetY() const { return m_dY; }
  bool SetPosition(double x, double y) {
    if (!ValidValue(x) || !ValidValue(y)) return false;
    m_dX = x;
    m_dY = y;
    return true;
  }
  const CString& GetName() const { return m_strName; }
  void SetName(const CString& s) { m_strName = s; }
  // Width and height from the size table (an index outside it changes nothing).
  void SetSizeFromTable(int index);
  // Name of the paper size ("その他" row text for an index outside the table).
  CString GetSizeName() const;

  bool operator==(const CPaperSpec&) const = default;

  double m_dWidth = DEFAULT_WIDTH;
  double m_dHeight = DEFAULT_HEIGHT;
  double m_dMargin = DEFAULT_MARGIN;
  int m_nSizeIndex = DEFAULT_SIZE_INDEX;
  double m_dX = 0.0;
  double m_dY = 0.0;
  CString m_strName;

 private:
  static bool Set(double& field, double v) {
    if (!ValidValue(v)) return false;
    field = v;
    return true;
  }
};

// Owned sheets with the id (= index) of the active one.
class CUserFieldArray {
 public:
  CUserFieldArray() = default;
  ~CUserFieldArray() { RemoveAll(); }
  CUserFieldArray(const CUserFieldArray&) = delete;
  CUserFieldArray& operator=(const CUserFieldArray&) = delete;

  int GetSize() const { return int(m_items.size()); }
  // Sheet i, null when out of range.
  CPaperSpec* GetAt(int i) const { return (i >= 0 && i < GetSize()) ? m_items[size_t(i)] : nullptr; }
  // Appends (takes ownership); returns the index.
  int Add(CPaperSpec* p);
  // Deletes sheet i; the active id keeps pointing at the same sheet, or at
  // the sheet before a deleted active one (0 when it was the first).
  void RemoveAt(int i);
  // Takes sheet i out of the list like RemoveAt and hands it to the caller
  // (null when out of range), for a sheet that something may still show.
  std::unique_ptr<CPaperSpec> Detach(int i);
  // Deletes every sheet; active id 0.
  void RemoveAll();

  int GetActiveId() const { return m_nActive; }
  // Ids outside the list are clamped into it (0 for an empty list).
  void SetActiveId(int id);
  // Active sheet (null only when the list is empty).
  CPaperSpec* GetActive() const { return GetAt(m_nActive); }

 private:
  std::vector<CPaperSpec*> m_items;
  int m_nActive = 0;
};
