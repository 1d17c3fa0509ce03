// Starts the real program without a display and stops it the way a system does.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

// Each case spawns the built program with an environment made here, reads its joined stdout and
// stderr through one pipe, and judges it by that text and its exit status. start() gives the pid
// and the pipe's read end, readUntil() waits on the output, and waitExit() collects the child. The
// order matters: a termination signal goes out only after the ready line has been seen, and the
// pipe is closed last.
extern char** environ;

namespace {

// A generous guard so that a hung program fails the test instead of hanging it.
constexpr int kReadyGuardMs = 60'000;

struct Program {
    pid_t pid = -1;
    int out = -1;  // the program's stdout and stderr
};

Program start(const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // rfind at position 0 is a prefix test. The equals sign belongs to the display names, so
        // DISPLAY=:0 is dropped while a longer name that begins with DISPLAY stays.
        const std::string entry = *e;
        if (entry.rfind("JOTTERINE_", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0 &&
            entry.rfind("WAYLAND_DISPLAY=", 0) != 0)
            env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // These pointers lead into env's strings, so env must not change from here until the spawn.
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    std::string path = JOT_BINARY_DIR "/jotterine";
    char* argv[] = {path.data(), nullptr};
    Program p;
    // posix_spawn returns an error number and may leave the pid unspecified, so failure is turned
    // into the -1 that callers test.
    if (posix_spawn(&p.pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0) p.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, read() would never report the end of the output.
    close(fds[1]);
    p.out = fds[0];
    return p;
}

// Reads output until `marker` shows or the output ends; returns what was read.
std::string readUntil(int fd, const std::string& marker) {
    std::string text;
    char buffer[256];
    while (text.find(marker) == std::string::npos) {
        pollfd pfd{fd, POLLIN, 0};
        // The guard limits each wait for more output, not the whole read.
        if (poll(&pfd, 1, kReadyGuardMs) <= 0) break;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// An exit status of 3 gives 3, and death by SIGTERM (15) gives 143, so 0 proves that the program
// handled the signal itself.
int waitExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(Program, QuitsCleanlyOnTerminationSignals) {
    for (int sig : {SIGTERM, SIGINT}) {
        Program p = start({"JOTTERINE_BACKEND=headless", "JOTTERINE_SCREEN=320x200"});
        ASSERT_GT(p.pid, 0) << "cannot start " JOT_BINARY_DIR "/jotterine";
        const std::string output = readUntil(p.out, "ready\n");
        EXPECT_NE(output.find("jotterine: ready"), std::string::npos) << output;
        kill(p.pid, sig);
        EXPECT_EQ(waitExit(p.pid), 0) << strsignal(sig) << "\n" << output << readUntil(p.out, "\x01");
        close(p.out);
    }
}

TEST(Program, BadSettingStopsStartUpWithTheFailingStep) {
    Program p = start({"JOTTERINE_BACKEND=headless", "JOTTERINE_SCREEN=big"});
    ASSERT_GT(p.pid, 0);
    const std::string output = readUntil(p.out, "\x01");  // everything until it exits
    EXPECT_EQ(waitExit(p.pid), 1);
    EXPECT_NE(output.find("cannot start (platform)"), std::string::npos) << output;
    EXPECT_NE(output.find("JOTTERINE_SCREEN"), std::string::npos) << output;
    close(p.out);
}

}  // namespace
