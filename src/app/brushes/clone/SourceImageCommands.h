// The Source Image card's commands and its preview: a picture chosen in the open dialog, or the
// document's own image, becomes the document's clone-source layer; the preview shows the clone
// source when it is a document's embedded one.
#pragma once

#include "app/commands/CommandsTypes.h"

namespace palettes {
class palette_obj;
}
namespace platform {
struct Event;
}

// With a document, a picture read through the open dialog ("Select Source Image") becomes its
// clone-source layer; without one, a document opened through it embeds its own image.
void CMDSourceImageSelectImage(const CMDParams& params);
// The current document's own image becomes its clone-source layer.
void CMDSourceImageUseOpenImage(const CMDParams& params);

// A press on the preview chooses a source image, unless another picture than the document's
// embedded source is the clone source (or there is no document).
void source_image_hit(palettes::palette_obj* control, const platform::Event* event);
// Draws the preview: white, with the embedded clone source's thumbnail centred on it.
void SourceImageRedraw(palettes::palette_obj* control);
// Puts the two procedures in their slots.
void register_source_image_procedures();
