// Create Drop Shadow: a black layer shaped by a layer's transparency, blurred with the shadow
// kernel, offset and shown at an opacity, put with the layer into a new group below it; the group
// may be collapsed at once into one image layer. For a group as current layer every member gets
// its own. The whole command is one operations undo step.
#pragma once

#include <cstdint>

#include "kvcore/strings/KVStringUTF8.h"
#include "scripting/tokens/ScriptHandler.h"

class canvas;
class cruiser;
class layer;

constexpr std::uint16_t kTokenCreateDropShadow = 130;
constexpr short kMenuTextDropShadow = 130;
constexpr short kDropShadowDialog = 161;
constexpr short kAlertDropShadowDialog = 217;
constexpr short kAlertDropShadowGroup = 249;
constexpr short kAlertShadowOpacity = 327, kAlertShadowRadius = 328, kAlertShadowThinness = 329;
constexpr short kStringShadowGroupFormat = 258, kStringShadowName = 259;  // string list 1

// The settings, kept for the run of the program; the dialog and playback store into them.
struct DropShadowSettings {
  short x_offset = 5;
  short y_offset = 7;  // downward
  std::uint16_t opacity = 40960;
  float radius = 10.0f;
  float angle = 2.0f;  // radians
  float thinness = 0.45f;
  bool collapse = false;
};
DropShadowSettings& drop_shadow_settings();

// The command: `dialog` asks the settings (none from a script, which runs on the stored ones).
void do_create_drop_shadow(bool (*dialog)(DropShadowSettings* settings));
// Gives `item` (a layer or a group) its shadow; `top` for the command's own call, which opens the
// undo step and asks once whether layers may be converted to image layers.
bool drop_shadow_proc(canvas* doc, cruiser* item, bool top);
// The shadow and the group of one image layer.
bool create_drop_shadow(canvas* doc, layer* source);
// The group's name: the format of string 1/258 with the layer's name, cut to 32 characters. A
// format that is not one string conversion gives the layer's name alone.
TKVStringUTF8 shadow_group_name(const TKVStringUTF8& format, const TKVStringUTF8& layer_name);

void rec_create_drop_shadow();
bool proc_create_drop_shadow(short op, session_channel* channel, token_header* header, char** text,
                             bool alternate);
