/*
 * Lends the brush controls palette to the creator window and draws and hits its objects there.
 * BLSwitchingPalette takes the palette in while it is both visible and active and hands it back
 * otherwise. BLVerticalTab chooses the panel by writing the palette's state and current_state,
 * which the switching palette then draws from. Clicks that a control takes are reported as brush
 * changes, and BLStrokeDesigner passes them on to its own listeners.
 */
#include "brushlab/creator/BLStrokeDesigner.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "brushlab/BLMessages.h"
#include "brushlab/creator/BLBrushPanels.h"
#include "brushlab/creator/BLControls.h"
#include "brushlab/creator/BLDraw.h"
#include "brushlab/creator/BLSettings.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/WindowObjects.h"
#include "palettes/controls/Buttons.h"
#include "palettes/controls/CheckBox.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/picturecontrols/PictureButtons.h"
#include "palettes/picturecontrols/RectPictureButton.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/sliders/SliderControl.h"
#include "palettes/PalettesState.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/ToolTips.h"
#include "platform/backends/Backend.h"
#include "platform/surfaces/Text.h"
#include "platform/windows/Frame.h"

namespace {

constexpr uint32_t kTabFace = 0xFFE5E5E5;
constexpr uint32_t kTabLine = 0xFF838383;
constexpr uint32_t kCurrentTab = 0xFFB7B7B7;
constexpr uint32_t kDisabledText = 0xFF808080;
constexpr uint32_t kEnabledText = 0xFF141414;
const platform::FontSpec kTabFont{12.0};
constexpr short kClosedHandCursor = 205;
// mouseDownSelf skips objects whose flags lack this bit.
constexpr int32_t kObjectTakesClicks = 8;

Rect R(int top, int left, int bottom, int right) {
  return Rect{short(top), short(left), short(bottom), short(right)};
}

palettes::palette* brush_controls() { return palettes::CPaletteMgr::GetAt(BrushLab::kBrushControlsPalette); }

template <typename F>
void for_each_object(palettes::palette_state const* s, F f) {
  // The list is a ring with `s->objects` as its head, so the walk ends on coming back to it.
  // `next` is read after `f` returns, so `f` must not unlink or free the object.
  for (palettes::TQueue const* q = s->objects.Begin(); q != &s->objects; q = q->next)
    f(static_cast<palettes::palette_obj*>(const_cast<palettes::TQueue*>(q)));
}

// -1: the object is not one whose enabling a panel shows; else 1 enabled, 0 disabled.
int enabled_state(palettes::palette_obj* o) {
  using namespace palettes;
  // A new kind of control has to be added to this chain, or a panel holding nothing else is drawn
  // as disabled.
  if (auto* x = dynamic_cast<slider_object*>(o)) return !x->disabled;
  if (auto* x = dynamic_cast<popup_object*>(o)) return !x->disabled;
  if (auto* x = dynamic_cast<push_btn_object*>(o)) return !x->disabled;
  if (auto* x = dynamic_cast<radio_btn_object*>(o)) return !x->disabled;
  if (auto* x = dynamic_cast<check_box_object*>(o)) return !x->disabled;
  if (auto* x = dynamic_cast<button_2_state_object*>(o)) return !x->disabled;
  if (auto* x = dynamic_cast<mini_btn_object*>(o)) return !x->disabled;
  if (auto* x = dynamic_cast<rect_picture_object*>(o)) return !x->disabled;
  return -1;
}

void set_cursor(short id) {
  if (auto set = window_object_hooks().set_cursor) set(id);
}

}  // namespace

// The switching palette.

BLSwitchingPalette::~BLSwitchingPalette() { onHide(); }

void BLSwitchingPalette::onShow() {
  // `hosted` also serves as the flag that the palette is here, so repeated calls from create,
  // activateSelf and showSelf do not move it twice.
  if (hosted) return;
  BrushLab::move_brush_palettes(true);
  palettes::palette* p = brush_controls();
  if (!p) return;
  hosted = p;
  // Kept before the move, because onHide needs them to put the palette back as it was.
  ownWindow = p->window;
  ownWidth = p->width;
  ownHeight = p->height;
  // This stays null when the view has no window yet; onHide then skips the move back.
  hostWindow = getWindow();
  // A palette never shown yet has no window of its own: it is hosted all the same and left
  // without one again afterwards.
  if (hostWindow)
    palettes::set_palette_window_and_translate(
        p, hostWindow, platform::Point{viewRect.left, viewRect.top - kPaletteTitleHeight});
}

