#pragma once
// "環境の設定": the options of the screen, the grid and the settings profile
// that the options command (32841) edits.  One dialog of our own in place
// of the core library's options sheet, used through the same operations:
// the colour record, the grid settings and the profile values go in before
// DoModal and come back out after OK.
#include "interfaces/vuxsub2/widgets/colorbtn.h"
#include "interfaces/win/dialog.h"

// The colour settings in the order the sheet takes them.
struct CONFIGPARAMS {
  COLORREF BackColor = 0x000000;
  COLORREF GridColor = 0x008000;
  COLORREF TempColor = 0xFFFF00;
  COLORREF SnapColor = 0x404040;
  int BlackRev = 1;
  int strDisableCompos = 0;
  int ShowMemori = 0;
};

class CMyPropertySheet : public CDialog {
 public:
  enum : UINT {
    IDD = 30200,
    IDC_BACKCOLOR = 1401,
    IDC_GRIDCOLOR = 1402,
    IDC_TEMPCOLOR = 1403,
    IDC_SNAPCOLOR = 1404,
    IDC_BLACKREV = 1405,
    IDC_DISABLECOMPOS = 1406,
    IDC_SHOWMEMORI = 1407,
    IDC_MAINPITCH = 1410,
    IDC_SUBPITCH = 1411,
    IDC_MAINGRID = 1412,  // display of the main grid (always, in grid mode, never)
    IDC_SUBGRID = 1413,
    IDC_UNDODEPTH = 1420,
    IDC_VIEWRECTS = 1421,
    IDC_LOCUSPOINTS = 1422,
    IDC_AUTOSAVE = 1423,
    IDC_AUTOSAVEMIN = 1424,
  };
  // The limits the fields accept.
  static constexpr double kMinPitch = 0.1, kMaxPitch = 1000.0;
  static constexpr int kMaxUndoDepth = 100;
  static constexpr int kMaxViewRects = 10000;
  static constexpr int kMaxLocusPoints = 100;
  static constexpr int kMaxAutoSaveMinutes = 1440;

  CMyPropertySheet();

  void SetConfig(const CONFIGPARAMS& config);
  void GetConfig(CONFIGPARAMS& config) const;
  void SetGridSettings(double mainPitch, double subPitch, int mainGrid, int subGrid, int showMemori);
  void GetGridSettings(double& mainPitch, double& subPitch, int& mainGrid, int& subGrid, int& showMemori) const;
  void SetPage3Settings(int undoDepth, int viewRects, int locusPoints, int autoSave, int autoSaveMinutes, int value6);
  void GetPage3Settings(int& undoDepth, int& viewRects, int& locusPoints, int& autoSave, int& autoSaveMinutes,
                        int& value6) const;

  // What the user edits.
  CONFIGPARAMS m_config;
  double m_dMainPitch = 100.0;
  double m_dSubPitch = 10.0;
  int m_nMainGrid = 0;
  int m_nSubGrid = 0;
  int m_nUndoDepth = 10;
  int m_nViewRects = 200;
  int m_nLocusPoints = 5;
  int m_bAutoSave = 1;
  int m_nAutoSaveMinutes = 10;
  int m_nValue6 = 0;  // profile key 30: kept as it is

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void UpdateEnabling() override;
  void OnOK() override;

 private:
  CColorBtn m_colors[4];
};
