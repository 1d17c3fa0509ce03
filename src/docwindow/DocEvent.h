// An event as the document window hands it to the current tool: where the
// pointer is in the document, and the modifiers in the tools' bits.
#pragma once

#include <cstdint>

#include "platform/base/Event.h"

enum DocModifier : std::uint16_t {
  kDocCommandKey = 0x100,  // Ctrl here
  kDocShiftKey = 0x200,
  kDocOptionKey = 0x800,  // Alt
};

struct DocEvent {
  short h = 0;  // document pixels
  short v = 0;
  std::uint16_t modifiers = 0;  // DocModifier bits
  std::uint64_t when = 0;       // ticks
};

// The tools' modifier bits of the platform's.
std::uint16_t doc_modifiers(std::uint16_t platformModifiers);
