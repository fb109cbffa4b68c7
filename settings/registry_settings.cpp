/*
 * Moves window placement, colours, grid modes and template choices between a settings store and a
 * CFrameSettings, and keeps the program-wide settings, pens and template base folder in
 * function-local statics. Loading rebuilds the pens from the colours just read, and its result
 * tells the caller whether LoadBarLayout may follow, as that function checks no title itself.
 * Template folders resolve late: an empty path is filled from the base folder on first request.
 */
#include "settings/registry_settings.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

constexpr const char* kMainWindow = "Main_Window";
constexpr const char* kSys = "Zorek5_Sys";
constexpr const char* kColors = "Color_Settings";
constexpr const char* kExt = "Ext_Status";
constexpr const char* kTemplate = "Template";
constexpr const char* kBarSection = "Tool";
constexpr const char* kBarSummary = "Tool-Summary";
constexpr const char* kRecent = "Recent File List";

constexpr const char* kTemplateRoot = "CAD製図基準テンプレート (H16年6月版)";

struct SharedPens {
  CPen temp;
  CPen snap[kSnapPenCount];
};

SharedPens& Pens() {
  static SharedPens p;
  return p;
}

// Only the low 24 bits count, both in the fallback and in the stored number, so a stored -1 reads
// as 0xFFFFFF.
COLORREF ReadColor(const CSettingsStore& store, const char* entry, COLORREF current) {
  return COLORREF(store.GetInt(kColors, entry, int(current & 0x00FFFFFF))) & 0x00FFFFFFu;
}

CString& TemplateBase() {
  static CString base;
  return base;
}

// Takes the path of the running executable up to and including its last slash: /opt/zk/bin/app
// gives /opt/zk/bin/. Empty when the link cannot be read or holds no slash.
CString ProgramFolder() {
  std::string buf(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return CString();
  buf.resize(size_t(n));
  size_t slash = buf.rfind('/');
  return CString(slash == std::string::npos ? std::string() : buf.substr(0, slash + 1));
}

}  // namespace

bool IsGridPassShown(int displayMode, int coordinateMode) {
  return displayMode == kGridAlways || (displayMode == kGridInGridMode && coordinateMode == kCoordinateModeGrid);
}

bool GridFollowsCoordinateMode(int mainGridMode, int subGridMode) {
  return mainGridMode == kGridInGridMode || subGridMode == kGridInGridMode;
}

CFrameSettings& AppFrameSettings() {
  static CFrameSettings s;
  return s;
}

bool LoadFrameSettings(const CSettingsStore& store, CFrameSettings& s, int screenWidth, int screenHeight) {
  s.sizeStatus = store.GetInt(kMainWindow, "Size_Status", 1);
  s.normalRect.left = store.GetInt(kMainWindow, "left", 0);
  s.normalRect.top = store.GetInt(kMainWindow, "top", 0);
  s.normalRect.right = store.GetInt(kMainWindow, "right", screenWidth);
  s.normalRect.bottom = store.GetInt(kMainWindow, "bottom", screenHeight);

  s.BackColor = ReadColor(store, "BackColor", s.BackColor);
  s.GridColor = ReadColor(store, "GridColor", s.GridColor);
  s.TempColor = ReadColor(store, "TempColor", s.TempColor);
  s.SnapColor = ReadColor(store, "SnapColor", s.SnapColor);
  s.BlackRev = store.GetInt(kColors, "BlackRev", s.BlackRev);
  s.strDisableCompos = store.GetInt(kColors, "strDisableCompos", s.strDisableCompos);
  s.ShowMemori = store.GetInt(kColors, "ShowMemori", s.ShowMemori);
  // Must follow the colour reads: the pens take BackColor, TempColor and SnapColor as they stand
  // at this call.
  RebuildSharedPens(s);

  s.viewMainGrid = store.GetInt(kExt, "View MainGrid", kGridAlways);
  s.viewSubGrid = store.GetInt(kExt, "View SubGrid", kGridAlways);
  s.enableSizeTemplate = store.GetInt(kTemplate, "Enable_SizeTemplate", 1);
  s.enableLayerTemplate = store.GetInt(kTemplate, "Enable_LayerTemplate", 1);
  s.enableShowDialog = store.GetInt(kTemplate, "Enable_ShowDialog", 1);
  s.templatePath1 = store.GetString(kTemplate, "path1", "");
  s.templatePath2 = store.GetString(kTemplate, "path2", "");

  s.profileVersion = store.GetString(kSys, "ProfileVersion", "");
  // Both conditions matter: SaveFrameSettings writes the title even when no bar layout was ever
  // saved, and the missing count then reads as 0.
  return store.GetInt(kBarSummary, "Bars", 0) > 0 && s.profileVersion == kProfileVersionTitle;
}

