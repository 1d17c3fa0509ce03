#include "app/effects/LastEffectMemory.h"

namespace {

struct Memory {
  std::string last = kFirstLastEffect;
  std::string second = kFirstSecondLastEffect;
};
Memory& memory() {
  static Memory m;
  return m;
}

}  // namespace

const std::string& last_effect() { return memory().last; }
const std::string& second_last_effect() { return memory().second; }

void set_last_effect(const char* key) {
  if (!key || memory().last == key) return;
  memory().second = memory().last;
  memory().last = key;
}

void reset_last_effects() { memory() = Memory{}; }
