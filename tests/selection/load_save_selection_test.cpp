// Load Selection and Save Selection without their dialogs: each combine operation through a
// channel and back, a new channel named or not, the layer mask replacing the selection whatever
// the operation, a layer's channel loaded into the layer's transparency (undo gives the old one
// back), a layer's opacity made the selection; each step undone and redone; the three script
// steps printed, read back from text, refused when malformed and played back as the gesture.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScriptListRows.h"
#include "app/selection/SelectionHooks.h"
#include "framework/IndexString.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/records/Frisket.h"
#include "raster/RIP.h"
#include "scripting/script_stream_support.h"
#include "scripting/text/ScriptText.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/masks/LoadSaveSelection.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"
#include "selection/masks/SelectMaskToken.h"

namespace {

constexpr short kHeight = 40, kWidth = 60;

using Region = std::function<bool(int x, int y)>;
// Left (columns 0 to 29) and Top (rows 0 to 19) overlap in part, so the four combine operations
// give four different results: (10, 10) is in both, (10, 30) only in Left, (40, 10) only in Top,
// (40, 30) in neither. Corner lies inside both.
bool Left(int x, int) { return x < kWidth / 2; }
bool Top(int, int y) { return y < kHeight / 2; }
bool Corner(int x, int y) { return x < 20 && y < 10; }
bool Nothing(int, int) { return false; }

unsigned char const* Strings(short list, short) {
  // A length byte comes first, then the characters. The literal is split because a hex escape
  // takes in all hex digits that follow it: unsplit, the C of Channel would be read as part of the
  // number.
  static unsigned char const name[] =
      "\x07"
      "Channel";
  return list == kMaskStringList ? name : nullptr;
}

std::string Name(unsigned char const* p) { return std::string(reinterpret_cast<char const*>(p + 1), p[0]); }

class LoadSaveSelection : public ::testing::Test {
 protected:
  // The `hooks` member copied the picture hooks when the fixture was built, before this runs, and
  // puts them back afterwards. The list of alerts is static and outlives a test, so it has to be
  // emptied here.
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(init_undo_vector(8));
    SetIndexStringSource(Strings);
    app::install_mask_restore_hooks();
    picture_hooks().mask_list_reset = mask_list_reset;
    picture_hooks().stop_alert = [](short id) { alerts().push_back(id); };
    alerts().clear();
    ASSERT_TRUE(initialize_scripts(load_save_selection_script_handlers()));
    doc = make_picture(kHeight, kWidth, TKVStringUTF8("doc"), 0xFFFFFFFF, false);
    ASSERT_NE(doc, nullptr);
    doc->is_document = true;
    canvas::main_buffer = doc;
    init_edges(doc);
    mask_list_reset();
  }
  // The order matters: undo and redo frames go while their document exists, and selected_mask is
  // cleared before the rows it may point at are freed. The layer is unlinked and loses its masks
  // before it is deleted, and the undo vector is released only after the frames are gone.
  void TearDown() override {
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    empty_redo_stack(doc);
    terminate_scripts();
    doc->selected_mask = nullptr;
    if (lay) {
      remqueue(lay);
      doc->current_layer = nullptr;
      dispose_mask_params(lay);
      delete lay;
    }
    free_mask_list(doc);
    dispose_mask_params(doc);
    cleanup_edges(doc);
    canvas::main_buffer = nullptr;
    delete doc;
    release_undo_vector();
    SetIndexStringSource(nullptr);
  }
  static std::vector<short>& alerts() {
    static std::vector<short> list;
    return list;
  }

