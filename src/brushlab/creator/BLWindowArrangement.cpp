#include "brushlab/creator/BLWindowArrangement.h"

#include "palettes/PaletteRecords.h"
#include "platform/windows/Frame.h"
#include "platform/windows/ScreenMetrics.h"
#include "platform/windows/Window.h"

namespace {

constexpr short kToolboxIndex = 1;

}  // namespace

void bl_switch_to_brush_lab(platform::Window* creator) {
  const int y0 = platform::kMenuBarHeight + 1;
  int x = 0;
  if (palettes::palette* toolbox = palettes::find_palette_using_index(kToolboxIndex);
      toolbox && toolbox->window) {
    platform::Window& w = *toolbox->window;
    w.setVisible(true);
    w.moveTo(platform::Point{0, y0});
    x = w.bounds().x + w.bounds().width + 1;
    w.invalidate();
  }
  if (creator) creator->moveTo(platform::Point{x, y0});
}
