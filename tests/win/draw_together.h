#pragma once
// Pictures drawn by several threads at the same moment: each thread gets
// its picture ready, waits until every other one is ready too, then draws,
// so that the threads meet in whatever the device contexts share.
#include <atomic>
#include <thread>
#include <vector>

#include "interfaces/win/dc.h"

template <class Prepare, class Draw>
void DrawTogether(std::vector<CDC>& pictures, Prepare prepare, Draw draw) {
  const int n = int(pictures.size());
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < n; ++t)
    threads.emplace_back([&, t] {
      CDC& dc = pictures[size_t(t)];
      prepare(dc);
      for (++ready; ready < n;) std::this_thread::yield();
      draw(dc);
    });
  for (std::thread& t : threads) t.join();
}
