#pragma once
// CAboutDlg: "ﾊﾞｰｼﾞｮﾝ情報  ZOREK 5", the product and its version; its button
// shows the Readme.
#include <memory>

#include "interfaces/win/dialog.h"

// The program icon in the top-left corner of the box.
class CProgramIconControl : public CSubclassedControl {
 public:
  void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;
};

class CAboutDlg : public CDialog {
 public:
  enum : UINT { IDD = 101, IDC_ICON = 1000, IDC_PRODUCT = 1186, IDC_VERSION = 1187, IDC_README = 1261 };
  static constexpr const char* kProduct = "ZOREK5 のり面機能拡張版";
  static constexpr const char* kVersion = "Version 7.02 2023/12/19";

  CAboutDlg() : CDialog(IDD) {}
  ~CAboutDlg() override;
  // The Readme the button opens (the program sets it: "Readme.txt" of the
  // install's data folder).
  static CString& ReadmePath();

  DialogTemplate Template() const override;

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  std::unique_ptr<CProgramIconControl> m_icon;
};
