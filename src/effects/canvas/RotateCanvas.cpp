#include "effects/canvas/RotateCanvas.h"
#include "effects/core/EffectsState.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

#include "effects/canvas/CanvasSize.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/orientation/Flips.h"
#include "effects/canvas/LayerReplacement.h"
#include "picture/hooks/PaletteUpdates.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/records/DigitalWet.h"
#include "picture/tree/LayerVisitors.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/floaters/FloatSelection.h"
#include "transform_layers/LayerTransforms.h"

namespace {

constexpr short kAngleLabel = 251;  // of the value labels list

cruiser*& gCruiserToCommit = effects::effects_state().run.layer_to_commit;

void can_rotate_document(cruiser* item) {
  if (effects::needs_commit(item)) gCruiserToCommit = item;
}
void commit_for_rotate(cruiser* item) {
  if (effects::needs_commit(item)) effects::commit_layer(item, false);
}

// Where the document's centre was and is, in pixels, and the turn.
struct Turn {
  double radians = 0, cos = 1, sin = 0;
  double oldCentreX = 0, oldCentreY = 0, newCentreX = 0, newCentreY = 0;
};

// The base picture's stores replaced by the turned ones; the old ones, its size and its place go
// into a record of the open frame. False, with the document as it was, when nothing could be made.
bool TurnBasePicture(canvas* doc, Turn const& t) {
  undo_stack_entry* f = top_undo_frame(doc);
  auto* s = f ? new (std::nothrow) picture_data_swap : nullptr;
  if (!s) {
    host_stop_alert(kAlertUndoOutOfMemory);
    return false;
  }
  layer* made = rotate_picture(doc, t.radians);
  if (!made) {
    delete s;
    return false;
  }
  short const W0 = doc->width, H0 = doc->height;
  short const W1 = short(made->bounds.right - made->bounds.left),
              H1 = short(made->bounds.bottom - made->bounds.top);
  s->is_document = true;
  s->pict = doc;
  s->keeps_guides = true;
  s->golden = doc->golden_grid;
  s->layout = doc->layout_grid;
  s->dh = short((W1 - W0) / 2);
  s->dv = short((H1 - H0) / 2);
  s->height = H0;
  s->width = W0;
  s->bounds = doc->bounds;
  s->offset_h = doc->origin_h;
  s->offset_v = doc->origin_v;
  std::swap(s->colour, doc->color_db);
  std::swap(doc->color_db, made->color_db);
  if (made->depth_db.valid()) {
    std::swap(s->depth, doc->depth_db);
    std::swap(doc->depth_db, made->depth_db);
  }
  if (made->wet_db.valid()) {
    std::swap(s->wet, doc->wet_db);
    std::swap(doc->wet_db, made->wet_db);
  }
  if (made->digital_wet) {
    s->wet_state = doc->digital_wet;
    doc->digital_wet = made->digital_wet;
    made->digital_wet = nullptr;
  }
  insqueue(f->data_swaps.prev, s);
  if (doc->marker_wet_db.valid()) doc->marker_wet_db.dispose();
  dispose_picture(made);
  doc->height = H1;
  doc->width = W1;
  doc->bounds = Rect{0, 0, H1, W1};
  doc->origin_h = doc->origin_v = 0;
  doc->changed = true;
  // The selection paths and bounds stay centred on the grown picture; the layers are placed below.
  canvas_size_picture_translate(doc, s->dh, s->dv, true, true);
  return true;
}

// One image layer replaced by its turned copy, placed so that its centre turns about the
// document's. False when the copy cannot be made.
bool TurnLayer(canvas* doc, layer* old, Turn const& t) {
  return turn_layer(doc, old, t.radians, t.cos, t.sin, t.oldCentreX, t.oldCentreY, t.newCentreX,
                    t.newCentreY);
}

}  // namespace

double fold_canvas_angle(double degrees) {
  if (degrees > 180.0) return degrees - 360.0;
  if (degrees < -180.0) return degrees + 360.0;
  return degrees;
}

