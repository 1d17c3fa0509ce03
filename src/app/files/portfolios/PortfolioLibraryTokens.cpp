/*
 * Connects the pattern and nozzle libraries to scripts. Each handler is called with a mode that
 * tells it to register itself, turn script text into a token, print a token, play it or list it in
 * the script editor; modes it has no work for count as success. Patterns and nozzles share one
 * routine per kind of token, and a constant record supplies what differs. Playing a change checks
 * the item, switches library if needed, makes the item current and records the change anew.
 */
#include "app/files/portfolios/PortfolioLibraryTokens.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/files/portfolios/PortfolioCheckOut.h"
#include "materials/LibraryBrowser.h"
#include "materials/portfolios/LibraryTokenBodies.h"
#include "materials_selectors/LibraryItemBodies.h"
#include "materials_selectors/NozzleLibrary.h"
#include "materials_selectors/PatternLibrary.h"
#include "materials_selectors/PortfolioLibraries.h"
#include "materials_selectors/PortfolioLibraryRecords.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "scripting/Playback.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptPrinters.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/NamedTokens.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/ScriptVersion.h"
#include "scripting/tokens/TokenStream.h"
#include "workspace/ContentsManager.h"

namespace {

constexpr short kLibraryKindPatterns = 9, kLibraryKindNozzles = 10;
constexpr short kLibraryNameLabel = 337, kItemNameLabel = 338;
constexpr short kAlertNoMemory = 11;
constexpr std::uint32_t kPayloadLimit = 1024;
// The scale sliders run from 25 % to 400 %.
constexpr long kScaleMin = 16384, kScaleMax = 4 * 65536;

// What the two families' change tokens differ by.
struct ChangeToken {
  LibraryChangeToken text;  // keyword, number, stored library names, body limit
  // Tells handle_lost_lib_item which kind of library the missing item belongs to.
  short lostKind;
  const PortfolioFamily& (*family)();
  // Returns whether the item can be had and puts the name to use into `found`, which may differ
  // from the name asked for.
  bool (*assure)(bool checkOnly, const std::string& library, const std::string& name, const item_body& body,
                 std::string* found);
  // Makes `name` current after the library is the named one; `movieKeep` keeps the clone source.
  void (*choose)(const std::string& name, bool movieKeep, const playback_state* playing);
};

const playback_state* playing_of(char** text) { return playback_of(text); }

// True while a script plays in mode 3 and the clone source is a canvas with a frame stack. The
// change must then leave that source in place instead of making the pattern the source.
bool movie_clone_playback(const playback_state* playing) {
  auto* source = dynamic_cast<canvas*>(clone_source);
  return playing && playing->mode == 3 && source && source->frame_stack;
}

// Adapts a scale to a playback that maps coordinates, by its horizontal factor alone; otherwise
// the scale passes through. At scale_x 131072 (2.0) a scale of 65536 becomes 131072. The product
// in between is 2^33, which is why it is formed in 64 bits.
std::int32_t played_scale(std::int32_t scale, const playback_state* playing) {
  if (!playing || !playing->map_coordinates) return scale;
  return std::int32_t(std::int64_t(scale) * playing->scale_x / 65536);
}

void choose_pattern(const std::string& name, bool movieKeep, const playback_state* playing) {
  PatternLibraryState& s = pattern_library_state;
  // A clone source that is not a canvas is taken to be a pattern.
  const bool sourceIsPattern = clone_source && dynamic_cast<canvas*>(clone_source) == nullptr;
  // The flag covers all the calls below and has to be cleared at the end, so an early return added
  // between would leave it set.
  s.recovering_pattern = true;
  // Reloading is skipped only if the name matches and a pattern is already the clone source; with
  // a canvas as source the pattern is set up again even under the same name.
  if (name != s.cur_pattern_name || !sourceIsPattern) new_pattern(name, movieKeep);
  if (playing && playing->map_coordinates) {
    // Starts from the unit scale and not from the present one, so playing several changes in a row
    // does not multiply the factor again and again.
    set_pattern_scale(played_scale(kPatternUnitScale, playing));
    // Comes after new_pattern and the new scale, so that the pattern is built from the current
    // item at that scale.
    instantiate_pattern(s.cur_pattern_name, s.cur_pattern_pointer, movieKeep);
  }
  s.recovering_pattern = false;
}

// Works like choose_pattern, but the clone source plays no part for nozzles, so the second
// parameter has no name and the item's name alone decides whether to load.
void choose_nozzle(const std::string& name, bool, const playback_state* playing) {
  NozzleLibraryState& s = nozzle_library_state;
  s.recovering_nozzle = true;
  if (name != s.cur_nozzle_name) new_nozzle(name);
  if (playing && playing->map_coordinates) {
    set_nozzle_scale(played_scale(kNozzleUnitScale, playing));
    instantiate_nozzle(s.cur_nozzle_name, s.cur_nozzle_pointer);
  }
  s.recovering_nozzle = false;
}

const ChangeToken kPatternChange{
    {"pattern_change", kTokenPatternChange,
     [](std::string& name) { family_common_to_platform(pattern_family(), name); }, kPayloadLimit,
     kAlertNoMemory},
    kLibraryKindPatterns,
    pattern_family,
    assure_pattern,
    choose_pattern};
const ChangeToken kNozzleChange{{"nozzle_change", kTokenNozzleChange,
                                 [](std::string& name) { family_common_to_platform(nozzle_family(), name); },
                                 kPayloadLimit, kAlertNoMemory},
                                kLibraryKindNozzles,
                                nozzle_family,
                                assure_nozzle,
                                choose_nozzle};

// The library named by a script becomes the family's user library (it lies in the user's folder).
bool open_named_library(const PortfolioFamily& family, const std::string& common) {
  // The name is checked here as well as in play_change, because it has been converted in between.
  if (!family_library_name_is_safe(common)) return false;
  portfolio_folder* folder = open_family_library(family, {}, *family.userFolder, {}, common);
  // On failure the family still has its former file name and folder.
  if (!folder) return false;
  *family.fileName = folder->GetLibraryName();
  family.folders()->SetUserPortfolioFolder(folder);
  // Called after the name and folder are switched, for its effect and not for its result.
  family_user_port(family);
  return true;
}

bool play_change(const ChangeToken& t, const std::string (&names)[2], char** text) {
  // Scripts from before version 7 are stopped at a change token, before its names are looked at.
  if (pre_ver7_script_playing(text)) return stop_library_playback();
  const PortfolioFamily& family = t.family();
  // A library name becomes a file name: one that would leave the folder stops the script.
  if (!family_library_name_is_safe(names[0])) return stop_library_playback();
  std::string name = names[1], found;
  // The first argument asks for a check only, so a missing item is found out before the library or
  // the current item is changed.
  if (!t.assure(true, names[0], name, {}, &found)) {
    // The user may go on with the item that is current.
    if (!handle_lost_lib_item(t.lostKind, name, 0)) return stop_library_playback();
    // Playback goes on with the current item, and since nothing changed nothing is recorded.
    return true;
  }
  name = found;
  std::string common = names[0];
  // The family's file name is held in the common form, so the script's name is converted before
  // the comparison. Unconverted, the open library could look like a different one and be opened
  // again.
  family_platform_to_common(family, common);
  if (common != *family.fileName) {
    if (!open_named_library(family, common)) return stop_library_playback();
    if (t.text.token == kTokenPatternChange) {
      pattern_library_state.recovering_pattern = true;
      // Runs under the recovering flag, as the choice of the item does; t.choose sets and clears
      // the flag again for itself.
      change_pattern_lib();
      pattern_library_state.recovering_pattern = false;
    } else {
      nozzle_library_state.recovering_nozzle = true;
      change_nozzle_lib();
      nozzle_library_state.recovering_nozzle = false;
    }
  }
  const playback_state* playing = playing_of(text);
  t.choose(name, movie_clone_playback(playing), playing);
  // Records the library and item in use now, which can differ from the names in the script after
  // the conversion and the search.
  if (t.text.token == kTokenPatternChange) rec_pattern_change(*family.fileName, name);
  else rec_nozzle_change(*family.fileName, name);
  return true;
}

bool handle_change(const ChangeToken& t, script_handler self, short mode, session_channel* channel,
                   token_header* header, char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(t.text.token, self);
      return true;
    case kHandlerParseText:
      return parse_library_change(t.text, channel, text);
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::string names[2];
      // Printing and playback read the same body; the flag tells the reader which of the two is
      // wanted.
      if (!read_library_change(t.text, mode == kHandlerPrintText, channel, header, names)) return false;
      // For printing the work is done once the names are read, so only playback goes further.
      return mode == kHandlerPrintText || play_change(t, names, text);
    }
    case kHandlerEditorElement: {
      // A body of fewer than two bytes cannot be listed.
      if (!header || header->length < kTokenHeaderSize + 2) return false;
      // The body's length is added to the present offset to find where the token ends: at offset
      // 100, a body of 20 bytes ends at 120. Both names are held to that same end.
      const std::int32_t end = get_session_offset(channel) + std::int32_t(header->length - kTokenHeaderSize);
      return list_library_token_name(channel, kLibraryNameLabel, end) &&
             list_library_token_name(channel, kItemNameLabel, end);
    }
    default:
      return true;
  }
}

