#pragma once
// The main frame's item tables: which item id starts which command, the
// captions of every menu item, the layout of the drawing windows' menu, and
// the accelerators.  Plain data (no Qt), so that the tables can be checked
// against each other and against the command registrations.
#include <span>
#include <string_view>

#include "interfaces/win/wintypes.h"

// An item that starts a command: choosing it calls SetCurrentCommand(number).
enum class ItemPlace {
  kMenu,        // a menu item (and maybe a button)
  kButtonOnly,  // only a tool-bar button; `caption` is its tip
  kNone,        // handled, but the user has no way to choose it
};

// How the item's enabled and checked state is worked out (besides needing
// its command class: an item whose command is not built is disabled).
enum class ItemRule {
  kCommand,         // checked while its command runs; enabled with a drawing window
  kNeverChecked,    // enabled with a drawing window, never checked
  kAlwaysEnabled,   // always enabled, never checked
  kPaste,           // enabled with an active view and something on the clipboard
  kAlwaysDisabled,  // never enabled
};

struct CommandItem {
  UINT id;
  int number;
  const char* caption;  // menu text, or the tip of a button-only item; null for kNone
  ItemPlace place;
  ItemRule rule;
};

// The 81 items that start commands, in the order of the command numbers'
// table.
std::span<const CommandItem> CommandItems();
// The row of an item id, or null.
const CommandItem* FindCommandItem(UINT id);
// The row of a command number, or null.
const CommandItem* FindCommandItemByNumber(int number);

// Ids of the frame's other items.
enum FrameItemId : UINT {
  ID_SNAP_GRID = 32787,        // グリッド指定
  ID_SNAP_ONLINE = 32789,      // 線上指定 (modes 2 and 3)
  ID_SNAP_CROSS = 32790,       // 交点指定
  ID_SELECT_ONE = 32781,       // 単品選択 … 多角形選択: modes 0 to 4
  ID_SELECT_GROUP = 32782,
  ID_SELECT_ARROW = 32783,
  ID_SELECT_RECT = 32784,
  ID_SELECT_POLYGON = 32785,
  ID_COORD_DIALOG = 32812,     // 座標入力
  ID_SNAP_FILTER = 32868,      // 選択限定
  ID_LAYER_DIALOG = 32819,     // レイヤ
  ID_OPTIONS = 32841,          // 環境の設定
  ID_TALVEN_LINK = 32948,      // TALVENプログラムのリンク設定
  ID_AUTOSAVE_NOW = 32928,     // Ctrl+T
  ID_LINE_TYPES = 32879,       // 線種 (the document's line-type list)
  ID_SIZE_SETTINGS = 32866,    // 寸法/引出 (the view's settings sheet)
  ID_EXPORT_V5 = 32982,
  ID_EXPORT_V34 = 32934,
  ID_EXPORT_V2 = 32931,
  ID_EXPORT_V1 = 32925,        // no menu item: reachable by its id only
  ID_TEMPLATE_APPLY = 32929,
  ID_TEMPLATE_REGISTER = 32930,
  ID_IMPORT_VUXAD = 32813,
  ID_IMPORT_DWG = 32873,
  ID_EXPORT_DWG = 32814,
  ID_IMPORT_SXF = 32923,
  ID_EXPORT_SXF = 32924,
  ID_CONVERT_SXF_ALL = 33000,
  ID_IMPORT_TARVO = 32987,
  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_FILE_SAVE = 57603,
  ID_FILE_SAVE_AS = 57604,
  ID_FILE_PAGE_SETUP = 32776,  // 用紙の設定
  ID_FILE_PRINT = 57607,
  ID_FILE_PRINT_PREVIEW = 57609,
  ID_FILE_PRINT_SETUP = 57606,
  ID_APP_EXIT = 57665,
  ID_EDIT_UNDO = 32796,
  ID_EDIT_REDO = 32797,
  ID_EDIT_CUT = 57635,
  ID_EDIT_COPY = 57634,
  ID_EDIT_PASTE = 57637,
  ID_VIEW_ZOOMWINDOW = 32777,
  ID_VIEW_ZOOMOUT = 32778,
  ID_VIEW_REDRAW = 32779,
  ID_VIEW_ZOOMRESET = 32780,
  ID_VIEW_FITALL = 32974,
  ID_VIEW_MODELAREA = 32984,
  ID_VIEW_SHOWVERTEX = 32936,
  ID_HELP_MANUAL = 32963,
  ID_HELP_MANUAL_NORI = 32966,
  ID_HELP_VIDEO = 32971,
  ID_HELP_SUPPORT = 32972,
  ID_CHECK_UPDATE = 32973,
  ID_APP_ABOUT = 57664,
  ID_HELP_INDEX = 57667,       // the help commands (no menu items; F1, Shift+F1)
  ID_CONTEXT_HELP = 57669,
  ID_HELP = 57670,
  ID_DEFAULT_HELP = 57671,
};

