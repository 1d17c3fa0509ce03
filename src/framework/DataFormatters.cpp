/*
 * Converts between the values in data sources and the text that edit fields show. Numeric sources
 * hold a long in 16.16 fixed point; represent turns it into text, while parse and the stepping
 * methods compute a new number, bound it and store it back. The path and string formatters work on
 * wide or UTF-8 string sources instead. One shared set of formatters is itself published through
 * named data sources, registered during static initialization.
 */
#include "framework/DataFormatters.h"

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <numbers>
#include <sstream>

#include "framework/FrameworkHost.h"
#include "framework/NumberLocale.h"
#include "framework/StringTable.h"

namespace Vonti::Tessary::Framework {

namespace {

const DataSource<long>* longSource(const IDataSource* source) {
  return dynamic_cast<const DataSource<long>*>(source);
}

// Fixed notation with `digits` decimals (none for a negative count).
std::wstring writeNumber(double x, int digits, const std::locale& locale) {
  std::wostringstream out;
  out.imbue(locale);
  out << std::fixed << std::setprecision(digits < 0 ? 0 : digits) << x;
  return out.str();
}

// A float read from the start of `text`; 0 when it does not begin with a number.
float readFloat(const std::wstring& text, const std::locale& locale) {
  std::wistringstream in(text);
  in.imbue(locale);
  float x = 0;
  in >> x;  // no number leaves 0; one too large for a float gives the largest, with its sign
  return x;
}

std::wstring tableText(const wchar_t* section, const wchar_t* key) {
  return String::Table::instance().getString(section, key);
}

// wcschr also finds the terminating zero, so a zero character has to be excluded first.
bool oneOf(wchar_t c, const wchar_t* allowed) { return c != 0 && std::wcschr(allowed, c) != nullptr; }

// The pointer refers to the value inside the source and holds only as long as that value does.
const std::wstring* wideValue(const IDataSource* source) {
  if (auto* wide = dynamic_cast<const DataSource<std::wstring>*>(source)) return &wide->getValue();
  return nullptr;
}
const TKVStringUTF8* utf8Value(const IDataSource* source) {
  if (auto* utf8 = dynamic_cast<const DataSource<TKVStringUTF8>*>(source)) return &utf8->getValue();
  return nullptr;
}

}  // namespace

// A stored 98304 reads as 1.5; a source that is not a long reads as 0.
double fixedNumber(const IDataSource* source) {
  const DataSource<long>* s = longSource(source);
  return s ? static_cast<double>(s->getValue()) / 65536.0 : 0.0;
}

void storeFixedNumber(double x, IDataSource* source) {
  auto* s = dynamic_cast<DataSource<long>*>(source);
  // NaN would pass through the clamp, and converting it to an integer is undefined, so the source
  // keeps its value.
  if (!s || std::isnan(x)) return;
  double stored = std::trunc(x * 65536.0 + 0.5);
  // The bounds are those of 32 bits even where long is wider, because the value is a 16.16 number.
  stored = std::clamp(stored, double(std::numeric_limits<std::int32_t>::min()),
                      double(std::numeric_limits<std::int32_t>::max()));
  *s = static_cast<long>(stored);
}

// --- bounds and stepping ---------------------------------------------------------------------

double MaskedEditDataFormatter::clamp(double x) const {
  // The minimum is applied last, so it wins if the two bounds ever cross.
  x = std::min(x, static_cast<double>(max));
  return std::max(x, static_cast<double>(min));
}

void MaskedEditDataFormatter::increment(IDataSource* source) const {
  if (!longSource(source)) return;
  // Stepping up checks only the maximum and stepping down only the minimum, so a value outside the
  // opposite bound moves back by steps instead of jumping.
  storeFixedNumber(std::min(fixedNumber(source) + step, static_cast<double>(max)), source);
}

void MaskedEditDataFormatter::decrement(IDataSource* source) const {
  if (!longSource(source)) return;
  storeFixedNumber(std::max(fixedNumber(source) - step, static_cast<double>(min)), source);
}

// --- float ----------------------------------------------------------------------------------------

std::wstring FloatDataFormatter::represent(const IDataSource* source, IFormatHost*) {
  // The source holds the shown number times dataScaleFactor; storeShown multiplies by it again.
  // With a factor of 2, a typed 1.5 becomes 98304, is stored as 196608 (3.0), and is shown as 1.5.
  return writeNumber(fixedNumber(source) / dataScaleFactor, precision, userLocale());
}

void FloatDataFormatter::storeShown(double x, IDataSource* source) const {
  auto* s = dynamic_cast<DataSource<long>*>(source);
  if (!s || std::isnan(x)) return;
  const double fixed = std::trunc(x * 65536.0 + 0.5);
  const double scaled = std::trunc(static_cast<double>(static_cast<float>(fixed) * dataScaleFactor));
  // An infinite number times a zero factor gives NaN here although x was not NaN; the source then
  // stays unchanged.
  if (std::isnan(scaled)) return;
  *s = static_cast<long>(std::clamp(scaled, double(std::numeric_limits<std::int32_t>::min()),
                                    double(std::numeric_limits<std::int32_t>::max())));
}

void FloatDataFormatter::parse(const std::wstring& text, IDataSource* source) {
  if (!longSource(source)) return;
  // The bounds apply to the number as shown, before scaling. Text without a leading number reads
  // as 0 and is then clamped like any other entry.
  storeShown(clamp(readFloat(text, userLocale())), source);
}

bool FloatDataFormatter::inputFilter(wchar_t c) const { return oneOf(c, L"-1234567890.,"); }

void FloatDataFormatter::increment(IDataSource* source) const {
  if (!longSource(source)) return;
  // The step is in shown units too, so the stored value is divided by the factor before the step
  // is added.
  storeShown(std::min(fixedNumber(source) / dataScaleFactor + step, static_cast<double>(max)), source);
}

void FloatDataFormatter::decrement(IDataSource* source) const {
  if (!longSource(source)) return;
  storeShown(std::max(fixedNumber(source) / dataScaleFactor - step, static_cast<double>(min)), source);
}

bool UnsignedIntererDataFormatter::inputFilter(wchar_t c) const { return oneOf(c, L"1234567890"); }

// --- exponential ----------------------------------------------------------------------------------

std::wstring ExpDataFormatter::represent(const IDataSource* source, IFormatHost*) {
  // The source holds the natural logarithm of the shown number, so a stored 0 shows as 1.
  return writeNumber(std::exp(fixedNumber(source)), precision, userLocale());
}

void ExpDataFormatter::parse(const std::wstring& text, IDataSource* source) {
  if (!longSource(source)) return;
  auto without = [](std::wstring copy, wchar_t dropped) {
    std::erase(copy, dropped);
    return copy;
  };
  // Read once with "." and once with "," as the decimal point; the larger reading wins.
  const std::wstring dotted = text.find(L'.') != std::wstring::npos ? without(text, L',') : text;
  // Dropping the other separator makes it harmless as a thousands mark. "1.234,5" reads as 1.2345
  // with a point and as 1234.5 with a comma, and the second wins; for "1,234.5" it is the other
  // way round.
  const std::wstring commaed = text.find(L',') != std::wstring::npos ? without(text, L'.') : text;
  const float a = readFloat(dotted, localeWithDecimalPoint(L'.'));
  const float b = readFloat(commaed, localeWithDecimalPoint(L','));
  const float x = std::fabs(b) > std::fabs(a) ? b : a;
  // Zero and negative numbers have no logarithm: they give the smallest value allowed.
  if (!(x > 0) || !std::isfinite(x)) {
    // The comparison is written negated so that NaN lands here as well; min is already a logarithm
    // and is stored as it stands.
    storeFixedNumber(min, source);
    return;
  }
  // The bounds limit the logarithm, not the typed number.
  storeFixedNumber(clamp(std::log(x)), source);
}

bool ExpDataFormatter::inputFilter(wchar_t c) const { return oneOf(c, L"-1234567890.,"); }

// --- percent --------------------------------------------------------------------------------------

std::wstring PercentDataFormatter::represent(const IDataSource* source, IFormatHost*) {
  // Adding a half before truncation rounds to whole percents: a stored 0.5 becomes 50.5 and shows
  // as 50.
  const float hundredths = static_cast<float>(fixedNumber(source)) * 100.0f + 0.5f;
  const long whole = static_cast<long>(std::trunc(hundredths));
  return std::to_wstring(whole) + tableText(L"NTS_General", L"Percent");
}

void PercentDataFormatter::parse(const std::wstring& text, IDataSource* source) {
  if (!longSource(source)) return;
  // Extraction stops at the first character that cannot belong to a number, so the sign after
  // "50%" does no harm.
  const float p = readFloat(text, std::locale::classic());
  // The small surplus keeps the stored fraction from falling just below the typed percentage. 50
  // becomes 0.50005, stored as 32771, which still shows as 50. The bounds that follow apply to the
  // fraction, where 100 percent is 1.
  const float x = (p + 0.005f) / 100.0f;
  storeFixedNumber(clamp(x), source);
}

bool PercentDataFormatter::inputFilter(wchar_t c) const { return oneOf(c, L"-1234567890%"); }

// --- degrees --------------------------------------------------------------------------------------

std::wstring DegreeDataFormatter::represent(const IDataSource* source, IFormatHost*) {
  // The source holds radians. A typed 90 is stored as 102944, about 1.5708, and comes back as 90
  // once rounded to no decimals.
  const double degrees = 180.0 * fixedNumber(source) / std::numbers::pi;
  return writeNumber(degrees, 0, std::locale::classic()) + tableText(L"General", L"Degrees");
}

void DegreeDataFormatter::parse(const std::wstring& text, IDataSource* source) {
  if (!longSource(source)) return;
  const float d = readFloat(text, std::locale::classic());
  storeFixedNumber(clamp(d * std::numbers::pi / 180.0), source);
}

// Neither a sign nor a decimal point can be typed, although parse would read both.
bool DegreeDataFormatter::inputFilter(wchar_t c) const { return oneOf(c, L"1234567890"); }

// --- paths ----------------------------------------------------------------------------------------

std::wstring PathDataFormatter::represent(const IDataSource* source, IFormatHost* host) {
  // The whole path is kept because the text returned may be shortened; parse needs the original. A
  // source of neither string type leaves the earlier path in place.
  if (const std::wstring* wide = wideValue(source)) path = *wide;
  else if (const TKVStringUTF8* utf8 = utf8Value(source)) path = static_cast<std::wstring>(*utf8);
  std::wstring text = framework_localized_path(path);
  auto* pathHost = dynamic_cast<IPathDataFormatterHost*>(host);
  if (!pathHost || !pathHost->shouldClipPath()) return text;
  // Keep the end, which names the file or folder; the loop ends at the empty text at the latest.
  bool dropped = false;
  while (!text.empty() && !pathHost->validateStringLength(text)) {
    text.erase(0, 1);
    dropped = true;
  }
  // The dots replace three remaining characters instead of adding to them, so the character count
  // found to fit is unchanged: "cdefgh" becomes "...fgh". Fewer than four characters are shown
  // without dots.
  if (dropped && text.size() >= 4) text.replace(0, 3, L"...");
  return text;
}

// The text is ignored, since it may be clipped or localized. What is written is the path from the
// latest represent call that had a string source, so that call must have been for this source.
void PathDataFormatter::parse(const std::wstring&, IDataSource* source) {
  if (auto* wide = dynamic_cast<DataSource<std::wstring>*>(source)) *wide = path;
  else if (auto* utf8 = dynamic_cast<DataSource<TKVStringUTF8>*>(source)) *utf8 = TKVStringUTF8(path);
}

// Here the list names what is refused, so any other character passes, including zero, which the
// numeric filters reject.
bool PathDataFormatter::inputFilter(wchar_t c) const { return !oneOf(c, L"'\"\\/*?<>|"); }

// --- strings --------------------------------------------------------------------------------------

std::wstring StringDataFormatter::represent(const IDataSource* source, IFormatHost*) {
  if (const std::wstring* wide = wideValue(source)) return *wide;
  if (const TKVStringUTF8* utf8 = utf8Value(source)) return static_cast<std::wstring>(*utf8);
  return {};
}

void StringDataFormatter::parse(const std::wstring& text, IDataSource* source) {
  if (auto* wide = dynamic_cast<DataSource<std::wstring>*>(source)) *wide = text;
  else if (auto* utf8 = dynamic_cast<DataSource<TKVStringUTF8>*>(source)) *utf8 = TKVStringUTF8(text);
}

// --- the shared formatters ------------------------------------------------------------------------

namespace {

// The formatters are declared first because members are built in order and the sources point at
// them.
struct DefaultFormatterSources {
  DefaultFormatters formatters;
  // Unnamed at first: registerDefaultFormatterSources enters them under the names below.
  DataSource<IDataFormatter*> sources[6] = {
      DataSource<IDataFormatter*>(&formatters.floatFormatter),
      DataSource<IDataFormatter*>(&formatters.pathFormatter),
      DataSource<IDataFormatter*>(&formatters.stringFormatter),
      DataSource<IDataFormatter*>(&formatters.expFormatter),
      DataSource<IDataFormatter*>(&formatters.percentFormatter),
      DataSource<IDataFormatter*>(&formatters.degreeFormatter),
  };
};

// Matched to the sources array by index, so both must keep the same order.
constexpr const char* kSourceNames[6] = {kDefaultFloatFormatterSource,   kDefaultPathFormatterSource,
                                         kDefaultStringFormatterSource,  kDefaultExpFormatterSource,
                                         kDefaultPercentFormatterSource, kDefaultDegreeFormatterSource};

DefaultFormatterSources& shared() {
  static DefaultFormatterSources* made = new DefaultFormatterSources;  // lives until the program ends
  return *made;
}

// Built before the program's own start-up runs.
const bool gRegistered = (registerDefaultFormatterSources(), true);

}  // namespace

DefaultFormatters& defaultFormatters() { return shared().formatters; }

void registerDefaultFormatterSources() {
  DefaultFormatterSources& s = shared();
  DataSourceRegistry& registry = DataSourceRegistry::instance();
  for (int i = 0; i < 6; ++i) {
    // Makes repeated calls harmless: a name that already leads to its own source is skipped, and
    // one that is missing or leads elsewhere is entered with the formatter the source already
    // holds.
    if (registry.find(kSourceNames[i]) == &s.sources[i]) continue;
    s.sources[i].construct(kSourceNames[i], s.sources[i].getValue());
  }
}

}  // namespace Vonti::Tessary::Framework
