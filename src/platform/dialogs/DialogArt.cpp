/*
 * Draws each dialog item straight onto a cairo context that the caller supplies, choosing colours
 * from the item's enabled, pressed, default and focused flags. Nothing is kept between calls: the
 * caller passes the full look of an item each time, in an ItemArt or as a rectangle with a kind or
 * image. Small helpers give the rounded outline, the text baseline and the place of a mark, so
 * that check boxes and radio buttons line up with each other. Painters that change the line width,
 * clip or scale do so between cairo_save and cairo_restore, so the next item starts from the
 * caller's settings.
 */
#include "platform/dialogs/DialogArt.h"

#include "platform/dialogs/Dialog.h"
#include "platform/surfaces/Text.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr std::uint32_t kText = 0xFF000000;
constexpr std::uint32_t kTextDisabled = 0xFF8E8E8E;
constexpr std::uint32_t kControlLine = 0xFF6E6E6E;
constexpr std::uint32_t kControlLineDisabled = 0xFFB4B4B4;
constexpr std::uint32_t kControlFace = 0xFFFBFBFB;
constexpr std::uint32_t kControlPressed = 0xFFC4C4C4;
constexpr std::uint32_t kAccent = 0xFF2F6FD6;
constexpr std::uint32_t kAccentPressed = 0xFF1D4F9E;
constexpr std::uint32_t kSelection = 0xFFB3CFF5;
// A button's icon and the room between it and the text.
constexpr int kButtonIconSide = 16;
constexpr int kButtonIconGap = 4;

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is held to half the shorter side, or opposite corners would overlap: a box 10 high
  // asked for 7 gets 5.
  r = std::min({r, w / 2, h / 2});
  // Starting a new sub-path stops cairo from drawing a line from an earlier current point to the
  // first arc. Each later arc is joined to the one before by a straight line, which makes the
  // sides.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// The baseline that centres one line of text vertically in a rectangle.
double centredBaseline(Rect r, const FontSpec& font) {
  const FontMetrics m = fontMetrics(font);
  // Text spans ascent above the baseline and descent below it. In a box 20 high at y 0 with ascent
  // 12 and descent 4 the baseline is 14, so the text runs from 2 to 18.
  return std::round(r.y + (r.height + m.ascent - m.descent) / 2);
}

// A check box's or radio button's mark sits in a 12-pixel square at the left.
Rect markBox(Rect r) { return {r.x + 1, r.y + (r.height - 12) / 2, 12, 12}; }

// The title starts at 19 because the mark covers 1 to 13 from the left edge, which leaves 6 pixels
// between them.
void paintMarkTitle(cairo_t* cr, const ItemArt& art) {
  const Rect r = art.rect;
  drawText(cr, art.text, r.x + 19, centredBaseline(r, kDialogFont), kDialogFont,
           art.enabled ? kText : kTextDisabled);
}

}  // namespace

