#pragma once
// Command 107 "独立板の配置": independent plates (stored parts) on a grid in
// an outline.  The outline, origin, direction and the drag adjustment are
// those of the frames in an outline (CCom102); the part browser gives the
// plate, the pitch dialog the grid's steps.  After Enter in the adjusting
// step a click turns every plate by one common angle (or Enter leaves them
// unturned); each plate becomes a group of its own, in the order of the
// grid walk, all in one undo step.
//
// Click counter: 0 outline, 1 origin, 2 direction, 3 browser and pitch
// dialog, 4 adjusting, 5 the plates' own angle, 6 placed.
#include "interfaces/win/dialog.h"
#include "slope/frames/com102.h"

// The pitch dialog (231 "独立板の配置").
class CCom107_Dlg : public CDialog {
 public:
  enum : UINT { IDD = 231, IDC_NAME = 1019, IDC_PITCH_H = 1077, IDC_PITCH_V = 1078 };
  CCom107_Dlg();
  // The part's path (its name is the text after the last separator).
  CString m_strPath;
  double m_dPitchH = 3000.0;  // 横ピッチ, real mm
  double m_dPitchV = 3000.0;  // 縦ピッチ, real mm
  // The name shown for a path ("\" or "/" separated).
  static CString PartName(const CString& path);

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
};

class CCom107 : public CCom102 {
 public:
  enum : UINT { IDS_COM107_FIRST = 33136 };
  enum : int { CT_PLATES = 3, CT_OWN_ANGLE = 5, CT_PLACED = 6 };

  CCom107();
  ~CCom107() override;

  // The path the part browser opens with (kept in the settings profile)
  // and its scale factor (kept for the run).
  static CString& cPathName();
  static double& fMagnification();

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void DrawTemp(CDC* dc) override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;
  void SetTempData(double angle, CDPoint offset) override;

  // Fills the preview list with the plates of the grid at `angle` with the
  // origin moved by `offset`: their bounding rectangles and the whole plate
  // at the origin for a preview, else the plates, group ids from `g` on.
  void MakeBlock(double angle, CDPoint offset, int preview, int g);
  // The bounding rectangle of a list as one closed polyline; null for null.
  static CMyObList* CreatePartsEdge(CMyObList* list);

  CMyObList* m_pPartList = nullptr;  // the plate as read, owned
  CMyObList* m_pEdgeList = nullptr;  // its bounding rectangle, owned
  double m_dIndAngle = 0.0;          // every plate's own turn
  CDPoint m_RubberEnd;               // the cursor of the own-angle step

 private:
  void DrawRubber(CDC* dc);
  bool m_bRubberShown = false;
};
