/*
 * Edits colours, grid settings and profile numbers on copies held in the dialog's members.
 * OnInitDialog hands the colours to the buttons and fills the grid lists, DoDataExchange moves the
 * other edited values between members and controls, and OnOK collects the colours. The exchange
 * writes straight into the members, so the Get methods give a fully accepted set only after IDOK.
 * ShowMemori is one field shared by the colour record and the grid settings.
 */
#include "dialogs/optionsdlg.h"

namespace {
constexpr const char* kGridModes[] = {"常に表示", "グリッド指定の時だけ表示", "表示しない"};
// The order back, grid, temporary, snap is repeated in the colors array of OnInitDialog and in the
// m_colors indexes of OnOK; change all three together or colours land on the wrong buttons.
constexpr UINT kColorIds[4] = {CMyPropertySheet::IDC_BACKCOLOR, CMyPropertySheet::IDC_GRIDCOLOR,
                               CMyPropertySheet::IDC_TEMPCOLOR, CMyPropertySheet::IDC_SNAPCOLOR};
}  // namespace

CMyPropertySheet::CMyPropertySheet() : CDialog(IDD) {}

DialogTemplate CMyPropertySheet::Template() const {
  return DialogTemplate("環境の設定", 286, 222)
      .Group("画面の色", 7, 5, 134, 112)
      .Static("背景", 15, 20, 60, 8)
      .Button(IDC_BACKCOLOR, "", 95, 17, 36, 13)
      .Static("グリッド", 15, 38, 60, 8)
      .Button(IDC_GRIDCOLOR, "", 95, 35, 36, 13)
      .Static("仮線", 15, 56, 60, 8)
      .Button(IDC_TEMPCOLOR, "", 95, 53, 36, 13)
      .Static("スナップ表示", 15, 74, 60, 8)
      .Button(IDC_SNAPCOLOR, "", 95, 71, 36, 13)
      .Check(IDC_BLACKREV, "反転色で表示する", 15, 90, 120, 10)
      .Check(IDC_DISABLECOMPOS, "デスクトップの効果を使わない", 15, 103, 124, 10)
      .Group("グリッド", 148, 5, 131, 112)
      .Static("主グリッド間隔(mm)", 155, 20, 70, 8)
      .Edit(IDC_MAINPITCH, 230, 17, 42, 13)
      .Static("副グリッド間隔(mm)", 155, 37, 70, 8)
      .Edit(IDC_SUBPITCH, 230, 34, 42, 13)
      .Static("主グリッド", 155, 54, 38, 8)
      .ComboList(IDC_MAINGRID, 195, 51, 77, 60)
      .Static("副グリッド", 155, 71, 38, 8)
      .ComboList(IDC_SUBGRID, 195, 68, 77, 60)
      .Check(IDC_SHOWMEMORI, "目盛りを表示する", 155, 90, 110, 10)
      .Group("その他", 7, 121, 272, 74)
      .Static("アンドゥの回数", 15, 136, 80, 8)
      .Edit(IDC_UNDODEPTH, 100, 133, 36, 13)
      .Static("表示領域の数", 15, 153, 80, 8)
      .Edit(IDC_VIEWRECTS, 100, 150, 36, 13)
      .Static("曲線の分割数", 15, 170, 80, 8)
      .Edit(IDC_LOCUSPOINTS, 100, 167, 36, 13)
      .Check(IDC_AUTOSAVE, "自動保存する", 155, 136, 100, 10)
      .Static("間隔(分)", 165, 153, 50, 8)
      .Edit(IDC_AUTOSAVEMIN, 220, 150, 36, 13)
      .DefButton(IDOK, "OK", 172, 201, 50, 14)
      .Button(IDCANCEL, "キャンセル", 229, 201, 50, 14);
}

void CMyPropertySheet::SetConfig(const CONFIGPARAMS& config) { m_config = config; }
void CMyPropertySheet::GetConfig(CONFIGPARAMS& config) const { config = m_config; }

void CMyPropertySheet::SetGridSettings(double mainPitch, double subPitch, int mainGrid, int subGrid, int showMemori) {
  m_dMainPitch = mainPitch;
  m_dSubPitch = subPitch;
  m_nMainGrid = mainGrid;
  m_nSubGrid = subGrid;
  // This flag lives in m_config, so a SetConfig made after this call replaces it with the record's
  // own ShowMemori.
  m_config.ShowMemori = showMemori;
}

void CMyPropertySheet::GetGridSettings(double& mainPitch, double& subPitch, int& mainGrid, int& subGrid,
                                       int& showMemori) const {
  mainPitch = m_dMainPitch;
  subPitch = m_dSubPitch;
  mainGrid = m_nMainGrid;
  subGrid = m_nSubGrid;
  showMemori = m_config.ShowMemori;
}

