// The choice of store, tile and vector procedures by pen type, depth method, clone type, selected
// mask and eraser. Every slot starts from a sentinel, so a row that keeps a slot shows apart from a
// row that writes a procedure that is still missing (a null).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "DabTestSupport.h"
#include "TestHost.h"
#include "brushengine/BrushEngineInit.h"
#include "brushengine/core/BrushStateSetters.h"
#include "brushengine/core/BrushUsePredicates.h"
#include "brushengine/stores/PenTypeProcedures.h"
#include "brushengine/stores/PenTypes.h"
#include "picture/model/Canvas.h"
#include "picture/records/CanvasRecords.h"
#include "raster/RIP.h"

namespace {

// These do nothing and matter only for their addresses. Three of them share one signature but are
// separate functions, so the colour vector, depth vector and warp slots each start from a value of
// their own.
void KeptStore(void*, Point, void*, void*, BrushStateRec*) {}
void KeptTile(pen_header*, Point, tileinfo*, picture*, BrushStateRec*) {}
void KeptVector(VectorBrushMessage*, BrushStateRec*) {}
void KeptDepthVector(VectorBrushMessage*, BrushStateRec*) {}
void KeptWarp(VectorBrushMessage*, BrushStateRec*) {}

constexpr StoreProc kKeptStore = KeptStore;
constexpr TileProc kKeptTile = KeptTile;
constexpr VectorProc kKeptVector = KeptVector;

// At file scope because the host's function table takes lambdas that capture nothing. PenHost's
// constructor resets both, so a test must set them after it has made its host.
bool directional_grain = false;
short methods_category = 0;

struct Slots {
  StoreProc store;
  TileProc tile;
  VectorProc vector;
};

// A host whose drawing target is the document itself, with a mask prepared but not yet selected.
// The procedure slots are globals outside this object, so the destructor has to clear them.
class PenHost : public TestHost {
 public:
  PenHost() {
    // The context keeps the address, so a test can change the member later without installing the
    // context again.
    context.preserve_transparency = &preserve_transparency;
    functions.GetDirectionalGrain = [] { return directional_grain; };
    functions.get_methods_category = [] { return methods_category; };
    Install();
    directional_grain = false;
    methods_category = 0;
    main_drawing_picture = &document;
    main_drawing_buffer = &document;
    mask.type = kMaskUser;
    mask.mask = &channel;
  }
  ~PenHost() {
    // Choosing a colourising pen type leaves a table in the brush state, and the host frees it
    // here. Other pen types leave it null, which free ignores.
    std::free(bsr.mask_table);
    set_storeproc(nullptr);
    tileproc = impastotileproc = nullptr;
    vectorproc = impastovectorproc = warpproc = nullptr;
    impastostoreproc = nullptr;
  }

  // Puts a sentinel in each of the seven slots. Without it, a row that keeps a slot would show
  // whatever the row before had chosen.
  void Preset() {
    set_storeproc(KeptStore);
    tileproc = KeptTile;
    vectorproc = KeptVector;
    impastostoreproc = KeptStore;
    impastotileproc = KeptTile;
    impastovectorproc = KeptDepthVector;
    warpproc = KeptWarp;
  }
  // The slots after choosing for the pen type from the sentinels.
  Slots Choose(int pen_type) {
    // Only the slots go back to sentinels between calls; the other variant fields, such as wet,
    // carry over from one choice to the next on the same host.
    bdef.pen_type = int16_t(pen_type);
    Preset();
    set_pen_type();
    return Current();
  }
  // Reads the slots as they stand, for tests that call set_pen_type themselves and must not have
  // the sentinels put back.
  static Slots Current() { return {active_storeproc(), tileproc, vectorproc}; }
  // Selecting takes both the mask on the document and the document as main buffer. The drawing
  // picture stays as it was.
  void SelectMask(mask_type kind) {
    mask.type = kind;
    document.selected_mask = &mask;
    main_buffer = &document;
  }
  // Painting into a layer rather than straight into the document's pixels.
  void PaintLayer() { main_drawing_picture = &layer_picture; }

