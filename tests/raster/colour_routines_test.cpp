#include "raster/colour/ColourRoutines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "outside/lumivane/ColourMixTables.h"
#include "raster/combine/CombineSetup.h"
#include "raster/combine/CompositeMethods.h"
#include "raster/HostInfo.h"
#include "hue_reference.h"
#include "raster/combine/HueLanes.h"
#include "raster_test_support.h"

// The lane helpers are inlined always: no vector crosses a call.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

int ch(pixel_word c, int shift) { return int((c >> shift) & 0xFF); }

// Independent model of the colour-mix tables: a channel is a reflectance
// (c + 1) / 256 and layering multiplies reflectances.
double reflectance(int c) { return (c + 1) / 256.0; }
double channel_of(double r) { return std::clamp(256.0 * r - 1.0, 0.0, 255.0); }

TEST(MixColors, EndsAndHalfway) {
  struct Case {
    pixel_word d, s;
    unsigned short w;
    pixel_word want;
  };
  const Case cases[] = {
      {0x000000, 0xFFFFFF, 65535, 0xFFFFFF},     {0x000000, 0xFFFFFF, 65534, 0xFFFFFF},
      {0x000000, 0xFFFFFF, 32768, 0x7F7F7F},     {0xFFFFFF, 0x000000, 32768, 0x7F7F7F},
      {0x123456, 0xFEDCBA, 1, 0x123456},         {0x123456, 0xFEDCBA, 0, 0x123456},
      {0xAB123456, 0x77FEDCBA, 65535, 0xFEDCBA},  // top byte of the result is 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(RIP_mix_colors(c.d, c.s, c.w), c.want) << std::hex << c.d << " " << c.s << " " << c.w;
}

TEST(MixColors, MatchesLinearBlendAndStaysBetween) {
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    const pixel_word d = rng(), s = rng();
    const unsigned short w = rng() & 0xFFFF;
    const pixel_word got = RIP_mix_colors(d, s, w);
    for (int shift = 0; shift <= 16; shift += 8) {
      const double want = ch(d, shift) + (ch(s, shift) - ch(d, shift)) * (w / 65535.0);
      EXPECT_NEAR(ch(got, shift), want, 1.0);
      EXPECT_GE(ch(got, shift), std::min(ch(d, shift), ch(s, shift)));
      EXPECT_LE(ch(got, shift), std::max(ch(d, shift), ch(s, shift)));
    }
  }
}

TEST(HueModels, KnownConversions) {
  struct Case {
    pixel_word (*fn)(pixel_word);
    pixel_word in, want;
    const char* what;
  };
  const Case cases[] = {
      {RIP_rgb2hsb, 0x00FF0000, 0x55FFFF00, "hsb red"},
      {RIP_rgb2hsb, 0x0000FF00, 0xABFFFF00, "hsb green"},
      {RIP_rgb2hsb, 0x000000FF, 0x00FFFF00, "hsb blue"},
      {RIP_rgb2hsb, 0x00FFFF00, 0x7FFFFF00, "hsb yellow"},
      {RIP_rgb2hsb, 0x00FF00FF, 0x2BFFFF00, "hsb magenta"},
      {RIP_rgb2hsb, 0x0000FFFF, 0xD5FFFF00, "hsb cyan"},
      {RIP_rgb2hsb, 0x00808080, 0x00008000, "hsb grey"},
      {RIP_rgb2hsb, 0x7F000000, 0x0000007F, "hsb black keeps top"},
      {RIP_hsb2rgb, 0x7FFFFF00, 0x00FFFB00, "yellow back"},
      {RIP_hsb2rgb, 0x00008042, 0x42808080, "grey back, top"},
      {RIP_rgb2hsv, 0x00FF0000, 0x55FF8000, "hsv red"},
      {RIP_rgb2hsv, 0x0000FF00, 0xAAFF8000, "hsv green"},
      {RIP_rgb2hsv, 0x00FFFFFF, 0x0000FF00, "hsv white"},
      {RIP_hsv2rgb, 0x55FF8000, 0x00FF0101, "hsv red back"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(c.in), c.want) << c.what << std::hex << " got " << c.fn(c.in);
}

// A floating-point hue-saturation-brightness model on the packed scale:
// blue at 0, red at a third, green at two thirds of a 256-step turn.
void float_hsb(pixel_word c, double& h, double& s, double& v) {
  const double r = ch(c, 16), g = ch(c, 8), b = ch(c, 0);
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), delta = mx - mn;
  v = mx;
  s = mx == 0 ? 0 : 255.0 * delta / mx;
  if (delta == 0) {
    h = 0;
    return;
  }
  double sector;  // in sixths of a turn, blue = 0
  if (mx == r) sector = 2 + (g - b) / delta;
  else if (mx == g) sector = 4 + (b - r) / delta;
  else sector = (r - g) / delta;
  h = std::fmod(sector * 256.0 / 6.0 + 256.0, 256.0);
}

