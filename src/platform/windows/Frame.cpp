#include "platform/windows/Frame.h"

#include "platform/surfaces/Text.h"
#include "platform/windows/UpdateRegion.h"
#include "platform/windows/WindowLook.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {
namespace {

constexpr std::uint32_t kBorderColor = 0xFF4A4A4A;
constexpr std::uint32_t kTitleTop = 0xFFF0F0F0;
constexpr std::uint32_t kTitleBottom = 0xFFCACACA;
constexpr std::uint32_t kTitleInactive = 0xFFEDEDED;
constexpr std::uint32_t kTitleText = 0xFF1E1E1E;
constexpr std::uint32_t kTitleTextInactive = 0xFF8C8C8C;
constexpr std::uint32_t kBoxFace = 0xFFF6F6F6;
constexpr std::uint32_t kBoxPressed = 0xFF9A9A9A;
constexpr std::uint32_t kBoxLine = 0xFF3C3C3C;

Point localOf(const Window& w, Point screen) { return {screen.x - w.bounds().x, screen.y - w.bounds().y}; }

// The frame's thickness above and left of the content.
int frameTop(const FrameStyle& s) {
  return s.titleBarHeight > 0 && !s.sideTitle ? s.titleBarHeight : s.border;
}
int frameLeft(const FrameStyle& s) {
  return s.titleBarHeight > 0 && s.sideTitle ? s.titleBarHeight : s.border;
}

// Content rectangle in window coordinates.
Rect localContent(const FrameStyle& s, int width, int height) {
  const int top = frameTop(s), left = frameLeft(s);
  return {left, top, std::max(0, width - left - s.border), std::max(0, height - top - s.border)};
}

// The title bar in window coordinates.
Rect titleBarRect(const FrameStyle& s, int width, int height) {
  return s.sideTitle ? Rect{0, 0, s.titleBarHeight, height} : Rect{0, 0, width, s.titleBarHeight};
}

Rect growBoxRect(const FrameStyle& s, const Rect& content) {
  return {content.x + content.width - s.growBoxSize, content.y + content.height - s.growBoxSize,
          s.growBoxSize, s.growBoxSize};
}

void fillRect(cairo_t* cr, Rect r, std::uint32_t color) {
  setSourceArgb(cr, color);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
}

// What a frame shows, as the window stood when it was asked for.
struct FrameFace {
  FrameStyle style;
  int width = 0, height = 0;
  std::string title;
  bool modified = false;
};

FrameFace faceOf(const Window& window) {
  return {frameStyle(window), window.bounds().width, window.bounds().height, window.title(),
          window.modified()};
}

void paintFace(Surface& surface, const FrameFace& face, bool active, bool closePressed) {
  const FrameStyle& s = face.style;
  const int w = face.width, h = face.height;
  CairoContext cr(surface);
  cairo_set_line_width(cr, 1.0);
  if (s.titleBarHeight > 0) {
    const Rect bar = titleBarRect(s, w, h);
    if (active) {
      // The shading runs across the bar: top to bottom on top, left to right at the side.
      cairo_pattern_t* g = s.sideTitle ? cairo_pattern_create_linear(0, 0, s.titleBarHeight, 0)
                                       : cairo_pattern_create_linear(0, 0, 0, s.titleBarHeight);
      cairo_pattern_add_color_stop_rgb(g, 0, ((kTitleTop >> 16) & 0xFF) / 255.0,
                                       ((kTitleTop >> 8) & 0xFF) / 255.0, (kTitleTop & 0xFF) / 255.0);
      cairo_pattern_add_color_stop_rgb(g, 1, ((kTitleBottom >> 16) & 0xFF) / 255.0,
                                       ((kTitleBottom >> 8) & 0xFF) / 255.0, (kTitleBottom & 0xFF) / 255.0);
      cairo_set_source(cr, g);
      cairo_rectangle(cr, bar.x, bar.y, bar.width, bar.height);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    } else {
      fillRect(cr, bar, kTitleInactive);
    }
    // The line between title bar and content.
    if (s.sideTitle) fillRect(cr, {s.titleBarHeight - 1, 0, 1, h}, kBorderColor);
    else fillRect(cr, {0, s.titleBarHeight - 1, w, 1}, kBorderColor);

    // The title, centred in the space the close box leaves, cut with an ellipsis when too long.
    const FontSpec font{s.titleFontSize, FontWeight::Bold};
    const int reserve = s.closeBox.width > 0 ? s.closeBox.x + s.closeBox.width + 6 : 6;
    const double room = s.sideTitle ? 0 : w - 2.0 * reserve;
    std::string title = face.title;
    if (room > 0 && textWidth(title, font) > room) {
      while (!title.empty() && textWidth(title + "\xE2\x80\xA6", font) > room)
        title.erase(previousCharBoundary(title, title.size()));
      title += "\xE2\x80\xA6";
    }
    if (room > 0 && !title.empty()) {
      const FontMetrics m = fontMetrics(font);
      const double x = std::floor((w - textWidth(title, font)) / 2);
      const double baseline = std::floor((s.titleBarHeight - 1 + m.ascent - m.descent) / 2);
      drawText(cr, title, x, baseline, font, active ? kTitleText : kTitleTextInactive);
    }
    if (active && s.closeBox.width > 0) {
      const Rect b = s.closeBox;
      fillRect(cr, b, closePressed ? kBoxPressed : kBoxFace);
      setSourceArgb(cr, kBoxLine);
      cairo_rectangle(cr, b.x + 0.5, b.y + 0.5, b.width - 1, b.height - 1);
      cairo_stroke(cr);
      const double inset = std::max(2.0, b.width / 4.0);
      if (face.modified) {
        // Unsaved changes: a dot in place of the cross.
        cairo_arc(cr, b.x + b.width / 2.0, b.y + b.height / 2.0, b.width / 2.0 - inset + 0.5, 0, 2 * M_PI);
        cairo_fill(cr);
      } else {
        cairo_move_to(cr, b.x + inset, b.y + inset);
        cairo_line_to(cr, b.x + b.width - inset, b.y + b.height - inset);
        cairo_move_to(cr, b.x + b.width - inset, b.y + inset);
        cairo_line_to(cr, b.x + inset, b.y + b.height - inset);
        cairo_stroke(cr);
      }
    }
  }
  // The border on every side: each ring as four runs of whole pixels (a stroked outline of a
  // large window costs cairo's general rasteriser milliseconds, for the same pixels).
  for (int i = 0; i < s.border; ++i) {
    const int across = w - 2 * i, down = h - 2 * i;
    if (across >= 2 && down >= 2) {
      fillRect(cr, {i, i, across, 1}, kBorderColor);
      fillRect(cr, {i, h - 1 - i, across, 1}, kBorderColor);
      if (down > 2) {
        fillRect(cr, {i, i + 1, 1, down - 2}, kBorderColor);
        fillRect(cr, {w - 1 - i, i + 1, 1, down - 2}, kBorderColor);
      }
      continue;
    }
    setSourceArgb(cr, kBorderColor);
    cairo_rectangle(cr, i + 0.5, i + 0.5, across - 1, down - 1);
    cairo_stroke(cr);
  }
  if (s.growBoxSize > 0 && active) {
    const Rect g = growBoxRect(s, localContent(s, w, h));
    fillRect(cr, g, kBoxFace);
    setSourceArgb(cr, kBoxLine);
    for (int k = 4; k < g.width; k += 4) {
      cairo_move_to(cr, g.x + g.width - 1, g.y + g.height - 1 - k + 0.5);
      cairo_line_to(cr, g.x + g.width - 1 - k + 0.5, g.y + g.height - 1);
    }
    cairo_stroke(cr);
  }
}

void paintFrame(Window& window, bool active, bool closePressed) {
  const FrameFace face = faceOf(window);
  paintFace(window.surface(), face, active, closePressed);
}

}  // namespace

