// The Image Processor: one command behind Soften, Sharpen and High Pass, each with a Gaussian
// aperture (the pixel kernels' cascade of [1 2 1] passes) or a circular one (the disc filter). It
// works on the current layer, the canvas or the mask being edited and obeys the selection; a
// soften of a layer whose coverage takes part may spread past the layer's old edge.
#pragma once

#include <cstdint>

#include "effects/core/EffectCommand.h"

namespace effects {

constexpr uint16_t kTokenImageProcessor = 304;
constexpr short kImageProcessorDialogs[3] = {534, 535, 536};  // Soften, Sharpen, High Pass
constexpr short kImageProcessorProgressTitle = 608;
constexpr short kImageProcessorUndo[3] = {21, 20, 22};  // the undo steps of the older tokens

enum ImageOperation : short { kImageSoften = 0, kImageSharpen = 1, kImageHighPass = 2 };

struct ImageProcessorSettings {
  short operation = kImageSoften;
  short aperture_type = 0;                                     // 0 Gaussian, 1 circular
  float amount = 3.0f;                                         // radius in pixels
  float highlight = 1.0f;                                      // Sharpen: strength on the light side
  float shadow = 1.0f;                                         // and on the dark side
  short sharpen_red = 1, sharpen_green = 1, sharpen_blue = 1;  // Gaussian Sharpen's channels
  bool use_mask = false;
};
ImageProcessorSettings& image_processor_settings();

// The dialog row of an operation (0..2).
const EffectCommand& image_processor_command(short operation);
// The rectangle the Gaussian kernels work over: `r` grown by trunc(amount) and held inside the
// picture's `height` and `width`.
Rect image_processor_reach(const Rect& r, float amount, short height, short width);
bool image_processor_rect(picture* pic, Rect* r, bool use_mask, bool preview);
// An operation outside 0..2 does nothing.
void do_image_processor(short operation, short from_script, EffectCommandDialog dialog = nullptr);
void rec_image_processor();
bool proc_image_processor(short op, session_channel* channel, token_header* header, char** text,
                          bool alternate);

}  // namespace effects
