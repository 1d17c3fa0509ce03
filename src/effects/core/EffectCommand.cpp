/*
 * Carries one effect row from target to recorded token; the use-mask byte is stored before prepare
 * and the dialog run, so both already see the value for this target.
 */
#include "effects/core/EffectCommand.h"

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"

namespace effects {

void do_effect(const EffectCommand& effect, short from_script, EffectCommandDialog dialog) {
  EffectTarget t;
  if (!resolve_target(t, from_script != 0)) return;
  const bool use_mask = !t.plain;
  if (effect.use_mask) *effect.use_mask = use_mask;
  if (effect.prepare && !effect.prepare(t)) return;
  if (!from_script && (!dialog || !dialog(effect, t.pic, t.rect))) return;
  // The worker gets its own copy, so whatever it does to the rectangle, t.rect still names the
  // area finish_effect redraws.
  Rect r = t.rect;
  if (!run_in_undo_frame(
          t.doc, [&] { return save_target_for_undo(t, t.rect, short(effect.token)); },
          [&] { return effect.worker(t.pic, &r, use_mask, false); }))
    return;
  finish_effect(t, nullptr);
  rec_effect(effect);
}

}  // namespace effects
