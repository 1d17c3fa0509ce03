// Dialog and alert templates from outside bytes: decoded; when they decode,
// built into a dialog, drawn, clicked and typed into with the rest of the
// input as events.
//
// Input: [2 bytes: template length n][n bytes: template][events...], each event
// 5 bytes: kind (even: click, odd: key), x or key code (2 bytes), y or
// character (2 bytes). The parameter texts come from the template's own text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/backends/HeadlessBackend.h"
#include "base/DialogTemplate.h"
#include "base/ParamText.h"
#include "base/ResourceStore.h"

namespace {

struct World {
  platform::HeadlessBackend backend{640, 480};
  platform::ResourceStore store;
  platform::DialogHost host{backend, store};
};

World& world() {
  static World* w = new World;  // kept for every run: making a screen is the slow part
  return *w;
}

std::uint16_t be16(const std::uint8_t* p) { return std::uint16_t((p[0] << 8) | p[1]); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::size_t length = be16(data);
  if (length > size - 2) length = size - 2;
  const std::uint8_t* bytes = data + 2;
  platform::DialogTemplate tmpl;
  std::string error;
  if (!platform::decodeDialogTemplate(bytes, length, tmpl, error)) return 0;
  if (!platform::validateDialogTemplate(tmpl).empty()) return 0;
  // A screen of the template's size is the renderer's business, not the codec's.
  if (tmpl.width > 2000 || tmpl.height > 2000) return 0;

  const std::string p0 = tmpl.title;
  platform::setParamText(p0, p0 + p0, "", std::string(200, 'W'));
  World& w = world();
  {
    platform::Dialog dialog(w.host, tmpl, 128, platform::Dialog::Showing::Hidden);
    dialog.show();
    dialog.draw();
    const platform::Rect content = dialog.contentBounds();
    for (std::size_t at = 2 + length; at + 5 <= size; at += 5) {
      const std::uint8_t* e = data + at;
      platform::Event event;
      if (e[0] % 2 == 0) {
        event.where = {content.x + be16(e + 1) % (content.width + 16) - 8,
                       content.y + be16(e + 3) % (content.height + 16) - 8};
        event.button = 1;
        event.type = platform::EventType::MouseDown;
        w.backend.inject(event);
        event.type = platform::EventType::MouseUp;
        w.backend.inject(event);
      } else {
        event.type = platform::EventType::KeyDown;
        event.keyCode = be16(e + 1);
        event.character = char32_t(be16(e + 3));
        event.modifiers = std::uint16_t(e[0] >> 4);  // shift, control, option, command
        w.backend.inject(event);
      }
      for (int turns = 0; turns < 8 && !w.backend.events().empty(); ++turns) dialog.poll();
    }
    for (int i = 1; i <= dialog.itemCount(); ++i) (void)dialog.displayedText(i);
  }
  // Nothing of this run is left for the next.
  w.backend.events().flush(platform::kEveryEvent);
  return 0;
}
