/*
 * Records, parses, prints, lists and plays two script tokens: one names a library and a gradient
 * in it, the other carries that gradient's record. In self-contained recording the record goes out
 * before the change, so that playback has added the gradient by the time the change asks for it.
 * Playing a record ends in assure_gradation, while playing a change checks the gradient, opens its
 * library, makes it current and records the step again. Records are in native byte order in memory
 * and in file order inside a token. The open library and the current gradient are global state
 * that both paths read.
 */
#include "materials/gradients/GradientLibraryTokens.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>

#include "documents/byteorder/ResourceByteOrder.h"
#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/LibraryBrowser.h"
#include "materials/portfolios/LibraryTokenBodies.h"
#include "materials/MaterialHooks.h"
#include "materials/papers/PaperLibrary.h"
#include "scripting/tokens/ChangedMask.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/NamedTokens.h"
#include "scripting/Playback.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptVersion.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kRequirementsChange = 0x201, kRequirementsBody = 0x1;
constexpr unsigned long kGradientItemCode = 0x515A5241;  // 'QZRA'
// A colour table of a whole row of the largest document, with room to spare.
constexpr std::int32_t kGradientBodyLimit = 262144;
// A body token carries its two names besides the body.
constexpr std::uint32_t kPayloadLimit = std::uint32_t(kGradientBodyLimit) + 1024;
// The bit of the application's changed mask that says the gradient changed.
constexpr std::uint32_t kGradientChangedBit = 1u << 8;

constexpr LibraryChangeToken kGradientChange{"gradation", kTokenGradation, Common2Mac_ramp_library,
                                             kPayloadLimit, kAlertGradientNoMemory};
constexpr LibraryBodyToken kGradientBody{"gradation_body",
                                         kTokenGradationBody,
                                         Common2Mac_ramp_library,
                                         kGradientBodyLimit,
                                         kPayloadLimit,
                                         kAlertGradientNoMemory,
                                         [] { material_stop_alert(kAlertGradientNoMemory); }};

void put_change(session_channel* channel, const std::string& library, const std::string& name) {
  put_names_token(channel, kTokenGradation, {library, name});
}

void put_body(session_channel* channel, const std::string& library, const std::string& name,
              const std::vector<std::uint8_t>& fileOrder) {
  put_named_body(channel, kTokenGradationBody, {library, name}, fileOrder);
}

std::string library_folder() { return std::filesystem::path(gradient_library.path).parent_path().string(); }

// Opens the library `wanted` (platform form) beside the open one when it is not the open one.
bool open_wanted_library(const std::string& wanted) {
  // Both names are brought to the common form before they are compared, so a script written with
  // the platform spelling still matches the open library and does not open it again.
  std::string common = wanted, open = GetRampFileName();
  Preprocess_ramp_library(common);
  Mac2Common_ramp_library(common);
  Mac2Common_ramp_library(open);
  if (common == open) return true;
  // This has to be a copy: open_ramp_file may change gradient_library.path, and the old path is
  // needed below to go back.
  const std::string previous = gradient_library.path;
  if (library_name_is_safe(common) && open_ramp_file(library_folder() + "/" + common)) {
    update_grad_selector();
    return true;
  }
  // Reached when the name was refused or the file did not open. The previous library is reopened
  // only if the path has moved away from it, so a refused name costs no second open.
  if (!previous.empty() && previous != gradient_library.path) open_ramp_file(previous);
  material_stop_alert(kAlertScriptLibraryNotOpened, common);
  return false;
}

// The gradient is checked without changing anything first, because a lost one is handled
// differently by script age: a script from before version 7 stops at once, a later one lets the
// user decide. Each way of going on ends by recording the gradient that is then current, and each
// failure returns what stop_library_playback gives.
bool play_change(const std::string& library, std::string name, char** text) {
  const bool present = assure_gradation(true, library, library_folder(), name, {});
  if (!present && pre_ver7_script_playing(text)) return stop_library_playback();
  if (!present) {
    // The user may go on with the gradient that is current.
    if (!handle_lost_lib_item(kLibraryKindGradients, name, 0)) return stop_library_playback();
    // Records the gradient really in use, not the lost one the script named, so a script recorded
    // during playback names something that exists.
    rec_gradation_change(GetRampFileName(), gradient_state.global_ramp_name);
    return true;
  }
  // The call takes `name` by non-const reference, so it stands before the lookups: they must use
  // whatever name it leaves.
  is_legacy_gradation(name);
  if (!open_wanted_library(library)) return stop_library_playback();
  // An empty result means damaged as well as missing, so neither reaches goto_ramp_by_name. The
  // wanted library is open by now, hence a gradient of it is chosen before playback stops.
  if (read_ramp(name).empty()) {
    material_stop_alert(kAlertScriptGradientMissing, name + "\t" + GetRampFileName());
    choose_first_gradient();
    return stop_library_playback();
  }
  // Without the flag the choice would be recorded here and again by the explicit call below,
  // giving two steps for one. It must be cleared straight after, or later choices by the user
  // would go unrecorded.
  ramp_choice_quiet = true;
  goto_ramp_by_name(name);
  ramp_choice_quiet = false;
  rec_gradation_change(GetRampFileName(), gradient_state.global_ramp_name);
  return true;
}

