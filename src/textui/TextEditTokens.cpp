/*
 * Handles the script tokens of text editing: typed characters, delete, cut, clear, paste, the two
 * conversions, and typed or deleted shapes. Each handler has the same modes: register its table
 * row, parse script text into a token, print a token as text, play it, or list its fields for the
 * script list. Playing an edit reads the token whole, sets the selection it carries, applies the
 * edit and ends in AfterEdit. With no current text layer it returns true, since the token was read
 * and the script can go on. The proc functions at the end connect the handlers to the script
 * table.
 */
#include "textui/TextEditTokens.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/BigEndian.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "raster/Queue.h"
#include "scripting/ScriptingHooks.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenStream.h"
#include "shapes/ShapePack.h"
#include "picture/model/Shape.h"
#include "text/TextConvert.h"
#include "text/TextObject.h"
#include "text/TextTokens.h"
#include "textui/TextSettings.h"

namespace {

// List labels: the selection's start and end, a character code or text, a pasted length, and the
// count of shapes deleted.
constexpr short kLabelStart = 83, kLabelEnd = 85, kLabelCode = 350, kLabelLength = 349, kLabelShapes = 106;
// A selection index in the text form.
constexpr short kMostIndex = 1024;
// The highest character code, two bytes' worth; the text form and the played token are held to the
// same limit.
constexpr std::int32_t kMostCode = 65535;
constexpr std::int32_t kMostTypedBytes = 100000000;
// Undo text of deleted shapes.
constexpr short kUndoShapesDeleted = 177;
constexpr short kAlertNoMemory = 11;
// Two 16-bit values, start and end, follow the header.
constexpr std::uint32_t kRangeLength = kTokenHeaderSize + 4;
// Start and end, then the character code in 4 bytes.
constexpr std::uint32_t kCharLength = kTokenHeaderSize + 8;
constexpr std::uint32_t kBackspaceLength = kTokenHeaderSize + 2;
// The paste token's fixed part: the header, start, end and length.
constexpr std::uint32_t kPasteFixed = kTokenHeaderSize + 6;

// The text and its closing zero, rounded up to an even count: lengths 4 and 5 both give 6, and 0
// gives 2.
std::uint32_t PaddedText(std::uint32_t length) { return (length + 2) & ~std::uint32_t(1); }

// The whole payload of a token of the given length; a token of another length is passed over and
// fails, so that the stream stays at the next token.
bool Payload(session_channel* channel, token_header const* header, std::uint32_t length,
             std::vector<std::uint8_t>& out) {
  if (!header) return false;
  if (header->length != length) {
    skip_token(channel, header);
    return false;
  }
  // The handlers read the block at fixed places without a size test, relying on the length having
  // been matched above.
  return session_get_block(channel, length - kTokenHeaderSize, out) == kReadOk;
}

// The stream stores 16-bit values big-endian; the result is signed, so 0xFFFF reads as -1. The
// block must hold at least at + 2 bytes.
short ShortAt(std::vector<std::uint8_t> const& b, std::size_t at) {
  return short(platform::loadBE16(&b[at]));
}

// What follows every edit of the current text played back.
void AfterEdit(canvas* doc, text_cruiser* t) {
  update_text_layer_name(t);
  host_mask_list_reset();
  host_flo_reset(false);
  if (doc) doc->changed = true;
  host_menu_update();
}

// Text past 127 characters is cut off, so it suits the short lines here and not a pasted text. It
// returns true so that a handler can end with it.
bool Output(char const* format, auto... values) {
  char line[128];
  std::snprintf(line, sizeof line, format, values...);
  script_output(line);
  return true;
}

// Start and end from the text form, each within 0..1024.
bool ParseRange(char** cursor, short& start, short& end) {
  return kw_short(cursor, "start", &start, 0, kMostIndex) && kw_short(cursor, "end", &end, 0, kMostIndex);
}

// ok is both asked and answered: false on entry lists nothing, and a failed read sets it false.
// The null buffer moves past a value without keeping it.
void ListRange(session_channel* channel, bool& ok) {
  for (short label : {kLabelStart, kLabelEnd}) {
    if (!ok) return;
    add_sl_short(label, get_session_offset(channel), 0, kMostIndex);
    ok = session_get_bytes(channel, nullptr, 2, kValueShorts) == kReadOk;
  }
}

// ---- the selection steps: delete, cut and clear ----

struct RangeStep {
  // What sets delete, cut and clear apart; RangeHandler does the rest for all three.
  std::uint16_t token;
  char const* keyword;
  void (*act)(CTextObject& t);
};

constexpr RangeStep kDelete{kTextDeleteToken, "text_delete", [](CTextObject& t) { t.DeleteCharacter(true); }};
constexpr RangeStep kCut{kTextCutToken, "text_cut", [](CTextObject& t) { t.Cut(); }};
constexpr RangeStep kClear{kTextClearToken, "text_clear", [](CTextObject& t) { t.Clear(); }};

// self is the public handler that the table must call for this token, since this function does not
// have the table's signature.
bool RangeHandler(RangeStep const& step, script_handler self, short mode, session_channel* channel,
                  token_header* header, char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(short(step.token), self);
      return true;
    case kHandlerParseText: {
      short start = 0, end = 0;
      // Both numbers and the line's end are checked before the token is put, so a bad line puts
      // nothing.
      if (!ParseRange(text, start, end) || !assure_eol(text)) return false;
      put_text_range_token(channel, step.token, start, end);
      return true;
    }
    case kHandlerPrintText: {
      std::vector<std::uint8_t> b;
      if (!Payload(channel, header, kRangeLength, b)) return false;
      return Output("%s start %d end %d\n", step.keyword, int(ShortAt(b, 0)), int(ShortAt(b, 2)));
    }
    case kHandlerPlayBack: {
      std::vector<std::uint8_t> b;
      // The payload is read before the search for a layer, so the stream is past this token
      // whether or not there is a text to edit.
      if (!Payload(channel, header, kRangeLength, b)) return false;
      canvas* doc;
      text_cruiser* t;
      if (!text_layer_active(doc, t)) return true;
      CTextObject& object = *text_object(t);
      // The edit works on the selection, so the recorded one is set first; whatever was selected
      // before does not matter.
      object.SetSelection(unsigned(ShortAt(b, 0)), unsigned(ShortAt(b, 2)));
      step.act(object);
      AfterEdit(doc, t);
      return true;
    }
    case kHandlerEditorElement: {
      // The fields are listed when the length is exact; a wrong one fails before any read.
      bool ok = header && header->length == kRangeLength;
      ListRange(channel, ok);
      return ok;
    }
    default:
      return true;
  }
}

