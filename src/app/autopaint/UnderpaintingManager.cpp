/*
 * Runs the underpainting as a pending change that is later committed or reverted. InitEffect picks
 * the target and keeps its pixels in backup, DoEffect changes the target in place, and PostEffect
 * marks the result for redrawing. ApplyEffect then turns the change into one undo step, or
 * ResetEffect copies the backup back. effectActive says that backup holds original pixels, so the
 * steps depend on that order. Undo and redraw go through canvas::main_buffer, which
 * DoUnderpainting points at the clone source while it runs.
 */
#include "app/autopaint/UnderpaintingManager.h"

#include <cmath>

#include "autopaint/AutoPaintingHooks.h"
#include "effects/focus/DatabaseConversions.h"
#include "effects/tonal/AdjustColors.h"
#include "effects/tonal/CorrectionToken.h"
#include "palettes/UpdateTable.h"
#include "picture/commands/LayerBounds.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "picture/model/UndoSave.h"
#include "selection/SelectionEffect.h"

namespace app {
namespace {

constexpr short kAlertOutOfMemory = 11;
constexpr int kBusyCursor = 4, kArrowCursor = -1;

// Rounds to the nearest integer, ties to even.
long RoundEven(double x) { return std::lrint(x); }
// Settings are tested in whole percents: 0.25 gives 25, while 0.004 gives 0 and counts as off.
long WholePercent(double x) { return RoundEven(x * 100.0); }

// Rect runs top, left, bottom, right, hence height before width.
Rect WholeRect(const picture* p) { return Rect{0, 0, p->height, p->width}; }

bool MakeStore(picture_database& d, picture* like) {
  return picture_database::new_database(d, nullptr, like->width, like->height, 0xFF000000u, kTileDataColour,
                                        false, 0, 0);
}

// The picture the effect would change now: the current layer when it works on one, else the canvas.
picture* CurrentTarget(canvas* c, bool onLayer) {
  // Must choose as InitEffect does, since ApplyIfNeeded compares the two to notice that the user
  // has moved to another layer or canvas.
  if (onLayer && c->current_layer) return static_cast<picture*>(c->current_layer);
  return c;
}

}  // namespace

bool currently_photopainting() {
  // An installed hook decides alone; the comparison below is used only without one.
  if (auto f = autopainting_hooks().currently_photopainting) return f();
  canvas* doc = canvas::main_buffer;
  return doc && doc->GetEmbeddedCloneSource() && clone_source == doc->GetEmbeddedCloneSource();
}

// While photo-painting the clone source is made again when marked invalid, which reruns the effect.
void RebuildCloneSourceIfInvalid() {
  canvas* doc = canvas::main_buffer;
  if (doc && currently_photopainting() && doc->IsEmbeddedCloneSourceInvalid())
    doc->UpdateEmbeddedCloneSource();
}

CUnderpaintingMgr::CUnderpaintingMgr() {
  makeScratch = &MakeStore;
  InitUnderpaintingColorSchemes();
  busy = false;
  effectActive = false;
  onLayer = mergeThroughSelection = canvasHasSelection = false;
  selectionRectMode = true;
  // The Fixed fields are 16.16 slider positions: 0x4000 is 0.25, the same as edgeAmount below, and
  // 0x8000 is 0.5, the middle, matching the neutral 50 of brightness and contrast.
  smartBlurFixed = lastEdgeAmountFixed = 0;
  edgeAmountFixed = 0x4000;
  hueFixed = saturationFixed = valueFixed = 0;
  brightnessFixed = contrastFixed = 0x8000;
  lastEdgeType = edgeType = colorScheme = lastColorScheme = 0;
  target = nullptr;
  style = appliedStyle = empty_style;
  edgeTypeValue = 0;
  edgeAmount = 0.25;
  colorSchemeValue = 0;
}

CUnderpaintingMgr::~CUnderpaintingMgr() {
  if (backup.valid()) backup.dispose();
}

void CUnderpaintingMgr::InitUnderpaintingColorSchemes() { schemes = underpainting_color_schemes(); }

void CUnderpaintingMgr::Initialize() {
  busy = false;
  effectActive = false;
  onLayer = mergeThroughSelection = canvasHasSelection = false;
  selectionRectMode = true;
  smartBlurFixed = lastEdgeAmountFixed = 0;
  edgeAmountFixed = 0x4000;
  hueFixed = saturationFixed = valueFixed = 0;
  brightnessFixed = contrastFixed = 0x8000;
  lastEdgeType = edgeType = colorScheme = lastColorScheme = 0;
  target = nullptr;
  edgeTypeValue = 0;
  edgeAmount = 0.25;
  colorSchemeValue = 0;
  style = appliedStyle = empty_style;
  // Item 0 is the neutral style and no preset, so the delete command is switched off along with
  // it.
  palettes::update_short_dispatcher(kUPStyleCategory, 0, false);
  palettes::enable_disable_objects_in_updt_cat(false, kUPDeletePresetCategory, true);
}

bool CUnderpaintingMgr::InitEffect(canvas* c) {
  if (!c) return false;
  bool first = false, layerTarget = false;
  is_selection_effect(c, &first, &layerTarget, nullptr, nullptr, false);
  onLayer = layerTarget && c->current_layer;
  Rect r;
  if (onLayer) {
    target = static_cast<picture*>(c->current_layer);
    r = WholeRect(target);
  } else {
    target = c;
    // The clone source is worked on as a whole, whatever effect rectangle it had before.
    if (c == clone_source) c->effect_rect = WholeRect(c);
    r = c->effect_rect;
  }
  // workRect limits the colour and blur steps; InitForEdgeEffect may widen backupRect and
  // boundsRect to the whole picture but leaves workRect alone.
  backupRect = workRect = r;
  boundsRect = c->effect_rect;
  canvasHasSelection = c->selection_active != 0;
  mergeThroughSelection = !first || (onLayer && canvasHasSelection);
  InitForEdgeEffect(target);
  // Still pending here means the backup was kept: the original pixels go back first, so new
  // settings replace the old result instead of adding to it.
  if (effectActive) {
    copy_database(backup, target->color_db, &backupRect, nullptr, false);
  } else {
    if (!MakeStore(backup, target)) {
      host_stop_alert(kAlertOutOfMemory);
      return false;
    }
    copy_database(target->color_db, backup, &backupRect, nullptr, false);
    effectActive = true;
  }
  return true;
}

// Runs after backupRect is set and before the backup is filled. DoEdgeEffect rewrites rows across
// the whole picture, so with a selection the backup must reach beyond the selection's bounds. When
// the extent has to change under a pending effect, the old backup is put back and disposed of, and
// InitEffect then makes a new one.
void CUnderpaintingMgr::InitForEdgeEffect(picture* p) {
  const Rect whole = WholeRect(p);
  const bool inForce = canvasHasSelection && WholePercent(edgeAmount) >= 1 && edgeTypeValue != 0;
  canvas* doc = canvas::main_buffer;
  auto restore = [&](Rect r) {
    copy_database(backup, p->color_db, &r, nullptr, false);
    if (doc) inval_picture_rect(doc, &r);
    backup.dispose();
    effectActive = false;
  };
  if (inForce) {
    if (effectActive && selectionRectMode) restore(backupRect);
    selectionRectMode = false;
    backupRect = boundsRect = whole;
  } else if (effectActive && !selectionRectMode) {
    selectionRectMode = true;
    restore(whole);
  }
}

void CUnderpaintingMgr::DoEffect() {
  if (!target) return;
  if (colorSchemeValue != 0) DoColorMatch(target, workRect, short(colorSchemeValue), mergeThroughSelection);
  if (style.hue != empty_style.hue || style.saturation != empty_style.saturation ||
      style.value != empty_style.value) {
    do_hue_sat_val(style.hue, style.saturation, style.value, false, false);
  }
  // Recorded even when the step was skipped as neutral, so that DoEffectIfStyleChanged finds the
  // two styles equal afterwards.
  appliedStyle.hue = style.hue;
  appliedStyle.saturation = style.saturation;
  appliedStyle.value = style.value;
  if (style.brightness != 50.0 || style.contrast != 50.0)
    do_brightness_contrast(short(style.brightness), short(style.contrast));
  appliedStyle.brightness = style.brightness;
  appliedStyle.contrast = style.contrast;
  if (style.smartBlur != 0) SmartBlur(target, workRect, mergeThroughSelection, float(style.smartBlur));
  appliedStyle.smartBlur = style.smartBlur;
  if (WholePercent(edgeAmount) > 0 && edgeTypeValue != 0) {
    // Seeding from the amount makes the jagged outline repeat on each rerun: 0.25 gives 16383.75,
    // rounded to 16384.
    random.SetSeed(std::uint64_t(std::int64_t(RoundEven(edgeAmount * 65535.0))));
    DoEdgeEffect(target, canvasHasSelection);
    lastEdgeAmountFixed = edgeAmountFixed;
  }
}

void CUnderpaintingMgr::PostEffect() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  Rect r = boundsRect;
  inval_picture_rect(doc, &r);
  // The edge effect fades a layer through its alpha bytes, so the layer's mask bounds may have
  // changed.
  if (onLayer && doc->current_layer)
    if (auto* l = dynamic_cast<layer*>(doc->current_layer)) recompute_mask_bounds(l, false);
  doc->changed = true;
}

