#include "effects/huemotive/HuemotiveCommand.h"

#include "effects/core/EffectFrame.h"
#include "effects/huemotive/HuemotiveEvaluator.h"
#include "effects/huemotive/HuemotiveHistory.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"

void huemotive(HuemotiveEditor editor) {
  if (!canvas::main_buffer || !editor) return;
  std::vector<element> line;
  if (!editor(line)) return;
  const channel_operation* code = nullptr;
  short count = 0;
  if (!parse2(line, &code, &count)) return;
  save_line_elts(line);
  line.clear();
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  // A layer that is no plain image layer is not offered for committing: the command ends.
  if (doc->current_layer && effects::needs_commit(doc->current_layer)) return;
  effects::EffectTarget t;
  if (!effects::resolve_target(t, true)) return;
  effects::aborted = false;
  if (!effects::save_target_for_undo(t, t.rect, kHuemotiveUndo)) return;
  const pic_slice source = make_slice(t.pic, t.rect);
  // The canvas beneath a layer lies at the same place, so that source and destination rows meet.
  const pic_slice below = make_slice(doc, doc->effect_rect);
  evaluate(&source, t.layer ? &below : nullptr, code, count);
  // A run stopped by an error or by the user keeps the rows it did, undoable in one step.
  effects::aborted = false;
  effects::finish_effect(t, nullptr);
  Rect whole{0, 0, doc->height, doc->width};
  inval_picture_rect(doc, &whole);
}
