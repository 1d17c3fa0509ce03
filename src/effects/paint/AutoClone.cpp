/*
 * Scatters brush dabs at random points over an area until a press or, from a script, a count ends
 * the run. do_auto_clone and playback in proc_auto_clone find the area and call virtual_raindrops,
 * which runs Rain. Rain checks layer, clone points and nozzle, opens the undo step and hands the
 * area to rain_over, which covers it whole or, when its tiles would not fit in memory, cell by
 * cell. The loops reach the engine through the functions in rain_services. rain_over works in
 * drawing-buffer pixels and its callers in document pixels, so the origin is subtracted going in
 * and added back for redisplay.
 */
#include "effects/paint/AutoClone.h"

#include <algorithm>
#include <cstdio>

#include "brushengine/DabOfPaint.h"
#include "brushengine/StrokeOutput.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushengine/core/HostRecords.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "kvcore/KVPlatformUtilities.h"
#include "materials/patterns/NozzleLoad.h"
#include "materials/patterns/NozzleState.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "raster/RIP.h"
#include "raster/RandomStreams.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginTrack.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "selection/SelectionEffect.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/DrawingTarget.h"
#include "strokes/NozzleParams.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeHooks.h"
#include "strokes/StrokeUpdates.h"

namespace {

// Ticks between redisplays, and also the time the first cell gets when no script sets a count.
constexpr uint32_t kRedisplayTicks = 60;
// Memory reckoned for each touched tile when an area is tested for fit.
constexpr uint64_t kTileBytes = 230400;
constexpr short kBusyCursor = 4, kArrowCursor = -1;

bool& autocloning() {
  static bool on = false;
  return on;
}

bool NowCloning() { return clone_source && is_cloning_brush(bdef); }

// Positive dh moves right and positive dv down; Rect lists top before left, so the two alternate
// in the initialiser.
Rect Moved(const Rect& r, int dh, int dv) {
  return Rect{short(r.top + dv), short(r.left + dh), short(r.bottom + dv), short(r.right + dh)};
}

RainServices EngineServices() {
  RainServices s;
  s.lay_dab = [](int32_t x, int32_t y) {
    long pos[2] = {x, y};
    StructuredCloneParams clone = structured_clone_params(nozzle_state);
    // Separate declarations fix the order of the draws. Written as arguments of the call below,
    // they could be evaluated in another order and hand the random numbers to different
    // parameters.
    const long c7 = FixRand(), c6 = FixRand(), c5 = FixRand(), c2 = FixRand(), c1 = FixRand();
    Rect out{};
    dab_of_paint(pos, &out, c1, c2, 0x10000, 0x10000, c5, c6, c7, false, clone);
  };
  // Fills *grown whatever the answer, since callers redisplay that rectangle. With a dab reaching
  // 5 pixels each way, an area from 0 to 100 grows to -6 to 106, the extra pixel being a margin.
  s.fits = [](const Rect& area, Rect* grown) {
    Rect dab{};
    dab_max_rect(&dab, 0, 0);
    *grown = Rect{short(area.top + dab.top - 1), short(area.left + dab.left - 1),
                  short(area.bottom + dab.bottom + 1), short(area.right + dab.right + 1)};
    picture* target = get_drawing_buffer();
    long tiles = 0;
    if (target) {
      // A layer's buffer begins at the layer's own origin, so the document rectangle is moved back
      // by it before its tiles are counted.
      const short dh = target->is_document ? 0 : target->origin_h,
                  dv = target->is_document ? 0 : target->origin_v;
      const Rect in = Moved(*grown, -dh, -dv);
      tiles += n_tiles_touched(target, &in);
    }
    // Cloning also reads the source, at the place the clone offset leads to, so those tiles have
    // to fit as well.
    if (NowCloning()) {
      const Rect source = Moved(*grown, master_clone_delta_h, master_clone_delta_v);
      tiles += n_tiles_touched(clone_source, &source);
    }
    // From 4 GB up the tile count does not matter. Below that, 100 tiles need 23040000 bytes;
    // without a RIP instance memory is 0 and a single touched tile fails the test.
    const uint64_t memory = RIP_instance() ? RIP_instance()->GetTotalMemForApp() : 0;
    return memory >= (uint64_t(1) << 32) || uint64_t(tiles) * kTileBytes <= memory;
  };
  s.redisplay = [](const Rect& area) {
    Rect r = area;
    if (canvas::main_buffer) inval_picture_rect(canvas::main_buffer, &r);
  };
  // Without a hook this reports a press, so a run that could not be stopped by hand ends after its
  // first dab.
  s.mouse_down = [] { return !effects_hooks().take_mouse_down || effects_hooks().take_mouse_down(); };
  s.ticks = [] { return TKVPlatformUtilities::TickCount(); };
  s.build_nozzle = [] { return structured_clone_open(); };
  s.tiles = [](short* across, short* down) {
    picture* target = get_drawing_buffer();
    *across = target && target->color_db.valid() ? short(target->color_db->GetXTiles()) : 1;
    *down = target && target->color_db.valid() ? short(target->color_db->GetYTiles()) : 1;
  };
  return s;
}

// Picks a random point of r, in 16.16 pixels. The product needs 64 bits: a draw of 32768 over a
// width of 100 starting at 20 gives half the width, 50, plus 20, so x is 70 pixels.
void LayOne(const RainServices& s, const Rect& r) {
  const int32_t x =
      int32_t((int64_t(FixRand()) * (int64_t(r.right - r.left) << 16)) / 65536) + (int32_t(r.left) << 16);
  const int32_t y =
      int32_t((int64_t(FixRand()) * (int64_t(r.bottom - r.top) << 16)) / 65536) + (int32_t(r.top) << 16);
  if (s.lay_dab) s.lay_dab(x, y);
}

bool Pressed(const RainServices& s) { return s.mouse_down && s.mouse_down(); }
// With no clock the reading stays 0, so timed steps never come due.
uint32_t Ticks(const RainServices& s) { return s.ticks ? s.ticks() : 0; }

}  // namespace

