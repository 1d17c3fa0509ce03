/*
 * Turns stored selections into script tokens and back: placing one, carrying one's data inside the
 * script, and changing the library. The place_stored_selection call places an item and records it,
 * with the item's data recorded ahead of the place step when the script must be self-contained.
 * Each of the three handlers serves one token and switches on a mode: register, parse text, print
 * text, play back or list fields for the editor. Playback goes through the same library calls and
 * records its place and library-change steps again. All of it works on the current library of
 * SelectionLibrary, so a library change has to play before the places that rely on it.
 */
#include "selection_library/SelectionLibraryTokens.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/ResourceStore.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "materials/LibraryBrowser.h"
#include "materials/portfolios/LibraryTokenBodies.h"
#include "materials/MaterialHooks.h"
#include "materials/papers/PaperLibrary.h"
#include "palettes/layers/InfoReadout.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "raster/RIP.h"
#include "scripting/Playback.h"
#include "scripting/ScriptingState.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/NamedTokens.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"
#include "selection_library/SelectionLibrary.h"
#include "selection_library/SelectionPortfolio.h"
#include "selection/paths/FrisketSettings.h"

namespace {

constexpr short kRequirementsPlace = 0x0202, kRequirementsBody = 0x0001, kRequirementsChange = 0x0201;
constexpr unsigned long kStoredSelectionCode = 0x515A4B54;  // 'QZKT'
constexpr short kLostPathKind = 2;
// The script editor's labels.
constexpr short kPlaceXLabel = 234, kPlaceYLabel = 235, kPlaceNameLabel = 236;
constexpr short kBodyLibraryLabel = 225, kBodyNameLabel = 375, kChangeLibraryLabel = 233;
// Read headroom for a carried selection, beyond its bytes.
constexpr unsigned long long kPlaybackHeadroom = 65536;

// Converts 16.16 fixed point for printing: 98304 gives 1.5.
double pixels(std::int32_t fixed) { return double(fixed) / 65536.0; }

// The length counts the header itself, the 8 position bytes and the padded name, so it must be
// worked out from the same name that is written last. Readers subtract the header size again to
// find where the token ends.
void put_place(session_channel* channel, const std::int32_t position[2], const std::string& name) {
  const token_header h{std::uint16_t(kTokenPlacePath), 0, kTokenHeaderSize + 8 + padded_names_size({name})};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  token_put_to(channel, position, 8, kValueLongs);
  put_padded_name(channel, name);
}

// Places `id`, then shows the selection and records the step again under `name`.
bool place_and_record(std::int16_t id, const std::int32_t position[2], const std::string& name) {
  // The buffer is not tested here; play_place returns before this call when there is none.
  canvas* doc = canvas::main_buffer;
  if (id != -1 && install_frisket(doc, position, id)) {
    assure_frisket_display(doc);
    palettes::UpdateInfoPalette();
  }
  // Recorded even when the id is -1 or nothing was installed, and the result is true in either
  // case, so the playing script goes on.
  rec_frisket_place(position, name);
  return true;
}

// Looks the name up in the current library, and if it is not there lets the lost-item handling
// settle on a replacement. The step recorded afterwards holds the position and name really used,
// not those of the token.
bool play_place(const std::int32_t recorded[2], std::string name) {
  if (!canvas::main_buffer) return false;
  std::int32_t position[2] = {recorded[0], recorded[1]};
  playback_state* state = current_playback();
  // Mapping is applied to the local copy, so the token's own position stays unchanged while the
  // mapped one is both placed and recorded.
  if (state && state->map_coordinates) xform_fixed_pnt(state, position);
  std::string library = GetFrisketFileName();
  // Going to the platform form and back brings the name to its common form whichever form it
  // started in; assure_frisket expects the common one.
  Common2Mac_frisket_library(library);
  Mac2Common_frisket_library(library);
  // With check_only set nothing is added, so the empty data is never stored. The call may replace
  // an older name by its key, which is why the id is looked up only afterwards, with the updated
  // name.
  if (assure_frisket(true, library, GetFrisketFileFolder(), name, {}))
    return place_and_record(stored_selection_id(name), position, name);
  if (!handle_lost_lib_item(kLostPathKind, name, 0)) return stop_library_playback();
  // After a replacement the choice is read from the library state. An id of 0 there means no
  // current item and becomes -1, which place_and_record does not install.
  return place_and_record(
      selection_library().cur_path_res ? selection_library().cur_path_res : std::int16_t(-1), position,
      selection_library().cur_path_name);
}

// A library name from the script becomes a file name only when it is a plain one.
bool play_library_change(std::string name) {
  Mac2Common_frisket_library(name);
  std::string current = GetFrisketFileName();
  Mac2Common_frisket_library(current);
  // Both names are in common form by now, so a library that is already open is recognised in
  // either spelling and is neither opened nor recorded again.
  if (name == current && GetFrisketRsrcid() != -1) return true;
  std::string fileName = name;
  Common2Mac_frisket_library(fileName);
  // Both spellings are tested because the conversion can change the name, and it is the converted
  // one that is joined to the folder below.
  if (!library_name_is_safe(name) || !library_name_is_safe(fileName)) return false;
  const std::string folder = GetFrisketFileFolder();
  if (folder.empty()) return false;
  const std::string path = folder + "/" + fileName;
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as present
  // and no file is created in its place.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    // A missing library is made only when the user agrees.
    if (material_caution_alert(kAlertSelectionLibraryMissing, fileName) == 2) return false;
    if (platform::ResourceStore::Instance().CreateFile(path) != platform::kResOK) return false;
  }
  // A file that is there but cannot be read stays as it is.
  if (!open_frisket_file(path)) return false;
  // Recorded only once the file is open, with the name the library state now gives.
  rec_frisket_library_change(GetFrisketFileName());
  redo_friskets();
  return true;
}

}  // namespace