// ---- a typed character ----

bool CharHandler(short mode, session_channel* channel, token_header* header, char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(short(kTextCharToken), proc_text_char);
      return true;
    case kHandlerParseText: {
      short start = 0, end = 0;
      std::int32_t ch = 0;
      if (!ParseRange(text, start, end) || !kw_long(text, "ch", &ch, 0, kMostCode) || !assure_eol(text))
        return false;
      put_text_char_token(channel, start, end, ch);
      return true;
    }
    case kHandlerPrintText: {
      std::vector<std::uint8_t> b;
      if (!Payload(channel, header, kCharLength, b)) return false;
      // The code starts at byte 4, after start in bytes 0 and 1 and end in bytes 2 and 3.
      return Output("text_char start %d end %d ch %ld\n", int(ShortAt(b, 0)), int(ShortAt(b, 2)),
                    long(std::int32_t(platform::loadBE32(&b[4]))));
    }
    case kHandlerPlayBack: {
      std::vector<std::uint8_t> b;
      if (!Payload(channel, header, kCharLength, b)) return false;
      // Taken as signed, so 0x80000000 and above turn negative and are caught by the first test
      // below.
      const std::int32_t ch = std::int32_t(platform::loadBE32(&b[4]));
      // No character the text form can make lies outside this; one that does is damage.
      if (ch < 0 || ch > kMostCode) {
        scripting_error("text_char: the character code is out of range");
        return false;
      }
      canvas* doc;
      text_cruiser* t;
      if (!text_layer_active(doc, t)) return true;
      CTextObject& object = *text_object(t);
      object.SetSelection(unsigned(ShortAt(b, 0)), unsigned(ShortAt(b, 2)));
      object.InsertCharacter(unsigned(ch), true);
      AfterEdit(doc, t);
      return true;
    }
    case kHandlerEditorElement: {
      bool ok = header && header->length == kCharLength;
      ListRange(channel, ok);
      if (!ok) return false;
      add_sl_long(kLabelCode, get_session_offset(channel), 0, kMostCode);
      return session_get_bytes(channel, nullptr, 4, kValueLongs) == kReadOk;
    }
    default:
      return true;
  }
}

