#pragma once
// The Edit menu's clipboard commands: Cut, Copy, Paste, Paste in Place, Paste into New Image and Clear over
// the clipboard's private scrap, and their enable states.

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

// The Edit menu's enable states from the menu update categories: Copy when 27 (a selection or a
// current layer) has a value other than 0 and 17 (several layers selected) is 0; Cut when Copy is
// and 28 is not 1; Paste when 2 (a document is open) and 79 (the scrap holds something) are not
// 0. A category with no value (2) counts as not 0.
CutCopyPasteState cut_copy_paste_enables();
// Publishes those states in "enable-cut", "enable-copy" and "enable-paste".
void update_cut_copy_paste_state();
