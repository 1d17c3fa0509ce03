#pragma once
// The picture model's rows of the subsystem table: the compositing buffers and
// the host functions the model calls back.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool initCompositing(AppContext& context, std::string& error);
// Installs the picture model's hooks records (installPictureHooks), then makes its pixmaps.
bool connectPictureModel(AppContext& context, std::string& error);
void installPictureHooks();
void releasePictureModel();
// Undo and redo of the mosaic's frames repaint through its renderer, a resize undone brings its
// tiles back, and a document that goes frees them (part of installPictureHooks).
void install_mosaic_hooks();
// The mosaic's record table; a table that cannot be made now is made at its first use.
bool startMosaicRecords(AppContext& context, std::string& error);

}  // namespace app
