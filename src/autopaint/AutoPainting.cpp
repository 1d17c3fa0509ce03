/*
 * Holds the auto-painting settings, fills them from the chosen style and makes the random strokes
 * that painting uses. The AutoPainting singleton owns the live settings, while the style pop-up,
 * custom style and underpaint values sit in autopainting_style_state(). A style flows from the
 * lists through SetAutoPaintingStyle into the settings, and edits flow back into the custom style.
 * For strokes, LoadTemplate must come first; generateNextStroke then derives each variation from
 * that template. Calls to the rest of the program go through hooks, which may be unset and are
 * then skipped.
 */
#include "autopaint/AutoPainting.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "autopaint/AutoPaintingHooks.h"
#include "base/Clock.h"
#include "base/hooks/HooksRegistry.h"
#include "raster/RandomStreams.h"
#include "strokes/UserCancel.h"

namespace {

// 1.0 in the 16.16 fixed-point form that the settings use.
constexpr std::int32_t kOne = 65536;

void ReadAutoPaintingStylesOnce() {
  AutoPaintingStyleState& r = autopainting_style_state();
  if (r.autoPaintingRead) return;
  // Marked before the hook runs, so a reader that comes back here does not start a second read.
  r.autoPaintingRead = true;
  if (auto read = autopainting_hooks().read_auto_painting_styles) read();
}

void ReadSmartStrokesStylesOnce() {
  AutoPaintingStyleState& r = autopainting_style_state();
  if (r.smartStrokesRead) return;
  r.smartStrokesRead = true;
  if (auto read = autopainting_hooks().read_smart_strokes_styles) read();
}

void Refresh(short category) {
  if (auto f = autopainting_hooks().refresh_category) f(category);
}

void RebuildStyleMenu() {
  if (auto f = autopainting_hooks().rebuild_style_menu) f();
}

// Both arrays must have the same size N; the last byte is forced to zero, so a full key loses its
// final character but stays terminated.
template <std::size_t N>
void CopyKey(char (&to)[N], const char (&from)[N]) {
  std::memcpy(to, from, N);
  to[N - 1] = 0;
}

// The random-stroke ranges, which the Custom Strokes dialog edits and a style carries.
void CopyRandomRanges(AutoPaintingSettingsRecord& to, const AutoPaintingStyle& from) {
  to.shape = from.shape;
  to.randomness = from.randomness;
  to.randomPressure = from.randomPressure;
  to.pressure = from.pressure;
  to.randomLength = from.randomLength;
  to.length = from.length;
  to.randomRotation = from.randomRotation;
  to.rotation = from.rotation;
  to.brushSize = from.brushSize;
  to.numberOfStrokes = from.numberOfStrokes;
}

}  // namespace

JOT_HOOKS_RECORD(AutoPaintingHooks, autopainting_hooks)

AutoPaintingSettings::AutoPaintingSettings() : AutoPaintingSettingsRecord{} {
  smartStyle.levelCount = 0;
  Refresh(kCategoryAutoPaintingStyle);
  ReadAutoPaintingStylesOnce();
  AutoPaintingStylesList& list = auto_painting_styles();
  if (list.count > 0) {
    AutoPaintingStyleState& state = autopainting_style_state();
    // Entry numbers start at 1, and the count test above guarantees that this one exists.
    const AutoPaintingStyle& s = state.isCustomStyle ? state.custom_style : *list.entry(1);
    state.underpaint.smartBlur = s.smartBlur;
    state.underpaint.smartBlurValue = s.smartBlur / 65536.0;
    state.underpaint.edgeEffect = s.edgeEffect;
    CopyKey(brushCategory, s.brushCategory);
    CopyKey(brushVariant, s.brushVariant);
    set_run_mode(*this, s.customStrokeMode);
    // While the singleton is being built this returns without effect. A settings record built
    // later does reach the live instance, provided the style pop-up is attached.
    AutoPainting::SetEnableRandomStrokes(randomStrokes);
    smartStrokeStyle = s.smartStrokeStyle;
    smartStrokeDetail = s.smartStrokeDetail;
    CopyRandomRanges(*this, s);
  } else {
    copyCloneSource = false;
    smartStrokesActive = true;
    smartSettingsActive = true;
    randomStrokes = false;
    smartStrokeStyle = 1;
    smartStrokeDetail = kOne;
    shape = 1;
    // The fallback values are 16.16 as well: 52429 is about 0.8, 55706 about 0.85 and 49152 is
    // 0.75. The rotation 205888 is about 3.1416 radians, half a turn.
    randomness = 52429;
    randomPressure = true;
    pressure = 55706;
    randomLength = true;
    length = 49152;
    randomRotation = true;
    rotation = 205888;
    brushSize = 49152;
    numberOfStrokes = kOne;
  }
  strokeName[0] = 0;
  speed = kOne;
  ReadSmartStrokesStylesOnce();
  // Comes last because it needs both the styles just read and the smartStrokeStyle chosen above.
  smartStyle = smart_strokes_style_or_builtin(smartStrokeStyle);
}

