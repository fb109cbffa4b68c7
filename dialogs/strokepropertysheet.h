#pragma once
// The object property sheet "図形ﾌﾟﾛﾊﾟﾃｨ" (CStrokePropertySheet): the general
// page and one page for each kind of stroke in the selection, all working
// on copies of the selected strokes.  OpenStrokePropertySheet is the view's
// handler of ID_STROKE_PROPERTY (Ctrl+D, "ﾌﾟﾛﾊﾟﾃｨ"): OK replaces the selected
// strokes by the edited copies as one undo step, Cancel throws the copies away.
#include "dialogs/annotpropertypages.h"
#include "dialogs/strokepropertypages.h"

class CObjManage;

class CStrokePropertySheet : public CPropertySheet {
 public:
  static constexpr int kTypeCount = 12;
  static const char* const kCaption;  // "図形ﾌﾟﾛﾊﾟﾃｨ"

  CStrokePropertySheet();
  ~CStrokePropertySheet() override;

  void SetStrokeList(CMyObList* list);
  void SetDrawingTables(CLayerActivation* layers, CLTypeArray* ltypes, CCombo1Array* scales);
  // Adds 1 to the counter of each stroke's type; the sum of the counters.
  int CountStrokeTypes();
  // The pages of the kinds present behind the general page; the number added.
  int AddTypePages();
  // The page of a stroke type (0 to 11).
  CStkPropertyPage* PageOfType(int type) const {
    return type >= 0 && type < kTypeCount ? m_pages[type] : nullptr;
  }
  int GetTypeCount(int type) const { return type >= 0 && type < kTypeCount ? m_nCounts[type] : 0; }

  CStrokePropertyPage1 m_page1;
  CStrokePropertyPage2 m_page2;
  CStrokePropertyPage3 m_page3;
  CStrokePropertyPage4 m_page4;
  CStrokePropertyPage5 m_page5;
  CStrokePropertyPage6 m_page6;
  CStrokePropertyPage7 m_page7;
  CStrokePropertyPage8 m_page8;
  CStrokePropertyPage9 m_page9;
  CStrokePropertyPage10 m_page10;
  CStrokePropertyPage11 m_page11;
  CStrokePropertyPage12 m_page12;

 protected:
  BOOL OnInitDialog() override;

 private:
  CStkPropertyPage* m_pages[kTypeCount];
  CMyObList* m_pStrokeList = nullptr;
  int m_nCounts[kTypeCount] = {};
};

// What the sheet works on: the drawing's stroke store and tables, and the
// view it is opened from.
struct StrokePropertyTarget {
  CObjManage* store = nullptr;
  CLayerActivation* layers = nullptr;
  CLTypeArray* ltypes = nullptr;
  CCombo1Array* scales = nullptr;
  StrokePropertyView view;
};

// Opens the sheet on the selection: 0 when nothing is selected (no sheet),
// else the sheet's result.  On OK with a change the selected strokes are
// replaced by the copies as one undo step; OK without a change, and Cancel,
// leave the drawing and its undo record as they were.
int OpenStrokePropertySheet(StrokePropertyTarget& target);
