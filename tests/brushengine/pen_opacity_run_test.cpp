// pen_opacity on a layer's transparency-coded pixels, eight at a time, against the same run pixel
// by pixel: random runs of every length up to a few blocks, with coverage that leaves whole blocks
// out, transparency from opaque through partly to fully transparent, opacity below and above 1.0
// and each mask mode. Each form of the eight-pixel step must give the same words and draw the same
// airbrush tokens.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "TestHost.h"
#include "brushengine/core/BrushStateSetters.h"
#include "brushengine/vectors/PenOpacityRun.h"
#include "raster/RIP.h"

namespace {

using colour_vector::DitheredPen;

constexpr int32_t kOne = 0x10000;

struct RunInput {
  std::vector<uint8_t> pen;
  std::vector<uint32_t> dest, selection;
};

uint8_t Coverage(std::mt19937& rng) {
  switch (rng() % 6) {
    case 0:
      return 0;
    case 1:
      return 255;
    case 2:
      return uint8_t(1 + rng() % 2);  // the weakest: weight below one step of coverage, or just one
    default:
      return uint8_t(rng());
  }
}

uint32_t Transparency(std::mt19937& rng) {
  switch (rng() % 5) {
    case 0:
      return 0;  // opaque
    case 1:
      return 255;  // a new layer's pixel
    case 2:
      return 254 - rng() % 2;
    default:
      return rng() % 256;
  }
}

RunInput RandomRun(std::mt19937& rng) {
  const int n = 1 + int(rng() % 120);
  RunInput r;
  for (int i = 0; i < n; ++i) {
    r.dest.push_back(Transparency(rng) << 24 | (rng() & 0xFFFFFF));
    r.selection.push_back(uint32_t(rng()) & 0xFF000000u);
    r.pen.push_back(Coverage(rng));
  }
  // Whole blocks outside the dab, and a block's edge inside it.
  if (n > 16 && rng() % 2) std::fill_n(r.pen.begin() + 8 * int(rng() % (n / 8)), 8, uint8_t(0));
  return r;
}

// The run's words after `form`, and the next tokens the ring gives after it.
struct Outcome {
  std::vector<uint32_t> words;
  std::vector<int32_t> next_tokens;
};

Outcome Paint(void (*form)(VectorBrushMessage*, int, const uint32_t*, DitheredPen&), const RunInput& in,
              int mode, const BrushStateRec& s) {
  Outcome out{in.dest, {}};
  VectorBrushMessage m{};
  m.flags = uint16_t(mode);
  m.count = int16_t(in.pen.size());
  m.dest = out.words.data();
  m.pen = const_cast<uint8_t*>(in.pen.data());
  m.selection = const_cast<uint32_t*>(in.selection.data());
  DitheredPen k;
  k.f = colour_vector::capped_forms(s);
  k.colour = s.cur_color;
  RIP::AirrandReader tokens(RIP_instance()->GetRandomData());
  k.tokens = &tokens;
  form(&m, mode, mode == 1 ? nullptr : m.selection, k);
  // A run under the ring's length: the same count drawn leaves the ring at the same token.
  for (int i = 0; i < 3; ++i) out.next_tokens.push_back(tokens.next());
  return out;
}

TEST(PenOpacityRun, EightAtATimeMatchesPixelByPixel) {
  TestHost host;
  // A reader that draws nothing puts the ring back where it found it when it goes: here at the
  // end of the test, and below between the two forms of a run.
  const RIP::AirrandReader ring_at_start(RIP_instance()->GetRandomData());
  std::mt19937 rng(20240611);
  const int32_t opacities[] = {kOne / 2, kOne / 7, kOne, 3 * kOne, 1};
  int changed = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    const RunInput drawn = RandomRun(rng);
    const int mode = 1 + trial % 3;
    set_brush_state_opacity(opacities[trial % std::size(opacities)]);
    host.bsr.cur_color = rng() & 0xFFFFFF;
    // The run as drawn, and as an opaque layer has it: every pixel opaque.
    RunInput opaque = drawn;
    for (uint32_t& w : opaque.dest) w &= 0x00FFFFFFu;
    for (const RunInput& in : {drawn, opaque}) {
      Outcome want;
      {
        const RIP::AirrandReader ring_before_run(RIP_instance()->GetRandomData());
        want = Paint(colour_vector::pen_opacity_layer_pixels, in, mode, host.bsr);
      }
      // The portable form, which processors without AVX2 take, and then this processor's form,
      // which leaves the ring where the run left it for the next.
      for (const bool portable : {true, false}) {
        Outcome got;
        if (portable) {
          const RIP::AirrandReader ring_before_form(RIP_instance()->GetRandomData());
          got = Paint(colour_vector::pen_opacity_layer_lanes_portable, in, mode, host.bsr);
        } else {
          got = Paint(colour_vector::pen_opacity_layer_lanes, in, mode, host.bsr);
        }
        const char* form = portable ? "portable" : "this processor's";
        for (size_t i = 0; i < in.dest.size(); ++i) {
          changed += !portable && want.words[i] != in.dest[i];
          ASSERT_EQ(got.words[i], want.words[i])
              << form << " form, trial " << trial << ", mode " << mode << ", pixel " << i << " of "
              << in.dest.size() << ", coverage " << int(in.pen[i]) << ", selection "
              << (in.selection[i] >> 24) << std::hex << ", word " << in.dest[i] << ", colour "
              << host.bsr.cur_color;
        }
        ASSERT_EQ(got.next_tokens, want.next_tokens)
            << form << " form, trial " << trial << ": a different count of tokens drawn";
      }
    }
  }
  EXPECT_GT(changed, 10000);
}

}  // namespace