  // The document's selection: 0 inside the region, 255 outside.
  void Select(Region const& in) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint32_t v = (in(x, y) ? 0u : 0xFF000000u) | 0x123456u;
        doc->color_db->pb_put(y, x, 1, &v);
      }
    doc->selection_active = 1;
    doc->mask_selection = 1;
  }
  bool Selected(int x, int y) const { return (doc->color_db->GetPixel(y, x) >> 24) == 0; }
  // Every pixel's selection agrees with the region (fully in or fully out).
  void ExpectSelection(Region const& want) const {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint32_t const top = doc->color_db->GetPixel(y, x) >> 24;
        ASSERT_EQ(top, want(x, y) ? 0u : 255u) << x << "," << y;
      }
  }
  // A null row asks the save for a new channel, whose row comes last among the channel rows. This
  // is a complete operation and leaves an undo frame, which tests that count frames have to
  // include.
  mask_entry* NewChannelRow() {
    EXPECT_TRUE(save_mask_from_selection(doc, nullptr, kCombineReplace, nullptr));
    return Rows(kMaskUser).back();
  }
  std::vector<mask_entry*> Rows(mask_type type) {
    std::vector<mask_entry*> out;
    for (int i = 0; mask_entry* r = get_nth_mask(doc, i); ++i)
      if (r->type == type) out.push_back(r);
    return out;
  }
  int Channels() const { return countqueue(&doc->user_masks); }
  int Frames() const { return countqueue(&doc->undo_list); }
  // An image layer over r, current, its pixels opaque inside `opaque` (document coordinates).
  layer* AddLayer(Rect r, Region const& opaque) {
    // One layer to a test: `lay` is overwritten here, and TearDown frees only the layer it finds
    // there.
    lay = make_floating_picture(doc, &r, 0xFF000000u);
    EXPECT_NE(lay, nullptr);
    lay->bounds = r;
    // The content starts at content_left and content_top within the store, so the origin is where
    // the store's pixel (0, 0) falls in the document. At x = r.left, x - origin_h then gives
    // content_left; LayerTop relies on the same conversion.
    lay->origin_h = short(r.left - lay->content_left);
    lay->origin_v = short(r.top - lay->content_top);
    lay->opacity = 65535;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        uint32_t v = (opaque(x, y) ? 0u : 0xFF000000u) | 0x00ABCDEFu;
        lay->color_db->pb_put(y - lay->origin_v, x - lay->origin_h, 1, &v);
      }
    insqueue(doc->members.prev, lay);
    doc->current_layer = lay;
    mask_list_reset();
    return lay;
  }
  uint32_t LayerTop(int x, int y) const {
    return lay->color_db->GetPixel(short(y - lay->origin_v), short(x - lay->origin_h)) >> 24;
  }
  template <typename F>
  std::string Recorded(F step) {
    // Whatever the step records goes to this writer, which lives until the text has been made. A
    // recorded step prints as a line with a newline at its end, and a step that records nothing
    // gives an empty string.
    auto recording = open_memory_writer(true);
    step();
    return picturetest::print_stream(picturetest::bytes_of(*recording));
  }

  ScopedRestore<PictureHooks> hooks{picture_hooks()};
  ScopedRestore<canvas*> current{canvas::main_buffer};
  canvas* doc = nullptr;
  layer* lay = nullptr;
};

