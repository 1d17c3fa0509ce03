/*
 * Passes the menu commands on to the shape and layer code, adding a check that the conversion to a
 * selection is legal and the choice between the two attribute dialogs.
 */
#include "app/shapes/ShapeCommands.h"

#include "app/core/CommandsGeneric.h"
#include "picture/tree/LayerConvert.h"
#include "platform/menus/Menu.h"
#include "app/shapes/ShapeAttributesDialog.h"
#include "picture/model/Canvas.h"
#include "shapes/ShapeAttributes.h"
#include "shapes/ShapePropertyBar.h"
#include "shapes/selection/ShapeSelection.h"

void CMDConvertToFloater(const CMDParams&) { convert_to_floater(); }

void CMDToggleShapeMarquee(const CMDParams&) { toggle_display_shape_marquee(); }

void run_shape_name_dialog(bool defaults) { shape_name_dialog(defaults); }

void CMDSetShapeAttributes(const CMDParams&) {
  // The visits do nothing; the returned count alone matters, and 0 opens the dialog for the
  // defaults.
  int const shapes = for_each_selected_shape_item(canvas::main_buffer, [](cruiser*) {});
  shape_name_dialog(shapes == 0);
}

void CMDConvertToSelection(const CMDParams&) {
  if (convert_shapes_to_selections_legal()) convert_shapes_to_selections();
}
