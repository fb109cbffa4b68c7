#pragma once
// CCom120_CheckSheet, "アンカーチェックシート" (dialog 202): the check sheet
// of the anchor dialog's working grid.  It edits the grid's project name and
// grout figures (cement, water and admixture per m3, water-cement ratio,
// loss rate), the tiers to list and the setting `zissoku` ("実測値に設計値を
// 代入する"), and on "エクセル出力" writes the workbook (checksheetbook.h)
// to a file the user chooses.
//
// Every change goes into the grid, the settings and the run's check-sheet
// choice of tiers at once; "閉じる" undoes nothing.  The dialog ends after a
// workbook was written or the save dialog was cancelled; it stays open when
// the tiers are out of range or more than 200 anchors would be listed.
//
//   CCom120_CheckSheet dlg;
//   dlg.SetAncData(&workGrid, &settei);   // not owned
//   dlg.DoModal();
#include <memory>

#include "interfaces/win/dialog.h"
#include "slope/anchors/ancsettei.h"
#include "slope/anchors/anchor.h"
#include "slope/widgets/qedit.h"
#include "slope/widgets/spreadsheet.h"

struct CalcProgressShared;

class CCom120_CheckSheet : public CDialog {
 public:
  enum : UINT {
    IDD = 202,
    IDC_PROJECT = 1318,
    IDC_GROUT = 1321,
    IDC_WCRATIO = 1319,
    IDC_LOSS = 1320,
    IDC_ALLDAN = 1347,
    IDC_STDAN = 1286,
    IDC_EDDAN = 1232,
    IDC_ZISSOKU = 1341,
  };
  // The grout grid's columns.
  enum { kCement = 1, kWater = 2, kAdmixture = 3 };

  CCom120_CheckSheet();
  ~CCom120_CheckSheet() override;

  void SetAncData(CAncArray* grid, CAncSettei* settei);
  // The progress window's shared state; the program's unless set.
  void SetProgressShared(CalcProgressShared* shared) { m_pProgress = shared; }
  // Writes the workbook of the chosen tiers to `path` with the progress
  // window, then says how it went ("出力完了" or why not).
  void WriteExcel(const CString& path);

  CSpreadSheet6& GroutGrid() { return m_grout; }
  CGridCtrl* GridControl(UINT id) override;

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void UpdateEnabling() override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  class GroutEvents;
  // The controls into the grid, the settings and the run's tiers.
  void Store();
  void OnAllDan();
  void ShowTiers();

  CAncArray* m_pAnc = nullptr;
  CAncSettei* m_pSettei = nullptr;
  CalcProgressShared* m_pProgress = nullptr;
  CSpreadSheet6 m_grout;
  std::unique_ptr<GroutEvents> m_groutEvents;
  CQ_Edit m_edWCRatio, m_edLoss, m_edStDan, m_edEdDan;
  CString m_strProject;
  int m_bZissoku = 0;
  int m_bAllDan = 1;
};
