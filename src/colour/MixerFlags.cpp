/*
 * Holds the one shared MixerFlags, created on first use with both flags false.
 */
#include "colour/MixerFlags.h"

MixerFlags& mixer_flags() {
  static MixerFlags flags;
  return flags;
}
