// The paint bucket on the program started in process: picked from the toolbox it shows its
// settings in the property bar; a click fills line art (feathered, antialiased) and Ctrl+Z takes
// it back; a cel click fills between the line art of a layer; a click outside a rectangle
// selection fills the rest; a drag shows the limit and fills only inside it; a shape layer is
// turned into an image layer when the user agrees; a double click on the tool opens its options,
// whose slider, colour button and check box set what OK keeps. The screens are compared with
// reviewed references (JOT_WRITE_REFERENCES=1 writes them anew; look at them before keeping them).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "app/selection/FillSelector.h"
#include "colour/ColorSets.h"
#include "colour/ColourAnnotations.h"
#include "colour/CurrentColors.h"
#include "docwindow/layertools/LayerPointer.h"
#include "docwindow/tools/BucketTokens.h"
#include "docwindow/tools/ToolSelector.h"
#include "materials/weaves/Weaving.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/controls/Buttons.h"
#include "palettes/controls/ColorSelectors.h"
#include "palettes/scorecards/PropertyBar.h"
#include "palettes/windows/PaletteWindows.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "picture/model/UndoFrame.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"
#include "platform/dialogs/Dialog.h"
#include "resources/ResourceIds.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/SelectionCommands.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/fills/PaintBucket.h"
#include "selection/fills/RegionFills.h"
#include "selection/marquee/MarqueeDrawing.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;
constexpr short kFillTool = 28;
constexpr std::uint32_t kInk = 0x00000000, kPaper = 0x00FFFFFF, kBlue = 0x002060C0;
// The line art lies clear of the palettes along the page's left and bottom edges.
constexpr Rect kBox{30, 120, 130, 240};

// The tokens recorded, each with its header's second word (a parameter token's number).
std::vector<std::pair<int, int>> TokensIn(std::span<const std::uint8_t> b) {
  std::vector<std::pair<int, int>> out;
  for (std::size_t at = 0; at + 8 <= b.size();) {
    const std::size_t length =
        std::size_t(b[at + 4]) << 24 | std::size_t(b[at + 5]) << 16 | std::size_t(b[at + 6]) << 8 | b[at + 7];
    if (length < 8) break;
    out.emplace_back(b[at] << 8 | b[at + 1], b[at + 2] << 8 | b[at + 3]);
    at += length;
  }
  return out;
}

std::vector<int> Numbers(std::vector<std::pair<int, int>> const& tokens) {
  std::vector<int> out;
  for (auto [token, second] : tokens) out.push_back(token);
  return out;
}

class PaintBucketProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    doc = canvas::main_buffer;
    ASSERT_EQ(doc->zoom, 0x10000) << "the clicks below count screen pixels as picture pixels";
    layer_command_hooks().canvas_size(true, 0, 0, short(200 - doc->height), short(300 - doc->width));
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    bucket_settings() = BucketSettings{};
    set_fg_bg_colors(kBlue, back_rgb_color);
    release_marquee_bitmaps();
    EXPECT_EQ(execute_command("Toolbox|Paint_Bucket", CMDParams(0, 0, true)), CommandStatus::ran);
    program.Settle();
    ASSERT_EQ(CToolSelector::CurrentTool(), kFillTool);
    // A press an earlier test left at the same place would count as the first of a double click.
    last_pointer_press().known = false;
  }
  void TearDown() override {
    CToolSelector::Instance().SetNewTool(1);
    bucket_settings() = BucketSettings{};
  }
  // A ring of ink around the box (page coordinates) whose inner edge is shaded over two pixels,
  // as drawn line art is; the rest paper. `top` is the paper's top byte, `ink` the ink's pixel.
  void DrawLineArt(picture* target, std::uint32_t top, std::uint32_t ink) {
    const Point o = Origin(target);
    auto ring = [](int h, int v, int from, int to) {  // between `from` and `to` pixels outside the box
      const bool across = v >= kBox.top - to && v < kBox.bottom + to;
      const bool along = h >= kBox.left - to && h < kBox.right + to;
      const bool inner =
          v >= kBox.top - from && v < kBox.bottom + from && h >= kBox.left - from && h < kBox.right + from;
      return across && along && !inner;
    };
    for (short tv = 0; tv < target->height; ++tv) {
      std::vector<std::uint32_t> row(std::size_t(target->width), top | kPaper);
      const int v = tv + o.v;
      for (short th = 0; th < target->width; ++th) {
        const int h = th + o.h;
        if (ring(h, v, 0, 3)) row[std::size_t(th)] = ink;
        else if (ring(h, v, -1, 0)) row[std::size_t(th)] = top | 0x00606060;
        else if (ring(h, v, -2, -1)) row[std::size_t(th)] = top | 0x00C0C0C0;
      }
      target->color_db->pb_put(tv, 0, target->width, row.data());
    }
    doc->Invalidate();
    program.Settle();
  }
  Point Origin(picture* p) const {
    return p == static_cast<picture*>(doc) ? Point{0, 0} : Point{p->origin_v, p->origin_h};
  }
  // The pixel of `p` under page point (h, v).
  std::uint32_t Pixel(picture* p, int h, int v) const {
    const Point o = Origin(p);
    return p->color_db->GetPixel(v - o.v, h - o.h);
  }
  std::uint32_t Colour(picture* p, int h, int v) const { return Pixel(p, h, v) & 0x00FFFFFF; }
  void ClickAt(int h, int v) {
    program.Click(program.ScreenPoint(h + 0.5, v + 0.5));
    program.Wait(500, 250);
  }
  void Look(std::string const& name) {
    release_marquee_bitmaps();
    program.clock.advance(200);
    program.Settle();
    referencescreens::ExpectLikeReference(program.Screen(), name, kTolerance);
  }
  static std::size_t Steps(canvas* d) {
    std::size_t n = 0;
    for (queue* q = d->undo_list.next; q != &d->undo_list; q = q->next) ++n;
    return n;
  }
  // The toolbox's button of the paint bucket, double-clicked.
  void DoubleClickTheTool() {
    palettes::palette* box = palettes::find_palette_using_index(1);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->window, nullptr);
    palettes::palette_obj* button = nullptr;
    for (TQueue* q = box->objects.Begin(); q != &box->objects; q = q->next)
      if (auto* b = dynamic_cast<palettes::radio_btn_object*>(static_cast<palettes::palette_obj*>(q));
          b && b->GetShort() == kFillTool - 1)
        button = b;
    ASSERT_NE(button, nullptr) << "the toolbox has the paint bucket's button";
    const platform::Rect content = platform::contentRect(*box->window);
    const platform::Point at{content.x + (button->rect.left + button->rect.right) / 2,
                             content.y + (button->rect.top + button->rect.bottom) / 2};
    program.Click(at);
    program.Click(at);
    program.Settle();
  }

  // Room for the property bar below the page.
  Program program{960, 600};
  canvas* doc = nullptr;
};

TEST_F(PaintBucketProgram, TheToolboxPicksTheBucketAndThePropertyBarShowsItsSettings) {
  palettes::palette* bar = palettes::CPaletteMgr::GetAt(palettes::kPropertyBarPalette);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->current_state, nullptr) << "the bucket has settings to show";
  EXPECT_EQ(bar->current_state->number, kFillTool);
  EXPECT_TRUE(palettes::is_palette_visible(bar));
  Look("bucket-property-bar.png");
}

