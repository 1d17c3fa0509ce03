/*
 * Writes pattern and nozzle changes into the script as tokens. Both materials go through
 * put_change, which uses the family row to turn the library's name into its platform form. The
 * versions without a channel first record the item's body when the script is self-contained, then
 * call the direct version with a null channel, while the direct versions write the change token
 * alone.
 */
#include "materials_selectors/PortfolioLibraryRecords.h"

#include "materials_selectors/LibraryItemBodies.h"
#include "materials_selectors/PortfolioLibraries.h"
#include "scripting/ScriptingState.h"
#include "scripting/tokens/ChangedMask.h"
#include "scripting/tokens/NamedTokens.h"
#include "scripting/tokens/TokenStream.h"

namespace {

void put_change(session_channel* channel, const PortfolioFamily& family, short token,
                const std::string& library, const std::string& name) {
  // The conversion edits its argument in place, so it works on a copy of the caller's name.
  std::string platformName = library;
  family_common_to_platform(family, platformName);
  put_names_token(channel, std::uint16_t(token), {platformName, name});
}

void put_empty(session_channel* channel, short token) {
  // No data follows this token, so the header is all that is written and the size it gives is the
  // header's own.
  const token_header h{std::uint16_t(token), 0, kTokenHeaderSize};
  token_put_to(channel, &h, sizeof h, kValueHeader);
}

}  // namespace

void rec_pattern_change_direct(session_channel* channel, const std::string& library,
                               const std::string& name) {
  put_change(channel, pattern_family(), kTokenPatternChange, library, name);
}

void rec_pattern_change(const std::string& library, const std::string& name) {
  // A self-contained script carries the pattern's body before this token; an item that cannot
  // be loaded is named alone.
  if (scripting_state().script_fully_self_contained) rec_pattern_body(library, name);
  changed_mask() |= kPatternChangedBit;
  rec_pattern_change_direct(nullptr, library, name);
}

void rec_nozzle_change_direct(session_channel* channel, const std::string& library, const std::string& name) {
  put_change(channel, nozzle_family(), kTokenNozzleChange, library, name);
}

void rec_nozzle_change(const std::string& library, const std::string& name) {
  // The body goes first, as for patterns, but a nozzle change sets no bit in changed_mask.
  if (scripting_state().script_fully_self_contained) rec_nozzle_body(library, name);
  rec_nozzle_change_direct(nullptr, library, name);
}

void rec_check_out_pattern(session_channel* channel) { put_empty(channel, kTokenCheckOutPattern); }
void rec_check_out_nozzle(session_channel* channel) { put_empty(channel, kTokenCheckOutNozzle); }
