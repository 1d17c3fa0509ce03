// Impasto lighting of a document: its making with a flat depth plane, Clear Impasto (one token and
// one undo step each time, image layers and the document only), the light markers and the light
// a point of the sphere preview gives, the preview's display factor, and token 297 both ways with
// its damaged forms refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "raster/RIP.h"
#include "scripting/ScriptingHooks.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/EmapImpasto.h"
#include "strokes/ImpastoTokens.h"
#include "strokes/MediaLayers.h"

namespace {

// The depth of an untouched pixel, half way up the 16-bit range, so the tests can place paint
// above it (40000) as well as below it (100).
constexpr uint32_t kFlat = 32768;
// The stop_alert hook captures nothing, so it reaches the fixture's list through this pointer. It
// is set from SetUp to TearDown and null otherwise.
std::vector<short>* alerts = nullptr;

// Stream values are stored high byte first: 0x01, 0x2B reads as 299.
uint16_t be16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }

// The numbers of the tokens of a recorded stream.
std::vector<uint16_t> numbers(std::span<const uint8_t> bytes) {
  // A token starts with 8 bytes: its number in bytes 0-1 and its length in bytes 4-7. The length
  // counts those 8 bytes too, so adding it to the start of one token gives the start of the next.
  std::vector<uint16_t> out;
  for (size_t at = 0; at + 8 <= bytes.size();) {
    out.push_back(uint16_t(bytes[at] << 8 | bytes[at + 1]));
    const uint32_t length = uint32_t(bytes[at + 4]) << 24 | uint32_t(bytes[at + 5]) << 16 |
                            uint32_t(bytes[at + 6]) << 8 | bytes[at + 7];
    // A length below 8 cannot cover its own header, and a length of 0 would keep the loop on the
    // same token for ever.
    if (length < 8) break;
    at += length;
  }
  return out;
}

// A 40 x 30 document set as the main buffer, because clear_impasto() takes no argument and finds
// its target there. Undo and the hooks are set up around it, and the token tests further down
// build on the same fixture.
class ImpastoDocument : public ::testing::Test {
 protected:
  static constexpr short kHeight = 30, kWidth = 40;
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(init_undo_vector(8));
    alerts = &seen;
    doc = make_picture(kHeight, kWidth, TKVStringUTF8(), 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
    doc->is_document = true;
    canvas::main_buffer = doc;
    scripting_hooks().error = [](const char*) {};
  }
  // The order matters: the undo frames are looked up through the document, so they go while it
  // still exists, and the global pointer is cleared before the document is deleted so that it
  // never points at freed memory.
  void TearDown() override {
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    canvas::main_buffer = nullptr;
    delete doc;
    release_undo_vector();
    alerts = nullptr;
  }
  // GetPixel takes the row first, then the column. Only the low 16 bits are compared, as that is
  // the range of a depth.
  uint32_t depth(picture* p, int x, int y) { return p->depth_db->GetPixel(y, x) & 0xFFFF; }
  bool flat(picture* p) {
    for (int y = 0; y < p->height; ++y)
      for (int x = 0; x < p->width; ++x)
        if (depth(p, x, y) != kFlat) return false;
    return true;
  }
  void bump(picture* p, int x, int y, uint32_t h) { p->depth_db->pb_put(y, x, 1, &h); }

  std::vector<short> seen;
  // The fixture runs with a fresh set of picture hooks in which only stop_alert is filled in.
  ScopedHook<PictureHooks> host{picture_hooks(), [] {
                                  PictureHooks h;
                                  h.stop_alert = [](short id) { alerts->push_back(id); };
                                  return h;
                                }()};
  // Member initialisers run before SetUp, so this holds the hooks as they were before SetUp
  // replaced the error handler.
  ScopedRestore<ScriptingHooks> scripting{scripting_hooks()};
  canvas* doc = nullptr;
};

