// The layer attributes the layers palette sets on the current document's current layer or its
// selected shapes: composite and depth method, opacity, feather and shape line width; and the
// three painting preferences it shows. Each change opens its undo frame and is recorded.
#pragma once

#include <cstdint>

#include "picture/model/Cruiser.h"
#include "raster/combine/CombineSetup.h"

struct slider;
struct popup_record;

constexpr short kDepthMethodCount = 4;  // 0..3

// The methods chosen in the pop-ups, shared by all documents.
short GetAlgorithm();
// Refuses a method outside 0..25 (false, nothing changed); else keeps the layers model's merge
// mode in step.
bool SetAlgorithm(short method);
bool SetCompositeMethod(short method);  // the method given to shapes
short GetCompositeMethod();
short GetDepthAlgorithm();
// Refuses a method outside 0..3.
bool SetDepthAlgorithm(short method);

// Choose a method and show it in its controls (nothing for a refused method or without a document).
void set_composite_method(short method);
void set_composite_depth_method(short method);
// Point a pop-up at the chosen method (item n + 1 shows method n) and check it.
void stuff_composite_menu(popup_record* popup);
void stuff_composite_depth_menu(popup_record* popup);
// Apply the chosen method to the current layer (or the selected shapes) and record it.
void respond_composite_menu();
void respond_composite_depth_menu();
void respond_shape_compositing_method();
void compositing_method_proc(cruiser* item);
void rec_compositing_method(short method);
void rec_depth_compositing_method(short method);

// Opacity, feather and line width, 16.16: the stuffers point a slider at the value, the change
// procedures push a slider's change to every control of the value's category.
void opacity_floating_stuffer(slider* s);
void opacity_floating_changeproc();
void feather_floating_stuffer(slider* s);
void feather_floating_changeproc();
void linewidth_shape_stuffer(slider* s);
void linewidth_shape_changeproc();
void set_floater_opacity(int32_t value);
int32_t floater_opacity_value();
void change_opacity_proc(cruiser* item);
void opacity_floating_respond_proc();
// Adds the shape's attributes as they are now to the newest undo frame.
void add_shape_attr_swap(cruiser* s);
void set_floater_feather(int32_t value);
int32_t floater_feather_value();
void feather_floating_respond_proc();
void set_shape_linewidth(int32_t value);
int32_t shape_linewidth_value();
void change_linewidth_proc(cruiser* item);
void linewidth_shape_respond_proc();

// The painting preferences (the control argument is not used).
void auto_select_layer_changeproc(void* control, bool on);
void preserve_transparency_changeproc(void* control, bool on);
void pick_up_underlying_color_changeproc(void* control, bool on);

// Puts every module value back to its start (tests).
void reset_layer_attribute_values();
