// The colour palette's controls: swatch frames and the drag split, the hue bar, ring and
// triangle (indicators, values at points, the drag), the text square's modes, and variations that
// leave the random streams alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "IccTestProfiles.h"
#include "PreviewStyle.h"
#include "ScopedRestore.h"
#include "TempDataHome.h"
#include "colour/ColourHooks.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "colour/PickerControls.h"
#include "colour/PickerHooks.h"
#include "colour/TessaryCMM.h"
#include "outside/kodakcms/KodakCms.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourModel.h"
#include "raster/math/FixedMath.h"
#include "raster/MemoryHelpers.h"
#include "raster/RandomStreams.h"

namespace {

// All different, so a probed pixel tells whether it belongs to the frame, the new foreground, the
// colour before the pick or the background.
constexpr uint32_t kBlack = 0, kNew = 0x3366CC, kOld = 0xAA2211, kBack = 0x10E020;

// The ScopedRestore members copy the global state when the fixture is constructed, before SetUp
// changes it, and put it back after each test. In between, pBSR points at the fixture's own
// brush_, so a colour sent to the brush can be read there.
class PickerControls : public ::testing::Test {
 protected:
  void SetUp() override {
    // Empty hooks mean that a test gets only the behaviour it installs itself.
    colour_hooks() = {};
    picker_hooks() = {};
    pBSR = &brush_;
    colour_hooks().set_brush_state_cur_color = [](uint32_t c) { pBSR->cur_color = c; };
    colour_hooks().set_brush_state_bkg_color = [](uint32_t c) { pBSR->bkg_color = c; };
    colour_state.cur_rgb_color = colour_state.cur_hsv_color = nullptr;
    init_color_picker();
    // Set after init_color_picker, so the tests start from these colours whatever the
    // initialisation leaves behind.
    brush_.cur_color = kNew;
    brush_.bkg_color = kBack;
    colour_state.last_picked_color = kOld;
    colour_state.picking_color = false;
  }

  // A pic buffer of the size, every pixel a marker value.
  static char** Buffer(short rows, short columns) {
    // The size is given as rows, then columns. The caller releases the buffer with
    // FullDisposeHandle. A marker still present after drawing shows a pixel that was never
    // written.
    char** pic = make_new_pic(rows, columns);
    std::fill(pic_pixels(pic), pic_pixels(pic) + rows * columns, 0xDEADBEEFu);
    return pic;
  }
  static uint32_t At(char** pic, int row, int column) {
    return pic_pixels(pic)[row * pic_columns(pic) + column];
  }

