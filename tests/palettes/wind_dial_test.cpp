// The wind dial: the arrow it paints for a direction, the shape it takes presses in, and a drag
// around it as a user makes one, turning the variant's direction and recording it once.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FloatingPalettes.h"
#include "ScopedRestore.h"
#include "brushlibrary/BrushVariables.h"
#include "palettes/controls/Masked24Object.h"
#include "palettes/controls/WindDial.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"
#include "scripting/sessions/SessionChannel.h"

namespace {

using namespace palettes;

// Tests the wind dial in two ways: by reading single pixels of the painted picture, and by playing
// mouse events through the hit routine of a real palette control. The picture tests need no
// window. For the drags, events are queued in the backend first; the hit routine then consumes
// them, changes the global bdef, sends text through a palette hook and writes to a recording in
// memory. The fixture restores bdef and the hooks afterwards.
constexpr float kPi = 3.1415927f;
constexpr std::uint32_t kGrey = 0x808080;

struct Dial {
  char** pic;
  explicit Dial(short side) : pic(make_new_pic(side, side)) {}
  ~Dial() { FullDisposeHandle(pic); }
  // Rounds the coordinates down to the pixel that contains the point, then indexes row by row.
  // There is no bounds check, so callers must stay inside the picture.
  std::uint32_t at(double x, double y) const {
    return pic_pixels(pic)[std::size_t(std::lround(std::floor(y))) * pic_columns(pic) +
                           std::size_t(std::lround(std::floor(x)))];
  }
};

TEST(WindDialPicture, TheArrowPointsFromTheCentreTowardsTheDirection) {
  constexpr short kSide = 48;
  const double c = kSide / 2, reach = (kSide - 1) / 2.0;
  for (float theta : {0.0f, kPi / 2, kPi, 3 * kPi / 2, kPi / 4}) {
    Dial d(kSide);
    paint_wind_dial(d.pic, theta);
    const double ux = std::cos(theta), uy = -std::sin(theta);  // y runs down
    // Turns a position relative to the arrow into a pixel: f is a fraction of the reach along the
    // direction, across is a distance in pixels at right angles to it. For theta 0, along(0.5, 3)
    // is x = 24 + 11.75 and y = 24 + 3, so pixel (35, 27).
    auto along = [&](double f, double across) {
      return d.at(c + f * reach * ux - across * uy, c + f * reach * uy + across * ux);
    };
    SCOPED_TRACE(theta);
    EXPECT_EQ(along(0, 0), 0u) << "the centre disc";
    EXPECT_EQ(along(0.5, 0), 0u) << "the shaft";
    EXPECT_EQ(along(0.85, 0), 0u) << "the head";
    EXPECT_EQ(along(-0.5, 0), 0u) << "the shaft runs behind the centre";
    EXPECT_EQ(along(-0.9, 0), kGrey) << "and stops at three quarters";
    EXPECT_EQ(along(0.5, 3), kGrey) << "the shaft is 2 pixels wide";
    EXPECT_EQ(along(0.8, 2.2), 0u) << "the head is 6 pixels wide";
  }
}

TEST(WindDialPicture, OnlyTheInscribedEllipseTakesPresses) {
  Dial d(40);
  paint_wind_dial(d.pic, 0);
  // The top byte of a pixel marks the shape: 255 outside the ellipse, 0 inside, where presses
  // count.
  EXPECT_EQ(d.at(0, 0) >> 24, 255u) << "a corner lies outside";
  EXPECT_EQ(d.at(39, 39) >> 24, 255u);
  EXPECT_EQ(d.at(20, 1) >> 24, 0u) << "the top of the ellipse";
  EXPECT_EQ(d.at(10, 20) >> 24, 0u);
}

class WindDial : public FloatingPalettes {
 protected:
  ScopedRestore<BrushDefinition> bdef_{bdef};
  ScopedRestore<PaletteHooks> hooks_{palette_hooks()};
  static std::vector<std::string>& texts() {
    static std::vector<std::string> list;
    return list;
  }
  palette* p = nullptr;
  masked_24_bit_object* dial = nullptr;
  // Rect runs top, left, bottom, right and Point takes the vertical value first, so the centre
  // given here as (44, 34) is written Point{34, 44} in the drags.
  const Rect area{10, 20, 58, 68};  // 48 × 48, its centre at (44, 34)
  SessionChannelPtr recording;