bool handle_check_out(short number, const char* keyword, void (*check_out)(), script_handler self, short mode,
                      session_channel* channel, char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(number, self);
      return true;
    case kHandlerParseText: {
      // The keyword takes no arguments, so other text on the line makes the parse fail.
      if (!assure_eol(text)) return false;
      // The token is a bare header whose length is the header's own size, which is why playback
      // and printing have no body to read.
      const token_header h{std::uint16_t(number), 0, kTokenHeaderSize};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      return true;
    }
    case kHandlerPrintText: {
      const std::string line = std::string(keyword) + "\n";
      script_output(line.c_str());
      return true;
    }
    case kHandlerPlayBack:
      check_out();  // records the token again
      return true;
    default:
      return true;
  }
}

// What the two scale parameters differ by.
struct ScaleParameter {
  short number;
  const char* keyword;
  short editorLabel;
  void (*apply)(std::int32_t scale);
};

void apply_pattern_scale(std::int32_t scale) {
  // The scale is stored first, because the respond call takes no argument and works from the
  // stored value.
  set_pattern_scale(scale);
  pat_scale_respond();
}
void apply_nozzle_scale(std::int32_t scale) {
  set_nozzle_scale(scale);
  noz_scale_respond();
}

constexpr ScaleParameter kPatternScale{kParameterPatternScale, "pattern_scale_slider", 342,
                                       apply_pattern_scale};
