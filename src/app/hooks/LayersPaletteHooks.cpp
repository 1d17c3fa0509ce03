/*
 * Connects the palettes' thumbnail code to the canvas and dispatcher hooks.
 */
#include "app/hooks/LayersPaletteHooks.h"

#include "app/base/DispatcherHooks.h"
#include "palettes/ListRefresh.h"
#include "palettes/Thumbnails.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/CanvasHooks.h"
#include "platform/Backend.h"

namespace app {

namespace {
bool button_down() {
  platform::Backend* backend = window_object_hooks().backend;
  // Without a backend no button counts as held; otherwise any nonzero state does.
  return backend && backend->buttonState() != 0;
}
}  // namespace

void install_layers_palette_hooks() {
  canvas_hooks().create_thumbnail_container = palettes::CreateThumbnailContainer;
  canvas_hooks().document_changed = palettes::mark_changed_thumbnails;
  // The button is read at each update, not once at installation.
  dispatcher_hooks().update_thumbnails = [] { palettes::update_list_thumbnails(button_down()); };
}

}  // namespace app
