// Brush looks recorded from the current state or read from a script text file into the looks
// file: naming, replacing, cancelling, and the session file put back on every path.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "ScratchFolder.h"
#include "base/ResourceStore.h"
#include "scripting/BrushLookRecording.h"
#include "scripting/Recorders.h"
#include "scripting/Recording.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptPrinters.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace {

using platform::ResourceStore;

constexpr short kParameterSize = 21;

// One handler serves every mode. Registering ties the word "size" and the parameter number to it,
// parsing turns the text into a recorded value, and printing reads that value back and writes it
// as text. Printing fails when the value cannot be read; a mode not handled here succeeds without
// doing anything.
bool proc_size(short mode, session_channel* channel, token_header*, char** text, bool) {
  if (mode == kHandlerRegister) {
    register_keyword("size", proc_size);
    register_parameter_number(kParameterSize, proc_size, true);
    return true;
  }
  if (mode == kHandlerParseText) return input_long_parameter(channel, *text, kParameterSize, kSliderWhole);
  if (mode == kHandlerPrintText) {
    std::int32_t value = 0;
    if (session_get_bytes(channel, &value, 4, kValueLongs3) != kReadOk) return false;
    output_slider_change("size", value, kSliderWhole);
  }
  return true;
}

// What the naming dialog answers next: a name and 1, or 2 (cancelled).
struct NameAnswer {
  std::string name;
  short result;
};

// The lists and the counter are function statics because the hooks that use them are lambdas
// without captures and cannot reach the fixture.
std::vector<NameAnswer>& answers() {
  static std::vector<NameAnswer> list;
  return list;
}

std::vector<short>& choices() {  // what the replace alert answers, in turn
  static std::vector<short> list;
  return list;
}

int& dialogs_shown() {
  static int count = 0;
  return count;
}

// Names are Pascal strings: the length is in byte 0, the characters follow, and no zero ends them.
std::string text_of(const unsigned char* name) {
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// The text may have at most 255 characters, since the length must fit in one byte and the callers'
// buffers hold 256.
void set_name(unsigned char* name, const std::string& text) {
  name[0] = static_cast<unsigned char>(text.size());
  text.copy(reinterpret_cast<char*>(name + 1), text.size());
}

class BrushLookRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    const script_handler handlers[] = {proc_size};
    ASSERT_TRUE(initialize_scripts(handlers));
    looks_ = open("Looks.rsrc");
    scripts_ = open("Scripts.rsrc");
    ScriptingState& s = scripting_state();
    // The old values are saved before the fixture puts in its own, and TearDown restores them by
    // the same indexes.
    previous_state_[0] = s.session_rsrc_file;
    previous_state_[1] = s.session_storage_type;
    previous_state_[2] = s.brush_looks_file;
    s.brush_looks_file = looks_;
    // The scripts file is the session file at the start of each case. Look operations work on the
    // other file, so expect_scripts_file_back can tell whether they switched back.
    s.session_rsrc_file = scripts_;
    s.session_storage_type = kStorageScriptFile;
    previous_hooks_ = script_session_hooks();
    answers().clear();
    choices().clear();
    dialogs_shown() = 0;
    script_session_hooks().ask_look_name = [](unsigned char* name, short& result) {
      ++dialogs_shown();
      // With no answer left the hook reports that no dialog could be shown, which is a different
      // path from a dialog that was cancelled.
      if (answers().empty()) return false;
      // A copy, because erasing the front element would leave a reference to it dangling.
      const NameAnswer answer = answers().front();
      answers().erase(answers().begin());
      result = answer.result;
      // A cancelled dialog leaves the caller's name untouched.
      if (answer.result == 1) set_name(name, answer.name);
      return true;
    };
    script_session_hooks().alert_choice = [](short id, const unsigned char*) -> short {
      EXPECT_EQ(id, kAlertLookNameTaken);
      // An alert no case prepared for is answered with 2, which declines, so a look is never
      // replaced by accident.
      if (choices().empty()) return 2;
      const short choice = choices().front();
      choices().erase(choices().begin());
      return choice;
    };
  }
  void TearDown() override {
    script_session_hooks() = previous_hooks_;
    ScriptingState& s = scripting_state();
    s.session_rsrc_file = previous_state_[0];
    s.session_storage_type = previous_state_[1];
    s.brush_looks_file = previous_state_[2];
    kill_all_sessions();
    store().CloseFile(looks_);
    store().CloseFile(scripts_);
    terminate_scripts();
    // A failed import can leave a parse error behind, which must not reach the next case.
    reset_script_parse_error();
  }
  static ResourceStore& store() { return ResourceStore::Instance(); }

  short open(const std::string& name) {
    const std::string path = folder_.file(name);
    // EXPECT and not ASSERT, since a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_EQ(store().CreateFile(path), 0);
    const short file = store().OpenFile(path, platform::kResPermReadWrite);
    EXPECT_GE(file, 0);
    return file;
  }

  // The looks in the file, by name.
  std::vector<std::string> looks() {
    // CountOne and GetOneIndexed look only in the current resource file, so the looks file is made
    // current until the scope ends. Indexes start at 1, and each resource obtained is released
    // again.
    platform::CurrentResourceFileScope scope(looks_);
    std::vector<std::string> names;
    const int count = store().CountOne(kBrushLookFirstChunk);
    for (int i = 1; i <= count; ++i)
      if (auto res = store().GetOneIndexed(kBrushLookFirstChunk, i)) {
        names.push_back(res->name());
        store().Release(res);
      }
    return names;
  }

  // Every call writes to the same path, so a text must be imported before the next one is made.
  std::string text_file(const std::string& text) {
    const std::string path = folder_.file("look.txt");
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // The session file must be the scripts file again after every look operation.
  void expect_scripts_file_back() {
    EXPECT_EQ(scripting_state().session_rsrc_file, scripts_);
    EXPECT_EQ(scripting_state().session_storage_type, kStorageScriptFile);
  }

  // Members are built before SetUp and destroyed after TearDown, so alerts are recorded from the
  // start, and both resource files are closed before their folder is removed.
  RecordingHost host;
  ScratchFolder folder_;
  short looks_ = -1;
  short scripts_ = -1;
  short previous_state_[3] = {};
  ScriptSessionHooks previous_hooks_;
};

