#include "app/files/FileDrops.h"

#include "app/files/FileCommands.h"
#include "docwindow/layertools/PictureDrop.h"
#include "docwindow/view/TsryEditArea.h"
#include "documents/opening/OpenFiles.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace app {
namespace {

constexpr std::uint32_t kNativeDocument = 0x52494646;  // 'RIFF'

}  // namespace

AppleEventTargets::Dropped drop_file(const std::string& path, int x, int y) {
  using Dropped = AppleEventTargets::Dropped;
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend) return Dropped::open;
  platform::Point const at{x, y};
  platform::Window* window = backend->screen().windowAt(at);
  if (!window) return Dropped::open;  // the desktop: opened as if named
  TsryEditArea* area = TsryEditArea::GetFromWindow(window);
  if (!area || !area->GetCanvas() || !platform::contentRect(*window).contains(at))
    return area ? Dropped::open : Dropped::taken;  // a palette takes nothing
  TKVStringUTF8 file;
  file.FromCPtr(path.c_str());
  std::uint32_t type = 0;
  if (!get_cfs_type(file, &type, false)) return Dropped::not_opened;
  if (type == kNativeDocument) return Dropped::open;
  canvas* source = read_placed_picture(file);
  if (!source) return Dropped::not_opened;
  layer* made = drop_picture_as_layer(*area, *source, at);
  dispose_picture(source);
  return made ? Dropped::taken : Dropped::not_opened;
}

void install_file_drops() { apple_event_targets().drop_file = drop_file; }

}  // namespace app
