/*
 * Carries weaves through scripts as tokens: the choice of a weave by library and name, a whole
 * stored weave, a draft (four texts and the tie-up) and the palette's parameters. The recording
 * functions write tokens, and one handler per token serves its uses by mode: registering, parsing
 * text into a token, printing, playing back and listing items for the line editor. A
 * self-contained script has the weave's body ahead of the change that chooses it, so playback can
 * add the weave before looking for it.
 */
#include "materials/weaves/WeaveTokens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/ResourceStore.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "materials/LibraryBrowser.h"
#include "materials/MaterialHooks.h"
#include "materials/gradients/GradientLibraryTokens.h"
#include "materials/papers/PaperLibrary.h"
#include "materials/portfolios/LibraryTokenBodies.h"
#include "materials/weaves/WeaveHooks.h"
#include "materials/weaves/WeaveLibrary.h"
#include "materials/weaves/WeaveStore.h"
#include "materials/weaves/Weaving.h"
#include "scripting/Playback.h"
#include "scripting/Recorders.h"
#include "scripting/ScriptingState.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptPrinters.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ChangedMask.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/NamedTokens.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/ScriptVersion.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr unsigned long kWeaveItemCode = 0x57454156;  // 'WEAV'
// A script's weave library cannot be opened.
constexpr short kAlertScriptWeaveLibraryNotOpened = 342;
// A body token carries its two names besides the stored weave.
constexpr std::uint32_t kBodyPayloadLimit = std::uint32_t(kPackedWeavingSize) + 1024;
constexpr LibraryChangeToken kWeaveChange{"weaving", kTokenWeaving, weave_common_to_mac, kBodyPayloadLimit,
                                          kAlertWeaveNoMemory};
constexpr LibraryBodyToken kWeaveBody{"weave_body",
                                      kTokenWeaveBody,
                                      weave_common_to_mac,
                                      std::int32_t(kPackedWeavingSize),
                                      kBodyPayloadLimit,
                                      kAlertWeaveNoMemory,
                                      [] { material_stop_alert(kAlertWeaveNoMemory); }};
// Four texts of at most 1024 bytes each with their lengths, and the tie-up.
constexpr std::uint32_t kDraftPayloadLimit = 4 * (2 + kWeaveTextSize) + kWeaveTieupSize * kWeaveTieupSize;
// The text form has the first eight rows and columns of the tie-up, while a token has
// kWeaveTieupSize squared cells.
constexpr int kTieupTextRows = 8;
// Texts of the text form are cut here.
constexpr size_t kTextFormLimit = 255;

// The line editor's items.
constexpr short kItemLibrary = 135, kItemWeave = 136, kItemFirstText = 137, kItemTieup = 141;
constexpr short kItemFibreType = 142, kItemHScale = 144, kItemVScale = 145, kItemHThick = 146,
                kItemVThick = 147;

// The four texts in token order: threading, treadling, warp colours, weft colours.
constexpr WeaveText kDraftOrder[] = {kWarpThreadingText, kTreadlingText, kWarpColourText, kWeftColourText};
// Parallel to kDraftOrder and Draft::texts: the same index means the same text in all three, and
// the token holds them in this order.
constexpr const char* kDraftKeywords[] = {"warp_pattern", "weft_pattern", "warp_color_pattern",
                                          "weft_color_pattern"};

// A NUL-terminated text padded with a zero to an even size.
std::vector<std::uint8_t> PaddedText(const std::string& text) {
  // The terminator counts towards the size: "ab" and "abc" both become 4 bytes and an empty text
  // 2. The size is thus never 0, a length TakeDraft refuses.
  std::vector<std::uint8_t> out(text.begin(), text.end());
  out.push_back(0);
  if (out.size() & 1) out.push_back(0);
  return out;
}

struct Draft {
  std::string texts[4];  // token order
  std::array<std::array<std::uint8_t, kWeaveTieupSize>, kWeaveTieupSize> tieup{};
};

