// The idle work of a null event, in one list of steps in the order they run:
// cursor tracking, the tile file's write error, the wet layers' diffusion,
// the background tier (mask bounds, writing one changed tile out, the full
// tile file), the carets. The steps of subsystems the program does not have
// yet call their entries of DispatcherHooks, which stay null until then.
#pragma once

#include "app/base/AppContext.h"
#include "app/base/ShellGlobals.h"
#include "base/Event.h"

// Runs every step; `idle` null: without the background tier and the text tool's caret.
void idle_work(app::AppContext& context, const platform::Event& event, IdleStateParams* idle);

// Writes one changed tile of the raster engine out, unless the preferences
// keep tiles in memory or writing is held after a failure the user was told
// of. True when a tile was written.
bool write_one_dirty_tile();
// After a failure of the tile file was shown, writing waits for the user's next action.
void release_tile_writes();
bool tile_writes_held();

// Alert numbers of the tile file's failures.
constexpr short kAlertTileFileFull = 74;
constexpr short kAlertTileFileError = 75;
