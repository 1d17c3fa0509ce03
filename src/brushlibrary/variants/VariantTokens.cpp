/*
 * Records, parses, prints and plays back the three variant tokens. Each proc_ handler is called
 * with a mode: text is parsed into a token, and a token's body is read back to be printed, listed
 * in the script editor or played. Playing "variant" checks the names, finds the variant, switches
 * to it and scales it to the playback, while "variant_body" stores a missing variant on disk.
 * Recording the current brush writes the names first and the differing settings after them,
 * because playback has to select the variant before it adjusts it. Work that belongs to the
 * program above goes through the hooks, which may be unset.
 */
#include "brushlibrary/variants/VariantTokens.h"

#include "brushlibrary/variants/CurrentBrushSources.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/BrushMethods.h"
#include "brushlibrary/settings/BrushSizeSettings.h"
#include "brushlibrary/files/LegacyVariantRecord.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "raster/math/FixedMath.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/NamedTokens.h"
#include "scripting/Playback.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptVersion.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kRequirementsVariant = 0x201, kRequirementsBody = 1, kRequirementsRestore = 1;
// Searched in this order for scripts from before version 7, and the first library that holds the
// variant wins. The library named by such a script is not tested itself.
constexpr const char* kLegacyLibraries[] = {"Ver 6", "Ver 5", "Ver 4", "Old"};
constexpr short kLostLibrary = 11, kLostVariant = 12;

using PString = unsigned char[256];

// The first byte is the length, so the text needs no terminator and may be empty.
std::string text_of(const unsigned char* p) {
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// Cuts the text at 255 bytes, the most a length byte can hold. A caller that must refuse longer
// names has to check the size beforehand, as safe_names does.
void to_pstring(std::string const& s, unsigned char* out) {
  const std::size_t n = std::min<std::size_t>(s.size(), 255);
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, s.data(), n);
}

// The length counts the header itself, so a token without a body passes kTokenHeaderSize, not 0.
void put_header(session_channel* channel, std::uint16_t token, std::uint32_t length) {
  const token_header header{token, 0, length};
  token_put_to(channel, &header, sizeof header, kValueHeader);
}

// A name from a script becomes one folder or file name of the contents: nothing that is not a
// name on its own (".", "..", a separator, a control character) is taken.
bool safe_names(std::string const& library, std::string const& category, std::string const& variant) {
  for (std::string const* s : {&library, &category, &variant}) {
    PString p;
    // Checked before the conversion, which would otherwise shorten the name and let it pass.
    if (s->size() > 255) return false;
    to_pstring(*s, p);
    if (!is_valid_brush_key(p)) return false;
  }
  return true;
}

void stop_alert(short alert) {
  if (auto f = variant_switch_hooks().stop_alert) f(alert, "", "", "");
}

// Marks the whole playback as aborted and returns false, so that a caller can stop and report
// failure in one statement.
bool fail_playback() {
  playback_globals().aborted = true;
  return false;
}

bool paths(std::string const& library, std::string const& category, std::string const& variant,
           ContentDomain domain, std::string& path) {
  PString l, c, v;
  to_pstring(library, l);
  to_pstring(category, c);
  to_pstring(variant, v);
  return compute_library_base_variant_path(l, c, v, path, domain);
}

