/*
 * Carries out the mixer palette's commands, whether they come from the menu, a control, the
 * dispatcher or a script. Commands act through mixer_pad, and those that mark something_changed
 * make ColorMixPersistData write the files at quit. The brush size is one static value which the
 * slider points at, so a new size reaches the pad only when MixerBrushSize_changeproc runs. The
 * files load at the first drawing of the pad, and ResetColorMixer clears the flags so that they
 * load again.
 */
#include "app/colour/MixerPaletteCommands.h"

#include "app/colour/ChooseColorDialog.h"
#include "app/core/CommandsGeneric.h"
#include "app/colour/MixerFileCommands.h"
#include "app/colour/MixerPadAccess.h"
#include "base/Event.h"
#include "colour/ColorSetTokens.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "colour/MixerPaletteRules.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "palettes/ControlProcedures.h"
#include "palettes/sliders/SliderProcedures.h"
#include "palettes/PaletteObj.h"
#include "palettes/UpdateTable.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/menus/Menu.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptPrinters.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kBrushSizeCategory = 60, kBrushLoadingCategory = 405;
constexpr short kBackgroundPromptList = 1, kBackgroundPrompt = 536;
constexpr short kBrushSizeLabel = 27;

void mark_changed() { mixer_flags().something_changed = true; }

// The current colour is reached through a pointer that may be null; the foreground colour then
// stands in.
std::uint32_t edited_colour() {
  return colour_state.cur_rgb_color ? *colour_state.cur_rgb_color : colour_state.fore_rgb_color;
}

}  // namespace

// Returned by reference because the slider keeps its address; the static lives as long as the
// program.
long& global_MixerBrushSize() {
  static long size = kDefaultMixerBrushSize;
  return size;
}

// Takes the size from the static, so that must be set first. The division turns 16.16 into pixels:
// the default 24 << 16 is 1572864, which gives 24.0.
void MixerBrushSize_changeproc() {
  mixer_pad::set_brush_size(float(global_MixerBrushSize()) / 65536.0f);
  palettes::update_fixed_dispatcher(kBrushSizeCategory, global_MixerBrushSize(), true);
}

// Does not record the change; a caller that wants it in a script records it itself, as the
// playback case below does.
void SetMixerBrushSize(long value) {
  global_MixerBrushSize() = value;
  MixerBrushSize_changeproc();
  palettes::update_fixed_dispatcher(kBrushSizeCategory, value, false);
}

// The slider has already written the new value through its pointer, so there is nothing to store
// here, only to apply and record.
void MixerBrushSize_respond_proc() {
  MixerBrushSize_changeproc();
  rec_long_parameter_change(kParameterMixerBrushSize, std::int32_t(global_MixerBrushSize()));
  palettes::update_fixed_dispatcher(kBrushSizeCategory, global_MixerBrushSize(), false);
}

void MixerBrushSize_stuffer(slider* s) {
  // Gives the slider the address, not a copy, so that moving it changes the size directly.
  if (s) s->value = &global_MixerBrushSize();
}

void DoMixerPaletteClear() {
  mark_changed();
  mixer_pad::clear(true);
}

void reset_mixer_swatches() {
  mark_changed();
  mixer_pad::reset_swatches();
}

void mixer_toggle_mixing_mode() {
  mark_changed();
  mixer_pad::toggle_mixing_mode();
}

void mixer_palette_zoom_in() {
  mark_changed();
  mixer_pad::zoom_in();
}

void mixer_palette_zoom_out() {
  mark_changed();
  mixer_pad::zoom_out();
}

void DoMixerPaletteToolDoubleClick(long n) {
  if (n == kMixerZoom) mixer_pad::reset_scale();
}

void ToggleUseMixerBrushLoading() {
  const bool on = !mixer_pad::brush_loading();
  mixer_pad::set_brush_loading(on);
  palettes::update_bool_dispatcher(kBrushLoadingCategory, on, false);
}

void add_mixer_swatch_to_colset() {
  const long current = mixer_pad::current_swatch();
  // With no current swatch the index is -1 and nothing is added.
  if (current >= 0) add_color_to_color_set(mixer_pad::swatch(int(current)));
}

void change_mixer_background() {
  mark_changed();
  TKVStringUTF8 prompt;
  GetIndexString(prompt, kBackgroundPromptList, kBackgroundPrompt);
  const std::string text = prompt.ToUTF8();
  std::uint32_t chosen = 0;
  // The dialog gets a colour without its top byte, and the choice gets 0xFF there again: a chosen
  // 0x336699 is stored as 0xFF336699. When the dialog returns false the background stays.
  if (choose_local_color(mixer_pad::canvas_color() & 0xFFFFFF, &chosen, text.c_str()))
    mixer_pad::set_canvas_color((chosen & 0xFFFFFF) | 0xFF000000);
}

