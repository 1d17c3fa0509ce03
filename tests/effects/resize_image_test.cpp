// Canvas ▸ Resize: the factor a request gives, a resize of the picture, its layers and mask
// channels that one undo step takes back exactly, a resolution-only change, a factor too close to
// 1 refused, the resize_image token round trip, and the dialog refusing what is no size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/effects/EffectDialogs.h"
#include "app/hooks/PictureHooks.h"
#include "effect_document.h"
#include "effects/canvas/ResizeImage.h"
#include "effects/core/EffectsHooks.h"
#include "mosaic/MosaicChunk.h"
#include "mosaic/MosaicRecords.h"
#include "mosaic/TileGeometry.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/Picture.h"
#include "headless_dialogs.h"
#include "raster/Queue.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace effecttest {
namespace {

// Turns resize requests into one scale factor, applies that factor to a document with its layers,
// labels, mosaic and mask channels, and takes it back through undo. The lower tests call
// resize_scale_for and resize_the_image directly; the later ones reach the same work through
// apply_resize_request, the script handler and the dialog. Most tests follow one path: note the
// state, resize, check the new sizes, undo and compare with what was noted. Cases share one
// document, so loops drain its undo stack before the next case counts frames. The dialog fixture
// builds on this one and feeds prepared answers to do_resize.
class ResizeImageTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    doc->resolution = 72;
  }
  // Flat colour: resampling keeps it wherever it is sampled.
  void Flat(uint32_t v) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, v);
  }
};

