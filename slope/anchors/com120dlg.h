#pragma once
// CCom120_Dlg, "アンカー管理図" (dialog 171): the anchor grid, the anchor
// types and the anchor settings of the run, edited on four pages on tabs
// ("共通設定", "配置設定", "規格一覧表", "タイプ別集計表"), with the anchor
// file's Save, Open and New and the range of tiers to output.
//
// The dialog works on copies of its own (the working grid and type list) and
// writes them back over the caller's when it is closed (OK, "閉じる", Esc).
// Whenever the data in memory become unsaved (a write-back that changed
// them) or saved (Save, Open, New) it tells the main frame
// (IMainFrame::SetAnchorDirty).  The settings are edited in place.
//
// Without a window the same object writes and reads anchor files:
// SetAncData, then WriteAnc or ReadAnc (the main frame's save on closing).
//
// The pages keep no data of their own: each takes the working data
// (SetAncData) and shows them or reads them back (UpdateAncData).  The
// dialog holds each page as a CCom120PageSlot: the page's dialog and those
// two operations, so that a page of any class can stand on a tab: the
// common settings CCom120_Dlg_5 (tab 0), the layout CCom120_Dlg_4 (tab 1),
// the standards list CCom120_Dlg_2 (tab 2) and the types CCom120_Dlg_3 (tab 3).
// "出力項目の設定" opens the output items of the page's table (com120settei.h);
// "アンカーチェックシート出力" opens the check sheet (checksheet.h) on the
// working grid and the settings; "TALVENにデータを転送し数量計算書を作成"
// hands the working data to the anchor-design program (slope/anchors/talven.h).
//
// "図面に追加" (IDOK) on the standards list: OnOK checks the data (CheckAnchor)
// and the tier range, writes the working data back and ends with IDOK; the
// caller draws the tables from the written-back data.
#include <array>
#include <functional>
#include <memory>

#include "interfaces/win/dialog.h"
#include "slope/anchors/ancfile.h"
#include "slope/anchors/ancsettei.h"
#include "slope/anchors/anchor.h"
#include "slope/anchors/anctype.h"
#include "slope/widgets/qedit.h"

struct CalcProgressShared;
class CCom120_Dlg;

// A page as the dialog holds it.
struct CCom120PageSlot {
  std::unique_ptr<CDialog> page;
  // Hands the page the dialog's working grid, working type list and settings.
  std::function<void(CAncArray*, CAncTypeArray*, CAncSettei*)> setAncData;
  // 1: the page's controls into the working data; 0: the data into the controls.
  std::function<void(int)> updateAncData;
};

// A page of the anchor dialog built for it: a child dialog on one tab.
// Enter and Esc never close a page.
class CCom120Page : public CDialog {
 public:
  explicit CCom120Page(UINT idd) : CDialog(idd) {}
  // The dialog's working grid, working type list and settings; each page
  // keeps what it needs.
  virtual void SetAncData(CAncArray* grid, CAncTypeArray* types, CAncSettei* settei) = 0;
  // 1: the page's controls into the working data; 0: the working data into
  // the controls.
  virtual void UpdateAncData(int toData) = 0;
  // The dialog that holds the page.
  void SetOwner(CCom120_Dlg* owner) { m_pOwner = owner; }
  CCom120_Dlg* GetOwner() const { return m_pOwner; }

 protected:
  void OnOK() override {}
  void OnCancel() override {}

 private:
  CCom120_Dlg* m_pOwner = nullptr;
};

class CCom120_Dlg : public CDialog, public CTabPages {
 public:
  enum : UINT {
    IDD = 171,
    IDC_SAVE = 1221,
    IDC_OPEN = 1222,
    IDC_NEW = 1223,
    IDC_TAB = 1209,
    IDC_PAGEAREA = 1210,
    IDC_TALVEN = 1226,
    IDC_CHECKSHEET = 1224,
    IDC_ALLDAN = 1289,
    IDC_STDAN = 1286,
    IDC_EDDAN = 1232,
    IDC_OUTITEMS = 1297,
    IDC_CADGROUP = 1334,
    IDC_STDAN_LABEL = 1335,  // "段目 ～"
    IDC_EDDAN_LABEL = 1336,  // "段目出力"
  };
  enum { kPageCount = 4 };

  CCom120_Dlg();
  ~CCom120_Dlg() override;

  // Keeps the caller's grid, type list and settings, copies the grid and the
  // type list into the working data and opens on `page`.  No window needed.
  void SetAncData(CAncArray* grid, CAncTypeArray* types, CAncSettei* settei, int page);
  // The anchor file of the working data.  No window needed; ReadAnc shows
  // its messages (a foreign or damaged file changes nothing).
  CAncFileResult WriteAnc(const CString& path);
  int ReadAnc(const CString& path);

  // Shows `page` (0 to 3, else nothing): the page shows the working data;
  // the old page is not read first.
  void ChangeTab(int page);
  void SetPage();
  void UpdateAncData(int toData);
  void SetShowBotton();
  void SetEnableDan();
  void SetFileName();
  // 1 when the working data may be output; otherwise says why and moves to
  // the page to mend it.
  int CheckAnchor();

  int GetPage() const { return m_nPage; }
  CAncArray* GetWorkAnc() const { return m_pAnc.get(); }
  CAncTypeArray* GetWorkType() const { return m_pType.get(); }
  CDialog* GetPageObject(int index) const;
  // The progress window's shared state (clock, pump, place); the program's
  // unless set.
  void SetProgressShared(CalcProgressShared* shared) { m_pProgress = shared; }

  // CTabPages
  int GetPageCount() const override { return kPageCount; }
  CDialog* GetPageDialog(int index) const override { return GetPageObject(index); }
  CString GetTabText(int index) const override;
  int GetActiveIndex() const override { return m_nPage; }
  bool UserShowPage(int index) override;
  UINT GetTabControlId() const override { return IDC_TAB; }

  CDialog& ControlOwner(UINT id) override;

  // The file filter of the anchor files.
  static const char* const kFilter;

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  // The slot of a page built for this dialog.
  CCom120PageSlot Slot(std::unique_ptr<CCom120Page> page);
  void SetData();
  void WriteBack();
  void CopyToCaller();
  void ShowTierRange();
  void RebuildTypes();
  void OnSave();
  void OnOpen();
  void OnNew();
  void OnAllDan();
  void OnCheckSheet();
  void OnOutItems();
  void OnBnClickedButtonTalven();
  int Tiers() const { return m_pAnc->m_nTiers; }

  int m_nPage = 0;
  std::unique_ptr<CAncArray> m_pAnc;
  CAncArray* m_pAncOrg = nullptr;
  std::unique_ptr<CAncTypeArray> m_pType;
  CAncTypeArray* m_pTypeOrg = nullptr;
  CAncSettei* m_pSettei = nullptr;
  CAncSettei m_ownSettei;  // when the caller gave none
  int m_bAllDanCheck = 1;
  CQ_Edit m_edStDan, m_edEdDan;
  std::array<CCom120PageSlot, kPageCount> m_pages;
  CalcProgressShared* m_pProgress = nullptr;
};

// Tells the main frame whether the anchor data in memory are unsaved (1) or
// saved (0); without a frame the run state keeps it.
void SendAnchorDirty(int dirty);

// Why the grid cannot be interpolated or output for want of the common
// settings: the anchor material (extra tension length, anchor body length)
// or the free-length limits (step, upper, lower); empty when all are set.
CString AnchorMaterialFault(const CAncArray& grid);
