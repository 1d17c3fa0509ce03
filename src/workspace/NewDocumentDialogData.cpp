#include "workspace/NewDocumentDialogData.h"

#include <memory>

#include "framework/controls/Button.h"
#include "framework/windows/Dialog.h"
#include "kvcore/strings/KVString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "workspace/DialogHooks.h"

namespace {

constexpr long kFixedOne = 1L << 16;

// A stored 16.16 value outside [low, high] (a hand-edited preferences file) takes `fallback`: a
// size above what a document can have would wrap, a resolution of 0 would divide by zero.
void KeepWithin(NewDocumentDialogData::Source<long>& source, float low, float high, long fallback) {
  const double shown = static_cast<double>(source.getValue()) / kFixedOne;
  if (!(shown >= low && shown <= high)) source.setValue(fallback);
}

void KeepBelow(NewDocumentDialogData::Source<short>& source, short count) {
  if (source.getValue() < 0 || source.getValue() >= count) source.setValue(0);
}

}  // namespace

NewDocumentDialogData::NewDocumentDialogData() {
  KeepWithin(resolution, kMinResolution, kMaxResolution, 96 * kFixedOne);
  KeepWithin(width, kMinPixels, kMaxPixels, 800 * kFixedOne);
  KeepWithin(height, kMinPixels, kMaxPixels, 600 * kFixedOne);
  KeepBelow(resolutionUnit, 2);
  KeepBelow(dimensionUnit, 3);

  ppiFormatter.setMin(kMinResolution);
  ppiFormatter.setMax(kMaxResolution);
  ppcmFormatter.setDataScaleFactor(kCentimetresPerInch);
  ppcmFormatter.setMin(kMinResolution / kCentimetresPerInch);
  ppcmFormatter.setMax(kMaxResolution / kCentimetresPerInch);
  pixelFormatter.setMin(kMinPixels);
  pixelFormatter.setMax(kMaxPixels);

  // Each binding runs its handler once at once: resolution value, resolution unit, dimension unit.
  resolutionValueBinding.bind(&resolution, this, &NewDocumentDialogData::onResolutionValueChanged);
  resolutionUnitBinding.bind(&resolutionUnit, this, &NewDocumentDialogData::onResolutionUnitChanged);
  dimensionUnitBinding.bind(&dimensionUnit, this, &NewDocumentDialogData::onDimensionUnitChanged);

  if (auto next = workspace_dialog_hooks().untitled_name) name.setValue(next());
}

void NewDocumentDialogData::onResolutionValueChanged(const Vonti::Tessary::Framework::IDataSource*) {
  const float r = static_cast<float>(resolution.getValue()) / 65536.0f;
  inchFormatter.setDataScaleFactor(r);
  inchFormatter.setMin(kMinPixels / r);
  inchFormatter.setMax(kMaxPixels / r);
  const float perCentimetre = r / kCentimetresPerInch;
  centimetreFormatter.setDataScaleFactor(perCentimetre);
  centimetreFormatter.setMin(kMinPixels / perCentimetre);
  centimetreFormatter.setMax(kMaxPixels / perCentimetre);
  dimensionFormat.notify();
}

void NewDocumentDialogData::onResolutionUnitChanged(const Vonti::Tessary::Framework::IDataSource*) {
  if (resolutionUnit.getValue() == 0) resolutionFormat.setValue(&ppiFormatter);
  else if (resolutionUnit.getValue() == 1) resolutionFormat.setValue(&ppcmFormatter);
  dimensionFormat.notify();
}

void NewDocumentDialogData::onDimensionUnitChanged(const Vonti::Tessary::Framework::IDataSource*) {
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

bool new_picture_size(std::int16_t* width, std::int16_t* height, double* resolution, std::int16_t* widthUnit,
                      std::int16_t* heightUnit, std::int16_t* resolutionUnit, std::uint32_t*, bool* isMovie,
                      std::int16_t*, std::string& name, bool) {
  using Vonti::Tessary::Framework::Dialog;
  NewDocumentDialogData data;
  std::unique_ptr<Dialog> dialog(Dialog::load(TKVStringUTF8("File New Dialog")));
  if (!dialog) return false;
  const auto* ended = dialog->doModal();
  const bool confirmed = ended && ended == dialog->getOKButton();
  dialog.reset();
  if (!confirmed) return false;
  // Rounded to whole pixels.
  if (width) *width = static_cast<std::int16_t>((data.width.getValue() + 0x8000) >> 16);
  if (height) *height = static_cast<std::int16_t>((data.height.getValue() + 0x8000) >> 16);
  if (resolution) *resolution = static_cast<double>(data.resolution.getValue()) / 65536.0;
  if (widthUnit) *widthUnit = data.dimensionUnit.getValue();
  if (heightUnit) *heightUnit = data.dimensionUnit.getValue();
  if (resolutionUnit) *resolutionUnit = data.resolutionUnit.getValue();
  name = w_to_utf8(data.name.getValue());
  if (isMovie) *isMovie = false;
  return true;
}
