// A weave library of its own for a case: a scratch folder (MaterialScratch), the current weave,
// the library state and the card's values put back when the case ends, the library file closed.
#pragma once

#include <string>
#include <vector>

#include "base/ResourceStore.h"
#include "materials/MaterialScratch.h"
#include "materials/weaves/WeaveChoice.h"
#include "materials/weaves/WeaveDraft.h"
#include "materials/weaves/WeaveLibrary.h"
#include "materials/weaves/WeaveStore.h"
#include "materials/weaves/Weaving.h"
#include "ScopedRestore.h"

class WeaveLibraryScratch {
 public:
  WeaveLibraryScratch() {
    weave_library() = WeaveLibraryState{};
    weave_palette_state() = WeavePaletteState{};
    draft_alert_sink() = [](short context, short message, char) {
      current()->messages.push_back({context, message});
    };
    current() = this;
  }
  ~WeaveLibraryScratch() {
    set_global_weaving(nullptr, "");
    if (weave_library().file != -1 && !weave_library().shared)
      platform::ResourceStore::Instance().CloseFile(weave_library().file);
    for (std::int16_t file : extra) platform::ResourceStore::Instance().CloseFile(file);
    weave_library() = WeaveLibraryState{};
    draft_alert_sink() = keptSink_;
    current() = nullptr;
  }

  // A library file `name` in the scratch folder holding a weave per name: the default twill with
  // its warp `width` + 1 wide (so each can be told), shaded for odd indices.
  std::string MakeLibrary(const std::string& name, const std::vector<std::string>& weaves) {
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    const std::string path = scratch.path(name);
    store.CreateFile(path);
    const std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
    for (std::size_t i = 0; i < weaves.size(); ++i) {
      WeavingPtr w = new_weaving();
      w->warp_width = std::int16_t(i + 1);
      if (i % 2) w->fiber_type = kFibreShaded;
      write_weaving(file, *w, weaves[i]);
    }
    store.CloseFile(file);
    return path;
  }

  struct Message {
    short context, message;
    bool operator==(const Message&) const = default;
  };
  std::vector<Message> messages;
  std::vector<std::int16_t> extra;  // files a case opened itself
  MaterialScratch scratch;

 private:
  static WeaveLibraryScratch*& current() {
    static WeaveLibraryScratch* made = nullptr;
    return made;
  }
  DraftAlertSink keptSink_ = draft_alert_sink();
  ScopedRestore<WeaveLibraryState> keepLibrary_{weave_library()};
  ScopedRestore<WeavePaletteState> keepCard_{weave_palette_state()};
};
