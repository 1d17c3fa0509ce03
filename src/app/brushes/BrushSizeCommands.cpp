/*
 * Turns shortcut commands into changes of the brush's size, opacity and grain. Size changes apply
 * at once but hold off building the dab: each key press restarts a one-shot timer, and when it
 * fires building is allowed again and the brush is built. Opacity and grain go straight to their
 * setters and then to the procedures that respond to them. While a substitute brush is in force,
 * the setters are told so through `Substituted`.
 */
#include "app/brushes/BrushSizeCommands.h"

#include "app/brushes/BrushesState.h"

#include <algorithm>
#include <cmath>

#include "app/core/Prefs.h"
#include "base/Clock.h"
#include "brushlibrary/settings/BrushBuildTest.h"
#include "brushlibrary/settings/BrushSizeSettings.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/brushtool/BrushSubstitution.h"
#include "docwindow/tools/ToolSelector.h"
#include "framework/FrameworkHost.h"
#include "palettes/UpdateTable.h"
#include "picture/commands/FloaterAttributes.h"
#include "picture/commands/LayerAttributeOps.h"
#include "platform/backends/Backend.h"
#include "raster/math/FixedMath.h"
#include "scripting/Recorders.h"

namespace {

constexpr std::int16_t kParamMaxRadius = 105;
constexpr short kLayerAdjusterTool = 2;
constexpr short kOpacityCategory = 195;
constexpr long kOpaqueLayer = 0x10000;

bool Substituted() { return BrushSubstitution::instance().getSubstitution() != nullptr; }
// Converts to 16.16 fixed point, rounding to the nearest step for values from 0 up: 1.5 gives
// 98304, and 0.05 gives 3276.8, stored as 3277.
long Fixed(double value) { return static_cast<long>(std::trunc(value * 65536 + 0.5)); }
bool BrushingTool() {
  CTool* tool = CToolSelector::GetCurrentTool();
  return tool && tool->IsBrushingTool();
}
// Steps are scaled by the preference: with `brush_size_step` at 2, the tenfold command moves the
// size by 20.
double SizeStep(float times) { return double(times * prefs.brush_size_step); }

}  // namespace

// Null when the framework has no backend hook or the hook returns no backend; the delayed change
// then builds at once.
platform::TimerList* CBrushSizeCMDHelper::MainEventLoop() {
  auto backend = Vonti::Tessary::Framework::framework_host_hooks().backend;
  platform::Backend* b = backend ? backend() : nullptr;
  return b ? &b->timers() : nullptr;
}

void CBrushSizeCMDHelper::ChangeBrushRadiusBy(double delta) {
  double r = double(BrushSubstitution::instance().getCurrentBrush().radius) + delta;
  // The sum is limited, not the step, so a step of 10 from 295 stops at 300 and a step of -10 from
  // 4 stops at 1.
  r = std::max(std::min(r, 300.0), 1.0);
  set_max_radius(Fixed(r), Substituted());
  rec_long_parameter_change(kParamMaxRadius, std::int32_t(Fixed(bdef.radius)));
  standard_build_test(false);
}

// The order matters. Stopping cancels the pending timer but turns building on, starting turns it
// off again, and only then does the radius change, so its build test is held off. Presses at ticks
// 0, 10 and 20 leave one timer, due at 35.
void CBrushSizeCMDHelper::ChangeBrushRadiusDelayed(double delta) {
  StopTimer();
  StartTimer();
  ChangeBrushRadiusBy(delta);
}

void CBrushSizeCMDHelper::StartTimer() {
  platform::TimerList* list = source_ ? source_() : nullptr;
  // Without an event loop nothing would turn building on again: the brush builds at once.
  if (!list) return;
  // The list is remembered along with the id, so that `StopTimer` can tell whether the timer's
  // list is still the current one.
  list_ = list;
  timer_ = list->add(platform::clock().ticks() + kDelayTicks, [this] { TimerFunc(this); });
  set_build_brush_enabled(false);
}

void CBrushSizeCMDHelper::StopTimer() {
  // A list that is no longer the event loop's went with its backend.
  if (list_ && source_ && list_ == source_()) list_->remove(timer_);
  // Clearing the list makes `armed` false. Building is turned on even when no timer was pending.
  list_ = nullptr;
  timer_ = 0;
  set_build_brush_enabled(true);
}

// A change of zero keeps the size and is made for the build test at its end, which is no longer
// held off.
void CBrushSizeCMDHelper::OnTimer() { ChangeBrushRadiusBy(0.0); }

