// The script step of picking a row of the mask list as the painting target: token 282,
// "select_mask", with the row's kind and its 1-based place among the rows of that kind.
#pragma once

#include "scripting/tokens/ScriptHandler.h"

class picture;
struct mask_entry;

constexpr short kTokenSelectMask = 282;
// The script list's labels of the two values.
constexpr short kMaskTypeListLabel = 428;
constexpr short kMaskIndexListLabel = 429;

// Records the choice of `row` of the current document's mask list; nothing for a row the list
// does not hold.
void rec_select_mask(picture* p, mask_entry* row);
// A click on a row of the masks list. In its eye box the row's visibility flips and the change is
// recorded (token 290). Elsewhere a hidden channel or layer mask is shown (a document channel
// alone, hiding the image), then the row is selected and the choice recorded; nothing for the row
// already selected.
void handle_item_click(mask_entry* row, bool in_eye = false);
bool proc_select_mask(short mode, session_channel* channel, token_header* header, char** text,
                      bool alternate);