  uint8_t preserve_transparency = 0;
  canvas document;
  picture layer_picture;
  user_mask channel;
  mask_entry mask;
};

// Uses EXPECT so that one wrong slot does not hide the others, nor the rows after it; the text
// says which row failed.
void ExpectSlots(const Slots& got, const Slots& want, const std::string& what) {
  EXPECT_EQ(got.store, want.store) << what;
  EXPECT_EQ(got.tile, want.tile) << what;
  EXPECT_EQ(got.vector, want.vector) << what;
}

// One line of an expected table, shared by the colour, pixel well and mask tables.
struct Row {
  int pen_type;
  Slots slots;
};

// Painting colour with neither pixel well nor directional grain, into the document's own pixels.
const Row kColourRows[] = {
    {1, {pen_store, regular_tile, flat_overwrite}},
    {2, {pen_store, regular_tile, pen_opacity}},
    {3, {pen_store, regular_tile, pen_subtractive}},
    {4, {pen_store, grain_tile, grain_flat_opacity}},
    {5, {pen_store, grain_tile, grain_pen_opacity}},
    {6, {pen_store, grain_tile, grain_pen_subtractive}},
    {7, {pen_store, grain_tile, grain_threshold_overwrite}},
    {8, {pen_store, grain_tile, grain_bandpass_opacity}},
    {9, {pen_store, grain_tile, grain_bandpass_subtractive}},
    {10, {pen_store, regular_tile, bandpass_subtractive}},
    {11, {clone_store, regular_clone_tile, clone_pen_opacity}},
    {12, {clone_store, grain_clone_tile, grain_clone_opacity}},
    {13, {clone_store, regular_clone_tile, clone_flat_overwrite}},
    {14, {clone_store, grain_clone_tile, grain_clone_bandpass_opacity}},
    {15, {pen_store, regular_tile, pen_eraser}},
    {16, {pen_store, regular_tile, mask_colorize}},
    {17, {drop_store, kKeptTile, kKeptVector}},
    {18, {clone_store, drop_clone_tile, kKeptVector}},
    {19, {pen_store, regular_tile, pen_remove_density}},
    {20, {pen_store, regular_tile, pen_increase_density}},
    {21, {pen_store, grain_tile, grain_threshold_subtractive}},
    {22, {wet_store, grain_wet_tile, grain_wet_subtractive}},
    {23, {wet_store, grain_wet_tile, wet_remove_density}},
    {24, {wet_store, grain_wet_tile, wet_subtractive}},
    {25, {drop_store, kKeptTile, kKeptVector}},
    {26, {drop_store, kKeptTile, kKeptVector}},
    {27, {drop_store, kKeptTile, kKeptVector}},
    {28, {pen_mask_store, regular_mask_tile, pen_mask}},
    {29, {pen_mask_store, regular_mask_tile, flat_mask_overwrite}},
    {30, {pen_mask_store, grain_mask_tile, grain_bandpass_opacity_mask}},
    {31, {pen_mask_store, grain_mask_tile, grain_threshold_overwrite_mask}},
    {32, {pen_mask_store, grain_mask_tile, grain_pen_opacity_mask}},
    {33, {pen_mask_store, regular_mask_tile, pen_zbuf_mask}},
    {34, {pen_store, grain_tile, grain_colorize}},
    {35, {digital_wet_store, grain_digital_wet_tile, grain_digital_wet_subtractive}},
    {36, {digital_wet_store, grain_digital_wet_tile, digital_wet_remove_density}},
    {37, {digital_wet_store, grain_digital_wet_tile, digital_wet_diffuse_subtractive}},
    {38, {digital_wet_store, grain_digital_wet_tile, grain_digital_wet_subtractive}},
    {39, {digital_wet_store, grain_digital_wet_tile, grain_marker_opacity}},
    // No pen type, beyond the table, a plug-in's: all three kept.
    {0, {kKeptStore, kKeptTile, kKeptVector}},
    {-1, {kKeptStore, kKeptTile, kKeptVector}},
    {40, {kKeptStore, kKeptTile, kKeptVector}},
    {105, {kKeptStore, kKeptTile, kKeptVector}},
};

// The pixel well's own sets.
const Row kWellRows[] = {
    {1, {pen_store, regular_clone_tile, clone_flat_overwrite}},
    {2, {pen_store, regular_clone_tile, clone_pen_opacity}},
    {5, {pen_store, grain_clone_tile, grain_clone_opacity}},
    {8, {pen_store, grain_clone_tile, grain_clone_bandpass_opacity}},
};
// Pen types whose store is the grain store: directional grain makes it dirgrain_store.
const int kGrainStorePenTypes[] = {4, 5, 6, 7, 8, 9, 21, 34};

TEST(PenTypes, ColourRowPerPenType) {
  // One host serves the whole table, as Choose sets the sentinels afresh for each row.
  PenHost host;
  for (const Row& r : kColourRows)
    ExpectSlots(host.Choose(r.pen_type), r.slots, "pen type " + std::to_string(r.pen_type));
}

TEST(PenTypes, WellAndDirectionalGrainChooseTheirSets) {
  struct Case {
    bool well, directional;
  };
  // The fourth combination, neither well nor directional grain, is the test above.
  for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
    PenHost host;
    directional_grain = c.directional;
    // The flag alone is not enough: the well also needs resat below 1, as the predicate test at
    // the end of the file shows. The ASSERT below makes sure that the setup really gives the case
    // named.
    if (c.well) host.bdef.behavior_flags = kTwoDimensionalWell, host.bdef.resat = 0.5f;
    ASSERT_EQ(use_pixel_well(), c.well);
    for (const Row& r : kColourRows) {
      Slots want = r.slots;
      const Row* well = std::find_if(std::begin(kWellRows), std::end(kWellRows),
                                     [&](const Row& w) { return w.pen_type == r.pen_type; });
      // The well's row is looked up first and wins whole. With both on, pen type 5 gives
      // pen_store, grain_clone_tile and grain_clone_opacity, while pen type 4, which has no well
      // row, keeps its tile and vector and only changes its store to dirgrain_store.
      if (c.well && well != std::end(kWellRows))
        want = well->slots;  // pen types 5 and 8 store with pen_store even under directional grain
      else if (c.directional && std::ranges::count(kGrainStorePenTypes, r.pen_type))
        want.store = dirgrain_store;
      ExpectSlots(host.Choose(r.pen_type), want,
                  "pen type " + std::to_string(r.pen_type) + (c.well ? " well" : "") +
                      (c.directional ? " directional" : ""));
    }
  }
}

