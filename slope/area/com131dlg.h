#pragma once
// Dialog 197 "防護網付属品を追加": the modeless part dialog of command 131
// (slope/area/com131.h).  It stays open beside the drawing and holds the
// current part the command copies at every click: a rope from the rope page
// (CCom131PageDlg1, dialog 240) or an accessory from the accessory page
// (CCom131PageDlg2, dialog 239, in add mode), chosen on two tabs.  It also
// gives the placement mode (single part or a row), the row's spacing in
// metres and whether a row is centred.
//
// The part is made again at the start, on a tab change, when the mouse
// leaves the dialog after having been over it, when a length is left and
// when a list changes; the mouse over the dialog takes the command's preview
// off the view.
//
// The command owns the dialog.  OK and the close box save both pages, hide
// the window and post the command's OnEntryStroke, so the command ends (and
// deletes the dialog) only after the dialog's handler has returned.
#include <memory>

#include "interfaces/win/dialog.h"

class CCom131;
class CCom131PageDlg1;
class CCom131PageDlg2;
class CStroke;
class CWnd;

class CCom131Dlg1 : public CDialog, public CTabPages {
 public:
  enum : UINT {
    IDD = 197,
    IDC_TAB = 1253,
    IDC_PAGEFRAME = 1254,
    IDC_SINGLE = 1046,
    IDC_MULTI = 1047,
    IDC_INTERVAL = 1295,
    IDC_CENTERING = 1002,
    IDC_HINT = 1296,
  };
  static constexpr const char* kHint = "この画面を表示させたまま図上をクリックします";
  static constexpr COLORREF kHintColor = 0x0000FF;  // red

  explicit CCom131Dlg1(CWnd* parent = nullptr);
  ~CCom131Dlg1() override;

  // The command that owns the dialog (null: a dialog on its own, as in the
  // gallery); set before the window is made.
  void SetCommand(CCom131* com) { m_pCommand = com; }
  CCom131* GetCommand() const { return m_pCommand; }
  // Makes the modeless window 197 (once) and shows it; the parent is not
  // used (the window belongs to the main window).
  BOOL Create(CWnd* parent);

  // The current part (owned by the dialog; the caller copies it), or null
  // when the chosen entry makes none.
  CStroke* GetPart() { return m_pPart.get(); }
  // Each takes the controls' values first: 1 for a row, the spacing in
  // metres, 1 when a row is centred.
  int IsMultiAdd();
  double GetInterval();
  int IsCentering();
  // Makes the current part again from the page the tab shows.
  CStroke* MakePart();
  // Shows page `index` (0 ropes, 1 accessories), remembered for the run.
  void SelectPage(int index);

  CCom131PageDlg1& RopePage() { return *m_page1; }
  CCom131PageDlg2& PartPage() { return *m_page2; }

  // CTabPages
  int GetPageCount() const override { return 2; }
  CDialog* GetPageDialog(int index) const override;
  CString GetTabText(int index) const override;
  int GetActiveIndex() const override;
  bool UserShowPage(int index) override;
  UINT GetTabControlId() const override { return IDC_TAB; }
  CDialog& ControlOwner(UINT id) override;

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateEnabling() override;
  void OnKillFocus(UINT id) override;
  void OnMouseOver() override;
  void OnMouseLeave() override;
  bool OnCommand(UINT id, Notify code) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  // The red hint under the controls.
  class Hint : public CSubclassedControl {
   public:
    void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;
  };
  // The controls into the members without a word (a spacing that is no
  // number keeps the one before).
  void TakeValues();
  CStroke* MakeRopePart();
  CStroke* MakeBuhinPart();
  // Both pages save, the window hides, the command's end is posted.
  void Close(int result);

  std::unique_ptr<CStroke> m_pPart;
  CCom131* m_pCommand = nullptr;
  int m_bMouseInside = 0;
  std::unique_ptr<CCom131PageDlg1> m_page1;
  std::unique_ptr<CCom131PageDlg2> m_page2;
  int m_nMode = 1;            // 0 single, 1 row
  double m_dInterval = 4.0;   // metres
  int m_bCentering = 0;
  bool m_bEndPosted = false;
  Hint m_hint;
  // Cleared when the dialog goes: a posted end finds no dialog then.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
