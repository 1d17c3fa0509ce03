/*
 * Handles files dragged from the desktop, first while they hover and then when they are let go.
 * install_file_drops hands both handlers to the Apple event targets. drag_report judges the files
 * when the drag enters and keeps the answer in drag_accepted for the reports that follow;
 * drop_file does not consult that answer but looks up the window again and decides from the file's
 * type.
 */
#include "app/files/FileDrops.h"

#include <algorithm>
#include <filesystem>

#include "app/files/FileCommands.h"
#include "docwindow/layertools/PictureDrop.h"
#include "docwindow/view/DragHighlight.h"
#include "docwindow/view/TsryEditArea.h"
#include "documents/opening/OpenFiles.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/backends/DragReports.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace app {
namespace {

constexpr std::uint32_t kNativeDocument = 0x52494646;  // 'RIFF'

// Whether the drag on the screen can be dropped: every item is a file.
bool& drag_accepted() {
  static bool accepted = false;
  return accepted;
}

bool all_files(const std::vector<std::string>& files) {
  std::error_code ec;
  // An empty list is refused separately, since all_of is true for one; the error_code overload
  // makes a path that cannot be examined count as no file instead of throwing.
  return !files.empty() && std::all_of(files.begin(), files.end(), [&](const std::string& f) {
    return std::filesystem::is_regular_file(f, ec);
  });
}

// The document window whose page is under the screen point; none.
TsryEditArea* page_at(int x, int y) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend) return nullptr;
  platform::Point const at{x, y};
  platform::Window* window = backend->screen().windowAt(at);
  TsryEditArea* area = window ? TsryEditArea::GetFromWindow(window) : nullptr;
  return area && area->GetCanvas() && platform::contentRect(*window).contains(at) ? area : nullptr;
}

}  // namespace

void drag_report(std::uint32_t phase, const std::vector<std::string>& files, int x, int y) {
  // The disk is looked at only on entry; later reports reuse the answer, whatever list they carry.
  if (phase == platform::kDragEntered) drag_accepted() = all_files(files);
  if (phase == platform::kDragLeft || !drag_accepted()) {
    show_drag_highlight(nullptr);
    return;
  }
  show_drag_highlight(page_at(x, y));
}

AppleEventTargets::Dropped drop_file(const std::string& path, int x, int y) {
  using Dropped = AppleEventTargets::Dropped;
  show_drag_highlight(nullptr);  // the drag is over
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
  // The type is settled before a picture is read, so a native document goes back to be opened and
  // no canvas is made for it.
  if (!get_cfs_type(file, &type, false)) return Dropped::not_opened;
  if (type == kNativeDocument) return Dropped::open;
  canvas* source = read_placed_picture(file);
  if (!source) return Dropped::not_opened;
  layer* made = drop_picture_as_layer(*area, *source, at);
  // The source picture is released whether or not a layer was made; afterwards made is only tested
  // for null.
  dispose_picture(source);
  return made ? Dropped::taken : Dropped::not_opened;
}

void install_file_drops() {
  apple_event_targets().drop_file = drop_file;
  apple_event_targets().drag_report = drag_report;
}

}  // namespace app