// The bar's buttons set what the next click fills and with what; its check box the antialias.
TEST_F(PaintBucketProgram, ThePropertyBarsControlsSetTheBucketsOptions) {
  palettes::palette* bar = palettes::CPaletteMgr::GetAt(palettes::kPropertyBarPalette);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->window, nullptr);
  const platform::Rect content = platform::contentRect(*bar->window);
  // A press and release handed over as the hand gives them, so that a slider's arrow, which
  // follows the button until it is let go, sees the release.
  auto press = [&](int h, int v) {
    const platform::Point at{content.x + h, content.y + v};
    Event up = Program::Pointer(EventType::MouseUp, at);
    program.Stroke({Program::Pointer(EventType::MouseDown, at), up});
    program.Wait(500, 250);
  };
  const BucketSettings& s = bucket_settings();
  press(83, 14);  // Cels
  EXPECT_EQ(s.layer_to_fill, 1);
  press(271, 14);  // Clone
  EXPECT_EQ(s.fill_with, kFillClone);
  press(200, 14);  // Gradient
  EXPECT_EQ(s.fill_with, kFillGradient);
  press(29, 14);  // Image
  EXPECT_EQ(s.layer_to_fill, 0);
  ASSERT_TRUE(s.fill_antialias);
  press(793, 14);  // Antialias
  EXPECT_FALSE(s.fill_antialias);
  press(532, 13);  // the tolerance slider's right arrow
  EXPECT_EQ(s.fill_tolerance, 33);
  EXPECT_EQ(s.fill_total_tolerance, 33);
}

TEST_F(PaintBucketProgram, AFeatheredAntialiasedClickFillsTheLineArtAndCtrlZTakesItBack) {
  DrawLineArt(doc, 0xFF000000u, 0xFF000000u | kInk);
  set_bucket_tolerance(32L << 16);
  set_bucket_color_feather(4L << 16);
  toggle_bucket_antialias(true);
  const std::size_t before = Steps(doc);
  ClickAt(180, 80);
  EXPECT_EQ(Colour(doc, 180, 80), kBlue);
  EXPECT_EQ(Colour(doc, kBox.left + 2, kBox.top + 2), kBlue) << "up to the shaded edge";
  const std::uint32_t edge = Colour(doc, kBox.left + 1, kBox.top + 40);
  EXPECT_NE(edge, kBlue) << "the feather softens the fill into the edge";
  EXPECT_NE(edge, 0x00C0C0C0u);
  EXPECT_EQ(Colour(doc, 60, 80), kPaper) << "outside the ring stays";
  EXPECT_EQ(Steps(doc), before + 1);
  Look("bucket-line-art-click.png");
  program.Key('z', platform::kControl);
  program.Settle();
  EXPECT_EQ(Colour(doc, 180, 80), kPaper) << "undone";
}

