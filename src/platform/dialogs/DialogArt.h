#pragma once
// How dialog items look: buttons, check boxes, radio buttons, texts, text
// fields, the alert icons and pictures, drawn with cairo in content coordinates.

#include "base/DialogTemplate.h"
#include "base/Geometry.h"
#include "platform/surfaces/Surface.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

constexpr std::uint32_t kDialogBackground = 0xFFECECEC;
// Room around an item that its drawing may use (a default button's ring, a text field's frame).
constexpr int kItemMargin = 4;
// Where the text of a text field starts inside the item rectangle.
constexpr int kEditTextInset = 2;
// Where an alert's icon stands in its content.
constexpr Rect kAlertIconRect{16, 16, 32, 32};

struct ItemArt {
  Rect rect;
  std::string text;  // as shown (parameters substituted)
  bool on = false;
  bool enabled = true;
  bool pressed = false;
  bool isDefault = false;
  bool focused = false;
  std::size_t selStart = 0, selEnd = 0;
  const Surface* icon = nullptr;  // buttons: shown before the text when not empty
};

// A rounded button; an icon (16 pixels) and the text centred together, the icon faded when disabled.
void paintButton(cairo_t* cr, const ItemArt& art);
void paintCheckBox(cairo_t* cr, const ItemArt& art);
void paintRadioButton(cairo_t* cr, const ItemArt& art);
void paintStaticText(cairo_t* cr, const ItemArt& art);
void paintEditText(cairo_t* cr, const ItemArt& art);
// A pop-up button: a rounded box with the chosen item's text (cut with an ellipsis when long) and
// the up-and-down arrows at its right end.
void paintPopupButton(cairo_t* cr, const ItemArt& art);
void paintAlertIcon(cairo_t* cr, DialogKind kind, Rect rect);

// How far a text field's text is scrolled left so that the caret at `caret` shows.
double editTextScroll(Rect rect, const std::string& text, std::size_t caret);

// Draws an image scaled to fill the rectangle.
void paintImage(cairo_t* cr, const Surface& image, Rect rect);
// What a picture or icon item shows when its image resource is missing or
// damaged: a grey frame crossed corner to corner, so that the gap is plain to see.
void paintMissingImage(cairo_t* cr, Rect rect);

}  // namespace platform
