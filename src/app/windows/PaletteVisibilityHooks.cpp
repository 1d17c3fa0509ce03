#include "app/windows/PaletteVisibilityHooks.h"

#include <array>
#include <cstddef>

#include "app/base/DispatcherHooks.h"
#include "app/brushes/BrushSelectorBarHooks.h"
#include "palettes/PaletteRecords.h"
#include "palettes/windows/PaletteWindows.h"
#include "palettes/scorecards/BrushSelectorBar.h"
#include "palettes/scorecards/PropertyBar.h"
#include "workspace/PaletteVisibility.h"

namespace app {
namespace {

using workspace::PaletteVisibility;

void HideAll() { PaletteVisibility::instance().hideAll(); }
void ShowAll() { PaletteVisibility::instance().showAll(); }
bool AnyVisible() { return PaletteVisibility::instance().anyVisible(); }
// A palette that showed or hid by itself (its close box): its source follows without leaving a
// hide-all, which only the user's show does.
void VisibilityChanged(short id, bool visible) { PaletteVisibility::instance().source(id) = visible; }

// Shows or hides a palette's window as its main palette's visibility source says.
class PaletteWindowFollower : public Vonti::Tessary::Framework::IDataListener {
 public:
  explicit PaletteWindowFollower(short index) : index_(index) {}
  void onSourceChanged(const Vonti::Tessary::Framework::IDataSource* source) override {
    const bool visible = static_cast<const PaletteVisibility::Source*>(source)->getValue();
    // The property bar shows only with a tool that has settings; the choice waits for one.
    if (visible && index_ == palettes::kPropertyBarPalette && !palettes::property_bar_has_state()) return;
    // The brush selector bar shows only while the brush drawer is open.
    if (visible && index_ == palettes::kBrushSelectorBarPalette && !brush_selector_bar_wanted()) return;
    palettes::ShowHidePaletteWindow(CPaletteMgr::GetAt(index_), visible, true, false);
  }

 private:
  short index_;
};

void FollowPaletteVisibility() {
  constexpr std::size_t kCount = std::size(palettes::kPaletteMenuCategories);
  static std::array<PaletteWindowFollower*, kCount> followers = [] {
    std::array<PaletteWindowFollower*, kCount> made{};
    for (std::size_t i = 0; i < kCount; ++i)
      made[i] = new PaletteWindowFollower(palettes::kPaletteMenuCategories[i].palette);
    return made;
  }();
  for (std::size_t i = 0; i < kCount; ++i)
    PaletteVisibility::instance()
        .source(palettes::kPaletteMenuCategories[i].visibility)
        .registerForChangeNotifications(followers[i], false);
}

}  // namespace

void installPaletteVisibility(WindowObjectHooks& host) {
  host.hide_all = HideAll;
  host.show_all = ShowAll;
  host.any_visible = AnyVisible;
  host.visibility_changed = VisibilityChanged;
  host.is_visible = [](short id) { return PaletteVisibility::instance().isVisible(id); };
  dispatcher_hooks().hide_palettes = [] { palettes::hide_palettes(false); };
  dispatcher_hooks().show_palettes = [] { palettes::show_palettes(false); };
  // The property bar's choice can say shown while the bar has no settings to show and stays hidden.
  PaletteVisibility::instance().setHeldBack([](short id) {
    return id == palettes::palette_visibility_id(palettes::kPropertyBarPalette) &&
           !palettes::property_bar_has_state();
  });
  // Made before the data sources start, which read their stored values.
  PaletteVisibility::instance().addMainPalettes();
  FollowPaletteVisibility();
}

}  // namespace app
