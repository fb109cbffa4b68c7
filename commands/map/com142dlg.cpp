/*
 * Collects the files, zone and scale for an import and keeps the last choices in static members.
 * OnInitDialog fills the lists and selects the remembered entries, the two file buttons replace
 * m_files, and ShowFiles refreshes the list and status line after them. OnOK validates the input
 * and copies it into the members the caller reads after IDOK.
 */
#include "commands/map/com142dlg.h"

#include "commands/map/gmlfolder.h"
#include "interfaces/win/prompter.h"

ZOREK5_REGISTER_DIALOG(CCom142Dlg);

// Zone and scale are written only by a successful OnOK, so a cancelled dialog leaves them alone;
// the folder is remembered as soon as it is chosen.
int CCom142Dlg::s_nZone = -1;
int CCom142Dlg::s_nScale = -1;
CString CCom142Dlg::s_strFolder;

namespace {

// The zones and their areas as the public zone table lists them.
const char* const kZones[CCom142Dlg::ZONE_COUNT] = {
    " 1 (I)   長崎県　鹿児島県のうち北方北緯32度南方北緯27度西方東経128度18分東方東経130度を境界線とする区域内"
    "（奄美群島は東経130度13分までを含む。）にあるすべての島、小島、環礁及び岩礁",
    " 2 (II)  福岡県　佐賀県　熊本県　大分県　宮崎県　鹿児島県（I系に規定する区域を除く。）",
    " 3 (III) 山口県　島根県　広島県",
    " 4 (IV)  香川県　愛媛県　徳島県　高知県",
    " 5 (V)   兵庫県　鳥取県　岡山県",
    " 6 (VI)  京都府　大阪府　福井県　滋賀県　三重県　奈良県　和歌山県",
    " 7 (VII) 石川県　富山県　岐阜県　愛知県",
    " 8 (VIII) 新潟県　長野県　山梨県　静岡県",
    " 9 (IX)  東京都（XIV系、XVIII系及びXIX系に規定する区域を除く。）　福島県　栃木県　茨城県　埼玉県　千葉県　"
    "群馬県　神奈川県",
    "10 (X)   青森県　秋田県　山形県　岩手県　宮城県",
    "11 (XI)  小樽市　函館市　伊達市　北斗市　北海道後志総合振興局の所管区域　北海道胆振総合振興局の所管区域のうち"
    "豊浦町、壮瞥町及び洞爺湖町　北海道渡島総合振興局の所管区域　北海道檜山振興局の所管区域",
    "12 (XII) 北海道（XI系及びXIII系に規定する区域を除く。）",
    "13 (XIII) 北見市　帯広市　釧路市　網走市　根室市　北海道オホーツク総合振興局の所管区域のうち美幌町、津別町、"
    "斜里町、清里町、小清水町、訓子府町、置戸町、佐呂間町及び大空町　北海道十勝総合振興局の所管区域　"
    "北海道釧路総合振興局の所管区域　北海道根室振興局の所管区域",
    "14 (XIV) 東京都のうち北緯28度から南であり、かつ東経140度30分から東であり東経143度から西である区域",
    "15 (XV)  沖縄県のうち東経126度から東であり、かつ東経130度から西である区域",
    "16 (XVI) 沖縄県のうち東経126度から西である区域",
    "17 (XVII) 沖縄県のうち東経130度から東である区域",
    "18 (XVIII) 東京都のうち北緯28度から南であり、かつ東経140度30分から西である区域",
    "19 (XIX) 東京都のうち北緯28度から南であり、かつ東経143度から東である区域",
};

// These texts are both the list entries and the input of ScaleFromText, so editing one changes the
// resulting scale. Their order matters too, because s_nScale remembers a position.
const char* const kScales[CCom142Dlg::SCALE_COUNT] = {"500",    "1,000",  "2,500",   "5,000",   "10,000",
                                                      "25,000", "50,000", "100,000", "250,000", "500,000"};

const char* const kNoZone = "平面直角座標系を選択してください...";

}  // namespace

const char* CCom142Dlg::ZoneText(int i) { return (i >= 0 && i < ZONE_COUNT) ? kZones[i] : nullptr; }
const char* CCom142Dlg::ScaleText(int i) { return (i >= 0 && i < SCALE_COUNT) ? kScales[i] : nullptr; }

