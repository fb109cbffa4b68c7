/*
 * Holds calls in a first-in, first-out queue under a mutex and runs them on whichever thread
 * pumps. With the Qt pump installed, a post to an empty queue schedules one batch on the
 * application's event loop, which reschedules itself while calls remain.
 */
#include "interfaces/win/post_queue.h"

#include <QCoreApplication>
#include <QMetaObject>

PostQueue& PostQueue::Instance() {
  static PostQueue queue;
  return queue;
}

void PostQueue::Post(Call call) {
  if (!call) return;
  std::function<void()> waker;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    const bool wasEmpty = m_calls.empty();
    m_calls.push_back(std::move(call));
    if (wasEmpty) waker = m_waker;
  }
  // Run after unlocking, since the waker may use the queue and the mutex is not recursive.
  if (waker) waker();
}

size_t PostQueue::PumpOnce() {
  size_t count;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    count = m_calls.size();
  }
  return PumpAll(count);
}

size_t PostQueue::PumpAll(size_t limit) {
  size_t ran = 0;
  // One at a time, so that a nested pump (a modal loop inside a call) and
  // Clear() see the queue as it really is.
  for (; ran < limit; ++ran) {
    Call call;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      if (m_calls.empty()) break;
      call = std::move(m_calls.front());
      m_calls.pop_front();
    }
    // The lock is free here, so the call may post, pump or clear.
    call();
  }
  return ran;
}

size_t PostQueue::Pending() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_calls.size();
}

void PostQueue::Clear() {
  // Declared outside the locked block so that the dropped calls, and whatever they captured, are
  // destroyed after unlocking.
  std::deque<Call> dropped;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    dropped.swap(m_calls);
  }
}

void PostQueue::SetWaker(std::function<void()> waker) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_waker = std::move(waker);
}

namespace {

void SchedulePump() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(
      app,
      [] {
        PostQueue& q = PostQueue::Instance();
        q.PumpOnce();
        if (q.Pending() > 0) SchedulePump();  // calls posted meanwhile: next turn
      },
      Qt::QueuedConnection);
}

}  // namespace

void InstallQtPostPump() {
  PostQueue& q = PostQueue::Instance();
  q.SetWaker(SchedulePump);
  // Calls already waiting would never fire the waker, which reacts only to a post on an empty
  // queue.
  if (q.Pending() > 0) SchedulePump();
}
