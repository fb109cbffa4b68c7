#pragma once
// The rope page of the part dialog of command 131 (dialog 240): five rope
// kinds, each with its length in metres and its grade; the horizontal main
// rope also with its origin (metres from its left end to the insertion
// point).  The kind, lengths, origin and grade choices are kept for the run.
#include "interfaces/win/dialog.h"

class CCom131Dlg1;

class CCom131PageDlg1 : public CDialog {
 public:
  enum : UINT { IDD = 240, IDC_ORIGIN = 1021 };
  static constexpr int kKinds = 5;
  static constexpr UINT kRadioIds[kKinds] = {1046, 1047, 1048, 1235, 1236};
  static constexpr UINT kLengthIds[kKinds] = {1019, 1001, 1095, 1022, 1020};
  static constexpr UINT kGradeIds[kKinds] = {1257, 1258, 1259, 1260, 1261};
  static const char* const kKindNames[kKinds];

  CCom131PageDlg1();
  CCom131Dlg1* m_pDlg = nullptr;  // the dialog whose part the page makes

  double m_dLength[kKinds] = {};
  double m_dOrigin = 0.0;
  int m_nKind = 0;

  // The controls into the values kept for the run, then the dialog's part.
  void SaveData();
  // For the rope part, each after taking the controls' values: the kind
  // (-1: none), its length (0 without a kind), the origin, the grade.
  int GetKind();
  double GetLength();
  double GetOrigin();
  CString GetGrade();

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateEnabling() override;
  void OnKillFocus(UINT id) override;
  bool OnCommand(UINT id, Notify code) override;
  void OnOK() override;
  void OnCancel() override {}
};
