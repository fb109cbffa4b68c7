/*
 * Holds the frame's menu, shortcuts, tool bars and captions as constant tables and answers lookups
 * in them. The item id joins the tables: menu rows and tool bar buttons name an item by id, and
 * its text comes from ItemCaption or ButtonTip. ItemCaption asks the command table first, then the
 * other captions, then the tool bar titles; ButtonTip builds on these and shortens the text. The
 * only state that changes is ButtonTip's store of finished tips.
 */
#include "app/frameitems.h"

#include <array>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

namespace {

using P = ItemPlace;
using R = ItemRule;

// Item id, command number, caption, place, rule.  "連続線" is the polyline's
// caption (the old resource read "連続連", a misprint).
constexpr CommandItem kCommandItems[] = {
    {32772, 1, "単独線(&O)...", P::kMenu, R::kCommand},
    {32773, 2, "連続線(&M)...", P::kMenu, R::kCommand},
    {32774, 3, "四角形(&R)...", P::kMenu, R::kCommand},
    {32775, 4, "閉じ連続線(&A)...", P::kMenu, R::kCommand},
    {32798, 5, "平行線(片側)(&P)...", P::kMenu, R::kCommand},
    {32807, 6, "円の接線(&F)...", P::kMenu, R::kCommand},
    {32825, 7, "開曲線(&S)...", P::kMenu, R::kCommand},
    {32826, 8, "閉曲線(&C)...", P::kMenu, R::kCommand},
    {32840, 9, "接円弧(&I)...", P::kMenu, R::kCommand},
    {32805, 10, "円（半径） (&R)...", P::kMenu, R::kCommand},
    {32806, 11, "円弧(3点) (&T)...", P::kMenu, R::kCommand},
    {32808, 12, "円（直径） (&D)...", P::kMenu, R::kCommand},
    {32811, 13, "円弧(半径+角度) (&A)...", P::kMenu, R::kCommand},
    {32809, 14, "接円(&F)...", P::kMenu, R::kCommand},
    {32829, 15, "楕円(&E)...", P::kMenu, R::kCommand},
    {32832, 16, "楕円弧(&L)...", P::kMenu, R::kCommand},
    {32833, 17, "1/4楕円弧(&Q)...", P::kMenu, R::kCommand},
    {32817, 19, "線種変更", P::kButtonOnly, R::kNeverChecked},
    {32791, 20, "消去(&E)\tDelete", P::kMenu, R::kCommand},
    {32792, 21, "移動コピー(&C)...\tAlt+C", P::kMenu, R::kCommand},
    {32793, 22, "移動(&M)...\tAlt+M", P::kMenu, R::kCommand},
    {32794, 23, "回転(&R)...", P::kMenu, R::kCommand},
    {32820, 24, "回転コピー(&C)...", P::kMenu, R::kCommand},
    {32810, 25, "ミラーコピー(&M)...", P::kMenu, R::kCommand},
    {32834, 26, "グループ化(&G)", P::kMenu, R::kCommand},
    {32835, 27, "グループ解除(&U)", P::kMenu, R::kCommand},
    {32869, 29, "複数の矢印線（直交） (&V)...", P::kMenu, R::kCommand},
    {32799, 30, "端点移動(&M)...", P::kMenu, R::kCommand},
    {32800, 31, "指定点でカット(&P)...", P::kMenu, R::kCommand},
    {32801, 32, "交点でカット(&C)...", P::kMenu, R::kCommand},
    {32802, 33, "トリミング(&T)...", P::kMenu, R::kCommand},
    {32864, 34, "引出(&L)...", P::kMenu, R::kCommand},
    {32865, 35, "複数の矢印線（ﾌﾘｰ） (&A)...", P::kMenu, R::kCommand},
    {32861, 36, "寸法（連続線）(&J)...", P::kMenu, R::kCommand},
    {32849, 37, "寸法（円弧）(&C)...", P::kMenu, R::kCommand},
    {32848, 38, "寸法（半径）(&R)...", P::kMenu, R::kCommand},
    {32850, 39, "寸法（角度）(&A)...", P::kMenu, R::kCommand},
    {32815, 40, "文字(&T)...", P::kMenu, R::kCommand},
    {32845, 41, "寸法（水平）(&H)...", P::kMenu, R::kCommand},
    {32843, 42, "寸法（垂直）(&V)...", P::kMenu, R::kCommand},
    {32844, 43, "寸法（平行）(&P)...", P::kMenu, R::kCommand},
    {32836, 45, "部品の呼び出し(&L)...", P::kMenu, R::kCommand},
    {32837, 46, "部品の登録(&E)...", P::kMenu, R::kCommand},
    {32847, 47, "斜線ハッチ(&S)...", P::kMenu, R::kCommand},
    {32852, 48, "パターンハッチ(&P)...", P::kMenu, R::kCommand},
    {32851, 49, "ハッチパターン登録(&E)...", P::kMenu, R::kAlwaysEnabled},
    {32867, 50, "座標原点(&O)...", P::kMenu, R::kAlwaysEnabled},
    {32871, 51, "サイズ変更(&S)...", P::kMenu, R::kCommand},
    {32872, 52, "直線に変換(&L)", P::kMenu, R::kCommand},
    {57637, 53, "貼り付け(&P)\tCtrl+V", P::kMenu, R::kPaste},
    {32876, 54, "直交線(&V)...", P::kMenu, R::kCommand},
    {32878, 55, "長さ変更(&L)...", P::kMenu, R::kCommand},
    {32882, 56, "接続(&J)", P::kMenu, R::kCommand},
    {32903, 57, "平行線(両側)(&L)...", P::kMenu, R::kCommand},
    {32904, 58, "測線(&S)...", P::kMenu, R::kCommand},
    {32920, 60, "点マーカ", P::kButtonOnly, R::kCommand},
    {32926, 61, "CSV 読込み(&C)...", P::kMenu, R::kCommand},
    {32932, 62, "引出(バルーン線) (&B)...", P::kMenu, R::kCommand},
    {32933, 63, "ケバ記号", P::kButtonOnly, R::kCommand},
    {32935, 64, nullptr, P::kNone, R::kCommand},
    {32944, 65, "折れ点でカット(&S)", P::kMenu, R::kCommand},
    {32954, 66, "部品の分解(&S)", P::kMenu, R::kCommand},
    {32880, 100, "のり面求積図(&A)...", P::kMenu, R::kCommand},
    {32881, 101, "のり枠作成(中心線) (&C)...", P::kMenu, R::kCommand},
    {32891, 102, "のり枠作成.(範囲) (&D)...", P::kMenu, R::kCommand},
    {32895, 103, "のり枠長の表示(&F)...", P::kMenu, R::kCommand},
    {32893, 104, "１個所へ端点移動(&B)", P::kMenu, R::kCommand},
    {32897, 105, "のり枠の数量設定(&G)...", P::kMenu, R::kCommand},
    {32898, 106, "のり枠数量表(&H)...", P::kMenu, R::kCommand},
    {32900, 107, "独立板の配置(&E)...", P::kMenu, R::kCommand},
    {32938, 108, nullptr, P::kNone, R::kAlwaysDisabled},
    {32937, 120, "アンカー管理図(&R)...", P::kMenu, R::kCommand},
    {32989, 121, "コンターマップ作成(&J)...", P::kMenu, R::kCommand},
    {32949, 130, "落石防護網(&A)...", P::kMenu, R::kCommand},
    {32952, 131, "防護網の部品追加(&B)...", P::kMenu, R::kCommand},
    {32953, 132, "防護網の数量集計(&C)...", P::kMenu, R::kCommand},
    {32976, 140, nullptr, P::kNone, R::kCommand},
    {32977, 141, "領域外を削除(&A)", P::kMenu, R::kCommand},
    {32978, 142, "GML 読み込み(&G)...", P::kMenu, R::kCommand},
    {32979, 144, "ベジエ曲線(&B)...", P::kMenu, R::kCommand},
    {32994, 145, "表を Excel 書き出し...", P::kMenu, R::kCommand},
};

// Row type of both kCaptions and kTips, which differ in rank. ItemCaption reaches kCaptions only
// for ids without a row in kCommandItems, so a command's text placed there would not be found. A
// kTips row, in contrast, replaces whatever ButtonTip found before.
struct Caption {
  UINT id;
  const char* text;
};

// Captions of the frame's other items (those of the application, the
// document and the view included).
constexpr Caption kCaptions[] = {
    {ID_SNAP_GRID, "グリッド指定(&G)"},
    {ID_SNAP_ONLINE, "線上指定(&O)"},
    {ID_SNAP_CROSS, "交点指定(&C)"},
    {ID_SELECT_ONE, "単品選択(&O)"},
    {ID_SELECT_GROUP, "グループ選択(&G)"},
    {ID_SELECT_ARROW, "串ざし選択(&C)"},
    {ID_SELECT_RECT, "矩形選択(&R)"},
    {ID_SELECT_POLYGON, "多角形選択(&A)"},
    {ID_COORD_DIALOG, "座標入力(&P)"},
    {ID_SNAP_FILTER, "選択限定(&F)"},
    {ID_LAYER_DIALOG, "レイヤ(&L)..."},
    {ID_OPTIONS, "環境の設定(&E)..."},
    {ID_TALVEN_LINK, "TALVENプログラムのリンク設定"},
    {ID_LINE_TYPES, "線種(&T)..."},
    {ID_SIZE_SETTINGS, "寸法/引出(&M)..."},
    {ID_EXPORT_V5, "ZOREK5 Version 5 書き出し..."},
    {ID_EXPORT_V34, "ZOREK5 Version 3/4 書き出し..."},
    {ID_EXPORT_V2, "ZOREK5 Version 2 書き出し..."},
    {ID_TEMPLATE_APPLY, "テンプレートから適用"},
    {ID_TEMPLATE_REGISTER, "テンプレートへ登録"},
    {ID_IMPORT_VUXAD, "VUXAD 読込み(&N)..."},
    {ID_IMPORT_DWG, "DWG/DXF 読込み(&D)..."},
    {ID_EXPORT_DWG, "DWG/DXF 書込み(&W)..."},
    {ID_IMPORT_SXF, "sfc/p21 読込み(S)..."},
    {ID_EXPORT_SXF, "sfc/p21 書き出し(T)..."},
    {ID_CONVERT_SXF_ALL, "sfc/p21 一括変換"},
    {ID_IMPORT_TARVO, "Tarvo断面データを読込み"},
    {ID_FILE_NEW, "新規作成(&N)\tCtrl+N"},
    {ID_FILE_OPEN, "開く(&O)...\tCtrl+O"},
    {ID_FILE_SAVE, "上書き保存(&S)\tCtrl+S"},
    {ID_FILE_SAVE_AS, "名前を付けて保存(&A)..."},
    {ID_FILE_PAGE_SETUP, "用紙の設定(&E)..."},
    {ID_FILE_PRINT, "印刷(&P)...\tCtrl+P"},
    {ID_FILE_PRINT_PREVIEW, "印刷プレビュー(&V)"},
    {ID_FILE_PRINT_SETUP, "プリンタの設定(&R)..."},
    {ID_APP_EXIT, "アプリケーションの終了(&X)"},
    {ID_EDIT_UNDO, "アンドゥ(&U)\tCtrl+Z"},
    {ID_EDIT_REDO, "リドゥ(&R)\tCtrl+Y"},
    {ID_EDIT_CUT, "切り取り(&T)\tCtrl+X"},
    {ID_EDIT_COPY, "コピー(&C)\tCtrl+C"},
    {ID_VIEW_ZOOMWINDOW, "表示拡大(&Z)"},
    {ID_VIEW_ZOOMOUT, "表示縮小(&O)"},
    {ID_VIEW_REDRAW, "再表示(&R)"},
    {ID_VIEW_ZOOMRESET, "拡大解除(&N)"},
    {ID_VIEW_FITALL, "拡大解除(全ての用紙表示)"},
    {ID_VIEW_MODELAREA, "モデル領域全体を表示(&M)"},
    {ID_VIEW_SHOWVERTEX, "端点表示(&V)"},
    {ID_HELP_MANUAL, "基本編"},
    {ID_HELP_MANUAL_NORI, "のり面拡張編"},
    {ID_HELP_VIDEO, "動画マニュアル..."},
    {ID_HELP_SUPPORT, "サポートページ..."},
    {ID_CHECK_UPDATE, "アップデート確認..."},
    {ID_APP_ABOUT, "バージョン情報(&A)..."},
    {ID_VIEW_STATUS_BAR, "ステータス バー(&S)"},
};

// Popup titles of the drawing windows' menu.
#define FILE_ "ファイル(&F)"
#define EDIT_ "編集(&E)"
#define DRAW_ "作図(&D)"
#define VIEW_ "表示(&V)"
#define SET_ "設定(&S)"
#define SLOPE_ "のり面(&N)"
#define TOOL_ "ツール(&T)"
#define OPTION_ "オプション(&O)"
#define HELP_ "ヘルプ(&H)"

// The popup titles are macros because only literals are joined by the compiler: FILE_ "/読込み(&I)"
// becomes "ファイル(&F)/読込み(&I)", with the slash between popup and sub-popup. Id 0 names no item and
// parts groups within the popup of its path. A command listed here needs the place kMenu in
// kCommandItems, or ItemCaption returns null for it. The tool bar rows follow the order of
// kToolBars and take their captions from the titles there.
constexpr MenuRow kMenu[] = {
    {FILE_, ID_FILE_NEW},
    {FILE_, ID_FILE_OPEN},
    {FILE_, ID_FILE_SAVE},
    {FILE_, ID_FILE_SAVE_AS},
    {FILE_, 0},
    {FILE_ "/読込み(&I)", 32926},
    {FILE_ "/読込み(&I)", 32978},
    {FILE_ "/読込み(&I)", ID_IMPORT_VUXAD},
    {FILE_ "/読込み(&I)", ID_IMPORT_DWG},
    {FILE_ "/読込み(&I)", ID_IMPORT_SXF},
    {FILE_ "/読込み(&I)", ID_IMPORT_TARVO},
    {FILE_ "/書き出し(&W)", ID_EXPORT_DWG},
    {FILE_ "/書き出し(&W)", ID_EXPORT_SXF},
    {FILE_ "/書き出し(&W)", ID_CONVERT_SXF_ALL},
    {FILE_ "/書き出し(&W)", 0},
    {FILE_ "/書き出し(&W)", ID_EXPORT_V5},
    {FILE_ "/書き出し(&W)", ID_EXPORT_V34},
    {FILE_ "/書き出し(&W)", ID_EXPORT_V2},
    {FILE_ "/テンプレート(&M)", ID_TEMPLATE_APPLY},
    {FILE_ "/テンプレート(&M)", ID_TEMPLATE_REGISTER},
    {FILE_, 0},
    {FILE_, ID_FILE_PAGE_SETUP},
    {FILE_, ID_FILE_PRINT},
    {FILE_, ID_FILE_PRINT_PREVIEW},
    {FILE_, ID_FILE_PRINT_SETUP},
    {FILE_, 0},
    {FILE_, ID_APP_EXIT},

    {EDIT_, ID_EDIT_UNDO},
    {EDIT_, ID_EDIT_REDO},
    {EDIT_, 0},
    {EDIT_, ID_EDIT_CUT},
    {EDIT_, ID_EDIT_COPY},
    {EDIT_, ID_EDIT_PASTE},
    {EDIT_, 0},
    {EDIT_, 32791},  // 消去
    {EDIT_, 0},
    {EDIT_, 32793},  // 移動
    {EDIT_, 32792},  // 移動コピー
    {EDIT_, 32794},  // 回転
    {EDIT_, 32820},  // 回転コピー
    {EDIT_, 32810},  // ミラーコピー
    {EDIT_, 32871},  // サイズ変更
    {EDIT_, 0},
    {EDIT_, 32799},  // 端点移動
    {EDIT_, 32878},  // 長さ変更
    {EDIT_, 32802},  // トリミング
    {EDIT_, 32801},  // 交点でカット
    {EDIT_, 32800},  // 指定点でカット
    {EDIT_, 32944},  // 折れ点でカット
    {EDIT_, 0},
    {EDIT_, 32882},  // 接続
    {EDIT_, 32872},  // 直線に変換
    {EDIT_, 32977},  // 領域外を削除
    {EDIT_, 0},
    {EDIT_, 32834},  // グループ化
    {EDIT_, 32835},  // グループ解除

    {DRAW_, 32772},  // 単独線
    {DRAW_, 32773},  // 連続線
    {DRAW_, 32774},  // 四角形
    {DRAW_, 32775},  // 閉じ連続線
    {DRAW_, 0},
    {DRAW_, 32798},  // 平行線(片側)
    {DRAW_, 32903},  // 平行線(両側)
    {DRAW_, 32876},  // 直交線
    {DRAW_, 32807},  // 円の接線
    {DRAW_, 0},
    {DRAW_ "/円(&C)", 32805},
    {DRAW_ "/円(&C)", 32808},
    {DRAW_ "/円(&C)", 32806},
    {DRAW_ "/円(&C)", 32811},
    {DRAW_ "/円(&C)", 32809},
    {DRAW_ "/円(&C)", 32840},
    {DRAW_ "/楕円・楕円弧(&E)", 32829},
    {DRAW_ "/楕円・楕円弧(&E)", 32832},
    {DRAW_ "/楕円・楕円弧(&E)", 32833},
    {DRAW_ "/曲線(&S)", 32825},
    {DRAW_ "/曲線(&S)", 32826},
    {DRAW_ "/曲線(&S)", 32979},
    {DRAW_, 0},
    {DRAW_, 32815},  // 文字
    {DRAW_ "/寸法(&D)", 32845},
    {DRAW_ "/寸法(&D)", 32843},
    {DRAW_ "/寸法(&D)", 32844},
    {DRAW_ "/寸法(&D)", 32861},
    {DRAW_ "/寸法(&D)", 32849},
    {DRAW_ "/寸法(&D)", 32848},
    {DRAW_ "/寸法(&D)", 32850},
    {DRAW_ "/引出線(&L)", 32864},
    {DRAW_ "/引出線(&L)", 32932},
    {DRAW_ "/引出線(&L)", 32865},
    {DRAW_ "/引出線(&L)", 32869},
    {DRAW_ "/引出線(&L)", 32904},
    {DRAW_, 0},
    {DRAW_ "/部品(&P)", 32836},
    {DRAW_ "/部品(&P)", 32837},
    {DRAW_ "/部品(&P)", 32954},
    {DRAW_ "/ハッチング(&H)", 32847},
    {DRAW_ "/ハッチング(&H)", 32852},
    {DRAW_ "/ハッチング(&H)", 32851},

    {VIEW_, ID_VIEW_ZOOMWINDOW},
    {VIEW_, ID_VIEW_ZOOMOUT},
    {VIEW_, ID_VIEW_REDRAW},
    {VIEW_, ID_VIEW_ZOOMRESET},
    {VIEW_, ID_VIEW_FITALL},
    {VIEW_, ID_VIEW_MODELAREA},
    {VIEW_, ID_VIEW_SHOWVERTEX},
    {VIEW_, 0},
    {VIEW_ "/座標指定(&S)", ID_SNAP_GRID},
    {VIEW_ "/座標指定(&S)", ID_SNAP_ONLINE},
    {VIEW_ "/座標指定(&S)", ID_SNAP_CROSS},
    {VIEW_ "/図形選択(&E)", ID_SELECT_ONE},
    {VIEW_ "/図形選択(&E)", ID_SELECT_GROUP},
    {VIEW_ "/図形選択(&E)", ID_SELECT_ARROW},
    {VIEW_ "/図形選択(&E)", ID_SELECT_RECT},
    {VIEW_ "/図形選択(&E)", ID_SELECT_POLYGON},
    {VIEW_, 0},
    {VIEW_, ID_COORD_DIALOG},
    {VIEW_, ID_SNAP_FILTER},
    {VIEW_, ID_LAYER_DIALOG},

    {SET_, 32867},  // 座標原点
    {SET_, ID_LINE_TYPES},
    {SET_, ID_SIZE_SETTINGS},
    {SET_, 0},
    {SET_, ID_OPTIONS},
    {SET_, 0},
    {SET_ "/ツールバー(&T)", 32907},
    {SET_ "/ツールバー(&T)", 32911},
    {SET_ "/ツールバー(&T)", 32908},
    {SET_ "/ツールバー(&T)", 32910},
    {SET_ "/ツールバー(&T)", 32909},
    {SET_ "/ツールバー(&T)", 32916},
    {SET_ "/ツールバー(&T)", 32914},
    {SET_ "/ツールバー(&T)", 32917},
    {SET_ "/ツールバー(&T)", 32918},
    {SET_ "/ツールバー(&T)", 32915},
    {SET_ "/ツールバー(&T)", 32913},
    {SET_ "/ツールバー(&T)", 32912},
    {SET_ "/ツールバー(&T)", 32927},
    {SET_ "/ツールバー(&T)", 32919},
    {SET_ "/ツールバー(&T)", 32959},
    {SET_, ID_VIEW_STATUS_BAR},

    {SLOPE_, 32880},  // のり面求積図
    {SLOPE_, 0},
    {SLOPE_, 32881},  // のり枠作成(中心線)
    {SLOPE_, 32891},  // のり枠作成(範囲)
    {SLOPE_, 32900},  // 独立板の配置
    {SLOPE_, 32893},  // １個所へ端点移動
    {SLOPE_, 32895},  // のり枠長の表示
    {SLOPE_, 32897},  // のり枠の数量設定
    {SLOPE_, 32898},  // のり枠数量表
    {SLOPE_, 0},
    {SLOPE_, 32937},  // アンカー管理図
    {SLOPE_, 32989},  // コンターマップ作成
    {SLOPE_ "/落石防護網(&K)", 32949},
    {SLOPE_ "/落石防護網(&K)", 32952},
    {SLOPE_ "/落石防護網(&K)", 32953},

    {TOOL_, 32994},  // 表を Excel 書き出し

    {OPTION_, ID_TALVEN_LINK},

    {HELP_ "/マニュアル", ID_HELP_MANUAL},
    {HELP_ "/マニュアル", ID_HELP_MANUAL_NORI},
    {HELP_, ID_HELP_VIDEO},
    {HELP_, ID_HELP_SUPPORT},
    {HELP_, ID_CHECK_UPDATE},
    {HELP_, 0},
    {HELP_, ID_APP_ABOUT},
};

// Several keys may lead to one item, as Ctrl+Z and Alt+Backspace do for undo, but each key stands
// here once. Return and Enter are separate keys in Qt, the second being the one on the keypad, so
// both are listed. The shortcut shown after the tab of a caption is mere text: a changed key must
// be changed in both places, for example Alt+C here and in the row of 32792.
constexpr Accelerator kAccelerators[] = {
    {"Ctrl+A", 32855},       {"Ctrl+C", ID_EDIT_COPY},    {"Alt+C", 32792},
    {"Ctrl+D", 32856},       {"Alt+M", 32793},            {"Ctrl+N", ID_FILE_NEW},
    {"Ctrl+O", ID_FILE_OPEN}, {"Ctrl+P", ID_FILE_PRINT},  {"Ctrl+Q", 32859},
    {"Ctrl+R", 32902},       {"Ctrl+S", ID_FILE_SAVE},    {"Ctrl+T", ID_AUTOSAVE_NOW},
    {"Ctrl+V", ID_EDIT_PASTE}, {"Alt+Backspace", ID_EDIT_UNDO}, {"Delete", 32791},
    {"Shift+Delete", ID_EDIT_CUT}, {"Esc", 32857},         {"F1", ID_HELP},
    {"Shift+F1", ID_CONTEXT_HELP}, {"Ctrl+Insert", ID_EDIT_COPY}, {"Shift+Insert", ID_EDIT_PASTE},
    {"Return", 32854},       {"Enter", 32854},            {"Ctrl+W", 32858},
    {"Ctrl+X", ID_EDIT_CUT}, {"Ctrl+Y", ID_EDIT_REDO},    {"Ctrl+Z", ID_EDIT_UNDO},
};

}  // namespace

