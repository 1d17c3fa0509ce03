// Starts the real program without a display and stops it the way a system does.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "TempDataHome.h"
#include "base/ResourceStore.h"
#include "TestPaths.h"

namespace {

// The user's folders of a run: a temporary data and config home.
std::vector<std::string> homeEnv(const TempDataHome& home) {
  return {"XDG_DATA_HOME=" + home.root() + "/data", "XDG_CONFIG_HOME=" + home.root() + "/config",
          "XDG_CACHE_HOME=" + home.root() + "/cache"};
}

std::vector<std::string> headlessEnv(const TempDataHome& home) {
  std::vector<std::string> env = homeEnv(home);
  env.insert(env.end(), {"JOTTERINE_BACKEND=headless", "JOTTERINE_SCREEN=320x200"});
  return env;
}

// Starts the program, waits until it is ready, stops it with `sig` and
// returns its exit code (-2 when it does not end); `output` gets what it wrote.
int runUntilSignal(const std::vector<std::string>& env, int sig, std::string& output) {
  Program p = start(env);
  if (p.pid <= 0) return -1;
  output = readUntil(p.out, "ready\n");
  kill(p.pid, sig);
  // A program stuck where the signal is not acted on fails here instead of hanging the test.
  const int code = waitExitWithin(p.pid, kReadyGuardMs);
  output += readUntil(p.out, "\x01");
  close(p.out);
  return code;
}

TEST(Program, QuitsCleanlyOnTerminationSignals) {
  TempDataHome home;
  for (int sig : {SIGTERM, SIGINT}) {
    Program p = start(headlessEnv(home));
    ASSERT_GT(p.pid, 0) << "cannot start " << BinaryDir() << "/jotterine";
    const std::string output = readUntil(p.out, "ready\n");
    EXPECT_NE(output.find("jotterine: ready"), std::string::npos) << output;
    // Without a window the run says so first, and how to stop it.
    EXPECT_LT(output.find("jotterine: running headless as JOTTERINE_BACKEND asks"),
              output.find("jotterine: ready"))
        << output;
    EXPECT_NE(output.find("Ctrl+C or SIGTERM stops it\n"), std::string::npos) << output;
    kill(p.pid, sig);
    EXPECT_EQ(waitExit(p.pid), 0) << strsignal(sig) << "\n" << output << readUntil(p.out, "\x01");
    close(p.out);
  }
}

// A plain start says only that it runs headless on standard error: the fonts, their caches and
// every other start-up step keep quiet, with no font cache the user has yet (a new home).
TEST(Program, PlainStartWritesOnlyTheHeadlessNoticeOnStandardError) {
  TempDataHome home;
  Program p = start(headlessEnv(home), {}, true);
  ASSERT_GT(p.pid, 0);
  const std::string output = readUntil(p.out, "ready\n");
  ASSERT_NE(output.find("jotterine: ready"), std::string::npos) << output;
  kill(p.pid, SIGTERM);
  EXPECT_EQ(waitExitWithin(p.pid, kReadyGuardMs), 0);
  close(p.out);
  const std::string errors = readUntil(p.err, "\x01");
  close(p.err);
  EXPECT_EQ(
      errors,
      "jotterine: running headless as JOTTERINE_BACKEND asks, with its screen in memory; Ctrl+C or SIGTERM "
      "stops it\n");
}

// The "<step> <ms> ms" lines JOT_STARTUP_TIMES=1 makes a run print on standard error, those of
// the time outside the steps, and those of the work left for after ready; the run is stopped right
// after ready.
struct StartUpTimes {
  std::vector<std::string> steps, outside, afterReady;
  long pageFaults = -1;  // from the "page faults before ready N" line
};

bool OutsideTheSteps(const std::string& name) {
  for (const char* outside : {"before main", "before the steps", "between the steps", "after the steps"})
    if (name == outside) return true;
  return false;
}

StartUpTimes TimedRun(const TempDataHome& home) {
  std::vector<std::string> env = headlessEnv(home);
  env.push_back("JOT_STARTUP_TIMES=1");
  Program p = start(env, {}, true);
  EXPECT_GT(p.pid, 0);
  const std::string output = readUntil(p.out, "ready\n");
  EXPECT_NE(output.find("jotterine: ready"), std::string::npos) << output;
  kill(p.pid, SIGTERM);
  EXPECT_EQ(waitExitWithin(p.pid, kReadyGuardMs), 0);
  close(p.out);
  const std::string errors = readUntil(p.err, "\x01");
  close(p.err);
  StartUpTimes times;
  std::istringstream lines(errors);
  const std::regex timed(R"((.+?)( \(after ready\))? [0-9]+\.[0-9]{2} ms)");
  const std::regex faults(R"(page faults before ready ([0-9]+))");
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("jotterine: running headless", 0) == 0 || line.rfind("presents before ready: ", 0) == 0)
      continue;
    if (std::smatch count; std::regex_match(line, count, faults)) {
      EXPECT_EQ(times.pageFaults, -1) << "said twice: " << line;
      times.pageFaults = std::stol(count[1]);
      continue;
    }
    std::smatch match;
    EXPECT_TRUE(std::regex_match(line, match, timed)) << line;
    (match[2].matched            ? times.afterReady
     : OutsideTheSteps(match[1]) ? times.outside
                                 : times.steps)
        .push_back(match[1]);
  }
  return times;
}

