/*
 * Fills the text engine's hooks; the copy hook casts without checking, so it must be given a text
 * layer.
 */
#include "app/hooks/TextHooks.h"

#include "picture/hooks/LayerCopyHooks.h"
#include "text/TextObject.h"

namespace app {

void install_text_renderer() { install_text_renderer_hooks(); }

void install_text_copies() {
  layer_copy_hooks().copy_text = [](cruiser* item) -> cruiser* {
    return copytext(static_cast<text_cruiser*>(item));
  };
}

}  // namespace app