bool SaveFrameSettings(CSettingsStore& store, const CFrameSettings& s) {
  store.WriteInt(kMainWindow, "Size_Status", s.sizeStatus);
  store.WriteInt(kMainWindow, "left", s.normalRect.left);
  store.WriteInt(kMainWindow, "top", s.normalRect.top);
  store.WriteInt(kMainWindow, "right", s.normalRect.right);
  store.WriteInt(kMainWindow, "bottom", s.normalRect.bottom);
  // The constant is written, not s.profileVersion, so a differing title that was loaded is
  // replaced. The next load then accepts whatever bars are stored, so SaveBarLayout belongs in the
  // same save.
  store.WriteString(kSys, "ProfileVersion", kProfileVersionTitle);
  store.WriteInt(kColors, "BackColor", int(s.BackColor & 0x00FFFFFF));
  store.WriteInt(kColors, "GridColor", int(s.GridColor & 0x00FFFFFF));
  store.WriteInt(kColors, "TempColor", int(s.TempColor & 0x00FFFFFF));
  store.WriteInt(kColors, "SnapColor", int(s.SnapColor & 0x00FFFFFF));
  store.WriteInt(kColors, "BlackRev", s.BlackRev);
  store.WriteInt(kColors, "strDisableCompos", s.strDisableCompos);
  store.WriteInt(kColors, "ShowMemori", s.ShowMemori);
  store.WriteInt(kExt, "View MainGrid", s.viewMainGrid);
  store.WriteInt(kExt, "View SubGrid", s.viewSubGrid);
  store.WriteInt(kTemplate, "Enable_SizeTemplate", s.enableSizeTemplate);
  store.WriteInt(kTemplate, "Enable_LayerTemplate", s.enableLayerTemplate);
  store.WriteInt(kTemplate, "Enable_ShowDialog", s.enableShowDialog);
  store.WriteString(kTemplate, "path1", s.templatePath1);
  store.WriteString(kTemplate, "path2", s.templatePath2);
  return store.Flush();
}

// Call again after a change to BackColor, TempColor or SnapColor, as the pens do not follow the
// settings. The rubber-band colour is an XOR: BackColor 0xFFFFFF and TempColor 0xFFFF00 give a pen
// of 0x0000FF, which drawn in XOR over the background shows 0xFFFF00.
void RebuildSharedPens(const CFrameSettings& s) {
  SharedPens& p = Pens();
  p.temp.CreatePen(PS_SOLID, 1, TempDrawColor(s));
  for (int i = 0; i < kSnapPenCount; ++i) p.snap[i].CreatePen(PS_SOLID, i + 1, s.SnapColor & 0x00FFFFFFu);
}

const CPen& TempDrawPen() {
  SharedPens& p = Pens();
  // The temp pen stands for the whole set, as RebuildSharedPens creates them all together. This
  // covers drawing before any settings were loaded.
  if (!p.temp.IsCreated()) RebuildSharedPens(AppFrameSettings());
  return p.temp;
}

const CPen& SnapPen(int widthPixels) {
  SharedPens& p = Pens();
  if (!p.temp.IsCreated()) RebuildSharedPens(AppFrameSettings());
  // A width of 0 gives snap[0], the 1-pixel pen, and 9 gives snap[3], the 4-pixel pen.
  return p.snap[std::clamp(widthPixels, 1, kSnapPenCount) - 1];
}

void SaveBarLayout(CSettingsStore& store, const std::vector<BYTE>& state, int barCount) {
  store.WriteBinary(kBarSection, "State", state.data(), state.size());
  store.WriteInt(kBarSummary, "Bars", barCount);
}

bool LoadBarLayout(const CSettingsStore& store, std::vector<BYTE>& state) {
  return store.GetBinary(kBarSection, "State", state) && !state.empty();
}

std::vector<CString> LoadRecentFiles(const CSettingsStore& store) {
  std::vector<CString> files;
  for (int i = 1; i <= kRecentFileCount; ++i) {
    CString entry;
    entry.Format("File%d", i);
    CString f = store.GetString(kRecent, entry, "");
    // Gaps are closed up: File1 and File3 alone give a list of two.
    if (!f.IsEmpty()) files.push_back(f);
  }
  return files;
}

void SaveRecentFiles(CSettingsStore& store, const std::vector<CString>& files) {
  for (int i = 1; i <= kRecentFileCount; ++i) {
    CString entry;
    entry.Format("File%d", i);
    // Slots past the end of the list are removed; otherwise a shortened list would leave old names
    // behind for the next load.
    if (size_t(i) <= files.size() && !files[size_t(i - 1)].IsEmpty())
      store.WriteString(kRecent, entry, files[size_t(i - 1)]);
    else
      store.RemoveEntry(kRecent, entry);
  }
}

void SetTemplateBaseFolder(const CString& folder) {
  CString f = folder;
  // GetDefaultTemplateFolder appends the root folder's name directly, so a non-empty base must end
  // in a slash.
  if (!f.IsEmpty() && f[f.GetLength() - 1] != '/') f += '/';
  TemplateBase() = f;
}

CString GetDefaultTemplateFolder(int kind) {
  CString base = TemplateBase();
  if (base.IsEmpty()) base = ProgramFolder();
  return base + kTemplateRoot + (kind != 0 ? "/レイヤと線種定義" : "/用紙サイズ・図枠");
}

CString GetTemplateFolder(int kind) {
  if (kind != 0 && kind != 1) return CString();
  CFrameSettings& s = AppFrameSettings();
  CString& folder = kind == 0 ? s.templatePath1 : s.templatePath2;
  // The default is stored, not just returned: SaveFrameSettings will write it out, and a later
  // SetTemplateBaseFolder no longer affects this kind. Set the base folder first.
  if (folder.IsEmpty()) folder = GetDefaultTemplateFolder(kind);
  return folder;
}

// A null or empty folder clears the path, so the next GetTemplateFolder puts the default back.
void SetTemplateFolder(const char* folder, int kind) {
  if (kind != 0 && kind != 1) return;
  CFrameSettings& s = AppFrameSettings();
  (kind == 0 ? s.templatePath1 : s.templatePath2) = folder ? folder : "";
}
