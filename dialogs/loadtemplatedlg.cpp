/*
 * Lets the user pick a template file for each of two roles, paper size and layers, by browsing
 * folders. Each list keeps its own entries in memory: Fill reads a folder into them, and Refresh
 * must follow to copy them to the control, because a row number in the control is used directly as
 * an index into the entries. The dialog fills both lists when it opens, passes clicks and
 * double-clicks to the list concerned, and mirrors folder and name in its edit boxes. OK checks
 * the ticked roles and then takes the full paths from the lists.
 */
#include "dialogs/loadtemplatedlg.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "interfaces/win/dc.h"

namespace fs = std::filesystem;

namespace {

// Lowers only the letters of the name, so kTemplateExt itself has to stay in lower case. The size
// test keeps the iterator arithmetic in range and also rejects a bare ".zrt".
bool EndsWithTemplateExt(const std::string& name) {
  const std::string ext = kTemplateExt;
  if (name.size() <= ext.size()) return false;
  return std::equal(ext.begin(), ext.end(), name.end() - std::ptrdiff_t(ext.size()),
                    [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? char(b - 'A' + 'a') : b); });
}

// Folds A to Z only; other bytes compare as they are. Names that differ just in case count as
// equal, so std::sort may leave them in either order.
bool LessNoCase(const CString& a, const CString& b) {
  const std::string& x = a.str();
  const std::string& y = b.str();
  return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char c, char d) {
    auto low = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
    return low(c) < low(d);
  });
}

// Stops at one character so that the root "/" survives: "/t//" gives "/t", "/" stays "/".
std::string StripTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The small pictures of the list: a template sheet, a folder, a folder with
// an arrow up for "..".
void DrawKindIcon(CDC& dc, const CRect& r, int kind) {
  // Centres a 16-pixel picture in the row: in a row 20 high it starts 2 pixels below the top.
  const int x = r.left, y = r.top + (r.bottom - r.top - 16) / 2;
  CPen outline(PS_SOLID, 1, RGB(64, 64, 64));
  CPen* old = dc.SelectObject(&outline);
  if (kind == CFileListCtrl::kFile) {
    dc.FillSolidRect(CRect(x + 3, y + 1, x + 13, y + 15), RGB(255, 255, 255));
    const CPoint page[] = {{x + 3, y + 1}, {x + 10, y + 1}, {x + 13, y + 4}, {x + 13, y + 15}, {x + 3, y + 15}, {x + 3, y + 1}};
    dc.Polyline(page, 6);
    dc.MoveTo(x + 10, y + 1);
    dc.LineTo(x + 10, y + 4);
    dc.LineTo(x + 13, y + 4);
    // A frame and a title block: what a drawing template holds.
    CPen blue(PS_SOLID, 1, RGB(0, 0, 192));
    dc.SelectObject(&blue);
    dc.Rectangle(x + 5, y + 6, x + 12, y + 14);
    dc.MoveTo(x + 8, y + 11);
    dc.LineTo(x + 11, y + 11);
  } else {
    const COLORREF face = RGB(240, 200, 80);
    dc.FillSolidRect(CRect(x + 1, y + 3, x + 7, y + 5), face);
    dc.FillSolidRect(CRect(x + 1, y + 5, x + 15, y + 14), face);
    const CPoint folder[] = {{x + 1, y + 3}, {x + 6, y + 3}, {x + 7, y + 5}, {x + 15, y + 5}, {x + 15, y + 14}, {x + 1, y + 14}, {x + 1, y + 3}};
    dc.Polyline(folder, 7);
    if (kind == CFileListCtrl::kParent) {
      CPen arrow(PS_SOLID, 1, RGB(0, 96, 0));
      dc.SelectObject(&arrow);
      dc.MoveTo(x + 8, y + 12);
      dc.LineTo(x + 8, y + 7);
      dc.MoveTo(x + 6, y + 9);
      dc.LineTo(x + 8, y + 7);
      dc.LineTo(x + 10, y + 9);
    }
  }
  dc.SelectObject(old);
}

}  // namespace

// ---------------------------------------------------------------- CFileListCtrl

BOOL CFileListCtrl::CreateInPlace(CDialog* dlg, UINT id) {
  if (!dlg || !dlg->Control(id)) return FALSE;
  return SubclassDlgItem(id, dlg);
}

