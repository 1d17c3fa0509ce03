// A window type whose answers a case sets by hand: the part under every point, the resize
// bounds, the three sizes and the client rectangle; it counts activations and draws its drawing
// bounds in one colour. Registered as "Probe" while a case holds a `ProbeTypeRegistration`.
#pragma once

#include <string>

#include "framework/windows/CustomWindow.h"
#include "framework/controls/DrawingTraits.h"
#include "framework/mac/MacCustomType.h"

namespace palettetest {

namespace fw = Vonti::Tessary::Framework;

class ProbeType : public fw::Mac::CustomType {
 public:
  explicit ProbeType(fw::CustomWindow* owner) : fw::Mac::CustomType(owner) { last() = this; }
  ~ProbeType() override {
    if (last() == this) last() = nullptr;
  }

  fw::WindowPart hitTest(const fw::Point&) override { return part; }
  fw::Rect getResizeBounds() override { return resizeBounds; }
  fw::Rect getClientRect() override { return clientRect; }
  fw::WindowPart findLocation(const fw::Point&) override { return part; }
  void recalculateLimits() override {}
  fw::Size getDefaultSize() override { return standard; }
  fw::Size getMaximumSize() override { return maximum; }
  fw::Size getMinimumSize() override { return minimum; }
  bool dirty(bool force) override { return force; }
  void activate() override {
    ++activations;
    fw::Mac::CustomType::activate();
  }
  void onDraw(cairo_t* cr) override {
    const fw::Rect b = owner_->getDrawingBounds();
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
    cairo_rectangle(cr, double(b.x), double(b.y), double(b.width), double(b.height));
    cairo_fill(cr);
  }
  const fw::Mac::ShapePath* getContentRegion() override { return nullptr; }

  // The one made last, while it lives.
  static ProbeType*& last() {
    static ProbeType* made = nullptr;
    return made;
  }

  fw::WindowPart part = fw::WindowParts::kNone;
  fw::Rect resizeBounds;
  fw::Rect clientRect;
  fw::Size standard{200, 200};
  fw::Size maximum{400, 400};
  fw::Size minimum{50, 50};
  int activations = 0;
};

class ProbeCreator : public fw::ITypeCreator {
 public:
  fw::ICustomType* create(fw::CustomWindow* window) override { return new ProbeType(window); }
};

// "Probe" registered for the scope.
class ProbeTypeRegistration {
 public:
  ProbeTypeRegistration() { fw::CustomWindow::registerType("Probe", &creator); }
  ~ProbeTypeRegistration() {
    fw::CustomWindow::getTypeCreators().erase("Probe");
    ProbeType::last() = nullptr;
  }

 private:
  ProbeCreator creator;
};

}  // namespace palettetest
