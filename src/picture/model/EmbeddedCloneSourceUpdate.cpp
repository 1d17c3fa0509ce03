// The canvas members that make, switch and drop a document's embedded clone source.
#include <vector>

#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/PaletteUpdates.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/CruiserIterator.h"
#include "picture/model/EmbeddedCloneSource.h"
#include "picture/model/PictureState.h"

namespace {

// The first layer, groups descended into, that carries the clone-source flag and pixels.
picture* CloneSourceLayer(canvas& doc) {
  CruiserIterator it(&doc.members, false, false);
  for (cruiser* c = it.next_item(); c; c = it.next_item())
    if (c->flags & kCruiserCloneSource) return dynamic_cast<picture*>(c);
  return nullptr;
}

// The layer's place and size in the document: its bounds, which begin at (content_top,
// content_left) of its stores (its origin is where its stores' corner would lie).
int Rows(cruiser const& l) { return l.bounds.bottom - l.bounds.top; }
int Columns(cruiser const& l) { return l.bounds.right - l.bounds.left; }

void BecomeCloneSource(canvas* source) {
  clone_source = source;
  if (auto corners = canvas_hooks().clone_points_to_corners) corners();
}

}  // namespace

int canvas::DeleteEmbeddedCloneSource() {
  canvas* source = embedded_clone_source;
  if (!source) return 0;
  embedded_clone_source = nullptr;
  if (clone_source == source) clone_source = nullptr;
  // A source with its hidden window goes with the window.
  auto close = canvas_hooks().close_clone_source_window;
  if (source->edit_area && close) return close(source);
  dispose_picture(source);
  return 0;
}

void canvas::UpdateEmbeddedCloneSource() {
  clone_source_invalid = 0;
  picture* l = CloneSourceLayer(*this);
  if (!l || !l->color_db.valid() || l == this) {
    SwitchCloneSource(false);
    DeleteEmbeddedCloneSource();
    host_update_void(kUpdateCloneSource);
    return;
  }
  const CloneLayerCopy copy =
      clone_layer_copy(height, width, l->bounds.top, l->bounds.left, Rows(*l), Columns(*l));
  std::vector<uint32_t> row(std::size_t(width > 0 ? width : 1), paper_color);
  if (embedded_clone_source &&
      (embedded_clone_source->height != height || embedded_clone_source->width != width))
    DeleteEmbeddedCloneSource();
  canvas* source = embedded_clone_source;
  if (source) {
    for (int v = 0; v < height; ++v)
      if (v < copy.doc_top || v >= copy.doc_top + copy.height)
        source->color_db->pb_put(v, 0, width, row.data());
  } else {
    // Without the memory for it nothing changes: the document keeps its clone source as it was.
    source = make_picture(height, width, TKVStringUTF8("Clone"), paper_color, true);
    if (!source) return;
    // Its own window and edit area, never shown; without one it is given up again.
    if (auto window = canvas_hooks().make_clone_source_window; window && !window(this, source)) {
      dispose_picture(source);
      return;
    }
    source->flags |= kCruiserCloneSource;
    embedded_clone_source = source;
  }
  source->paper_color = paper_color;
  for (int r = 0; r < copy.height; ++r) {
    std::fill(row.begin(), row.end(), paper_color);
    if (copy.width > 0) {
      l->color_db->pb_get(l->content_top + copy.layer_top + r, l->content_left + copy.layer_left, copy.width,
                          row.data() + copy.doc_left);
      embed_clone_row(row.data() + copy.doc_left, copy.width, paper_color);
    }
    source->color_db->pb_put(copy.doc_top + r, 0, width, row.data());
  }
  BecomeCloneSource(source);
  if (auto underpainting = canvas_hooks().do_underpainting) underpainting();
  host_update_void(kUpdateCloneSource);
}

void canvas::SwitchCloneSource(bool on) {
  host_update_void(kUpdateCloneSource);
  if (!on) {
    if (embedded_clone_source && clone_source == embedded_clone_source) clone_source = nullptr;
    return;
  }
  if (embedded_clone_source && !clone_source_invalid) return BecomeCloneSource(embedded_clone_source);
  UpdateEmbeddedCloneSource();
  if (embedded_clone_source) return;
  if (!clone_source)
    if (auto lost = canvas_hooks().clone_source_lost) lost();
}