// ---- a paste ----

struct Pasted {
  short start = 0, end = 0;
  std::string text;
};

// The paste token read whole. Its length L is at most 1024 and its text with the zero and any
// padding fills the token exactly; any other is refused without reading past it.
bool ReadPaste(session_channel* channel, token_header const* header, Pasted& p) {
  // These bounds come before any read: an empty text still takes 2 bytes, and the upper one caps
  // the block at the padded size of the longest text.
  if (!header || header->length < kPasteFixed + 2 ||
      header->length > kPasteFixed + PaddedText(kTextPasteMost)) {
    if (header) skip_token(channel, header);
    scripting_error("text_paste: the token's length does not fit its text");
    return false;
  }
  std::vector<std::uint8_t> b;
  if (session_get_block(channel, header->length - kTokenHeaderSize, b) != kReadOk) return false;
  const short length = ShortAt(b, 4);
  // The token must match its text exactly: a length of 5 needs 6 bytes after the fixed part. A
  // negative length is refused before it is turned into an unsigned one.
  if (length < 0 || length > kTextPasteMost ||
      header->length != kPasteFixed + PaddedText(std::uint32_t(length))) {
    scripting_error("text_paste: the text's length does not fit the token");
    return false;
  }
  p.start = ShortAt(b, 0);
  p.end = ShortAt(b, 2);
  p.text.assign(reinterpret_cast<char const*>(&b[6]), std::size_t(length));
  p.text.resize(std::strlen(p.text.c_str()));  // the text ends at its first zero
  return true;
}

bool PasteHandler(short mode, session_channel* channel, token_header* header, char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(short(kTextPasteToken), proc_text_paste);
      return true;
    case kHandlerParseText: {
      short start = 0, end = 0;
      // One byte more than the longest text, for the closing zero.
      char quoted[kTextPasteMost + 1];
      if (!ParseRange(text, start, end) || !kw_next(text, "text") ||
          !getqstring(text, quoted, sizeof quoted) || !assure_eol(text))
        return false;
      put_text_paste_token(channel, start, end, quoted);
      return true;
    }
    case kHandlerPrintText: {
      Pasted p;
      if (!ReadPaste(channel, header, p)) return false;
      // head holds the words and two numbers; the text is joined on as a string, because 1024
      // characters would not fit a fixed line of this size.
      char head[64];
      std::snprintf(head, sizeof head, "text_paste start %d end %d text \"", int(p.start), int(p.end));
      script_output((head + p.text + "\"\n").c_str());
      return true;
    }
    case kHandlerPlayBack: {
      Pasted p;
      if (!ReadPaste(channel, header, p)) return false;
      canvas* doc;
      text_cruiser* t;
      if (!text_layer_active(doc, t)) return true;
      CTextObject& object = *text_object(t);
      object.SetSelection(unsigned(p.start), unsigned(p.end));
      object.PasteInner(p.text.c_str());
      AfterEdit(doc, t);
      return true;
    }
    case kHandlerEditorElement: {
      // At least the fixed part and 2 bytes, so the subtraction for padded below cannot wrap.
      bool ok = header && header->length >= kPasteFixed + 2;
      ListRange(channel, ok);
      if (!ok) return false;
      add_sl_short(kLabelLength, get_session_offset(channel), 1, kTextPasteMost);
      if (session_get_bytes(channel, nullptr, 2, kValueShorts) != kReadOk) return false;
      // All that follows the fixed part: the text, its zero and the padding. Taken from the
      // header, as the length field itself was passed over without being kept.
      const std::uint32_t padded = header->length - kPasteFixed;
      add_sl_string_block(kLabelCode, get_session_offset(channel), short(padded));
      return session_get_bytes(channel, nullptr, std::int32_t(padded), kValueBytes) == kReadOk;
    }
    default:
      return true;
  }
}

