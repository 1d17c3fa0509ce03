// The Canvas menu's grid, ruler and guide commands.
#pragma once

// A forward declaration is enough because the handlers take their parameters by reference; a
// source file that reads a member of the structure needs the full definition.
struct CMDParams;

void CMDToggleGrid(const CMDParams& params);
void CMDTogglePerspectiveGrid(const CMDParams& params);
void CMDToggleSnapToGrid(const CMDParams& params);
void CMDGridOptions(const CMDParams& params);
void CMDToggleRulers(const CMDParams& params);
void CMDToggleSnapToRulers(const CMDParams& params);
void CMDRulerOptions(const CMDParams& params);
void CMDToggleGuides(const CMDParams& params);
void CMDSnapToGuides(const CMDParams& params);