// Writes one draft token: for each text a two-byte length, high byte first, and the padded bytes,
// then the tie-up row by row. A text of 299 characters takes 300 bytes, so its length bytes are 1
// and 44. The header's length counts the header itself.
void PutDraft(session_channel* channel, const Draft& d) {
  std::vector<std::uint8_t> payload;
  for (const std::string& text : d.texts) {
    const std::vector<std::uint8_t> padded = PaddedText(text);
    const std::uint16_t n = std::uint16_t(padded.size());
    payload.push_back(std::uint8_t(n >> 8));
    payload.push_back(std::uint8_t(n & 0xFF));
    payload.insert(payload.end(), padded.begin(), padded.end());
  }
  for (const auto& row : d.tieup) payload.insert(payload.end(), row.begin(), row.end());
  const token_header h{std::uint16_t(kTokenWeavingDraft), 0,
                       std::uint32_t(kTokenHeaderSize + payload.size())};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  token_put_to(channel, payload.data(), std::int32_t(payload.size()), kValueBytes);
}

// The payload of a draft token; false when it does not hold four texts and a tie-up.
bool TakeDraft(const std::vector<std::uint8_t>& payload, Draft& d) {
  // The first byte not yet taken. Each length is tested against the payload before its text is
  // read, so a cut-off token fails instead of being read past its end. The draft may be partly
  // filled when this returns false.
  size_t at = 0;
  for (std::string& text : d.texts) {
    if (at + 2 > payload.size()) return false;
    const size_t n = size_t(payload[at]) << 8 | payload[at + 1];
    at += 2;
    if (n == 0 || at + n > payload.size()) return false;
    const char* p = reinterpret_cast<const char*>(payload.data() + at);
    text.assign(p, strnlen(p, n));
    at += n;
  }
  // The rest must be the tie-up exactly; both missing and surplus bytes are refused.
  if (payload.size() - at != size_t(kWeaveTieupSize) * kWeaveTieupSize) return false;
  for (auto& row : d.tieup) {
    std::copy_n(payload.begin() + std::ptrdiff_t(at), kWeaveTieupSize, row.begin());
    at += kWeaveTieupSize;
  }
  return true;
}

// Writes the block that ParseDraft reads back. A text over 255 characters loses its end here, as
// the reader's counted string could not hold more.
void PrintDraft(const Draft& d) {
  script_output("weaving_draft\n");
  for (int k = 0; k < 4; ++k) {
    const std::string line =
        std::string(kDraftKeywords[k]) + " \"" + d.texts[k].substr(0, kTextFormLimit) + "\"\n";
    script_output(line.c_str());
  }
  for (int row = 0; row < kTieupTextRows; ++row) {
    char line[96];
    const auto& r = d.tieup[size_t(row)];
    std::snprintf(line, sizeof line, "  tieup %d: %d %d %d %d %d %d %d %d\n", row, r[0], r[1], r[2], r[3],
                  r[4], r[5], r[6], r[7]);
    script_output(line);
  }
  script_output("end_weaving_draft\n");
}

// A line "keyword "text"" of the draft's text form.
bool ReadDraftText(const char* keyword, std::string& text) {
  char line[kScriptLineBuffer];
  char* cursor = nullptr;
  if (!continuation_line(&cursor, line, keyword)) return false;
  // Byte 0 is the length and the characters follow it, so 256 bytes hold up to 255 characters.
  unsigned char counted[256] = {};
  if (!input_qstring(&cursor, counted) || !assure_eol(&cursor)) return false;
  text.assign(reinterpret_cast<const char*>(counted + 1), counted[0]);
  return true;
}

