/*
 * Converts colour settings to script tokens and back. A colour or paper token is a header followed
 * by one packed RGB long; its handler switches on the mode to register itself, parse text into a
 * token, print a token as text or play it. Playing a colour change folds a run of them into the
 * last, stores it, records it again and spreads it through the picker. The printable-colours mode
 * goes through set_printable_colors_check, which starts or ends the separation model, and the two
 * functions that call it here record the result.
 */
#include "colour/ColourTokens.h"

#include <cstdio>

#include "colour/ColorSetTokens.h"
#include "colour/ColourAnnotations.h"
#include "colour/ColourHooks.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "colour/Separation.h"
#include "framework/IndexString.h"
#include "picture/model/Canvas.h"
#include "raster/colour/ColourModel.h"
#include "scripting/tokens/ChangedMask.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/Recorders.h"
#include "scripting/text/ScriptPrinters.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/ShortParameter.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// The full token length; read_rgb refuses a header with any other.
constexpr std::uint32_t kColourTokenBytes = kTokenHeaderSize + 4;

// A null channel stands for all recording channels, which is how the rec_ functions below use it.
void put_colour_token(session_channel* channel, std::uint16_t token, std::uint16_t flag, std::uint32_t rgb) {
  const token_header header{token, flag, kColourTokenBytes};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, &rgb, 4, kValueLongs);
}

// "red R green G blue B" to the end of the line, each clamped to a byte.
bool parse_rgb(char** text, std::uint32_t* rgb) {
  // The three keywords are required in this order, and `rgb` is written only when the whole line
  // parses. "red 255 green 128 blue 0" gives 0xFF8000.
  short r = 0, g = 0, b = 0;
  if (!kw_short(text, "red", &r, 0, 255) || !kw_short(text, "green", &g, 0, 255) ||
      !kw_short(text, "blue", &b, 0, 255) || !assure_eol(text))
    return false;
  *rgb = std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
  return true;
}

// The length is checked before anything is read. The top byte comes through unmasked, so the
// playback code clears it.
bool read_rgb(session_channel* channel, const token_header* header, std::uint32_t* rgb) {
  return header && header->length == kColourTokenBytes && session_get_long(channel, rgb) == kReadOk;
}

// Writes the form parse_rgb reads back. The longest keyword used, background_color, makes 44
// characters at most, well within the buffer.
void print_rgb(const char* keyword, std::uint32_t rgb) {
  char line[96];
  std::snprintf(line, sizeof line, "%s red %u green %u blue %u\n", keyword, unsigned((rgb >> 16) & 0xFF),
                unsigned((rgb >> 8) & 0xFF), unsigned(rgb & 0xFF));
  script_output(line);
}

// Without the hook, playback cannot be stopped here.
bool playback_aborted() { return script_session_hooks().test_abort && script_session_hooks().test_abort(); }

// Moves past every colour change of the same colour that follows at once, so that a run plays as
// its last value; the channel is left after the last one taken. False when reading failed or the
// user stopped the playback.
bool last_of_run(session_channel* channel, std::uint16_t flag, std::uint32_t* rgb) {
  for (;;) {
    // Tested on each turn, so a long run can still be interrupted.
    if (playback_aborted()) return false;
    // Remembered so that a token which does not belong to the run can be given back by seeking to
    // its header.
    const std::int32_t here = get_session_offset(channel);
    token_header next{};
    if (session_get_bytes(channel, &next, sizeof next, kValueHeader) != kReadOk ||
        next.token != kTokenColorChange || (next.second & 1) != flag) {
      // A failed header read, as at the end of the script, also ends the run here. After
      // foreground changes A, B and C, a background change stops the loop: C is played and the
      // channel stands at the background's header.
      return session_address(channel, here);
    }
    std::uint32_t value = 0;
    // The header already matched, so an unreadable colour is an error and not the end of the run.
    if (!read_rgb(channel, &next, &value)) return false;
    *rgb = value;
  }
}

// Stores the pair and sets the brush colour itself, because total_rgb_change spreads only the
// edited pair: a background change played while the foreground is edited would otherwise not reach
// the brush state.
void play_colour(std::uint16_t flag, std::uint32_t rgb) {
  ColourState& s = colour_state;
  ColourHooks& h = colour_hooks();
  rgb &= 0x00FFFFFF;
  if (flag) {
    s.fore_rgb_color = rgb;
    s.fore_hsv_color = rgb2hsv(rgb);
    if (h.set_brush_state_cur_color) h.set_brush_state_cur_color(printable_color_check(rgb));
  } else {
    s.back_rgb_color = rgb;
    s.back_hsv_color = rgb2hsv(rgb);
    if (h.set_brush_state_bkg_color) h.set_brush_state_bkg_color(printable_color_check(rgb));
  }
  sync_fore_hsv_view();
  rec_color_change(flag, rgb);
  total_rgb_change(kEditedColour);
  if (h.init_global_ramp) h.init_global_ramp();
}

constexpr short kPrinterStrings = 1, kPrinterEntry = 190;  // the printer settings' printer
constexpr short kAlertOutOfMemory = 11;

void play_printable(short value) {
  set_printable_colors_check(value != 0);
  // Records the state in force, not the one asked for: if the setup fails, a request for 1 is
  // recorded as 0.
  rec_short_parameter_change(kParameterPrintableColorsOnly, colour_state.printable_colors ? 1 : 0);
}