AutoPaintingStyleState& autopainting_style_state() {
  static AutoPaintingStyleState state;
  return state;
}

// The settings member is constructed before this body runs, so instanceBuilt is still false during
// its constructor. That keeps SetEnableRandomStrokes from calling instance() while the static is
// being initialised.
AutoPainting::AutoPainting() { autopainting_style_state().instanceBuilt = true; }

namespace {
// Changes put off until the instance exists, in the order they arrived; running is set while they
// are being carried out.
struct HeldChanges {
  bool hold = false;
  bool running = false;
  std::vector<std::function<void()>> waiting;
};
HeldChanges& held_changes() {
  static HeldChanges held;
  return held;
}
}  // namespace

AutoPainting& AutoPainting::instance() {
  static AutoPainting one;
  // Queued changes are applied before the caller sees the instance, so it never has to ask for
  // them.
  if (!held_changes().waiting.empty()) RunHeldChanges();
  return one;
}

void AutoPainting::HoldChanges(bool hold) { held_changes().hold = hold; }

// True means the change was queued and will run later; false means the caller must make it now,
// because holding is off or the instance already exists.
bool AutoPainting::Held(std::function<void()> change) {
  HeldChanges& held = held_changes();
  if (!held.hold || autopainting_style_state().instanceBuilt) return false;
  held.waiting.push_back(std::move(change));
  return true;
}

void AutoPainting::RunHeldChanges() {
  HeldChanges& held = held_changes();
  if (held.running || held.waiting.empty()) return;  // a change that uses the instance; or none
  // Must be set before instance() is called, which would otherwise come back here without end
  // while changes are waiting.
  held.running = true;
  instance();
  // Taken one at a time: a change may queue another.
  for (std::size_t i = 0; i < held.waiting.size(); ++i) {
    // Moved into a local first: a change that queues another may make the vector reallocate, which
    // would move the function while it runs.
    std::function<void()> change = std::move(held.waiting[i]);
    change();
  }
  held.waiting.clear();
  held.running = false;
}

bool AutoPainting::ChangesWaiting() { return !held_changes().waiting.empty(); }

void AutoPainting::ResetForTests() {
  autopainting_style_state() = AutoPaintingStyleState{};
  // The singleton still exists and its constructor will not run again, so the flag is put back by
  // hand.
  autopainting_style_state().instanceBuilt = true;
  auto_painting_styles().clear();
  smart_strokes_styles().clear();
  playing = false;
  pointCount = 0;
  strokeItem = 1;
  strokeMenu.clear();
  documentSettings.clear();
  random_strokes = kPlainStrokeCount;
  // Done after the state and lists are cleared, because the settings constructor reads the styles
  // again and takes its values from them.
  settings = AutoPaintingSettings{};
}