// Reads one tie-up line into the row it names. Rows may come in any order, but seen refuses one
// given twice; as ParseDraft calls this eight times, success means that rows 0 to 7 were each
// given once.
bool ReadTieupRow(Draft& d, std::array<bool, kTieupTextRows>& seen) {
  char line[kScriptLineBuffer];
  char* cursor = nullptr;
  if (!continuation_line(&cursor, line, "tieup")) return false;
  short row = 0;
  if (!getshort(&cursor, &row) || row < 0 || row >= kTieupTextRows || seen[size_t(row)]) {
    set_script_parse_error(kParseErrorNotANumber);
    return false;
  }
  skwhit(&cursor);
  if (*cursor != ':') {
    set_script_parse_error(kParseErrorNotANumber);
    return false;
  }
  ++cursor;
  for (int cell = 0; cell < 8; ++cell) {
    short value = 0;
    skwhit(&cursor);
    if (!getshort(&cursor, &value) || (value != 0 && value != 1)) {
      set_script_parse_error(kParseErrorNotANumber);
      return false;
    }
    d.tieup[size_t(row)][size_t(cell)] = std::uint8_t(value);
  }
  seen[size_t(row)] = true;
  return assure_eol(&cursor);
}

// Parses a whole draft block and only then writes its token, so a fault in the last line still
// leaves nothing in the channel. The text lines must come in the order of kDraftKeywords, ahead of
// the tie-up.
bool ParseDraft(session_channel* channel, char** text) {
  if (!assure_eol(text)) return false;
  Draft d;
  for (int k = 0; k < 4; ++k)
    if (!ReadDraftText(kDraftKeywords[k], d.texts[k])) return false;
  std::array<bool, kTieupTextRows> seen{};
  for (int row = 0; row < kTieupTextRows; ++row)
    if (!ReadTieupRow(d, seen)) return false;
  char line[kScriptLineBuffer];
  char* cursor = nullptr;
  if (!continuation_line(&cursor, line, "end_weaving_draft") || !assure_eol(&cursor)) return false;
  PutDraft(channel, d);
  return true;
}

// Puts the draft into the current weave. The texts and the tie-up are all set before the single
// weave_draft_update, so the update does not see a mix of old and new parts.
void PlayDraft(const Draft& d) {
  weaving* w = global_weaving();
  if (!w) return;  // consumed, nothing changes
  for (int k = 0; k < 4; ++k) w->text(kDraftOrder[k]) = d.texts[k];
  w->tieup = d.tieup;
  weave_draft_update();
}

// Opens library `wanted` (platform form) when it is not the current one.
bool OpenWantedLibrary(const std::string& wanted) {
  // Both names are brought to the common form before they are compared, so a difference of form
  // alone does not open the library again.
  std::string common = wanted, open = weave_library_name();
  weave_preprocess_library(common);
  weave_mac_to_common(common);
  weave_mac_to_common(open);
  if (common == open) return true;
  // A name that library_name_is_safe refuses is not tried at all; it ends in the same alert as a
  // library that will not open.
  if (library_name_is_safe(common) && weave_open_library(common)) return true;
  material_stop_alert(kAlertScriptWeaveLibraryNotOpened, common);
  return false;
}

// Plays the choice of a weave. The first call checks, without changing anything, whether the
// library holds it. If not, an old script stops at once and others go through
// handle_lost_lib_item. If so, the library is opened before the weave is chosen, as
// weave_goto_by_key is given no library.
bool PlayChange(const std::string& library, const std::string& name, char** text) {
  const bool present = weave_assure(true, library, weave_library_folder(), name, {});
  if (!present && pre_ver7_script_playing(text)) return stop_library_playback();
  if (!present) {
    // The user may go on with the weave that is current.
    if (!handle_lost_lib_item(kWeaveLibraryKind, name, 0)) return stop_library_playback();
    // Records the weave that stays in use, not the missing one the script named.
    rec_weaving_change(weave_library_name(), weaving_state().global_weaving_name);
    return true;
  }
  // An old script names a shipped weave by its text; the library keeps it under its key.
  std::string key = name;
  is_legacy_weaving(key);
  if (!OpenWantedLibrary(library)) return stop_library_playback();
  weave_goto_by_key(key);
  rec_weaving_change(weave_library_name(), key);
  return true;
}

