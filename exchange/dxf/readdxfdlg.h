#pragma once
// The options of the DXF import (dialog 208): the unit of the file's
// coordinates (metres or millimetres), the sheet (through the paper dialog),
// the drawing scale or its automatic choice from the file's extents, the
// texts' font and whether the drawing is centred on the sheet.
#include "dialogs/setpaper.h"
#include "interfaces/vuxsub2/widgets/fontlist.h"
#include "interfaces/win/dialog.h"

class CVuxWinDoc;

class CReadDxfDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 208,
    IDC_FONT = 1115,
    IDC_SCALE = 1142,
    IDC_PAPER_NAME = 1162,
    IDC_PAPER = 1163,
    IDC_CENTRE = 1164,
    IDC_AUTO_SCALE = 1202,
    IDC_METRES = 1203,
    IDC_MILLIMETRES = 1204,
  };

  // `doc` (the new drawing) presets the paper dialog and the scale.
  explicit CReadDxfDlg(CVuxWinDoc* doc = nullptr);

  int m_nUnit = 1;  // 0 metres, 1 millimetres
  CString m_strPaperName;
  CString m_strScale;
  int m_bAutoScale = 1;
  int m_bCentre = 1;
  // Set by OK.
  double m_dScale = 0.0;
  CString m_strFontFace;
  int m_nCharset = -1;

  // The sheet, titles and print magnification chosen in the paper dialog
  // and the unit become the drawing's own.
  void ApplyTo(CVuxWinDoc& doc);

  DialogTemplate Template() const override;
  static CString BadScaleMessage(const CString& text);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void UpdateEnabling() override;
  void OnKillFocus(UINT id) override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  // The scale text checked: normalised, or the message shown and the
  // current scale back in the field; the denominator or 0.
  double CheckScale();
  CVuxWinDoc* m_pDoc = nullptr;
  CSetPaper m_paper;
  bool m_paperChosen = false;
  CFontList m_fonts;
};