// One call has to give both the lighting and the depth plane. A second call must succeed without
// replacing the lighting, or settings already made on the document would be lost.
TEST_F(ImpastoDocument, FirstUseGivesALightingAndAFlatDepthPlane) {
  ASSERT_EQ(doc->impasto, nullptr);
  ASSERT_TRUE(create_impasto(doc));
  ASSERT_NE(doc->impasto, nullptr);
  EXPECT_NE(dynamic_cast<emap_impasto*>(doc->impasto), nullptr);
  ASSERT_TRUE(doc->depth_db.valid());
  EXPECT_TRUE(flat(doc));
  CEmap* first = doc->impasto;
  ASSERT_TRUE(create_impasto(doc));
  EXPECT_EQ(doc->impasto, first) << "a document keeps its lighting";
}

TEST_F(ImpastoDocument, ClearingTwiceRecordsTwoTokensAndUndoesInSteps) {
  ASSERT_TRUE(create_impasto(doc));
  bump(doc, 3, 4, 40000);
  // The last pixel of the plane, and lower than flat: clearing has to reach the far corner and has
  // to raise depths as well as lower them.
  bump(doc, 39, 29, 100);
  SessionChannelPtr writer = open_memory_writer(true);
  clear_impasto();
  EXPECT_TRUE(flat(doc));
  // This bump tells the two undo frames apart. The first undo must bring back 50000 here while (3,
  // 4) stays flat; if both clears shared one frame, 40000 would return at the same time.
  bump(doc, 10, 10, 50000);  // painted between the two
  clear_impasto();
  EXPECT_TRUE(flat(doc));
  EXPECT_EQ(numbers(memory_stream_bytes(*writer)),
            (std::vector<uint16_t>{kTokenClearImpasto, kTokenClearImpasto}));
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 299);
  undo(true);
  EXPECT_EQ(depth(doc, 10, 10), 50000u) << "the second clear undone";
  EXPECT_EQ(depth(doc, 3, 4), kFlat);
  undo(true);
  EXPECT_EQ(depth(doc, 3, 4), 40000u) << "then the first";
  EXPECT_EQ(depth(doc, 39, 29), 100u);
}

TEST_F(ImpastoDocument, ClearingLeavesOtherKindsAndPicturesWithoutDepthAlone) {
  SessionChannelPtr writer = open_memory_writer(true);
  clear_impasto();  // the document has no depth yet
  // An ink layer keeps its ink height in its depth plane, so flattening it as if it were impasto
  // would destroy the ink.
  auto* ink = liquid_ink_layer::Create(8, 8, 0xFF000000);
  ASSERT_NE(ink, nullptr);
  insqueue(&doc->members, ink);
  doc->current_layer = ink;
  clear_impasto();  // a liquid-ink layer is no image layer
  EXPECT_TRUE(numbers(memory_stream_bytes(*writer)).empty());
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  // The document must hold no pointer to the layer once it is disposed, so it is deselected and
  // taken off the member list first.
  doc->current_layer = nullptr;
  remqueue(ink);
  dispose_picture_scrap(ink);
}

TEST_F(ImpastoDocument, ClearingAnImageLayerFlattensItsOwnDepth) {
  ASSERT_TRUE(create_impasto(doc));
  bump(doc, 1, 1, 1000);
  // Rect is top, left, bottom, right: a 10 x 10 area whose corner is at row 2, column 3.
  Rect r{2, 3, 12, 13};
  layer* l = make_floating_picture(doc, &r, 0);
  ASSERT_NE(l, nullptr);
  l->bounds = r;
  // The content starts some way inside the layer's store, so the origin is moved back by that
  // margin. Origin plus content_left then gives the rectangle's left edge again, and likewise for
  // the top.
  l->origin_h = short(r.left - l->content_left);
  l->origin_v = short(r.top - l->content_top);
  insqueue(doc->members.prev, l);
  doc->current_layer = l;
  // The layer needs a depth plane of its own here; create_impasto above was given only the
  // document.
  ASSERT_TRUE(create_impasto_db(l));
  const int x = l->content_left + 4, y = l->content_top + 4;
  bump(l, x, y, 60000);
  clear_impasto();
  EXPECT_TRUE(flat(l));
  EXPECT_EQ(depth(doc, 1, 1), 1000u) << "the document's own depth stays";
  undo(true);
  EXPECT_EQ(depth(l, x, y), 60000u);
}

// --- The sphere preview ------------------------------------------------------

constexpr Rect kPreview{10, 20, 75, 85};  // 65 x 65