// The library and gradient names of a token for the script editor; the token's end bounds them.
bool list_names(session_channel* channel, const token_header* header, std::int32_t start) {
  if (!header || header->length < kTokenHeaderSize) return false;
  // `start` is where the token's payload begins, so the end follows from the header's length less
  // the header itself. The body token passes the place before its names' size, since that field
  // counts in the length too.
  const std::int32_t end = start + std::int32_t(header->length - kTokenHeaderSize);
  return list_padded_name(channel, kLibraryNameLabel, end) &&
         list_padded_name(channel, kGradientNameLabel, end);
}

}  // namespace

bool list_padded_name(session_channel* channel, short label, std::int32_t end) {
  const std::int32_t at = get_session_offset(channel);
  std::uint8_t length = 0;
  if (session_get_bytes(channel, &length, 1, kValueBytes) != kReadOk) return false;
  // The stored size counts the length byte and any padding. One byte has been read already, which
  // is why the step at the end skips `stored - 1`.
  const std::int32_t stored = std::int32_t(padded_name_size(length));
  // Checked before the element is added, so a name with a damaged length leaves no entry in the
  // editor's list.
  if (at + stored > end) return false;
  add_sl_pascal_string(label, at, short(stored));
  return session_get_bytes(channel, nullptr, stored - 1, kValueBytes) == kReadOk;
}

void rec_gradation_change_direct(session_channel* channel, const std::string& library,
                                 const std::string& name) {
  std::string platformName = library;
  Common2Mac_ramp_library(platformName);
  put_change(channel, platformName, name);
}

void rec_gradation_change(const std::string& library, const std::string& name) {
  if (scripting_state().script_fully_self_contained) {
    // read_ramp takes no library, so the record comes from the open one; `library` is only the
    // name written with it. The calls in play_change pass GetRampFileName() and so keep the two in
    // step.
    const std::vector<std::uint8_t> record = read_ramp(name);
    std::string platformName = library;
    Common2Mac_ramp_library(platformName);
    // A gradient the library lacks is recorded by name alone.
    if (!record.empty()) rec_gradation_body(nullptr, platformName, name, record);
  }
  changed_mask() |= kGradientChangedBit;
  rec_gradation_change_direct(nullptr, library, name);
}

// `library` must already be in platform form: unlike rec_gradation_change_direct, this does not
// convert it. The record is copied before its bytes are swapped, so the caller's stays in native
// order.
void rec_gradation_body(session_channel* channel, const std::string& library, const std::string& name,
                        const std::vector<std::uint8_t>& record) {
  std::vector<std::uint8_t> fileOrder = record;
  ByteSwapper(0, kGradientItemCode, long(fileOrder.size()), reinterpret_cast<char*>(fileOrder.data()));
  put_body(channel, library, name, fileOrder);
}

bool proc_gradation_change(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("gradation", proc_gradation_change);
      register_token(kTokenGradation, proc_gradation_change, kRequirementsChange);
      return true;
    case kHandlerParseText:
      return parse_library_change(kGradientChange, channel, text);
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::string names[2];
      if (!read_library_change(kGradientChange, mode == kHandlerPrintText, channel, header, names))
        return false;
      return mode == kHandlerPrintText || play_change(names[0], names[1], text);
    }
    case kHandlerEditorElement:
      return list_names(channel, header, get_session_offset(channel));
    default:
      return true;
  }
}

bool proc_gradation_body(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("gradation_body", proc_gradation_body);
      register_token(kTokenGradationBody, proc_gradation_body, kRequirementsBody);
      return true;
    case kHandlerParseText:
      return parse_library_body(kGradientBody, channel, text);
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::vector<std::uint8_t> data;
      std::string names[2];
      if (!read_library_body(kGradientBody, mode == kHandlerPrintText, channel, header, names, data))
        return false;
      if (mode == kHandlerPrintText) return true;
      // Without an open library there is no folder to add the gradient to.
      if (gradient_library.path.empty()) return false;
      // The reverse of the swap made when recording: assure_gradation needs native order, as a
      // record read from the library has.
      ByteSwapper(1, kGradientItemCode, long(data.size()), reinterpret_cast<char*>(data.data()));
      std::string common = names[0];
      Preprocess_ramp_library(common);
      Mac2Common_ramp_library(common);
      // assure_gradation checks the record as loading does: a damaged one adds nothing.
      return assure_gradation(false, common, library_folder(), names[1], data);
    }
    case kHandlerEditorElement: {
      // The names' size comes first; the record after the names is not listed, only read past.
      const std::int32_t start = get_session_offset(channel);
      std::uint16_t names = 0;
      if (session_get_bytes(channel, &names, sizeof names, kValueShorts) != kReadOk ||
          !list_names(channel, header, start))
        return false;
      // What is left of the payload after the names. With a payload of 100 bytes, 2 for the size
      // and names stored in 10 and 8, it is 80. It can't be negative, as list_names has refused
      // names that run past the end, and a null header as well.
      const std::int32_t rest =
          start + std::int32_t(header->length - kTokenHeaderSize) - get_session_offset(channel);
      return session_get_bytes(channel, nullptr, rest, kValueBytes) == kReadOk;
    }
    default:
      return true;
  }
}
