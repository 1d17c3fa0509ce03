// Which factory makes the objects of each class. A class not yet in the program has none, and its
// slots stay empty.
#include "brushes/BrushInit.h"

#include "brushes/BristleBlendBrush.h"
#include "brushes/BristleBrush.h"
#include "brushes/DigitalOilTool.h"
#include "brushes/KnifeBrush.h"
#include "brushes/PureAirbrush.h"
#include "brushes/RenderedBrush.h"
#include "brushes/SpatterBrush.h"
#include "brushes/SprayBrush.h"

CBrushFactory brush_factory(BrushClass c) {
  switch (c) {
    case BrushClass::Bristle:
      return CBristleBrush::Create;
    case BrushClass::Knife:
      return CKnifeBrush::Create;
    case BrushClass::Spray:
      return CSprayBrush::Create;
    case BrushClass::Spatter:
      return CSpatterBrush::Create;
    case BrushClass::PureAirbrush:
      return CPureAirbrush::Create;
    case BrushClass::DigitalOil:
      return CDigitalOilTool::Create;
    case BrushClass::Rendered:
      return CRenderedBrush::Create;
    case BrushClass::BristleBlend:
      return CBristleBlendBrush::Create;
  }
  return nullptr;
}
