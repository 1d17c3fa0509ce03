// A palette read from stored records drawn on a headless screen and compared with reference
// images: two-state buttons off and on, a pressed mini button, a narrow slider mid-drag over its
// flat colour labels (the one under the thumb lit up to the thumb's centre), dividers and rails
// of both directions and a shaped shadow. The window shows no shadows; the same objects composed
// the way the shadow pass is used (shadows, then pictures, object by object) show them. Run with
// JOT_WRITE_REFERENCES=1 to write the images anew (then look at them).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "PictureControlsFixture.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "StoredRecords.h"
#include "palettes/PaletteMgr.h"
#include "palettes/objects/ObjectFactory.h"
#include "palettes/picturecontrols/NarrowSlider.h"
#include "palettes/picturecontrols/PictureButtons.h"
#include "palettes/picturecontrols/ShapedShadow.h"
#include "palettes/windows/PaletteDrawing.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"

namespace {

using namespace palettes;

constexpr short kOffPicture = 501, kOnPicture = 502, kMiniPicture = 503, kShadowMask = 504;
constexpr short kLabels = 60, kWholeDrag = 70;

// Pictures drawn per pixel: f(x, y) gives 0xTTRRGGBB.
template <class F>
std::vector<std::uint8_t> picture_data(short rows, short columns, F f, int bytes_per_pixel = 4) {
  std::vector<std::uint8_t> data(std::size_t(kPicHeaderBytes) +
                                 std::size_t(rows) * columns * bytes_per_pixel);
  const std::int16_t header[4] = {0, 0, rows, columns};
  std::memcpy(data.data(), header, sizeof header);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      const std::uint32_t v = f(x, y);
      std::memcpy(data.data() + kPicHeaderBytes + (std::size_t(y) * columns + x) * bytes_per_pixel, &v,
                  std::size_t(bytes_per_pixel));
    }
  return data;
}

// Distance of a pixel's centre from the middle of a side × side square.
double from_middle(int x, int y, int side) { return std::hypot(x + 0.5 - side / 2.0, y + 0.5 - side / 2.0); }

class PictureControlsScreen : public PictureControlsFixture {
 protected:
  ScopedRestore<NarrowSliderThumb> thumb_{narrow_slider_thumb()};
  char** thumb_pic = nullptr;
  std::vector<std::uint8_t> records;

  void SetUp() override {
    PictureControlsFixture::SetUp();
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    const auto type = platform::MakeResType("T3PC");
    // Off: a dark ring, clear inside and out. On: a filled green disc.
    store.Add(picture_data(20, 20,
                           [](int x, int y) {
                             const double d = from_middle(x, y, 20);
                             return d < 8 && d > 5 ? 0x00303040u : 0xFF000000u;
                           }),
              type, kOffPicture, "");
    store.Add(picture_data(
                  20, 20, [](int x, int y) { return from_middle(x, y, 20) < 8 ? 0x0030A050u : 0xFF000000u; }),
              type, kOnPicture, "");
    // A small blue-to-white ramp with a dark arrow.
    store.Add(picture_data(18, 18,
                           [](int x, int y) {
                             const bool arrow =
                                 y > 5 && y < 13 && x > 4 && x < 14 && std::abs(y - 9) <= (x - 5) / 2;
                             return arrow ? 0x00202020u
                                          : std::uint32_t(0x6080FF + (x * 7 << 16) + (x * 7 << 8));
                           }),
              type, kMiniPicture, "");
    // A soft disc of shadow.
    store.Add(picture_data(
                  30, 30,
                  [](int x, int y) {
                    const double d = from_middle(x, y, 30);
                    return std::uint32_t(d < 10 ? 200 : d < 15 ? 200 * (15 - d) / 5 : 0);
                  },
                  1),
              platform::MakeResType("T3P8"), kShadowMask, "");
    thumb_pic = make_new_pic(10, 16);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 16; ++x)
        pic_pixels(thumb_pic)[y * 16 + x] = (y == 0 || y == 9 || x == 0 || x == 15) ? 0x404040u
                                            : y == 4 || y == 5                      ? 0x202020u
                                                                                    : 0xF0F0F0u;
    narrow_slider_thumb() = {thumb_pic, 10, 16};
  }
  void TearDown() override {
    PictureControlsFixture::TearDown();
    FullDisposeHandle(thumb_pic);
  }

  void add(short id, short type, const Rect& r, const RecordBody& body, short hilite = 0) {
    const std::vector<std::uint8_t> one = stored_record(id, type, r, body, hilite);
    records.insert(records.end(), one.begin(), one.end());
  }
  // Every stored object into the state, in order.
  void unpack_all() {
    const std::uint8_t* cursor = records.data();
    const std::uint8_t* end = records.data() + records.size();
    while (cursor < end) {
      palette_obj* o = unpack_object(cursor, std::size_t(end - cursor), p, &state.rb_groups);
      ASSERT_NE(o, nullptr) << "at byte " << (cursor - records.data());
      place(o);
    }
  }
};

