#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace mv::domain {

// Milliseconds since the epoch. Behind an interface so that tests can move
// time forward to expire tokens and codes without sleeping.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t now_ms() const = 0;
};

class SystemClock : public Clock {
 public:
  int64_t now_ms() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

// The system time plus an offset that tests advance.
class ShiftedClock : public SystemClock {
 public:
  int64_t now_ms() const override { return SystemClock::now_ms() + offset_.load(); }
  void advance_ms(int64_t ms) { offset_ += ms; }

 private:
  std::atomic<int64_t> offset_{0};
};

}  // namespace mv::domain
