// Gradients: a record that maps a fraction from 0 to 1 to a colour (two colours, a colour table
// or a definition of points with shaped transitions), its order, and the current gradient with
// its table of 8192 colours that every routine drawing a gradient reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The record (native order once read): kind, type, count and order (16-bit) at 0, 2, 4, 6; angle
// and spirality (16.16) at 8 and 12; 16 zero bytes; then the colours or the points.
constexpr int kGradientHeader = 32;
constexpr int16_t kGradientTwoColour = 1;
constexpr int16_t kGradientColourTable = 2;
constexpr int16_t kGradientPoints = 3;
constexpr int kGradientMaxPoints = 24;
constexpr int kGradientPointSize = 16;
constexpr int kGradientTransitionSize = 8;
constexpr uint16_t kTransitionStraight = 0x2;
constexpr int16_t kMixRgb = 1;
constexpr int16_t kMixHsvRising = 2;
constexpr int16_t kMixHsvFalling = 3;

enum GradientType : int16_t { kRampLinear = 0, kRampCircular = 1, kRampRadial = 2, kRampSpiral = 3 };

// The table: entries 0 .. 4096 cover the ramp, the rest hold its end colour.
constexpr int kRampTableSize = 8192;
constexpr int kRampSteps = 4096;

struct GradientPoint {
  uint16_t flags = 0;
  int32_t position = 0;  // 16.16, 0 .. 1.0
  uint32_t color = 0;    // 0x00RRGGBB
  int32_t slope = 0;     // 16.16
};

struct GradientTransition {
  uint16_t flags = 0;
  int16_t mix = kMixRgb;
  int32_t marker = 32768;
};

// A parsed view of a record's fields.
struct GradientRecord {
  int16_t kind = kGradientTwoColour;
  int16_t type = kRampLinear;
  int16_t count = -1;  // 65535 for two colours
  int16_t order = 0;
  int32_t angle = 0;
  int32_t spirality = 0;
  std::vector<uint32_t> colors;  // kind 1: secondary, primary; kind 2: the table
  std::vector<GradientPoint> points;
  std::vector<GradientTransition> transitions;
};

// Checks a record of `size` bytes from a file or a script: kinds 1 to 3, a kind-2 count of at
// least 1, a kind-3 count of 2 to 24, and a size that holds the layout. False with the reason.
bool gradient_record_check(const uint8_t* data, long size, std::string& why);
// Parses a checked record.
GradientRecord gradient_record_parse(const uint8_t* data, long size);
// The record's bytes (native order).
std::vector<uint8_t> gradient_record_bytes(const GradientRecord& record);

// The current gradient and its table.
struct GradientState {
  std::vector<uint8_t> global_ramp;  // the current record; empty when there is none
  std::string global_ramp_name;
  int16_t ramp_type_index = 0;
  int32_t ramp_angle = 0;
  int32_t ramp_spirality = 0;
  std::shared_ptr<uint32_t[]> table;  // kRampTableSize colours once built
  uint64_t table_generation = 0;      // a new number each time the table is built
  bool ramp_changed = true;
  bool ramp_redone = false;
  // What a table of a two-colour gradient was built from.
  bool ramp_current_color = false;
  uint32_t ramp_fg_color = 0;
  uint32_t ramp_bg_color = 0;
  int16_t ramp_grad_order = 0;
  // The angle ring turns the spirality (Command or Ctrl held over a spiral) instead of the angle;
  // its marker then follows the pointer's angle (16.16 radians).
  bool spiral_tracking = false;
  int32_t spiral_angle = 0;
};

extern GradientState gradient_state;

// Maps a fraction (16.16) by an order 0 .. 5 (others leave it).
int32_t apply_ramp_order(int32_t fraction, int order);
// Colour of a mapped fraction: kinds 1 and 2, kind 3 with its order, kind 3 without it.
uint32_t ramp_from_frac(int32_t fraction);
uint32_t new_ramp_from_frac(int32_t fraction);
uint32_t orderless_new_ramp_from_frac(int32_t fraction);
// The same for a given record (the current gradient's functions use the current record).
uint32_t record_colour_at(const GradientRecord& record, int32_t fraction, bool applyOrder);
// Mixes in the 12-bit hue form, the hue rising (or falling) from c1 to c2.
uint32_t mix_hsv_colors(uint32_t c1, uint32_t c2, int32_t weight, bool falling);
// The shaping of a transition between slopes a and b (16.16) at t (0 .. 65536).
int32_t shape_transition(int32_t t, int32_t a, int32_t b);

// Rebuilds the table when the gradient or, for two colours, the current colours changed.
void test_update_ramp();
// The table's colours, or null when there is none.
const uint32_t* ramp_table();
// Makes `record` the current gradient under `name`, its type, angle and spirality the painting
// ones (a spirality of 0 becomes 1.0); the table is marked for rebuilding.
void set_current_gradient(std::vector<uint8_t> record, const std::string& name);
// A two-colour gradient of the current colours when there is none (or when it is one).
void init_global_ramp();
// A two-colour gradient takes the current colours.
void update_global_ramp();
int16_t get_global_ramp_type();
int16_t get_global_ramp_grad_order();
// The type (0 linear .. 3 spiral) and the order (0 .. 5) the palette and scripts set: a two-colour
// gradient is made when there is none, the value goes into the current record (the type also
// into the painting type), the table is marked and the gradient's controls told.
void external_set_ramp_type(int16_t type);
void external_set_ramp_grad_order(int16_t order);
// Tells the gradient's angle display, type and order controls the current gradient's values.
void init_grads();
// The angle display (category 202): while the ring turns the spirality, the spirality ("%4.1f",
// the user's decimal point) and its value; otherwise the angle in whole degrees (0 .. 359), as
// text and as a 16.16 value.
void grad_angle_update_proc(bool tracking);
// The display's text for an angle in 16.16 radians, and the whole degrees it shows.
int grad_angle_degrees(int32_t angle);
std::string grad_angle_text(int32_t angle);
