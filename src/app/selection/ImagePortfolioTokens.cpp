/*
 * Records, parses, prints and plays back the image portfolio's script steps. Each handler works by
 * mode: registration ties a keyword and a token number to the same function, text parsing writes a
 * token to the channel, and printing and playing share one path that reads the token back. Playing
 * ends in play_change or play_place, which work on the open portfolio's port, file name and
 * folder. The recording functions build the same tokens but pass a null channel.
 */
#include "app/selection/ImagePortfolioTokens.h"

#include <cstdio>
#include <vector>

#include "app/selection/FloaterBodies.h"
#include "app/selection/ImagePortfolio.h"
#include "materials/LibraryBrowser.h"
#include "materials/portfolios/LibraryTokenBodies.h"
#include "materials/papers/PaperLibrary.h"
#include "scripting/Playback.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/NamedTokens.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/ScriptVersion.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kRequirementsChange = 0x0201, kRequirementsPlace = 0x0202;
constexpr short kChangeNameLabel = 233, kPlaceXLabel = 234, kPlaceYLabel = 235, kPlaceNameLabel = 236;
// No memory for a token's bytes.
constexpr short kAlertNoMemory = 11;
// The largest token body accepted, in bytes, so that a damaged length is refused instead of being
// read.
constexpr std::uint32_t kNamesLimit = 1024;

// The header carries the length, so it is worked out before the body is written: 4 bytes for the
// two shorts plus the padded name. The point goes out as h then v, the reverse of Point's own
// order, and proc_portfolio_place swaps it back when reading.
void put_place(session_channel* channel, Point where, const std::string& name) {
  const token_header h{std::uint16_t(kTokenPortfolioPlace), 0,
                       kTokenHeaderSize + 4 + padded_names_size({name})};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  const std::int16_t point[2] = {where.h, where.v};
  token_put_to(channel, point, 4, kValueShorts);
  put_padded_name(channel, name);
}

// The bytes must hold exactly one name: anything left over after it counts as a damaged token.
// `name` is left alone on failure.
bool one_name(const std::vector<std::uint8_t>& bytes, std::string& name) {
  std::string names[1];
  std::size_t at = 0;
  if (!take_padded_names(bytes, at, names) || at != bytes.size()) return false;
  name = names[0];
  return true;
}

// A portfolio named by a script is opened from the open one's folder, only under a plain name.
bool play_change(std::string name) {
  Mac2Common_portfolio_library(name);
  // The portfolio asked for is already open, so the step succeeds without reopening or recording
  // it.
  if (name == GetImagePortfolioFileName() && GetImagePortfolioPort()) return true;
  const std::string folder = GetImagePortfolioFileFolder();
  // With an empty folder the path below would start at the root of the file system.
  if (!library_name_is_safe(name) || folder.empty()) return stop_library_playback();
  if (!open_portfolio(folder + "/" + name)) return stop_library_playback();
  // Recorded after the open has succeeded, so a failed change leaves no step behind.
  rec_portfolio_change(GetImagePortfolioFileName());
  redo_portfolio();
  return true;
}

bool play_place(Point where, const std::string& name, char** text) {
  if (pre_ver7_script_playing(text)) return stop_library_playback();
  playback_state* state = current_playback();
  // `where` is this function's own copy, so mapping it in place does not reach the caller.
  if (state && state->map_coordinates) xform_pnt(state, &where.h, &where.v);
  std::string library = GetImagePortfolioFileName();
  Common2Mac_portfolio_library(library);
  std::string found;
  // There are three ways out. A floater that is found becomes the current one and is placed below,
  // under the name that came back in `found`. Otherwise a true answer from handle_lost_lib_item
  // ends the step as done with nothing placed, and a false one stops the playback.
  if (GetImagePortfolioPort() &&
      assure_floater(true, library, GetImagePortfolioFileFolder(), name, {}, &found)) {
    image_portfolio().cur_floater_name = found;
  } else if (!handle_lost_lib_item(kLibraryKindPortfolio, name, 0)) {
    return stop_library_playback();
  } else {
    return true;
  }
  place_portfolio_item(where, image_portfolio().cur_floater_name, kNullAttrPointer);
  return true;
}

}  // namespace

void rec_portfolio_change_direct(session_channel* channel, const std::string& name) {
  // Tokens carry the name as Common2Mac_portfolio_library leaves it; play_change applies the
  // opposite conversion before comparing and opening.
  std::string platformName = name;
  Common2Mac_portfolio_library(platformName);
  put_names_token(channel, kTokenPortfolioChange, {platformName});
}

