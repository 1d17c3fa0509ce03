/*
 * Joins the colour code to the rest of the program by filling the hook tables of the picker, the
 * colour sets and the tools, and by registering the procedures that palette controls call by slot
 * or by name. Most entries are thin adapters that turn a control or an event into the arguments
 * the colour functions take. The pointer and key hooks reach the platform through the context that
 * installPickerHooks stores; without a backend they answer false. The indicators and calculated
 * pictures read the edited colour each time they are called, so they hold no copy of it.
 */
#include "app/colour/GradientEditorDialog.h"
#include "app/colour/ColourControlHooks.h"

#include <cmath>
#include <vector>

#include "app/base/AppContext.h"
#include "app/colour/ColourCommandsState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/SysBeep.h"
#include "brushengine/ColourJitter.h"
#include "brushengine/clone/CanvasLoading.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/settings/BrushSizeSettings.h"
#include "brushlibrary/BrushVariables.h"
#include "app/colour/ColorSetCommands.h"
#include "colour/ColorSetHooks.h"
#include "colour/ColorSets.h"
#include "colour/Dropper.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "colour/PickerControls.h"
#include "colour/PickerHooks.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/ToolHooks.h"
#include "palettes/colorsets/ColorSetList.h"
#include "palettes/controls/ColorSelectors.h"
#include "palettes/colorsets/ColorSetWindow.h"
#include "palettes/ControlProcedures.h"
#include "palettes/controls/Masked24Object.h"
#include "palettes/sliders/SliderProcedures.h"
#include "palettes/sliders/LegacySlider.h"
#include "picture/hooks/DisplayHooks.h"
#include "picture/pixels/PicBuffers.h"
#include "palettes/controls/OutlineText.h"
#include "platform/backends/Backend.h"
#include "workspace/ContentsManager.h"

