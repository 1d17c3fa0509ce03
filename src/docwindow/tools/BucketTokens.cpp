/*
 * Carries paint-bucket steps between script text, the recorded stream and the bucket itself. Six
 * tokens hold nothing but a row of shorts, so one table and handle_shorts serve their parsing,
 * printing, editor fields and playback, and each differs just in its play function. Playback works
 * through the shared bucket settings: options and limit records leave values there that a later
 * click uses, so their order in a script matters. The rec_ functions write the same payloads
 * through put_shorts, mostly from those settings, which must therefore be up to date before the
 * call. The seed-fill, rectangle and threshold steps have payloads of other shapes and handle
 * their modes themselves.
 */
#include "docwindow/tools/BucketTokens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/FillTool.h"
#include "docwindow/tools/ToolSelector.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/pixels/FillPictureRect.h"
#include "scripting/Playback.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptPrinters.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/fills/PaintBucket.h"
#include "selection/fills/MaskedFills.h"
#include "selection/fills/RegionFills.h"

namespace {

constexpr short kFillToolId = 28;
constexpr std::uint16_t kOptionsRequirements = 257;
constexpr std::uint16_t kClickRequirements = 2;

// One editor field of a payload value: radio buttons (a count of choices) or a short.
struct Field {
  // Goes before the number both when a line is printed and when it is parsed, so changing it makes
  // script text already written unreadable.
  const char* word;  // the text form's keyword
  short min, max;    // parse clamp; max below min: none
  short label;       // editor label
  // Decides the kind of editor field: nonzero gives radio buttons, and min and max then serve the
  // text parser alone.
  short radio;       // choices; 0 for a short field
};

// The tokens whose payload is a row of shorts.
struct ShortsToken {
  short token;
  const char* keyword;
  std::uint16_t requirements;
  int count;
  // Five is also the size of the value arrays in handle_shorts; a longer row needs both enlarged.
  Field fields[5];
};

// The order of the fields is the order of the payload, and the play and rec_ functions index by
// it: in the five-value options, v[0] is the layer and v[4] the antialias switch. Reordering a row
// changes the meaning of streams already recorded.
constexpr ShortsToken kTokens[] = {
    {kTokenBucketOptions3,
     "paint_bucket_options_3",
     kOptionsRequirements,
     2,
     {{"layer", 0, 255, 268, 3}, {"with", 0, 255, 271, 4}}},
    {kTokenBucketClick3,
     "paint_bucket_click_3",
     kClickRequirements,
     2,
     {{"x", -32767, 32767, 275, 0}, {"y", -32767, 32767, 276, 0}}},
    {kTokenBucketOptions5,
     "paint_bucket_options_5",
     kOptionsRequirements,
     5,
     {{"layer", 0, 255, 268, 3},
      {"with", 0, 255, 271, 4},
      {"tolerance", 0, 255, 407, 0},
      {"feather", 0, 255, 408, 0},
      {"antialias", 0, 1, 409, 0}}},
    {kTokenBucketLimit,
     "paint_bucket_limit_rect",
     kClickRequirements,
     4,
     {{"top", -32767, 32767, 82, 0},
      {"left", -32767, 32767, 83, 0},
      {"bottom", -32767, 32767, 84, 0},
      {"right", -32767, 32767, 85, 0}}},
    {kTokenBucketOptions,
     "paint_bucket_options",
     kOptionsRequirements,
     3,
     {{"what", 0, 20, 284, 5}, {"with", 0, 20, 271, 4}, {"direction", 0, 8, 289, 8}}},
    {kTokenBucketClick,
     "paint_bucket_click",
     kClickRequirements,
     2,
     {{"x", 1, 0, 275, 0}, {"y", 1, 0, 276, 0}}},
};

// A token without a row gets the first row instead of an error, so a new handler must have its row
// in the table before it is used.
const ShortsToken& row_of(short token) {
  for (const ShortsToken& t : kTokens)
    if (t.token == token) return t;
  return kTokens[0];
}

void put_shorts(session_channel* channel, short token, const std::int16_t* values, int count) {
  // The length counts the 8 header bytes as well as two bytes a value: the five options give 18, a
  // click gives 12.
  const token_header header{std::uint16_t(token), 0, std::uint32_t(8 + 2 * count)};
  // Header and values go out separately because each is tagged with its own kind of value.
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, values, 2 * count, kValueShorts);
}

// What each token does when played back, its values read.
using PlayShorts = bool (*)(std::int16_t* v, char** text);

