/*
 * Carries out an auto-painting run and connects the palette's controls to its settings. Play
 * either copies the clone source into the document or borrows the global brush and stroke buffer,
 * runs auto-playback and puts both back. Smart strokes build a luminance plane from the clone
 * source, smooth it and hand it to a grower, which calls back here to lay its strokes, to test for
 * cancelling and to draw random numbers. The brush definition, the selected brush keys, the colour
 * and the stroke array are globals shared with the rest of the program, so code that changes them
 * here remembers the user's values first and restores them in a set order.
 */
#include "app/strokes/AutoPaintingPlay.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "app/core/FunctionDispatcherFunctions.h"
#include "app/strokes/SavedStrokeMenu.h"
#include "app/strokes/StrokePlaybackCommands.h"
#include "autopaint/AutoPainting.h"
#include "autopaint/AutoPaintingHooks.h"
#include "base/Clock.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/settings/BrushDabTypeSettings.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "effects/focus/DatabaseConversions.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "picture/model/UndoSave.h"
#include "palettes/UpdateTable.h"
#include "platform/menus/Menu.h"
#include "brushengine/clone/CloneReads.h"
#include "brushengine/dabs/BristlePointSet.h"
#include "autopaint/SmartStrokes.h"
#include "colour/ColourPicker.h"
#include "picture/hooks/PictureHooks.h"
#include "raster/BrushState.h"
#include "raster/RandomStreams.h"
#include "selection/masks/LayerMasks.h"
#include "strokes/DrawingTarget.h"
#include "strokes/StrokeBuffer.h"
#include "strokes/StrokeReplay.h"

