// What the effects keep between calls: the frame's stop flags, the mark a finished run leaves for
// the command that started it, each family's settings (what its dialog shows next time and its
// token carries) and working tables, the working state of the run in progress, and the allocators
// tests replace. One record, reached through effects_state(); the names
// the effects use for the settings are references into it. A test that must start afresh assigns
// it a default record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "raster/RasterTypes.h"
#include "selection/fills/RegionFills.h"

class cruiser;
class picture;
struct FloodBlock;
struct FloodShadow;

namespace effects {

// Where a worker run for a dialog's preview writes its rows: start gives the first row of the
// pane's source, next_scan finishes a row of `count` pixels and answers the step to the next, end
// finishes after `count` rows. The open dialog's pane hands them over while it is set up; with
// none a preview run has nowhere to write and does nothing.
struct PreviewRows {
  uint32_t* (*start)() = nullptr;
  short (*next_scan)(uint32_t* row, short count) = nullptr;
  void (*end)(uint32_t* rows, short count) = nullptr;
};

struct EffectsState {
  // --- The frame
  // The user stopped the running worker (see wk_fraction).
  bool aborted = false;
  // While set the user cannot stop a worker.
  bool block_abort = false;
  // Set by some effects when an interactive run finished; nothing reads it now that every run of a
  // command becomes the Last Effect (app/effects/Effects.def).
  bool completed = false;
  // The rows of the open dialog's preview pane.
  PreviewRows preview_rows;

  // --- Memory: the row buffers' and the seed fill's allocators (null: none can be had), and the
  // transfer tables' store (the four tables one after the other).
  void* (*row_allocator)(std::size_t bytes) = std::malloc;
  void* (*flood_block_allocator)(std::size_t bytes) = std::malloc;
  std::unique_ptr<uint8_t[]> transfer_storage;

  // --- The seed fill's records: one fill at a time, everything empty between fills.
  struct Flood {
    FloodShadow* pend_head = nullptr;
    FloodShadow* row_head = nullptr;
    FloodShadow* free_head = nullptr;
    FloodShadow* seed_shadow = nullptr;
    FloodBlock* blocks = nullptr;
    int block_used = 0;  // records taken from the newest block
    int curr_row = 0;
    int (*is_interior)(int x, int y) = nullptr;
    void (*span_routine)(int left, int right, int y) = nullptr;
    bool aborted = false;
  } flood;

  // --- The run in progress
  struct Run {
    // The layer that must become an image layer before a resize, a canvas turn or a canvas flip.
    cruiser* layer_to_commit = nullptr;
    // The flips: twice the mirror axis of shapes, and the centre of selection paths (16.16).
    int32_t hz_total = 0, vt_total = 0;
    int32_t flip_center_x = 0, flip_center_y = 0;
    // Fill: the gradient's seed, and whether the last fill was stopped by the user.
    short seed_x = 0, seed_y = 0;
    bool fill_stopped = false;
    // The disc filter: the last mean and whether the spans changed since it; a weighted run keeps
    // the centre's transparency.
    bool different_from_last = true;
    uint32_t last_pixel = 0;
    bool keep_centre_alpha = false;
  } run;
  // The pixel kernels' passes: the caller's progress and the share of it the running pass has
  // (the last values stay afterwards).
  struct PassProgress {
    void (*frac_proc)(float fraction) = nullptr;
    float step_factor = 1.0f, offset = 0.0f;
  } pass_progress;
  // The float kernels' own mapping of the same kind: their edge detector and threshold report
  // through what their last soften or high pass left (0 and 0 before any).
  PassProgress float_progress{nullptr, 0.0f, 0.0f};
  // fracproc's shares: the share of the whole the running stage takes and the share done before
  // it, set by an effect or an auto-painting tool before each stage.
  struct StageProgress {
    float step_factor = 1.0f, offset = 0.0f;
  } stage_progress;

  // --- Tonal control (and Edit ▸ Fade)
  struct Tonal {
    long brightness = 0, contrast = 0;                    // Brightness/Contrast, 16.16
    long bri = 0x10000, con = 0x10000, bricon = 0x10000;  // the exponents made from them
    std::array<long, 256> popularity{};                   // Equalize's histogram
    short marker1 = 0, marker2 = 255;                     // its black and white points
    long fixed_gamma = 0x8000;
    short gammaval = 89, gammawidth = 178;
    double hue_shift_hue = 0, hue_shift_saturation = 0, hue_shift_value = 0;  // Adjust Colors
    short hue_shift_using = 1;
    // The colour adjustments' tables (null until made) and their sliders.
    int32_t *hue_mul_table = nullptr, *sat_mul_table = nullptr, *val_mul_table = nullptr;
    uint16_t *sat_gamma_table = nullptr, *val_gamma_table = nullptr;
    bool sat_unity_transfer = true, val_unity_transfer = true;
    long local_sat = 0, local_val = 0;
    short undo_percentage = 50;  // Fade
    short posterize_levels = 8;
  } tonal;

  // --- Focus
  struct Focus {
    long soften_amount = 3 * 0x10000;  // Super Soften, 16.16
    bool soften_wraps = false;
    float soften_radius = 3.0f, highpass_radius = 3.0f, sharpen_radius = 3.0f;
    float sharpen_highlight = 1.0f, sharpen_shadow = 1.0f;
    float motion_radius = 10.0f, motion_angle = 0.0f, motion_thinness = 0.1f;
    int32_t ret_pixels = 0;  // the disc filter's kernel size
    long usm_h_amount = 256, usm_s_amount = 256;
  } focus;

  // --- Fill
  struct Fill {
    short fill_with = kFillColour;
    double fill_opacity = 1.0;
    uint32_t fill_pix = 0;
    Rect totrect{0, 0, 0, 0};
    picture* pb_picture = nullptr;
  } fill;

  // --- Custom Tile (16.16 values unless noted)
  struct Tile {
    short using_source = 1;    // 1 bricks .. 9 paper, 10 + k the k-th mask
    uint32_t grout_color = 0;  // 0x00RRGGBB
    bool use_grout = true;
    int32_t radius = 2 << 16, passes = 2 << 16, thickness = 1 << 16;
    int32_t brick_width = 12 << 16, brick_height = 6 << 16;
    int32_t angle = 0, scale = 10 << 16, threshold = 128 << 16;
    int32_t mask_threshold = 128;  // the threshold rounded, 1 .. 255
  } tile;

  // --- Selection and masks
  struct Masks {
    long feather_amount = 3 * 0x10000;
    short gf_using = 4;  // Auto Select's source: the image luminance
    bool gf_inverted = false, gf_use_mask = false;
  } masks;
};

EffectsState& effects_state();

}  // namespace effects
