// The commands over the disc filter: Soften, High Pass and Sharpen (run here when their tokens
// play back) and Motion Blur with its dialog of three sliders and a live preview. Soften and
// Motion Blur on a layer can spread its pixels past its bounds, so they grow the layer first.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

constexpr std::uint16_t kTokenMotionBlur = 9;
constexpr std::uint16_t kTokenSharpen = 20;
constexpr std::uint16_t kTokenSoften = 21;
constexpr std::uint16_t kTokenHighPass = 22;
constexpr short kMotionBlurDialog = 103;

// The settings; they persist between commands and start the next dialog.
extern float &soften_radius, &highpass_radius, &sharpen_radius, &sharpen_highlight, &sharpen_shadow;
extern float &motion_radius, &motion_angle, &motion_thinness;

void do_soften(bool from_script);
void do_highpass(bool from_script);
void do_sharpen(bool from_script);
// What the dialog answers for filter `kind` over `rect` of `pic`: true on OK (the settings
// written), false on Cancel or failure (the settings as they were).
using DiscFilterDialog = bool (*)(picture* pic, Rect* rect, short kind, float* radius, float* a, float* b,
                                  bool obey_selection);
// Motion Blur: unless `from_script`, `dialog` asks for the settings (none: nothing happens).
void do_motion_blur(bool from_script, DiscFilterDialog dialog = nullptr);

void rec_soften();
void rec_highpass();
void rec_sharpen();
void rec_motion_blur();
bool proc_soften(short op, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_highpass(short op, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_sharpen(short op, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_motion_blur(short op, session_channel* channel, token_header* header, char** text, bool alternate);
