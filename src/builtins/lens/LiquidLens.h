// The liquid lens layer: the image beneath seen through a displacement field the user pushes,
// twirls, bulges and pinches in its dialog with tools that work in the document window. Its
// record holds only the shared settings; the field lives in the layer's base picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace LiquidLens {

constexpr std::string_view kIdentifier = "KDW OXT Liquid Lens";
constexpr size_t kRecordSize = 24;
constexpr short kDialogId = 15201;
constexpr short kStrings = 15200;  // 1 the undo name, 2 a new layer's title

// A new 24-byte record of the settings, big-endian; none when no handle can be had.
char** pack_metaballs();
// The settings from a record: 'PARM', nothing changed, for none or one shorter than 24 bytes.
int32_t unpack_metaballs(char** record);

// The modal dialog on a layer: 0 after OK, 'STOP' after Cancel, or an error.
int32_t liquid_metal_dialog(void* layer, bool is_new, void* plugin);

int32_t ENTRYPOINT(const char* selector, void* message);

}  // namespace LiquidLens
