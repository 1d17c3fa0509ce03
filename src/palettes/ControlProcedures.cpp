/*
 * Maps the names that controls carry to procedure pointers in two steps. A fixed table, generated
 * from the .def list, turns a dispatcher and a name into a slot; the slot then indexes the shared
 * table that registration fills in the palettes' state. A dispatcher therefore returns null both
 * for an unknown name and for a known name whose slot is still empty, so callers test the result
 * before calling it.
 */
#include "palettes/ControlProcedures.h"

#include <cstring>
#include <string_view>

#include "palettes/PalettesState.h"

namespace palettes {
namespace {

struct ProcRow {
  ProcDispatcher dispatcher;
  std::string_view name;
  ProcSlot slot;
};

constexpr ProcRow kRows[] = {
#define CONTROL_PROC(dispatcher, name, slot) {ProcDispatcher::dispatcher, name, ProcSlot::slot},
#include "palettes/ControlProcedures.def"
};

template <typename F>
F lookup(ProcDispatcher dispatcher, const unsigned char* name) {
  // Left unset here: it is read only after find_procedure_slot has returned true and filled it.
  ProcSlot slot;
  if (!find_procedure_slot(dispatcher, name, slot)) return nullptr;
  // The table holds type-erased pointers, so F must be the type the slot was registered with;
  // calling through another type is undefined behaviour.
  return reinterpret_cast<F>(control_procedures()[std::size_t(slot)]);
}

// The first byte is the length: a 4 followed by "Tool" gives "Tool". The view borrows the caller's
// bytes, and a null name gives an empty view.
std::string_view text_of(const unsigned char* name) {
  return name ? std::string_view(reinterpret_cast<const char*>(name + 1), name[0]) : std::string_view{};
}

}  // namespace

ControlProcTable& control_procedures() { return palettes_state.control_procedures; }

bool find_procedure_slot(ProcDispatcher dispatcher, const unsigned char* name, ProcSlot& slot) {
  const std::string_view text = text_of(name);
  // A null or zero-length name stops here, before any row is compared.
  if (text.empty()) return false;
  for (const ProcRow& row : kRows)
    if (row.dispatcher == dispatcher && row.name == text) {
      slot = row.slot;
      return true;
    }
  return false;
}

// Each dispatcher looks its name up in its own part of the table.
#define NAMED_PROC_DISPATCHER(function, Proc, dispatcher) \
  Proc function(const unsigned char* name) { return lookup<Proc>(ProcDispatcher::dispatcher, name); }
NAMED_PROC_DISPATCHER(compute_proc_dispatcher, ComputeProc, kCompute)
NAMED_PROC_DISPATCHER(draw_proc_dispatcher, DrawProc, kDraw)
NAMED_PROC_DISPATCHER(parent_resize_proc_dispatcher, ParentResizeProc, kParentResize)
NAMED_PROC_DISPATCHER(m24_hit_proc_dispatcher, ObjectHitProc, kM24Hit)
NAMED_PROC_DISPATCHER(indicator_proc_dispatcher, ObjectProc, kIndicator)
NAMED_PROC_DISPATCHER(m24_draw_proc_dispatcher, ObjectProc, kM24Draw)
NAMED_PROC_DISPATCHER(qd_hit_proc_dispatcher, ObjectHitProc, kQdHit)
NAMED_PROC_DISPATCHER(rect_prog_hit_proc_dispatcher, ObjectHitProc, kRectProgHit)
NAMED_PROC_DISPATCHER(rect_prog_dblclick_proc_dispatcher, DoubleClickProc, kRectProgDblClick)
NAMED_PROC_DISPATCHER(sb_hit_proc_dispatcher, ObjectHitProc, kSbHit)
NAMED_PROC_DISPATCHER(sb_metrics_proc_dispatcher, ScrollMetricsProc, kSbMetrics)
NAMED_PROC_DISPATCHER(stuffing_proc_dispatcher, StuffingProc, kStuffing)
#undef NAMED_PROC_DISPATCHER

bool m24_handles_optionkey_dispatcher(const unsigned char* name) {
  return text_of(name) == "Mixer Palette Click";
}

RadioDoubleClickProc rb_dblclick_proc_dispatcher(const unsigned char* name, short* which) {
  const std::string_view text = text_of(name);
  // Set before the lookup, so the caller gets its number even when the returned procedure is null.
  if (which) *which = text == "Mixer Tool" ? 1 : text == "Tool" ? 0 : -1;
  return lookup<RadioDoubleClickProc>(ProcDispatcher::kRadioDblClick, name);
}

}  // namespace palettes
