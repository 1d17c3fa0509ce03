#pragma once
// The Edit menu's clipboard commands: Cut, Copy, Paste, Paste in Place, Paste into New Image and Clear over
// the clipboard's private scrap.

#include "app/commands/CommandsTypes.h"
#include "documents/Clipboard.h"

void CMDCut(const CMDParams& params);
void CMDCopy(const CMDParams& params);
void CMDPaste(const CMDParams& params);
void CMDPasteInPlace(const CMDParams& params);
void CMDClear(const CMDParams& params);
void CMDPasteInNewImage(const CMDParams& params);

// A new document, in its window, made of the scrap (an image or wet-media layer) over the paper
// colour of new documents; false without such a scrap or when it could not be made.
bool paste_into_new_picture();
