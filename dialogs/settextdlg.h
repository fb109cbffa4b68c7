#pragma once
// The text dialog "文字入力" (CSettextDlg) and its position picker
// (CTextPosWnd, attached to control 1111): the text to add, its size, spacing, angle, font and where it
// lies around its origin point.  Command 40 fills it from its TEXTPARAMS
// (LoadParams), runs it and takes the values back (StoreParams).
#include <vector>

#include "interfaces/vuxsub2/strokes/textparams.h"
#include "interfaces/vuxsub2/widgets/fontlist.h"
#include "interfaces/vuxsub2/widgets/spinbutton.h"
#include "interfaces/vuxsub2/widgets/textposwnd.h"
#include "interfaces/win/dialog.h"

class CSettextDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 244,
    IDC_TEXT = 1009,
    IDC_SPIN_HEIGHT = 1011,
    IDC_SPIN_WIDTH = 1012,
    IDC_SPIN_SPACING = 1013,
    IDC_SPIN_ANGLE = 1014,
    IDC_MOUSE_ANGLE = 1015,
    IDC_CLEAR = 1016,
    IDC_HEIGHT = 1017,
    IDC_WIDTH = 1018,
    IDC_SPACING = 1019,
    IDC_ANGLE = 1020,
    IDC_REGISTER = 1021,
    IDC_ANGLE_LABEL = 1022,
    IDC_FONT = 1077,
    IDC_POSITION = 1111,
    IDC_STANDARD = 1221,
    IDC_LINK = 1222,
  };
  static constexpr int kStandardCount = 7;
  static constexpr double kStandardSizes[kStandardCount] = {2.5, 3.5, 5, 7, 10, 14, 20};
  static constexpr int kMaxFonts = CFontList::kMaxEntries;

  CSettextDlg();

  // The word list offered in the text combo (not owned; null: an empty list
  // that nothing keeps).  OK writes the combo's words back into it.
  void SetStringList(std::vector<CString>* list) { m_pStrList = list; }

  void LoadParams(const TEXTPARAMS& params);
  void StoreParams(TEXTPARAMS& params) const;
  int GetMouseAngle() const { return m_bMouse; }

  // The step of a spin control (1011 to 1014) by `delta` (≤ 0 down, > 0 up);
  // the spins report their presses here.
  void OnSpinDelta(UINT spinId, int delta);

  CTextPosWnd m_wndPos;

  int m_bMouse = 0;  // check 1015
  CString m_strText;
  double m_dAngle = 0;
  double m_dSpacing = 0;
  double m_dHeight = 5.0;
  double m_dWidth = 5.0;
  int m_bLink = 0;       // check 1222
  int m_nStdIndex = -1;  // combo 1221
  CString m_strTyped;
  CString m_strFontName;
  int m_nCharSet = -1;

  // Kept for the run.
  static int m_bLinkSizes;
  static int m_bMouseAngle;
  static int m_nStandardSize;

  // The font list of the dialog (entry 0 is the default face).
  const std::vector<CFontList::Entry>& Fonts() const { return m_fonts.Entries(); }

  DialogTemplate Template() const override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void UpdateEnabling() override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  void ApplyMouseAngle();
  void CopyLinkedSize(UINT fromId);
  // CB_SELECTSTRING from item 1 on, wrapping: the first item that begins with `text`.
  int SelectString(UINT id, const CString& text) const;

  std::vector<CString>* m_pStrList = nullptr;
  CFontList m_fonts;
  CSpinButtonCtrl m_spins[4];  // height, width, spacing, angle
  int m_nAngleSpinPos = 0;
};
