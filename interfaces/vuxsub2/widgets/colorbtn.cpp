/*
 * Lets the user pick a colour through a button that shows its current colour and opens a dialog
 * when clicked. The dialog offers fixed basic colours, a table of custom colours and three number
 * fields, all of which feed one working colour that the button takes over on OK. The custom
 * colours are static, so all buttons and dialogs share them; Load and Store carry them from and to
 * the settings. Swatches in the dialog point at the colours they show, so a change needs only a
 * new value and a redraw.
 */
#include "interfaces/vuxsub2/widgets/colorbtn.h"

#include "interfaces/win/dc.h"
#include "interfaces/win/settings_store.h"

COLORREF CColorBtn::s_customColors[kCustomCount] = {
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};

namespace {
constexpr const char* kSection = "ColorBtn";

// Load and Store both build their keys here; another format would no longer find the colours
// already stored.
CString Entry(int i) { return CString::Formatted("Custom%d", i); }

// A colour swatch in a frame; greyed when disabled.
void DrawSwatch(CDC& dc, const CRect& rect, COLORREF color, UINT state) {
  // The frame is inset by one pixel on each side, so anything under 3 pixels leaves no room for
  // it.
  if (rect.right - rect.left < 3 || rect.bottom - rect.top < 3) return;
  CPen frame(PS_SOLID, 1, (state & ODS_DISABLED) ? RGB(128, 128, 128) : RGB(0, 0, 0));
  CBrush fill((state & ODS_DISABLED) ? RGB(192, 192, 192) : color);
  CPen* oldPen = dc.SelectObject(&frame);
  CBrush* oldBrush = dc.SelectObject(&fill);
  dc.Rectangle(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
  if (state & ODS_FOCUS) {
    CPen focus(PS_DOT, 1, RGB(0, 0, 0));
    // Rectangle also fills its inside, so the focus frame needs a null brush to leave the colour
    // below it visible.
    CBrush hollow;
    hollow.CreateNullBrush();
    oldPen = dc.SelectObject(&focus);
    oldBrush = dc.SelectObject(&hollow);
    dc.Rectangle(rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
  }
}
}  // namespace

void CColorBtn::Load(const CSettingsStore& store) {
  for (int i = 0; i < kCustomCount; ++i) {
    // A missing entry reads as -1 and fails the range test like any damaged value, so that slot
    // keeps the colour it has.
    const int v = store.GetInt(kSection, Entry(i).c_str(), -1);
    if (v >= 0 && v <= 0xFFFFFF) s_customColors[i] = COLORREF(v);
  }
}

void CColorBtn::Store(CSettingsStore& store) {
  // The mask keeps each value within the range that Load accepts.
  for (int i = 0; i < kCustomCount; ++i) store.WriteInt(kSection, Entry(i).c_str(), int(s_customColors[i] & 0xFFFFFF));
}

void CColorBtn::Load() { Load(CSettingsStore::App()); }
void CColorBtn::Store() { Store(CSettingsStore::App()); }

void CColorBtn::DrawItem(CDC& dc, const CRect& rect, int, UINT state) { DrawSwatch(dc, rect, currentcolor, state); }

// Cancel leaves currentcolor alone, but custom colours added in the dialog stay, since they go
// straight into the shared table. The result is false even after a colour was taken.
bool CColorBtn::OnReflect(Notify code) {
  if (code != Notify::Clicked) return false;
  CColorBtnDlg dlg(currentcolor);
  if (dlg.DoModal() == IDOK) {
    currentcolor = dlg.GetColor();
    Invalidate();
  }
  return false;
}

// ---------------------------------------------------------------- the dialog

class CColorBtnDlg::Swatch : public CSubclassedControl {
 public:
  // Keeps the address, not a copy: the colour must outlive the swatch.
  explicit Swatch(const COLORREF* color) : m_color(color) {}
  void DrawItem(CDC& dc, const CRect& rect, int, UINT state) override { DrawSwatch(dc, rect, *m_color, state); }

 private:
  const COLORREF* m_color;
};

const COLORREF CColorBtnDlg::kBasicColors[16] = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0), RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

CColorBtnDlg::CColorBtnDlg(COLORREF color) : CDialog(IDD), m_color(color & 0xFFFFFF) {
  // A COLORREF holds red in its lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
  m_red = GetRValue(m_color);
  m_green = GetGValue(m_color);
  m_blue = GetBValue(m_color);
}

// Stands below Swatch, so that the class is complete where the swatches are destroyed.
CColorBtnDlg::~CColorBtnDlg() = default;

DialogTemplate CColorBtnDlg::Template() const {
  DialogTemplate t("色の設定", 200, 166);
  t.Static("基本色", 7, 5, 80, 8);
  // Two rows of eight: button 10 lands at x = 7 + 2 * 18 = 43, y = 15 + 14 = 29. The ids run on
  // without gaps because OnCommand turns an id back into a table index by subtraction.
  for (int i = 0; i < 16; ++i) t.Button(IDC_BASIC0 + UINT(i), "", 7 + (i % 8) * 18, 15 + (i / 8) * 14, 16, 12);
  t.Static("作成した色", 7, 47, 80, 8);
  for (int i = 0; i < 16; ++i) t.Button(IDC_CUSTOM0 + UINT(i), "", 7 + (i % 8) * 18, 57 + (i / 8) * 14, 16, 12);
  t.Static("赤", 7, 94, 20, 8).Edit(IDC_RED, 30, 92, 30, 12, CS_NUMBER);
  t.Static("緑", 7, 110, 20, 8).Edit(IDC_GREEN, 30, 108, 30, 12, CS_NUMBER);
  t.Static("青", 7, 126, 20, 8).Edit(IDC_BLUE, 30, 124, 30, 12, CS_NUMBER);
  t.Custom(IDC_SAMPLE, 70, 92, 50, 44);
  t.Button(IDC_ADDCUSTOM, "作成した色に追加", 7, 145, 80, 14);
  t.DefButton(IDOK, "OK", 143, 128, 50, 14).Button(IDCANCEL, "ｷｬﾝｾﾙ", 143, 145, 50, 14);
  return t;
}

void CColorBtnDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_RED, m_red);
  // The limits matter beyond the message to the user: RGB keeps only the low byte of each part, so
  // 256 would turn into 0.
  DDV_MinMaxInt(pDX, m_red, 0, 255);
  DDX_Text(pDX, IDC_GREEN, m_green);
  DDV_MinMaxInt(pDX, m_green, 0, 255);
  DDX_Text(pDX, IDC_BLUE, m_blue);
  DDV_MinMaxInt(pDX, m_blue, 0, 255);
}

