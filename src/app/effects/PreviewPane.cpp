/*
 * Keeps two pane-sized pixel buffers in the shared dialog state: an effect fills the work buffer
 * row by row, and Compose merges it with what lies beneath into the shown buffer, which painting
 * and pixel picking read. preview_init comes first; it centres the visible part and publishes the
 * three row callbacks, and preview_term withdraws them. Visible turns the scroll offsets into a
 * source rectangle, and loading, composing and clipping all go through it, so they agree on the
 * same part. During a drag the effect gets no buffer, and scrolling loads and composes the source
 * pixels itself.
 */
#include "app/effects/PreviewPane.h"

#include <cairo.h>

#include <algorithm>

#include "app/dialogs/Cursor.h"
#include "app/effects/EffectDialogsState.h"
#include "colour/TessaryCMM.h"
#include "effects/core/EffectsState.h"
#include "picture/hooks/DisplayHooks.h"
#include "picture/model/Picture.h"
#include "picture/records/CanvasRecords.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"
#include "selection/masks/MaskStore.h"

namespace {

// Serves both as the paper colour and as the mask that strips the top byte from a pixel.
constexpr uint32_t kWhite = 0x00FFFFFFu;
constexpr int kDropperCursor = 204, kHandCursor = 205;

EffectDialogsState::Pane& pane = effect_dialogs_state().pane;

short Width(const Rect& r) { return short(r.right - r.left); }
short Height(const Rect& r) { return short(r.bottom - r.top); }

// The visible part of the area, its offsets held inside it.
Rect Visible() {
  // Writes the clamped offsets back into the pane, so asking for the rectangle also corrects them.
  // With a pane 100 wide over an area 300 wide, w is 100 and xoff is held to 0..200; over an area
  // 60 wide, w is 60 and xoff can only be 0.
  const short w = std::min(Width(pane.rect), Width(pane.area));
  const short h = std::min(Height(pane.rect), Height(pane.area));
  pane.xoff = std::clamp<short>(pane.xoff, 0, short(std::max(Width(pane.area) - w, 0)));
  pane.yoff = std::clamp<short>(pane.yoff, 0, short(std::max(Height(pane.area) - h, 0)));
  const short top = short(pane.area.top + pane.yoff), left = short(pane.area.left + pane.xoff);
  return Rect{top, left, short(top + h), short(left + w)};
}

bool MaskShown() {
  canvas* doc = canvas::main_buffer;
  // LoadSource reads the selected mask without further tests, so the document, the mask record and
  // its pixels must all be checked here. A colour mask run keeps the picture as its source even
  // while a mask is selected.
  return doc && doc->selected_mask && mask_type_has_store(doc->selected_mask->type) &&
         doc->selected_mask->mask && !pane.colour_mask;
}

// Where the previewed picture's pixel (y, x) lies in the document.
void Origin(short& dh, short& dv) {
  // Stays 0, 0 for the document itself, whose pixels already are in document coordinates.
  dh = dv = 0;
  if (pane.pic && pane.pic != canvas::main_buffer) {
    dh = pane.pic->origin_h;
    dv = pane.pic->origin_v;
  }
}

uint32_t Over(uint32_t top, uint32_t under) {
  const uint32_t t = top >> 24;  // 0 opaque .. 255 transparent
  uint32_t out = 0;
  for (int s = 0; s < 24; s += 8) {
    const uint32_t a = (top >> s) & 0xFF, b = (under >> s) & 0xFF;
    // Adding 127 before the division rounds to nearest. With a = 200, b = 100 and t = 128 the sum
    // is 38200; plus 127 and divided by 255 it gives 150, where plain truncation would give 149.
    out |= ((a * (255 - t) + b * t + 127) / 255) << s;
  }
  return out;
}

}  // namespace

bool& preview_gets_dropper = effect_dialogs_state().preview_gets_dropper;

