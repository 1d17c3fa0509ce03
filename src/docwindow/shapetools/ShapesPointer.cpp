#include "docwindow/shapetools/ShapesPointer.h"

#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/TextCruiser.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "selection/marquee/DragGeometry.h"
#include "text/TextCurveDrags.h"
#include "textui/TextCurveToken.h"

namespace {

constexpr std::uint32_t kKeys = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;

// The current layer when it is a text that follows a path.
text_cruiser* TextOnPath(canvas* doc) {
  if (!doc || !doc->current_layer || !kind_of(doc->current_layer).text_item) return nullptr;
  auto* t = static_cast<text_cruiser*>(doc->current_layer);
  return t->text && t->text->curve && t->text->GetCurveMode() != 0 ? t : nullptr;
}

Vector2D PictureOf(TsryEditArea& area, short h, short v) {
  Point window{v, h};
  int32_t fixed[2];
  area.window_point_to_picture_fixed(&window, fixed);
  return Vector2D(float(fixed[0]) / 65536.0f, float(fixed[1]) / 65536.0f);
}

TextCurveKeys KeysOf(std::uint32_t modifiers) {
  const std::uint32_t held = modifiers & kKeys;
  TextCurveKeys keys;
  keys.shift_only = held == kDocShiftKey;
  keys.command_or_control_only = held == kDocCommandKey || held == kDocControlKey;
  keys.command_or_control = (held & (kDocCommandKey | kDocControlKey)) != 0;
  return keys;
}

void SetCursor(int id) {
  if (auto f = docwindow_hooks().set_cursor) f(id);
}

}  // namespace

bool shapes_pointer_down(DocEvent const& event) {
  canvas* doc = event.doc;
  TsryEditArea* area = event.area;
  platform::Backend* backend = window_object_hooks().backend;
  text_cruiser* layer = TextOnPath(doc);
  if (!layer || !area || !backend) return false;
  const short h = short(event.localPoint.x), v = short(event.localPoint.y);
  const float scale = float(screen_pixel_picture_width(area)) / 65536.0f;
  TextCurveDrag drag;
  if (!text_curve_point_down(layer, PictureOf(*area, h, v), h, v, scale, KeysOf(event.modifiers), &drag))
    return true;
  SetCursor(kPointDragCursor);
  auto follow = [&](platform::Point screen) {
    DocEvent const at(event.window, WinPoint(screen.x, screen.y), false,
                      doc_modifiers(backend->events().lastModifiers()));
    const short x = short(at.localPoint.x), y = short(at.localPoint.y);
    if (text_curve_point_step(drag, PictureOf(*area, x, y), x, y)) {
      if (platform::Backend* b = window_object_hooks().backend) b->present();
    }
  };
  platform::trackMouse(*backend, platform::Point{event.globalPoint.x, event.globalPoint.y}, follow);
  if (text_curve_point_up(drag)) {
    rec_text_curve_change(layer);
    doc->changed = true;
    host_menu_update();
  }
  return true;
}