namespace {

constexpr short kAlertNoMemoryForSmartStrokes = 11;

void Buttons(bool playing) {
  // The two categories get opposite values, so exactly one of them is on after a call. Without the
  // hook nothing is pushed.
  if (auto push = autopainting_hooks().push_bool) {
    push(kCategoryScriptPlaying, !playing);
    push(kCategoryScriptStopping, playing);
  }
}

std::string Key(unsigned char const* pascal) {
  // The first byte of a Pascal string is its length and the text follows without a terminator. The
  // bytes are copied, so a remembered key stays the same when another brush is selected; null
  // gives an empty key.
  return pascal ? std::string(reinterpret_cast<char const*>(pascal + 1), pascal[0]) : std::string();
}

void Rebuild() {
  if (auto build = variant_switch_hooks().build_current_variant) build(false);
}

// Copy mode: the clone source over the document, within both, as one undo step.
void CopyCloneSource(canvas* doc) {
  picture* source = clone_source;
  if (!source || source == doc) return;
  // The rectangle is cut down to what both pictures have: with a source 800 wide and a document
  // 600 wide, right becomes at most 600. An empty result returns before an undo step is opened.
  Rect r = source->effect_rect;
  r.top = std::max<short>(r.top, 0);
  r.left = std::max<short>(r.left, 0);
  r.bottom = std::min<short>({r.bottom, doc->height, source->height});
  r.right = std::min<short>({r.right, doc->width, source->width});
  if (r.bottom <= r.top || r.right <= r.left) return;
  // The undo step must hold the old pixels before the copy overwrites them; if it cannot be saved,
  // the document is left as it was.
  if (!save_for_undo(doc, &r, kUndoKindAutoPainting)) return;
  copy_database(source->color_db, doc->color_db, &r, nullptr, false);
  done_with_undo();
  inval_picture_rect(doc, &r);
  doc->changed = true;
}

// Random or smart strokes at the user's brush size, from the stroke the menu's item names.
void PaintStrokes(AutoPainting& ap) {
  AutoPaintingSettings& s = ap.GetSettings();
  const std::string category = Key(CurrentBrushSelection::getCategoryKey());
  const std::string variant = Key(CurrentBrushSelection::getVariantKey());
  // Remembered before the brush changes, because selecting another brush can bring its own radius,
  // while the run paints at the user's size.
  const float radius = bdef.radius;
  const std::string wantCategory(s.brushCategory);
  const std::string wantVariant(s.brushVariant);
  // Empty keys paint with the user's brush; a brush that does not exist leaves it too.
  if (!wantCategory.empty() && !wantVariant.empty() && (wantCategory != category || wantVariant != variant)) {
    goto_brush_by_key(wantCategory, wantVariant);
    // Whether the switch worked is found by reading the selection back. If either key differs, the
    // user's brush is selected again.
    if (Key(CurrentBrushSelection::getCategoryKey()) != wantCategory ||
        Key(CurrentBrushSelection::getVariantKey()) != wantVariant)
      goto_brush_by_key(category, variant);
  }
  bdef.clone_sample = true;
  bdef.radius = radius;
  // Asked after the brush switch, so it describes the brush that will paint. The answer is kept so
  // that the call with false here and the one with true after the run stay paired.
  const bool deformable = bdef.is_deformable_brush();
  if (deformable) deformable_brush_changeproc(0, false);
  Buttons(true);
  if (auto drain = autopainting_hooks().drain_events) drain();

  BrushSavePnt* const keptArray = stroke_array;
  const short keptCount = nstroke;
  const std::vector<std::string>& menu = ap.StrokeMenu();
  const short item = ap.StrokeItem();
  // Menu items count from 1 and the vector from 0, so item 3 reads entry 2. An item outside the
  // list leaves the current stroke as the template.
  if (item >= 1 && std::size_t(item) <= menu.size()) set_stroke(menu[std::size_t(item) - 1]);
  // The template is read from the global stroke array, so this has to come before that pointer is
  // turned to the working buffer. Playback then uses the working buffer, and the kept pointer and
  // count go back afterwards.
  ap.LoadTemplate(stroke_array, nstroke);
  stroke_array = ap.WorkingBuffer();
  nstroke = short(ap.PointCount());
  if (s.randomStrokes) {
    // The size setting is a 16.16 factor of the user's radius: 32768 is one half, so radius 10
    // paints at 5. The radius never falls below 1, and the brush must be rebuilt to take it up.
    bdef.radius = std::max(1.0f, radius * float(s.brushSize) / 65536.0f);
    Rebuild();
  }
  // The mask keeps the seed from being negative and the low bit keeps it from being zero.
  rnd_seed() = std::int32_t(platform::clock().ticks() & 0x7FFFFFFF) | 1;
  // While this is set, a second Play returns at once and the cancel test of smart strokes also
  // heeds the speed setting.
  ap.SetPlaying(true);
  do_auto_playback();
  ap.SetPlaying(false);
  if (s.randomStrokes) {
    bdef.radius = radius;
    Rebuild();
  }
  if (deformable) deformable_brush_changeproc(0, true);
  stroke_array = keptArray;
  nstroke = keptCount;
  Buttons(false);
  if (auto drop = autopainting_hooks().drop_events_of_run) drop();
  if (category != Key(CurrentBrushSelection::getCategoryKey()) ||
      variant != Key(CurrentBrushSelection::getVariantKey()))
    goto_brush_by_key(category, variant);
  // Set once more, since selecting the user's brush again may have replaced the radius.
  bdef.radius = radius;
}

// The variant's radius, at least one pixel, and the brush built again.
void SetBrushRadius(double r) {
  bdef.radius = std::max(1.0f, float(r));
  Rebuild();
}

// Lays grown points as the kept stroke, from the drawing target's origin, every `every`-th point.
bool DrawSmartStroke(const BrushSavePnt* points, int count, int every) {
  if (count <= 0 || !stroke_array) return false;
  // A brush that samples its colour from the clone source cannot paint without one, unless its
  // stroke type is 1.
  if (bdef.stroke_type != 1 && bdef.clone_sample && !clone_source) return false;
  if (!set_drawing_buffer()) {
    host_stop_alert(kAlertNoDrawingTarget);
    return false;
  }
  BrushSavePnt* const kept = stroke_array;
  const short keptCount = nstroke;
  const int n = std::min<int>(count, kStrokeBufferPoints);
  // The points are laid through the global stroke buffer, so the part about to be overwritten is
  // saved first and put back after the replay, along with the count. A stroke longer than
  // kStrokeBufferPoints is cut to that length.
  std::vector<BrushSavePnt> saved(kept, kept + n);
  std::copy_n(points, n, kept);
  nstroke = short(n);
  // The origin is negated and turned into 16.16 fixed point: an origin of 20 gives -1310720, which
  // shifts the points from document to target coordinates.
  const std::int32_t ox = -std::int32_t(GetOrgX(nullptr)) * 65536;
  const std::int32_t oy = -std::int32_t(GetOrgY(nullptr)) * 65536;
  const bool drawn = replay_stroke(ox, oy, 0, 0, BSR.cur_color, true, short(std::max(1, every)), 0);
  std::copy(saved.begin(), saved.end(), kept);
  nstroke = keptCount;
  return drawn;
}

// Settings hold 16.16 fixed point: 98304 gives 1.5.
double Value(std::int32_t fixed) { return fixed / 65536.0; }

// The member initialisers read the globals at construction, so an object of this type must be made
// before the brush, the colour or clone_sample is changed.
struct RememberedBrush {
  std::string category = Key(CurrentBrushSelection::getCategoryKey());
  std::string variant = Key(CurrentBrushSelection::getVariantKey());
  bool cloneSample = bdef.clone_sample;
  std::uint32_t colour = BSR.cur_color;
};

bool SelectionIs(const std::string& category, const std::string& variant) {
  return Key(CurrentBrushSelection::getCategoryKey()) == category &&
         Key(CurrentBrushSelection::getVariantKey()) == variant;
}

}  // namespace

