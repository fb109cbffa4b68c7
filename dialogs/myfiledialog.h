#pragma once
// CMyFileDialog: the file dialog of the exports.
#include <functional>

#include "interfaces/win/prompter.h"

// The save (or open) dialog of the exports: a file that exists, whether it
// can be read or not, is overwritten only after "%s は既に存在します。\n
// 上書きしますか？" was answered Yes; No brings the file dialog back.
class CMyFileDialog {
 public:
  CMyFileDialog(BOOL openFileDialog, const CString& defaultExt = CString(), const CString& fileName = CString(),
                DWORD flags = 0, const CString& filter = CString(), void* parent = nullptr);
  int DoModal();  // IDOK or IDCANCEL
  CString GetPathName() const { return m_path; }
  // The 1-based number of the filter chosen with the confirmed name.
  int GetFilterIndex() const { return m_filterIndex; }
  FileDialogRequest m_ofn;
  // A check of the confirmed name before the overwrite question, which may
  // complete the name (an extension); false refuses it (the check has said
  // why) and the dialog opens again.
  std::function<bool(CString& path, int filterIndex)> m_nameCheck;

  static CString OverwriteQuestion(const CString& path);

 private:
  // The name check: false refuses the name (the dialog stays open).
  bool OnFileNameOK(const CString& path);
  CString m_path;
  int m_filterIndex = 1;
};
