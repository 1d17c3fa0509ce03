/*
 * Carries a mask row's name, colour, opacity, visibility and flags between script steps and the
 * document. Parsed text and the state of a live row both become a Values, which Write lays out as
 * a token; Read takes the token apart again for printing or for Play. Play applies the values to
 * the row it finds and then records the step anew from the row. Write and Read have to keep the
 * same order and sizes: two shorts, a 32-bit colour, four shorts, then the padded name. The two
 * attribute setters put the old values into an undo frame before they change the mask.
 */
#include "selection/masks/MaskAttributesToken.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoSave.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/SelectMaskToken.h"

namespace {

// The fixed part after the header: kind, place, colour (32 bits), opacity, visibility,
// viewMasked, enabled.
constexpr std::uint32_t kFixedLength = kTokenHeaderSize + 16;
// Rows of every kind, the layer mask's among them: a printed step reads back as the same row.
constexpr short kLastMaskType = kMaskLayer;
constexpr short kLastMaskIndex = 32;
// viewMasked of a row that has none.
constexpr std::int16_t kNoViewMasked = -1;

// One step's contents in memory. The name starts with its length byte, and a step that sets
// nothing else counts as enabled.
struct Values {
  std::int16_t type = 0, index = 0;
  std::uint32_t colour = 0;
  std::int16_t opacity = 0, visibility = 0, viewMasked = 0, enabled = 1;
  unsigned char name[256] = {};
};

void Write(session_channel* channel, const Values& v) {
  const std::uint32_t nameBytes = std::uint32_t(v.name[0]) + 1;
  // Keeps the token's length even: a name of four letters takes five bytes and is padded to six,
  // while one of five letters takes six and stays so.
  const std::uint32_t padded = nameBytes + (nameBytes & 1);
  const token_header header{std::uint16_t(kTokenMaskAttributes), 0, kFixedLength + padded};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  const std::int16_t place[2] = {v.type, v.index};
  token_put_to(channel, place, sizeof place, kValueShorts);
  // The colour goes out by itself because it is a 32-bit value, whereas its neighbours are shorts
  // and are marked as such.
  token_put_to(channel, &v.colour, sizeof v.colour, kValueLongs);
  const std::int16_t rest[4] = {v.opacity, v.visibility, v.viewMasked, v.enabled};
  token_put_to(channel, rest, sizeof rest, kValueShorts);
  token_put_to(channel, v.name, std::int32_t(nameBytes), kValueBytes);
  if (padded != nameBytes) {
    const unsigned char zero = 0;
    token_put_to(channel, &zero, 1, kValueBytes);
  }
}

// Expects a header length of at least kFixedLength, which proc_mask_attributes has checked; with
// less, the unsigned subtraction below would wrap to a huge count.
bool Read(session_channel* channel, const token_header& header, Values& v) {
  std::int16_t place[2] = {0, 0}, rest[4] = {0, 0, 0, 0};
  if (session_get_bytes(channel, place, sizeof place, kValueShorts) != kReadOk ||
      session_get_bytes(channel, &v.colour, sizeof v.colour, kValueLongs) != kReadOk ||
      session_get_bytes(channel, rest, sizeof rest, kValueShorts) != kReadOk)
    return false;
  v.type = place[0], v.index = place[1];
  v.opacity = rest[0], v.visibility = rest[1], v.viewMasked = rest[2], v.enabled = rest[3];
  const std::uint32_t left = header.length - kFixedLength;
  unsigned char bytes[256 + 1] = {};
  if (left < 1 || left > sizeof bytes ||
      session_get_bytes(channel, bytes, std::int32_t(left), kValueBytes) != kReadOk)
    return false;
  // The length byte must fit in what the step carries.
  if (std::uint32_t(bytes[0]) + 1 > left) return false;
  // With six bytes left, a length byte of 5 passes the check above and 6 does not. A length byte
  // is 255 at most, so the copy of up to 256 bytes fits v.name.
  std::memcpy(v.name, bytes, std::size_t(bytes[0]) + 1);
  return true;
}

Values Current(mask_entry* row, int index) {
  Values v;
  v.type = std::int16_t(row->type);
  v.index = std::int16_t(index);
  // Colour and opacity are taken from document channels and layer masks. Rows of other kinds, or
  // without a mask, get a fixed colour and opacity 0.
  const bool coloured = (row->type == kMaskUser || row->type == kMaskLayer) && row->mask;
  v.colour = coloured ? row->mask->color : 0xFFFF0000u;
  v.opacity = coloured ? std::int16_t(row->mask->opacity) : 0;
  v.visibility = mask_is_visible(row) ? 1 : 0;
  // A row that is not a document channel is written with −1 here, which Play takes as leaving the
  // flag alone.
  v.viewMasked = row->type == kMaskUser && row->mask ? std::int16_t(row->mask->viewMasked) : kNoViewMasked;
  v.enabled = row->type == kMaskLayer && row->mask ? static_cast<layer_mask*>(row->mask)->enabled : 1;
  std::memcpy(v.name, row->name, std::size_t(row->name[0]) + 1);
  return v;
}

// Opens the kind-35 frame that keeps what `m` has now; false when none can be opened.
bool OpenFrame(canvas* doc, user_mask* m) {
  // Takes a copy of the mask's present values, so it has to run before any of them is changed.
  if (!doc || !init_other_undo(doc, kUndoMaskAttributes, kMenuTextMaskAttributes, false)) return false;
  undo_stack_entry* f = top_undo_frame(doc);
  if (!f) return false;
  f->attr_mask = m;
  f->attr_flag = m->viewMasked;
  f->attr_word = m->opacity;
  f->attr_long = m->color;
  std::memcpy(f->attr_name, m->name, sizeof f->attr_name);
  return true;
}

void Play(const Values& v) {
  canvas* doc = canvas::main_buffer;
  mask_entry* row = doc ? get_scripted_mask(v.type, v.index) : nullptr;
  if (!row) return;
  // Set when it differs, so a step that leaves the visibility as it is does not call
  // set_mask_visibility.
  if (mask_is_visible(row) != (v.visibility != 0)) set_mask_visibility(doc, row, v.visibility != 0);
  if (row->type == kMaskUser && row->mask) {
    // For −1 the channel's own flag is passed back, so set_channel_attributes sees no change and
    // does not invert the store.
    set_channel_attributes(
        doc, row->mask, v.name, v.colour, std::uint16_t(v.opacity),
        v.viewMasked == kNoViewMasked ? row->mask->viewMasked : std::uint8_t(v.viewMasked != 0));
  } else if (row->type == kMaskLayer && row->mask) {
    set_layer_mask_attributes(doc, static_cast<layer_mask*>(row->mask), v.colour, std::uint16_t(v.opacity));
  } else if (row->type == kMaskFloaterUser && row->mask) {
    // The row stands for the layer's channel: the list takes the name from it.
    copy_mask_name(row->mask->name, v.name);
  }
  // The list row has a name of its own beside the mask's, so it is written for every kind of row.
  copy_mask_name(row->name, v.name);
  // Current reads the live row, so recording has to wait until the changes above are in place.
  rec_mask_attributes(row);
  Rect all{0, 0, doc->height, doc->width};
  inval_picture_rect(doc, &all);
  if (row->type != kMaskLayer) host_update_void(kUpdateMaskList);
  doc->changed = true;
}

}  // namespace