// `self` is the public handler that called, so the registry later calls that one and arrives back
// here with the same token and play function. What `text` is good for depends on the mode: the
// source to parse, or the way to the playback state.
bool handle_shorts(short token, script_handler self, PlayShorts play, short mode, session_channel* channel,
                   char** text) {
  const ShortsToken& t = row_of(token);
  switch (mode) {
    case kHandlerRegister:
      register_keyword(t.keyword, self);
      register_token(t.token, self, short(t.requirements));
      return true;
    case kHandlerParseText: {
      std::int16_t v[5] = {0, 0, 0, 0, 0};
      for (int i = 0; i < t.count; ++i) {
        // Read wide, so that a number beyond 16 bits clamps instead of wrapping.
        std::int32_t wide = 0;
        // The words must come in table order. A missing one ends the parse before anything has
        // been written to the channel.
        if (!kw_long(text, t.fields[i].word, &wide, t.fields[i].min, t.fields[i].max)) return false;
        v[i] = std::int16_t(wide);
      }
      // The line has to be used up before the record is written, so a line with something left
      // over fails without leaving a record behind.
      if (!assure_eol(text)) return false;
      put_shorts(channel, t.token, v, t.count);
      return true;
    }
    case kHandlerEditorElement:
      for (int i = 0; i < t.count; ++i) {
        const Field& f = t.fields[i];
        // Taken before the value is read, since the read moves the channel on to the next field
        // and the editor element must point at this one.
        const std::int32_t at = get_session_offset(channel);
        if (f.radio) add_sl_radio_buttons(f.label, at, f.radio);
        else add_sl_short(f.label, at, f.min, f.max);
        // The value itself is not needed; reading it steps over the field, and a failure shows
        // that the record is too short.
        std::int16_t ignored = 0;
        if (session_get_short(channel, &ignored) != kReadOk) return false;
      }
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      // Printing and playback share this read. All values are in before either acts, so a record
      // that ends early changes no settings and prints nothing.
      std::int16_t v[5] = {0, 0, 0, 0, 0};
      for (int i = 0; i < t.count; ++i)
        if (session_get_short(channel, &v[i]) != kReadOk) return false;
      if (mode == kHandlerPlayBack) return play(v, text);
      // Builds the form the parser reads, for example "paint_bucket_click x 10 y 20", so printed
      // steps can be parsed again.
      std::string line = t.keyword;
      for (int i = 0; i < t.count; ++i)
        line += std::string(" ") + t.fields[i].word + " " + std::to_string(v[i]);
      script_output((line + "\n").c_str());
      return true;
    }
    default:
      return true;
  }
}

// The three-generation options carry a layer and a source but no tolerance, feather, antialias or
// limit. Without this reset, values left by an earlier step would change the fill that follows.
void clear_search_settings() {
  BucketSettings& s = bucket_settings();
  s.rt_limit_yet = false;
  s.fill_tolerance = s.fill_feather = s.fill_total_tolerance = 0;
  // The slider copies are cleared along with the working values so that the two do not disagree.
  s.slider_fill_tolerance = s.slider_fill_feather = 0;
  s.fill_antialias = false;
}

bool play_options3(std::int16_t* v, char**) {
  BucketSettings& s = bucket_settings();
  // Just two choices survive here: the editor offers three and the parser lets through up to 255,
  // but whatever is not 1 becomes 0.
  s.layer_to_fill = v[0] == 1 ? 1 : 0;
  // The older recordings knew no gradient as source 1.
  s.fill_with = v[1] == 1 ? std::int16_t(kFillColour) : std::int16_t(std::clamp<int>(v[1], 0, 3));
  clear_search_settings();
  rec_tessary3_paintbucket_options();
  return true;
}

bool play_options5(std::int16_t* v, char**) {
  BucketSettings& s = bucket_settings();
  s.layer_to_fill = v[0] == 1 ? 1 : 0;
  // Clamped again because a recorded stream reaches this point without passing the text parser's
  // limits.
  s.fill_with = std::int16_t(std::clamp<int>(v[1], 0, 3));
  s.fill_antialias = v[4] != 0;
  // The setter takes 16.16 fixed point while the record holds whole numbers: a feather of 2 is
  // passed as 131072. The tolerance is scaled in the same way.
  set_bucket_color_feather(long(std::clamp<int>(v[3], 0, 255)) << 16);
  set_bucket_tolerance(long(std::clamp<int>(v[2], 0, 255)) << 16);
  // Options drop a limit set earlier, so in a script the limit record has to come after the
  // options and before the click.
  s.rt_limit_yet = false;
  rec_tessary5_paintbucket_options();
  return true;
}

