/*
 * Implements the undo and redo script commands, which carry no values. Both handlers pass their
 * own constant row to one shared body, which registers, parses, prints or plays according to the
 * mode. A mode it does not know succeeds without doing anything.
 */
#include "picture/UndoTokens.h"

#include "picture/Picture.h"
#include "picture/UndoRedo.h"
#include "scripting/Recorders.h"
#include "scripting/ScriptRegistry.h"
#include "scripting/ScriptText.h"

namespace {

// The play pointer takes no arguments and no context, which is why the rows below can use only
// lambdas that capture nothing.
struct BareToken {
  char const* keyword;
  std::uint16_t token;
  std::uint16_t requirements;
  char const* line;
  void (*play)();
};

// One handler body for both tokens: they differ only in their table row.
bool handle(BareToken const& t, script_handler self, short mode, session_channel* channel, char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword(t.keyword, self);
      register_token(short(t.token), self, short(t.requirements));
      return true;
    case kHandlerParseText:
      // Text left after the keyword fails the line before a token is written to the channel.
      if (!assure_eol(text)) return false;
      rec_token_direct(channel, t.token);
      return true;
    case kHandlerPrintText:
      script_output(t.line);
      return true;
    case kHandlerPlayBack:
      t.play();
      return true;
    default:
      return true;
  }
}

constexpr BareToken kUndoToken{"undo", kTokenUndo, kNeedsDocument | kNeedsLayers, "undo\n",
                               [] { undo(false); }};
constexpr BareToken kRedoToken{"redo", kTokenRedo, kNeedsDocument, "redo\n", [] {
                                 canvas* doc = canvas::main_buffer;
                                 // With an empty redo list the step does nothing, and the handler
                                 // still reports success.
                                 if (doc && !emptyqueue(&doc->redo_list)) redo();
                               }};

}  // namespace

void rec_undo() { rec_token(kTokenUndo); }
void rec_redo() { rec_token(kTokenRedo); }

bool proc_undo(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle(kUndoToken, proc_undo, mode, channel, text);
}

bool proc_redo(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle(kRedoToken, proc_redo, mode, channel, text);
}
