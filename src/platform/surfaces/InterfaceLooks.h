// What the interface draws its pictures with beyond plain cairo: the two-tone gradient of a
// selected list row, the three looks of an interface picture ("Disabled", "SelectedGlow",
// "HoverGlow"), pictures of pixels in the four alpha layouts other code hands over, and a copy of a
// window's picture.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>

#include "base/Geometry.h"
#include "platform/surfaces/Surface.h"

namespace platform {

class Window;

// A colour as hue, saturation, brightness (each 0..1) and alpha.
struct Hsb {
  float h = 0, s = 0, v = 0, a = 1;
};
Hsb RgbToHsb(float r, float g, float b, float a);
// Red, green, blue and alpha of `c`.
void HsbToRgb(const Hsb& c, float rgba[4]);

// The gradient's two ends for a row colour: the dark shade at the row's top edge, the light one at
// its bottom edge.
struct GradientShades {
  float dark[4];
  float light[4];
};
GradientShades GradientShadesFor(float r, float g, float b);

// The looks of interface pictures by name; `alpha` weighs "Disabled". A new picture, or null for
// a name that is not one of them (the reason goes to the log).
std::unique_ptr<Surface> ApplyLook(const char* name, float alpha, const Surface& source);

// How the four bytes of a pixel hold alpha: after or before red, green and blue, premultiplied
// into them or not.
enum class AlphaLayout { PremultipliedLast, PremultipliedFirst, Last, First };
// A premultiplied picture of `width` × `height` pixels of that layout (rows of `rowBytes`); empty
// for no pixels or a size below one.
Surface SurfaceFromPixels(const std::uint8_t* pixels, int width, int height, int rowBytes,
                          AlphaLayout layout);

// A copy of what the window shows now.
Surface WindowPicture(const Window& window);

}  // namespace platform

// Paints `rect` with the selected-row gradient of the colour (r, g, b).
void DrawGradientInRect(cairo_t* cr, float r, float g, float b, const platform::Rect& rect);
// The interface pictures' looks under the names the interface asks for them by.
std::unique_ptr<platform::Surface> ApplyQuartzComposition(const char* name, float alpha,
                                                          const platform::Surface& source);