// Lists the two names for the line editor. start is the offset of the payload's first byte, which
// may lie before the channel's position: proc_weave_body has read a count by then. The length is
// tested first because the unsigned subtraction would wrap for a shorter one.
bool ListNames(session_channel* channel, const token_header* header, std::int32_t start) {
  if (!header || header->length < kTokenHeaderSize) return false;
  const std::int32_t end = start + std::int32_t(header->length - kTokenHeaderSize);
  return list_padded_name(channel, kItemLibrary, end) && list_padded_name(channel, kItemWeave, end);
}

// Gives the editor the session offsets of the draft's parts. The caller must have checked the
// header, as its length is used here untested.
bool ListDraft(session_channel* channel, const token_header* header) {
  const std::int32_t start = get_session_offset(channel);
  const std::int32_t end = start + std::int32_t(header->length - kTokenHeaderSize);
  // Items 137 to 140, one for each text, which leaves 141 for the tie-up.
  for (short item = kItemFirstText; item < kItemFirstText + 4; ++item) {
    const std::int32_t at = get_session_offset(channel);
    std::uint16_t n = 0;
    if (session_get_bytes(channel, &n, 2, kValueShorts) != kReadOk || at + 2 + n > end) return false;
    add_sl_word_string(item, at, short(2 + n));
    // With no destination the bytes are passed over, which brings the channel to the next length.
    if (session_get_bytes(channel, nullptr, n, kValueBytes) != kReadOk) return false;
  }
  const std::int32_t tieup = get_session_offset(channel);
  if (end - tieup != kWeaveTieupSize * kWeaveTieupSize) return false;
  for (int row = 0; row < kTieupTextRows; ++row)
    for (int cell = 0; cell < 8; ++cell)
      add_sl_char_check_box(kItemTieup, tieup + row * kWeaveTieupSize + cell);
  return session_get_bytes(channel, nullptr, end - tieup, kValueBytes) == kReadOk;
}

// The parameters of the palette.
struct WeaveParameter {
  short number;
  const char* keyword;
  // Set for a value of four bytes in the token, otherwise it has two.
  bool is_long;
  SliderParameterType printed;
  // The line editor's item; 0 for the colour commands, which are not listed.
  short item;
  bool thickness;
};

// proc_weave_parameter takes its row by index, so a new row also needs an entry in
// weave_script_handlers.
constexpr WeaveParameter kWeaveParameters[] = {
    {kParameterFiberHScale, "h_scale_slider", true, kSliderWhole, kItemHScale, false},
    {kParameterFiberVScale, "v_scale_slider", true, kSliderWhole, kItemVScale, false},
    {kParameterFiberHThick, "h_thick_slider", true, kSliderPercent, kItemHThick, true},
    {kParameterFiberVThick, "v_thick_slider", true, kSliderPercent, kItemVThick, true},
    {kParameterFiberType, "fiber_type", false, kSliderWhole, kItemFibreType, false},
    {kParameterPutColor, "put_color", false, kSliderWhole, 0, false},
    {kParameterGetColor, "get_color", false, kSliderWhole, 0, false},
};

// A slider line: a percentage ("50 percent") or, as the scales are printed, a whole number.
bool ParseSlider(session_channel* channel, char* cursor, const WeaveParameter& p) {
  // The line's own wording decides the unit, not p.printed, so both forms are accepted for all
  // four sliders.
  const bool percent = std::strstr(cursor, "percent") != nullptr;
  return input_long_parameter(channel, cursor, p.number, percent ? kSliderPercent : kSliderWhole);
}

// Plays a parameter through its hook when one is installed. Without it, the fibre type is set in
// the current weave and recorded here, a slider's value is only recorded, and the colour commands
// do nothing.
void PlayParameter(const WeaveParameter& p, std::int32_t value) {
  const WeaveHooks& h = weave_hooks();
  switch (p.number) {
    case kParameterFiberType:
      if (h.fiber_type_changeproc) {
        h.fiber_type_changeproc(value != 0);
      } else if (weaving* w = global_weaving()) {
        w->fiber_type = value != 0 ? kFibreShaded : kFibreFlat;
        rec_short_parameter_change(std::uint16_t(p.number), std::int16_t(value != 0));
      }
      return;
    case kParameterPutColor:
      if (h.put_weaving_color_set) h.put_weaving_color_set();
      return;
    case kParameterGetColor:
      if (h.get_weaving_color_set) h.get_weaving_color_set();
      return;
    default:
      if (h.play_fiber_slider) h.play_fiber_slider(p.number, value);
      else rec_long_parameter_change(p.number, value);
      return;
  }
}

