// The script list editor on the Scripts card: the list's rectangle (update category 297, "Script
// List") draws the rows of the script shown and takes their clicks, the scroll bar beside it moves
// them. The rows, their clicks and the editing itself are scripting's (ScriptListEditor.h).
#pragma once

#include "raster/RasterTypes.h"

namespace platform {
struct Event;
}
namespace palettes {
class palette_obj;
}
struct script_list_element;
struct ScriptSessionHooks;

namespace app {

constexpr short kScriptListCategory = 297;
constexpr short kScriptsCard = 32;

// The named procedures of the list and its scroll bar.
void draw_scr_list(palettes::palette_obj* object, Rect* area);
void scr_list_hit(palettes::palette_obj* object, const platform::Event* event);
void scr_scroll_hit(palettes::palette_obj* bar, const platform::Event* event);
void scr_scroll_metrics(palettes::palette_obj* bar, short* minimum, short* maximum, short* value,
                        short* page);

// Draws one row again (an index at or beyond `count` draws an empty row).
void draw_script_element(short index, short count);
void draw_script_element_sl(short index, short count, const script_list_element* row);

// Registers the procedures by name and fills the editor's slots of the scripting hooks.
void register_script_list_procedures();
void install_script_list_hooks(ScriptSessionHooks& hooks);

}  // namespace app
