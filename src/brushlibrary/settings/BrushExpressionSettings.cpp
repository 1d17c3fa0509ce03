/*
 * Drives the expression pop-ups from one table whose rows name the brush field, the script
 * parameter and the palette categories of each. Templates over the row index turn every row into
 * plain function pointers: a change procedure, a value procedure and a script handler. A user's
 * choice goes through expression_popup_change, which stores the kind, updates the direction slider
 * and records. Play-back goes through popup_handler, which stores, shows and records but leaves
 * the direction slider as it is. Stored kinds count from 1 and menu items from 0, so each crossing
 * adds or subtracts one.
 */
#include "brushlibrary/settings/BrushExpressionSettings.h"

#include <array>
#include <utility>

#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "picture/hooks/PaletteHooks.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/tokens/ShortParameter.h"

namespace {

constexpr std::int8_t kAngle = 3;
constexpr short kRankDirectionCategory = 38;
using E = ExpressionExtra;
using BD = BrushDefinition;

// A row: the menu follows from what the pop-up does besides storing its kind.
constexpr BrushExpressionPopup popup(const char* property, std::int8_t BD::*field, const char* keyword,
                                     short parameter, short popup_category, short direction_category,
                                     const char* change_name, E extra = E::kNone) {
  // Only ranks and the volume have menus of their own; jitter and colour differ in their change
  // step but still list the common menu.
  const short menu = extra == E::kRank     ? kRankExpressionMenu
                     : extra == E::kVolume ? kVolumeExpressionMenu
                                           : kExpressionMenu;
  return {property, field, keyword, parameter, popup_category, direction_category, menu, extra, change_name};
}

// A row's position is also the index of its procedures and its handler, so reordering rows changes
// what brush_expression_procedures returns for an index.
constexpr BrushExpressionPopup kPopups[] = {
    popup("size", &BD::radius_animator, "expression_palette_radius", 19, 176, 40, "radius_changeproc"),
    popup("angle", &BD::angle_animator, "expression_palette_angle", 24, 156, 29, "expr_angle_changeproc"),
    popup("feature size", &BD::feature_size_animator, "expression_palette_feature_size", 82, 164, 33,
          "feature_size_changeproc"),
    popup("flow", &BD::flow_animator, "expression_palette_flow", 83, 166, 34, "flow_changeproc"),
    popup("jitter", &BD::jitter_animator, "expression_palette_jitter", 20, 170, 36, "jitter_changeproc",
          E::kJitter),
    popup("opacity", &BD::opacity_animator, "expression_palette_concentration", 22, 172, 37,
          "conc_changeproc"),
    popup("grain", &BD::grain_animator, "expression_palette_penetration", 21, 168, 35,
          "opacity_animator_changeproc"),
    popup("colour", &BD::graduation_animator, "expression_palette_color", 23, 160, 31,
          "graduation_changeproc", E::kColour),
    popup("bleed", &BD::bleed_animator, "expression_palette_bleed", 48, 158, 30, "expr_bleed_changeproc"),
    popup("resaturation", &BD::resat_animator, "expression_palette_resaturation", 47, 174, 39,
          "expr_resat_changeproc"),
    popup("depth", &BD::depth_animator, "expression_palette_depth", 114, 162, 32, "expr_depth_changeproc"),
    popup("rank 1", &BD::rank1_animator, "rank_1", 52, 247, kRankDirectionCategory, "rank1_changeproc",
          E::kRank),
    popup("rank 2", &BD::rank2_animator, "rank_2", 53, 249, kRankDirectionCategory, "rank2_changeproc",
          E::kRank),
    popup("rank 3", &BD::rank3_animator, "rank_3", 54, 251, kRankDirectionCategory, "rank3_changeproc",
          E::kRank),
    popup("volume", &BD::volume_animator, "expression_palette_volume", 135, 178, 41, "expr_volume_changeproc",
          E::kVolume),
};

void store_levels() {
  if (auto f = variant_switch_hooks().set_standard_store_level_procs) f();
}

template <std::size_t I>
void popup_change(short item) {
  expression_popup_change(kPopups[I], item);
}
template <std::size_t I>
short popup_value() {
  return expression_popup_value(kPopups[I]);
}
// The script editor's element: a pop-up of the property's menu over the stored kind.
template <std::size_t I>
short popup_editor(long offset) {
  return add_sl_popup(kPopups[I].menu, offset, 0);
}
template <std::size_t I>
bool popup_handler(short mode, session_channel* channel, token_header*, char** text, bool) {
  // Play-back stores the kind as it is and shows it; the direction slider keeps its enabling.
  static constexpr ShortParameter p{
      kPopups[I].keyword, std::uint16_t(kPopups[I].parameter), false, -128, 127, [](short kind) {
        // The kind is stored unshifted and only the display subtracts one: a played 3 is stored as
        // 3 and shows item 2. The limits -128 to 127 given above are those of the field's type, so
        // the cast loses nothing.
        bdef.*kPopups[I].field = std::int8_t(kind);
        palette_update_short(kPopups[I].popup_category, short(kind - 1), true);
        rec_short_parameter_change(kPopups[I].parameter, kind);
      }};
  // The handler passes its own address along, so that the shared code has the function that
  // belongs to this parameter.
  return handle_short_parameter(p, popup_handler<I>, mode, channel, text, popup_editor<I>);
}

template <std::size_t... I>
constexpr std::array<BrushExpressionProcedures, sizeof...(I)> procedures(std::index_sequence<I...>) {
  return {{{popup_change<I>, popup_value<I>, popup_handler<I>}...}};
}
// Built at compile time in row order, so the table is ready before any start-up code asks for it.
constexpr auto kProcedures = procedures(std::make_index_sequence<std::size(kPopups)>());
constexpr auto kHandlers = [] {
  std::array<script_handler, std::size(kPopups)> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = kProcedures[i].handler;
  return all;
}();

}  // namespace

