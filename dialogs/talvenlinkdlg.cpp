/*
 * Lets the user choose, type or clear the path of the TALVEN program and registers it on OK. A
 * chosen file is checked at once, a typed one when OK is pressed; both must lie on a local file
 * system, have a version of at least 11.03 and contain "TALVEN" in the path. m_strRegistered and
 * m_strAccepted remember the paths that OnOK takes without another check. The registration changes
 * in OnOK alone, so Cancel undoes a choice or an unlink. A second dialog shows fixed text that
 * explains the link.
 */
#include "dialogs/talvenlinkdlg.h"

#include <sys/statfs.h>

#include <filesystem>

#include "interfaces/vuxsub2/base/talvenlink.h"

// ---------------------------------------------------------------- CTalvenKaisetu

CTalvenKaisetu::CTalvenKaisetu(void*) : CDialog(IDD) {}

DialogTemplate CTalvenKaisetu::Template() const {
  static const char* const kLines[] = {
      "\"TALVEN\"プログラムとリンクすることで、アンカー管理図の材料選択",
      "や数量計算書作成が行えるようになります。",
      "アンカー工設計計算システム「TALVEN」（別売り）をお持ちの方は、",
      "TALVENインストール先の「TALVEN.exe」を選択してください。",
      "（ただし、TALVEN Ver11.03以降の対応となります。）",
      "【リンク先の選択例 Windows10】",
      "・Version11の場合",
      "C:\\Program Files (x86)\\VOSK\\TALVENVer11\\TALVEN11.exe",
      "・Version12以降 (Version15の場合)",
      "C:\\VOSK\\TALVENVer15\\TALVEN15.exe",
  };
  static const int kY[] = {7, 17, 33, 43, 53, 71, 83, 93, 107, 117};
  // Wider than the original layout: the Japanese font we map to is wider
  // than the one the texts were laid out for, and no line may be cut.
  DialogTemplate t("解説", 262, 160, "MS UI Gothic", 9);
  // kLines and kY run in parallel, so a new line needs its own y and a higher loop bound, and must
  // stay above the button at y 139.
  for (int i = 0; i < 10; ++i) t.Static(kLines[i], 4, kY[i], 254, 9);
  t.Button(IDCANCEL, "閉じる", 106, 139, 50, 14);
  return t;
}

ZOREK5_REGISTER_DIALOG(CTalvenKaisetu);

// ---------------------------------------------------------------- CTalvenLinkDlg

CTalvenLinkDlg::CTalvenLinkDlg(void*) : CDialog(IDD) {}

DialogTemplate CTalvenLinkDlg::Template() const {
  return DialogTemplate("TALVENプログラムのリンク設定", 283, 65, "MS Shell Dlg", 8)
      .Static("\"TALVEN\"プログラムのリンク先", 9, 11, 100, 8)
      .Button(IDC_EXPLAIN, "解説", 112, 7, 34, 14)
      .Button(IDC_CHOOSE, "選択", 205, 7, 34, 14)
      .Button(IDC_UNLINK, "解除", 242, 7, 34, 14)
      .Edit(IDC_PATH, 7, 23, 269, 14)
      .Label(IDC_NOTE, CString(), 7, 49, 150, 8, CS_HIDDEN)
      .DefButton(IDOK, "OK", 173, 44, 50, 14)
      .Button(IDCANCEL, "キャンセル", 226, 44, 50, 14);
}

BOOL CTalvenLinkDlg::GetFileVersion(const CString& path, FileVersion& out) {
  return ReadFileVersion(path, out) ? TRUE : FALSE;
}

bool CTalvenLinkDlg::IsUsableVersion(const FileVersion& v) {
  // The minor number counts hundredths: 11 and 3 give 11.03 and pass, 11 and 2 give 11.02 and
  // fail. The tiny addend keeps a sum that rounds just below 11.03 from being refused.
  const double version = double(v.major) + double(v.minor) / 100.0 + 0.00000001;
  return version >= 11.03;
}