TEST(ImpastoMarkers, MarkersSitWhereTheLightsReflect) {
  // A marker sits where the sphere's normal is half way between viewer and light, so a light at
  // 90° from the viewer shows at r = sin 45°. A coordinate from -1 to 1 becomes a pixel by
  // trunc((1 + c) / 2 x 64) from the preview's left edge. Vertically the sign turns round, as y
  // points up and rows count down.
  struct Case {
    const char* what;
    float x, y, z;
    short u, v;
  } const kCases[] = {
      {"toward the viewer", 0, 0, 1, 52, 42},
      {"nearly toward the viewer", 0.001f, 0.004f, 0.99999f, 52, 42},
      {"from the right, level", 1, 0, 0, 20 + 54, 42},  // r = sin 45°: trunc(1.7071 / 2 x 64)
      {"from above, level", 0, 1, 0, 52, 10 + 9},       // trunc((1 - 0.7071) / 2 x 64)
      {"from behind", 0, 0, -1, 20 + 64, 42},           // r = 1 at angle 0: the rim's right end
      {"from the upper left", -0.5f, 0.5f, 0.70710678f, 20 + 23, 10 + 23},  // r = sin 22.5°
  };
  for (auto const& c : kCases) {
    illuminant l{0, 4, 1, c.x, c.y, c.z, 1, 1, 1};
    // The second case needs more than the formula: its y of 0.004 gives trunc(0.998 / 2 x 64) =
    // 31, which is row 41. The expected 42 means that a light this close to the viewer's direction
    // is put exactly at the centre.
    const Point p = light_marker_centre(l, kPreview);
    EXPECT_EQ(p.h, c.u) << c.what;
    EXPECT_EQ(p.v, c.v) << c.what;
  }
  illuminant straight{0, 4, 1, 0, 0, 1, 1, 1, 1};
  // Five pixels each way from the centre pixel. Bottom and right are exclusive, so the marker is
  // 11 x 11.
  const Rect m = light_marker_rect(straight, kPreview);
  EXPECT_EQ(m.top, 42 - 5);
  EXPECT_EQ(m.left, 52 - 5);
  EXPECT_EQ(m.bottom, 42 + 6);
  EXPECT_EQ(m.right, 52 + 6);
}

TEST(ImpastoMarkers, MarkerColourIsTheLightsRoundedAndHeld) {
  EXPECT_EQ(light_marker_colour(illuminant{0, 0, 1, 0, 0, 1, 1.0f, 0.5f, 0.0f}), 0xFF8000u);
  EXPECT_EQ(light_marker_colour(illuminant{0, 0, 1, 0, 0, 1, 1.5f, -0.2f, 0.002f}), 0xFF0001u);
}

TEST(ImpastoMarkers, APointOfTheSphereGivesTheLightItReflects) {
  float d[3];
  light_direction_from_point(52, 42, kPreview, d);  // the centre: toward the viewer
  EXPECT_NEAR(d[0], 0, 1e-6);
  EXPECT_NEAR(d[1], 0, 1e-6);
  EXPECT_NEAR(d[2], 1, 1e-6);
  // Half way to the right: the sphere's normal leans 30°, the light 60°.
  light_direction_from_point(20 + 48, 42, kPreview, d);
  EXPECT_NEAR(d[0], std::sin(M_PI / 3), 1e-5);
  EXPECT_NEAR(d[2], 0.5, 1e-5);
  // Dragged past the sphere: the point is held on the rim (the sphere's z = 0), whose reflection
  // comes from straight behind, and its marker goes back to the rim where it was dragged.
  for (Point dragged : {Point{42, 300}, Point{-50, 52}, Point{100, 0}}) {
    // Point lists v before h, so the first one is row 42, column 300, far to the right of the
    // sphere.
    light_direction_from_point(dragged.h, dragged.v, kPreview, d);
    EXPECT_NEAR(d[2], -1, 1e-6) << dragged.h << "," << dragged.v;
    illuminant l{0, 4, 1, d[0], d[1], d[2], 1, 1, 1};
    const Point back = light_marker_centre(l, kPreview);
    const double rim = std::hypot(back.h - 52, back.v - 42);
    // Each marker coordinate is cut to a whole pixel and may be off by nearly 1, which moves the
    // distance by less than 1.42; hence the tolerance of 1.5.
    EXPECT_NEAR(rim, 32, 1.5) << dragged.h << "," << dragged.v;
  }
}

