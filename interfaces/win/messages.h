#pragma once
// Window message numbers.  The private messages between commands, dialogs,
// the drawing view and the main frame have fixed numbers (WM_USER + offset);
// a few private numbers travel as WM_COMMAND identifiers instead and are
// kept in their own enumeration, since some of them lie inside the message
// range.
#include "interfaces/win/wintypes.h"

// Standard messages the program refers to.
enum StandardMessage : UINT {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_SIZE = 0x0005,
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_SETREDRAW = 0x000B,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_SHOWWINDOW = 0x0018,
  WM_SETCURSOR = 0x0020,
  WM_HELPINFO = 0x0053,
  WM_NCLBUTTONDOWN = 0x00A1,
  WM_NCRBUTTONDOWN = 0x00A4,
  WM_NCMBUTTONDOWN = 0x00A7,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_COMMAND = 0x0111,
  WM_TIMER = 0x0113,
  WM_HSCROLL = 0x0114,
  WM_VSCROLL = 0x0115,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  WM_MOUSEWHEEL = 0x020A,
  WM_DROPFILES = 0x0233,
  WM_USER = 0x0400,  // 1024: first private number
};

// Private messages of the drawing view and the main frame.
enum ViewMessage : UINT {
  WM_SNAPMODECHANGED = WM_USER + 107,     // 1131 frame → view: new, previous coordinate mode
  WM_SETCOMMAND = WM_USER + 108,          // 1132 → frame (mostly posted) / frame → view: command number
  WM_KEYINPOINT = WM_USER + 109,          // 1133 coordinate text, unit mode → 1 accepted / 0
  WM_SYNCTOOLBARS = WM_USER + 110,        // 1134 → frame: view, 0 all combos / 1 scale only
  WM_SETCURRENTVIEW = WM_USER + 111,      // 1135 → frame: 0, view
  WM_SETCURLTYPE = WM_USER + 112,         // 1136 frame → view: 1-based line type
  WM_SETACTIVELAYER = WM_USER + 113,      // 1137 frame → view: layer index
  WM_GETPENOBJECT = WM_USER + 116,        // 1140 pen kind 0/1/2, line type → CPen*
  WM_GETVIEWINFO = WM_USER + 117,         // 1141 → CViewInfo*
  WM_GETDRAWINGVALUE = WM_USER + 118,     // 1142 0 line type, 1 layer, 2 scale → value
  WM_GETLAYERACTIVATION = WM_USER + 119,  // 1143 → CLayerActivation*
  WM_UPDATEWNDRGN = WM_USER + 120,        // 1144 → rebuild of the visible list
  WM_GETOBJMANAGE = WM_USER + 121,        // 1145 → CObjManage*
  WM_ENTRYSTROKE = WM_USER + 123,         // 1147 CStroke* (store takes it), flag → position
  WM_ENTRYSTROKELIST = WM_USER + 124,     // 1148 CMyObList* (strokes move), flag
  WM_GETSELECTMODE = WM_USER + 126,       // 1150 → frame: selection mode
  WM_SETMOUSETYPE = WM_USER + 127,        // 1151 1 set / 0 query, cursor kind → previous/current
  WM_INPUTPARAM = WM_USER + 128,          // 1152 double*, unit mode
  WM_SETCURSORVALUE = WM_USER + 129,      // 1153 to the value window: double*, scale or 0
  WM_MOVESHIFTORIGIN = WM_USER + 130,     // 1154 CDPoint* or null
  WM_SHOWORIGINMARK = WM_USER + 131,      // 1155 1 show / 0 hide → 1
  WM_GETSELECTSTATE = WM_USER + 133,      // 1157 → 1 when a command is current
  WM_DISPGUIDESTRING = WM_USER + 134,     // 1158 guide text (char*), 1
  WM_SETBLOCKPART = WM_USER + 136,        // 1160 CBlock* just read
  WM_GETSIZELTYPEL = WM_USER + 137,       // 1161 → first dimension default line type
  WM_GETSIZELTYPEM = WM_USER + 138,       // 1162 → second dimension default line type
  WM_SETSIZELTYPES = WM_USER + 139,       // 1163 first, second default
  WM_GETLTYPEARRAY = WM_USER + 140,       // 1164 → CLTypeArray* in use
  WM_GETREPEATNAME = WM_USER + 141,       // 1165 → caption (char*) or null
  WM_COMMANDSTATE = WM_USER + 143,        // 1167 → frame: 1 busy / 0 idle
  WM_GETARCHIVEVERSION = WM_USER + 144,   // 1168 → serialisation version
  WM_SETARCHIVEVERSION = WM_USER + 145,   // 1169 header text (char*)
  WM_SETSLOPEDIRTY = WM_USER + 146,       // 1170 → frame: 1 unsaved / 0 saved
  WM_SETANCHORDIRTY = WM_USER + 147,      // 1171 → frame: 1 unsaved / 0 saved
  WM_LAYERCHANGED = WM_USER + 150,        // 1174 → frame (posted): view, layer or -1
  WM_REFRESHLAYERDLG = WM_USER + 151,     // 1175 → frame (posted)
  WM_GETQUANTITYTABLE = WM_USER + 152,    // 1176 → frame-quantity table
  WM_GETREALORIGIN = WM_USER + 153,       // 1177 → CDPoint* of the real-coordinate origin
};

// Identifiers sent to the view as WM_COMMAND.
enum ViewCommandId : UINT {
  ID_ERASE_SELECTION = 1129,   // erase the selected strokes
  ID_REFRESH_TEMPDRAW = 1146,  // redraw the temporary figure of the receiver
  ID_UPDATE_SCALELIST = 1156,  // rebuild the scale list, sync the tool bars
  ID_PASTE_STROKES = 1159,     // the view's paste
  ID_ENTRY_CONFIRM = 32854,    // "確定 \tEnter"
  ID_RESET_SNAPALL = 32855,    // "全 選択解除\tCtrl+A"
  ID_STROKE_PROPERTY = 32856,  // "ﾌﾟﾛﾊﾟﾃｨ\tCtrl+D"
  ID_OPERATION_END = 32857,    // "操作終了\tESC"
  ID_BACK_POINT = 32858,       // "1点 戻る\tCtrl+W"
  ID_RESET_SNAPONE = 32859,    // "１  選択解除\tCtrl+Q"
  ID_COMMAND_REPEAT = 32902,   // "ﾘﾋﾟｰﾄ\tCtrl+R"
};

// Name of a private message or view command id ("WM_SETCOMMAND"), for logs
// and test messages; nullptr for numbers that are not ours.
const char* ViewMessageName(UINT message);
const char* ViewCommandName(UINT id);
