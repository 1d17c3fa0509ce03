// Text of the branded windows: a font family by name (DejaVu Sans when no installed font has
// that family) and text wrapped to a box's width and centred in it.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace workspace {

// The face of the family `name` (one reference, the caller's); the program's interface face when
// `name` is empty or no installed font is of that family.
cairo_font_face_t* BrandedFontFace(const std::string& name);
// Whether an installed font has exactly this family name (case aside).
bool HasFontFamily(const std::string& name);

// Lines of `utf8` no wider than `width` with the context's current font: broken at line ends and
// between words; a word wider than the line is cut between characters.
std::vector<std::string> WrapToWidth(cairo_t* cr, const std::string& utf8, double width);

// Draws `utf8` wrapped to the box and centred line by line, the first line's ascent at the box's
// top, clipped to the box, in `face` at `pixels` and the opaque colour `rgb` (0xRRGGBB).
void DrawCentredTextBox(cairo_t* cr, const std::string& utf8, double x, double y, double width, double height,
                        cairo_font_face_t* face, double pixels, std::uint32_t rgb);

}  // namespace workspace
