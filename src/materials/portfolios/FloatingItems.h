// Floating items: a layer or a group of layers stored in a portfolio library file as an item
// record with its pixel tiles and, for top-level items, a 32 x 32 thumbnail; and an item made a
// layer or a group again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "materials/portfolios/PortfolioFiles.h"
#include "raster/RasterTypes.h"

class cruiser;

// No memory for the item record.
constexpr short kAlertItemNoMemory = 11;
// No memory for the tile buffer while loading.
constexpr short kAlertItemNoBuffer = 6;
// The item could not be stored; everything added for it is removed again.
constexpr short kAlertItemNotStored = 246;
// A new document for an item could not be made.
constexpr short kAlertItemNoDocument = 249;

constexpr int kThumbnailSide = 32;

// Stores `item` (a layer, a free-standing picture or a group) as an item named `name`; its item
// record's pointer in `out` (null on failure). A top-level item replaces the top-level item of
// that name, which is deleted only once the new one is stored, so a failed save keeps the old one.
bool save_floating_item(portfolio_port* port, cruiser* item, const std::string& name, bool topLevel,
                        short originH, short originV, attr_pointer& out);
// The item at `pointer` as a new layer or group of nesting `depth`: at (0, 0) with `atOrigin`, else
// at its stored place, moved by `where` when given (over the current document when one is open).
// A layer item with `asLayer` false becomes a new document instead. Null when the record is no
// item, has no size, or a layer could not be made.
cruiser* floating_item_instance(portfolio_port* port, attr_pointer pointer, bool atOrigin, short depth,
                                bool asLayer, const Point* where);
// The 32 x 32 thumbnail of `item`, row by row, red, green and blue in the low three bytes of each
// word; `applyMask` shows what the layer's mask and opacity hide as white.
std::vector<std::uint32_t> make_floating_item_pict(cruiser* item, bool applyMask);
// Whether a top-level item of that name exists.
bool portfolio_item_exists(portfolio_port* port, const std::string& name);