// Strokes per megapixel are 50000 times the fraction, held between 500 and 50000. For example,
// 32768 is 0.5, giving 25000 per megapixel, and a 2000 by 1000 image gets 50000 strokes.
float AutoPainting::RandomStrokeCount(std::int32_t numberOfStrokes, long width, long height) {
  const float s = float(numberOfStrokes) / 65536.0f;
  const float perMegapixel = s < 0.01f ? 500.0f : s > 1.0f ? 50000.0f : 50000.0f * s;
  return perMegapixel * (float(width) * float(height) / 1000000.0f);
}

// Returns the live settings, not a copy, after refreshing the stroke name from strokeItem. The
// name is length-prefixed and cut to kStrokeNameMost; an item outside the menu gives an empty
// name.
AutoPaintingSettings& AutoPainting::GetSettings() {
  settings.strokeName[0] = 0;
  if (strokeItem >= 1 && std::size_t(strokeItem) <= strokeMenu.size()) {
    const std::string& name = strokeMenu[std::size_t(strokeItem) - 1];
    const std::size_t n = std::min<std::size_t>(name.size(), kStrokeNameMost);
    settings.strokeName[0] = static_cast<unsigned char>(n);
    std::memcpy(settings.strokeName + 1, name.data(), n);
  }
  return settings;
}

void AutoPainting::SetSettings(const AutoPaintingSettingsRecord& record) {
  // Assigns only the record part, so whatever AutoPaintingSettings adds to it is kept.
  static_cast<AutoPaintingSettingsRecord&>(settings) = record;
  make_settings_sound(settings);
  const std::string name(reinterpret_cast<const char*>(settings.strokeName + 1), settings.strokeName[0]);
  // The first menu entry with the same name wins; a name that is not in the menu leaves strokeItem
  // unchanged.
  for (std::size_t i = 0; i < strokeMenu.size(); ++i)
    if (strokeMenu[i] == name) {
      strokeItem = short(i + 1);
      break;
    }
  if (auto f = autopainting_hooks().update_ui) f(true);
}

// Falls back to the default style when the pop-up value has no entry. The reference may point into
// the style list, so callers that go on to change the styles or the pop-up take a copy.
const AutoPaintingStyle& AutoPainting::PopupStyle() {
  const AutoPaintingStyle* s = auto_painting_styles().entry(autopainting_style_state().stylePopupValue);
  return s ? *s : autopainting_default_style;
}

// Leaves the caller's style untouched when there is no entry n.
void AutoPainting::GetCurrentAutoPaintingStyle(AutoPaintingStyle& style, int n) {
  if (const AutoPaintingStyle* s = auto_painting_styles().entry(n)) style = *s;
}

void AutoPainting::GetCurrentSmartStrokesStyle(SmartStrokesStyle& style, int n) {
  if (const SmartStrokesStyle* s = smart_strokes_styles().entry(n)) style = *s;
}

// Until this has been called, the methods that choose a style, create or remove the custom one, or
// switch random strokes return without doing anything.
void AutoPainting::AttachStylePopup(short value) {
  AutoPaintingStyleState& state = autopainting_style_state();
  state.stylePopupAttached = true;
  state.stylePopupValue = value;
}

