#include "framework/controls/Label.h"

namespace Vonti::Tessary::Framework {

Label::Label(IFrameworkObject* parent) : Object(parent) {
  textAlignment = TextAlignment(TextAlignment::kLeft | TextAlignment::kFit);
}

void Label::create() {
  FormatterObject::create(*this);
  Object::create();
}

void Label::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  FormatterObject::initializeAttributes(attributes);
}

void Label::onSourceChanged(const IDataSource* source) {
  if (source) setCaption(represent(source, nullptr));
}

void Label::create(const std::wstring& text, const Rect& bounds) {
  caption = text;
  x = bounds.x;
  y = bounds.y;
  width = bounds.width;
  height = bounds.height;
  create();
}

}  // namespace Vonti::Tessary::Framework
