// The parameters of a book, which are also the defaults of its new pages.
#pragma once

#include <cstdint>

namespace Vonti::Tessary::Quillard {

struct SketchbookPersistentData {
  std::int16_t width = 0;   // pixels
  std::int16_t height = 0;  // pixels
  // How the New dialog shows the size: 0 pixels, 1 inches, 2 centimetres.
  std::int16_t dimensionUnit = 0;
  double resolution = 0;  // pixels per inch
  // How the New dialog shows the resolution: 0 per inch, 1 per centimetre.
  std::int16_t resolutionUnit = 0;

  void copyData(SketchbookPersistentData const& other) { *this = other; }
  bool operator==(SketchbookPersistentData const&) const = default;
};

}  // namespace Vonti::Tessary::Quillard