void set_channel_attributes(canvas* doc, user_mask* m, const unsigned char* name, uint32_t colour,
                            uint16_t opacity, uint8_t viewMasked) {
  if (!doc || !m) return;
  OpenFrame(doc, m);
  // The flag decides how the stored bytes are read, so bytes and flag are turned over together and
  // the channel goes on marking the same pixels. Setting the same value again must not invert,
  // hence the comparison.
  if (m->viewMasked != viewMasked) {
    if (m->database.valid()) m->database->invert_mask_database(doc->height, doc->width);
    m->viewMasked = viewMasked;
  }
  // A null name leaves the channel's name as it is.
  if (name) copy_mask_name(m->name, name);
  m->color = colour;
  m->opacity = opacity;
  doc->changed = true;
}

void set_layer_mask_attributes(canvas* doc, layer_mask* mask, uint32_t colour, uint16_t opacity) {
  if (!doc || !mask) return;
  OpenFrame(doc, mask);
  mask->color = colour;
  mask->opacity = opacity;
  // The thumbnail was drawn with the earlier attributes, so it is marked for renewal.
  mark_layer_mask_thumbnail_stale(mask);
}

void rec_mask_attributes(mask_entry* row) {
  const int index = get_mask_script_index(row);
  if (!row || index < 0) return;
  Write(nullptr, Current(row, index));
}

