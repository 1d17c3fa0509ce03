// File ▸ Send by Email in the started program, with a stand-in xdg-email first on PATH that notes
// what it was given and keeps a copy of the attachment: the page exported under its name,
// the file kept for the mail program until quit, a failing xdg-email answered with "Email Not
// Sent" and the file gone, Cancel sending nothing; the page keeps its own name and type.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "FileBytes.h"
#include "InProcessProgram.h"
#include "ScratchRoot.h"
#include "app/menus/CommandsTable.h"
#include "documents/saving/SaveOptions.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/DialogHost.h"
#include "workspace/email/SendEmail.h"

namespace {

namespace fs = std::filesystem;
using inprocess::Program;

// Sets an environment variable for the test's length.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class SendEmailProgram : public ::testing::Test {
 protected:
  SendEmailProgram()
      : folder((ScratchRoot() / ("jot-email-" + std::to_string(::getpid()))).string()),
        made(fs::create_directories(folder + "/bin")),
        path("PATH",
             folder + "/bin:" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")),
        tmp("TMPDIR", folder) {}
  ~SendEmailProgram() override { fs::remove_all(folder); }

  // The stand-in: its arguments one a line into "args", the attachment copied to "attached".
  void Stub(int exitCode) {
    Write(folder + "/bin/xdg-email", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + folder + "/args'\ncp \"$2\" '" +
                                         folder + "/attached'\nexit " + std::to_string(exitCode) + "\n");
    fs::permissions(folder + "/bin/xdg-email", fs::perms::owner_all);
    fs::remove(folder + "/args");
    fs::remove(folder + "/attached");
  }
  std::string Args() const {
    return fs::exists(folder + "/args") ? ReadAll(folder + "/args") : std::string();
  }
  bool Alerted(const Program& program, const std::string& words) const {
    for (const platform::DialogRecord& r : program.context.dialogs->recorder().records())
      if (r.allStaticText().find(words) != std::string::npos) return true;
    return false;
  }

  std::string folder;
  bool made;
  ScopedEnv path, tmp;
};

TEST_F(SendEmailProgram, TheNameTypedIsAttachedAndKeptUntilQuit) {
  Stub(0);
  std::string sentFolder;
  {
    Program program(1440, 900);
    ASSERT_TRUE(program.started) << program.failure;
    canvas* page = canvas::main_buffer;
    ASSERT_NE(page, nullptr);
    const TKVStringUTF8 pageName = page->getFileName();
    const short pageType = document_save_type(page);

    // Cancel: nothing is sent, nothing said.
    program.context.dialogs->script().push(platform::DialogAnswer::press("Cancel"));
    EXPECT_EQ(execute_command("MenuFile|Email", CMDParams(0, 0, true)), CommandStatus::ran);
    EXPECT_EQ(Args(), "");

    program.context.dialogs->script().push(platform::DialogAnswer::press("OK"));
    EXPECT_EQ(execute_command("MenuFile|Email", CMDParams(0, 0, true)), CommandStatus::ran);
    program.Settle();
    sentFolder = sent_email_folder();
    ASSERT_FALSE(sentFolder.empty());
    EXPECT_EQ(fs::path(sentFolder).parent_path(), fs::path(folder)) << "in the user's temporary folder";
    // The page's name in the sketchbook, as PNG, the first choice.
    const std::string sent = "Sketchbook 1 \xE2\x80\x93 Page 1.png";
    EXPECT_EQ(Args(), "--attach\n" + sentFolder + "/" + sent + "\n");
    EXPECT_EQ(ReadAll(folder + "/attached").substr(1, 3), "PNG");
    EXPECT_TRUE(fs::exists(sentFolder + "/" + sent)) << "the mail program may read it later";
    EXPECT_FALSE(Alerted(program, "could not be sent"));
    EXPECT_EQ(page->getFileName().ToUTF8(), pageName.ToUTF8());
    EXPECT_EQ(document_save_type(page), pageType);

    // TIFF (save type 2) under the name "Sunset" attaches "Sunset.tif".
    const EmailExport tiff = email_export_for("Sunset", L"TIFF", 0);
    ASSERT_TRUE(send_via_email(page, tiff.fileName, tiff.saveType));
    EXPECT_EQ(Args(), "--attach\n" + sentFolder + "/Sunset.tif\n");
    EXPECT_EQ(ReadAll(folder + "/attached").substr(0, 4), std::string("II*\0", 4));
    EXPECT_EQ(document_save_type(page), pageType);
  }
  EXPECT_FALSE(fs::exists(sentFolder)) << "removed at quit";
}

TEST_F(SendEmailProgram, AFailingMailProgramSaysEmailNotSentAndKeepsNoFile) {
  Stub(3);
  Program program(1440, 900);
  ASSERT_TRUE(program.started) << program.failure;
  program.context.dialogs->script().push(platform::DialogAnswer::press("OK"));
  EXPECT_EQ(execute_command("MenuFile|Email", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_NE(Args(), "") << "xdg-email was asked";
  EXPECT_TRUE(Alerted(program, "could not be sent by email"));
  for (const auto& e : fs::directory_iterator(sent_email_folder())) ADD_FAILURE() << e.path();

  // No xdg-email at all: the same.
  fs::remove(folder + "/bin/xdg-email");
  ScopedEnv bare("PATH", folder + "/bin");
  program.context.dialogs->recorder().clear();
  EXPECT_FALSE(send_via_email(canvas::main_buffer, "Lost.png", 3));
  EXPECT_TRUE(fs::is_empty(sent_email_folder()));
}

}  // namespace
