// Sketch: the image as a pencil drawing. Edges are found on a smoothed luminance image, roughened
// by the paper grain when asked, and traced with a two-level threshold that whitens all but the
// lines. The work is done in stores of its own, so a preview never touches the picture; on a
// layer each row's transparency is written back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/ResourceMap.h"

#include "effects/core/EffectCommand.h"

namespace effects {

constexpr uint16_t kTokenSketch = 326;
constexpr short kSketchDialog = 544;
constexpr short kSketchProgressTitle = 4159;

struct SketchSettings {
  float sensitivity = 1.0f;     // edge detection, 1 .. 4
  float smoothing = 1.2f;       // soften radius before it, 1 .. 6
  float grain = 0.0f;           // paper roughening, 0 .. 2; 0 skips it
  float threshold_high = 0.4f;  // the clean-up's high threshold is 1 - this
  float threshold_low = 0.1f;   // and its low one
  bool use_mask = false;
};
SketchSettings& sketch_settings();

// A Sketch preset is the five floats of the settings, in their order.
constexpr platform::ResType kSketchPresetType = platform::MakeResType("SKPS");
constexpr size_t kSketchPresetSize = 20;
constexpr short kSketchPresetMenu = 534;
static_assert(offsetof(SketchSettings, threshold_low) + 4 == kSketchPresetSize);
// A preset id no open file uses for the type.
int16_t get_SKPS_resid();
// Takes a stored preset into the settings; a body too short for one changes nothing.
void sketch_preset_unpacker(std::span<const uint8_t> body);

// One float luminance after the grain: values of 0.9 and above stay, others move by the grain
// byte's distance from 100 in proportion to `grain`, held inside 0 .. 1.
float sketch_grain_value(float v, uint8_t g, float grain);

const EffectCommand& sketch_command();
// False, nothing changed, when its stores or buffers cannot be had (alert 11).
bool sketch_rect(picture* pic, Rect* r, bool use_mask, bool preview);
void do_sketch(short from_script, EffectCommandDialog dialog = nullptr);
void rec_sketch();
bool proc_sketch(short op, session_channel* channel, token_header* header, char** text, bool alternate);

}  // namespace effects
