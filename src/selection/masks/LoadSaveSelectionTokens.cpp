// The script steps of Load Selection, Save Selection and loading a layer's opacity: recorded,
// read from text, printed and played back.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/records/CanvasRecords.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/masks/LoadSaveSelection.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"
#include "selection/masks/SelectMaskToken.h"

namespace {

// Three shorts follow the header: type, index and op. The lengths in these constants count the
// header too.
constexpr std::uint32_t kLoadLength = kTokenHeaderSize + 6;
// Four shorts: type, index, op and the code that tells whether a name follows. The name's bytes
// are added to this length when there is one.
constexpr std::uint32_t kSaveLength = kTokenHeaderSize + 8;
constexpr std::uint32_t kFromLayerLength = kTokenHeaderSize + 2;
// What text may name: document channels and the current layer's channels, 32 rows of a kind.
constexpr short kFirstTextType = kMaskUser, kLastTextType = kMaskFloaterUser;
constexpr short kLastIndex = 32;

// Writes the header and then the shorts, two bytes each. The caller's length has to cover
// everything that will follow the header, including a name that WriteSave adds afterwards, because
// the readers compare it with what they expect.
void Put(session_channel* channel, short token, std::uint32_t length, std::int16_t const* values, int count) {
  token_header const header{std::uint16_t(token), 0, length};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, values, std::int32_t(count * 2), kValueShorts);
}

// The recorders pass a null channel, while the text parser passes the channel it was given; both
// thus produce the same layout.
void WriteLoad(session_channel* channel, short type, short index, short op) {
  std::int16_t const values[3] = {type, index, op};
  Put(channel, kTokenLoadSelection, kLoadLength, values, 3);
}

// The name is a length byte and its text, one zero byte more when that makes an odd count.
void WriteSave(session_channel* channel, short type, short index, short op, unsigned char const* name) {
  // The fourth short is 1 with a name and 0 without. proc_save_selection checks it against the
  // token's length, so the two must agree.
  std::int16_t const values[4] = {type, index, op, std::int16_t(name ? 1 : 0)};
  // A name of four letters takes five bytes with its length byte and is padded to six, so the
  // header says kSaveLength + 6.
  std::uint32_t const name_size = name ? padded_name_size(name[0]) : 0;
  Put(channel, kTokenSaveSelection, kSaveLength + name_size, values, 4);
  if (!name) return;
  // The longest name takes 256 bytes with its length byte. The buffer starts as zeros, so the
  // padding byte needs no separate write.
  unsigned char padded[258] = {};
  std::memcpy(padded, name, size_t(name[0]) + 1);
  token_put_to(channel, padded, std::int32_t(name_size), kValueBytes);
}

void WriteFromLayer(session_channel* channel, short op) {
  std::int16_t const value = op;
  Put(channel, kTokenLoadSelectionFromLayer, kFromLayerLength, &value, 1);
}

// The first byte is the length, so the text starts one byte in and its end is found by count, not
// by a terminating zero.
std::string Text(unsigned char const* name) {
  return std::string(reinterpret_cast<char const*>(name + 1), name[0]);
}

// Reads a header's payload of exactly `expected` bytes; a token of another length is passed over.
bool Fixed(session_channel* channel, token_header* header, std::uint32_t expected, std::int16_t* values,
           int count) {
  // Skipping a token of the wrong length keeps the channel in step for the token after it. Without
  // a header there is no length to skip by, so the call just fails.
  if (!header || header->length != expected) {
    if (header) skip_token(channel, header);
    return false;
  }
  return session_get_bytes(channel, values, std::int32_t(count * 2), kValueShorts) == kReadOk;
}

}  // namespace

void rec_load_selection(mask_entry* row, short op) {
  int const index = get_mask_script_index(row);
  // A row without a place that a script could name is not recorded at all.
  if (!row || index < 0) return;
  WriteLoad(nullptr, short(row->type), short(index), op);
}