bool CTalvenLinkDlg::IsUsableDrive(const CString& path) {
  if (path.IsEmpty()) return false;
  std::filesystem::path p(path.str());
  std::error_code ec;
  // Climbs to the nearest existing ancestor, since statfs needs something that exists: for
  // /data/new/a.exe with only /data present it asks about /data. The root is its own parent, which
  // ends the climb; a relative path with no existing part becomes empty and is refused below.
  while (!p.empty() && !std::filesystem::exists(p, ec)) {
    const std::filesystem::path parent = p.parent_path();
    if (parent == p) break;
    p = parent;
  }
  struct statfs fs {};
  if (p.empty() || ::statfs(p.c_str(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x5346414F:  // AFS
    case 0x73757245:  // Coda
    case 0x564C:      // NCP
    case 0x01021997:  // 9P
    case 0x65735546:  // FUSE (sshfs and other network mounts)
      return false;
    // A file system type not listed above counts as local.
    default:
      return true;
  }
}

void CTalvenLinkDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_PATH, m_strPath); }

BOOL CTalvenLinkDlg::OnInitDialog() {
  m_btnKaisetu.Attach(IDC_EXPLAIN, this, 0xFFFFC8, 0xFF4000, 0x808080, 2);
  // Set before the base call, so that the field can be filled from m_strPath through
  // DoDataExchange.
  m_strPath = m_strRegistered = GetRegistratedTalvenPath();
  m_strAccepted.Empty();
  m_bChecked = 0;
  CDialog::OnInitDialog();
  ShowControl(IDC_NOTE, false);
  return TRUE;
}

bool CTalvenLinkDlg::OnCommand(UINT id, Notify code) {
  if (code != Notify::Clicked) return false;
  switch (id) {
    case IDC_CHOOSE: OnChoose(); return true;
    case IDC_UNLINK: OnUnlink(); return true;
    case IDC_EXPLAIN: {
      CTalvenKaisetu dlg(this);
      dlg.DoModal();
      return true;
    }
    default: return false;
  }
}

bool CTalvenLinkDlg::CheckProgram(const CString& path) {
  if (!IsUsableDrive(path)) {
    MessageBox(kNotAllowed, CString(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  FileVersion v;
  // The version is judged only after it was read; a file without one gets the same message as one
  // that is too old.
  if (GetFileVersion(path, v) && IsUsableVersion(v) && path.Find("TALVEN") >= 0) return true;
  MessageBox(kBadVersion, CString(), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

void CTalvenLinkDlg::OnChoose() {
  const CString current = GetDlgItemText(IDC_PATH);
  FileDialogRequest request;
  request.open = true;
  request.initialName = "TALVEN11.exe";
  request.filter = kFilter;
  const int slash = current.ReverseFind('/');
  // The file dialog opens in the folder of the current path, trailing slash included; without a
  // slash no folder is suggested.
  if (slash >= 0) request.initialDir = current.Left(slash + 1);
  CString path;
  if (!PromptFileName(request, path)) return;
  if (!IsUsableDrive(path)) {
    MessageBox(kNotAllowed, CString(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  FileVersion v;
  if (GetFileVersion(path, v) && IsUsableVersion(v) && path.Find("TALVEN") >= 0) {
    SetDlgItemText(IDC_PATH, path);
    // Remembered so that OnOK does not check the same path again; editing the field afterwards
    // makes it differ and brings the check back.
    m_strAccepted = path;
    m_bChecked = 1;
  } else {
    MessageBox(kBadVersion, CString(), MB_OK | MB_ICONEXCLAMATION);
    m_bChecked = 0;
  }
}

void CTalvenLinkDlg::OnUnlink() {
  if (MessageBox(kUnlinkQuestion, CString(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  // Empties the field and nothing more: the old link stays registered until OK stores the empty
  // path.
  SetDlgItemText(IDC_PATH, CString());
  m_bChecked = 0;
}

void CTalvenLinkDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // While such a window exists nothing is registered, and the dialog stays open for another try.
  if (IsExistSpecificWindow("TALVEN Version")) {
    MessageBox(kRunning, kRunningCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  // A path typed by hand gets the checks a chosen one got.
  const bool typed = !m_strPath.IsEmpty() && m_strPath != m_strRegistered && m_strPath != m_strAccepted;
  // An empty path, the one registered at opening and the last accepted one skip the check, so an
  // unchanged link can be confirmed even if its file is gone by now.
  if (typed && !CheckProgram(m_strPath)) {
    GotoDlgCtrl(IDC_PATH);
    return;
  }
  RegisterTalvenPath(m_strPath);
  EndDialog(IDOK);
}

ZOREK5_REGISTER_DIALOG(CTalvenLinkDlg);