bool preview_init(platform::Dialog* dialog, picture* pic, const Rect* area, const Rect* paneRect,
                  bool modmask, bool colour_mask, bool whole) {
  // The operations write a preview run's rows here until the pane goes.
  effects::effects_state().preview_rows =
      effects::PreviewRows{preview_write_start, preview_write_next_scan, preview_write_end};
  if (whole) pane.whole_pic = pic;
  pane.dialog = dialog;
  pane.rect = paneRect ? *paneRect : Rect{0, 0, 0, 0};
  pane.pic = pic;
  pane.modmask = modmask;
  pane.colour_mask = colour_mask;
  pane.error = false;
  pane.area = area ? *area : Rect{0, 0, 0, 0};
  const short pw = Width(pane.rect), ph = Height(pane.rect);
  // Centres the visible part: an area 300 wide under a pane 100 wide starts at 150 - 50 = 100. An
  // area smaller than the pane starts at 0 and leaves white beyond it.
  pane.xoff = Width(pane.area) >= pw ? short(Width(pane.area) / 2 - pw / 2) : 0;
  pane.yoff = Height(pane.area) >= ph ? short(Height(pane.area) / 2 - ph / 2) : 0;
  pane.shown.clear();
  pane.work.clear();
  // Having no picture counts as success: both buffers stay empty, and preview_write_start then
  // answers null.
  if (!pic) return true;
  try {
    pane.shown.assign(size_t(std::max(pw * ph, 0)), kWhite);
    pane.work.assign(pane.shown.size(), kWhite);
  } catch (const std::bad_alloc&) {
    // Either assign may have failed, so both buffers are emptied; painting and the row callbacks
    // take an empty buffer as nothing to show.
    pane.shown.clear();
    pane.work.clear();
    pane.pic = nullptr;
    return false;
  }
  // The row length in pixels of both buffers; row y starts at y * jj.
  pane.jj = pw;
  pane.component = 3;
  preview_gets_dropper = false;
  return true;
}

void preview_mask_component(short component) { pane.component = component; }

void preview_clip_rect(picture** pic, Rect* visible, bool whole) {
  if (!pane.pic || (whole && !pane.whole_pic)) {
    *pic = nullptr;
    return;
  }
  *visible = Visible();
  *pic = whole ? pane.whole_pic : pane.pic;
}

namespace {

// While the visible part is dragged the pane shows the picture as it is: effects get no rows.
bool dragging = false;

// The visible source pixels into the work image (white beyond them).
void LoadSource() {
  pane.jj = Width(pane.rect);
  // Whitened first because the visible part can be smaller than the pane, and the loop below
  // writes only the pixels it covers.
  std::fill(pane.work.begin(), pane.work.end(), kWhite);
  const Rect v = Visible();
  const short w = Width(v);
  user_mask* mask = MaskShown() ? canvas::main_buffer->selected_mask->mask : nullptr;
  for (short y = 0; y < Height(v); ++y) {
    uint32_t* row = pane.work.data() + size_t(y) * size_t(pane.jj);
    if (mask) get_mask_span(mask, short(v.top + y), v.left, w, row, 0);
    else if (pane.pic->color_db.valid()) pane.pic->color_db->pb_get(short(v.top + y), v.left, w, row);
  }
}

void Compose(short count);

}  // namespace

uint32_t* preview_write_start() {
  // Null tells the effect that there is nowhere to write. During a drag this keeps it from
  // overwriting the plain source that preview_scroll composes.
  if (!pane.pic || pane.work.empty() || dragging) return nullptr;
  LoadSource();
  return pane.work.data();
}

short preview_write_next_scan(uint32_t* row, short count) {
  // A null row only asks for the row length; nothing is written.
  if (!row) return pane.jj;
  // With colour management on, the pane shows the row as it will print, as the document window does.
  const short matched = std::min(count, pane.jj);
  // Converts the row in place, four bytes a pixel. The count is capped at the row length, so a
  // longer count cannot reach into the next row.
  if (display_settings().colour_managed_preview && matched > 0)
    GetTessaryCMM().OutputPreview(CMBitMap{row, matched * 4}, row, CMRect{0, 0, 1, matched});
  for (short i = std::max<short>(count, 0); i < pane.jj; ++i) row[i] = kWhite;
  return pane.jj;
}

