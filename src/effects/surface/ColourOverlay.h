// Color Overlay: the current colour laid over the selection or layer, as a dye adding its
// absorption to the colours below or as a paint covering them, at an opacity that is uniform or
// follows a strength source. A negative opacity of the paint pushes colours away from it.
#pragma once

#include <cstdint>

#include "effects/core/EffectCommand.h"
#include "effects/core/StrengthSources.h"

namespace effects {

constexpr uint16_t kTokenColorOverlay = 18;
constexpr short kOverlayDialog = 17;
constexpr short kOverlaySourceMenu = 93;
constexpr short kOverlayEditorMenu = 121;
constexpr short kOverlayProgressTitle = 46;
constexpr short kAlertOverlayDialog = 217;

enum OverlayModel : short { kOverlayDye = 0, kOverlayHidingPower = 1 };

// Uniform, Paper, Image and Clone-source luminance; both fallbacks are Paper.
inline constexpr SourceMenu kOverlaySources{
    {StrengthSource::Uniform, StrengthSource::Paper, StrengthSource::Image, StrengthSource::Clone}, 4, 2, 2};

struct OverlaySettings {
  double opacity = 1.0;
  short using_source = 2;
  short model = kOverlayDye;
  bool use_mask = false;
};
OverlaySettings& overlay_settings();

// One pixel's colour (top byte 0) under `colour` at weight `w` (0..65535) by the model; `remove`
// pushes away in the hiding power model.
uint32_t overlay_pixel(uint32_t pixel, uint32_t colour, uint16_t w, short model, bool remove);

const EffectCommand& overlay_command();
bool overlay_rect(picture* target, Rect* rect, short using_source, bool use_mask, bool preview);
void do_color_overlay(short from_script, EffectCommandDialog dialog = nullptr);
void rec_color_overlay();
bool proc_color_overlay(short op, session_channel* channel, token_header* header, char** text,
                        bool alternate);

}  // namespace effects
