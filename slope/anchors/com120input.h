#pragma once
// The small modal dialogs of the anchor dialog's standards list and layout page:
//   CCom120_InputKou         (175) the style and start of the hole numbers;
//   CCom120_InputHanDlg      (238) one thickness for many anchors;
//   CCom120_HokanDlg         (183) read-only table of how each anchor was
//                                  interpolated;
//   CCom120_KaisetuHokanDlg  (216) how the interpolation works;
//   CCom120_KaisetuHaitiDlg  (212) how the layout page is used.
// Each lives on the stack of the handler that opens it.
#include <memory>

#include "interfaces/win/dialog.h"
#include "slope/frames/labelgrid.h"
#include "slope/frames/labelsequence.h"
#include "slope/widgets/qedit.h"
#include "slope/widgets/spreadsheet.h"

class CAncArray;
class CAncSettei;

// "孔番号の入力": the label grid of a label sequence (CLabelSequenceGrid)
// over the six hole-number settings; the settings change only on OK, and
// the caller then takes the hole numbers from Labels().
class CCom120_InputKou : public CDialog {
 public:
  enum : UINT { IDD = 175, IDC_GRID = 1131 };

  CCom120_InputKou();
  ~CCom120_InputKou() override;

  void SetSettei(CAncSettei* settei) { m_pSettei = settei; }
  const CLabelSequence& Labels() const { return m_labels; }
  CSpreadSheet6& Grid() { return m_grid; }

  CGridCtrl* GridControl(UINT id) override { return id == IDC_GRID ? &m_grid : nullptr; }

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CSpreadSheet6 m_grid;
  CLabelSequence m_labels;
  CAncSettei* m_pSettei = nullptr;
  std::unique_ptr<CLabelSequenceGrid> m_labelGrid;
};

// "反力体等の厚さの一括入力": a thickness and whether it goes into the rows
// from the standards list's cursor row on.
class CCom120_InputHanDlg : public CDialog {
 public:
  enum : UINT { IDD = 238, IDC_THICKNESS = 1234, IDC_FROM_CURSOR = 1225 };

  CCom120_InputHanDlg() : CDialog(IDD) {}

  // Before DoModal: the thickness shown (no value: an empty field).
  void SetThickness(double thickness) { m_dThickness = thickness; }
  // After OK.
  void GetResult(double& thickness, int& fromCursor) const {
    thickness = m_dThickness;
    fromCursor = m_nFromCursor;
  }

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  double m_dThickness = 0.0;
  int m_nFromCursor = 0;
  CQ_Edit m_edit;
};

// "補間詳細情報": every anchor of the grid with the work values of its
// interpolation, in the standards list's order and scrolled to its top row.
class CCom120_HokanDlg : public CDialog {
 public:
  enum : UINT { IDD = 183, IDC_TABLE = 1166, IDC_EXPLAIN = 1337 };
  enum { kCols = 20 };
  static constexpr COLORREF kLightCyan = RGB(180, 255, 255);

  CCom120_HokanDlg() : CDialog(IDD) {}

  // order: 0 the list is in tier order, otherwise in column order.
  void SetAncData(CAncArray* grid, int order, int topRow) {
    m_pAnc = grid;
    m_nOrder = order;
    m_nTopRow = topRow;
  }
  CSpreadSheet6& Table() { return m_table; }

  CGridCtrl* GridControl(UINT id) override { return id == IDC_TABLE ? &m_table : nullptr; }

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  CAncArray* m_pAnc = nullptr;
  int m_nOrder = 0;
  int m_nTopRow = 1;
  CSpreadSheet6 m_table;
};

// "補間方法について": the steps of the interpolation beside a layout plan.
class CCom120_KaisetuHokanDlg : public CDialog {
 public:
  enum : UINT { IDD = 216, IDC_PLAN_TITLE = 1343, IDC_PLAN = 1344 };

  CCom120_KaisetuHokanDlg();
  ~CCom120_KaisetuHokanDlg() override;

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;

 private:
  class Title;
  class Plan;
  std::unique_ptr<Title> m_title;
  std::unique_ptr<Plan> m_plan;
};

// "操作方法" of the layout page.
class CCom120_KaisetuHaitiDlg : public CDialog {
 public:
  enum : UINT { IDD = 212 };
  CCom120_KaisetuHaitiDlg() : CDialog(IDD) {}

 protected:
  DialogTemplate Template() const override;
};
