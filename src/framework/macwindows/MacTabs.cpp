/*
 * Keeps a list of tabs taken from the brush list hooks and ties a pane to it: the pane's callbacks
 * lead to drawing and clicking, the window's mouse moves to the help tag. `reloadCategories` fills
 * `tabCount`, `selectedTab` and `categories`, which drawing, hit testing and the tag then read by
 * the same index. Points arrive in window coordinates and are measured against the pane's bounds,
 * while drawing starts at the pane's own corner. If no pane could be made, `control` stays empty
 * and the methods that need it return early.
 */
#include "framework/macwindows/MacTabs.h"

#include <cairo.h>

#include <cmath>
#include <utility>

#include "framework/FrameworkHost.h"
#include "framework/controls/BrushListHooks.h"
#include "platform/surfaces/Surface.h"
#include "platform/events/ViewDispatch.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

const EventTypeList kTabsWindowEvents = {{platform::kClassMouse, platform::kMouseMoved}};

// Sets the source colour, which stays in force after `Fill` and `Line`, so a path stroked after
// one of them in another shade needs its own `Grey`.
void Grey(cairo_t* cr, int level) {
  const double g = level / 255.0;
  cairo_set_source_rgba(cr, g, g, g, 1);
}

void Fill(cairo_t* cr, int level, double x, double y, double w, double h) {
  Grey(cr, level);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

void Line(cairo_t* cr, int level, double x0, double y0, double x1, double y1) {
  Grey(cr, level);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

}  // namespace

void Tabs::reloadCategories() {
  categories.clear();
  const BrushListHooks& hooks = brush_list_hooks();
  tabCount = hooks.category_count ? hooks.category_count() : 0;
  selectedTab = hooks.selected_category ? hooks.selected_category() : -1;
  // A category is added even when its cell can't be had, so that an index below `tabCount` also
  // fits `categories`; its paths are then empty and nothing is loaded for it.
  for (int i = 0; i < tabCount; ++i) {
    Category c;
    BrushCell cell;
    if (hooks.category_cell && hooks.category_cell(i, cell)) {
      c.name = cell.name;
      c.iconPath = cell.iconPath;
      c.picturePath = cell.picturePath;
    }
    categories.push_back(std::move(c));
  }
}

void Tabs::Category::ReadPictures() const {
  // `read` is set before loading, so a picture that fails to load is not tried again at each draw.
  if (std::exchange(read, true)) return;
  if (!iconPath.empty()) icon.reset(NativePicture::Load(TKVStringUTF8(iconPath.c_str()), 0, true));
  if (!picturePath.empty()) picture.reset(NativePicture::Load(TKVStringUTF8(picturePath.c_str()), 0, true));
}

void Tabs::create() {
  reloadCategories();
  const Point at = getLocationRelativeToObject(getParentPtr());
  auto pane = std::make_unique<platform::Control>(toPlatformRect(Rect(at, Size(width, height))));
  if (platform::Control* made = control.make(parentWindow(this), std::move(pane))) {
    made->onDraw = [this](platform::Surface& surface, platform::Point origin) {
      platform::CairoContext cr(surface);
      const platform::Rect b = control->bounds();
      // The surface's origin and the pane's place are added here, so that `onDraw` can count from
      // (0, 0); the clip keeps its strokes inside the pane.
      cairo_translate(cr, origin.x + b.x, origin.y + b.y);
      cairo_rectangle(cr, 0, 0, b.width, b.height);
      cairo_clip(cr);
      onDraw(cr);
    };
    made->onClick = [this](platform::Point where, std::uint16_t, platform::ControlPart, std::uint64_t) {
      return onClick(Point(where.x, where.y));
    };
    made->setRefCon(this);
    made->setShown(true);
    installWindowEventHandler(kTabsWindowEvents);
  }
  Object::create();
}

void Tabs::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  Object::moveAndSize(newX, newY, newWidth, newHeight);
  if (!control) return;
  const Point at = getLocationRelativeToObject(getParentPtr());
  control->setBounds(toPlatformRect(Rect(at, Size(width, height))));
  platform::invalidateControl(*control.get());
}