// Changes only the entries and the selection kept here, not the control. m_selectedName keeps its
// old value unless the path names a file that is found in the listing.
void CFileListCtrl::Fill(const CString& path) {
  const std::string p = path.str();
  const bool namesFile = EndsWithTemplateExt(p);
  std::string fileName;
  if (namesFile) {
    const size_t slash = p.rfind('/');
    // The slash is kept until StripTrailingSlash has run, so "/a.zrt" gives the folder "/" and not
    // an empty one; "/t/a.zrt" gives "/t", and a plain "a.zrt" gives ".".
    m_folder = slash == std::string::npos ? std::string(".") : StripTrailingSlash(p.substr(0, slash + 1));
    fileName = slash == std::string::npos ? p : p.substr(slash + 1);
  } else {
    m_folder = StripTrailingSlash(p);
  }
  m_entries.clear();
  // A selection of the old entries means nothing in the new ones.
  m_nSelected = -1;

  std::vector<Entry> files, folders;
  std::error_code ec;
  const fs::path dir(m_folder.str());
  // The error-code forms do not throw. A folder that fails to open skips the whole block, and a
  // failure part way through keeps the entries read so far.
  fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  if (!ec) {
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      const std::string name = it->path().filename().string();
      // Kept apart from ec so that one entry whose type cannot be read is skipped without ending
      // the loop.
      std::error_code kindError;
      if (it->is_directory(kindError)) {
        folders.push_back({CString(name), kFolder});
      } else if (EndsWithTemplateExt(name) && it->is_regular_file(kindError)) {
        files.push_back({CString(name), kFile});
      }
    }
    auto byName = [](const Entry& a, const Entry& b) { return LessNoCase(a.name, b.name); };
    std::sort(files.begin(), files.end(), byName);
    std::sort(folders.begin(), folders.end(), byName);
    m_entries = std::move(files);
    const fs::path absolute = fs::absolute(dir, ec);
    // The root has no relative part, so it gets no ".." row; "/t" does.
    if (!ec && absolute.has_relative_path()) m_entries.push_back({CString(".."), kParent});
    m_entries.insert(m_entries.end(), folders.begin(), folders.end());
  }

  if (namesFile) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
      // The name must match exactly here, unlike the extension test: "A.zrt" is not selected for
      // "a.zrt".
      if (m_entries[i].kind == kFile && m_entries[i].name.str() == fileName) {
        m_nSelected = int(i);
        m_selectedName = m_entries[i].name;
        break;
      }
    }
  }
}

void CFileListCtrl::Refresh() {
  const std::string folder = m_folder.str();
  const size_t slash = folder.rfind('/');
  // "/t/a4" gives the header "a4"; the root and a folder without a slash give an empty one.
  m_header = (slash == std::string::npos || slash + 1 == folder.size()) ? CString() : CString(folder.substr(slash + 1));
  if (!GetParent()) return;
  ResetContent();
  for (const Entry& e : m_entries) AddString(e.name);
  SetCurSel(m_nSelected);
  Invalidate();
}

// Once attached, the control knows of single clicks that m_nSelected does not, so it is asked
// first. The range check lets callers index m_entries with any result but -1.
int CFileListCtrl::ListSelection() const {
  const int sel = GetParent() ? GetCurSel() : m_nSelected;
  return (sel >= 0 && sel < int(m_entries.size())) ? sel : -1;
}

int CFileListCtrl::OpenSelected(CString& name) {
  const int sel = ListSelection();
  if (sel < 0) return -1;
  // A copy, because Fill below clears the vector that holds the entry.
  const Entry entry = m_entries[size_t(sel)];
  name = entry.name;
  if (entry.kind == kFile) {
    m_selectedName = entry.name;
    m_nSelected = sel;
    return kFile;
  }
  std::error_code ec;
  // Made absolute first because a relative "t" has an empty parent path, while "/home/t" leads up
  // to "/home".
  fs::path folder = fs::absolute(fs::path(m_folder.str()), ec);
  if (ec) folder = fs::path(m_folder.str());
  folder = entry.kind == kParent ? folder.parent_path() : folder / entry.name.str();
  Fill(CString(folder.lexically_normal().string()));
  Refresh();
  return entry.kind;
}

// A single click on a file is enough here, since the control's current row is used.
CString CFileListCtrl::GetSelectedPath() const {
  const int sel = ListSelection();
  if (sel < 0 || m_entries[size_t(sel)].kind != kFile) return CString();
  return m_folder + "/" + m_entries[size_t(sel)].name;
}

