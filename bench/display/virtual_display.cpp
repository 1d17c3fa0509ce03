#include "virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

pid_t gServer = -1;

void stopServer() {
  if (gServer <= 0) return;
  kill(gServer, SIGTERM);
  waitpid(gServer, nullptr, 0);
  gServer = -1;
}

}  // namespace

bool startVirtualDisplay(int width, int height, VirtualDisplay& display, std::string& error) {
  int number[2];
  if (pipe(number) != 0) {
    error = "cannot make a pipe";
    return false;
  }
  std::string const screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  pid_t const server = fork();
  if (server < 0) {
    error = "cannot fork";
    return false;
  }
  if (server == 0) {
    close(number[0]);
    int const quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, 1), dup2(quiet, 2);
    std::string const fd = std::to_string(number[1]);
    // Never resetting: each benchmark run's program closes its connection, and a display
    // resetting then refuses the next one for a moment.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-noreset", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(number[1]);
  // Xvfb writes the number once it takes connections; it ending first leaves nothing.
  std::string text;
  char c = 0;
  while (read(number[0], &c, 1) == 1 && c != '\n') text += c;
  close(number[0]);
  if (text.empty()) {
    waitpid(server, nullptr, 0);
    error = "Xvfb did not start (is the xvfb package installed?)";
    return false;
  }
  gServer = server;
  std::atexit(stopServer);
  display.name = ":" + text;
  display.server = server;
  setenv("DISPLAY", display.name.c_str(), 1);
  return true;
}

double serverCpuMs(VirtualDisplay const& display) {
  std::ifstream stat("/proc/" + std::to_string(display.server) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::vector<std::string> fields;
  for (std::string f; rest >> f;) fields.push_back(f);
  if (fields.size() < 13) return 0;
  double const ticks = std::stod(fields[11]) + std::stod(fields[12]);
  return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}
