// A host for the built-in brush plug-ins: the real block and picture suites, and a brush suite whose
// engine queries (buffers, radius, direction) and installers the case sets and records. Documents
// are the picture tests' small ones; a dab is a coverage map the case draws.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brushengine/PluginBrushSuite.h"
#include "brushengine/core/PenSet.h"
#include "plugins/PluginRecords.h"
#include "raster/BrushState.h"

namespace brushtest {

struct Registered {
  long reference;
  std::u32string name;
  std::string identifier;
  uint32_t options;
};

struct FakeEngine {
  std::vector<uint32_t> buffer1, buffer2;
  short rows = 0, columns = 0, columns2 = 0;
  bool no_buffer = false;
  int32_t radius = 10 << 16;
  int32_t direction = 0;
  std::vector<std::string> calls;  // installers and touches, in order
  std::vector<Registered> registered;
  VectorProc vector = nullptr;
  int kind = 0;
  StoreProc store = nullptr;
  bool fail_blocks = false;  // the block suite answers '!MEM'
  int blocks_out = 0;        // blocks allocated and not yet given back
};
FakeEngine& engine();

// Buffers for dabs of up to rows x columns pixels.
void size_buffers(short rows, short columns);

// A fresh engine, the basic suite that serves the fake brush suite, and every plug-in unloaded.
void reset();
AIBasicSuite* basic_suite();

// A dab of rows x columns, hot spot at its centre, coverage from `cov(row, column)`.
struct Dab {
  Dab(short rows, short columns, std::function<uint8_t(int, int)> const& cov);
  pen_header* get() { return reinterpret_cast<pen_header*>(storage.data()); }
  std::vector<uint64_t> storage;
};

// A brush state of the given opacity and grain (16.16) and draw mode, with every scaled form.
BrushStateRec state(int32_t opacity, int32_t grain, uint8_t mode = 1);

// Starts a plug-in through `entry` with the fake suites; its globals word.
uintptr_t start(AIPluginEntry entry);
// Locks brush `reference` of a started plug-in.
int32_t lock(AIPluginEntry entry, uintptr_t globals, long reference);
// Unlocks and unloads it; its globals block stays until its next start-up, as the host keeps it.
void finish(AIPluginEntry entry, uintptr_t globals);

}  // namespace brushtest

class canvas;
class picture;

namespace brushtest {

// A document of height x width whose pixel (y, x) is `fill(y, x)`; made current.
canvas* gradient_document(short height, short width, uint32_t (*fill)(int y, int x));
std::vector<uint32_t> pixels_of(picture* p);
uint32_t pixel_at(picture* p, int y, int x);
// Lays one dab with its hot spot on (v, h), the exact centre at that pixel's centre.
void lay(StoreProc store, Dab& dab, short v, short h, picture* p, BrushStateRec& s);

}  // namespace brushtest
