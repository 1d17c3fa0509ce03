// How the iconic button draws: background, picture, caption, overlay and badge, each placed by
// the image-position rules; and the rounded crops and outlined thumbnails of image lists.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/NativePicture.h"
#include "framework/controls/Badge.h"
#include "framework/mac/MacButton.h"
#include "kvcore/strings/KVString.h"
#include "platform/windows/Frame.h"
#include "platform/surfaces/Text.h"
#include "platform/controls/ThemeMetrics.h"
#include "platform/windows/Window.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

// The corner size of cropped and outlined thumbnails.
constexpr double kThumbnailCorner = 10;
// A held button: a darkening over all of it, its corners rounded.
constexpr double kHeldCorner = 6;
// Black at this opacity leaves 78 percent of what is below: a channel value of 200 becomes 156.
constexpr double kHeldShade = 0.22;

struct Outline {
  double red, green, blue;
  double lineWidth;
};
// Index 0 hover, 1 active and pressed, 2 normal (as `getThumbnailWithOutline` reads them).
constexpr Outline kOutlines[3] = {
    {238 / 255.0, 154 / 255.0, 0, 2},
    {108 / 255.0, 166 / 255.0, 205 / 255.0, 3},
    {139 / 255.0, 137 / 255.0, 137 / 255.0, 1},
};

// Returns a new, fully transparent bitmap that the caller must destroy or hand to Adopt. Sizes
// below 1 are raised to 1. Cairo reports failure through an error surface and not through null, so
// the status is checked, and that surface is released too.
cairo_surface_t* NewBitmap(int width, int height) {
  cairo_surface_t* s =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height));
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return s;
}

// `image` scaled into (0, 0, width, height) of `cr`.
void PaintScaled(cairo_t* cr, cairo_surface_t* image, double width, double height) {
  const int iw = cairo_image_surface_get_width(image), ih = cairo_image_surface_get_height(image);
  if (iw <= 0 || ih <= 0) return;
  cairo_save(cr);
  // Each axis is scaled on its own, so proportions are kept only if the caller asks for them: a 50
  // by 50 image painted into 100 by 25 is stretched by 2 and squeezed by 0.5.
  cairo_scale(cr, width / iw, height / ih);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Takes over the caller's reference to the surface and returns a picture the caller owns. Null
// goes in and comes out, so a failed bitmap needs no check of its own.
NativePicture* Adopt(cairo_surface_t* surface) {
  if (!surface) return nullptr;
  auto* made = new NativePicture(surface);
  cairo_surface_destroy(surface);  // the picture holds its own reference
  return made;
}

}  // namespace

ImagePlacement Button::calculateImagePosition(ImageAlignOptions align, long padding, const Size& button,
                                              const Size& image, const NativePicture* buttonPicture) {
  const double W = double(button.width), H = double(button.height);
  const double w = double(image.width), h = double(image.height);
  // Starts centred at the image's own size; the cases below change only what differs, so AlignLeft
  // and AlignRight stay centred vertically. An image larger than the button gets negative offsets
  // and hangs over evenly.
  ImagePlacement p{(W - w) / 2, (H - h) / 2, w, h, 0, 0};
  switch (align) {
    case AlignLeft:
      p.x = 0;
      break;
    case AlignSizeToFit:
    case AlignFill: {
      // Zero sizes would divide by zero below, so in that case the image keeps its own size.
      if (w > 0 && h > 0 && H > 0) {
        const double ratio = w / h;
        // The wider shape is limited by the width, the other by the height. A 200 by 50 image in a
        // 100 by 50 button has ratio 4 against 2, so it becomes 100 by 25 with 12.5 free above and
        // below.
        if (ratio > W / H) {
          p.width = W;
          p.height = W / ratio;
        } else {
          p.height = H;
          p.width = H * ratio;
        }
      }
      p.x = (W - p.width) / 2;
      p.y = (H - p.height) / 2;
      if (align == AlignFill && buttonPicture && buttonPicture->Valid()) {
        const double pw = buttonPicture->getWidth(), ph = buttonPicture->getHeight();
        // Lets a background stand out around the picture by their difference in size, scaled to
        // the button. For a button and picture of 60 by 60 and a background of 80 by 80, this is
        // (80 - 60) / 2 * 60 / 60 = 10 on each side. A background smaller than the picture gives a
        // negative growth and shrinks.
        p.growX = (w - pw) / 2 * W / pw;
        p.growY = (h - ph) / 2 * H / ph;
      }
      break;
    }
    case AlignRight:
      p.x = W - w - double(padding);
      break;
    case AlignTopRight:
      p.x = W - w - double(padding);
      // Offsets count from the bottom, so the top edge is reached by subtracting: height 60, image
      // 20 and padding 4 give 36.
      p.y = H - h - double(padding);
      break;
    case AlignTopLeft:
      p.x = double(padding);
      p.y = H - h - double(padding);
      break;
    default:  // the centre, also for values past the last
      break;
  }
  return p;
}

