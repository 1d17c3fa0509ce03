/*
 * Reads a slider's attributes, builds the labels and value field they ask for, and carries values
 * between field and bound source. The attributes have to be read before createChildren, since they
 * decide which children are made. updateEdit writes into editValue, which the field and
 * editChangedHandler both listen to; the handler passes the number on to the bound source.
 */
#include "framework/controls/Slider.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "framework/ItemFactory.h"
#include "framework/StringTable.h"
#include "framework/controls/Label.h"
#include "framework/controls/MaskedEdit.h"
#include "kvcore/strings/KVString.h"

namespace Vonti::Tessary::Framework {
namespace {

// A caption attribute: a string-table reference ("section|key"), or the text itself.
std::wstring captionText(const std::string& text) {
  if (text.find('|') == std::string::npos) return utf8_to_w(text);
  return String::Table::instance().getString(text);
}

}  // namespace

// editChangedHandler is declared after editValue and so is destroyed first; without this call the
// source would still list a dead listener.
Slider::~Slider() {
  // The value field listens to editValue; both go, the field first (with the children).
  editValue.unregisterForChangeNotifications(&editChangedHandler);
}

void Slider::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  auto get = [&attributes](const char* name) -> std::string {
    const auto it = attributes.find(name);
    return it == attributes.end() ? std::string() : it->second;
  };
  // Parses into a local because a failed extraction stores 0 in its target: a missing or
  // unreadable attribute thus keeps the field's default. The classic locale reads "0.5" the same
  // whatever the global locale.
  auto number = [&get](const char* name, double& field) {
    const std::string text = get(name);
    if (text.empty()) return;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    if (in >> value) field = value;
  };
  // An absent attribute reads as empty, so a map without "edit" turns the field off although the
  // member starts as true.
  showEdit = get("edit") == "true";
  discrete = get("mode") == "discrete";
  ticks = get("ticks") == "true";
  number("min", minimum);
  number("max", maximum);
  number("step", step);
  startTickCaption = captionText(get("start-tick-caption"));
  endTickCaption = captionText(get("end-tick-caption"));
  // May make the field ahead of createChildren, which then finds this same one through
  // getEditControl.
  if (showEdit)
    if (MaskedEdit* edit = getEditControl()) edit->FormatterObject::initializeAttributes(attributes);
}

MaskedEdit* Slider::getEditControl() {
  if (!editControl && showEdit)
    editControl = dynamic_cast<MaskedEdit*>(ItemFactory::instance()->createObject("masked-edit", this));
  return editControl;
}

Label* Slider::makeLabel(const std::wstring& text, const Rect& bounds) {
  auto* label = dynamic_cast<Label*>(ItemFactory::instance()->createObject("label", this));
  if (label) label->create(text, bounds);
  return label;
}

void Slider::createChildren() {
  if (!caption.empty()) captionLabel = makeLabel(caption, getDefaultChildLabelRect());
  if (!startTickCaption.empty()) startTickLabel = makeLabel(startTickCaption, getDefaultStartTickLabelRect());
  if (!endTickCaption.empty()) endTickLabel = makeLabel(endTickCaption, getDefaultEndTickLabelRect());
  if (showEdit) {
    if (MaskedEdit* edit = getEditControl()) {
      edit->create(std::string(), getDefaultChildEditRect());
      editValue.registerForChangeNotifications(edit, true);
    }
    editValue.registerForChangeNotifications(&editChangedHandler, true);
  }
}

void Slider::updateEdit(float value) {
  // 1.5 becomes 98304 (1.5 × 65536); the added 0.5 makes the cast round a non-negative value
  // instead of cutting it.
  if (showEdit) editValue = long(value * 65536.0f + 0.5f);
}

void Slider::onEnabledChanged(const IDataSource* source) {
  Object::onEnabledChanged(source);
  const auto* flag = dynamic_cast<const DataSource<bool>*>(source);
  if (!flag) return;
  const bool on = flag->getValue();
  auto apply = [on](IFrameworkObject* object) {
    if (!object) return;
    if (on) object->enable();
    else object->disable();
  };
  apply(this);
  apply(captionLabel);
  apply(startTickLabel);
  apply(endTickLabel);
  apply(getEditControl());
}

long Slider::stepThousandths() const {
  // Written as a negation so that a NaN step is refused too. 0.25 gives 250, while 0.0005 is cut
  // to 0.
  if (!(step > 0)) return 0;
  return long(step * 1000);
}

short Slider::tickCount() const {
  if (!ticks || stepThousandths() <= 0) return 0;
  return short(long((maximum - minimum) / step + 1));
}

void Slider::reportUnusableStep() {
  if (stepReported) return;
  stepReported = true;
  std::fprintf(stderr,
               "jotterine: the slider \"%s\" has a step of %g, too small to snap to or draw ticks by\n",
               getDataSourceName().c_str(), step);
}

void Slider::EditChangedHandler::onSourceChanged(const IDataSource* source) {
  // Both casts must succeed: with no bound source, or one of another type than long, the value
  // goes nowhere.
  const auto* typed = dynamic_cast<const DataSource<long>*>(source);
  auto* bound = dynamic_cast<DataSource<long>*>(slider.getDataSource());
  if (typed && bound) *bound = typed->getValue();
}

}  // namespace Vonti::Tessary::Framework
