/*
 * Lets tests run the brush plug-ins without the real engine. A plug-in gets basic_suite(), whose
 * Acquire hands out the fake brush and block suites and passes other names on to get_suite. The
 * fakes share one FakeEngine: a test sets its fields before start() or lock() and afterwards reads
 * what the plug-in registered, installed or allocated. The order is start, lock, finish, with
 * reset() between tests. The remaining helpers make documents, dabs and brush states, which lay()
 * hands to a store procedure.
 */
#include "brush_host.h"

#include <cmath>
#include <cstring>

#include "brushengine/core/PenSpans.h"
#include "builtins/brushes/HueBrush.h"
#include "builtins/brushes/LiquidBrush.h"
#include "builtins/brushes/ReliefBrush.h"
#include "plugins/BlockSuite.h"
#include "plugins/PluginBrushes.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginRegistry.h"
#include "plugins/PluginResults.h"
#include "plugins/Suites.h"

namespace brushtest {

namespace {

// The plug-in passes the brush's number in the plugin pointer, so it is turned back into an
// integer and never followed. The name ends at the first zero or at the end of its array; the
// identifier is length-prefixed.
int32_t AddBrush(_t_AIPluginOpaque* plugin, void const* data) {
  auto const& d = *static_cast<AddBrushData const*>(data);
  Registered r{long(reinterpret_cast<uintptr_t>(plugin)), {}, {}, d.options};
  for (char32_t c : d.name) {
    if (!c) break;
    r.name.push_back(c);
  }
  r.identifier.assign(reinterpret_cast<const char*>(d.identifier + 1), d.identifier[0]);
  engine().registered.push_back(r);
  return 0;
}

int32_t SetVector(VectorProc proc, BrushOtherProcTypes kind) {
  // Logged before the null check, so a refused install still shows in calls while the earlier
  // procedure and kind stay in place.
  engine().calls.push_back("set_vector_proc " + std::to_string(kind));
  if (!proc) return kBrushSuiteParameterError;
  engine().vector = proc;
  engine().kind = kind;
  return 0;
}
int32_t SetStore(StoreProc proc) {
  engine().calls.push_back("set_store_proc");
  engine().store = proc;
  return 0;
}
void Buffers(uint32_t** b1, short* rows, short* columns, uint32_t** b2, short* columns2) {
  FakeEngine& e = engine();
  *b1 = e.no_buffer || e.buffer1.empty() ? nullptr : e.buffer1.data();
  *b2 = e.buffer2.empty() ? nullptr : e.buffer2.data();
  *rows = e.rows;
  *columns = e.columns;
  *columns2 = e.columns2;
}
int32_t Radius() { return engine().radius; }
int32_t Direction() { return engine().direction; }
void CloneUpdate(Point) { engine().calls.push_back("clone_screen_update"); }
void GrainOffsets() {}
void CloneOffsets(Point, bool) {}

AIBrushSuite& BrushSuite() {
  static AIBrushSuite suite = [] {
    AIBrushSuite s{};
    s.add_brush = AddBrush;
    s.set_vector_proc = SetVector;
    s.set_store_proc = SetStore;
    s.get_pen_rect = get_pen_rect;
    s.get_brush_buffers = Buffers;
    s.get_brush_radius = Radius;
    s.get_stroke_direction = Direction;
    s.clone_screen_update = CloneUpdate;
    s.update_grain_offsets = GrainOffsets;
    s.update_clone_offsets = CloneOffsets;
    s.for_all_pen_spans = for_all_pen_spans;
    return s;
  }();
  return suite;
}

int32_t Allocate(long size, void** block) {
  // A refused allocation leaves both *block and the count untouched. A granted block is zeroed, so
  // a plug-in finds the same contents on each run.
  if (engine().fail_blocks) return kPluginNoMemory;
  *block = ::operator new(size_t(size));
  std::memset(*block, 0, size_t(size));
  ++engine().blocks_out;
  return 0;
}
int32_t Dispose(void* block) {
  ::operator delete(block);
  --engine().blocks_out;
  return 0;
}
AIBlockSuite& BlockSuite() {
  static AIBlockSuite suite = [] {
    AIBlockSuite s{};
    s.kdwAllocateBlock = Allocate;
    s.kdwDisposeBlock = Dispose;
    return s;
  }();
  return suite;
}

int32_t Acquire(const char* name, int32_t version, void** out) {
  // The two fake suites come first, so they take the place of any real suite of the same name.
  if (std::strcmp(name, kBrushSuiteName) == 0) *out = &BrushSuite();
  else if (std::strcmp(name, "AI Block Suite") == 0) *out = &BlockSuite();
  else *out = get_suite(name, version);
  return *out ? 0 : kPluginNoSuite;
}
int32_t Release(void*) { return 0; }

}  // namespace

FakeEngine& engine() {
  static FakeEngine e;
  return e;
}

void size_buffers(short rows, short columns) {
  FakeEngine& e = engine();
  e.rows = rows;
  e.columns = columns;
  e.columns2 = columns;
  // Both buffers start with a recognisable non-zero pattern, so pixels a brush has not written
  // stand out. The second has four rows, whatever the first has.
  e.buffer1.assign(size_t(rows) * size_t(columns), 0xDEADBEEF);
  e.buffer2.assign(size_t(columns) * 4, 0xDEADBEEF);
}

void reset() {
  before_install_plugins();
  // Each plug-in is unloaded while the old engine still exists, since unloading may give blocks
  // back and lower the count that is read just below.
  for (AIPluginEntry entry : {HueBrush::Entry, LiquidBrush::Entry, ReliefBrush::Entry}) {
    AIPluginMessage m{};
    entry(kSelUnload, &m);
  }
  // Blocks outstanding stay counted: a plug-in's globals block lives until its next start-up.
  int const out = engine().blocks_out;
  engine() = FakeEngine{};
  engine().blocks_out = out;
  size_buffers(64, 64);
}

AIBasicSuite* basic_suite() {
  static AIBasicSuite basic{Acquire, Release};
  return &basic;
}

Dab::Dab(short rows, short columns, std::function<uint8_t(int, int)> const& cov)
    : storage((sizeof(pen_header) + size_t(rows) * size_t(columns) + 7) / 8) {
  // The storage is made of 64-bit words, rounded up, so the header at its start is suitably
  // aligned. Coverage follows the header at once, row by row without padding. The hot spot rounds
  // down: 5 rows put it on row 2.
  pen_header h{rows, columns, short(rows / 2), short(columns / 2)};
  auto* bytes = reinterpret_cast<uint8_t*>(storage.data());
  std::memcpy(bytes, &h, sizeof h);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) bytes[sizeof h + size_t(r) * size_t(columns) + size_t(c)] = cov(r, c);
}