void BLSwitchingPalette::onHide() {
  if (!hosted) return;
  if (hostWindow) {
    // The opposite of the offset in onShow: a view at left 150, top 65 moved the objects by (150,
    // 65), and this moves them by (-150, -65).
    const platform::Point back{-viewRect.left, kPaletteTitleHeight - viewRect.top};
    palettes::set_palette_window_and_translate(hosted, ownWindow ? ownWindow : hostWindow, back);
    // The objects were translated back inside the host window, so what remains is to clear the
    // window and restore the size.
    if (!ownWindow) {
      hosted->window = nullptr;
      hosted->width = ownWidth;
      hosted->height = ownHeight;
    }
  }
  // Clearing `hosted` makes a second call do nothing, such as the destructor's after the tab was
  // already hidden.
  hosted = nullptr;
  hostWindow = nullptr;
  BrushLab::move_brush_palettes(false);
}

void BLSwitchingPalette::create() {
  if (isVisible()) onShow();
}

// This and showSelf test each other's condition, so the palette comes in when the second of the
// two, visible and active, becomes true, and leaves when either ends.
void BLSwitchingPalette::activateSelf(bool active) {
  if (!isVisible()) return;
  if (active) onShow();
  else onHide();
}

void BLSwitchingPalette::showSelf(bool on) {
  if (!isActive()) return;
  if (on) onShow();
  else onHide();
}

void BLSwitchingPalette::setPatternShift() {
  // The shift is shared by the palettes, so the methods that call this set it back to 0 when they
  // finish.
  if (BLView* super = getSuperView())
    palettes::palettes_state.gPalettePatternShift = short(super->getViewRect().top + 1);
}

void BLSwitchingPalette::drawToPixmap(char** picture, Rect const& rect) {
  setPatternShift();
  palettes::background_fill(picture, rect.top, rect.left);
  if (hosted && hosted->current_state) {
    // The clip is shared state as well: it is narrowed to the redrawn area for these objects and
    // then put back.
    std::optional<Rect>& clip = palettes::palette_clip();
    const std::optional<Rect> saved = clip;
    clip = rect;
    // Pass 1 runs over the whole panel before pass 2 starts, so what one object draws in pass 2
    // lies over its neighbours' pass 1. Pass 3 follows in postPixmapDraw.
    for (short pass : {short(1), short(2)})
      for_each_object(hosted->current_state,
                      [&](palettes::palette_obj* o) { o->draw(picture, &rect, pass); });
    clip = saved;
  }
  palettes::palettes_state.gPalettePatternShift = 0;
}

void BLSwitchingPalette::postPixmapDraw(Rect const& rect) {
  if (!hosted) return;
  setPatternShift();
  if (ownWindow && ownWindow->visible())
    platform::invalidateContent(
        *ownWindow, platform::Rect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top});
  if (hosted->current_state) {
    std::optional<Rect>& clip = palettes::palette_clip();
    const std::optional<Rect> saved = clip;
    for_each_object(hosted->current_state, [&](palettes::palette_obj* o) {
      // Pass 3 has no picture to draw into, and its clip is set per object to the part of
      // update_rect inside the redrawn area.
      Rect r = bl_rect_intersection(rect, o->update_rect);
      clip = r;
      o->draw(nullptr, &r, 3);
    });
    clip = saved;
  }
  palettes::palettes_state.gPalettePatternShift = 0;
}

bool BLSwitchingPalette::mouseDownSelf(BLEvent const& event) {
  if (!hosted || !hosted->current_state) return true;
  setPatternShift();
  // A guard object, because the loop below can return early and the shift must be reset on that
  // way out too.
  struct ResetShift {
    ~ResetShift() { palettes::palettes_state.gPalettePatternShift = 0; }
  } reset;
  std::vector<palettes::palette_obj*> objects;
  for_each_object(hosted->current_state, [&](palettes::palette_obj* o) { objects.push_back(o); });
  platform::Event e;
  e.type = platform::EventType::MouseDown;
  e.where = platform::Point{event.where.h, event.where.v};
  // Walked backwards, so of two overlapping objects the one drawn later gets the press first. If
  // its hit returns false, the search goes on to the one beneath.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    palettes::palette_obj* o = *it;
    const Rect& r = o->rect;
    // The right and bottom edges lie outside: left 10 and right 20 take h from 10 to 19.
    const bool inside = event.where.h >= r.left && event.where.h < r.right && event.where.v >= r.top &&
                        event.where.v < r.bottom;
    if ((o->flags & kObjectTakesClicks) && inside && o->hit(e)) {
      broadcastMessage(kBLMsgBrushChanged, nullptr);
      return true;
    }
  }
  // A press that no object took ends the current focus.
  palettes::deactivate_obj_with_focus();
  return true;
}

