#pragma once
// The document-information dialog: edits title strings 1 to 4 of a drawing
// (site name, drawing name, author, remarks).  The paper dialog hands it its
// working copy of the document's five title strings.
#include "interfaces/win/dialog.h"

class CDocInfoDlg : public CDialog {
 public:
  enum : UINT { IDD = 185, IDC_SITE = 213, IDC_DRAWING = 1003, IDC_AUTHOR = 1004, IDC_REMARKS = 1005 };

  CDocInfoDlg() : CDialog(IDD) {}
  // The five title strings edited (not owned; nullptr: nothing to edit).
  void SetTitles(CString* titles) { m_pTitles = titles; }

  CString m_strSite;
  CString m_strDrawing;
  CString m_strAuthor;
  CString m_strRemarks;

  DialogTemplate Template() const override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CString* m_pTitles = nullptr;
};