TEST(PenTypes, WetFollowsTheWatercolourPenTypes) {
  PenHost host;
  for (int pen : {22, 2, 23, 21, 24, 25, 0}) {
    // 7 is neither of the two results, so the choice must write the field each time, even for pen
    // type 0, which keeps all three procedures.
    host.bdef.wet = 7;
    host.Choose(pen);
    EXPECT_EQ(host.bdef.wet, pen >= 22 && pen <= 24 ? 1 : 0) << pen;
  }
  // Set and cleared on the same variant.
  host.Choose(22);
  EXPECT_EQ(host.bdef.wet, 1);
  host.Choose(2);
  EXPECT_EQ(host.bdef.wet, 0);
}

// Painting into the selected mask channel or layer mask.
const Row kMaskRows[] = {
    {1, {pen_mask_store, regular_mask_tile, flat_mask_overwrite}},
    {2, {pen_mask_store, regular_mask_tile, pen_mask}},
    {3, {pen_mask_store, regular_mask_tile, pen_subtractive_mask}},
    {4, {pen_mask_store, grain_mask_tile, grain_pen_opacity_mask}},
    {5, {pen_mask_store, grain_mask_tile, grain_pen_opacity_mask}},
    {6, {pen_mask_store, grain_mask_tile, grain_pen_subtractive_mask}},
    {7, {pen_mask_store, grain_mask_tile, grain_threshold_overwrite_mask}},
    {8, {pen_mask_store, grain_mask_tile, grain_bandpass_opacity_mask}},
    {9, {pen_mask_store, grain_mask_tile, grain_bandpass_subtractive_mask}},
    {10, {pen_mask_store, regular_mask_tile, bandpass_subtractive_mask}},
    {11, {pen_mask_store, regular_mask_tile, pen_mask}},
    {12, {pen_mask_store, grain_mask_tile, grain_bandpass_opacity_mask}},
    {13, {pen_mask_store, regular_mask_tile, flat_mask_overwrite}},
    {14, {pen_mask_store, grain_mask_tile, grain_bandpass_opacity_mask}},
    {15, {pen_mask_store, regular_mask_tile, mask_eraser}},
    {16, {pen_mask_store, regular_mask_tile, pen_mask}},
    {17, {pen_mask_store, regular_mask_tile, pen_mask}},
    {18, {pen_mask_store, regular_mask_tile, pen_mask}},
    {19, {pen_mask_store, regular_mask_tile, pen_mask}},
    {20, {pen_mask_store, regular_mask_tile, pen_mask}},
    {21, {pen_mask_store, grain_mask_tile, grain_threshold_subtractive_mask}},
    {22, {wet_store, grain_wet_tile, vector_nop}},
    {23, {wet_store, grain_wet_tile, vector_nop}},
    {24, {wet_store, grain_wet_tile, vector_nop}},
    {25, {pen_mask_store, regular_mask_tile, pen_mask}},
    {26, {pen_mask_store, regular_mask_tile, pen_mask}},
    {27, {pen_mask_store, regular_mask_tile, pen_mask}},
    {28, {pen_mask_store, regular_mask_tile, pen_mask}},
    {29, {pen_mask_store, regular_mask_tile, flat_mask_overwrite}},
    {30, {pen_mask_store, grain_mask_tile, grain_bandpass_opacity_mask}},
    {31, {pen_mask_store, grain_mask_tile, grain_threshold_overwrite_mask}},
    {32, {pen_mask_store, grain_mask_tile, grain_pen_opacity_mask}},
    {33, {pen_mask_store, regular_mask_tile, pen_zbuf_mask}},
    {34, {pen_mask_store, regular_mask_tile, pen_mask}},
    {35, {pen_store, grain_tile, vector_nop}},
    {36, {pen_store, grain_tile, vector_nop}},
    {37, {pen_store, grain_tile, vector_nop}},
    // The markers and anything beyond keep all three.
    {38, {kKeptStore, kKeptTile, kKeptVector}},
    {39, {kKeptStore, kKeptTile, kKeptVector}},
    {0, {kKeptStore, kKeptTile, kKeptVector}},
    {105, {kKeptStore, kKeptTile, kKeptVector}},
};

