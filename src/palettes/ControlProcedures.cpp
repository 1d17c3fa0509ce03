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
  ProcSlot slot;
  if (!find_procedure_slot(dispatcher, name, slot)) return nullptr;
  return reinterpret_cast<F>(control_procedures()[std::size_t(slot)]);
}

std::string_view text_of(const unsigned char* name) {
  return name ? std::string_view(reinterpret_cast<const char*>(name + 1), name[0]) : std::string_view{};
}

}  // namespace

ControlProcTable& control_procedures() { return palettes_state.control_procedures; }

bool find_procedure_slot(ProcDispatcher dispatcher, const unsigned char* name, ProcSlot& slot) {
  const std::string_view text = text_of(name);
  if (text.empty()) return false;
  for (const ProcRow& row : kRows)
    if (row.dispatcher == dispatcher && row.name == text) {
      slot = row.slot;
      return true;
    }
  return false;
}

ComputeProc compute_proc_dispatcher(const unsigned char* name) {
  return lookup<ComputeProc>(ProcDispatcher::kCompute, name);
}
DrawProc draw_proc_dispatcher(const unsigned char* name) {
  return lookup<DrawProc>(ProcDispatcher::kDraw, name);
}
ParentResizeProc parent_resize_proc_dispatcher(const unsigned char* name) {
  return lookup<ParentResizeProc>(ProcDispatcher::kParentResize, name);
}
bool m24_handles_optionkey_dispatcher(const unsigned char* name) {
  return text_of(name) == "Mixer Palette Click";
}
ObjectHitProc m24_hit_proc_dispatcher(const unsigned char* name) {
  return lookup<ObjectHitProc>(ProcDispatcher::kM24Hit, name);
}
ObjectProc indicator_proc_dispatcher(const unsigned char* name) {
  return lookup<ObjectProc>(ProcDispatcher::kIndicator, name);
}
ObjectProc m24_draw_proc_dispatcher(const unsigned char* name) {
  return lookup<ObjectProc>(ProcDispatcher::kM24Draw, name);
}
ObjectHitProc qd_hit_proc_dispatcher(const unsigned char* name) {
  return lookup<ObjectHitProc>(ProcDispatcher::kQdHit, name);
}
ObjectHitProc rect_prog_hit_proc_dispatcher(const unsigned char* name) {
  return lookup<ObjectHitProc>(ProcDispatcher::kRectProgHit, name);
}
DoubleClickProc rect_prog_dblclick_proc_dispatcher(const unsigned char* name) {
  return lookup<DoubleClickProc>(ProcDispatcher::kRectProgDblClick, name);
}
ObjectHitProc sb_hit_proc_dispatcher(const unsigned char* name) {
  return lookup<ObjectHitProc>(ProcDispatcher::kSbHit, name);
}
ScrollMetricsProc sb_metrics_proc_dispatcher(const unsigned char* name) {
  return lookup<ScrollMetricsProc>(ProcDispatcher::kSbMetrics, name);
}
StuffingProc stuffing_proc_dispatcher(const unsigned char* name) {
  return lookup<StuffingProc>(ProcDispatcher::kStuffing, name);
}

RadioDoubleClickProc rb_dblclick_proc_dispatcher(const unsigned char* name, short* which) {
  const std::string_view text = text_of(name);
  if (which) *which = text == "Mixer Tool" ? 1 : text == "Tool" ? 0 : -1;
  return lookup<RadioDoubleClickProc>(ProcDispatcher::kRadioDblClick, name);
}

}  // namespace palettes