void AutoPainting::SetAutoPaintingStyle(short item, bool useCustom) {
  AutoPaintingStyleState& state = autopainting_style_state();
  if (!state.stylePopupAttached) return;
  // Cleared while the settings are half changed: if a hook reaches SetEnableRandomStrokes
  // meanwhile, it stops before turning the style into a custom one.
  state.AP_style_is_set = false;
  AutoPaintingStyle chosen;
  if (auto_painting_styles().count == 0) {
    chosen = autopainting_default_style;
  } else if (useCustom) {
    chosen = state.custom_style;
  } else {
    // Removal comes before PopupStyle because it can shift stylePopupValue. That value picks the
    // style; the item argument does not.
    RemoveCustomAPStyle(item);
    chosen = PopupStyle();
  }
  const AutoPaintingHooks& hooks = autopainting_hooks();
  state.underpaint.smartBlur = chosen.smartBlur;
  if (hooks.push_fixed) hooks.push_fixed(kCategorySmartBlurSlider, chosen.smartBlur);
  if (hooks.push_short) {
    hooks.push_short(kCategoryEdgeEffectType, chosen.edgeEffect);
    hooks.push_short(kCategoryAutoPaintingColor, chosen.colorScheme);
  }
  // A negative paper number leaves the current paper alone, and the refresh happens only when
  // select_paper reports success.
  if (chosen.paper >= 0 && hooks.select_paper && hooks.select_paper(chosen.paper))
    Refresh(kCategoryCurrentPaper);
  state.underpaint.edgeEffect = chosen.edgeEffect;
  state.underpaint.smartBlurValue = chosen.smartBlur / 65536.0;
  // This hook takes the colour scheme counted from 1, while the push above sends it counted from
  // 0.
  if (hooks.set_colour_choice) hooks.set_colour_choice(short(chosen.colorScheme + 1));
  if (hooks.set_edge_effect) hooks.set_edge_effect(chosen.edgeEffect);
  if (hooks.currently_photopainting && hooks.currently_photopainting() && hooks.rebuild_clone_source)
    hooks.rebuild_clone_source();
  CopyKey(settings.brushCategory, chosen.brushCategory);
  CopyKey(settings.brushVariant, chosen.brushVariant);
  set_run_mode(settings, chosen.customStrokeMode);
  settings.smartStrokeStyle = chosen.smartStrokeStyle;
  settings.smartStrokeDetail = chosen.smartStrokeDetail;
  settings.strokeName[0] = 0;
  CopyRandomRanges(settings, chosen);
  // The style's shape serves as the stroke menu position; the name cleared above is filled in from
  // it by the next GetSettings.
  strokeItem = chosen.shape;
  settings.speed = kOne;
  settings.smartStyle = smart_strokes_style_or_builtin(chosen.smartStrokeStyle);
  state.AP_style_is_set = true;
}

void AutoPainting::UpdateToCurrentAPStyle() {
  const AutoPaintingStyleState& state = autopainting_style_state();
  if (state.isCustomStyle) SetAutoPaintingStyle(0, true);
  else SetAutoPaintingStyle(state.stylePopupValue, false);
}

// True when any random-stroke value differs from the style in force, custom or from the pop-up.
bool AutoPainting::RandomStrokesDlgIsUpdated() const {
  const AutoPaintingStyleState& state = autopainting_style_state();
  const AutoPaintingStyle& s = state.isCustomStyle ? state.custom_style : PopupStyle();
  const AutoPaintingSettingsRecord& a = settings;
  return a.shape != s.shape || a.randomness != s.randomness || a.randomPressure != s.randomPressure ||
         a.pressure != s.pressure || a.randomLength != s.randomLength || a.length != s.length ||
         a.randomRotation != s.randomRotation || a.rotation != s.rotation || a.brushSize != s.brushSize ||
         a.numberOfStrokes != s.numberOfStrokes;
}

void AutoPainting::CreateCustomAPStyle(bool copyCurrent) {
  AutoPaintingStyleState& state = autopainting_style_state();
  if (!state.stylePopupAttached) return;
  // Copied before stylePopupValue becomes 1, since PopupStyle reads that value.
  if (copyCurrent) state.custom_style = PopupStyle();
  state.isCustomStyle = true;
  RebuildStyleMenu();
  state.stylePopupValue = 1;
  Refresh(kCategoryAutoPaintingStyle);
}

void AutoPainting::RemoveCustomAPStyle(short) {
  AutoPaintingStyleState& state = autopainting_style_state();
  if (!state.stylePopupAttached || !state.isCustomStyle) return;
  state.custom_style = autopainting_init_style;
  state.isCustomStyle = false;
  RebuildStyleMenu();
  // Choosing the custom entry itself leaves no entry before it: the first shipped style is taken.
  if (state.stylePopupValue > 1) state.stylePopupValue -= 1;
  Refresh(kCategoryAutoPaintingStyle);
}

void AutoPainting::UpdateSmartBlurCustomAPStyle() {
  AutoPaintingStyleState& state = autopainting_style_state();
  state.custom_style.smartBlur = state.underpaint.smartBlur;
}

