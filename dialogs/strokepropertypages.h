#pragma once
// The pages of the object property sheet for all strokes (the general page)
// and for the geometric kinds: polylines, arcs, curves, ellipses, hatches,
// point markers, parts and images.  Each page considers the strokes of its
// own kind in the copy list (CStkPropertyPage::m_pStrokeList).
#include <functional>

#include "dialogs/stkpropertypage.h"
#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/vuxsub2/widgets/colorbtn.h"
#include "interfaces/vuxsub2/widgets/ltypecombo.h"
#include "interfaces/vuxsub2/widgets/slider.h"

class CCombo1Array;
class CLayerActivation;
class CLTypeArray;

// What the pages need of the view they were opened from: the current
// drawing values ("規定値に設定"), the coordinate origin and the clipboard.
struct StrokePropertyView {
  // The view's current line type (-1: the layer's).
  std::function<void(int lineType)> setCurrentLineType;
  // ID_UPDATE_SCALELIST to the view.
  std::function<void()> updateScaleList;
  // The drawing's coordinate origin on the paper and the real coordinate
  // (metres) that stands there.
  CDPoint originPoint, originValue;
  // Puts text on the clipboard; false when it could not.
  std::function<bool(const CString& text)> setClipboardText;
};

// The view the open sheet belongs to (null: none, as without an active view).
StrokePropertyView* ActivePropertyView();
void SetActivePropertyView(StrokePropertyView* view);

// The fill-colour button of the general page: it knows whether the user
// chose a colour in its dialog (even the one it showed).
class CFillColorBtn : public CColorBtn {
 public:
  bool OnReflect(Notify code) override;
  bool m_bChosen = false;
};

// Page 106 "一般": layer, scale, line type and fill colour of all strokes.
class CStrokePropertyPage1 : public CStkPropertyPage {
 public:
  enum : UINT {
    IDD = 106,
    IDC_LTYPE = 1010,
    IDC_SCALE = 1011,
    IDC_COUNT = 1106,
    IDC_LAYER = 1107,
    IDC_COLOR = 1196,
    IDC_DEFAULTS = 1247,
  };
  static constexpr int kLayerItems = 256;
  static const char* const kBadScale;  // " この縮尺は指定できません。"

  CStrokePropertyPage1() : CStkPropertyPage(IDD, 0) {}
  void SetDrawingTables(CLayerActivation* layers, CLTypeArray* ltypes, CCombo1Array* scales) {
    m_pLayers = layers;
    m_pLTypes = ltypes;
    m_pScales = scales;
  }

  DialogTemplate Template() const override;
  void OnApply() override;

  // The typed scale (combo 1011) checked against the scale list: a known
  // scale selects its item, a new valid one is appended to the list (only
  // when `add`), an invalid one is refused with its message and the list's
  // current scale selected again.  False when refused.
  bool CheckScaleText(bool add);
  void OnSetDefaults();

  CLTypeCombo m_wndLType;
  CFillColorBtn m_wndColor;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  void FillCombos();
  void ShowCommonValues();
  // The scale typed or chosen, as a denominator; 0 when none.
  double ChosenScale() const;

  CLayerActivation* m_pLayers = nullptr;
  CLTypeArray* m_pLTypes = nullptr;
  CCombo1Array* m_pScales = nullptr;
  CCommonValue<COLORREF> m_fill;
  int m_nScaleShown = -1;  // the scale item shown at opening
};

// Page 107 "直線": polylines.
class CStrokePropertyPage2 : public CStkPropertyPage {
 public:
  enum : UINT {
    IDD = 107,
    IDC_LENGTH_UNIT = 1152,
    IDC_LENGTH = 1153,
    IDC_POINTS = 1154,
    IDC_COUNT = 1155,
    IDC_AREA = 1156,
    IDC_CENTROID = 1157,
    IDC_AREA_UNIT = 1159,
    IDC_CENTROID_LABEL = 1224,
    IDC_CENTROID_MM = 1225,
    IDC_ADD_MARK = 1226,
    IDC_COPY_POINTS = 1227,
    IDC_NAME = 1233,
  };
  static const char* const kCopied;     // "座標点がクリップボードにコピーされました。"
  static const char* const kCopyFailed;

  CStrokePropertyPage2() : CStkPropertyPage(IDD, 1) {}
  DialogTemplate Template() const override;
  void OnApply() override;
  void OnAddPointMark();
  void OnCopyPoints();

