// The interface pictures every palette shares: reading the 'T3BP' patterns (damaged ones leave
// the place empty), the files each picture is looked for in, the button parts with their sizes,
// the pictures shipped with the program, and the background reaching the palettes' drawing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ScopedFlippers.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "palettes/PalettesState.h"
#include "palettes/WindowObjects.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/objects/InterfacePictures.h"
#include "palettes/picturecontrols/NarrowSlider.h"
#include "palettes/windows/PaletteDrawing.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/HandleSize.h"
#include "palettes/PaletteDrawingFixture.h"

namespace {

using namespace palettes;

// Builds picture resources byte by byte, files them in two scratch resource files and has the
// restore functions read them into palettes_state, where the tests look at the results. pattern()
// makes the data filed under kT3BP and part() that under kT3BB and kT3BS. Which file a resource
// lies in decides whether it is found, so the fixture opens the files in a fixed order and points
// the hooks at them. The pictures live in state shared by all tests and are disposed after each
// one.
constexpr platform::ResType kT3BP = platform::MakeResType("T3BP");
constexpr platform::ResType kT3BB = platform::MakeResType("T3BB");
constexpr platform::ResType kT3BS = platform::MakeResType("T3BS");

// Appends the value's bytes as they lie in memory, which is what makes the data host order. It
// suits plain integers only.
template <class T>
void put(std::vector<std::uint8_t>& out, T value) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
  out.insert(out.end(), p, p + sizeof value);
}

// 'T3BP' data in host order: the pixel size, two colours, the size, `pixels` bytes of pixels.
std::vector<std::uint8_t> pattern(std::uint8_t one_byte, short rows, short columns, std::size_t pixels,
                                  std::uint8_t fill = 0x40) {
  // The header comes to 14 bytes: these two, 4 + 4 for the colours and 2 + 2 for the size. A 4 x 3
  // pattern with a byte a pixel is thus 14 + 12 = 26 bytes long.
  std::vector<std::uint8_t> d{one_byte, 0};
  put(d, std::uint32_t(0x111111));
  put(d, std::uint32_t(0x222222));
  put(d, rows);
  put(d, columns);
  // The caller gives the count of pixel bytes and it is not checked against rows and columns, so
  // that a case can be too short or too long on purpose.
  d.insert(d.end(), pixels, fill);
  return d;
}

// A picture in host order: its frame, then `bytes_per_pixel` bytes a pixel.
std::vector<std::uint8_t> part(short rows, short columns, std::size_t bytes_per_pixel) {
  std::vector<std::uint8_t> d;
  // The frame is top, left, bottom, right in 8 bytes, with the corner at 0, 0. A part of 20 x 4 at
  // four bytes a pixel has 8 + 320 = 328 bytes.
  for (short v : {short(0), short(0), rows, columns}) put(d, v);
  d.insert(d.end(), std::size_t(rows) * std::size_t(columns) * bytes_per_pixel, 0x20);
  return d;
}