bool play_limit(std::int16_t* v, char** text) {
  // Mapping comes before the clipping below, because the target's size applies to mapped
  // coordinates. The four values are changed in place, in the order top, left, bottom, right.
  if (const playback_state* state = playback_of(text); state && state->map_coordinates) xform_Rect(state, v);
  BucketSettings& s = bucket_settings();
  s.rt_limit = Rect{v[0], v[1], v[2], v[3]};
  // A played-back limit reaches the fill only within the target.
  if (picture* target = bucket_target(canvas::main_buffer)) {
    Rect& r = s.rt_limit;
    // On a target 600 high, a top of -20 becomes 0 and a bottom of 900 becomes 600.
    r = Rect{std::max<short>(r.top, 0), std::max<short>(r.left, 0), std::min(r.bottom, target->height),
             std::min(r.right, target->width)};
    // A limit wholly outside the target comes out of the clipping inverted. With top 700 and
    // height 600 the bottom is 600 and is raised to 700, which leaves an empty rectangle instead
    // of a negative height.
    if (r.bottom < r.top) r.bottom = r.top;
    if (r.right < r.left) r.right = r.left;
  }
  // Reads the limit back from the settings, so the step recorded is the mapped and clipped one.
  rec_limit_rect();
  s.rt_limit_yet = true;
  return true;
}

bool play_click3(std::int16_t* v, char** text) {
  std::int16_t x = v[0], y = v[1];
  if (const playback_state* state = playback_of(text); state && state->map_coordinates)
    xform_pnt(state, &x, &y);
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  CToolSelector& tools = CToolSelector::Instance();
  // The fill tool is entered just for this click; both branches below run on to the matching
  // LeaveTool.
  tools.EnterTool(kFillToolId);
  DocEvent event(nullptr);
  // Entering may not have made the fill tool current, and the mouse calls below go to whichever
  // tool is, so the identity is checked as well as the event.
  if (event.IsValid() && CToolSelector::CurrentTool() == kFillToolId) {
    event.SetFromWindowPoint(WinPoint(x, y), true);
    // Set before the press, so that press and release both carry the mark.
    event.replayed = true;
    CToolSelector::GetCurrentTool()->OnMouseDown(event);
    CToolSelector::GetCurrentTool()->OnMouseUp(event);
  } else {
    // No window to click in (a script run without one): the click itself, on a layer made an
    // image layer first as the tool would.
    bool converted = false;
    // If the layer cannot be made fillable the click is skipped, yet the step still counts as
    // played. `converted` is passed on so that the click knows whether the layer was changed for
    // it.
    if (bucket_make_fillable(doc, true, converted)) bucket_click(doc, x, y, true, converted);
  }
  tools.LeaveTool();
  return true;
}

bool play_options(std::int16_t* v, char**) {
  set_fill_parms(v[0], v[1], v[2]);
  // This form has no limit of its own, so one left by an earlier step is dropped; a limit record
  // may follow to set a new one.
  bucket_settings().rt_limit_yet = false;
  rec_paintbucket_option(v[0], v[1], v[2]);
  return true;
}

bool play_click(std::int16_t* v, char** text) {
  std::int16_t x = v[0], y = v[1];
  if (const playback_state* state = playback_of(text); state && state->map_coordinates)
    xform_pnt(state, &x, &y);
  canvas* doc = canvas::main_buffer;
  picture* target = bucket_target(doc);
  if (!doc || !target) return false;
  BucketSettings& s = bucket_settings();
  // A limit played earlier stays in force; without one the whole target becomes the limit, so a
  // stale rectangle is not used.
  if (!s.rt_limit_yet) s.rt_limit = Rect{0, 0, target->height, target->width};
  // The old click has no tolerance, feather or antialias, and values left by newer options must
  // not affect it.
  s.fill_tolerance = s.fill_feather = s.fill_total_tolerance = 0;
  s.fill_antialias = false;
  fillmain(x, y, false);
  rec_paintbucket_down(v[0], v[1]);
  return true;
}

