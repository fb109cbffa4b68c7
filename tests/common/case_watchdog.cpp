// Watchdog of the running test case.  ctest runs a whole test program (or a
// shard of it) as one entry, so its own time limit would only name the
// program.  This listener names the case instead: when one case runs longer
// than ZOREK5_CASE_TIMEOUT seconds (default 300), it prints the case's full
// name and ends the process, so the entry fails with that name in its output
// before ctest's limit is reached.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

class CaseWatchdog : public ::testing::EmptyTestEventListener {
 public:
  explicit CaseWatchdog(std::chrono::seconds limit) : limit_(limit) {
    thread_ = std::thread([this] { Watch(); });
  }
  ~CaseWatchdog() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void OnTestStart(const ::testing::TestInfo& info) override {
    std::lock_guard<std::mutex> lock(mutex_);
    name_ = std::string(info.test_suite_name()) + "." + info.name();
    started_ = std::chrono::steady_clock::now();
    running_ = true;
    wake_.notify_all();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
    ++finished_;
    wake_.notify_all();
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      if (!running_) {
        wake_.wait(lock, [this] { return stop_ || running_; });
        continue;
      }
      const auto deadline = started_ + limit_;
      const unsigned long watched = finished_;
      if (wake_.wait_until(lock, deadline, [&] { return stop_ || finished_ != watched; })) continue;
      std::fprintf(stderr, "\n[ TIMEOUT  ] %s ran longer than %lld s\n", name_.c_str(),
                   static_cast<long long>(limit_.count()));
      std::fflush(stderr);
      std::fflush(stdout);
      std::_Exit(124);
    }
  }

  const std::chrono::seconds limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
  std::string name_;
  std::chrono::steady_clock::time_point started_{};
  unsigned long finished_ = 0;
  bool running_ = false;
  bool stop_ = false;
};

long LimitSeconds() {
  const char* text = std::getenv("ZOREK5_CASE_TIMEOUT");
  if (!text || !*text) return 300;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return (end && *end == '\0' && value > 0) ? value : 300;
}

// Installed before main() runs the tests; gtest owns and deletes the listener.
[[maybe_unused]] const bool g_installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CaseWatchdog(std::chrono::seconds(LimitSeconds())));
  return true;
}();

}  // namespace