long do_smart_strokes(bool smartSettings) {
  AutoPainting& ap = AutoPainting::instance();
  canvas* doc = canvas::main_buffer;
  const float r0 = bdef.radius;
  if (!doc || !clone_source) return 0;
  // The checks up to the smoothing return 0 with the brush untouched, so those exits have nothing
  // to restore.
  BristlePointSet starts;
  if (!load_bristle_point_set(starts)) return 0;
  const int width = doc->width, height = doc->height;
  LumaPlane plane;
  std::vector<std::uint32_t> row;
  try {
    plane = LumaPlane(width, height);
    row.resize(std::size_t(width));
  } catch (const std::bad_alloc&) {
    host_stop_alert(kAlertNoMemoryForSmartStrokes);
    return 0;
  }
  for (int y = 0; y < height; ++y) {
    // One row is fetched at a time, so the full colour picture is never held here; the plane keeps
    // a single luminance value for a pixel, stored row after row.
    clone_get_composited(short(y), 0, short(width), row.data());
    for (int x = 0; x < width; ++x)
      plane.luma[std::size_t(y) * std::size_t(width) + std::size_t(x)] = smart_luminance(row[std::size_t(x)]);
  }
  const SmartStrokesStyle style = ap.GetSettings().smartStyle;
  const float smoothing = std::floor(float(Value(style.cloneSourceSmoothing[0])));
  if (!low_pass(plane, smoothing)) return 0;

  SmartStrokeCalls calls;
  calls.draw = DrawSmartStroke;
  // During a run a false answer from the speed call cancels at once, and test_cancel is then not
  // asked. Outside a run test_cancel alone decides.
  calls.cancelled = [&ap] { return (ap.isPlaying() && !ap.YeldToSpeedSettings()) || test_cancel(); };
  calls.urand = [] { return double(urand()); };
  SmartStrokeGrower grower;
  bool cancelled = false;
  long count = 0;
  if (!smartSettings) {
    SmartLevelParams p;
    p.loops = -1;
    p.radius = r0;
    count = grower.DoStrokes(plane, starts.xy, p, calls, cancelled);
  } else {
    // Both carry over from level to level and count automatic sizes alone, so a level with a fixed
    // size in between does not disturb the series. A first radius of 40 is followed by 20, 15 and
    // 11.25.
    double automatic = 0;
    int automaticLevels = 0;
    for (int i = 0; i < std::clamp<int>(style.levelCount, 0, kSmartLevels) && !cancelled; ++i) {
      const RememberedBrush before;
      // Counts the calls with false made for this level, which can be two when the level's brush
      // cannot be selected and the earlier one comes back. The same number of calls with true
      // follows after the level.
      int deformableOff = 0;
      const std::string category(style.brushCategory[i]), variant(style.brushVariant[i]);
      if (!category.empty() && !variant.empty() && !SelectionIs(category, variant)) {
        goto_brush_by_key(category, variant);
        if (bdef.is_deformable_brush()) deformable_brush_changeproc(0, false), ++deformableOff;
        if (!SelectionIs(category, variant)) {
          goto_brush_by_key(before.category, before.variant);
          if (bdef.is_deformable_brush()) deformable_brush_changeproc(0, false), ++deformableOff;
        }
      }
      bdef.clone_sample = style.useCloneColor[i];
      if (!style.useCloneColor[i]) set_color_rgb(style.color[i], true);
      bdef.radius = r0;
      SmartLevelParams p;
      // Adding a half before cutting off the fraction rounds to the nearest whole number: 2.5
      // gives 3 and 2.4 gives 2.
      p.threshold = int(std::trunc(Value(style.gradientThreshold[i]) + 0.5));
      p.loops = int(std::trunc(Value(style.loops[i]) + 0.5));
      p.avg = Value(style.avgStrokeLength[i]);
      p.min = Value(style.minStrokeLength[i]);
      p.max = Value(style.maxStrokeLength[i]);
      p.rand = Value(style.randStrokeLength[i]);
      p.sampling = Value(style.strokeSampling[i]);
      p.detail = Value(style.detailsThreshold[i]);
      p.dropWeak = p.detail < 1.0;
      if (style.brushSize[i] == 0) {
        // Automatic: the first covers the picture with the start positions, then finer.
        automatic = automaticLevels == 0   ? automatic_radius(width, height, starts.count, bdef.thinness)
                    : automaticLevels == 1 ? automatic * 0.5
                                           : automatic * 0.75;
        // Replaces the choice made from the detail threshold: the first two automatic levels keep
        // weak strokes, and from the third on they are dropped.
        p.dropWeak = automaticLevels >= 2;
        ++automaticLevels;
        p.radius = automatic;
      } else {
        // Zero was handled above as automatic; a negative size means the user's radius, and a
        // positive one is a radius in 16.16 pixels.
        p.radius = style.brushSize[i] < 0 ? r0 : Value(style.brushSize[i]);
      }
      SetBrushRadius(std::max(1.0, p.radius));
      p.radius = std::max(1.0, p.radius);
      count += grower.DoStrokes(plane, starts.xy, p, calls, cancelled);
      // This tests the flag set for the level, so it must come before clone_sample is put back;
      // the colour was changed just when that flag was off.
      if (!bdef.clone_sample) set_color_rgb(before.colour, true);
      if (!SelectionIs(before.category, before.variant)) goto_brush_by_key(before.category, before.variant);
      for (; deformableOff > 0; --deformableOff) deformable_brush_changeproc(0, true);
      bdef.clone_sample = before.cloneSample;
      bdef.radius = r0;
    }
  }
  // The levels put back the radius value without building the brush, so this last call brings the
  // built brush into line with it.
  SetBrushRadius(r0);
  return count;
}

