// The mixer's files on disk: swatches and pad written and read back, the default name tried when
// the named file is missing, the dialogs and their remembered folders, and damaged pad files that
// change only what they may.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AlertRecorder.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "app/colour/MixerFileCommands.h"
#include "app/colour/MixerPadAccess.h"
#include "colour_mixer/ColorMixCanvas.h"
#include "documents/files/SavedSFState.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/backends/HeadlessBackend.h"

namespace {

namespace fs = std::filesystem;

// Checks the mixer's save and load commands on real files in a scratch folder made for each test.
// The swatches, the pad and the mixer flags belong to the whole process, so the fixture puts back
// or resets what the tests change. Tests set values, save or hand-write a file, load it, and
// compare pixels, settings, flags and recorded alerts. The constant is the pad's block: 800 * 800
// pixels of 4 bytes, 2560000 in all.
constexpr std::size_t kPadBytes = 2560000;

class MixerFileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the XXXXXX, so it needs a string it may change,
    // and root_ can be set only after the call.
    std::string pattern = (ScratchRoot() / "mixerfiles-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // The names and messages as the program reads them from beside itself.
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    folder_ = root_.string() + "/";
    for (int i = 0; i < kMixerSwatchCount; ++i) swatches_[i] = mixer_pad::swatch(i);
    current_ = CColorMixCanvas::CurrentSwatch();
    mixer_pad::clear(false);
    SetAlertPresenter(&alerts_);
    SavedSFState::finalize();
    saved_host_ = platform::DialogHost::current();
    host_.setAnswersAutomatically(true);
    platform::DialogHost::setCurrent(&host_);
  }
  void TearDown() override {
    // The host and the alert recorder are members of the fixture and die with it, so the process
    // must stop pointing at them here.
    platform::DialogHost::setCurrent(saved_host_);
    SavedSFState::finalize();
    SetAlertPresenter(nullptr);
    for (int i = 0; i < kMixerSwatchCount; ++i) mixer_pad::set_swatch_colour(i, swatches_[i]);
    CColorMixCanvas::m_nCurrentSwatch = current_;
    color_mix_canvas().ResetForTest();
    fs::remove_all(root_);
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
  }

  // Gives the pad's own pixels, so writing through the pointer paints the pad. Paint and Copy walk
  // them as one run of 640000, which needs rows without gaps.
  static std::uint32_t* Pixels() {
    long w = 0, h = 0, row = 0;
    std::uint32_t* p = mixer_pad::pixels(&w, &h, &row);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 800);
    return p;
  }
  static std::vector<std::uint32_t> Copy() {
    const std::uint32_t* p = Pixels();
    return std::vector<std::uint32_t>(p, p + 800 * 800);
  }
  // Every pixel different, the first one `first`.
  static void Paint(std::uint32_t first) {
    std::uint32_t* p = Pixels();
    // The product wraps at 32 bits, and since the multiplier is odd no two indices give the same
    // value, so pixels read back in the wrong place show up.
    for (std::uint32_t i = 0; i < 800 * 800; ++i) p[i] = i * 2654435761u;
    p[0] = first;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }
  // Queues the answer to one dialog, a path typed and Choose pressed. It has to be queued before
  // the command that opens the dialog.
  void AnswerWith(const std::string& path) {
    host_.script().push(
        platform::DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, path));
  }

  fs::path root_;
  std::string folder_;
  MixerSwatches swatches_{};
  unsigned long current_ = 0;
  AlertRecorder alerts_;
  platform::HeadlessBackend backend_{100, 100};
  // Built from backend_, so backend_ must stay declared above it: members are initialised in
  // declaration order.
  platform::DialogHost host_{backend_};
  platform::DialogHost* saved_host_ = nullptr;
  ScopedRestore<MixerFlags> flags_{mixer_flags()};
};

TEST_F(MixerFileCommands, TheDefaultNamesAreOurs) {
  EXPECT_EQ(mixer_colors_default_name(), "Mixer Colors.msw");
  EXPECT_EQ(mixer_pad_default_name(), "Mixer Pad.mxs");
}