void AutoPainting::UpdateRandomStrokeCustomAPStyle() {
  AutoPaintingStyle& c = autopainting_style_state().custom_style;
  const AutoPaintingSettingsRecord& a = settings;
  c.shape = a.shape;
  c.randomness = a.randomness;
  c.randomPressure = a.randomPressure;
  c.pressure = a.pressure;
  c.randomLength = a.randomLength;
  c.length = a.length;
  c.randomRotation = a.randomRotation;
  c.rotation = a.rotation;
  c.brushSize = a.brushSize;
  c.numberOfStrokes = a.numberOfStrokes;
}

// Picks the style in the same order as SetAutoPaintingStyle, but takes only the stroke shape and
// ranges; brush, run mode and smart strokes stay as set.
void AutoPainting::LoadStyleRandomStrokes() {
  const AutoPaintingStyleState& state = autopainting_style_state();
  const AutoPaintingStyle& s = auto_painting_styles().count == 0 ? autopainting_default_style
                               : state.isCustomStyle             ? state.custom_style
                                                                 : PopupStyle();
  strokeItem = s.shape;
  settings.strokeName[0] = 0;
  CopyRandomRanges(settings, s);
}

void AutoPainting::SetEnableRandomStrokes(bool on) {
  AutoPaintingStyleState& state = autopainting_style_state();
  if (!state.stylePopupAttached) return;
  // Reached from the settings' constructor while the instance itself is being built.
  if (!state.instanceBuilt) return;
  AutoPainting& self = instance();
  self.settings.randomStrokes = on;
  Refresh(kCategoryCustomStrokes);
  if (auto f = autopainting_hooks().push_bool) f(kCategoryRandomStrokesUpdate, on);
  if (!state.app_loaded || !state.AP_style_is_set) return;
  // A copy, because CreateCustomAPStyle moves the pop-up value and the original smartStrokeStyle
  // is still needed below.
  const AutoPaintingStyle s = PopupStyle();
  // Mode 3 means random strokes. Switching them on under a style with mode 2 does not match it, so
  // the style is first copied into a custom one.
  if (!state.isCustomStyle && on != (s.customStrokeMode == 3)) self.CreateCustomAPStyle(true);
  // Switched off, the mode becomes 1 when the style has no smart-stroke style (0), otherwise 2.
  if (state.isCustomStyle) state.custom_style.customStrokeMode = on ? 3 : s.smartStrokeStyle == 0 ? 1 : 2;
  set_run_mode(self.settings, state.custom_style.customStrokeMode);
}

bool test_cancel() {
  if (auto f = autopainting_hooks().test_cancel) return f();
  return CheckEventQueueForUserCancel();
}

// Returns the number of points kept, which is lower than count when the stroke exceeds kStrokeRoom
// and 0 for a null pointer. Both buffers start out equal, so working holds the plain stroke until
// the first variation.
int AutoPainting::LoadTemplate(const BrushSavePnt* points, int count) {
  pointCount = points ? std::clamp(count, 0, kStrokeRoom) : 0;
  std::copy_n(points, pointCount, templ.begin());
  std::copy_n(templ.begin(), pointCount, working.begin());
  return pointCount;
}

