#pragma once
// The paper dialog "用紙の設定" (CSetPaper): the sheet being edited (size,
// margin, position), the drawing's list of sheets (add, rename, delete
// through CPaperNameDlg), the print options and the defaults of new sheets.
// Adding, renaming and deleting change the sheet list at once; the edited
// values, the drawing names and the print options wait for OK and are
// applied by the paper command.
#include <memory>
#include <vector>

#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/win/dialog.h"

// "用紙名の変更": renames the active sheet of a list or deletes it.
class CPaperNameDlg : public CDialog {
 public:
  enum : UINT { IDD = 256, IDC_NAME = 213, IDC_DELETE = 1245 };
  CPaperNameDlg() : CDialog(IDD) {}
  void SetPaperList(CUserFieldArray* list) { m_pList = list; }

  CString m_strName;

  DialogTemplate Template() const override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void UpdateEnabling() override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;

 public:
  // The sheets deleted, taken out of the list but not freed yet.
  std::vector<std::unique_ptr<CPaperSpec>> TakeRemoved() { return std::move(m_removed); }

 private:
  CUserFieldArray* m_pList = nullptr;
  std::vector<std::unique_ptr<CPaperSpec>> m_removed;
};

class CSetPaper : public CDialog {
 public:
  enum : UINT {
    IDD = 132,
    IDC_PRINTER = 1001,
    IDC_WIDTH = 1003,
    IDC_MARGIN = 1004,
    IDC_POS_X = 1005,
    IDC_MAKE_DEFAULT = 1015,
    IDC_SIZE = 1099,
    IDC_PRINT_SCALE = 1100,
    IDC_HEIGHT = 1101,
    IDC_TITLES = 1102,
    IDC_POS_Y = 1103,
    IDC_SHEET = 1105,
    IDC_MONOCHROME = 1161,
    IDC_BOLD = 1188,
    IDC_CLICK_PLACE = 1238,
    IDC_ADD = 1239,
    IDC_RENAME = 1240,
  };

  CSetPaper() : CDialog(IDD) {}

  void SetPaperList(CUserFieldArray* list) { m_pList = list; }
  // Loads the sheet's values and selects it in the list.
  void SetPaperSpec(const CPaperSpec& sheet);
  // Copies the dialog's width, height, margin, size index and position into a sheet.
  void GetPaperSpec(CPaperSpec& sheet) const;
  void SetTitleStrings(const CString titles[5]);
  void GetTitleStrings(CString titles[5]) const;
  void SetPrintScaleIndex(int index) { m_nPrintScale = index; }
  int GetPrintScaleIndex() const { return m_nPrintScale; }
  void SetMonochrome(int mono) { m_bMonochrome = mono; }
  int GetMonochrome() const { return m_bMonochrome; }
  void SetBoldLevel(int level) { m_nBold = level; }
  int GetBoldLevel() const { return m_nBold; }
  // The page set-up that "ﾌﾟﾘﾝﾀの設定" edits (not owned; null: a page of its own).
  struct PrinterPage {
    bool landscape = true;
    double widthMm = 0, heightMm = 0;
  };
  void SetPrinterPage(PrinterPage* page) { m_pPrinter = page; }

  // Whether the user chose "クリックして設定" (read after IDOK).
  int m_bClickPlace = 0;

  // Program-wide, kept for the run (the settings profile holds them between runs).
  static int s_bMonochrome;    // "モノクロ印刷"
  static int s_nBold;          // "太線強調"
  static int s_nPrintScale;    // last print magnification
  static int s_nDefSize;       // defaults of a new sheet
  static double s_dDefWidth;
  static double s_dDefHeight;
  static double s_dDefMargin;

  // The dialog's values.
  int m_nSizeIndex = -1;
  double m_dWidth = 0, m_dHeight = 0, m_dMargin = 0, m_dX = 0, m_dY = 0;
  int m_bMakeDefault = 0;
  CString m_strTitles[5];

  DialogTemplate Template() const override;

  // The name of a new sheet: "用紙-%d" with the first number no sheet of the list uses.
  static CString NewSheetName(const CUserFieldArray& list);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  void FillSheetCombo();
  // Width and height above 0 and 0 ≤ margin < half the smaller side; refuses otherwise.
  bool CheckSheetValues();
  // Reads and checks the fields; false (the dialog said why) when they cannot be used.
  bool ReadValues();

  CUserFieldArray* m_pList = nullptr;
  int m_nSheet = 0;      // the sheet being edited (index into the list)
  int m_nPrintScale = -1;
  int m_bMonochrome = 1;
  int m_nBold = 1;
  PrinterPage m_ownPage;
  PrinterPage* m_pPrinter = nullptr;
  // Sheets deleted while the dialog is open: the drawing is pointed at
  // another sheet when the dialog has ended, and they go with the dialog.
  std::vector<std::unique_ptr<CPaperSpec>> m_removed;
};
