/*
 * Starts the server binary as a child and learns its port from the first line it prints, read
 * through a pipe. Stopping signals the child, reaps it and clears its pid.
 */
#include "spawned_service.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace mv::test {
namespace {

std::string server_binary() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "mercavolt-server")
      .string();
}

}  // namespace

RunningService spawn_service(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  std::string bin = server_binary();
  std::vector<std::string> all = {bin};
  // The caller's arguments come first, then port 0.
  all.insert(all.end(), args.begin(), args.end());
  all.emplace_back("--port");
  all.emplace_back("0");
  std::vector<char*> argv;
  argv.reserve(all.size() + 1);
  // These pointers refer into the strings of `all`, which must stay unchanged until execv.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  // Without this the parent would hold the write end open, and read would never see end of file if
  // the child died early.
  close(out[1]);
  std::string text;
  char buf[256];
  while (text.find('\n') == std::string::npos) {
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  auto at = text.find("127.0.0.1:");
  if (at == std::string::npos) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    throw std::runtime_error("service did not start: " + text);
  }
  return {pid, std::stoi(text.substr(at + 10))};
}

bool stop_service(RunningService& service) {
  if (service.pid <= 0) return false;
  kill(service.pid, SIGTERM);
  int status = 0;
  pid_t reaped = waitpid(service.pid, &status, 0);
  // Cleared so that a second call returns false instead of signalling a reused pid.
  service.pid = 0;
  return reaped > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace mv::test
