// Which palettes show, one Boolean source for each menu category that shows or hides palettes
// (the Window menu's items read them for their titles) and one persistent source for each main
// palette of the table below, which keeps its visibility from one run to the next. Hiding every
// palette remembers what showed, so that showing them again brings back just those. Whoever owns
// the palettes listens to the sources and shows or hides the windows.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/DataSource.h"

namespace workspace {

// The main palettes: their ids, the persistent sources of their visibility and whether they show
// on the first run.
struct PaletteVisibilityRow {
  short id;
  const char* source;
  bool initial;
};
inline constexpr PaletteVisibilityRow kPaletteVisibilityRows[] = {
    {0, "standard-visible", true},
    {126, "color-visible", true},
    {130, "media-controls-visible", true},
    {131, "tools-visible", true},
    {132, "brushes-visible", true},
    {133, "layers-palette-visible", true},
    {134, "scrivelle-palette-visible", true},
};

// Whether `id` is one of the main palettes above.
constexpr bool has_main_palette(short id) {
  for (const PaletteVisibilityRow& row : kPaletteVisibilityRows)
    if (row.id == id) return true;
  return false;
}

class PaletteVisibility {
 public:
  using Source = Vonti::Tessary::Framework::DataSource<bool>;

  static PaletteVisibility& instance();
  // Releases the service and its sources (quit, before the preferences are written); listeners
  // are let go without being told. A hide-all in force is undone first, so what is stored is the
  // visibility from before it.
  static void finalize();

  // A persistent source `name` (which reads its stored value) entered under `id`. While the
  // registry holds the id's source of that name it stays, with its value and its listeners.
  void addPalette(short id, const std::string& name, bool initial);
  // The rows of kPaletteVisibilityRows with their first-run visibility.
  void addMainPalettes();
  // For an id that has a source: showing forgets what a hide-all remembered (the other palettes
  // stay hidden); then the source takes the value. Other ids are ignored.
  void changeVisibility(short id, bool visible);
  void toggle(short id) { changeVisibility(id, !isVisible(id)); }

  // The category's source, made hidden when the category has none yet.
  Source& source(short category);
  // Remembers every source's value and hides them all; nothing when values are remembered
  // already (a second hide must not forget what showed before the first).
  void hideAll();
  // Puts the remembered values back (shown for a source without one) and forgets them; nothing
  // when none are remembered and some palette shows, unless one was shown on its own out of a
  // hide-all (then every palette shows).
  void showAll();
  // Whether some palette really shows: its source says so, a palette window follows it and the
  // window is not held back. A source that no window follows (its palette is not built) counts as
  // hidden, so that with every window closed the Window menu offers Show Palettes.
  bool anyVisible() const;
  // Asked by anyVisible for each followed source that says shown: true when that palette's window
  // stays hidden for a reason of its own while the user's choice stays (the property bar while the
  // current tool has no settings). Null: none is held back. Kept until finalize.
  void setHeldBack(bool (*heldBack)(short id)) { heldBack_ = heldBack; }
  // False for a category that has no source.
  bool isVisible(short category) const;

 private:
  PaletteVisibility() = default;

  std::map<short, std::unique_ptr<Source>> sources_;
  std::map<short, bool> remembered_;
  bool hasRemembered_ = false;
  // A palette was shown on its own out of hidden-all: the next show-all shows them all.
  bool showEveryOne_ = false;
  bool (*heldBack_)(short id) = nullptr;
  static inline PaletteVisibility* instance_ = nullptr;
};

}  // namespace workspace