// Saving combines the selection into the channel, loading combines the channel into the selection;
// each case saves `first` into a new channel, then with `selected` saves (or loads) with op.
TEST_F(LoadSaveSelection, EachOperationCombinesBothWays) {
  // Subtract shows the direction: a save takes the selection out of the channel, leaving Left
  // without Top, while a load takes the channel out of the selection, leaving Top without Left.
  // Add and intersect come out alike either way.
  struct Case {
    char const* what;
    Region first, then;
    bool save;
    short op;
    Region want;  // the channel loaded back by replace after a save; the selection after a load
  } const cases[] = {
      {"save replace", Left, Top, true, kCombineReplace, Top},
      {"save add gives the union", Left, Top, true, kCombineAdd,
       [](int x, int y) { return Left(x, y) || Top(x, y); }},
      {"save subtract", Left, Top, true, kCombineSubtract,
       [](int x, int y) { return Left(x, y) && !Top(x, y); }},
      {"save intersect", Left, Top, true, kCombineIntersect,
       [](int x, int y) { return Left(x, y) && Top(x, y); }},
      {"load replace", Left, Top, false, kCombineReplace, Left},
      {"load add", Left, Top, false, kCombineAdd, [](int x, int y) { return Left(x, y) || Top(x, y); }},
      {"load subtract", Left, Top, false, kCombineSubtract,
       [](int x, int y) { return Top(x, y) && !Left(x, y); }},
      {"load intersect", Left, Top, false, kCombineIntersect,
       [](int x, int y) { return Left(x, y) && Top(x, y); }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Select(c.first);
    mask_entry* row = NewChannelRow();
    Select(c.then);
    if (c.save) {
      ASSERT_TRUE(save_mask_from_selection(doc, row, c.op, nullptr));
      // With the selection emptied and the channel loaded by replace, what is compared can only
      // have come from the channel. The cases share one document, but each makes a channel of its
      // own.
      Select(Nothing);
      ASSERT_TRUE(load_mask_to_selection(doc, row, kCombineReplace));
    } else {
      ASSERT_TRUE(load_mask_to_selection(doc, row, c.op));
    }
    ExpectSelection(c.want);
    EXPECT_EQ(doc->selected_mask, get_nth_mask(doc, 0)) << "the image row is selected";
    EXPECT_TRUE(doc->mask_selection);
  }
}

// A save into the add of two selections, loaded by intersect over a third: the union met with it.
TEST_F(LoadSaveSelection, AUnionSavedAndLoadedByIntersectOverAThirdSelection) {
  Select(Left);
  mask_entry* row = NewChannelRow();
  Select(Top);
  ASSERT_TRUE(save_mask_from_selection(doc, row, kCombineAdd, nullptr));
  Select(Corner);
  // Select rewrites the whole document, so this strip takes the place of Corner. The intersection
  // is the full height in columns 25 to 29, thanks to Left, and rows 0 to 19 in columns 30 to 39,
  // thanks to Top.
  Select([](int x, int) { return x >= 25 && x < 40; });
  ASSERT_TRUE(load_mask_to_selection(doc, row, kCombineIntersect));
  ExpectSelection([](int x, int y) { return (Left(x, y) || Top(x, y)) && x >= 25 && x < 40; });
}

TEST_F(LoadSaveSelection, ANewChannelIsNamedOrGivenANameAndOneUndoTakesItAway) {
  Select(Corner);
  mask_entry* const selected = doc->selected_mask;
  // Index 0 stands for a channel still to be made; existing rows of a kind count from 1. The name
  // code is 0 when the name is generated and 1 when a given name follows.
  EXPECT_EQ(Recorded([&] { ASSERT_TRUE(save_mask_from_selection(doc, nullptr, kCombineReplace, nullptr)); }),
            "save_selection mask_type 2 index 0 op 0 record_name_code 0\n");
  mask_entry* generated = Rows(kMaskUser).back();
  EXPECT_EQ(Name(generated->name).rfind("Channel ", 0), 0u) << Name(generated->name);
  EXPECT_EQ(Name(generated->name), Name(generated->mask->name));
  EXPECT_EQ(doc->selected_mask, selected) << "the new row is not selected";
  unsigned char const named[] =
      "\x05"
      "Faces";
  EXPECT_EQ(Recorded([&] { ASSERT_TRUE(save_mask_from_selection(doc, nullptr, kCombineAdd, named)); }),
            "save_selection mask_type 2 index 0 op 0 record_name_code 1 \"Faces\"\n")
      << "a new channel is always a replace";
  EXPECT_EQ(Name(Rows(kMaskUser).back()->name), "Faces");
  ASSERT_EQ(Channels(), 2);
  ASSERT_EQ(Frames(), 2);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kNewChannelMenuText);
  undo(false);
  EXPECT_EQ(Channels(), 1);
  EXPECT_EQ(Rows(kMaskUser).size(), 1u) << "the row went with its channel";
  redo();
  EXPECT_EQ(Channels(), 2);
  ASSERT_EQ(Rows(kMaskUser).size(), 2u);
  // Emptying the selection first means Corner can only come from the redone channel: redo has to
  // bring back the channel's contents and not just its row.
  Select(Nothing);
  ASSERT_TRUE(load_mask_to_selection(doc, Rows(kMaskUser).back(), kCombineReplace));
  ExpectSelection(Corner);
}