// The common body of the parameter handlers; self is the handler of this one row, needed for
// registering. Printing and playback both begin by reading the value, so they share a branch.
bool HandleParameter(const WeaveParameter& p, script_handler self, short mode, session_channel* channel,
                     char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_parameter_row(p.number, self);
      return true;
    case kHandlerParseText:
      if (p.is_long) return ParseSlider(channel, *text, p);
      if (p.number == kParameterFiberType) return input_checkbox(channel, *text, p.number);
      if (!assure_eol(text)) return false;
      // The colour commands have no argument; the zero fills the value that printing and playback
      // read back.
      rec_short_parameter_change_direct(channel, std::uint16_t(p.number), 0);
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::int32_t value = 0;
      if (p.is_long) {
        std::uint32_t raw = 0;
        if (session_get_long(channel, &raw) != kReadOk) return false;
        value = std::int32_t(raw);
      } else {
        std::int16_t raw = 0;
        if (session_get_short(channel, &raw) != kReadOk) return false;
        value = raw;
      }
      if (mode == kHandlerPrintText) {
        if (p.is_long) output_slider_change(p.keyword, value, p.printed);
        else if (p.number == kParameterFiberType) output_check_box(p.keyword, short(value));
        else script_output((std::string(p.keyword) + "\n").c_str());
        return true;
      }
      PlayParameter(p, value);
      return true;
    }
    case kHandlerEditorElement: {
      const std::int32_t at = get_session_offset(channel);
      // The colour commands match none of these branches, but their two bytes are still passed
      // over below.
      if (p.number == kParameterFiberType) add_sl_radio_buttons(p.item, at, 2);
      else if (p.is_long && p.thickness) add_sl_slider_fixed(p.item, at, 0, 65536, 655, 0);
      else if (p.is_long) add_sl_slider_fixed(p.item, at, 65536, 20 * 65536, 65536, 0);
      return session_get_bytes(channel, nullptr, p.is_long ? 4 : 2, kValueBytes) == kReadOk;
    }
    default:
      return true;
  }
}

// The handler signature has no place for a row number, so each row gets a function of its own,
// which passes itself on for registering.
template <std::size_t I>
bool proc_weave_parameter(short mode, session_channel* channel, token_header*, char** text, bool) {
  return HandleParameter(kWeaveParameters[I], proc_weave_parameter<I>, mode, channel, text);
}

}  // namespace

void rec_weaving_change_direct(session_channel* channel, const std::string& library,
                               const std::string& name) {
  std::string platformName = library;
  weave_common_to_mac(platformName);
  put_names_token(channel, kTokenWeaving, {platformName, name});
  changed_mask() |= kWeaveChangedBit;
}

// Writes a whole weave. Unlike rec_weaving_change_direct it does not convert the library's name,
// so the caller passes the platform form. The data comes in native order; a copy is swapped to
// file order and the caller's bytes stay as they are.
void rec_weave_body(session_channel* channel, const std::string& library, const std::string& name,
                    const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> fileOrder = data;
  ByteSwapper(0, kWeaveItemCode, long(fileOrder.size()), reinterpret_cast<char*>(fileOrder.data()));
  put_named_body(channel, kTokenWeaveBody, {library, name}, fileOrder);
}

void rec_weaving_change(const std::string& library, const std::string& name) {
  if (scripting_state().script_fully_self_contained) {
    std::string platformName = library;
    weave_common_to_mac(platformName);
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    // A weave no open file holds is recorded by name alone.
    if (platform::ResourceHandle res = store.GetNamed(kWeaveItemType, name);
        res && long(res->data.size()) == kPackedWeavingSize)
      rec_weave_body(nullptr, platformName, name, res->data);
  }
  // Gets the name as it came in, since the direct form converts it; platformName would be
  // converted twice.
  rec_weaving_change_direct(nullptr, library, name);
}

