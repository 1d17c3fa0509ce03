// What a plug-in's changes to shapes owe the document, batched: the art suite calls
// plugin_touched_art after changing a shape's segments or style, and once more to flush.
#pragma once

class shape;

// Tells the plug-in host whether a shape's path is closed; installed at start-up.
struct PluginArtHooks {
  void (*zadSetPathClosed)(void const* art, bool closed) = nullptr;
};
PluginArtHooks& plugin_art_hooks();

// The pending touches are processed when `flush` is set or two are already pending: for each, the
// host hears whether its path is closed; new bounds are computed (and its group's rectangle) when
// its bounds changed and `update_bounds` is set; it is redrawn when it asked to be; the document is
// marked changed. Then `s` (when given) is added to the pending touches, or its flags are added to
// its pending entry.
void plugin_touched_art(shape* s, bool bounds_changed, bool needs_inval, bool flush, bool update_bounds);