void refresh_autopainting_stroke_menu() {
  std::vector<std::string> items;
  if (const platform::Menu* menu = saved_strokes_state().stroke_resource_menu)
    for (short i = 1; i <= menu->itemCount(); ++i)
      if (const platform::MenuItem* it = menu->item(i)) items.push_back(it->text);
  // Without a saved-strokes menu the list becomes empty, and a run then keeps the current stroke.
  AutoPainting::instance().SetStrokeMenu(std::move(items));
}

void autopainting_play() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  AutoPainting& ap = AutoPainting::instance();
  // A run lets events through, so Play can arrive again while one is under way; a nested run would
  // take the borrowed stroke buffer for the user's.
  if (ap.isPlaying()) return;
  if (ap.GetSettings().copyCloneSource) {
    CopyCloneSource(doc);
  } else {
    // The list must be fresh before painting, because the stroke is looked up in it by item
    // number.
    refresh_autopainting_stroke_menu();
    PaintStrokes(ap);
  }
  autopainting_stop();
}

void autopainting_stop() { Buttons(false); }

namespace {

// The palette's categories: the random-stroke switches, the smart-stroke switches and the group
// of random-stroke controls that smart strokes disable.
constexpr short kCategoryPressureRandom = 423, kCategoryLengthRandom = 424, kCategoryDirectionRandom = 425;
constexpr short kCategorySmartStroke = 426, kCategorySmartSettings = 427;
constexpr short kRandomStrokeGroup[] = {429, 416, 418, 419, 420, 421, 422, 423, 424, 425};

// The style pop-up shows the item the style state holds (a custom style made or removed moves it).
void ShowStyleItem() {
  // The state counts items from 1 and the pop-up from 0: a held 3 is shown as 2.
  if (auto push = autopainting_hooks().push_short)
    push(kCategoryAutoPaintingStyle, short(autopainting_style_state().stylePopupValue - 1));
}

void PushBool(short category, bool on) {
  if (auto push = autopainting_hooks().push_bool) push(category, on);
}

AutoPaintingSettings& Settings() { return AutoPainting::instance().GetSettings(); }

// A palette slider's new value goes into the instance's settings only, never into a style.
template <std::int32_t AutoPaintingSettingsRecord::*kField>
void Respond(long value) {
  Settings().*kField = std::int32_t(value);
}

template <bool AutoPaintingSettingsRecord::*kField, short kCategory>
void RandomSwitch(bool on) {
  Settings().*kField = on;
  PushBool(kCategory, on);
}

}  // namespace

