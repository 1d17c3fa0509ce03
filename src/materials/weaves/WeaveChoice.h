// Choosing and changing the current weave from its card: the weave picked in the selector, the
// shaded look, the scale and thickness of the threads across and down, and the colour sets taken
// from and put into the weave. Every change refreshes the card and is recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The card's values beside the current weave.
struct WeavePaletteState {
  // The scale sliders: pixels from one thread to the next, 16.16, 1 to 20.
  long global_fiber_h_scale = 3 << 16;
  long global_fiber_v_scale = 3 << 16;
  // The thickness sliders: the share of its cell a thread covers, 16.16, 0 to 1.
  long h_ratio = 43691;
  long v_ratio = 43691;
  // The scales in whole pixels.
  short h_scale = 3;
  short v_scale = 3;
};
WeavePaletteState& weave_palette_state();

// The card's update categories.
constexpr short kUpdateWeaveColumns = 344;
constexpr short kUpdateWeaveFiberType = 346;
constexpr short kUpdateWeaveHScale = 347;
constexpr short kUpdateWeaveHThickness = 348;
constexpr short kUpdateWeaveName = 349;
constexpr short kUpdateWeavePreview = 350;
constexpr short kUpdateWeaveRows = 351;
constexpr short kUpdateWeaveVScale = 352;
constexpr short kUpdateWeaveVThickness = 353;
constexpr short kUpdateFillPreview = 138;
constexpr short kUpdateFillWith = 181;
constexpr short kUpdateCurrentWeave = 148;

// Makes the named weave of the library current, sets the sliders from it and tells the card; the
// fill source becomes the weave when one was current before. Records the choice. False (nothing
// changed) when the library has no such weave or it cannot be read.
bool set_weaving(const std::string& name);
// The sliders from the current weave: the scales from its cells, the thicknesses from the share
// of the cell its threads cover.
void setup_fiber_scale_sliders();
// Tells every control of the card the current weave's values.
void refresh_weave_card();

// The shaded look on or off; nothing without a current weave or when it is so already.
void fiber_type_changeproc(bool shaded);
// A slider's value (16.16) into its variable, its item told.
void set_fiber_h_scale(long value);
void set_fiber_v_scale(long value);
void set_fiber_h_thickness(long value);
void set_fiber_v_thickness(long value);
// While a slider moves (the weave follows, its item is told) and on release (recorded).
void fiber_h_changeproc();
void fiber_v_changeproc();
void fiber_h_thick_changeproc();
void fiber_v_thick_changeproc();
void fiber_h_respond_proc();
void fiber_v_respond_proc();
void fiber_h_thick_respond_proc();
void fiber_v_thick_respond_proc();

// After the current weave's texts or tie-up were replaced (a script): everything derived from
// them again, the card told, the draft recorded (installed as weaving_draft_update's hook).
void weaving_draft_refresh();
// After the editor changed the current weave: the drawdown again, the card told, the draft
// recorded.
void weaving_edited();

// A new colour set of the weave's colours, one per symbol its colour texts use, in order of
// first use (a lower-case symbol counting as its upper-case twin); false without a weave.
bool get_weaving_color_set();
// Each colour of the current set into the weave's colour table at the symbol its name begins
// with; false without a current set or weave.
bool put_weaving_color_set();

// A picture (the program's pic buffer: bounds then pixels) of `side` x `side` of the stored weave
// `record`, drawn from a copy: the current weave stays as it is. Empty when the record is bad.
std::vector<std::uint8_t> weaving_preview_picture(const std::vector<std::uint8_t>& record, short side);
