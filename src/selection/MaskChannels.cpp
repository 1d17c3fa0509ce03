/*
 * Creates and frees mask channels while keeping two lists in step: the picture's channels and the
 * document's rows that point at them. new_user_mask() links the channel first and then asks
 * new_mask() for its row; free_user_masks() unlinks both. A row only refers to its channel, so
 * deleting a row leaves the channel alive.
 */
#include "selection/MaskChannels.h"

#include <new>
#include <string>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/records/CanvasRecords.h"
#include "picture/records/UserMask.h"

namespace {

// Stores a length byte followed by the text, cut to what fits: "Ink" becomes 3, 'I', 'n', 'k'.
void copy_name(user_mask* m, TKVStringUTF8 const& name) {
  std::string const utf8 = name.ToUTF8();
  std::size_t const n = utf8.size() < sizeof m->attr_name - 1 ? utf8.size() : sizeof m->attr_name - 1;
  m->attr_name[0] = static_cast<unsigned char>(n);
  for (std::size_t i = 0; i < n; ++i) m->attr_name[i + 1] = static_cast<unsigned char>(utf8[i]);
}

}  // namespace

user_mask* new_user_mask(canvas* doc, picture* p, TKVStringUTF8 const& name) {
  if (!p || p->height < 1 || p->width < 1) return nullptr;
  if (countqueue(&p->user_masks) >= kMaxMaskChannels) {
    host_stop_alert(kAlertTooManyMaskChannels);
    return nullptr;
  }
  auto* m = new (std::nothrow) user_mask;
  if (!m) return nullptr;
  m->type = kMaskChannel;
  m->attr_flag = 1;
  if (!picture_database::new_database(m->mask, nullptr, packed_mask_width(p->width), p->height, 0,
                                      kTileDataColour, false, 0, 0)) {
    delete m;
    return nullptr;
  }
  copy_name(m, name);
  insqueue(p->user_masks.prev, m);
  // Without its row the channel is taken back whole, unlinked before it is deleted.
  if (doc && !new_mask(doc, m, name)) {
    remqueue(m);
    m->mask.dispose();
    delete m;
    return nullptr;
  }
  return m;
}

mask_entry* new_mask(canvas* doc, user_mask* channel, TKVStringUTF8 const& name) {
  if (!doc || !channel) return nullptr;
  auto* e = new (std::nothrow) mask_entry;
  if (!e) return nullptr;
  e->kind = kMaskUser;
  e->owner = doc;
  e->name = name;
  e->data = channel;
  insqueue(doc->mask_list.prev, e);
  return e;
}

void free_user_masks(canvas* doc, picture* p) {
  if (!p) return;
  while (!emptyqueue(&p->user_masks)) {
    auto* m = static_cast<user_mask*>(p->user_masks.next);
    remqueue(m);
    if (doc) {
      for (queue* q = doc->mask_list.next; q != &doc->mask_list;) {
        auto* e = static_cast<mask_entry*>(q);
        // Steps on before the row may be deleted.
        q = q->next;
        if (e->data != m) continue;
        if (doc->selected_mask == e) doc->selected_mask = nullptr;
        remqueue(e);
        delete e;
      }
    }
    m->mask.dispose();
    delete m;
  }
}
