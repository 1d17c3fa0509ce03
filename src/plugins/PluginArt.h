// The plug-in host's art interface, as far as shapes report to it: whether a shape's path is
// closed. The host keeps the last notice for each piece of art until the art is forgotten.
#pragma once

// Notes that the art's path is closed (or open).
void zadSetPathClosed(void const* art, bool closed);
// The last notice for the art; false when none came.
bool plugin_art_path_closed(void const* art, bool* closed);
// Forgets every notice (a plug-in session ends).
void forget_plugin_art();