  ScopedRestore<ColourState> colours_{colour_state};
  ScopedRestore<ColourHooks> hooks_{colour_hooks()};
  ScopedRestore<PickerHooks> picker_{picker_hooks()};
  ScopedRestore<BrushStateRec*> brush_pointer_{pBSR};
  ScopedRestore<int32_t> rnd_{rnd_seed()};
  BrushStateRec brush_;
};

struct Probe {
  int row, column;
  uint32_t pixel;
};

// The edited swatch has a two-pixel frame and the other a one-pixel frame. In a 20 by 40
// foreground swatch the thick one covers rows 0, 1, 18 and 19 and columns 0, 1, 38 and 39. During
// a drag the inside splits at half the width: column 19 is new, column 20 old. The edited
// foreground loses its frame at 19 rows, while the background swatch keeps one even at 6.
TEST_F(PickerControls, SwatchFramesAndTheDragSplit) {
  struct Case {
    const char* name;
    void (*compute)(char**, Rect*, short);
    short rows, columns;
    bool foreground_edited, dragging;
    std::vector<Probe> probes;
  } const cases[] = {
      {"foreground edited: a two-pixel frame",
       compute_cur_color,
       20,
       40,
       true,
       false,
       {{0, 10, kBlack},
        {1, 10, kBlack},
        {18, 10, kBlack},
        {19, 10, kBlack},
        {5, 0, kBlack},
        {5, 1, kBlack},
        {5, 38, kBlack},
        {5, 39, kBlack},
        {5, 2, kNew},
        {5, 37, kNew},
        {2, 20, kNew}}},
      {"while dragging: the new colour left, the old one right",
       compute_cur_color,
       20,
       40,
       true,
       true,
       {{5, 2, kNew}, {5, 19, kNew}, {5, 20, kOld}, {17, 37, kOld}, {5, 1, kBlack}}},
      {"nineteen rows are filled without a frame",
       compute_cur_color,
       19,
       40,
       true,
       false,
       {{0, 0, kNew}, {18, 39, kNew}, {1, 1, kNew}}},
      {"background edited: the foreground has a one-pixel frame",
       compute_cur_color,
       20,
       40,
       false,
       false,
       {{0, 5, kBlack}, {1, 0, kBlack}, {1, 1, kNew}, {1, 5, kNew}, {1, 38, kNew}, {1, 39, kBlack}}},
      {"background swatch, background edited: two-pixel frame",
       compute_bkg_color,
       12,
       12,
       false,
       false,
       {{1, 5, kBlack}, {5, 1, kBlack}, {5, 2, kBack}, {10, 5, kBlack}, {5, 10, kBlack}}},
      {"background swatch, small, foreground edited: still framed",
       compute_bkg_color,
       6,
       6,
       true,
       false,
       {{0, 3, kBlack}, {1, 1, kBack}, {1, 3, kBack}, {3, 0, kBlack}, {5, 3, kBlack}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The press decides which swatch counts as edited, and with it the thickness of both frames.
    if (c.foreground_edited) cur_color_hit();
    else bkg_color_hit();
    // Set again after the press, so the probes do not depend on what the press did to the brush.
    brush_.cur_color = kNew;
    brush_.bkg_color = kBack;
    colour_state.picking_color = c.dragging;
    char** pic = Buffer(c.rows, c.columns);
    c.compute(pic, nullptr, kComputeMessage);
    for (const Probe& p : c.probes)
      EXPECT_EQ(At(pic, p.row, p.column), p.pixel) << "row " << p.row << " column " << p.column;
    FullDisposeHandle(pic);
  }
}

TEST_F(PickerControls, ComputeProceduresWorkOnlyForTheComputeMessage) {
  char** pic = Buffer(4, 4);
  for (auto compute :
       {compute_cur_color, compute_bkg_color, compute_flat_color, compute_variable_color, compute_hsv_square})
    compute(pic, nullptr, 1);
  EXPECT_EQ(At(pic, 2, 2), 0xDEADBEEFu);
  // The same buffer with the right message does change, which proves that the marker check above
  // could have failed.
  compute_flat_color(pic, nullptr, kComputeMessage);
  EXPECT_EQ(At(pic, 2, 2), kNew);
  FullDisposeHandle(pic);
}

TEST_F(PickerControls, VariationsLeaveTheRandomStreamsAsTheyWere) {
  // A modifier that is on, works in RGB and draws from the brushes' random stream.
  picker_hooks().color_modifier = [](short command, uint32_t* colour) {
    if (command == 1) return false;
    // The mask lets only the low four bits of each channel vary: 0x33 becomes something from 0x30
    // to 0x3F, and the top byte stays 0.
    if (command == 3) *colour ^= uint32_t(rnd()) & 0x0F0F0F;
    return true;
  };
  start_rnd();
  const int32_t before = rnd_seed();
  char** pic = Buffer(8, 8);
  compute_variable_color(pic, nullptr, kComputeMessage);
  compute_cur_color(pic, nullptr, kComputeMessage);
  // The modifier calls rnd while the pictures are made, so an equal seed means the stream was put
  // back afterwards. Otherwise redrawing the palette would change later brush strokes.
  EXPECT_EQ(rnd_seed(), before);
  bool varied = false;
  for (int i = 0; i < 64; ++i) varied |= pic_pixels(pic)[i] != kNew;
  EXPECT_TRUE(varied) << "the modifier was asked";
  FullDisposeHandle(pic);
}

// Hue 0 lies at the bottom and grows clockwise on the screen, 64 steps to a quarter turn: left 64,
// top 128, right 192.
TEST_F(PickerControls, HueRingPointsAndIndicator) {
  const Rect ring{0, 0, 100, 100};  // centre (50, 50), radii 41
  const Rect ind{0, 0, 6, 6};
  struct Case {
    short h, v;
    uint8_t hue;
    short ind_h, ind_v;  // indicator centre for that hue
  } const cases[] = {
      {95, 50, 192, 90, 50},  // rightmost
      {50, 5, 128, 49, 9},    // top: a quarter turn counter-clockwise
      {5, 50, 64, 8, 50},     // leftmost
      {50, 95, 0, 49, 91},    // bottom
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ring_hue_at(50, 50, c.h, c.v), c.hue) << c.h << "," << c.v;
    const Rect r = color_ring_ind_rect(ring, ind, c.hue);
    // The indicator is six pixels wide, so adding 3 gives its centre. The expected centres lie
    // within a pixel of the circle of radius 41 about (50, 50).
    EXPECT_EQ(r.left + 3, c.ind_h) << int(c.hue);
    EXPECT_EQ(r.top + 3, c.ind_v) << int(c.hue);
    EXPECT_EQ(r.right - r.left, 6);
  }
  // Every hue's indicator lies where the ring reads that hue again (within a step).
  for (int hue = 0; hue < 256; ++hue) {
    const Rect r = color_ring_ind_rect(ring, ind, uint8_t(hue));
    // Read about (49, 50) rather than (50, 50), in line with the top and bottom indicators, which
    // are centred on 49.
    const int back = ring_hue_at(49, 50, short(r.left + 3), short(r.top + 3));
    // Takes the shorter way round the circle: for hue 255 read back as 0, (0 - 255 + 128) & 0xFF
    // is 129, and less 128 that is a difference of 1, not 255.
    const int diff = std::abs(((back - hue + 128) & 0xFF) - 128);
    EXPECT_LE(diff, 1) << hue;
  }
}

TEST_F(PickerControls, HueBarBothWays) {
  // Rect lists top, left, bottom, right, and Point lists v before h. Both bars are 256 pixels
  // long, so each pixel is one hue step and h 275 on the horizontal bar is hue 255.
  const Rect horizontal{10, 20, 30, 276}, vertical{0, 0, 256, 12};
  const Rect ind{0, 0, 4, 8};  // 8 wide, 4 high
  EXPECT_EQ(hue_bar_value(horizontal, Point{15, 20}), 0);
  EXPECT_EQ(hue_bar_value(horizontal, Point{15, 275}), 255);
  EXPECT_EQ(hue_bar_value(horizontal, Point{15, 500}), 255) << "held to the bar";
  EXPECT_EQ(hue_bar_value(horizontal, Point{15, 0}), 0);
  EXPECT_EQ(hue_bar_value(vertical, Point{128, 5}), 128);
  const Rect h = hue_picker_ind_rect(horizontal, ind, 128);
  // The marker is centred on its hue, 148 - 4 = 144, and sits against the bar's lower edge with
  // its top at 26.
  EXPECT_EQ(h.left, 20 + 256 * 128 / 256 - 8 / 2);
  EXPECT_EQ(h.top, 30 - 4);
  const Rect v = hue_picker_ind_rect(vertical, ind, 64);
  // On an upright bar the hue runs downwards, so the centring is vertical: 64 - 2 = 62. Across the
  // bar the marker is centred and then moved one pixel to the left.
  EXPECT_EQ(v.top, 64 - 4 / 2);
  EXPECT_EQ(v.left, 6 - 8 / 2 - 1);
}

// The row gives the lightness, from 255 at row 0 to 0 at row 100, and the place along the row's
// run gives the saturation. The run is 89 long at row 50 and shrinks to nothing at both ends. In
// row 20 it is 89 * 20 / 50 = 35.6, so x = 18 gives 128, and the lightness is 255 - 51 = 204.
// Points outside are held to an edge: x = 400 in row 50 reads as the apex.
TEST_F(PickerControls, TrianglePoints) {
  const int n = 101, m = 90;  // half 50, M 89
  struct Case {
    const char* name;
    int x, y;
    uint8_t s, l;
  } const cases[] = {
      {"left of the top: white", -3, 0, 0, 255},
      {"left edge, middle", 0, 50, 0, uint8_t(255 - FixRatio(50, 100) / 257)},
      {"bottom-left corner: black", 0, 100, 0, 0},
      {"below the triangle on the left edge: black", -1, 140, 0, 0},
      {"the apex: full saturation", 89, 50, 255, uint8_t(255 - FixRatio(50, 100) / 257)},
      {"far right of the apex", 400, 50, 255, 128},
      {"half way along row 20 (run 35.6)", 18, 20, 128, uint8_t(255 - FixRatio(20, 100) / 257)},
      {"just right of the top row", 1, 0, 255, 254},
      {"just right of the bottom row", 1, 100, 255, 1},
  };
  for (const Case& c : cases) {
    const SatLight got = triangle_value(c.x, c.y, n, m);
    // Compared as int so that a failure prints numbers rather than characters.
    EXPECT_EQ(int(got.saturation), int(c.s)) << c.name;
    EXPECT_EQ(int(got.lightness), int(c.l)) << c.name;
  }
}

TEST_F(PickerControls, TriangleIndicatorAndPicture) {
  // 101 rows and 90 columns, so the last row is 100 and the apex is in column 89. The indicator is
  // four pixels wide, and adding 2 below gives its centre.
  const Rect tri{0, 0, 101, 90};
  const Rect ind{0, 0, 4, 4};
  Rect r = triangle_ind_rect(tri, ind, 0, 255);
  EXPECT_EQ(r.left + 2, 0);
  EXPECT_EQ(r.top + 2, 0);
  r = triangle_ind_rect(tri, ind, 255, 128);
  EXPECT_EQ(r.top + 2, 50);
  EXPECT_EQ(r.left + 2, 89);
  // Saturation has no effect here: at lightness 0 the run has no length, so 128 lands in column 0
  // as 0 would.
  r = triangle_ind_rect(tri, ind, 128, 0);
  EXPECT_EQ(r.top + 2, 100);
  EXPECT_EQ(r.left + 2, 0) << "the bottom row is a single pixel";

  char** pic = Buffer(101, 90);
  ASSERT_TRUE(triangle_calc(pic, 0));
  EXPECT_EQ(At(pic, 0, 0), 0xFFFFFFu) << "white at the top";
  EXPECT_EQ(At(pic, 100, 0), 0x000000u) << "black at the bottom";
  // The word holds hue, saturation and lightness from the top byte down. The mask drops the top
  // byte of the result, since the picture stores plain 0x00RRGGBB.
  EXPECT_EQ(At(pic, 50, 89), hsv2rgb(0x00FF7F00) & 0xFFFFFF) << "the full hue at the apex";
  EXPECT_EQ(At(pic, 0, 1), 0xDEADBEEFu) << "outside the run is left alone";
  FullDisposeHandle(pic);
  EXPECT_FALSE(triangle_calc(nullptr, 0));
}

// Mode 0 shows the bytes of fore_hsv_color as percentages: 0x80 is 128 of 255, so 50%. Modes 1 and
// 2 show red, green and blue from fore_rgb_color, in decimal and in hexadecimal. The texts are
// padded to a fixed width, four characters for percentages and three otherwise.
TEST_F(PickerControls, TextSquareModes) {
  struct Case {
    short mode;
    uint32_t rgb, hls;
    const char *h, *s, *v;
  } const cases[] = {
      {0, 0, 0xFF801A00, "100%", "50% ", "10% "},
      {0, 0, 0x0D000000, "5%  ", "0%  ", "0%  "},
      {1, 0x0A80FF, 0, "10 ", "128", "255"},
      {2, 0x0A80FF, 0, " 0A", " 80", " FF"},
  };
  for (const Case& c : cases) {
    colour_state.report_rgb = c.mode;
    fore_rgb_color = c.rgb;
    fore_hsv_color = c.hls;
    unsigned char text[256];
    color_H_text_proc(text);
    // The text has its length in byte 0 and its characters from byte 1 on, so 256 bytes hold the
    // longest possible one.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), c.h);
    color_S_text_proc(text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), c.s);
    color_V_text_proc(text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), c.v);
  }
}

