#pragma once
// Named values of the integer selectors that travel between commands, the
// view and the main frame.  The numbers are those of the message protocol
// and of the stored settings: never renumber them.

// WM_GETDRAWINGVALUE: what to read.  Other values answer 0.
enum DrawingValue : int {
  DV_LINETYPE = 0,  // current line-type index (0-based, -1 before one is set)
  DV_LAYER = 1,     // active layer index
  DV_SCALE = 2,     // scale denominator of the drawing, truncated
};

// WM_GETPENOBJECT: which pen.  Other values give no pen.
enum PenKind : int {
  PEN_LINETYPE = 0,    // screen (or print) pen of a line type
  PEN_RUBBERBAND = 1,  // the program-wide rubber-band pen
  PEN_SELECTION = 2,   // the selection pen as wide as a line type's pen
};

// WM_SETMOUSETYPE wParam.
enum MouseTypeOp : int {
  MOUSETYPE_QUERY = 0,
  MOUSETYPE_SET = 1,
};

// The program-wide cursor kind that the views show.  Kind 5 and unknown
// values leave the cursor as it is.
enum CursorKind : int {
  CURSOR_DRAW = 0,       // cross-hair of the drawing commands
  CURSOR_ZOOM = 1,       // zoom window
  CURSOR_ARROW = 2,      // menus
  CURSOR_SELECT = 3,     // selecting, no command
  CURSOR_SNAPHIT = 4,    // a snap found its point
  CURSOR_HAND_TURN = 6,  // slope commands
  CURSOR_HAND_MOVE = 7,  // slope commands, middle-button pan
  CURSOR_WAIT = 8,       // a long step runs (CWaitCursor)
};

// Coordinate (point snapping) modes; also the index of the holder's strategies.
enum CoordMode : int {
  COORD_FREE = 0,
  COORD_GRID = 1,
  COORD_OLDPOINT = 2,  // existing points
  COORD_ONLINE = 3,    // on a line
  COORD_CROSS = 4,     // intersection
  COORD_MODE_COUNT = 5,
};

// Selection modes; also the index of the holder's selectors.
enum SelectMode : int {
  SELECT_ONE = 0,      // single stroke
  SELECT_GROUP = 1,    // group
  SELECT_ARROW = 2,    // fence line
  SELECT_RECT = 3,     // window
  SELECT_POLYGON = 4,  // polygon fence
  SELECT_MODE_COUNT = 5,
};

// Unit modes of typed lengths and coordinates.
enum UnitMode : int {
  UNIT_REAL_MM = 0,
  UNIT_REAL_M = 1,
  UNIT_PAPER_MM = 2,
  UNIT_PAPER_M = 3,
};

// Rubber-band state of a command (m_nMoveStat).
enum MoveStat : int {
  MOVE_NONE = 0,   // nothing drawn: the next move draws at the new point
  MOVE_DRAWN = 1,  // drawn at m_CurPoint: a move erases it and draws anew
  MOVE_ERASE = 2,  // drawn and to be erased: a move erases it, draws nothing
};