void BLSwitchingPalette::ShowToolTip(Point point) {
  if (hosted) palettes::show_tool_tip(hosted, point);
}

// The vertical tabs.

BLVerticalTab::BLVerticalTab(Rect const& r, BLSwitchingPalette* palette)
    : BLPixmapRenderer(r), palette(palette) {
  // The methods below allow for null entries in `panels`; setSettings drops them.
  BrushLab::init_palette_states(panels);
}

Rect BLVerticalTab::tabRect(int i) const {
  // With the view's top at 35, tab 2 runs from 67 to 83. A tab past the view's bottom gets a top
  // at or below its own bottom edge, which updateTab and drawOneTab test for.
  const int top = viewRect.top + kTabHeight * i;
  return R(top, viewRect.left, std::min(top + kTabHeight, int(viewRect.bottom)), viewRect.right);
}

bool BLVerticalTab::isDisabled(palettes::palette_state const* panel) {
  if (!panel) return true;
  bool enabled = false;
  for_each_object(panel, [&](palettes::palette_obj* o) { enabled = enabled || enabled_state(o) == 1; });
  return !enabled;
}

void BLVerticalTab::updateTab(int32_t i) {
  const Rect r = tabRect(i);
  // A tab below the view needs no redraw. Otherwise the whole view is invalidated, also for the -1
  // that mouseDownSelf passes when no panel was current.
  if (r.top >= viewRect.bottom) return;
  invalidate();
}

void BLVerticalTab::drawToPixmap(char** picture, Rect const& area) {
  fillPicture(picture, area, area, kTabFace);
  if (brush_controls())
    for (int i = 0; i < int(panels.size()); ++i) drawOneTab(picture, area, i);
  // The border lines come last, so they lie over the tabs' fills.
  const Rect& v = viewRect;
  fillPicture(picture, area, R(v.top, v.right - 1, v.bottom, v.right), kTabLine);
  fillPicture(picture, area, R(v.top, v.left, v.bottom, v.left + 1), kTabLine);
  fillPicture(picture, area, R(v.bottom - 1, v.left, v.bottom, v.right), kTabLine);
}

void BLVerticalTab::drawOneTab(char** picture, Rect const& area, int i) {
  const Rect r = tabRect(i);
  if (r.top >= r.bottom || bl_rect_empty(bl_rect_intersection(r, area))) return;
  palettes::palette_state* panel = panels[size_t(i)];
  palettes::palette* p = brush_controls();
  if (p && p->current_state == panel) fillPicture(picture, area, r, kCurrentTab);
  fillPicture(picture, area, R(r.bottom - 1, r.left, r.bottom, r.right), kTabLine);
  if (!panel) return;
  // panel->name is length-prefixed, and at most 63 characters of it are shown.
  const size_t n = std::min<size_t>(panel->name[0], 63);
  const std::string name(reinterpret_cast<const char*>(panel->name + 1), n);
  const uint32_t colour = isDisabled(panel) ? kDisabledText : kEnabledText;
  drawInPicture(picture, area, [&](cairo_t* cr) {
    // The clip keeps a long name inside its tab. For a tab from 35 to 51 with left 1, the text
    // starts at 16 on a baseline of 46.
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
    platform::drawText(cr, name, r.left + 15, r.bottom - 5, kTabFont, colour);
  });
}

void BLVerticalTab::followMouse(Point start, std::function<void(Point)> const& moved) {
  platform::Backend* b = window_object_hooks().backend;
  platform::Window* w = getWindow();
  if (!b || !w) return;
  // Tracking works in global coordinates and the views in the window's, so the content origin is
  // added to the start and taken off again before `moved` sees a point.
  const platform::Rect c = platform::contentRect(*w);
  platform::trackMouseWhileHeld(*b, platform::Point{start.h + c.x, start.v + c.y}, 1, [&](platform::Point g) {
    moved(Point{short(g.y - c.y), short(g.x - c.x)});
  });
}