// The factor is 2^24 / M, where M is the largest w plus channel in the map. For M = 600 it is
// 27962. For M = 500 it is 33554, which turns negative in a short and so falls back to 256. For M
// = 131070 it is 128, also too low and raised to 256. An empty map gives 256 without a division.
TEST(ImpastoPreview, DisplayFactorShowsTheBrightestTermAtFullWhite) {
  struct Case {
    uint16_t w, r;
    short factor;
  } const kCases[] = {{0, 0, 256},
                      {0, 4096, 4096},
                      {2048, 2048, 4096},
                      {0, 8192, 2048},
                      {0, 16384, 1024},
                      {0, 600, 27962},
                      {65535, 65535, 256},
                      // 2^24 / M beyond 16 bits wraps; what is not above 255 shows at 256.
                      {0, 500, 256},
                      {1, 0, 256}};
  for (auto const& c : kCases) {
    CEmap e;
    e.map.assign(e.map.size(), emap_entry{0, 0, 0, 0});
    // A single entry away from the start is set, so the maximum has to come from a search of the
    // map.
    e.map[7] = emap_entry{c.w, c.r, 0, 0};
    EXPECT_EQ(compute_emap_maximum(e), c.factor) << c.w << "+" << c.r;
  }
}

TEST(ImpastoPreview, TheSphereIsLitInsideAndBlackOutside) {
  CEmap e;
  // All entries are equal, so a point inside the sphere gets the same light whichever way its
  // normal leans, and the middle pixel can be worked out by hand.
  e.map.assign(e.map.size(), emap_entry{1024, 2048, 1024, 0});
  // Filled with a non-zero value, so the black corner shows that pixels outside the sphere are
  // written too.
  std::vector<uint32_t> px(65 * 65, 0xDEADBEEF);
  display_emap_preview(px.data(), e, 65, 4096);
  EXPECT_EQ(px[0], 0u) << "a corner is outside the sphere";
  // (w + r) x 255 >> 12 per channel at full display.
  EXPECT_EQ(px[32 * 65 + 32], uint32_t((3072 * 255) >> 12) << 16 | uint32_t((2048 * 255) >> 12) << 8 |
                                  uint32_t((1024 * 255) >> 12));
  display_emap_preview(px.data(), e, 65, 2048);
  EXPECT_EQ(px[32 * 65 + 32] >> 16, uint32_t((1536 * 255) >> 12)) << "half the display factor";
}

// --- Token 297 ---------------------------------------------------------------

