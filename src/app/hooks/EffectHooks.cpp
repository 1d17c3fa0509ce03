#include "app/hooks/EffectHooks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/brushes/WetMediaCommands.h"
#include "mosaic/MosaicChunk.h"
#include "app/hooks/PresetHooks.h"

#include "app/commands/CommandsMenuState.h"
#include "app/core/Prefs.h"
#include "app/effects/PreviewPane.h"
#include "app/base/DispatcherHooks.h"
#include "app/base/ShellGlobals.h"
#include "brushengine/clone/CloneReads.h"
#include "documents/Clipboard.h"
#include "effects/core/EffectsHooks.h"
#include "docwindow/Documents.h"
#include "docwindow/newfile/UntitledName.h"
#include "docwindow/view/TsryEditArea.h"
#include "documents/saving/NewDocumentSettings.h"
#include "kvcore/strings/KVString.h"
#include "workspace/ContentsManager.h"
#include "framework/FrameworkHost.h"
#include "palettes/WindowObjects.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "platform/windows/XorOverlay.h"
#include "platform/backends/Backend.h"
#include "effects/surface/Lighting.h"
#include "effects/surface/SurfaceTexture.h"
#include "materials_selectors/AppliedTexturePreviews.h"
#include "materials/papers/PaperGrain.h"
#include "palettes/UpdateTable.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "plugins/PluginLayers.h"

namespace app {

namespace {

bool HasCloneSource() { return clone_source != nullptr; }
// Blobs fills its stones from the clipboard's layer only when that is an image layer.
picture* ClipboardImage() {
  cruiser* scrap = clipboard_state.scrap_cruiser;
  return scrap && kind_of(scrap).real_picture ? static_cast<picture*>(scrap) : nullptr;
}

// A waiting press stops Auto Clone; what follows it is taken too, so the click reaches nothing else.
bool TakeMouseDown() {
  auto const backend = Vonti::Tessary::Framework::framework_host_hooks().backend;
  platform::Backend* b = backend ? backend() : nullptr;
  if (!b) return true;
  b->pumpInput();
  const platform::EventMask press = platform::maskOf(platform::EventType::MouseDown);
  if (!b->events().peek(press)) return !b->deliversLiveInput();
  b->events().flush(press | platform::maskOf(platform::EventType::MouseUp) |
                    platform::maskOf(platform::EventType::KeyDown));
  return true;
}

// Place Elements' relaxation, point by point over the document window.
void InvertPoints(const Point* points, int count) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  platform::Window* window = area ? area->GetWindow() : nullptr;
  if (!window || !points) return;
  Rect image = area->GetImageRect();
  clip_image_area(*area, &image);
  const platform::Point origin = platform::contentOrigin(*window);
  const platform::Rect clip{origin.x + image.left, origin.y + image.top, image.right - image.left,
                            image.bottom - image.top};
  for (int i = 0; i < count; ++i) {
    int32_t fixed[2] = {int32_t(points[i].h) << 16, int32_t(points[i].v) << 16};
    Point w{};
    area->picture_fixed_to_window_point(fixed, &w);
    for (int dy = -1; dy <= 1; ++dy) {
      const int y = origin.y + w.v + dy;
      window->overlay().drawPolyline({{origin.x + w.h - 1, y}, {origin.x + w.h + 1, y}}, false, clip);
    }
  }
  if (platform::Backend* b = window_object_hooks().backend) b->present();
}

// Growth's radius while it is dragged out.
void XorCircle(Point centre, int radius) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  platform::Window* window = area ? area->GetWindow() : nullptr;
  if (!window || radius < 0) return;
  const platform::Point origin = platform::contentOrigin(*window);
  const platform::Rect content = platform::contentRect(*window);
  const platform::Rect clip{origin.x, origin.y, content.width, content.height};
  // The oval of {v - r, h - r, v + r + 1, h + r + 1}: a closed polygon fine enough for every pixel.
  const double cx = origin.x + centre.h + 0.5, cy = origin.y + centre.v + 0.5, r = radius + 0.5;
  const int steps = std::max(16, 8 * radius);
  std::vector<platform::Point> points;
  points.reserve(size_t(steps));
  for (int i = 0; i < steps; ++i) {
    const double a = 2 * M_PI * i / steps;
    const platform::Point p{int(std::floor(cx + r * std::cos(a))), int(std::floor(cy + r * std::sin(a)))};
    if (points.empty() || points.back().x != p.x || points.back().y != p.y) points.push_back(p);
  }
  while (points.size() > 1 && points.front().x == points.back().x && points.front().y == points.back().y)
    points.pop_back();
  platform::XorPen pen;
  pen.grey = true;
  pen.patternOrigin = origin;
  window->overlay().drawPolyline(points, true, clip, pen);
  if (platform::Backend* b = window_object_hooks().backend) b->present();
}