// The span looks straight into the constant table, so it stays valid for the whole run and the
// caller frees nothing. The same holds for the other span functions and for the rows returned by
// the searches.
std::span<const CommandItem> CommandItems() { return kCommandItems; }

// The first match wins, so an id should have one row only. Null tells ItemCaption to go on to its
// other tables.
const CommandItem* FindCommandItem(UINT id) {
  for (const CommandItem& item : kCommandItems)
    if (item.id == id) return &item;
  return nullptr;
}

// Leads from a command number back to its item: 21 gives the row of id 32792. The numbers have
// gaps, such as 18 and 28, so they cannot serve as an index and callers must expect null.
const CommandItem* FindCommandItemByNumber(int number) {
  for (const CommandItem& item : kCommandItems)
    if (item.number == number) return &item;
  return nullptr;
}

const char* ItemCaption(UINT id) {
  // A command row settles the answer even without a menu text. The button-only item 32817 gives
  // null although its row has a caption, while 32793 gives "移動(&M)...\tAlt+M" with access key and
  // shortcut still in it.
  if (const CommandItem* item = FindCommandItem(id)) return item->place == ItemPlace::kMenu ? item->caption : nullptr;
  for (const Caption& c : kCaptions)
    if (c.id == id) return c.text;
  // The menu item of a tool bar is named after its bar: 32907 gives "スタンダード".
  for (const ToolBarSpec& bar : ToolBars())
    if (bar.menuToggle == id) return bar.title;
  return nullptr;
}

