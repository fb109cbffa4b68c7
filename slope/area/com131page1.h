#pragma once
// The rope page of the part dialog of command 131 (dialog 240): five rope
// kinds, each with its length in metres and its grade; the horizontal main
// rope also with its origin (metres from its left end to the insertion
// point).  The kind, lengths, origin and grade choices are kept for the run.
// Enter in a field moves the focus on; Esc does nothing here.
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
  // The role each kind's name ends with: main, auxiliary, suspension.
  static const char* const kRoles[kKinds];

  CCom131PageDlg1();
  CCom131Dlg1* m_pDlg = nullptr;  // the dialog whose part the page makes

  double m_dLength[kKinds] = {};  // metres
  double m_dOrigin = 0.0;         // metres from the left end (horizontal main rope)
  int m_nKind = 0;                // -1: none chosen

  // The controls into the values kept for the run; then, unless told
  // otherwise, the dialog's part made again.
  void SaveData(bool remake = true);
  // For the rope part, each after taking the controls' values: the kind
  // (-1 none), its length (0 without a kind), the origin, its grade.
  int GetKind();
  double GetLength();
  double GetOrigin();
  CString GetGrade();
  // The rope's two ends in metres (origin: the insertion point), from
  // `kind`, `length` and `origin`; false for no kind.
  static bool RopeEnds(int kind, double length, double origin, double& x1, double& y1, double& x2, double& y2);

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateEnabling() override;
  void OnKillFocus(UINT id) override;
  bool OnCommand(UINT id, Notify code) override;
  bool OnEnterKey(UINT id) override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  // The fields into the members without a word: a field that is no number
  // keeps the value before.
  void TakeValues();
};
