// Quick Warp: the whole image or the whole current layer bent through one of five radial mappings
// (sphere, bulge, pinch, swirl, ripple) set by a power and an angle factor. The selection does not
// limit it; the target is read whole while the warped copy is made, then written back.
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

class picture;

constexpr std::uint16_t kTokenQuickWarp = 221;
constexpr short kMenuTextQuickWarp = 221;
constexpr short kQuickWarpDialog = 207;
constexpr short kTitleWarping = 546, kTitleWarpWriting = 547;  // progress titles, string list 1

enum QuickWarpType : short { kWarpSphere = 0, kWarpBulge, kWarpPinch, kWarpSwirl, kWarpRipple };

// The current values, kept for the run of the program: the dialog's preview and OK and playback
// change them.
struct QuickWarpState {
  short refl_functype = kWarpSphere;
  double refl_pow = 2.0;
  double refl_pow_recip = 0.5;  // 1 / power, 0 for a power of 0
  double refl_angle_factor = 2.0;
  picture* qw_buffer = nullptr;  // the target of the current run
};
QuickWarpState& quick_warp_state();
// Sets the power and its reciprocal.
void set_refl_pow(double power);

// The normalised source position (su, sv) whose colour lands at destination (u, v) for the current
// values; both run 0 .. 1 across the target.
void refl_function(double u, double v, double* su, double* sv);

// The dialog: with the target in qw_buffer, true on OK with the three values stored.
using QuickWarpDialog = bool (*)(double* power, double* angle_factor, short* type);

// The command: `dialog` null during playback (the token's values; layers committed without
// asking). Nothing happens without a document, on a group layer, on a layer that stays uncommitted
// or on the document with a shaped selection.
void perform_scaling(QuickWarpDialog dialog);
// Warps the whole of `target` (the document or a layer) with the current values: false when
// stopped (nothing changed) or short of memory.
bool warp_target(picture* target, bool document);
void rec_quick_warp();
bool proc_quick_warp(short op, session_channel* channel, token_header* header, char** text, bool alternate);
