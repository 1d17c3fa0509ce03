/*
 * Funnels cursor changes through set_cursor, which checks the suppress flag, records the id, has
 * the tool erase its outline, finds the picture and passes it to the backend. Decoded cursors are
 * cached in the single CCursor instance, while the backend, the loader and the id shown live in
 * dialogs_state(). Without a backend the id is still recorded and nothing is drawn.
 */
#include "app/dialogs/Cursor.h"

#include "app/dialogs/DialogsState.h"
#include "app/dialogs/NumberHelpers.h"
#include "docwindow/tools/ToolSelector.h"
#include "platform/backends/Backend.h"
#include "base/ResourceStore.h"

namespace {

platform::Backend*& g_backend = dialogs_state().cursor_backend;
CCursor::ResourceLoader& g_loader = dialogs_state().cursor_loader;
int& shown_ = dialogs_state().cursor_shown;

std::optional<std::vector<std::uint8_t>> LoadFromResources(platform::ResType type, int id) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res = store.Get(type, static_cast<std::int16_t>(id));
  if (!res) return std::nullopt;
  // Copied before Release, so the result does not depend on the resource staying loaded.
  std::vector<std::uint8_t> data = res->data;
  store.Release(res);
  return data;
}

std::optional<std::vector<std::uint8_t>> Load(platform::ResType type, int id) {
  // Resource ids are 16 bits wide. Without this test the cast in LoadFromResources would turn
  // 65540 into 4 and load the wait cursor.
  if (id < -32768 || id > 32767) return std::nullopt;
  return g_loader ? g_loader(type, id) : LoadFromResources(type, id);
}

}  // namespace

CCursor::CCursor() : arrow(platform::StandardArrow()) {}

CCursor* CCursor::set_default() {
  if (!m_pInstance) m_pInstance = new CCursor();
  return m_pInstance;
}

int CCursor::current() { return shown_; }

void CCursor::SetBackend(platform::Backend* backend) { g_backend = backend; }
platform::Backend* CCursor::ShownOn() { return g_backend; }
void CCursor::SetResourceLoader(ResourceLoader loader) { g_loader = std::move(loader); }

// Pointers handed out earlier by find_cursor for loaded cursors, and by find_color_cursor, dangle
// after this. The backend and the loader are kept.
void CCursor::Reset() {
  CCursor* self = set_default();
  self->suppress_ = false;
  self->bw_.clear();
  self->colour_.clear();
  self->arrow = platform::StandardArrow();
  shown_ = kArrow;
}

void CCursor::set_supress_cursor_change(bool suppress) { set_default()->suppress_ = suppress; }
bool CCursor::cursor_change_suppressed() { return set_default()->suppress_; }

void CCursor::Show(const platform::CursorPicture& picture) {
  if (g_backend) g_backend->setCursor(picture);
}

void CCursor::set_cursor(int id, bool colour, const unsigned long* rgb) {
  // Returns before the id is recorded, so current() still names the cursor from before the
  // suppression.
  if (set_default()->suppress_) return;
  shown_ = id;
  if (id != kPainting) CToolSelector::GetCurrentTool()->EraseGhost(CToolSelector::CurrentEditArea(), true);
  if (colour) {
    if (platform::ColourCursor* cursor = find_color_cursor(id)) {
      // The tint is written into the cached cursor and remains for later calls that pass no
      // colour.
      if (rgb) colorize_cursor(cursor, *rgb);
      Show(platform::PictureOf(id, *cursor));
      return;
    }
  }
  // Also reached when a colour cursor was asked for but none exists under this id.
  const platform::BitCursor* cursor = find_cursor(id);
  // A missing cursor shows as the arrow, and the backend is told so.
  Show(platform::PictureOf(cursor == &m_pInstance->arrow ? kArrow : id, *cursor));
}

const platform::BitCursor* CCursor::find_cursor(int id) {
  CCursor* self = set_default();
  if (id == kArrow) return &self->arrow;
  auto it = self->bw_.find(id);
  // A failed load is stored as a null entry, which is what keeps a missing id from being looked up
  // again.
  if (it == self->bw_.end()) it = self->bw_.emplace(id, load_cursor(id)).first;
  return it->second ? it->second.get() : &self->arrow;
}

platform::ColourCursor* CCursor::find_color_cursor(int id) {
  CCursor* self = set_default();
  auto it = self->colour_.find(id);
  if (it != self->colour_.end()) return it->second.get();
  std::unique_ptr<platform::ColourCursor> loaded = load_color_cursor(id);
  // Unlike in find_cursor, a miss is not stored, so an id without a colour cursor is looked up on
  // each request.
  if (!loaded) return nullptr;
  return self->colour_.emplace(id, std::move(loaded)).first->second.get();
}

std::unique_ptr<platform::BitCursor> CCursor::load_cursor(int id) {
  std::optional<std::vector<std::uint8_t>> data = Load(platform::MakeResType("CURS"), id);
  if (!data) return nullptr;
  std::optional<platform::BitCursor> cursor = platform::DecodeBitCursor(*data);
  // Data that cannot be decoded is treated like a missing resource.
  return cursor ? std::make_unique<platform::BitCursor>(*cursor) : nullptr;
}

std::unique_ptr<platform::ColourCursor> CCursor::load_color_cursor(int id) {
  std::optional<std::vector<std::uint8_t>> data = Load(platform::MakeResType("crsr"), id);
  if (!data) return nullptr;
  std::optional<platform::ColourCursor> cursor = platform::DecodeColourCursor(*data);
  return cursor ? std::make_unique<platform::ColourCursor>(std::move(*cursor)) : nullptr;
}

bool is_color(const platform::ColorSpec& spec, unsigned short level) {
  return spec.rgb.red == level && spec.rgb.green == level && spec.rgb.blue == level;
}

void CCursor::colorize_cursor(platform::ColourCursor* cursor, unsigned long rgb) {
  if (!cursor || cursor->table.empty()) return;
  // The last entry is never tinted.
  for (std::size_t i = 0; i + 1 < cursor->table.size(); ++i) {
    if (is_color(cursor->table[i], 0xFFFF)) continue;
    make_RGBColor(&cursor->table[i].rgb, static_cast<std::uint32_t>(rgb));
    return;
  }
}

void set_wait_cursor() { CCursor::set_cursor(CCursor::kWait); }
void set_arrow_cursor() { CCursor::set_cursor(CCursor::kArrow); }
