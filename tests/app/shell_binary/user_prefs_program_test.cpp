// "UserPrefs.xml" as the real program keeps it: written at quit, a damaged one kept aside with one
// warning; and the warnings' words as the shell gives them.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "ProgramRunner.h"
#include "TempDataHome.h"
#include "app/base/AppContext.h"
#include "app/dialogs/Alerts.h"
#include "app/hooks/FrameworkHooks.h"
#include "framework/BundleResources.h"
#include "framework/DataSource.h"
#include "framework/FrameworkHost.h"
#include "framework/StringTable.h"
#include "ScopedRestore.h"
#include "TestPaths.h"

namespace {

// Data and configuration both point below the temporary home, so each run finds only what its test
// put there.
std::vector<std::string> HeadlessEnv(const TempDataHome& home) {
  return {"XDG_DATA_HOME=" + home.root() + "/data", "XDG_CONFIG_HOME=" + home.root() + "/config",
          "JOTTERINE_BACKEND=headless", "JOTTERINE_SCREEN=320x200", "JOTTERINE_NO_ALERTS=1"};
}

// Starts the program, waits until it is ready and quits it as the system would; its exit code.
int RunAndQuit(const TempDataHome& home, std::string& output) {
  // A failed start gives -1, which the callers' comparison with 0 turns into a test failure.
  Program p = start(HeadlessEnv(home));
  if (p.pid <= 0) return -1;
  output = readUntil(p.out, "ready\n");
  kill(p.pid, SIGTERM);
  const int code = waitExit(p.pid);
  // What the program wrote while quitting is still readable after its exit, so `output` ends up
  // with the text from before and after "ready".
  output += readUntil(p.out, "\x01");
  close(p.out);
  return code;
}

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string, so a missing log shows up as a count of 0 and not as an error here.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search resumes one character after each hit, so overlapping hits count too: "aa" is found
  // twice in "aaa".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(UserPrefsProgram, AHeadlessRunWritesAWellFormedFileAtQuit) {
  TempDataHome home;
  const std::string prefs = home.workspace() + "/UserPrefs.xml";
  std::string output;
  // The file is examined only after the exit, since quitting is what writes it.
  ASSERT_EQ(RunAndQuit(home, output), 0) << output;
  TiXmlDocument written;
  ASSERT_TRUE(written.LoadFile(prefs.c_str())) << written.ErrorDesc() << "\n" << ReadText(prefs);
  ASSERT_NE(written.RootElement(), nullptr);
  EXPECT_STREQ(written.RootElement()->Value(), "preferences");
  EXPECT_EQ(output.find("preferences"), std::string::npos) << "nothing to say about them: " << output;
}

TEST(UserPrefsProgram, ADamagedFileIsKeptAsideWithOneWarningAndReplacedAtQuit) {
  const struct Case {
    const char* what;
    // A std::string, because the binary sample contains zero bytes. Its explicit length of 19
    // keeps them all; built from the bare literal it would stop at the first zero, after 8 bytes.
    std::string bytes;
  } cases[] = {
      {"truncated XML", "<?xml version=\"1.0\" ?>\n<preferences><datasource name=\"current-brush\">5</data"},
      {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\0", 19)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataHome home;
    // An ofstream does not create folders, so without this the damaged file would never be
    // written.
    std::filesystem::create_directories(home.workspace());
    const std::string prefs = home.workspace() + "/UserPrefs.xml";
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // program starts.
    std::ofstream(prefs, std::ios::binary) << c.bytes;
    std::string output;
    ASSERT_EQ(RunAndQuit(home, output), 0) << output;
    // The copy must match byte for byte, so the damaged content is preserved and not a repaired
    // form of it.
    EXPECT_EQ(ReadText(prefs + ".damaged"), c.bytes);
    const std::string log = ReadText(home.folder() + "/alert_log.txt");
    // Exactly one, here and in the output below: a second report of the same damage fails the test
    // just as silence does.
    EXPECT_EQ(Count(log, "could not be read completely"), 1u) << log;
    EXPECT_NE(log.find(prefs + ".damaged"), std::string::npos) << "says where the copy is: " << log;
    EXPECT_EQ(Count(output, "could not be read completely"), 1u) << output;
    // The original name must hold parseable XML again, which the damaged bytes were not.
    TiXmlDocument written;
    EXPECT_TRUE(written.LoadFile(prefs.c_str())) << ReadText(prefs);
  }
}

// The shell's words for what the framework reports, as start-up installs them.
TEST(UserPrefsProgram, AFailedSaveIsWrittenToTheAlertLog) {
  TempDataHome home;
  std::filesystem::create_directories(home.folder());
  ScopedRestore<Vonti::Tessary::Framework::FrameworkHostHooks> hooks(
      Vonti::Tessary::Framework::framework_host_hooks());
  // The alert setting is global to the test process, so its earlier value is kept and put back
  // below.
  const bool wereOff = NoAlerts();
  SetNoAlerts(true);
  Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");  // the shipped texts
  Vonti::Tessary::Framework::String::Table::finalize();
  app::AppContext context;
  std::string error;
  ASSERT_TRUE(app::startDataSources(context, error)) << error;
  // No save is attempted: the message, path and reason are handed straight to the framework's
  // warning call, and the log must then join them in one sentence, the path in curly quotes and
  // the reason after the colon.
  Vonti::Tessary::Framework::framework_warn(Vonti::Tessary::Framework::FrameworkMessage::UserPrefsNotSaved,
                                            "/somewhere/UserPrefs.xml", "the disk is read-only");
  app::finalizeDataSources();
  SetNoAlerts(wereOff);
  Vonti::Tessary::Framework::SetBundleResourceFolder("");
  Vonti::Tessary::Framework::String::Table::finalize();
  const std::string log = ReadText(home.folder() + "/alert_log.txt");
  EXPECT_NE(
      log.find("Your preferences could not be saved to \xE2\x80\x9C/somewhere/UserPrefs.xml\xE2\x80\x9D: the "
               "disk is read-only. The file was left as it was."),
      std::string::npos)
      << log;
}

}  // namespace
