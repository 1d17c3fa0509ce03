// The masked 24-bit object: its picture painted through the mask its pixels carry, the indicator
// and the always-dimmed overlay, half strength while disabled, nothing in pass 3; presses and
// drawing go to the procedures of its names; it moves but never stretches when the palette
// resizes; its record reads back as written.

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "ScopedRestore.h"
#include "palettes/ControlProcedures.h"
#include "palettes/controls/Masked24Object.h"
#include "palettes/PaletteRecords.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"

namespace {

using namespace palettes;

// Rectangles compared edge by edge.
auto edges(const Rect& r) { return std::tuple(r.top, r.left, r.bottom, r.right); }

// Written without a high byte because at() strips that byte, which holds the mask, before a
// comparison.
constexpr std::uint32_t kWhite = 0xFFFFFF;
int gHits = 0, gDraws = 0, gIndicators = 0;

void Hit(palette_obj*, const platform::Event*) { ++gHits; }
// Paints the picture's first pixel red, inside the shape.
void Draw(palette_obj* o) {
  ++gDraws;
  // The cast holds only for masked 24-bit objects, so this procedure must not be named by another
  // kind. The high byte 0 puts the pixel fully inside the shape.
  pic_pixels(static_cast<masked_24_bit_object*>(o)->picture)[0] = 0x00FF0000;
}
// Moves the indicator to the object's bottom right corner.
void Indicate(palette_obj* o) {
  ++gIndicators;
  // The size is taken before extra_rect is overwritten. A 3 × 3 indicator on an object ending at
  // 14, 14 lands on 14, 14, 17, 17.
  const short h = short(o->extra_rect.right - o->extra_rect.left),
              v = short(o->extra_rect.bottom - o->extra_rect.top);
  o->extra_rect = Rect{o->rect.bottom, o->rect.right, short(o->rect.bottom + v), short(o->rect.right + h)};
}

// A picture of `rows` × `columns` whose pixels are given top row first.
char** Picture(short rows, short columns, std::vector<std::uint32_t> pixels) {
  // The pixels are copied in one run, so the vector may hold at most rows × columns entries; the
  // high byte of each is its mask, 0 for shown and 255 for outside.
  char** pic = make_new_pic(rows, columns);
  std::copy(pixels.begin(), pixels.end(), pic_pixels(pic));
  return pic;
}

// Cases draw into a white 20 × 20 offscreen that stands for palette points 10 to 29 both ways, and
// count calls through three registered procedures. The counters are globals because the procedures
// are plain functions, so SetUp clears them for each case.
class Masked24Object : public ::testing::Test {
 protected:
  void SetUp() override {
    gHits = gDraws = gIndicators = 0;
    register_control_procedure<ProcSlot::color_ring_hit>(Hit);
    register_control_procedure<ProcSlot::hue_ring_calc>(Draw);
    register_control_procedure<ProcSlot::color_ring_ind_proc>(Indicate);
    offscreen = make_new_pic(20, 20);
    fill(kWhite);
  }
  void TearDown() override { FullDisposeHandle(offscreen); }
  // The 400 is 20 × 20 and must change together with the offscreen's size and area.
  void fill(std::uint32_t colour) { std::fill(pic_pixels(offscreen), pic_pixels(offscreen) + 400, colour); }
  // The offscreen's pixel at a palette point.
  std::uint32_t at(short v, short h) const {
    // The palette point is made relative to the area, then to a row of 20: at(12, 13) reads index
    // 2 * 20 + 3 = 43. Points must lie within the area, since the index is not checked.
    return pic_pixels(offscreen)[(v - area.top) * 20 + (h - area.left)] & 0xFFFFFF;
  }
  static platform::Event press(short v, short h) {
    platform::Event e;
    e.type = platform::EventType::MouseDown;
    // The platform's point takes the horizontal coordinate first, the reverse of this helper's
    // arguments and of Point.
    e.where = {h, v};
    return e;
  }

