#include "domain/rate_limiter.h"

namespace mv::domain {

void AttemptLimiter::prune(std::deque<int64_t>& events, int64_t now) const {
  while (!events.empty() && events.front() <= now - window_ms_) events.pop_front();
}

bool AttemptLimiter::blocked(const std::string& key, int64_t now) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = events_.find(key);
  if (it == events_.end()) return false;
  prune(it->second, now);
  return static_cast<int>(it->second.size()) >= max_;
}

void AttemptLimiter::record(const std::string& key, int64_t now) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Forget idle keys now and then so the map does not grow without bound.
  if (now - last_sweep_ > window_ms_) {
    for (auto it = events_.begin(); it != events_.end();) {
      prune(it->second, now);
      it = it->second.empty() ? events_.erase(it) : std::next(it);
    }
    last_sweep_ = now;
  }
  auto& events = events_[key];
  prune(events, now);
  events.push_back(now);
}

void AttemptLimiter::clear(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.erase(key);
}

}  // namespace mv::domain
