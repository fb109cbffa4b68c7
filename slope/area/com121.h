#pragma once
// Command 121 "アンカー緊張力マップ": a filled contour map of values measured
// at named circles (anchor marks named by their hole numbers, say).  The
// user selects the lines of a closed outline and confirms with Enter; the
// settings dialog (CCom121Dlg) picks the data file (a CSV: identifiers and
// one column per item), the item, the contour interval, the value range and
// the colours.  The points inside the outline with their values go to the
// surface-estimation tool TessmarWrapper (in the "Quorvin" folder beside the
// program, run in a private working folder behind a window that can cancel
// it), whose grid is read back strictly; the levels at every multiple of
// the interval are traced, the outline is cut into band polygons (largest
// first, so that an enclosed band lies on top), each named "B～B+interval"
// and filled with its colour on an eight-stop scale, and each point gets its
// value as a text.  Everything goes to the drawing as one group in one undo
// step and the command ends.  A failing tool, a grid that is missing or
// malformed, or no contour line is said in a message and nothing is placed;
// the command then stays with its outline.
//
// The dialog's last choices (data file, item, interval, range, colours) are
// kept for the run in SlopeRun().contour.
#include <map>
#include <memory>
#include <vector>

#include "slope/area/contour.h"
#include "slope/frames/com102.h"

struct ContourMapRun;

class CCom121 : public CCom102 {
 public:
  enum : UINT { IDS_COM121_GUIDE = 61449 };

  // One data row of an identifier found inside the outline.
  struct Record {
    CDPoint point;
    std::vector<double> values;  // contour::kNoValue: no value
  };

  CCom121();
  ~CCom121() override;

  // ---- the run's choices (shared with the dialog)
  static ContourMapRun& Run();
  static CString& m_data_pathname();
  static int& m_val_id();
  static double& m_contur_pitch();
  static double& m_vmin();
  static double& m_vmax();
  static COLORREF* m_color();  // eight stops
  // The palettes of "配色 1" and "配色 2".
  static const COLORREF kPalette[2][8];

  // ---- command protocol
  using CComBase::OnLButtonDown;
  using CComBase::OnLButtonUp;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC*, CDPoint) override { return 0; }
  void OnMouseMove(CDC*, CDPoint) override {}
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;
  void SetSelectEnter() override;
  CStroke* OnEntryStroke() override;
  void DrawTemp(CDC*) override {}
  void SetTempData(double, CDPoint) override {}

  // ---- the steps
  // Reads the data file: item names, and a record for every identifier
  // named by a circle whose centre lies inside the outline.  An unreadable
  // file (or one whose first line has fewer than two fields) clears what an
  // earlier read held and says so; returns 0 then, else 1.
  int LoadDataSet(const CString& path);
  // Writes the points of the item, runs the tool and reads its grid; true
  // with the grid read.  Every failure is said in a message (unless the
  // user cancelled the tool) and leaves the grid empty.
  bool ExecQuorvinProc(int item);
  // Reads a grid file into the grid (strictly); false with `why` on failure
  // (the grid is then empty).  Takes the value range from the grid while
  // the run's range is not valid.
  bool LoadGridValues(const CString& path, CString* why = nullptr);
  // The result list from the grid: 1 with band polygons and value texts, 0
  // when no contour line was found (or too many levels; said in a message).
  int MakeContour();
  // The contour polylines of one traced value (null when there are none).
  CMyObList* MakeContour_AtValue(double level);
  // The traced lines and the outline turned into band polygons, largest
  // first (replaces the result list), then named and coloured.
  void MakePolygon();
  void SetPolyContourProp();
  void AddValueText();

  CString ValToStr(double v) const;
  static COLORREF ValToColor(double v);
  int val_keta();
  int val_keta2();
  static void SetDefaultColor(int palette);
  static void ReverseColorSetting();
  static void BlendColorSetting(COLORREF first, COLORREF last);
  void SetMinMaxfromValue(int item);
  static int IsMinMaxValid();
  double Right() const { return m_grid.Right(); }
  double Top() const { return m_grid.Top(); }

  // The decimals of a value (0 … 10: the first count that shows it within 1e-6).
  static int Decimals(double v);
  // The smallest and largest value of the item over the data set (false without one).
  bool ItemRange(int item, double& lo, double& hi) const;

  // ---- what the steps hold
  CMyObList* m_pResult = nullptr;  // owned with its strokes
  CDPoint m_offset;
  int m_nKeta = 0;  // decimals of ValToStr
  contour::Grid m_grid;
  std::vector<CString> m_itemNames;
  std::map<CString, Record> m_dataSet;
  std::vector<CString> m_idList;
  int m_nFields = 0;  // fields of the data file's first line
  // The tool's last message line (empty when it said nothing).
  CString m_toolMessage;

 private:
  void FreeResult();
  // The tool: the installed one unless the run names another.
  static CString ToolPath();
};
