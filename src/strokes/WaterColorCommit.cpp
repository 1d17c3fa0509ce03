// The watercolour layer becoming an ordinary image layer, and its wet or dry icon in the layers
// list.
#include <utility>

#include "picture/hooks/LayerControlHooks.h"
#include "picture/hooks/LayersModel.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerDuplicate.h"
#include "picture/tree/LayerVisitors.h"
#include "strokes/MediaLayers.h"
#include "strokes/StrokeUpdates.h"

namespace {

// The walk that finds a layer's place in the layer list.
const cruiser* det_pic = nullptr;
short det_index = 0;
bool det_found = false;

void det_proc(cruiser* item) {
  if (det_found) return;
  if (item == det_pic) det_found = true;
  else ++det_index;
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

  const bool was_current = doc && doc->current_layer == this;
  selected = false;
  insqueue(prev, copy);
  add_undo_insert(copy, doc);
  add_undo_delete(this, doc);
  host_floater_inval(copy);
  if (was_current) set_floating_picture(doc, copy);
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
  return true;
}

void water_color_layer::draw_icon() {
  auto exists = layer_control_hooks().layer_list_exists;
  if (!exists || !exists()) return;
  const short icon = is_dry ? kDryIcon : short(kFirstWetIcon + stroke_ticks() % kWetIconFrames);
  if (icon == cur_icon_number) return;
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  det_pic = this, det_index = 0, det_found = false;
  for_all_floaters_including_group(doc, det_proc);
  if (!det_found) return;
  Layers::OnWaterColorFlow(this, det_index, icon);
  cur_icon_number = icon;
}
