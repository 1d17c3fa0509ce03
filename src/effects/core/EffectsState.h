// What the effects keep between calls: the frame's stop flags and the mark a finished run leaves
// for the command that started it. One record, reached through effects_state(); a test that must
// start afresh assigns it a default record.
#pragma once

namespace effects {

struct EffectsState {
  // The user stopped the running worker (see wk_fraction).
  bool aborted = false;
  // While set the user cannot stop a worker.
  bool block_abort = false;
  // Set when an effect's interactive run finished and changed the document; the command that
  // ran it clears it first and then decides whether it becomes the Last Effect.
  bool completed = false;
};

EffectsState& effects_state();

}  // namespace effects
