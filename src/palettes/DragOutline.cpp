#include "palettes/DragOutline.h"

#include "palettes/WindowObjects.h"
#include "platform/Backend.h"
#include "platform/Screen.h"
#include "platform/ScreenMetrics.h"

namespace palettes {

void GetMenuBarRect(Rect& r) {
  r = Rect{0, 0, 0, 0};
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend) return;
  // The usable area starts below the menu bar, across the whole width of the screen.
  const Rect usable{short(platform::kMenuBarHeight), 0, short(backend->screen().height()),
                    short(backend->screen().width())};
  r = usable;
  r.bottom = r.top;
  r.top = 0;
}

}  // namespace palettes
