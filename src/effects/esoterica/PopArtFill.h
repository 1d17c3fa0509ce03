// Pop Art Fill: the selection or layer as a halftone of dots in two colours. A tiled grey dot
// pattern, scaled by the user, is added to the brightness of a source (the image, the current
// gradient, the clone source or a mask); the sum, sharpened by a contrast factor, picks the dot
// colour, the background colour or a blend of the two.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/core/EffectCommand.h"
#include "effects/core/StrengthSources.h"

namespace effects {

constexpr uint16_t kTokenPopArt = 275;
constexpr short kPopArtDialog = 153;
constexpr short kPopArtSourceMenu = 525;
constexpr short kPopArtProgressTitle = 112;
constexpr short kPopArtPromptList = 400;
constexpr short kPopArtDotPrompt = 86;
constexpr short kPopArtBackgroundPrompt = 87;
constexpr short kAlertPopArtPatternMissing = 15;
constexpr short kAlertPopArtPatternEmpty = 91;
constexpr int16_t kPopArtPatternId = 1;

// Image, Gradient and Clone source; a clone choice without a clone source and a vanished mask
// become Image.
inline constexpr SourceMenu kPopArtSources{
    {StrengthSource::Image, StrengthSource::Gradient, StrengthSource::Clone, StrengthSource::Image}, 3, 1, 1};

struct PopArtSettings {
  short using_source = 1;
  int32_t scale = 0x10000;  // 16.16
  uint32_t dot_colour = 0x000000;
  uint32_t background = 0xFFFFFFFF;  // only the low 24 bits count
  short inverted = 0;
  double contrast = 3.0;
  bool use_mask = false;
};
PopArtSettings& pop_art_settings();

// The dot pattern as loaded: `rows` rows of `stride` bytes, each the pattern's `width` bytes
// repeated until the row is full.
struct PopArtPattern {
  std::shared_ptr<uint8_t[]> body;
  short rows = 0;
  short width = 0;
  int stride = 0;
  // The scale and inverted flag it was made with.
  int32_t scale = 0;
  short inverted = 0;
  bool empty() const { return !body || rows <= 0 || width <= 0; }
};
PopArtPattern& pop_art_pattern();

// Installs a grain image in the paper-texture layout (host order) as the pattern, resampled by
// the scale and inverted as the settings say. A damaged or empty image, or no memory for the new
// pattern, gives its alert and leaves the pattern as it was. The image itself is not freed.
bool pop_art_pattern_from(char** texture);
// The pattern from the application's resource 'QZPG' 1; alert 15 when it is not there.
bool load_pop_art_fill_pattern();
// Replaces each byte b by smallest + largest - b, so the pattern keeps its range.
void pop_art_invert_grain();
// `count` pattern bytes of row y from column x, both wrapping around the pattern.
void pop_art_grain_get(short y, short x, short count, unsigned char* bytes);

// One pixel's colour (top byte 0) from the source brightness `b` and the pattern byte `g` under
// the squared contrast `c` (16.16).
uint32_t pop_art_pixel(int b, int g, int32_t c, uint32_t dot, uint32_t background);
constexpr int32_t pop_art_contrast_factor(double contrast) {
  return int32_t(contrast * contrast * 65536 + 0.5);
}

const EffectCommand& pop_art_command();
// False with no pattern (nothing changes) or when stopped.
bool pop_art_fill(picture* target, Rect* rect, short using_source, bool use_mask, bool preview);
void do_pop_art_fill(short from_script, EffectCommandDialog dialog = nullptr);
void rec_pop_art();
bool proc_pop_art(short op, session_channel* channel, token_header* header, char** text, bool alternate);

}  // namespace effects
