/*
 * Records, parses, prints, plays back and lists for the script editor the steps of three gradient
 * commands. Each token has one handler, whose mode picks the job, and registration ties that
 * handler to both a keyword and a token number. Parsed text and live recording share the same
 * token layouts, so playback, printing and the editor read one form whichever way a step was made.
 * The bias travels as a double after its header, the name as a length-prefixed string, and the old
 * express step has no value at all.
 */
#include "app/colour/GradientCommandTokens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/colour/GradientCommands.h"
#include "materials/gradients/GradientExpress.h"
#include "materials/gradients/GradientLibraryTokens.h"
#include "scripting/tokens/BareToken.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// What playback needs (the requirement masks of the token table).
constexpr std::uint16_t kNeedsDocument = 0x2;
// Contains the kNeedsDocument bit: 0xA is 0x2 plus 0x8.
constexpr std::uint16_t kNeedsDocumentAndArea = 0xA;
// A gradient name is shorter than this.
constexpr std::size_t kLongestName = 255;
// The script editor's labels: the captured gradient's name and the bias.
constexpr short kCapturedNameLabel = 171;
constexpr short kBiasLabel = 134;
constexpr double kBiasStep = 1.0 / 256;
constexpr short kBiasDecimals = 3;

// Builds a length byte followed by the characters. Longer names are cut so that the count fits its
// byte: a name of 300 characters gives p[0] = 255 and 255 bytes copied. A null channel selects the
// recorder that takes none.
void PutName(session_channel* channel, const std::string& name) {
  unsigned char p[257] = {};
  const std::size_t n = std::min(name.size(), kLongestName);
  p[0] = static_cast<unsigned char>(n);
  std::memcpy(p + 1, name.data(), n);
  if (channel) rec_pascal_string_direct(channel, std::uint16_t(kTokenCaptureGradation), p);
  else rec_pascal_string(std::uint16_t(kTokenCaptureGradation), p);
}

// The header's length counts itself and the value, and the value must follow it directly, since
// playback reads the double from just behind the header.
void PutBias(session_channel* channel, double bias) {
  const token_header h{kTokenNewExpressInImage, 0, kTokenHeaderSize + kSaneDoubleSize};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  token_put_to(channel, &bias, sizeof bias, kValueExtended);
}

bool proc_capture_gradation(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("capture_gradation", proc_capture_gradation);
      register_token(kTokenCaptureGradation, proc_capture_gradation, kNeedsDocumentAndArea);
      return true;
    case kHandlerParseText: {
      unsigned char p[256] = {};
      if (!input_qstring(text, p) || !assure_eol(text)) return false;
      rec_pascal_string_direct(channel, std::uint16_t(kTokenCaptureGradation), p);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      // Checked before the subtraction below, which would otherwise give a meaningless body size
      // for a header shorter than its own size.
      if (!header || header->length < kTokenHeaderSize) return false;
      std::vector<std::uint8_t> payload;
      if (session_get_body(channel, header->length - kTokenHeaderSize, payload) != kReadOk) return false;
      std::string names[1];
      std::size_t at = 0;
      if (!take_padded_names(payload, at, names)) return false;
      if (mode == kHandlerPrintText) {
        script_output(("capture_gradation \"" + names[0] + "\"\n").c_str());
        return true;
      }
      // The name comes from the script: no question is asked while it plays.
      return capture_gradient(names[0], false);
    }
    case kHandlerEditorElement:
      // The name's end is the current offset plus the body length, the header being already behind
      // the channel's position.
      return header && header->length >= kTokenHeaderSize &&
             list_padded_name(channel, kCapturedNameLabel,
                              get_session_offset(channel) + std::int32_t(header->length - kTokenHeaderSize));
    default:
      return true;
  }
}

constexpr BareToken kExpress{"express_in_image", kTokenExpressInImage, kNeedsDocument, "express_in_image\n",
                             [] { express_image_in_ramp(); }};

bool proc_express_in_image(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kExpress, proc_express_in_image, mode, channel, text);
}

bool proc_new_express_in_image(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("new_express_in_image", proc_new_express_in_image);
      register_token(kTokenNewExpressInImage, proc_new_express_in_image, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      double bias = 0;
      // A bias outside 0 to 1, or anything left on the line, fails the parse before a token is
      // written.
      if (!kw_double(text, "bias", &bias, 0.0, 1.0) || !assure_eol(text)) return false;
      PutBias(channel, bias);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      double bias = 0;
      if (session_get_bytes(channel, &bias, sizeof bias, kValueExtended)) return false;
      if (mode == kHandlerPrintText) {
        char line[64];
        // Five decimals round the stored value: a bias of 1/256, 0.00390625, prints as 0.00391, so
        // text parsed back can differ slightly from the recorded step.
        std::snprintf(line, sizeof line, "new_express_in_image bias %8.5f\n", bias);
        script_output(line);
        return true;
      }
      // A damaged step cannot turn the gradient further than once round.
      ei_thresh1 = std::clamp(bias, 0.0, 1.0);
      // The call takes no bias argument, so ei_thresh1 has to be set before it.
      do_grad_express(true);
      return true;
    }
    case kHandlerEditorElement:
      // The slider is given the value's offset, so it must be added before the read below moves
      // past the value.
      add_sl_slider_double(kBiasLabel, get_session_offset(channel), 0.0, 1.0, kBiasStep, kBiasDecimals);
      return session_get_bytes(channel, nullptr, sizeof(double), kValueExtended) == kReadOk;
    default:
      return true;
  }
}

}  // namespace

void rec_capture_gradation(const std::string& name) { PutName(nullptr, name); }
void rec_express_in_image() { rec_token(std::uint16_t(kTokenExpressInImage)); }
void rec_new_express_in_image(double bias) { PutBias(nullptr, bias); }

std::span<const script_handler> gradient_command_script_handlers() {
  // Static, because the returned span only points at the array and must stay valid after the call.
  static constexpr script_handler kHandlers[] = {proc_capture_gradation, proc_express_in_image,
                                                 proc_new_express_in_image};
  return kHandlers;
}
