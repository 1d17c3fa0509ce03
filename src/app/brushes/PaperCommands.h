#pragma once
// The Papers palette's commands: capturing a seamless paper from the selection and inverting the
// paper.

#include <string>

#include "app/brushes/BrushesState.h"
#include "app/commands/CommandsTypes.h"

constexpr short kCapturePaperDialog = 98;

// The crossfade the capture dialog starts from; kept between captures.
inline int& capture_crossfade = brushes_state().capture_crossfade;

namespace platform {
class Dialog;
}

// The new paper's name typed in `field`: false while it is empty, and with alert 335 when it has
// 32 characters or more (the dialog then stays).
bool paper_name_accepted(const platform::Dialog& dialog, int field, std::string& name);

// Dialog 98: the name (OK only with one; 32 or more characters give alert 335 and the dialog
// stays) and the crossfade, rounded to whole pixels. False when cancelled or not shown.
bool get_texture_name(std::string& name, int& crossfade);
// Captures the document's selection (or the whole picture) as a new paper of the library and
// chooses it.
void do_capture_texture();

// "MenuPapersPal|Capture_Paper" and "MenuPapersPal|Invert_Paper".
void CMDCaptureTexture(const CMDParams& params);
void CMDToggleInvertPaperGrain(const CMDParams& params);
// "MenuPapersPal|Texture_Previews": shows or hides the palette of the papers as they look applied
// to the canvas ("paper-previews-visible"); checked while it shows.
void CMDTogglePaperPreviews(const CMDParams& params);
int paper_previews_checked();

class DispatcherFunctions;
// The paper palette's functions under the names the legacy operations use: the sliders' setters
// and the procedures that run on their release, and the directional toggle.
void bind_paper_palette_functions(DispatcherFunctions& functions);
