// The mixer palette's commands: what they mark as changed, what quit writes, the swatch presses,
// the first loading of the files and the brush size's script parameter.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "app/colour/MixerFileCommands.h"
#include "app/colour/MixerPadAccess.h"
#include "colour_mixer/ColorMixCanvas.h"
#include "app/colour/MixerPaletteCommands.h"
#include "base/Event.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"
#include "colour/CurrentColors.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"

namespace {

namespace fs = std::filesystem;

// Runs the mixer palette's commands directly and checks their effect on the swatches, the pad and
// two flags. something_changed is raised by user commands and decides whether quit writes the
// files; loaded_prefs is raised by the first loading and stops further loading until a reset drops
// it. The mixer is shared by the whole process, so SetUp clears the flags and TearDown puts the
// swatches back and resets the pad. A derived fixture adds the script tables and sends the brush
// size through text, token and playback.
class MixerPaletteCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (ScratchRoot() / "mixerpalette-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // The names and messages as the program reads them from beside itself.
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    folder_ = root_.string() + "/";
    for (int i = 0; i < kMixerSwatchCount; ++i) swatches_[i] = mixer_pad::swatch(i);
    current_ = CColorMixCanvas::CurrentSwatch();
    mixer_flags() = {};
  }
  void TearDown() override {
    for (int i = 0; i < kMixerSwatchCount; ++i) mixer_pad::set_swatch_colour(i, swatches_[i]);
    CColorMixCanvas::m_nCurrentSwatch = current_;
    color_mix_canvas().ResetForTest();
    fs::remove_all(root_);
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
  }
  bool Exists(const std::string& name) const { return fs::exists(root_ / name); }

  fs::path root_;
  std::string folder_;
  MixerSwatches swatches_{};
  unsigned long current_ = 0;
  ScopedRestore<MixerFlags> flags_{mixer_flags()};
  ScopedRestore<ColourState> colours_{colour_state};
  ScopedRestore<long> size_{global_MixerBrushSize()};
};

TEST_F(MixerPaletteCommands, QuitWritesOnlyWhatChanged) {
  mixer_pad::clear(false);
  // Returns true although it writes nothing: having nothing to save counts as success. The clear
  // above, called with false, did not mark the mixer.
  ASSERT_TRUE(ColorMixPersistData(folder_));
  EXPECT_FALSE(Exists(mixer_colors_default_name())) << "unchanged since the last load or reset";
  EXPECT_FALSE(Exists(mixer_pad_default_name()));

  // Each user change marks the mixer changed, and quit then writes both files once.
  void (*const changes[])() = {DoMixerPaletteClear, reset_mixer_swatches, mixer_toggle_mixing_mode,
                               mixer_palette_zoom_in, mixer_palette_zoom_out};
  // The flag is lowered before each command so that each one must raise it itself; the last leaves
  // it raised for the save that follows.
  for (auto change : changes) {
    mixer_flags().something_changed = false;
    change();
    EXPECT_TRUE(mixer_flags().something_changed);
  }
  ASSERT_TRUE(ColorMixPersistData(folder_));
  EXPECT_TRUE(Exists(mixer_colors_default_name()));
  EXPECT_TRUE(Exists(mixer_pad_default_name()));
  EXPECT_FALSE(mixer_flags().something_changed);

  fs::remove(root_ / mixer_pad_default_name());
  ASSERT_TRUE(ColorMixPersistData(folder_));
  EXPECT_FALSE(Exists(mixer_pad_default_name())) << "nothing changed since that save";
}

TEST_F(MixerPaletteCommands, SwatchPressesLoadOrStore) {
  colour_state.cur_rgb_color = nullptr;
  colour_state.fore_rgb_color = 0x00112233;
  mixer_flags().something_changed = false;
  // The number in the name counts from 1, so 3 is index 2. With the command key the press stores
  // the current colour; without a modifier, as below, it makes the swatch's colour current.
  ASSERT_TRUE(mixer_swatch_hit("Mixer Swatch 3", platform::kCommand));
  EXPECT_EQ(mixer_pad::swatch(2), 0x112233u);
  EXPECT_EQ(mixer_pad::current_swatch(), 2);
  EXPECT_TRUE(mixer_flags().something_changed);

  mixer_pad::set_swatch_colour(2, 0x445566);
  mixer_flags().something_changed = false;
  ASSERT_TRUE(mixer_swatch_hit("Mixer Swatch 3", 0));
  EXPECT_EQ(colour_state.fore_rgb_color & 0xFFFFFF, 0x445566u);
  EXPECT_FALSE(mixer_flags().something_changed) << "loading a swatch changes no mixer";

  ASSERT_TRUE(mixer_swatch_hit("Mixer Swatch", platform::kCommand));
  EXPECT_EQ(mixer_pad::current_swatch(), 2) << "a name without a number does nothing";
}

