/*
 * Maps control names to swatches and held keys to tools; the only state between calls is the
 * caller's `saved_tool`.
 */
#include "colour/MixerPaletteRules.h"

int mixer_swatch_index(std::string_view name) {
  // Two-digit names go first, because "10" also contains a 1 and would give swatch 0.
  if (name.find("11") != std::string_view::npos) return 10;
  if (name.find("10") != std::string_view::npos) return 9;
  for (char digit = '9'; digit >= '1'; --digit)
    if (name.find(digit) != std::string_view::npos) return digit - '1';
  return -1;
}

MixerCursorStep mixer_cursor_step(MixerKeys keys, long selected, unsigned long& saved_tool) {
  const bool saved = saved_tool != kNoSavedTool;
  long want = keys.option ? kMixerSampler : (saved ? long(saved_tool) : -1);
  if (keys.command) {
    // Swapping from the saved tool keeps repeated looks steady: from tool 0, command selects 1 and
    // saves 0, later looks still want 1, and release returns to 0.
    const long t = saved ? long(saved_tool) : selected;
    if (t == 0) want = 1;
    else if (t == 1) want = 0;
  }
  MixerCursorStep step;
  if (keys.space) {
    want = kMixerPan;
    if (keys.command) {
      want = kMixerZoom;
      step.cursor = keys.option ? kZoomOutCursor : kZoomInCursor;
    }
  }
  if (want >= 0 && want != selected) {
    // With no tool selected there is none to return to.
    if (!saved) saved_tool = selected < 0 ? kNoSavedTool : static_cast<unsigned long>(selected);
    step.select = want;
    if (static_cast<unsigned long>(want) == saved_tool) saved_tool = kNoSavedTool;
  }
  return step;
}
