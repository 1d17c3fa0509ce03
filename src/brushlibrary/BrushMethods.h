// Brush methods: the user sees a method (build-up, cover, eraser, drip, cloning, wet, digital wet,
// marker, plug-in) and a submethod in two pop-ups; the engine sees the variant's pen type. The
// tables below map one onto the other both ways; the pop-ups follow the current variant and a
// choice in them is recorded and played back.
#pragma once

#include <span>

#include "scripting/tokens/ScriptHandler.h"

struct popup_record;
namespace platform {
class Menu;
}

constexpr short kMethodMenu = 192;           // item = method + 1
constexpr short kFirstSubmethodMenu = 2150;  // + method; item = submethod + 1
constexpr short kPluginMethodMenu = 2159;
constexpr short kMethodCount = 10;
constexpr short kCoverMethod = 1, kEraserMethod = 2, kMaskMethod = 4, kCloningMethod = 5;
constexpr short kPluginMethod = 9;
constexpr short kPluginPenTypeBase = 100;
constexpr short kMethodCategory = 55, kSubmethodCategory = 86;

// The pen types of one method's submethods, in submethod order. The plug-in method has none: its
// pen type is 100 + submethod.
struct BrushMethodTable {
  short method;
  std::span<const short> pen_types;
};
std::span<const BrushMethodTable> brush_method_tables();
// The pen type a method and submethod choose; -1 for a pair outside the tables. The mask method
// reads the cover table, as it is shown under the cover method.
short method_pen_type(short method, short submethod);

extern short methods_category;
extern short methods_subcategory;

// Sets method and submethod from a pen type; a pen type outside the tables shows the build-up
// method's first entry.
bool type_to_method(short pen_type);
void set_brush_method(short method);
void set_brush_submethod(short submethod);
short get_methods_category();

// The respond procedures of the submethod and the method pop-up.
void methods_respond_proc();
void methods_respond_proc_2();
// The stuffers of the submethod and the method pop-up.
void stuff_methods_menu(popup_record* popup);
void stuff_methods_menu_2(popup_record* popup);
// Brings both pop-ups up to date with the method; the second form first takes the method from the
// variant's pen type.
void total_method_update();
void inval_method_popup();
// Records the current pen type: "plugin_method" for a current plug-in brush, else "method".
void rec_method();

// What the plug-in host offers the methods; unset entries mean no plug-in brush is loaded.
struct PluginMethodHooks {
  // The current plug-in brush's identifier (length-prefixed), or null for none.
  const unsigned char* (*current_plugin_brush)() = nullptr;
  bool (*set_plugin_brush_by_identifier)(const unsigned char* identifier) = nullptr;
  void (*update_plugin_brushes)() = nullptr;
  // Keeps the plug-in brush's own data in `bdef`.
  void (*save_plugin_brush_data)() = nullptr;
  // The menu of the loaded plug-in brushes.
  platform::Menu* (*plugin_brush_menu)() = nullptr;
};
PluginMethodHooks& plugin_method_hooks();

bool proc_method_popup(short mode, session_channel* channel, token_header* header, char** text,
                       bool alternate);
bool proc_plugin_method(short mode, session_channel* channel, token_header* header, char** text,
                        bool alternate);
std::span<const script_handler> brush_method_script_handlers();
