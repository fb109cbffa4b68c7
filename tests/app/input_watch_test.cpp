// The paint's watch on the user's input, against an X server of the test's
// own (Xvfb) whose pointer, wheel and keyboard are worked through the
// server's test extension (XTest), as a user's hand would: the watch says "input" after a
// move, a wheel notch, a click or a key, never for what came before it
// started; and a window of another client that asks for its input the way
// Qt does still gets every event, its button presses included.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/widget_app.h"
#include "view/inputwatch.h"

extern char** environ;

namespace {

// Starts `args` with DISPLAY set to `display` (empty: as it is); the
// process id, or -1.
pid_t Spawn(const std::vector<std::string>& args, const std::string& display, posix_spawn_file_actions_t* fa = nullptr) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  std::vector<char*> av, ev;
  for (const auto& a : args) av.push_back(const_cast<char*>(a.c_str()));
  av.push_back(nullptr);
  for (const auto& e : env) ev.push_back(const_cast<char*>(e.c_str()));
  ev.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, av[0], fa, nullptr, av.data(), ev.data()) != 0) return -1;
  return pid;
}

// Whether display `n` is in use: its lock file is there, or a server
// answers on its abstract socket (which clients try first).
bool DisplayTaken(int n) {
  if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) return true;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
  std::memcpy(addr.sun_path + 1, name.data(), name.size());  // abstract: a leading NUL
  const bool answered =
      connect(fd, reinterpret_cast<sockaddr*>(&addr), socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size())) == 0;
  close(fd);
  return answered;
}

// An X server of the test's own on a free display, ended with the suite.
// Its screen has a size of its own, by which the test knows it reached its
// own server.
class Server {
 public:
  static constexpr int kWidth = 808, kHeight = 606;
  Server() {
    // A number not used before by this process: the server of an earlier
    // run may still be going away.
    static int next = 200 + int(getpid() % 400);
    for (int tries = 0; tries < 20 && m_display.empty(); ++tries) {
      const int n = next++;
      if (DisplayTaken(n)) continue;
      posix_spawn_file_actions_t fa;
      posix_spawn_file_actions_init(&fa);
      posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
      // None of the test process's open files goes to the server.
      posix_spawn_file_actions_addclosefrom_np(&fa, 3);
      const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
      // -noreset: the server would start afresh (refusing connections
      // meanwhile) whenever its last client leaves.
      m_pid = Spawn({"Xvfb", ":" + std::to_string(n), "-screen", "0", size, "-nolisten", "tcp", "-noreset"}, "", &fa);
      posix_spawn_file_actions_destroy(&fa);
      if (m_pid > 0 && Reached(":" + std::to_string(n))) m_display = ":" + std::to_string(n);
      else End();
    }
  }
  ~Server() { End(); }
  const std::string& Display() const { return m_display; }

 private:
  // Waits for the server to answer (it may also have ended: the display was
  // taken meanwhile); true when it is the one started here.
  bool Reached(const std::string& display) const {
    for (int attempt = 0; attempt < 500; ++attempt) {
      if (waitpid(m_pid, nullptr, WNOHANG) != 0) return false;
      xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
      bool own = false;
      if (!xcb_connection_has_error(c)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        own = screen->width_in_pixels == kWidth && screen->height_in_pixels == kHeight;
      }
      xcb_disconnect(c);
      if (own) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  void End() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
    m_display.clear();
  }

  pid_t m_pid = -1;
  std::string m_display;
};

// The user's hand: input made through the server's test extension, as a
// device would make it.  Each act returns once the server has taken it.
class Hand {
 public:
  explicit Hand(const std::string& display) : m_c(xcb_connect(display.c_str(), nullptr)) {
    if (xcb_connection_has_error(m_c)) return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(m_c, &xcb_test_id);
    m_ok = ext && ext->present;
  }
  ~Hand() { xcb_disconnect(m_c); }
  bool Ok() const { return m_ok; }
  void Move(int dx, int dy) { Fake(XCB_MOTION_NOTIFY, 1, dx, dy); }
  void Click(int button) {
    Fake(XCB_BUTTON_PRESS, uint8_t(button));
    Fake(XCB_BUTTON_RELEASE, uint8_t(button));
  }
  void Key(int keycode) {
    Fake(XCB_KEY_PRESS, uint8_t(keycode));
    Fake(XCB_KEY_RELEASE, uint8_t(keycode));
  }
  // The pointer put somewhere by a program (no device moved it).
  void Warp(int x, int y) {
    xcb_warp_pointer(m_c, XCB_NONE, m_root, 0, 0, 0, 0, int16_t(x), int16_t(y));
    Sync();
  }

 private:
  void Fake(uint8_t type, uint8_t detail, int x = 0, int y = 0) {
    xcb_test_fake_input(m_c, type, detail, XCB_CURRENT_TIME, XCB_NONE, int16_t(x), int16_t(y), 0);
    Sync();
  }
  void Sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