// ---- the conversions ----

bool ConversionHandler(std::uint16_t token, char const* keyword, script_handler self, short mode,
                       session_channel* channel, token_header* header, char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(short(token), self);
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      put_bare_text_token(channel, token);
      return true;
    case kHandlerPrintText:
      if (!header || skip_token(channel, header) != kReadOk) return false;
      return Output("%s\n", keyword);
    case kHandlerPlayBack: {
      // The token is passed over first; its type alone says what to do.
      if (!header || skip_token(channel, header) != kReadOk) return false;
      canvas* doc;
      text_cruiser* t;
      if (!text_layer_active(doc, t)) return true;
      // A text with nothing to convert, or a blurred one for shapes, is refused without a word,
      // as the command refuses it: no failure of the script.
      if (token == kTextToLayersToken) convert_text_to_layers(t, true);
      else convert_text_to_shapes();
      return true;
    }
    case kHandlerEditorElement:
      return header && skip_token(channel, header) == kReadOk;
    default:
      return true;
  }
}

// ---- typed and deleted shapes ----

void InvalidateShape(shape* s) { host_floater_inval(s); }

bool TypeCharacterHandler(short mode, session_channel* channel, token_header* header, char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(short(kTypeCharacterToken), proc_type_character);
      return true;
    case kHandlerParseText: {
      std::int32_t size = 0;
      if (!kw_long(text, "size", &size, 0, kMostTypedBytes) || !assure_eol(text)) return false;
      std::vector<std::uint8_t> bytes;
      // The size line is followed by the bytes in hexadecimal; the token is put once all of them
      // are read.
      if (!input_hex_data(std::size_t(size), bytes, true)) return false;
      put_type_character_token(channel, bytes.data(), long(bytes.size()));
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      // Without room for the 4-byte size, the subtraction below would wrap.
      if (!header || header->length < kTokenHeaderSize + 4) return false;
      std::uint32_t size = 0;
      if (session_get_long(channel, &size) != kReadOk) return false;
      // For example, 100 bytes of shapes need a length of the header plus 104. The size is capped
      // first, which also keeps the sum from overflowing.
      if (size > std::uint32_t(kMostTypedBytes) || header->length != kTokenHeaderSize + 4 + size) {
        // The size has been read already, so the header and 4 more bytes are left out of what is
        // passed over.
        session_get_bytes(channel, nullptr, std::int32_t(header->length - kTokenHeaderSize - 4), kValueBytes);
        scripting_error("type_text_character: the size does not fit the token");
        return false;
      }
      std::vector<std::uint8_t> bytes;
      const int read = session_get_body(channel, size, bytes);
      if (read == kBodyNoMemory) {
        host_stop_alert(kAlertNoMemory);
        return false;
      }
      if (read != kReadOk) return false;
      // Printing and playing share the reading above and part here.
      if (mode == kHandlerPrintText) {
        Output("type_text_character size %ld\n", long(size));
        output_hex_data(bytes);
        return true;
      }
      // Put again from the bytes as read, before the canvas is looked for.
      put_type_character_token(nullptr, bytes.data(), long(bytes.size()));
      canvas* doc = canvas::main_buffer;
      if (!doc) return true;
      unpack_shapes(bytes, &doc->members, InvalidateShape);
      // members is a ring: its head's prev is the last shape, or the head itself when there is
      // none. The last shape becomes the floating one.
      if (doc->members.prev != &doc->members)
        set_floating_picture(doc, static_cast<cruiser*>(doc->members.prev));
      host_mask_list_reset();
      host_flo_reset(true);
      host_menu_update();
      return true;
    }
    case kHandlerEditorElement:
      return header && skip_token(channel, header) == kReadOk;
    default:
      return true;
  }
}