void Button::addRoundedRectToPath(cairo_t* cr, const RectF& rect, double cornerWidth, double cornerHeight) {
  if (cornerWidth == 0 || cornerHeight == 0) {
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    return;
  }
  // In units of the corner size the arcs have radius 1; the path stays where it was drawn.
  cairo_save(cr);
  // A rectangle of 100 by 40 with corners of 10 becomes 10 by 4 in these units. Unequal corner
  // sizes turn the round arcs into ellipses through the scale.
  cairo_translate(cr, rect.x, rect.y);
  cairo_scale(cr, cornerWidth, cornerHeight);
  const double fw = rect.width / cornerWidth, fh = rect.height / cornerHeight;
  constexpr double kQuarter = std::numbers::pi / 2;
  cairo_new_sub_path(cr);
  // Starts halfway down the right side and runs counterclockwise on screen; cairo joins each arc
  // to the one before with a straight line, which makes the sides.
  cairo_move_to(cr, fw, fh / 2);
  cairo_arc_negative(cr, fw - 1, 1, 1, 0, -kQuarter);            // top right
  cairo_arc_negative(cr, 1, 1, 1, -kQuarter, -2 * kQuarter);     // top left
  cairo_arc_negative(cr, 1, fh - 1, 1, 2 * kQuarter, kQuarter);  // bottom left
  cairo_arc_negative(cr, fw - 1, fh - 1, 1, kQuarter, 0);        // bottom right
  cairo_close_path(cr);
  // Cairo keeps the path when the scale is undone, and a later stroke then has an even line width
  // instead of one stretched by the corner size.
  cairo_restore(cr);
}

void Button::drawBitmap(cairo_t* cr, const NativePicture* image, ImageAlignOptions align, long padding) {
  if (!image || !image->Valid()) return;
  const Size button(bounds.right - bounds.left, bounds.bottom - bounds.top);
  // The button's own picture is passed along because a filling background is sized against it.
  ImagePlacement p =
      calculateImagePosition(align, padding, button, Size(image->getWidth(), image->getHeight()), picture);
  if (showBackground && picture && picture->Valid()) {
    if (auto* owner = dynamic_cast<Object*>(getParentPtr()); owner && owner->isCircularFlow()) {
      // In a circular flow every image drawn here shrinks by a twentieth of its width on each
      // side, on both axes: an image 100 wide loses 5 per side. This applies only while the button
      // shows a background and has a valid picture.
      p.growX -= double(image->getWidth()) / 20;
      p.growY -= double(image->getWidth()) / 20;
    }
  }
  // The offsets count up from the button's bottom edge; cairo's y grows downwards.
  const double top = double(button.height) - p.y - p.height;
  cairo_save(cr);
  cairo_translate(cr, p.x - p.growX, top - p.growY);
  PaintScaled(cr, image->GetPicture(), p.width + 2 * p.growX, p.height + 2 * p.growY);
  cairo_restore(cr);
}

void Button::SetButtonHold(bool hold) {
  // Setting the same state again costs no redraw.
  if (held == hold) return;
  held = hold;
  invalidate();
}

void Button::onDraw(cairo_t* context) {
  std::unique_ptr<platform::ContentContext> port;
  cairo_t* cr = context;
  // A given context has its origin at the button's top left corner. Without one, a context for the
  // whole window is opened and moved to that corner, so the drawing below is the same for both.
  compositing = context != nullptr;
  if (!cr) {
    platform::Window* window = getWindowRef();
    if (!window) return;
    port = std::make_unique<platform::ContentContext>(*window);
    cr = port->get();
    cairo_translate(cr, bounds.left, bounds.top);
    if (backgroundColour != 0xFFFFFFFF) {
      // The lowest byte sets a shade of grey: 0x80 gives 128 / 255, about 0.5. The value tested
      // above means that no fill is drawn.
      const double grey = double(backgroundColour & 0xFF) / 255.0;
      cairo_set_source_rgb(cr, grey, grey, grey);
      cairo_rectangle(cr, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top);
      cairo_fill(cr);
    }
  }
  cairo_save(cr);
  const long W = bounds.right - bounds.left, H = bounds.bottom - bounds.top;

  // The layers go from back to front, so the order of the calls below decides what covers what.
  if (showBackground)
    drawBitmap(cr, getBackground(state), imageAlign == AlignSizeToFit ? AlignFill : AlignCenter, 0);

  long pictureWidth = 0;
  if (picture && picture->Valid()) {
    const NativePicture* shown = picture;
    if (!isEnabled())
      if (const NativePicture* disabled = getDisabledPicture()) shown = disabled;
    // Comes after the disabled choice and wins over it: in thumbnail mode an outlined version, if
    // there is one, is shown for a disabled button too.
    if (thumbnailMode)
      if (const NativePicture* outlined = getThumbnailWithOutline(state)) shown = outlined;
    drawBitmap(cr, shown, imageAlign, 0);
    pictureWidth = shown->getWidth();
  }

  if (!caption.empty()) {
    const platform::FontSpec spec{double(platform::themeMetric(platform::ThemeMetric::LabelFontSize))};
    // The text starts to the right of the picture's own width, which may differ from its drawn
    // width, and uses the lower two thirds: for height 60 the box begins at 20 and is 40 high.
    const platform::Rect box{int(pictureWidth), int(H / 3), int(W - pictureWidth), int(H - H / 3)};
    platform::drawTextBox(cr, w_to_utf8(caption), box, spec,
                          isEnabled() ? platform::ThemeColour::kText : platform::ThemeColour::kTextDisabled);
  }

  if (overlayPicture && overlayPicture->Valid()) drawBitmap(cr, overlayPicture, AlignCenter, 0);
  if (held) {
    addRoundedRectToPath(cr, RectF{0, 0, double(W), double(H)}, kHeldCorner, kHeldCorner);
    cairo_set_source_rgba(cr, 0, 0, 0, kHeldShade);
    cairo_fill(cr);
  }
  // Drawn after the shade, so a held button keeps its badge at full brightness.
  if (badge)
    if (const NativePicture* mark = badge->getBadgePicture(); mark && mark->Valid())
      drawBitmap(cr, mark, badge->getImageAlign(), badge->getPadding());
  cairo_restore(cr);
}

