#pragma once
// The window-system layer of window types: they draw the palette into the window's view with
// cairo and name the outline that counts as the palette's body.

#include <cairo.h>

#include "framework/controls/CustomType.h"
#include "framework/mac/ShapePath.h"

namespace Vonti::Tessary::Framework::Mac {

class CustomType : public CustomTypeWithAnimation {
 public:
  explicit CustomType(CustomWindow* owner) : CustomTypeWithAnimation(owner) {}
  // Draws the whole window: clears it and paints the palette at the drawing bounds.
  virtual void onDraw(cairo_t* context) = 0;
  // Owned by the type; null until it has been computed.
  virtual const ShapePath* getContentRegion() = 0;
};

}  // namespace Vonti::Tessary::Framework::Mac