void rec_save_selection(bool is_new, mask_entry* row, short op, bool with_name) {
  if (!row) return;
  // A new channel is written as kMaskUser at index 0 and not at the place it has just been given,
  // since that place does not exist yet when the step is played.
  int const index = is_new ? 0 : get_mask_script_index(row);
  if (index < 0) return;
  WriteSave(nullptr, is_new ? short(kMaskUser) : short(row->type), short(index), op,
            with_name ? row->name : nullptr);
}

void rec_load_selection_from_layer(short op) { WriteFromLayer(nullptr, op); }

bool proc_load_selection(short mode, session_channel* channel, token_header* header, char** text, bool) {
  std::int16_t v[3] = {0, 0, 0};
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenLoadSelection, proc_load_selection);
      return true;
    case kHandlerParseText:
      // The words are read in this fixed order, each within its range, and anything left on the
      // line makes the step fail. Nothing is written to the channel until the whole line has been
      // accepted.
      if (!kw_short(text, "mask_type", &v[0], kFirstTextType, kLastTextType) ||
          !kw_short(text, "index", &v[1], 0, kLastIndex) ||
          !kw_short(text, "op", &v[2], 0, kCombineCount - 1) || !assure_eol(text))
        return false;
      WriteLoad(channel, v[0], v[1], v[2]);
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // The editor's entries point into the payload, so the offset is taken before Fixed reads
      // past it. The steps of 0, 2 and 4 follow the three shorts that WriteLoad put there.
      if (mode == kHandlerEditorElement) {
        long const at = get_session_offset(channel);
        add_sl_short(kMaskTypeListLabel, at, kFirstTextType, kLastTextType);
        add_sl_short(kMaskIndexListLabel, at + 2, 0, kLastIndex);
        add_sl_radio_buttons(kCombineListLabel, at + 4, kCombineCount);
      }
      if (!Fixed(channel, header, kLoadLength, v, 3)) return false;
      if (mode == kHandlerPrintText) {
        char line[80];
        std::snprintf(line, sizeof line, "load_selection mask_type %d index %d op %d\n", v[0], v[1], v[2]);
        script_output(line);
      } else if (mode == kHandlerPlayBack) {
        // The row is looked up when the step is played. If the document has no such row, nothing
        // is loaded, yet the token has been read whole and the handler still returns true.
        if (mask_entry* row = get_scripted_mask(v[0], v[1]))
          load_mask_to_selection(canvas::main_buffer, row, v[2]);
      }
      return true;
    }
    default:
      return true;
  }
}

