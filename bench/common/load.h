// Concurrent HTTP load for the C++ benchmarks: client threads with kept-alive
// connections, and the latency figures of what they got back.
#pragma once

#include <httplib.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace mv::bench {

struct Figures {
  double per_second = 0;
  double p50_ms = 0;
  double p95_ms = 0;
  double p99_ms = 0;
  double max_ms = 0;
  size_t count = 0;
  size_t failed = 0;  // no answer, or not the expected status
};

Figures summarise(std::vector<double> ms, double seconds);

// Runs `request(client, client_index, request_index)` from `clients` threads
// for `seconds`; client i talks to ports[i % ports.size()]. Returns the
// latencies of the requests that answered true and counts the rest as failed.
Figures load(const std::vector<int>& ports, int clients, double seconds,
             const std::function<bool(httplib::Client&, int, int)>& request);

}  // namespace mv::bench