bool file_exists(std::string const& path) {
  // With an error code the test does not throw; a path that cannot be examined counts as no file.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

void scale_for_selection(char** text) {
  // The scale is 16.16 fixed point, so 0x10000 is one. Radii are kept as logarithms and adding
  // FixLog of the scale multiplies them: a scale of 0x20000 doubles the mean radius. Only the
  // horizontal scale is used.
  const playback_state* state = playback_of(text);
  // At a scale of one there is nothing to scale: rebuilding would only round the radius anew.
  if (!state || !state->map_coordinates || state->scale_x == 0x10000) return;
  // The mean radius moves with the scale: set_radius adds the variance to it, so the largest
  // radius moves by the same factor.
  set_radius(mean_radius_log + FixLog(state->scale_x));
  change_radius(true);
  if (auto build = variant_switch_hooks().build_brush) build(true);
}

// Takes its names by value because they are rewritten on the way: the library becomes a directory
// name, and an old library or a replacement variant may take the place of the one asked for. A
// false return has always marked the playback as aborted.
bool play_variant(std::string library, std::string category, std::string variant, char** text) {
  PString file, directory;
  to_pstring(library, file);
  convert_library_file_name_to_directory_name(file, directory);
  library = text_of(directory);
  // Has to come before safe_names, which refuses separators: a variant called "Fine/Wet" is looked
  // up as "Fine-Wet".
  for (std::string* s : {&category, &variant})
    for (char& c : *s)
      if (c == '/') c = '-';
  if (!safe_names(library, category, variant)) return fail_playback();
  const VariantTokenHooks& hooks = variant_token_hooks();
  bool address = true;
  // If none of the old libraries has the variant, the library keeps its converted name and
  // address_variant decides; the user is not asked about a lost item on this path.
  if (pre_ver7_script_playing(text)) {
    for (const char* old : kLegacyLibraries) {
      if (test_variant_exists(old, category, variant)) {
        library = old;
        break;
      }
    }
  } else if (!test_variant_exists(library, category, variant) &&
             !(hooks.is_legacy_variant && hooks.is_legacy_variant(library, category, variant))) {
    // A variant missing from the current library is reported as a lost variant, with text such as
    // "Pens/Fine". With any other library the library itself is reported as lost. An unset hook
    // counts as a refusal and aborts.
    const bool current = library == text_of(brush_library_name);
    const bool go_on = hooks.handle_lost_lib_item &&
                       hooks.handle_lost_lib_item(current ? kLostVariant : kLostLibrary,
                                                  current ? category + "/" + variant : library);
    if (!go_on) return fail_playback();
    // The user chose to go on without the variant, so the current brush stays selected and is not
    // scaled.
    address = false;
  }
  if (address) {
    if (!address_variant(library, category, variant, true)) return fail_playback();
    scale_for_selection(text);
  }
  // Also runs when a lost variant was passed over; the clone type and the test below then concern
  // the brush that is still current.
  if (hooks.set_clone_type) hooks.set_clone_type(bdef.clone_type);
  const bool cloning = methods_category == kCloningMethod || bdef.clone_sample;
  // An unset hook counts as having no source. The variant has already been switched by now, and a
  // failure here does not switch it back.
  if (cloning && !(hooks.has_clone_source && hooks.has_clone_source())) {
    stop_alert(kAlertNoCloneSource);
    return fail_playback();
  }
  return true;
}

// encode_modified_fields's callbacks: to every recording channel, or to the channel given.
void broadcast_shortproc(void*, short parameter, std::int16_t value) {
  rec_short_parameter_change(std::uint16_t(parameter), value);
}
void broadcast_longproc(void*, short parameter, std::int32_t value) {
  rec_long_parameter_change(parameter, value);
}
void broadcast_stringproc(void*, short token, const unsigned char* text) {
  rec_pascal_string(std::uint16_t(token), text);
}
// The direct callbacks get the channel back through the untyped first argument, where complete put
// it; the broadcast ones ignore that argument.
void direct_shortproc(void* channel, short parameter, std::int16_t value) {
  rec_short_parameter_change_direct(static_cast<session_channel*>(channel), std::uint16_t(parameter), value);
}
void direct_longproc(void* channel, short parameter, std::int32_t value) {
  rec_long_parameter_change_direct(static_cast<session_channel*>(channel), parameter, value);
}
void direct_stringproc(void* channel, short token, const unsigned char* text) {
  rec_pascal_string_direct(static_cast<session_channel*>(channel), std::uint16_t(token), text);
}

// A null channel means every recording channel.
void complete(session_channel* channel) {
  const std::string library = text_of(brush_library_name);
  const std::string category = text_of(CurrentBrushSelection::getCategoryKey());
  // Index 0 is replaced by the first variant, and the selection is set before the variant key is
  // read, so that the recorded name belongs to that index.
  if (variant_index == 0) variant_index = 1;
  set_selection_variant(variant_index);
  const std::string variant = text_of(CurrentBrushSelection::getVariantKey());
  if (channel) rec_variant_change_direct(channel, library, category, variant);
  else rec_variant_change(library, category, variant);
  BrushDefinition base;
  // When the stored variant cannot be opened there is nothing to compare with. The names are
  // already recorded by then, and no settings follow them.
  if (!open_base_variant_file(CurrentBrushSelection::getVariantKey(), base)) return;
  if (channel)
    bdef.encode_modified_fields(channel, base, direct_shortproc, direct_longproc, direct_stringproc);
  else
    bdef.encode_modified_fields(nullptr, base, broadcast_shortproc, broadcast_longproc, broadcast_stringproc);
}

bool read_payload(session_channel* channel, const token_header* header, std::uint32_t fixed,
                  std::vector<std::uint8_t>& out) {
  // Without this test the unsigned subtraction below would wrap: a length of 4 with 8 fixed bytes
  // would ask for 4294967292 bytes.
  if (!header || header->length < fixed) return false;
  const int result = session_get_body(channel, header->length - fixed, out);
  // Running out of memory is the one failure told to the user here; the others just return false.
  if (result == kBodyNoMemory) stop_alert(kAlertNoMemory);
  return result == kReadOk;
}

}  // namespace

