// Named control procedures: a control of a legacy palette keeps the names of what it does (its
// picture, its drawing, its click, its scroll metrics, its menu), and asks a dispatcher for the
// procedure of each name. The owning subsystems register their procedures at start-up; a name no
// dispatcher knows, and a name whose procedure nobody registered, give null, and the control then
// does nothing for that action. Names are compared exactly.
#pragma once

#include <array>
#include <cstddef>

#include "base/Event.h"
#include "raster/RasterTypes.h"

struct popup_record;

namespace palettes {

class palette_obj;
class CPalettedBuddy;

// The procedure types, by what the controls hand them.
using ComputeProc = void (*)(char** picture, Rect* rect, short value);               // renders a picture
using DrawProc = void (*)(palette_obj* control, Rect* rect);                         // draws a rectangle
using ParentResizeProc = void (*)(short dh, short dv);                               // follows a resize
using ObjectHitProc = void (*)(palette_obj* control, const platform::Event* event);  // a click
using ObjectProc = void (*)(palette_obj* control);                                   // an indicator, a redraw
using DoubleClickProc = void (*)();
using ScrollMetricsProc = void (*)(palette_obj* scroll_bar, short* a, short* b, short* c, short* d);
using StuffingProc = void (*)(popup_record* popup);         // fills a pop-up menu
using RadioDoubleClickProc = void (*)(short position);      // a radio button's
using BuddyMaker = CPalettedBuddy* (*)(palette_obj* rect);  // makes a buddy

// The dispatchers.
enum class ProcDispatcher {
  kCompute,
  kDraw,
  kParentResize,
  kM24Hit,
  kIndicator,
  kM24Draw,
  kQdHit,
  kRectProgHit,
  kRectProgDblClick,
  kSbHit,
  kSbMetrics,
  kStuffing,
  kRadioDblClick,
  kBuddy,
};

enum class ProcSlot {
#define CONTROL_PROC_SLOT(slot, type) slot,
#include "palettes/ControlProcedures.def"
  kCount
};

template <ProcSlot S>
struct ProcSlotType;
#define CONTROL_PROC_SLOT(slot, proc_type) \
  template <>                              \
  struct ProcSlotType<ProcSlot::slot> {    \
    using type = proc_type;                \
  };
#include "palettes/ControlProcedures.def"

using AnyProc = void (*)();
// The registered procedures by slot (part of the palettes' state).
using ControlProcTable = std::array<AnyProc, std::size_t(ProcSlot::kCount)>;
ControlProcTable& control_procedures();

// Fills a slot (null empties it).
template <ProcSlot S>
void register_control_procedure(typename ProcSlotType<S>::type proc) {
  control_procedures()[std::size_t(S)] = reinterpret_cast<AnyProc>(proc);
}

// The slot a dispatcher gives a name (length-prefixed); false for a name it does not know.
bool find_procedure_slot(ProcDispatcher dispatcher, const unsigned char* name, ProcSlot& slot);

// The dispatchers, each from the name the control keeps (length-prefixed).
ComputeProc compute_proc_dispatcher(const unsigned char* name);
DrawProc draw_proc_dispatcher(const unsigned char* name);
ParentResizeProc parent_resize_proc_dispatcher(const unsigned char* name);
// True only for "Mixer Palette Click": that picture reacts to the option key itself.
bool m24_handles_optionkey_dispatcher(const unsigned char* name);
ObjectHitProc m24_hit_proc_dispatcher(const unsigned char* name);
ObjectProc indicator_proc_dispatcher(const unsigned char* name);
ObjectProc m24_draw_proc_dispatcher(const unsigned char* name);
ObjectHitProc qd_hit_proc_dispatcher(const unsigned char* name);
ObjectHitProc rect_prog_hit_proc_dispatcher(const unsigned char* name);
DoubleClickProc rect_prog_dblclick_proc_dispatcher(const unsigned char* name);
ObjectHitProc sb_hit_proc_dispatcher(const unsigned char* name);
ScrollMetricsProc sb_metrics_proc_dispatcher(const unsigned char* name);
StuffingProc stuffing_proc_dispatcher(const unsigned char* name);
// The radio group's double-click procedure; `which` receives 1 for "Mixer Tool", 0 for "Tool"
// and -1 for any other name.
RadioDoubleClickProc rb_dblclick_proc_dispatcher(const unsigned char* name, short* which = nullptr);

}  // namespace palettes