TEST_F(ResizeImageTest, TheFactorIsTheRootOfThePixelCountRatioUnlessThePixelsAreKept) {
  // For the last row, 90 * 40 = 3600 pixels against 60 * 40 = 2400 give a ratio of 1.5 and a
  // factor of about 1.2247. One factor serves both sides, so the proportions of the picture win
  // over those of the request. With pixels kept, the requested 120 x 80 has no influence at all.
  struct Case {
    const char* name;
    ResizeRequest request;
    double scale;
  } const cases[] = {
      {"pixels kept", {120, 80, 300, true}, 1.0},
      {"double", {120, 80, 72, false}, 2.0},
      {"half", {30, 20, 72, false}, 0.5},
      {"same", {60, 40, 150, false}, 1.0},
      {"out of proportion", {90, 40, 72, false}, std::sqrt(1.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(resize_scale_for(c.request, kWidth, kHeight), c.scale);
  }
}

TEST_F(ResizeImageTest, HalvingScalesTheMosaicAndUndoBringsItBackExactly) {
  // Each hook table is replaced by its own present value, just to have it put back when the scope
  // ends. This must come before install_mosaic_hooks, so that whatever the call installs there
  // does not leak into other tests.
  ScopedHook undo_host(undo_hooks(), undo_hooks());
  ScopedHook canvas_host(canvas_hooks(), canvas_hooks());
  app::install_mosaic_hooks();
  ScopedHook pack(effects_hooks().pack_mosaic, pack_mosaic_tiles);
  ScopedHook scale(effects_hooks().resize_mosaic, resize_mosaic_tiles);
  Flat(0xFF336699);
  tile_parameters values = default_tile_parameters();
  values.width = (10 << 16) + 1;  // an odd width: halving it and doubling it back would lose a bit
  mosaic_tile* t = alloc_mosaic_tile();
  t->attributes_index = int16_t(assign_mosaic_attributes_index(doc, values));
  // Outline and outset get the same triangle, so both boundaries take part in the scaling and in
  // the undo.
  for (tile_boundary** b : {&t->outline, &t->outset}) {
    *b = alloc_tile_boundary(3);
    // Coordinates are 16.16 fixed point. The extra 3 in the first x makes it odd: 655363 / 2 is
    // 327681.5, so doubling the halved value could not give it back. The exact comparison after
    // undo therefore needs the old points themselves.
    tile_point const corners[] = {{(10 << 16) + 3, 8 << 16}, {30 << 16, 8 << 16}, {20 << 16, 30 << 16}};
    // Three corners are copied and the first is repeated as a fourth point to close the shape, so
    // the storage holds one point more than the count passed to the allocation. The bounds are
    // computed after the points are in place.
    std::copy(std::begin(corners), std::end(corners), (*b)->pts());
    (*b)->pts()[3] = corners[0];
    tile_boundary_bounds(*b);
  }
  // Inserting after the list head's prev appends the tile at the end of the circular list.
  insqueue(tile_list(doc)->prev, t);
  ASSERT_TRUE(resize_the_image(0.5));
  // The tile is looked up again after the resize, the undo and the redo instead of using t,
  // because those steps may put another object in the list.
  auto* half = static_cast<mosaic_tile*>(tile_list(doc)->next);
  EXPECT_EQ(half->outline->pts()[1].x, 15 << 16);
  EXPECT_EQ(half->outline->pts()[2].y, 15 << 16);
  // The odd width 655361 halves to 327680 by integer division; the undo check further down expects
  // the lost bit to be back.
  EXPECT_EQ(find_mosaic_attributes(doc, half->attributes_index)->values.width, values.width / 2);
  undo(false);
  // A count of 1 shows that undo put the old tile in place of the scaled one and did not leave
  // both.
  ASSERT_EQ(get_tile_count(doc), 1);
  auto* back = static_cast<mosaic_tile*>(tile_list(doc)->next);
  EXPECT_EQ(back->outline->pts()[0].x, (10 << 16) + 3);
  EXPECT_EQ(back->outset->pts()[2].y, 30 << 16);
  EXPECT_EQ(find_mosaic_attributes(doc, back->attributes_index)->values, values);
  redo();
  EXPECT_EQ(static_cast<mosaic_tile*>(tile_list(doc)->next)->outline->pts()[1].x, 15 << 16);
  // The mosaic is disposed here, while the scoped hooks above are still installed; they go when
  // the function returns.
  dispose_mosaic(doc);
}

TEST_F(ResizeImageTest, AResizeScalesPictureLayersAndChannelsAndUndoTakesItAllBack) {
  Paint(0xFF);
  const std::vector<uint32_t> before = All();
  layer* l = AddLayer(Rect{3, 4, 9, 14});
  doc->selection_bounds = Rect{10, 20, 30, 40};
  user_mask* channel = new_user_mask(doc, doc, nullptr);
  ASSERT_NE(channel, nullptr);
  for (int y = 0; y < kHeight; ++y) {
    uint32_t v = 0x80000000u;
    for (int x = 0; x < kWidth; ++x) put_mask_span(channel, short(y), short(x), 1, &v, 3);
  }
  // At 0.5 the layer's edges 3, 4, 9 and 14 become 1.5, 2, 4.5 and 7, and are expected at 2, 2, 5
  // and 7, so a half rounds up.
  struct Case {
    double scale;
    short width, height;
    Rect layer;  // top, left, bottom, right
  } const cases[] = {{2.0, 120, 80, Rect{6, 8, 18, 28}}, {0.5, 30, 20, Rect{2, 2, 5, 7}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    // Selects the original layer again for each case, since the previous resize made its scaled
    // copy the current one.
    set_floating_picture(doc, l);
    ASSERT_TRUE(resize_the_image(c.scale));
    EXPECT_EQ(doc->width, c.width);
    EXPECT_EQ(doc->height, c.height);
    EXPECT_EQ(doc->bounds.right, c.width);
    uint32_t v = 0;
    // Reads the last pixel of the new size. After doubling that is column 119, row 79, far outside
    // the 60 x 40 area filled above, so the channel must have been scaled with the picture.
    get_mask_span(channel, short(c.height - 1), short(c.width - 1), 1, &v, 3);
    EXPECT_EQ(v >> 24, 0x80u) << "the channel covers the new size";
    auto* scaled = static_cast<layer*>(doc->last_member());
    // The resize puts a new layer object in the document and leaves l unscaled. That is why undo
    // can bring back the very same pointer with its old bounds.
    ASSERT_NE(scaled, l);
    EXPECT_EQ(scaled->bounds.top, c.layer.top);
    EXPECT_EQ(scaled->bounds.left, c.layer.left);
    EXPECT_EQ(scaled->bounds.bottom, c.layer.bottom);
    EXPECT_EQ(scaled->bounds.right, c.layer.right);
    EXPECT_EQ(doc->current_layer, scaled);
    // The selection's bounds scale with a margin of 2 within the picture.
    EXPECT_EQ(doc->selection_bounds.top, short(10 * c.scale - 2));
    EXPECT_EQ(doc->selection_bounds.right, short(40 * c.scale + 0.5 + 2));
    EXPECT_EQ(doc->selection_bounds.bottom, short(30 * c.scale + 0.5 + 2));
    EXPECT_EQ(Frames(), 1);
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextResizeImage);
    undo(false);
    EXPECT_EQ(doc->width, kWidth);
    EXPECT_EQ(doc->height, kHeight);
    EXPECT_EQ(All(), before);
    EXPECT_EQ(doc->last_member(), l);
    EXPECT_EQ(l->bounds.left, 4);
    // Set again by hand, so the next case starts from the same selection whatever the undo did
    // with it.
    doc->selection_bounds = Rect{10, 20, 30, 40};
    get_mask_span(channel, short(kHeight - 1), short(kWidth - 1), 1, &v, 3);
    EXPECT_EQ(v >> 24, 0x80u);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  }
  EXPECT_EQ(log.alerts, std::vector<short>{});
}

TEST_F(ResizeImageTest, LabelsScaleWithTheirPictureAndUndoGivesThemBackExactly) {
  // Appends a label at the end of the picture's circular list, so labels are read back in the
  // order they were added.
  auto label = [](picture* p, Point src, Point dest) {
    auto* a = new annotation_record;
    a->src = src;
    a->dest = dest;
    insqueue(p->annotations.prev, a);
  };
  auto points = [](picture const* p) {
    std::vector<short> out;
    // The picture's own queue is the head of the circular list. The walk ends on coming back to
    // it, not on a null pointer.
    for (queue const* q = p->annotations.next; q != &p->annotations; q = q->next) {
      auto const* a = static_cast<annotation_record const*>(q);
      // Each label gives four numbers, vertical before horizontal and source before destination;
      // the expected lists below use this order.
      out.insert(out.end(), {a->src.v, a->src.h, a->dest.v, a->dest.h});
    }
    return out;
  };
  layer* l = AddLayer(Rect{3, 4, 9, 14});
  label(doc, {1, 1}, {kHeight - 1, kWidth - 1});
  label(l, {5, 9}, {0, 0});
  std::vector<short> const doc_before = points(doc), layer_before = points(l);
  ASSERT_TRUE(resize_the_image(0.5));
  // Halves round toward zero: 1 stays 1, the far corner lands on the new size.
  EXPECT_EQ(points(doc), (std::vector<short>{1, 1, kHeight / 2, kWidth / 2}));
  // The layer's label traced: 5 * 0.5 = 2.5 gives 3, 9 * 0.5 = 4.5 gives 5, and the destination
  // stays at 0.
  EXPECT_EQ(points(static_cast<layer*>(doc->last_member())), (std::vector<short>{3, 5, 0, 0}));
  undo(false);
  EXPECT_EQ(points(doc), doc_before);
  EXPECT_EQ(points(l), layer_before);
  while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
}

TEST_F(ResizeImageTest, RequestsChangeTheResolutionTheSizeOrRefuseAFactorTooCloseToOne) {
  // In the last row 60.02 * 40 against 60 * 40 gives a factor of about 1.00017, a change of 0.017
  // per cent. The whole request is then refused: the resolution stays at 72.5 although 300 was
  // asked for, and no undo frame appears.
  struct Case {
    const char* name;
    ResizeRequest request;
    short width;
    float resolution;
    int frames;
    std::vector<short> alerts;
  } const cases[] = {
      {"resolution only", {60, 40, 150.5, true}, kWidth, 150.5f, 1, {}},
      {"resolution only, unchanged", {60, 40, 72.5, true}, kWidth, 72.5f, 0, {}},
      {"size and resolution", {120, 80, 144, false}, 120, 144.0f, 1, {}},
      {"within 0.1 per cent of 1", {60.02, 40, 300, false}, kWidth, 72.5f, 0, {kAlertResizeTooSmall}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flat(0xFF336699);
    doc->resolution = 72.5f;
    // Clears the alerts of the previous case, because the whole list is compared below.
    log = HostLog{};
    recording = open_memory_writer(true);
    apply_resize_request(c.request);
    EXPECT_EQ(doc->width, c.width);
    EXPECT_EQ(doc->resolution, c.resolution);
    EXPECT_EQ(Frames(), c.frames);
    EXPECT_EQ(log.alerts, c.alerts);
    // A change of resolution alone can be undone but writes no script step.
    EXPECT_EQ(bytes_of(*recording).size(), c.width != kWidth ? 20u : 0u) << "only a resize is recorded";
    if (c.frames) {
      undo(false);
      EXPECT_EQ(doc->width, kWidth);
      EXPECT_EQ(doc->resolution, 72.5f) << "the resolution comes back with its fraction";
    }
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  }
}

TEST_F(ResizeImageTest, TheTokenRoundTripsAndPlaysBackTheResize) {
  Flat(0xFF336699);
  script_handler const handlers[] = {proc_resize_image};
  ASSERT_TRUE(initialize_scripts(handlers));
  EXPECT_EQ(script_tables()->to_table[kTokenResizeImage].requirements, kNeedsDocument);
  const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword("resize_image"))];
  // A number out of range is moved to the nearest limit, so 0 becomes 0.01 and the picture cannot
  // be scaled away to nothing. A missing keyword, a word in place of the number, or text after it
  // refuses the line.
  struct Case {
    std::string text;
    bool ok;
    double scale;
  } const cases[] = {
      {" scale 2\r", true, 2.0},  {" scale 1000\r", true, 100.0},  // brought into range
      {" scale 0\r", true, 0.01}, {" 2\r", false, 0},
      {" scale two\r", false, 0}, {" scale 2 more\r", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string line = c.text;
    char* cursor = line.data();
    auto writer = open_memory_writer(false);
    EXPECT_EQ(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(bytes_of(*writer).empty());
      continue;
    }
    const Bytes bytes = bytes_of(*writer);
    ASSERT_EQ(bytes.size(), 20u);
    // The header takes 8 bytes and ends in the length of the whole token, 20 with the header
    // counted. That leaves 12 bytes for the factor, which kValueExtended reads back into a double.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{0, 79, 0, 0, 0, 0, 0, 20}));
    auto reader = open_memory_reader(bytes);
    token_header h{};
    ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), 0);
    double scale = 0;
    ASSERT_EQ(session_get_bytes(reader.get(), &scale, sizeof scale, kValueExtended), 0);
    EXPECT_DOUBLE_EQ(scale, c.scale);
  }
  // Played back: the document doubles and the resize is recorded again.
  std::string line = " scale 2\r";
  char* cursor = line.data();
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
  // Replaced after parsing and before playback, so it holds just what the playback itself records.
  recording = open_memory_writer(true);
  auto reader = open_memory_reader(bytes_of(*writer));
  token_header h{};
  // The header has to be read first; the handler continues from the bytes behind it.
  ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), 0);
  ASSERT_TRUE(e.handler(kHandlerPlayBack, reader.get(), &h, nullptr, false));
  EXPECT_EQ(doc->width, 2 * kWidth);
  // This point lies outside the old 60 x 40 picture, so it exists only because the size doubled.
  EXPECT_EQ(At(100, 70), 0xFF336699u);
  EXPECT_EQ(bytes_of(*recording), bytes_of(*writer));
  terminate_scripts();
}

