/*
 * Passes the two shape conversions on to the functions that do the work, and sets from update
 * category values whether their menu items can be chosen.
 */
#include "app/ShapeCommands.h"

#include "app/CommandsGeneric.h"
#include "app/UpdateCategories.h"
#include "picture/tree/LayerConvert.h"
#include "platform/Menu.h"
#include "shapes/ShapeSelection.h"

void CMDConvertToFloater(const CMDParams&) { convert_to_floater(); }

void CMDConvertToFloaterUpdate(const CMDUpdateParams& params) {
  // A single zero among the four values is enough to disable the item.
  bool const enabled = get_update_cat_value(2) != 0 && get_update_cat_value(46) != 0 &&
                       get_update_cat_value(47) != 0 && get_update_cat_value(4) != 0;
  CMDUpdateEnabledWhen(params, enabled);
}

void CMDConvertToSelection(const CMDParams&) {
  // Tested when the command runs, so the conversion does not rely on the menu item's last enabled
  // state.
  if (convert_shapes_to_selections_legal()) convert_shapes_to_selections();
}

void CMDConvertToSelectionUpdate(const CMDUpdateParams& params) {
  if (!params.flag) return;
  platform::Menu* menu = platform::MenuList::instance().find(params.menuID);
  if (!menu) return;
  if (get_update_cat_value(48) != 0) menu->enableItem(params.item);
  else menu->disableItem(params.item);
}