void CUnderpaintingMgr::ApplyEffect() {
  // The undo frames the effect's own steps finish ask for a commit: not while it runs.
  if (running) return;
  canvas* doc = canvas::main_buffer;
  if (!doc) return ResetEffect();
  if (!effectActive || !target) return;
  picture_database scratch;
  if (!makeScratch || !makeScratch(scratch, target)) {
    // The effect stays pending: its backup still holds the pixels from before it.
    host_stop_alert(kAlertOutOfMemory);
    return;
  }
  // The undo step must record the original pixels, yet the target holds the result. The result is
  // set aside in scratch, the originals are put back for the save, and the result returns
  // afterwards, whether or not the save succeeded.
  copy_database(target->color_db, scratch, &backupRect, nullptr, false);
  copy_database(backup, target->color_db, &backupRect, nullptr, false);
  // Opening the undo frame finishes the one before, which asks for a commit: this one.
  running = true;
  const bool saved = onLayer ? save_floating_for_undo(doc, &backupRect, kUndoKindUnderpainting)
                             : save_for_undo(doc, &backupRect, kUndoKindUnderpainting);
  running = false;
  copy_database(scratch, target->color_db, &backupRect, nullptr, false);
  scratch.dispose();
  if (!saved) {
    // Without its undo step the effect stays pending rather than losing the original pixels.
    host_stop_alert(kAlertOutOfMemory);
    return;
  }
  // Cleared before the undo is closed, so a commit asked for from there finds nothing pending.
  effectActive = false;
  done_with_undo();
  PostEffect();
  DisposeEffect();
  if (doc != clone_source) ResetUI(false);
}