TEST_F(LoadSaveSelection, SavingIntoAChannelAndLoadingItAreUndoneAndRedone) {
  Select(Left);
  mask_entry* row = NewChannelRow();
  Select(Top);
  ASSERT_TRUE(save_mask_from_selection(doc, row, kCombineReplace, nullptr));
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kSaveSelectionMenuText);
  // Undoing the save changes the channel, which the selection does not show, so the channel is
  // loaded by replace to look into it. That load leaves a frame of its own, and the undo and redo
  // further down work on the load, not on the save.
  undo(false);
  Select(Nothing);
  ASSERT_TRUE(load_mask_to_selection(doc, row, kCombineReplace));
  ExpectSelection(Left);  // the channel as it was before the save
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kLoadSelectionMenuText);
  undo(false);
  ExpectSelection(Nothing);
  redo();
  ExpectSelection(Left);
}

TEST_F(LoadSaveSelection, TheLayerMaskReplacesTheSelectionWhateverTheOperation) {
  AddLayer(Rect{0, 0, kHeight, kWidth}, Left);
  ASSERT_TRUE(new_layer_mask(lay, lay->bounds, 255));
  mask_list_reset();
  // The layer mask's values are the selection bytes: 0 selected on the left.
  std::vector<uint8_t> values(kWidth);
  // The layer starts at the document's corner and has its size, so a document row is the same row
  // of the mask's store, and one call with 60 values fills it.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) values[size_t(x)] = Left(x, y) ? 0 : 255;
    lay->layer_mask->database->pb_put_mask_packed(y, 0, kWidth, values.data());
  }
  for (short op = 0; op < kCombineCount; ++op) {
    SCOPED_TRACE(op);
    // Top is selected anew for each operation, so a real combine would show: add would leave the
    // upper right quarter selected, and intersect would lose the lower left one.
    Select(Top);
    insqueue(doc->friskets.prev, new frisket);  // a path of the old selection
    ASSERT_TRUE(load_mask_to_selection(doc, Rows(kMaskLayer).front(), op));
    ExpectSelection(Left);
    EXPECT_TRUE(emptyqueue(&doc->friskets)) << "the old selection's paths went";
  }
  Select(Top);
  ASSERT_TRUE(layer_mask_to_selection());
  ExpectSelection(Left);
}

// A layer mask over its layer's rectangle takes the selection at its own place in the document.
TEST_F(LoadSaveSelection, SavingIntoALayerMaskMeetsItAtItsPlace) {
  Rect const r{5, 10, 25, 40};
  AddLayer(r, [](int, int) { return true; });
  ASSERT_TRUE(new_layer_mask(lay, lay->bounds, 255));
  mask_list_reset();
  // The mask covers columns 10 to 39 and rows 5 to 24. Of Corner it can hold only columns 10 to 19
  // in rows 5 to 9; the rest has no place in the mask and comes back unselected.
  auto inside = [&](int x, int y) { return y >= r.top && y < r.bottom && x >= r.left && x < r.right; };
  Select(Corner);
  ASSERT_TRUE(save_mask_from_selection(doc, Rows(kMaskLayer).front(), kCombineReplace, nullptr));
  Select(Nothing);
  ASSERT_TRUE(load_mask_to_selection(doc, Rows(kMaskLayer).front(), kCombineReplace));
  ExpectSelection([&](int x, int y) { return Corner(x, y) && inside(x, y); });
  undo(false);  // the load
  undo(false);  // the save: the mask hides nothing again
  ASSERT_TRUE(load_mask_to_selection(doc, Rows(kMaskLayer).front(), kCombineReplace));
  ExpectSelection(Nothing);
}

