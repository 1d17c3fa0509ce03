// The sources behind the New Page and New Book dialogs ("New Page Dialog", "New Scrivelle Dialog"):
// the size, resolution and units of the new page or book, the book's name and folder, and the
// formatters the fields show them through. Whatever unit is shown, width and height hold pixels
// and the resolution pixels per inch, all 16.16 fixed point. Made with a book it starts from that
// book's parameters and stores nothing; made without one (New Book) it starts from, and keeps, the
// values the user chose last.
#pragma once

#include <string>

#include "framework/Bindings.h"
#include "framework/DataFormatters.h"
#include "framework/DataSource.h"
#include "framework/Events.h"
#include "sketchbook/SketchbookPersistentData.h"

namespace Vonti::Tessary::Quillard {

class Sketchbook;

class NewPageBookDialogData : public Framework::EventResponder {
 public:
  // Source names, as the dialogs' description files use them.
  static constexpr const char* kResolutionFormat = "Dialog-New-Resolution-Format";
  static constexpr const char* kResolution = "Dialog-New-Resolution";
  static constexpr const char* kResolutionUnit = "Dialog-New-ResUnit";
  static constexpr const char* kDimensionFormat = "Dialog-New-Dim-Format";
  static constexpr const char* kWidth = "Dialog-New-Width";
  static constexpr const char* kHeight = "Dialog-New-Height";
  static constexpr const char* kDimensionUnit = "Dialog-New-DimUnit";
  static constexpr const char* kName = "Dialog-New-Name";
  static constexpr const char* kSaveLocation = "Dialog-New-SaveLocation";
  // The folder button's responder.
  static constexpr const char* kResponderName = "onSketchbookSaveLocation";
  // How many taken untitled names New Book steps over before it takes the next without looking.
  static constexpr int kUntitledNameTries = 150;

  static constexpr float kMinPixels = 1, kMaxPixels = 5100;
  static constexpr float kMinResolution = 50, kMaxResolution = 600;
  static constexpr float kCentimetresPerInch = 2.54f;

  // Null: the New Book dialog.
  explicit NewPageBookDialogData(Sketchbook const* book);
  ~NewPageBookDialogData() override = default;

  // The folder button: chooses the folder the new book goes in.
  void onClick(Framework::Object const* sender) override;
  void onDimensionUnitChanged(Framework::IDataSource const* source);
  void onResolutionUnitChanged(Framework::IDataSource const* source);
  void onResolutionValueChanged(Framework::IDataSource const* source);

  // The values as a book keeps them: whole pixels (rounded), pixels per inch and the unit codes.
  void applyTo(SketchbookPersistentData& params) const;

  template <class T>
  using Source = Framework::DataSource<T>;
  using Formatter = Framework::FloatDataFormatter;
  using FormatterSource = Source<Framework::IDataFormatter*>;

  Formatter ppiFormatter;
  Formatter ppcmFormatter;
  FormatterSource resolutionFormat;
  Source<long> resolution;
  Source<short> resolutionUnit;
  Framework::UnsignedIntererDataFormatter pixelFormatter;
  Formatter inchFormatter;
  Formatter centimetreFormatter;
  FormatterSource dimensionFormat;
  Source<long> width;
  Source<long> height;
  Source<short> dimensionUnit;
  Source<std::wstring> name;
  Source<std::wstring> saveLocation;

 private:
  // Declared last: released before the sources they are bound to.
  using Binding = Framework::ReflectBinding<NewPageBookDialogData>;
  Binding resolutionValueBinding;
  Binding resolutionUnitBinding;
  Binding dimensionUnitBinding;
};

}  // namespace Vonti::Tessary::Quillard