  ScopedRestore<ControlProcTable> procs{control_procedures()};
  char** offscreen = nullptr;
  const Rect area{10, 10, 30, 30};
};

TEST_F(Masked24Object, ThePictureShowsThroughItsMaskAndHalfWhileDisabled) {
  // Black inside, outside the shape, half masked, and blue inside.
  char** pic = Picture(2, 2, {0x00000000, 0xFF000000, 0x80000000, 0x000000FF});
  // The handle is disposed of right after construction, so the draws below depend on the object
  // having its own copy of the pixels.
  masked_24_bit_object o(1, kMasked24Type, kClickable, nullptr, nullptr, pic, Rect{12, 12, 14, 14}, false);
  FullDisposeHandle(pic);
  EXPECT_TRUE(o.draw(offscreen, &area, 2));
  EXPECT_EQ(at(12, 12), 0x000000u);
  EXPECT_EQ(at(12, 13), kWhite) << "outside the shape the offscreen stays";
  EXPECT_EQ(at(13, 12), 0x808080u) << "mask 128 keeps 128/255 of what was there";
  EXPECT_EQ(at(13, 13), 0x0000FFu);
  EXPECT_EQ(at(14, 14), kWhite) << "beyond its rectangle nothing is drawn";
  // Disabled: black at half strength over white, and a press is not taken.
  fill(kWhite);
  // At half strength black over white gives 0x80 in each channel; the blue pixel keeps 0xFF in its
  // blue channel because both sides are already full there.
  o.Enable(false, false);
  EXPECT_TRUE(o.draw(offscreen, &area, 2));
  EXPECT_EQ(at(12, 12), 0x808080u);
  EXPECT_EQ(at(13, 13), 0x8080FFu);
  // A hit procedure is named first, so the refusal comes from the disabled state and not from an
  // empty name.
  o.set_procedures("Color Hue Ring", "");
  EXPECT_FALSE(o.hit(press(12, 12)));
  EXPECT_EQ(gHits, 0);
  // Pass 3 draws nothing.
  fill(kWhite);
  // Enabled again, so that only the pass number can account for the missing drawing.
  o.Enable(true, false);
  EXPECT_FALSE(o.draw(offscreen, &area, 3));
  EXPECT_EQ(at(12, 12), kWhite);
}

TEST_F(Masked24Object, APictureSmallerThanItsRectanglePaintsOnlyItsOwnPixels) {
  char** pic = Picture(1, 1, {0x00000000});
  masked_24_bit_object o(1, kMasked24Type, kClickable, nullptr, nullptr, pic, Rect{12, 12, 14, 14}, false);
  FullDisposeHandle(pic);
  EXPECT_TRUE(o.draw(offscreen, &area, 2));
  EXPECT_EQ(at(12, 12), 0x000000u);
  // These three points lie inside the rectangle but outside the 1 × 1 picture, so drawing and hit
  // testing must both stop at the picture's size.
  for (const Point p : {Point{12, 13}, Point{13, 12}, Point{13, 13}}) {
    EXPECT_EQ(at(p.v, p.h), kWhite) << p.v << "," << p.h;
    EXPECT_FALSE(o.in_shape(p)) << p.v << "," << p.h;
  }
}

TEST_F(Masked24Object, TheRingMarkerShowsOnlyItsRing) {
  EXPECT_EQ(make_ring_marker(0), nullptr);
  char** one = make_ring_marker(1);
  ASSERT_NE(one, nullptr);
  FullDisposeHandle(one);
  char** m = make_ring_marker(9);
  ASSERT_NE(m, nullptr);
  const std::uint32_t* p = pic_pixels(m);
  EXPECT_EQ(p[0] >> 24, 255u) << "a corner is outside";
  // Pixels are indexed as row * 9 + column, so the centre of the 9 × 9 marker is 4 * 9 + 4 = 40.
  EXPECT_EQ(p[4 * 9 + 4] >> 24, 255u) << "the centre is outside: the control shows through";
  EXPECT_LE(p[4 * 9 + 0] >> 24, 128u) << "the ring's left edge shows, half covered";
  EXPECT_EQ(p[4 * 9 + 0] & 0xFFFFFF, 0u) << "black outside";
  EXPECT_EQ(p[4 * 9 + 2] & 0xFFFFFF, 0xFFFFFFu) << "white inside";
  FullDisposeHandle(m);
}

TEST_F(Masked24Object, TheIndicatorAndTheDimmedOverlay) {
  char** pic = Picture(1, 1, {0x00000000});
  masked_24_bit_object o(1, kMasked24Type, kClickable, nullptr, nullptr, pic, Rect{12, 12, 13, 13}, false);
  o.set_indicator(Picture(1, 2, {0x0000FF00, 0xFF000000}), Rect{20, 20, 21, 22});
  // The overlay is the very handle pic names, so it must stay alive through the draws. With
  // 152/255 of black, white keeps 255 - 152 = 103, which is 0x67.
  o.overlay = pic;  // black, always shown dimmed
  o.overlay_rect = Rect{25, 25, 26, 26};
  // The indicator and the overlay lie outside the object's own rectangle; this update rectangle
  // takes in both.
  o.update_rect = Rect{10, 10, 30, 30};
  EXPECT_TRUE(o.draw(offscreen, &area, 2));
  EXPECT_EQ(at(20, 20), 0x00FF00u);
  EXPECT_EQ(at(20, 21), kWhite);
  // Level 0x9999 of black over white: 152/255 of the overlay.
  EXPECT_EQ(at(25, 25), 0x676767u);
  // Without the indicator flag the indicator is not drawn.
  fill(kWhite);
  o.flags &= ~kDrawsIndicator;
  o.draw(offscreen, &area, 2);
  EXPECT_EQ(at(20, 20), kWhite);
}

TEST_F(Masked24Object, PressesAndDrawingGoToTheProceduresOfItsName) {
  masked_24_bit_object o(1, kMasked24Type, kClickable, nullptr, nullptr, nullptr, Rect{12, 12, 14, 14}, true);
  // Made without a picture: wholly outside its shape until its drawing procedure fills it.
  EXPECT_FALSE(o.in_shape(Point{12, 12}));
  EXPECT_FALSE(o.hit(press(12, 12))) << "no procedure of an empty name";
  // The first name picks the hit procedure and the second the drawing one.
  o.set_procedures("Color Hue Ring", "Color Hue Ring");
  EXPECT_TRUE(o.draw(offscreen, &area, 2));
  EXPECT_EQ(gDraws, 1) << "it recomputes its picture before each draw";
  EXPECT_EQ(at(12, 12), 0xFF0000u);
  EXPECT_EQ(at(12, 13), kWhite);
  // The shape is read from the picture's mask, so these checks hold only after the draw has let
  // the procedure fill the first pixel.
  EXPECT_TRUE(o.in_shape(Point{12, 12}));
  EXPECT_FALSE(o.in_shape(Point{12, 13}));
  EXPECT_FALSE(o.in_shape(Point{13, 12})) << "the row below the painted pixel";
  EXPECT_FALSE(o.in_shape(Point{14, 12})) << "below its rectangle";
  EXPECT_TRUE(o.hit(press(12, 12)));
  EXPECT_EQ(gHits, 1);
  EXPECT_FALSE(o.HandlesOptionKey(press(12, 12)));
  // The answer follows the name of the hit procedure: the same press was declined under the former
  // name.
  o.set_procedures("Mixer Palette Click", "");
  EXPECT_TRUE(o.HandlesOptionKey(press(12, 12)));
}

TEST_F(Masked24Object, UpdateOutsideAnyCardStillPlacesTheIndicator) {
  palette owner;
  masked_24_bit_object o(1, kMasked24Type, kClickable, &owner, nullptr, nullptr, Rect{12, 12, 14, 14}, true);
  o.set_procedures("Color Hue Ring", "Color Hue Ring");
  o.set_indicator(make_ring_marker(3), Rect{0, 0, 3, 3});
  // The indicator procedure has to run before the update rectangle is worked out, or the union
  // would take the indicator's old place at 0, 0 instead of 14, 14.
  o.Update(true);
  EXPECT_EQ(gIndicators, 1);
  EXPECT_EQ(edges(o.extra_rect), edges(Rect{14, 14, 17, 17}));
  EXPECT_EQ(edges(o.update_rect), edges(Rect{12, 12, 17, 17})) << "its rectangle and the indicator's";
  EXPECT_EQ(gDraws, 0) << "not in an open card: nothing is drawn";
}

TEST_F(Masked24Object, ItMovesButNeverStretchesWhenThePaletteResizes) {
  // One following edge moves the object by the whole change. When the opposite edge also stays, it
  // moves by half, cut toward zero: -3 gives -1 and 7 gives 3.
  struct Case {
    std::int32_t flags;
    short dx, dy;
    short h, v;  // how far it moves
  } const cases[] = {
      {0, 10, 10, 0, 0},
      {kRightFollows, 10, 0, 10, 0},
      {kRightFollows | kLeftStays, -3, 0, -1, 0},
      {kRightFollows | kLeftStays, 7, 0, 3, 0},
      {kBottomFollows, 0, -6, 0, -6},
      {kBottomFollows | kTopStays, 0, -3, 0, -1},
  };
  for (const Case& c : cases) {
    // The sides are 20 long before and after, so a stretched edge would fail the comparison; the
    // indicator and overlay must shift by the same amount.
    masked_24_bit_object o(1, kMasked24Type, c.flags, nullptr, nullptr, nullptr, Rect{10, 20, 30, 40}, false);
    o.extra_rect = Rect{5, 5, 9, 9};
    o.overlay_rect = Rect{0, 0, 2, 2};
    o.OnParentResize(c.dx, c.dy);
    const short h = c.h, v = c.v;
    EXPECT_EQ(edges(o.rect), edges(Rect{short(10 + v), short(20 + h), short(30 + v), short(40 + h)}))
        << c.flags;
    EXPECT_EQ(edges(o.update_rect), edges(o.rect)) << c.flags;
    EXPECT_EQ(edges(o.extra_rect), edges(Rect{short(5 + v), short(5 + h), short(9 + v), short(9 + h)}))
        << c.flags;
    EXPECT_EQ(edges(o.overlay_rect), edges(Rect{v, h, short(2 + v), short(2 + h)})) << c.flags;
  }
}

TEST_F(Masked24Object, ItsRecordReadsBackAsWritten) {
  // Every edge has a different number, so two fields swapped in writing or reading would show.
  masked_24_bit_object o(7, kMasked24Type, kClickable, nullptr, nullptr, nullptr, Rect{1, 2, 3, 4}, true);
  o.overlay_rect = Rect{5, 6, 7, 8};
  o.set_procedures("Color Triangle", "Color Triangle");
  o.set_category("Current Color");
  std::vector<std::uint8_t> bytes;
  // The header goes first and packdeep appends the rest; packsizedeep counts only that 274-byte
  // part.
  o.pack_header(bytes);
  o.packdeep(bytes, 1);
  ASSERT_EQ(bytes.size(), kObjectHeaderSize + 274);
  EXPECT_EQ(o.packsizedeep(), 274);
  const std::uint8_t* cursor = bytes.data();
  bool ok = false;
  // The constructor advances the cursor as it reads, and the check below requires it to stop
  // exactly at the end of the record.
  masked_24_bit_object back(cursor, bytes.size(), nullptr, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(cursor, bytes.data() + bytes.size());
  EXPECT_EQ(back.id, 7);
  EXPECT_EQ(edges(back.rect), edges(Rect{1, 2, 3, 4}));
  EXPECT_EQ(edges(back.overlay_rect), edges(Rect{5, 6, 7, 8}));
  EXPECT_EQ(back.redraw_whole, 1);
  EXPECT_EQ(back.picture_id, -1);
  EXPECT_EQ(back.proc_number, -1);
  // Names start with a length byte: "Color Triangle" has 14 characters, so 15 bytes are compared.
  // In the same way category[0] is 13 for "Current Color".
  EXPECT_EQ(std::vector<unsigned char>(back.hit_name, back.hit_name + 15),
            std::vector<unsigned char>(o.hit_name, o.hit_name + 15));
  EXPECT_EQ(back.category[0], 13);
  // A record cut short is refused.
  const std::uint8_t* short_cursor = bytes.data();
  // Starts true, so the constructor itself must write false when one byte is lacking.
  bool short_ok = true;
  masked_24_bit_object cut(short_cursor, bytes.size() - 1, nullptr, &short_ok);
  EXPECT_FALSE(short_ok);
}

}  // namespace