// Loading the layer's channel rewrites the layer's transparency; the layer's pixels are kept in a
// frame first, so that undo gives the old transparency back.
TEST_F(LoadSaveSelection, ALayersChannelLoadsIntoItsTransparencyAndUndoGivesTheOldOneBack) {
  Rect const r{5, 10, 25, 40};
  AddLayer(r, [](int, int) { return true; });
  user_mask* channel = new_user_mask(doc, lay, nullptr);
  ASSERT_NE(channel, nullptr);
  mask_list_reset();
  ASSERT_EQ(Rows(kMaskFloaterUser).size(), 1u);
  // The channel holds all of the left half of the layer, nothing of the right.
  Select(Top);
  std::vector<uint32_t> row(size_t(lay->width));
  // x and y count within the store, so content_left is taken off: the layer's first 15 columns,
  // document columns 10 to 24, get 255. In a channel 255 means held, the opposite of the selection
  // bytes, where 0 is selected.
  for (int y = 0; y < lay->height; ++y) {
    for (int x = 0; x < lay->width; ++x) row[size_t(x)] = x - lay->content_left < 15 ? 255 : 0;
    put_mask_span(channel, short(y), 0, short(lay->width), row.data(), 0);
  }
  std::string const recorded = Recorded(
      [&] { ASSERT_TRUE(load_mask_to_selection(doc, Rows(kMaskFloaterUser).front(), kCombineIntersect)); });
  EXPECT_EQ(recorded, "load_selection mask_type 3 index 1 op 3\n");
  // Document column 12 is the layer's column 2, in the half the channel holds; column 30 is its
  // column 20, in the other half. Both were opaque before the load.
  EXPECT_EQ(LayerTop(12, 8), 0u) << "still opaque where the channel holds it";
  EXPECT_EQ(LayerTop(30, 8), 255u) << "transparent where it does not";
  ExpectSelection(Top);  // the document's selection is untouched
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kLoadSelectionMenuText);
  undo(false);
  EXPECT_EQ(LayerTop(30, 8), 0u) << "undo gives the old transparency back";
  redo();
  EXPECT_EQ(LayerTop(30, 8), 255u);
}

TEST_F(LoadSaveSelection, ALayersOpacityBecomesTheSelection) {
  // The layer's columns 30 to 39 are transparent, so they must neither select anything nor take
  // anything away. Top ends at row 19, inside the layer's rows 5 to 24, so the subtract case cuts
  // columns 10 to 29 out of rows 5 to 19.
  struct Case {
    char const* what;
    short op;
    Region before, want;
  } const cases[] = {
      {"replace", kCombineReplace, Top, [](int x, int y) { return x >= 10 && x < 30 && y >= 5 && y < 25; }},
      {"subtract", kCombineSubtract, Top,
       [](int x, int y) { return Top(x, y) && !(x >= 10 && x < 30 && y >= 5 && y < 25); }},
  };
  // Opaque over columns 10 to 29 of a layer reaching to column 39.
  AddLayer(Rect{5, 10, 25, 40}, [](int x, int) { return x < 30; });
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Select(c.before);
    int const frames = Frames();
    char expected[48];
    std::snprintf(expected, sizeof expected, "load_selection_from_layer op %d\n", c.op);
    EXPECT_EQ(Recorded([&] { ASSERT_TRUE(load_layer_to_selection(doc, lay, c.op)); }), expected);
    ExpectSelection(c.want);
    EXPECT_EQ(Frames(), frames + 1);
  }
  // The last case was the subtract over Top, so one undo leads back to Top and one redo to that
  // case's result.
  undo(false);
  ExpectSelection(Top);
  redo();
  ExpectSelection(cases[1].want);
  // Wholly outside the document: nothing, no frame, nothing recorded.
  lay->bounds = Rect{100, 100, 120, 130};
  int const frames = Frames();
  EXPECT_EQ(Recorded([&] { EXPECT_FALSE(load_layer_to_selection(doc, lay, kCombineReplace)); }), "");
  EXPECT_EQ(Frames(), frames);
  ExpectSelection(cases[1].want);
}

