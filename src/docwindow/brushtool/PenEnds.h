// What each end of a pen was last used with: turning the pen over (or bringing another pen near)
// brings back that end's tool, subtool, colours and brush variant.
#pragma once

#include <cstdint>
#include <string>

struct TKVTabletEventData;

struct end_state {
  short tool = 1;
  short subtool = 0;
  std::uint32_t mainColour = 0;
  std::uint32_t backColour = 0;
  std::string library, category, variant;
  std::uint8_t pointerType = 0;  // the tablet's kind of end
  std::uint64_t penId = 0;       // which pen: serial number and device together
};

// At most this many ends are remembered for the run.
constexpr int kMaxEndStates = 100;

// A pen end came near the tablet or left it.
void process_KVTablet_event(const TKVTabletEventData& data);
void save_end_state(end_state* state);
void set_end_state(end_state* state);
// A stroke running at a switch ends with the old end's tool and goes on with the new one's.
void before_state_change();
void after_state_change();

// The remembered ends, oldest first, and the current one (-1 none).
int end_state_count();
int current_end_state();
end_state const& stored_end_state(int i);
// Forgets every end (tests).
void forget_end_states();