constexpr ShortParameter kPrintable{"printable_colors_only", kParameterPrintableColorsOnly, true, 0, 1,
                                    play_printable};

}  // namespace

void rec_color_change(std::uint16_t flag, std::uint32_t rgb) {
  // Any nonzero flag is written as 1, since readers look only at the lowest bit. In the mask, bit
  // value 1 marks the foreground and 2 the background.
  put_colour_token(nullptr, kTokenColorChange, flag ? 1 : 0, rgb);
  changed_mask() |= flag ? 1u : 2u;
}

void rec_color_change_direct(session_channel* channel, std::uint16_t flag, std::uint32_t rgb) {
  // The null test matters: put_colour_token would take null as all recording channels. The changed
  // mask is not touched here.
  if (channel) put_colour_token(channel, kTokenColorChange, flag ? 1 : 0, rgb);
}

void rec_set_paper_color(std::uint32_t rgb) { put_colour_token(nullptr, kTokenSetPaperColor, 0, rgb); }

void set_printable_colors_check(bool on) {
  ColourHooks& h = colour_hooks();
  // A request for the state in force changes nothing: separation is not ended while the mode
  // stays on.
  if (on && !(colour_state.printable_colors && seps_going())) {
    unsigned char printer[256];
    GetIndexString(printer, kPrinterStrings, kPrinterEntry);
    if (!separation_setup(printer)) {
      // From here on a failed setup is treated as a request for off, so the stored mode, the brush
      // colours and the check box all agree.
      on = false;
      if (h.stop_alrt) h.stop_alrt(kAlertOutOfMemory);
    }
  } else if (!on && seps_going()) {
    // Reached only while a model is running, so switching off twice does not end it twice.
    separation_terminate();
  }
  // Stored before the brush colours are worked out again, so that they follow the new mode.
  colour_state.printable_colors = on;
  // The brush state holds the printable neighbours while the mode is on, the picker's own off.
  if (h.set_brush_state_cur_color) h.set_brush_state_cur_color(printable_color_check(fore_rgb_color));
  if (h.set_brush_state_bkg_color) h.set_brush_state_bkg_color(printable_color_check(back_rgb_color));
  color_squares_update(true, true);
  color_squares_update(false, true);
  // Sends the final state, which puts the check box back to off when the setup failed.
  if (h.update_bool) h.update_bool("Printable Color Only", on, true);
}

void use_printable_color_changeproc(bool on) {
  set_printable_colors_check(on);
  rec_short_parameter_change(kParameterPrintableColorsOnly, colour_state.printable_colors ? 1 : 0);
}

bool proc_color_change(short mode, session_channel* channel, token_header* header, char** text,
                       bool alternate) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(short(kTokenColorChange), proc_color_change);
      return true;
    case kHandlerParseText: {
      std::uint32_t rgb = 0;
      if (!parse_rgb(text, &rgb)) return false;
      // `alternate` becomes flag 1, the foreground, which is printed as "color".
      put_colour_token(channel, kTokenColorChange, alternate ? 1 : 0, rgb);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerEditorElement: {
      std::uint32_t rgb = 0;
      // The editor mode reads the colour as well, which moves the channel past it, but prints
      // nothing.
      if (!read_rgb(channel, header, &rgb)) return false;
      if (mode == kHandlerPrintText) print_rgb((header->second & 1) ? "color" : "background_color", rgb);
      return true;
    }
    case kHandlerPlayBack: {
      std::uint32_t rgb = 0;
      if (!read_rgb(channel, header, &rgb)) return false;
      const std::uint16_t flag = header->second & 1;
      // Called right after this token's own colour is read, so the channel stands at the next
      // header. A run is therefore stored and recorded once.
      if (!last_of_run(channel, flag, &rgb)) return false;
      play_colour(flag, rgb);
      return true;
    }
    default:
      // Modes this handler has no work for count as handled.
      return true;
  }
}

bool proc_set_paper_color(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(short(kTokenSetPaperColor), proc_set_paper_color);
      return true;
    case kHandlerParseText: {
      std::uint32_t rgb = 0;
      if (!parse_rgb(text, &rgb)) return false;
      put_colour_token(channel, kTokenSetPaperColor, 0, rgb);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      std::uint32_t rgb = 0;
      if (!read_rgb(channel, header, &rgb)) return false;
      if (mode == kHandlerPrintText) {
        print_rgb("set_paper_color", rgb);
      } else if (mode == kHandlerPlayBack && canvas::main_buffer) {
        canvas::main_buffer->paper_color = rgb & 0x00FFFFFF;
        rec_set_paper_color(rgb & 0x00FFFFFF);
      }
      return true;
    }
    default:
      return true;
  }
}

bool proc_printable_colors_only(short mode, session_channel* channel, token_header*, char** text, bool) {
  // The shared helper does the work for each mode from the kPrintable row; playing ends in
  // play_printable.
  return handle_short_parameter(kPrintable, proc_printable_colors_only, mode, channel, text);
}

std::span<const script_handler> colour_script_handlers() {
  // Static, so the returned span stays valid after the call.
  static constexpr script_handler handlers[] = {
      proc_color_change, proc_set_paper_color, proc_printable_colors_only,  proc_new_color_set,
      proc_add_color,    proc_open_color_set,  proc_color_set_square_store, proc_annotation};
  return handlers;
}
