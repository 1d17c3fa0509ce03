// The liquid-metal layer's dialog: three tools in the document window, six sliders, the
// environment map's pop-up, the handles and surface-tension boxes, Clear, Raindrops and Reset.
// Built, not installed: nothing registers a layer kind for it, so only the tests open it, on a
// plug-in layer they make.
#pragma once

#include <cstdint>

namespace LiquidMetal {

constexpr short kDialogId = 15321;
constexpr short kUndoStrings = 15320;  // 1 the undo name
constexpr short kLabels = 15321;       // 1 to 6 the sliders' titles, 7 no room, 8 to 10 the tools
constexpr short kDamagedEntry = 11;    // of kLabels: the layer's data cannot be read

// The modal dialog on a layer: 0 after OK, 'STOP' after Cancel, or an error.
int32_t liquid_metal_dialog(void* layer, bool is_new, void* plugin);

}  // namespace LiquidMetal