bool proc_mask_attributes(short mode, session_channel* channel, token_header* header, char** text, bool) {
  Values v;
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenMaskAttributes, proc_mask_attributes);
      return true;
    case kHandlerParseText: {
      short red = 0, green = 0, blue = 0;
      std::int32_t opacity = 0;
      // The quoted name comes first and the keywords follow in this order. A value out of range or
      // text left at the end refuses the line before anything is written.
      if (!input_qstring(text, v.name) || !kw_short(text, "mask_type", &v.type, 0, kLastMaskType) ||
          !kw_short(text, "index", &v.index, 0, kLastMaskIndex) || !kw_short(text, "red", &red, 0, 255) ||
          !kw_short(text, "green", &green, 0, 255) || !kw_short(text, "blue", &blue, 0, 255) ||
          !kw_long(text, "opacity", &opacity, 1, 0) || !kw_short(text, "visibility", &v.visibility, 0, 1) ||
          !kw_short(text, "viewMasked", &v.viewMasked, kNoViewMasked, 1) ||
          !kw_short(text, "enabled", &v.enabled, 0, 1) || !assure_eol(text))
        return false;
      // Red 255, green 128 and blue 0 give 0x00FF8000; the top byte stays 0.
      v.colour = std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue);
      // The low 16 bits are kept in a signed short: 65535 is held as −1, and the unsigned casts in
      // Play and in the printing turn it back into 65535.
      v.opacity = std::int16_t(std::uint16_t(opacity));
      Write(channel, v);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // An empty name still takes two bytes, its length byte and the padding, and the longest
      // takes 256. These are the bounds for what may follow the fixed part.
      if (!header || header->length < kFixedLength + 2 || header->length > kFixedLength + 256) {
        if (header) skip_token(channel, header);
        return false;
      }
      if (mode == kHandlerEditorElement) {
        // The offset is taken before Read moves the channel on. The steps follow Write's layout:
        // the colour at 4 is four bytes wide, so the opacity is at 8, and the name starts at 16
        // after the last short.
        const long at = get_session_offset(channel);
        add_sl_short(kMaskTypeListLabel, at, 0, kLastMaskType);
        add_sl_short(kMaskIndexListLabel, at + 2, 0, kLastMaskIndex);
        add_sl_Pixel(kMaskColourLabel, at + 4);
        add_sl_short(kMaskOpacityLabel, at + 8, -32768, 32767);
        add_sl_short(kMaskVisibilityLabel, at + 10, 0, 1);
        add_sl_short(kMaskViewMaskedLabel, at + 12, 0, 1);
        add_sl_pascal_string(kMaskNameLabel, at + 16, short(header->length - kFixedLength));
      }
      if (!Read(channel, *header, v)) return false;
      if (mode == kHandlerPrintText) {
        const std::string name(reinterpret_cast<const char*>(v.name + 1), v.name[0]);
        // Has room for a name of 255 characters together with the words and numbers around it.
        char line[512];
        std::snprintf(line, sizeof line,
                      "mask_attributes \"%s\" mask_type %d index %d red %d green %d blue %d opacity %d "
                      "visibility %d viewMasked %d enabled %d\n",
                      name.c_str(), v.type, v.index, int(v.colour >> 16 & 0xFF), int(v.colour >> 8 & 0xFF),
                      int(v.colour & 0xFF), int(std::uint16_t(v.opacity)), v.visibility, v.viewMasked,
                      v.enabled);
        script_output(line);
      } else if (mode == kHandlerPlayBack) {
        Play(v);
      }
      return true;
    }
    default:
      return true;
  }
}