void rec_portfolio_change(const std::string& name) { rec_portfolio_change_direct(nullptr, name); }

void rec_portfolio_place(Point where, const std::string& name) { put_place(nullptr, where, name); }

bool proc_portfolio_change(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("portfolio_change", proc_portfolio_change);
      register_token(kTokenPortfolioChange, proc_portfolio_change, kRequirementsChange);
      return true;
    case kHandlerParseText: {
      std::string name;
      // The whole line is checked before a token is written, so a bad line leaves nothing in the
      // channel.
      if (!read_quoted_name(text, name) || !assure_eol(text)) return false;
      Common2Mac_portfolio_library(name);
      put_names_token(channel, kTokenPortfolioChange, {name});
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::vector<std::uint8_t> payload;
      std::string name;
      if (!read_library_token_body(channel, header, kNamesLimit, kAlertNoMemory, payload) ||
          !one_name(payload, name))
        return false;
      if (mode == kHandlerPrintText) {
        script_output(("portfolio_change \"" + name + "\"\n").c_str());
        return true;
      }
      return play_change(name);
    }
    case kHandlerEditorElement: {
      // At least 2 bytes of body are required, which also keeps the unsigned subtraction below
      // from wrapping round.
      if (!header || header->length < kTokenHeaderSize + 2) return false;
      const std::int32_t start = get_session_offset(channel);
      return list_library_token_name(channel, kChangeNameLabel,
                                     start + std::int32_t(header->length - kTokenHeaderSize));
    }
    default:
      return true;
  }
}

bool proc_portfolio_place(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("portfolio_place", proc_portfolio_place);
      register_token(kTokenPortfolioPlace, proc_portfolio_place, kRequirementsPlace);
      return true;
    case kHandlerParseText: {
      std::string name;
      // Read wide so that a number beyond 16 bits is clamped, not wrapped.
      std::int32_t x = 0, y = 0;
      // The limits fit in 16 bits, so the casts below keep the value: x 40000 arrives as 32767.
      if (!read_quoted_name(text, name) || !kw_long(text, "x", &x, -32767, 32767) ||
          !kw_long(text, "y", &y, -32767, 32767) || !assure_eol(text))
        return false;
      put_place(channel, Point{std::int16_t(y), std::int16_t(x)}, name);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      // The 6 is the point's 4 bytes plus at least 2 for the name. The check comes before the
      // reads because the name's size is found by subtracting from this length.
      if (!header || header->length < kTokenHeaderSize + 6 || header->length > kTokenHeaderSize + kNamesLimit)
        return false;
      std::int16_t point[2] = {};
      std::vector<std::uint8_t> rest;
      std::string name;
      if (session_get_bytes(channel, point, 4, kValueShorts) != kReadOk ||
          session_get_body(channel, header->length - kTokenHeaderSize - 4, rest) != kReadOk ||
          !one_name(rest, name))
        return false;
      // The token holds h first and Point takes v first: x 10 y 20 is read as {10, 20} and becomes
      // Point{20, 10}.
      const Point where{point[1], point[0]};
      if (mode == kHandlerPrintText) {
        char line[400];
        std::snprintf(line, sizeof line, "portfolio_place \"%s\" x %d y %d\n", name.c_str(), where.h,
                      where.v);
        script_output(line);
        return true;
      }
      return play_place(where, name, text);
    }
    case kHandlerEditorElement: {
      if (!header || header->length < kTokenHeaderSize + 6) return false;
      const std::int32_t start = get_session_offset(channel);
      const std::int32_t end = start + std::int32_t(header->length - kTokenHeaderSize);
      // The editor's fields are tied to offsets in the session: x at the start of the body, y one
      // short (2 bytes) later.
      add_sl_short(kPlaceXLabel, start, -32767, 32767);
      add_sl_short(kPlaceYLabel, start + 2, -32767, 32767);
      // The name lies after the point's 4 bytes, so those are read first and the name is listed up
      // to `end`.
      return session_get_bytes(channel, nullptr, 4, kValueBytes) == kReadOk &&
             list_library_token_name(channel, kPlaceNameLabel, end);
    }
    default:
      return true;
  }
}

// The array is static, so the span stays valid after the return.
std::span<const script_handler> image_portfolio_script_handlers() {
  static const script_handler handlers[] = {proc_portfolio_change, proc_portfolio_place, proc_floater_body};
  return handlers;
}