TEST_F(LoadSaveSelection, RowsTheOperationsDoNotServeChangeNothing) {
  Select(Top);
  mask_entry* image = get_nth_mask(doc, 0);
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(load_mask_to_selection(doc, image, kCombineReplace));
  EXPECT_FALSE(save_mask_from_selection(doc, image, kCombineReplace, nullptr));
  mask_entry* row = NewChannelRow();
  EXPECT_FALSE(load_mask_to_selection(doc, row, 4)) << "no fifth operation";
  EXPECT_FALSE(save_mask_from_selection(doc, row, -1, nullptr));
  // The one frame is that of NewChannelRow; the four refused calls added none.
  EXPECT_EQ(Frames(), 1);
  // Steps naming rows past those of their kind play as nothing.
  for (char const* line :
       {"save_selection mask_type 2 index 2 op 0 record_name_code 0",
        "load_selection mask_type 2 index 2 op 1", "load_selection mask_type 3 index 1 op 0"}) {
    SCOPED_TRACE(line);
    auto parsed = open_memory_writer(false);
    ASSERT_TRUE(picturetest::parse_script_line(parsed.get(), line));
    picturetest::Bytes const step = picturetest::bytes_of(*parsed);
    EXPECT_EQ(Recorded([&] { EXPECT_TRUE(picturetest::run_stream(step, kHandlerPlayBack)); }), "");
  }
  EXPECT_EQ(Frames(), 1);
  EXPECT_EQ(Channels(), 1);
  ExpectSelection(Top);
}

TEST_F(LoadSaveSelection, StepsPrintReadBackAndRefuseMalformedText) {
  // Numbers out of range are not refused but brought into it: type 9 becomes 3, index 40 becomes
  // 32, op -2 becomes 0. A missing keyword, value or name, an unclosed string and leftover text
  // are refused, each with its error code.
  struct Case {
    char const* line;
    char const* printed;  // null: refused
    short error;
  } const cases[] = {
      {"load_selection mask_type 2 index 1 op 3", "load_selection mask_type 2 index 1 op 3\n", 0},
      {"load_selection mask_type 9 index 40 op -2", "load_selection mask_type 3 index 32 op 0\n", 0},
      {"load_selection mask_type 2 index 1", nullptr, kParseErrorKeywordMissing},
      {"load_selection mask_type 2 index 1 op 1 extra", nullptr, kParseErrorNotAtLineEnd},
      {"save_selection mask_type 2 index 0 op 0 record_name_code 1 \"Sky line\"",
       "save_selection mask_type 2 index 0 op 0 record_name_code 1 \"Sky line\"\n", 0},
      {"save_selection mask_type 3 index 2 op 1 record_name_code 0",
       "save_selection mask_type 3 index 2 op 1 record_name_code 0\n", 0},
      {"save_selection mask_type 2 index 0 op 0 record_name_code 1", nullptr, kParseErrorStringMissing},
      {"save_selection mask_type 2 index 0 op 0 record_name_code 1 \"open", nullptr, kParseErrorBadString},
      {"load_selection_from_layer op 2", "load_selection_from_layer op 2\n", 0},
      {"load_selection_from_layer", nullptr, kParseErrorKeywordMissing},
      {"load_selection_from_layer op", nullptr, kParseErrorValueMissing},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.line);
    // err_code is shared by all parsing, so it is cleared before each line to make the code read
    // below belong to that line, and once more after the loop for whatever runs next.
    reset_script_parse_error();
    auto parsed = open_memory_writer(false);
    bool const ok = picturetest::parse_script_line(parsed.get(), c.line);
    EXPECT_EQ(ok, c.printed != nullptr);
    if (c.printed) {
      std::string const printed = picturetest::print_stream(picturetest::bytes_of(*parsed));
      EXPECT_EQ(printed, c.printed);
      auto again = open_memory_writer(false);
      std::string line = printed;
      // The printed step ends in a newline, which is taken off before the text is parsed again.
      line.pop_back();
      ASSERT_TRUE(picturetest::parse_script_line(again.get(), line));
      EXPECT_EQ(picturetest::bytes_of(*again), picturetest::bytes_of(*parsed)) << "the same token again";
    } else {
      EXPECT_EQ(err_code, c.error);
    }
  }
  reset_script_parse_error();
}