// The expected rows do not depend on which of these four kinds is selected, so the one table is
// run for each of them with a new host.
TEST(PenTypes, MaskRowPerPenType) {
  for (mask_type kind : {mask_type(1), mask_type(2), mask_type(3), mask_type(4)}) {
    PenHost host;
    host.SelectMask(kind);
    for (const Row& r : kMaskRows) {
      const std::string what =
          "mask kind " + std::to_string(kind) + " pen type " + std::to_string(r.pen_type);
      ExpectSlots(host.Choose(r.pen_type), r.slots, what);
      // No depth, no warp, and the warp and depth vector slots are cleared all the same.
      EXPECT_EQ(warpproc, nullptr) << what;
      EXPECT_EQ(impastovectorproc, nullptr) << what;
    }
  }
}

// The same eraser and depth settings that take over in EraserOverridesWhateverThePenTypeChose have
// no say here: the mask row for pen type 2 stands. The depth store and tile keep their sentinels,
// but the depth vector is cleared.
TEST(PenTypes, MaskChannelPaintsWithoutDepthOrEraserOverride) {
  PenHost host;
  host.SelectMask(mask_type(2));
  host.bdef.dab_type = 4;  // an eraser
  host.bdef.z_drawing_type = 1;
  host.bdef.clone_type = 5;
  ExpectSlots(host.Choose(2), {pen_mask_store, regular_mask_tile, pen_mask}, "eraser into a mask");
  EXPECT_EQ(impastostoreproc, kKeptStore);
  EXPECT_EQ(impastotileproc, kKeptTile);
  EXPECT_EQ(impastovectorproc, nullptr);
  EXPECT_EQ(warpproc, nullptr);
}

// Pen type 28 has the same three procedures in the colour and mask tables, so it cannot tell them
// apart. Pen type 17 can: the mask table would give pen_mask_store, the colour table gives
// drop_store and keeps the rest.
TEST(PenTypes, CanvasSelectionIsNoMaskChannel) {
  PenHost host;
  host.SelectMask(kMaskCanvas);
  ExpectSlots(host.Choose(28), {pen_mask_store, regular_mask_tile, pen_mask}, "frisket");
  ExpectSlots(host.Choose(17), {drop_store, kKeptTile, kKeptVector}, "drop");
}

