// Which palettes show, one Boolean source for each menu category that shows or hides palettes
// (the Window menu's items read them for their titles). Hiding every palette remembers what
// showed, so that showing them again brings back just those. Whoever owns the palettes listens
// to the sources and shows or hides the windows.
#pragma once

#include <map>
#include <memory>

#include "framework/DataSource.h"

namespace workspace {

class PaletteVisibility {
 public:
  using Source = Vonti::Tessary::Framework::DataSource<bool>;

  static PaletteVisibility& instance();
  // Releases the service and its sources (quit); listeners are let go without being told.
  static void finalize();

  // The category's source, made hidden when the category has none yet.
  Source& source(short category);
  // Remembers every source's value and hides them all; nothing when values are remembered
  // already (a second hide must not forget what showed before the first).
  void hideAll();
  // Puts the remembered values back and forgets them; nothing when none are remembered.
  void showAll();
  bool anyVisible() const;
  // False for a category that has no source.
  bool isVisible(short category) const;

 private:
  PaletteVisibility() = default;

  std::map<short, std::unique_ptr<Source>> sources_;
  std::map<short, bool> remembered_;
  bool hasRemembered_ = false;
  static inline PaletteVisibility* instance_ = nullptr;
};

}  // namespace workspace
