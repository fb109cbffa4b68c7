#pragma once
// CLoadPart (dialog 166): the part browser.  The user picks a part file
// (".zrp") or hatch-pattern file (".hat") of a folder by its thumbnail,
// chooses a size, may delete a file or browse to another folder.  After OK
// the caller reads the chosen file with CreateParts.
//
// The folder's files are listed sorted without regard to letter case (equal
// names keep their order); four thumbnails in two rows show entries
// 2 x top row to 2 x top row + 3, and the scroll bar moves by rows.  A file
// whose picture cannot be read shows as an "unreadable" slot; the browser
// goes on working.  Part paths may be written with "\" (as kept in the
// settings profile) or "/".
#include <array>
#include <vector>

#include "interfaces/vuxsub2/strokes/dib.h"
#include "interfaces/win/dialog.h"

class IVuxView;
class CMyObList;
class CLoadPart;

// One picture control of the browser: draws its slot's thumbnail; a click
// selects the slot's entry.
class CPartThumbnail : public CSubclassedControl {
 public:
  CPartThumbnail(CLoadPart& owner, int slot) : m_owner(owner), m_slot(slot) {}
  void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;
  bool OnLButtonDown(CPoint point, CSize client) override;

 private:
  CLoadPart& m_owner;
  int m_slot;
};

class CLoadPart : public CDialog {
 public:
  enum : UINT {
    IDD = 166,
    IDC_PREVIEW1 = 1067,  // top left
    IDC_PREVIEW2 = 1057,  // top right
    IDC_PREVIEW3 = 1058,  // bottom left
    IDC_PREVIEW4 = 1059,  // bottom right
    IDC_SCROLL = 1062,
    IDC_NAME1 = 1063,
    IDC_NAME2 = 1064,
    IDC_NAME3 = 1065,
    IDC_NAME4 = 1066,
    IDC_DELETE = 1072,
    IDC_BROWSE = 1078,
    IDC_FOLDER = 1079,
    IDC_SCALE = 1087,
  };
  static constexpr UINT kPreviewIds[4] = {IDC_PREVIEW1, IDC_PREVIEW2, IDC_PREVIEW3, IDC_PREVIEW4};
  static constexpr UINT kNameIds[4] = {IDC_NAME1, IDC_NAME2, IDC_NAME3, IDC_NAME4};
  static const char* const kScaleItems[12];

  // parent: the view that answers the drawing's queries (may be null);
  // extension without dot ("zrp" or "hat"); path: the last file used (a
  // relative folder such as "部品\" is allowed).
  CLoadPart(IVuxView* parent, const CString& title, const CString& extension, const CString& path);
  ~CLoadPart() override;

  DialogTemplate Template() const override;

  // Folder + "/" + name of entry n; outside the list the selected entry;
  // without one the empty text.
  CString GetSelectFilePath(int n) const;
  // The size text's leading digits / 100 ("125%" gives 1.25).
  double GetScale() const;
  // Size text f x 100 truncated, "%d%%".  Before DoModal.
  void SetScale(double f);
  // Reads the chosen file into a new stroke list owned by the caller: a
  // single block is unwrapped (its line types and layers merged into the
  // drawing through `wnd`), every stroke goes to the active layer and the
  // list is scaled (text sizes too).  Null, after telling the user, when
  // the file cannot be read.
  CMyObList* CreateParts(IVuxView* wnd);

  // ---- what the user does in the picture controls and the scroll bar
  void OnClickSlot(int slot);
  void OnDblClickSlot(int slot);
  // code: SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_THUMBPOSITION
  // or SB_THUMBTRACK (pos: the thumb's row).
  void OnVScroll(UINT code, int pos);

  // ---- state
  const std::vector<CString>& GetFileList() const { return m_fileList; }
  const CString& GetFolder() const { return m_strFolder; }
  const CString& GetPath() const { return m_strPath; }
  int GetSelect() const { return m_nSelect; }
  int GetTopRow() const { return m_nTopRow; }
  int GetScrollMax() const { return ScrollMax(int(m_fileList.size())); }
  const CString& GetScaleText() const { return m_strScale; }
  // Entry shown in a slot (-1: none) and whether its picture was unreadable.
  int SlotEntry(int slot) const;
  bool IsSlotUnreadable(int slot) const { return slot >= 0 && slot < 4 && m_slots[size_t(slot)].unreadable; }
  // How many pictures were read from files so far (scrolling by one row
  // reads only the two new ones).
  int PicturesRead() const { return m_nPicturesRead; }
  // Draws slot `slot` into `rect`: black, the picture stretched into it,
  // inverted when its entry is selected.
  void DrawThumbnail(CDC& dc, const CRect& rect, int slot) const;

  // ---- the rules, for the tests
  // The folder's files with the extension, sorted without regard to case.
  static std::vector<CString> ListFolder(const CString& folder, const CString& extension);
  // Largest top row for `count` entries.
  static int ScrollMax(int count);
  // Top row that shows entry `index` (-1: row 0), never beyond ScrollMax.
  static int StartRow(int count, int index);
  // Folder that a relative path is looked up in when the current folder
  // does not have it (the program's folder).
  static void SetProgramFolder(const CString& folder);

 protected:
  BOOL OnInitDialog() override;
  void UpdateEnabling() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  struct Slot {
    CString name;
    CDib picture;
    bool unreadable = false;
  };
  void ListFolder();
  void ResetScrollPos(const CString& path);
  void Redraw(int newTop, bool force);
  void LoadSlot(int slot, int entry);
  void ShowNames();
  void OnBrowse();
  void OnDelete();
  bool ValidSelection() const { return m_nSelect >= 0 && m_nSelect < int(m_fileList.size()); }
  void ReadScale();

  IVuxView* m_pParent;
  std::array<CString, 4> m_strName;
  CString m_strScale = "100%";
  CString m_strPath;
  CString m_strFolder;
  std::vector<CString> m_fileList;
  int m_nSelect = -1;
  CString m_strTitle;
  CString m_strExt;
  int m_nTopRow = 0;
  bool m_bOkByPath = false;  // "ﾌｧｲﾙの参照" returned a file
  std::array<Slot, 4> m_slots;
  std::vector<std::unique_ptr<CPartThumbnail>> m_thumbs;
  int m_nPicturesRead = 0;
};
