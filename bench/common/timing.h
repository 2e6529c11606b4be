// Latency of one request timed again and again: its median and 95th
// percentile in milliseconds of wall-clock time.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace mv::bench {

struct Latency {
  double p50 = 0;
  double p95 = 0;
  size_t count = 0;  // runs that succeeded
};

inline Latency latency_of(std::vector<double> ms) {
  Latency f;
  f.count = ms.size();
  if (ms.empty()) return f;
  std::sort(ms.begin(), ms.end());
  f.p50 = ms[ms.size() / 2];
  f.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  return f;
}

// Runs `once` `runs` times; the runs where it answers false are left out.
template <typename F>
Latency time_each(int runs, F&& once) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> wall;
  for (int i = 0; i < runs; ++i) {
    auto t0 = Clock::now();
    if (once())
      wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  return latency_of(std::move(wall));
}

}  // namespace mv::bench
