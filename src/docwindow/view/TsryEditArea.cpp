/*
 * Registers edit areas by window, sets up a document's view geometry and carries finished pixels
 * to the window. The constructors enter an area in the registry and the destructor takes it out,
 * so the lookups by window or by screen point find it in between. Drawing runs in a fixed order:
 * StraightPixels clips the request and gives row access, the caller writes, MarkWritten flags the
 * surface and Flush presents the part that changed.
 */
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/DragHighlight.h"

#include <algorithm>

#include "docwindow/brushghost/BrushGhost.h"
#include "docwindow/DocWindow.h"
#include "docwindow/view/PixelAlignedView.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/records/RectOps.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "platform/windows/ScreenMetrics.h"

// Local to the function, so the map is built at its first use, whatever the order in which static
// objects are initialised.
std::map<platform::Window const*, TsryEditArea*>& TsryEditArea::sMap() {
  static std::map<platform::Window const*, TsryEditArea*> map;
  return map;
}

static TKVRect contentOf(platform::Window* w) {
  if (!w) return TKVRect::kZero;
  platform::Rect const c = platform::contentRect(*w);
  return TKVRect(0, 0, c.width, c.height);
}

TsryEditArea::TsryEditArea(canvas& c, platform::Window* w, platform::Backend* backend)
    : TsryView(contentOf(w)), window(w), doc(&c), backend_(backend) {
  // An area made later for the same window takes over the entry; the destructor allows for that.
  if (window) sMap()[window] = this;
}

TsryEditArea::TsryEditArea(TKVRect const& bounds, canvas& c, platform::Window* w, bool isScratchPad,
                           platform::Backend* backend)
    : TsryView(bounds), window(w), doc(&c), backend_(backend) {
  if (window) sMap()[window] = this;
  // Set before GetPad(), which picks the pad by this flag.
  doc->is_scratch_pad = isScratchPad;
  // The picture may use the window's content less the pad and the scroll bars.
  EditPad const& pad = GetPad();
  TKVRect const port = contentOf(window);
  // Rect takes top, left, bottom, right. For a scratch pad in a content of 800 by 600, top is 34
  // and left 380; bottom is 566 and right 791, each less the scroll bar's width.
  doc->content_rect = Rect{short(port.top + pad.top), short(port.left + pad.left),
                           short(port.bottom - (pad.bottom + platform::kScrollBarWidth)),
                           short(port.right - (pad.right + platform::kScrollBarWidth))};
  // Half the size in 16.16: a width of 101 gives 101 * 32768, which is 50.5 pixels.
  doc->picture_center[0] = int32_t(doc->width) * 32768;
  doc->picture_center[1] = int32_t(doc->height) * 32768;
  // Zoom 1.0 and the identity matrix. They must stand before the transforms are built below, which
  // read both.
  doc->zoom = 0x10000;
  doc->rotation_matrix[0] = doc->rotation_matrix[3] = 0x10000;
  doc->rotation_matrix[1] = doc->rotation_matrix[2] = 0;
  init_pixel_aligned_view_transforms(*doc);
  set_view_transform_inval(false);
}

TsryEditArea::~TsryEditArea() {
  // The creator's handler first: it saves its settings and gives back the palettes and the tool
  // while the window is still there.
  brushLabEvents.reset();
  brushGhost.reset();
  forget_drag_highlight(this);
  auto it = sMap().find(window);
  // Erased only when the entry is still this area, so that one registered later for the same
  // window stays reachable.
  if (it != sMap().end() && it->second == this) sMap().erase(it);
  if (sCurrent == this) sCurrent = nullptr;
}

void TsryEditArea::SetBrushLabEvents(std::unique_ptr<BrushLabEvents> events) {
  brushLabEvents = std::move(events);
  brush_lab_ = brushLabEvents != nullptr;
}

TsryEditArea* TsryEditArea::GetFromWindow(platform::Window const* w) {
  // Looked up with find, since indexing the map would leave a null entry behind for an unknown
  // window.
  auto it = sMap().find(w);
  return it == sMap().end() ? nullptr : it->second;
}

TsryEditArea* TsryEditArea::GetFromPoint(Point global) {
  for (auto const& [w, area] : sMap()) {
    if (!w) continue;
    platform::Rect const c = platform::contentRect(*w);
    if (c.contains(platform::Point{global.h, global.v})) return area;
  }
  return nullptr;
}

void TsryEditArea::EditAreasShowScrollBars(bool show) {
  for (auto const& [w, area] : sMap())
    if (TsryDocWindow* docWindow = area->GetDocWindow()) docWindow->ShowScrollBars(show);
}

// Null when the root window is of another kind, so callers test the result.
TsryDocWindow* TsryEditArea::GetDocWindow() const { return dynamic_cast<TsryDocWindow*>(GetTsryWindow()); }

bool TsryEditArea::isFullScreenMode() const {
  TsryDocWindow* w = GetDocWindow();
  return w && w->isFullScreenMode();
}

EditPad const& TsryEditArea::GetPad() const { return kEditPads[doc && doc->is_scratch_pad ? 1 : 0]; }

static platform::Rect platformRect(TKVRect const& r) {
  return platform::Rect{r.left, r.top, int(r.GetWidth()), int(r.GetHeight())};
}

void TsryEditArea::Invalidate() const {
  if (window) platform::invalidateContent(*window, platformRect(bounds));
}

void TsryEditArea::Invalidate(TKVRect const& r) const {
  // The rectangle is in picture coordinates; a local copy is made because the callee takes a
  // pointer.
  Rect pictureRect = RectConverter::GetRect(r);
  inval_picture_rect(doc, &pictureRect);
}

