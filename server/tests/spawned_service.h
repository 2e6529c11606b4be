// The real service binary started as a child process on a free loopback
// port, for tests that kill it or run several instances side by side.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace mv::test {

struct RunningService {
  pid_t pid = 0;  // 0: not running
  int port = 0;
};

// Starts build/server/mercavolt-server with `args` (and `--port 0`) and
// returns once it listens. Throws when it does not start.
RunningService spawn_service(const std::vector<std::string>& args);
// SIGTERM, then waits for it; true when it ended with status 0. Does nothing
// for a service that is not running or was already reaped.
bool stop_service(RunningService& service);

}  // namespace mv::test
