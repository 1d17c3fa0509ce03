/*
 * Runs the dialog that places a picture over the current document as a reference. While the dialog
 * is up, an inverted outline follows the mouse, and typed percentages resize it. A click in the
 * document or OK fixes the centre point; the point and the two 16.16 scales then become a
 * transform that is handed on with the mask and pyramid choices. The outline exists only as
 * inverted pixels in the window, so it is erased with the same shape and position it was drawn
 * with.
 */
#include "app/files/PlaceDialog.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/NumberText.h"
#include "app/dialogs/NumericFields.h"
#include "app/files/FilesState.h"
#include "docwindow/view/TsryEditArea.h"
#include "documents/files/ShortenFileName.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "transform_layers/ReferenceLayers.h"

namespace {

enum Item : int {
  kOk = 1,
  kCancel = 2,
  kHScale = 4,
  kVScale = 7,
  kKeepProportions = 9,
  kUseMask = 10,
  kPyramid = 11,
  kFrame = 13,
  kFrameTitle = 14,
};
// What the loop answers for a click in the document.
constexpr int kPlacedByClick = -1;
// Percentages, as typed in the fields.
constexpr double kLeastScale = 0.1, kMostScale = 1000.0;
constexpr short kPlacedNameShown = 25;

// The outline drawn by inverting the frame of a window rectangle in the area's window: drawn twice
// it is gone.
void invert_frame(TsryEditArea& area, Rect r) {
  platform::Window* window = area.GetWindow();
  if (!window || r.right <= r.left || r.bottom <= r.top) return;
  Rect image;
  clip_image_area(area, &image);
  platform::Point const origin = platform::contentOrigin(*window);
  platform::Surface& surface = window->surface();
  auto put = [&](int x, int y) {
    // Two limits apply: the visible image area keeps the outline off the rest of the window, and
    // the surface bounds guard the direct pixel access below.
    if (x < image.left || x >= image.right || y < image.top || y >= image.bottom) return;
    int const sx = x + origin.x, sy = y + origin.y;
    if (sx < 0 || sy < 0 || sx >= surface.width() || sy >= surface.height()) return;
    // Only the low 24 bits are flipped, so the top byte of the pixel stays as it was.
    surface.row(sy)[sx] ^= 0x00FFFFFFu;
  };
  for (int x = r.left; x < r.right; ++x) {
    put(x, r.top);
    // Each pixel may be flipped only once in a pass, or it would show as untouched. A
    // one-pixel-high frame therefore skips its bottom row, and the sides below leave out the
    // corners.
    if (r.bottom - 1 > r.top) put(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    put(r.left, y);
    if (r.right - 1 > r.left) put(r.right - 1, y);
  }
  surface.markDirty();
  area.Flush(Rect{short(std::max<int>(r.top, image.top)), short(std::max<int>(r.left, image.left)),
                  short(std::min<int>(r.bottom, image.bottom)), short(std::min<int>(r.right, image.right))});
}

// The outline over the document: drawn centred on a window point, or not drawn.
struct Outline {
  TsryEditArea& area;
  Rect shape;  // centred on (0, 0)
  bool drawn = false;
  Point at{};
  Rect placed() const {
    return Rect{short(at.v + shape.top), short(at.h + shape.left), short(at.v + shape.bottom),
                short(at.h + shape.right)};
  }
  // Inverts the same pixels again, so at and shape must still hold the values used for drawing.
  // Does nothing when no outline is up.
  void erase() {
    if (drawn) invert_frame(area, placed());
    drawn = false;
  }
  void draw(Point where) {
    // The old outline goes before at changes; otherwise its pixels would stay inverted.
    erase();
    at = where;
    invert_frame(area, placed());
    drawn = true;
  }
  // Erases with the old shape before taking the new one, and draws again only if the outline was
  // showing.
  void reshape(Rect r) {
    bool const was = drawn;
    erase();
    shape = r;
    if (was) draw(at);
  }
};

}  // namespace

// Fits the image into nine tenths of the visible area without enlarging it. For an 800 × 600 view
// and a 1600 × 800 image, the ratios are 720 / 1600 and 540 / 800; the smaller, 0.45, gives 29491.
int32_t place_fitting_scale(int visible_width, int visible_height, int image_width, int image_height) {
  if (image_width < 1 || image_height < 1) return 65536;
  auto ratio = [](int64_t n, int64_t d) { return int32_t(std::min<int64_t>((n << 16) / d, INT32_MAX)); };
  int32_t const s = std::min(ratio(int64_t(visible_width) * 9 / 10, image_width),
                             ratio(int64_t(visible_height) * 9 / 10, image_height));
  // The lower bound of 1 keeps the scale from being 0, which the transform divides by.
  return std::clamp<int32_t>(s, 1, 65536);
}

// Adding half before the shift rounds to nearest: side 101 at scale 32768 is 50.5 and gives 51.
int placed_side(int side, int32_t scale) { return int((int64_t(side) * scale + 32768) >> 16); }

Rect place_outline(TsryEditArea const& area, int image_width, int image_height, int32_t xscale,
                   int32_t yscale) {
  // Kept within 1 to 32767 so that a tiny scale still has an outline and a large one fits in a
  // short.
  short height = short(std::clamp(placed_side(image_height, yscale), 1, 32767));
  short width = short(std::clamp(placed_side(image_width, xscale), 1, 32767));
  area.picture_to_window_pair(&height, &width);
  // Subtracting the half keeps the full size for odd sides: a height of 5 runs from -2 to 3.
  return Rect{short(-height / 2), short(-width / 2), short(height - height / 2), short(width - width / 2)};
}

// Builds a transform that scales without rotation or skew. The picture's origin lands on the top
// left corner of the outline, which is why the outline must come from the same scales.
void build_place_transform(TsryEditArea& area, ref_trans* out, Point where, int32_t xscale, int32_t yscale,
                           Rect const* outline) {
  Point corner{short(where.v + outline->top), short(where.h + outline->left)};
  int32_t dest[2] = {0, 0};
  area.window_point_to_picture_fixed(&corner, dest);
  *out = ref_trans{};
  out->source_x = out->source_y = 0;
  out->forwards_xx = xscale;
  out->forwards_yy = yscale;
  out->forwards_xy = out->forwards_yx = 0;
  // The inverse scale, also 16.16: 32768, one half, gives 131072, which is 2.0. Both scales must
  // be nonzero.
  out->backwards_xx = int32_t(std::trunc(65536.0 / xscale * 65536.0));
  out->backwards_yy = int32_t(std::trunc(65536.0 / yscale * 65536.0));
  out->backwards_xy = out->backwards_yx = 0;
  out->dest_x = dest[0];
  out->dest_y = dest[1];
}

bool place_image_reference(picture* placed, unsigned char const* path) {
  canvas* doc = canvas::main_buffer;
  TsryEditArea* area = doc ? doc->edit_area : nullptr;
  platform::DialogHost* host = platform::DialogHost::current();
  // The picture's sides are checked here, before the outline and transform are built from them.
  if (!area || !host || !placed || placed->width < 1 || placed->height < 1) return false;
  Rect visible, shown;
  clip_image_area(*area, &visible);
  // The first scale is worked out in picture coordinates, so the document's zoom affects how much
  // room the image is given.
  area->window_rect_to_picture_rect(&visible, &shown);
  int32_t xscale =
      place_fitting_scale(shown.right - shown.left, shown.bottom - shown.top, placed->width, placed->height);
  int32_t yscale = xscale;
  Outline outline{*area, place_outline(*area, placed->width, placed->height, xscale, yscale)};

  set_arrow_cursor();
  // Only a picture that is a canvas has a file name to show.
  TKVStringUTF8 name = dynamic_cast<canvas*>(placed) ? static_cast<canvas*>(placed)->getFileName() : "";
  shortenFileName(name, kPlacedNameShown);
  std::string const shownName = name.ToUTF8();
  ParamText(shownName.c_str(), nullptr, nullptr, nullptr);
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kPlaceDialog);
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  FilesState& kept = files_state();
  // The remembered position is used only after an earlier OK has stored one.
  if (!kept.place_first_use) d.moveTo(platform::Point{kept.place_dialog_left, kept.place_dialog_top});
  d.setItemHidden(kFrameTitle, true);
  d.setUserItemDraw(kFrame, [](platform::Dialog& dd, int item, cairo_t* cr) {
    frame_the_titled_group(dd, cr, dd.itemRect(item), item);
  });
  d.setItemValue(kKeepProportions, 1);
  d.setItemValue(kUseMask, 0);
  d.setItemValue(kPyramid, 0);
  DialogEditText h_scale(d, kHScale), v_scale(d, kVScale);
  // Dividing by 655.36 turns 16.16 into percent: 65536 shows as 100.0 and 29491 as 45.0.
  PutDoubleITextPrec(h_scale, xscale / 655.36, 1);
  PutDoubleITextPrec(v_scale, yscale / 655.36, 1);
  d.setFocus(kHScale);
  d.show();
  modal_menu_state(true);