void set_autopainting_stroke(short index) {
  AutoPainting& ap = AutoPainting::instance();
  // The pop-up's 0 becomes item 1, the numbering PaintStrokes looks strokes up by.
  ap.SetStrokeItem(short(index + 1));
}

void set_enable_smart_stroke(bool on) {
  AutoPaintingSettings& s = Settings();
  // The two modes exclude each other, so both flags are written together; the smart-settings
  // switch is then enabled and the random group disabled, or the reverse.
  s.smartStrokesActive = on;
  s.randomStrokes = !on;
  PushBool(kCategorySmartStroke, on);
  palettes::enable_disable_objects_in_updt_cat(on, kCategorySmartSettings, true);
  for (short category : kRandomStrokeGroup) palettes::enable_disable_objects_in_updt_cat(!on, category, true);
}

void set_enable_smart_settings(bool on) {
  Settings().smartSettingsActive = on;
  PushBool(kCategorySmartSettings, on);
}

void bind_autopainting_functions(DispatcherFunctions& functions) {
  functions.bind("AutoPainting::set_stroke", &set_autopainting_stroke);
  // The settings field is a template argument, so each slider gets a plain function of its own to
  // bind, with no captured state.
  functions.bind("AutoPainting::Randomness_respond_proc", &Respond<&AutoPaintingSettingsRecord::randomness>);
  functions.bind("AutoPainting::Pressure_respond_proc", &Respond<&AutoPaintingSettingsRecord::pressure>);
  functions.bind("AutoPainting::Length_respond_proc", &Respond<&AutoPaintingSettingsRecord::length>);
  functions.bind("AutoPainting::Direction_respond_proc", &Respond<&AutoPaintingSettingsRecord::rotation>);
  functions.bind("AutoPainting::Size_respond_proc", &Respond<&AutoPaintingSettingsRecord::brushSize>);
  functions.bind("AutoPainting::Speed_respond_proc", &Respond<&AutoPaintingSettingsRecord::speed>);
  functions.bind("AutoPainting::PressureRnd_change_proc",
                 &RandomSwitch<&AutoPaintingSettingsRecord::randomPressure, kCategoryPressureRandom>);
  functions.bind("AutoPainting::LengthRnd_change_proc",
                 &RandomSwitch<&AutoPaintingSettingsRecord::randomLength, kCategoryLengthRandom>);
  functions.bind("AutoPainting::DirectionRnd_change_proc",
                 &RandomSwitch<&AutoPaintingSettingsRecord::randomRotation, kCategoryDirectionRandom>);
  functions.bind("AutoPainting::SetEnableSmartStroke", &set_enable_smart_stroke);
  functions.bind("AutoPainting::SetEnableSmartSettings", &set_enable_smart_settings);
  functions.bind("AutoPainting::play", &autopainting_play);
  functions.bind("AutoPainting::stop", &autopainting_stop);
  // The pop-up reports its item less 1; the style state keeps the item, which the style is read by.
  functions.bind(
      "AutoPainting::SetAutoPaintingStyle", +[](short item, bool useCustom) {
        // A custom style leaves the held item alone here. The display is refreshed after the style
        // is set, because setting it can move that item.
        if (!useCustom) autopainting_style_state().stylePopupValue = short(item + 1);
        AutoPainting::instance().SetAutoPaintingStyle(item, useCustom);
        ShowStyleItem();
      });
  functions.bind(
      "AutoPainting::SetEnableRandomStrokes", +[](bool on) {
        AutoPainting::SetEnableRandomStrokes(on);
        ShowStyleItem();
      });
}
