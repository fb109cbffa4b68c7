#pragma once
// The colour button: a push button whose face shows a colour; a click opens
// the colour dialog (CColorBtnDlg) and takes the colour chosen there.  The
// sixteen custom colours of that dialog are one program-wide table, kept in
// the settings store (Load reads it, Store writes it back).
#include <memory>
#include <vector>

#include "interfaces/win/dialog.h"

class CSettingsStore;

class CColorBtn : public CSubclassedControl {
 public:
  static constexpr int kCustomCount = 16;
  // The custom colours (white until loaded or set).
  static COLORREF s_customColors[kCustomCount];
  // Reads / writes the custom colours: section "ColorBtn", entries
  // "Custom0" … "Custom15" (0x00BBGGRR numbers).  A missing or unreadable
  // entry leaves its colour as it is.
  static void Load(const CSettingsStore& store);
  static void Store(CSettingsStore& store);
  // The program-wide settings store.
  static void Load();
  static void Store();

  COLORREF currentcolor = RGB(0, 0, 0);

  // The face: the colour in a black frame (greyed when disabled).
  void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;
  // A click opens the colour dialog on the current colour; OK takes its
  // colour.  The click then goes on to the dialog's own OnCommand.
  bool OnReflect(Notify code) override;
};

// The colour dialog: 16 basic colours, the 16 custom colours, the colour's
// red, green and blue (0 to 255) and a sample.  A swatch click takes its
// colour; "作成した色に追加" puts the colour into the next custom slot.
class CColorBtnDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 30181,  // the core library's own resource
    IDC_BASIC0 = 1300,   // 1300 … 1315
    IDC_CUSTOM0 = 1320,  // 1320 … 1335
    IDC_RED = 1340,
    IDC_GREEN = 1341,
    IDC_BLUE = 1342,
    IDC_SAMPLE = 1343,
    IDC_ADDCUSTOM = 1344,
  };
  static const COLORREF kBasicColors[16];

  explicit CColorBtnDlg(COLORREF color = RGB(0, 0, 0));
  ~CColorBtnDlg() override;
  COLORREF GetColor() const { return m_color; }

  int m_red = 0, m_green = 0, m_blue = 0;

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  class Swatch;
  void Take(COLORREF color);
  COLORREF m_color;
  int m_nextCustom = 0;
  std::vector<std::unique_ptr<Swatch>> m_swatches;
};
