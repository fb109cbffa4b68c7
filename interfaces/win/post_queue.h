#pragma once
// Posted calls: "post" runs a call after the current event has been handled
// (a command that ends itself posts the end, so it is never deleted inside
// its own handler).  Calls run in the order they were posted; a call posted
// while posted calls run waits for a later turn.
//
// In the program the Qt event loop pumps the queue (InstallQtPostPump); tests
// pump it explicitly with PumpPosted().
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

class PostQueue {
 public:
  using Call = std::function<void()>;

  // The program-wide queue.
  static PostQueue& Instance();

  void Post(Call call);
  // Runs the calls queued when it is called (not those they post).  Returns
  // how many ran.
  size_t PumpOnce();
  // Runs calls until the queue is empty, including calls posted meanwhile;
  // stops after `limit` calls (a call that keeps posting itself).
  size_t PumpAll(size_t limit = 100000);
  size_t Pending() const;
  void Clear();

  // Called (outside the lock) whenever a call is posted to an empty queue,
  // so an event loop can schedule a pump.  Empty: nobody is told.
  void SetWaker(std::function<void()> waker);

 private:
  mutable std::mutex m_lock;
  std::deque<Call> m_calls;
  std::function<void()> m_waker;
};

// The program-wide queue in short.
inline void PostCall(PostQueue::Call call) { PostQueue::Instance().Post(std::move(call)); }
inline size_t PumpPosted() { return PostQueue::Instance().PumpAll(); }

// Lets the running Qt application pump the program-wide queue: each post to
// an empty queue schedules a queued call on the Qt event loop, which runs the
// calls queued at that moment (calls they post get another turn).
void InstallQtPostPump();