bool CloneSourceIsPattern() { return clone_source && clone_source->wrap_enabled; }

}  // namespace

bool connectEffects(AppContext&, std::string&) {
  installEffectsHooks();
  installPresetHooks();
  effects::init_lights();
  // The papers' applied-texture previews shade through Apply Surface Texture.
  set_applied_surface_texture(effects::do_surface_texture_UI_free);
  return true;
}

// The pointer over the dialog reaches the pane through the events the dialog leaves alone.
void install_preview_pane_hooks() { dispatcher_hooks().preview_null_event = preview_null_event; }

void installEffectsHooks() {
  EffectsHooks& host = effects_hooks();
  host.preserve_transparency = get_prefs_preserve_transparency;
  host.set_preserve_transparency = set_prefs_preserve_transparency;
  host.update_short_dispatcher = palettes::update_short_dispatcher;
  host.update_void_dispatcher = palettes::update_void_dispatcher;
  host.has_clone_source = HasCloneSource;
  // The mosaic's tiles are scaled with a resized document and come back with its undo.
  host.pack_mosaic = pack_mosaic_tiles;
  host.resize_mosaic = resize_mosaic_tiles;
  host.grain_get = grain_get;
  host.clone_get = clone_get;
  host.clone_get_lum = clone_get_lum;
  host.clone_source_is_pattern = CloneSourceIsPattern;
  host.clipboard_image = ClipboardImage;
  host.take_mouse_down = TakeMouseDown;
  host.dry_digital_wet = dry_digital_wet_dialog;
  host.modal_menu_state = modal_menu_state;
  host.invert_points = InvertPoints;
  host.xor_circle = XorCircle;
  host.clone_source_picture = [] { return clone_source; };
  host.application_resource_file = [] { return application_rsrcid; };
  host.flip_golden_grid = [](canvas* doc, bool horizontal) { doc->FlipGoldenGrid(horizontal); };
  host.flip_layout_grid = [](canvas* doc, bool horizontal) { doc->FlipLayoutGrid(horizontal); };
  host.pf_resize = [](cruiser* item, short top, short left, short bottom, short right) {
    if (is_plugin_layer(item)) pf_resize(static_cast<cruiser_plugin*>(item), top, left, bottom, right);
  };
  // Make Fractal Pattern's document: named as the next untitled one, in the user's folder.
  host.new_pattern_document = [](short n) -> canvas* {
    std::string const title = w_to_utf8(get_untitled_name());
    std::string const folder = ContentsManager::GetInstance().GetUserContentsFolder();
    return make_picture(n, n, TKVStringUTF8(folder.empty() ? title : folder + "/" + title), 0x00FFFFFF, true);
  };
  host.open_new_document = [](canvas* doc) {
    doc->paper_color = new_document_settings.new_picture_paper_color;
    // The window disposes of a document it cannot show.
    if (!make_edit_window(doc, false)) return false;
    doc->changed = true;
    menu_update();
    return true;
  };
}

}  // namespace app
