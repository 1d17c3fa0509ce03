// The model the framework's layers palette binds to: per layer of the current document a
// thumbnail promise (the document's first) and a visibility source for its badge, the current
// layer's key, and the responders of a click on a layer's button ("onSelectLayer") and on its
// badge ("visibility-badge-click"). Thumbnails are refreshed once a second after a change.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/DataSource.h"
#include "framework/Events.h"
#include "framework/controls/NativePicturePromise.h"
#include "framework/controls/Timer.h"
#include "kvcore/strings/KVString.h"

class cruiser;

namespace palettes {

constexpr const char* kLayersThumbnailSource = "layers-thumbnail-source";
constexpr const char* kCurrentLayer = "current-layer";
constexpr int kLayerThumbnailSize = 256;

class Layers;

class SelectLayerEventResponder : public Vonti::Tessary::Framework::EventResponder {
 public:
  SelectLayerEventResponder(const std::string& name, Layers& model)
      : Vonti::Tessary::Framework::EventResponder(name), model_(model) {}
  void onClick(const Vonti::Tessary::Framework::Object* object) override;

 private:
  Layers& model_;
};

class ClickVisibilityBadge : public Vonti::Tessary::Framework::EventResponder {
 public:
  ClickVisibilityBadge(const std::string& name, Layers& model)
      : Vonti::Tessary::Framework::EventResponder(name), model_(model) {}
  void onClick(const Vonti::Tessary::Framework::Object* object) override;

 private:
  Layers& model_;
};

class Layers : public Vonti::Tessary::Framework::NativePicturePromiseKeeper,
               public Vonti::Tessary::Framework::ITimerClient {
 public:
  struct Thumbs {
    cruiser* element = nullptr;
    std::unique_ptr<Vonti::Tessary::Framework::DataSource<bool>> visible;
  };

  static Layers* getInstance();
  // Empties the model (at quit, and between tests).
  static void finalize();

  // The current document's entries anew; nothing while a selection made here is under way.
  void Initialize();
  // No rows at all: what is left once no document is open (Initialize keeps the last document's).
  void Empty();
  void AddLayer(cruiser* element);
  void OnSetSelectedLayer(cruiser* element);
  // The thumbnails are to be refreshed at the next tick.
  void UpdateLayerThumb(cruiser* element);
  Vonti::Tessary::Framework::DataSource<bool>* VisibilityDataSource(const std::wstring& key);
  void ToggleVisibility(const std::wstring& key);
  void SetVisible(cruiser* element, bool visible);
  void SetActiveLayer(const std::wstring& key);
  std::wstring getReadableString(const std::wstring&) override { return {}; }
  void Tick() override;
  // Lets the timer's ticks pass without effect (while the palette is out of sight).
  void Suspend(bool suspended) { suspended_ = suspended; }

  Vonti::Tessary::Framework::DataSource<Vonti::Tessary::Framework::NativePicturePromiseList>& thumbnails() {
    return thumbnails_;
  }
  // The key of the current layer (or of the document) as text, the type an image list's
  // selection source has.
  Vonti::Tessary::Framework::DataSource<TKVStringUTF8>& currentLayer() { return current_; }
  bool thumbsDirty() const { return thumbs_dirty_; }
  const std::map<std::wstring, Thumbs>& entries() const { return entries_; }

  static std::wstring KeyOf(const cruiser* element);

 protected:
  Vonti::Tessary::Framework::NativePicture* createPicture(const std::wstring& key) override;

 private:
  Layers();
  Vonti::Tessary::Framework::NativePicture* getLockOverlay();

  Vonti::Tessary::Framework::DataSource<Vonti::Tessary::Framework::NativePicturePromiseList> thumbnails_;
  Vonti::Tessary::Framework::DataSource<TKVStringUTF8> current_;
  SelectLayerEventResponder select_;
  ClickVisibilityBadge badge_;
  std::map<std::wstring, Thumbs> entries_;
  Vonti::Tessary::Framework::Timer timer_;
  bool accept_initialize_ = true;
  bool thumbs_dirty_ = false;
  bool suspended_ = false;
  std::unique_ptr<Vonti::Tessary::Framework::NativePicture> lock_overlay_;

  static Layers* uniqueInstance;
};

// Installs the model where the picture model reaches it: thumbnails to refresh, badges to follow,
// the model rebuilt with the list.
void install_layers_model();
// Makes the model and gives the framework its visibility sources (after the framework's host).
void install_layer_visibility_sources();

}  // namespace palettes
