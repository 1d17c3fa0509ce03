// Making a document's clone-source layer: from another picture's composited image, fitted into the
// document, or from the document's own image, which leaves the document as blank paper to paint
// the copy on. Each is one undo step; the embedded clone source is rebuilt from the layer the
// next time it is switched on.
#include <cmath>
#include <new>
#include <vector>

#include "colour/CurrentColors.h"
#include "effects/canvas/LayerReplacement.h"
#include "effects/fill/Fill.h"
#include "framework/StringTable.h"
#include "kvcore/strings/KVString.h"
#include "picture/hooks/PaletteUpdates.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/model/Cruiser.h"
#include "picture/model/CruiserIterator.h"
#include "picture/model/EmbeddedCloneSource.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/records/CanvasRecords.h"
#include "picture/records/DigitalWet.h"
#include "picture/tree/LayerCreate.h"
#include "picture/tree/MetaUndo.h"
#include "brushengine/wet/DigitalWet.h"
#include "selection/floaters/Drop.h"
#include "selection/floaters/KillFloater.h"
#include "transform_layers/LayerTransforms.h"

namespace {

constexpr short kResizeMenuText = 79;
constexpr short kDryMenuText = 117;
constexpr short kNativeFileType = 1;

// The layer operations work on the current document: `doc` is made current for the step.
class CurrentDocument {
 public:
  explicit CurrentDocument(canvas* doc) : saved_(canvas::main_buffer) { canvas::main_buffer = doc; }
  ~CurrentDocument() { canvas::main_buffer = saved_; }
  CurrentDocument(CurrentDocument const&) = delete;
  CurrentDocument& operator=(CurrentDocument const&) = delete;

 private:
  canvas* saved_;
};

cruiser* CloneSourceLayer(canvas& doc) {
  CruiserIterator it(&doc.members, false, false);
  for (cruiser* c = it.next_item(); c; c = it.next_item())
    if (c->flags & kCruiserCloneSource) return c;
  return nullptr;
}

// The old clone-source layer goes into an undo frame of its own.
void RemoveCloneSourceLayer(canvas& doc) {
  cruiser* old = CloneSourceLayer(doc);
  if (!old || !init_operations_undo(kDeleteLayerMenuText)) return;
  bool& undoable = kill_floater_undo_save;
  const bool saved = undoable;
  undoable = true;
  kill_floater(&doc, old);
  undoable = saved;
  done_with_undo();
}

// The source's composited image, opaque, row by row into the layer; false without a row buffer.
bool CopyComposited(canvas& source, layer& l) {
  std::vector<uint32_t> row;
  try {
    row.resize(std::size_t(source.width));
  } catch (std::bad_alloc const&) {
    return false;
  }
  for (short v = 0; v < source.height; ++v) {
    pb_get_composited(&source, v, 0, source.width, row.data(), false);
    for (uint32_t& p : row) p &= 0x00FFFFFFu;
    l.color_db->pb_put(l.content_top + v, l.content_left, source.width, row.data());
  }
  return true;
}

// Moves the layer down and right, in place: its offset and both edges of its bounds.
void MoveLayer(layer& l, int down, int right) {
  l.origin_v = short(l.origin_v + down);
  l.bounds.top = short(l.bounds.top + down);
  l.bounds.bottom = short(l.bounds.bottom + down);
  l.origin_h = short(l.origin_h + right);
  l.bounds.left = short(l.bounds.left + right);
  l.bounds.right = short(l.bounds.right + right);
}

short Scaled(int size, double scale) { return short(std::trunc(size * scale + 0.5)); }

// The layer resampled by `scale` about the document's corner, in an undo frame of its own.
void ScaleLayer(canvas& doc, layer* l, float scale) {
  if (!init_operations_undo(kResizeMenuText)) return;
  if (layer* made = scale_picture(l, scale, scale))
    replace_layer(&doc, l, made, Scaled(l->bounds.left, scale) - made->bounds.left,
                  Scaled(l->bounds.top, scale) - made->bounds.top);
  done_with_undo();
}

std::wstring CanvasText(const wchar_t* key) {
  return Vonti::Tessary::Framework::String::Table::instance().getString(L"Canvas", key);
}

// The whole document painted with its paper, the fill's settings and the current colour kept.
void ClearToPaper(canvas& doc) {
  const short saved_with = fill_with;
  const double saved_opacity = fill_opacity;
  const uint32_t saved_colour = fore_rgb_color;
  fill_with = 0;
  fill_opacity = 1.0;
  fore_rgb_color = doc.paper_color;
  doc.selection_active = 0;
  do_fill(-1, -1.0, false);
  fill_with = saved_with;
  fill_opacity = saved_opacity;
  fore_rgb_color = saved_colour;
}

// The new clone-source layer of `doc` from `source`, within the step's undo group. When the layer
// cannot be made or filled, stop alert 590 and the frames the group opened so far are taken back
// (the earlier clone-source layer, and for the document's own image its dropped layers): false.
bool EmbedLayer(canvas& doc, canvas& source) {
  const int32_t group = doc.getMetaUndoGroup();
  if (!emptyqueue(&doc.members)) RemoveCloneSourceLayer(doc);
  layer* l = create_floater(&doc, 0, 0, source.width, source.height, false, false, doc.paper_color, false);
  if (l) {
    l->flags |= kCruiserCloneSource | kCruiserHidden;
    host_mask_list_reset();
    host_flo_reset(true);
  }
  if (!l || !CopyComposited(source, *l)) {
    host_stop_alert(kAlertNewLayerFailed);
    if (undo_stack_entry* top = top_undo_frame(&doc); top && group != 0 && top->meta_group == group)
      undo(true);
    return false;
  }
  done_with_undo();
  const CloneSourceFit fit = fit_clone_source(doc.height, doc.width, source.height, source.width);
  MoveLayer(*l, fit.down, fit.right);
  if (fit.scale < 1.0f) ScaleLayer(doc, l, fit.scale);
  return true;
}

// The embedded clone source is made anew when next switched on; the card shows it at once.
void SourceLayerChanged(canvas& doc) {
  doc.InvalidateEmbeddedCloneSource();
  if (auto update = picture_hooks().update_void_dispatcher) update(kUpdateCloneSource, true);
}

}  // namespace

void canvas::EmbedCloneSourceFromCanvas(canvas& source) {
  if (source.width < 1 || source.height < 1) return;
  CurrentDocument current(this);
  CMetaUndo step(this, L"Canvas", L"Source Image");
  EmbedLayer(*this, source);
  SourceLayerChanged(*this);
}

void canvas::EmbedCloneSourceFromSelf() {
  CurrentDocument current(this);
  CMetaUndo step(this, L"Canvas", L"Source Image");
  drop_all(this);
  if (brush_wet::DigitalWet* wet = brush_wet::digital_wet_of(this)) {
    const Rect whole{0, 0, height, width};
    save_for_undo(this, &whole, kDryMenuText);
    wet->DryAll(this, global_wet_fringe);
    done_with_undo();
  }
  // Without the layer holding the image the document is not cleared.
  if (!EmbedLayer(*this, *this)) return;
  SourceLayerChanged(*this);
  ClearToPaper(*this);
  const std::string name = painting_file_name(file_name.ToUTF8(), w_to_utf8(CanvasText(L"Painting Suffix")));
  setFileName(TKVStringUTF8(name));
  if (file_type) file_type->SetFileType(kNativeFileType);
  UpdateWindowTitle();
  changed = true;
}