class ImpastoLightingToken : public ImpastoDocument {
 protected:
  emap_impasto three() {
    emap_impasto e;
    // In the token 4096 stands for 100 percent, so these print as 50, 100 and 10. The value 410 is
    // the rounded form of 10 percent (409.6), which lets the text read back to the same number.
    e.amount = 150, e.picture = 2048, e.shine = 4096, e.refl = 410;
    e.exposure = 1.25f;
    e.nlights = 3;
    e.lights[0] = illuminant{7, 4, 1.2f, 0.5f, 0.5f, 0.5f, 1, 1, 1};
    e.lights[1] = illuminant{0, 0, -0.5f, 0.25f, -0.125f, 0.75f, 1, 0.5f, 0.25f};
    e.lights[2] = illuminant{3, 7, 2.0f, 0, 0, 1, 0, 0.125f, 1};
    return e;
  }
  std::vector<uint8_t> recorded(const emap_impasto& e) {
    // rec_impasto_lighting is not handed a channel; what it records arrives in the writer opened
    // here. The bytes are copied out before the writer goes.
    SessionChannelPtr writer = open_memory_writer(true);
    rec_impasto_lighting(&e);
    auto b = memory_stream_bytes(*writer);
    return {b.begin(), b.end()};
  }
  // Plays (or prints) every token of `bytes`; false at the first one that fails.
  bool run(const std::vector<uint8_t>& bytes, short mode) {
    SessionChannelPtr reader = open_memory_reader(bytes);
    token_header h;
    // The loop reads the header and leaves the rest of the token to the handler, so each handler
    // must stop exactly at the end of its token. Running out of headers ends the loop with
    // success.
    while (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) == kReadOk) {
      script_handler handler = h.token == kTokenImpastoLighting ? proc_impasto_lighting : proc_impasto_clear;
      if (!handler(mode, reader.get(), &h, nullptr, false)) return false;
    }
    return true;
  }
  std::string printed(const std::vector<uint8_t>& bytes) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    {
      // The inner scope puts the former output file back before the stream is closed, so the
      // global never refers to a closed file.
      ScopedRestore<std::FILE*> output(script_output_file());
      script_output_file() = out;
      EXPECT_TRUE(run(bytes, kHandlerPrintText));
    }
    // open_memstream sets the text and its size for good only on closing, so the string is built
    // after this. The buffer is the caller's to free.
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
  }
  // The token the text parses to; empty when it is refused.
  std::vector<uint8_t> parsed(const std::string& text) {
    // The handler gets its first line through the cursor and reads the light lines and the closing
    // line from the script stream, so the text is split at the first newline, which it must
    // contain.
    const size_t eol = text.find('\n');
    std::string first = text.substr(0, eol + 1);
    std::istringstream rest(text.substr(eol + 1));
    init_scriptin_stream(rest);
    std::vector<char> line(first.begin(), first.end());
    line.back() = kScriptLineEnd;
    line.push_back(0);
    // The handler expects the cursor behind the command word, at the first setting.
    char* cursor = line.data() + std::strlen("impasto_lighting ");
    SessionChannelPtr writer = open_memory_writer(false);
    const bool ok = proc_impasto_lighting(kHandlerParseText, writer.get(), nullptr, &cursor, false);
    // Ended before either return, since the stream it was started on is local to this function.
    term_scriptin_stream();
    if (!ok) return {};
    auto b = memory_stream_bytes(*writer);
    return {b.begin(), b.end()};
  }
};

