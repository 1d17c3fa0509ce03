// Which factory makes the objects of each class. A class not yet in the program has none, and its
// slots stay empty.
#include "brushes/BrushInit.h"

#include "brushes/BristleBrush.h"
#include "brushes/DigitalOilTool.h"

CBrushFactory brush_factory(BrushClass c) {
  switch (c) {
    case BrushClass::Bristle:
      return CBristleBrush::Create;
    case BrushClass::Spatter:
    case BrushClass::PureAirbrush:
    case BrushClass::Rendered:
    case BrushClass::Knife:
    case BrushClass::Spray:
    case BrushClass::DigitalOil:
      return CDigitalOilTool::Create;
    case BrushClass::BristleBlend:
      return nullptr;
  }
  return nullptr;
}
