#pragma once
// What the tools answer for the clipboard in the documents' hooks: Clear on a shape layer.

class canvas;

namespace app {

// Clear on the current shape layer of `doc`, by the current tool: the shape tools that edit points
// and the path adjuster keep no points or paths of their own yet, so they leave it; under any other
// tool the layer is deleted as Backspace deletes it (and recorded so), and the text tool's mask
// list and floater state start again.
void clear_shape_layer_by_tool(canvas* doc);
// Whether a direct selection tool is current (14, or 32 while Command is held): Clear then takes
// the selected points off the selected shapes.
bool direct_selection_current();
// Fills documents_hooks().clear_shape_layer.
void install_clipboard_hooks();

}  // namespace app
