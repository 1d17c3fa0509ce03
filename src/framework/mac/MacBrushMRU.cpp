/*
 * Draws a pane of two rounded areas, the favourites at the bottom, and lets brushes be dragged
 * into, out of and within the favourites. The drag handlers share `dropPoint`, the gap kept open
 * under the pointer, and `brushDragging`, which thickens the favourites' frame. An incoming drag
 * goes through onDragEnter() and onDragWithin() to either onDragLeave() or onDragReceive();
 * onDrag() starts one from a button here, and its drop may come back through the same handlers.
 */
#include "framework/mac/MacBrushMRU.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "framework/FrameworkHost.h"
#include "framework/NativePicture.h"
#include "framework/controls/Button.h"
#include "framework/mac/MacButton.h"
#include "platform/events/DragLoop.h"
#include "platform/windows/Frame.h"
#include "platform/surfaces/Surface.h"
#include "platform/events/ViewDispatch.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

void Grey(cairo_t* cr, unsigned long colour) {
  const double g = double(colour & 0xFF) / 255.0;
  cairo_set_source_rgba(cr, g, g, g, 1);
}

RectF Inset(const RectF& r, double by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }

void ShowCursor(int id) {
  if (auto set = framework_host_hooks().set_cursor) set(id);
}

// The add/remove button shows itself held while a favourite is dragged out.
void HoldButton(Framework::Button* button, bool hold) {
  if (auto* twin = dynamic_cast<Mac::Button*>(button)) twin->SetButtonHold(hold);
}

}  // namespace

// Scales the axes so that one corner oval becomes a circle of diameter 1, then joins four quarter
// arcs. `ovalWidth` and `ovalHeight` are thus diameters: 20 by 20 rounds each corner with radius
// 10. A zero oval gives a plain rectangle and avoids dividing by it.
void CreateRoundedRectPath(cairo_t* cr, const RectF& r, double ovalWidth, double ovalHeight) {
  cairo_new_path(cr);
  if (ovalWidth == 0 || ovalHeight == 0) {
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    return;
  }
  cairo_save(cr);
  cairo_translate(cr, r.x, r.y);
  cairo_scale(cr, ovalWidth, ovalHeight);
  const double fw = r.width / ovalWidth, fh = r.height / ovalHeight;
  cairo_move_to(cr, fw, fh / 2);
  cairo_arc(cr, fw - 0.5, fh - 0.5, 0.5, 0, M_PI / 2);
  cairo_arc(cr, 0.5, fh - 0.5, 0.5, M_PI / 2, M_PI);
  cairo_arc(cr, 0.5, 0.5, 0.5, M_PI, 3 * M_PI / 2);
  cairo_arc(cr, fw - 0.5, 0.5, 0.5, 3 * M_PI / 2, 2 * M_PI);
  cairo_close_path(cr);
  // The restore undoes the scale but keeps the path, so a later stroke has an even line width.
  cairo_restore(cr);
}

Brush_MRU::Brush_MRU(IFrameworkObject* parent) : Framework::Brush_MRU(parent), DragArea(this) {}

Brush_MRU::~Brush_MRU() {
  // The buttons go while their window is there.
  for (IFrameworkObject* child : children) delete child;
  children.clear();
}

Point Brush_MRU::windowPlace() const { return getLocationRelativeToObject(getParentPtr()); }

void Brush_MRU::create() {
  const Point at = windowPlace();
  auto control = std::make_unique<platform::Control>(toPlatformRect(Rect(at, Size(width, height))));
  if (platform::Control* made = pane.make(getWindowRef(), std::move(control))) {
    made->onDraw = [this](platform::Surface& surface, platform::Point origin) {
      platform::CairoContext cr(surface);
      const platform::Rect b = pane->bounds();
      cairo_translate(cr, origin.x + b.x, origin.y + b.y);
      onDraw(cr);
    };
    made->setRefCon(this);
    made->setShown(true);
    enableDragArea(true);
  }
  Object::create();
}

void Brush_MRU::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  Object::moveAndSize(newX, newY, newWidth, newHeight);
  if (!pane) return;
  pane->setBounds(toPlatformRect(Rect(windowPlace(), Size(width, height))));
  platform::invalidateControl(*pane.get());
}