void paintButton(cairo_t* cr, const ItemArt& art) {
  const Rect r = art.rect;
  cairo_save(cr);
  cairo_set_line_width(cr, 1.0);
  // Cairo centres a stroke on its path, so a 1-pixel line must run through pixel centres to stay
  // sharp. The half-pixel inset also keeps the outline inside the item.
  roundedRect(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1, 5);
  // A disabled default button loses the accent colours but keeps its ring, drawn in the paler line
  // colour.
  const bool accent = art.isDefault && art.enabled;
  setSourceArgb(
      cr, accent ? (art.pressed ? kAccentPressed : kAccent) : (art.pressed ? kControlPressed : kControlFace));
  // The path is kept after filling so that the stroke below outlines the same shape.
  cairo_fill_preserve(cr);
  setSourceArgb(cr, accent ? kAccentPressed : art.enabled ? kControlLine : kControlLineDisabled);
  cairo_stroke(cr);
  if (art.isDefault) {
    // The default button also has a ring around it, as a keyboard user's cue.
    cairo_set_line_width(cr, 2.0);
    // A 2-pixel line centred 2 pixels outside the item covers 1 to 3 pixels beyond it, which stays
    // within kItemMargin.
    roundedRect(cr, r.x - 2, r.y - 2, r.width + 4, r.height + 4, 7);
    setSourceArgb(cr, art.enabled ? kControlLine : kControlLineDisabled);
    cairo_stroke(cr);
  }
  const bool icon = art.icon && !art.icon->empty();
  const double iconRoom = icon ? kButtonIconSide + (art.text.empty() ? 0 : kButtonIconGap) : 0;
  // Icon, gap and text are centred as one block. In a button 80 wide with text 30 wide, the icon
  // takes 16 and the gap 4, so the icon starts at 15 and the text at 35.
  double x = std::floor(r.x + (r.width - iconRoom - textWidth(art.text, kDialogFont)) / 2);
  if (icon) {
    const double y = std::floor(r.y + (r.height - kButtonIconSide) / 2.0);
    // The inner save confines the icon's shift and scale, which would otherwise also move and
    // resize the title.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, double(kButtonIconSide) / art.icon->width(),
                double(kButtonIconSide) / art.icon->height());
    cairo_set_source_surface(cr, art.icon->cairoSurface(), 0, 0);
    cairo_paint_with_alpha(cr, art.enabled ? 1.0 : 0.4);
    cairo_restore(cr);
    x += iconRoom;
  }
  drawText(cr, art.text, x, centredBaseline(r, kDialogFont), kDialogFont,
           accent        ? 0xFFFFFFFF
           : art.enabled ? kText
                         : kTextDisabled);
  cairo_restore(cr);
}