TEST_F(MixerPaletteCommands, TheFilesLoadOnceFromTheUserFolderThenTheResources) {
  mixer_pad::clear(false);
  fs::create_directories(root_ / "user");
  fs::create_directories(root_ / "app");
  // Each folder holds only one of the two files, so the colours must come from the user's and the
  // pad from the program's: the search is made file by file.
  std::ofstream(root_ / "user" / mixer_colors_default_name()) << "Swatches: 11\nR: 1, G: 2, B: 3\n";
  std::ofstream(root_ / "app" / mixer_pad_default_name())
      << "Mixer File Version: 1\nScale: 2.000000,  PanX: 0.000000, PanY: 0.000000\n";
  load_mixer_files_once(folder_ + "user/", folder_ + "app/");
  EXPECT_EQ(mixer_pad::swatch(0), 0x010203u);
  EXPECT_EQ(mixer_pad::settings().scale, 2.0f) << "no pad in the user's folder: the program's";
  EXPECT_TRUE(mixer_flags().loaded_prefs);
  EXPECT_FALSE(mixer_flags().something_changed) << "the first load is no change";

  // Different colours and no count line. The next call must ignore the file because loaded_prefs
  // is set; after the reset the same file loads, even without that line.
  std::ofstream(root_ / "user" / mixer_colors_default_name()) << "R: 9, G: 9, B: 9\n";
  load_mixer_files_once(folder_ + "user/", folder_ + "app/");
  EXPECT_EQ(mixer_pad::swatch(0), 0x010203u) << "only once";

  ResetColorMixer();
  EXPECT_FALSE(mixer_flags().loaded_prefs);
  EXPECT_EQ(mixer_pad::swatch(0), 0xE01D2Du) << "a workspace switch restores the default swatches";
  load_mixer_files_once(folder_ + "user/", folder_ + "app/");
  EXPECT_EQ(mixer_pad::swatch(0), 0x090909u) << "and loads again";
}

TEST_F(MixerPaletteCommands, TheModifierKeysCallUpToolsAndTheirCursors) {
  mixer_pad::select_tool(1);
  // The calls depend on one another: holding option swaps the selected tool and remembers the old
  // one, and a call without keys brings it back, so their order matters.
  EXPECT_EQ(mixer_palette_cursor(false, false, false), 215);
  EXPECT_EQ(mixer_palette_cursor(true, false, false), 204) << "option: the sampler";
  EXPECT_EQ(mixer_pad::selected_tool(), 2);
  EXPECT_EQ(mixer_palette_cursor(false, false, false), 215) << "released: the smear tool back";
  EXPECT_EQ(mixer_palette_cursor(false, true, true), 208);
  EXPECT_EQ(mixer_palette_cursor(true, true, true), 209);
  EXPECT_EQ(mixer_palette_cursor(false, false, false), 215);
  EXPECT_EQ(mixer_pad::selected_tool(), 1);
}

TEST_F(MixerPaletteCommands, SwatchPicturesShowTheirColourAndTheCurrentOneFramed) {
  mixer_pad::set_swatch_colour(4, 0xFF203040);  // the top byte is not the colour's
  mixer_pad::set_swatch_colour(5, 0x102030);
  mixer_pad::set_current_swatch(5);
  // Six rows of seven pixels, which is why a pixel is found at y * 7 + x below.
  char** pic = make_new_pic(6, 7);
  ASSERT_NE(pic, nullptr);
  // The frame is the swatch's colour with each channel moved by 0x80: 0x10, 0x20, 0x30 become
  // 0x90, 0xA0, 0xB0. Two pixels on each side of a 7 by 6 picture leave columns 2 to 4 and rows 2
  // to 3 inside.
  struct Case {
    int swatch;
    int x, y;
    std::uint32_t expected;
  } const cases[] = {
      {4, 0, 0, 0x203040}, {4, 3, 3, 0x203040},                       // not current: all one colour
      {5, 0, 0, 0x90A0B0}, {5, 1, 2, 0x90A0B0}, {5, 6, 5, 0x90A0B0},  // the frame, two pixels wide
      {5, 5, 4, 0x90A0B0}, {5, 2, 2, 0x102030}, {5, 4, 3, 0x102030},  // inside it
  };
  for (const Case& c : cases) {
    SetMixerSwatchColour(pic, c.swatch);
    EXPECT_EQ(pic_pixels(pic)[c.y * 7 + c.x], c.expected) << c.swatch << " at " << c.x << "," << c.y;
  }
  FullDisposeHandle(pic);
}

