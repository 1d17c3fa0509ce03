/*
 * Writes, reads, prints, replays and lays out for editing the four pattern tokens. The rec_
 * functions put tokens on a channel, and each proc_ handler switches on its mode to do one job for
 * its token. Tokens with a payload are written by put_capture and put_options, and the reading
 * modes must take the fields in that same order and size. Playback goes through the pattern state
 * and the functions behind the controls. Define Pattern and its toggle carry no payload and share
 * bare_token.
 */
#include "materials/patterns/PatternTokens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "materials/MaterialHooks.h"
#include "materials/patterns/PatternCapture.h"
#include "materials/patterns/PatternSource.h"
#include "materials/patterns/PatternState.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "scripting/Playback.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr double kOne = 65536.0;
// The list editor's labels.
constexpr short kCaptureTypeLabel = 440, kCaptureOffsetLabel = 443, kCaptureNameLabel = 444;
constexpr short kOptionsTypeLabel = 377, kOptionsOffsetLabel = 380;
constexpr short kPercentDisplay = 2;

// The payload of a capture token in memory; in the stream it is a two-byte type, a four-byte float
// and the counted name.
struct Capture {
  std::int16_t type = 0;  // cp_wrap_around_type - 1
  float offset = 0;
  std::string name;
};

// The name as a length byte and its characters, padded to an even size.
std::vector<std::uint8_t> counted_even(const std::string& name) {
  const std::size_t n = std::min<std::size_t>(name.size(), 255);
  // The size is the length byte plus the characters, rounded up to even: 3 characters take 4
  // bytes, and 4 characters take 6, the last a zero. The cap of 255 above is what one length byte
  // can hold.
  std::vector<std::uint8_t> out((n + 2) & ~std::size_t(1), 0);
  out[0] = std::uint8_t(n);
  std::memcpy(out.data() + 1, name.data(), n);
  return out;
}

void put_capture(session_channel* channel, const Capture& c) {
  const std::vector<std::uint8_t> name = counted_even(c.name);
  // The length covers the whole token, header included; the 6 is the type's two bytes and the
  // offset's four. A three-character name therefore gives the header size plus 10.
  const token_header h{kTokenCapturePattern, 0, std::uint32_t(kTokenHeaderSize + 6 + name.size())};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  token_put_to(channel, &c.type, 2, kValueShorts);
  token_put_to(channel, &c.offset, 4, kValueLongs4);
  token_put_to(channel, name.data(), std::int32_t(name.size()), kValueBytes);
}

bool read_capture(session_channel* channel, Capture& c) {
  unsigned char name[256] = {};
  if (session_get_short(channel, &c.type) != kReadOk ||
      session_get_bytes(channel, &c.offset, 4, kValueLongs4) != kReadOk ||
      session_get_pstring2(channel, name) != kReadOk)
    return false;
  // The first byte is the length, so the characters start at name + 1 and a name of length 0 gives
  // an empty string.
  c.name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
  return true;
}

// A capture token may be the header alone, which stands for a capture with default settings; the
// handler asks this before it reads any field.
bool has_payload(const token_header* header) { return header && header->length > kTokenHeaderSize; }

void put_options(session_channel* channel, std::int16_t type, std::int32_t offset) {
  const token_header h{kTokenPatternOptions, 0, kTokenHeaderSize + 6};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  token_put_to(channel, &type, 2, kValueShorts);
  token_put_to(channel, &offset, 4, kValueLongs);
}

// A script played over the frames of a movie that is the clone source leaves another
// document's pattern alone.
bool skipped_over_frames(char** text, bool& overFrames) {
  // Without a text handle there is no playback state to consult, so the token is not taken as
  // played over frames and is not skipped.
  const playback_state* state = text ? playback_of(text) : nullptr;
  overFrames = state && state->mode == 3;
  return overFrames && picture_state.clone_movie && clone_source != canvas::main_buffer;
}

