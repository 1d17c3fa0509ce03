// While the shape attributes dialog is open the colour palette shows its two swatches: the
// foreground is the stroke colour, the background the fill colour, and the palette edits the one
// of the focused swatch. A colour picked in the palette then goes to that swatch instead of the
// selected shapes. On leaving, the palette's colours and its edited one are as they were.
#pragma once

#include <cstdint>
#include <functional>

#include "colour/CurrentColors.h"

class PaletteFollowsSwatches {
 public:
  // `picked` receives each colour the palette sets for the focused swatch.
  PaletteFollowsSwatches(std::uint32_t stroke, std::uint32_t fill, bool stroke_focused,
                         std::function<void(std::uint32_t)> picked);
  ~PaletteFollowsSwatches();
  PaletteFollowsSwatches(PaletteFollowsSwatches const&) = delete;
  PaletteFollowsSwatches& operator=(PaletteFollowsSwatches const&) = delete;

  // The palette edits the stroke (foreground) or the fill (background) colour.
  void focus(bool stroke);
  // A swatch's colour changed in the dialog: the palette shows it.
  void show(bool stroke, std::uint32_t rgb);
  // The palette keeps the swatches' colours on leaving (they became the defaults); only its
  // edited colour goes back.
  void keep_colours() { keep_ = true; }

 private:
  void refresh();

  ColourState saved_;
  bool keep_ = false;
  void (*saved_hook_)(bool, std::uint32_t) = nullptr;
};
