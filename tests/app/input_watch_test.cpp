// The paint's watch on the user's input, against an X server of the test's
// own (Xvfb) whose pointer and keyboard xdotool works through the server's
// test extension, as a user's hand would: the watch says "input" after a
// move, a wheel notch, a click or a key, never for what came before it
// started; and a window of another client that asks for its input the way
// Qt does still gets every event, its button presses included.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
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

// An X server of the test's own, ended with the suite.
class Server {
 public:
  Server() {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    m_pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp"}, "",
                  &fa);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    char num[32] = {};
    const ssize_t k = m_pid > 0 ? read(fds[0], num, sizeof num - 1) : -1;
    close(fds[0]);
    if (k > 0) m_display = ":" + std::string(num, std::strcspn(num, "\n"));
  }
  ~Server() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
  const std::string& Display() const { return m_display; }

 private:
  pid_t m_pid = -1;
  std::string m_display;
};

// xdotool on the server; true when it ran and succeeded (it has then
// waited for the server to take every request).
bool Xdo(const std::string& display, std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  const pid_t pid = Spawn(args, display);
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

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
    ASSERT_TRUE(Xdo(server->Display(), {"mousemove", "400", "300"})) << "xdotool (scripts/setup.sh installs it)";
    watch = CInputWatch::Open(server->Display());
    ASSERT_TRUE(watch) << "the server has no raw input";
  }
  const std::string& Display() const { return server->Display(); }

  static Server* server;
  std::unique_ptr<CInputWatch> watch;
};
Server* InputWatch::server = nullptr;

TEST_F(InputWatch, SaysInputAfterTheUsersActNotBefore) {
  struct Case {
    const char* what;
    std::vector<std::string> act;
    bool keys;    // key presses asked for
    bool counts;  // the act is input the paint stops for
  };
  const Case cases[] = {
      {"pointer moved", {"mousemove_relative", "--", "6", "4"}, false, true},
      {"pointer moved back", {"mousemove_relative", "--", "-6", "-4"}, true, true},
      {"wheel notch in", {"click", "4"}, false, true},
      {"wheel notch out", {"click", "5"}, false, true},
      {"click", {"click", "1"}, false, true},
      {"key", {"key", "a"}, true, true},
      {"key while another program is active", {"key", "a"}, false, false},
      // A pointer put somewhere by a program is no user's hand.
      {"pointer warped by a program", {"mousemove", "100", "100"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Input before the start does not count, nor does input after a stop.
    ASSERT_TRUE(Xdo(Display(), {"mousemove_relative", "--", "3", "3", "key", "b", "click", "4"}));
    watch->Start(c.keys);
    EXPECT_FALSE(watch->InputCame());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(watch->InputCame()) << "input without an act";
    ASSERT_TRUE(Xdo(Display(), c.act));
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
  ASSERT_TRUE(Xdo(Display(), {"mousemove_relative", "--", "5", "5", "click", "1", "key", "a"}));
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
