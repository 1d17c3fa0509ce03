// Runs the real program as a child process with a chosen environment and
// reads what it writes: for tests that start, signal and stop it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TestPaths.h"

extern char** environ;

// A generous guard so that a hung program fails the test instead of hanging it. A sanitized
// build drawing the largest screen on a busy machine has been seen silent for over a minute.
inline constexpr int kReadyGuardMs = 180'000;

struct Program {
  pid_t pid = -1;
  int out = -1;  // the program's stdout, and its stderr unless `err` is open
  int err = -1;  // its stderr when asked for on its own
};

// The program's own variables and the display are left out of the inherited
// environment, and so is every variable that `extraEnv` sets.
inline Program start(const std::vector<std::string>& extraEnv, std::vector<std::string> args = {},
                     bool separateErrors = false) {
  auto setByCaller = [&](const std::string& entry) {
    const std::string name = entry.substr(0, entry.find('=') + 1);
    for (const std::string& extra : extraEnv)
      if (extra.rfind(name, 0) == 0) return true;
    return false;
  };
  std::vector<std::string> env;
  // A program given its own data folder gets a home beside it, so that the folders it finds
  // there (the sketchbook's Documents) stay in the test's scratch folder too.
  std::string home;
  for (const std::string& extra : extraEnv)
    if (extra.rfind("XDG_CONFIG_HOME=", 0) == 0) {
      const std::string config = extra.substr(16);
      home = "HOME=" + config.substr(0, config.find_last_of('/')) + "/home";
    }
  if (!home.empty() && !setByCaller("HOME=")) env.push_back(home);
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("JOTTERINE_", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0 &&
        entry.rfind("WAYLAND_DISPLAY=", 0) != 0 && !setByCaller(entry) &&
        !(entry.rfind("HOME=", 0) == 0 && !home.empty()))
      env.push_back(entry);
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  int errs[2] = {-1, -1};
  if (separateErrors && pipe2(errs, O_CLOEXEC) != 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, separateErrors ? errs[1] : fds[1], STDERR_FILENO);
  std::string path = BinaryDir() + "/jotterine";
  std::vector<char*> argv{path.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Program p;
  if (posix_spawn(&p.pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) p.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (separateErrors) close(errs[1]);
  p.out = fds[0];
  p.err = errs[0];
  return p;
}

// Reads output until `marker` shows or the output ends; returns what was read.
inline std::string readUntil(int fd, const std::string& marker) {
  std::string text;
  char buffer[256];
  while (text.find(marker) == std::string::npos) {
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, kReadyGuardMs) <= 0) break;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

inline int waitExit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Waits up to `ms` for the program to end; -2 when it has not (it is then
// killed, so that a hung program fails a test instead of hanging it).
inline int waitExitWithin(pid_t pid, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