TEST(HueModels, HsbAgreesWithFloatingPointModel) {
  std::mt19937 rng(11);
  for (int i = 0; i < 20000; ++i) {
    const pixel_word c = rng();
    double h, s, v;
    float_hsb(c, h, s, v);
    const pixel_word got = RIP_rgb2hsb(c);
    double dh = std::fabs(double(got >> 24) - h);
    dh = std::min(dh, 256.0 - dh);
    // Red and green sit at 85 and 171 rather than 85.33 and 170.67, and the
    // hue is truncated: within 1 1/3 steps.
    EXPECT_LE(dh, 4.0 / 3.0 + 1e-9) << std::hex << c;
    EXPECT_NEAR(ch(got, 16), s, 1.0) << std::hex << c;
    EXPECT_EQ(ch(got, 8), v);
    EXPECT_EQ(got & 0xFF, c >> 24);
  }
}

// The packed hue has 256 steps, each worth 6 * (max - min) / 256 of a channel,
// and is truncated both ways; so a round trip moves a channel by at most about
// two hue steps plus rounding. Greys and the primaries come back exactly.
TEST(HueModels, RoundTripsWithinTheHueStep) {
  struct Model {
    pixel_word (*to)(pixel_word);
    pixel_word (*back)(pixel_word);
    const char* what;
  };
  const Model models[] = {{RIP_rgb2hsb, RIP_hsb2rgb, "hsb"}, {RIP_rgb2hsv, RIP_hsv2rgb, "hsv"}};
  std::mt19937 rng(3);
  for (const Model& m : models) {
    for (int i = 0; i < 50000; ++i) {
      const pixel_word c = rng();
      const pixel_word back = m.back(m.to(c));
      EXPECT_EQ(back >> 24, c >> 24) << m.what;
      const int spread =
          std::max({ch(c, 0), ch(c, 8), ch(c, 16)}) - std::min({ch(c, 0), ch(c, 8), ch(c, 16)});
      const double tolerance = 2.0 * 6.0 * spread / 256.0 + 2.0;
      for (int shift = 0; shift <= 16; shift += 8) {
        EXPECT_NEAR(ch(back, shift), ch(c, shift), tolerance)
            << m.what << std::hex << " " << c << " -> " << back;
      }
    }
    for (int g = 0; g < 256; ++g) {
      const pixel_word grey = pixel_word(g) * 0x010101u;
      EXPECT_EQ(m.back(m.to(grey)), grey) << m.what << " grey " << g;
    }
  }
  EXPECT_EQ(RIP_hsb2rgb(RIP_rgb2hsb(0x00FF0000)), 0x00FF0000u);
  EXPECT_EQ(RIP_hsb2rgb(RIP_rgb2hsb(0x000000FF)), 0x000000FFu);
}