// One shared set, returned by reference so that a caller can put other functions in. The loops
// test for an empty function before each call.
RainServices& rain_services() {
  static RainServices services = EngineServices();
  return services;
}

// Counts on the high side: a rectangle inside a single tile gives 2 rows by 2 columns, so 4 tiles.
// The rectangle is first clipped to the picture, and a null one stands for the whole picture.
short n_tiles_touched(picture* pic, const Rect* rect) {
  if (!pic) return 0;
  Rect r{0, 0, pic->height, pic->width};
  if (rect)
    r = Rect{std::max(rect->top, r.top), std::max(rect->left, r.left), std::min(rect->bottom, r.bottom),
             std::min(rect->right, r.right)};
  const int rows = (r.bottom - 1) / kRainTileSide - r.top / kRainTileSide + 2;
  const int cols = (r.right - 1) / kRainTileSide - r.left / kRainTileSide + 2;
  return short(rows * cols);
}

// Splits r step by step until the cells pass fits or both limits are reached; in the latter case
// the last grid is returned although it did not pass. Cells wider than tall get another column,
// others another row: limits permitting, 300 by 100 goes to 2 columns, 3 columns, then 3 columns
// by 2 rows.
void rain_cells(const Rect& r, short xt, short yt, const std::function<bool(const Rect& cell)>& fits,
                short* nx, short* ny) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  short x = 1, y = 1;
  int cw = w, ch = h;
  for (;;) {
    // The grid grows before it is tested, so the undivided area is not tried here; rain_over comes
    // this way only after that was found not to fit.
    if (x < xt && cw > ch) ++x;
    else if (y < yt) ++y;
    else if (x < xt) ++x;
    else break;
    cw = w / x;
    ch = h / y;
    bool all = true;
    for (short j = 0; all && j < y; ++j)
      for (short i = 0; all && i < x; ++i) {
        const Rect cell{short(r.top + j * ch), short(r.left + i * cw),
                        short(std::min(r.top + (j + 1) * ch, int(r.bottom))),
                        short(std::min(r.left + (i + 1) * cw, int(r.right)))};
        all = fits(cell);
      }
    if (all) break;
  }
  *nx = x;
  *ny = y;
}