  xcb_connection_t* m_c;
  xcb_window_t m_root = 0;
  bool m_ok = false;
};

// Asks `seen` again until it holds or a generous limit passes (a wait for
// the server, no measure of speed).
bool Eventually(const std::function<bool()>& seen) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < limit) {
    if (seen()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return seen();
}

constexpr int kKeyA = 38;  // the key "a" of the server's keyboard

class InputWatch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = new Server; }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    EnsureWidgetApplication();
    ASSERT_FALSE(server->Display().empty()) << "Xvfb (scripts/setup.sh installs it) did not start";
    hand = std::make_unique<Hand>(server->Display());
    ASSERT_TRUE(hand->Ok()) << "no test extension on " << server->Display();
    hand->Warp(400, 300);
    watch = CInputWatch::Open(server->Display());
    ASSERT_TRUE(watch) << "the server has no raw input";
  }
  const std::string& Display() const { return server->Display(); }

  static Server* server;
  std::unique_ptr<Hand> hand;
  std::unique_ptr<CInputWatch> watch;
};
Server* InputWatch::server = nullptr;

TEST_F(InputWatch, SaysInputAfterTheUsersActNotBefore) {
  struct Case {
    const char* what;
    std::function<void(Hand&)> act;
    bool keys;    // key presses asked for
    bool counts;  // the act is input the paint stops for
  };
  const Case cases[] = {
      {"pointer moved", [](Hand& h) { h.Move(6, 4); }, false, true},
      {"pointer moved back", [](Hand& h) { h.Move(-6, -4); }, true, true},
      {"wheel notch in", [](Hand& h) { h.Click(4); }, false, true},
      {"wheel notch out", [](Hand& h) { h.Click(5); }, false, true},
      {"click", [](Hand& h) { h.Click(1); }, false, true},
      {"key", [](Hand& h) { h.Key(kKeyA); }, true, true},
      {"key while another program is active", [](Hand& h) { h.Key(kKeyA); }, false, false},
      // A pointer put somewhere by a program is no user's hand.
      {"pointer warped by a program", [](Hand& h) { h.Warp(100, 100); }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Input before the start does not count, nor does input after a stop.
    hand->Move(3, 3);
    hand->Key(kKeyA);
    hand->Click(4);
    watch->Start(c.keys);
    EXPECT_FALSE(watch->InputCame());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(watch->InputCame()) << "input without an act";
    c.act(*hand);
    if (c.counts) {
      EXPECT_TRUE(Eventually([&] { return watch->InputCame(); }));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_FALSE(watch->InputCame());
    }
    watch->Stop();
    EXPECT_FALSE(watch->InputCame());
  }
}

// A client that asks for its window's input as Qt does: the core events
// (the button press among them, which one client at a time may hold) and
// the input extension's pointer events, which the server delivers before
// the core ones.
TEST_F(InputWatch, TakesNothingFromTheWindowsOwnConnection) {
  int screenNo = 0;
  xcb_connection_t* c = xcb_connect(Display().c_str(), &screenNo);
  ASSERT_FALSE(xcb_connection_has_error(c));
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t w = xcb_generate_id(c);
  const uint32_t core = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE |
                        XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_BUTTON_MOTION |
                        XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_POINTER_MOTION;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, screen->width_in_pixels,
                    screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  watch->Start(true);
  // Asked while the watch listens: nothing of it is held by the watch.
  EXPECT_EQ(xcb_request_check(c, xcb_change_window_attributes_checked(c, w, XCB_CW_EVENT_MASK, &core)), nullptr);
  xcb_input_xi_query_version_reply_t* v =
      xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr);
  ASSERT_NE(v, nullptr);
  std::free(v);
  struct {
    xcb_input_event_mask_t head;
    uint32_t mask;
  } m{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
      XCB_INPUT_XI_EVENT_MASK_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_BUTTON_RELEASE |
          XCB_INPUT_XI_EVENT_MASK_MOTION | XCB_INPUT_XI_EVENT_MASK_ENTER | XCB_INPUT_XI_EVENT_MASK_LEAVE};
  EXPECT_EQ(xcb_request_check(c, xcb_input_xi_select_events_checked(c, w, 1, &m.head)), nullptr);
  xcb_map_window(c, w);
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // the server has done the above

  const uint8_t xi = xcb_get_extension_data(c, &xcb_input_id)->major_opcode;
  bool moved = false, pressed = false, released = false, key = false;
  auto read = [&] {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      const auto* ge = reinterpret_cast<xcb_ge_generic_event_t*>(e);
      if ((e->response_type & 0x7f) == XCB_GE_GENERIC && ge->extension == xi) {
        moved |= ge->event_type == XCB_INPUT_MOTION;
        pressed |= ge->event_type == XCB_INPUT_BUTTON_PRESS;
        released |= ge->event_type == XCB_INPUT_BUTTON_RELEASE;
      }
      key |= (e->response_type & 0x7f) == XCB_KEY_PRESS;
      std::free(e);
    }
  };
  read();
  moved = pressed = released = key = false;
  hand->Move(5, 5);
  hand->Click(1);
  hand->Key(kKeyA);
  EXPECT_TRUE(Eventually([&] { return watch->InputCame(); }));
  EXPECT_TRUE(Eventually([&] {
    read();
    return moved && pressed && released && key;
  })) << "moved " << moved << " pressed " << pressed << " released " << released << " key " << key;
  watch->Stop();
  xcb_disconnect(c);
}

TEST_F(InputWatch, NoServerNoWatch) {
  EXPECT_EQ(CInputWatch::Open(":" + std::to_string(9999)), nullptr);
  // Off screen the paint's check compares the pointer's place (which does
  // not move there): no stop.
  const auto stop = PaintStopCheck(std::chrono::milliseconds(0));
  EXPECT_FALSE(stop());
}

}  // namespace
