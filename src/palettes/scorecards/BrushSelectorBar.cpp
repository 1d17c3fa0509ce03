/*
 * Builds palette 2 from its resource text and takes it down again, with the CPaletteMgr slot for
 * that index deciding whether it already exists. The state is read before the window is made,
 * because the content size comes from it. The palette joins the shared lists only once it has a
 * window.
 */
#include "palettes/scorecards/BrushSelectorBar.h"

#include "palettes/PaletteMgr.h"
#include "palettes/PaletteStateText.h"
#include "palettes/WindowObjects.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/windows/PaletteWindows.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace palettes {

palette* build_brush_selector_bar(std::string_view text, platform::Point where, std::string& error) {
  if (palette* made = CPaletteMgr::GetAt(kBrushSelectorBarPalette)) return made;
  auto* p = new palette();
  p->index = kBrushSelectorBarPalette;
  palette_state* state = read_palette_state(text, p, error);
  if (!state) {
    delete p;
    return nullptr;
  }
  p->width = state->width;
  p->height = state->height;
  const platform::Rect content{where.x, where.y, p->width, p->height};
  p->window = create_floating_palette(
      platform::structureForContent(platform::frameStyle(platform::WindowLayer::Floating, true, true, false),
                                    content),
      false, 0, nullptr, false);
  // The state is not in p->states yet, so it has to be disposed separately from the palette.
  if (!p->window) {
    dispose_palette_state(state);
    delete p;
    error = "there is no screen for the brush selector bar";
    return nullptr;
  }
  p->states.PushBack(state);
  palettes.PushBack(p);
  CPaletteMgr::SetAt(kBrushSelectorBarPalette, p);
  auto* obj = new compiled_interface_object();
  blessD(obj, kCompiledInterfaceKind);
  obj->Init(obj, p->window);
  obj->palette_shown = p;
  obj->shown = false;
  obj->open = false;
  // The state must already be queued on p here, since it is picked by its number.
  change_palette_state(p, state->number, false);
  return p;
}

void dispose_brush_selector_bar() {
  palette* p = CPaletteMgr::GetAt(kBrushSelectorBarPalette);
  if (!p) return;
  if (p->current_state) change_palette_state(p, 0, false);
  while (!p->states.Empty()) {
    auto* state = static_cast<palette_state*>(p->states.Begin());
    // Unlinking before disposing lets Begin() move on, which ends the loop.
    TQueue::Remove(state);
    dispose_palette_state(state);
  }
  DisposePalette(p);
}

}  // namespace palettes