void Tabs::onParentSizeChanged() {
  Framework::Tabs::onParentSizeChanged();
  // Moving to the same place is not idle: it works out the pane's bounds again relative to the
  // parent.
  moveAndSize(x, y, width, height);
}

void Tabs::onSourceChanged(const IDataSource* source) {
  if (!dynamic_cast<const DataSource<short>*>(source)) return;
  // The library may have other categories now.
  reloadCategories();
  Framework::Tabs::onSourceChanged(source);
  invalidate();
}

void Tabs::invalidate() {
  if (control) platform::invalidateControl(*control.get());
}

int Tabs::tabAt(Point where) const {
  if (!control) return -1;
  const platform::Rect b = control->bounds();
  if (where.y < b.y || where.y >= b.y + kStripHeight) return -1;
  // With the pane at x = 0, x = 45 gives 35 / 36 = 0 and x = 46 gives 36 / 36 = 1, the second tab.
  // Truncation goes towards zero, so the margin before the first tab counts as that tab: x = 5
  // gives -5 / 36 = 0.
  const long index = (where.x - kFirstTab - b.x) / kTabWidth;  // truncated, as the strip counts
  return index >= 0 && index < tabCount ? int(index) : -1;
}

bool Tabs::onClick(Point where) {
  if (!control) return true;
  const platform::Rect b = control->bounds();
  if (where.y >= b.y + kStripHeight) return false;
  const int index = tabAt(where);
  // A click on the tab already selected is taken but calls no hook. `selectedTab` changes before
  // the hook runs, so code called from there sees the new tab.
  if (index >= 0 && index != selectedTab) {
    selectedTab = index;
    if (auto select = brush_list_hooks().select_category) select(index);
    invalidate();
  }
  return true;
}

int Tabs::windowEventHandler(platform::UiEvent& event) {
  if (!control || !control->shown() || event.type.eventClass != platform::kClassMouse ||
      event.type.kind != platform::kMouseMoved || !event.hasLocation)
    return platform::kEventNotHandled;
  const int index = tabAt(Point(event.location.x, event.location.y));
  if (index >= 0 && index < int(categories.size())) {
    control->setHelpTag(categories[std::size_t(index)].name);
    tagShown = true;
  } else if (tagShown) {
    // `tagShown` lets the tag be cleared once when the pointer leaves the tabs, not at each move.
    control->setHelpTag(std::string());
    tagShown = false;
  }
  if (auto set = framework_host_hooks().set_cursor) set(-1);
  return platform::kEventNotHandled;
}

// Expects y to grow upwards, so the arcs at y + 36.5 round the corners away from the frame. The
// fills come first because the outline is stroked over their edges.
void Tabs::DrawTab(cairo_t* cr, double x, double y) const {
  Fill(cr, 247, x + 1, y + 2, 33, 36);
  Fill(cr, 236, x + 2, y + 2, 32, 25);
  Line(cr, 255, x, y + 0.5, x + 36, y + 0.5);
  Grey(cr, 195);
  cairo_move_to(cr, x, y + 1.5);
  cairo_line_to(cr, x, y + 36.5);
  cairo_arc_negative(cr, x + 3, y + 36.5, 3, M_PI, M_PI / 2);
  cairo_line_to(cr, x + 33, y + 39.5);
  cairo_arc_negative(cr, x + 33, y + 36.5, 3, M_PI / 2, 0);
  cairo_line_to(cr, x + 36, y + 1.5);
  cairo_close_path(cr);
  cairo_stroke(cr);
}

