// The script steps of the mask channel commands: a new channel, a deleted one, a copy (a
// duplicate has destination place 0) and the copy into the current layer's transparency.
#include <cstdio>
#include <string>

#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/BareToken.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "picture/model/Canvas.h"
#include "selection/masks/MaskChannelCommands.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/SelectMaskToken.h"

namespace {

// The upper bound given to the text reader and the list editor for a place. Places count from 1
// within a type; 0 as a copy's destination asks for a new channel.
constexpr short kLastIndex = 32;

// One keyword with its range.
struct Field {
  const char* keyword;
  short low, high;
};

// A step of `count` short fields: the rows of a kind and place.
struct RowStep {
  short token;
  const char* keyword;
  const Field* fields;
  // At most 4, the size of the value array in HandleRowStep, and equal to the number of entries
  // behind `fields`.
  int count;
};

// The order here is the order of the shorts in the step, so it must agree with the rec_ functions
// and with the indices used in Play. Types stand at even positions and places at odd ones, which
// the editor labels rely on.
constexpr Field kRowFields[] = {{"mask_type", kMaskUser, kMaskFloaterUser}, {"index", 0, kLastIndex}};
constexpr Field kCopyFields[] = {{"src_mask_type", kMaskFloater, kMaskFloaterUser},
                                 {"index", 0, kLastIndex},
                                 {"dest_mask_type", kMaskFloater, kMaskFloaterUser},
                                 {"index", 0, kLastIndex}};

// Writes the same layout as the recorded steps: a header whose length includes the values, then
// the values as shorts. Steps typed as text and steps recorded from commands therefore read back
// alike.
void Write(session_channel* channel, short token, const std::int16_t* values, int count) {
  const token_header header{std::uint16_t(token), 0, std::uint32_t(kTokenHeaderSize + 2 * count)};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, values, std::uint32_t(2 * count), kValueShorts);
}

// Selects `row` as a click would, unless it is selected already.
void Pick(mask_entry* row) {
  canvas* doc = canvas::main_buffer;
  if (doc && row && doc->selected_mask != row) select_mask(doc, row);
}

bool Play(short token, const std::int16_t* v) {
  canvas* doc = canvas::main_buffer;
  switch (token) {
    case kTokenNewMask: {
      do_new_mask();
      // The row is fetched after the command, which leaves the new channel selected in a rebuilt
      // list.
      mask_entry* row = doc ? doc->selected_mask : nullptr;
      // The step lands where it was recorded or it fails.
      return row && row->type == v[0] && get_mask_script_index(row) == v[1];
    }
    case kTokenDeleteMask:
      // A row that cannot be found is passed over and play-back goes on, unlike a new channel in
      // the wrong place, which fails the step.
      if (mask_entry* row = get_scripted_mask(v[0], v[1])) {
        // do_delete_mask and do_duplicate_mask act on the selected row, so the scripted row is
        // selected first.
        Pick(row);
        do_delete_mask();
      }
      return true;
    case kTokenCopyMask: {
      mask_entry* source = get_scripted_mask(v[0], v[1]);
      if (!source) return true;
      Pick(source);
      // Zero is tested before any lookup because get_scripted_mask gives index 0 a meaning of its
      // own, the list's first row. The destination type in v[2] is not used for a duplicate.
      if (v[3] == 0) do_duplicate_mask(true, nullptr);
      else if (mask_entry* to = get_scripted_mask(v[2], v[3])) do_duplicate_mask(false, to);
      return true;
    }
    default:
      return false;
  }
}

// One handler serves the three row steps, with `step` supplying the keywords, ranges and count.
// The modes that read a recorded step share one path, so the length check and the reading of
// values are the same for each.
bool HandleRowStep(const RowStep& step, script_handler self, short mode, session_channel* channel,
                   token_header* header, char** text) {
  std::int16_t values[4] = {0, 0, 0, 0};
  // The length is fixed for each step: two fields make the header plus 4 bytes, four fields the
  // header plus 8.
  const std::uint32_t length = kTokenHeaderSize + 2 * step.count;
  switch (mode) {
    case kHandlerRegister:
      register_token_row(step.token, self);
      return true;
    case kHandlerParseText:
      for (int i = 0; i < step.count; ++i)
        if (!kw_short(text, step.fields[i].keyword, &values[i], step.fields[i].low, step.fields[i].high))
          return false;
      // The step is written only after every field and the end of the line have been accepted, so
      // a bad line leaves no partial step behind.
      if (!assure_eol(text)) return false;
      Write(channel, step.token, values, step.count);
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // A step of another length is skipped before failing, so that its values are not taken for
      // the start of the next step.
      if (!header || header->length != length) {
        if (header) skip_token(channel, header);
        return false;
      }
      // The editor entries are added before the values are read, while the channel's offset still
      // points at the first one. Each short lies 2 bytes further on, so the third field is at
      // offset + 4.
      if (mode == kHandlerEditorElement)
        for (int i = 0; i < step.count; ++i)
          add_sl_short(i % 2 == 0 ? kMaskTypeListLabel : kMaskIndexListLabel,
                       get_session_offset(channel) + 2 * i, step.fields[i].low, step.fields[i].high);
      if (session_get_bytes(channel, values, 2 * step.count, kValueShorts) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        std::string line = step.keyword;
        // Duplicating the first channel prints "copy_mask src_mask_type t index 1 dest_mask_type t
        // index 0", where t is the number of kMaskUser. The parser reads the fields back in the
        // same order.
        for (int i = 0; i < step.count; ++i)
          line += std::string(" ") + step.fields[i].keyword + " " + std::to_string(values[i]);
        script_output((line + "\n").c_str());
      } else if (mode == kHandlerPlayBack) {
        return Play(step.token, values);
      }
      return true;
    }
    // Modes not handled above succeed without doing anything.
    default:
      return true;
  }
}

constexpr RowStep kNewStep{kTokenNewMask, "new_mask", kRowFields, 2};
constexpr RowStep kDeleteStep{kTokenDeleteMask, "delete_mask", kRowFields, 2};
constexpr RowStep kCopyStep{kTokenCopyMask, "copy_mask", kCopyFields, 4};
// This step has no fields, so it goes through the shared bare-token handler instead of
// HandleRowStep.
constexpr BareToken kCopyToFloater{"copy_mask_to_floater", kTokenCopyMaskToFloater, kNeedsDocument,
                                   "copy_mask_to_floater\n", [] { do_copy_to_floater_mask(); }};

}  // namespace

// Each entry point passes itself along, because registration stores that pointer as the token's
// handler.
bool proc_new_mask(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return HandleRowStep(kNewStep, proc_new_mask, mode, channel, header, text);
}
bool proc_delete_mask(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return HandleRowStep(kDeleteStep, proc_delete_mask, mode, channel, header, text);
}
bool proc_copy_mask(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return HandleRowStep(kCopyStep, proc_copy_mask, mode, channel, header, text);
}
bool proc_copy_mask_to_floater(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kCopyToFloater, proc_copy_mask_to_floater, mode, channel, text);
}
