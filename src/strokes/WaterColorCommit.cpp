// The watercolour and liquid-ink layers becoming ordinary image layers, and the watercolour
// layer's wet or dry icon in the layers list.
#include <utility>

#include "picture/hooks/LayerControlHooks.h"
#include "picture/hooks/LayersModel.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerDuplicate.h"
#include "picture/tree/LayerQueries.h"
#include "strokes/MediaLayers.h"
#include "strokes/StrokeUpdates.h"

namespace {
constexpr short kLiquidInkOutOfMemory = 11;

// The ordinary copy takes the layer's place: put in above it and the layer taken out, both as undo
// steps, the copy current when the layer was, and the lists and menus brought up to date.
bool take_place_of(layer& self, cruiser* copy, canvas* doc) {
  const bool was_current = doc && doc->current_layer == &self;
  self.selected = false;
  insqueue(self.prev, copy);
  add_undo_insert(copy, doc);
  add_undo_delete(&self, doc);
  host_floater_inval(copy);
  if (was_current) set_floating_picture(doc, copy);
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
  return true;
}

}  // namespace

bool water_color_layer::Commit() {
  canvas* doc = canvas::main_buffer;
  // Copied as an ordinary layer, the copy takes only the visible colour.
  const unsigned short own_kind = kind;
  kind = kCruiserImageLayer;
  picture_database water, paper_dye, suspended_dye;
  std::swap(water, mask_db);
  std::swap(paper_dye, depth_db);
  std::swap(suspended_dye, wet_db);
  cruiser* copy = duplicate_cruiser(this, nullptr);
  std::swap(water, mask_db);
  std::swap(paper_dye, depth_db);
  std::swap(suspended_dye, wet_db);
  kind = own_kind;
  if (!copy) return false;

  return take_place_of(*this, copy, doc);
}

bool liquid_ink_layer::Commit() {
  canvas* doc = canvas::main_buffer;
  // Copied as an ordinary layer, the copy takes only the visible image.
  const unsigned short own_kind = kind;
  kind = kCruiserImageLayer;
  picture_database ink_colour, ink_height;
  std::swap(ink_colour, mask_db);
  std::swap(ink_height, depth_db);
  cruiser* copy = duplicate_cruiser(this, nullptr);
  std::swap(ink_colour, mask_db);
  std::swap(ink_height, depth_db);
  kind = own_kind;
  if (!copy) {
    host_stop_alert(kLiquidInkOutOfMemory);
    return false;
  }
  return take_place_of(*this, copy, doc);
}

void water_color_layer::draw_icon() {
  auto exists = layer_control_hooks().layer_list_exists;
  if (!exists || !exists()) return;
  const short icon = is_dry ? kDryIcon : short(kFirstWetIcon + stroke_ticks() % kWetIconFrames);
  if (icon == cur_icon_number) return;
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  // The row the list shows the layer on: counted top first, an open group's members under it. A
  // walk of the layer tree counts bottom first and closed groups' members too, so its count
  // named another row.
  const short row = get_floating_picture_index(this);
  if (row >= number_of_floating_pictures(doc)) return;  // inside a closed group: no row
  Layers::OnWaterColorFlow(this, row, icon);
  cur_icon_number = icon;
}
