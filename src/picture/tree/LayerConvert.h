// Convert to Layer: every selected special item (group, shape, text, plug-in, watercolour or
// liquid-ink layer) becomes a plain image layer, the whole batch in one undo frame named after its
// first converted item.
#pragma once

#include <cstdint>

struct session_channel;
struct token_header;
class cruiser;

constexpr std::uint16_t kTokenConvertToLayer = 195;
// The stop alert of an item whose conversion failed; the batch goes on.
constexpr short kAlertConvertFailed = 568;

// The current batch has opened its undo frame.
extern bool convert_to_floater_undo_going;

// Converts every selected item of the current document; false without a current layer.
bool convert_to_floater();
// Converts one item, opening the batch's frame first when it is the first to be converted.
void convert_to_floater_proc(cruiser* item);
void rec_convert_to_floater();
// The handler of "convert_to_floater" (see ScriptHandler.h for the modes).
bool proc_convert_to_floater(short mode, session_channel* channel, token_header* header, char** text,
                             bool alternate);

// What converting needs of the engines above the picture model, installed at start-up. A kind
// whose entry is not installed cannot be converted: its conversion fails.
struct LayerConvertHooks {
  bool (*shape_has_drawing)(cruiser* shape) = nullptr;  // two points or more, and a fill or stroke
  bool (*shape_to_floater)(cruiser* shape) = nullptr;
  bool (*pf_to_floater)(cruiser* plugin_layer) = nullptr;
  bool (*commit_watercolour)(cruiser* layer) = nullptr;
  bool (*commit_liquid_ink)(cruiser* layer) = nullptr;
  // keepSeparate: in a frame of its own, body and shadow kept as two layers; otherwise in the
  // caller's frame, collapsed into one.
  bool (*convert_text_to_layers)(cruiser* text, bool keepSeparate) = nullptr;
};

LayerConvertHooks& layer_convert_hooks();