void paintPopupButton(cairo_t* cr, const ItemArt& art) {
  constexpr int kArrows = 18;  // the arrows' column at the right
  const Rect r = art.rect;
  cairo_save(cr);
  cairo_set_line_width(cr, 1.0);
  roundedRect(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1, 4);
  setSourceArgb(cr, art.pressed ? kControlPressed : kControlFace);
  cairo_fill_preserve(cr);
  setSourceArgb(cr, art.enabled ? kControlLine : kControlLineDisabled);
  cairo_stroke(cr);
  const std::uint32_t ink = art.enabled ? kText : kTextDisabled;
  // The centre of the arrows' column, not of the whole button.
  const double cx = r.x + r.width - kArrows / 2.0, cy = r.y + r.height / 2.0;
  setSourceArgb(cr, ink);
  // With y growing downwards, -1 gives the upper triangle pointing up and 1 the lower one pointing
  // down; each has its base 1.5 from the centre and its tip at 5.5.
  for (const double dir : {-1.0, 1.0}) {
    cairo_move_to(cr, cx - 3.5, cy + dir * 1.5);
    cairo_line_to(cr, cx + 3.5, cy + dir * 1.5);
    cairo_line_to(cr, cx, cy + dir * 5.5);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  // The text starts 8 pixels in and stops 2 short of the arrows' column: a button 100 wide leaves
  // 72, from 8 to 80, with the arrows from 82. A button too narrow for text shows only its arrows.
  const double room = r.width - kArrows - 10;
  if (room > 0) {
    cairo_rectangle(cr, r.x + 1, r.y + 1, r.width - kArrows - 2, r.height - 2);
    cairo_clip(cr);
    drawText(cr, truncateEnd(art.text, room, kDialogFont), r.x + 8, centredBaseline(r, kDialogFont),
             kDialogFont, ink);
  }
  cairo_restore(cr);
}

void paintCheckBox(cairo_t* cr, const ItemArt& art) {
  const Rect b = markBox(art.rect);
  cairo_save(cr);
  cairo_set_line_width(cr, 1.0);
  roundedRect(cr, b.x + 0.5, b.y + 0.5, b.width - 1, b.height - 1, 2);
  setSourceArgb(cr, art.pressed ? kControlPressed : kControlFace);
  cairo_fill_preserve(cr);
  setSourceArgb(cr, art.enabled ? kControlLine : kControlLineDisabled);
  cairo_stroke(cr);
  if (art.on) {
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, b.x + 2.5, b.y + 6.5);
    cairo_line_to(cr, b.x + 5, b.y + 9.5);
    cairo_line_to(cr, b.x + 9.5, b.y + 2.5);
    setSourceArgb(cr, art.enabled ? kText : kTextDisabled);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  paintMarkTitle(cr, art);
}

void paintRadioButton(cairo_t* cr, const ItemArt& art) {
  const Rect b = markBox(art.rect);
  const double cx = b.x + 6, cy = b.y + 6;
  cairo_save(cr);
  cairo_set_line_width(cr, 1.0);
  // Radius 5.5 plus half the line width reaches 6, which just fills the 12-pixel mark square.
  cairo_arc(cr, cx, cy, 5.5, 0, 2 * M_PI);
  setSourceArgb(cr, art.pressed ? kControlPressed : kControlFace);
  cairo_fill_preserve(cr);
  setSourceArgb(cr, art.enabled ? kControlLine : kControlLineDisabled);
  cairo_stroke(cr);
  if (art.on) {
    cairo_arc(cr, cx, cy, 2.5, 0, 2 * M_PI);
    setSourceArgb(cr, art.enabled ? kText : kTextDisabled);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  paintMarkTitle(cr, art);
}

void paintStaticText(cairo_t* cr, const ItemArt& art) {
  // Static texts read the same whether or not they report clicks.
  drawTextBox(cr, art.text, art.rect, kDialogFont, kText);
}

// The scroll follows from the caret alone, so nothing has to be remembered between paints. The
// room leaves out both insets and the caret's own pixel: a field 100 wide has 95, and a caret at
// 120 gives a scroll of 25, which puts the caret at 97. A caret past the end counts as at the end.
double editTextScroll(Rect rect, const std::string& text, std::size_t caret) {
  const double room = rect.width - 2 * kEditTextInset - 1;
  const double caretX = textWidth(text.substr(0, std::min(caret, text.size())), kDialogFont);
  return caretX > room ? std::ceil(caretX - room) : 0.0;
}

void paintEditText(cairo_t* cr, const ItemArt& art) {
  const Rect r = art.rect;
  cairo_save(cr);
  cairo_set_line_width(cr, 1.0);
  // The field's frame stands 3 pixels outside the item, as text fields do.
  cairo_rectangle(cr, r.x - 2.5, r.y - 2.5, r.width + 5, r.height + 5);
  setSourceArgb(cr, 0xFFFFFFFF);
  cairo_fill_preserve(cr);
  setSourceArgb(cr, art.focused ? kAccent : art.enabled ? kControlLine : kControlLineDisabled);
  cairo_stroke(cr);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  // From here on drawing is cut to the item, since a long or scrolled text would otherwise run
  // over the frame.
  cairo_clip(cr);
  // The end of the selection serves as the caret. A field without focus goes back to showing the
  // start of its text.
  const double scroll = art.focused ? editTextScroll(r, art.text, art.selEnd) : 0.0;
  const double x0 = r.x + kEditTextInset - scroll;
  const FontMetrics m = fontMetrics(kDialogFont);
  const double baseline = centredBaseline(r, kDialogFont);
  const double top = baseline - std::ceil(m.ascent), height = std::ceil(m.ascent) + std::ceil(m.descent);
  const double a = textWidth(art.text.substr(0, art.selStart), kDialogFont);
  const double b = textWidth(art.text.substr(0, art.selEnd), kDialogFont);
  // The selection is filled before the text is drawn, or it would cover the letters.
  if (art.focused && art.selStart != art.selEnd) {
    setSourceArgb(cr, kSelection);
    cairo_rectangle(cr, std::floor(x0 + a), top, std::ceil(b - a), height);
    cairo_fill(cr);
  }
  drawText(cr, art.text, x0, baseline, kDialogFont, art.enabled ? kText : kTextDisabled);
  // An empty selection shows as a caret one pixel wide, drawn over the text.
  if (art.focused && art.selStart == art.selEnd) {
    setSourceArgb(cr, kText);
    cairo_rectangle(cr, std::floor(x0 + b), top, 1, height);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void paintAlertIcon(cairo_t* cr, DialogKind kind, Rect r) {
  // The shapes below are laid out in a 32 by 32 square and scaled by the shorter side, so they are
  // not stretched: a rectangle of 64 by 48 gives a scale of 1.5 and an icon 48 square at its top
  // left.
  const double s = std::min(r.width, r.height) / 32.0;
  cairo_save(cr);
  cairo_translate(cr, r.x, r.y);
  cairo_scale(cr, s, s);
  const FontSpec glyphFont{22.0, FontWeight::Bold};
  std::string glyph;
  std::uint32_t glyphColor = 0xFFFFFFFF;
  switch (kind) {
    case DialogKind::Stop: {  // a red octagon
      // Cutting 9.4 off each corner leaves straight sides of 13.2 and slanted ones of about 13.3,
      // so the octagon looks regular.
      const double k = 9.4;
      cairo_move_to(cr, k, 0);
      cairo_line_to(cr, 32 - k, 0);
      cairo_line_to(cr, 32, k);
      cairo_line_to(cr, 32, 32 - k);
      cairo_line_to(cr, 32 - k, 32);
      cairo_line_to(cr, k, 32);
      cairo_line_to(cr, 0, 32 - k);
      cairo_line_to(cr, 0, k);
      cairo_close_path(cr);
      setSourceArgb(cr, 0xFFC62828);
      glyph = "!";
      break;
    }
    case DialogKind::Caution:  // a yellow triangle
      cairo_move_to(cr, 16, 1);
      cairo_line_to(cr, 31.5, 30);
      cairo_line_to(cr, 0.5, 30);
      cairo_close_path(cr);
      setSourceArgb(cr, 0xFFF2B705);
      glyph = "!";
      glyphColor = 0xFF000000;
      break;
    case DialogKind::Note:  // a blue disc
      cairo_arc(cr, 16, 16, 15.5, 0, 2 * M_PI);
      setSourceArgb(cr, 0xFF2F6FD6);
      glyph = "i";
      break;
    // Other kinds have no icon; the restore is still needed to balance the save above.
    default:
      cairo_restore(cr);
      return;
  }
  // Each case above leaves its outline as the current path and its colour as the source, both used
  // here.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.0);
  setSourceArgb(cr, 0xFF3A3A3A);
  cairo_stroke(cr);
  // The triangle is widest near its foot, so its mark stands lower than in the other two shapes.
  const double baseline = kind == DialogKind::Caution ? 27 : 24;
  const double x = std::round(16 - textWidth(glyph, glyphFont) / 2);
  drawText(cr, glyph, x, baseline, glyphFont, glyphColor);
  cairo_restore(cr);
}

void paintImage(cairo_t* cr, const Surface& image, Rect r) {
  // A rectangle without area must stop here, because a scale of zero puts the cairo context into
  // an error state that blocks later drawing.
  if (image.empty() || r.width <= 0 || r.height <= 0) return;
  cairo_save(cr);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_clip(cr);
  cairo_translate(cr, r.x, r.y);
  // Width and height scale separately, so proportions may change: a 32 by 32 image in a 64 by 32
  // rectangle is doubled in width only.
  cairo_scale(cr, static_cast<double>(r.width) / image.width(),
              static_cast<double>(r.height) / image.height());
  cairo_set_source_surface(cr, image.cairoSurface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

void paintMissingImage(cairo_t* cr, Rect r) {
  if (r.width <= 0 || r.height <= 0) return;
  cairo_save(cr);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  // The clip trims the ends of the diagonals, whose line width would otherwise stick out at the
  // corners.
  cairo_clip(cr);
  cairo_set_line_width(cr, 1.0);
  setSourceArgb(cr, kControlLine);
  cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
  cairo_move_to(cr, r.x, r.y);
  cairo_line_to(cr, r.x + r.width, r.y + r.height);
  cairo_move_to(cr, r.x + r.width, r.y);
  cairo_line_to(cr, r.x, r.y + r.height);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace platform