// The brush size's parameter read from a line, printed back and played.
class MixerBrushSizeParameter : public MixerPaletteCommands {
 protected:
  void SetUp() override {
    MixerPaletteCommands::SetUp();
    static constexpr script_handler kHandlers[] = {proc_MixerBrushSize_slider};
    ASSERT_TRUE(initialize_scripts(kHandlers));
    reset_script_parse_error();
  }
  void TearDown() override {
    terminate_scripts();
    MixerPaletteCommands::TearDown();
  }
  static std::vector<std::uint8_t> BytesOf(const session_channel& channel) {
    const auto span = memory_stream_bytes(channel);
    return {span.begin(), span.end()};
  }
  // Takes the line by value because the handler reads through a pointer to changeable text. The
  // leading word of letters, digits and underscores chooses the handler, which starts with the
  // cursor just behind it, at " 50 percent" in the test below; an unknown word is false.
  static bool Parse(std::string line, session_channel* to) {
    char* cursor = line.data();
    skwhit(&cursor);
    std::string keyword;
    while (std::isalnum(static_cast<unsigned char>(*cursor)) || *cursor == '_') keyword += *cursor++;
    const int index = find_keyword(keyword);
    if (index < 0) return false;
    return script_tables()->kw_table[std::size_t(index)].handler(kHandlerParseText, to, nullptr, &cursor,
                                                                 false);
  }
  // Reads the 8-byte header, which chooses the handler, and leaves the reader at the value for the
  // handler to take. A header cut short or without a handler is false.
  static bool Run(const std::vector<std::uint8_t>& stream, short mode) {
    auto reader = open_memory_reader(stream);
    token_header header;
    if (session_get_bytes(reader.get(), &header, 8, kValueHeader) != kReadOk) return false;
    script_handler h = handler_for_token(header);
    return h && h(mode, reader.get(), &header, nullptr, false);
  }
  static std::string Print(const std::vector<std::uint8_t>& stream) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    script_output_file() = out;
    EXPECT_TRUE(Run(stream, kHandlerPrintText));
    // Taken back before fclose, so the script output is not left pointing at a closed stream. The
    // text and its size are settled by the close, hence the string is built after it, and the
    // buffer is the caller's to free.
    script_output_file() = nullptr;
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
  }
};

TEST_F(MixerBrushSizeParameter, ReadsPrintsPlaysAndRecordsAgain) {
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(Parse("mixer_brush_size_slider 50 percent\r", writer.get()));
  const std::vector<std::uint8_t> token = BytesOf(*writer);
  // Eight header bytes, then the value 0x00008000: 50 percent of 65536 is 32768.
  ASSERT_EQ(token, (std::vector<std::uint8_t>{0, 5, 0, 165, 0, 0, 0, 12, 0, 0, 0x80, 0}));
  const std::string printed = Print(token);
  ASSERT_EQ(printed.rfind("mixer_brush_size_slider", 0), 0u) << printed;
  auto again = open_memory_writer(false);
  ASSERT_TRUE(Parse(printed.substr(0, printed.size() - 1) + "\r", again.get()));
  EXPECT_EQ(BytesOf(*again), token);

  global_MixerBrushSize() = kDefaultMixerBrushSize;
  // Run is not given this writer, yet the played token lands in it, so it has to be open before
  // playback starts.
  auto recording = open_memory_writer(true);
  ASSERT_TRUE(Run(token, kHandlerPlayBack));
  EXPECT_EQ(global_MixerBrushSize(), 0x8000);
  EXPECT_EQ(BytesOf(*recording), token) << "recorded again";
  // Ten bytes hold the whole header but only two of the value's four, so the handler is reached
  // and must fail itself.
  EXPECT_FALSE(Run({0, 5, 0, 165, 0, 0, 0, 12, 0, 0}, kHandlerPlayBack)) << "a value cut short stops";
}

}  // namespace