bool bare_token(short token, short mode, session_channel* channel, token_header* header, char** text,
                script_handler self, void (*play)(bool keepMovie)) {
  // The modes of a token that is only a header. `token` picks the word to print, `self` is the
  // handler to register, and `play` is the action on playback.
  switch (mode) {
    case kHandlerRegister:
      register_token_row(token, self);
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      rec_token_direct(channel, std::uint16_t(token));
      return true;
    case kHandlerPrintText:
      script_output(token == kTokenDefinePattern ? "define_pattern\n" : "toggle_pattern\n");
      return skip_token(channel, header) == kReadOk;
    case kHandlerPlayBack: {
      // The token is passed before the action is considered, so the channel stands at the next
      // token even when the action is left out.
      if (skip_token(channel, header) != kReadOk) return false;
      bool overFrames = false;
      // overFrames is also the keepMovie argument: defining the pattern again on each frame must
      // not clear the movie flag of a document that already is the source.
      if (!skipped_over_frames(text, overFrames)) play(overFrames);
      return true;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

}  // namespace

void rec_capture_pattern() {
  const PatternCaptureState& cp = pattern_capture_state;
  // The state counts types from 1 and the token from 0, so type 3 is written as 2.
  put_capture(nullptr,
              {std::int16_t(cp.cp_wrap_around_type - 1), float(cp.cp_half_drop_offset), cp.cp_name_string});
}

void rec_define_pattern() { rec_token(kTokenDefinePattern); }
void rec_toggle_pattern() { rec_token(kTokenTogglePattern); }

void rec_pattern_options_direct(session_channel* channel) {
  if (!GetCurrentPatternFromLibrary()) return;
  put_options(channel, get_pattern_type(), pattern_source_state.pattern_offset);
}

void rec_pattern_options() { rec_pattern_options_direct(nullptr); }

bool proc_capture_pattern(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenCapturePattern, proc_capture_pattern);
      return true;
    case kHandlerParseText: {
      // The word alone on its line is the short form and becomes a token without payload. Once
      // wrap_around is there, the offset and the name are required too.
      if (!kw_optional(text, "wrap_around")) {
        if (!assure_eol(text)) return false;
        rec_token_direct(channel, kTokenCapturePattern);
        return true;
      }
      Capture c;
      double offset = 0;
      unsigned char name[256] = {};
      // The keyword wrap_around has been consumed above, so no keyword is passed here and only its
      // number, 0 to 2, is read.
      if (!kw_short(text, nullptr, &c.type, 0, 2) ||
          !kw_double(text, "half_drop_offset", &offset, 0.0, 1.0) || !kw_next(text, "name") ||
          !input_qstring(text, name) || !assure_eol(text))
        return false;
      c.offset = float(offset);
      c.name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
      put_capture(channel, c);
      return true;
    }
    case kHandlerPrintText: {
      if (!has_payload(header)) {
        script_output("capture_pattern\n");
        return true;
      }
      Capture c;
      if (!read_capture(channel, c)) return false;
      // A name holds at most 255 bytes, which leaves room for the keywords and numbers; snprintf
      // cuts the line at the buffer's end in any case.
      char line[400];
      std::snprintf(line, sizeof line, "capture_pattern wrap_around %d half_drop_offset %8.4f name \"%s\"\n",
                    c.type, double(c.offset), c.name.c_str());
      script_output(line);
      return true;
    }
    case kHandlerPlayBack: {
      PatternCaptureState& cp = pattern_capture_state;
      if (has_payload(header)) {
        Capture c;
        if (!read_capture(channel, c)) return false;
        // read_capture does not check ranges as the text parser does, so the values are brought
        // into range here. A type of 2 becomes 3, and a type of 7 becomes 3 as well.
        cp.cp_half_drop_offset = std::clamp(double(c.offset), 0.0, 1.0);
        cp.cp_wrap_around_type = short(std::clamp<int>(c.type, 0, 2) + 1);
        cp.cp_name_string = c.name.substr(0, kPatternNameLimit - 1);
      } else {
        // The short form sets every field, since the state may still hold the type, offset and
        // name of an earlier capture.
        cp.cp_name_string = default_pattern_name();
        cp.cp_wrap_around_type = 1;
        cp.cp_half_drop_offset = 0.0;
      }
      // The state must be filled before this call, which is given no settings of its own. Where no
      // hook is installed the token still counts as played.
      if (auto capture = material_hooks().capture_pattern) capture(true);
      return true;
    }
    case kHandlerEditorElement: {
      if (!has_payload(header)) return true;
      // Each element is given the session offset of its value, so the offset is taken before the
      // read that moves past that value. The order type, offset, name is the one put_capture
      // writes.
      add_sl_radio_buttons(kCaptureTypeLabel, get_session_offset(channel), 3);
      if (session_get_bytes(channel, nullptr, 2, kValueShorts) != kReadOk) return false;
      add_sl_slider_float(kCaptureOffsetLabel, get_session_offset(channel), 0.0f, 1.0f, 1.0f / 256,
                          kPercentDisplay);
      if (session_get_bytes(channel, nullptr, 4, kValueLongs4) != kReadOk) return false;
      // What remains after the header and the six fixed bytes is the counted name with its
      // padding: 4 bytes for a name of three characters.
      const std::int32_t size = std::int32_t(header->length - kTokenHeaderSize - 6);
      add_sl_pascal_string(kCaptureNameLabel, get_session_offset(channel), short(size));
      return session_get_bytes(channel, nullptr, size, kValueBytes) == kReadOk;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

bool proc_define_pattern(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return bare_token(kTokenDefinePattern, mode, channel, header, text, proc_define_pattern, do_define_pattern);
}

bool proc_toggle_pattern(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return bare_token(kTokenTogglePattern, mode, channel, header, text, proc_toggle_pattern, toggle_pattern);
}

bool proc_pattern_options(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenPatternOptions, proc_pattern_options);
      return true;
    case kHandlerParseText: {
      std::int16_t type = 0;
      std::int32_t offset = 0;
      if (!kw_short(text, "pattern_type", &type, 0, 2) || !kw_fixed(text, "offset", &offset, 0.0, 1.0) ||
          !assure_eol(text))
        return false;
      put_options(channel, type, offset);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::int16_t type = 0;
      std::uint32_t offset = 0;
      // The offset travels as an unsigned long and is cast back to signed wherever it is used.
      if (session_get_short(channel, &type) != kReadOk || session_get_long(channel, &offset) != kReadOk)
        return false;
      if (mode == kHandlerPrintText) {
        char line[96];
        std::snprintf(line, sizeof line, "pattern_options pattern_type %d offset %5.3f\n", type,
                      std::int32_t(offset) / kOne);
        script_output(line);
        return true;
      }
      // The offset goes first because set_pattern_type clears it for type 0; in the other order a
      // type 0 token would leave its offset in pattern_offset.
      set_pat_offset(std::int32_t(offset));
      set_pattern_type(type);
      // A pattern that was of type 1 when the offset came takes it now, as the token says.
      apply_pattern_offset();
      return true;
    }
    case kHandlerEditorElement:
      add_sl_radio_buttons(kOptionsTypeLabel, get_session_offset(channel), 3);
      if (session_get_bytes(channel, nullptr, 2, kValueShorts) != kReadOk) return false;
      // The slider works on the raw 16.16 value: 65536 is the whole tile and a step of 655 is
      // about one hundredth of it.
      add_sl_slider_fixed(kOptionsOffsetLabel, get_session_offset(channel), 0, 65536, 655, kPercentDisplay);
      return session_get_bytes(channel, nullptr, 4, kValueLongs) == kReadOk;
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

std::span<const script_handler> pattern_script_handlers() {
  // The table is static, so the span returned stays valid after the call.
  static constexpr script_handler kHandlers[] = {proc_capture_pattern, proc_define_pattern,
                                                 proc_toggle_pattern, proc_pattern_options};
  return kHandlers;
}
