#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace mv::domain {

// Counts events per key within a sliding window, e.g. failed sign-ins per
// account. In memory: a restart forgets, which only ever lets someone in sooner.
class AttemptLimiter {
 public:
  AttemptLimiter(int max_events, int64_t window_ms) : max_(max_events), window_ms_(window_ms) {}

  bool blocked(const std::string& key, int64_t now);
  void record(const std::string& key, int64_t now);
  void clear(const std::string& key);

 private:
  void prune(std::deque<int64_t>& events, int64_t now) const;

  int max_;
  int64_t window_ms_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<int64_t>> events_;
  int64_t last_sweep_ = 0;
};

}  // namespace mv::domain