// With randomness 32768, R is 0.5, so a is 0.5 and b is 1: a pressure of 65536 then varies from
// 32768 to just under 98304. The order of the draws is part of the result, since each one advances
// the random stream.
void AutoPainting::generateNextStroke() {
  const AutoPaintingSettingsRecord& s = settings;
  const float r = float(s.randomness) / 65536.0f;
  const float a = 1.0f - r;
  const float b = 2.0f * r;
  // Each random value spreads over [(1 - R) v, (1 + R) v); pressure, length and angle are drawn
  // in this order, each only while its switch is on.
  std::int32_t p = s.pressure;
  if (s.randomPressure) {
    const double part = std::trunc(double(float(FixRand()) * b * float(s.pressure)) / 65536.0);
    p = std::int32_t(float(s.pressure) * a + part);
  }
  const float f = float(p) / 65536.0f;
  std::int32_t l = s.length;
  if (s.randomLength)
    l = std::int32_t(float(std::int32_t(float(FixRand()) * b * float(s.length) / 65536.0f)) +
                     float(s.length) * a);
  std::int32_t t = s.rotation;
  if (s.randomRotation)
    t = std::int32_t(float(std::int32_t(float(FixRand()) * b * float(s.rotation) / 65536.0f)) +
                     float(s.rotation) * a);
  const double scale = l / 65536.0;
  const double angle = t / 65536.0;
  const double c = std::cos(angle), sn = std::sin(angle);
  for (int i = 0; i < pointCount; ++i) {
    // Always starts from the template, never from the previous variation, so scale, angle and
    // pressure do not build up from stroke to stroke.
    BrushSavePnt q = templ[std::size_t(i)];
    const std::int64_t pressed = std::int64_t(float(q.pressure) * f);
    // The product may exceed full pressure, so it is computed in 64 bits and capped: 60000 times
    // 1.2 is 72000 and becomes 65536.
    q.pressure = std::int32_t(std::min<std::int64_t>(pressed, 65536));
    const double x = double(float(templ[std::size_t(i)].x));
    const double y = double(float(templ[std::size_t(i)].y));
    // Scales and turns the point about the template's origin; a quarter turn at scale 1 takes
    // (100, 0) to about (0, -100).
    q.x = std::int32_t(scale * (x * c + y * sn));
    q.y = std::int32_t(scale * (-x * sn + y * c));
    working[std::size_t(i)] = q;
  }
}

// Waits between strokes and returns false only when the user cancels. Full speed means no wait;
// speed 32768 gives 0.25 seconds, which is 15 ticks at 60 a second, and speed 0 gives 30 ticks.
bool AutoPainting::YeldToSpeedSettings() const {
  const double delay = (1.0 - settings.speed / 65536.0) * 0.5;
  if (delay <= 0.0001) return true;
  const std::uint64_t now = platform::clock().ticks() & 0xFFFFFFFFu;
  const double wanted = double(now) + delay * 60.0;
  const std::uint64_t target = std::uint64_t(std::clamp(wanted, 0.0, 4294967295.0));
  // Close to the top of the 32-bit tick range the wait is skipped, because a counter that wrapped
  // to zero would not reach the target.
  if (now >= target || target + 120 > 0xFFFFFFFFu) return true;
  for (;;) {
    const std::uint64_t ticks = platform::clock().ticks() & 0xFFFFFFFFu;
    if (test_cancel()) return false;
    if (ticks >= target) return true;
  }
}

// Swaps settings as documents come and go: the one left behind stores the live settings, and the
// one activated loads its own, or defaults on its first visit. The pointer serves only as a key.
void AutoPainting::DocumentActivated(const void* doc, bool active) {
  if (!doc) return;
  if (!active) {
    documentSettings[doc] = GetSettings();
    return;
  }
  auto found = documentSettings.find(doc);
  // Building the default record runs the settings constructor, which also rewrites the shared
  // underpaint values when styles exist.
  if (found == documentSettings.end()) found = documentSettings.emplace(doc, AutoPaintingSettings{}).first;
  SetSettings(found->second);
}

// The front document's settings are read live, since its stored entry is only brought up to date
// when it is deactivated or set explicitly.
AutoPaintingSettingsRecord AutoPainting::DocumentSettings(const void* doc, bool inFront) {
  if (inFront) return GetSettings();
  auto found = documentSettings.find(doc);
  if (found == documentSettings.end()) found = documentSettings.emplace(doc, AutoPaintingSettings{}).first;
  return found->second;
}

void AutoPainting::SetDocumentSettings(const void* doc, const AutoPaintingSettingsRecord& record,
                                       bool inFront) {
  documentSettings[doc] = record;
  // For the front document the live settings must follow too, or the next deactivation would
  // overwrite the stored record with the old ones.
  if (inFront) SetSettings(record);
}
