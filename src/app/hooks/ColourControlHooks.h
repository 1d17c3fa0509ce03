#pragma once
// The colour palette's controls and the dropper, joined to the palettes, the platform and the
// document windows.

namespace app {

struct AppContext;

// Text drawing, pointer tracking, keys and cursors for the controls and the dropper.
void installPickerHooks(AppContext& context);
// The swatches', text square's and triangle's named procedures.
void registerColourProcedures();
// The dropper of the tools and the edit area (tool_hooks()).
void installDropperHooks();

}  // namespace app
