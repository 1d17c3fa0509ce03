#pragma once
// The user-interface typeface: DejaVu Sans, loaded from its file through
// FreeType so that text renders the same whatever fontconfig is set up to
// prefer; fontconfig's "sans" stands in when the file is missing.

#include <cairo.h>

#include <string>

namespace platform {

enum class FontWeight { Regular, Bold };

struct FontSpec {
  double size = 12.0;  // pixels
  FontWeight weight = FontWeight::Regular;
};

struct FontMetrics {
  double ascent = 0;      // above the baseline, positive
  double descent = 0;     // below the baseline, positive
  double lineHeight = 0;  // baseline to baseline
};

// The face for a weight; owned by the font cache, valid until program exit.
// Never null: when neither the file nor fontconfig gives a face, cairo's
// built-in "sans" is used.
cairo_font_face_t* uiFontFace(FontWeight weight);

// Where the face of a weight came from: the font file path, or "fontconfig:<family>".
std::string uiFontSource(FontWeight weight);

// Selects the face and size on `cr`, with fixed font options (grey
// antialiasing, no hinting, unhinted metrics) so pixels and widths do not
// depend on the desktop's font settings.
void setUiFont(cairo_t* cr, const FontSpec& spec);

FontMetrics fontMetrics(const FontSpec& spec);

// A scaled font with the fixed options, for measuring without a drawing
// context; cached per weight and size, valid until program exit.
cairo_scaled_font_t* uiScaledFont(const FontSpec& spec);

}  // namespace platform