// A plain press swaps modes 0 and 1, and shift goes to mode 2 from either. From mode 2 both kinds
// of press return to 0. The menu item is checked in mode 0 alone.
TEST_F(PickerControls, TextSquarePressesCycleTheModes) {
  // Static, so the hook's lambda can set it without a capture.
  static bool checked;
  colour_hooks().check_menu_item = [](const char*, bool on) { checked = on; };
  struct Case {
    short from;
    bool shift;
    short to;
  } const cases[] = {{0, false, 1}, {1, false, 0}, {0, true, 2}, {1, true, 2}, {2, false, 0}, {2, true, 0}};
  for (const Case& c : cases) {
    colour_state.report_rgb = c.from;
    EXPECT_TRUE(hsv_square_hit(c.shift ? 0x0200 : 0));
    EXPECT_EQ(colour_state.report_rgb, c.to) << c.from << (c.shift ? " shift" : "");
    EXPECT_EQ(checked, c.to == 0);
  }
}

// A drag follows a scripted pointer: the press, then the moves, then the release.
struct ScriptedPointer {
  // Shared by all uses because track is a static function with no object behind it. A test must
  // fill moves and reset next and picking before it starts a drag.
  static inline std::vector<Point> moves;
  static inline size_t next = 0;
  static inline std::vector<bool> picking;  // picking_color at each step
  // Returning false is the release. It leaves the point as it was, so the last move decides the
  // final colour.
  static bool track(Point* where) {
    // Recorded before the check for the end, so the release step is noted as well.
    picking.push_back(colour_state.picking_color);
    if (next >= moves.size()) return false;
    *where = moves[next++];
    return true;
  }
};