void preview_write_end(uint32_t* rows, short count) {
  // Only the pointer handed out by preview_write_start is accepted, so a run that was given null
  // composes nothing.
  if (!pane.pic || pane.work.empty() || rows != pane.work.data()) return;
  Compose(count);
}

namespace {

// The work image's first `count` rows over what lies under them, into the displayed image.
void Compose(short count) {
  const short ph = Height(pane.rect);
  // Whitens what the effect did not reach: with 40 rows finished in a pane 100 high, rows 40 to
  // 99. A negative count whitens them all.
  for (short y = std::max<short>(count, 0); y < ph; ++y)
    std::fill_n(pane.work.begin() + ptrdiff_t(y) * pane.jj, pane.jj, kWhite);
  const Rect v = Visible();
  if (MaskShown() || pane.colour_mask) {
    // Mask values are shown as they stand, with no document beneath them; only the top byte is
    // dropped.
    for (size_t i = 0; i < pane.work.size(); ++i) pane.shown[i] = pane.work[i] & kWhite;
    return;
  }
  // The effect's rows over what lies under them: a layer over the document, the document over its
  // paper (its own top byte is its selection, not a transparency).
  canvas* doc = canvas::main_buffer;
  const bool layer = doc && pane.pic != doc;
  short dh, dv;
  Origin(dh, dv);
  // One row of the document, loaded again for each pane row and used only when the previewed
  // picture is a layer.
  std::vector<uint32_t> under(size_t(std::max<short>(pane.jj, 1)), kWhite);
  for (short y = 0; y < ph; ++y) {
    const uint32_t* src = pane.work.data() + size_t(y) * size_t(pane.jj);
    uint32_t* out = pane.shown.data() + size_t(y) * size_t(pane.jj);
    const bool inside = y < Height(v);
    // The visible rectangle is in the layer's own coordinates, so its origin is added to reach the
    // document: visible top 5 in a layer whose vertical origin is 20 reads document row 25.
    if (layer && inside)
      doc->color_db->pb_get(short(v.top + y + dv), short(v.left + dh), Width(v), under.data());
    for (short x = 0; x < pane.jj; ++x) {
      if (!inside || x >= Width(v)) {
        out[x] = kWhite;
        continue;
      }
      out[x] = layer ? Over(src[x], under[size_t(x)] & kWhite) : (src[x] & kWhite);
    }
  }
}

}  // namespace

void draw_preview(_cairo* cr) {
  const Rect& r = pane.rect;
  if (!cr) return;
  if (!pane.pic || pane.error || pane.shown.empty()) {
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_rectangle(cr, r.left, r.top, Width(r), Height(r));
    cairo_fill(cr);
    return;
  }
  // Cairo dictates the bytes per row, so the rows are copied one by one to its stride instead of
  // handing over the shown buffer.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, Width(r));
  std::vector<unsigned char> bytes(size_t(stride) * size_t(Height(r)));
  for (short y = 0; y < Height(r); ++y)
    std::copy_n(pane.shown.data() + size_t(y) * size_t(pane.jj), Width(r),
                reinterpret_cast<uint32_t*>(bytes.data() + size_t(y) * size_t(stride)));
  // The surface borrows the bytes without copying them, so the vector has to outlive the painting.
  cairo_surface_t* s =
      cairo_image_surface_create_for_data(bytes.data(), CAIRO_FORMAT_RGB24, Width(r), Height(r), stride);
  cairo_set_source_surface(cr, s, r.left, r.top);
  cairo_paint(cr);
  cairo_surface_destroy(s);
}

bool preview_get_pixel(Point where, uint32_t* pixel) {
  const Rect& r = pane.rect;
  // Right and bottom edges are outside, which keeps the index below within the buffer.
  if (where.h < r.left || where.h >= r.right || where.v < r.top || where.v >= r.bottom || pane.shown.empty())
    return false;
  *pixel = pane.shown[size_t(where.v - r.top) * size_t(pane.jj) + size_t(where.h - r.left)];
  return true;
}