  void SetUp() override {
    FloatingPalettes::SetUp();
    texts().clear();
    palette_hooks() = PaletteHooks{};
    // Keeps only texts for category 357. The first byte is the length, so the characters start one
    // byte later.
    palette_hooks().update_text_dispatcher = [](short category, const unsigned char* t, bool) {
      if (category == 357) texts().emplace_back(reinterpret_cast<const char*>(t + 1), t[0]);
    };
    p = add(100, 100, 120, 80);
    dial = new masked_24_bit_object(1, kMasked24Type, 0, p, nullptr, nullptr, area, true);
    bdef.diffuse_direction = 0;
    recording = open_memory_writer(true);
  }
  void TearDown() override {
    recording.reset();
    // The control was built on the palette p, so it is deleted before the base fixture tears the
    // palettes down.
    delete dial;
    FloatingPalettes::TearDown();
  }
  platform::Event mouse(platform::EventType type, Point at, bool screen) {
    const platform::Rect c = platform::contentRect(*p->window);
    platform::Event e;
    e.type = type;
    // Queued events carry screen positions, so the window's content origin is added; the press
    // handed straight to the control stays in palette coordinates.
    e.where = screen ? platform::Point{c.x + at.h, c.y + at.v} : platform::Point{at.h, at.v};
    e.button = 1;
    e.buttons = type == platform::EventType::MouseUp ? 0 : platform::kLeftButton;
    return e;
  }
  // Presses at `press` and drags through `path` (palette points), releasing at its end.
  void drag(Point press, std::vector<Point> path) {
    // The moves and the release must be queued before the hit routine is called, since it follows
    // the drag to its end before it returns. An empty path releases at the press point.
    for (const Point& at : path) backend.inject(mouse(platform::EventType::MouseMoved, at, true));
    backend.inject(mouse(platform::EventType::MouseUp, path.empty() ? press : path.back(), true));
    const platform::Event down = mouse(platform::EventType::MouseDown, press, false);
    wind_direction_hit(dial, &down);
  }
  std::vector<std::uint8_t> recorded() const {
    const auto s = memory_stream_bytes(*recording);
    return {s.begin(), s.end()};
  }
};

TEST_F(WindDial, ADragAroundTheDialTurnsTheWindAndRecordsItOnceAtTheRelease) {
  // From the right of the centre, up over the top and down to straight below it.
  drag(Point{34, 60}, {Point{20, 58}, Point{14, 44}, Point{34, 24}, Point{56, 44}});
  EXPECT_NEAR(bdef.diffuse_direction, 3 * kPi / 2, 1e-5);
  ASSERT_FALSE(texts().empty());
  // The press at 0 degrees matches the starting direction and sends no text. Point{20, 58} lies 14
  // up and 14 right of the centre, hence 45; the others lie straight above, left and below.
  EXPECT_EQ(texts(), (std::vector<std::string>{"45", "90", "180", "270"})) << "the text follows each turn";
  const std::vector<std::uint8_t> token = recorded();
  ASSERT_EQ(token.size(), 12u) << "one token 320 of 12 bytes";
  EXPECT_EQ(token[0] << 8 | token[1], 320);
  // The token is big-endian: its first two bytes give 320 as 1 * 256 + 64, and bytes 8 to 11 hold
  // the bits of the float, compared exactly.
  const std::uint32_t bits = std::uint32_t(token[8]) << 24 | token[9] << 16 | token[10] << 8 | token[11];
  float theta = 0;
  std::memcpy(&theta, &bits, 4);
  EXPECT_EQ(theta, bdef.diffuse_direction) << "the direction where the drag ended";
}

TEST_F(WindDial, PressesOutsideTheEllipseOrAtItsCentreChangeNothing) {
  bdef.diffuse_direction = 1.0f;
  const platform::Event corner = mouse(platform::EventType::MouseDown, Point{11, 21}, false);
  // Called directly because no drag should start, and queued moves would be left unread. The point
  // is 23 pixels from the centre both ways, about 32.5 away against a radius of 24.
  wind_direction_hit(dial, &corner);  // a corner of the rectangle, outside the ellipse
  EXPECT_FLOAT_EQ(bdef.diffuse_direction, 1.0f);
  EXPECT_TRUE(recorded().empty()) << "a press outside is no drag";
  drag(Point{34, 45}, {});  // within 3 pixels of the centre
  EXPECT_FLOAT_EQ(bdef.diffuse_direction, 1.0f);
  EXPECT_TRUE(texts().empty());
}

}  // namespace
