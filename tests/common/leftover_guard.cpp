// The guard against state one test leaves behind for the next (see
// leftover_guard.h), with the pieces every test program shares.
#include "tests/common/leftover_guard.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "interfaces/win/post_queue.h"
#include "interfaces/win/prompter.h"

namespace testsupport {
namespace {

std::vector<LeftoverPiece>& Pieces() {
  static std::vector<LeftoverPiece> pieces;
  return pieces;
}

class LeftoverGuard : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    m_before.clear();
    for (const LeftoverPiece& p : Pieces()) m_before.push_back(p.read());
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    for (size_t i = 0; i < Pieces().size() && i < m_before.size(); ++i) {
      const LeftoverPiece& p = Pieces()[i];
      const std::string after = p.read();
      if (after == m_before[i]) continue;
      ADD_FAILURE() << "the test left " << p.name << " changed: \"" << m_before[i] << "\" before, \"" << after
                    << "\" after";
      p.restore(m_before[i]);
    }
  }

 private:
  std::vector<std::string> m_before;
};

// The guard has to be told of a test's end before the result printer is,
// or the printer reports the test passed: listeners hear of an end in the
// reverse order of the list, and the printer chosen by the command line
// (--gtest_brief) is put at its end.  Once the command line is read, before
// the first test, the guard moves to the end of the list.
class LastListener : public ::testing::Environment {
 public:
  explicit LastListener(::testing::TestEventListener* guard) : m_guard(guard) {}
  void SetUp() override {
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Release(m_guard);
    listeners.Append(m_guard);
  }

 private:
  ::testing::TestEventListener* m_guard;
};

[[maybe_unused]] const bool g_shared = [] {
  auto* guard = new LeftoverGuard;
  ::testing::UnitTest::GetInstance()->listeners().Append(guard);
  ::testing::AddGlobalTestEnvironment(new LastListener(guard));
  // A prompter a test installed answers the next test's prompts.
  GuardAgainstLeftovers({"the installed prompter", [] { return std::to_string(&CurrentPrompter() == &DefaultPrompter()); },
                         [](const std::string&) { SetPrompter(nullptr); }});
  GuardAgainstLeftovers({"posted calls", [] { return std::to_string(PostQueue::Instance().Pending()); },
                         [](const std::string&) { PostQueue::Instance().Clear(); }});
  GuardAgainstLeftovers({"the shown windows", [] {
                           std::string names;
                           if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return names;
                           for (QWindow* w : QGuiApplication::topLevelWindows())
                             if (w->isVisible()) names += w->objectName().toStdString() + "(" + w->title().toStdString() + ") ";
                           return names;
                         },
                         [](const std::string&) {}});
  GuardAgainstLeftovers({"the current folder", [] { return std::filesystem::current_path().string(); },
                         [](const std::string& v) { std::filesystem::current_path(v); }});
  GuardAgainstLeftovers({"ZOREK5_CONFIG_DIR", [] {
                           const char* v = std::getenv("ZOREK5_CONFIG_DIR");
                           return v ? std::string("=") + v : std::string();
                         },
                         [](const std::string& v) {
                           if (v.empty()) unsetenv("ZOREK5_CONFIG_DIR");
                           else setenv("ZOREK5_CONFIG_DIR", v.c_str() + 1, 1);
                         }});
  return true;
}();

}  // namespace

bool GuardAgainstLeftovers(LeftoverPiece piece) {
  Pieces().push_back(std::move(piece));
  return true;
}

}  // namespace testsupport
