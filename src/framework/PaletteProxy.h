#pragma once
// The bridge from a framework object to a legacy update category: a legacy palette object that
// is never drawn, joins the category and runs the named procedure. It derives from the palettes'
// palette object, which this library cannot reach, so the palettes make, link and delete it
// through these hooks; until they are installed an object that names a category stays unbound.

#include <string>

namespace Vonti::Tessary::Framework {

class IEventResponder;
class Object;
class PaletteObjectProxy;

// The value kind the proxy's source holds.
enum class PaletteProxyType : unsigned char {
  kFixed = 1,  // a 16.16 fixed-point number
  kShort = 2,
  kBool = 3,
  kString = 4,
  kNone = 255,  // the object has no proxy type
};

struct PaletteProxyHooks {
  // The number of a legacy update-category name; -1 when it is unknown.
  short (*category_number)(const std::string& name) = nullptr;
  // Gives `existing` (or, when null, a new proxy) the procedure and the type; with a category
  // other than -1 the proxy joins it and `owner` listens to the proxy's value. Returns the proxy,
  // which `owner` keeps and deletes through `dispose`.
  PaletteObjectProxy* (*link)(Object& owner, PaletteObjectProxy* existing, const std::string& function,
                              short category, PaletteProxyType type) = nullptr;
  void (*dispose)(PaletteObjectProxy* proxy) = nullptr;
  // The proxy as the responder a control's events can go to.
  IEventResponder* (*responder)(PaletteObjectProxy* proxy) = nullptr;
};

PaletteProxyHooks& palette_proxy_hooks();

}  // namespace Vonti::Tessary::Framework