long rain_over(const Rect& r, short origin_h, short origin_v, bool whole_fits, bool from_script, long count) {
  const RainServices& s = rain_services();
  long laid = 0;
  if (r.right <= r.left || r.bottom <= r.top) return 0;
  if (whole_fits) {
    autocloning() = true;
    uint32_t due = Ticks(s) + kRedisplayTicks;
    const Rect doc = Moved(r, origin_h, origin_v);
    // The conditions are tested after the dab, so at least one is laid even for a scripted count
    // of 0. A press ends a scripted run too.
    do {
      LayOne(s, r);
      ++laid;
      if (Ticks(s) > due) {
        if (s.redisplay) s.redisplay(doc);
        due = Ticks(s) + kRedisplayTicks;
      }
    } while (autocloning() && !Pressed(s) && !(from_script && laid >= count));
    autocloning() = false;
    if (s.redisplay) s.redisplay(doc);
    return laid;
  }
  short xt = 1, yt = 1;
  if (s.tiles) s.tiles(&xt, &yt);
  short nx = 1, ny = 1;
  rain_cells(
      r, xt, yt,
      [&](const Rect& cell) {
        Rect grown;
        return s.fits ? s.fits(Moved(cell, origin_h, origin_v), &grown) : true;
      },
      &nx, &ny);
  const int cw = (r.right - r.left) / nx, ch = (r.bottom - r.top) / ny;
  // Whole division: 100 dabs over 3 by 2 cells give 16 to a cell, 96 in all.
  const long quota = count / (long(nx) * ny);
  // The number of dabs the first cell received, -1 until it is finished. Later cells repeat that
  // number, which keeps the density even; timing each cell by itself would leave the slow ones
  // thinner.
  long first = -1;
  bool stop = false;
  // Without a script the whole grid is gone over again and again until a press; a script makes a
  // single pass.
  do {
    for (short j = 0; !stop && j < ny; ++j)
      for (short i = 0; !stop && i < nx; ++i) {
        const Rect cell{short(r.top + j * ch), short(r.left + i * cw),
                        short(std::min(r.top + (j + 1) * ch, int(r.bottom))),
                        short(std::min(r.left + (i + 1) * cw, int(r.right)))};
        long here = 0;
        const uint32_t until = Ticks(s) + kRedisplayTicks;
        for (;;) {
          LayOne(s, cell);
          ++here;
          ++laid;
          if (Pressed(s)) {
            stop = true;
            break;
          }
          // The first cell ends by quota in a script and by the clock otherwise. As the test
          // follows the dab, a quota of 0 still lays one dab per cell.
          if (first < 0) {
            if (from_script ? laid >= quota : Ticks(s) > until) break;
          } else if (here >= first) {
            break;
          }
        }
        if (first < 0) first = here;
        // Dabs reach past the cell's edges, so the grown rectangle is redisplayed, also for the
        // cell in which a press ended the run.
        Rect grown;
        if (s.fits) s.fits(Moved(cell, origin_h, origin_v), &grown);
        if (s.redisplay) s.redisplay(grown);
      }
  } while (!from_script && !stop);
  return laid;
}

namespace {

// An alert of its own template; the button hit (the first without alerts).
short StopTemplate(short id) {
  auto show = stroke_hooks().stop_alrt;
  return show ? show(id) : 1;
}

// Painting goes to the current layer: a watercolour brush only into a watercolour layer, any
// other brush not into one; a plug-in layer is locked for the run when its stroke asked for it,
// else committed like every kind but an image layer. False ends the run (its alert shown).
bool TakeLayer(canvas* doc, bool layer_target, bool from_script) {
  const bool wet = bdef.is_water_color_brush();
  cruiser* item = layer_target ? doc->current_layer : nullptr;
  if (!item) {
    if (!wet) return true;
    host_stop_alert(kAlertRainWatercolour);
    return false;
  }
  const LayerKind& kind = kind_of(item);
  if (wet) {
    if (kind.medium == LayerMedium::kWatercolour) return true;
    host_stop_alert(kAlertRainWatercolour);
    return false;
  }
  if (kind.medium == LayerMedium::kWatercolour) {
    StopTemplate(kAlertRainNotOnWatercolour);
    return false;
  }
  if (kind.group) return false;
  // The lock has to last for the whole rain, so it is not released here or in Rain but by
  // virtual_raindrops afterwards.
  if (kind.plugin_item && plugin_floater_locked()) {
    pf_lock(item);
    return true;
  }
  return effects::commit_layer(item, !from_script);
}

// The plug-in layer locked for the run is unlocked, whichever way the run ends.
void Unlock(canvas* doc) {
  if (!plugin_floater_locked()) return;
  if (doc->current_layer) pf_unlock(doc->current_layer);
  // Cleared even when no layer is current, so the request does not carry over into the next run.
  plugin_floater_locked() = false;
}

// The image hose needs a nozzle: the alert offers to build one from an open document.
bool HaveNozzle() {
  if (bdef.stroke_type != kStrokeImageHose || nozzle_state.nozzle) return true;
  if (StopTemplate(kAlertRainNoNozzle) != 1) return false;
  const RainServices& s = rain_services();
  // A successful build is not enough by itself: the nozzle must really be there before the hose
  // paints.
  return s.build_nozzle && s.build_nozzle() && nozzle_state.nozzle;
}

void ModalMenus(bool on) {
  if (auto modal = effects_hooks().modal_menu_state) modal(on);
}

long Rain(canvas* doc, Rect* area, Rect* changed, bool from_script, long count) {
  bool plain = false, layer_target = false, mask = false, whole = false;
  is_selection_effect(doc, &plain, &layer_target, &mask, &whole, false);
  if (!TakeLayer(doc, layer_target, from_script)) return 0;
  // This comes after TakeLayer because a commit there can change what is drawn into.
  if (!set_drawing_buffer()) {
    host_stop_alert(kAlertRainNoDrawing);
    return 0;
  }
  picture* target = get_drawing_buffer();
  if (!target) return 0;
  if (NowCloning()) {
    // Clone type 0 copies the source at each dab's own place; other types need their points.
    if (bdef.clone_type == 0) {
      clone_delta_h = clone_delta_v = 0;
      master_clone_delta_h = master_clone_delta_v = 0;
    } else if (clone_awaiting > 0) {
      host_sys_beep();
      return 0;
    }
    clone_awaiting = 0;
  }
  if (!HaveNozzle()) return 0;
  const short dh = target->is_document ? 0 : target->origin_h,
              dv = target->is_document ? 0 : target->origin_v;
  host_set_cursor(kBusyCursor);
  ModalMenus(true);
  // Opened only after the checks above, so a refused run begins no undo step. A return added
  // between here and the end would have to restore the menus and the cursor as well.
  start_undo_for_painting(kMenuTextAutoClone);
  const Rect r = Moved(*area, -dh, -dv);
  const RainServices& s = rain_services();
  Rect grown = *area;
  // The test takes document pixels and so gets *area, not r. The rectangle it fills in becomes the
  // one the caller invalidates.
  const bool fits = s.fits ? s.fits(*area, &grown) : true;
  *changed = grown;
  const long laid = rain_over(r, dh, dv, fits, from_script, count);
  ModalMenus(false);
  host_set_cursor(kArrowCursor);
  return laid;
}

}  // namespace

