#pragma once
// The command registry.  Every command registers itself once, in its own
// source file, with everything the program needs to know about it: number,
// class, caption, item id and guide texts.  The factory of the command
// holder and the string table are built from these registrations.
//
//   static const CommandRegistrar kRegistration({
//       .number = 1, .className = "CCom01", .create = MakeCommand<CCom01>,
//       .caption = "…", .itemId = 32772, .strings = {...}});
//
// The program's defined menu items and tool bars are one table of the main
// frame, which places the commands it knows; their registrations carry no
// menu path, button or accelerator (a test holds the two together).  Only a
// command outside that table brings its own menu path, tool-bar button and
// accelerator, and the frame adds them after the table's; its button shows
// the picture file of its item id, as every button does (its text while it
// has none).
#include <vector>

#include "interfaces/win/wintypes.h"

class CComBase;

// A string of the string table that a command owns (its guide texts).
struct CommandString {
  UINT id;
  const char* text;
};

// Where the button of a command outside the frame's table sits.  bar: index
// in the main frame's bar order (0 "スタンダード", 1 "直線", …); the button
// follows the table's buttons of that bar, in the order of the command
// numbers; index: the place among the bar's buttons (separators not counted)
// that the command asks for, which the frame does not use yet.
struct ToolButtonPlace {
  int bar = -1;
  int index = -1;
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
  // Only for a command outside the frame's table (see above).
  // Menu placement: popup captions and the item text, separated by '/',
  // e.g. "作図(&D)/単独線(&O)..."; null = no menu item.  The item text is
  // what follows the last '/', so it holds none itself.
  const char* menuPath = nullptr;
  // Text of the tool-bar button (tip and label when there is no picture).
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
