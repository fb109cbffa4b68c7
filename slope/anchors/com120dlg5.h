#pragma once
// CCom120_Dlg_5, the page "共通設定" (dialog 193) of the anchor dialog: the
// values that hold for every anchor of the grid — the anchor material, the
// extra tension and anchor body lengths and the free-length limits.  Every
// change goes into the working grid at once and every anchor that is placed
// (kind other than 3) is worked out again.
//
// A field refuses what it cannot hold: a number outside its range or with
// more decimals than it shows leaves the field as it was.
#include <array>
#include <optional>

#include "slope/anchors/com120dlg.h"

class CCom120_Dlg_5 : public CCom120Page {
 public:
  enum : UINT {
    IDD = 193,
    IDC_STEELKIND = 1256,
    IDC_METHOD = 1257,
    IDC_SPECNAME = 1258,
    IDC_DESIGNATION = 1259,
    IDC_DESIGNLOAD = 1255,
    IDC_ANGLE = 1161,
    IDC_DRILLDIA = 1160,
    IDC_EXTRALEN = 1200,
    IDC_BODYLEN = 1156,
    IDC_STEP = 1157,
    IDC_UPPER = 1158,
    IDC_LOWER = 1159,
    IDC_FROMTALVEN = 1249,  // "TALVENから代入"
  };
  enum { kFieldCount = 12 };

  CCom120_Dlg_5();

  // Takes the grid and the type list (the settings are not used here).
  void SetAncData(CAncArray* grid, CAncTypeArray* types, CAncSettei* settei = nullptr) override;
  void UpdateAncData(int toData) override;

  // "TALVENから代入": the material chosen in TALVEN into the page.
  void OnBnClickedButtonFetchMaterial();
  CAncArray* GetAnc() const { return m_pAnc; }

  // 1 while the exchange with TALVEN runs.
  int m_bConversation = 0;

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  int FieldIndex(UINT id) const;
  // The grid's value of field i into the field.
  void ShowField(int i);
  void PageToGrid();
  void GridToPage();
  // False when field i holds what it may not (a number of another type,
  // outside its range or with more decimals than it shows); otherwise its
  // number, empty for an empty field or a text.
  bool Read(int i, std::optional<double>& value) const;
  // The number of a field, the no-value when empty or refused.
  double Number(UINT id) const;

  CAncArray* m_pAnc = nullptr;
  CAncTypeArray* m_pType = nullptr;
  std::array<CQ_Edit, kFieldCount> m_edits;
};
