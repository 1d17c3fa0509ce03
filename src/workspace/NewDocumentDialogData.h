// The sources of the New dialog ("File New Dialog"): the size and resolution of a new document
// with the formatters its fields show them through. Whatever unit the dialog shows, the width and
// height sources hold pixels and the resolution source pixels per inch, all 16.16 fixed point;
// only the formatters change with the unit pop-ups.
#pragma once

#include <cstdint>
#include <string>

#include "framework/Bindings.h"
#include "framework/DataFormatters.h"
#include "framework/DataSource.h"

class NewDocumentDialogData {
 public:
  // Source names, as the dialog's description file uses them.
  static constexpr const char* kResolutionFormat = "Dialog-FileNew-Resolution-Format";
  static constexpr const char* kResolution = "Dialog-FileNew-Resolution";
  static constexpr const char* kResolutionUnit = "Dialog-FileNew-ResUnit";
  static constexpr const char* kDimensionFormat = "Dialog-FileNew-Dim-Format";
  static constexpr const char* kWidth = "Dialog-FileNew-Width";
  static constexpr const char* kHeight = "Dialog-FileNew-Height";
  static constexpr const char* kDimensionUnit = "Dialog-FileNew-DimUnit";
  static constexpr const char* kName = "Dialog-FileNew-Name";

  // Limits of what the fields accept, in pixels and pixels per inch.
  static constexpr float kMinPixels = 1, kMaxPixels = 5100;
  static constexpr float kMinResolution = 50, kMaxResolution = 600;
  static constexpr float kCentimetresPerInch = 2.54f;

  // Reads the stored values (a value outside the limits, or a unit outside its table, takes its
  // default) and names the new document.
  NewDocumentDialogData();
  ~NewDocumentDialogData() = default;
  NewDocumentDialogData(const NewDocumentDialogData&) = delete;
  NewDocumentDialogData& operator=(const NewDocumentDialogData&) = delete;

  void onResolutionValueChanged(const Vonti::Tessary::Framework::IDataSource* source);
  void onResolutionUnitChanged(const Vonti::Tessary::Framework::IDataSource* source);
  void onDimensionUnitChanged(const Vonti::Tessary::Framework::IDataSource* source);

  template <class T>
  using Source = Vonti::Tessary::Framework::DataSource<T>;
  using Formatter = Vonti::Tessary::Framework::FloatDataFormatter;
  using FormatterSource = Source<Vonti::Tessary::Framework::IDataFormatter*>;

  Formatter ppiFormatter;
  Formatter ppcmFormatter;
  FormatterSource resolutionFormat{kResolutionFormat, &ppiFormatter};
  Source<long> resolution{kResolution, 96L << 16, true};
  Source<short> resolutionUnit{kResolutionUnit, 0, true};
  Vonti::Tessary::Framework::UnsignedIntererDataFormatter pixelFormatter;
  Formatter inchFormatter;
  Formatter centimetreFormatter;
  FormatterSource dimensionFormat{kDimensionFormat, &pixelFormatter};
  Source<long> width{kWidth, 800L << 16, true};
  Source<long> height{kHeight, 600L << 16, true};
  Source<short> dimensionUnit{kDimensionUnit, 0, true};
  Source<std::wstring> name{kName, std::wstring()};

 private:
  using Binding = Vonti::Tessary::Framework::ReflectBinding<NewDocumentDialogData>;
  Binding resolutionValueBinding;
  Binding resolutionUnitBinding;
  Binding dimensionUnitBinding;
};

// Asks for the size, resolution and name of a new document in "File New Dialog". With OK: the
// width and height rounded to whole pixels, the resolution in pixels per inch, the units shown and
// the name are written and the answer is true. Cancel, or a dialog that cannot be loaded, writes
// nothing and answers false. The paper colour, frame count and flag are not used.
bool new_picture_size(std::int16_t* width, std::int16_t* height, double* resolution, std::int16_t* widthUnit,
                      std::int16_t* heightUnit, std::int16_t* resolutionUnit, std::uint32_t* paperColour,
                      bool* isMovie, std::int16_t* movieFrames, std::string& name, bool flag);