// For a self-contained script, records the item's data so that playback can supply it where the
// library lacks it. For other scripts it does nothing and returns true. False means the item could
// not be read in full, and the caller then places nothing.
bool ok_frisket_place(const std::string& name) {
  if (!scripting_state().script_fully_self_contained) return true;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  std::vector<std::uint8_t> data;
  {
    // The library is the current resource file only within this block; the data is copied out
    // before the item is released and the scope ends.
    platform::CurrentResourceFileScope use(GetFrisketRsrcid());
    if (!use.ok()) return false;
    platform::ResourceHandle item = store.GetOneNamed(kStoredSelectionType, name);
    if (!item) return false;
    const long onDisk = store.SizeOnDisk(item);
    data = item->data;
    store.Release(item);
    // Fewer bytes in memory than on disk means the item did not load completely. It is refused,
    // since a cut-off path block would otherwise be recorded.
    if (long(data.size()) < onDisk) {
      material_stop_alert(kAlertSelectionNoMemory);
      return false;
    }
  }
  std::string library = GetFrisketFileName();
  Common2Mac_frisket_library(library);
  rec_frisket_body(nullptr, library, name, data);
  return true;
}

bool place_stored_selection(canvas* doc, std::int16_t id, const std::int32_t position[2]) {
  if (!doc) return false;
  set_path(id);
  // set_path leaves the current item as it was when the id is not in the library, so a mismatch
  // here is how a missing item shows.
  if (selection_library().cur_path_res != id) return false;
  const std::string name = selection_library().cur_path_name;
  // The order matters: the body has to come before the place step in the script, because playback
  // looks the item up by name when it reaches the place step.
  if (!ok_frisket_place(name) || !install_frisket(doc, position, id)) return false;
  assure_frisket_display(doc);
  palettes::UpdateInfoPalette();
  rec_frisket_place(position, name);
  return true;
}

void rec_frisket_place(const std::int32_t position[2], const std::string& name) {
  put_place(nullptr, position, name);
}

