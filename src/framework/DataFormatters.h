#pragma once
// Data formatters: they turn a data source's value into the text a control shows, typed text
// back into a value, say which characters may be typed and step numbers up and down.
//
// Numbers travel as 16.16 fixed point in long-valued sources: the stored v stands for v / 65536
// (the source's "number"). A missing source, or one that does not hold a long, shows as 0 and is
// never written. Bounds of the float formatters are in shown units (after the scale factor);
// those of the exponential, percent and degree formatters in stored units (the logarithm, the
// fraction, the angle in radians). Parsing clamps with `max` first and `min` last, so `min` wins
// when the two cross; stepping bounds only the side it moves towards.

#include <string>

#include "framework/DataSource.h"

namespace Vonti::Tessary::Framework {

// The control a text is shown in.
class IFormatHost {
 public:
  virtual ~IFormatHost() = default;
};

// A control that can say whether a text fits it, and whether long paths are to be clipped.
class IPathDataFormatterHost : public IFormatHost {
 public:
  virtual bool validateStringLength(const std::wstring& text) const = 0;
  virtual bool shouldClipPath() const = 0;
};

class IDataFormatter {
 public:
  virtual ~IDataFormatter() = default;
  virtual std::wstring represent(const IDataSource* source, IFormatHost* host) = 0;
  virtual void parse(const std::wstring& text, IDataSource* source) = 0;
};

class IMaskedEditDataFormatter : public IDataFormatter {
 public:
  virtual bool inputFilter(wchar_t c) const = 0;
};

class INumericalMaskDataFormatter : public IMaskedEditDataFormatter {
 public:
  virtual void setMax(float value) = 0;
  virtual void setMin(float value) = 0;
  virtual void setStep(float value) = 0;
  virtual void setPrecision(short digits) = 0;
  virtual void increment(IDataSource* source) const = 0;
  virtual void decrement(IDataSource* source) const = 0;
};

// The bounds, the step and the count of decimals, and stepping in stored units.
class MaskedEditDataFormatter : public INumericalMaskDataFormatter {
 public:
  void setMax(float value) override { max = value; }
  void setMin(float value) override { min = value; }
  void setStep(float value) override { step = value; }
  void setPrecision(short digits) override { precision = digits; }
  void increment(IDataSource* source) const override;
  void decrement(IDataSource* source) const override;

  float getMax() const { return max; }
  float getMin() const { return min; }
  float getStep() const { return step; }
  short getPrecision() const { return precision; }

 protected:
  // `x` clamped: the smaller of it and `max`, then the larger of that and `min`.
  double clamp(double x) const;

  float max = 0;
  float min = 0;
  float step = 1.0f;
  short precision = 1;
};

// The number divided by a scale factor, in the user's decimal form.
class FloatDataFormatter : public MaskedEditDataFormatter {
 public:
  std::wstring represent(const IDataSource* source, IFormatHost* host) override;
  void parse(const std::wstring& text, IDataSource* source) override;
  bool inputFilter(wchar_t c) const override;
  void increment(IDataSource* source) const override;
  void decrement(IDataSource* source) const override;

  virtual void setDataScaleFactor(float factor) { dataScaleFactor = factor; }
  virtual float getDataScaleFactor() const { return dataScaleFactor; }

 protected:
  // Stores the shown value `x` scaled back into stored units.
  void storeShown(double x, IDataSource* source) const;

  float dataScaleFactor = 1.0f;
};

// Whole numbers: digits only, no decimals unless the precision is changed.
class UnsignedIntererDataFormatter : public FloatDataFormatter {
 public:
  UnsignedIntererDataFormatter() { precision = 0; }
  bool inputFilter(wchar_t c) const override;
};

// The number is a natural logarithm: e raised to it is shown; a typed value is stored as its
// logarithm. Both "." and "," read as the decimal separator.
class ExpDataFormatter : public MaskedEditDataFormatter {
 public:
  std::wstring represent(const IDataSource* source, IFormatHost* host) override;
  void parse(const std::wstring& text, IDataSource* source) override;
  bool inputFilter(wchar_t c) const override;
};

// The number is a fraction, shown as a whole percentage with the percent text.
class PercentDataFormatter : public MaskedEditDataFormatter {
 public:
  std::wstring represent(const IDataSource* source, IFormatHost* host) override;
  void parse(const std::wstring& text, IDataSource* source) override;
  bool inputFilter(wchar_t c) const override;
};

// The number is an angle in radians, shown in whole degrees with the degrees text.
class DegreeDataFormatter : public MaskedEditDataFormatter {
 public:
  std::wstring represent(const IDataSource* source, IFormatHost* host) override;
  void parse(const std::wstring& text, IDataSource* source) override;
  bool inputFilter(wchar_t c) const override;
};

// A path in a wide or UTF-8 string source, shown in its localized form and, in a narrow host,
// clipped at its start. The text cannot be edited: parsing writes back the path shown last.
class PathDataFormatter : public IMaskedEditDataFormatter {
 public:
  std::wstring represent(const IDataSource* source, IFormatHost* host) override;
  void parse(const std::wstring& text, IDataSource* source) override;
  bool inputFilter(wchar_t c) const override;

  const std::wstring& getPath() const { return path; }

 private:
  std::wstring path;
};

// The text of a wide or UTF-8 string source as it is.
class StringDataFormatter : public IDataFormatter {
 public:
  std::wstring represent(const IDataSource* source, IFormatHost* host) override;
  void parse(const std::wstring& text, IDataSource* source) override;
};

// The names of the six shared formatters' sources.
inline constexpr const char* kDefaultFloatFormatterSource = "Default Float Formatter Source";
inline constexpr const char* kDefaultPathFormatterSource = "Default Path Formatter Source";
inline constexpr const char* kDefaultStringFormatterSource = "Default String Formatter Source";
inline constexpr const char* kDefaultExpFormatterSource = "Default Exp Formatter Source";
inline constexpr const char* kDefaultPercentFormatterSource = "Default Percent Formatter Source";
inline constexpr const char* kDefaultDegreeFormatterSource = "Default Degree Formatter Source";

// The six shared formatters, built (and their sources registered) on first use; the start-up
// builds them before the interface is read. Every control that names one shares its settings.
struct DefaultFormatters {
  FloatDataFormatter floatFormatter;
  PathDataFormatter pathFormatter;
  StringDataFormatter stringFormatter;
  ExpDataFormatter expFormatter;
  PercentDataFormatter percentFormatter;
  DegreeDataFormatter degreeFormatter;
};
DefaultFormatters& defaultFormatters();
// Registers the six sources (again, when the registry was ended since).
void registerDefaultFormatterSources();

// The value of a long source as a number (v / 65536); 0 for any other source.
double fixedNumber(const IDataSource* source);
// Stores x as (x * 65536 + 0.5) truncated into a long source; other sources are left alone.
// A value beyond the 16.16 range is held at its end; not-a-number stores nothing.
void storeFixedNumber(double x, IDataSource* source);

}  // namespace Vonti::Tessary::Framework