// JOT_STARTUP_TIMES=1 times every start-up step, in start-up order, and what lies before, between
// and after them. Every run listens to the power notices, makes the brush controls' pop-up menus,
// reads the font configuration, lists the installed fonts, fills the font menu, writes what the
// checks of the shipped files found, opens the weave library and the looks file (a first run
// copies them for the user), makes the user's empty libraries, removes what interrupted writes
// left in the user's brush library, stores the plug-ins' icon records, builds the current brush's
// dabs, sets up colour management, builds the pen's pressure table, gives the sketchbook's page
// its auto-painting settings and puts the book among the recent documents after ready, and puts
// the settings files its steps changed on disk
// last; a first run also leaves the cache of the brush it passed through on the way to its start
// brush, and the blank page of its new sketchbook for then, and a quit straight after ready still
// writes it: the next run finds it in the book and makes none, and checks that it can write the
// book it opened only then.
TEST(Program, StartUpTimesNameEveryStepAndWhatWaitsForReady) {
  TempDataHome home;
  const StartUpTimes first = TimedRun(home);
  ASSERT_GT(first.steps.size(), 40u);
  EXPECT_EQ(first.steps.front(), "byte order");
  EXPECT_EQ(first.steps.back(), "application loaded");
  const auto at = [&](const char* name) {
    return std::find(first.steps.begin(), first.steps.end(), name) - first.steps.begin();
  };
  EXPECT_LT(at("workspace files"), at("sketchbook"));
  EXPECT_EQ(first.outside, (std::vector<std::string>{"before main", "before the steps", "between the steps",
                                                     "after the steps"}));
  // A process cannot get to ready without touching some fresh pages: the count is there and real.
  EXPECT_GT(first.pageFaults, 0);
  // The cache of the variant the start brushes go past is held before the start brush is
  // installed, whose dabs are built after it.
  EXPECT_EQ(first.afterReady, (std::vector<std::string>{"power notices",
                                                        "brush pop-up menus",
                                                        "font configuration",
                                                        "installed fonts",
                                                        "font menu",
                                                        "verified files record",
                                                        "weave library",
                                                        "user's selection library",
                                                        "user's image portfolio",
                                                        "user's pattern and nozzle libraries",
                                                        "brush looks file",
                                                        "plug-in icon records",
                                                        "brush library leftovers",
                                                        "brush cache",
                                                        "current brush's dabs",
                                                        "colour management",
                                                        "pressure table",
                                                        "page's auto-painting settings",
                                                        "sketchbook's new page",
                                                        "sketchbook in the recent documents",
                                                        "settings files"}));
  const StartUpTimes second = TimedRun(home);
  EXPECT_EQ(second.steps, first.steps);
  EXPECT_EQ(second.outside, first.outside);
  EXPECT_GT(second.pageFaults, 0);
  EXPECT_EQ(second.afterReady, (std::vector<std::string>{"power notices",
                                                         "brush pop-up menus",
                                                         "font configuration",
                                                         "installed fonts",
                                                         "font menu",
                                                         "verified files record",
                                                         "weave library",
                                                         "user's selection library",
                                                         "user's image portfolio",
                                                         "user's pattern and nozzle libraries",
                                                         "brush looks file",
                                                         "plug-in icon records",
                                                         "brush library leftovers",
                                                         "current brush's dabs",
                                                         "colour management",
                                                         "pressure table",
                                                         "page's auto-painting settings",
                                                         "sketchbook's write check",
                                                         "sketchbook in the recent documents",
                                                         "settings files"}))
      << "the page was written";
}