BOOL CColorBtnDlg::OnInitDialog() {
  m_swatches.clear();
  auto attach = [this](UINT id, const COLORREF* color) {
    m_swatches.push_back(std::make_unique<Swatch>(color));
    m_swatches.back()->SubclassDlgItem(id, this);
  };
  for (int i = 0; i < 16; ++i) attach(IDC_BASIC0 + UINT(i), &kBasicColors[i]);
  for (int i = 0; i < CColorBtn::kCustomCount; ++i) attach(IDC_CUSTOM0 + UINT(i), &CColorBtn::s_customColors[i]);
  attach(IDC_SAMPLE, &m_color);
  return CDialog::OnInitDialog();
}

// Sets the working colour and the three fields together, so that a later UpdateData(TRUE) reads
// back the same colour.
void CColorBtnDlg::Take(COLORREF color) {
  m_color = color & 0xFFFFFF;
  m_red = GetRValue(m_color);
  m_green = GetGValue(m_color);
  m_blue = GetBValue(m_color);
  UpdateData(FALSE);
  if (CSubclassedControl* sample = GetSubclassed(IDC_SAMPLE)) sample->Invalidate();
}

bool CColorBtnDlg::OnCommand(UINT id, Notify code) {
  if (code == Notify::Clicked && id >= IDC_BASIC0 && id < IDC_BASIC0 + 16) {
    Take(kBasicColors[id - IDC_BASIC0]);
    return true;
  }
  if (code == Notify::Clicked && id >= IDC_CUSTOM0 && id < IDC_CUSTOM0 + UINT(CColorBtn::kCustomCount)) {
    Take(CColorBtn::s_customColors[id - IDC_CUSTOM0]);
    return true;
  }
  if (code == Notify::Changed && (id == IDC_RED || id == IDC_GREEN || id == IDC_BLUE)) {
    // The sample follows the three fields while they hold numbers in range.
    double r = 0, g = 0, b = 0;
    // Parsed by hand rather than through UpdateData, so a half-typed or empty field is passed over
    // without a validation message. Typing 300 for red moves the sample to 3, then 30, and leaves
    // it there.
    if (ParseDialogNumber(GetDlgItemText(IDC_RED), r) && ParseDialogNumber(GetDlgItemText(IDC_GREEN), g) &&
        ParseDialogNumber(GetDlgItemText(IDC_BLUE), b) && r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 &&
        b <= 255) {
      m_color = RGB(int(r), int(g), int(b));
      if (CSubclassedControl* sample = GetSubclassed(IDC_SAMPLE)) sample->Invalidate();
    }
    return true;
  }
  if (code == Notify::Clicked && id == IDC_ADDCUSTOM) {
    // Fields out of range end the command here, before the table is touched.
    if (!UpdateData(TRUE)) return true;
    m_color = RGB(m_red, m_green, m_blue);
    CColorBtn::s_customColors[m_nextCustom] = m_color;
    if (CSubclassedControl* slot = GetSubclassed(IDC_CUSTOM0 + UINT(m_nextCustom))) slot->Invalidate();
    // Slots are filled in turn and start over after the last, (15 + 1) % 16 = 0, replacing what
    // was there.
    m_nextCustom = (m_nextCustom + 1) % CColorBtn::kCustomCount;
    return true;
  }
  return false;
}

void CColorBtnDlg::OnOK() {
  // The fields are read again because the working colour may lag behind them: with 300 typed it
  // still holds 30. A failed check keeps the dialog open.
  if (!UpdateData(TRUE)) return;
  m_color = RGB(m_red, m_green, m_blue);
  EndDialog(IDOK);
}

ZOREK5_REGISTER_DIALOG(CColorBtnDlg);
