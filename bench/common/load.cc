/*
 * Puts load on one or more ports from several threads and turns the times into a rate and
 * percentiles. Each thread has its own connection and its own list of times, so the threads share
 * only the stop flag and the failure count. The lists are merged once all threads have joined.
 */
#include "load.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace mv::bench {

using Clock = std::chrono::steady_clock;

Figures summarise(std::vector<double> ms, double seconds) {
  Figures f;
  f.count = ms.size();
  // Without this, an empty list would be indexed below; the figures stay zero.
  if (ms.empty()) return f;
  std::sort(ms.begin(), ms.end());
  f.per_second = static_cast<double>(ms.size()) / seconds;
  f.p50_ms = ms[ms.size() / 2];
  // Of 200 sorted times this is index 190, the 191st smallest.
  f.p95_ms = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  f.p99_ms = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  f.max_ms = ms.back();
  return f;
}

Figures load(const std::vector<int>& ports, int clients, double seconds,
             const std::function<bool(httplib::Client&, int, int)>& request) {
  std::vector<std::vector<double>> lat(static_cast<size_t>(clients));
  std::atomic<bool> stop{false};
  std::atomic<size_t> failed{0};
  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(clients));
  auto started = Clock::now();
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client cli("127.0.0.1", ports[static_cast<size_t>(c) % ports.size()]);
      cli.set_keep_alive(true);
      cli.set_tcp_nodelay(true);
      for (int i = 0; !stop; ++i) {
        auto t0 = Clock::now();
        bool ok = request(cli, c, i);
        auto t1 = Clock::now();
        if (ok) {
          lat[static_cast<size_t>(c)].push_back(
              std::chrono::duration<double, std::milli>(t1 - t0).count());
        } else {
          ++failed;
        }
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (auto& t : threads) t.join();
  // Taken after the joins, since requests under way at the stop still finish and count. The rate
  // is thus over the real time, not `seconds`.
  double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
  std::vector<double> all;
  for (auto& l : lat) all.insert(all.end(), l.begin(), l.end());
  Figures f = summarise(all, elapsed);
  f.failed = failed;
  return f;
}

}  // namespace mv::bench
