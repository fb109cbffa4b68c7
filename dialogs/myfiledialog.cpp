/*
 * Asks for a file name again and again until the user cancels or a name passes both m_nameCheck,
 * when one is set, and the overwrite question. m_path and m_filterIndex change only on that
 * success, so a cancelled run leaves them as they were.
 */
#include "dialogs/myfiledialog.h"

#include <sys/stat.h>

// ---------------------------------------------------------------- CMyFileDialog

CMyFileDialog::CMyFileDialog(BOOL openFileDialog, const CString& defaultExt, const CString& fileName, DWORD,
                             const CString& filter, void*) {
  m_ofn.open = openFileDialog != 0;
  m_ofn.defaultExt = defaultExt;
  m_ofn.initialName = fileName;
  m_ofn.filter = filter;
  m_ofn.confirmOverwrite = false;  // this dialog asks itself
}

CString CMyFileDialog::OverwriteQuestion(const CString& path) {
  return CString::Formatted("%s は既に存在します。\n上書きしますか？", path.c_str());
}

bool CMyFileDialog::OnFileNameOK(const CString& path) {
  struct stat st {};
  // lstat looks at the link itself, so a symbolic link whose target is gone still counts as
  // existing and is asked about.
  if (::lstat(path.c_str(), &st) != 0) return true;  // no such file
  return AfxMessageBox(OverwriteQuestion(path), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

int CMyFileDialog::DoModal() {
  FileDialogRequest request = m_ofn;
  int chosenFilter = request.filterIndex;
  request.chosenFilter = &chosenFilter;
  for (;;) {
    CString path;
    if (!PromptFileName(request, path)) return IDCANCEL;
    // m_nameCheck may alter path, so the text the user gave is kept for reopening.
    const CString typed = path;
    if ((!m_nameCheck || m_nameCheck(path, chosenFilter)) && OnFileNameOK(path)) {
      m_path = path;
      m_filterIndex = chosenFilter;
      return IDOK;
    }
    request.initialName = typed;  // the dialog comes back on the refused name,
    request.filterIndex = chosenFilter;  // with the filter that was chosen
  }
}