// The depth well changes the outcome only for types 1 and 2, which then take the clone depth tile
// and vp_vector; type 3 gives the same set with and without it. Types outside 1 to 5 keep the
// store and tile but still clear the vector.
TEST(PenTypes, DepthRowPerDrawingType) {
  struct DepthRow {
    int z;
    bool depth_well;
    Slots slots;
  };
  const DepthRow rows[] = {
      {1, false, {pen_depth_store, regular_tile, vp_pen}},
      {1, true, {pen_depth_store, regular_clone_depth_tile, vp_vector}},
      {2, false, {pen_depth_store, regular_tile, vp_pen_limit}},
      {2, true, {pen_depth_store, regular_clone_depth_tile, vp_vector}},
      {3, false, {pen_depth_store, grain_tile, vp_pen_grain}},
      {3, true, {pen_depth_store, grain_tile, vp_pen_grain}},
      {4, true, {clone_depth_store, regular_clone_depth_tile, vp_clone}},
      {5, true, {clone_depth_store, regular_clone_depth_tile, vp_weaving}},
      {0, true, {kKeptStore, kKeptTile, nullptr}},
      {6, false, {kKeptStore, kKeptTile, nullptr}},
      {-1, false, {kKeptStore, kKeptTile, nullptr}},
  };
  ASSERT_TRUE(RIP_init());
  for (const DepthRow& r : rows) {
    PenHost host;
    host.bdef.z_drawing_type = int16_t(r.z);
    if (r.depth_well) {
      // The depth well needs both a valid depth plane and a plow other than 0, so rows without it
      // leave both alone. The ASSERT after this block confirms which case is being run.
      ASSERT_TRUE(picture_database::new_database(host.document.depth_db, &host.document, 8, 8, 0,
                                                 kTileDataInt, true, 0, 0));
      host.bdef.plow = 0.5f;
    }
    ASSERT_EQ(use_pixel_well_depth(), r.depth_well);
    // Pen type 3 only serves to run the choice; its colour procedures are not compared here.
    host.Choose(3);
    ExpectSlots({impastostoreproc, impastotileproc, impastovectorproc}, r.slots,
                "z-drawing-type " + std::to_string(r.z) + (r.depth_well ? " depth well" : ""));
  }
}

// The eraser settles the slots after the pen type and the depth type have had their turn. It
// replaces the procedures even for pen types 0 and 105, which would otherwise keep the sentinels,
// and clears the depth store that drawing type 1 would set. The depth tile shows the order: it has
// already moved from its sentinel to regular_tile.
TEST(PenTypes, EraserOverridesWhateverThePenTypeChose) {
  for (int pen : {2, 5, 17, 22, 0, 105}) {
    PenHost host;
    host.bdef.dab_type = 4;
    host.bdef.z_drawing_type = 1;
    host.bdef.clone_type = 5;
    const std::string what = "pen type " + std::to_string(pen);
    ExpectSlots(host.Choose(pen), {eraser_store, eraser_tile, vector_nop}, what);
    EXPECT_EQ(impastostoreproc, nullptr) << what;
    EXPECT_EQ(impastovectorproc, nullptr) << what;
    EXPECT_EQ(impastotileproc, regular_tile) << what;  // the depth row's, not cleared
  }
}

// Only one combination leaves the plain eraser: a drawing picture other than the document, with
// transparency not preserved. That one goes through the mask store and tile with mask_eraser.
TEST(PenTypes, EraserPenTypeIntoTheDocumentOrALayer) {
  struct Case {
    bool layer, preserve;
    Slots slots;
  };
  const Case cases[] = {
      {false, false, {pen_store, regular_tile, pen_eraser}},
      {false, true, {pen_store, regular_tile, pen_eraser}},
      {true, true, {pen_store, regular_tile, pen_eraser}},
      {true, false, {pen_mask_store, regular_mask_tile, mask_eraser}},
  };
  for (const Case& c : cases) {
    PenHost host;
    if (c.layer) host.PaintLayer();
    host.preserve_transparency = c.preserve;
    ExpectSlots(host.Choose(15), c.slots,
                std::string(c.layer ? "layer" : "document") + (c.preserve ? " preserving" : ""));
  }
}