// The press is at h 96, on the right. The drag then goes to the top and ends at the left, whose
// hue is 64. A pick that used only the press, or stopped one move early, would end on another hue.
TEST_F(PickerControls, DraggingInTheRingChangesTheHueAndEndsThePick) {
  ScriptedPointer::moves = {{5, 50}, {50, 5}};  // top, then leftmost
  ScriptedPointer::next = 0;
  ScriptedPointer::picking.clear();
  picker_hooks().track_mouse = ScriptedPointer::track;
  set_color_rgb(0xFF0000, false);
  const uint32_t before = fore_rgb_color;
  const PickerShape ring{Rect{0, 0, 100, 100}, nullptr};
  ASSERT_TRUE(color_ring_hit(ring, Point{50, 96}));
  EXPECT_EQ(fore_hsv_color >> 24, 64u) << "the last point, leftmost";
  EXPECT_EQ(brush_.cur_color, fore_rgb_color);
  EXPECT_FALSE(colour_state.picking_color);
  // The colour from before the press is kept for the old half of the split swatch.
  EXPECT_EQ(colour_state.last_picked_color, before);
  ASSERT_FALSE(ScriptedPointer::picking.empty());
  // The flag has to be up before the first look at the pointer, and the check above shows that it
  // is down again after the release.
  EXPECT_TRUE(ScriptedPointer::picking.front()) << "the swatch splits during the drag";
}