void CFileListCtrl::DrawItem(CDC& dc, const CRect& rect, int item, UINT state) {
  // Painted before the index check, so a row without an entry still gets its background.
  const COLORREF color = FillItem(dc, rect, state);
  if (item < 0 || item >= int(m_entries.size())) return;
  DrawKindIcon(dc, CRect(rect.left + 2, rect.top, rect.left + 18, rect.bottom), m_entries[size_t(item)].kind);
  DrawItemText(dc, CRect(rect.left + 22, rect.top, rect.right, rect.bottom), m_entries[size_t(item)].name, color);
}

// ---------------------------------------------------------------- CLoadTemplateDlg

ZOREK5_REGISTER_DIALOG(CLoadTemplateDlg);

DialogTemplate CLoadTemplateDlg::Template() const {
  const CString ideographicSpace = "\xE3\x80\x80";
  DialogTemplate t("テンプレートの選択", 259, 380);
  t.Group("テンプレートの使用", 7, 7, 245, 49);
  t.Check(IDC_CHECK_SIZE, "用紙サイズ・図枠", 24, 24, 80, 10);
  t.Check(IDC_CHECK_LAYER, "レイヤ・線種", 24, 39, 80, 10);
  t.Edit(IDC_NAME_SIZE, 106, 22, 121, 12);
  t.Edit(IDC_NAME_LAYER, 106, 38, 121, 12);
  // Added with an id, unlike the group above, so that EnableGroups can reach the frame.
  t.Add(ControlKind::Group, IDC_GROUP_SIZE, "用紙サイズ・図枠" + ideographicSpace + "テンプレート一覧", 7, 62, 245, 140);
  t.List(IDC_LIST_SIZE, 12, 73, 235, 98);
  t.Label(IDC_LABEL_SIZE, "フォルダ", 14, 181, 33, 8);
  t.Edit(IDC_FOLDER_SIZE, 49, 179, 198, 12, CS_READONLY);
  t.Add(ControlKind::Group, IDC_GROUP_LAYER, "レイヤ・線種" + ideographicSpace + "テンプレート一覧", 7, 209, 245, 140);
  t.List(IDC_LIST_LAYER, 12, 221, 235, 98);
  t.Label(IDC_LABEL_LAYER, "フォルダ", 12, 329, 30, 8);
  t.Edit(IDC_FOLDER_LAYER, 43, 327, 204, 12, CS_READONLY);
  t.Check(IDC_CHECK_SHOW, "\"新規作成\"でこの画面を表示する", 7, 359, 130, 10);
  t.DefButton(IDOK, "OK", 145, 355, 50, 18);
  t.Button(IDCANCEL, "ｷｬﾝｾﾙ", 202, 355, 50, 18);
  return t;
}

void CLoadTemplateDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_FOLDER_SIZE, m_folderSize);
  DDX_Text(pDX, IDC_FOLDER_LAYER, m_folderLayer);
  DDX_Text(pDX, IDC_NAME_SIZE, m_nameSize);
  DDX_Text(pDX, IDC_NAME_LAYER, m_nameLayer);
  DDX_Check(pDX, IDC_CHECK_SIZE, m_bSize);
  DDX_Check(pDX, IDC_CHECK_LAYER, m_bLayer);
  DDX_Check(pDX, IDC_CHECK_SHOW, m_bShow);
}

void CLoadTemplateDlg::SetFlags(int size, int layer, int show) {
  m_bSize = size;
  m_bLayer = layer;
  m_bShow = show;
}

void CLoadTemplateDlg::GetFlags(int& size, int& layer, int& show) const {
  size = m_bSize;
  layer = m_bLayer;
  show = m_bShow;
}

// The tick boxes are left out, so a role that is switched off can be switched on again.
void CLoadTemplateDlg::EnableGroups(int size, int layer) {
  for (UINT id : {UINT(IDC_GROUP_SIZE), UINT(IDC_LABEL_SIZE), UINT(IDC_FOLDER_SIZE), UINT(IDC_LIST_SIZE), UINT(IDC_NAME_SIZE)})
    EnableControl(id, size != 0);
  for (UINT id : {UINT(IDC_GROUP_LAYER), UINT(IDC_LABEL_LAYER), UINT(IDC_FOLDER_LAYER), UINT(IDC_LIST_LAYER), UINT(IDC_NAME_LAYER)})
    EnableControl(id, layer != 0);
}

