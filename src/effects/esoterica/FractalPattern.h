// Make Fractal Pattern: a square pattern that tiles without seams, made by spectral synthesis. A
// spectrum of random phases under a power-law amplitude, shaped by a band of feature sizes and an
// optional direction and stretch, is transformed to the image and its normalised magnitude (or a
// gradient code of it) written as pixels, into a new document or a preview buffer. Recorded as
// "make_fractal_texture".
#pragma once

#include <complex>
#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

class picture;

constexpr std::uint16_t kTokenMakeFractalTexture = 146;
constexpr short kFractalDialog = 64;
constexpr short kFractalOutputMenu = 12;
constexpr short kAlertFractalNoMemory = 11;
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
// failure (stop alert 11) or abort. A thinness or feature size of 0 is taken as 1.
bool make_fractal(float p, float F, float theta, float T, float S, short n, picture* pic, bool preview,
                  std::uint32_t* buffer, short mode);

// The spectrum of n x n frequencies (row-major, rows the vertical frequency; frequencies past n/2
// stand for negative ones): random phases from the global stream, amplitude r^(p - 1/2) shaped by
// the band of feature sizes F..(1 - S)(n/2) and stretched by 1/T across the angle theta; the mean
// fixed. False when the user stopped it (never with `quiet`).
bool fractal_spectrum(float p, float F, float theta, float T, float S, int n, std::complex<float>* spectrum,
                      bool quiet);
// In place: out[x, y] = (1/n) sum over (u, v) of in[u, v] e^(+2 pi i (u x + v y) / n). False
// (stop alert 11) when the transform could not be set up.
bool fractal_transform(std::complex<float>* spectrum, int n, bool quiet);

// The sizes 128, 256, 512, 1024 and 2048 the dialog offers with `memory` bytes for the program
// (150,000 of them kept back): `enabled` for each. Answers `edge`, or 256 when `edge` is a size
// that no longer fits.
short fractal_sizes(std::uint64_t memory, short edge, bool enabled[5]);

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
