// Express Texture: the grey each pixel becomes from its luminance, a share of the source and the
// threshold stretched by the contrast; on a layer's shown transparency only the top byte changes;
// the separator's "using 4" and a vanished mask change nothing; the token's text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScopedRestore.h"
#include "effects/effect_document.h"
#include "effects/surface/ExpressTexture.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "selection/masks/MaskStore.h"

namespace effecttest {
namespace {

using effects::express_value;

TEST(ExpressTexture, TheGreyOfABaseAndASource) {
  struct Case {
    const char* what;
    int base, src;
    double t1, t2, contrast;
    int grey;
  } const cases[] = {
      {"luminance 200, no source, threshold 1.0, contrast 1", 200, 0, 1.0, 0.8, 1.0, 73},
      {"contrast 0: mid-grey", 17, 240, 1.1, 0.8, 0.0, 128},
      {"texture 0 ignores the source", 150, 255, 0.5, 0.0, 1.0, 150 - 128 + 128},
      {"a full source lifts it", 100, 255, 1.0, 1.0, 1.0, 228},
      {"stretched below black", 10, 0, 1.0, 0.0, 2.0, 0},
      {"stretched above white", 250, 0, 0.2, 0.0, 3.0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto const T = int16_t(std::trunc(c.t1 * 255 + 0.5));
    auto const S = int32_t(std::trunc(c.t2 * 65536 + 0.5));
    auto const C = int32_t(std::trunc(c.contrast * c.contrast * 65536 + 0.5));
    EXPECT_EQ(express_value(c.base, c.src, T, S, C), c.grey);
  }
}

// The 32-bit form rows use gives the same grey at the edges of the settings (each 0 to 4), where
// the products are largest; past them the rows take the wide form.
TEST(ExpressTexture, TheNarrowGreyIsTheWideOneForEverySetting) {
  for (double t1 : {0.0, 1.1, 4.0})
    for (double t2 : {0.0, 0.8, 4.0})
      for (double contrast : {0.0, 1.0, 3.0, 4.0}) {
        auto const T = int16_t(std::trunc(t1 * 255 + 0.5));
        auto const S = int32_t(std::trunc(t2 * 65536 + 0.5));
        auto const C = int32_t(std::trunc(contrast * contrast * 65536 + 0.5));
        ASSERT_TRUE(effects::express_value_narrow_fits(T, S, C));
        for (int base = 0; base < 256; base += 5)
          for (int src : {0, 1, 127, 254, 255})
            ASSERT_EQ(effects::express_value_narrow(base, src, T, S, C), express_value(base, src, T, S, C))
                << t1 << " " << t2 << " " << contrast << " " << base << " " << src;
      }
  EXPECT_FALSE(effects::express_value_narrow_fits(1021, 0, 65536));
  EXPECT_FALSE(effects::express_value_narrow_fits(0, 0, 1048577));
}

// The 16-bit form the rows use gives the wide form's grey for every base and source, at the
// bounds of the 32-bit form and where the constants' fractions change sign in 16 bits.
TEST(ExpressTexture, TheHalvesGreyIsTheWideOneForEveryBaseAndSource) {
  for (int16_t T : {0, 1, 281, 1020})
    for (int32_t S : {0, 1, 52429, 65535, 65536, 98304, 262143, 262144})
      for (int32_t C : {0, 1, 32767, 32768, 65535, 589824, 1048575, 1048576}) {
        ASSERT_TRUE(effects::express_value_narrow_fits(T, S, C));
        effects::ExpressHalves const h = effects::express_halves(T, S, C);
        int wrong = 0;
        for (int base = 0; base < 256; ++base)
          for (int src = 0; src < 256; ++src)
            wrong += effects::express_value_halves(base, src, h) != express_value(base, src, T, S, C);
        ASSERT_EQ(wrong, 0) << "T " << T << " S " << S << " C " << C;
      }
}

class ExpressTextureTest : public EffectDocument {
 protected:
  ScopedRestore<effects::ExpressSettings> settings{effects::express_settings()};
};

TEST_F(ExpressTextureTest, TheImageBecomesGreyAndOneUndoStepTakesItBack) {
  Paint(0);
  std::vector<uint32_t> const before = All();
  effects::express_settings() = effects::ExpressSettings{2, 1.0, 0.0, 1.0};
  effects::do_grain_express(1);
  for (int x : {0, 7, 33})
    for (int y : {0, 12}) {
      uint32_t const p = At(x, y), old = before[size_t(y * kWidth + x)];
      uint32_t const v = p & 0xFF;
      EXPECT_EQ(p, v << 16 | v << 8 | v) << "grey with the top byte kept";
      EXPECT_EQ(int(v), std::clamp(effects::luminance_rounded(old) - 255 + 128, 0, 255));
    }
  EXPECT_EQ(Frames(), 1);
  EXPECT_FALSE(bytes_of(*recording).empty());
  undo(false);
  EXPECT_EQ(All(), before);
}

// Every pixel of the rows, the last few past a whole step of the wide loops included, is the
// grey of its own luminance and source: with settings the 32-bit rows take and with one past them
// (threshold 5), on the colour and on a layer's shown transparency.
TEST_F(ExpressTextureTest, EveryPixelOfARowIsItsOwnGrey) {
  struct Case {
    const char* what;
    double t1, t2, contrast;
  } const cases[] = {
      {"the defaults", 1.1, 0.8, 3.0},
      {"the largest products", 4.0, 4.0, 4.0},
      {"no threshold, no share", 0.0, 0.0, 1.0},
      {"a threshold past the 32-bit form", 5.0, 4.0, 4.0},
  };
  // Colours spread over every luminance, opaque and not.
  auto colour = [](int x, int y) {
    uint32_t h = uint32_t(y * kWidth + x) * 2654435761u;
    return (h ^ h >> 15) | (x % 3 == 0 ? 0xFF000000u : 0x7F000000u);
  };
  Rect const whole{0, 0, kHeight, kWidth};
  layer* l = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto const T = int16_t(std::trunc(c.t1 * 255 + 0.5));
    auto const S = int32_t(std::trunc(c.t2 * 65536 + 0.5));
    auto const C = int32_t(std::trunc(c.contrast * c.contrast * 65536 + 0.5));
    for (bool alpha : {false, true}) {
      SCOPED_TRACE(alpha ? "transparency" : "colour");
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) Put(x, y, colour(x, y));
      mask_entry shown;
      if (alpha) {
        if (!l) l = AddLayer(whole);
        for (short y = 0; y < kHeight; ++y)
          for (short x = 0; x < kWidth; ++x) {
            uint32_t const v = colour(x, y);
            l->color_db->pb_put(y + l->content_top, x + l->content_left, 1, &v);
          }
        shown.type = kMaskFloater;
        shown.owner = l;
        doc->selected_mask = &shown;
      }
      picture* target = alpha ? static_cast<picture*>(l) : doc;
      Rect rect = alpha ? Rect{l->content_top, l->content_left, short(l->content_top + kHeight),
                               short(l->content_left + kWidth)}
                        : whole;
      // Source 2: the image's own luminance.
      ASSERT_TRUE(effects::grain_express(target, &rect, c.t1, c.t2, c.contrast, 2, false, false));
      int wrong = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          uint32_t const old = colour(x, y);
          uint32_t const p =
              alpha ? l->color_db->GetPixel(y + l->content_top, x + l->content_left) : At(x, y);
          uint32_t want;
          if (alpha) {
            want = uint32_t(express_value(int(old >> 24), effects::luminance_truncated(old), T, S, C)) << 24 |
                   (old & 0x00FFFFFFu);
          } else {
            uint32_t const v =
                express_value(effects::luminance_rounded(old), effects::luminance_truncated(old), T, S, C);
            want = (old & 0xFF000000u) | v << 16 | v << 8 | v;
          }
          if (p != want && ++wrong <= 3) ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
        }
      EXPECT_EQ(wrong, 0);
      doc->selected_mask = nullptr;
    }
  }
}

