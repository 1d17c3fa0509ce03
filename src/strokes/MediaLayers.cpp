/*
 * Builds a liquid-ink layer whole or not at all: a colour plane with the caller's fill, ink depth
 * at its no-ink value and a zero mask.
 */
#include "strokes/MediaLayers.h"

#include <new>

#include "strokes/EmapImpasto.h"

// The row pointers in liquid_ink_layer are references into this object, so a change through either
// name shows in both.
StrokesState strokes_state;

namespace {
// The mask plane of an unmasked layer.
constexpr uint32_t kUnmasked = 0;

template <typename MediaLayer>
MediaLayer* make_media_layer(short height, short width, uint32_t fill) {
  if (height < 1 || width < 1) return nullptr;
  auto* l = static_cast<MediaLayer*>(make_picture_scrap(new (std::nothrow) MediaLayer, height, width, fill));
  return l;
}
}  // namespace

liquid_ink_layer* liquid_ink_layer::Create(short height, short width, uint32_t fill) {
  auto* l = make_media_layer<liquid_ink_layer>(height, width, fill);
  if (!l) return nullptr;
  // A failed depth plane skips the mask plane; either failure disposes of the layer, so no caller
  // gets one that m2d_draw_R would silently refuse to draw.
  if (!make_picture_plane(l, kDepthPlane, kNoInkDepth, kTileDataFloat) ||
      !make_picture_plane(l, kMaskPlane, kUnmasked, kTileDataColour)) {
    dispose_picture_scrap(l);
    return nullptr;
  }
  return l;
}
