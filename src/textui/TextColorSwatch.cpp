/*
 * Works out the colour the text settings point at, paints it into the swatch's picture, and turns
 * a click into a new shadow colour.
 */
#include "textui/TextColorSwatch.h"

#include "picture/model/Canvas.h"
#include "picture/pixels/PicBuffers.h"
#include "text/TextHostHooks.h"
#include "text/TextObject.h"
#include "textui/TextSettings.h"

namespace {
constexpr short kComputeMessage = 2;
}

uint32_t text_swatch_colour() {
  canvas* doc;
  text_cruiser* t;
  const bool shadow = GetTextSettingsFor() == 1;
  // The mask drops the top byte: 0xFF336699 becomes 0x336699.
  if (text_layer_active(doc, t)) return (shadow ? t->text->GetShadowFill() : t->text->GetFill()).v & 0xFFFFFF;
  if (shadow) return 0;
  const auto main = text_host_hooks().main_colour;
  return main ? main() & 0xFFFFFF : 0;
}

void compute_text_color(char** picture, Rect*, short message) {
  if (!picture || message != kComputeMessage) return;
  const short rows = pic_rows(picture), columns = pic_columns(picture);
  uint32_t* pixels = pic_pixels(picture);
  if (!pixels) return;
  const uint32_t colour = text_swatch_colour();
  for (short y = 0; y < rows; ++y)
    for (short x = 0; x < columns; ++x) {
      // A picture one or two pixels wide or high is all frame; one of 3 by 3 shows the colour in
      // its middle pixel.
      const bool edge = y == 0 || x == 0 || y == rows - 1 || x == columns - 1;
      pixels[std::size_t(y) * std::size_t(columns) + std::size_t(x)] = edge ? 0 : colour;
    }
}

void text_color_hit(palettes::palette_obj*, const platform::Event*) {
  // The text's own colour follows the main colour; the swatch picks only the shadow's.
  if (GetTextSettingsFor() != 1) return;
  canvas* doc;
  text_cruiser* t;
  if (!text_layer_active(doc, t)) return;
  const auto choose = text_host_hooks().choose_colour;
  uint32_t picked = 0;
  // A missing hook or a false answer leaves the shadow colour as it was.
  if (!choose || !choose(text_swatch_colour(), &picked)) return;
  text_shadow_color_change(picked & 0xFFFFFF);
}
