#pragma once
// The Layers menu's wet-media commands: a new watercolour layer, drying and wetting the current
// one, lifting the canvas into one, and drying or diffusing the digital watercolour of the
// current layer (or of the document when no layer is current).

#include "app/commands/CommandsTypes.h"

// "MenuLayers|New_Watercolor_Layer": a new watercolour layer above the current layer.
void CMDWetPaint(const CMDParams& params);
void CMDDryWaterColorLayer(const CMDParams& params);
// "MenuLayers|New_Liquid_Ink_Layer": a new liquid-ink layer above the current layer.
void CMDNewLiquidInkLayer(const CMDParams& params);
// "MenuCanvas|Clear_Impasto": flattens the depth of the current image layer or the document.
void CMDClearImpasto(const CMDParams& params);
void CMDWetEntireWaterColorLayer(const CMDParams& params);
void CMDLiftCanvasToWaterColorLayer(const CMDParams& params);
// "MenuLayers|Dry_Digital_Watercolor": merges the wet paint of the current image layer (or the
// document) into its colour, as one undoable step.
void CMDDryCanvas(const CMDParams& params);
// "MenuLayers|Diffuse_Digital_WC": lets the wet paint spread once more.
void CMDDiffuseDigitalWaterColor(const CMDParams& params);

class picture;
// Before an operation that cannot keep wet digital watercolour: with `ask`, asks (alert 146 with
// string 229 of list 400) and returns false when the user declines; then dries the picture's wet
// paint for good (its wet state goes). True when the operation may go on.
bool dry_digital_wet_dialog(picture* p, bool ask);