// The combine loops convert through the inline forms, which divide by table
// reciprocals instead of by max and 6 (max - min): colours and packed values
// over the whole range against the reference formulas, which divide. A wrong
// reciprocal or rounding shows at some colour; the top byte is varied too.
// The eight-lane forms likewise, eight neighbouring values a step; every
// fifth step of eight, to keep the test quick in unoptimised builds.
TEST(HueModels, InlineHsbMatchesTheReferenceEverywhere) {
  struct Tally {
    long wrong = 0;
    pixel_word first = 0;
    void note(bool right, pixel_word at) {
      if (!right && wrong++ == 0) first = at;
    }
  } to, back, to_lanes, back_lanes;
  for (pixel_word base = 0; base < 0x01000000u; base += 5 * kLanes) {
    pixel_word colours[kLanes], packed[kLanes];
    for (int k = 0; k < kLanes; ++k) {
      const pixel_word c = base + pixel_word(k);
      colours[k] = (c * 0x9Eu & 0xFF) << 24 | c;
      packed[k] = c << 8 | (c & 0xFF);
    }
    const LaneWords hsb = hsb_lanes(load_lanes(colours)), rgb = rgb_lanes_of_hsb(load_lanes(packed));
    for (int k = 0; k < kLanes; ++k) {
      const pixel_word want_hsb = hue_reference::RgbToHsb(colours[k]);
      const pixel_word want_rgb = hue_reference::HsbToRgb(packed[k]);
      to.note(hsb_of(colours[k]) == want_hsb, colours[k]);
      back.note(rgb_of_hsb(packed[k]) == want_rgb, packed[k]);
      to_lanes.note(hsb[k] == want_hsb, colours[k]);
      back_lanes.note(rgb[k] == want_rgb, packed[k]);
    }
  }
  EXPECT_EQ(to.wrong, 0) << "first at " << std::hex << to.first;
  EXPECT_EQ(back.wrong, 0) << "first at " << std::hex << back.first;
  EXPECT_EQ(to_lanes.wrong, 0) << "eight lanes, first at " << std::hex << to_lanes.first;
  EXPECT_EQ(back_lanes.wrong, 0) << "eight lanes, first at " << std::hex << back_lanes.first;
}

TEST(SubtractiveMix, DyeFollowsTheReflectanceModel) {
  std::mt19937 rng(5);
  for (int i = 0; i < 5000; ++i) {
    const pixel_word d = rng(), s = rng();
    const unsigned short w = rng() & 0xFFFF;
    const pixel_word got = RIP_colormix1(d, s, w);
    EXPECT_EQ(got >> 24, 0u);
    for (int shift = 0; shift <= 16; shift += 8) {
      const double want =
          channel_of(reflectance(ch(d, shift)) * std::pow(reflectance(ch(s, shift)), w / 65535.0));
      // The tables hold whole absorptions and the weighted one is rounded.
      EXPECT_NEAR(ch(got, shift), want, 1.5) << std::hex << d << " " << s << std::dec << " w " << w;
    }
  }
}

TEST(SubtractiveMix, DyeEnds) {
  for (int c = 0; c < 256; ++c) {
    const pixel_word grey = pixel_word(c) * 0x010101u;
    EXPECT_EQ(RIP_colormix1(grey, 0x00000000, 0), grey) << "zero weight keeps the destination";
    EXPECT_EQ(RIP_colormix1(grey, 0x00FFFFFF, 65535), grey) << "white dye adds nothing";
    EXPECT_EQ(RIP_colormix1(0x00FFFFFF, grey, 65535), grey) << "a full weight lays the whole dye on white";
  }
  EXPECT_EQ(RIP_colormix1(0x00FFFFFF, 0x00000000, 65535), 0u);
}

TEST(SubtractiveMix, GelCover) {
  EXPECT_EQ(colormix_gelcover(0x44123456, 0x55ABCDEF, 0), 0x00123456u);
  EXPECT_EQ(colormix_gelcover(0x44123456, 0x55ABCDEF, 65535), 0x00ABCDEFu);
  std::mt19937 rng(9);
  for (int i = 0; i < 5000; ++i) {
    const pixel_word d = rng(), s = rng();
    const unsigned short w = 1 + rng() % 65534;
    const double f = w / 65535.0;
    const pixel_word got = colormix_gelcover(d, s, w);
    for (int shift = 0; shift <= 16; shift += 8) {
      // Cover by f squared, then dye with f (1 - f) of the source.
      const double covered = ch(d, shift) + (ch(s, shift) - ch(d, shift)) * f * f;
      const double want = channel_of(reflectance(int(std::lround(covered))) *
                                     std::pow(reflectance(ch(s, shift)), f * (1 - f)));
      // Both steps floor their products: within two steps of the model.
      EXPECT_NEAR(ch(got, shift), want, 2.0) << std::hex << d << " " << s << std::dec << " w " << w;
    }
  }
}