TEST_F(PickerControls, APressOutsideTheShapeIsNotTaken) {
  // One byte for each pixel of the bounds, row by row: 255 is outside the shape, 0 inside. The
  // bounds start at (20, 20), so that point reads mask[0] and is refused, while (21, 21) reads
  // mask[11] and is taken.
  std::vector<uint8_t> mask(10 * 10, 0);
  mask[0] = 255;  // the top-left corner lies outside
  const PickerShape triangle{Rect{20, 20, 30, 30}, mask.data()};
  set_color_rgb(0x123456, false);
  EXPECT_FALSE(triangle_hit(triangle, Point{20, 20}));
  EXPECT_FALSE(triangle_hit(triangle, Point{5, 5})) << "outside the bounds";
  // Checked before the accepted press, since that one may change the colour.
  EXPECT_EQ(fore_rgb_color, 0x123456u);
  EXPECT_TRUE(triangle_hit(triangle, Point{21, 21}));
}

// The swatches' words are host-ordered 0x00RRGGBB: with the output preview on, each shows as the
// printer gives it (red stays reddish, not its channels shuffled), and off it stays as it is.
TEST_F(PickerControls, PreviewedSwatchRunsShowThePrintersColours) {
  TempDataHome home;
  // The folder list is global, so it is saved here and put back at the end. While it is empty, no
  // profile installed on the machine can take part.
  const std::vector<std::string> folders = SpGetSystemProfileFolders();
  SpSetSystemProfileFolders({});
  icctest::WriteProfile(home.folder() + "/Color Profiles/printer.icc", icctest::kNarrow, cmsSigOutputClass,
                        "printer");
  WritePreviewStyle(home.folder(), "printer");  // the style shows the printer on screen
  // Must come after the profile and the style are written, so that initialising finds them.
  GetTessaryCMM().Initialize();
  static bool on = false;
  picker_hooks().output_preview = [] { return on; };
  const uint32_t colours[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00C03020};
  for (const bool previewed : {false, true}) {
    on = previewed;
    // preview_run changes the colours in place, so each pass works on a fresh copy and the
    // originals remain for comparison.
    uint32_t run[std::size(colours)];
    std::copy(std::begin(colours), std::end(colours), run);
    preview_run(run, long(std::size(run)));
    for (size_t i = 0; i < std::size(run); ++i) {
      SCOPED_TRACE(testing::Message() << std::hex << colours[i] << (previewed ? " previewed" : " as it is"));
      const uint32_t want = previewed ? icctest::Proof(colours[i], icctest::kNarrow) : colours[i];
      // With the preview off the words must come back exactly. With it on, a distance of 2 leaves
      // room for rounding in the conversion.
      EXPECT_LE(icctest::ChannelDistance(run[i], want), previewed ? 2 : 0) << std::hex << run[i];
    }
    if (previewed) {
      // Shows that the profile really alters red. If it hardly did, a preview that changed nothing
      // could pass the comparison above.
      EXPECT_GT(icctest::ChannelDistance(run[0], colours[0]), 20) << "red prints duller";
    }
  }
  std::filesystem::remove_all(home.folder() + "/Color Profiles");
  // The colour manager is shared by the whole program, so it is initialised again once the profile
  // is deleted. Otherwise later tests would still find the printer loaded.
  GetTessaryCMM().Initialize();
  SpSetSystemProfileFolders(folders);
}

}  // namespace