// The expected handle size is the 8-byte frame plus the pixels the size calls for: 8 + 4 * 3 = 20,
// or 8 + 4 * 3 * 4 = 56 with four bytes a pixel. Surplus bytes are dropped, so 2 x 2 with 9 bytes
// given makes 8 + 4 = 12.
TEST(PatternPictures, ReadsTheSizeAndPixelsAndRefusesDamagedOnes) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
    long handle_size;  // 0: refused
  } cases[] = {
      {"4 x 3, a byte a pixel", pattern(1, 4, 3, 12), 20},
      {"4 x 3, four bytes a pixel", pattern(0, 4, 3, 48), 56},
      {"bytes beyond the pixels", pattern(1, 2, 2, 9), 12},
      {"one pixel short", pattern(1, 4, 3, 11), 0},
      {"four-byte pixels one byte short", pattern(0, 4, 3, 47), 0},
      {"a header alone", pattern(1, 4, 3, 0), 0},
      {"shorter than its header", {1, 0, 0, 0}, 0},
      {"an unknown pixel size", pattern(2, 4, 3, 48), 0},
      {"no rows", pattern(1, 0, 3, 12), 0},
      {"negative columns", pattern(1, 4, -3, 12), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PatternPicture read;
    const bool ok = read_pattern_picture(c.data.data(), c.data.size(), read);
    // A mismatch ends the test here, because the lines below read through the handle.
    ASSERT_EQ(ok, c.handle_size != 0);
    if (!ok) {
      EXPECT_EQ(read.picture, nullptr);
      continue;
    }
    EXPECT_EQ(GetHandleSize(read.picture), c.handle_size);
    const Rect r = pic_bounds(read.picture);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, pic_rows(read.picture));
    EXPECT_EQ(r.right, pic_columns(read.picture));
    EXPECT_EQ(read.color_1, 0x111111u);
    EXPECT_EQ(read.color_2, 0x222222u);
    EXPECT_EQ(read.one_byte, c.data[0] == 1);
    // Byte 8 is the first one behind the frame, so it must be the first pixel.
    EXPECT_EQ(std::uint8_t((*read.picture)[8]), 0x40);
    // The handle belongs to the caller once the read succeeds. A refused read leaves it null, with
    // nothing to dispose.
    FullDisposeHandle(read.picture);
  }
  PatternPicture read;
  // The 26 is the exact length of the data. The temporary vector is gone by the next line, so the
  // picture must hold a copy of the pixels and not point into the data.
  ASSERT_TRUE(read_pattern_picture(pattern(1, 4, 3, 12).data(), 26, read));
  EXPECT_EQ(pic_rows(read.picture), 4);
  EXPECT_EQ(pic_columns(read.picture), 3);
  FullDisposeHandle(read.picture);
}

// A settings file and an application file of the case's own under the scratch root.
class InterfacePictures : public PaletteDrawingFixture {
 protected:
  platform::ResourceStore& store_ = platform::ResourceStore::Instance();
  platform::CurrentResourceFileScope current_;
  ScopedRestore<PaletteLayoutHooks> layout_hooks_{palette_layout_hooks()};
  // The process id keeps test processes that run at the same time out of each other's folder.
  std::filesystem::path folder_ = ScratchRoot() / ("jot-interface-pictures-" + std::to_string(::getpid()));
  // Static because the hook lambdas capture nothing and still have to answer these file numbers.
  static inline std::int16_t settings_ = -1, application_ = -1;

  std::int16_t make_file(const char* name) {
    const std::string path = (folder_ / name).string();
    EXPECT_EQ(store_.CreateFile(path), platform::kResOK);
    return store_.OpenFile(path, platform::kResPermReadWrite);
  }
  void SetUp() override {
    PaletteDrawingFixture::SetUp();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // The application file is opened first and the settings file last, which leaves the settings
    // file current. The tests rely on that order both for the search and for the current file they
    // expect afterwards.
    application_ = make_file("Application.rsrc");
    settings_ = make_file("Settings.rsrc");
    ASSERT_GE(application_, 0);
    ASSERT_GE(settings_, 0);
    palette_layout_hooks().settings_file = [] { return settings_; };
    window_object_hooks().application_resource_file = [] { return application_; };
  }
  void TearDown() override {
    // The pictures sit in palettes_state, which outlives the test, so they are let go here. The
    // files are closed before their folder is removed.
    dispose_interface_pictures();
    store_.CloseFile(settings_);
    store_.CloseFile(application_);
    std::filesystem::remove_all(folder_);
    PaletteDrawingFixture::TearDown();
  }
  void put_resource(std::int16_t file, platform::ResType type, short id, std::vector<std::uint8_t> data) {
    // Add is not told a file, so the wanted one is made current for the length of this call.
    platform::CurrentResourceFileScope in(file);
    ASSERT_TRUE(store_.Add(std::move(data), type, id));
  }
};

