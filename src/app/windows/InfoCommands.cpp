/*
 * Menu handlers that ignore their parameters and pass a fixed mode number to the Info palette's
 * setters, which do the updating.
 */
#include "app/windows/InfoCommands.h"

#include "app/windows/InfoPalette.h"

void CMDInfoRGBActual(const CMDParams&) { InfoPalSetRGBMode(0); }
void CMDInfoRGBPercentage(const CMDParams&) { InfoPalSetRGBMode(1); }
void CMDInfoRGBHex(const CMDParams&) { InfoPalSetRGBMode(2); }
void CMDInfoPreviewCanvas(const CMDParams&) { InfoPal_SetPreviewMode(0); }
void CMDInfoPreviewLayout(const CMDParams&) { InfoPal_SetPreviewMode(1); }