bool BackspaceHandler(short mode, session_channel* channel, token_header* header, char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(short(kTextBackspaceToken), proc_text_backspace);
      return true;
    case kHandlerParseText: {
      short n = 0;
      if (!kw_short(text, "n_shapes", &n, 0, 1) || !assure_eol(text)) return false;
      put_text_backspace_token(channel, n);
      return true;
    }
    case kHandlerPrintText: {
      std::vector<std::uint8_t> b;
      if (!Payload(channel, header, kBackspaceLength, b)) return false;
      return Output("delete_text_character n_shapes %d\n", int(ShortAt(b, 0)));
    }
    case kHandlerPlayBack: {
      std::vector<std::uint8_t> b;
      if (!Payload(channel, header, kBackspaceLength, b)) return false;
      const short n = ShortAt(b, 0);
      canvas* doc = canvas::main_buffer;
      if (!doc) return true;
      init_operations_undo(kUndoShapesDeleted);
      // Shapes go from the end of the ring, and the loop stops early when it is empty: n = 3 with
      // two members deletes two.
      for (short i = 0; i < n && doc->members.prev != &doc->members; ++i) {
        auto* last = static_cast<cruiser*>(doc->members.prev);
        // The current layer must not go on pointing to a shape that is being removed.
        if (doc->current_layer == last) doc->current_layer = nullptr;
        host_floater_inval(last);
        // The loop takes members.prev afresh each turn, so it depends on this call taking the
        // shape out of the ring. The area is invalidated before that.
        add_undo_delete(last, doc);
      }
      done_with_undo();
      put_text_backspace_token(nullptr, n);
      // No shape floats afterwards, so no deleted one is left as the floating picture.
      set_floating_picture(doc, nullptr);
      host_mask_list_reset();
      host_flo_reset(true);
      host_menu_update();
      return true;
    }
    case kHandlerEditorElement: {
      if (!header || header->length != kBackspaceLength) return false;
      add_sl_short(kLabelShapes, get_session_offset(channel), 0, 1);
      return session_get_bytes(channel, nullptr, 2, kValueShorts) == kReadOk;
    }
    default:
      return true;
  }
}

}  // namespace

// This and the functions below give the handlers the table's signature and drop its last argument,
// which none of them uses.
bool proc_text_char(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return CharHandler(mode, channel, header, text);
}
bool proc_text_delete(short mode, session_channel* channel, token_header* header, char** text, bool) {
  // Passes itself as self, so that registering puts this function in the table.
  return RangeHandler(kDelete, proc_text_delete, mode, channel, header, text);
}
bool proc_text_cut(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return RangeHandler(kCut, proc_text_cut, mode, channel, header, text);
}
bool proc_text_clear(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return RangeHandler(kClear, proc_text_clear, mode, channel, header, text);
}
bool proc_text_paste(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return PasteHandler(mode, channel, header, text);
}
bool proc_text_to_layers(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return ConversionHandler(kTextToLayersToken, "text_to_layers", proc_text_to_layers, mode, channel, header,
                           text);
}
bool proc_text_to_shapes(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return ConversionHandler(kTextToShapesToken, "text_to_shapes", proc_text_to_shapes, mode, channel, header,
                           text);
}
bool proc_type_character(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return TypeCharacterHandler(mode, channel, header, text);
}
bool proc_text_backspace(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return BackspaceHandler(mode, channel, header, text);
}
