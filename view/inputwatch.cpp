#include "view/inputwatch.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPoint>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace {

// The raw input that counts.
constexpr uint32_t kPointerInput = XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                                   XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE |
                                   XCB_INPUT_XI_EVENT_MASK_RAW_TOUCH_BEGIN | XCB_INPUT_XI_EVENT_MASK_RAW_TOUCH_UPDATE;
constexpr uint32_t kKeyInput = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS;

}  // namespace

std::unique_ptr<CInputWatch> CInputWatch::Open(const std::string& display) {
  int screen = 0;
  xcb_connection_t* c = xcb_connect(display.empty() ? nullptr : display.c_str(), &screen);
  if (!c || xcb_connection_has_error(c)) {
    if (c) xcb_disconnect(c);
    return nullptr;
  }
  std::unique_ptr<CInputWatch> watch(new CInputWatch(c));
  // The input extension, version 2.2 or later: raw input is then delivered
  // whatever grabs other clients hold.  (Asked once, when the watch opens.)
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_input_id);
  if (!ext || !ext->present) return nullptr;
  xcb_input_xi_query_version_reply_t* version =
      xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr);
  const bool recent =
      version && (version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 2));
  std::free(version);
  if (!recent) return nullptr;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screen && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) return nullptr;
  watch->m_root = it.data->root;
  watch->m_opcode = ext->major_opcode;
  return watch;
}

CInputWatch::CInputWatch(xcb_connection_t* connection) : m_connection(connection) {}

CInputWatch::~CInputWatch() { xcb_disconnect(m_connection); }

bool CInputWatch::Usable() const { return !xcb_connection_has_error(m_connection); }

void CInputWatch::Select(bool on, bool keys) {
  struct {
    xcb_input_event_mask_t head;
    uint32_t mask;
  } m{};
  m.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
  m.head.mask_len = 1;
  m.mask = 0;
  if (on) m.mask = kPointerInput | (keys ? kKeyInput : 0);
  // A request without a reply: written out, not waited for.
  xcb_input_xi_select_events(m_connection, m_root, 1, &m.head);
  xcb_flush(m_connection);
}

void CInputWatch::Drain() {
  while (xcb_generic_event_t* e = xcb_poll_for_event(m_connection)) {
    if (m_started && (e->response_type & 0x7f) == XCB_GE_GENERIC &&
        reinterpret_cast<xcb_ge_generic_event_t*>(e)->extension == m_opcode)
      m_came = true;
    std::free(e);
  }
}

void CInputWatch::Start(bool keys) {
  // What is still queued from before (the selection of an earlier paint
  // ends only once the server has read it) does not count.
  m_started = false;
  Drain();
  m_came = false;
  m_started = true;
  Select(true, keys);
}

bool CInputWatch::InputCame() {
  if (!m_started) return false;
  if (!m_came) Drain();
  return m_came;
}

void CInputWatch::Stop() {
  if (!m_started) return;
  m_started = false;
  Select(false, false);
}

// ---- the paint's stop check

namespace {

// The program's watch: opened at the first screen paint on X, kept while
// its connection holds.
CInputWatch* ProgramWatch() {
  static std::unique_ptr<CInputWatch> watch;
  static bool tried = false;
  if (watch && !watch->Usable()) watch.reset();
  if (!tried) {
    tried = true;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
      const char* env = std::getenv("DISPLAY");
      watch = CInputWatch::Open(env ? env : "");
    }
  }
  return watch.get();
}

}  // namespace

std::function<bool()> PaintStopCheck(std::chrono::milliseconds every) {
  CInputWatch* watch = ProgramWatch();
  const auto made = std::chrono::steady_clock::now();
  if (!watch) {
    // Where the pointer is, the window system tells only by asking it.
    const QPoint pointer = QCursor::pos();
    return [pointer, every, asked = made]() mutable {
      const auto now = std::chrono::steady_clock::now();
      if (now - asked < every) return false;
      asked = now;
      return QCursor::pos() != pointer;
    };
  }
  // Keys typed into another program do not stop the paint.
  watch->Start(QGuiApplication::applicationState() == Qt::ApplicationActive);
  // The watch stops listening with the last copy of the check.
  std::shared_ptr<CInputWatch> listening(watch, [](CInputWatch* w) { w->Stop(); });
  return [listening, every, asked = made]() mutable {
    const auto now = std::chrono::steady_clock::now();
    if (now - asked < every) return false;
    asked = now;
    return listening->InputCame();
  };
}
