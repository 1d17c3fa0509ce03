// Turning a layer that is not a plain image layer (a plug-in layer, shape, text, group or
// reference layer) into one before its pixels are changed, with the question that asks first, the
// variant for the members of a group, the way back from a plug-in layer to its base picture, and
// the two script tokens that record and replay them.
#pragma once

#include "scripting/tokens/ScriptHandler.h"

class cruiser;
class cruiser_group;

constexpr short kTokenCommitToFloater = 284;
constexpr short kTokenRevertToOriginal = 292;
constexpr short kCommitQuestionDialog = 155;
constexpr short kAlertShapeCannotCommit = 573;

// Commits `item`; none: every selected layer of the current document. True when anything was.
bool commit_to_floater(cruiser* item);
// Asks first (unless the preference says not to), then commits; false when nothing may be or was.
bool commit_to_floater_dialog(cruiser* item);
bool commit_floater_group(cruiser_group* group);
void rec_commit_to_floater();
// The current plug-in layer gives way to a copy of its base picture, with undo and its token.
void pf_revert_to_original();
// An image layer that shows a transformed reference to a picture rather than pixels of its own.
bool IsReferenceLayer(cruiser const* item);
// A shape that will give pixels: filled, or stroked with a width, and not of exactly one point.
bool shape_can_commit(cruiser const* item);

bool proc_commit_to_floater(short mode, session_channel* channel, token_header* header, char** text,
                            bool alternate);
bool proc_revert_to_original(short mode, session_channel* channel, token_header* header, char** text,
                             bool alternate);
