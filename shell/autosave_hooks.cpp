/*
 * Holds the one set of auto-save callbacks, empty until installed.
 */
#include "shell/autosave_hooks.h"

AutoSaveHooks& AppAutoSaveHooks() {
  static AutoSaveHooks hooks;
  return hooks;
}
