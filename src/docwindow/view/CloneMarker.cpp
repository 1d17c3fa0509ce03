/*
 * Shows a cross over the clone source's window, on a small overlay window that is moved about
 * instead of being painted into the document. The position is kept in picture coordinates, so
 * redraw_clone_marker can work out the window point again after the view has changed.
 * clone_marker_onscreen says that a marker is wanted; whether the overlay shows at this moment
 * depends also on the cross touching the visible image area.
 */
#include "docwindow/view/CloneMarker.h"

#include <cairo.h>

#include <exception>
#include <memory>
#include <utility>

#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/OverlayWindow.h"

CloneMarkerState& clone_marker_state() {
  static CloneMarkerState state;
  return state;
}

namespace {

// Two arms and the centre pixel: an arm of 5 would give a side of 11.
constexpr int kSide = 2 * kCloneMarkerArm + 1;

// The marker's own overlay window, made on first show.
std::unique_ptr<platform::OverlayWindow>& marker_window() {
  static std::unique_ptr<platform::OverlayWindow> window;
  return window;
}

platform::Backend* backend() { return window_object_hooks().backend; }

// The clone source's edit area when the source is a document shown in a window.
TsryEditArea* SourceArea() {
  // A clone source that is not a document, or a document without a window, gives null, and then no
  // marker is placed or redrawn.
  auto* doc = dynamic_cast<canvas*>(clone_source);
  TsryEditArea* area = doc ? doc->GetEditArea() : nullptr;
  return area && area->GetWindow() ? area : nullptr;
}

// The image area of the source's window, in window pixels; empty when none shows.
Rect VisibleRect(TsryEditArea const& area) {
  Rect r{0, 0, 0, 0};
  clip_image_area(area, &r);
  return r;
}

bool Empty(Rect const& r) { return r.bottom <= r.top || r.right <= r.left; }

platform::Rect OnScreen() { return marker_window() ? marker_window()->bounds() : platform::Rect{}; }

void Hide() {
  // Nothing is presented when the overlay is missing or already hidden.
  if (!marker_window() || !marker_window()->shown()) return;
  marker_window()->show(false);
  if (platform::Backend* b = backend()) b->present(OnScreen());
}

// The cross centred on the window point, only its parts inside `visible`: black on a white halo,
// so that it shows on any picture.
void Draw(TsryEditArea const& area, Point at, Rect const& visible) {
  platform::Backend* b = backend();
  if (!b) return;
  if (!marker_window()) {
    try {
      // If the overlay cannot be made, the marker is not drawn; a later call tries again.
      marker_window() = std::make_unique<platform::OverlayWindow>(b->screen(), kSide, kSide);
    } catch (std::exception const&) {
      return;
    }
  }
  const platform::Window& window = *area.GetWindow();
  const platform::Rect content = platform::contentRect(window);
  const int left = at.h - kCloneMarkerArm, top = at.v - kCloneMarkerArm;
  {
    platform::CairoContext context(marker_window()->surface());
    cairo_t* cr = context;
    // The surface is used again for each drawing, so the old cross is wiped to transparent first.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The visible area is moved into the overlay's coordinates, whose origin is the cross's top
    // left corner.
    cairo_rectangle(cr, visible.left - left, visible.top - top, visible.right - visible.left,
                    visible.bottom - visible.top);
    cairo_clip(cr);
    // Each bar depends on its own axis. With the centre 3 pixels left of the image area the
    // upright bar is left out, but the level one is drawn and the clip keeps the part that reaches
    // in.
    const bool vertical = at.h >= visible.left && at.h < visible.right;
    const bool horizontal = at.v >= visible.top && at.v < visible.bottom;
    // The wide translucent white pass must come first, so that the thin black line lies on top of
    // it.
    for (const auto& [width, grey] : {std::pair{3.0, 1.0}, std::pair{1.0, 0.0}}) {
      cairo_set_line_width(cr, width);
      cairo_set_source_rgba(cr, grey, grey, grey, grey > 0.5 ? 0.7 : 1.0);
      if (vertical) {
        cairo_move_to(cr, kCloneMarkerArm + 0.5, 0);
        cairo_line_to(cr, kCloneMarkerArm + 0.5, kSide);
      }
      if (horizontal) {
        cairo_move_to(cr, 0, kCloneMarkerArm + 0.5);
        cairo_line_to(cr, kSide, kCloneMarkerArm + 0.5);
      }
      cairo_stroke(cr);
    }
  }
  // Taken before the move: the old place has to be presented too, or the previous cross would stay
  // on screen there.
  const platform::Rect was = OnScreen();
  const bool wasShown = marker_window()->shown();
  marker_window()->moveTo(platform::Point{content.x + left, content.y + top});
  marker_window()->show(true);
  marker_window()->drawn();
  if (wasShown) b->present(was);
  b->present(OnScreen());
}

}  // namespace

void init_clone_marker() { clone_marker_onscreen = false; }

void update_clone_marker(short h, short v) {
  TsryEditArea* area = SourceArea();
  // Without a visible image area the call changes nothing, and the last position stays as it was.
  if (!area || Empty(VisibleRect(*area))) return;
  last_clone_marker_ps = Point{v, h};
  clone_marker_onscreen = true;
  redraw_clone_marker();
}

void redraw_clone_marker() {
  TsryEditArea* area = SourceArea();
  if (!area || !clone_marker_onscreen) return;
  // 16.16 fixed point: 10 becomes 655360. Even the lowest short, -32768, still fits in 32 bits.
  int32_t fixed[2] = {int32_t(last_clone_marker_ps.h) * 65536, int32_t(last_clone_marker_ps.v) * 65536};
  Point at{0, 0};
  area->picture_fixed_to_window_point(fixed, &at);
  last_clone_marker = at;
  const Rect visible = VisibleRect(*area);
  const Rect cross{short(at.v - kCloneMarkerArm), short(at.h - kCloneMarkerArm),
                   short(at.v + kCloneMarkerArm + 1), short(at.h + kCloneMarkerArm + 1)};
  const bool overlaps = cross.left < visible.right && cross.right > visible.left &&
                        cross.top < visible.bottom && cross.bottom > visible.top;
  // Only the overlay is hidden. The flag stays set, so a later redraw brings the cross back once
  // it is in view again.
  if (!overlaps) return Hide();
  Draw(*area, at, visible);
}

void remove_clone_marker() {
  clone_marker_onscreen = false;
  // Hidden before the overlay is destroyed, because the screen beneath is presented from the
  // overlay's bounds. The next drawing makes a new one.
  Hide();
  marker_window().reset();
}
