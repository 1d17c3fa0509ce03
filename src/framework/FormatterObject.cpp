/*
 * Finds a control's formatter through a named data source and passes text and values to it.
 * initializeAttributes only stores the attribute texts; create then makes the listener, installs
 * the source and writes the numbers into the formatter. The formatter is looked up afresh from the
 * source at each use, so a changed source value takes effect without further work here.
 */
#include "framework/FormatterObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>

namespace Vonti::Tessary::Framework {

namespace {

struct FormatName {
  const char* format;
  const char* source;
};
constexpr FormatName kFormats[] = {
    {"percent", kDefaultPercentFormatterSource}, {"log", kDefaultExpFormatterSource},
    {"float", kDefaultFloatFormatterSource},     {"degrees", kDefaultDegreeFormatterSource},
    {"path", kDefaultPathFormatterSource},
};

// Looks up with find, since operator[] would add an empty entry to the caller's map.
std::string attribute(const std::map<std::string, std::string>& attributes, const char* name) {
  const auto found = attributes.find(name);
  return found == attributes.end() ? std::string() : found->second;
}

}  // namespace

const char* formatSourceForFormat(const std::string& format) {
  for (const FormatName& row : kFormats)
    if (format == row.format) return row.source;
  return kDefaultStringFormatterSource;
}

void FormatterObject::FormatterChangeListener::onSourceChanged(const IDataSource*) {
  // The source that changed holds the formatter, so the owner is given its own data source
  // instead, whose value it has to show again.
  owner.onSourceChanged(owner.getDataSource());
}

FormatterObject::~FormatterObject() {
  // The source is not owned and may outlive this object, so it must drop the listener before the
  // listener is destroyed.
  if (formatSource && changeListener) formatSource->unregisterForChangeNotifications(changeListener.get());
  formatSource = nullptr;
}

std::wstring FormatterObject::represent(const IDataSource* source, IFormatHost* host) {
  IDataFormatter* formatter = GetFormatter<IDataFormatter>();
  return formatter ? formatter->represent(source, host) : std::wstring();
}

void FormatterObject::parse(const std::wstring& text, IDataSource* source) {
  if (IDataFormatter* formatter = GetFormatter<IDataFormatter>()) formatter->parse(text, source);
}

void FormatterObject::initializeAttributes(std::map<std::string, std::string>& attributes) {
  formatSourceName = attribute(attributes, "format-source");
  // "format" is read only when "format-source" is missing or empty.
  if (formatSourceName.empty()) formatSourceName = formatSourceForFormat(attribute(attributes, "format"));
  minText = attribute(attributes, "min");
  maxText = attribute(attributes, "max");
  stepText = attribute(attributes, "step");
  precisionText = attribute(attributes, "precision");
}

void FormatterObject::create(IDataListener& owner) {
  // Unregistering goes by the listener's address, so it must come before the listener is replaced;
  // otherwise the old source would keep a dangling pointer.
  if (formatSource && changeListener) formatSource->unregisterForChangeNotifications(changeListener.get());
  formatSource = nullptr;
  changeListener = std::make_unique<FormatterChangeListener>(owner);
  installFormatSource(formatSourceName);
  INumericalMaskDataFormatter* formatter = GetFormatter<INumericalMaskDataFormatter>();
  if (!formatter) return;
  // One number carries over from text to text: a text that is no number leaves the last reading.
  double number = 0;
  // True means the text was not empty, even if it held no number: with min "5" and max "abc", both
  // become 5.
  auto read = [&number](const std::string& text) {
    if (text.empty()) return false;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double x = 0;
    if (in >> x) number = x;
    return true;
  };
  if (read(minText)) formatter->setMin(static_cast<float>(number));
  if (read(maxText)) formatter->setMax(static_cast<float>(number));
  if (read(stepText)) formatter->setStep(static_cast<float>(number));
  if (read(precisionText)) {
    // Clamping comes first because converting a double outside the 32-bit range is undefined. 2.9
    // gives 2, and 70000 ends as 4464.
    const double whole = std::clamp(std::trunc(number), -2147483648.0, 2147483647.0);
    formatter->setPrecision(static_cast<short>(static_cast<std::int32_t>(whole)));  // its low 16 bits
  }
}

void FormatterObject::installFormatSource(const std::string& name) {
  // Before create there is no listener, so the source is found and kept without registering.
  if (formatSource && changeListener) formatSource->unregisterForChangeNotifications(changeListener.get());
  formatSource = DataSourceRegistry::instance().find(name);
  if (formatSource && changeListener)
    formatSource->registerForChangeNotifications(changeListener.get(), true);
}

}  // namespace Vonti::Tessary::Framework
