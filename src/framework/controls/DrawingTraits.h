#pragma once
// The colours a palette offers to the controls inside it; every object takes its parent's traits
// when it is created.

namespace Vonti::Tessary::Framework {

class IDrawingTraits {
 public:
  enum Trait : int {
    kBackground = 0,  // the palette's face, which buttons, wheels and disabled labels take
    kOutline = 1,     // the palette's outline and glyph grey
  };
  virtual ~IDrawingTraits() = default;
  // True when a colour is known for the trait; it is then written as 0xAARRGGBB, and `colour`
  // is left alone otherwise.
  virtual bool getColor(unsigned long& colour, Trait trait) const = 0;
};

// The two palettes' colours.
class PaletteDrawingTraits : public IDrawingTraits {
 public:
  static constexpr unsigned long kBackgroundColour = 0xFFD8D8D8;
  static constexpr unsigned long kOutlineColour = 0xFF3F3F3F;
  bool getColor(unsigned long& colour, Trait trait) const override {
    if (trait == kBackground) colour = kBackgroundColour;
    else if (trait == kOutline) colour = kOutlineColour;
    else return false;
    return true;
  }
};

}  // namespace Vonti::Tessary::Framework
