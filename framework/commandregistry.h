#pragma once
// The command registry.  Every command registers itself once, in its own
// source file, with everything the program needs to know about it: number,
// class, caption, menu item, tool-bar button, accelerator and guide texts.
// The factory of the command holder, the main frame's menus and tool bars
// and the string table are built from these registrations, so adding a
// command touches only its own files.
//
//   static const CommandRegistrar kRegistration({
//       .number = 1, .className = "CCom01", .create = MakeCommand<CCom01>,
//       .caption = "…", .itemId = 32772, .menuPath = "…/…", ...});
#include <vector>

#include "interfaces/win/wintypes.h"

class CComBase;

// A string of the string table that a command owns (its guide texts).
struct CommandString {
  UINT id;
  const char* text;
};

// Where the command's button sits.  bar: index in the main frame's bar order
// (0 "スタンダード", 1 "直線", …); index: position among the bar's buttons,
// separators not counted; image: name of the button picture (24 × 23), or
// null while the command has none (the button then shows its text).
struct ToolButtonPlace {
  int bar = -1;
  int index = -1;
  const char* image = nullptr;
};

struct CommandRegistration {
  int number = 0;
  const char* className = nullptr;
  // Creates the command object (its default constructor); null while the
  // number is known but its class is not built yet.
  CComBase* (*create)() = nullptr;
  // GetComCaption: the repeat item's caption.
  const char* caption = nullptr;
  // Menu item and tool-bar button id (the two share one action), 0 = none.
  UINT itemId = 0;
  // Menu placement: popup captions and the item text, separated by '/',
  // e.g. "作図(&D)/単独線(&O)..."; null = no menu item.
  const char* menuPath = nullptr;
  // Text of the tool-bar button (tip and label when there is no image).
  const char* buttonText = nullptr;
  ToolButtonPlace button = {};
  // Key sequence in Qt's portable form ("Alt+M", "Delete"), or null.
  const char* accelerator = nullptr;
  // The guide texts, with their string ids (entered in the string table).
  std::vector<CommandString> strings = {};
};

// Enters a registration; its strings go into the string table (an id that
// already has another text is a conflict there, see ResStringConflicts).  A
// second registration of a number is refused (false) and leaves the first;
// when it names another class it is a conflict (DuplicateCommandNumbers).
bool RegisterCommand(const CommandRegistration& registration);

// Takes a registration back (its strings stay in the string table); false
// when the number has none.  For registrations made for a while, as tests do.
bool UnregisterCommand(int number);

// Registers at load time of the library that defines it.
struct CommandRegistrar {
  explicit CommandRegistrar(const CommandRegistration& registration) { RegisterCommand(registration); }
};

template <class T>
CComBase* MakeCommand() {
  return new T;
}

// The registration of a number, or null.
const CommandRegistration* FindCommand(int number);
// Every registration, by number.
std::vector<const CommandRegistration*> RegisteredCommands();
// Numbers registered a second time with another class (the later
// registrations were refused).
std::vector<int> DuplicateCommandNumbers();

// The factory: a new object of the class of command number n, or null when
// n has no class.
CComBase* CreateCommand(int number);
