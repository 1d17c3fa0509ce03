// The settings that decide which kind of brush paints: the dab type, the stroke type, the colour
// source, the tip profiles, the deformable-brush switch, the multiple-bristles and rake boxes and
// the brush seed. Changing one reconfigures the brush controls (which categories are enabled,
// which menu items offered), picks the brush object and rebuilds the brush.
#pragma once

#include <span>

#include "scripting/tokens/ScriptHandler.h"

// The pop-up menus of the dab type (item n + 1 is type n), the stroke type and the source.
constexpr short kDabTypesMenu = 2170;
constexpr short kStrokeTypeMenu = 2171;
constexpr short kSourceMenu = 2172;

// Sets the dab type and reconfigures the controls; a type that cannot be built is taken back to
// the previous one without recording.
void set_dab_type(short type);
void set_stroke_type(short type);
void set_brush_source(short source);
// Offers the computed dab types only to the single stroke type.
void update_dab_types_menu();
// The items of brush pop-up menu `menu_id` (the dab type, stroke type, source or impasto draw-to
// menu) the current brush can use are enabled, the others disabled. A menu not made yet is left
// alone: it takes them from `offer_brush_menu_items_to_all` when it is made.
void offer_brush_menu_items(short menu_id);
void offer_brush_menu_items_to_all();
// After a variant change: the dab type, stroke type and source controls show the variant's and
// offer what its dab type can use (the source only to dab types 11 to 13, the stroke types other
// than single only to a dab that is not computed); nothing is recorded or rebuilt.
void show_dab_type_controls();

// Tip profiles: the items the two pop-ups show, the pop-ups' choices and the played-back values.
short get_profile_value();
short get_oil_profile_value();
void external_set_profile(short item);
void external_set_oil_profile(short item);
void pdw_new_profile(short value);
void pdw_new_oil_profile(short value);

void deformable_brush_changeproc(short, bool on);
void set_multi(short on);
void set_bristle_model(short on);

std::span<const script_handler> brush_dab_type_script_handlers();