void Brush_MRU::invalidate() {
  if (pane && pane->window() && pane->window()->visible()) platform::invalidateControl(*pane.get());
}

// Screen points are moved into the window's content: with the content at (100, 50), (130, 90)
// becomes (30, 40). Without a window the point comes back unchanged.
platform::Point Brush_MRU::toWindow(long px, long py, bool global) {
  platform::Point p{int(px), int(py)};
  if (global)
    if (platform::Window* w = getWindowRef()) {
      const platform::Rect content = platform::contentRect(*w);
      p.x -= content.x;
      p.y -= content.y;
    }
  return p;
}

// The edges themselves count as outside. While `addIcon` is false the lowest button's strip is
// left out as well: with 30-pixel buttons and spacing 4, the area ends 34 pixels higher.
bool Brush_MRU::pointInFavorites(long px, long py, bool global) {
  const platform::Point p = toWindow(px, py, global);
  const Point at = windowPlace();
  const long bottom = at.y + height - (addIcon ? 0 : buttonSize + spacing);
  return p.x > at.x && p.x < at.x + width && p.y > at.y + height - favoritesHeight() && p.y < bottom;
}

// Counts the slots that begin above the point, leaving out the open gap, which holds no favourite.
// With five shown, yInset 10, buttons of 30 and spacing 4, slots begin at 10, 44, 78 and so on; a
// point 50 down passes two and gives 2, or 1 when the gap is one of those two. The result is held
// between 0 and favoritesShown - 1, and is 0 when none are shown.
int Brush_MRU::indexInFavorites(long px, long py, bool global) {
  const platform::Point p = toWindow(px, py, global);
  const long d = p.y - (windowPlace().y + height - favoritesHeight());
  int count = 0;
  long position = yInset;
  for (int i = 0; i < favoritesShown && position < d; ++i) {
    if (i != dropPoint) ++count;
    position += buttonSize + spacing;
  }
  return std::max(0, std::min(count, favoritesShown - 1));
}

std::unique_ptr<Mac_DrawerDragData> Brush_MRU::getDrawerDragData(platform::Drag* drag,
                                                                 platform::Point* mouse) {
  if (!drag) return nullptr;
  if (mouse) *mouse = drag->mouse;
  for (const platform::DragItem& item : drag->items)
    for (const platform::DragFlavour& flavour : item.flavours) {
      // Type and exact size must both match before the raw bytes are copied into a record; the
      // first match wins.
      if (flavour.type != DrawerDragData::kFlavour || flavour.bytes.size() != DrawerDragData::kSize) continue;
      auto record = std::make_unique<Mac_DrawerDragData>();
      std::vector<unsigned char> bytes = flavour.bytes;
      record->copyFrom(bytes.data());
      return record;
    }
  return nullptr;
}

int Brush_MRU::onDragEnter(platform::Drag* drag, bool& accept) {
  accept = false;
  std::unique_ptr<Mac_DrawerDragData> record = getDrawerDragData(drag, nullptr);
  if (record && record->CheckUnique()) {
    accept = true;
    record.reset();
    onDragWithin(drag);
  } else {
    onDragLeave(drag);
  }
  return platform::kEventHandled;
}

int Brush_MRU::onDragWithin(platform::Drag* drag) {
  if (!drag) return platform::kEventHandled;
  if (pointInFavorites(drag->mouse.x, drag->mouse.y, true)) {
    setDropPoint(indexInFavorites(drag->mouse.x, drag->mouse.y, true));
    // A favourite dragged out and back is moved, not copied.
    ShowCursor(addIcon ? kCopyArrowCursor : -1);
    Redraw();
  } else {
    onDragLeave(drag);
  }
  return platform::kEventHandled;
}

int Brush_MRU::onDragLeave(platform::Drag*) {
  removeDropPoint();
  ShowCursor(-1);
  Redraw();
  return platform::kEventHandled;
}

