// The command factory: command number → command class.  The class of number
// n is CCom followed by n (two digits below 10).  Numbers whose class is not
// in the program give no command (the previous one is still ended).
#include <array>

#include "commands/line/com01.h"
#include "view/commandsset.h"

namespace {

using Creator = CComBase* (*)();

template <class T>
CComBase* Make() {
  return new T;
}

struct Entry {
  int number;
  Creator create;
};

// Every number that names a command class, by the library that defines it.
// A null creator marks a number whose class is not built yet.
constexpr Entry kCommands[] = {
    // drawing and editing commands
    {1, Make<CCom01>}, {2, nullptr}, {3, nullptr}, {55, nullptr},
    {7, nullptr}, {8, nullptr}, {15, nullptr}, {16, nullptr}, {17, nullptr}, {144, nullptr},
    {5, nullptr}, {6, nullptr}, {54, nullptr}, {57, nullptr},
    {9, nullptr}, {10, nullptr}, {11, nullptr}, {12, nullptr}, {13, nullptr}, {14, nullptr},
    {36, nullptr}, {37, nullptr}, {38, nullptr}, {39, nullptr}, {41, nullptr}, {42, nullptr}, {43, nullptr},
    {60, nullptr}, {63, nullptr},
    {19, nullptr}, {20, nullptr}, {21, nullptr}, {22, nullptr}, {23, nullptr}, {24, nullptr},
    {25, nullptr}, {26, nullptr}, {27, nullptr}, {51, nullptr}, {53, nullptr},
    {30, nullptr}, {31, nullptr}, {32, nullptr}, {33, nullptr},
    {52, nullptr}, {56, nullptr}, {65, nullptr}, {66, nullptr}, {141, nullptr},
    {34, nullptr}, {58, nullptr}, {62, nullptr}, {29, nullptr}, {35, nullptr},
    {61, nullptr}, {140, nullptr}, {142, nullptr}, {143, nullptr},
    // the closed figure of the command framework
    {4, nullptr},
    // commands of the program itself
    {40, nullptr}, {50, nullptr}, {145, nullptr}, {45, nullptr}, {46, nullptr}, {47, nullptr}, {48, nullptr}, {49, nullptr},
    // slope commands
    {101, nullptr}, {102, nullptr}, {103, nullptr}, {104, nullptr}, {105, nullptr}, {106, nullptr}, {107, nullptr},
    {120, nullptr}, {100, nullptr}, {108, nullptr}, {121, nullptr}, {130, nullptr}, {131, nullptr}, {132, nullptr},
};

}  // namespace

CComBase* CreateCommand(int number) {
  for (const Entry& e : kCommands)
    if (e.number == number) return e.create ? e.create() : nullptr;
  return nullptr;
}