// *changed is emptied at once, so a run refused before painting leaves the caller an empty
// rectangle to redraw.
long virtual_raindrops(Rect* area, Rect* changed, bool from_script, long count) {
  canvas* doc = canvas::main_buffer;
  *changed = Rect{0, 0, 0, 0};
  if (!doc || !area || !glbTessary.bdef) return 0;  // no brush to rain with
  const long laid = Rain(doc, area, changed, from_script, count);
  Unlock(doc);
  return laid;
}

void do_auto_clone() {
  canvas* doc = canvas::main_buffer;
  if (!doc || bdef.is_computed_brush()) return;
  // The target test sets the effect rectangle; the rain decides itself what a layer needs.
  bool plain = false, layer_target = false, mask = false, whole = false;
  is_selection_effect(doc, &plain, &layer_target, &mask, &whole, false);
  // effect_rect is set by the test just above, so the two cannot change places. In a drawing mode
  // other than 0 the whole document is taken instead.
  Rect area = doc->drawing_mode() != 0 ? Rect{0, 0, doc->height, doc->width} : doc->effect_rect;
  Rect changed{};
  const long laid = virtual_raindrops(&area, &changed, false, 0);
  // The run is recorded with the dabs it laid, none included.
  rec_auto_clone(laid);
  inval_picture_rect(doc, &changed);
  doc->changed = true;
  host_menu_update();
  if (laid > 0) effects::effects_state().completed = true;
}

void rec_auto_clone(long count) {
  token_header h{kTokenAutoClone, 0, 12};
  token_put(&h, sizeof h, kValueHeader);
  // The token holds four bytes while long may be wider, so the count is narrowed before its
  // address is passed.
  const std::int32_t n = std::int32_t(count);
  token_put(&n, 4, kValueLongs);
}

bool proc_auto_clone(short op, session_channel* channel, token_header* header, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("auto_clone", proc_auto_clone);
      register_token(short(kTokenAutoClone), proc_auto_clone, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      std::int32_t n = 0;
      if (!kw_long(text, nullptr, &n, 1, 0) || !assure_eol(text)) return false;
      token_header h{kTokenAutoClone, 0, 12};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      token_put_inner(channel, &n, 4, kValueLongs);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::int32_t n = 0;
      if (!header || session_get_bytes(channel, &n, 4, kValueLongs)) return false;
      if (op == kHandlerPrintText) {
        char line[64];
        std::snprintf(line, sizeof line, "auto_clone %ld\n", long(n));
        script_output(line);
        return true;
      }
      canvas* doc = canvas::main_buffer;
      // Without a document playback counts as done and nothing is recorded.
      if (!doc) return true;
      bool plain = false, layer_target = false, mask = false, whole = false;
      is_selection_effect(doc, &plain, &layer_target, &mask, &whole, false);
      Rect area = doc->effect_rect, changed{};
      const long laid = virtual_raindrops(&area, &changed, true, n);
      // The number laid is recorded, not the number asked for: 100 spread over 6 cells is recorded
      // as 96, and a run cut short by a press as what it reached.
      rec_auto_clone(laid);
      inval_picture_rect(doc, &changed);
      doc->changed = true;
      host_menu_update();
      return true;
    }
    default:
      return true;
  }
}
