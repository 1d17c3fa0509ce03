/*
 * Finds a portfolio's drop rectangle through the tool hooks, tests the pointer against it and
 * toggles its XOR highlight. A PortfolioDrop with a null window stands for no target: the hit test
 * then fails and the highlight does nothing.
 */
#include "docwindow/selectiontools/PortfolioDrop.h"

#include "docwindow/tools/ToolHooks.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

PortfolioDrop drop_of(bool (*info)(platform::Window**, Rect*)) {
  PortfolioDrop drop;
  platform::Window* window = nullptr;
  // info may already have written drop.rect when a later test fails, so callers go by window, not
  // by rect.
  if (!info || !info(&window, &drop.rect) || !window || !window->visible()) return drop;
  drop.window = window;
  return drop;
}

}  // namespace

PortfolioDrop find_portfolio_drop() { return drop_of(tool_hooks().selection_drop_info); }

PortfolioDrop find_image_portfolio_drop() { return drop_of(tool_hooks().image_portfolio_drop_info); }

bool over_portfolio_drop(PortfolioDrop const& drop, platform::Point screen) {
  if (!drop.window) return false;
  platform::Rect const content = platform::contentRect(*drop.window);
  if (!content.contains(screen)) return false;
  int const h = screen.x - content.x, v = screen.y - content.y;
  // The right and bottom edges are outside: with left 10 and right 20, h from 10 to 19 counts.
  return v >= drop.rect.top && v < drop.rect.bottom && h >= drop.rect.left && h < drop.rect.right;
}

// Each call flips the highlight, so drop.rect must stay the same until the second call erases it.
void xor_sl_rect(PortfolioDrop& drop) {
  if (!drop.window) return;
  platform::Point const o = platform::contentOrigin(*drop.window);
  platform::Rect const clip{o.x, o.y, drop.window->bounds().width - o.x, drop.window->bounds().height - o.y};
  // Two nested frames make the 2 x 2 pen, inside the rectangle.
  for (int inset = 0; inset < 2; ++inset) {
    int const left = o.x + drop.rect.left + inset, top = o.y + drop.rect.top + inset;
    // With left 10 and right 20, and no origin offset, the frames span 10 to 19 and 11 to 18.
    int const right = o.x + drop.rect.right - 1 - inset, bottom = o.y + drop.rect.bottom - 1 - inset;
    // A rectangle one pixel wide has no room for the second frame.
    if (right < left || bottom < top) break;
    drop.window->overlay().drawPolyline({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, true,
                                        clip, platform::XorPen{true, {0, 0}});
  }
  drop.highlighted = !drop.highlighted;
}

void xor_pf_rect(PortfolioDrop& drop) { xor_sl_rect(drop); }

bool store_dropped_selection(canvas* doc) {
  auto store = tool_hooks().store_dropped_selection;
  return store && doc && store(doc);
}