class ResizeDialogTest : public ResizeImageTest {
 protected:
  void SetUp() override {
    ResizeImageTest::SetUp();
    ASSERT_TRUE(dialogs.ready());
    // This setting outlives a dialog, so it is reset to give the first case an unticked box.
    resize_keeps_pixels() = false;
  }
  HeadlessDialogs dialogs;
};

TEST_F(ResizeDialogTest, TheDialogResizesOrSetsTheResolutionAndRefusesWhatIsNoSize) {
  using platform::DialogAnswer;
  // Items 3, 5 and 7 are the width, height and resolution fields, 9 is the box that keeps the
  // pixels, and 1 and 2 are OK and Cancel. The two refused rows end with a hit on 2, because the
  // dialog stays open after its alert and needs an answer to close.
  struct Case {
    const char* name;
    DialogAnswer answer;
    short width;
    float resolution;
    bool alert;  // a stop alert says what is wrong and the dialog stays
  } const cases[] = {
      {"OK", DialogAnswer::hit(1, kResizeDialog).type(3, "120").type(5, "80"), 120, 72.0f, false},
      {"Cancel", DialogAnswer::hit(2, kResizeDialog).type(3, "120").type(5, "80"), kWidth, 72.0f, false},
      {"untouched", DialogAnswer::hit(2, kResizeDialog), kWidth, 72.0f, false},
      {"pixels kept", DialogAnswer::hit(9, kResizeDialog).thenHit(1).type(3, "120").type(7, "300"), kWidth,
       300.0f, false},
      {"no number", DialogAnswer::hit(1, kResizeDialog).type(3, "wide").thenHit(2), kWidth, 72.0f, true},
      {"too small", DialogAnswer::hit(1, kResizeDialog).type(5, "0.1").thenHit(2), kWidth, 72.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flat(0xFF336699);
    doc->resolution = 72;
    dialogs.host.recorder().clear();
    dialogs.host.script().push(c.answer);
    do_resize(resize_dialog);
    EXPECT_EQ(doc->width, c.width);
    EXPECT_EQ(doc->resolution, c.resolution);
    int alerts = 0;
    for (const auto& r : dialogs.host.recorder().records()) alerts += r.kind == platform::DialogKind::Stop;
    EXPECT_EQ(alerts, c.alert ? 1 : 0);
    // Made into a std::string because comparing two char pointers would compare addresses, not
    // text.
    if (c.name == std::string("untouched")) {  // it opens on the document's size and resolution
      const auto& edits = dialogs.host.recorder().records().front().editTexts;
      EXPECT_EQ(edits, (std::vector<std::pair<int, std::string>>{{3, "60"}, {5, "40"}, {7, "72.0"}}));
    }
    // The check box keeps its last state for the next time the dialog opens.
    EXPECT_EQ(resize_keeps_pixels(), c.resolution == 300.0f);
    // Cleared after the check, or the ticked box of one case would carry over and the next would
    // open with the pixels kept.
    resize_keeps_pixels() = false;
    while (top_undo_frame(doc)) undo(false);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    ASSERT_EQ(doc->width, kWidth);
  }
}

}  // namespace
}  // namespace effecttest
