/*
 * Defines the shared mode values, all starting at 0, and swaps the cursor kind.
 */
#include "app/progmodes.h"

int ProgramModes::nCommand = 0;
int ProgramModes::nSelectMode = 0;
int ProgramModes::nSnapMode = 0;
int ProgramModes::nCursorKind = 0;

int SetViewCursorKind(int kind) {
  int prev = ProgramModes::nCursorKind;
  ProgramModes::nCursorKind = kind;
  return prev;
}
