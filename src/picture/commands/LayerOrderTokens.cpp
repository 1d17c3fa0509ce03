/*
 * Runs the stacking-order script commands through one shared `handle`, driven by two constant
 * descriptors that pair each keyword with the function it plays. Both proc functions are thin
 * wrappers that also pass their own address, since that is what gets registered. The direction
 * travels as the token's flag: parsing turns the matched keyword into 1 or 0, and printing and
 * playback turn the flag back into a keyword or a call.
 */
#include "picture/commands/LayerOrderTokens.h"

#include "picture/model/Canvas.h"
#include "picture/tree/LayerOrder.h"
#include "scripting/Recorders.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenHeader.h"

namespace {

// One token, two commands: the flag says which.
struct OrderToken {
  // The _1 members go with a nonzero flag and the _0 members with zero; swapping only one pair
  // would make the printed script disagree with what plays.
  std::uint16_t token;
  char const* keyword_1;
  char const* keyword_0;
  void (*play_1)(cruiser*);
  void (*play_0)(cruiser*);
};

constexpr OrderToken kForwardBackward{kTokenFloatingForwardBackward, "floating_forward_one",
                                      "floating_backward_one", forwards_one, back_one};
constexpr OrderToken kFrontBack{kTokenFloatingFrontBack, "floating_bring_to_front", "floating_send_to_back",
                                bring_to_front, send_to_back};

bool handle(OrderToken const& t, script_handler self, short mode, session_channel* channel,
            token_header* header, char** text, bool alternate) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword_alternate(t.keyword_1, self, true);
      register_keyword_alternate(t.keyword_0, self, false);
      register_token(short(t.token), self, short(kNeedsDocument | kNeedsFloatingLayer));
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      // For "floating_backward_one", registered with false, flag 0 is recorded, which later prints
      // as `keyword_0` and plays `back_one`.
      rec_token_and_flags_direct(channel, t.token, alternate ? 1 : 0);
      return true;
    case kHandlerPrintText:
      if (!header) return false;
      script_output(header->second ? t.keyword_1 : t.keyword_0);
      script_output("\n");
      return true;
    case kHandlerPlayBack: {
      if (!header) return false;
      canvas* doc = canvas::main_buffer;
      cruiser* l = doc ? doc->current_layer : nullptr;
      // No document or no current layer still counts as handled: nothing moves and nothing is
      // recorded.
      if (!l) return true;
      std::uint16_t const flag = header->second;
      (flag ? t.play_1 : t.play_0)(l);
      rec_token_and_flags(t.token, flag);
      return true;
    }
    default:
      return true;
  }
}

}  // namespace

bool proc_float_forward_backward(short mode, session_channel* channel, token_header* header, char** text,
                                 bool alt) {
  return handle(kForwardBackward, proc_float_forward_backward, mode, channel, header, text, alt);
}

bool proc_float_front_back(short mode, session_channel* channel, token_header* header, char** text,
                           bool alt) {
  return handle(kFrontBack, proc_float_front_back, mode, channel, header, text, alt);
}
