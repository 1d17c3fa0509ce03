// Start-up to ready and the resident memory then, of the real program run headless, with the
// system's fonts and with 1,000 extra font files on the font path, each against the same start-up
// with the font path emptied (run in the same iteration, so the ratio compares one run). "first"
// starts with new user folders, "second" starts again on the folders a first start left. The extra
// fonts are installed the way a package installs fonts: files in a folder that fontconfig's
// configuration names, its cache made once by fc-cache. Run in Release beside the jotterine binary.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kExtraFonts = 1000;
constexpr char kFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Never destroyed, so that the clean-up at exit can still read it.
const fs::path& ScratchRoot() {
  static const fs::path* root = [] {
    const char* tmp = std::getenv("TMPDIR");
    auto* r = new fs::path(fs::path(tmp && *tmp ? tmp : "/tmp") /
                           ("jot_startup_bench_" + std::to_string(getpid())));
    fs::create_directories(*r);
    return r;
  }();
  return *root;
}

// The program beside the benchmark's build, or JOT_STARTUP_PROGRAM (another build, for a figure before
// a change).
fs::path ProgramPath() {
  if (const char* other = std::getenv("JOT_STARTUP_PROGRAM"); other && *other) return other;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "jotterine";
}

// A fonts.conf of our own: `dirs` are the font path; fontconfig's caches go to the scratch folder.
std::string WriteConfig(const std::string& name, const std::vector<std::string>& lines) {
  const fs::path file = ScratchRoot() / (name + ".conf");
  std::ofstream out(file);
  out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
  for (const std::string& line : lines) out << "  " << line << "\n";
  out << "  <cachedir>" << (ScratchRoot() / "fccache").string() << "</cachedir>\n</fontconfig>\n";
  return file.string();
}

struct FontSetup {
  std::vector<std::string> env;  // what the program's environment gets for its fonts
};

FontSetup EmptyFonts() {
  static const FontSetup setup{{"FONTCONFIG_FILE=" + WriteConfig("empty", {})}};
  return setup;
}

FontSetup SystemFonts() { return {}; }

FontSetup ExtraFonts() {
  static const FontSetup setup = [] {
    const fs::path folder = ScratchRoot() / "extra-fonts";
    fs::create_directories(folder);
    // Links under new names: every one is a font file of its own to fontconfig, and costs no disk.
    for (int i = 0; i < kExtraFonts; ++i)
      fs::create_symlink(kFontFile, folder / ("Extra" + std::to_string(i) + ".ttf"));
    const std::string conf =
        WriteConfig("extra", {"<include ignore_missing=\"no\">/etc/fonts/fonts.conf</include>",
                              "<dir>" + folder.string() + "</dir>"});
    const std::string cache = "FONTCONFIG_FILE=" + conf + " fc-cache " + folder.string() + " >/dev/null 2>&1";
    if (std::system(cache.c_str()) != 0) throw std::runtime_error("fc-cache failed");
    return FontSetup{{"FONTCONFIG_FILE=" + conf}};
  }();
  return setup;
}

struct Launch {
  double ms = 0;
  double rssMB = 0;
  std::string errors;  // what it wrote on standard error besides the headless notice
};

std::string ReadAll(int fd, std::string& text, const std::string& marker) {
  char buffer[4096];
  while (marker.empty() || text.find(marker) == std::string::npos) {
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, 60'000) <= 0) break;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, std::size_t(n));
  }
  return text;
}

double ResidentMB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// One headless start in `home` until it says it is ready; then it is stopped.
Launch Start(const fs::path& home, const FontSetup& fonts) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("JOTTERINE_", 0) && entry.rfind("DISPLAY=", 0) && entry.rfind("WAYLAND_DISPLAY=", 0) &&
        entry.rfind("HOME=", 0) && entry.rfind("XDG_", 0) && entry.rfind("FONTCONFIG_", 0))
      env.push_back(entry);
  }
  for (const char* sub : {"data", "config", "cache", "home"}) fs::create_directories(home / sub);
  env.insert(env.end(),
             {"JOTTERINE_BACKEND=headless", "JOTTERINE_SCREEN=1280x800",
              "XDG_DATA_HOME=" + (home / "data").string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
              "XDG_CACHE_HOME=" + (home / "cache").string(), "HOME=" + (home / "home").string()});
  env.insert(env.end(), fonts.env.begin(), fonts.env.end());
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) throw std::runtime_error("no pipes");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  std::string path = ProgramPath().string();
  char* argv[] = {path.data(), nullptr};
  pid_t pid = -1;
  const auto begin = std::chrono::steady_clock::now();
  if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0)
    throw std::runtime_error("cannot start " + path);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  std::string said;
  ReadAll(out[0], said, "jotterine: ready\n");
  Launch launch;
  launch.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  launch.rssMB = ResidentMB(pid);
  if (said.find("jotterine: ready\n") == std::string::npos) throw std::runtime_error("not ready: " + said);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  close(out[0]);
  std::string errors;
  ReadAll(err[0], errors, "");
  close(err[0]);
  const std::string notice = "jotterine: running headless";
  for (std::size_t at = 0; at < errors.size();) {
    const std::size_t end = errors.find('\n', at);
    const std::string line = errors.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    if (line.rfind(notice, 0) != 0) launch.errors += line;
    at = end == std::string::npos ? errors.size() : end + 1;
  }
  return launch;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Medians rather than means: on a shared machine one start in nine may wait for another process,
// and a mean would carry that wait into the ratio.
void StartUp(benchmark::State& state, FontSetup (*fonts)(), bool second) {
  const FontSetup measured = fonts();
  const FontSetup baseline = EmptyFonts();
  std::vector<double> ms, baseMs, rss, baseRss;
  std::size_t errorBytes = 0;
  int run = 0;
  for (auto _ : state) {
    const fs::path home = ScratchRoot() / ("home" + std::to_string(run++));
    const fs::path baseHome = home.string() + "-empty";
    if (second) {
      Start(home, measured);
      Start(baseHome, baseline);
    }
    const Launch a = Start(home, measured);
    const Launch b = Start(baseHome, baseline);
    state.SetIterationTime(a.ms / 1000.0);
    ms.push_back(a.ms);
    baseMs.push_back(b.ms);
    rss.push_back(a.rssMB);
    baseRss.push_back(b.rssMB);
    errorBytes += a.errors.size() + b.errors.size();
    if (!a.errors.empty()) state.SetLabel("stderr: " + a.errors.substr(0, a.errors.find('\n')));
    fs::remove_all(home);
    fs::remove_all(baseHome);
  }
  state.counters["ready_ms"] = Median(ms);
  state.counters["empty_ms"] = Median(baseMs);
  state.counters["ratio"] = Median(ms) / Median(baseMs);
  state.counters["rss_MB"] = Median(rss);
  state.counters["empty_rss_MB"] = Median(baseRss);
  state.counters["stderr_bytes"] = double(errorBytes);
}

void Register() {
  struct Row {
    const char* name;
    FontSetup (*fonts)();
  };
  for (const Row row : {Row{"system_fonts", SystemFonts}, Row{"extra_1000_fonts", ExtraFonts}})
    for (bool second : {false, true})
      benchmark::RegisterBenchmark(
          (std::string("StartUp/") + row.name + (second ? "/second" : "/first")).c_str(),
          [=](benchmark::State& s) { StartUp(s, row.fonts, second); })
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(9);
}

const bool registered = (Register(), true);

struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    fs::remove_all(ScratchRoot(), ec);
  }
} cleanup;

}  // namespace