void CUnderpaintingMgr::ApplyIfNeeded(bool force) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !effectActive) return;
  if (force || CurrentTarget(doc, onLayer) != target) ApplyEffect();
}

void CUnderpaintingMgr::ResetEffect() {
  canvas* doc = canvas::main_buffer;
  if (doc) {
    if (!effectActive) return;
    if (target) copy_database(backup, target->color_db, &backupRect, nullptr, false);
    effectActive = false;
    PostEffect();
    DisposeEffect();
  } else if (effectActive) {
    // With no document there is nothing to restore into, so the backup is just dropped.
    DisposeEffect();
    effectActive = false;
  }
  if (doc != clone_source) ResetUI(false);
}

void CUnderpaintingMgr::DisposeEffect() {
  if (backup.valid()) backup.dispose();
}

void CUnderpaintingMgr::DoEffectIfStyleChanged(bool fromSlider) {
  if (style == appliedStyle) return;
  // A moved slider no longer matches a named preset, so the pop-up is sent -1 in place of an item.
  if (fromSlider) palettes::update_short_dispatcher(kUPStyleCategory, -1, true);
  RebuildCloneSourceIfInvalid();
}

CUnderpaintingMgr& g_underpaint() {
  static CUnderpaintingMgr manager;
  return manager;
}

// Swaps main_buffer because commit and redraw act on it. As it then equals clone_source,
// ApplyEffect skips ResetUI and the settings survive for the next rebuild.
void DoUnderpainting() {
  CUnderpaintingMgr& m = g_underpaint();
  canvas* const kept = canvas::main_buffer;
  auto* source = dynamic_cast<canvas*>(clone_source);
  if (source) {
    canvas::main_buffer = source;
    host_set_cursor(kBusyCursor);
    if (m.InitEffect(source)) {
      m.running = true;
      m.DoEffect();
      // Must be lowered before ApplyEffect, which returns at once while it is set.
      m.running = false;
      m.PostEffect();
      UpdateUnderpaintingControls();
    }
    host_set_cursor(kArrowCursor);
  }
  // If InitEffect got no backup, nothing is pending and this does nothing.
  m.ApplyEffect();
  canvas::main_buffer = kept;
}

void ApplyUnderpainting() { g_underpaint().ApplyEffect(); }
void ResetUnderpainting() { g_underpaint().ResetEffect(); }

}  // namespace app