TEST_F(ImpastoLightingToken, ThreeLightsGoAroundThroughPlayBackAndText) {
  const emap_impasto from = three();
  const std::vector<uint8_t> token = recorded(from);
  // 22 bytes are the 8-byte header, four 2-byte settings, a 4-byte exposure and the 2-byte count.
  // A light takes 30: brightness 4, conc 2 and six floats of 4. Its flags are not stored.
  ASSERT_EQ(token.size(), 22u + 3 * 30);
  EXPECT_EQ(be16(token, 0), kTokenImpastoLighting);
  EXPECT_EQ(be16(token, 8 + 12), 3u) << "nlights after the four settings and the exposure";

  ASSERT_TRUE(run(token, kHandlerPlayBack));
  ASSERT_NE(doc->impasto, nullptr) << "played back, the lighting is made";
  const CEmap& to = *doc->impasto;
  EXPECT_EQ(to.amount, 150);
  EXPECT_EQ(to.picture, 2048);
  EXPECT_EQ(to.shine, 4096);
  EXPECT_EQ(to.refl, 410);
  EXPECT_EQ(to.exposure, 1.25f);
  ASSERT_EQ(to.nlights, 3);
  for (int i = 0; i < 3; ++i) {
    illuminant want = from.lights[i];
    want.flags = 0;  // a script's light has its flags cleared
    // Compared byte for byte, so the floats must come through unchanged and not just nearly equal.
    EXPECT_EQ(std::memcmp(&to.lights[i], &want, sizeof want), 0) << i;
  }

  const std::string text = printed(token);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "impasto_lighting amount 150 picture 50 shine 100 refl 10 exposure  1.250 nlights 3");
  EXPECT_NE(text.find("\nlight brightness -0.500 conc 0 dir_x  0.250 dir_y -0.125 dir_z  0.750 red  1.000 "
                      "green  0.500 blue  0.250\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.substr(text.size() - 21), "end_impasto_lighting\n");
  EXPECT_EQ(parsed(text), token) << "the text reads back to the same token";
}

TEST_F(ImpastoLightingToken, TextIsClampedAndNeedsEveryLightLine) {
  const std::vector<uint8_t> clamped = parsed(
      "impasto_lighting amount 300 picture 150 shine 5 refl -3 exposure 9 nlights 1\n"
      "light brightness 3 conc 900 dir_x 2 dir_y -2 dir_z 0.5 red 1.5 green -1 blue 0.5\n"
      "end_impasto_lighting\n");
  ASSERT_EQ(clamped.size(), 22u + 30);
  // Amount is held at 200 and picture at 100 percent, stored as 4096; the negative refl becomes 0.
  // The settings lie at offsets 8, 10, 12 and 14, in the order of the text.
  EXPECT_EQ(be16(clamped, 8), 200u);
  EXPECT_EQ(be16(clamped, 10), 4096u);
  EXPECT_EQ(be16(clamped, 14), 0u);
  EXPECT_EQ(be16(clamped, 8 + 14 + 4), 255u) << "conc at most 255";
  // The closing line turns up where the second light is due, and the whole token must be refused,
  // not written with one light.
  EXPECT_TRUE(parsed("impasto_lighting amount 10 picture 10 shine 10 refl 10 exposure 1 nlights 2\n"
                     "light brightness 1 conc 4 dir_x 0 dir_y 0 dir_z 1 red 1 green 1 blue 1\n"
                     "end_impasto_lighting\n")
                  .empty())
      << "two lights promised, one given";
  EXPECT_TRUE(parsed("impasto_lighting amount 10 picture 10 shine 10 refl 10 exposure 1 nlights 1\n"
                     "light brightness 1 conc 4 dir_x 0 dir_y 0 dir_z 1 red 1 green 1 blue 1\n")
                  .empty())
      << "no closing line";
}

TEST_F(ImpastoLightingToken, DamagedTokensFailAndLeaveTheLightingAsItWas) {
  const std::vector<uint8_t> good = recorded(three());
  // Makes a damaged copy of the good token: cut or padded with zeros to the length, with that
  // length written into its header. The count is written only when the token is long enough to
  // hold it.
  auto with = [&](int16_t nlights, uint32_t length) {
    std::vector<uint8_t> b = good;
    b.resize(length, 0);
    for (int i = 0; i < 4; ++i) b[4 + i] = uint8_t(length >> (24 - 8 * i));
    if (length >= 22) b[8 + 12] = uint8_t(uint16_t(nlights) >> 8), b[8 + 13] = uint8_t(nlights);
    return b;
  };
  // The length must be exactly 22 + 30 x the count: 2 lights need 82 bytes, so 112 is refused as
  // well. With 21 lights the length does agree (652), so that case fails on the count alone.
  struct Case {
    const char* what;
    int16_t nlights;
    uint32_t length;
  } const kCases[] = {
      {"21 lights", 21, 22 + 30 * 21},
      {"more lights than the length holds", 4, 22 + 30 * 3},
      {"fewer", 2, 22 + 30 * 3},
      {"a negative count", -1, 22 + 30 * 3},
      {"too short for the settings", 3, 16},
  };
  ASSERT_TRUE(create_impasto(doc));
  // The document has its own lighting before the damaged tokens are played, so a handler that
  // stored settings before checking the token would show here.
  const int16_t lights_before = doc->impasto->nlights, amount_before = doc->impasto->amount;
  for (auto const& c : kCases) {
    std::vector<uint8_t> bad = with(c.nlights, c.length);
    // A clear token behind it: the stream is still read token by token after the failure.
    bad.insert(bad.end(), {0x01, 0x2B, 0, 0, 0, 0, 0, 8});
    SessionChannelPtr reader = open_memory_reader(bad);
    token_header h;
    ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk) << c.what;
    EXPECT_FALSE(proc_impasto_lighting(kHandlerPlayBack, reader.get(), &h, nullptr, false)) << c.what;
    EXPECT_EQ(doc->impasto->nlights, lights_before) << c.what;
    EXPECT_EQ(doc->impasto->amount, amount_before) << c.what;
    // This works only if the failed handler has passed over the rest of its token by the stated
    // length. With 4 lights claimed in 112 bytes it must stop at byte 112, not at the 142 the
    // count would suggest.
    ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk) << c.what;
    EXPECT_EQ(h.token, kTokenClearImpasto) << c.what;
  }
}

}  // namespace
