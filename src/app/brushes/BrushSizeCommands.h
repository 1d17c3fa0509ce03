// The shortcut commands that change the brush in use by steps: size (applied at once, the dab
// rebuilt once the keys have rested a quarter second), opacity and grain.
#pragma once

#include <cstdint>

#include "app/commands/CommandsTypes.h"
#include "platform/events/Timers.h"

class CBrushSizeCMDHelper {
 public:
  // Where the one-shot timer goes; null when there is no event loop.
  using TimerSource = platform::TimerList* (*)();
  static platform::TimerList* MainEventLoop();
  // 0.25 s.
  static constexpr std::uint64_t kDelayTicks = 15;

  explicit CBrushSizeCMDHelper(TimerSource source = &MainEventLoop) : source_(source) {}

  // The brush in use grows by `delta` pixels (kept within 1..300), the size is recorded for
  // scripts and the dab rebuilt unless building is held off.
  void ChangeBrushRadiusBy(double delta);
  // The same with building held off until kDelayTicks after the last call.
  void ChangeBrushRadiusDelayed(double delta);
  void StartTimer();
  void StopTimer();
  void OnTimer();
  static void TimerFunc(void* data);
  bool armed() const { return list_ != nullptr; }

 private:
  TimerSource source_;
  platform::TimerList* list_ = nullptr;  // where the pending timer is
  platform::TimerId timer_ = 0;
};

// For a brushing tool the brush's opacity becomes `percent` (0..100); for the Layer Adjuster the
// selected layers' opacity (0 meaning opaque); other tools ignore it.
void SetOpacityTo(float percent);
// For a brushing tool the brush's grain moves by `delta`, kept within 0..1.
void ChangeGrainBy(float delta);

// The size steps: one pixel, or ten.
void CMDIncreaseMaxRadius(const CMDParams& params);
void CMDDecreaseMaxRadius(const CMDParams& params);
void CMDIncreaseMaxRadius10(const CMDParams& params);
void CMDDecreaseMaxRadius10(const CMDParams& params);
// The opacity keys: one per tenth, and a step up or down.
void CMDSetOpacityTo10(const CMDParams& params);
void CMDSetOpacityTo20(const CMDParams& params);
void CMDSetOpacityTo30(const CMDParams& params);
void CMDSetOpacityTo40(const CMDParams& params);
void CMDSetOpacityTo50(const CMDParams& params);
void CMDSetOpacityTo60(const CMDParams& params);
void CMDSetOpacityTo70(const CMDParams& params);
void CMDSetOpacityTo80(const CMDParams& params);
void CMDSetOpacityTo90(const CMDParams& params);
void CMDSetOpacityTo100(const CMDParams& params);
void CMDIncreaseOpacity(const CMDParams& params);
void CMDDecreaseOpacity(const CMDParams& params);
void CMDIncreaseGrain(const CMDParams& params);
void CMDDecreaseGrain(const CMDParams& params);
