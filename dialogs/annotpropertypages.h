#pragma once
// The pages of the object property sheet for texts (CStrokePropertyPage5),
// dimensions (CStrokePropertyPage6) and leaders (CStrokePropertyPage9):
// the character sizes with their spin steps, a font list of the installed
// families, the text position picker, the dimension's shape, extension
// lines, marks and text, the leader's texts and per-line line types.
#include <vector>

#include "dialogs/stkpropertypage.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/vuxsub2/widgets/arrowcombo.h"
#include "interfaces/vuxsub2/widgets/fontlist.h"
#include "interfaces/vuxsub2/widgets/ltypecombo.h"
#include "interfaces/vuxsub2/widgets/spinbutton.h"
#include "interfaces/vuxsub2/widgets/textposwnd.h"

class CLTypeArray;
class CSizeObj;

// Page 110 "文字": texts.
class CStrokePropertyPage5 : public CStkPropertyPage {
 public:
  enum : UINT {
    IDD = 110,
    IDC_STRING = 1108,
    IDC_FONT = 1109,
    IDC_COUNT = 1110,
    IDC_POSITION = 1111,
    IDC_SPIN_HEIGHT = 1011,
    IDC_SPIN_WIDTH = 1012,
    IDC_SPIN_SPACING = 1013,
    IDC_SPIN_ANGLE = 1014,
    IDC_ANGLE = 1020,
    IDC_ANGLE_LABEL = 1022,
    IDC_COPY_POINTS = 1227,
  };
  CStrokePropertyPage5() : CStkPropertyPage(IDD, 5) {}
  DialogTemplate Template() const override;
  void OnApply() override;
  void OnCopyPoints();

  CFontList m_fonts;
  CTextPosWnd m_wndPos;
  CSpinButtonCtrl m_spinHeight, m_spinWidth, m_spinSpacing, m_spinAngle;

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, Notify code) override;
};

// Page 111 "寸法": dimensions.
class CStrokePropertyPage6 : public CStkPropertyPage {
 public:
  enum : UINT {
    IDD = 111,
    IDC_AUTO = 1006,
    IDC_ARROW_LENGTH = 1020,
    IDC_END_MARK = 1076,
    IDC_SHAPE = 1077,
    IDC_FONT = 1115,
    IDC_SPIN_HEIGHT = 1116,
    IDC_SPIN_WIDTH = 1117,
    IDC_SPIN_SPACING = 1118,
    IDC_START_MARK = 1127,
    IDC_LTYPE = 1131,
    IDC_SUB_START = 1140,
    IDC_SUB_END = 1141,
    IDC_TEXT = 1142,
    IDC_MANUAL = 1143,
    IDC_COUNT = 1144,
  };
  CStrokePropertyPage6() : CStkPropertyPage(IDD, 7) {}
  void SetLTypeArray(CLTypeArray* table) { m_pLTypes = table; }
  DialogTemplate Template() const override;
  void OnApply() override;
  void OnAutoText();
  void OnManualText();

  CFontList m_fonts;
  CArrowComboBox m_wndStartMark, m_wndEndMark;
  CSizeTypeComboBox m_wndShape;
  CLTypeCombo m_wndLType;
  CSpinButtonCtrl m_spinHeight, m_spinWidth, m_spinSpacing;
  int m_nTextMode = -2;  // 0 自動, 1 手入力, -1 differs

 protected:
  BOOL OnInitDialog() override;
  void UpdateEnabling() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  CLTypeArray* m_pLTypes = nullptr;
  CSizeObj* m_pSingle = nullptr;  // the one selected dimension, for 自動
  CString m_strOpeningText;
  bool m_bAnyExtension = false;  // a dimension other than a radius one
  bool m_bAnyShape = false;      // a dimension other than a chained one
};

// Page 188 "引出": leaders.
class CStrokePropertyPage9 : public CStkPropertyPage {
 public:
  enum : UINT {
    IDD = 188,
    IDC_MAIN = 1108,
    IDC_BALLOON_TEXT = 1109,
    IDC_FONT = 1115,
    IDC_SPIN_HEIGHT = 1116,
    IDC_SPIN_WIDTH = 1117,
    IDC_SPIN_SPACING = 1118,
    IDC_REBAR2 = 1020,
    IDC_REBAR3 = 1021,
    IDC_MARK = 1127,
    IDC_LTYPE = 1131,
    IDC_COUNT = 1145,
    IDC_BALLOON_LABEL = 1227,
    IDC_REBAR_LABEL = 1228,
    IDC_REBAR_PICTURE = 1229,
    IDC_BALLOON_SHAPE = 1230,
    IDC_LINE_TYPES = 1240,
  };
  static const char* const kBalloonText[3];  // "○", "□", "△"

  CStrokePropertyPage9() : CStkPropertyPage(IDD, 6) {}
  void SetLTypeArray(CLTypeArray* table) { m_pLTypes = table; }
  DialogTemplate Template() const override;
  void OnApply() override;
  void OnLineTypeListDblClk(int row);

  // The rows of 1240: one per line of the sample text, each a line type
  // of the document's table (-2: none there).
  class LineRows : public CSubclassedControl {
   public:
    void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;
    int MeasureItem() const override { return 18; }
    const CLTypeArray* table = nullptr;
    std::vector<int> rows;
  };

  CFontList m_fonts;
  CArrowComboBox m_wndMark;
  CLTypeCombo m_wndLType;
  LineRows m_wndRows;
  CSpinButtonCtrl m_spinHeight, m_spinWidth, m_spinSpacing;
  CText m_sample;  // a copy of a leader's main text

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  void FillLineTypeList();
  CLTypeArray* m_pLTypes = nullptr;
  bool m_bEmptyBalloonItem = false;
  bool m_bRowsChanged = false;
  CString m_strOpening[4];  // 1108, 1020, 1021, 1109 at opening
};