bool do_rotate_document(double degrees, bool ask) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !std::isfinite(degrees)) return false;
  gCruiserToCommit = nullptr;
  for_all_floaters_including_group(doc, can_rotate_document);
  if (gCruiserToCommit) {
    if (!effects::commit_layer(gCruiserToCommit, ask)) return false;
    for_all_floaters_including_group(doc, commit_for_rotate);
  }
  if (!init_other_undo(doc, kUndoRotate, kMenuTextCanvasRotate, false)) {
    host_stop_alert(kAlertUndoPlaneCopy);
    return false;
  }
  Turn t;
  t.radians = degrees * std::numbers::pi / 180.0;
  t.cos = std::cos(t.radians);
  t.sin = std::sin(t.radians);
  // Whole quarter turns place layers exactly.
  if (std::fabs(t.cos) < 1e-12) t.cos = 0;
  if (std::fabs(t.sin) < 1e-12) t.sin = 0;
  short const oldWidth = doc->width, oldHeight = doc->height;
  t.oldCentreX = doc->width / 2.0;
  t.oldCentreY = doc->height / 2.0;
  // The document, its channels and its layers turn together or not at all: a part that cannot be
  // made takes the whole step back.
  bool turned = save_user_masks_for_undo(doc) && TurnBasePicture(doc, t);
  if (turned) {
    t.newCentreX = doc->width / 2.0;
    t.newCentreY = doc->height / 2.0;
    turned = replace_image_layers(doc, &doc->members, [&](layer* l) { return TurnLayer(doc, l, t); });
  }
  if (!turned) {
    undo(true);
    host_update_void(kUpdateDocumentGeometry);
    return false;
  }
  done_with_undo();
  doc->RotateGoldenGrid(t.radians, oldWidth, oldHeight);
  doc->RotateLayoutGrid(t.radians, oldWidth, oldHeight);
  if (effects_hooks().empty_thumbnails) effects_hooks().empty_thumbnails(doc);
  doc->InvalidateEmbeddedCloneSource();
  inval_picture_rect(doc, nullptr);
  host_menu_update();
  host_update_void(kUpdateDocumentGeometry);
  rec_rotate_canvas(float(degrees));
  return true;
}

void rotate_document_half_turn() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  undo_stack_entry* before = top_undo_frame(doc);
  do_flip_canvas_horizontal(true);
  undo_stack_entry* opened = top_undo_frame(doc);
  // Declined, or the first flip could not finish: nothing to add to and nothing to record.
  if (!opened || opened == before || opened->menu_text_id != kMenuTextRotateHalfTurn) return;
  do_flip_canvas_vertical(true);
  if (top_undo_frame(doc) != opened) return;
  rec_rotate_canvas(180.0f);
}

void rotate_document(RotateCanvasDialog dialog) {
  double angle = 0;
  if (!canvas::main_buffer || !dialog || !dialog(&angle)) return;
  do_rotate_document(fold_canvas_angle(angle), true);
}

// --- Token 339: the header and the angle as a 32-bit float ------------------------------------------

namespace {

void PutAngle(session_channel* channel, float degrees) {
  token_header h{kTokenCanvasRotate, 0, kTokenHeaderSize + 4};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  token_put_to(channel, &degrees, 4, kValueLongs4);
}

}  // namespace

void rec_rotate_canvas(float degrees) { PutAngle(nullptr, degrees); }

bool proc_canvas_rotate(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("canvas_rotate", proc_canvas_rotate);
      register_token(short(kTokenCanvasRotate), proc_canvas_rotate, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      double angle = 0;
      if (!kw_double(text, nullptr, &angle, -360.0, 360.0) || !assure_eol(text)) return false;
      PutAngle(channel, float(angle));
      return true;
    }
    case kHandlerEditorElement:
      add_sl_slider_float(kAngleLabel, get_session_offset(channel), 1.0f, 0.0f, 0.0f, 5);
      return session_get_bytes(channel, nullptr, 4, kValueLongs4) == 0;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      float angle = 0;
      if (session_get_bytes(channel, &angle, 4, kValueLongs4)) return false;
      if (op == kHandlerPrintText) {
        char line[64];
        std::snprintf(line, sizeof line, "canvas_rotate %6.2f\n", double(angle));
        script_output(line);
      } else {
        do_rotate_document(double(angle), true);
        host_mask_list_reset();
        host_flo_reset(true);
      }
      return true;
    }
    default:
      return true;
  }
}
