#include "framework/controls/MaskedEdit.h"

namespace Vonti::Tessary::Framework {

MaskedEdit::MaskedEdit(IFrameworkObject* parent) : Object(parent) {
  textAlignment = TextAlignment(TextAlignment::kHCenter);
}

void MaskedEdit::create() {
  FormatterObject::create(*this);
  Object::create();
}

void MaskedEdit::create(const std::string&, const Rect& bounds) {
  x = bounds.x;
  y = bounds.y;
  width = bounds.width;
  height = bounds.height;
  create();
}

void MaskedEdit::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  auto flag = [&attributes](const char* name) {
    const auto it = attributes.find(name);
    return it != attributes.end() && it->second == "true";
  };
  readOnly = flag("read-only");
  clipPath = flag("clip-path");
  FormatterObject::initializeAttributes(attributes);
}

PaletteProxyType MaskedEdit::getProxyType() {
  return GetFormatter<INumericalMaskDataFormatter>() ? PaletteProxyType::kFixed : PaletteProxyType::kNone;
}

void MaskedEdit::onSourceChanged(const IDataSource* source) {
  if (source) setText(represent(source, this));
}

void MaskedEdit::notifyChanged() {
  eventChanged.fireEvent(this);
  parse(getText(), getDataSource());
}

void MaskedEdit::setFormat(const std::string& name) { installFormatSource(name); }

void MaskedEdit::setLimits(float min, float max) {
  if (auto* numeric = GetFormatter<INumericalMaskDataFormatter>()) {
    numeric->setMax(max);
    numeric->setMin(min);
  }
}

void MaskedEdit::setPrecision(short digits) {
  if (auto* numeric = GetFormatter<INumericalMaskDataFormatter>()) numeric->setPrecision(digits);
}

void MaskedEdit::setStep(float step) {
  if (auto* numeric = GetFormatter<INumericalMaskDataFormatter>()) numeric->setStep(step);
}

bool MaskedEdit::stepUp() {
  auto* numeric = GetFormatter<INumericalMaskDataFormatter>();
  if (!numeric) return false;
  numeric->increment(getDataSource());
  return true;
}

bool MaskedEdit::stepDown() {
  auto* numeric = GetFormatter<INumericalMaskDataFormatter>();
  if (!numeric) return false;
  numeric->decrement(getDataSource());
  return true;
}

}  // namespace Vonti::Tessary::Framework