  double m_dLength = 0;
  int m_nPoints = 0;
  double m_dArea = 0;
  int m_nLengthUnit = 0, m_nAreaUnit = 0;
  CString m_strCentroid;

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  // Total area and area-weighted centroid of the closed polylines.
  double Centroid(CDPoint& centroid) const;
};

// Page 108 "円": arcs and circles.
class CStrokePropertyPage3 : public CStkPropertyPage {
 public:
  enum : UINT {
    IDD = 108,
    IDC_LENGTH = 1153,
    IDC_RADIUS_UNIT = 1154,
    IDC_RADIUS = 1156,
    IDC_START = 1157,
    IDC_END = 1158,
    IDC_LENGTH_UNIT = 1159,
    IDC_COUNT = 1160,
    IDC_NAME = 1233,
  };
  CStrokePropertyPage3() : CStkPropertyPage(IDD, 2) {}
  DialogTemplate Template() const override;
  void OnApply() override;
  int m_nRadiusUnit = 0;

 protected:
  BOOL OnInitDialog() override;
};

// Page 109 "曲線": curves (counts only).
class CStrokePropertyPage4 : public CStkPropertyPage {
 public:
  enum : UINT { IDD = 109, IDC_CONTROL_POINTS = 1173, IDC_LINE_POINTS = 1174, IDC_COUNT = 1175 };
  CStrokePropertyPage4() : CStkPropertyPage(IDD, 4) {}
  DialogTemplate Template() const override;

 protected:
  BOOL OnInitDialog() override;
};

// Page 112 "ﾊｯﾁﾝｸﾞ": hatches.
class CStrokePropertyPage7 : public CStkPropertyPage {
 public:
  enum : UINT {
    IDD = 112,
    IDC_COUNT = 1166,
    IDC_PATTERN = 1167,
    IDC_ANGLE = 1168,
    IDC_PITCH1 = 1169,
    IDC_PITCH2 = 1170,
    IDC_NAME = 1233,
  };
  CStrokePropertyPage7() : CStkPropertyPage(IDD, 8) {}
  DialogTemplate Template() const override;
  void OnApply() override;

 protected:
  BOOL OnInitDialog() override;
};

// Page 113 "楕円": ellipses (read-only, paper units).
class CStrokePropertyPage8 : public CStkPropertyPage {
 public:
  enum : UINT { IDD = 113, IDC_SHORT = 214, IDC_ANGLE = 1020, IDC_COUNT = 1171, IDC_LONG = 1172 };
  CStrokePropertyPage8() : CStkPropertyPage(IDD, 3) {}
  DialogTemplate Template() const override;

 protected:
  BOOL OnInitDialog() override;
};

// Page 225 "点マーカ": shape and size of point markers.
class CStrokePropertyPage10 : public CStkPropertyPage {
 public:
  enum : UINT { IDD = 225, IDC_COUNT = 1145, IDC_SHAPE = 1192, IDC_SIZE = 1193, IDC_SIZE_LABEL = 1197 };
  static const char* const kShapeText[8];
  CStrokePropertyPage10() : CStkPropertyPage(IDD, 9) {}
  DialogTemplate Template() const override;
  void OnApply() override;

  CSliderCtrl m_wndSize;
  int m_nShape = -1;
  int m_bSizesDiffer = 0;

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, Notify code) override;
};

// Page 245 "部品": part blocks (read-only).
class CStrokePropertyPage11 : public CStkPropertyPage {
 public:
  enum : UINT { IDD = 245, IDC_COUNT = 1232, IDC_NAME = 1233 };
  CStrokePropertyPage11() : CStkPropertyPage(IDD, 10) {}
  DialogTemplate Template() const override;

 protected:
  BOOL OnInitDialog() override;
};

// Page 257 "画像": images (read-only).
class CStrokePropertyPage12 : public CStkPropertyPage {
 public:
  enum : UINT { IDD = 257, IDC_PATH = 1233, IDC_COUNT = 1246 };
  CStrokePropertyPage12() : CStkPropertyPage(IDD, 11) {}
  DialogTemplate Template() const override;

 protected:
  BOOL OnInitDialog() override;
};

// The text of the clipboard copies: real coordinates (metres) of paper
// point p at scale s, "%lf" each (C locale).
CString FormatRealCoord(double value);
