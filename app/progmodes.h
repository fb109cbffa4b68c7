#pragma once
// Program-wide values kept by the main frame code and read by the views'
// command holders: the current command number, the selection mode
// (0 single stroke, 1 group, 2 fence line, 3 window, 4 polygon) and the
// coordinate mode (0 free, 1 grid, 2 existing points, 3 on a line, 4 intersection).
struct ProgramModes {
  static int nCommand;
  static int nSelectMode;
  static int nSnapMode;
  static int nCursorKind;
};

// Stores the program-wide cursor kind that the views show; returns the previous kind.
int SetViewCursorKind(int kind);
