#pragma once
// The template chooser "テンプレートの選択" (CLoadTemplateDlg) and its two
// folder lists (CFileListCtrl: template files, sub-folders and "..").
#include <vector>

#include "interfaces/vuxsub2/widgets/ownerdraw.h"
#include "interfaces/win/cstring.h"
#include "interfaces/win/dialog.h"

// Extension of template files (matched in any letter case when listing).
inline constexpr const char* kTemplateExt = ".zrt";

// One list of templates in a folder.  Works on the dialog's list control of
// its id: the entries' names are the list's items, each drawn with the icon
// of its kind.  Nothing here changes the process's current folder.
class CFileListCtrl : public COwnerDrawItems {
 public:
  enum Kind { kFile = 0, kFolder = 1, kParent = 2 };
  struct Entry {
    CString name;
    int kind = kFile;
  };

  // Takes over the dialog's list control `id`; FALSE when there is none.
  BOOL CreateInPlace(CDialog* dlg, UINT id);
  // Rebuilds the entries from a folder: the folder itself, or the folder of
  // a path ending in ".zrt" (whose file then becomes the selection when it
  // is listed).  Template files first, then the folders ("..", then the
  // sub-folders), each sorted without regard to letter case.  A folder that
  // cannot be read gives an empty list.
  void Fill(const CString& path);
  // Shows the entries in the list control; the column header takes the last
  // component of the folder.
  void Refresh();
  // The double-click action on the list's selection: -1 when nothing is
  // selected; a template file becomes the selected name (0); a folder or
  // ".." is entered and listed (its kind).  `name` receives the entry's name.
  int OpenSelected(CString& name);
  // Folder + "/" + name of the selected item when it is a template file;
  // empty otherwise.
  CString GetSelectedPath() const;
  const CString& GetFolder() const { return m_folder; }
  const CString& GetSelectedName() const { return m_selectedName; }
  const std::vector<Entry>& Entries() const { return m_entries; }
  int GetSelectedIndex() const { return m_nSelected; }
  const CString& GetHeaderText() const { return m_header; }

  void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;

 private:
  int ListSelection() const;  // the list control's selection, else m_nSelected

  CString m_folder;
  CString m_selectedName;
  CString m_header;
  std::vector<Entry> m_entries;
  int m_nSelected = -1;
};

// "テンプレートの選択" (dialog 243).
class CLoadTemplateDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 243,
    IDC_GROUP_SIZE = 1079,
    IDC_LIST_SIZE = 1206,
    IDC_LIST_LAYER = 1208,
    IDC_FOLDER_SIZE = 1209,
    IDC_CHECK_SIZE = 1210,
    IDC_FOLDER_LAYER = 1211,
    IDC_CHECK_LAYER = 1212,
    IDC_CHECK_SHOW = 1213,
    IDC_GROUP_LAYER = 1214,
    IDC_LABEL_SIZE = 1215,
    IDC_LABEL_LAYER = 1216,
    IDC_NAME_SIZE = 1217,
    IDC_NAME_LAYER = 1218,
  };
  static constexpr const char* kNoSizeTemplate = "用紙サイズ・図枠 テンプレートを選択してください";
  static constexpr const char* kNoLayerTemplate = "レイヤ・線種 テンプレートを選択してください";
  static constexpr const char* kOpenFolderHint = "\nフォルダを開くにはアイコンをダブルクリックします";

  CLoadTemplateDlg() : CDialog(IDD) {}

  void SetSizeTemplatePath(const CString& path) { m_sizePath = path; }
  void SetLayerTemplatePath(const CString& path) { m_layerPath = path; }
  const CString& GetSizeTemplatePath() const { return m_sizePath; }
  const CString& GetLayerTemplatePath() const { return m_layerPath; }
  void SetFlags(int size, int layer, int show);
  void GetFlags(int& size, int& layer, int& show) const;
  void EnableGroups(int size, int layer);

  CFileListCtrl& SizeList() { return m_listSize; }
  CFileListCtrl& LayerList() { return m_listLayer; }

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  CFileListCtrl m_listSize;
  CFileListCtrl m_listLayer;
  CString m_folderSize, m_folderLayer;
  CString m_nameSize, m_nameLayer;
  int m_bSize = 0, m_bLayer = 0, m_bShow = 0;
  CString m_sizePath, m_layerPath;
};