// The script list shows each value of each step where the step keeps it; a step cut short is
// refused.
TEST_F(LoadSaveSelection, TheScriptListShowsEachValueInItsPlace) {
  struct Case {
    char const* line;
    // Offsets count from the token's start: eight bytes of header, then values of two bytes each,
    // at 8, 10 and 12. The name code of a save, at 14, is not among the expected rows.
    std::vector<int32_t> offsets;  // of the rows, in order
  } const cases[] = {
      {"load_selection mask_type 2 index 1 op 3", {8, 10, 12}},
      {"save_selection mask_type 2 index 0 op 0 record_name_code 1 \"Sky\"", {8, 10, 12}},
      {"load_selection_from_layer op 2", {8}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.line);
    auto parsed = open_memory_writer(false);
    ASSERT_TRUE(picturetest::parse_script_line(parsed.get(), c.line));
    picturetest::Bytes const token = picturetest::bytes_of(*parsed);
    token_header header;
    auto reader = open_memory_reader(token);
    ASSERT_EQ(session_get_bytes(reader.get(), &header, sizeof header, kValueHeader), kReadOk);
    script_handler const handler = handler_for_token(header);
    ASSERT_NE(handler, nullptr);
    ScriptListRows listed;
    ASSERT_TRUE(ScriptListRows::describe(handler, token));
    std::vector<int32_t> offsets;
    for (script_list_element const& row : ScriptListRows::rows())
      if (offsets.empty() || offsets.back() != row.offset) offsets.push_back(row.offset);
    EXPECT_EQ(offsets, c.offsets);
    // Two bytes go from the end while the header keeps its old length, so the token is shorter
    // than it claims.
    picturetest::Bytes const cut(token.begin(), token.end() - 2);
    EXPECT_FALSE(ScriptListRows::describe(handler, cut)) << "cut short";
  }
}

// A token whose name does not fill the length its header gives is refused, and nothing is saved.
TEST_F(LoadSaveSelection, ADamagedSaveStepIsRefusedAndSavesNothing) {
  auto parsed = open_memory_writer(false);
  ASSERT_TRUE(picturetest::parse_script_line(
      parsed.get(), "save_selection mask_type 2 index 0 op 0 record_name_code 1 \"Abc\""));
  picturetest::Bytes good = picturetest::bytes_of(*parsed);
  struct Case {
    char const* what;
    // Byte 7 is the low end of the token's length, 14 and 15 hold the name code, and 16 is the
    // name's length byte. That byte is 3 for "Abc"; set to 9, it claims six characters more than
    // the name has.
    std::function<void(picturetest::Bytes&)> damage;
  } const cases[] = {
      {"a name longer than the token", [](picturetest::Bytes& b) { b[16] = 9; }},
      {"a length with no room for the name",
       [](picturetest::Bytes& b) {
         b[7] = 16;
         b.resize(16);
       }},
      {"a name code without its name",
       [](picturetest::Bytes& b) { b[14] = 0, b[15] = 1, b.resize(16), b[7] = 16; }},
      {"a fixed token with a wrong length",
       [](picturetest::Bytes& b) {
         // A length of 12 has room for mask type 2 and index 1 only; the operation, two bytes at
         // offset 12, is absent.
         b = {0x01, 0x0F, 0, 0, 0, 0, 0, 12, 0, 2, 0, 1};  // 271 with 4 bytes of values
       }},
  };
  Select(Top);
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    picturetest::Bytes bad = good;
    c.damage(bad);
    EXPECT_FALSE(picturetest::run_stream(bad, kHandlerPlayBack));
    EXPECT_EQ(Channels(), 0);
    EXPECT_EQ(Frames(), 0);
  }
  ExpectSelection(Top);
}