void rec_frisket_body(session_channel* channel, const std::string& library, const std::string& name,
                      const std::vector<std::uint8_t>& data) {
  // The swap works in place, so it is done on a copy and the caller's data keeps its native order.
  // Tokens hold the data in file order; playback swaps it back.
  std::vector<std::uint8_t> fileOrder = data;
  ByteSwapper(0, kStoredSelectionCode, long(fileOrder.size()), reinterpret_cast<char*>(fileOrder.data()));
  put_named_body(channel, kTokenPathBody, {library, name}, fileOrder);
}

void rec_frisket_library_change_direct(session_channel* channel, const std::string& name) {
  std::string platformName = name;
  Common2Mac_frisket_library(platformName);
  put_names_token(channel, kTokenPathLibraryChange, {platformName});
}

void rec_frisket_library_change(const std::string& name) { rec_frisket_library_change_direct(nullptr, name); }

bool proc_frisket_place(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("place_path", proc_frisket_place);
      register_token(kTokenPlacePath, proc_frisket_place, kRequirementsPlace);
      return true;
    case kHandlerParseText: {
      std::string name;
      std::int32_t position[2] = {};
      if (!read_quoted_name(text, name) || !kw_fixed(text, "x", &position[0], 1, -1) ||
          !kw_fixed(text, "y", &position[1], 1, -1) || !assure_eol(text))
        return false;
      put_place(channel, position, name);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      // The least body is 8 bytes of position and 2 of name. The test also keeps the unsigned
      // subtraction below from wrapping on a short length.
      if (!header || header->length < kTokenHeaderSize + 10) return false;
      std::int32_t position[2] = {};
      if (session_get_bytes(channel, position, 8, kValueLongs) != kReadOk) return false;
      std::vector<std::uint8_t> rest;
      const std::uint32_t restSize = header->length - kTokenHeaderSize - 8;
      if (session_get_body(channel, restSize, rest) != kReadOk) return false;
      std::string names[1];
      std::size_t at = 0;
      // The name must fill the rest of the token exactly; leftover bytes make it invalid.
      if (!take_padded_names(rest, at, names) || at != rest.size()) return false;
      if (mode == kHandlerPrintText) {
        char line[400];
        std::snprintf(line, sizeof line, "place_path \"%s\" x %8.3f y %8.3f\n", names[0].c_str(),
                      pixels(position[0]), pixels(position[1]));
        script_output(line);
        return true;
      }
      return play_place(position, names[0]);
    }
    case kHandlerEditorElement: {
      if (!header || header->length < kTokenHeaderSize + 10) return false;
      const std::int32_t start = get_session_offset(channel);
      // The channel stands just behind the header here, so x lies at start, y at start + 4 and the
      // name from start + 8 up to end.
      const std::int32_t end = start + std::int32_t(header->length - kTokenHeaderSize);
      add_sl_Fixed(kPlaceXLabel, start, -0x7FFFFFFF, 0x7FFFFFFF);
      add_sl_Fixed(kPlaceYLabel, start + 4, -0x7FFFFFFF, 0x7FFFFFFF);
      // The two fields above were listed by offset alone, so the channel still has to move past
      // their 8 bytes before the name can be listed.
      return session_get_bytes(channel, nullptr, 8, kValueBytes) == kReadOk &&
             list_library_token_name(channel, kPlaceNameLabel, end);
    }
    default:
      return true;
  }
}