void CMyPropertySheet::SetPage3Settings(int undoDepth, int viewRects, int locusPoints, int autoSave,
                                        int autoSaveMinutes, int value6) {
  m_nUndoDepth = undoDepth;
  m_nViewRects = viewRects;
  m_nLocusPoints = locusPoints;
  // Any nonzero value is stored as 1, so a profile value of 5 comes back from GetPage3Settings as
  // 1.
  m_bAutoSave = autoSave ? 1 : 0;
  m_nAutoSaveMinutes = autoSaveMinutes;
  // No control shows this value; it passes through the dialog unchanged.
  m_nValue6 = value6;
}

void CMyPropertySheet::GetPage3Settings(int& undoDepth, int& viewRects, int& locusPoints, int& autoSave,
                                        int& autoSaveMinutes, int& value6) const {
  undoDepth = m_nUndoDepth;
  viewRects = m_nViewRects;
  locusPoints = m_nLocusPoints;
  autoSave = m_bAutoSave;
  autoSaveMinutes = m_nAutoSaveMinutes;
  value6 = m_nValue6;
}

BOOL CMyPropertySheet::OnInitDialog() {
  const COLORREF colors[4] = {m_config.BackColor, m_config.GridColor, m_config.TempColor, m_config.SnapColor};
  for (int i = 0; i < 4; ++i) {
    m_colors[i].SubclassDlgItem(kColorIds[i], this);
    m_colors[i].currentcolor = colors[i];
  }
  // Both lists are filled in kGridModes order, because DDX_CBIndex exchanges the position in the
  // list as the mode itself: 0 always, 1 with the grid, 2 never. The base call stays last, since
  // as in MFC it loads the controls from the members, and a position can be selected only once its
  // entry exists.
  for (UINT id : {UINT(IDC_MAINGRID), UINT(IDC_SUBGRID)}) {
    ResetContent(id);
    for (const char* mode : kGridModes) AddString(id, mode);
  }
  // A display mode outside the list shows as "never".
  if (m_nMainGrid < 0 || m_nMainGrid > 2) m_nMainGrid = 2;
  if (m_nSubGrid < 0 || m_nSubGrid > 2) m_nSubGrid = 2;
  return CDialog::OnInitDialog();
}

// Runs in both directions: members to controls when the dialog opens, controls to members on OK.
// Each range check directly follows the exchange of its own field, as MFC expects, so that a
// refusal points at the right control.
void CMyPropertySheet::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_BLACKREV, m_config.BlackRev);
  DDX_Check(pDX, IDC_DISABLECOMPOS, m_config.strDisableCompos);
  DDX_Check(pDX, IDC_SHOWMEMORI, m_config.ShowMemori);
  DDX_Text(pDX, IDC_MAINPITCH, m_dMainPitch);
  DDV_MinMaxDouble(pDX, m_dMainPitch, kMinPitch, kMaxPitch);
  DDX_Text(pDX, IDC_SUBPITCH, m_dSubPitch);
  DDV_MinMaxDouble(pDX, m_dSubPitch, kMinPitch, kMaxPitch);
  DDX_CBIndex(pDX, IDC_MAINGRID, m_nMainGrid);
  DDX_CBIndex(pDX, IDC_SUBGRID, m_nSubGrid);
  DDX_Text(pDX, IDC_UNDODEPTH, m_nUndoDepth);
  // Zero is accepted here, unlike the other counts, which start at 1.
  DDV_MinMaxInt(pDX, m_nUndoDepth, 0, kMaxUndoDepth);
  DDX_Text(pDX, IDC_VIEWRECTS, m_nViewRects);
  DDV_MinMaxInt(pDX, m_nViewRects, 1, kMaxViewRects);
  DDX_Text(pDX, IDC_LOCUSPOINTS, m_nLocusPoints);
  DDV_MinMaxInt(pDX, m_nLocusPoints, 1, kMaxLocusPoints);
  DDX_Check(pDX, IDC_AUTOSAVE, m_bAutoSave);
  DDX_Text(pDX, IDC_AUTOSAVEMIN, m_nAutoSaveMinutes);
  // The range matters only while the field is enabled. With autosave off, a stored interval of 0
  // does not keep the user from pressing OK, but with autosave on it is refused.
  if (IsControlEnabled(IDC_AUTOSAVEMIN)) DDV_MinMaxInt(pDX, m_nAutoSaveMinutes, 1, kMaxAutoSaveMinutes);
}

// The interval follows the check box as it stands on screen, not m_bAutoSave, which is updated
// only by an exchange.
void CMyPropertySheet::UpdateEnabling() { EnableControl(IDC_AUTOSAVEMIN, IsDlgButtonChecked(IDC_AUTOSAVE) != 0); }

// The colours are not part of DoDataExchange, so they are copied from the buttons here, and only
// after the fields were accepted. A refused field leaves the dialog open with m_config's colours
// untouched.
void CMyPropertySheet::OnOK() {
  if (!UpdateData(TRUE)) return;
  m_config.BackColor = m_colors[0].currentcolor;
  m_config.GridColor = m_colors[1].currentcolor;
  m_config.TempColor = m_colors[2].currentcolor;
  m_config.SnapColor = m_colors[3].currentcolor;
  EndDialog(IDOK);
}

ZOREK5_REGISTER_DIALOG(CMyPropertySheet);