TEST_F(MixerFileCommands, SwatchesGoOutAndComeBack) {
  for (int i = 0; i < kMixerSwatchCount; ++i)
    mixer_pad::set_swatch_colour(i, 0x010203u * std::uint32_t(i + 1));
  ASSERT_TRUE(save_mixer_colors_file("mine.msw", folder_));
  EXPECT_EQ(Read(root_ / "mine.msw").substr(0, 32), "Swatches: 11\nR: 1, G: 2, B: 3\nR:");
  for (int i = 0; i < kMixerSwatchCount; ++i) mixer_pad::set_swatch_colour(i, 0);

  // With loaded_prefs false the load counts as the first one and leaves something_changed alone;
  // the second load below runs with it true.
  mixer_flags() = {};
  load_mixer_colors("mine.msw", folder_);
  for (int i = 0; i < kMixerSwatchCount; ++i)
    EXPECT_EQ(mixer_pad::swatch(i), 0x010203u * std::uint32_t(i + 1));
  EXPECT_FALSE(mixer_flags().something_changed) << "the first load is no change";

  mixer_flags().loaded_prefs = true;
  load_mixer_colors("mine.msw", folder_);
  EXPECT_TRUE(mixer_flags().something_changed) << "a later load is";
}

TEST_F(MixerFileCommands, AMissingNameFallsBackToTheDefaultNameThenToNothing) {
  Write(mixer_colors_default_name(), "Swatches: 11\nR: 9, G: 8, B: 7\n");
  load_mixer_colors("gone.msw", folder_);
  EXPECT_EQ(mixer_pad::swatch(0), 0x090807u);
  EXPECT_EQ(mixer_pad::swatch(1), swatches_[1]) << "a short file sets only its lines";

  fs::remove(root_ / mixer_colors_default_name());
  mixer_pad::set_swatch_colour(0, 0x123456);
  load_mixer_colors("gone.msw", folder_);
  EXPECT_EQ(mixer_pad::swatch(0), 0x123456u);
  EXPECT_FALSE(load_mixer_scratch("gone.mxs", folder_)) << "no pad file at all is false";
}

class MixerPadFiles : public MixerFileCommands, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(MixerPadFiles, ThePadRoundTripsThroughItsFile) {
  Paint(GetParam());
  // The quarters are exact in binary and in six decimals, so they can be compared for equality
  // after passing through text. The header holds only R, G and B for the background and loading
  // gives it an alpha of FF, so the colour set here has that alpha too.
  mixer_pad::set_params(4.0f, 0.25f, 0.75f, 0xFF204060, false);
  const std::vector<std::uint32_t> painted = Copy();
  ASSERT_TRUE(save_mixer_scratch_file("pad.mxs", folder_));
  const std::string bytes = Read(root_ / "pad.mxs");
  const std::size_t marker = bytes.find("(AARRGGBB):\n");
  ASSERT_NE(marker, std::string::npos);
  EXPECT_EQ(bytes.size() - (marker + 12), kPadBytes);

  mixer_pad::clear(false);
  mixer_pad::set_params(1.0f, 0.5f, 0.5f, 0xFFFFFFFF, false);
  ASSERT_TRUE(load_mixer_scratch("pad.mxs", folder_));
  EXPECT_TRUE(Copy() == painted);
  const MixerPadHeader now = mixer_pad::settings();
  EXPECT_EQ(now.scale, 4.0f);
  EXPECT_EQ(now.pan_x, 0.25f);
  EXPECT_EQ(now.pan_y, 0.75f);
  EXPECT_EQ(now.background, 0xFF204060u);
  EXPECT_TRUE(alerts_.shown.empty());
}

// The first two values begin with a carriage return or a line feed in either byte order, which a
// text reader skipping white space after the header would swallow, shifting the whole block. The
// third begins with 0x80 or 0xFF, which are negative as signed chars.
INSTANTIATE_TEST_SUITE_P(FirstAlphas, MixerPadFiles,
                         ::testing::Values(0x0A0B0C0Du, 0x0D0A0A0Au, 0x80FFFFFFu));

// The header of a pad file of the given size line, and a block of `bytes` bytes of 0x7F.
std::string pad_file(const std::string& size_line, std::size_t bytes) {
  // The comma after B belongs to the format as the tests use it: blue is still read from this line
  // as 3. The block's bytes are all alike, so a loaded pixel is 0x7F7F7F7F whatever the byte
  // order.
  return "Mixer File Version: 1\nScale: 2.000000,  PanX: 0.000000, PanY: 1.000000\n"
         "Mixer Background -  R: 1, G: 2, B, 3\n" +
         size_line + "\nMixer Image Binary data (AARRGGBB):\n" + std::string(bytes, '\x7F');
}

