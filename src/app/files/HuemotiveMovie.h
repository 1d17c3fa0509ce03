// Huemotive Movie: the editor's line run on every frame of the front document's frame stack, each
// frame stored back as it is done; a clone-source movie's frames, in step, are the destination.
#pragma once

#include "app/commands/CommandsTypes.h"
#include "effects/huemotive/HuemotiveCommand.h"

// The progress text of the run over the frames.
inline constexpr const char* kHuemotiveMovieProgress = "Applying Huemotive(tm) Operation to Movie...";

// Nothing without a front document with a frame stack, or when the editor is cancelled or the
// line does not compile. The stack ends on the frame it started on, also after a stop.
void huemotive_movie(HuemotiveEditor editor);
// Effects ▸ Tonal Control ▸ Huemotive Movie…: the run with the Huemotive editor.
void CMDHuemotiveMovie(const CMDParams& params);