DialogTemplate CCom142Dlg::Template() const {
  return DialogTemplate("GML 読み込み", 320, 214)
      .Group("変換するファイル", 7, 4, 306, 104)
      .List(IDC_FILES, 14, 16, 292, 68)
      .Button(IDC_SELFILES, "ファイルを選択", 14, 88, 70, 14)
      .Button(IDC_SELFOLDER, "フォルダを選択", 90, 88, 70, 14)
      .Static("平面直角座標系", 7, 116, 60, 8)
      .ComboList(IDC_ZONE, 70, 114, 236, 200)
      .Label(IDC_ZONETEXT, kNoZone, 14, 132, 299, 24)
      .Static("縮尺  1 /", 7, 162, 40, 8)
      .ComboList(IDC_SCALE, 50, 160, 70, 150)
      .Label(IDC_STATUS, "", 7, 180, 306, 8)
      .DefButton(IDOK, "OK", 209, 194, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 263, 194, 50, 14);
}

BOOL CCom142Dlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ResetContent(IDC_ZONE);
  for (int i = 0; i < ZONE_COUNT; ++i) AddString(IDC_ZONE, kZones[i]);
  // On the first run the remembered index is -1, which selects nothing, so ShowZoneText shows the
  // request to choose a zone.
  SetCurSel(IDC_ZONE, s_nZone);
  ShowZoneText();
  ResetContent(IDC_SCALE);
  for (int i = 0; i < SCALE_COUNT; ++i) AddString(IDC_SCALE, kScales[i]);
  SetCurSel(IDC_SCALE, s_nScale);
  ShowFiles();
  return TRUE;
}

void CCom142Dlg::ShowZoneText() {
  // The combo is filled from kZones in order, so its selection can index the table directly.
  const int zone = GetCurSel(IDC_ZONE);
  SetDlgItemText(IDC_ZONETEXT, zone >= 0 ? CString(kZones[zone]) : CString(kNoZone));
}

void CCom142Dlg::ShowFiles() {
  ResetContent(IDC_FILES);
  for (const CString& f : m_files) AddString(IDC_FILES, f);
  CString status;
  if (m_files.empty()) status = "xmlファイルまたはフォルダを選択してください。";
  else status.Format(" %d個のxmlファイルを変換予約しました...", int(m_files.size()));
  SetDlgItemText(IDC_STATUS, status);
}

bool CCom142Dlg::OnCommand(UINT id, Notify code) {
  if (id == IDC_ZONE && code == Notify::SelChange) {
    ShowZoneText();
    return true;
  }
  if (id == IDC_SELFILES && code == Notify::Clicked) {
    // The list is emptied before the prompt, so cancelling it leaves no files chosen; cancelling
    // the folder prompt below keeps the current ones.
    m_files.clear();
    FileDialogRequest request;
    request.open = true;
    request.defaultExt = "xml";
    request.filter = "GMLﾌｧｲﾙ (*.xml)|*.xml|全てのﾌｧｲﾙ (*.*)|*.*||";
    std::vector<CString> chosen;
    if (PromptFileNames(request, chosen)) m_files = chosen;
    ShowFiles();
    return true;
  }
  if (id == IDC_SELFOLDER && code == Notify::Clicked) {
    CString folder;
    if (PromptFolder("GXML(xml)データが入ったフォルダを選択してください", s_strFolder, folder)) {
      s_strFolder = folder;
      // The scan result replaces the earlier files instead of adding to them.
      m_files = ScanGmlFolder(folder);
      ShowFiles();
    }
    return true;
  }
  return false;
}

void CCom142Dlg::OnOK() {
  // The checks run in the order scale, zone, files, and the first failure returns with the dialog
  // still open. Nothing is stored until all three have passed.
  const int scale = GetCurSel(IDC_SCALE);
  const int zone = GetCurSel(IDC_ZONE);
  if (scale < 0) {
    Refuse("縮尺を選択してください", IDC_SCALE);
    return;
  }
  if (zone < 0) {
    Refuse("平面直角座標系を選択してください", IDC_ZONE);
    return;
  }
  if (m_files.empty()) {
    Refuse("xmlファイルまたはフォルダを選択してください。", IDC_SELFILES);
    return;
  }
  s_nScale = scale;
  s_nZone = zone;
  // The zone is passed on as a zero-based index, so zone IX arrives as 8.
  m_nZone = zone;
  m_dScale = ScaleFromText(kScales[scale]);
  EndDialog(IDOK);
}
