// A QuickDraw picture as a floating layer of the current document, drawn at its natural size.
#pragma once

#include <cstdint>
#include <span>

class layer;

// The string list entries of the layer's progress title and name.
constexpr short kPictStringList = 1;
constexpr short kPictProgressTitleEntry = 66;
constexpr short kPictLayerNameEntry = 357;
// The bytes of the strip the picture is drawn through, as many rows at a time as fit.
constexpr long kPictStripBytes = 512'000;

// A layer whose content starts at the document's origin and holds the picture over opaque white;
// none when the picture is refused (see pict::Picture) or memory runs out. The layer is not
// inserted anywhere.
layer* convert_PICT_to_floater(std::span<const uint8_t> pict);