TEST(PenTypes, WarpFollowsTheCloneTypeOfTheCloners) {
  // Indexed by clone type: 2 to 6 are affine, 7 bilinear, 8 perspective, and 0, 1 and 9 have no
  // warp.
  const VectorProc by_type[] = {
      nullptr,         nullptr,         affine_warpproc,   affine_warpproc,      affine_warpproc,
      affine_warpproc, affine_warpproc, bilinear_warpproc, perspective_warpproc, nullptr};
  // Pen type 18 also stores with clone_store but is not one of the cloners that warp, so it must
  // come out null like pen type 2.
  for (int pen : {11, 12, 13, 14, 2, 18}) {
    for (int type = 0; type < int(std::size(by_type)); ++type) {
      PenHost host;
      host.bdef.clone_type = uint8_t(type);
      host.Choose(pen);
      // The slot held a sentinel before the choice, so a null here means that it was cleared, not
      // merely left alone.
      EXPECT_EQ(warpproc, pen >= 11 && pen <= 14 ? by_type[type] : nullptr)
          << "pen type " << pen << " clone type " << type;
    }
  }
}

TEST(PenTypes, DropAfterGrainKeepsTileAndVector) {
  PenHost host;
  for (int drop : {17, 25, 26, 27}) {
    // The sentinels go in once per drop type and not between the two choices. What pen type 7
    // chose is therefore still there when the drop type replaces the store, and the tile and
    // vector seen afterwards are those of pen type 7.
    host.Preset();
    host.bdef.pen_type = 7;
    set_pen_type();
    host.bdef.pen_type = int16_t(drop);
    set_pen_type();
    ExpectSlots(PenHost::Current(), {drop_store, grain_tile, grain_threshold_overwrite},
                "drop " + std::to_string(drop));
    // A drop type also sets a depth store of its own, without any depth drawing type being asked
    // for here.
    EXPECT_EQ(impastostoreproc, drop_depth_store);
  }
}

// The ramp from the background colour to the current colour, computed here channel by channel.
uint32_t Ramp(uint32_t bkg, uint32_t cur, int i) {
  // The step becomes a fraction of 32768: i = 128 gives (128 << 16) / 255 = 32896, halved to
  // 16448. From 48 to 208 that adds (160 * 16448 + 16383) >> 15 = 80, so the entry is 128. At i =
  // 255 the fraction is 32767, and the added 16383 still brings the result to exactly 208.
  const int half = (i == 255 ? 65535 : (i << 16) / 255) >> 1;
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int b = int(bkg >> shift) & 255, c = int(cur >> shift) & 255;
    // When the channel falls, the product is negative and the shift rounds down: from 255 to 0 at
    // the last entry, (-255 * 32767 + 16383) >> 15 is -255, which reaches 0 exactly. The top byte
    // is never filled.
    out |= uint32_t(b + (((c - b) * half + 16383) >> 15)) << shift;
  }
  return out;
}

TEST(PenTypes, ColourisingPenTypesBuildTheMaskTable) {
  struct Case {
    int pen;
    uint32_t bkg, cur;
  };
  // The cases are a rising ramp whose colours have top bytes set, which must not reach the table,
  // a falling ramp from white to black, and two equal colours, where each entry is the same.
  for (Case c : {Case{16, 0xFF102030, 0x80F0E0D0}, Case{34, 0x00FFFFFF, 0x00000000},
                 Case{16, 0x00336699, 0x00336699}}) {
    PenHost host;
    host.bsr.bkg_color = c.bkg;
    host.bsr.cur_color = c.cur;
    host.Choose(c.pen);
    // Stops the test here if no table was built, as the lines below read through the pointer.
    ASSERT_NE(host.bsr.mask_table, nullptr);
    const auto* table = static_cast<const uint32_t*>(host.bsr.mask_table);
    EXPECT_EQ(table[0], c.bkg & 0x00FFFFFF);
    EXPECT_EQ(table[255], c.cur & 0x00FFFFFF);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(table[i], Ramp(c.bkg, c.cur, i)) << "entry " << i;
  }
  // A pen type that does not colourise builds no table.
  PenHost plain;
  plain.Choose(2);
  EXPECT_EQ(plain.bsr.mask_table, nullptr);
}

