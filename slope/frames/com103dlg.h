#pragma once
// The dialogs of the frame-length balloons (command 103):
//   CCom103_Dlg   dialog 223 "枠長の表示": how the balloons look and are
//                 labelled (the label sequence in its editing grid);
//   CCom103_Dlg2  dialog 157 "丸めの設定": decimals, rounding and text line
//                 type of the length line and of the bracketed line, on two
//                 tabs.  The frame-quantity dialog opens it too.
#include <optional>
#include <vector>

#include "interfaces/vuxsub2/widgets/fontlist.h"
#include "interfaces/vuxsub2/widgets/ltypecombo.h"
#include "interfaces/win/dialog.h"
#include "slope/frames/com103.h"
#include "slope/frames/labelgrid.h"
#include "slope/frames/labelsequence.h"
#include "slope/widgets/spreadsheet.h"

class CLTypeArray;

// The seven values of the rounding dialog: index 0 the length line, 1 the
// bracketed line.
struct CBalloonRounding {
  int nKETA[2] = {2, 2};    // decimal places
  int nMARUME[2] = {1, 1};  // 0 round up, 1 half up, 2 down
  int txtLT[2] = {0, 0};    // text line type (-1: the layer's)
  int bSHOWKAKKO = 1;       // brackets round the second value

  static CBalloonRounding From(const CCom103Settings& s);
  void To(CCom103Settings& s) const;
};

class CCom103_Dlg2 : public CDialog {
 public:
  enum : UINT {
    IDD = 157,
    IDC_TABS = 1116,
    IDC_KETA = 1026,
    IDC_ROUNDUP = 1028,
    IDC_ROUNDHALF = 1029,
    IDC_ROUNDDOWN = 1030,
    IDC_LTYPE = 1044,
    IDC_SHOWKAKKO = 1360,
  };
  CCom103_Dlg2() : CDialog(IDD) {}

  // The values shown at the start and, after OK, those chosen.
  CBalloonRounding m_values;
  // The document's line types (not owned; null: only the layer's entry).
  const CLTypeArray* m_pLTypeArray = nullptr;
  int GetCurTab() const { return m_nTab; }

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  // Shows the values of tab t.
  void ShowTab(int t);
  // Takes what is shown into tab m_nTab's values; false (with the message,
  // the focus on the field) when the decimals are out of range.
  bool TakeTab();
  CBalloonRounding m_work;
  int m_nTab = 0;
  CLTypeCombo m_ltype;
};

class CCom103_Dlg : public CDialog {
 public:
  enum : UINT {
    IDD = 223,
    IDC_TEXTH = 1001,
    IDC_ONEPOINT = 1002,
    IDC_FONT = 1057,
    IDC_WIDTH = 1095,
    IDC_HANARE = 1097,
    IDC_REVERSE = 1110,
    IDC_LABELS = 1131,
    IDC_RESET = 1132,
    IDC_SHAPE = 1140,
    IDC_ROUNDING = 1142,
    IDC_KAKKO = 1143,
  };
  CCom103_Dlg();

  // The dialog's copies of the settings and of the label sequence; after
  // OK the chosen values (the font name and character set only when a font
  // is chosen in the list).
  CCom103Settings m_set;
  CLabelSequence m_seq;
  // The document's line types for the rounding dialog (not owned).
  const CLTypeArray* m_pLTypeArray = nullptr;

  // The families offered after "ＭＳ ゴシック" (tests); by default the
  // system's scalable families.
  void SetFontFamilies(std::vector<FontFamilyInfo> families) { m_families = std::move(families); }
  const CFontList& Fonts() const { return m_fonts; }
  int GetFontSel() const { return m_nFontSel; }
  CSpreadSheet6& LabelGrid() { return m_grid; }
  CGridCtrl* GridControl(UINT id) override { return id == IDC_LABELS ? &m_grid : nullptr; }

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  CSpreadSheet6 m_grid;
  CLabelSequenceGrid m_labels{m_grid, &m_seq};
  CFontList m_fonts;
  std::optional<std::vector<FontFamilyInfo>> m_families;
  int m_nFontSel = -1;
};
