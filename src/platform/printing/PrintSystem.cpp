/*
 * Tracks which printing system is in use and runs helper programs for it without a shell.
 * RunProgram first collects programs left over from earlier calls, then starts the new one and
 * either waits for its end or polls until a limit. A program that outlasts the limit goes onto a
 * process-wide list, which the next RunProgram call goes through again.
 */
#include "platform/printing/PrintSystem.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace platform {

namespace {

PrintSystem* g_current = nullptr;

// Programs that outlived their wait, collected once they have ended so that none lingers as a
// zombie.
std::vector<pid_t>& StillRunning() {
  // Allocated once and never freed, so the list stays usable while other statics are being
  // destroyed at exit.
  static auto* children = new std::vector<pid_t>;
  return *children;
}

// Asks only after the listed children, and WNOHANG keeps it from blocking. ECHILD means there is
// no such child left to collect, so the entry goes too. After an erase the next entry has moved
// into place i, hence no increment.
void CollectEnded() {
  auto& children = StillRunning();
  for (std::size_t i = 0; i < children.size();) {
    int status = 0;
    const pid_t r = waitpid(children[i], &status, WNOHANG);
    if (r == children[i] || (r < 0 && errno == ECHILD)) children.erase(children.begin() + long(i));
    else ++i;
  }
}

int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

bool PrintSystem::HasProgram(const std::string& program) {
  if (program.empty()) return false;
  // A name with a slash is a path already and is not looked up in PATH, as with posix_spawnp.
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    // An empty entry, as between the colons of "/bin::/opt", stands for the current folder.
    const std::string full = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + program;
    if (access(full.c_str(), X_OK) == 0) return true;
  }
  return false;
}

int PrintSystem::RunProgram(const std::vector<std::string>& argv, int wait_ms) {
  CollectEnded();
  if (argv.empty()) return -1;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // Keeps the child from inheriting the program's other open descriptors; 0 to 2 were redirected
  // above.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (wait_ms < 0) {
    while (waitpid(pid, &status, 0) < 0)
      if (errno != EINTR) return -1;
    return ExitStatus(status);
  }
  constexpr int kPollMs = 10;
  // The status is checked before the limit, so a wait of 0 still polls once. With 25 the checks
  // come after about 0, 10, 20 and 30 ms.
  for (int waited = 0;; waited += kPollMs) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return ExitStatus(status);
    if (r < 0 && errno != EINTR) return -1;
    if (waited >= wait_ms) break;
    usleep(kPollMs * 1000);
  }
  try {
    StillRunning().push_back(pid);
  } catch (...) {
    // Only a zombie until the program ends.
  }
  return 0;
}

PrintSystem& print_system() { return g_current ? *g_current : cups_print_system(); }

// Overrides nest: each one puts back what it found, so they must end in reverse order, and the
// replacement must outlive its override.
PrintSystemOverride::PrintSystemOverride(PrintSystem& replacement) : previous_(g_current) {
  g_current = &replacement;
}

PrintSystemOverride::~PrintSystemOverride() { g_current = previous_; }

}  // namespace platform
