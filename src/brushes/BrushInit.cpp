/*
 * Owns the brush objects and carries the engine's stroke calls to the current one. CBrushInit must
 * run first: it builds the globals, the table and one object per slot that has a factory.
 * Selecting a dab type then makes a slot's object current and sets it up, after which a stroke
 * runs as first point, next points and draw end. Without a current object the stroke calls do
 * nothing.
 */
#include "brushes/BrushInit.h"

#include <memory>

#include "brushengine/ColourJitter.h"
#include "brushengine/core/HostRecords.h"
#include "brushes/BristleBrush.h"
#include "brushes/BrushMix.h"
#include "brushes/physics/FastTrig.h"

namespace {

// The objects live until the program ends; these own them.
std::unique_ptr<CBrushGlobals> owned_globals;
std::unique_ptr<CBrushTable> owned_table;
// Declared after the globals, so at program end the objects are destroyed while the record they
// point to still exists.
std::unique_ptr<CBrush> owned_objects[kBrushSlotCount];

CBrush* Current() {
  const CBrushGlobals* g = brush_globals();
  return g ? g->currentBrush : nullptr;
}

uint32_t ForegroundColour() { return glbTessary.fore_rgb_color ? *glbTessary.fore_rgb_color : 0; }

}  // namespace

void current_brush_first_point(BrushTrackingState* current, bool mirror) {
  CBrush* b = Current();
  if (!b) return;
  // The object is bound to its picture, document and mask before it paints; whatever the host
  // lacks is passed as null. A first point has no previous state.
  b->SetUpStroke(glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr,
                 glbTessary.main_drawing_buffer ? *glbTessary.main_drawing_buffer : nullptr,
                 glbTessary.main_drawing_mask && *glbTessary.main_drawing_mask
                     ? (*glbTessary.main_drawing_mask)->mask
                     : nullptr);
  b->PaintVector(nullptr, current, true, false, mirror);
}

void current_brush_next_point(BrushTrackingState* previous, BrushTrackingState* current, bool mirror) {
  if (CBrush* b = Current()) b->PaintVector(previous, current, false, false, mirror);
}

void current_brush_draw_end() {
  CBrush* b = Current();
  if (!b) return;
  CRect changed;
  // Starts empty, so if EndStroke adds nothing, Update reports nothing.
  changed.Nullify();
  b->EndStroke(changed);
  CBrush::Update(changed, true);
}

void set_up_current_brush() {
  if (CBrush* b = Current()) b->SetUp();
}

void current_brush_colour_change(uint32_t rgb) {
  CBrushGlobals* g = brush_globals();
  if (!g) return;
  // Stored before the set-up, which can then read the new colour from the shared globals.
  g->color = CPixel{rgb};
  set_up_current_brush();
}

long brush_objects_seed() {
  const CBrushGlobals* g = brush_globals();
  return g && g->random ? g->random->GetSeed() : 0;
}

void set_brush_objects_seed(long seed) {
  CBrushGlobals* g = brush_globals();
  if (g && g->random) g->random->SetSeed(seed);
}

bool CBrushInit() {
  // The bristle simulation's shared weights of the deformable media and its trigonometry tables
  // (1 MB) are built at their first use, by the first bristle stroke.
  if (CBrushGlobals* g = brush_globals()) g->currentBrush = nullptr;
  // Old objects go before the globals are replaced, since they hold a plain pointer to that
  // record.
  for (auto& o : owned_objects) o.reset();
  owned_globals = std::make_unique<CBrushGlobals>();
  owned_globals->Init();
  if (glbTessary.fBrushGlobals) *glbTessary.fBrushGlobals = owned_globals.get();
  owned_table = std::make_unique<CBrushTable>();
  if (glbTessary.fBrushes) *glbTessary.fBrushes = owned_table.get();
  for (const BrushSlot& s : kBrushSlots) {
    CBrushFactory make = brush_factory(s.brush_class);
    // A class without a factory leaves its slot null, which does not count as a failure of the
    // whole set-up.
    owned_objects[s.slot].reset(make ? make(s.slot, owned_globals.get()) : nullptr);
    owned_table->slot[s.slot] = owned_objects[s.slot].get();
  }
  return true;
}

void select_brush_object(int32_t dab_type, uint32_t rgb) {
  CBrushGlobals* g = brush_globals();
  const CBrushTable* table = brush_table();
  const auto slot = brush_slot_of_dab_type(dab_type);
  // An unknown dab type changes nothing: the former object and colour stay current, unlike a known
  // type with an empty slot.
  if (!g || !table || !slot) return;
  // An empty slot leaves no current object: the variant's strokes lay nothing.
  g->currentBrush = table->slot[*slot];
  g->color = CPixel{rgb};
  set_up_current_brush();
}

void select_brush_object_in_foreground(int32_t dab_type) {
  select_brush_object(dab_type, ForegroundColour());
}
