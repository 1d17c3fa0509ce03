/*
 * Constant tables indexed by pen type, z-drawing-type or clone type give the procedures for each
 * choice. A row holds one or two store, tile and vector sets, the condition that picks the second,
 * and flag bits for extra work. The lookup functions only hand out a pointer to a row, or null
 * outside the table; testing the condition and filling the global slots is left to the caller. The
 * position of a row is its key, so rows cannot be reordered or dropped without changing what a
 * type means.
 */
#include "brushengine/stores/PenTypeTables.h"

#include <array>

#include "brushengine/stores/PenTypeProcedures.h"

namespace {

using enum PenAlternative;

// Fills the second set of rows that have no alternative, and the whole of entry 0.
constexpr PenProcs kNone{nullptr, nullptr, nullptr};

// With the condition none, the second set is never chosen. In rows flagged kKeepTile or
// kKeepVector the null pointers are placeholders that are not installed, so the slot keeps the
// procedure of the previous choice.
constexpr PenChoice Plain(PenProcs p, uint8_t also = kAlsoNothing) { return {p, kNone, none, also}; }
// The second set applies while use_pixel_well() holds. A kGrainStore flag affects only the first
// set, so a grainy row in its well state keeps the store named in its second set, even with
// directional grain on.
constexpr PenChoice Well(PenProcs p, PenProcs well, uint8_t also = kAlsoNothing) {
  return {p, well, pixel_well, also};
}

// Painting colour, by pen type (index). The first set of a kGrainStore row names pen_store.
constexpr std::array kColour{
    Plain(kNone),  // 0: no pen type
    /*  1 FlatOverwrite */
    Well({pen_store, regular_tile, flat_overwrite}, {pen_store, regular_clone_tile, clone_flat_overwrite}),
    /*  2 Opacity */
    Well({pen_store, regular_tile, pen_opacity}, {pen_store, regular_clone_tile, clone_pen_opacity}),
    /*  3 Subtractive */ Plain({pen_store, regular_tile, pen_subtractive}),
    /*  4 GrainFlatOpacity */ Plain({pen_store, grain_tile, grain_flat_opacity}, kGrainStore),
    /*  5 the grainy opacity pen */
    Well({pen_store, grain_tile, grain_pen_opacity}, {pen_store, grain_clone_tile, grain_clone_opacity},
         kGrainStore),
    /*  6 GrainPenSubtractive */ Plain({pen_store, grain_tile, grain_pen_subtractive}, kGrainStore),
    /*  7 GrainThresholdOverwrite */ Plain({pen_store, grain_tile, grain_threshold_overwrite}, kGrainStore),
    /*  8 GrainBandpassOpacity */
    Well({pen_store, grain_tile, grain_bandpass_opacity},
         {pen_store, grain_clone_tile, grain_clone_bandpass_opacity}, kGrainStore),
    /*  9 GrainBandpassSubtractive */ Plain({pen_store, grain_tile, grain_bandpass_subtractive}, kGrainStore),
    /* 10 BandpassSubtractive */ Plain({pen_store, regular_tile, bandpass_subtractive}),
    /* 11 CloneOpacity */ Plain({clone_store, regular_clone_tile, clone_pen_opacity}, kWarpChoice),
    /* 12 GrainCloneOpacity */ Plain({clone_store, grain_clone_tile, grain_clone_opacity}, kWarpChoice),
    /* 13 CloneFlatOverwrite */ Plain({clone_store, regular_clone_tile, clone_flat_overwrite}, kWarpChoice),
    /* 14 GrainCloneBandpassOpacity */
    Plain({clone_store, grain_clone_tile, grain_clone_bandpass_opacity}, kWarpChoice),
    /* 15 Eraser: straight into the document's pixels, or under preserved transparency, else into a
          layer's transparency */
    PenChoice{{pen_store, regular_tile, pen_eraser},
              {pen_mask_store, regular_mask_tile, mask_eraser},
              into_layer,
              kAlsoNothing},
    /* 16 MaskColorize */ Plain({pen_store, regular_tile, mask_colorize}, kMaskTable),
    /* 17 Drop */ Plain({drop_store, nullptr, nullptr}, kKeepTile | kKeepVector | kDropDepth),
    /* 18 CloneDrop */ Plain({clone_store, drop_clone_tile, nullptr}, kKeepVector),
    /* 19 RemoveDensity */ Plain({pen_store, regular_tile, pen_remove_density}),
    /* 20 IncreaseDensity */ Plain({pen_store, regular_tile, pen_increase_density}),
    /* 21 GrainThresholdSubtractive */
    Plain({pen_store, grain_tile, grain_threshold_subtractive}, kGrainStore),
    /* 22 GrainWetSubtractive */ Plain({wet_store, grain_wet_tile, grain_wet_subtractive}),
    /* 23 WetRemoveDensity */ Plain({wet_store, grain_wet_tile, wet_remove_density}),
    /* 24 WetDiffuseSubtractive */ Plain({wet_store, grain_wet_tile, wet_subtractive}),
    /* 25 GrainDrop */ Plain({drop_store, nullptr, nullptr}, kKeepTile | kKeepVector | kDropDepth),
    /* 26 HardDrop */ Plain({drop_store, nullptr, nullptr}, kKeepTile | kKeepVector | kDropDepth),
    /* 27 HardGrainDrop */ Plain({drop_store, nullptr, nullptr}, kKeepTile | kKeepVector | kDropDepth),
    /* 28 Frisket */ Plain({pen_mask_store, regular_mask_tile, pen_mask}),
    /* 29 FlatFrisket */ Plain({pen_mask_store, regular_mask_tile, flat_mask_overwrite}),
    /* 30 GrainBandpassOpacityMask */ Plain({pen_mask_store, grain_mask_tile, grain_bandpass_opacity_mask}),
    /* 31 GrainThresholdOverwriteMask */
    Plain({pen_mask_store, grain_mask_tile, grain_threshold_overwrite_mask}),
    /* 32 GrainPenOpacityMask */ Plain({pen_mask_store, grain_mask_tile, grain_pen_opacity_mask}),
    /* 33 Linoleum */ Plain({pen_mask_store, regular_mask_tile, pen_zbuf_mask}),
    /* 34 GrainColorize */ Plain({pen_store, grain_tile, grain_colorize}, kGrainStore | kMaskTable),
    /* 35 GrainDigitalWetSubtractive */
    Plain({digital_wet_store, grain_digital_wet_tile, grain_digital_wet_subtractive}),
    /* 36 DigitalWetRemoveDensity */
    Plain({digital_wet_store, grain_digital_wet_tile, digital_wet_remove_density}),
    /* 37 DigitalWetDiffuseSubtractive */
    Plain({digital_wet_store, grain_digital_wet_tile, digital_wet_diffuse_subtractive}),
    /* 38 GrainMarkerSubtractive */
    Plain({digital_wet_store, grain_digital_wet_tile, grain_digital_wet_subtractive}),
    /* 39 GrainMarkerOpacity */ Plain({digital_wet_store, grain_digital_wet_tile, grain_marker_opacity}),
};
// Pen types 0 to 39. A row added or lost by mistake would shift all later types onto the wrong
// procedures; the count catches that at compile time, though not two rows that have changed
// places.
static_assert(kColour.size() == 40);

// Painting into the selected mask (a mask channel or a layer mask), by pen type.
constexpr PenProcs MaskProcs(TileProc tile, VectorProc vector) { return {pen_mask_store, tile, vector}; }
// These named rows are shared by several pen types, so editing one changes each table entry that
// uses it. They carry no flags, so both the tile and the vector slot are replaced, even for types
// whose colour rows keep them.
constexpr PenChoice kMaskFlat = Plain(MaskProcs(regular_mask_tile, flat_mask_overwrite));
constexpr PenChoice kMaskPen = Plain(MaskProcs(regular_mask_tile, pen_mask));
constexpr PenChoice kMaskGrainOpacity = Plain(MaskProcs(grain_mask_tile, grain_pen_opacity_mask));
constexpr PenChoice kMaskThreshold = Plain(MaskProcs(grain_mask_tile, grain_threshold_overwrite_mask));
constexpr PenChoice kMaskBandpass = Plain(MaskProcs(grain_mask_tile, grain_bandpass_opacity_mask));
// The wet types keep the wet store and tile they have for colour, but take vector_nop in place of
// their own vector method.
constexpr PenChoice kMaskWet = Plain({wet_store, grain_wet_tile, vector_nop});
// Unlike the wet row above, this one does not keep the colour table's store and tile: it pairs
// pen_store and grain_tile with vector_nop.
constexpr PenChoice kMaskDigitalWet = Plain({pen_store, grain_tile, vector_nop});

// The cloner types 11 to 14 map to ordinary mask procedures here and have no kWarpChoice, so no
// warp is chosen for them while a mask is painted.
constexpr std::array kMask{
    Plain(kNone),  // 0: no pen type
    /*  1 */ kMaskFlat,
    /*  2 */ kMaskPen,
    /*  3 */ Plain(MaskProcs(regular_mask_tile, pen_subtractive_mask)),
    /*  4 */ kMaskGrainOpacity,
    /*  5 */ kMaskGrainOpacity,
    /*  6 */ Plain(MaskProcs(grain_mask_tile, grain_pen_subtractive_mask)),
    /*  7 */ kMaskThreshold,
    /*  8 */ kMaskBandpass,
    /*  9 */ Plain(MaskProcs(grain_mask_tile, grain_bandpass_subtractive_mask)),
    /* 10 */ Plain(MaskProcs(regular_mask_tile, bandpass_subtractive_mask)),
    /* 11 */ kMaskPen,
    /* 12 */ kMaskBandpass,
    /* 13 */ kMaskFlat,
    /* 14 */ kMaskBandpass,
    /* 15 */ Plain(MaskProcs(regular_mask_tile, mask_eraser)),
    /* 16 */ kMaskPen,
    /* 17 */ kMaskPen,
    /* 18 */ kMaskPen,
    /* 19 */ kMaskPen,
    /* 20 */ kMaskPen,
    /* 21 */ Plain(MaskProcs(grain_mask_tile, grain_threshold_subtractive_mask)),
    /* 22 */ kMaskWet,
    /* 23 */ kMaskWet,
    /* 24 */ kMaskWet,
    /* 25 */ kMaskPen,
    /* 26 */ kMaskPen,
    /* 27 */ kMaskPen,
    /* 28 */ kMaskPen,
    /* 29 */ kMaskFlat,
    /* 30 */ kMaskBandpass,
    /* 31 */ kMaskThreshold,
    /* 32 */ kMaskGrainOpacity,
    /* 33 */ Plain(MaskProcs(regular_mask_tile, pen_zbuf_mask)),
    /* 34 */ kMaskPen,
    /* 35 */ kMaskDigitalWet,
    /* 36 */ kMaskDigitalWet,
    /* 37 */ kMaskDigitalWet,
};
// This table ends at 37, two short of the colour table. For 38 and 39 mask_pen_choice returns
// null, and set_pen_type then leaves the store, tile and vector slots as they were.
static_assert(kMask.size() == 38);

// The depth plane, by z-drawing-type; the second set while the depth well is in use.
constexpr PenChoice DepthWell(VectorProc vector) {
  // The vector argument matters only outside the well. In the well both users of this helper,
  // types 1 and 2, get the same tile and vp_vector, so they no longer differ.
  return {{pen_depth_store, regular_tile, vector},
          {pen_depth_store, regular_clone_depth_tile, vp_vector},
          pixel_well_depth,
          kAlsoNothing};
}
// Type 0 is never handed out, because Row starts at 1, so choosing it installs no depth procedures
// rather than installing nulls.
constexpr std::array kDepth{
    Plain(kNone),  // 0 Default: no depth
    /* 1 Pen */ DepthWell(vp_pen),
    /* 2 PenLimit */ DepthWell(vp_pen_limit),
    /* 3 PenGrain */ Plain({pen_depth_store, grain_tile, vp_pen_grain}),
    /* 4 PenOriginalLum */ Plain({clone_depth_store, regular_clone_depth_tile, vp_clone}),
    /* 5 PenWeaving */ Plain({clone_depth_store, regular_clone_depth_tile, vp_weaving}),
};

// By clone type: 2 to 6 rotate, scale or shear, 7 bilinear, 8 perspective.
constexpr std::array kWarp{
    VectorProc{nullptr}, VectorProc{nullptr}, affine_warpproc,   affine_warpproc,      affine_warpproc,
    affine_warpproc,     affine_warpproc,     bilinear_warpproc, perspective_warpproc,
};

// A template because the tables differ in length; each is checked against its own size. The
// pointer refers to constant data that lasts for the whole program, so callers may keep it and
// must not free it.
template <typename Table>
const PenChoice* Row(const Table& t, int index) {
  // Index 0 is refused together with negative values. For the depth table of six entries, 5 gives
  // the last row, and 0 and 6 both give null.
  return index >= 1 && index < int(t.size()) ? &t[size_t(index)] : nullptr;
}

}  // namespace

const PenChoice* colour_pen_choice(int pen_type) { return Row(kColour, pen_type); }
const PenChoice* mask_pen_choice(int pen_type) { return Row(kMask, pen_type); }
const PenChoice* depth_pen_choice(int z_drawing_type) { return Row(kDepth, z_drawing_type); }

VectorProc warp_for_clone_type(int clone_type) {
  // Index 0 is accepted here, unlike in Row, because entries 0 and 1 are themselves null. Every
  // value without a warp therefore gives null, and the result can be assigned to warpproc
  // directly.
  return clone_type >= 0 && clone_type < int(kWarp.size()) ? kWarp[size_t(clone_type)] : nullptr;
}

const PenSpecials& pen_specials() {
  // Built at compile time and static, so the returned reference stays valid and calls cost no
  // setup.
  static constexpr PenSpecials kSpecials{
      {eraser_store, eraser_tile, vector_nop}, dirgrain_store, drop_depth_store};
  return kSpecials;
}
