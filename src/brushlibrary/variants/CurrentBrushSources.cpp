/*
 * Publishes the current variant's picture, name and brush kinds as named data sources that the
 * interface can listen to. Each source is a static inside its accessor, built on the first call,
 * and open_current_brush_sources calls them all so that they exist before anyone looks for them.
 * update_brush_datasources then fills them from the globals bdef and variant_selector, so it has
 * to run after those have changed. The picture alone is fetched late, when somebody listens.
 */
#include "brushlibrary/variants/CurrentBrushSources.h"

#include "base/hooks/HooksRegistry.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "framework/DataSourceNames.h"
#include "framework/NativePicture.h"
#include "framework/StringTable.h"
#include "kvcore/strings/KVString.h"

JOT_HOOKS_RECORD(BrushSourceHooks, brush_source_hooks)

namespace {

using Vonti::Tessary::Framework::DataSource;
using Vonti::Tessary::Framework::NativePicture;
namespace Names = Vonti::Tessary::Framework::DataSourceNames;

constexpr int16_t kRenderedDab = 13;
// The rendered dab's sources that paint a pattern.
constexpr int16_t kPatternSources[] = {3, 4, 5};

// The picture source owns the picture it holds. With nobody listening, the selector's preview is
// not copied (a decode of its file each time): the first listener to come finds it taken then.
class VariantPictureSource : public DataSource<NativePicture*> {
 public:
  VariantPictureSource() : DataSource<NativePicture*>(Names::kCurrentVariantPicture, nullptr) {}
  ~VariantPictureSource() override { delete getValue(); }

  void update() {
    if (listenerCount() == 0) {
      // The old picture is released as well, so no stale preview is left for the next listener.
      replace(nullptr);
      owed_ = true;
      return;
    }
    owed_ = false;
    auto copy = brush_source_hooks().selected_preview_copy;
    replace(copy ? copy() : nullptr);
  }

  void registerForChangeNotifications(Vonti::Tessary::Framework::IDataListener* listener,
                                      bool notifyNow) override {
    // This must come before the base call: the count is still zero, and a listener that asked to
    // be notified at once then receives the new picture. Clearing owed_ first means the copy is
    // made once per update.
    if (listener && owed_ && listenerCount() == 0) {
      owed_ = false;
      auto copy = brush_source_hooks().selected_preview_copy;
      replace(copy ? copy() : nullptr);
    }
    DataSource<NativePicture*>::registerForChangeNotifications(listener, notifyNow);
  }

 private:
  // Each copy is new: a preview is always told.
  void replace(NativePicture* picture) {
    // The new pointer is set before the old picture is deleted, so listeners told by setValue
    // never find a freed picture in the source. A listener must not keep the old pointer after
    // that. Equal pointers, such as null after null, are left alone.
    NativePicture* const previous = getValue();
    if (picture != previous) {
      setValue(picture);
      delete previous;
    }
  }
  bool owed_ = false;  // updated with nobody listening: the preview waits for a listener
};

VariantPictureSource& variant_picture_source() {
  static VariantPictureSource g_CurrentVariantPicture;
  return g_CurrentVariantPicture;
}

}  // namespace

DataSource<NativePicture*>& current_variant_picture() { return variant_picture_source(); }

DataSource<std::wstring>& current_variant_name() {
  static DataSource<std::wstring> g_CurrentBrushToolTooltip(Names::kCurrentVariantName, std::wstring());
  return g_CurrentBrushToolTooltip;
}

DataSource<bool>& current_grain_brush() {
  static DataSource<bool> g_GrainBrush(Names::kCurrentGrainBrush, false);
  return g_GrainBrush;
}

DataSource<bool>& current_nozzle_brush() {
  static DataSource<bool> g_NozzleBrush(Names::kCurrentNozzleBrush, false);
  return g_NozzleBrush;
}

DataSource<bool>& current_pattern_brush() {
  static DataSource<bool> g_PatternBrush(Names::kCurrentPatternBrush, false);
  return g_PatternBrush;
}

void open_current_brush_sources() {
  current_variant_picture();
  current_variant_name();
  current_grain_brush();
  current_nozzle_brush();
  current_pattern_brush();
}

// At most one kind is set, in a fixed precedence: an image hose is a nozzle brush even if it uses
// grain, and a grain brush with a rendered dab is not a pattern brush.
BrushKinds brush_kinds(const BrushDefinition& brush) {
  BrushKinds kinds;
  if (brush.stroke_type == kStrokeImageHose) {
    kinds.nozzle = true;
  } else if (brush.uses_grain()) {
    kinds.grain = true;
  } else if (brush.dab_type == kRenderedDab) {
    // The comparison binds tighter than |=, so one match is enough: source 4 gives false, true,
    // false and leaves `pattern` true.
    for (int16_t source : kPatternSources) kinds.pattern |= brush.brush_source == source;
  }
  return kinds;
}

void update_brush_datasources() {
  variant_picture_source().update();

  const std::wstring prefix = Vonti::Tessary::Framework::String::Table::instance().getString(
      L"Toolbox Tooltips", L"Brush Tool Tooltip Prefix");
  const SelectorCell* cell = variant_selector.selected_cell();
  // A cell without a name shows its key, and no selected cell leaves the prefix alone. The mixed
  // conditional yields a temporary copy, which the const reference keeps alive to the end of the
  // function.
  const std::string& name = !cell ? std::string() : cell->name.empty() ? cell->key : cell->name;
  current_variant_name().setValue(prefix + utf8_to_w(name));

  const BrushKinds kinds = brush_kinds(bdef);
  current_grain_brush().setValue(kinds.grain);
  current_nozzle_brush().setValue(kinds.nozzle);
  current_pattern_brush().setValue(kinds.pattern);
}
