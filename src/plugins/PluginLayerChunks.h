// How the native document writer and reader reach the 'PGFL' chunk of plug-in layers.
#pragma once

// Gives the documents' plug-in layer state record the host's pack and unpack.
void install_plugin_layer_state_hooks();
