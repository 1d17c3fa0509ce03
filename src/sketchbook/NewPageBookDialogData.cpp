#include "sketchbook/NewPageBookDialogData.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "framework/files/FileDialogs.h"
#include "framework/FrameworkObject.h"
#include "framework/StringTable.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "sketchbook/Sketchbook.h"
#include "sketchbook/SketchbookDefaults.h"

namespace Vonti::Tessary::Quillard {

namespace {

constexpr double kFixedOne = 65536.0;

long ToFixed(double value) { return std::lround(value * kFixedOne); }

SketchbookPersistentData const& StartingValues(Sketchbook const* book) {
  return book ? book->getParams() : getDefaultParams();
}

bool BookFileExists(std::wstring const& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(TKVStringUTF8(path).ToUTF8()), error);
}

}  // namespace

NewPageBookDialogData::NewPageBookDialogData(Sketchbook const* book)
    : EventResponder(kResponderName),
      resolutionFormat(kResolutionFormat, &ppiFormatter),
      // A new page starts from its book and leaves the stored choices alone; a new book starts
      // from what was chosen last.
      resolution(kResolution, ToFixed(StartingValues(book).resolution), book == nullptr),
      resolutionUnit(kResolutionUnit, StartingValues(book).resolutionUnit, book == nullptr),
      dimensionFormat(kDimensionFormat, &pixelFormatter),
      width(kWidth, ToFixed(StartingValues(book).width), book == nullptr),
      height(kHeight, ToFixed(StartingValues(book).height), book == nullptr),
      dimensionUnit(kDimensionUnit, StartingValues(book).dimensionUnit, book == nullptr),
      name(kName, getUntitledSketchbookName(book == nullptr)),
      saveLocation(kSaveLocation, getDocumentsFolder(), true) {
  if (!book) {
    // The first untitled name without a book of that name in the folder.
    std::wstring const extension = getScrivelleExtension();
    int tries = 0;
    while (tries++ < kUntitledNameTries &&
           BookFileExists(saveLocation.getValue() + name.getValue() + extension))
      name.setValue(getUntitledSketchbookName(true));
  }

  ppiFormatter.setMin(kMinResolution);
  ppiFormatter.setMax(kMaxResolution);
  ppcmFormatter.setDataScaleFactor(kCentimetresPerInch);
  ppcmFormatter.setMin(kMinResolution / kCentimetresPerInch);
  ppcmFormatter.setMax(kMaxResolution / kCentimetresPerInch);
  pixelFormatter.setMin(kMinPixels);
  pixelFormatter.setMax(kMaxPixels);
  // With the scales of the dialog's resolution in place, the first run of the resolution
  // handler below leaves the width and height alone.
  float const r = float(resolution.getValue() / kFixedOne);
  inchFormatter.setDataScaleFactor(r);
  centimetreFormatter.setDataScaleFactor(r / kCentimetresPerInch);

  // Each binding runs its handler once at once: resolution value, resolution unit, dimension unit.
  resolutionValueBinding.bind(&resolution, this, &NewPageBookDialogData::onResolutionValueChanged);
  resolutionUnitBinding.bind(&resolutionUnit, this, &NewPageBookDialogData::onResolutionUnitChanged);
  dimensionUnitBinding.bind(&dimensionUnit, this, &NewPageBookDialogData::onDimensionUnitChanged);
}

void NewPageBookDialogData::onDimensionUnitChanged(Framework::IDataSource const*) {
  switch (dimensionUnit.getValue()) {
    case 0:
      dimensionFormat.setValue(&pixelFormatter);
      break;
    case 1:
    case 2:
      resolution.notify();
      dimensionFormat.setValue(dimensionUnit.getValue() == 1 ? &inchFormatter : &centimetreFormatter);
      break;
    default:
      break;
  }
}

void NewPageBookDialogData::onResolutionUnitChanged(Framework::IDataSource const*) {
  if (resolutionUnit.getValue() == 0) resolutionFormat.setValue(&ppiFormatter);
  else if (resolutionUnit.getValue() == 1) resolutionFormat.setValue(&ppcmFormatter);
  dimensionFormat.notify();
}

void NewPageBookDialogData::onResolutionValueChanged(Framework::IDataSource const*) {
  float const r = float(resolution.getValue()) / 65536.0f;
  float const old = inchFormatter.getDataScaleFactor();
  float const perCentimetre = r / kCentimetresPerInch;
  inchFormatter.setDataScaleFactor(r);
  inchFormatter.setMin(kMinPixels / r);
  inchFormatter.setMax(kMaxPixels / r);
  centimetreFormatter.setDataScaleFactor(perCentimetre);
  centimetreFormatter.setMin(kMinPixels / perCentimetre);
  centimetreFormatter.setMax(kMaxPixels / perCentimetre);
  // Working in inches or centimetres, the physical size stays and the pixels follow.
  if (std::fabs(r - old) > 0.0001f && old > 0.00001f && dimensionFormat.getValue() != &pixelFormatter) {
    double const factor = double(r) / old;
    width.setValue(ToFixed(width.getValue() / kFixedOne * factor));
    height.setValue(ToFixed(height.getValue() / kFixedOne * factor));
  }
  dimensionFormat.notify();
}

void NewPageBookDialogData::onClick(Framework::Object const* sender) {
  Framework::ChooseFolderDialog dialog;
  dialog.addType(kSketchbookFileType);
  dialog.setDefaultType(kSketchbookFileType);
  dialog.setTitleFromXml("SaveOpen Dialog|Select SketchBook Title");
  dialog.setInitialFolder(TKVStringUTF8(saveLocation.getValue()).ToUTF8());
  // The folder chosen goes straight into the dialog's location field; Cancel leaves it.
  dialog.setLocationDataSource(&saveLocation);
  dialog.doModal(sender);
}

void NewPageBookDialogData::applyTo(SketchbookPersistentData& params) const {
  params.width = std::int16_t((width.getValue() + 32768) >> 16);
  params.height = std::int16_t((height.getValue() + 32768) >> 16);
  params.dimensionUnit = dimensionUnit.getValue();
  params.resolution = double(resolution.getValue()) / kFixedOne;
  params.resolutionUnit = resolutionUnit.getValue();
}

}  // namespace Vonti::Tessary::Quillard