TEST_F(MixerFileCommands, DamagedPadFilesChangeOnlyWhatTheyMay) {
  Paint(0x11223344);
  const std::vector<std::uint32_t> painted = Copy();
  mixer_pad::set_params(1.0f, 0.5f, 0.5f, 0xFFFFFFF0, false);

  // A block one byte short: refused whole, with the file named.
  Write("short.mxs", pad_file("Mixer Width: 800,  Mixer Height: 800", kPadBytes - 1));
  EXPECT_FALSE(load_mixer_scratch("short.mxs", folder_));
  EXPECT_TRUE(Copy() == painted);
  // The header says scale 2, so a scale of 1 shows that its settings are not applied when the
  // block falls short.
  EXPECT_EQ(mixer_pad::settings().scale, 1.0f);
  ASSERT_EQ(alerts_.shown.size(), 1u);
  EXPECT_NE(alerts_.shownTexts[0][0].find("“short.mxs”"), std::string::npos) << alerts_.shownTexts[0][0];

  // Another size: the block is not read, the settings are.
  Write("small.mxs", pad_file("Mixer Width: 400,  Mixer Height: 800", 400 * 800 * 4));
  EXPECT_TRUE(load_mixer_scratch("small.mxs", folder_));
  EXPECT_TRUE(Copy() == painted);
  const MixerPadHeader now = mixer_pad::settings();
  EXPECT_EQ(now.scale, 2.0f);
  EXPECT_EQ(now.pan_x, 0.0f);
  EXPECT_EQ(now.background, 0xFF010203u);
  EXPECT_EQ(alerts_.shown.size(), 1u);

  // The whole block: taken.
  Write("full.mxs", pad_file("Mixer Width: 800,  Mixer Height: 800", kPadBytes));
  EXPECT_TRUE(load_mixer_scratch("full.mxs", folder_));
  EXPECT_EQ(Pixels()[799 * 800 + 799], 0x7F7F7F7Fu);
}

TEST_F(MixerFileCommands, APadNeverDrawnGetsItsPixelsFromTheFile) {
  Write("full.mxs", pad_file("Mixer Width: 800,  Mixer Height: 800", kPadBytes));
  // Takes the pad's pixels away, so the load itself has to provide them before it can store the
  // block.
  color_mix_canvas().ResetForTest();
  ASSERT_FALSE(mixer_pad::has_pixels());
  ASSERT_TRUE(load_mixer_scratch("full.mxs", folder_));
  ASSERT_TRUE(mixer_pad::has_pixels());
  EXPECT_EQ(Pixels()[0], 0x7F7F7F7Fu);
  EXPECT_EQ(mixer_pad::settings().background, 0xFF010203u);
}

TEST_F(MixerFileCommands, TheDialogsSaveAndOpenInTheirOwnFolders) {
  fs::create_directories(root_ / "colours");
  fs::create_directories(root_ / "pads");
  // Index 10 is the last of the 11 swatches, so the file has to be read through to its final line
  // to bring it back.
  mixer_pad::set_swatch_colour(10, 0xABCDEF);
  AnswerWith((root_ / "colours" / "set.msw").string());
  ASSERT_TRUE(save_mixer_colors());
  EXPECT_EQ(SavedSFState::ColorMixerColors()->path, (root_ / "colours").string() + "/");

  Paint(0x0D000000);
  const std::vector<std::uint32_t> painted = Copy();
  AnswerWith((root_ / "pads" / "pad.mxs").string());
  // Here 0 is success, while a cancelled dialog gives -128, so the result must not be tested as a
  // bool.
  ASSERT_EQ(save_mixer_scratch(), 0);
  EXPECT_EQ(SavedSFState::ColorMixerPad()->path, (root_ / "pads").string() + "/");

  mixer_pad::set_swatch_colour(10, 0);
  mixer_pad::clear(false);
  AnswerWith((root_ / "colours" / "set.msw").string());
  // An empty name with an empty folder makes the load ask through the dialog, which takes the
  // answer queued just before.
  load_mixer_colors("", "");
  EXPECT_EQ(mixer_pad::swatch(10), 0xABCDEFu);
  AnswerWith((root_ / "pads" / "pad.mxs").string());
  ASSERT_TRUE(load_mixer_scratch("", ""));
  EXPECT_TRUE(Copy() == painted);

  // Cancelled: nothing read, nothing written.
  host_.script().push(platform::DialogAnswer::hit(platform::kFileDialogCancel));
  EXPECT_FALSE(load_mixer_scratch("", ""));
  host_.script().push(platform::DialogAnswer::hit(platform::kFileDialogCancel));
  EXPECT_EQ(save_mixer_scratch(), -128);
}

TEST_F(MixerFileCommands, AFolderThatCannotBeWrittenIsFalse) {
  EXPECT_FALSE(save_mixer_colors_file("x.msw", folder_ + "missing/"));
  EXPECT_FALSE(save_mixer_scratch_file("x.mxs", folder_ + "missing/"));
  EXPECT_FALSE(fs::exists(root_ / "missing"));
}

}  // namespace