constexpr ScaleParameter kNozzleScale{kParameterNozzleScale, "nozzle_scale_slider", 339, apply_nozzle_scale};

bool handle_scale(const ScaleParameter& p, script_handler self, short mode, session_channel* channel,
                  char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_parameter_row(p.number, self);
      return true;
    case kHandlerParseText:
      return input_long_parameter(channel, *text, p.number, kSliderDecimal);
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::uint32_t raw = 0;
      // Printing and playback both need the stored value, so a failed read ends either of them
      // before anything is shown or changed.
      if (session_get_long(channel, &raw) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        // Prints the scale as stored; the mapping by the playback's factor is applied only when
        // the token is played.
        output_slider_change(p.keyword, std::int32_t(raw), kSliderDecimal);
        return true;
      }
      // The respond records the scale again.
      p.apply(played_scale(std::int32_t(raw), playing_of(text)));
      return true;
    }
    case kHandlerEditorElement:
      // The slider is tied to the offset of the value, so it has to be added before the four bytes
      // are passed over.
      add_sl_Fixed(p.editorLabel, get_session_offset(channel), kScaleMin, kScaleMax);
      // A null destination skips the value and leaves the channel just behind it.
      return session_get_bytes(channel, nullptr, 4, kValueBytes) == kReadOk;
    default:
      return true;
  }
}

}  // namespace

// The handler passes itself along because registration enters this very function in the token
// table.
bool proc_pattern_change(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return handle_change(kPatternChange, proc_pattern_change, mode, channel, header, text);
}

bool proc_nozzle_change(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return handle_change(kNozzleChange, proc_nozzle_change, mode, channel, header, text);
}

bool proc_check_out_pattern(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_check_out(kTokenCheckOutPattern, "check_out_pattern", check_out_pattern,
                          proc_check_out_pattern, mode, channel, text);
}

bool proc_check_out_nozzle(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_check_out(kTokenCheckOutNozzle, "check_out_nozzle", check_out_nozzle, proc_check_out_nozzle,
                          mode, channel, text);
}

bool proc_pattern_scale(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_scale(kPatternScale, proc_pattern_scale, mode, channel, text);
}

bool proc_nozzle_scale(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_scale(kNozzleScale, proc_nozzle_scale, mode, channel, text);
}

std::span<const script_handler> portfolio_library_script_handlers() {
  // The table is static because the returned span only points to it and has to stay valid after
  // the call. A further handler has to be listed here to be part of that span.
  static constexpr script_handler kHandlers[] = {proc_pattern_change,    proc_nozzle_change,
                                                 proc_check_out_pattern, proc_check_out_nozzle,
                                                 proc_pattern_scale,     proc_nozzle_scale};
  return kHandlers;
}