VariantTokenHooks& variant_token_hooks() {
  // One set for the whole program, made on first use. Callers get a reference, so the program
  // installs its hooks by assigning to it.
  static VariantTokenHooks hooks;
  return hooks;
}

void rec_variant_change_direct(session_channel* channel, std::string const& library,
                               std::string const& category, std::string const& variant) {
  put_names_token(channel, kTokenVariant, {library, category, variant});
}

void rec_variant_change(std::string const& library, std::string const& category, std::string const& variant) {
  rec_variant_change_direct(nullptr, library, category, variant);
}

void rec_current_variant_complete() { complete(nullptr); }
void rec_current_variant_complete_direct(session_channel* channel) {
  // complete takes null to mean every channel, so a missing channel must be stopped here or it
  // would record to all of them.
  if (channel) complete(channel);
}

// One domain holding the file is enough. The names are not checked here; play_variant and
// assure_variant run safe_names on script names first.
bool test_variant_exists(std::string const& library, std::string const& category,
                         std::string const& variant) {
  std::string path;
  for (ContentDomain domain : {kUserDomain, kApplicationDomain})
    if (paths(library, category, variant, domain, path) && file_exists(path)) return true;
  return false;
}

bool assure_variant(std::string const& library, std::string const& category, std::string const& variant,
                    std::vector<std::uint8_t> const& record) {
  if (!safe_names(library, category, variant)) return false;
  // An existing variant, shipped or the user's, is left as it is and the record is not even
  // decoded.
  if (test_variant_exists(library, category, variant)) return true;
  BrushDefinition definition;
  // An installed decoder replaces the built-in one entirely: if it fails, the built-in one is not
  // tried. Decoding comes before any folder is made, so a bad record leaves nothing behind on
  // disk.
  if (auto decode = variant_token_hooks().open_resource) {
    if (!decode(definition, record, variant)) return false;
  } else if (!open_legacy_variant_record(definition, record, variant)) {
    return false;
  }
  std::string path;
  if (!paths(library, category, variant, kUserDomain, path)) return false;
  std::error_code ec;
  // The error is not looked at; the answer comes from the save that follows.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  return save_variant_file(definition, path);
}

namespace {

// The script editor's rows of the library, category and variant names: padded strings from `at`
// of the session, labelled 36, 37 and 38.
constexpr short kLibraryNameLabel = 36;
void add_name_elements(long at, const std::string (&names)[3]) {
  for (short i = 0; i < 3; ++i) {
    // The length byte counts too, and the sum is rounded up to even: a name of 4 letters takes 5
    // bytes and is stored in 6, one of 5 letters takes exactly 6.
    const std::size_t bytes = 1 + names[i].size();
    const long size = long(bytes + bytes % 2);
    add_sl_pascal_string(short(kLibraryNameLabel + i), at, short(size));
    at += size;
  }
}

}  // namespace

