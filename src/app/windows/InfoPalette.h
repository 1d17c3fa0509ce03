// The Info card's fields: the document's preview (alone or on its printed page), its width, height
// and resolution, the pointer position, the size and corners of the selection rectangle and, under
// the dropper, the current colour as hue, saturation and value and as red, green and blue. Each
// field is a rectangle of the card drawn by a procedure of its name; the colour number format and
// the preview mode are set by the commands of the card's menu.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "raster/RasterTypes.h"

namespace palettes {
class palette_obj;
}

// The string lists the fields' texts come from.
constexpr short kInfoUnitStrings = 6;      // 1 pixels, n the unit n, 9-11 labels, 12-13 per inch, per cm
constexpr short kInfoLabelStrings = 9878;  // 1 separator, 2-9 pointer and rectangle, 10-15 colour

// Colour numbers: 0 decimal, 1 percent, 2 hexadecimal. Setting the mode in force changes nothing;
// another checks its menu item and redraws the colour field.
void InfoPalSetRGBMode(short mode);
short InfoPal_GetRGBMode();
// Preview: 0 the document fills the field, 1 the document on its printed page.
void InfoPal_SetPreviewMode(short mode);
short InfoPal_GetPreviewMode();

// One field line in the current port: the label, the separator, and the value when shown. A null
// label draws nothing.
void DrawField(const unsigned char* label, const char* value, Rect const& r, short labelWidth,
               bool showValue);
// A length in pixels, written in the units preference at the document's resolution; without a
// document or `showValue` only the label and separator.
void DrawField(const unsigned char* label, int value, Rect const& r, short labelWidth, bool showValue);
// A colour byte in the current mode: "%d", "%d%%" of its hundredths, "%X".
void FormatRGBValue(char* text, short value);

// The texts of the document field's eight lines for a document of `height` x `width` pixels at
// `resolution` pixels per inch (`perInch` false: shown per centimetre), in `units` (1: pixels).
std::array<std::string, 8> info_dimension_lines(short height, short width, double resolution, bool perInch,
                                                short units);
// The current HSV colour (hue in the top byte, then saturation, then value) as three percentages.
std::array<std::string, 3> info_hsv_values(std::uint32_t hsv);

// The page the layout preview places the document on, in points: the page's printable rectangle
// and the paper's, and whether the document is fitted to the page.
struct InfoPrintPage {
  Rect page;
  Rect paper;
  bool sizeToFit = false;
};
// Where the printed page comes from; without a source (no print settings) the layout is empty.
using InfoPrintPageSource = std::optional<InfoPrintPage> (*)();
void set_info_print_page_source(InfoPrintPageSource source);
// The paper and the document's image on it, scaled into `field` (the image relative to the paper's
// top left); both empty when the page is smaller than a point.
void info_layout(const InfoPrintPage& page, short docHeight, short docWidth, double resolution,
                 const Rect& field, Rect& paper, Rect& image);
// The same for the object's field, the current document and the print settings; empty without them.
void GetLayoutParams(palettes::palette_obj* object, Rect& paper, Rect& image);

// Fills the slots of the card's drawing procedures.
void register_info_palette_procedures();
