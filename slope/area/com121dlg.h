#pragma once
// Dialog 217 "コンターマップ　設定" of the contour map (command 121): the
// data file ("参照..."), the item, the identifiers found inside the outline
// with their values, the contour interval, the value range and the eight
// colours of the scale in the legend (CColorMapStatic).  The colour buttons
// and a double-click on a band of the legend act on the run's colour stops
// at once (they stay after Cancel); path, item, interval and range are
// stored at OK.  OK wants at least two identifiers, an interval above 0 and
// no more levels than the map traces.
#include "interfaces/win/dialog.h"
#include "slope/widgets/spreadsheet.h"

class CCom121;

// The colour legend: eight bands, stop 0 at the bottom, each h = H / 8 + 1
// pixels high (bands above the top are cut off); a double-click on a band
// opens the colour dialog for its stop.
class CColorMapStatic : public CSubclassedControl {
 public:
  void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;
  bool OnLButtonDblClk(CPoint point, CSize client) override;
  // The band under client row y of a legend `height` pixels high; -1 above
  // the eighth band.
  static int BandAt(int height, int y);
};

class CCom121Dlg : public CDialog {
 public:
  enum : UINT {
    IDD = 217,
    IDC_PATH = 1362,
    IDC_BROWSE = 1363,
    IDC_ITEM = 1364,
    IDC_UPPER = 1365,
    IDC_LOWER = 1366,
    IDC_PITCH = 1367,
    IDC_LEGEND = 1368,
    IDC_SHEET = 1369,
    IDC_BLEND = 1208,
    IDC_REVERSE = 1209,
    IDC_PALETTE1 = 1210,
    IDC_PALETTE2 = 1211,
  };
  CCom121Dlg();

  void SetCommand(CCom121* command) { m_pCommand = command; }
  const CString& GetDataPath() const { return m_path; }
  CSpreadSheet6& Sheet() { return m_sheet; }
  CGridCtrl* GridControl(UINT id) override { return id == IDC_SHEET ? &m_sheet : nullptr; }

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  void Refresh();
  void FillSheet();
  void Browse();

  CString m_path;
  CSpreadSheet6 m_sheet;
  double m_pitch = 0.0;
  double m_upper = 0.0;
  double m_lower = 0.0;
  CColorMapStatic m_legend;
  CCom121* m_pCommand = nullptr;
};
