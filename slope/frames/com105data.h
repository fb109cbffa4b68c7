#pragma once
// Frame quantity data kept in a drawing: a list of named data sets, each a
// table of frame lengths (one row per labelled frame) with the counts of grid
// points, main anchors and auxiliary anchors counted with it.
//   Com105length  one row
//   CCom105data   one data set
//   CCom105table  the list with a current index; the document owns one for
//                 its whole life and writes it after the stroke store.
#include <memory>
#include <vector>

#include "interfaces/win/cstring.h"

class CArchive;

struct Com105length {
  CString cLabel;    // balloon label ("番号文字")
  CString cLength;   // frame length as written in the leader, metres ("長さ")
  CString cKakko;    // bracketed length as written, e.g. "(12.50)"; empty when none
  int bUse = 1;      // 1 counted and printed ("●"), 0 left out ("-")
  CString cEntName;  // entity name of the balloon leader the row came from
};

class CCom105data {
 public:
  // Registration of the length total (nKind).
  enum Kind { KIND_HORIZONTAL = 0, KIND_VERTICAL = 1, KIND_ALL = 2, KIND_NONE = 3 };

  CString cName;
  std::vector<Com105length> aLength;
  int nKind = KIND_NONE;
  int nGridPoint = 0;
  int nMainAnc = 0;
  int nSubAnc = 0;

  unsigned int GetLenSize() const { return static_cast<unsigned int>(aLength.size()); }
  // Sum over all rows (bUse not looked at): the lengths with bKakko 0, the
  // bracketed lengths (brackets removed) otherwise.  A text without a number
  // adds 0.
  double GetTotalLength(int bKakko) const;
  // 1 when at least one row has a bracketed length.
  int IsUseKakko() const;
};

class CCom105table {
 public:
  CCom105table();
  CCom105table(const CCom105table& other);
  CCom105table& operator=(const CCom105table& other);
  ~CCom105table();

  std::vector<std::unique_ptr<CCom105data>> aData;
  int nCurSel = 0;

  // Removes every data set, then PrepareOneData (the state of a new document).
  void Init();
  // Adds one set and makes it current when the list is empty.
  void PrepareOneData();
  // Appends a set named "法枠延長 <count after adding>"; returns the new count.
  // The current index does not change.
  int AddData();
  // Removes the set at the index (later ones move up); nothing when out of range.
  void RemoveData(unsigned int index);
  // The current set, owned by the table.  Throws std::out_of_range when the
  // current index does not name a set.
  CCom105data* GetCurDataPtr();
  // Makes the index current; an index outside the list changes nothing.
  void SetCurrentSel(int index);

  int GetDataCount() const { return static_cast<int>(aData.size()); }
  // The set at the index, or null.
  CCom105data* GetData(int index) const;

  // The drawing-file section: set count (uint32), per set name, kind, grid
  // points, main anchors, auxiliary anchors (int32), row count (uint32) and
  // per row label, length, bracketed length, use flag (int32), entity name.
  // Loading reads everything before it replaces the sets, so a damaged
  // section throws CArchiveException and leaves the table as it was; the
  // current index is not changed by loading.
  void Serialize(CArchive& ar);
};
