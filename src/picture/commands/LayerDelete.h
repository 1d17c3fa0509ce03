// The Layers menu's Delete Layer and the layer's canvas-size command (expand).
#pragma once

// With an unlocked current layer: deletes its layer mask when that is selected in the mask list
// (and `skip_mask` is false), else the layer itself through the document's delete command, which
// is recorded.
void delete_btn_proc(bool skip_mask);
// Runs the canvas-size command on the current layer, asking for the margins, then marks the
// document changed and refreshes the layer's position read-out.
void expand_btn_proc();
