/*
 * Ties the script words for undo and redo to their actions. The recorders emit a bare token
 * number, and each handler gives handle_bare_token the constant describing its word.
 */
#include "picture/model/UndoTokens.h"

#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "scripting/tokens/BareToken.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"

namespace {

constexpr BareToken kUndoToken{"undo", kTokenUndo, kNeedsDocument | kNeedsLayers, "undo\n",
                               [] { undo(false); }};
// Tests for a current document and a non-empty redo list itself, so the word does nothing when
// there is nothing to redo.
constexpr BareToken kRedoToken{"redo", kTokenRedo, kNeedsDocument, "redo\n", [] {
                                 canvas* doc = canvas::main_buffer;
                                 if (doc && !emptyqueue(&doc->redo_list)) redo();
                               }};

}  // namespace

void rec_undo() { rec_token(kTokenUndo); }
void rec_redo() { rec_token(kTokenRedo); }

bool proc_undo(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kUndoToken, proc_undo, mode, channel, text);
}

bool proc_redo(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kRedoToken, proc_redo, mode, channel, text);
}
