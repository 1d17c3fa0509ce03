#include "app/colour/MixerHooks.h"

#include "app/colour/MixerPaletteCommands.h"
#include "base/Event.h"
#include "brushlab/MixerPadClick.h"
#include "colour_mixer/ColorMixCanvas.h"
#include "palettes/ControlProcedures.h"
#include "palettes/controls/Masked24Object.h"
#include "palettes/PaletteRecords.h"
#include "palettes/scorecards/StandardCards.h"
#include "palettes/WindowObjects.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "workspace/ContentsManager.h"

namespace app {

std::string mixer_user_folder() {
  const std::string& folder = ContentsManager::GetInstance().GetUserContentsFolder();
  return folder.empty() ? std::string() : folder + "/";
}

bool registerMixerControls(AppContext&, std::string&) {
  register_mixer_control_procedures();
  register_mixer_pad_procedures();
  return true;
}

bool startColourMixer(AppContext&, std::string&) {
  ToggleUseMixerBrushLoading();
  return true;
}

bool saveColourMixerAtQuit() {
  const std::string folder = mixer_user_folder();
  // Without a folder the files have nowhere to go; the mixer stays as it is.
  return folder.empty() || ColorMixPersistData(folder);
}

}  // namespace app

namespace app {
namespace {

// The pad view as the pad draws into it and reads presses from it.
ColorMixView view_of(palettes::palette_obj* control) {
  ColorMixView v;
  auto* o = dynamic_cast<palettes::masked_24_bit_object*>(control);
  if (!o) return v;
  if (o->picture) {
    v.pixels = pic_pixels(o->picture);
    v.width = pic_columns(o->picture);
    v.height = pic_rows(o->picture);
    v.row_pixels = v.width;
  }
  v.control = o->rect;
  if (o->palette && o->palette->window) {
    // Local coordinates are the content's, as the press point is: the frame's title bar lies above.
    const platform::Rect content = platform::contentRect(*o->palette->window);
    v.global_origin = Point{short(content.y), short(content.x)};
    v.window = o->palette->window;
  }
  return v;
}

bool key_held(std::uint32_t key) {
  platform::DialogHost* host = platform::DialogHost::current();
  return host && host->backend().isKeyDown(key);
}

// The legacy modifier bits of a press: command 0x100, option 0x800.
short legacy_modifiers(std::uint16_t modifiers) {
  short bits = 0;
  if (modifiers & (platform::kCommand | platform::kControl)) bits |= kMixerCommandKey;
  if (modifiers & platform::kAlt) bits |= kMixerOptionKey;
  return bits;
}

void pad_press(palettes::palette_obj* control, const platform::Event* event) {
  if (!event) return;
  const ColorMixView view = view_of(control);
  MixerLButtonDown(view, Point{short(event->where.y), short(event->where.x)},
                   legacy_modifiers(event->modifiers), key_held(' '), long(event->when));
}

void pad_redraw(palettes::palette_obj* control) {
  load_mixer_files_once(mixer_user_folder(), ContentsManager::GetInstance().GetDomainFolder(1) + "/");
  const ColorMixView view = view_of(control);
  // A new image (the control made again, or another control) holds nothing of the pad yet.
  static const uint32_t* last_image = nullptr;
  if (view.pixels != last_image) color_mix_canvas().SetCanvasDirty();
  last_image = view.pixels;
  color_mix_canvas().RedrawCanvas(&view);
}

}  // namespace

short mixer_category_cursor(short category, const platform::Event& event) {
  if (category != palettes::kMixerCursorCategory) return -1;
  const short bits = legacy_modifiers(event.modifiers);
  const short cursor =
      mixer_palette_cursor((bits & kMixerOptionKey) != 0, (bits & kMixerCommandKey) != 0, key_held(' '));
  return cursor ? cursor : short(-1);
}

void register_mixer_pad_procedures() {
  palettes::register_control_procedure<palettes::ProcSlot::MixerLButtonDown>(pad_press);
  palettes::register_control_procedure<palettes::ProcSlot::MixerRedraw>(pad_redraw);
}

}  // namespace app