FrameStyle frameStyle(WindowLayer layer, bool titled, bool closeBox, bool growBox, bool sideTitle) {
  FrameStyle s;
  s.border = 1;
  switch (layer) {
    case WindowLayer::Document:
      s.titleBarHeight = 22;
      s.titleFontSize = 12;
      if (closeBox) s.closeBox = {7, 5, 12, 12};
      break;
    case WindowLayer::Floating:
      s.titleBarHeight = 15;
      s.titleFontSize = 10;
      s.sideTitle = sideTitle;
      if (closeBox) s.closeBox = sideTitle ? Rect{3, 4, 9, 9} : Rect{4, 3, 9, 9};
      break;
    case WindowLayer::Modal:
      s.titleBarHeight = titled ? 22 : 0;
      s.titleFontSize = 12;
      if (closeBox && titled) s.closeBox = {7, 5, 12, 12};
      break;
    case WindowLayer::Drag:
    case WindowLayer::Overlay:
    case WindowLayer::Backdrop:
      s.border = 0;  // a bare picture
      break;
  }
  if (growBox) s.growBoxSize = layer == WindowLayer::Floating ? 11 : 15;
  return s;
}

FrameStyle frameStyle(const Window& window) {
  if (windowLook(window).frameless) {
    FrameStyle none;
    none.border = 0;
    return none;
  }
  FrameStyle s = frameStyle(window.layer(), !window.title().empty(), window.hasCloseBox(),
                            window.hasGrowBox(), window.sideTitleBar());
  if (!window.hasTitleBar()) {
    s.titleBarHeight = 0;
    s.sideTitle = false;
    s.closeBox = {};
  }
  return s;
}