std::span<const BrushExpressionPopup> brush_expression_popups() { return kPopups; }

// Null when no row has the parameter, so callers must test the result.
const BrushExpressionPopup* brush_expression_popup(short parameter) {
  for (const auto& p : kPopups)
    if (p.parameter == parameter) return &p;
  return nullptr;
}

// The three ranks share one direction category, so all three are examined: when rank 1 leaves
// Angle while rank 2 keeps it, the slider stays usable for an image hose.
void enable_disable_rank_direction_slider(bool redraw) {
  const bool any =
      bdef.rank1_animator == kAngle || bdef.rank2_animator == kAngle || bdef.rank3_animator == kAngle;
  palette_enable_category(bdef.stroke_type == kStrokeImageHose && any, kRankDirectionCategory, redraw);
}

// Takes the menu item and stores item + 1: item 2 becomes kind 3, Angle. The field is written
// before the switch because the rank case reads it back from bdef.
void expression_popup_change(const BrushExpressionPopup& p, short item) {
  const auto kind = std::int8_t(item + 1);
  bdef.*p.field = kind;
  switch (p.extra) {
    case E::kRank:
      // A rank returns early because its own kind cannot decide the shared slider; the general
      // case below would disable it although another rank still uses Angle.
      enable_disable_rank_direction_slider(true);
      rec_short_parameter_change(p.parameter, kind);
      palette_update_short(p.popup_category, short(kind - 1), false);
      return;
    case E::kJitter:
      // Projection and rendered dabs lay no jitter: their direction slider stays off.
      palette_enable_category(kind == kAngle && bdef.dab_type != 12 && bdef.dab_type != 13,
                              p.direction_category, false);
      break;
    default:
      palette_enable_category(kind == kAngle, p.direction_category, true);
      break;
  }
  // The levels are set up after the new kind is stored and before the change is recorded.
  if (p.extra == E::kColour) store_levels();
  rec_short_parameter_change(p.parameter, kind);
}

// The inverse of the change: kind 1 shows item 0. A stored kind of 0 yields -1, which is no item
// of the menu.
short expression_popup_value(const BrushExpressionPopup& p) { return short(bdef.*p.field - 1); }

// An index past the table throws std::out_of_range instead of reading beyond it.
BrushExpressionProcedures brush_expression_procedures(std::size_t index) { return kProcedures.at(index); }
std::span<const script_handler> brush_expression_script_handlers() { return kHandlers; }