bool proc_save_selection(short mode, session_channel* channel, token_header* header, char** text, bool) {
  std::int16_t v[4] = {0, 0, 0, 0};
  unsigned char name[256] = {};
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenSaveSelection, proc_save_selection);
      return true;
    case kHandlerParseText:
      if (!kw_short(text, "mask_type", &v[0], kFirstTextType, kLastTextType) ||
          !kw_short(text, "index", &v[1], 0, kLastIndex) ||
          !kw_short(text, "op", &v[2], 0, kCombineCount - 1) ||
          !kw_short(text, "record_name_code", &v[3], 0, 1))
        return false;
      // The quoted name is read just when record_name_code is 1. Without it the line has to end
      // after the code, or assure_eol refuses it.
      if (v[3] == 1 && !input_qstring(text, name)) return false;
      if (!assure_eol(text)) return false;
      WriteSave(channel, v[0], v[1], v[2], v[3] == 1 ? name : nullptr);
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // This token varies in length, so Fixed does not serve here. Fewer bytes than the four
      // shorts need means the token is skipped whole.
      if (!header || header->length < kSaveLength) {
        if (header) skip_token(channel, header);
        return false;
      }
      // As for loading, the offset has to be taken ahead of the read. The name code and the name
      // get no entry in the list.
      if (mode == kHandlerEditorElement) {
        long const at = get_session_offset(channel);
        add_sl_short(kMaskTypeListLabel, at, kFirstTextType, kLastTextType);
        add_sl_short(kMaskIndexListLabel, at + 2, 0, kLastIndex);
        add_sl_radio_buttons(kCombineListLabel, at + 4, kCombineCount);
      }
      if (session_get_bytes(channel, v, sizeof v, kValueShorts) != kReadOk) return false;
      bool const named = v[3] == 1;
      if (named) {
        // The name's own length must be what the header leaves for it.
        if (header->length == kSaveLength || session_get_pstring2(channel, name) != kReadOk) return false;
        // A name of three letters takes four bytes and needs no padding, so the header has to say
        // kSaveLength + 4; any other length refuses the step before it is printed or played.
        if (kSaveLength + padded_name_size(name[0]) != header->length) return false;
      } else if (header->length != kSaveLength) {
        // A step whose code says there is no name must end after its shorts. The extra bytes are
        // requested from the channel before the step is refused.
        session_get_bytes(channel, nullptr, std::int32_t(header->length - kSaveLength), kValueBytes);
        return false;
      }
      if (mode == kHandlerPrintText) {
        char line[96];
        // The buffer holds the fixed words and four numbers. The name can be 255 characters long,
        // so it is appended to a string instead.
        std::snprintf(line, sizeof line, "save_selection mask_type %d index %d op %d record_name_code %d",
                      v[0], v[1], v[2], v[3]);
        std::string out = line;
        if (named) out += " \"" + Text(name) + "\"";
        out += "\n";
        script_output(out.c_str());
      } else if (mode == kHandlerPlayBack) {
        mask_entry* row = get_scripted_mask(v[0], v[1]);
        // When the place turns out to be the canvas row, a null row is passed on, which makes
        // save_mask_from_selection create a channel. The recorded name matters in that case alone;
        // an existing row keeps its own.
        if (row && row->type == kMaskCanvas)
          save_mask_from_selection(canvas::main_buffer, nullptr, v[2], named ? name : nullptr);
        else if (row) save_mask_from_selection(canvas::main_buffer, row, v[2], nullptr);
      }
      return true;
    }
    default:
      return true;
  }
}

bool proc_load_selection_from_layer(short mode, session_channel* channel, token_header* header, char** text,
                                    bool) {
  std::int16_t op = 0;
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenLoadSelectionFromLayer, proc_load_selection_from_layer);
      return true;
    case kHandlerParseText:
      if (!kw_short(text, "op", &op, 0, kCombineCount - 1) || !assure_eol(text)) return false;
      WriteFromLayer(channel, op);
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // The payload is a single short, so its entry sits at the offset itself, which again has to
      // be taken before the read.
      if (mode == kHandlerEditorElement)
        add_sl_radio_buttons(kCombineListLabel, get_session_offset(channel), kCombineCount);
      if (!Fixed(channel, header, kFromLayerLength, &op, 1)) return false;
      if (mode == kHandlerPrintText) {
        char line[48];
        std::snprintf(line, sizeof line, "load_selection_from_layer op %d\n", op);
        script_output(line);
      } else if (mode == kHandlerPlayBack) {
        canvas* doc = canvas::main_buffer;
        // The cast to picture depends on own_planes. With another kind of layer, or none, the step
        // plays as nothing and still returns true.
        if (doc && doc->current_layer && kind_of(doc->current_layer).own_planes)
          load_layer_to_selection(doc, static_cast<picture*>(doc->current_layer), op);
      }
      return true;
    }
    default:
      return true;
  }
}

std::span<const script_handler> load_save_selection_script_handlers() {
  // The array is static because the returned span merely points at it and has to stay valid after
  // the call.
  static script_handler const kHandlers[] = {proc_load_selection, proc_save_selection,
                                             proc_load_selection_from_layer};
  return kHandlers;
}
