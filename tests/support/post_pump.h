#pragma once
// Posted calls in tests: what commands post (the end of a command, the layer
// dialog refresh …) waits here until the test runs the pump, the way the
// event loop would after the current input event.
#include <cstddef>
#include <deque>
#include <functional>

namespace testsupport {

class PostPump {
 public:
  void Post(std::function<void()> call) { m_calls.push_back(std::move(call)); }
  size_t Pending() const { return m_calls.size(); }
  // Runs the queued calls, also those posted meanwhile, until none is left
  // or `limit` calls ran (a call that keeps posting itself).  Returns how many ran.
  size_t Run(size_t limit = 10000) {
    size_t ran = 0;
    while (!m_calls.empty() && ran < limit) {
      auto call = std::move(m_calls.front());
      m_calls.pop_front();
      call();
      ++ran;
    }
    return ran;
  }
  void Clear() { m_calls.clear(); }

 private:
  std::deque<std::function<void()>> m_calls;
};

}  // namespace testsupport