TEST_F(ExpressTextureTest, OnALayersTransparencyOnlyTheTopByteChanges) {
  layer* l = AddLayer(Rect{0, 0, 10, 10});
  doc->current_layer = l;
  mask_entry shown;
  shown.type = kMaskFloater;
  shown.owner = l;
  doc->selected_mask = &shown;
  effects::express_settings() = effects::ExpressSettings{2, 1.0, 0.0, 1.0};
  effects::do_grain_express(1);
  uint32_t const p = l->color_db->GetPixel(l->content_top + 3, l->content_left + 4);
  EXPECT_EQ(p & 0x00FFFFFFu, uint32_t(3 << 8 | 4)) << "the colour stays";
  EXPECT_EQ(p >> 24, uint32_t(255 - 255 + 128)) << "opaque 255 less the threshold, around mid-grey";
  doc->selected_mask = nullptr;
}

// A selected mask channel changes instead of colour: its values are the base, the image stays, a
// shaped selection keeps the values of the pixels outside it, and one undo step brings them back.
TEST_F(ExpressTextureTest, OnAMaskChannelTheValuesChangeAndTheImageStays) {
  struct Case {
    const char* what;
    bool shaped;
  } const cases[] = {{"the whole channel", false}, {"a shaped selection of the left half", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Paint(0);
    if (c.shaped) {
      // Selection bytes: 0 inside (columns below 30), 255 protected.
      for (int y = 0; y < kHeight; ++y)
        for (int x = 30; x < kWidth; ++x) Put(x, y, 0xFF000000u | uint32_t(y * kWidth + x));
      SelectShape(Rect{0, 0, kHeight, kWidth});
    }
    std::vector<uint32_t> const before = All();
    user_mask* channel = new_user_mask(doc, doc, nullptr);
    ASSERT_NE(channel, nullptr);
    select_mask(doc, new_mask(doc, doc, kMaskUser, nullptr, channel));
    std::vector<uint32_t> fill(kWidth, 200);
    for (short y = 0; y < kHeight; ++y) put_mask_span(channel, y, 0, kWidth, fill.data(), 0);
    auto value = [&](int x, int y) {
      uint32_t v = 0;
      get_mask_span(channel, short(y), short(x), 1, &v, 0);
      return int(v & 0xFF);
    };
    // Source 2 with no share: the value 200 less 255, around mid-grey.
    effects::express_settings() = effects::ExpressSettings{2, 1.0, 0.0, 1.0};
    effects::do_grain_express(1);
    EXPECT_EQ(value(3, 4), 73);
    EXPECT_EQ(value(29, 39), 73);
    EXPECT_EQ(value(45, 10), c.shaped ? 200 : 73) << "outside the selection the value stays";
    EXPECT_EQ(All(), before) << "the image is not touched";
    EXPECT_EQ(Frames(), 1);
    undo(false);
    EXPECT_EQ(value(3, 4), 200);
    select_mask(doc, nullptr);
    free_mask_list(doc);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    doc->selection_active = 0;
  }
}

TEST_F(ExpressTextureTest, NoSourceChangesNothingAndRecordsNothing) {
  Paint(0);
  std::vector<uint32_t> const before = All();
  for (short using_source : {4, 9}) {
    SCOPED_TRACE(using_source);
    effects::express_settings().ge_using = using_source;
    effects::do_grain_express(1);
    EXPECT_EQ(All(), before);
    EXPECT_EQ(Frames(), 0);
    EXPECT_TRUE(bytes_of(*recording).empty());
  }
}

std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(effects::proc_express_texture(kHandlerPrintText, reader.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

TEST_F(ExpressTextureTest, TheTokenPrintsAndPlaysBack) {
  script_handler const handlers[] = {effects::proc_express_texture};
  ASSERT_TRUE(initialize_scripts(handlers));
  recording = open_memory_writer(true);
  Paint(0);
  effects::express_settings() = effects::ExpressSettings{2, 1.25, 0.5, 2.0};
  effects::do_grain_express(1);
  std::vector<uint32_t> const drawn = All();
  Bytes const token = bytes_of(*recording);
  ASSERT_EQ(token.size(), 46u);
  EXPECT_EQ(Printed(token), "express_texture using 2 thresh1  1.25000 thresh2  0.50000 contrast  2.00000\n");
  undo(false);
  effects::express_settings() = effects::ExpressSettings{};
  auto reader = open_memory_reader(token);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(effects::proc_express_texture(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_EQ(All(), drawn);
  // "using 4" is the separator: the line fails.
  Bytes four = token;
  four[9] = 4;
  undo(false);
  auto bad = open_memory_reader(four);
  ASSERT_EQ(session_get_bytes(bad.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_FALSE(effects::proc_express_texture(kHandlerPlayBack, bad.get(), &header, nullptr, false));
  terminate_scripts();
}

}  // namespace
}  // namespace effecttest