bool mixer_swatch_hit(std::string_view control_name, std::uint16_t modifiers) {
  const int index = mixer_swatch_index(control_name);
  // A name that belongs to no swatch is ignored, yet still answers true.
  if (index < 0) return true;
  // Both kinds of press make the swatch current, so this comes before the modifier is looked at.
  mixer_pad::set_current_swatch(index);
  if (modifiers & platform::kCommand) {
    mark_changed();
    mixer_pad::set_swatch_colour(index, edited_colour() & 0xFFFFFF);
    // The number follows the index: swatch 0 updates 227, swatch 10 updates 237.
    palettes::update_bool_dispatcher(short(227 + index), true, true);
  } else {
    set_color_rgb(mixer_pad::swatch(index) & 0xFFFFFF, false);
  }
  return true;
}

void SetMixerSwatchColour(char** picture, int n) {
  if (!picture) return;
  const long rows = pic_rows(picture), columns = pic_columns(picture);
  std::uint32_t* pixels = pic_pixels(picture);
  // A picture with no area or no pixels is left alone, which also keeps the frame arithmetic below
  // on real rows and columns.
  if (rows < 1 || columns < 1 || !pixels) return;
  const std::uint32_t colour = mixer_pad::swatch(n) & 0xFFFFFF;
  const bool current = mixer_pad::current_swatch() == n;
  constexpr long kFrame = 2;
  for (long y = 0; y < rows; ++y)
    for (long x = 0; x < columns; ++x) {
      // With 20 columns the frame covers x 0, 1, 18 and 19. A picture of four pixels or fewer in
      // either direction is all frame.
      const bool frame = x < kFrame || y < kFrame || x >= columns - kFrame || y >= rows - kFrame;
      // Rows follow each other without padding, so the column count is the stride. The XOR moves
      // each channel by 128, so the frame stands out from any colour: 0x204060 gets 0xA0C0E0.
      pixels[y * columns + x] = current && frame ? colour ^ 0x808080 : colour;
    }
}

short mixer_palette_cursor(bool option, bool command, bool space) {
  // Static, so that the value outlasts the call: the keys are looked at afresh each time, and this
  // is what remains between two looks.
  static unsigned long save_tool = kNoSavedTool;
  const MixerCursorStep step =
      mixer_cursor_step({option, command, space}, mixer_pad::selected_tool(), save_tool);
  // A negative `select` keeps the tool. The selection must come before the cursor is asked for,
  // because a step without a cursor of its own (0) takes that of the tool selected now.
  if (step.select >= 0) mixer_pad::select_tool(step.select);
  return step.cursor ? step.cursor : mixer_pad::tool_cursor(command);
}

void load_mixer_files_once(const std::string& user_folder, const std::string& resources_folder) {
  if (mixer_flags().loaded_prefs) return;
  load_mixer_colors(mixer_colors_default_name(), user_folder);
  // A pad file that ends early also returns false, so after its alert the copy in the resources
  // folder is tried.
  if (!load_mixer_scratch(mixer_pad_default_name(), user_folder))
    load_mixer_scratch(mixer_pad_default_name(), resources_folder);
  // Set last, so that the loads above neither mark a change nor redraw. It is set even when no
  // file was found, so a missing file is not looked for at every drawing.
  mixer_flags().loaded_prefs = true;
}

bool ColorMixPersistData(const std::string& user_folder) {
  // An unchanged mixer writes nothing, and the user's files stay as they are.
  if (!mixer_flags().something_changed) return true;
  save_mixer_colors_file(mixer_colors_default_name(), user_folder);
  save_mixer_scratch_file(mixer_pad_default_name(), user_folder);
  mixer_flags().something_changed = false;
  return true;
}

void ResetColorMixer() {
  // Clears the change mark along with the loaded one. Changes that should be kept must be saved
  // through ColorMixPersistData before this.
  mixer_flags() = {};
  if (mixer_pad::has_pixels()) {
    mixer_pad::reset_swatches();
    mixer_pad::clear(false);
  }
}

// The one handler for the parameter: `mode` says whether to register it, parse its text, print it,
// play it back or list it in the editor. Modes it does not know count as done.
bool proc_MixerBrushSize_slider(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_parameter_row(kParameterMixerBrushSize, proc_MixerBrushSize_slider);
      return true;
    case kHandlerParseText:
      return input_long_parameter(channel, *text, kParameterMixerBrushSize, kSliderPercent);
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::uint32_t value = 0;
      // Printing and playing back both need the value from the channel, so they share the read; a
      // failed read ends either one before it has any effect.
      if (session_get_long(channel, &value) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        output_slider_change("mixer_brush_size_slider", std::int32_t(value), kSliderPercent);
        return true;
      }
      // The cast through int32 keeps the sign: 0xFFFFFFFF becomes -1, also where long has 64 bits.
      SetMixerBrushSize(long(std::int32_t(value)));
      rec_long_parameter_change(kParameterMixerBrushSize, std::int32_t(value));
      return true;
    }
    case kHandlerEditorElement:
      // The offset is taken before the four bytes are read, so it marks where the value begins.
      add_sl_slider_fixed(kBrushSizeLabel, get_session_offset(channel), 0, 0x10000, 0x10000 / 100, 0);
      return session_get_bytes(channel, nullptr, 4, kValueLongs) == kReadOk;
    default:
      return true;
  }
}

