/*
 * Turns a stored description into a hidden palette with its window, icon groups and objects, and
 * takes it down again. build_toolbox reads the groups into a local queue, creates the window,
 * hands the groups to the palette, registers it, and only then unpacks the objects, which are
 * given that group list. Before the hand-over a failure frees the local queue; after it,
 * take_apart undoes the whole.
 */
#include "palettes/iconbuttons/Toolbox.h"

#include <cstring>

#include "base/ByteReader.h"
#include "palettes/PaletteObj.h"
#include "palettes/WindowObjects.h"
#include "palettes/objects/ObjectFactory.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/windows/PaletteWindows.h"
#include "platform/windows/Frame.h"

namespace palettes {
namespace {

constexpr std::size_t kMaxObjects = 256;
constexpr std::size_t kMaxGroups = 64;

bool read_pstring(platform::ByteReader& in, unsigned char (&to)[64]) {
  std::uint8_t n = 0;
  // The array holds the length byte and 63 characters, so a longer length is refused before
  // anything is copied.
  if (!in.read(n) || n > 63) return false;
  to[0] = n;
  return in.readBytes(to + 1, n);
}

// Each group is unlinked before it is deleted, so that the queue does not point at freed memory.
// The cast is unchecked: only rb_group entries may stand in the queue.
void delete_groups(TQueue& groups) {
  while (!groups.Empty()) {
    TQueue* g = groups.Begin();
    TQueue::Remove(g);
    delete static_cast<rb_group*>(g);
  }
}

// Takes the palette apart: its objects first, while the groups they stand in still exist.
void take_apart(palette* p) {
  TQueue groups;
  while (!p->rb_groups.Empty()) {
    TQueue* g = p->rb_groups.Begin();
    TQueue::Remove(g);
    groups.PushBack(g);
  }
  DisposePalette(p);
  delete_groups(groups);
}

}  // namespace

palette* build_toolbox(const std::uint8_t* data, std::size_t size, platform::Point where,
                       std::string& error) {
  if (CPaletteMgr::GetAt(kToolboxPalette)) {
    error = "there is a palette 1 already";
    return nullptr;
  }
  platform::ByteReader in(data, size);
  std::uint16_t width = 0, height = 0, group_count = 0;
  if (!in.read(width) || !in.read(height) || !in.read(group_count) || width == 0 || height == 0 ||
      group_count > kMaxGroups) {
    error = "the toolbox description's size or groups cannot be read";
    return nullptr;
  }
  TQueue groups;
  for (std::uint16_t i = 0; i < group_count; ++i) {
    auto* g = new rb_group();
    groups.PushBack(g);
    // The group is already queued at this point, so a failed read frees it together with the
    // earlier ones.
    if (!in.read(g->first_id) || !in.read(g->count) || !in.read(g->group_kind) || !in.read(g->proc_number) ||
        !read_pstring(in, g->procedure) || !read_pstring(in, g->dblclick)) {
      delete_groups(groups);
      error = "toolbox group " + std::to_string(i) + " cannot be read";
      return nullptr;
    }
  }
  std::uint16_t object_count = 0;
  if (!in.read(object_count) || object_count > kMaxObjects) {
    delete_groups(groups);
    error = "the toolbox description's object count cannot be read";
    return nullptr;
  }

  auto* p = new palette();
  p->index = kToolboxPalette;
  p->width = short(width);
  p->height = short(height);
  const platform::Rect content{where.x, where.y, width, height};
  p->window = create_floating_palette(
      platform::structureForContent(platform::frameStyle(platform::WindowLayer::Floating, true, true, false),
                                    content),
      false, 0, nullptr, false);
  if (!p->window) {
    delete p;
    delete_groups(groups);
    error = "there is no screen for the toolbox";
    return nullptr;
  }
  // An entry stands in one queue at a time, so each group is unlinked here before the palette
  // takes it.
  while (!groups.Empty()) {
    TQueue* g = groups.Begin();
    TQueue::Remove(g);
    p->rb_groups.PushBack(g);
  }
  palettes.PushBack(p);
  CPaletteMgr::SetAt(kToolboxPalette, p);
  auto* obj = new compiled_interface_object();
  blessD(obj, kCompiledInterfaceKind);
  obj->Init(obj, p->window);
  obj->palette_shown = p;
  obj->shown = false;
  obj->open = false;

  // The reader has stopped where the object records begin. unpack_object moves the cursor over the
  // record it reads, so end - cursor is what is left for the next one.
  const std::uint8_t* cursor = data + in.position();
  const std::uint8_t* end = data + size;
  for (std::uint16_t i = 0; i < object_count; ++i) {
    palette_obj* o = unpack_object(cursor, std::size_t(end - cursor), p, &p->rb_groups);
    if (!o) {
      take_apart(p);
      error = "toolbox object " + std::to_string(i) + " cannot be read";
      return nullptr;
    }
    p->objects.PushBack(o);
    ++p->object_count;
  }
  return p;
}

void dispose_toolbox() {
  if (palette* p = CPaletteMgr::GetAt(kToolboxPalette)) take_apart(p);
}

}  // namespace palettes
