// The common work of the table effects: each row of the composite beneath a layer mapped through
// one table per colour channel, top byte 0, into the layer's own pixels.
#pragma once

#include <cstdint>

#include "builtins/frame/BuiltinFrame.h"

namespace builtin {

// Tables of 256 entries. Nothing is computed for an empty layer or when no row buffer can be had;
// neither is an error.
void map_composite_rows(FrameState const& state, void* layer, const uint8_t* red, const uint8_t* green,
                        const uint8_t* blue);

}  // namespace builtin