bool proc_frisket_body(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("path_body", proc_frisket_body);
      register_token(kTokenPathBody, proc_frisket_body, kRequirementsBody);
      return true;
    case kHandlerParseText: {
      std::string names[2];
      std::vector<std::uint8_t> data;
      if (!read_named_body_text(text, names, kPathBodyLimit, data,
                                [] { material_stop_alert(kAlertSelectionNoMemory); }))
        return false;
      Common2Mac_frisket_library(names[0]);
      // No byte swap here: the text carries the data as printed, which is already in file order.
      put_named_body(channel, kTokenPathBody, {names[0], names[1]}, data);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      // Memory is asked for before the body is read, and only for playback. The length is widened
      // first so that adding the headroom is done in 64 bits.
      if (mode == kHandlerPlayBack && header &&
          !RIP_memory_prep((unsigned long long)(header->length) + kPlaybackHeadroom)) {
        material_stop_alert(kAlertSelectionNoMemory);
        return false;
      }
      std::vector<std::uint8_t> payload, data;
      std::string names[2];
      // The limit applies to names and data together, so 1024 bytes are allowed on top of the
      // largest selection.
      if (!read_library_token_body(channel, header, std::uint32_t(kPathBodyLimit) + 1024,
                                   kAlertSelectionNoMemory, payload) ||
          !split_named_body(payload, names, data))
        return false;
      if (mode == kHandlerPrintText) {
        const std::string first =
            "path_body \"" + names[0] + "\" \"" + names[1] + "\" size " + std::to_string(data.size()) + "\n";
        script_output(first.c_str());
        output_hex_data(data);
        return true;
      }
      const std::string folder = GetFrisketFileFolder();
      if (folder.empty()) return false;
      // Only playback swaps to native order, as the item is about to be stored; the print branch
      // above has already returned with the data in file order.
      ByteSwapper(1, kStoredSelectionCode, long(data.size()), reinterpret_cast<char*>(data.data()));
      std::string common = names[0];
      Mac2Common_frisket_library(common);
      // An item of that name already in the library is kept and counts as success, so playing the
      // same body twice does not add it twice.
      return assure_frisket(false, common, folder, names[1], data);
    }
    case kHandlerEditorElement: {
      if (!header || header->length < kTokenHeaderSize + 2) return false;
      const std::int32_t start = get_session_offset(channel);
      const std::int32_t end = start + std::int32_t(header->length - kTokenHeaderSize);
      // The 16-bit value in front of the two names is read only to move past it; the names are
      // listed from there.
      std::uint16_t names = 0;
      if (session_get_bytes(channel, &names, sizeof names, kValueShorts) != kReadOk ||
          !list_library_token_name(channel, kBodyLibraryLabel, end) ||
          !list_library_token_name(channel, kBodyNameLabel, end))
        return false;
      // Passes over the selection data, from wherever the names ended, so the channel is left at
      // the end of the token.
      return session_get_bytes(channel, nullptr, end - get_session_offset(channel), kValueBytes) == kReadOk;
    }
    default:
      return true;
  }
}

bool proc_frisket_library_change(short mode, session_channel* channel, token_header* header, char** text,
                                 bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("path_library_change", proc_frisket_library_change);
      register_token(kTokenPathLibraryChange, proc_frisket_library_change, kRequirementsChange);
      return true;
    case kHandlerParseText: {
      std::string name;
      if (!read_quoted_name(text, name) || !assure_eol(text)) return false;
      Common2Mac_frisket_library(name);
      put_names_token(channel, kTokenPathLibraryChange, {name});
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::vector<std::uint8_t> payload;
      if (!read_library_token_body(channel, header, 1024, kAlertSelectionNoMemory, payload)) return false;
      std::string names[1];
      std::size_t at = 0;
      if (!take_padded_names(payload, at, names) || at != payload.size()) return false;
      if (mode == kHandlerPrintText) {
        script_output(("path_library_change \"" + names[0] + "\"\n").c_str());
        return true;
      }
      // The name goes on as recorded, in platform form; play_library_change converts it itself.
      return play_library_change(names[0]);
    }
    case kHandlerEditorElement: {
      if (!header || header->length < kTokenHeaderSize + 2) return false;
      const std::int32_t start = get_session_offset(channel);
      // Unlike the body token, this one starts directly with its name, so no leading value is
      // skipped.
      return list_library_token_name(channel, kChangeLibraryLabel,
                                     start + std::int32_t(header->length - kTokenHeaderSize));
    }
    default:
      return true;
  }
}

std::span<const script_handler> selection_library_script_handlers() {
  // Static, because the returned span only points at the array and must stay valid after the call.
  static const script_handler handlers[] = {proc_frisket_place, proc_frisket_body,
                                            proc_frisket_library_change};
  return handlers;
}