std::span<const MenuRow> MenuLayout() { return kMenu; }

std::span<const Accelerator> Accelerators() { return kAccelerators; }

// Tells the two kinds of help value apart by the base they carry. The command base is tested
// first, so a value that passes both tests becomes a context request. Zero passes neither and
// gives the default request.
HelpRequest DecodeHelpRequest(unsigned long data) {
  // Taking the base off leaves the number of the item itself.
  if (data & kHelpCommandBase) return {HelpKind::kContext, data - kHelpCommandBase};
  if (data & kHelpResourceBase) return {HelpKind::kContents, 0};
  return {};
}

namespace {

// Button ids of the tool bars from left to right; a 0 parts two groups and matches no item. The
// arrays are named by their row in kToolBars, so kBar0 belongs to row 0. The ids need no menu row,
// but one without any caption or tip gets an empty text from ButtonTip.
constexpr UINT kBar0[] = {57600, 57601, 57603, 0, 57607, 57609, 0, 57635, 57634, 57637, 0, 32796, 32797, 0, 57669};
constexpr UINT kBar1[] = {32772, 32773, 32774, 32775, 32807, 0, 32798, 32903, 32876};
constexpr UINT kBar2[] = {32780, 32974, 32779, 0, 32781, 32782, 32783, 32784, 32785, 32868, 0, 32936};
constexpr UINT kBar3[] = {32793, 32792, 32871, 0, 32794, 32820, 32810, 0, 32799, 32878, 32802, 32801, 32800, 0,
                          32944, 32882, 32872, 0, 32791};
constexpr UINT kBar4[] = {32804, 0, 32789, 0, 32790, 32787, 0, 32812};
constexpr UINT kBar5[] = {32845, 32843, 32844, 32861, 32849, 32848, 32850};
// 32817 has no menu row; ButtonTip takes its text directly from the command table, where
// ItemCaption would give null.
constexpr UINT kBar6[] = {32816, 0, 32817, 0, 32818, 0, 32819};
constexpr UINT kBar7[] = {32836, 32837, 0, 32954, 0, 32834, 32835, 0, 32992, 32994};
constexpr UINT kBar8[] = {32847, 32852};
constexpr UINT kBar9[] = {32863, 0, 32776, 0, 32890};
constexpr UINT kBar10[] = {32815, 0, 32864, 32932, 32865, 32869, 0, 32904};
constexpr UINT kBar11[] = {32805, 32808, 32806, 32811, 32809, 32840, 0, 32829, 32832, 32833, 0, 32979, 0, 32825, 32826};
constexpr UINT kBar12[] = {32920, 0, 32933, 32977};
constexpr UINT kBar13[] = {32880, 32893, 0, 32881, 32891, 32900, 0, 32895, 32897, 32898, 0, 32937, 0, 32989};
constexpr UINT kBar14[] = {32949, 32952, 32953};

// The row number is the index that FindToolBarIndex and ToolBarIndexOfId return, so moving a row
// changes their results. The ids of a row must not occur in another row, as the search stops at
// the first hit. A new bar needs its row, a raised kToolBarCount and a menu row with its toggle
// id.
constexpr ToolBarSpec kToolBars[kToolBarCount] = {
    {"スタンダード", 10, 59392, 32907, 1194, kBar0},
    {"直線", 133, 59425, 32911, 1195, kBar1},
    {"表示/図形選択", 135, 59426, 32908, 1196, kBar2},
    {"編集", 136, 59427, 32910, 1197, kBar3},
    {"座標指定", 147, 59428, 32909, 1198, kBar4},
    {"寸法", 150, 59429, 32916, 1199, kBar5},
    {"線種/レイヤー", 156, 59430, 32914, 1200, kBar6},
    {"部品/グループ", 162, 59431, 32917, 1201, kBar7},
    {"ハッチング", 187, 59432, 32918, 1202, kBar8},
    {"スケール", 189, 59433, 32915, 1203, kBar9},
    {"文字", 200, 59434, 32913, 1204, kBar10},
    {"曲線", 206, 59435, 32912, 1205, kBar11},
    {"点マーカ", 237, 59436, 32927, 1206, kBar12},
    {"のり面", 209, 59437, 32919, 1207, kBar13},
    {"防護網", 249, 59438, 32959, 1208, kBar14},
};

// Tips of buttons whose items have no caption of the frame's, or a shorter
// one than the caption.
constexpr Caption kTips[] = {
    {ID_CONTEXT_HELP, "ヘルプ"},
    {ID_CAD_CONVERT, "CAD要素に変換"},
    {32994, "Excel表"},  // 表を Excel 書き出し
};

// The order matters: PointComboModeOf treats the last entry differently from the rest, so new
// entries belong before "既存点".
constexpr const char* kPointEntries[] = {
    "線上の点", "端点", "中点", "中心点", "垂線の足", "交点", "端点・交点", "既存点",
};

}  // namespace

