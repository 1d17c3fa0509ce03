#include "palettes/layers/MergeModeSource.h"

#include "picture/commands/LayerAttributeOps.h"
#include "picture/hooks/LayersModel.h"

namespace palettes {

namespace Fw = Vonti::Tessary::Framework;

namespace {
std::unique_ptr<MergeModeSource> the_source;

std::wstring wide(std::string_view key) { return std::wstring(key.begin(), key.end()); }
std::string narrow(const std::wstring& key) {
  std::string out;
  for (wchar_t c : key) out += c < 0x80 ? char(c) : '?';
  return out;
}
}  // namespace

MergeModeSource::MergeModeSource()
    : source_(kCurrentMergeModeSource, wide(MergeModeDataSource::mergeMode())) {
  source_.registerForChangeNotifications(this, true);
}

MergeModeSource::~MergeModeSource() { source_.unregisterForChangeNotifications(this); }

void MergeModeSource::onSourceChanged(const Fw::IDataSource*) {
  // A method set elsewhere only shows here: the layer that set it, or the control that applies it,
  // has its own undo step, and a layer being selected must not take the method of the one before.
  if (showing_) return;
  // A choice in the control: the current layer takes the method, undoably and recorded.
  set_composite_method(MergeModeDataSource::methodOfKey(narrow(source_.getValue())));
  respond_composite_menu();
}

void MergeModeSource::show(std::string_view key) {
  showing_ = true;
  source_ = wide(key);
  showing_ = false;
}

void start_merge_mode_source() {
  if (the_source) return;
  the_source = std::make_unique<MergeModeSource>();
  MergeModeDataSource::listener = [](short method) {
    if (the_source) the_source->show(MergeModeDataSource::keyOfMethod(method));
  };
}

void finish_merge_mode_source() {
  MergeModeDataSource::listener = nullptr;
  the_source.reset();
}

MergeModeSource* merge_mode_source() { return the_source.get(); }

}  // namespace palettes
