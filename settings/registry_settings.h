#pragma once
// Settings kept in the program's settings store (the registry key
// "VOSK"/"ZOREK5 Ver7.0"): window placement, screen colours, grid display,
// template choices, the recent-file list and the tool-bar layout; the shared
// pens made from the colours; the template folders.
#include <vector>

#include "interfaces/win/cstring.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/settings_store.h"
#include "interfaces/win/wintypes.h"

// Product title written with the bar layout; a layout saved under any other
// title is not loaded.
constexpr const char* kProfileVersionTitle = "ZOREK5 のり面機能拡張版";

// Display mode of a grid ("View MainGrid", "View SubGrid" of "Ext_Status").
// The view draws a grid pass when its mode is kGridAlways, or kGridInGridMode
// while the coordinate mode is the grid mode; any other value hides it.
enum GridDisplayMode : int {
  kGridAlways = 0,
  kGridInGridMode = 1,
  kGridHidden = 2,
};
constexpr int kCoordinateModeGrid = 1;
bool IsGridPassShown(int displayMode, int coordinateMode);
// True when switching into or out of the grid mode changes what is shown
// (one of the two grids is shown in grid mode only).
bool GridFollowsCoordinateMode(int mainGridMode, int subGridMode);

struct CFrameSettings {
  // "Main_Window"
  int sizeStatus = 1;  // 1: opens maximised
  CRect normalRect;    // normal-position rectangle
  // "Zorek5_Sys"
  CString profileVersion;
  // "Color_Settings" (COLORREF 0x00BBGGRR)
  COLORREF BackColor = 0x000000;
  COLORREF GridColor = 0x008000;  // medium green
  COLORREF TempColor = 0xFFFF00;  // cyan
  COLORREF SnapColor = 0x404040;  // dark grey
  int BlackRev = 1;
  int strDisableCompos = 0;
  int ShowMemori = 0;
  // "Ext_Status"
  int viewMainGrid = kGridAlways;
  int viewSubGrid = kGridAlways;
  // "Template"
  int enableSizeTemplate = 1;
  int enableLayerTemplate = 1;
  int enableShowDialog = 1;
  CString templatePath1;  // kind 0: paper-size and frame templates
  CString templatePath2;  // kind 1: layer and line-type templates
};

// The program-wide values the view, the options command and the template
// code use.
CFrameSettings& AppFrameSettings();

// Reads every value (missing ones take their defaults: the window rectangle
// the whole screen, the colours the values `s` holds) and rebuilds the shared
// pens.  Returns true when the saved bar layout may be loaded: a bar count
// above 0 and the product title of this program.
bool LoadFrameSettings(const CSettingsStore& store, CFrameSettings& s, int screenWidth, int screenHeight);
// Writes every value in the defined order ("ProfileVersion" = this program's
// title) and flushes the store.  False when the store could not be written.
bool SaveFrameSettings(CSettingsStore& store, const CFrameSettings& s);

// Colours: one conversion between COLORREF (0x00BBGGRR) and 0xAARRGGBB
// (opaque) as Qt's painter takes it.  The byte above blue is not a colour and
// is ignored.
constexpr std::uint32_t ColorrefToArgb(COLORREF c) {
  return 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
         std::uint32_t(GetBValue(c));
}
constexpr COLORREF ArgbToColorref(std::uint32_t argb) {
  return RGB(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF));
}

// Shared pens, rebuilt from the colours by LoadFrameSettings and after the
// options command changes them.
void RebuildSharedPens(const CFrameSettings& s);
// Rubber-band pen: solid, 1 pixel, BackColor XOR TempColor (drawn in XOR).
const CPen& TempDrawPen();
// Snap-mark pens: solid, widths 1 to 4 pixels, SnapColor.
constexpr int kSnapPenCount = 4;
const CPen& SnapPen(int widthPixels);  // 1..4 (clamped)
constexpr COLORREF TempDrawColor(const CFrameSettings& s) { return (s.BackColor ^ s.TempColor) & 0x00FFFFFFu; }

// Tool-bar layout "Tool": the bar state bytes and the bar count
// ("Tool-Summary", "Bars").
void SaveBarLayout(CSettingsStore& store, const std::vector<BYTE>& state, int barCount);
bool LoadBarLayout(const CSettingsStore& store, std::vector<BYTE>& state);

// Recent-file list ("Recent File List", "File1" … "File10").
constexpr int kRecentFileCount = 10;
std::vector<CString> LoadRecentFiles(const CSettingsStore& store);
void SaveRecentFiles(CSettingsStore& store, const std::vector<CString>& files);

// Template folders.  Kind 0: paper-size and frame templates, kind 1: layer
// and line-type templates.  The default folders lie in the template base
// folder (the install's data folder; the program's folder until set).
void SetTemplateBaseFolder(const CString& folder);
CString GetDefaultTemplateFolder(int kind);  // kind 0, else the layer kind
// The program-wide folder of the kind, first set to the default folder when
// empty; any kind but 0 and 1 gives an empty string and changes nothing.
CString GetTemplateFolder(int kind);
// Kind 0 and 1 set the folder of that kind; other kinds are ignored.
void SetTemplateFolder(const char* folder, int kind);