constexpr int kSeedFlags = 256;
// Token lengths are even in a stream: one pad byte ends the record.
struct SeedFillData {
  std::int16_t ranges[6];
  // This byte, the flags and the pad are written and read as one run starting here. They must stay
  // adjacent and in this order, with nothing put between them.
  std::uint8_t wraps;
  std::uint8_t flags[kSeedFlags];
  std::uint8_t pad;
};
// 1 + 256 + 1 makes 258 bytes, which with the 12 bytes of ranges gives a payload of 270.
constexpr std::int32_t kSeedTail = 1 + kSeedFlags + 1;

}  // namespace

void rec_tessary5_paintbucket_options() {
  const BucketSettings& s = bucket_settings();
  const std::int16_t v[5] = {s.layer_to_fill, s.fill_with, s.fill_tolerance, s.fill_feather,
                             std::int16_t(s.fill_antialias ? 1 : 0)};
  put_shorts(nullptr, kTokenBucketOptions5, v, 5);
}

// The payload is x then y, so h goes first, although a Point lists v first.
void rec_tessary3_paintbucket_down(Point point) {
  const std::int16_t v[2] = {point.h, point.v};
  put_shorts(nullptr, kTokenBucketClick3, v, 2);
}

void rec_limit_rect() {
  const Rect& r = bucket_settings().rt_limit;
  const std::int16_t v[4] = {r.top, r.left, r.bottom, r.right};
  put_shorts(nullptr, kTokenBucketLimit, v, 4);
}

void rec_tessary3_paintbucket_options() {
  const BucketSettings& s = bucket_settings();
  const std::int16_t v[2] = {s.layer_to_fill, s.fill_with};
  put_shorts(nullptr, kTokenBucketOptions3, v, 2);
}

// Takes its values as arguments instead of from the settings, so the caller decides what is
// recorded.
void rec_paintbucket_option(short what, short with, short direction) {
  const std::int16_t v[3] = {what, with, direction};
  put_shorts(nullptr, kTokenBucketOptions, v, 3);
}

void rec_paintbucket_down(short x, short y) {
  const std::int16_t v[2] = {x, y};
  put_shorts(nullptr, kTokenBucketClick, v, 2);
}

void rec_mask_threshold(long value) {
  // The threshold has no token of its own: it travels as a numbered parameter change, and
  // proc_threshold_slider is registered under that number.
  rec_long_parameter_change(kParameterMaskThreshold, std::int32_t(value));
}

// A registered handler is a plain function without room for extra data, so each token needs its
// own function to bind its number and play step.
#define SHORTS_HANDLER(name, token, play)                                             \
  bool name(short mode, session_channel* channel, token_header*, char** text, bool) { \
    return handle_shorts(token, name, play, mode, channel, text);                     \
  }
SHORTS_HANDLER(proc_tessary3_paintbucket_options, kTokenBucketOptions3, play_options3)
SHORTS_HANDLER(proc_tessary3_paintbucket_down, kTokenBucketClick3, play_click3)
SHORTS_HANDLER(proc_tessary5_paintbucket_options, kTokenBucketOptions5, play_options5)
SHORTS_HANDLER(proc_limit_rect, kTokenBucketLimit, play_limit)
SHORTS_HANDLER(proc_paintbucket_option, kTokenBucketOptions, play_options)
SHORTS_HANDLER(proc_paintbucket_down, kTokenBucketClick, play_click)
#undef SHORTS_HANDLER