Point contentOrigin(const Window& window) {
  const Rect c = contentRect(window);
  return {c.x - window.bounds().x, c.y - window.bounds().y};
}

void invalidateContent(Window& window, Rect r) {
  const Point origin = contentOrigin(window);
  const Rect c = contentRect(window);
  window.invalidate(rectIntersection(Rect{r.x + origin.x, r.y + origin.y, r.width, r.height},
                                     Rect{origin.x, origin.y, c.width, c.height}));
}

Rect contentRect(const Window& window) {
  const Rect b = window.bounds();
  Rect c = localContent(frameStyle(window), b.width, b.height);
  c.x += b.x;
  c.y += b.y;
  return c;
}

Rect structureForContent(const FrameStyle& s, Rect content) {
  const int top = frameTop(s), left = frameLeft(s);
  return {content.x - left, content.y - top, content.width + left + s.border,
          content.height + top + s.border};
}

WindowPart findWindowPart(const Window& window, Point screenPoint) {
  if (!window.bounds().contains(screenPoint)) return WindowPart::Outside;
  const FrameStyle s = frameStyle(window);
  const Point p = localOf(window, screenPoint);
  if (s.closeBox.width > 0 && s.closeBox.contains(p)) return WindowPart::CloseBox;
  if (titleBarRect(s, window.bounds().width, window.bounds().height).contains(p)) return WindowPart::TitleBar;
  const Rect content = localContent(s, window.bounds().width, window.bounds().height);
  if (s.growBoxSize > 0 && growBoxRect(s, content).contains(p)) return WindowPart::GrowBox;
  if (content.contains(p)) return WindowPart::Content;
  return WindowPart::Frame;
}

WindowHit findWindow(const Screen& screen, Point screenPoint) {
  WindowHit hit;
  hit.window = screen.windowAt(screenPoint);
  if (hit.window) hit.part = findWindowPart(*hit.window, screenPoint);
  return hit;
}

void drawFrame(Window& window, bool active) {
  if (windowLook(window).frameless) return;
  // Painted when the window's pixels are next drawn on or read (a window made at start-up is
  // often neither before ready), as the window stands now.
  window.paintOverWhenRead(
      [&window, face = faceOf(window), active] { paintFace(window.surface(), face, active, false); });
}

ContentContext::ContentContext(Window& window) : cr_(window.surface()) {
  const Rect b = window.bounds();
  const Rect c = contentRect(window);
  cairo_translate(cr_, c.x - b.x, c.y - b.y);
  cairo_rectangle(cr_, 0, 0, c.width, c.height);
  cairo_clip(cr_);
}