BrushStateRec state(int32_t opacity, int32_t grain, uint8_t mode) {
  // Scales a 16.16 value by a factor, rounds and caps at 65535: full opacity, 65536, gives 257 for
  // the factor 257. The clamped fields cap the value itself, so 65536 is held as 65535.
  auto scaled = [](int32_t v, int factor) {
    return uint16_t(std::min<long>(std::lround(double(v) * factor / 65536.0), 65535));
  };
  BrushStateRec s;
  s.opacity = opacity;
  s.opacity_x16447 = scaled(opacity, 16447);
  s.opacity_x516 = scaled(opacity, 516);
  s.opacity_x258 = scaled(opacity, 258);
  s.opacity_x257 = scaled(opacity, 257);
  s.opacity_clamped = uint16_t(std::min(opacity, 65535));
  s.grain = grain;
  s.grain_x257 = scaled(grain, 257);
  s.grain_clamped = uint16_t(std::min(grain, 65535));
  s.selection_mode = mode;
  s.cur_color = 0x00FF0000;
  return s;
}

uintptr_t start(AIPluginEntry entry) {
  AIPluginMessage m{nullptr, 0, basic_suite()};
  // 0 stands for a failed start-up as well as for a plug-in that left no globals, so callers check
  // it before locking.
  if (entry(kSelStartup, &m) != 0) return 0;
  return m.globals;
}

int32_t lock(AIPluginEntry entry, uintptr_t globals, long reference) {
  // The reference travels in the plugin pointer, the same way AddBrush receives it.
  AIPluginMessage m{reinterpret_cast<_t_AIPluginOpaque*>(uintptr_t(reference)), globals, basic_suite()};
  return entry(kSelLock, &m);
}

void finish(AIPluginEntry entry, uintptr_t globals) {
  AIPluginMessage m{nullptr, globals, basic_suite()};
  // Unlock goes first, so the plug-in can give back what its lock took while the globals are still
  // in use.
  entry(kSelUnlock, &m);
  entry(kSelUnload, &m);
}

}  // namespace brushtest

#include "picture/model/Canvas.h"
#include "picture_test_support.h"

namespace brushtest {

canvas* gradient_document(short height, short width, uint32_t (*fill)(int y, int x)) {
  canvas* doc = picturetest::make_document(height, width, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picturetest::set_pixel(doc, PictureLayerType(0), y, x, fill(y, x));
  return doc;
}

uint32_t pixel_at(picture* p, int y, int x) { return picturetest::get_pixel(p, PictureLayerType(0), y, x); }

std::vector<uint32_t> pixels_of(picture* p) {
  std::vector<uint32_t> out;
  for (int y = 0; y < p->height; ++y)
    for (int x = 0; x < p->width; ++x) out.push_back(pixel_at(p, y, x));
  return out;
}

void lay(StoreProc store, Dab& dab, short v, short h, picture* p, BrushStateRec& s) {
  // The centre of the hot spot's pixel.
  long position[2] = {(long(h) << 16) + 32768, (long(v) << 16) + 32768};
  s.dab_x = int32_t(position[0]);
  s.dab_y = int32_t(position[1]);
  store(dab.get(), Point{v, h}, position, p, &s);
}

}  // namespace brushtest
