// Make Fractal Pattern: a square pattern that tiles without seams, made by spectral synthesis. A
// spectrum of random phases under a power-law amplitude, shaped by a band of feature sizes and an
// optional direction and stretch, is transformed to the image and its normalised magnitude (or a
// gradient code of it) written as pixels, into a new document or a preview buffer. Recorded as
// "make_fractal_texture".
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

class picture;

constexpr std::uint16_t kTokenMakeFractalTexture = 146;
constexpr short kFractalDialog = 64;
constexpr short kFractalOutputMenu = 12;
constexpr short kAlertFractalNoMemory = 11;
constexpr short kAlertFractalNoTransformMemory = 1;
constexpr short kFractalPreviewSize = 128;

// Output modes: grey magnitude; direction of the slope in red over grey; slope direction, and
// the slopes across and down in green and blue.
enum FractalOutput : short { kFractalGrey = 1, kFractalDirection = 2, kFractalSlopes = 3 };

// The settings, kept for the run of the program.
struct FractalSettings {
  double fr_coeff = -1.5;        // power p
  double fr_feature_size = 1.0;  // F
  double fr_softness = 0.0;      // S
  double fr_angle = 0.0;         // radians
  double fr_thinness = 1.0;      // T
  short fr_edge = 512;
  short fr_outchan = kFractalGrey;
};
FractalSettings& fractal_settings();

// The pattern of size n (a power of two, 64 to 2048) into the colour plane of `pic`, or with
// `preview` into the n x n pixels of `buffer`, quietly. Draws one number of the global random
// stream for every frequency the band keeps. False on a refused size (stop alert 11), memory
// failure (alerts 11 or 1) or abort. A thinness or feature size of 0 is taken as 1.
bool make_fractal(float p, float F, float theta, float T, float S, short n, picture* pic, bool preview,
                  std::uint32_t* buffer, short mode);

// The dialog: true on OK with the settings in fractal_settings().
using FractalDialog = bool (*)();
// The command: with a dialog (none: playback) asks first; then makes the new document and, when
// it was made, records the token. False when nothing was made.
bool do_fractal(FractalDialog dialog);
// A new n x n document filled with the pattern, opened in a window; false, nothing kept, when the
// pattern could not be made.
bool new_fractal_image(short n, short mode, double T, double p, double S, double F, double theta);

void rec_make_fractal_texture();
bool proc_make_fractal_texture(short op, session_channel* channel, token_header* header, char** text,
                               bool alternate);
