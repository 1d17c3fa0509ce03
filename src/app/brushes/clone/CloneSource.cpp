#include "app/brushes/clone/CloneSource.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/commands/CommandMenus.h"
#include "brushengine/clone/CloneCorners.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/ViewToggles.h"
#include "palettes/UpdateTable.h"
#include "picture/hooks/DisplayHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "platform/menus/Menu.h"
#include "scripting/tokens/ChangedMask.h"
#include "scripting/Recorders.h"
#include "strokes/EmapImpasto.h"

namespace {

constexpr std::uint32_t kCloneSourceChanged = 64;
// The fill preview shows the clone source when it fills from it.
constexpr short kFillPreviewCategory = 138;
// The menu that lists the clone sources.
constexpr const char* kCloneSourceMenuKey = "MenuFile|Clone_Source";

}  // namespace

void rec_set_clone_source(const unsigned char* file_name) {
  rec_pascal_string(kSetCloneSourceToken, file_name);
}

void make_clone_source(canvas* doc) {
  clone_source = doc;
  changed_mask() |= kCloneSourceChanged;
  // The impasto's reflection shows the clone source.
  impasto_new_clone();
}

void update_clone_source_menus() {
  palettes::update_void_dispatcher(kFillPreviewCategory, false);
  const auto found = g_menuMap.find(kCloneSourceMenuKey);
  platform::Menu* menu = found == g_menuMap.end() ? nullptr : found->second.menu;
  if (!menu) return;
  // Item 1 the library's pattern, then one item for each open document after a separator.
  const DisplayHooks& display = display_hooks();
  menu->checkItem(1, display.current_pattern && clone_source && display.current_pattern() == clone_source);
  short item = 3;
  for (canvas* doc : open_documents()) {
    if (!doc->GetEditArea()) continue;
    menu->checkItem(item++, clone_source == doc);
  }
}

void check_clone_source_item(short item) {
  const auto found = g_menuMap.find(kCloneSourceMenuKey);
  platform::Menu* menu = found == g_menuMap.end() ? nullptr : found->second.menu;
  if (!menu) return;
  for (short i = 1; i <= menu->itemCount(); ++i) menu->checkItem(i, i == item);
}

void clone_source_placed() {
  clear_tracing_paper();
  update_clone_source_menus();
}

void set_clone_source(canvas* doc) {
  if (!doc) return;
  make_clone_source(doc);
  set_clone_src_cp_to_corners();
  unsigned char name[256];
  const std::string file = doc->getFileName().ToUTF8();
  const std::size_t n = std::min<std::size_t>(file.size(), 255);
  name[0] = static_cast<unsigned char>(n);
  std::memcpy(name + 1, file.data(), n);
  rec_set_clone_source(name);
  update_clone_source_menus();
  // Tracing paper shows the new source under every document.
  if (tracing_paper_shown()) inval_all_buffers();
}