TEST(PenTypes, ColourChangeRebuildsTheTableOfTheColourisingPenTypes) {
  PenHost host;
  host.Choose(16);
  void* const table = host.bsr.mask_table;
  host.bsr.cur_color = 0x000000FF;
  brush_color_change();
  EXPECT_EQ(host.bsr.mask_table, table);  // kept, refilled
  EXPECT_EQ(static_cast<const uint32_t*>(table)[255], 0x000000FFu);
  // The pen type is changed without set_pen_type, so the old table is still there. The colour
  // change goes by the pen type in the variant and must leave the table alone: its last entry
  // stays at the earlier colour.
  host.bdef.pen_type = 2;
  host.bsr.cur_color = 0x0000FF00;
  brush_color_change();
  EXPECT_EQ(static_cast<const uint32_t*>(table)[255], 0x000000FFu);
}

// Start-up must replace the variant it finds. Pen type 22 would choose wet_store and set wet, so
// the kept sentinels together with wet at 0 show that the choice was made for pen type 0 instead.
TEST(PenTypes, StartUpChoosesForTheMinimalVariant) {
  PenHost host;
  OpenResourceFile resources(kProgramResources);  // start-up reads the speckle point set
  short application_rsrcid = resources.ref();
  host.context.application_rsrcid = &application_rsrcid;
  // The context was changed after the constructor had installed it, so it is installed again
  // before start-up runs.
  host.Install();
  host.bdef.pen_type = 22;
  host.bdef.wet = 1;
  host.Preset();
  ASSERT_TRUE(BrushEngine_brush_init(*RIP_instance()));
  EXPECT_EQ(host.bdef.wet, 0);
  EXPECT_EQ(warpproc, nullptr);
  ExpectSlots(PenHost::Current(), {kKeptStore, kKeptTile, kKeptVector}, "pen type 0");
}

// Category 5 or the matching flag is enough for multi-colour loading, whatever resat is. The pixel
// well takes category 5 or its own flag, and in addition resat below 1, so the two answers part at
// category 5 with resat 1.0.
TEST(UsePredicates, WellsLoadingAndDeformableBrush) {
  struct Case {
    short category;
    uint32_t flags;
    float resat;
    bool well, multi, deformable;
  };
  const Case cases[] = {
      {0, 0, 0.5f, false, false, false},
      {5, 0, 0.5f, true, true, false},
      {5, 0, 1.0f, false, true, false},  // whole resaturation turns the well off
      {0, kTwoDimensionalWell, 0.0f, true, false, false},
      {0, kTwoDimensionalWell, 1.0f, false, false, false},
      {0, kMultiColorBrush, 0.5f, false, true, false},
      {4, kDeformableBrush, 0.5f, false, false, true},
  };
  for (const Case& c : cases) {
    PenHost host;
    methods_category = c.category;
    host.bdef.behavior_flags = c.flags;
    host.bdef.resat = c.resat;
    EXPECT_EQ(use_pixel_well(), c.well) << c.category << " " << c.flags << " " << c.resat;
    EXPECT_EQ(use_multi_color_loading(), c.multi) << c.category << " " << c.flags;
    EXPECT_EQ(use_deformable_brush(), c.deformable) << c.flags;
  }
}

// Takes away one condition at a time: first the depth plane, then plow, then the drawing picture.
TEST(UsePredicates, DepthWellNeedsAValidDepthPlaneAndPlow) {
  ASSERT_TRUE(RIP_init());
  PenHost host;
  host.bdef.plow = 0.5f;
  EXPECT_FALSE(use_pixel_well_depth());  // no depth plane
  ASSERT_TRUE(picture_database::new_database(host.document.depth_db, &host.document, 8, 8, 0, kTileDataInt,
                                             true, 0, 0));
  EXPECT_TRUE(use_pixel_well_depth());
  host.bdef.plow = 0;
  EXPECT_FALSE(use_pixel_well_depth());
  // Plow goes back to a value that allows the well, so the missing drawing picture is the only
  // cause of the last false.
  host.bdef.plow = 0.5f;
  host.main_drawing_picture = nullptr;
  EXPECT_FALSE(use_pixel_well_depth());
}

}  // namespace
