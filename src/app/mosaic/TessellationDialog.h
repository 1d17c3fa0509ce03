// Canvas ▸ Make Tessellation: the dialog that stays up while sites are drawn on the document or
// scattered by its actions, the lines of the triangles or cells over the image meanwhile, and the
// tiles made from them when it closes.
#pragma once

#include "app/commands/CommandsTypes.h"

class TsryEditArea;
class canvas;

namespace platform {
class DialogHost;
}

constexpr short kTessellationDialog = 306, kTessellationModesMenu = 15, kTessellationActionsMenu = 19;
constexpr short kAlertTessellationNoMosaic = 20;

// The whole command on the current edit area's document; nothing without one or without its
// dialog.
void do_voronoi(platform::DialogHost& host);
// The overlay of the open dialog over `pic` when `area` shows it.
void tesselation_draw(TsryEditArea* area, canvas* pic);
// The tiles from the current sites, as the dialog's Done makes them: the mosaic reset, the tiles
// laid and rendered, the undo frames closed. False when the mosaic could not be started.
bool finish_tessellation(canvas* doc);

void CMDMakeTesselation(const CMDParams& params);