// Background 0 lies in the application file alone, so finding it shows that the search goes on
// past the settings file. Drawer bottom 7 lies in both with different sizes, and its 5 columns
// tell which one was read.
TEST_F(InterfacePictures, BackgroundFromAnyOpenFileDrawerBottomFromTheSettingsFirst) {
  put_resource(application_, kT3BP, 0, pattern(1, 4, 3, 12));
  put_resource(application_, kT3BP, 7, pattern(0, 1, 1, 4));
  put_resource(settings_, kT3BP, 7, pattern(1, 2, 5, 10));
  restore_palette_background();
  restore_drawer_bottom();
  const PalettesState& s = palettes_state;
  ASSERT_NE(s.palette_background, nullptr) << "found past the settings file";
  EXPECT_TRUE(s.palette_background_8bit);
  EXPECT_EQ(GetHandleSize(s.palette_background), 20);
  EXPECT_EQ(s.background_color_2, 0x222222u);
  ASSERT_NE(s.drawer_bottom, nullptr);
  EXPECT_EQ(pic_columns(s.drawer_bottom), 5) << "the settings file's own";
  EXPECT_TRUE(s.drawer_bottom_8bit);
  EXPECT_EQ(store_.CurrentFile(), settings_) << "the current file is current again";
}

// The two failures end differently. Without a resource the function leaves the state alone; with a
// damaged one the old picture is gone and the place stays null.
TEST_F(InterfacePictures, ADamagedPatternLeavesItsPlaceEmptyAMissingOneKeepsWhatWasThere) {
  put_resource(settings_, kT3BP, 0, pattern(1, 4, 3, 12));
  restore_palette_background();
  ASSERT_NE(palettes_state.palette_background, nullptr);
  {
    // The scope ends before the next restore, so the removal does not change which file is current
    // for it.
    platform::CurrentResourceFileScope in(settings_);
    store_.Remove(store_.GetOne(kT3BP, 0));
  }
  restore_palette_background();
  EXPECT_NE(palettes_state.palette_background, nullptr) << "no resource: the old one stays";
  put_resource(settings_, kT3BP, 0, pattern(1, 4, 3, 11));
  restore_palette_background();
  EXPECT_EQ(palettes_state.palette_background, nullptr) << "one byte short of its pixels";
}

// Parts are read as a chain: kT3BB 1 to 4 are left, right, middle and the narrow slider, then
// kT3BS 4 to 6 are shadow left, right and middle. Each has a size of its own, so a mix-up would
// show in the widths and heights.
TEST_F(InterfacePictures, ButtonPartsInOrderUntilTheFirstMissingOne) {
  put_resource(application_, kT3BB, 1, part(20, 4, 4));
  put_resource(application_, kT3BB, 2, part(20, 5, 4));
  put_resource(application_, kT3BB, 3, part(20, 1, 4));
  put_resource(application_, kT3BB, 4, part(12, 9, 4));
  put_resource(application_, kT3BS, 4, part(24, 4, 1));
  put_resource(application_, kT3BS, 6, part(24, 1, 1));
  put_resource(settings_, kT3BS, 5, part(24, 6, 1));  // not the application's
  restore_button_parts();
  const PalettesState& s = palettes_state;
  EXPECT_NE(s.std_button_left, nullptr);
  EXPECT_NE(s.std_button_middle, nullptr);
  EXPECT_NE(s.std_button_shadow_left, nullptr);
  // Shadow 5 exists only in the settings file and parts are taken from the application's, so it
  // counts as missing. Number 6 is there but comes later and is not read.
  EXPECT_EQ(s.std_button_shadow_right, nullptr);
  EXPECT_EQ(s.std_button_shadow_middle, nullptr) << "reading ends at the first missing part";
  EXPECT_EQ(s.std_button_height, 20);
  EXPECT_EQ(s.std_button_width_left, 4);
  EXPECT_EQ(s.std_button_width_right, 5);
  EXPECT_EQ(s.std_narrow_slider_height, 12);
  EXPECT_EQ(s.std_narrow_slider_width, 9);
  EXPECT_EQ(narrow_slider_thumb().picture, s.std_narrow_slider) << "narrow sliders draw the part read";
  EXPECT_EQ(narrow_slider_thumb().height, 12);
  EXPECT_EQ(narrow_slider_thumb().width, 9);
  EXPECT_EQ(s.std_button_shadow_width_left, 4);
  EXPECT_EQ(s.std_button_shadow_width_right, 0);

  // A part shorter than its frame is missing too; what was read before goes.
  {
    platform::CurrentResourceFileScope in(application_);
    store_.Remove(store_.GetOne(kT3BB, 2));
  }
  std::vector<std::uint8_t> cut = part(20, 5, 4);
  // The frame still says 20 x 5, which needs 8 + 400 bytes, and 407 are left.
  cut.pop_back();
  put_resource(application_, kT3BB, 2, cut);
  restore_button_parts();
  EXPECT_NE(s.std_button_left, nullptr);
  // The left part before the damaged one is read again. The middle and the slider are whole in the
  // file but come after it, so they end up null and their sizes 0.
  EXPECT_EQ(s.std_button_right, nullptr);
  EXPECT_EQ(s.std_narrow_slider, nullptr);
  EXPECT_EQ(narrow_slider_thumb().picture, nullptr) << "no thumb left pointing at a part let go";
  EXPECT_EQ(s.std_button_width_right, 0);
}