int Brush_MRU::onDragReceive(platform::Drag* drag) {
  int result = platform::kEventNotHandled;
  platform::Point mouse;
  std::unique_ptr<Mac_DrawerDragData> record = getDrawerDragData(drag, &mouse);
  if (record && pointInFavorites(mouse.x, mouse.y, true)) {
    // The index is worked out while the gap still stands, since indexInFavorites() skips it; only
    // then is the gap closed and the brush inserted.
    const int index = indexInFavorites(mouse.x, mouse.y, true);
    removeDropPoint();
    result = platform::kEventHandled;
    record->InsertToFavorites(index);
    drag->dropCompleted = true;
  }
  brushDragging = false;
  ShowCursor(-1);
  Redraw();
  return result;
}

void Brush_MRU::onDrag(const Framework::Button* button) {
  if (!drawerOpen || !button) return;
  const auto* index = static_cast<const BrushTrackerIndex*>(button->getUserData());
  // The user data is compared by address with the indexes kept here before anything is read
  // through it.
  bool ours = false;
  for (const auto& made : indexes) ours = ours || made.get() == index;
  if (!ours || index->index < 1 || !index->list) return;
  IBrushTrackerList* list = index->list;
  const int item = index->index;
  BrushTrackerEntry entry;
  NativePicture* picture = list->GetPreviewPicture(static_cast<unsigned short>(item));
  if (!list->GetEntry(unsigned(item), entry) || !picture) return;
  Mac_DrawerDragData record;
  record.FillFromTrackerItem(entry);
  NativePicture copy(picture);
  brushDragging = true;
  // Deleted up front: a drop back on the favourites inserts the brush again through
  // onDragReceive(), and one elsewhere leaves it removed.
  list->DeleteItem(unsigned(item));
  if (item == 1) setDropPoint(0);
  setAddRemoveIconState(false);
  HoldButton(addRemoveButton, true);
  Redraw();
  DoDrawerDragDrop(record, copy.GetPicture(), nullptr, nullptr, false);
  HoldButton(addRemoveButton, false);
  setAddRemoveIconState(true);
  brushDragging = false;
  removeDropPoint();
  Redraw();
}

RectF Brush_MRU::MRURect() const { return {0, 0, double(width), double(brushMRUHeight())}; }

RectF Brush_MRU::FavoritesRect() const {
  const double f = double(favoritesHeight());
  return {0, double(height) - f, double(width), f};
}

void Brush_MRU::onDraw(cairo_t* cr) const {
  const double w = double(width), h = double(height);
  // Used as an oval diameter, so the corner radius is a quarter of the shorter side: 40 by 300
  // gives r 20 and radius 10.
  const double r = 0.5 * std::min(w, h);
  cairo_save(cr);
  cairo_set_source_rgba(cr, 240.0 / 255.0, 240.0 / 255.0, 240.0 / 255.0, 1);
  // Frames are stroked centred on the pane's edge, so up to 1.25 pixels fall outside it; the
  // ground reaches 2 beyond to cover them.
  cairo_rectangle(cr, -2, -2, w + 4, h + 4);
  cairo_fill(cr);
  cairo_set_line_width(cr, 1);
  CreateRoundedRectPath(cr, MRURect(), r, r);
  Grey(cr, frameColour);
  cairo_stroke(cr);
  CreateRoundedRectPath(cr, Inset(MRURect(), 1), r, r);
  Grey(cr, backgroundColour);
  cairo_fill(cr);
  const double line = brushDragging ? 2.5 : drawerOpen ? 1.5 : 1.0;
  const double inset = brushDragging ? 2.5 : drawerOpen ? 1.0 : 0.0;
  cairo_set_line_width(cr, line);
  CreateRoundedRectPath(cr, FavoritesRect(), r, r);
  Grey(cr, frameColour);
  cairo_stroke(cr);
  CreateRoundedRectPath(cr, Inset(FavoritesRect(), inset + 1), r, r);
  Grey(cr, favoritesColour);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Unlike invalidate(), asks for drawing even while the window is hidden, and includes the buttons.
void Brush_MRU::Redraw() {
  if (pane) platform::invalidateControl(*pane.get());
  if (addRemoveButton) addRemoveButton->redraw();
  for (Framework::Button* b : buttons) b->redraw();
}

}  // namespace Vonti::Tessary::Framework::Mac