// Played back, each step does what its gesture did, from the same state (the gesture undone),
// and records the same step again.
TEST_F(LoadSaveSelection, PlaybackDoesWhatTheGestureDid) {
  AddLayer(Rect{5, 10, 25, 40}, [](int x, int) { return x < 30; });
  Select(Left);
  NewChannelRow();
  // Rows are made anew when undo changes the list: each gesture finds its row when it runs.
  auto row = [&] { return Rows(kMaskUser).front(); };
  unsigned char const named[] =
      "\x03"
      "Sky";
  struct Case {
    char const* what;
    std::function<bool()> gesture;
  } const cases[] = {
      {"a new named channel", [&] { return save_mask_from_selection(doc, nullptr, kCombineReplace, named); }},
      {"added into a channel", [&] { return save_mask_from_selection(doc, row(), kCombineAdd, nullptr); }},
      {"loaded by subtract", [&] { return load_mask_to_selection(doc, row(), kCombineSubtract); }},
      {"the layer's opacity by intersect",
       [&] { return load_layer_to_selection(doc, lay, kCombineIntersect); }},
  };
  // The state compared is the document's pixels, colour bits included, followed by samples from
  // every seventh column of each channel. The vectors also differ in length when the number of
  // channels does, so a missing channel cannot go unnoticed.
  auto state = [&] {
    std::vector<uint32_t> all(size_t(kHeight) * kWidth);
    for (int y = 0; y < kHeight; ++y) doc->color_db->pb_get(y, 0, kWidth, all.data() + size_t(y) * kWidth);
    for (mask_entry* r : Rows(kMaskUser))
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; x += 7) {
          uint32_t v = 0;
          get_mask_span(r->mask, short(y), short(x), 1, &v, 0);
          all.push_back(v);
        }
    return all;
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Select(Top);
    std::string const recorded = Recorded([&] { ASSERT_TRUE(c.gesture()); });
    ASSERT_FALSE(recorded.empty());
    std::vector<uint32_t> const done = state();
    // Channels stay from case to case: the one named Sky, made again by playback in the first
    // case, is still the last row at the end, while row() goes on finding the channel that holds
    // Left.
    size_t const rows = Rows(kMaskUser).size();
    undo(true);
    auto parsed = open_memory_writer(false);
    std::string line = recorded;
    line.pop_back();
    ASSERT_TRUE(picturetest::parse_script_line(parsed.get(), line));
    picturetest::Bytes const step = picturetest::bytes_of(*parsed);
    // Playback runs under a recorder of its own, and the step recorded there must print as the
    // same line. A script recorded from a playback therefore repeats the first script.
    EXPECT_EQ(Recorded([&] { ASSERT_TRUE(picturetest::run_stream(step, kHandlerPlayBack)); }), recorded);
    EXPECT_EQ(Rows(kMaskUser).size(), rows);
    EXPECT_EQ(state(), done);
  }
  EXPECT_EQ(Name(Rows(kMaskUser).back()->name), "Sky");
}

}  // namespace
