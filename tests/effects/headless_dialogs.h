// The effects' dialogs answered headless from the program's resources: while it lives, the
// resource file is open, its dialog host and alert presenter are current and the effects host is
// the program's (the one before comes back afterwards).
#pragma once

#include <cstdint>

#include "ScopedRestore.h"
#include "TestPaths.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "app/hooks/EffectHooks.h"
#include "base/ResourceStore.h"
#include "app/effects/EffectDialogKit.h"
#include "effects/core/EffectsHooks.h"
#include "platform/dialogs/Dialog.h"
#include "platform/backends/HeadlessBackend.h"

namespace effecttest {

struct HeadlessDialogs {
  HeadlessDialogs() {
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    SetAlertPresenter(&presenter);
    platform::DialogHost::setCurrent(&host);
    app::installEffectsHooks();
  }
  ~HeadlessDialogs() {
    platform::DialogHost::setCurrent(nullptr);
    SetAlertPresenter(nullptr);
    platform::ResourceStore::Instance().CloseFile(resources);
  }
  HeadlessDialogs(const HeadlessDialogs&) = delete;
  HeadlessDialogs& operator=(const HeadlessDialogs&) = delete;
  bool ready() const { return resources != -1; }
  // The dialog as it stands on the screen, its frame included.
  platform::Surface Shot(const platform::Dialog& d) {
    backend.screen().compose();
    const platform::Rect frame = d.windowBounds();
    const platform::Surface& screen = backend.screen().surface();
    platform::Surface shot(frame.width, frame.height);
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) shot.setPixel(x, y, screen.pixel(frame.x + x, frame.y + y));
    return shot;
  }

  ScopedRestore<EffectsHooks> savedHost{effects_hooks()};
  ScopedRestore<EffectDialogKit> savedKit{effect_dialog_kit()};
  platform::HeadlessBackend backend{1024, 768};
  platform::DialogHost host{backend};
  DialogAlertPresenter presenter{host};
  std::int16_t resources = -1;
};

}  // namespace effecttest