namespace {

void checked_update(const CMDUpdateParams& params, bool checked) {
  CMDGenericUpdate(params);
  // Without the flag the item gets the generic update only; a menu that is not found is skipped.
  if (!params.flag) return;
  if (platform::Menu* menu = platform::MenuList::instance().find(params.menuID))
    menu->checkItem(params.item, checked);
}

}  // namespace

void CMDToggleMixerBrushLoading(const CMDParams&) { ToggleUseMixerBrushLoading(); }
void CMDToggleMixerBrushLoadingUpdate(const CMDUpdateParams& params) {
  checked_update(params, mixer_pad::brush_loading());
}
void CMDMakeMixerColorSet(const CMDParams&) { mixer_pad::make_color_set(); }
void CMDAddSwatchToColorSet(const CMDParams&) { add_mixer_swatch_to_colset(); }
// The empty name is what brings up the open dialog; the folder is then not used.
void CMDLoadMixerColors(const CMDParams&) { load_mixer_colors({}, {}); }
void CMDSaveMixerColors(const CMDParams&) { save_mixer_colors(); }
void CMDSubtractiveColorMixing(const CMDParams&) { mixer_toggle_mixing_mode(); }
void CMDSubtractiveColorMixingUpdate(const CMDUpdateParams& params) {
  checked_update(params, mixer_pad::is_subtractive());
}
void CMDResetMixerColors(const CMDParams&) { reset_mixer_swatches(); }
void CMDLoadMixerScratch(const CMDParams&) { load_mixer_scratch({}, {}); }
void CMDSaveMixerScratch(const CMDParams&) { save_mixer_scratch(); }
void CMDMixerPaletteClear(const CMDParams&) { DoMixerPaletteClear(); }
void CMDChangeMixerBack(const CMDParams&) { change_mixer_background(); }

namespace {

// A swatch procedure is given a picture but no index, so each slot needs a function of its own. N
// counts from 1 as the slots do, the swatches from 0: compute_mixer_swatch<11> paints swatch 10.
template <int N>
void compute_mixer_swatch(char** picture, Rect*, short) {
  SetMixerSwatchColour(picture, N - 1);
}

void swatch_hit(palettes::palette_obj* control, const platform::Event* event) {
  if (!control) return;
  // The name is a Pascal string: byte 0 holds the length and the text starts at byte 1. The view
  // points into the control and copies nothing.
  const std::string_view name(reinterpret_cast<const char*>(control->name + 1), control->name[0]);
  // A press without an event counts as one without modifiers.
  mixer_swatch_hit(name, event ? event->modifiers : 0);
}

void tool_double_click(short position) { DoMixerPaletteToolDoubleClick(position); }

}  // namespace

void register_mixer_control_procedures() {
  using palettes::ProcSlot;
  using palettes::register_control_procedure;
  register_control_procedure<ProcSlot::compute_mixer_swatch1>(compute_mixer_swatch<1>);
  register_control_procedure<ProcSlot::compute_mixer_swatch2>(compute_mixer_swatch<2>);
  register_control_procedure<ProcSlot::compute_mixer_swatch3>(compute_mixer_swatch<3>);
  register_control_procedure<ProcSlot::compute_mixer_swatch4>(compute_mixer_swatch<4>);
  register_control_procedure<ProcSlot::compute_mixer_swatch5>(compute_mixer_swatch<5>);
  register_control_procedure<ProcSlot::compute_mixer_swatch6>(compute_mixer_swatch<6>);
  register_control_procedure<ProcSlot::compute_mixer_swatch7>(compute_mixer_swatch<7>);
  register_control_procedure<ProcSlot::compute_mixer_swatch8>(compute_mixer_swatch<8>);
  register_control_procedure<ProcSlot::compute_mixer_swatch9>(compute_mixer_swatch<9>);
  register_control_procedure<ProcSlot::compute_mixer_swatch10>(compute_mixer_swatch<10>);
  register_control_procedure<ProcSlot::compute_mixer_swatch11>(compute_mixer_swatch<11>);
  register_control_procedure<ProcSlot::mixer_swatch_hit>(swatch_hit);
  register_control_procedure<ProcSlot::DoMixerPaletteToolDoubleClick>(tool_double_click);
  palettes::set_slider_procedures("Set Mixer Brush Size", MixerBrushSize_changeproc, MixerBrushSize_stuffer);
}

namespace {
void set_tool(short n) { mixer_pad::select_tool(n); }
}  // namespace

// Operations are found by these strings, so their spelling must stay. The zooms are bound to the
// functions here, not to mixer_pad's, so that they mark the mixer as changed.
void bind_mixer_functions(DispatcherFunctions& functions) {
  functions.bind("SetMixerBrushSize", &SetMixerBrushSize);
  functions.bind("MixerBrushSize_respond_proc", &MixerBrushSize_respond_proc);
  functions.bind("DoMixerPaletteSetTool", &set_tool);
  functions.bind("DoMixerPaletteZoomIn", &mixer_palette_zoom_in);
  functions.bind("DoMixerPaletteZoomOut", &mixer_palette_zoom_out);
}
