// The update categories the picture model sends to the palette controls (PaletteHooks): one list,
// so two controls never disagree on a number.
#pragma once

enum PaletteUpdate : short {
  kUpdateAutoSelectLayer = 3,
  kUpdateDepthMethod = 185,
  kUpdateCompositeMethod = 186,
  kUpdateDropWithMask = 187,  // short
  kUpdateFeather = 188,
  kUpdateLayerList = 192,
  kUpdateItemMasking = 193,  // also the layer-mask flags
  kUpdateOpacity = 195,
  kUpdateLayerIndicators = 197,  // Boolean
  kUpdatePickUpColour = 285,
  kUpdatePreserveTransparency = 290,
  kUpdateShapeFill = 312,
  kUpdateLineWidth = 314,
  kUpdateDocumentGeometry = 366,
  kUpdateLock = 399,
  kUpdateAlignToPath = 406,
  kUpdateCloneSource = 481,
};