// Tables whose sums run far past the density table must not be read outside it.
TEST(SubtractiveMix, OutsizedAbsorptionsStayInsideTheTables) {
  static short huge[256];
  std::fill(std::begin(huge), std::end(huge), short(32000));
  static unsigned char density[Lumivane::kDensityTableLength];
  std::fill(std::begin(density), std::end(density), 0);
  density[Lumivane::kDensityTableLength - 1] = 0x5A;
  const rastertest::HostInfoSaver tables;
  HostInfoStorage::absorption_table = huge;
  HostInfoStorage::density_table = density;
  EXPECT_EQ(RIP_colormix1(0x00FFFFFF, 0x00FFFFFF, 65535), 0x005A5A5Au);
  EXPECT_EQ(colormix_gelcover(0x00000000, 0x00FFFFFF, 30000), 0x005A5A5Au);
  // The alpha-computing mixes index with float sums: kept inside too.
  IRIPCombine::float_combine_opacity = 65535;
  pixel_word d = 0x00FFFFFF, s = 0x00FFFFFF;
  RIP_fc_dye_mask_flat_alpha(&d, &s, 1);
  EXPECT_EQ(d, 0x005A5A5Au);
  d = 0x00FFFFFF;
  RIP_fc_gelcover_mask_flat_alpha(&d, &s, 1);
  EXPECT_EQ(d, 0x005A5A5Au);
}

TEST(Premultiplied, KnownValues) {
  float a, r, g, b;
  RIP_premultiply_alpha(0x00FF8000, a, r, g, b);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(r, 1.0f);
  EXPECT_NEAR(g, 128 / 255.0, 1e-6);
  EXPECT_FLOAT_EQ(b, 0.0f);
  RIP_premultiply_alpha(0xFF123456, a, r, g, b);
  EXPECT_FLOAT_EQ(a, 0.0f);
  EXPECT_FLOAT_EQ(r + g + b, 0.0f);
  RIP_ApplyOpacity(0.5f, a = 1, r = 0.5f, g = 0.25f, b = 1);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FLOAT_EQ(r, 0.25f);
  EXPECT_FLOAT_EQ(g, 0.125f);
  EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST(Premultiplied, RoundTrip) {
  struct Case {
    pixel_word in, want;
  };
  const Case cases[] = {{0x40FFFFFF, 0x40FEFEFE}, {0x400B0B0B, 0x400A0A0A}, {0x00123456, 0x00123456}};
  for (const Case& c : cases) {
    float a, r, g, b;
    RIP_premultiply_alpha(c.in, a, r, g, b);
    EXPECT_EQ(RIP_unpremultiply_alpha(a, r, g, b), c.want) << std::hex << c.in;
  }
  std::mt19937 rng(1);
  for (int i = 0; i < 10000; ++i) {
    const pixel_word opaque = rng() & 0x00FFFFFF;
    float a, r, g, b;
    RIP_premultiply_alpha(opaque, a, r, g, b);
    EXPECT_EQ(RIP_unpremultiply_alpha(a, r, g, b), opaque);
  }
}

TEST(Premultiplied, UnpremultiplyKeepsEveryFieldInItsByte) {
  struct Case {
    float a, r, g, b;
    pixel_word want;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {0, 0, 0, 0, 0xFF000000},           {0, 0.5f, 0.5f, 0.5f, 0xFF000000},
      {0.5f, 0.9f, 0.25f, 0, 0x7FFF7F00},  // colour above alpha: limited, not spilled
      {1.5f, 1, 1, 1, 0x00AAAAAA},        {1, nan, 0.5f, -1, 0x00007F00},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RIP_unpremultiply_alpha(c.a, c.r, c.g, c.b), c.want) << c.a << " " << c.r;
}

TEST(Premultiplied, ClampChannel) {
  EXPECT_EQ(ClampChannel(-0.5f), 0.0f);
  EXPECT_EQ(ClampChannel(1.5f), 1.0f);
  EXPECT_EQ(ClampChannel(0.25f), 0.25f);
  EXPECT_TRUE(std::isnan(ClampChannel(std::numeric_limits<float>::quiet_NaN())));
  short a, r, g, b;
  RIP_getARGB(0x80FF4001, a, r, g, b);
  EXPECT_EQ(a, 0x80);
  EXPECT_EQ(r, 0xFF);
  EXPECT_EQ(g, 0x40);
  EXPECT_EQ(b, 0x01);
}

}  // namespace
