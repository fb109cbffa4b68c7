#pragma once
// CStkPropertyPage: what every page of the object property sheet
// (CStrokePropertySheet, "図形ﾌﾟﾛﾊﾟﾃｨ") shares.  The pages work on copies of
// the selected strokes (m_pStrokeList); the sheet hands them to the store
// only when the user confirms.
//
// Values the pages show are common values of the strokes of their kind:
// not seen yet, one value shared by all, or mixed (explicit states, so that
// a real 999 or -999 shows as itself).  A page applies only the fields the
// user edited: OK on a page left as it was changes nothing, not even the
// rounding of what it shows.
#include <set>
#include <string>
#include <vector>

#include "interfaces/win/dialog.h"

class CMyObList;
class CStroke;

// A value shared by strokes: not seen yet, one value, or mixed.
template <class T>
struct CCommonValue {
  enum State { NotSeen, Common, Mixed };
  State state = NotSeen;
  T value{};

  void Take(const T& v) {
    if (state == NotSeen) {
      state = Common;
      value = v;
    } else if (state == Common && !(v == value)) {
      state = Mixed;
    }
  }
  bool IsCommon() const { return state == Common; }
  bool IsMixed() const { return state == Mixed; }
  bool Seen() const { return state != NotSeen; }
};

class CStkPropertyPage : public CPropertyPage {
 public:
  // Count text format and the number message.
  static const char* const kCountFormat;  // "%d 個の%sを選択しています。"
  static const char* const kNotNumber;    // "数値を入力してください"
  // Unit texts of ConvertLength (index 0-2) and ConvertArea (0-3).
  static const char* const kLengthUnitText[3];
  static const char* const kAreaUnitText[4];
  // The text-size fields the spin steps work on.
  enum : UINT { IDC_HEIGHT = 1017, IDC_WIDTH = 1018, IDC_SPACING = 1019 };

  explicit CStkPropertyPage(UINT idd = 106, int pageIndex = 0) : CPropertyPage(idd), m_nPageIndex(pageIndex) {}

  // The copy list of the open sheet (not owned).
  static CMyObList* m_pStrokeList;
  // Page index of the page the user last switched to (the whole run).
  static int m_nLastPage;
  // 0 until the first activation of the sheet being shown.
  static int m_bPageShown;
  // Set by a page that changed a copy (or added a stroke) while applying:
  // without it, OK leaves the drawing as it was.
  static int m_bModified;

  void SetStrokeCount(int count) { m_nStrokeCount = count; }
  int GetStrokeCount() const { return m_nStrokeCount; }
  int GetPageIndex() const { return m_nPageIndex; }

  BOOL OnSetActive() override;

  // "N 個の<noun>を選択しています。" into control id.
  void ShowSelectionCount(UINT id, const CString& noun, int count);
  // The value with one decimal ("%.1lf", C locale).
  void SetNumberText(UINT id, double value);
  // The common value with one decimal; empty when not seen or mixed.
  void SetNumberText(UINT id, const CCommonValue<double>& value);

  enum class NumberText { Empty, Number, NotNumber };
  // Reads a number field: empty, a number (the whole text, blanks around it
  // allowed), or not a number.
  NumberText ReadNumberText(UINT id, double& value) const;
  // A number field that the user edited and that holds a number: true with
  // the value.  (Fields the data exchange refused never reach here.)
  bool GetEditedNumber(UINT id, double& value) const;

  // The entity name shared by all strokes of the type, else empty.
  CString GetCommonName(int type) const;
  // Writes the name to every stroke of the type.  With an empty name and not
  // exactly one such stroke nothing changes (0).
  BOOL ApplyName(int type, const CString& name);

  // Paper length or area for display at the strokes' scale (mixed: their
  // scales differ); rounded to five decimals.  Returns the unit index.
  static int ConvertLength(double& value, double scale, int mixed);
  static int ConvertArea(double& value, double scale, int mixed);

  // The spin steps of the height, width and spacing fields (UDN_DELTAPOS):
  // false (the spin does as it does) while the field is empty or no number.
  bool StepHeight(int delta);
  bool StepWidth(int delta);
  bool StepSpacing(int delta);

  // Every field of a stroke as the drawing file keeps it (to tell whether
  // applying changed it).
  static std::string StrokeBytes(const CStroke* s);

  // The strokes of the page's kind (all strokes for type 0) in list order.
  std::vector<CStroke*> StrokesOfType(int type) const;

  // Whether the user changed control id on this page.
  bool IsEdited(UINT id) const { return m_edited.count(id) != 0; }
  void MarkEdited(UINT id) { m_edited.insert(id); }

 protected:
  // A number field whose text must be a number when the user edited it:
  // the data exchange refuses anything else with "数値を入力してください" and
  // the focus on the field, so nothing is applied.
  void AddNumberField(UINT id) { m_numberFields.push_back(id); }
  void DoDataExchange(CDataExchange* pDX) override;
  // Records the user's edits; derived pages call it first.
  bool OnCommand(UINT id, Notify code) override;

  int m_nStrokeCount = 0;
  int m_nPageIndex = 0;

 private:
  bool Step(UINT id, int delta, double step, double floor);
  std::set<UINT> m_edited;
  std::vector<UINT> m_numberFields;
};

// "%.1lf" in the C locale.
CString FormatOneDecimal(double value);