// Records the current weave's draft, copying the texts in the order PlayDraft puts them back;
// without a current weave nothing is written.
void rec_weaving_draft(session_channel* channel) {
  const weaving* w = global_weaving();
  if (!w) return;
  Draft d;
  for (int k = 0; k < 4; ++k) d.texts[k] = w->text(kDraftOrder[k]);
  d.tieup = w->tieup;
  PutDraft(channel, d);
}

bool proc_weaving_change(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenWeaving, proc_weaving_change);
      return true;
    case kHandlerParseText:
      return parse_library_change(kWeaveChange, channel, text);
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::string names[2];
      // In print mode this call is the whole work, and nothing is played.
      if (!read_library_change(kWeaveChange, mode == kHandlerPrintText, channel, header, names)) return false;
      return mode == kHandlerPrintText || PlayChange(names[0], names[1], text);
    }
    case kHandlerEditorElement:
      return ListNames(channel, header, get_session_offset(channel));
    default:
      return true;
  }
}

bool proc_weave_body(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenWeaveBody, proc_weave_body);
      return true;
    case kHandlerParseText:
      return parse_library_body(kWeaveBody, channel, text);
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::vector<std::uint8_t> data;
      std::string names[2];
      if (!read_library_body(kWeaveBody, mode == kHandlerPrintText, channel, header, names, data))
        return false;
      if (mode == kHandlerPrintText) return true;
      // Only a whole stored weave is added anywhere.
      if (long(data.size()) != kPackedWeavingSize) return false;
      // 1 turns file order into native order, the reverse of the 0 in rec_weave_body; weave_assure
      // is handed native bytes.
      ByteSwapper(1, kWeaveItemCode, long(data.size()), reinterpret_cast<char*>(data.data()));
      return weave_assure(false, names[0], weave_library_folder(), names[1], data);
    }
    case kHandlerEditorElement: {
      // Taken before the count is read, because the payload's length runs from here.
      const std::int32_t start = get_session_offset(channel);
      std::uint16_t names = 0;
      if (session_get_bytes(channel, &names, sizeof names, kValueShorts) != kReadOk ||
          !ListNames(channel, header, start))
        return false;
      // What is left after the count and the names is the stored weave, which is passed over and
      // not listed.
      const std::int32_t rest =
          start + std::int32_t(header->length - kTokenHeaderSize) - get_session_offset(channel);
      return session_get_bytes(channel, nullptr, rest, kValueBytes) == kReadOk;
    }
    default:
      return true;
  }
}

bool proc_weaving_draft(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenWeavingDraft, proc_weaving_draft);
      return true;
    case kHandlerParseText:
      return ParseDraft(channel, text);
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::vector<std::uint8_t> payload;
      if (!read_library_token_body(channel, header, kDraftPayloadLimit, kAlertWeaveNoMemory, payload))
        return false;
      Draft d;
      // The payload is taken apart in full first, so a malformed one is neither printed nor played
      // in part.
      if (!TakeDraft(payload, d)) return false;
      if (mode == kHandlerPrintText) PrintDraft(d);
      else PlayDraft(d);
      return true;
    }
    case kHandlerEditorElement:
      return header && header->length >= kTokenHeaderSize && ListDraft(channel, header);
    default:
      return true;
  }
}

std::span<const script_handler> weave_script_handlers() {
  // Static, because the returned span points into this array.
  static constexpr script_handler kHandlers[] = {
      proc_weaving_change,     proc_weave_body,         proc_weaving_draft,      proc_weave_parameter<0>,
      proc_weave_parameter<1>, proc_weave_parameter<2>, proc_weave_parameter<3>, proc_weave_parameter<4>,
      proc_weave_parameter<5>, proc_weave_parameter<6>,
  };
  // Stops the build when the table's size changes, since the handlers above name rows 0 to 6 one
  // by one.
  static_assert(std::size(kWeaveParameters) == 7);
  return kHandlers;
}