void TsryEditArea::InvalidateWindow(Rect const& r) const {
  if (!window) return;
  TKVRect const wanted = RectConverter::GetKVRect(r);
  // The part of the request inside this view; a request wholly outside it comes out empty or
  // reversed and invalidates nothing.
  TKVRect const inside(std::max(wanted.left, bounds.left), std::max(wanted.top, bounds.top),
                       std::min(wanted.right, bounds.right), std::min(wanted.bottom, bounds.bottom));
  if (inside.left < inside.right && inside.top < inside.bottom)
    platform::invalidateContent(*window, platformRect(inside));
}

Rect TsryEditArea::GetContentRect() const { return doc->content_rect; }

Rect TsryEditArea::GetImageRect() const {
  Rect r{};
  clip_image_area(*this, &r);
  return r;
}

CanvasTransforms const& TsryEditArea::GetTransforms() const { return doc->transforms; }

void TsryEditArea::invalidateBrushGhost() {
  if (TsryEditArea* area = GetCurrent(); area && area->brushGhost) area->brushGhost->invalidate();
}

void TsryEditArea::ReleaseGhostUnder(Rect const& r) const {
  CBrushGhost* ghost = brushGhost.get();
  if (!ghost || ghost->isEnhanced() || !ghost->isGhostVisible()) return;
  Rect const g = ghost->drawnRect();
  // Right and bottom edges are exclusive: a ghost ending at column 20 does not meet a rectangle
  // starting there, and stays.
  if (g.left >= r.right || r.left >= g.right || g.top >= r.bottom || r.top >= g.bottom) return;
  ghost->erase();
  ghost->forgetDrawn();
}

bool TsryEditArea::StraightPixels(Rect const& clip, WindowPixels* out) const {
  if (!window) return false;
  // Whatever draws here replaces the pixels an outline ghost inverted: the ghost counts as erased.
  ReleaseGhostUnder(clip);
  platform::Surface& surface = window->surface();
  // Window coordinates count from the content's top left; the surface holds the frame as well.
  platform::Point const origin = platform::contentOrigin(*window);
  platform::Rect const content = platform::contentRect(*window);
  int const dx = origin.x, dy = origin.y;
  // Window coordinates are held to the clip, the content and the surface at once. With dy = -5 the
  // first usable row is 5, which is row 0 of the surface.
  int const top = std::max({int(clip.top), 0, -dy});
  int const left = std::max({int(clip.left), 0, -dx});
  int const bottom = std::min({int(clip.bottom), content.height, surface.height() - dy});
  int const right = std::min({int(clip.right), content.width, surface.width() - dx});
  // Nothing left to write: `out` is untouched, though the ghost may already have been taken away.
  if (top >= bottom || left >= right) return false;
  out->writable = Rect{short(top), short(left), short(bottom), short(right)};
  // Points at the top left pixel of `writable`, which can lie inside the clip asked for.
  out->first = surface.row(top + dy) + dx + left;
  // Measured between two neighbouring rows, in pixels, so no row layout is assumed. A single row
  // has no neighbour to measure and gets 0.
  out->stride = top + 1 < bottom ? long(surface.row(top + dy + 1) - surface.row(top + dy)) : 0;
  return true;
}

void TsryEditArea::MarkWritten() const {
  if (window) window->surface().markDirty();
}

void TsryEditArea::CopyBand(uint32_t const* pixels, Rect const& band, Rect const& clip) const {
  WindowPixels target;
  Rect inside;
  if (!sect_rect(band, clip, &inside) || !StraightPixels(inside, &target)) return;
  Rect const& w = target.writable;
  int const band_width = band.right - band.left;
  for (int y = w.top; y < w.bottom; ++y) {
    // `pixels` holds the whole band, row after row without gaps. For a band 100 wide at left 10,
    // top 20, window pixel (15, 22) is entry 2 * 100 + 5 = 205.
    uint32_t const* from = pixels + std::ptrdiff_t(y - band.top) * band_width + (w.left - band.left);
    uint32_t* to = target.row(y);
    // The top byte is forced to full: 0x00336699 is stored as 0xFF336699.
    for (int x = w.left; x < w.right; ++x) *to++ = *from++ | 0xFF000000u;
  }
  MarkWritten();
}

void TsryEditArea::Flush(Rect const& area) const {
  if (!backend_) return;
  if (!window) return backend_->present();
  // Only the part just drawn changed: a stroke refreshes after every pen sample, and composing the
  // whole screen each time would add to the wait before the artist sees the dab.
  platform::Rect const bounds = window->bounds();
  // The backend wants screen coordinates: a window at x 100 with its content 8 pixels in puts
  // window column 50 at 158.
  platform::Point const origin = platform::contentOrigin(*window);
  backend_->present(platform::Rect{bounds.x + origin.x + area.left, bounds.y + origin.y + area.top,
                                   area.right - area.left, area.bottom - area.top});
}

void clip_image_area(TsryEditArea const& area, Rect* out) {
  canvas const* doc = area.GetCanvas();
  *out = doc->content_rect;
  // The minimum keeps the rectangle from turning inside out: a content 10 pixels high under a
  // ruler of 15 ends with top equal to bottom, which is empty.
  if (doc->rulers && doc->rulers->shown) {
    out->top = short(std::min<int>(out->top + kRulerWidth, out->bottom));
    out->left = short(std::min<int>(out->left + kRulerWidth, out->right));
  }
}
