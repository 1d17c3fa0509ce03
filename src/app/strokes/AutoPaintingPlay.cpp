#include "app/strokes/AutoPaintingPlay.h"

#include <algorithm>
#include <string>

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
#include "platform/menus/Menu.h"
#include "raster/RandomStreams.h"
#include "strokes/StrokeBuffer.h"

namespace {

void Buttons(bool playing) {
  if (auto push = autopainting_hooks().push_bool) {
    push(kCategoryScriptPlaying, !playing);
    push(kCategoryScriptStopping, playing);
  }
}

std::string Key(unsigned char const* pascal) {
  return pascal ? std::string(reinterpret_cast<char const*>(pascal + 1), pascal[0]) : std::string();
}

void Rebuild() {
  if (auto build = variant_switch_hooks().build_current_variant) build(false);
}

// Copy mode: the clone source over the document, within both, as one undo step.
void CopyCloneSource(canvas* doc) {
  picture* source = clone_source;
  if (!source || source == doc) return;
  Rect r = source->effect_rect;
  r.top = std::max<short>(r.top, 0);
  r.left = std::max<short>(r.left, 0);
  r.bottom = std::min<short>({r.bottom, doc->height, source->height});
  r.right = std::min<short>({r.right, doc->width, source->width});
  if (r.bottom <= r.top || r.right <= r.left) return;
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
  const float radius = bdef.radius;
  const std::string wantCategory(s.brushCategory);
  const std::string wantVariant(s.brushVariant);
  // Empty keys paint with the user's brush; a brush that does not exist leaves it too.
  if (!wantCategory.empty() && !wantVariant.empty() && (wantCategory != category || wantVariant != variant)) {
    goto_brush_by_key(wantCategory, wantVariant);
    if (Key(CurrentBrushSelection::getCategoryKey()) != wantCategory ||
        Key(CurrentBrushSelection::getVariantKey()) != wantVariant)
      goto_brush_by_key(category, variant);
  }
  bdef.clone_sample = true;
  bdef.radius = radius;
  const bool deformable = bdef.is_deformable_brush();
  if (deformable) deformable_brush_changeproc(0, false);
  Buttons(true);

  BrushSavePnt* const keptArray = stroke_array;
  const short keptCount = nstroke;
  const std::vector<std::string>& menu = ap.StrokeMenu();
  const short item = ap.StrokeItem();
  if (item >= 1 && std::size_t(item) <= menu.size()) set_stroke(menu[std::size_t(item) - 1]);
  ap.LoadTemplate(stroke_array, nstroke);
  stroke_array = ap.WorkingBuffer();
  nstroke = short(ap.PointCount());
  if (s.randomStrokes) {
    bdef.radius = std::max(1.0f, radius * float(s.brushSize) / 65536.0f);
    Rebuild();
  }
  rnd_seed() = std::int32_t(platform::clock().ticks() & 0x7FFFFFFF) | 1;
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
  if (category != Key(CurrentBrushSelection::getCategoryKey()) ||
      variant != Key(CurrentBrushSelection::getVariantKey()))
    goto_brush_by_key(category, variant);
  bdef.radius = radius;
}

}  // namespace

void refresh_autopainting_stroke_menu() {
  std::vector<std::string> items;
  if (const platform::Menu* menu = saved_strokes_state().stroke_resource_menu)
    for (short i = 1; i <= menu->itemCount(); ++i)
      if (const platform::MenuItem* it = menu->item(i)) items.push_back(it->text);
  AutoPainting::instance().SetStrokeMenu(std::move(items));
}

void autopainting_play() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  AutoPainting& ap = AutoPainting::instance();
  if (ap.isPlaying()) return;
  if (ap.GetSettings().copyCloneSource) {
    CopyCloneSource(doc);
  } else {
    refresh_autopainting_stroke_menu();
    PaintStrokes(ap);
  }
  autopainting_stop();
}

void autopainting_stop() { Buttons(false); }

void bind_autopainting_functions(DispatcherFunctions& functions) {
  functions.bind("AutoPainting::play", &autopainting_play);
  functions.bind("AutoPainting::stop", &autopainting_stop);
  functions.bind(
      "AutoPainting::SetAutoPaintingStyle",
      +[](short item, bool useCustom) { AutoPainting::instance().SetAutoPaintingStyle(item, useCustom); });
  functions.bind(
      "AutoPainting::SetEnableRandomStrokes", +[](bool on) { AutoPainting::SetEnableRandomStrokes(on); });
}
