/*
 * Builds the brush selector bar from its resource text and keeps its window in step with two
 * conditions, the palette's own visibility and the drawer being open. One listener follows the
 * drawer's source and sends each change to `sync_brush_selector_bar`, which works out both
 * conditions anew instead of tracking them. Building registers that listener and disposing takes
 * it off before the bar goes.
 */
#include "app/brushes/BrushSelectorBarHooks.h"

#include <string_view>

#include "base/ResourceStore.h"
#include "brushlibrary/settings/BrushDrawerSources.h"
#include "framework/DataSource.h"
#include "docwindow/brushtool/BrushTool.h"
#include "materials_selectors/BrushSelectors.h"
#include "palettes/PaletteMgr.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "palettes/scorecards/BrushSelectorBar.h"
#include "palettes/windows/PaletteWindows.h"
#include "platform/windows/Window.h"
#include "workspace/PaletteVisibility.h"

namespace app {
namespace {

namespace fw = Vonti::Tessary::Framework;

constexpr platform::ResType kBarText = platform::MakeResType("PBAR");
constexpr short kBarId = 2;
// The brush's stroke style: 1 freehand, 0 straight segments.
constexpr short kStrokeStyleCategory = 42;

// Looked up on every call and not stored, so a source that has been closed is not used. An absent
// source and one of another type both give null.
fw::DataSource<bool>* drawer_state() {
  return dynamic_cast<fw::DataSource<bool>*>(fw::DataSourceRegistry::instance().find(kDrawerStateSource));
}

// The drawer opened or closed: the bar comes and goes with it.
class DrawerFollower : public fw::IDataListener {
 public:
  void onSourceChanged(const fw::IDataSource*) override { sync_brush_selector_bar(); }
};

// A single listener made on first use, so that building and disposing refer to the same object.
DrawerFollower& follower() {
  static DrawerFollower made;
  return made;
}

}  // namespace

bool brush_selector_bar_wanted() {
  // Without a drawer the bar follows the brush selector's visibility alone.
  const fw::DataSource<bool>* state = drawer_state();
  return !state || state->getValue();
}

void build_brush_selector_bar(platform::Backend&, std::string& problems) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res = store.Get(kBarText, kBarId);
  if (!res) {
    problems += "the brush selector bar's description is missing\n";
    return;
  }
  // A view on the resource's bytes and not a copy, so the resource may be released only after the
  // bar has been built from it.
  const std::string_view text(reinterpret_cast<const char*>(res->data.data()), res->data.size());
  std::string error;
  const palettes::palette* bar =
      palettes::build_brush_selector_bar(text, {kBrushSelectorBarLeft, kBrushSelectorBarTop}, error);
  store.Release(res);
  // Returning here leaves the drawer unfollowed, as there is no bar to show or hide.
  if (!bar) {
    problems += "brush selector bar: " + error + "\n";
    return;
  }
  // The drawer's source has to exist by now to be followed. The call after it sets the first
  // visibility, so the bar need not wait for a change.
  if (fw::DataSource<bool>* state = drawer_state()) state->registerForChangeNotifications(&follower(), false);
  sync_brush_selector_bar();
}

// Does nothing when the bar or its window is missing, so it can be called at any time.
void sync_brush_selector_bar() {
  palettes::palette* p = CPaletteMgr::GetAt(palettes::kBrushSelectorBarPalette);
  if (!p || !p->window) return;
  const short id = palettes::palette_visibility_id(palettes::kBrushSelectorBarPalette);
  const bool shown = workspace::PaletteVisibility::instance().isVisible(id) && brush_selector_bar_wanted();
  palettes::ShowHidePaletteWindowUntold(p, shown);
}

// Hidden windows do not count, so a press where the bar would be is not taken for a press on it.
bool press_on_brush_selector_bar(platform::Point where) {
  palettes::palette* p = CPaletteMgr::GetAt(palettes::kBrushSelectorBarPalette);
  const bool on_bar = p && p->window && p->window->visible() && p->window->bounds().contains(where);
  const bool on_list =
      glSelectorWindow && glSelectorWindow->visible() && glSelectorWindow->bounds().contains(where);
  return on_bar || on_list;
}

void init_brushes() {
  // Made now, before any switch: making the brush selector applies the remembered category.
  CBrushSelector::getInstance();
  CVariantSelector::getInstance();
  follow_current_brush();
  // The value is turned round for the control: a nonzero draw style gives 0, straight segments,
  // and zero gives 1, freehand.
  palettes::update_short_dispatcher(kStrokeStyleCategory, get_draw_style_brush_value() ? 0 : 1, false);
}

void redraw_brush_selector_bar() {
  palettes::palette* p = CPaletteMgr::GetAt(palettes::kBrushSelectorBarPalette);
  if (p && p->window && p->window->visible()) p->window->invalidate();
}

void dispose_brush_selector_bar() {
  // Unregistered first, so that no change of the drawer calls for a sync while the bar is being
  // taken down.
  if (fw::IDataSource* source = follower().getDataSource())
    source->unregisterForChangeNotifications(&follower());
  palettes::dispose_brush_selector_bar();
}

}  // namespace app
