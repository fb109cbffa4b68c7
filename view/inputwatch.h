#pragma once
// Whether the user has touched the pointer, the wheel or the keyboard while
// a long paint runs, found out without asking the window system's server
// (no round trip): an X connection of our own is told of every raw input
// (pointer motion, wheel and other buttons, key presses) on the screen, and
// a check only looks at what has already come in on it.
//
// Raw input goes to every client that asks for it, beside the normal
// delivery to windows: nothing is taken from the program's own connection
// (Qt still gets every move, click and key), and no button press is selected
// on a window (only one client may hold that).  The program's own events are
// never read.  A pointer moved by a program (a warp) is no user input and
// does not count.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

struct xcb_connection_t;

class CInputWatch {
 public:
  // A watch on the X display `display` (empty: the one $DISPLAY names);
  // null where there is no such display or it has no raw input (XInput 2).
  static std::unique_ptr<CInputWatch> Open(const std::string& display);
  ~CInputWatch();
  CInputWatch(const CInputWatch&) = delete;
  CInputWatch& operator=(const CInputWatch&) = delete;

  // From now on input counts: what came before is dropped.  Input is only
  // asked for between Start and Stop, so none piles up while nothing paints.
  // Key presses count with `keys` only (the program is the active one: the
  // keys are typed into it).
  void Start(bool keys);
  // True when input has come in since Start (looks at what the connection
  // has received, without a request).  False after Stop, or when the
  // connection is lost.
  bool InputCame();
  // Input is no longer asked for.
  void Stop();
  // False once the connection to the server is broken.
  bool Usable() const;

 private:
  explicit CInputWatch(xcb_connection_t* connection);
  void Select(bool on, bool keys);
  void Drain();

  xcb_connection_t* m_connection = nullptr;
  unsigned m_root = 0;
  unsigned char m_opcode = 0;  // the input extension's major opcode
  bool m_started = false;
  bool m_came = false;
};

// The stop check of a screen paint, asked on the painting thread: true once
// the user has moved the pointer, turned the wheel or pressed a key since it
// was made, looked at no more often than every `every`.  On X the program's
// watch (opened at the first paint) is used; without one (off screen,
// Wayland, no input extension) the pointer's place is compared with its
// place when the check was made.  The watch stops listening when the last
// copy of the check goes.
std::function<bool()> PaintStopCheck(std::chrono::milliseconds every);