void preview_inval() {
  if (!pane.dialog) return;
  // The pane's item number is not kept, so the item is found by type and exact position and size.
  // A pane rectangle that matches no user item is not redrawn.
  for (int item = 1; item <= pane.dialog->itemCount(); ++item) {
    const platform::Rect ir = pane.dialog->itemRect(item);
    if (ir.x == pane.rect.left && ir.y == pane.rect.top && ir.width == Width(pane.rect) &&
        ir.height == Height(pane.rect) && pane.dialog->itemType(item) == platform::DialogItemType::UserItem) {
      pane.dialog->drawItem(item);
      return;
    }
  }
}

void preview_scroll(short dh, short dv) {
  if (!pane.pic) return;
  // Subtracted so that the image follows the pointer: a drag of 10 to the right takes xoff from
  // 100 to 90 and brings in pixels from further left. Visible then clamps the result.
  pane.xoff = short(pane.xoff - dh);
  pane.yoff = short(pane.yoff - dv);
  const Rect v = Visible();
  // With the effect held off during a drag, the source has to be loaded and composed here, or the
  // pane would keep showing the old part.
  if (dragging && !pane.work.empty()) {
    LoadSource();
    Compose(Height(v));
  }
  preview_inval();
}

void preview_begin_drag() { dragging = pane.pic != nullptr; }

void preview_end_drag() {
  // Cleared before the redraw, since preview_write_start refuses the effect a buffer while it is
  // set.
  dragging = false;
  preview_inval();
}

void preview_drag(platform::Point start) {
  if (!pane.pic || !pane.dialog) return;
  CCursor::set_cursor(kHandCursor);
  preview_begin_drag();
  platform::Point last = start;
  platform::trackMouse(pane.dialog->host().backend(), start, [&](platform::Point at) {
    // Passes on only the movement since the last call: a pointer going from 50 to 53 to 60 scrolls
    // by 3, then by 7.
    preview_scroll(short(at.x - last.x), short(at.y - last.y));
    last = at;
  });
  CCursor::set_cursor(CCursor::kArrow);
  preview_end_drag();
}

void preview_mouse_down(const platform::Event& event) {
  if (!pane.pic || !pane.dialog) return;
  const platform::Rect content = pane.dialog->contentBounds();
  // Point takes the vertical coordinate first, hence y before x.
  if (!preview_hit(Point{short(event.where.y - content.y), short(event.where.x - content.x)})) return;
  preview_drag(event.where);
}

bool preview_hit(Point where) {
  const Rect& r = pane.rect;
  return pane.pic && where.h >= r.left && where.h < r.right && where.v >= r.top && where.v < r.bottom;
}

int preview_cursor(Point where, bool command) {
  if (!preview_hit(where)) return CCursor::kArrow;
  return preview_gets_dropper && command ? kDropperCursor : kHandCursor;
}

void preview_null_event(const platform::Event& event) {
  platform::Point at = event.where;
  if (pane.dialog) {
    const platform::Rect content = pane.dialog->contentBounds();
    at = {at.x - content.x, at.y - content.y};
  }
  CCursor::set_cursor(
      preview_cursor(Point{short(at.y), short(at.x)}, (event.modifiers & platform::kCommand) != 0));
}

Rect preview_visible() { return pane.pic ? Visible() : Rect{0, 0, 0, 0}; }

void preview_term() {
  // Withdrawn before the buffers go, so that no later effect run writes its rows here.
  effects::effects_state().preview_rows = {};
  pane.shown.clear();
  pane.shown.shrink_to_fit();
  pane.work.clear();
  pane.work.shrink_to_fit();
  pane.pic = nullptr;
  pane.dialog = nullptr;
}

// A reference to the live buffer: the next compose changes it and preview_term empties it.
const std::vector<uint32_t>& preview_displayed() { return pane.shown; }
short preview_width() { return Width(pane.rect); }
short preview_height() { return Height(pane.rect); }