Point trackMouse(Backend& backend, Point start, const std::function<void(Point)>& onMove) {
  Point last = start;
  for (;;) {
    const Event e = backend.waitNextEvent(kMouseEvents, backend.deliversLiveInput() ? 2 : 0);
    if (e.type == EventType::Null) {
      if (!backend.deliversLiveInput()) return last;
      continue;
    }
    if (e.type == EventType::MouseDown) continue;
    last = e.where;
    if (e.type == EventType::MouseUp) return last;
    onMove(last);
  }
}

TrackStep trackMouseStep(Backend& backend, std::uint64_t timeoutTicks, Point* where) {
  const bool live = backend.deliversLiveInput();
  for (;;) {
    const Event e = backend.waitNextEvent(kMouseEvents, live ? timeoutTicks : 0);
    if (e.type == EventType::Null) {
      if (where) *where = backend.pointerNow();
      return live ? TrackStep::Moved : TrackStep::Released;
    }
    if (e.type == EventType::MouseDown) continue;
    backend.notePointerTaken(e.where);
    if (where) *where = e.where;
    return e.type == EventType::MouseUp ? TrackStep::Released : TrackStep::Moved;
  }
}

void flushKeyEvents(Backend& backend) {
  while (backend.waitNextEvent(kKeyEvents, 0).type != EventType::Null) {
  }
}

Point trackMouseWhileHeld(Backend& backend, Point start, std::uint64_t repeatTicks,
                          const std::function<void(Point)>& whileHeld) {
  Point last = start;
  whileHeld(last);
  for (;;) {
    const Event e = backend.waitNextEvent(kMouseEvents, backend.deliversLiveInput() ? repeatTicks : 0);
    if (e.type == EventType::Null) {
      if (!backend.deliversLiveInput()) return last;
      whileHeld(last);
      continue;
    }
    if (e.type == EventType::MouseDown) continue;
    last = e.where;
    if (e.type == EventType::MouseUp) return last;
    whileHeld(last);
  }
}

bool trackCloseBox(Backend& backend, Window& window, Point start, bool active) {
  const FrameStyle s = frameStyle(window);
  if (s.closeBox.width == 0) return false;
  bool inside = true;
  paintFrame(window, active, true);
  backend.present();
  auto follow = [&](Point p) {
    const bool now = s.closeBox.contains(localOf(window, p));
    if (now == inside) return;
    inside = now;
    paintFrame(window, active, inside);
    backend.present();
  };
  follow(trackMouse(backend, start, follow));
  paintFrame(window, active, false);
  backend.present();
  return inside;
}

void dragWindow(Backend& backend, Window& window, Point start, Rect limits) {
  dragWindow(backend, window, start, limits, {});
}

void dragWindow(Backend& backend, Window& window, Point start, Rect limits, const BoundsChanging& changing) {
  const Rect b0 = window.bounds();
  auto moveFor = [&](Point p) {
    int x = b0.x + (p.x - start.x);
    int y = b0.y + (p.y - start.y);
    x = std::clamp(x, limits.x - b0.width + 4,
                   std::max(limits.x - b0.width + 4, limits.x + limits.width - 4));
    y = std::clamp(y, limits.y, std::max(limits.y, limits.y + limits.height - 4));
    if (Rect proposed{x, y, b0.width, b0.height}; changing && changing(proposed)) {
      x = proposed.x;
      y = proposed.y;
    }
    if (x != window.bounds().x || y != window.bounds().y) {
      window.moveTo({x, y});
      backend.present();
    }
  };
  moveFor(trackMouse(backend, start, moveFor));
}

std::optional<Rect> growWindow(Backend& backend, Window& window, Point start, int minWidth, int minHeight,
                               int maxWidth, int maxHeight) {
  const Rect b0 = window.bounds();
  auto sizeFor = [&](Point p) {
    const int w = std::clamp(b0.width + (p.x - start.x), minWidth, std::max(minWidth, maxWidth));
    const int h = std::clamp(b0.height + (p.y - start.y), minHeight, std::max(minHeight, maxHeight));
    if (w != window.bounds().width || h != window.bounds().height) {
      window.resize(w, h);
      paintFrame(window, true, false);
      backend.present();
    }
  };
  sizeFor(trackMouse(backend, start, sizeFor));
  if (window.bounds() == b0) return std::nullopt;
  return window.bounds();
}

}  // namespace platform
