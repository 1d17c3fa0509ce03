// Loading a nozzle: a native document whose note describes its grid of items, for example
// "image hose 12 items (height 40, width 30)", becomes the picture the image hose paints from.
// The document gets no window; it stays loaded until another nozzle replaces it.
#pragma once

#include <string>
#include <string_view>

#include "materials/patterns/NozzleState.h"

class picture;

// The file chosen in playback could not be read and none was chosen instead.
constexpr short kAlertNozzleNotChosen = 333;
// The document read is not a nozzle (its note describes no grid of items that fits it).
constexpr short kAlertNotANozzle = 334;
// The palette objects that show the loaded nozzle's name.
constexpr short kUpdateNozzleName = 245;

// Reads a nozzle note (the text alone, no length byte) for a picture of `width` by `height`
// pixels. True when it describes a nozzle: the layout is then written into `into` (its picture,
// buffers and counters are left alone); otherwise `into` is unchanged. Case does not matter.
bool get_structured_clone_info(std::string_view note, int width, int height, NozzleState& into);
// The same with the picture's own note and size.
bool get_structured_clone_info(picture* source, NozzleState& into);
// The note that describes `state`'s layout, in the form of its index rank.
std::string structured_clone_note(const NozzleState& state);

// Gives back the loaded nozzle: its document and the row buffers; the layout is cleared.
void ResetSCloneGlobals();

// Load Nozzle: the open dialog in its image hose mode (native documents only); the document
// chosen becomes the nozzle when its note describes one, otherwise stop alert 334 and no nozzle
// is loaded. True when a nozzle was loaded.
bool structured_clone_open();

// The playback of a recorded nozzle load: the file `name` in the image hoses' folder, or one
// chosen in the open dialog when that cannot be read (none: stop alert 333). Stop alert 334 when
// the document is not a nozzle. True when a nozzle was loaded.
bool load_nozzle_playback(const std::string& name);
