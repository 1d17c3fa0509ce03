/*
 * Nothing happens until a change is marked and the mouse button is up. The marks are cleared last,
 * so a call made while the button is down leaves them set for a later one.
 */
#include "palettes/windows/ListRefresh.h"

#include "palettes/layers/MaskThumbList.h"
#include "palettes/layers/ThumbListSettings.h"
#include "palettes/UpdateTable.h"
#include "picture/records/CanvasRecords.h"

namespace palettes {

void update_list_thumbnails(bool button_down) {
  if (!CChangesBool::m_MainLoopChange || button_down) return;
  if (CChangesBool::m_WasTracking && refresh_layer_list) {
    refresh_layer_list();
    refresh_mask_list();
  } else {
    update_void_dispatcher(kFloaterListCategory, true);
    update_void_dispatcher(kMaskListCategory, true);
  }
  update_void_dispatcher(kListsFollowerCategory, true);
  CChangesBool::m_MainLoopChange = false;
  CChangesBool::m_WasTracking = false;
}

}  // namespace palettes