// A label on a pixel the click refilled names the new colour; one on a pixel left alone, on the
// document or on a layer that was not filled, keeps its name.
TEST_F(PaintBucketProgram, LabelsOnTheFilledPixelsNameTheNewColour) {
  DrawLineArt(doc, 0xFF000000u, 0xFF000000u | kInk);
  ASSERT_EQ(execute_command("MenuLayers|New_Layer", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  auto* l = dynamic_cast<layer*>(doc->current_layer);
  ASSERT_NE(l, nullptr);
  annotation_record* onLayer = make_annotation(doc, l, Point{80, 180}, Point{20, 180});
  deselect_floater(doc, false);
  annotation_record* filled = make_annotation(doc, doc, Point{80, 180}, Point{20, 180});
  annotation_record* kept = make_annotation(doc, doc, Point{80, 60}, Point{20, 60});
  ASSERT_TRUE(filled && kept && onLayer);
  // A colour set of its own that names the paper and the fill.
  ASSERT_EQ(colour_state.color_set_handle, nullptr) << "the program starts without a colour set";
  struct NoSetAfter {
    ~NoSetAfter() {
      color_set_state() = ColorSetState{};
      colour_state.color_set_handle = nullptr;
    }
  } const noSetAfter;
  ASSERT_TRUE(make_new_color_set());
  ASSERT_TRUE(add_color_to_set("Paper", kPaper, kNoAltColor, false, false, 0, 0, 0));
  ASSERT_TRUE(add_color_to_set("Fill", kBlue, kNoAltColor, false, false, 0, 0, 0));
  for (annotation_record* a : {filled, kept, onLayer}) name_annotation(*a, kPaper);
  const std::string keptBefore = kept->text, layerBefore = onLayer->text;
  ASSERT_STREQ(filled->text, "Paper");
  ClickAt(180, 80);
  ASSERT_EQ(Colour(doc, 180, 80), kBlue);
  EXPECT_STREQ(filled->text, "Fill");
  EXPECT_EQ(std::string(kept->text), keptBefore) << "its pixel was not filled";
  EXPECT_EQ(std::string(onLayer->text), layerBefore) << "the layer was not filled";
}

// For a colour fill the bar's selector is the main colour selector: a click opens the colour set's
// list, and a pick there becomes the current colour that the next click fills with.
TEST_F(PaintBucketProgram, TheColourFormOfTheFillSelectorPicksTheCurrentColour) {
  ASSERT_EQ(colour_state.color_set_handle, nullptr) << "the program starts without a colour set";
  struct NoSetAfter {
    ~NoSetAfter() {
      color_set_state() = ColorSetState{};
      colour_state.color_set_handle = nullptr;
    }
  } const noSetAfter;
  ASSERT_TRUE(make_new_color_set());
  constexpr std::uint32_t kGreen = 0x0030A050;
  ASSERT_TRUE(add_color_to_set("Paper", kPaper, kNoAltColor, false, false, 0, 0, 0));
  ASSERT_TRUE(add_color_to_set("Green", kGreen, kNoAltColor, false, false, 0, 0, 0));
  palettes::palette* bar = palettes::CPaletteMgr::GetAt(palettes::kPropertyBarPalette);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->window, nullptr);
  palettes::CMainColorSelector* selector = palettes::GetMainColorSelector();
  ASSERT_NE(selector, nullptr);
  const platform::Rect content = platform::contentRect(*bar->window);
  program.Click({content.x + 406, content.y + 14});
  ASSERT_TRUE(selector->IsOpen()) << "the click opened the colour list";
  EXPECT_EQ(selector->GetCellCount(), 2);
  selector->SelectByIndex(1);
  selector->OnSelectionChanged();
  selector->CloseList();
  program.Settle();
  EXPECT_EQ(fore_rgb_color & 0x00FFFFFFu, kGreen) << "the pick is the current colour";
  ClickAt(20, 20);
  EXPECT_EQ(Colour(doc, 20, 20), kGreen) << "and the bucket fills with it";
}

TEST_F(PaintBucketProgram, ACelClickFillsBetweenTheLineArtOfALayer) {
  ASSERT_EQ(execute_command("MenuLayers|New_Layer", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  auto* l = dynamic_cast<layer*>(doc->current_layer);
  ASSERT_NE(l, nullptr);
  // A transparent layer with opaque ink.
  DrawLineArt(l, 0xFF000000u, 0x00000000u | kInk);
  external_set_what_to_fill(1);
  ClickAt(180, 80);
  EXPECT_EQ(Pixel(l, 180, 80), kBlue) << "filled and made opaque";
  EXPECT_EQ(Pixel(l, 60, 80) >> 24, 0xFFu) << "outside the ring stays clear";
  EXPECT_EQ(Colour(doc, 180, 80), kPaper) << "the canvas under it is not touched";
  Look("bucket-cel-fill.png");
}

TEST_F(PaintBucketProgram, AClickOutsideARectangleSelectionFillsEverythingElse) {
  const Rect inside{60, 150, 110, 210};
  ASSERT_TRUE(make_new_rect_selection(doc, &inside, true));
  program.Settle();
  ClickAt(270, 150);
  EXPECT_EQ(Colour(doc, 270, 150), kBlue);
  EXPECT_EQ(Colour(doc, 0, 0), kBlue);
  EXPECT_EQ(Colour(doc, 299, 199), kBlue);
  EXPECT_EQ(Colour(doc, 180, 80), kPaper) << "the rectangle is left alone";
  Look("bucket-outside-rectangle.png");
}

TEST_F(PaintBucketProgram, TheWeaveSourceFillsWithTheCurrentWeaveAndNothingWithoutOne) {
  DrawLineArt(doc, 0, kInk);
  bucket_settings().fill_with = kFillWeave;
  set_global_weaving(nullptr, "");
  ClickAt(180, 80);
  EXPECT_EQ(Colour(doc, 180, 80), kPaper) << "no weave: nothing filled";
  set_global_weaving(new_weaving(), "twill");
  ClickAt(180, 80);
  int black = 0, white = 0, other = 0;
  for (int v = kBox.top + 4; v < kBox.bottom - 4; ++v)
    for (int h = kBox.left + 4; h < kBox.right - 4; ++h) {
      const std::uint32_t c = Colour(doc, h, v);
      c == 0 ? ++black : c == kPaper ? ++white : ++other;
    }
  // The twill lifts the warp on three of eight threads: black, white and nothing else.
  EXPECT_EQ(other, 0);
  EXPECT_NEAR(double(black) / (black + white), 3.0 / 8.0, 0.05);
  EXPECT_EQ(Colour(doc, 5, 5), kPaper) << "outside the line art: untouched";
  set_global_weaving(nullptr, "");
}

TEST_F(PaintBucketProgram, ADragShowsTheLimitAndTheReleaseFillsOnlyInsideIt) {
  toggle_bucket_antialias(false);
  ScopedRestore<ScriptingState> scripting{scripting_state()};
  scripting_state().session_storage_type = kStorageMemory;
  session_channel* channel = start_recording_session(true);
  ASSERT_NE(channel, nullptr);
  // The screen once the pointer has come to the corner, the button still down.
  const std::vector<Event> drag = StraightDrag(program.ScreenPoint(180.5, 80.5), 30, 20, 0);
  program.backend().captureAfter(int(drag.size()) - 1);
  program.Stroke(drag);
  program.Wait(500, 250);
  referencescreens::ExpectLikeReference(program.backend().captured(), "bucket-limit-drag.png", kTolerance);
  EXPECT_EQ(Colour(doc, 180, 80), kBlue);
  EXPECT_EQ(Colour(doc, 151, 61), kBlue) << "the mirrored corner";
  EXPECT_EQ(Colour(doc, 140, 80), kPaper) << "left of the limit";
  EXPECT_EQ(Colour(doc, 180, 110), kPaper) << "below the limit";
  Look("bucket-limit-filled.png");
  rec_end_time(channel);
  const auto bytes = memory_stream_bytes(*channel);
  const std::vector<int> tokens = Numbers(TokensIn({bytes.data(), bytes.size()}));
  token_end(channel);
  delete channel;
  const std::vector<int> bucket = {kTokenBucketOptions5, kTokenBucketLimit, kTokenBucketClick3};
  EXPECT_NE(std::search(tokens.begin(), tokens.end(), bucket.begin(), bucket.end()), tokens.end())
      << "the options, the limit and the click are recorded";
}

// A shape has no pixels of its own: the bucket asks to make it an image layer, fills it when the
// user agrees, and does nothing when the user declines.
TEST_F(PaintBucketProgram, AShapeLayerIsConvertedWithTheUsersConsentAndThenFilled) {
  ASSERT_EQ(execute_command("Toolbox|Rectangular_Shape", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  program.Stroke(StraightDrag(program.ScreenPoint(150.5, 50.5), 60, 50, 0));
  program.Wait(500, 250);
  ASSERT_NE(doc->current_layer, nullptr);
  ASSERT_TRUE(kind_of(doc->current_layer).shape_item) << "the drag made a shape";
  ASSERT_EQ(execute_command("Toolbox|Paint_Bucket", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  struct Case {
    const char* what;
    int answer;
    bool converted;
  } const cases[] = {{"declined", 2, false}, {"agreed", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::DialogAnswer answer;
    answer.templateId = resources::kDlogCommitLayer;
    answer.thenHit(c.answer);
    program.context.dialogs->script().push(answer);
    last_pointer_press().known = false;
    ClickAt(300 - 20, 190);  // outside the shape, on the layer's transparent part
    EXPECT_TRUE(program.context.dialogs->script().empty()) << "the question was asked";
    ASSERT_NE(doc->current_layer, nullptr);
    EXPECT_EQ(kind_of(doc->current_layer).shape_item, !c.converted);
  }
  auto* image = dynamic_cast<picture*>(doc->current_layer);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Colour(image, 5, 5), kBlue) << "the converted layer is filled at once";
}

// A played-back click on a shape makes it an image layer without asking, then fills it.
TEST_F(PaintBucketProgram, APlayedClickConvertsAShapeWithoutAsking) {
  ASSERT_EQ(execute_command("Toolbox|Rectangular_Shape", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  program.Stroke(StraightDrag(program.ScreenPoint(150.5, 50.5), 60, 50, 0));
  program.Wait(500, 250);
  ASSERT_TRUE(doc->current_layer && kind_of(doc->current_layer).shape_item);
  program.context.dialogs->recorder().clear();
  // Token 117: the click at picture point (280, 190).
  const std::vector<std::uint8_t> bytes = {0,  std::uint8_t(kTokenBucketClick3), 0, 0, 0, 0, 0, 12, 1, 24, 0,
                                           190};
  SessionChannelPtr reader = open_memory_reader(bytes);
  token_header h;
  ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk);
  playback_state state;
  EXPECT_TRUE(
      proc_tessary3_paintbucket_down(kHandlerPlayBack, reader.get(), &h, as_handler_text(&state), false));
  program.Settle();
  for (const platform::DialogRecord& r : program.context.dialogs->recorder().records())
    EXPECT_NE(r.templateId, resources::kDlogCommitLayer) << "playback does not ask";
  ASSERT_NE(doc->current_layer, nullptr);
  EXPECT_FALSE(kind_of(doc->current_layer).shape_item);
  auto* image = dynamic_cast<picture*>(doc->current_layer);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Colour(image, 5, 5), kBlue);
}

TEST_F(PaintBucketProgram, ADoubleClickOnTheToolOpensItsOptionsAndOKKeepsThem) {
  ScopedRestore<ScriptingState> scripting{scripting_state()};
  scripting_state().session_storage_type = kStorageMemory;
  session_channel* channel = start_recording_session(true);
  ASSERT_NE(channel, nullptr);
  // The look shows the dialog, then presses the slider three quarters along.
  platform::DialogAnswer answer;
  answer.templateId = resources::kDlogPaintBucketOptions;
  answer.thenLook([&](platform::Dialog& d) {
    referencescreens::ExpectLikeReference(program.Screen(), "bucket-options-dialog.png", kTolerance);
    const platform::Rect content = d.contentBounds();
    const platform::Rect slide = d.itemRect(3);
    const platform::Point at{content.x + slide.x + slide.width * 3 / 4,
                             content.y + slide.y + slide.height / 2};
    Event down = Program::Pointer(EventType::MouseDown, at);
    Event up = Program::Pointer(EventType::MouseUp, at);
    program.backend().events().post(down);
    program.backend().events().post(up);
  });
  answer.thenHit(5).thenHit(1);
  program.context.dialogs->script().push(answer);
  DoubleClickTheTool();
  EXPECT_TRUE(program.context.dialogs->script().empty()) << "the dialog was opened";
  const BucketSettings& s = bucket_settings();
  EXPECT_TRUE(s.do_lockout) << "taking the colour turns the lock-out on";
  EXPECT_EQ(s.lockout_pix, kBlue);
  EXPECT_GT(s.mask_threshold, 0x8000) << "the slider was pressed past its middle";
  EXPECT_LT(s.mask_threshold, 0x10000);
  EXPECT_EQ(s.match_luminance_min, short(s.mask_threshold / 257));
  rec_end_time(channel);
  const auto bytes = memory_stream_bytes(*channel);
  const std::vector<std::pair<int, int>> tokens = TokensIn({bytes.data(), bytes.size()});
  token_end(channel);
  delete channel;
  const std::pair<int, int> threshold{kTokenLongParameterChange, kParameterMaskThreshold};
  EXPECT_NE(std::find(tokens.begin(), tokens.end(), threshold), tokens.end()) << "the threshold is recorded";

  // Cancel keeps nothing of what the dialog showed.
  const BucketSettings kept = s;
  platform::DialogAnswer cancel;
  cancel.templateId = resources::kDlogPaintBucketOptions;
  cancel.thenHit(6).thenHit(2);
  program.context.dialogs->script().push(cancel);
  last_pointer_press().known = false;
  DoubleClickTheTool();
  EXPECT_TRUE(program.context.dialogs->script().empty());
  EXPECT_EQ(s.do_lockout, kept.do_lockout);
  EXPECT_EQ(s.mask_threshold, kept.mask_threshold);
}

}  // namespace

namespace {

// The swatch of what a click fills with, for each source: the flat current colour, the centre of
// the gradient's square, the clone source's top-left corner when it is large enough, and nothing
// for a weave, a small clone source or another pass.
TEST_F(PaintBucketProgram, TheFillSwatchShowsEachSource) {
  constexpr short kRows = 4, kColumns = 6;
  constexpr std::uint32_t kUntouched = 0x00ABCDEF;
  layer* big = make_picture_scrap(8, 8, 0x00FFFFFF);
  layer* small = make_picture_scrap(3, 3, 0x00FFFFFF);
  for (short v = 0; v < 8; ++v)
    for (short h = 0; h < 8; ++h) {
      const std::uint32_t px = std::uint32_t(v * 16 + h);
      big->color_db->pb_put(v, h, 1, &px);
    }
  // The gradient's square, 64 on a side, whose centre the swatch shows.
  char** square = make_new_pic(64, 64);
  ASSERT_NE(square, nullptr);
  Rect whole{0, 0, 64, 64};
  palettes::compute_proc_dispatcher(
      reinterpret_cast<const unsigned char*>("\x0c"
                                             "Current Grad"))(square, &whole, 2);
  auto centre = [&](short v, short h) { return pic_pixels(square)[(30 + v) * 64 + 29 + h] & 0x00FFFFFF; };
  auto corner = [&](short v, short h) { return pic_pixels(square)[v * 64 + h] & 0x00FFFFFF; };
  struct Case {
    const char* what;
    short with;
    picture* source;
    short pass;
    std::function<std::uint32_t(short v, short h)> want;
    bool current_weave = false;
  } const cases[] = {
      {"colour", kFillColour, nullptr, 2, [](short, short) { return kBlue; }},
      {"gradient", kFillGradient, nullptr, 2, centre},
      {"clone source", kFillClone, big, 2, [](short v, short h) { return std::uint32_t(v * 16 + h); }},
      {"clone source smaller than the swatch", kFillClone, small, 2, [](short, short) { return kUntouched; }},
      {"no clone source", kFillClone, nullptr, 2, [](short, short) { return kUntouched; }},
      {"no weave", kFillWeave, nullptr, 2, [](short, short) { return 0x00FFFFFFu; }},
      {"weave", kFillWeave, nullptr, 2,
       [](short v, short h) {
         // The default twill from the swatch's corner: 3 x 3 cells, black where the warp is up.
         const int d = ((h / 3 - v / 3) % 8 + 8) % 8;
         return d == 0 || d == 1 || d == 3 ? 0u : 0x00FFFFFFu;
       },
       true},
      {"another pass", kFillColour, nullptr, 3, [](short, short) { return kUntouched; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bucket_settings().fill_with = c.with;
    ScopedRestore<picture*> source{clone_source};
    clone_source = c.source;
    set_global_weaving(c.current_weave ? new_weaving() : nullptr, "twill");
    char** swatch = make_new_pic(kRows, kColumns);
    ASSERT_NE(swatch, nullptr);
    std::fill_n(pic_pixels(swatch), kRows * kColumns, kUntouched);
    Rect r{0, 0, kRows, kColumns};
    compute_fill_with(swatch, &r, c.pass);
    int wrong = 0;
    for (short v = 0; v < kRows; ++v)
      for (short h = 0; h < kColumns; ++h)
        if ((pic_pixels(swatch)[v * kColumns + h] & 0x00FFFFFF) != c.want(v, h)) ++wrong;
    EXPECT_EQ(wrong, 0);
    FullDisposeHandle(swatch);
    set_global_weaving(nullptr, "");
  }
  int differs = 0;
  for (short v = 0; v < kRows; ++v)
    for (short h = 0; h < kColumns; ++h) differs += centre(v, h) != corner(v, h);
  EXPECT_GT(differs, 0) << "the gradient's centre and corner differ, so the swatch tells them apart";
  FullDisposeHandle(square);
  dispose_picture_scrap(big);
  dispose_picture_scrap(small);
}

}  // namespace
