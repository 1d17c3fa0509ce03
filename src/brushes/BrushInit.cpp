#include "brushes/BrushInit.h"

#include <memory>

#include "brushengine/ColourJitter.h"
#include "brushengine/core/HostRecords.h"
#include "brushes/BristleBrush.h"
#include "brushes/BrushMix.h"
#include "brushlibrary/BrushObjectHooks.h"

namespace {

// The objects live until the program ends; these own them.
std::unique_ptr<CBrushGlobals> owned_globals;
std::unique_ptr<CBrushTable> owned_table;
std::unique_ptr<CBrush> owned_objects[kBrushSlotCount];

CBrush* Current() {
  const CBrushGlobals* g = brush_globals();
  return g ? g->currentBrush : nullptr;
}

uint32_t ForegroundColour() { return glbTessary.fore_rgb_color ? *glbTessary.fore_rgb_color : 0; }

void FirstPoint(BrushTrackingState* current, bool mirror) {
  CBrush* b = Current();
  if (!b) return;
  b->SetUpStroke(glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr,
                 glbTessary.main_drawing_buffer ? *glbTessary.main_drawing_buffer : nullptr,
                 glbTessary.main_drawing_mask ? *glbTessary.main_drawing_mask : nullptr);
  b->PaintVector(nullptr, current, true, false, mirror);
}

void NextPoint(BrushTrackingState* previous, BrushTrackingState* current, bool mirror) {
  if (CBrush* b = Current()) b->PaintVector(previous, current, false, false, mirror);
}

void DrawEnd() {
  CBrush* b = Current();
  if (!b) return;
  CRect changed;
  changed.Nullify();
  b->EndStroke(changed);
  CBrush::Update(changed, true);
}

void SetUpCurrent() {
  if (CBrush* b = Current()) b->SetUp();
}

void ColourChange(uint32_t rgb) {
  CBrushGlobals* g = brush_globals();
  if (!g) return;
  g->color = CPixel{rgb};
  SetUpCurrent();
}

long GetSeed() {
  const CBrushGlobals* g = brush_globals();
  return g && g->random ? g->random->GetSeed() : 0;
}

void SetSeed(long seed) {
  CBrushGlobals* g = brush_globals();
  if (g && g->random) g->random->SetSeed(seed);
}

}  // namespace

bool CBrushInit() {
  if (CBrushGlobals* g = brush_globals()) g->currentBrush = nullptr;
  for (auto& o : owned_objects) o.reset();
  owned_globals = std::make_unique<CBrushGlobals>();
  owned_globals->Init();
  if (glbTessary.fBrushGlobals) *glbTessary.fBrushGlobals = owned_globals.get();
  owned_table = std::make_unique<CBrushTable>();
  if (glbTessary.fBrushes) *glbTessary.fBrushes = owned_table.get();
  for (const BrushSlot& s : kBrushSlots) {
    CBrushFactory make = brush_factory(s.brush_class);
    owned_objects[s.slot].reset(make ? make(s.slot, owned_globals.get()) : nullptr);
    owned_table->slot[s.slot] = owned_objects[s.slot].get();
  }
  return true;
}

void select_brush_object(int32_t dab_type, uint32_t rgb) {
  CBrushGlobals* g = brush_globals();
  const CBrushTable* table = brush_table();
  const auto slot = brush_slot_of_dab_type(dab_type);
  if (!g || !table || !slot) return;
  // An empty slot leaves no current object: the variant's strokes lay nothing.
  g->currentBrush = table->slot[*slot];
  g->color = CPixel{rgb};
  SetUpCurrent();
}

void install_brush_objects() {
  BrushObjectHooks& h = brush_object_hooks();
  h.init = CBrushInit;
  h.select = [](int32_t dab_type) { select_brush_object(dab_type, ForegroundColour()); };
  h.set_up = SetUpCurrent;
  h.color_change = ColourChange;
  h.first_point = FirstPoint;
  h.next_point = NextPoint;
  h.draw_end = DrawEnd;
  h.get_seed = GetSeed;
  h.set_seed = SetSeed;
  install_anti_aliased_line_hooks();
  gradient_lookup_hook = [](int32_t t) { return GradientLookup(float(t) / 65536.0f).v; };
}
