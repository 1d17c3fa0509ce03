/*
 * Turns the indent and spacing attributes into pixels, adds up child offsets through the parents,
 * and fills in a group box before it is created.
 */
#include "framework/windows/Container.h"

#include "framework/Units.h"

namespace Vonti::Tessary::Framework {

namespace {

std::string AttributeText(const std::map<std::string, std::string>& attributes, const char* name) {
  const auto it = attributes.find(name);
  return it == attributes.end() ? std::string() : it->second;
}

long ScreenShare(double fraction) { return static_cast<long>(Rect::getScreenRect().width * fraction); }

}  // namespace

void Container::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  const std::string indentText = AttributeText(attributes, "indent");
  // The flags decide, not the values: without the attribute the getters in the header give 0,
  // whatever the field holds.
  indentGiven = !indentText.empty();
  if (indentGiven)
    indent = indentText == "true" ? ScreenShare(getIndentPercent()) : Units<long>::toPixels(indentText);
  const std::string spacingText = AttributeText(attributes, "spacing");
  spacingGiven = !spacingText.empty();
  spacing = spacingText == "default" ? ScreenShare(getSpacingPercent()) : Units<long>::toPixels(spacingText);
}

Point Container::getChildOffset() const {
  Point offset(x, y);
  if (IFrameworkObject* owner = getParentPtr()) {
    const Point outer = owner->getChildOffset();
    offset.x += outer.x;
    offset.y += outer.y;
  }
  return offset;
}

void GroupBox::create(const Rect& rect, std::wstring* text, bool keep) {
  x = rect.x;
  y = rect.y;
  // A positive extent from the caller wins, then one the box already has, then the default: a
  // width of 0 keeps an earlier 80, or gives 32 if none was set. `create()` comes last because the
  // fields must be ready by then.
  if (rect.width > 0) width = rect.width;
  else if (width == kNotSet || width <= 0) width = getDefaultWidth();
  if (rect.height > 0) height = rect.height;
  else if (height == kNotSet || height <= 0) height = getDefaultHeight();
  if (text) caption = *text;
  flag = keep;
  create();
}

}  // namespace Vonti::Tessary::Framework