// What the program ships reads whole, in host order, the way start-up reads it.
TEST_F(InterfacePictures, TheProgramsOwnPicturesReadWhole) {
  // Only this case needs them in place: the scratch resources are already built in host order by
  // pattern() and part().
  ScopedFlippers flippers;
  const std::int16_t shipped =
      store_.OpenFile(BinaryDir() + "/resources/Jotterine.rsrc", platform::kResPermRead);
  ASSERT_GE(shipped, 0);
  // Newer than the scratch files, it is searched only from itself.
  palette_layout_hooks().settings_file = [] { return std::int16_t(-1); };
  // With both hooks answering -1, the pictures have to be found through the file made current on
  // the next line. TearDown still closes the scratch files, whose numbers stay in the statics.
  window_object_hooks().application_resource_file = [] { return std::int16_t(-1); };
  platform::CurrentResourceFileScope in(shipped);
  restore_palette_background();
  restore_drawer_bottom();
  restore_button_parts();
  const PalettesState& s = palettes_state;
  EXPECT_NE(s.palette_background, nullptr);
  EXPECT_NE(s.drawer_bottom, nullptr);
  // Reading stops at the first missing part, so the last of the seven being there means the whole
  // chain was read.
  for (char** p : {s.std_button_left, s.std_button_right, s.std_button_middle, s.std_narrow_slider,
                   s.std_button_shadow_left, s.std_button_shadow_right, s.std_button_shadow_middle})
    EXPECT_NE(p, nullptr);
  EXPECT_EQ(s.std_button_height, 20);
  EXPECT_EQ(s.std_button_width_left, s.std_button_width_right) << "ends of one width";
  EXPECT_EQ(pic_rows(s.std_button_middle), s.std_button_height);
  // TearDown knows only the two scratch files, so this one is closed by hand.
  store_.CloseFile(shipped);
}

// The pattern read is what palettes are filled with behind their objects.
TEST_F(InterfacePictures, PalettesAreFilledWithTheBackgroundRead) {
  // One row of two pixels, 0x30 and 0xC0, pushed by hand because pattern() fills with a single
  // value.
  std::vector<std::uint8_t> weave = pattern(1, 1, 2, 0);
  weave.push_back(0x30);
  weave.push_back(0xC0);
  put_resource(settings_, kT3BP, 0, weave);
  restore_palette_background();
  char** offscreen = make_new_pic(2, 4);
  background_fill(offscreen, 0, 0);
  // A one-byte pixel becomes a grey with that value in all three colours; the mask leaves the top
  // byte out of the comparison. The third pixel is 0x30 again, as column 2 wraps round to column 0
  // of the two-wide pattern.
  EXPECT_EQ(pic_pixels(offscreen)[0] & 0xFFFFFF, 0x303030u);
  EXPECT_EQ(pic_pixels(offscreen)[1] & 0xFFFFFF, 0xC0C0C0u);
  EXPECT_EQ(pic_pixels(offscreen)[2] & 0xFFFFFF, 0x303030u);
  FullDisposeHandle(offscreen);
}

}  // namespace
