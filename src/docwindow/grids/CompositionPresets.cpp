/*
 * Moves guide settings between the active records and named preset resources, one resource type
 * per guide. Adding passes a packer to add_preset and choosing passes an unpacker to
 * restore_resource; both work on the record that is active when they run. After a choice the card
 * is refreshed first and the pop-up's value set last.
 */
#include "docwindow/grids/CompositionPresets.h"

#include "base/BigEndian.h"
#include "base/ResourceStore.h"
#include "docwindow/grids/CompositionGuards.h"
#include "docwindow/grids/GoldenGridPalette.h"
#include "docwindow/grids/LayoutGridPalette.h"
#include "docwindow/view/TsryEditArea.h"
#include "effects/NamedPresets.h"
#include "effects/PresetHooks.h"
#include "palettes/UpdateTable.h"
#include "picture/model/Canvas.h"

namespace {

constexpr platform::ResType kGolden = platform::fourCharCode("GGPS"),
                            kLayout = platform::fourCharCode("LGPS");

// Gives -1 when no presets_file hook is installed.
std::int16_t PresetsFile() {
  auto file = preset_hooks().presets_file;
  return file ? file(false) : std::int16_t(-1);
}

void InvalidateWhenShown(bool shown) {
  if (TsryEditArea* area = TsryEditArea::GetCurrent(); area && shown) area->Invalidate();
}

}  // namespace

// Packing receives only a pointer and cannot check the length, so a body that is too short is left
// untouched; a longer one is accepted.
void golden_grid_preset_packer(std::span<std::uint8_t> body) {
  if (body.size() >= kGoldenGridBodySize) pack_golden_grid_data(get_active_golden_grid(), body.data());
}

void golden_grid_preset_unpacker(std::span<const std::uint8_t> body) {
  // A body of another size (a damaged file) is no preset of this type.
  if (body.size() == kGoldenGridBodySize) unpack_golden_grid_data(body.data(), get_active_golden_grid());
}

std::int16_t get_GGPS_resid() { return platform::ResourceStore::Instance().UniqueID(kGolden); }

void golden_grid_preset_add() {
  add_preset(kGoldenPresetsCategory, kGolden, kGoldenGridBodySize, golden_grid_preset_packer, get_GGPS_resid);
}

// The pop-up goes to no choice because its chosen entry may be the one deleted; the guide keeps
// its settings.
void golden_grid_preset_del() {
  delete_preset(kGoldenPresetsCategory, kGolden);
  palettes::update_short_dispatcher(kGoldenPresetsCategory, -1, true);
}

// The inner block ends the guard's life before the pop-up is set, so the document is marked first.
// Choosing a preset equal to the present settings leaves the document's changed flag alone.
void golden_grid_preset_select(short index, const std::string& name) {
  {
    // The plain document guard, not the preset one, whose destructor would send the pop-up to -1
    // after a change.
    CGoldenGridDocumentDirty const guard;
    restore_resource(kGolden, name, PresetsFile(), golden_grid_preset_unpacker, true);
    // False, because the pop-up receives its new index below.
    update_golden_grid_controls(false);
    InvalidateWhenShown(get_active_golden_grid().enabled);
  }
  palettes::update_short_dispatcher(kGoldenPresetsCategory, index, true);
}

void init_golden_grid_palette() {
  build_preset_popup_menu(kGoldenPresetsCategory, kGolden, "");
  palettes::update_short_dispatcher(kGoldenPresetsCategory, -1, true);
}

void layout_grid_preset_packer(std::span<std::uint8_t> body) {
  if (body.size() >= kLayoutGridBodySize) pack_layout_grid_data(get_active_layout_grid(), body.data());
}

void layout_grid_preset_unpacker(std::span<const std::uint8_t> body) {
  // Unlike the packer, this wants the exact size; with any other the guide keeps its settings and
  // its angle is not touched.
  if (body.size() != kLayoutGridBodySize) return;
  LayoutGridParam& l = get_active_layout_grid();
  unpack_layout_grid_data(body.data(), l);
  // A damaged preset's angle is brought into one turn as a chunk's is.
  l.set_grid_angle(l.angle);
}

std::int16_t get_LGPS_resid() { return platform::ResourceStore::Instance().UniqueID(kLayout); }

void layout_grid_preset_add() {
  add_preset(kLayoutPresetsCategory, kLayout, kLayoutGridBodySize, layout_grid_preset_packer, get_LGPS_resid);
}

void layout_grid_preset_del() {
  delete_preset(kLayoutPresetsCategory, kLayout);
  palettes::update_short_dispatcher(kLayoutPresetsCategory, -1, true);
}

// Follows the golden grid's order: restore under the plain document guard, refresh the card, close
// the scope, then show the chosen index.
void layout_grid_preset_select(short index, const std::string& name) {
  {
    CLayoutGridDocumentDirty const guard;
    restore_resource(kLayout, name, PresetsFile(), layout_grid_preset_unpacker, true);
    update_layout_grid_controls(false);
    InvalidateWhenShown(get_active_layout_grid().enabled);
  }
  palettes::update_short_dispatcher(kLayoutPresetsCategory, index, true);
}

// The menu is built before its value is set, so the card starts with the presets listed and none
// chosen.
void init_layout_grid_palette() {
  build_preset_popup_menu(kLayoutPresetsCategory, kLayout, "");
  palettes::update_short_dispatcher(kLayoutPresetsCategory, -1, true);
}