std::span<const ToolBarSpec> ToolBars() { return kToolBars; }

int FindToolBarIndex(const char* title) {
  // A string_view must not be made from a null pointer, so null is answered before the comparison.
  // Titles are compared by content and must match in full.
  if (!title) return -1;
  for (int i = 0; i < kToolBarCount; ++i)
    if (std::string_view(kToolBars[i].title) == title) return i;
  return -1;
}

// Any of a bar's three ids leads to it: 59425, 32911 and 1195 all give 1, the row of "直線". Other
// ids, those of the buttons included, give -1.
int ToolBarIndexOfId(UINT id) {
  for (int i = 0; i < kToolBarCount; ++i) {
    const ToolBarSpec& b = kToolBars[i];
    if (b.windowId == id || b.menuToggle == id || b.contextId == id) return i;
  }
  return -1;
}

// Tells the ids of the combo boxes from those of plain buttons.
bool IsComboId(UINT id) {
  return id == ID_POINT_COMBO || id == ID_LTYPE_COMBO || id == ID_LAYER_COMBO || id == ID_SCALE_COMBO ||
         id == ID_PAPER_COMBO;
}

// Each tip is worked out once and kept, because the caller gets a bare pointer into the stored
// string. Map entries do not move when others are added, so earlier pointers stay good. The map
// has no lock, so calls must not overlap between threads.
const char* ButtonTip(UINT id) {
  static std::map<UINT, std::string> tips;
  auto it = tips.find(id);
  if (it != tips.end()) return it->second.c_str();
  std::string tip;
  // The command's own caption is read first because ItemCaption hides those of button-only items.
  // For 32935, which has no caption at all, both ways fail and the tip stays empty.
  if (const CommandItem* item = FindCommandItem(id); item && item->caption) tip = item->caption;
  else if (const char* caption = ItemCaption(id)) tip = caption;
  // Runs after the captions so that its text wins: 32994 becomes "Excel表" instead of its longer
  // menu caption.
  for (const Caption& c : kTips)
    if (c.id == id) tip = c.text;
  // "移動(&M)...\tAlt+M" → "移動".
  if (size_t tab = tip.find('\t'); tab != std::string::npos) tip.erase(tab);
  // Removes four bytes, the "(&", one single-byte letter and the bracket: "円（半径） (&R)..." becomes
  // "円（半径） ...". The loop after it takes dots and blanks off the end, leaving "円（半径）". It has to
  // come last, since a shortcut or access key would otherwise stop it too early. A dot further
  // inside, as in "のり枠作成.(範囲)", stays.
  if (size_t amp = tip.find("(&"); amp != std::string::npos) tip.erase(amp, 4);
  while (!tip.empty() && (tip.back() == '.' || tip.back() == ' ')) tip.pop_back();
  // An empty tip is stored as well, so the result is never null and an unknown id is searched for
  // only once.
  return tips.emplace(id, tip).first->second.c_str();
}

std::span<const char* const> PointComboEntries() { return kPointEntries; }

// With eight entries only index 7, "既存点", gives 2. Any other number gives 3, and so does -1, the
// index of a Qt combo box with nothing chosen.
int PointComboModeOf(int entry) { return entry == int(std::size(kPointEntries)) - 1 ? 2 : 3; }
