// The New document command: the New dialog's confirmed size, resolution and name make a document
// in its window, Cancel makes none, and the size confirmed is offered again after a restart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "DialogFieldTyping.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/view/MacEditArea.h"
#include "docwindow/newfile/NewFile.h"
#include "docwindow/newfile/NewFileToken.h"
#include "docwindow/newfile/UntitledName.h"
#include "documents/saving/NewDocumentSettings.h"
#include "framework/BundleResources.h"
#include "framework/DataFormatters.h"
#include "framework/DataSource.h"
#include "framework/FrameworkHost.h"
#include "framework/ItemFactory.h"
#include "framework/StringTable.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/PlatformLog.h"
#include "scripting/script_stream_support.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/sessions/SessionChannel.h"
#include "workspace/ContentTypes.h"
#include "workspace/DialogHooks.h"
#include "workspace/NewDocumentDialogData.h"

namespace {

namespace fs = std::filesystem;
using Vonti::Tessary::Framework::DataSourceRegistry;
using Vonti::Tessary::Framework::framework_host_hooks;

// Scale of the values the dialog data hands back: whole numbers times 65536, so a width of 1024 is
// expected as 1024 * 65536 = 67108864.
constexpr long kFixed = 65536;

// Gives each test its own scratch user folder, headless screen, dialog host and window queue. The
// order of setup matters: the members are built before the constructor body overwrites the global
// hooks and settings, and the destructor body closes the documents and finalizes the registries
// while the backend and the scoped members still exist.
class NewFileCommand : public ::testing::Test {
 protected:
  NewFileCommand() {
    // The process id keeps test runs side by side apart, and the serial keeps the tests of one
    // process apart: the first fixture in process 4242 gets jot-newfile-4242-1.
    folder() =
        (ScratchRoot() / ("jot-newfile-" + std::to_string(::getpid()) + "-" + std::to_string(++serial())))
            .string();
    fs::create_directories(folder());
    // The hooks below are lambdas without captures, so they reach the folder and the backend
    // through the static accessors, not through this.
    shown() = &backend;
    framework_host_hooks() = {
        .user_folder = [] { return folder(); },
        .interface_folder = [] { return SourceDir() + "/contents/interface"; },
        .default_file_name =
            [](std::string& out, short type) {
              // Only the user preferences have a default file here; for other content types the
              // name is left empty and the hook returns false.
              out = type == kContentUserPrefs ? "UserPrefs.xml" : "";
              return !out.empty();
            },
        .backend = [] { return shown(); },
    };
    Vonti::Tessary::Framework::SetBundleResourceFolder(SourceDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    platform::DialogHost::setCurrent(&host);
    platform::platform_log_hooks().log = [](const std::string&) {};
    workspace_dialog_hooks().untitled_name = get_untitled_name;
    // The counter is global, so it is set back for each test; the names checked below begin at
    // "Untitled-1" whatever ran earlier.
    untitled_index() = 1;
    make_window_queue();
    // Comes last, so that the data sources initialize with the folder, the hooks and the dialog
    // host already in place.
    start();
  }
  ~NewFileCommand() override {
    // The list is read anew on each pass, since closing or forgetting a document takes it off the
    // front; a pass that left it there would loop for ever.
    while (!open_documents().empty()) {
      canvas* d = open_documents().front();
      // A document without an edit area or a window has nothing to close, so it is only taken off
      // the list. The null test on the edit area has to come first.
      if (!d->edit_area || !d->edit_area->GetDocWindow()) {
        forget_document(d);
        continue;
      }
      // Cleared before the close, so that closing finds no unsaved changes.
      d->changed = false;
      d->edit_area->GetDocWindow()->CloseFile(false);
    }
    reset_window_queue();
    // The registry is finalized while the user folder still exists; the folder is deleted only at
    // the very end.
    DataSourceRegistry::instance().finalize();
    Vonti::Tessary::Framework::ItemFactory::finalize();
    platform::DialogHost::setCurrent(previousHost);
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
    // With an error code, a failed delete is ignored instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(folder(), ec);
  }
  void start() {
    Vonti::Tessary::Framework::registerDefaultFormatterSources();
    DataSourceRegistry::instance().initialize();
  }
  // Stands in for quitting and starting again within one process: the sources are finalized and
  // initialized, while folder() keeps its value, so the second start finds the first one's files.
  void restart() {
    DataSourceRegistry::instance().finalize();
    start();
  }

  static std::string& folder() {
    static std::string f;
    return f;
  }
  // Queues a user's typing into the fields for the next dialog to take.
  void type(std::initializer_list<std::pair<platform::Point, std::string>> typing) {
    // Events are posted field by field in the order given. They wait in the backend's queue, so
    // this must be called before the command that opens the dialog.
    for (const auto& [field, text] : typing)
      for (const platform::Event& e : dialogtyping::ReplaceText(field, text)) backend.events().post(e);
  }

  static int& serial() {
    static int n = 0;
    return n;
  }
  static platform::Backend*& shown() {
    static platform::Backend* b = nullptr;
    return b;
  }

  // Declared first because the window hooks and the dialog host below refer to it; members are
  // destroyed in reverse order, so it outlives them.
  platform::HeadlessBackend backend{1024, 768};
  ScopedWindowObjectHooks windows{{.backend = &backend}};
  ScopedHook<DocWindowHooks> docHost{docwindow_hooks(), DocWindowHooks{}};
  ScopedRestore<Vonti::Tessary::Framework::FrameworkHostHooks> frameworkHooks{framework_host_hooks()};
  ScopedRestore<WorkspaceDialogHooks> dialogHooks{workspace_dialog_hooks()};
  ScopedRestore<platform::PlatformLogHooks> logHooks{platform::platform_log_hooks()};
  ScopedRestore<NewDocumentSettings> settings{new_document_settings};
  ScopedRestore<int> untitled{untitled_index()};
  // Read before the constructor body installs this fixture's host, so the destructor can put the
  // earlier one back.
  platform::DialogHost* previousHost = platform::DialogHost::current();
  platform::DialogHost host{backend};
};

TEST_F(NewFileCommand, OKOpensADocumentOfTheConfirmedSizeAndTheNextRunOffersIt) {
  const std::vector<platform::Point> fields = dialogtyping::FieldsOnScreen("File New Dialog");
  // An assertion, not an expectation, because the indexes 0 to 2 are used next.
  ASSERT_GE(fields.size(), 3u) << "width, height and resolution";
  SessionChannelPtr recording = open_memory_writer(true);
  // The user types the size and the resolution over what the dialog offers, then presses OK.
  type({{fields[0], "1024"}, {fields[1], "768"}, {fields[2], "150"}});
  // The answer is queued ahead of the call, so the dialog finds it when do_file_new opens it.
  host.script().push(platform::DialogAnswer::press("OK"));
  do_file_new(0);
  ASSERT_EQ(open_documents().size(), 1u);
  canvas* doc = open_documents().back();
  // The document made is recorded as "new_3" (139, flags 9): 8 + 30 bytes and the name padded.
  {
    const std::span<const std::uint8_t> token = memory_stream_bytes(*recording);
    // The minimum keeps a token shorter than 8 bytes from being read past its end; it then simply
    // fails the comparison.
    const std::vector<std::uint8_t> header(token.begin(),
                                           token.begin() + std::min<std::size_t>(token.size(), 8));
    // Numbers are stored high byte first: 139, then the flags 9, then the length 50, which counts
    // the header too: 8 + 30 + 12.
    EXPECT_EQ(header, (std::vector<std::uint8_t>{0, 139, 0, 9, 0, 0, 0, 50}));
    ASSERT_EQ(token.size(), 50u);
    // 1024 is 0x0400 and 768 is 0x0300. The explicit length is needed because the literal contains
    // zero bytes.
    EXPECT_EQ(std::string(token.begin() + 8, token.begin() + 12), std::string("\x04\x00\x03\x00", 4));
    // The name the dialog offered, kept.
    EXPECT_EQ(std::string(token.begin() + 38, token.end()), std::string("\x0aUntitled-1\x00", 12));
  }
  EXPECT_EQ(doc->width, 1024);
  EXPECT_EQ(doc->height, 768);
  EXPECT_FLOAT_EQ(doc->resolution, 150.0f);
  EXPECT_EQ(canvas::main_buffer, doc);
  EXPECT_EQ(new_document_settings.new_picture_width, 1024);
  // Cancel makes nothing, and what was typed before it is not kept.
  type({{fields[0], "2000"}, {fields[2], "300"}});
  host.script().push(platform::DialogAnswer::press("Cancel"));
  do_file_new(0);
  EXPECT_EQ(open_documents().size(), 1u);
  // The same stream is still open, so a second token would have made it longer than the first
  // one's 50 bytes.
  EXPECT_EQ(memory_stream_bytes(*recording).size(), 50u) << "nothing recorded for a Cancel";
  EXPECT_EQ(new_document_settings.new_picture_width, 1024);
  recording.reset();
  restart();
  // Built after the restart, so that it shows what a new run would offer.
  NewDocumentDialogData offered;
  EXPECT_EQ(offered.width.getValue(), 1024 * kFixed);
  EXPECT_EQ(offered.height.getValue(), 768 * kFixed);
  EXPECT_EQ(offered.resolution.getValue(), 150 * kFixed);
}

// The category hook is a plain function pointer and its lambda cannot capture, so it finds the
// test's vector through this pointer.
std::vector<short>* g_disabled = nullptr;

// Window ▸ Brush Creator: its document made once, without a dialog or a recording, in a window
// of its own; the second run brings it forward instead.
TEST_F(NewFileCommand, TheBrushCreatorsDocumentIsMadeOnceAndComesForwardAfter) {
  std::vector<short> disabled;
  g_disabled = &disabled;
  ScopedHook<void (*)(bool, short, bool)> categories{palette_hooks().enable_disable_category,
                                                     [](bool enable, short category, bool) {
                                                       if (!enable) g_disabled->push_back(category);
                                                     }};
  SessionChannelPtr recording = open_memory_writer(true);
  do_brush_lab();
  ASSERT_EQ(open_documents().size(), 1u);
  canvas* const lab = open_documents().back();
  EXPECT_EQ(lab->width, 369 - 15);
  EXPECT_EQ(lab->height, 448 - 15);
  EXPECT_FLOAT_EQ(lab->resolution, 72.0f);
  EXPECT_EQ(lab->paper_color, 0xFFFFFFFFu);
  EXPECT_TRUE(lab->is_scratch_pad);
  EXPECT_EQ(new_document_settings.new_movie_frames, 1);
  EXPECT_FALSE(new_document_settings.new_is_movie);
  EXPECT_EQ(disabled, std::vector<short>{406});
  EXPECT_TRUE(memory_stream_bytes(*recording).empty()) << "nothing recorded";
  EXPECT_TRUE(host.recorder().records().empty()) << "no dialog";

  const TKVStringUTF8 name("Harbour");
  // Puts another document in front, so that the second do_brush_lab has something to bring the
  // first one forward over.
  ASSERT_TRUE(new_file(40, 30, 72, 0, 0, 0, 0x00FFFFFF, 0, &name));
  ASSERT_NE(canvas::main_buffer, lab);
  do_brush_lab();
  EXPECT_EQ(open_documents().size(), 2u) << "the open one is used";
  EXPECT_EQ(canvas::main_buffer, lab);
  // Still the single entry from the first run: the second one disables no category again.
  EXPECT_EQ(disabled.size(), 1u);
}

TEST_F(NewFileCommand, UntitledNamesCountUpAndAGivenNameIsKept) {
  EXPECT_EQ(get_untitled_name(), L"Untitled-1");
  EXPECT_EQ(get_untitled_name(), L"Untitled-2");
  const TKVStringUTF8 name("Harbour");
  ASSERT_TRUE(new_file(40, 30, 72, 0, 0, 0, 0x00FFFFFF, 0, &name));
  EXPECT_EQ(open_documents().size(), 1u);
  // A refused size returns false and leaves the list of open documents as it was.
  EXPECT_FALSE(new_file(0, 30, 72, 0, 0, 0, 0x00FFFFFF, 0, &name)) << "no picture of width 0";
  EXPECT_EQ(open_documents().size(), 1u);
}

// A played "new_3" makes the document it records, under its name, and is recorded again; one
// that cannot be made (width 0, or a movie: frame stacks are not made) lets playback go on.
TEST_F(NewFileCommand, PlayedNewTokenMakesTheDocumentItRecords) {
  const script_handler handlers[] = {proc_new_file_tessary3};
  ASSERT_TRUE(initialize_scripts(handlers));
  const auto line = [](const char* name, int width, int movie) {
    return "new_3 \"" + std::string(name) + "\" width " + std::to_string(width) +
           " height 480 resolution 300 width_unit 1 height_unit 1 resolution_unit 1 paper_color red 18 "
           "green 52 blue 86 movie " +
           std::to_string(movie) + " frames 12";
  };
  // Turns a script line into token bytes by writing it to a memory stream; a line that fails to
  // parse is reported with its text.
  const auto parsed = [](const std::string& text) {
    SessionChannelPtr stream = open_memory_writer(false);
    EXPECT_TRUE(picturetest::parse_script_line(stream.get(), text)) << text;
    return picturetest::bytes_of(*stream);
  };
  // Serves twice: as the stream played and as the bytes the new recording must match.
  const picturetest::Bytes harbour = parsed(line("Harbour", 640, 0));
  {
    SessionChannelPtr recording = open_memory_writer(true);
    EXPECT_TRUE(picturetest::run_stream(harbour, kHandlerPlayBack));
    ASSERT_EQ(open_documents().size(), 1u);
    canvas* doc = open_documents().back();
    EXPECT_EQ(canvas::main_buffer, doc);
    EXPECT_EQ(doc->width, 640);
    EXPECT_EQ(doc->height, 480);
    EXPECT_FLOAT_EQ(doc->resolution, 300.0f);
    // Red 18, green 52 and blue 86 are 0x12, 0x34 and 0x56; the mask leaves the top byte out of
    // the comparison.
    EXPECT_EQ(doc->paper_color & 0x00FFFFFFu, 0x00123456u);
    EXPECT_EQ(doc->getFileName().ToUTF8(), "Harbour");
    EXPECT_EQ(new_document_settings.new_picture_width, 640) << "the next New offers the size played";
    EXPECT_EQ(picturetest::bytes_of(*recording), harbour) << "recorded again as it was played";
  }
  // Each line has one reason to fail: the first a width of 0 without a movie, the second a good
  // width with the movie set. The one document still open is Harbour.
  for (const std::string& unmade : {line("Nothing", 0, 0), line("Reel", 640, 1)}) {
    SessionChannelPtr recording = open_memory_writer(true);
    EXPECT_TRUE(picturetest::run_stream(parsed(unmade), kHandlerPlayBack)) << unmade;
    EXPECT_EQ(open_documents().size(), 1u) << unmade;
    EXPECT_TRUE(picturetest::bytes_of(*recording).empty()) << unmade;
  }
  terminate_scripts();
}

// A played "new_3" with the movie set makes its movie in the file the token names, asking nothing,
// and is recorded again only when the movie was made.
TEST_F(NewFileCommand, PlayedMovieTokenMakesTheMovieInTheFileItNames) {
  const script_handler handlers[] = {proc_new_file_tessary3};
  ASSERT_TRUE(initialize_scripts(handlers));
  // Holds what the hook was called with; answer goes the other way and decides what the hook
  // returns.
  struct Asked {
    int calls = 0;
    short frames = 0, width = 0, height = 0;
    std::uint32_t paper = 0;
    std::string file;
    bool answer = true;
  };
  static Asked asked;
  // The static outlives the test body, so it is cleared for a repeated run in the same process.
  asked = Asked{};
  // The stand-in makes the document alone, as the movie's would be.
  docwindow_hooks().new_frame_output = [](short frames, short width, short height, double resolution,
                                          short wu, short hu, short ru, std::uint32_t paper,
                                          std::string const& file) {
    ++asked.calls;
    asked.frames = frames;
    asked.width = width;
    asked.height = height;
    asked.paper = paper;
    asked.file = file;
    const TKVStringUTF8 name(file);
    // With answer false the && stops before new_file, so no document is made and the hook reports
    // failure.
    return asked.answer && new_file(width, height, resolution, wu, hu, ru, paper, 0, &name);
  };
  SessionChannelPtr stream = open_memory_writer(false);
  ASSERT_TRUE(picturetest::parse_script_line(
      stream.get(),
      "new_3 \"Reel\" width 64 height 48 resolution 72 width_unit 1 height_unit 1 resolution_unit 1 "
      "paper_color red 18 green 52 blue 86 movie 1 frames 12"));
  const picturetest::Bytes reel = picturetest::bytes_of(*stream);
  for (bool made : {true, false}) {
    SCOPED_TRACE(made);
    asked.answer = made;
    SessionChannelPtr recording = open_memory_writer(true);
    // Expected to succeed in both passes: a movie that was not made does not stop playback.
    EXPECT_TRUE(picturetest::run_stream(reel, kHandlerPlayBack));
    EXPECT_EQ(asked.frames, 12);
    EXPECT_EQ(asked.width, 64);
    EXPECT_EQ(asked.height, 48);
    EXPECT_EQ(asked.paper & 0x00FFFFFFu, 0x00123456u);
    EXPECT_EQ(asked.file, "Reel");
    if (made) EXPECT_EQ(picturetest::bytes_of(*recording), reel) << "recorded again as it was played";
    else EXPECT_TRUE(picturetest::bytes_of(*recording).empty());
  }
  // The fields keep their values from the first pass, so this count is what shows that the hook
  // was asked in the second pass too.
  EXPECT_EQ(asked.calls, 2);
  terminate_scripts();
}

}  // namespace