// The caption of a menu item of the frame (command items included), or
// null when the id has none.
const char* ItemCaption(UINT id);

// One row of the drawing windows' menu: an item id in a popup named by a
// '/'-separated path of popup titles.  Id 0 is a separator.
struct MenuRow {
  const char* popup;
  UINT id;
};
std::span<const MenuRow> MenuLayout();

// The frame's accelerators (key in Qt's portable form, item id).
struct Accelerator {
  const char* key;
  UINT id;
};
std::span<const Accelerator> Accelerators();

// Help requests (the data of WinHelp): the command help base bit gives help
// on a command item (the context is data − 65536), the resource base bit the
// help's contents.
constexpr unsigned long kHelpCommandBase = 0x10000;   // 65536
constexpr unsigned long kHelpResourceBase = 0x20000;  // 131072
constexpr unsigned kFrameResource = 12;               // the main frame's resource
enum class HelpKind { kNone, kContext, kContents };
struct HelpRequest {
  HelpKind kind = HelpKind::kNone;
  unsigned long context = 0;
};
HelpRequest DecodeHelpRequest(unsigned long data);

// ---- tool bars
// Ids of the combos that stand on button places, and of the bar commands.
enum BarItemId : UINT {
  ID_POINT_COMBO = 32804,   // 座標指定: the kind of point
  ID_LTYPE_COMBO = 32816,   // 線種/レイヤー: line type
  ID_LAYER_COMBO = 32818,   // 線種/レイヤー: layer
  ID_SCALE_COMBO = 32863,   // スケール: scale
  ID_PAPER_COMBO = 32890,   // スケール: paper sheet
  ID_VIEW_TOOLBAR = 59392,  // every bar shown or hidden
  ID_VIEW_STATUS_BAR = 59393,
  ID_BAR_CONTEXT_FIRST = 1194,  // bar context menu: 1194 + bar index
  ID_CAD_CONVERT = 32992,       // CAD要素に変換 (embedded objects)
};

// One tool bar: title (the window text, and the name the default layout
// uses), resource, window id, the toggle of the Settings menu, the toggle
// of the bar context menu, and the item ids of its buttons (0: separator).
struct ToolBarSpec {
  const char* title;
  int resource;
  UINT windowId;
  UINT menuToggle;
  UINT contextId;
  std::span<const UINT> buttons;
};
constexpr int kToolBarCount = 15;
// The fifteen bars in the fixed bar order.
std::span<const ToolBarSpec> ToolBars();
// Index of the bar of a title, window id or toggle id; -1 when none.
int FindToolBarIndex(const char* title);
int ToolBarIndexOfId(UINT windowOrToggleId);
// True for the ids on whose button places combos stand.
bool IsComboId(UINT id);
// The tip of an item's button: its caption without the key, the access key
// and the dots.
const char* ButtonTip(UINT id);

// The entries of the point tool bar's combo; the entry's index is the kind
// of point on a figure the snapping looks for.  The last entry snaps to
// existing points (coordinate mode 2), the others to a figure (mode 3).
std::span<const char* const> PointComboEntries();
int PointComboModeOf(int entry);  // 2 or 3