  platform::Window* window = area->GetWindow();
  auto local = [&](platform::Point screen) {
    platform::Rect const content = platform::contentRect(*window);
    return Point{short(screen.y - content.y), short(screen.x - content.x)};
  };
  // Over the document's content and not under the dialog or another window.
  auto over_document = [&](platform::Point screen) {
    // With no window this is false, and local, which uses the window unchecked, is called only
    // after this test has passed.
    if (!window) return false;
    platform::WindowHit const hit = platform::findWindow(host->backend().screen(), screen);
    return hit.window == window && hit.part == platform::WindowPart::Content;
  };
  Point click{};
  const platform::ModalFilter keys = StandardModalFilter();
  // Tracks the mouse while the dialog runs. Moves and idle events update the outline and are
  // passed on as unhandled, a press over the document ends the modal call with the click stored,
  // and other events go to the standard filter.
  auto filter = [&](platform::Dialog& dd, platform::Event& e, int& hit) {
    using platform::EventType;
    if (e.type == EventType::MouseMoved || e.type == EventType::Null) {
      // Leaving the document erases the outline; inside it, drawing happens only when the point
      // has changed, so idle events do not make it flicker.
      if (!over_document(e.where)) outline.erase();
      else if (Point const at = local(e.where);
               !outline.drawn || at.h != outline.at.h || at.v != outline.at.v)
        outline.draw(at);
      return false;
    }
    if (e.type == EventType::MouseDown && over_document(e.where)) {
      click = local(e.where);
      hit = kPlacedByClick;
      return true;
    }
    return keys(dd, e, hit);
  };
  auto rescale = [&] {
    outline.reshape(place_outline(*area, placed->width, placed->height, xscale, yscale));
  };