RecordBody two_state(std::uint8_t value) {
  RecordBody b;
  b.s16(-1).s16(-1).s16(kOffPicture).s16(kOnPicture).s16(-1).s16(-1);
  b.u8(value).u8(value ? 0 : 1).u8(value).u8(0).u8(0).u8(0).s16(1).s16(0);
  return b.name("").name("").name("");
}

RecordBody flat(std::uint32_t colour, std::uint32_t hilite) {
  return RecordBody{}.u32(colour).u32(hilite).s16(0).name("").name("");
}

TEST_F(PictureControlsScreen, TheStoredPaletteDrawsAsTheReferencesShow) {
  backend.screen().setDesktopColor(0xFF5A6470);
  add(1, kTwoStateButtonType, {8, 8, 28, 28}, two_state(0));
  add(2, kTwoStateButtonType, {8, 36, 28, 56}, two_state(1));
  add(3, kMiniButtonType, {9, 68, 27, 86},
      RecordBody{}.s16(kMiniPicture).u8(0).u8(1).s16(5).name("").name("").name(""));
  add(4, 5, {36, 8, 38, 190}, {});      // horizontal divider
  add(5, 25, {42, 8, 46, 190}, {});     // horizontal rail
  add(6, 4, {52, 176, 150, 178}, {});   // vertical divider
  add(7, 13, {52, 184, 150, 188}, {});  // vertical rail
  // Five label bars, one a position, clear of the thumb standing at a position (the bars paint
  // in the window, over the offscreen's thumb), and a bar lit for the whole drag.
  for (short i = 0; i < 5; ++i)
    add(short(10 + i), 18, {short(66 + 20 * i), 40, short(70 + 20 * i), 160}, flat(0xC8C8C8, 0x4F87E0),
        short(kLabels + i));
  add(15, 18, {54, 8, 144, 12}, flat(0xC8C8C8, 0xE08040), kWholeDrag);
  RecordBody slider;
  slider.s16(-1).s16(1).s16(5).s16(0).s16(1).s16(kWholeDrag).s16(kLabels).u8(0).u8(0);
  add(20, kNarrowSliderType, {54, 100, 144, 116}, slider.name("").name("").name(""));
  add(21, kShapedShadowType, {100, 16, 130, 46}, RecordBody{}.s16(kShadowMask));
  unpack_all();
  ASSERT_TRUE(errors.empty()) << errors.front();

  // Mid-drag: moved 40 pixels down from position 1, position 3 lit up to the thumb's centre and
  // the whole-drag bar lit throughout.
  narrow_slider_object* s = nullptr;
  for (TQueue* q = state.objects.Begin(); q != &state.objects; q = q->next)
    if (auto* n = dynamic_cast<narrow_slider_object*>(static_cast<palette_obj*>(q))) s = n;
  ASSERT_NE(s, nullptr);
  s->dragging = 1;
  s->drag_offset = 40;
  s->thumb_rect();
  ASSERT_EQ(s->drag_value, 3);
  update_hilite(&state, kWholeDrag, -1, true, false);
  update_hilite(&state, short(kLabels + s->drag_value), short(s->rect.left + 8), true, false);

  p->window->surface().fill(0xFFFF00FF);
  platform::drawFrame(*p->window, true);
  draw_palette(p, nullptr, 0);
  backend.screen().compose();
  referencescreens::ExpectLikeReference(backend.screen().surface(), "picture-controls.png", 24);

  // The drag over, composed object by object, shadow pass then picture pass, over the background:
  // the shaped shadow and the thumb's drop shadow show.
  s->dragging = 0;
  const Rect area{0, 0, 160, 200};
  char** composed = make_new_pic(160, 200);
  background_fill(composed, 0, 0);
  for (TQueue* q = state.objects.Begin(); q != &state.objects; q = q->next) {
    auto* o = static_cast<palette_obj*>(q);
    o->draw(composed, &area, 1);
    o->draw(composed, &area, 2);
  }
  platform::Surface surface(200, 160);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 200; ++x)
      surface.row(y)[x] = 0xFF000000u | (pic_pixels(composed)[y * 200 + x] & 0xFFFFFF);
  surface.markDirty();
  FullDisposeHandle(composed);
  referencescreens::ExpectLikeReference(surface, "picture-controls-composed.png", 0);
}

}  // namespace