bool BLVerticalTab::mouseDownSelf(BLEvent const& event) {
  const int i = tabAt(event.where);
  // The test against the top is needed because tabAt's division rounds towards zero: a point 5
  // above the view gives -5 / 16 = 0, the first tab.
  if (event.where.v < viewRect.top || i < 0 || i >= int(panels.size()) || !panels[size_t(i)]) return true;
  palettes::palette* p = brush_controls();
  int current = -1;
  for (int k = 0; k < int(panels.size()); ++k)
    if (p && panels[size_t(k)] == p->current_state) current = k;
  if (p && i != current) {
    // The number and the pointer name the same panel and have to change together; drawing reads
    // current_state, getSettings reads state.
    p->state = panels[size_t(i)]->number;
    p->current_state = panels[size_t(i)];
    updateTab(current);
    updateTab(i);
    if (palette) palette->invalidate();
  }
  int position = i;
  bool dragging = false;
  followMouse(event.where, [&](Point at) {
    if (!dragging) {
      // A move of up to 2 either way is still a click; from 3 on it becomes a drag and stays one,
      // even if the pointer returns.
      if (std::abs(at.h - event.where.h) <= kDragSlop && std::abs(at.v - event.where.v) <= kDragSlop) return;
      dragging = true;
      set_cursor(kClosedHandCursor);
    }
    if (at.v < viewRect.top) return;
    const int j = tabAt(at);
    if (j < 0 || j >= int(panels.size()) || j == position) return;
    // The dragged tab trades places with the one under the pointer. A quick move from row 1 to row
    // 4 swaps those two and leaves rows 2 and 3 where they are.
    std::swap(panels[size_t(j)], panels[size_t(position)]);
    updateTab(position);
    updateTab(j);
    position = j;
  });
  if (dragging) bl_set_arrow_cursor();
  return true;
}

void BLVerticalTab::getSettings(BLSettings& s) const {
  // 20 is the length of panelOrder. A null panel is stored as 0 to keep its place in the count.
  s.panelCount = int32_t(std::min<size_t>(panels.size(), 20));
  for (int32_t k = 0; k < s.panelCount; ++k)
    s.panelOrder[k] = panels[size_t(k)] ? panels[size_t(k)]->number : 0;
  palettes::palette* p = brush_controls();
  s.currentPanel = p ? p->state : 0;
}

void BLVerticalTab::setSettings(BLSettings const& s) {
  if (s.version < 1) return;
  // The stored order first, for the panels there are; panels it does not name keep their order after.
  std::vector<palettes::palette_state*> ordered;
  // The count comes from a stored record, so it is held to the array's size: -3 becomes 0 and 50
  // becomes 20.
  const int32_t count = std::clamp(s.panelCount, 0, 20);
  for (int32_t k = 0; k < count; ++k) {
    auto it = std::find_if(panels.begin(), panels.end(),
                           [&](palettes::palette_state* st) { return st && st->number == s.panelOrder[k]; });
    // The panel taken is nulled in `panels`, so a number stored twice adds it once and the loop
    // below finds just the ones left over.
    if (it != panels.end()) {
      ordered.push_back(*it);
      *it = nullptr;
    }
  }
  // Panels 1, 2, 3, 4 with a stored order of 3, 1 end up as 3, 1, 2, 4.
  for (palettes::palette_state* st : panels)
    if (st) ordered.push_back(st);
  // `ordered` holds no nulls, so the loop below can read st->number untested. A currentPanel that
  // matches no panel leaves the palette's choice alone.
  panels = ordered;
  if (palettes::palette* p = brush_controls()) {
    for (palettes::palette_state* st : panels)
      if (st->number == s.currentPanel) {
        p->state = st->number;
        p->current_state = st;
      }
  }
  invalidate();
}

// The tab.

void BLStrokeDesigner::create() {
  BLCommonTab::create();
  const int top = viewRect.top, left = viewRect.left, bottom = viewRect.bottom, right = viewRect.right;
  addView(new BLSeparator(R(top + 34, left + 1, top + 35, right - 1)));
  switchingPalette = new BLSwitchingPalette(R(top + 35, right - 205, bottom, right - 1));
  switchingPalette->setBindings(false, false, true, true);
  switchingPalette->addListener(this);
  addView(switchingPalette);
  // Made after the switching palette, whose pointer it takes. With right at 400 the palette view
  // runs from 195 to 399 and the tabs end at 196, so the tabs' right border line falls in the one
  // column they share.
  verticalTab = new BLVerticalTab(R(top + 35, left + 1, bottom - 1, right - 204), switchingPalette);
  verticalTab->setBindings(false, false, true, true);
  addView(verticalTab);
  createBrushSelectors(R(top, left + 1, top + 30, right - 1));
}

void BLStrokeDesigner::listenToMessage(int32_t message, void* data) {
  // A new variant can enable or disable controls, and the tabs' text colour depends on that, hence
  // the redraw.
  if (message == kBLMsgBrushChanged) broadcastMessage(kBLMsgBrushChanged, data);
  else if (message == kBLMsgVariantChosen && verticalTab) verticalTab->invalidate();
}

void BLStrokeDesigner::getSettings(BLSettings& s) const {
  // The tabs exist once create has run; before that the panel fields of `s` stay as they were.
  if (verticalTab) verticalTab->getSettings(s);
}

void BLStrokeDesigner::setSettings(BLSettings const& s) {
  if (verticalTab) verticalTab->setSettings(s);
}
