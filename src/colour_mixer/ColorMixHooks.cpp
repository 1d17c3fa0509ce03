/*
 * Holds the process's one hook record, created on first use.
 */
#include "colour_mixer/ColorMixHooks.h"

ColorMixHooks& color_mix_hooks() {
  static ColorMixHooks hooks;
  return hooks;
}
