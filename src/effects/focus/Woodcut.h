// Woodcut: a black ink layer made from the image's edges, eroded and thickened to taste, over a
// flat-colour layer in which every pixel takes the fill colour of its nearest palette entry.
// Either layer can be switched off. The palette comes from the current colour set or from the
// image by median cut; its match colours are what image colours are compared with, its fill
// colours what is painted. The palette travels in the token, so a played token paints exactly
// the recorded colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/ResourceMap.h"

#include "effects/core/EffectCommand.h"
#include "raster/tiles/PictureDatabase.h"

namespace effects {

constexpr uint16_t kTokenWoodcut = 303;
constexpr short kWoodcutDialog = 530;
constexpr short kWoodcutProgressTitle = 607;
constexpr short kWoodcutPaletteTitle = 610;

struct WoodcutSettings {
  unsigned char output_black = 1;
  unsigned char output_color = 1;
  short color_source = 1;  // 0 the current colour set, 1 the image, 2 the palette as it is
  short n_colors = 16;     // 1 .. 256
  short erosion_time = 4;  // 0 .. 20 passes
  float black_edge = 40.0f;
  float erosion_edge = 2.0f;
  float heaviness = 0.5f;  // a larger value raises the ink window: more becomes black
  float color_edge = 3.0f;
  bool use_mask = false;
};
WoodcutSettings& woodcut_settings();

// A Woodcut preset is the first 24 bytes of the settings, the two output flags first.
constexpr platform::ResType kWoodcutPresetType = platform::MakeResType("WCPS");
constexpr size_t kWoodcutPresetSize = 24;
constexpr short kWoodcutPresetMenu = 531;
static_assert(offsetof(WoodcutSettings, color_source) == 2 && offsetof(WoodcutSettings, black_edge) == 8 &&
              offsetof(WoodcutSettings, color_edge) + 4 == kWoodcutPresetSize);
// A preset id no open file uses for the type.
int16_t get_WCPS_resid();
// Takes a stored preset into the settings; a body too short for one changes nothing.
void woodcut_preset_unpacker(std::span<const uint8_t> body);

// The palette and the run's separation cache (four most-used colours with their results).
struct WoodcutPalette {
  uint32_t match[256] = {};
  uint32_t fill[256] = {};
  struct Entry {
    uint32_t source, result, hits;
  } cache[4] = {};
  short ncache = 0;
  // What the palette was last computed from, so that a change of source or count in the dialog
  // computes it again over the same rectangle.
  short computed_source = -1, computed_n = 0;
  Rect source_rect{0, 0, 0, 0};
};
WoodcutPalette& woodcut_palette();

// The ink threshold window of one erosion pass: low = 0.2 heaviness + 0.275, high = low + 0.25.
struct WoodcutWindow {
  float low, high;
};
WoodcutWindow woodcut_window(float heaviness);
// The token's total length for n palette entries.
constexpr uint32_t woodcut_token_length(int n) { return uint32_t(34 + 8 * n); }

// Every pixel of the row takes the fill colour of its nearest match colour (the first of equals),
// keeping its top byte; the cache must have been emptied at the start of the run.
void separate_scanline(uint32_t* row, short count, const uint32_t* match, const uint32_t* fill, short n);
// The palette by the colour source: false, nothing changed, for source 0 without a colour set.
bool calculate_color_set(picture_database db, const Rect* r, uint32_t* match, uint32_t* fill);

// The palette's swatches in a rectangle of the dialog: the largest square size at which `n`
// swatches still fit row by row, each framed by a pixel on every side.
struct WoodcutSwatchLayout {
  short size, pitch, columns, rows;
};
WoodcutSwatchLayout woodcut_swatch_layout(short width, short height, short n);
// Swatch i (row by row from the top left) in palette rectangle `r`.
Rect woodcut_swatch_rect(const Rect& r, const WoodcutSwatchLayout& layout, short i);
// The swatch whose rectangle grown by one pixel holds `p`; -1 for none.
short woodcut_swatch_at(const Rect& r, short n, Point p);
// The entry whose fill colour is nearest `rgb` (squared distance, the first of equals).
short woodcut_nearest_fill(uint32_t rgb, const uint32_t* fill, short n);

bool woodcut_rect(picture* pic, Rect* r, bool use_mask, bool preview);
void do_woodcut(short from_script, EffectCommandDialog dialog = nullptr);
void rec_woodcut();
bool proc_woodcut(short op, session_channel* channel, token_header* header, char** text, bool alternate);

}  // namespace effects