  bool place = false;
  Point where{};
  for (;;) {
    int const item = d.modal(filter);
    // Tests for 0 exactly, since a click in the document answers with -1.
    if (item == 0 || item == kCancel) break;
    if (item == kPlacedByClick) {
      where = click;
      place = true;
      break;
    }
    // Hits on the items around a scale field move the focus into that field.
    if (item == 3 || item == 5) d.setFocus(kHScale);
    if (item == 6 || item == 8) d.setFocus(kVScale);
    if (item == kHScale || item == kVScale) {
      double value = 0;
      // Text that is no number from 0.1 to 1000 leaves both scales and the outline as they were.
      if (!GetDoubleIText(item == kHScale ? h_scale : v_scale, &value, kLeastScale, kMostScale, false))
        continue;
      // Percent to 16.16, rounded: 45.5 becomes 29819.
      int32_t const scale = int32_t(std::trunc(value * 0.01 * 65536.0 + 0.5));
      bool const keep = d.itemValue(kKeepProportions) != 0;
      if (item == kHScale || keep) xscale = scale;
      if (item == kVScale || keep) yscale = scale;
      // Only the other field is rewritten, so the text being typed is not disturbed.
      if (keep) PutDoubleITextPrec(item == kHScale ? v_scale : h_scale, value, 1);
      rescale();
      continue;
    }
    if (item != kOk) continue;
    // The scales are the last ones typed that could be taken (the offered one keeps its
    // fraction, which the fields round to a tenth).
    platform::Rect const at = d.windowBounds();
    // The dialog's place is remembered on OK alone; a click in the document or Cancel leaves the
    // stored one.
    kept.place_first_use = false;
    kept.place_dialog_left = at.x;
    kept.place_dialog_top = at.y;
    // OK uses the point where the outline is showing. With the mouse outside the document there is
    // none, and the middle of the visible area is taken.
    if (outline.drawn) where = outline.at;
    else where = Point{short((visible.top + visible.bottom) / 2), short((visible.left + visible.right) / 2)};
    place = true;
    break;
  }
  // Read while the dialog still exists; it is destroyed a few lines below.
  bool const use_mask = d.itemValue(kUseMask) != 0, pyramid = d.itemValue(kPyramid) != 0;
  // Done on every way out of the loop, so Cancel leaves no inverted pixels behind.
  outline.erase();
  modal_menu_state(false);
  dialog.reset();
  if (!place) return false;
  Rect const shape = place_outline(*area, placed->width, placed->height, xscale, yscale);
  ref_trans t;
  build_place_transform(*area, &t, where, xscale, yscale, &shape);
  // True only when a reference was really made.
  return do_place(doc, &t, placed, use_mask, pyramid, path) != nullptr;
}
