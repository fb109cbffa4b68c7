#pragma once
// The dimension and leader settings sheet "寸法/引出  設定"
// (CSizePropertySheet): the defaults with which new dimensions and leaders
// are made, kept in the core library's statics (profile keys 45 to 75).
// Each page copies the statics when it is constructed and writes them back
// when the sheet ends with OK (only pages that were shown).  The line types
// of dimension lines and marks come from the view and go back to it.
#include "interfaces/vuxsub2/widgets/arrowcombo.h"
#include "interfaces/vuxsub2/widgets/fontlist.h"
#include "interfaces/vuxsub2/widgets/ltypecombo.h"
#include "interfaces/win/dialog.h"

class CLTypeArray;

// Page 115 "寸法線".
class CSizePropertyPage1 : public CPropertyPage {
 public:
  enum : UINT {
    IDD = 115,
    IDC_LUNIT = 1010,
    IDC_AUNIT = 1011,
    IDC_LDIGIT = 1119,
    IDC_LBUNIT = 1120,
    IDC_ADIGIT = 1121,
    IDC_ABUNIT = 1122,
    IDC_SUBBLK = 1124,
    IDC_SUBEXT = 1125,
    IDC_SIZEEXT = 1126,
    IDC_LTYPE = 1131,
  };
  static const char* const kLengthUnits[4];
  static const char* const kAngleUnits[2];
  CSizePropertyPage1();
  DialogTemplate Template() const override;
  void OnApply() override;

  double m_dSizeExt, m_dSubExt, m_dSubBlk;
  int m_nLUnit, m_nLDigit, m_bLBUnit, m_nAUnit, m_nADigit, m_bABUnit;
  int m_nLType = 0;  // item: line type + 1
  const CLTypeArray* m_pLTypes = nullptr;
  CLTypeCombo m_wndLType;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

// Page 116 "文字".
class CSizePropertyPage2 : public CPropertyPage {
 public:
  enum : UINT {
    IDD = 116,
    IDC_HEIGHT = 1017,
    IDC_WIDTH = 1018,
    IDC_SPACING = 1019,
    IDC_DIST = 1020,
    IDC_FONT = 1115,
    IDC_BOUNDARY = 1223,
  };
  CSizePropertyPage2();
  DialogTemplate Template() const override;
  void OnApply() override;

  double m_dYSize, m_dXSize, m_dBlank, m_dDist;
  int m_nBoundary;
  CString m_strFont;
  int m_nCharset;
  CFontList m_fonts;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

// Page 117 "端末記号".
class CSizePropertyPage3 : public CPropertyPage {
 public:
  enum : UINT {
    IDD = 117,
    IDC_END = 1076,
    IDC_CENTRE = 1077,
    IDC_START = 1127,
    IDC_LENGTH = 1128,
    IDC_CIRCLE = 1129,
    IDC_ANGLE = 1130,
    IDC_LTYPE = 1131,
  };
  CSizePropertyPage3();
  DialogTemplate Template() const override;
  void OnApply() override;

  double m_dLength, m_dCircle;
  int m_nAngle;  // whole degrees
  int m_nStart, m_nEnd, m_nCentre;
  int m_nLType = 0;  // item: line type + 1
  const CLTypeArray* m_pLTypes = nullptr;
  CArrowComboBox m_wndStart, m_wndEnd, m_wndCentre;
  CLTypeCombo m_wndLType;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CSizePropertySheet : public CPropertySheet {
 public:
  static const char* const kCaption;  // "寸法/引出  設定"
  CSizePropertySheet();
  // The dimension-line and mark line types (L, M) the sheet shows.
  void SetLineTypeIndexes(int l, int m);
  void GetLineTypeIndexes(int& l, int& m) const;
  void SetLineTypes(const CLTypeArray* table);

  CSizePropertyPage1 m_page1;
  CSizePropertyPage2 m_page2;
  CSizePropertyPage3 m_page3;
};

// The view's handler of ID_SIZE_SETTINGS: the sheet on the line types l and
// m (in and out).  On OK the statics are written, l and m take the chosen
// line types and the profile forms of both are recorded
// (CSizeObj::UpdateSizeLTypeStr, UpdateMarkLTypeStr).  The sheet's result.
int OpenSizeSettings(const CLTypeArray* table, int& l, int& m);