bool proc_variant_change(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("variant", proc_variant_change);
      register_token(kTokenVariant, proc_variant_change, kRequirementsVariant);
      return true;
    case kHandlerParseText: {
      std::string names[3];
      for (std::string& name : names)
        if (!read_quoted_name(text, name)) return false;
      // Nothing is recorded until all three names and the end of the line have been read, so a
      // faulty line leaves no partial token.
      if (!assure_eol(text)) return false;
      rec_variant_change_direct(channel, names[0], names[1], names[2]);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // Taken before the body is read, because the editor rows need the place where the names
      // start.
      const long start = get_session_offset(channel);
      std::vector<std::uint8_t> payload;
      if (!read_payload(channel, header, kTokenHeaderSize, payload)) return false;
      std::size_t at = 0;
      std::string names[3];
      if (!take_padded_names(payload, at, names)) return false;
      if (mode == kHandlerEditorElement) add_name_elements(start, names);
      if (mode == kHandlerPrintText) {
        // The same form that the parsing case reads: the keyword and three quoted names.
        const std::string line = "variant \"" + names[0] + "\" \"" + names[1] + "\" \"" + names[2] + "\"\n";
        script_output(line.c_str());
      } else if (mode == kHandlerPlayBack) {
        return play_variant(names[0], names[1], names[2], text);
      }
      return true;
    }
    default:
      return true;
  }
}

bool proc_variant_body(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("variant_body", proc_variant_body);
      register_token(kTokenVariantBody, proc_variant_body, kRequirementsBody);
      return true;
    case kHandlerParseText: {
      std::string names[3];
      std::vector<std::uint8_t> data;
      if (!read_named_body_text(text, names, kVariantBodyLimit, data, [] { stop_alert(kAlertNoMemory); }))
        return false;
      put_named_body(channel, kTokenVariantBody, {names[0], names[1], names[2]}, data);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      const long start = get_session_offset(channel);
      std::vector<std::uint8_t> payload;
      if (!read_payload(channel, header, kTokenHeaderSize, payload)) return false;
      std::string names[3];
      std::vector<std::uint8_t> data;
      if (!split_named_body(payload, names, data)) return false;
      if (mode == kHandlerEditorElement) add_name_elements(start + 2, names);  // after the 16-bit N
      if (mode == kHandlerPrintText) {
        const std::string first = "variant_body \"" + names[0] + "\" \"" + names[1] + "\" \"" + names[2] +
                                  "\" size " + std::to_string(data.size()) + "\n";
        script_output(first.c_str());
        output_hex_data(data);
      } else if (mode == kHandlerPlayBack) {
        // Makes sure the variant exists but does not select it; that takes a "variant" token.
        return assure_variant(names[0], names[1], names[2], data);
      }
      return true;
    }
    default:
      return true;
  }
}

void rec_restore_current_variant() { rec_token(kTokenRestoreCurrentVariant); }

bool proc_restore_current_variant(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("restore_current_variant", proc_restore_current_variant);
      register_token(kTokenRestoreCurrentVariant, proc_restore_current_variant, kRequirementsRestore);
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      // The token has no body, so playing and printing it need nothing from the channel.
      put_header(channel, kTokenRestoreCurrentVariant, kTokenHeaderSize);
      return true;
    case kHandlerPrintText:
      script_output("restore_current_variant\n");
      return true;
    case kHandlerPlayBack:
      restore_current_variant();
      // Comes after the reload, so that the sources are updated for the restored brush.
      update_brush_datasources();
      return true;
    default:
      return true;
  }
}

std::span<const script_handler> variant_token_script_handlers() {
  // Static, since the returned span points into the array and must stay valid after the call.
  static constexpr script_handler kHandlers[] = {proc_variant_change, proc_variant_body,
                                                 proc_restore_current_variant};
  return kHandlers;
}