void Tabs::DrawSelectedTab(cairo_t* cr, double x, double y) const {
  Fill(cr, 255, x + 1, y + 2, 33, 38);
  Fill(cr, 248, x + 2, y - 1, 32, 28);
  // Covers y - 1 to y + 2 and so paints out the frame's top line, stroked at y + 1.5, beneath the
  // tab. The outline below starts and ends on that line and is left open between.
  Fill(cr, 248, x - 2, y - 1, 40, 3);
  Grey(cr, 195);
  cairo_new_path(cr);
  cairo_arc(cr, x - 3, y + 4.5, 3, 3 * M_PI / 2, 2 * M_PI);
  cairo_line_to(cr, x, y + 38.5);
  cairo_arc_negative(cr, x + 3, y + 38.5, 3, M_PI, M_PI / 2);
  cairo_line_to(cr, x + 33, y + 41.5);
  cairo_arc_negative(cr, x + 33, y + 38.5, 3, M_PI / 2, 0);
  cairo_line_to(cr, x + 36, y + 4.5);
  cairo_arc(cr, x + 39, y + 4.5, 3, M_PI, 3 * M_PI / 2);
  cairo_stroke(cr);
}

void Tabs::onDraw(cairo_t* cr) const {
  if (!control) return;
  const double W = control->bounds().width, H = control->bounds().height;
  // For a pane 200 high `base` is 158: the strip fills 159 to 200 and the frame's top line lies at
  // 159.5, where a one-pixel stroke covers whole pixels.
  const double top = H, base = top - 42;
  cairo_save(cr);
  // The strip is measured with y upwards from the pane's bottom.
  cairo_translate(cr, 0, H);
  cairo_scale(cr, 1, -1);
  cairo_set_line_width(cr, 1);
  Fill(cr, 241, 0, top - 41, W, 41);
  Grey(cr, 252);
  cairo_rectangle(cr, 2, 2, W - 4, base - 4);
  cairo_stroke(cr);
  Grey(cr, 195);
  const double l = 0.5, r = W - 0.5, b = 0.5, t = base + 1.5, rad = 3;
  cairo_new_path(cr);
  cairo_arc(cr, r - rad, b + rad, rad, -M_PI / 2, 0);
  cairo_arc(cr, r - rad, t - rad, rad, 0, M_PI / 2);
  cairo_arc(cr, l + rad, t - rad, rad, M_PI / 2, M_PI);
  cairo_arc(cr, l + rad, b + rad, rad, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  cairo_stroke(cr);
  Line(cr, 255, 3, base, W - 3, base);
  cairo_restore(cr);

  // Icons are drawn upright: from the y-upwards place of their bottom edge.
  auto icon = [&](int i, double tabX, double tabY) {
    if (i < 0 || i >= int(categories.size())) return;
    categories[std::size_t(i)].ReadPictures();
    for (const auto* picture :
         {categories[std::size_t(i)].icon.get(), categories[std::size_t(i)].picture.get()}) {
      if (!picture || !picture->Valid()) continue;
      const double left = tabX + 2, bottomUp = tabY + 4;
      // Here y runs downwards again: with H = 200 and `tabY` = 158, a picture 32 high starts at
      // 200 - 162 - 32 = 6 from the top.
      cairo_set_source_surface(cr, picture->GetPicture(), left, H - bottomUp - picture->getHeight());
      cairo_paint(cr);
    }
  };
  auto flipped = [&](auto&& draw) {
    cairo_save(cr);
    cairo_translate(cr, 0, H);
    cairo_scale(cr, 1, -1);
    cairo_set_line_width(cr, 1);
    draw();
    cairo_restore(cr);
  };
  for (int i = 0; i < tabCount; ++i) {
    if (i == selectedTab) continue;
    const double tx = kFirstTab + kTabWidth * i;
    flipped([&] { DrawTab(cr, tx, base); });
    icon(i, tx, base);
  }
  if (selectedTab >= 0 && selectedTab < tabCount) {
    const double xs = kFirstTab + kTabWidth * selectedTab;
    flipped([&] { DrawSelectedTab(cr, xs, base); });
    icon(selectedTab, xs, base + 1);
  }
}

}  // namespace Vonti::Tessary::Framework::Mac