// Every file under `root`, by its path there.
std::map<std::string, std::string> FilesUnder(const std::string& root) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    files[std::filesystem::relative(it->path(), root).string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

// A first run that quits at ready leaves, byte for byte, the files of one that finished the work
// it left for after ready (the user's empty pattern and nozzle libraries, the user's selection
// library and image portfolio, the user's copies of the weave library and the looks file, the
// record of the shipped files found intact, the cache of the brush it passed through, the
// sketchbook's page).
TEST(Program, AFirstRunThatQuitsAtReadyLeavesTheFilesOfOneThatIdledFirst) {
  TempDataHome home;
  std::map<std::string, std::string> left[2];
  for (const bool idled : {false, true}) {
    std::vector<std::string> env = headlessEnv(home);
    env.push_back("JOT_STARTUP_TIMES=1");
    Program p = start(env, {}, true);
    ASSERT_GT(p.pid, 0);
    const std::string output = readUntil(p.out, "ready\n");
    ASSERT_NE(output.find("jotterine: ready"), std::string::npos) << output;
    if (idled) {
      const std::string errors = readUntil(p.err, "sketchbook's new page (after ready)");
      EXPECT_NE(errors.find("user's pattern and nozzle libraries (after ready)"), std::string::npos)
          << errors;
    }
    kill(p.pid, SIGTERM);
    EXPECT_EQ(waitExitWithin(p.pid, kReadyGuardMs), 0);
    close(p.out);
    close(p.err);
    left[idled] = FilesUnder(home.root());
    // The same folders again for the next first run: the files name them.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(home.root(), ec))
      std::filesystem::remove_all(entry.path(), ec);
  }
  for (const char* made :
       {"data/Jotterine/1.0/Default/Patterns/Patterns.ptl", "data/Jotterine/1.0/Default/Nozzles/Nozzles.nzl",
        "data/Jotterine/1.0/Default/Selections", "data/Jotterine/1.0/Default/Portfolio",
        "data/Jotterine/1.0/Default/Weaves", "data/Jotterine/1.0/Default/Looks",
        "cache/Jotterine/Verified Files",
        "data/Jotterine/1.0/Default/Brushes/Brushes/Scrivelle/c_Acrylic.xml",
        "data/Jotterine/1.0/Default/Brushes/Brushes/Scrivelle/Acrylic.jpg"})
    EXPECT_EQ(left[false].count(made), 1u) << made;
  std::vector<std::string> names[2];
  for (const bool idled : {false, true})
    for (const auto& [name, bytes] : left[idled]) names[idled].push_back(name);
  ASSERT_EQ(names[false], names[true]);
  for (const auto& [name, bytes] : left[false]) EXPECT_TRUE(bytes == left[true][name]) << name << " differs";
}

// The libraries only some work needs are loaded when that work first asks: a plain headless start
// has none of them mapped when it says it is ready. (LittleCMS and libsystemd are left out: the
// colour management and the power notices load them in the idle time that begins at ready.)
TEST(Program, AHeadlessStartMapsNoLibraryItLoadsWhenAsked) {
  TempDataHome home;
  Program p = start(headlessEnv(home));
  ASSERT_GT(p.pid, 0);
  const std::string output = readUntil(p.out, "ready\n");
  ASSERT_NE(output.find("jotterine: ready"), std::string::npos) << output;
  std::ifstream mapsFile("/proc/" + std::to_string(p.pid) + "/maps");
  const std::string maps((std::istreambuf_iterator<char>(mapsFile)), std::istreambuf_iterator<char>());
  kill(p.pid, SIGTERM);
  EXPECT_EQ(waitExitWithin(p.pid, kReadyGuardMs), 0);
  close(p.out);
  ASSERT_NE(maps.find("libc.so"), std::string::npos) << "the maps were read";
  for (const char* later : {"libSDL2", "libXi.so", "libcups", "libarchive", "libfftw3f"})
    EXPECT_EQ(maps.find(later), std::string::npos) << later << " is mapped at ready";
}

// The largest screen accepted is drawn in one pass that does not keep a quit
// request waiting: the run ends cleanly well inside the guard.
TEST(Program, TheLargestScreenStillQuitsOnSigterm) {
  TempDataHome home;
  std::vector<std::string> env = homeEnv(home);
  env.insert(env.end(), {"JOTTERINE_BACKEND=headless", "JOTTERINE_SCREEN=8192x8192"});
  Program p = start(env);
  ASSERT_GT(p.pid, 0);
  std::string output = readUntil(p.out, "ready\n");
  ASSERT_NE(output.find("jotterine: ready"), std::string::npos) << output;
  kill(p.pid, SIGTERM);
  EXPECT_EQ(waitExitWithin(p.pid, 30'000), 0) << output << readUntil(p.out, "\x01");
  close(p.out);
}

TEST(Program, DocumentsNamedOnTheCommandLineReachTheOpenDocumentsHandler) {
  TempDataHome home;
  Program p = start(headlessEnv(home), {"/tmp/first.riff", "/tmp/second page.riff"});
  ASSERT_GT(p.pid, 0);
  // Until documents can be opened, the handler names each one it could not open.
  std::string output = readUntil(p.out, "second page.riff");
  kill(p.pid, SIGTERM);
  EXPECT_EQ(waitExit(p.pid), 0) << output;
  output += readUntil(p.out, "\x01");
  close(p.out);
  EXPECT_NE(output.find("/tmp/first.riff: not opened"), std::string::npos) << output;
  EXPECT_NE(output.find("/tmp/second page.riff: not opened"), std::string::npos) << output;
  EXPECT_LT(output.find("jotterine: ready"), output.find("/tmp/first.riff: not opened")) << output;
}

TEST(Program, AnUnknownOptionIsReportedAndTheRunGoesOn) {
  TempDataHome home;
  Program p = start(headlessEnv(home), {"--help", "/tmp/after-option.riff"});
  ASSERT_GT(p.pid, 0);
  std::string output = readUntil(p.out, "after-option.riff");
  kill(p.pid, SIGTERM);
  EXPECT_EQ(waitExit(p.pid), 0) << output;
  output += readUntil(p.out, "\x01");
  close(p.out);
  EXPECT_NE(output.find("unknown option --help"), std::string::npos) << output;
  EXPECT_EQ(output.find("--help: not opened"), std::string::npos) << output;
  EXPECT_NE(output.find("/tmp/after-option.riff: not opened"), std::string::npos) << output;
}

TEST(Program, BadSettingStopsStartUpWithTheFailingStep) {
  TempDataHome home;
  std::vector<std::string> env = homeEnv(home);
  env.insert(env.end(), {"JOTTERINE_BACKEND=headless", "JOTTERINE_SCREEN=big"});
  Program p = start(env);
  ASSERT_GT(p.pid, 0);
  const std::string output = readUntil(p.out, "\x01");  // everything until it exits
  EXPECT_EQ(waitExit(p.pid), 1);
  EXPECT_NE(output.find("cannot start (platform)"), std::string::npos) << output;
  EXPECT_NE(output.find("JOTTERINE_SCREEN"), std::string::npos) << output;
  close(p.out);
}

TEST(Program, SettingsThatNameNothingUsableStopStartUpWithAMessage) {
  TempDataHome home;
  struct Case {
    std::string setting;
    const char* said;
  } const cases[] = {
      {"JOTTERINE_RESOURCES=" + home.root() + "/no-such-folder", "which does not exist"},
      {"JOTTERINE_RESOURCES=no-such-relative-folder", "which does not exist"},
      {"JOTTERINE_SCREEN=16384x16384", "each side 1 to 8192"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> env = homeEnv(home);
    env.insert(env.end(), {c.setting, "JOTTERINE_BACKEND=headless"});
    if (c.setting.rfind("JOTTERINE_SCREEN=", 0) != 0) env.push_back("JOTTERINE_SCREEN=320x200");
    Program p = start(env);
    ASSERT_GT(p.pid, 0);
    const std::string output = readUntil(p.out, "\x01");
    EXPECT_EQ(waitExit(p.pid), 1) << c.setting << "\n" << output;
    close(p.out);
    EXPECT_NE(output.find(c.said), std::string::npos) << c.setting << "\n" << output;
    EXPECT_EQ(output.find("ready"), std::string::npos) << c.setting << "\n" << output;
  }
}

TEST(Program, PreferencesWrittenAtQuitAreReadByTheNextRun) {
  TempDataHome home;
  const std::string settings = home.workspace() + "/Settings.rsrc";
  const platform::ResType kMain = platform::MakeResType("TSRP");
  std::string output;
  ASSERT_EQ(runUntilSignal(headlessEnv(home), SIGTERM, output), 0) << output;

  // The first run wrote the defaults; change the units as the user would.
  platform::ResourceStore store;
  std::int16_t file = store.OpenFile(settings);
  ASSERT_NE(file, -1) << output;
  platform::ResourceHandle main = store.GetOne(kMain, 2);
  ASSERT_TRUE(main);
  ASSERT_EQ(main->data.size(), 708u);
  EXPECT_EQ(main->data[0], 9);  // the version
  main->data[648] = 0;
  main->data[649] = 3;  // units 3, big-endian
  store.MarkChanged(main);
  ASSERT_EQ(store.CloseFile(file), 0);

  ASSERT_EQ(runUntilSignal(headlessEnv(home), SIGTERM, output), 0) << output;
  file = store.OpenFile(settings);
  ASSERT_NE(file, -1);
  main = store.GetOne(kMain, 2);
  ASSERT_TRUE(main);
  EXPECT_EQ(main->data[649], 3) << "the second run did not read the units back";
  platform::ResourceHandle undo = store.GetOne(platform::MakeResType("UNPR"), 0);
  ASSERT_TRUE(undo);
  EXPECT_EQ(undo->name(), "Undo Max Level");
  EXPECT_EQ(undo->data, (std::vector<std::uint8_t>{32}));
  store.CloseFile(file);
}

// A second Jotterine started while one runs says so in one line and writes nothing of the
// first's: it quits leaving the settings and the interface's preferences as they were, and the
// first still saves them at its quit. The second starts once the first has put the settings its
// start-up changed on disk (the last of its work after ready).
TEST(Program, ASecondRunAlongsideTheFirstWritesNoSettings) {
  TempDataHome home;
  const std::string settings = home.workspace() + "/Settings.rsrc";
  const std::string userPrefs = home.workspace() + "/UserPrefs.xml";  // written at quit
  std::vector<std::string> timed = headlessEnv(home);
  timed.push_back("JOT_STARTUP_TIMES=1");
  Program first = start(timed, {}, true);
  ASSERT_GT(first.pid, 0);
  std::string firstOutput = readUntil(first.out, "ready\n");
  ASSERT_NE(firstOutput.find("jotterine: ready"), std::string::npos) << firstOutput;
  const std::string idled = readUntil(first.err, "settings files (after ready)");
  ASSERT_NE(idled.find("settings files (after ready)"), std::string::npos) << idled;
  ASSERT_TRUE(std::filesystem::exists(settings));
  const auto before = std::filesystem::last_write_time(settings);

  std::string output;
  ASSERT_EQ(runUntilSignal(headlessEnv(home), SIGTERM, output), 0) << output;
  const std::string said =
      home.workspace() + " is in use by another Jotterine; preferences will not be saved";
  const std::size_t at = output.find(said);
  EXPECT_NE(at, std::string::npos) << output;
  EXPECT_EQ(output.find("preferences", at + said.size()), std::string::npos) << "said once: " << output;
  EXPECT_EQ(std::filesystem::last_write_time(settings), before) << "the second run wrote the settings";
  EXPECT_FALSE(std::filesystem::exists(userPrefs)) << "the second run wrote the interface's preferences";

  kill(first.pid, SIGTERM);
  EXPECT_EQ(waitExit(first.pid), 0);
  firstOutput += readUntil(first.out, "\x01");
  close(first.out);
  close(first.err);
  EXPECT_EQ(firstOutput.find("in use"), std::string::npos) << firstOutput;
  EXPECT_NE(std::filesystem::last_write_time(settings), before) << "the first run saved its settings";
  EXPECT_TRUE(std::filesystem::exists(userPrefs)) << "the first run saved the interface's preferences";
}

// Settings that cannot be had never stop start-up: the program starts with the
// defaults, says once why preferences will not be saved, and quits without
// reporting it again.
TEST(Program, AContentsFolderThatCannotBeMadeStartsWithDefaults) {
  TempDataHome home;
  const std::string blocker = home.root() + "/not-a-folder";
  close(open(blocker.c_str(), O_CREAT | O_WRONLY, 0644));
  std::vector<std::string> env = {"XDG_DATA_HOME=" + blocker, "XDG_CONFIG_HOME=" + home.root() + "/config",
                                  "JOTTERINE_BACKEND=headless", "JOTTERINE_SCREEN=320x200"};
  std::string output;
  ASSERT_EQ(runUntilSignal(env, SIGTERM, output), 0) << output;
  EXPECT_NE(output.find("jotterine: ready"), std::string::npos) << output;
  const std::size_t said = output.find("preferences will not be saved");
  EXPECT_NE(said, std::string::npos) << output;
  EXPECT_EQ(output.find("preferences will not be saved", said + 1), std::string::npos)
      << "said once: " << output;
  EXPECT_NE(output.find(blocker + " is a file, not a folder"), std::string::npos) << output;
  EXPECT_EQ(output.find("some preferences could not be saved"), std::string::npos) << output;
  EXPECT_TRUE(std::filesystem::is_regular_file(blocker));
}

TEST(Program, ASettingsFileThatIsAFolderIsSaidInWords) {
  TempDataHome home;
  std::filesystem::create_directories(home.workspace() + "/Settings.rsrc");
  std::string output;
  ASSERT_EQ(runUntilSignal(headlessEnv(home), SIGTERM, output), 0) << output;
  EXPECT_NE(output.find("jotterine: ready"), std::string::npos) << output;
  EXPECT_NE(
      output.find(home.workspace() + "/Settings.rsrc is a folder, not a file; preferences will not be saved"),
      std::string::npos)
      << output;
  EXPECT_TRUE(std::filesystem::is_directory(home.workspace() + "/Settings.rsrc"));
}

TEST(Program, ASecondDamagedSettingsFileIsKeptBesideTheFirstAndNamed) {
  TempDataHome home;
  std::filesystem::create_directories(home.workspace());
  const std::string settings = home.workspace() + "/Settings.rsrc";
  std::ofstream(settings + ".damaged") << "the first damaged file";
  std::ofstream(settings) << "the second damaged file";
  std::string output;
  ASSERT_EQ(runUntilSignal(headlessEnv(home), SIGTERM, output), 0) << output;
  EXPECT_NE(output.find("kept as " + settings + ".damaged-2"), std::string::npos) << output;
  std::string first, second;
  std::getline(std::ifstream(settings + ".damaged"), first);
  std::getline(std::ifstream(settings + ".damaged-2"), second);
  EXPECT_EQ(first, "the first damaged file");
  EXPECT_EQ(second, "the second damaged file");
}

namespace {

// Starts the program on `resources` expecting start-up to end with status 1; what it printed.
void StartThatEnds(TempDataHome& home, const std::string& resources, std::string& output) {
  std::vector<std::string> env = headlessEnv(home);
  env.insert(env.end(), {"JOTTERINE_RESOURCES=" + resources, "JOTTERINE_NO_ALERTS=1", "LANG=C"});
  Program p = start(env);
  ASSERT_GT(p.pid, 0);
  output = readUntil(p.out, "\x01");
  EXPECT_EQ(waitExit(p.pid), 1) << output;
  close(p.out);
}

}  // namespace

TEST(Program, AMissingLocalizedResourceFileIsNamedInTheAlertLog) {
  TempDataHome home;
  // A resource folder whose string table names a localized file that is not there.
  const std::string resources = home.root() + "/resources";
  std::filesystem::create_directories(resources + "/locale/en");
  std::filesystem::copy_file(BinaryDir() + "/resources/Jotterine.rsrc", resources + "/Jotterine.rsrc");
  std::ofstream(resources + "/locale/en/StringData.xml")
      << "<strings><category key=\"Str#\"/>"
         "<string key=\"3_67\" value=\"Missing.rsrc\"/>"
         "<string key=\"1_251\" value=\"Cannot open ^3.\"/></strings>";
  std::string output;
  ASSERT_NO_FATAL_FAILURE(StartThatEnds(home, resources, output));
  std::ifstream log(home.folder() + "/alert_log.txt");
  std::string line;
  std::getline(log, line);
  EXPECT_EQ(line, "Alert: Cannot open Missing.rsrc.") << output;
}

// Screens a single pixel across still have a page one pixel across, so the program starts.
TEST(Program, ScreensOnePixelAcrossStart) {
  for (const char* size : {"1x1", "1x900", "1440x1"}) {
    TempDataHome home;
    std::vector<std::string> env = homeEnv(home);
    env.insert(env.end(), {"JOTTERINE_BACKEND=headless", std::string("JOTTERINE_SCREEN=") + size});
    std::string output;
    EXPECT_EQ(runUntilSignal(env, SIGTERM, output), 0) << size << "\n" << output;
    EXPECT_NE(output.find("jotterine: ready"), std::string::npos) << size << "\n" << output;
  }
}

// Whatever stands in the user's brush library, start-up goes on: a named pipe under a variant's
// name is not waited on, and a link that loops or leads where the user may not go is passed over
// with a message naming it. Each run must reach "ready" (a start-up that hangs fails the guard).
// What the start brushes leave in the user's brush library: the start category's data, the cached
// copies of the variant start-up passes on the way and of the start variant, and a second run
// leaves every byte as the first did.
// The files of the user's brush library, by their path from the start category's folder.
std::map<std::string, std::string> UsersBrushFiles(const TempDataHome& home) {
  const std::string category = home.workspace() + "/Brushes/Brushes/Scrivelle";
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home.workspace() + "/Brushes", ec)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[std::filesystem::relative(entry.path(), category).string()] = bytes.str();
  }
  return files;
}

TEST(Program, TheStartBrushesCacheIsTheSameAfterEveryRun) {
  TempDataHome home;
  const auto cache = [&] { return UsersBrushFiles(home); };
  std::string output;
  ASSERT_EQ(runUntilSignal(headlessEnv(home), SIGTERM, output), 0) << output;
  const std::map<std::string, std::string> first = cache();
  std::vector<std::string> names;
  for (const auto& [name, bytes] : first) {
    names.push_back(name);
    EXPECT_FALSE(bytes.empty()) << name;
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"Acrylic.jpg", "CategoryData.xml", "c_Acrylic.xml", "c_Pencil.xml"}));

  ASSERT_EQ(runUntilSignal(headlessEnv(home), SIGTERM, output), 0) << output;
  EXPECT_TRUE(cache() == first) << "the second run changed the brush cache";
}

