/*
 * Mirrors the open document's layers into data sources, keyed by each element's id. Initialize
 * rebuilds the entries, the promise list and the current key together, and createPicture later
 * turns a key into pixels from the thumbnail cache. Clicks go out to the picture model by key, and
 * visibility changes come back through a listener that writes the entry's source. Thumbnail
 * changes only raise a flag, which Tick turns into a refresh. All of it runs on one shared
 * instance, which the installed hooks look up at each call.
 */
#include "palettes/layers/LayersPaletteModel.h"

#include "framework/FrameworkHost.h"
#include "framework/FrameworkObject.h"
#include "framework/NativePicture.h"
#include "framework/controls/Badge.h"
#include "framework/controls/Button.h"
#include "palettes/layers/Thumbnails.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/LayersModel.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/tree/LayerListOps.h"
#include "picture/tree/LayerVisitors.h"

namespace palettes {

namespace Fw = Vonti::Tessary::Framework;

Layers* Layers::uniqueInstance = nullptr;

namespace {

constexpr long kTickMilliseconds = 1000;
const char* const kLockOverlay = "LayersPalette/Lock.png";

// The pixels of a thumbnail as a framework picture.
Fw::NativePicture* picture_of(const PixelMap* map) {
  if (!map || map->width <= 0 || map->height <= 0) return nullptr;
  std::vector<std::uint32_t> opaque(map->pixels.size());
  // The alpha byte is forced to full and the colour kept: 0x00123456 becomes 0xFF123456.
  for (std::size_t i = 0; i < opaque.size(); ++i) opaque[i] = 0xFF000000u | (map->pixels[i] & 0xFFFFFFu);
  return Fw::NativePicture::Load(reinterpret_cast<const unsigned char*>(opaque.data()),
                                 int(opaque.size() * 4), map->width, map->height, map->width);
}

}  // namespace

// The user data is cast without a type check, so a button wired to this event must carry a pointer
// to a std::wstring holding the layer's key.
void SelectLayerEventResponder::onClick(const Fw::Object* object) {
  auto* button = dynamic_cast<const Fw::Button*>(object);
  if (!button || !button->getUserData()) return;
  model_.SetActiveLayer(*static_cast<const std::wstring*>(button->getUserData()));
}

void ClickVisibilityBadge::onClick(const Fw::Object* object) {
  auto* badge = dynamic_cast<const Fw::Badge*>(object);
  if (!badge || !badge->getUserData()) return;
  model_.ToggleVisibility(*static_cast<const std::wstring*>(badge->getUserData()));
}

Layers::Layers()
    : thumbnails_(kLayersThumbnailSource, Fw::NativePicturePromiseList{}),
      current_(kCurrentLayer, TKVStringUTF8()),
      select_(Fw::EventResponderNames::kSelectLayerEvent, *this),
      badge_(Fw::EventResponderNames::kVisibilityBadgeClickEvent, *this),
      timer_(*this, kTickMilliseconds) {}

Layers* Layers::getInstance() {
  if (!uniqueInstance) uniqueInstance = new Layers;
  return uniqueInstance;
}

// The instance itself stays, since the responders hold references to it; a later Initialize can
// fill it again.
void Layers::finalize() {
  if (!uniqueInstance) return;
  uniqueInstance->thumbnails_.setValue({});
  uniqueInstance->entries_.clear();
  uniqueInstance->current_.setValue(TKVStringUTF8());
  uniqueInstance->thumbs_dirty_ = false;
}

// Null gives the empty key. Ids must differ within a document, because entries with the same key
// share one slot in the map.
std::wstring Layers::KeyOf(const cruiser* element) {
  return element ? std::wstring(element->id) : std::wstring();
}

void Layers::Initialize() {
  canvas* doc = canvas::main_buffer;
  if (!accept_initialize_ || !doc) return;
  entries_.clear();
  Fw::NativePicturePromiseList promises;
  thumbnails_.setValue(promises);
  // The document goes in first because Tick takes the front promise for it.
  AddLayer(doc);
  for_all_floaters_including_group(doc, [](cruiser* element) { getInstance()->AddLayer(element); });
  thumbnails_.notify();
  // The document is current unless a layer is selected; with several selected, the last one
  // visited wins.
  current_ = TKVStringUTF8(KeyOf(doc));
  for_all_selected_floaters([](cruiser* element) { getInstance()->OnSetSelectedLayer(element); });
}

void Layers::Empty() {
  if (!accept_initialize_) return;
  entries_.clear();
  thumbnails_.setValue({});
  thumbnails_.notify();
  current_ = TKVStringUTF8();
}

void Layers::AddLayer(cruiser* element) {
  if (!element) return;
  const std::wstring key = KeyOf(element);
  Thumbs& entry = entries_[key];
  entry.element = element;
  entry.visible = std::make_unique<Fw::DataSource<bool>>(!element->is_hidden());
  // Added without telling the listeners: Initialize tells them once.
  auto list = thumbnails_.getValue();
  list.emplace_back(key, this);
  thumbnails_.setValue(list);
}

void Layers::OnSetSelectedLayer(cruiser* element) { current_ = TKVStringUTF8(KeyOf(element)); }

// Which element changed is not recorded, so many calls between two ticks cost one refresh.
void Layers::UpdateLayerThumb(cruiser*) { thumbs_dirty_ = true; }

// The entry keeps ownership of the source. A rebuild destroys it, so the pointer must not be kept
// across Initialize, Empty or finalize.
Fw::DataSource<bool>* Layers::VisibilityDataSource(const std::wstring& key) {
  if (!canvas::main_buffer) return nullptr;
  auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : found->second.visible.get();
}

// Writes the source only and never touches the layer, so a change reported by the listener does
// not start another toggle.
void Layers::SetVisible(cruiser* element, bool visible) {
  auto found = entries_.find(KeyOf(element));
  if (found != entries_.end() && found->second.visible) *found->second.visible = visible;
}

// Changes the layer only; the badge's source follows when the visibility listener calls
// SetVisible.
void Layers::ToggleVisibility(const std::wstring& key) {
  if (!canvas::main_buffer) return;
  auto found = entries_.find(key);
  if (found != entries_.end() && found->second.element) toggle_cruiser_visibility(found->second.element);
}

void Layers::SetActiveLayer(const std::wstring& key) {
  canvas* doc = canvas::main_buffer;
  if (doc) {
    auto found = entries_.find(key);
    if (found != entries_.end() && found->second.element) {
      // While this is false, Initialize and Empty return at once, so a rebuild requested during
      // the selection cannot clear the entries and promises behind the row being clicked.
      accept_initialize_ = false;
      cruiser* element = found->second.element;
      auto& selection = layer_selection_hooks();
      if (element->is_document) {
        if (selection.deselect_floater) selection.deselect_floater(doc, true);
        set_floating_picture(doc, nullptr);
        doc->selected = true;
      } else if (selection.select_floater) {
        selection.select_floater(doc, element, false, false, true);
      }
      accept_initialize_ = true;
    }
  }
  // Set here because a rebuild held off above would not have set it.
  current_ = TKVStringUTF8(key);
}

// Null means no cache, an unknown key or an empty thumbnail. The document returns before the lock
// test, so only layers get the overlay; it is applied to the picture built here from copied
// pixels, not to the cached map.
Fw::NativePicture* Layers::createPicture(const std::wstring& key) {
  canvas* doc = canvas::main_buffer;
  CThumbnailCache* cache = thumbnail_cache(doc);
  if (!cache) return nullptr;
  if (key == KeyOf(doc)) return picture_of(cache->Get(doc, kLayerThumbnailSize));
  auto found = entries_.find(key);
  if (found == entries_.end() || !found->second.element) return nullptr;
  cruiser* element = found->second.element;
  Fw::NativePicture* picture = picture_of(cache->Get(element, kLayerThumbnailSize));
  if (picture && (element->flags & kCruiserLocked)) {
    if (Fw::NativePicture* lock = getLockOverlay()) picture->ApplyOverlay(lock, 0.5f, 0.5f);
  }
  return picture;
}

// Loaded at first use and then kept. If loading fails, the thumbnail goes without a lock and the
// next call tries again.
Fw::NativePicture* Layers::getLockOverlay() {
  if (!lock_overlay_) {
    const std::wstring path = Fw::Object::getImagePath(std::string(kLockOverlay));
    lock_overlay_.reset(Fw::NativePicture::Load(TKVStringUTF8(path), 0, true));
  }
  return lock_overlay_.get();
}

// While suspended the flag stays up, so the first tick after resuming does the refresh. Only the
// document's promise and the current layer's are flushed: with ten layers and the third current,
// two of the eleven promises.
void Layers::Tick() {
  if (!thumbs_dirty_ || suspended_) return;
  auto list = thumbnails_.getValue();
  if (!list.empty()) {
    list.front().Flush();
    for (auto& promise : list)
      if (promise.getKey() == std::wstring(current_.getValue())) promise.Flush();
  }
  thumbnails_.notify();
  thumbs_dirty_ = false;
}

// The leading :: on the listener names the global Layers, not the class of this namespace.
void install_layers_model() {
  picture_hooks().update_layer_thumb = [](cruiser* element) {
    Layers::getInstance()->UpdateLayerThumb(element);
  };
  ::Layers::visibility_listener = [](cruiser* element, bool visible) {
    Layers::getInstance()->SetVisible(element, visible);
  };
  // A closed document's rows go with it: they hold its layers.
  layer_control_hooks().rebuild_layers_model = [] {
    // Initialize does nothing without a document, so the closed case needs Empty to drop the
    // element pointers.
    if (canvas::main_buffer) Layers::getInstance()->Initialize();
    else Layers::getInstance()->Empty();
  };
}

void install_layer_visibility_sources() {
  Layers::getInstance();  // its sources and responders are there before the interface asks
  Fw::framework_host_hooks().layer_visibility_source = [](const std::wstring& key) -> Fw::IDataSource* {
    return Layers::getInstance()->VisibilityDataSource(key);
  };
}

}  // namespace palettes
