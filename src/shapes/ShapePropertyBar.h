// The shape tools' property bar: the fill and stroke check boxes and colours of the selected
// shapes (shape editing tools) or of the defaults of new shapes (pen, quick curve, rectangle and
// oval tools), their getters, the refresh of the bar, the defaults taken from the working values,
// and the Show/Hide Shape Marquee switch.
#pragma once

#include <cstdint>

class cruiser;

// The property bar's update categories.
enum : short {
  kCatShapeFill = 312,
  kCatShapeMarquee = 315,
  kCatShapeStroke = 377,
  kCatShapeFillBox = 378,
  kCatShapeStrokeColour = 379,
  kCatShapeFillColour = 380,
  kCatDefaultStroke = 381,
  kCatDefaultFill = 382,
  kCatDefaultStrokeColour = 383,
  kCatDefaultFillColour = 384,
};

// The working value, given to every selected shape of the current document (bounds made again,
// area redrawn), then the bar's control.
void set_pb_shape_fill(bool on);
void set_pb_shape_stroke(bool on);
void set_pb_shape_fill_color(std::uint32_t rgb);
void set_pb_shape_stroke_color(std::uint32_t rgb);
// The defaults of the current tool's new shapes: the pen tools' preference bits, the rectangle
// and oval tools' template.
void set_pb_shape_default_fill(bool on);
void set_pb_shape_default_stroke(bool on);
void set_pb_shape_default_fill_color(std::uint32_t rgb);
void set_pb_shape_default_stroke_color(std::uint32_t rgb);

std::uint32_t GetCurrentShapeFillColor();
std::uint32_t GetCurrentShapeStrokeColor();
bool GetCurrentShapeFill();
bool GetCurrentShapeStroke();
std::uint32_t GetDefaultShapeFillColor();
std::uint32_t GetDefaultShapeStrokeColor();
bool GetDefaultRectShapeFill();
bool GetDefaultRectShapeStroke();
bool GetDefaultPenShapeFill();
bool GetDefaultPenShapeStroke();

// Scans `item` (none: every selected shape of the current document) and shows its values; the
// controls are disabled when there was no shape. Installed as the layers' refresh of the bar.
void UpdateShapePB(cruiser* item);
void UpdateDefaultShapePB();
// The defaults back to the palette's colours (stroke foreground, fill background) and to the
// current tool's usual fill and stroke.
void ResetShapePB();

// The working values become the defaults of new shapes and the stored preferences (the colours
// also the palette's foreground and background); the preferences are saved.
void set_shape_defaults();

// Flips whether shape outlines are drawn, redraws the selected layers and refreshes the controls.
void toggle_display_shape_marquee();