// The start brush's cached copy damaged, cut short or gone: the next run says nothing, reads the
// shipped variant instead, and leaves the cache as an undamaged run does.
TEST(Program, ADamagedOrMissingStartBrushCacheIsMadeAgainWithoutAWord) {
  struct Case {
    const char* what;
    void (*damage)(const std::string& cached);
  } const cases[] = {
      {"not a brush",
       [](const std::string& cached) { std::ofstream(cached, std::ios::binary) << "not a brush"; }},
      {"cut short", [](const std::string& cached) { std::filesystem::resize_file(cached, 300); }},
      {"gone", [](const std::string& cached) { std::filesystem::remove(cached); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataHome home;
    std::string output;
    ASSERT_EQ(runUntilSignal(headlessEnv(home), SIGTERM, output), 0) << output;
    const std::map<std::string, std::string> undamaged = UsersBrushFiles(home);
    ASSERT_EQ(undamaged.count("c_Pencil.xml"), 1u);
    c.damage(home.workspace() + "/Brushes/Brushes/Scrivelle/c_Pencil.xml");
    ASSERT_EQ(runUntilSignal(headlessEnv(home), SIGTERM, output), 0) << output;
    EXPECT_EQ(output,
              "jotterine: running headless as JOTTERINE_BACKEND asks, with its screen in memory; Ctrl+C or "
              "SIGTERM stops it\njotterine: ready\n");
    EXPECT_TRUE(UsersBrushFiles(home) == undamaged);
  }
}

TEST(Program, HostileEntriesInTheUsersBrushLibraryNeverStopStartUp) {
  struct Case {
    const char* what;
    void (*make)(const std::string& library, const std::string& root);
    const char* named;  // the entry the output must name, below the library; empty when none
  } const cases[] = {
      {"a pipe named like the start variant",
       [](const std::string& l, const std::string&) {
         ::mkfifo((l + "/Scrivelle/Pencil.xml").c_str(), 0600);
       },
       ""},
      {"a pipe named like its cached copy",
       [](const std::string& l, const std::string&) {
         ::mkfifo((l + "/Scrivelle/c_Pencil.xml").c_str(), 0600);
       },
       ""},
      {"a pipe as the category data file",
       [](const std::string& l, const std::string&) {
         ::mkfifo((l + "/Scrivelle/CategoryData.xml").c_str(), 0600);
       },
       ""},
      {"a cached copy linking to itself",
       [](const std::string& l, const std::string&) {
         std::filesystem::create_symlink(l + "/Scrivelle/c_Pencil.xml", l + "/Scrivelle/c_Pencil.xml");
       },
       ""},
      {"a category folder in a loop",
       [](const std::string& l, const std::string&) {
         std::filesystem::create_symlink(l + "/Loop", l + "/Loop");
       },
       "/Loop"},
      {"a library folder in a loop",
       [](const std::string& l, const std::string&) {
         std::filesystem::remove_all(l);
         std::filesystem::create_symlink(l, l);
       },
       "/"},
      {"a link into a folder that may not be entered",
       [](const std::string& l, const std::string& root) {
         std::filesystem::create_directories(root + "/locked/inner");
         std::filesystem::permissions(root + "/locked", std::filesystem::perms::none);
         std::filesystem::create_symlink(root + "/locked/inner", l + "/Locked");
       },
       "/Locked"},
  };
  for (const Case& c : cases) {
    TempDataHome home;
    const std::string library = home.workspace() + "/Brushes/Brushes";
    std::filesystem::create_directories(library + "/Scrivelle");
    c.make(library, home.root());
    const bool rootIgnoresPermissions = ::geteuid() == 0 && std::string(c.named) == "/Locked";
    std::string output;
    EXPECT_EQ(runUntilSignal(headlessEnv(home), SIGTERM, output), 0) << c.what << "\n" << output;
    EXPECT_NE(output.find("jotterine: ready"), std::string::npos) << c.what << "\n" << output;
    if (*c.named && !rootIgnoresPermissions) {
      // The library folder itself may be named with or without its closing slash.
      const std::string named = std::string(c.named) == "/" ? "" : c.named;
      const bool said = output.find(library + named + " cannot be read") != std::string::npos ||
                        output.find(library + named + "/ cannot be read") != std::string::npos;
      EXPECT_TRUE(said) << c.what << "\n" << output;
    }
    std::error_code ec;
    std::filesystem::permissions(home.root() + "/locked", std::filesystem::perms::owner_all, ec);
  }
}

}  // namespace

// A command-bar file damaged after the build ends start-up cleanly, saying which file and line.
TEST(Program, ADamagedCommandBarFileEndsStartUpNamingFileAndLine) {
  TempDataHome home;
  const std::string resources = home.root() + "/resources";
  std::filesystem::copy(BinaryDir() + "/resources", resources, std::filesystem::copy_options::recursive);
  std::ofstream(resources + "/locale/en/CommandBars.xml", std::ios::trunc)
      << "<commandBars>\n<commandBarData guid=\"MenuFile\">\n<item "
         "guidRef=\"MenuFile|Quit\">\n</commandBars>\n";
  std::string output;
  ASSERT_NO_FATAL_FAILURE(StartThatEnds(home, resources, output));
  EXPECT_NE(output.find("CommandBars.xml, line 4: mismatched tag"), std::string::npos) << output;
  EXPECT_EQ(output.find("jotterine: ready"), std::string::npos) << output;
}