namespace app {
namespace {

// A reference to the field of the shared record, not a second variable: assigning a default record
// to colour_commands_state() clears this context too.
AppContext*& gContext = colour_commands_state().controls_context;

platform::Backend* backend() { return gContext ? gContext->backend.get() : nullptr; }

// The virtual key codes the dropper asks about, as the backend names the keys.
bool key_down(short virtual_key) {
  platform::Backend* b = backend();
  if (!b) return false;
  switch (virtual_key) {
    case 58:
      return b->isKeyDown(platform::kKeyAlt);
    case 122:
      return b->isKeyDown(platform::kKeyF1);
    case 120:
      return b->isKeyDown(platform::kKeyF2);
    default:
      return false;
  }
}

// Waits for the next step of a drag: true with a new position while the button is held, false when
// it is released or when there is no input to wait for.
bool track_mouse(Point* where) {
  platform::Backend* b = backend();
  if (!b) return false;
  for (;;) {
    // With live input an empty wait is simply repeated. Without it the events come from a queue,
    // and an empty queue has to end the drag, or this loop would never finish.
    const platform::Event e = b->waitNextEvent(platform::kMouseEvents, b->deliversLiveInput() ? 2 : 0);
    if (e.type == platform::EventType::Null) {
      if (!b->deliversLiveInput()) return false;
      continue;
    }
    if (e.type == platform::EventType::MouseDown) continue;
    *where = Point{short(e.where.y), short(e.where.x)};
    // The release stores its position as well, so the caller has the last point even though the
    // answer is false.
    return e.type != platform::EventType::MouseUp;
  }
}

// A masked picture as the picker's controls see it: its bounds and its shape, one byte a pixel.
struct MaskedShape {
  // The shape's mask points into the vector beside it, so this record must stay alive while the
  // shape is used. Moving it keeps the buffer; a copy would still point into the original's.
  PickerShape shape;
  std::vector<uint8_t> mask;
};
MaskedShape shape_of(const palettes::masked_24_bit_object& o) {
  MaskedShape out;
  out.shape.bounds = o.rect;
  if (char** pic = o.picture) {
    const long count = long(pic_rows(pic)) * pic_columns(pic);
    const long wanted = long(o.rect.bottom - o.rect.top) * (o.rect.right - o.rect.left);
    // The mask is taken only when the picture has as many pixels as the control's rectangle: a
    // rectangle of 100 by 80 needs 8000. Otherwise the shape carries its bounds alone.
    if (count == wanted) {
      out.mask.resize(std::size_t(count));
      const uint32_t* pixels = pic_pixels(pic);
      // The mask is the top byte of each pixel: 0xFF102030 gives 0xFF.
      for (long i = 0; i < count; ++i) out.mask[std::size_t(i)] = uint8_t(pixels[i] >> 24);
      out.shape.mask = out.mask.data();
    }
  }
  return out;
}

// A press on a masked control goes to the picker's procedure with the control's shape.
template <bool (*Hit)(const PickerShape&, Point)>
void masked_hit(palettes::palette_obj* control, const platform::Event* e) {
  // A control of another type or a missing event is ignored. The shape is a local that lasts until
  // Hit returns, so Hit must not keep a pointer to it.
  auto* o = dynamic_cast<palettes::masked_24_bit_object*>(control);
  if (!o || !e) return;
  const MaskedShape s = shape_of(*o);
  Hit(s.shape, Point{short(e->where.y), short(e->where.x)});
}

// The three sliders of the colour card move the edited colour's components (16.16) in place.
long* component(int i) {
  long* const fixed[3] = {&colour_state.red_fixed, &colour_state.green_fixed, &colour_state.blue_fixed};
  return fixed[i];
}
template <int I>
void component_stuffer(slider* s) {
  if (!s) return;
  // The slider works directly on the field of colour_state, so a drag changes the colour before
  // the change procedure runs. The range is 0 to 255 in 16.16, that is 0 to 16711680.
  s->value = component(I);
  s->min = 0;
  s->max = 255L << 16;
}
template <int I>
void component_changeproc() {
  // The slider has already written the component; its value is read back and handed to the
  // matching setter, and rgb_respond comes last so that it sees the colour as set.
  void (*const set[3])(long) = {set_red_fixed, set_green_fixed, set_blue_fixed};
  set[I](*component(I));
  rgb_respond();
}

// A Point takes the vertical coordinate first, so y goes before x here and wherever this file
// builds one.
Point point_of(WinPoint p) { return Point{short(p.y), short(p.x)}; }
Point point_of(DocPoint p) { return Point{short(p.y), short(p.x)}; }

}  // namespace

void brush_colour_variability(float* hue, float* saturation, float* value) {
  *hue = bdef.h_jitter;
  *saturation = bdef.s_jitter;
  *value = bdef.v_jitter;
}
void set_brush_colour_variability(float hue, float saturation, float value) {
  // Through the sliders' setters, so the variant, its controls and the engine follow.
  set_cvar_h(std::lround(double(hue) * 65536));
  // The fractions become 16.16 numbers, rounded to the nearest: 0.25 gives 16384 and 1 gives
  // 65536.
  set_cvar_s(std::lround(double(saturation) * 65536));
  set_cvar_v(std::lround(double(value) * 65536));
}

bool brush_colour_modifier(short command, uint32_t* colour) {
  // Both the slot and the procedure in it can be null; the answer is then false and the colour is
  // left alone.
  BrushProc* slot = glbTessary.standard_colormodifyproc;
  const ColorModifyProc proc = slot && *slot ? as_color_modify_proc(*slot) : nullptr;
  return proc && proc(BrushCMPMessage(command), nullptr, colour);
}

void installPickerHooks(AppContext& context) {
  // Only the address is kept, and the hooks read it when they are called, so the context must
  // outlive them.
  gContext = &context;
  PickerHooks& h = picker_hooks();
  h.draw_text = palettes::DrawAntiAliasedText;
  h.track_mouse = track_mouse;
  h.key_down = key_down;
  h.set_cursor = [](short id) { CCursor::set_cursor(id); };
  h.ramp_editor_update = ramp_editor_update;
  h.color_modifier = brush_colour_modifier;
  // The swatches follow the documents: through the output preview while it is on.
  h.output_preview = [] { return display_settings().colour_managed_preview; };

  ColorSetHooks& sets = color_set_hooks();
  sets.colours_folder = [] {
    std::string folder = ContentsManager::GetInstance().GetTessaryColors().GetCurrentFolder();
    // A file name can be put straight after the folder, so it must end in a slash. An empty folder
    // stays empty, as a lone slash would mean the root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
  };
  sets.default_set_name = [] {
    constexpr short kColourSetContent = 14;
    std::string name;
    ContentsManager::GetDefaultFileName(name, kColourSetContent);
    return name;
  };
  sets.stop_alert = [](short id, const char* p0, const char* p1, const char* p2, const char* p3) {
    // The texts must be set before the alert that shows them. A null becomes an empty string, so
    // no text of an earlier alert is left in its place.
    ParamText(p0 ? p0 : "", p1 ? p1 : "", p2 ? p2 : "", p3 ? p3 : "");
    stop_alert(id);
  };
  sets.beep = [] { SysBeep(1); };
  // True means that the caller may go on: either nothing was changed, and nothing is written, or
  // the changes were saved to the default file. A save that fails answers false.
  sets.test_color_set_changes = [] { return !color_set_state().color_set_changes || save_color_set(true); };
  sets.rename_entry = set_color_name;
  sets.read_color_set = read_color_set_file;
  sets.brush_variability = brush_colour_variability;
  sets.set_brush_variability = set_brush_colour_variability;
  sets.redo_window_list = palettes::redo_csw_list;
}

void registerColourProcedures() {
  using palettes::ProcSlot;
  using palettes::register_control_procedure;
  register_control_procedure<ProcSlot::compute_cur_color>(compute_cur_color);
  register_control_procedure<ProcSlot::compute_bkg_color>(compute_bkg_color);
  register_control_procedure<ProcSlot::compute_flat_color>(compute_flat_color);
  register_control_procedure<ProcSlot::compute_variable_color>(compute_variable_color);
  register_control_procedure<ProcSlot::compute_hsv_square>(compute_hsv_square);
  // A missing event counts as a press without Shift.
  register_control_procedure<ProcSlot::hsv_square_hit>([](palettes::palette_obj*, const platform::Event* e) {
    // The toolkit's Shift bit is the legacy modifiers' 0x0200.
    hsv_square_hit(e && (e->modifiers & platform::kShift) ? 0x0200 : 0);
  });
  register_control_procedure<ProcSlot::show_color_palette>(
      [](palettes::palette_obj*, const platform::Event*) { show_color_palette(); });
  palettes::register_color_set_list_procedures();
  palettes::register_color_selector_procedures();

  // A press on a swatch makes its colour the edited one.
  register_control_procedure<ProcSlot::cur_color_hit>(
      [](palettes::palette_obj*, const platform::Event*) { cur_color_hit(); });
  register_control_procedure<ProcSlot::bkg_color_hit>(
      [](palettes::palette_obj*, const platform::Event*) { bkg_color_hit(); });
  // A double press opens the colour chooser on it.
  register_control_procedure<ProcSlot::cur_color_dblclick>([] { cur_color_dblclick(); });
  register_control_procedure<ProcSlot::bkg_color_dblclick>([] { bkg_color_dblclick(); });
  // The hit procedure is a template argument, so each control gets a plain function with nothing
  // captured, and all of them share the shape and point conversion.
  register_control_procedure<ProcSlot::color_ring_hit>(masked_hit<color_ring_hit>);
  register_control_procedure<ProcSlot::triangle_hit>(masked_hit<triangle_hit>);
  register_control_procedure<ProcSlot::hue_picker_hit>(masked_hit<hue_picker_hit>);
  // Indicators follow the edited colour; the triangle's picture follows its hue.
  register_control_procedure<ProcSlot::color_ring_ind_proc>([](palettes::palette_obj* o) {
    // The hue is the top byte of the packed colour. The indicator's old rectangle is passed in and
    // replaced by the result.
    o->extra_rect = color_ring_ind_rect(o->rect, o->extra_rect, uint8_t(edited_hls() >> 24));
  });
  register_control_procedure<ProcSlot::hue_picker_ind_proc>([](palettes::palette_obj* o) {
    o->extra_rect = hue_picker_ind_rect(o->rect, o->extra_rect, uint8_t(edited_hls() >> 24));
  });
  register_control_procedure<ProcSlot::triangle_ind_proc>([](palettes::palette_obj* o) {
    // The triangle uses the two middle bytes: 0x40806000 gives 0x80 and 0x60, while the hue 0x40
    // goes to the triangle's picture instead.
    const uint32_t hls = edited_hls();
    o->extra_rect = triangle_ind_rect(o->rect, o->extra_rect, uint8_t(hls >> 16), uint8_t(hls >> 8));
  });
  register_control_procedure<ProcSlot::triangle_calc>([](palettes::palette_obj* o) {
    if (auto* m = dynamic_cast<palettes::masked_24_bit_object*>(o))
      triangle_calc(m->picture, uint8_t(edited_hls() >> 24));
  });
  register_control_procedure<ProcSlot::hue_ring_calc>([](palettes::palette_obj* o) {
    if (auto* m = dynamic_cast<palettes::masked_24_bit_object*>(o)) hue_ring_calc(m->picture);
  });
  // The same index must stand in both procedures of a slider: the stuffer picks the component that
  // is dragged, the change procedure the setter that receives it.
  palettes::set_slider_procedures("Set Red", component_changeproc<0>, component_stuffer<0>);
  palettes::set_slider_procedures("Set Green", component_changeproc<1>, component_stuffer<1>);
  palettes::set_slider_procedures("Set Blue", component_changeproc<2>, component_stuffer<2>);
}

void installDropperHooks() {
  ToolHooks& h = tool_hooks();
  h.dropper_down = [](DocEvent const& e, bool multi) {
    // The dropper gets the press in both window and document coordinates. The loading set-up is
    // handed over here only; moves and the release go without it.
    dropper_down(e.doc, point_of(e.localPoint), point_of(e.docPoint), e.modifiers, multi,
                 multi_color_loading_setup);
  };
  h.droppering = [] { return dropper_state().droppering; };
  h.dropper_move = [](DocEvent const& e, bool multi) {
    dropper_move(e.doc, point_of(e.localPoint), point_of(e.docPoint), multi);
  };
  h.dropper_up = [](DocEvent const&, bool multi) { dropper_up(multi); };
}

}  // namespace app