BOOL CLoadTemplateDlg::OnInitDialog() {
  // The references let one loop serve both roles and write straight into the dialog's members,
  // which have to be set before the base class shows them.
  struct Side {
    CFileListCtrl& list;
    UINT id;
    const CString& path;
    CString& folder;
    CString& name;
  } sides[] = {{m_listSize, IDC_LIST_SIZE, m_sizePath, m_folderSize, m_nameSize},
               {m_listLayer, IDC_LIST_LAYER, m_layerPath, m_folderLayer, m_nameLayer}};
  int* flags[] = {&m_bSize, &m_bLayer};
  for (size_t i = 0; i < std::size(sides); ++i) {
    Side& s = sides[i];
    // Must come before Refresh, which sets nothing but the header while the list has no parent.
    s.list.CreateInPlace(this, s.id);
    s.list.Fill(s.path);
    // Refers to the list's own vector, so it also shows the result of a second Fill. Files come
    // first, so a first entry of another kind means there are no files.
    const std::vector<CFileListCtrl::Entry>& entries = s.list.Entries();
    // A role in use without a template chosen is offered the folder's first.
    if (*flags[i] && s.list.GetSelectedIndex() < 0 && !entries.empty() && entries.front().kind == CFileListCtrl::kFile)
      s.list.Fill(s.list.GetFolder() + "/" + entries.front().name);
    // A role with nothing to choose from (no template, no folder below)
    // starts unticked: OK then takes the drawing as it is.
    const bool nothing = std::none_of(entries.begin(), entries.end(),
                                      [](const CFileListCtrl::Entry& e) { return e.kind != CFileListCtrl::kParent; });
    if (nothing) *flags[i] = 0;
    s.list.Refresh();
    s.folder = s.list.GetFolder();
    s.name = s.list.GetSelectedName();
  }
  // Runs after the loop because the loop may have cleared a flag.
  EnableGroups(m_bSize, m_bLayer);
  return CDialog::OnInitDialog();
}

bool CLoadTemplateDlg::OnCommand(UINT id, Notify code) {
  if ((id == IDC_CHECK_SIZE || id == IDC_CHECK_LAYER) && code == Notify::Clicked) {
    UpdateData(TRUE);
    EnableGroups(m_bSize, m_bLayer);
    return true;
  }
  if (id != IDC_LIST_SIZE && id != IDC_LIST_LAYER) return false;
  const bool size = id == IDC_LIST_SIZE;
  CFileListCtrl& list = size ? m_listSize : m_listLayer;
  if (code == Notify::SelChange) {
    // Fetches the ticks and typed text first; otherwise UpdateData(FALSE) below would overwrite
    // them with older values.
    UpdateData(TRUE);
    const int sel = GetCurSel(id);
    // Folder names go into the box too. With "A4" there and the role ticked, OK refuses and adds
    // the hint about double-clicking.
    if (sel >= 0 && sel < int(list.Entries().size())) (size ? m_nameSize : m_nameLayer) = list.Entries()[size_t(sel)].name;
    UpdateData(FALSE);
    return true;
  }
  if (code == Notify::DblClick) {
    UpdateData(TRUE);
    // Opening a file this way does not close the dialog; opening a folder relists it, and the
    // folder box follows.
    list.OpenSelected(size ? m_sizePath : m_layerPath);
    (size ? m_folderSize : m_folderLayer) = list.GetFolder();
    UpdateData(FALSE);
    return true;
  }
  return false;
}

// Unticked roles are not checked, so with both off OK needs no template. The first role that fails
// stops the check and leaves the dialog open with the stored paths untouched.
void CLoadTemplateDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  struct Role {
    int flag;
    const CString& name;
    const char* message;
    UINT field;
  } roles[] = {{m_bSize, m_nameSize, kNoSizeTemplate, IDC_NAME_SIZE},
               {m_bLayer, m_nameLayer, kNoLayerTemplate, IDC_NAME_LAYER}};
  for (const Role& r : roles) {
    if (!r.flag) continue;
    if (r.name.IsEmpty()) {
      Refuse(r.message, r.field);
      return;
    }
    // The extension as it is written: "a.ZRT" is listed but not taken.
    if (r.name.GetLength() < 3 || r.name.Right(3) != CString("zrt")) {
      Refuse(CString(r.message) + kOpenFolderHint, r.field);
      return;
    }
  }
  // Both paths are taken whether ticked or not; the caller needs GetFlags to know which apply.
  m_sizePath = m_listSize.GetSelectedPath();
  m_layerPath = m_listLayer.GetSelectedPath();
  EndDialog(IDOK);
}

void CLoadTemplateDlg::OnCancel() {
  // The ticks are fetched on cancel as well, so GetFlags reports the latest state of the
  // show-this-screen box.
  UpdateData(TRUE);
  EndDialog(IDCANCEL);
}