void CBrushSizeCMDHelper::TimerFunc(void* data) {
  if (!data) return;
  auto* helper = static_cast<CBrushSizeCMDHelper*>(data);
  // Stopping comes first because it turns building back on; in the other order the build test
  // would still be held off.
  helper->StopTimer();
  helper->OnTimer();
}

void SetOpacityTo(float percent) {
  if (BrushingTool()) {
    percent = std::min(percent, 100.0f);
    // Written as a negated test so that a value that is not a number also becomes 0.
    if (!(percent > 0)) percent = 0;
    const auto f = static_cast<std::int32_t>(std::trunc(percent * 65536.0f + 0.5f));
    // The percentage is still scaled by 100 here: 50 becomes 3276800 and then 32768, which is one
    // half.
    const auto opacity = static_cast<long>(std::trunc(float(f) * 0.01f));
    set_brush_opacity(opacity, Substituted());
    opacity_respond_proc();
  } else if (CToolSelector::CurrentTool() == kLayerAdjusterTool) {
    const auto p = static_cast<std::int16_t>(static_cast<std::int32_t>(percent));
    // For layers the percentage is cut to a whole number first; 40 gives about 26214 of 65536.
    floater_opacity() = long(FixRatio(p, 100));
    if (long(floater_opacity()) == 0) floater_opacity() = kOpaqueLayer;
    palettes::update_fixed_dispatcher(kOpacityCategory, long(floater_opacity()), false);
    opacity_floating_respond_proc();
  }
}

void ChangeGrainBy(float delta) {
  if (!BrushingTool()) return;
  // Grain is a fraction and not a percentage, so a step of 0.05 from 0.98 ends at 1.
  float g = float(get_brush_grain(Substituted())) + delta;
  g = std::clamp(g, 0.0f, 1.0f);
  set_brush_grain(Fixed(double(g)), Substituted());
  grain_respond_proc();
}

void CMDIncreaseMaxRadius(const CMDParams&) {
  brushes_state().brush_size.ChangeBrushRadiusDelayed(SizeStep(1));
}
void CMDDecreaseMaxRadius(const CMDParams&) {
  brushes_state().brush_size.ChangeBrushRadiusDelayed(-SizeStep(1));
}
void CMDIncreaseMaxRadius10(const CMDParams&) {
  brushes_state().brush_size.ChangeBrushRadiusDelayed(SizeStep(10));
}
void CMDDecreaseMaxRadius10(const CMDParams&) {
  brushes_state().brush_size.ChangeBrushRadiusDelayed(-SizeStep(10));
}

// From 10 % up steps by 10 %, down by 1 %: the two thresholds differ on purpose.
void CMDIncreaseOpacity(const CMDParams&) {
  const double o = get_brush_opacity(Substituted());
  // The threshold lies half a step below 10 %, so a tenth that comes back slightly low from fixed
  // point still counts as one. 9 % goes to 10 %, and 10 % to 20 %.
  const double step = o >= 0.095 ? 0.1 : 0.01;
  SetOpacityTo(float((o + step) * 100));
}
void CMDDecreaseOpacity(const CMDParams&) {
  const double o = get_brush_opacity(Substituted());
  // Half a step above 10 %, so 20 % goes to 10 % but 10 % goes to 9 %. For a brush, a result below
  // zero is raised to 0 by `SetOpacityTo`.
  const double step = o > 0.105 ? 0.1 : 0.01;
  SetOpacityTo(float((o - step) * 100));
}
void CMDIncreaseGrain(const CMDParams&) { ChangeGrainBy(0.05f); }
void CMDDecreaseGrain(const CMDParams&) { ChangeGrainBy(-0.05f); }

void CMDSetOpacityTo10(const CMDParams&) { SetOpacityTo(10); }
void CMDSetOpacityTo20(const CMDParams&) { SetOpacityTo(20); }
void CMDSetOpacityTo30(const CMDParams&) { SetOpacityTo(30); }
void CMDSetOpacityTo40(const CMDParams&) { SetOpacityTo(40); }
void CMDSetOpacityTo50(const CMDParams&) { SetOpacityTo(50); }
void CMDSetOpacityTo60(const CMDParams&) { SetOpacityTo(60); }
void CMDSetOpacityTo70(const CMDParams&) { SetOpacityTo(70); }
void CMDSetOpacityTo80(const CMDParams&) { SetOpacityTo(80); }
void CMDSetOpacityTo90(const CMDParams&) { SetOpacityTo(90); }
void CMDSetOpacityTo100(const CMDParams&) { SetOpacityTo(100); }