TEST_F(BrushLookRecording, ARecordedLookIsNamedAndKept) {
  answers() = {{"Soft Chalk", 1}};
  unsigned char name[256] = {};
  short id = -1;
  ASSERT_TRUE(record_brush_look(name, &id));
  EXPECT_EQ(text_of(name), "Soft Chalk");
  EXPECT_EQ(looks(), std::vector<std::string>{"Soft Chalk"});
  EXPECT_EQ(brush_look_named(name), id);
  expect_scripts_file_back();
}

TEST_F(BrushLookRecording, CancellingTheNameLeavesTheLooksFileAsItWas) {
  answers() = {{"", 2}};
  unsigned char name[256] = {};
  short id = -1;
  EXPECT_FALSE(record_brush_look(name, &id));
  EXPECT_TRUE(looks().empty());
  expect_scripts_file_back();
  // No dialog at all: nothing kept either.
  EXPECT_FALSE(record_brush_look(name, &id));
  EXPECT_TRUE(looks().empty());
}

TEST_F(BrushLookRecording, ATakenNameIsReplacedOrAskedAgain) {
  answers() = {{"Wet", 1}};
  unsigned char name[256] = {};
  short first = -1;
  ASSERT_TRUE(record_brush_look(name, &first));
  // Declined once, then another name.
  answers() = {{"Wet", 1}, {"Dry", 1}};
  // "Wet" is taken and 2 declines to replace it, so the name is asked for again and "Dry" is used.
  // Both looks remain.
  choices() = {2};
  short second = -1;
  ASSERT_TRUE(record_brush_look(name, &second));
  EXPECT_EQ(looks(), (std::vector<std::string>{"Wet", "Dry"}));
  // Agreed: the old look goes.
  answers() = {{"Wet", 1}};
  choices() = {1};
  short third = -1;
  ASSERT_TRUE(record_brush_look(name, &third));
  EXPECT_EQ(looks().size(), 2u);
  EXPECT_EQ(brush_look_named(name), third);
  // The replacement is stored under a new id and does not take over the old look's.
  EXPECT_NE(third, first);
}

TEST_F(BrushLookRecording, ImportsReadTheTextAndReplaceQuietly) {
  unsigned char name[256] = {};
  set_name(name, "Grainy");
  // The last argument makes the import quiet: it takes the name as given and replaces a look of
  // that name without asking. The temporary path string lives until the call returns, so c_str()
  // stays valid for it.
  ASSERT_TRUE(import_brush_look(name, text_file("size 12\n").c_str(), true));
  EXPECT_EQ(dialogs_shown(), 0) << "a quiet import asks nothing";
  const short first = brush_look_named(name);
  ASSERT_TRUE(import_brush_look(name, text_file("size 30\n").c_str(), true));
  EXPECT_EQ(looks(), std::vector<std::string>{"Grainy"});
  EXPECT_NE(brush_look_named(name), first);
  expect_scripts_file_back();
}

TEST_F(BrushLookRecording, ALookPrintsAsTheTextItWasReadFrom) {
  unsigned char name[256] = {};
  set_name(name, "Grainy");
  ASSERT_TRUE(import_brush_look(name, text_file("size 12\n").c_str(), true));
  char* text = nullptr;
  std::size_t size = 0;
  // The stream sets text and size when it is flushed or closed, so they are read only after
  // fclose. The buffer is then ours to free.
  std::FILE* out = open_memstream(&text, &size);
  brush_look_to_text_file(brush_look_named(name), out);
  std::fclose(out);
  EXPECT_EQ(std::string(text, size), "size 12\n");
  std::free(text);
  expect_scripts_file_back();
}

TEST_F(BrushLookRecording, AFailedImportLeavesNoLookAndTheScriptsFileBack) {
  unsigned char name[256] = {};
  set_name(name, "Broken");
  // The first line is good and the second is not a number; the part already read must not be kept
  // as a look.
  EXPECT_FALSE(import_brush_look(name, text_file("size 12\nsize twelve\n").c_str(), true));
  EXPECT_EQ(host.alerts().size(), 1u) << "the text's error is shown";
  EXPECT_TRUE(looks().empty());
  expect_scripts_file_back();
  answers() = {{"", 2}};
  // The text is good here and the import is not quiet, so the name dialog appears and its answer
  // of 2 is what stops the look from being kept.
  EXPECT_FALSE(import_brush_look(name, text_file("size 12\n").c_str(), false));
  EXPECT_TRUE(looks().empty());
  expect_scripts_file_back();
}

}  // namespace