bool proc_seed_fill_data(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr const char* kWords[6] = {"min", "max", "min", "max", "min", "max"};
  static constexpr const char* kGroups[3] = {"hue", "saturation", "value"};
  switch (mode) {
    case kHandlerRegister:
      register_keyword("seed_fill_data", proc_seed_fill_data);
      register_token(kTokenSeedFillData, proc_seed_fill_data, kClickRequirements);
      return true;
    case kHandlerParseText: {
      SeedFillData d{};
      for (int i = 0; i < 6; ++i) {
        // The group word comes before each minimum, that is at i = 0, 2 and 4; the maximum follows
        // without one.
        if (i % 2 == 0 && !kw_next(text, kGroups[i / 2])) return false;
        if (!kw_short(text, kWords[i], &d.ranges[i], 0, 255)) return false;
        // The optional word belongs to the hue alone and stands right after its maximum, which is
        // also where printing puts it.
        if (i == 1) d.wraps = kw_optional(text, "wraps") ? 1 : 0;
      }
      for (int f = 0; f < kSeedFlags; ++f) {
        // The flags come from the hue range. With min 20 and max 40, entries 20 to 40 are set;
        // with wrapping, 0 to 19 and 40 to 255 are, so the maximum itself is set either way.
        const bool in = f >= d.ranges[0] && f <= d.ranges[1];
        const bool out = f < d.ranges[0] || f >= d.ranges[1];
        d.flags[f] = (d.wraps ? out : in) ? 1 : 0;
      }
      const token_header header{kTokenSeedFillData, 0, std::uint32_t(8 + 12 + kSeedTail)};
      token_put_to(channel, &header, sizeof header, kValueHeader);
      token_put_to(channel, d.ranges, sizeof d.ranges, kValueShorts);
      // One write from `wraps` covers the flags and the pad too; the pad is zero because the
      // struct starts out cleared.
      token_put_to(channel, &d.wraps, kSeedTail, kValueBytes);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      SeedFillData d{};
      for (int i = 0; i < 6; ++i) {
        // Labels 277 to 282 follow the six ranges in order, and 283 below is the check box. The
        // offset is taken before the read, which moves past the value.
        if (mode == kHandlerEditorElement) add_sl_short(short(277 + i), get_session_offset(channel), 0, 255);
        if (session_get_short(channel, &d.ranges[i]) != kReadOk) return false;
      }
      if (mode == kHandlerEditorElement) add_sl_char_check_box(283, get_session_offset(channel));
      // Read in every one of these modes, so that the channel ends up behind the whole record even
      // when the values are dropped.
      if (session_get_bytes(channel, &d.wraps, kSeedTail, kValueBytes) != kReadOk) return false;
      if (mode != kHandlerPrintText) return true;  // an old record of no use now
      char line[160];
      std::snprintf(line, sizeof line,
                    "seed_fill_data hue min %d max %d%s saturation min %d max %d value min %d max %d\n",
                    d.ranges[0], d.ranges[1], d.wraps == 1 ? " wraps" : "", d.ranges[2], d.ranges[3],
                    d.ranges[4], d.ranges[5]);
      script_output(line);
      return true;
    }
    default:
      return true;
  }
}

bool proc_rectangle_fill(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      // No keyword is registered, so this step can be played from a recorded stream but not
      // written as script text.
      register_token(kTokenRectangleFill, proc_rectangle_fill, kClickRequirements);
      return true;
    case kHandlerPlayBack: {
      std::uint32_t colour = 0;
      std::int16_t v[4] = {0, 0, 0, 0};
      // The colour is a long and comes ahead of the four shorts, which are top, left, bottom,
      // right.
      if (session_get_long(channel, &colour) != kReadOk) return false;
      for (std::int16_t& x : v)
        if (session_get_short(channel, &x) != kReadOk) return false;
      if (const playback_state* state = playback_of(text); state && state->map_coordinates)
        xform_Rect(state, v);
      canvas* doc = canvas::main_buffer;
      if (!doc) return false;
      // Only the document's own pixels are filled, whatever the recorded rectangle says.
      Rect r{std::max<short>(v[0], 0), std::max<short>(v[1], 0), std::min(v[2], doc->height),
             std::min(v[3], doc->width)};
      // A rectangle entirely off the document is no error: nothing is drawn and playback goes on.
      if (r.bottom <= r.top || r.right <= r.left) return true;
      // The header's second field selects the masked fill; without a header the plain one is used.
      if (header && header->second) fill_picture_rect_mask(doc, &r, colour, false, true);
      else fill_picture_rect(doc, &r, colour, false, true);
      if (doc->GetEditArea()) inval_picture_rect(doc, &r);
      return true;
    }
    default:
      // No text form and no editor fields: those modes succeed doing nothing.
      return true;
  }
}

bool proc_threshold_slider(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("mask_threshold_slider", proc_threshold_slider);
      register_parameter_number(kParameterMaskThreshold, proc_threshold_slider, true);
      return true;
    case kHandlerParseText:
      return input_long_parameter(channel, *text, kParameterMaskThreshold, kSliderPercent);
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      if (mode == kHandlerEditorElement)
        add_sl_slider_fixed(297, get_session_offset(channel), 0, 1L << 16, (1L << 16) / 256, 0);
      std::uint32_t raw = 0;
      if (session_get_long(channel, &raw) != kReadOk) return false;
      if (mode == kHandlerPrintText)
        output_slider_change("mask_threshold_slider", std::int32_t(raw), kSliderPercent);
      else if (mode == kHandlerPlayBack) set_mask_threshold(long(std::int32_t(raw)));
      return true;
    }
    default:
      return true;
  }
}
