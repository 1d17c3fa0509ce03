#include "app/shapes/ShapeCommands.h"

#include "app/core/CommandsGeneric.h"
#include "picture/tree/LayerConvert.h"
#include "platform/menus/Menu.h"
#include "shapes/ShapePropertyBar.h"
#include "shapes/ShapeSelection.h"

void CMDConvertToFloater(const CMDParams&) { convert_to_floater(); }

void CMDToggleShapeMarquee(const CMDParams&) { toggle_display_shape_marquee(); }

void CMDConvertToSelection(const CMDParams&) {
  if (convert_shapes_to_selections_legal()) convert_shapes_to_selections();
}