// Returns a picture the caller owns, of the button's size and with transparent corners, or null
// when the source is unusable, the button has no area or a bitmap cannot be made.
NativePicture* Button::createCropImage(const NativePicture* source) {
  const int W = bounds.right - bounds.left, H = bounds.bottom - bounds.top;
  if (!source || !source->Valid() || W <= 0 || H <= 0) return nullptr;
  std::unique_ptr<NativePicture> cropped(NativePicture::Crop(source, W, H));
  if (!cropped || !cropped->Valid()) return nullptr;
  cairo_surface_t* bitmap = NewBitmap(W, H);
  if (!bitmap) return nullptr;
  cairo_t* cr = cairo_create(bitmap);
  addRoundedRectToPath(cr, RectF{0, 0, double(W), double(H)}, kThumbnailCorner, kThumbnailCorner);
  // The clip has to be set before painting; what falls outside it stays transparent.
  cairo_clip(cr);
  PaintScaled(cr, cropped->GetPicture(), W, H);
  cairo_destroy(cr);
  return Adopt(bitmap);
}

void Button::createThumbnailOutlines() {
  for (NativePicture*& outline : outlinedThumbnails) {
    // The old outlines go before the checks below, so a button that has lost its picture does not
    // keep showing them.
    delete outline;
    outline = nullptr;
  }
  if (!picture || !picture->Valid()) return;
  const int W = bounds.right - bounds.left, H = bounds.bottom - bounds.top;
  if (W <= 0 || H <= 0) return;
  std::unique_ptr<NativePicture> made;
  const NativePicture* source = picture;
  if (imageCrop == CropSquare) {
    // The shorter side gives the square: 300 by 200 is cropped to 200 by 200, then scaled to the
    // button's size further down.
    const int side = std::min(picture->getWidth(), picture->getHeight());
    made.reset(NativePicture::Crop(picture, side, side));
    source = made.get();
  } else if (imageCrop == CropRounded) {
    // The result is owned by made and freed on return; with no crop mode, source stays the
    // button's own picture, which must not be freed here.
    made.reset(createCropImage(picture));
    source = made.get();
  }
  if (!source || !source->Valid()) return;
  for (int i = 0; i < 3; ++i) {
    cairo_surface_t* bitmap = NewBitmap(W, H);
    // A bitmap that fails leaves its slot null, and onDraw then falls back to the plain picture.
    if (!bitmap) continue;
    cairo_t* cr = cairo_create(bitmap);
    addRoundedRectToPath(cr, RectF{0, 0, double(W), double(H)}, kThumbnailCorner, kThumbnailCorner);
    cairo_clip(cr);
    PaintScaled(cr, source->GetPicture(), W, H);
    cairo_new_path(cr);
    addRoundedRectToPath(cr, RectF{0, 0, double(W), double(H)}, kThumbnailCorner, kThumbnailCorner);
    cairo_set_source_rgba(cr, kOutlines[i].red, kOutlines[i].green, kOutlines[i].blue, 1);
    cairo_set_line_width(cr, kOutlines[i].lineWidth);
    // The clip still applies and follows the same path, so only the inner half of the line shows:
    // a width of 3 leaves 1.5.
    cairo_stroke(cr);
    cairo_destroy(cr);
    outlinedThumbnails[i] = Adopt(bitmap);
  }
}

}  // namespace Vonti::Tessary::Framework::Mac
