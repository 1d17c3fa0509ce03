// The settings of the current variant as the brush controls edit them. Each setting is a member of
// one family: a control global (16.16) that its slider writes, the `bdef` field it converts into,
// its update category, its script parameter and keyword, and five procedures (setter, change,
// respond, stuffer, script handler) that are derived from its row in BrushSettingMembers.def or
// BrushCheckMembers.def. A check box has a setter, a change procedure and a handler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "brushlibrary/BrushDefinition.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/text/ScriptReaders.h"

struct slider;

// What a procedure does besides converting the global into the field, in the order it is done:
// S SetUp of a computed brush's object; Sd the same for a deformable brush; T the dab transform;
// R records the parameter; B the build test; P the brush preview; N the value notification (NLive
// while the slider is dragged); W the store procedures; Ghost / GhostRedraw category 23 and the
// brush ghost; I the brush ghost alone; Respond ends a setter with the respond procedure.
enum BrushExtras : std::uint32_t {
  kXS = 1u << 0,
  kXSd = 1u << 1,
  kXT = 1u << 2,
  kXR = 1u << 3,
  kXB = 1u << 4,
  kXP = 1u << 5,
  kXN = 1u << 6,
  kXNLive = 1u << 7,
  kXW = 1u << 8,
  kXGhost = 1u << 9,
  kXGhostRedraw = 1u << 10,
  kXI = 1u << 11,
  kXRespond = 1u << 12,
  // Not run in order: properties of the member.
  kXInbetweens = 1u << 13,         // the integer also goes to g_brush_inbetweens
  kXScalesOnPlayback = 1u << 14,   // played back at the playback's scale
  kXBristleCount = 1u << 15,       // a played-back value is held to 1 .. 30 bristles
  kXRespondKeepsField = 1u << 16,  // the respond procedure records and shows, the field stays
  kXNoField = 1u << 17,            // the control value is the setting: no field, nothing loads it
  kXDepthState = 1u << 18,         // the brush state keeps the impasto depth too
  kXSmoothingState = 1u << 19,     // and the impasto smoothing
  kXMouse = 1u << 20,              // loaded from a variant only when it keeps the mouse settings
  kXQuarterTurn = 1u << 21,        // the field is the angle over 1.57079 (a quarter turn)
  kXFullTurn = 1u << 22,           // the field is the angle over 6.28318 (a turn)
};

struct BrushSliderMember {
  const char* keyword;
  short parameter;
  SliderParameterType text;
  float BrushDefinition::*float_field;  // one of the two is set (none with kXNoField)
  std::int16_t BrushDefinition::*short_field;
  long* global;
  short category;
  std::uint32_t setter_extras, change_extras, respond_extras;
  // The names the palettes and the command dispatcher know the procedures by.
  const char* setter_name;
  const char* change_name;
  const char* stuffer_name;
  const char* respond_name;
};

// How the setter notifies; kPlayThroughChange members have no setter of their own: playback runs
// the change procedure (which records) and records once more.
enum BrushNotifyKind : std::uint8_t { kNotifyShort, kNotifyBool, kPlayThroughChange };

struct BrushCheckMember {
  const char* keyword;
  short parameter;
  std::uint32_t bit;                           // of `behavior-flags`; 0 when the field is a byte
  bool BrushDefinition::*byte_field;           // null when the field is a bit or a counted byte
  std::uint8_t BrushDefinition::*count_field;  // a byte that holds 0 or 1
  BrushNotifyKind setter_notify;
  short category;
  const char* setter_name;
  const char* change_name;
  short enables = -1;  // a category enabled while the box is on, disabled while it is off
};

// The control globals of the sliders.
#define FLT(name) 0
#define I16(name) 0
#define NOFIELD() 0
#define BRUSH_SLIDER(keyword, parameter, text, field, global, ...) extern long global;
#include "brushlibrary/settings/BrushSettingMembers.def"
#undef BRUSH_SLIDER
#undef FLT
#undef I16
#undef NOFIELD

// The number of in-between points of a cubic stroke, as the stroke driver reads it.
extern int g_brush_inbetweens;

std::span<const BrushSliderMember> brush_slider_members();
std::span<const BrushCheckMember> brush_check_members();
const BrushSliderMember* brush_slider_member(short parameter);
const BrushCheckMember* brush_check_member(short parameter);

// The procedures of one member, by its index in its table.
struct BrushSliderProcedures {
  void (*setter)(long value);
  void (*change)();
  void (*respond)();
  void (*stuffer)(slider* s);
  script_handler handler;
};
struct BrushCheckProcedures {
  void (*setter)(short on);
  void (*change)(short, bool on);
  script_handler handler;
};
BrushSliderProcedures brush_slider_procedures(std::size_t index);
BrushCheckProcedures brush_check_procedures(std::size_t index);

// The member's work, for callers that hold its row.
void brush_slider_set(const BrushSliderMember& m, long value);
void brush_slider_change(const BrushSliderMember& m);
void brush_slider_respond(const BrushSliderMember& m);
void brush_check_set(const BrushCheckMember& m, short on);
void brush_check_change(const BrushCheckMember& m, bool on);

// The handler body of a 16.16 setting whose play-back is its own (`play` applies and records):
// registering, parsing, printing and reading as every slider member does.
bool handle_long_setting(short parameter, SliderParameterType type, script_handler self, short mode,
                         session_channel* channel, char** text,
                         void (*play)(std::int32_t value, char** text));

// "direction_slider" (parameter 110): one value for all thirteen direction sliders.
bool proc_direction_slider(short mode, session_channel* channel, token_header* header, char** text,
                           bool alternate);

// Every handler of the members, in table order (sliders, check boxes, then "direction_slider").
std::span<const script_handler> brush_setting_script_handlers();

// The brush globals of the members from `bdef`: every slider's global from its field.
void update_member_globals();
