#pragma once
// The link to the anchor-design program TALVEN: the dialog that chooses its
// program file, checks that it is a usable version on a usable drive and
// registers its path; and the dialog that explains the link.
#include "dialogs/colortextbutton.h"
#include "interfaces/win/dialog.h"
#include "interfaces/win/file_version.h"

// "解説"
class CTalvenKaisetu : public CDialog {
 public:
  enum : UINT { IDD = 254 };
  explicit CTalvenKaisetu(void* parent = nullptr);

 protected:
  DialogTemplate Template() const override;
};

// "TALVENプログラムのリンク設定"
class CTalvenLinkDlg : public CDialog {
 public:
  enum : UINT { IDD = 253, IDC_CHOOSE = 1234, IDC_UNLINK = 1235, IDC_PATH = 1236, IDC_NOTE = 1237,
                IDC_EXPLAIN = 1239 };

  explicit CTalvenLinkDlg(void* parent = nullptr);

  // The version of a program file; FALSE when it has no version resource or
  // cannot be read.
  static BOOL GetFileVersion(const CString& path, FileVersion& out);
  // major + minor / 100 (in floating point) reaches 11.03.
  static bool IsUsableVersion(const FileVersion& v);
  // The file lies on a local file system (not a network share, and one that
  // exists): the folder of a path that does not exist yet counts.
  static bool IsUsableDrive(const CString& path);

  int m_bChecked = 0;  // a path chosen in this run passed the checks
  CString m_strPath;   // the path field
  CColorTextButton m_btnKaisetu;

  static constexpr const char* kNotAllowed = "このリンク先は指定できません。";
  static constexpr const char* kBadVersion = "TALVEN の有効なバージョンではありません。";
  static constexpr const char* kUnlinkQuestion = "TALVENプログラムへのリンクを解除します";
  static constexpr const char* kRunning =
      "部材選択または概算処理プロセスが起動中です。\n(ZOREK5 の画面を一度最小化してみてください。)";
  static constexpr const char* kRunningCaption = "ZOREK5 Option";
  static constexpr const char* kFilter = "TALVEN Program (Talven*.exe)|Talven*.exe|All Files (*.*)|*.*||";

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, Notify code) override;
  void OnOK() override;

 private:
  void OnChoose();
  void OnUnlink();
  // The drive and version checks with their refusals; true when the path
  // may be linked.
  bool CheckProgram(const CString& path);

  CString m_strRegistered;  // the path registered when the dialog opened
  CString m_strAccepted;    // the last path that passed the checks
};
