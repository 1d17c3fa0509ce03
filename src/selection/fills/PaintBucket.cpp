/*
 * Carries out one click of the paint bucket and keeps the bucket's settings in step with the
 * property bar. fillmain takes its case from bucket_settings().what_to_fill, which has to be
 * stored there beforehand: decide_what_to_fill just returns its answer. The region and cel cases
 * also depend on the search flags that prepare_region_click leaves in the shared fill_values.
 * Those two cases mark pixels in a bitset and paint the marks, while the others pass a rectangle
 * to the row fills. Undo is then closed and the changed part of the document invalidated.
 */
#include "selection/fills/PaintBucket.h"

#include <algorithm>
#include <vector>

#include "colour/CurrentColors.h"
#include "picture/commands/LayerBounds.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"
#include "picture/model/UndoSave.h"
#include "picture/records/UserMask.h"
#include "selection/FillSourceHooks.h"
#include "selection/SelectionQueries.h"
#include "selection/fills/FloodFill.h"
#include "selection/fills/MarkFills.h"
#include "selection/fills/RegionFills.h"
#include "selection/hooks/SelectionViewHooks.h"

namespace {

constexpr int kBusyCursor = 4;
constexpr int kNormalCursor = -1;  // the arrow
constexpr short kNoCelTarget = -1;

bool PreserveTransparency() { return pref_preserve_transparency(); }

struct Offset {
  short dh = 0, dv = 0;
};
Offset OffsetOf(canvas* doc, picture* target) {
  if (!target || target == static_cast<picture*>(doc)) return {};
  return Offset{target->origin_h, target->origin_v};
}
Rect Moved(const Rect& r, short dv, short dh) {
  return Rect{short(r.top + dv), short(r.left + dh), short(r.bottom + dv), short(r.right + dh)};
}

bool ChannelSelected(canvas* doc) {
  mask_entry* m = doc ? doc->selected_mask : nullptr;
  return m && mask_type_has_store(m->type);
}

// The document's selection mask byte at a document point (unselected outside the picture).
uint32_t MaskByte(canvas* doc, short h, short v) {
  if (h < 0 || v < 0 || h >= doc->width || v >= doc->height || !doc->color_db.valid()) return 255;
  uint32_t px = 0;
  // pb_get takes the row first. The mask is the top byte of the pixel: 0 is fully selected, 255
  // unselected.
  doc->color_db->pb_get(v, h, 1, &px);
  return px >> 24;
}

// Gradient extents over the marks of a search: a bit set over totrect alone.
void BitsetExtents(const Rect& t) {
  const FillSourceHooks& h = fill_source_hooks();
  if (!h.bitsetextents || !fill_values.bitset) return;
  // Rows are padded to whole bytes, so 10 columns take 2 bytes. Bits count from the corner of t,
  // not from the target's. The minimum of 1 below keeps the buffer from being empty.
  const int width = t.right - t.left, rowBytes = (width + 7) / 8;
  std::vector<uint8_t> bits(size_t(std::max(rowBytes * (t.bottom - t.top), 1)), 0);
  for (int y = t.top; y < t.bottom; ++y)
    for (int x = t.left; x < t.right; ++x)
      if (is_marked(x, y)) sbit(bits.data() + size_t((y - t.top) * rowBytes), x - t.left);
  h.bitsetextents(bits.data(), rowBytes);
}

// x and y are target coordinates, like r. With `rect` the area itself is the shape whose extents
// are wanted; a searched region passes false, because its extents come from the marks through
// BitsetExtents.
void GradientArea(const Rect& r, short x, short y, bool rect) {
  const FillSourceHooks& h = fill_source_hooks();
  if (bucket_settings().fill_with != kFillGradient || !h.set_gradient_area) return;
  h.set_gradient_area(r, x, y);
  if (rect && h.rectextents) h.rectextents();
}

// The colour labels of `target` on marked pixels are named after the colour painted there.
void BackAnnotate(canvas* doc, picture* target) {
  auto rename = selection_view_hooks().back_annotate;
  if (!rename || !doc->GetEditArea()) return;
  for (queue* q = target->annotations.next; q && q != &target->annotations; q = q->next) {
    auto* a = static_cast<annotation_record*>(q);
    const short h = a->src.h, v = a->src.v;
    if (h < 0 || v < 0 || h >= target->width || v >= target->height || !is_marked(h, v)) continue;
    rename(doc, target, a, load_pixel(target, h, v) & 0x00FFFFFFu);
  }
}

}  // namespace

BucketSettings& bucket_settings() {
  static BucketSettings settings;  // for the program's run
  return settings;
}

picture* bucket_target(canvas* doc) {
  if (!doc) return nullptr;
  cruiser* item = doc->current_layer;
  if (!item) return doc;
  if (!kind_of(item).real_picture) return nullptr;
  return dynamic_cast<picture*>(item);
}

// The order of the tests decides. A selected mask channel comes first, then the cel setting, then
// the selection: with the cel setting on and a selection present, the answer is kFillCel unless a
// channel is selected.
short decide_what_to_fill(canvas* doc) {
  bool rectangular = false;
  const bool selection = is_selection(doc, &rectangular);
  if (ChannelSelected(doc))
    return !selection ? kFillRegion : rectangular ? kFillChannelInRect : kFillChannelInSelection;
  if (bucket_settings().layer_to_fill == 1) return kFillCel;
  if (!selection) return kFillRegion;
  return rectangular ? kFillRectSelection : kFillSelection;
}

// Returns true for a point off the target before the lock-out test, since there is no pixel to
// compare; fillmain later moves such a point to the nearest edge.
bool prepare_region_click(canvas* doc, picture* target, short x, short y) {
  FillValues& f = fill_values;
  bucket_settings().bucketloc = Point{y, x};
  f.fill_visible_layer = false;
  f.search_visibility_mask = false;
  if (x < 0 || y < 0 || x >= target->width || y >= target->height) return true;
  uint32_t value = load_pixel(target, x, y);
  // On a layer whose transparency may change, a top byte of 250 to 255 switches the search from
  // colour to the visibility mask. The table has to be built before vis_mask_xlate is read.
  if (target != static_cast<picture*>(doc) && !PreserveTransparency() && (value >> 24) > 249) {
    f.search_visibility_mask = true;
    InitMaskSearchTable();
    value = vis_mask_xlate[value >> 24];
  }
  return ChannelSelected(doc) || !bucket_settings().do_lockout ||
         (value & 0x00FFFFFFu) != (bucket_settings().lockout_pix & 0x00FFFFFFu);
}

bool fillmain(short x, short y, bool from_tool) {
  (void)from_tool;
  canvas* doc = canvas::main_buffer;
  picture* target = bucket_target(doc);
  if (!doc || !target || target->width <= 0 || target->height <= 0) return true;
  BucketSettings& s = bucket_settings();
  FillValues& f = fill_values;
  const bool channel = ChannelSelected(doc);
  // The search and the bitset fills take no target argument, so the destination reaches them
  // through fill_values and has to be set first.
  f.fill_to_user_mask = channel;
  f.fill_mds = channel ? doc->selected_mask : nullptr;
  f.pb_buffer = doc;
  f.pb_picture = target;
  host_set_cursor(kBusyCursor);
  const FillSource source{s.fill_with, fore_rgb_color & 0x00FFFFFFu};
  x = std::clamp<short>(x, 0, short(target->width - 1));
  y = std::clamp<short>(y, 0, short(target->height - 1));
  if (s.fill_with == kFillClone && !fill_source_available(kFillClone)) {
    host_set_cursor(kNormalCursor);
    host_stop_alert(kBucketNoCloneAlert);
    return false;
  }
  fill_preserve_transparency = PreserveTransparency;
  const Offset o = OffsetOf(doc, target);
  const short dx = short(x + o.dh), dy = short(y + o.dv);  // document coordinates
  const Rect docBounds{0, 0, doc->height, doc->width};
  // The document's area as the target sees it. For a layer at origin_h 30, origin_v 10 in a
  // document 200 wide and 100 high this is top -10, left -30, bottom 90, right 170.
  const Rect wholeDoc = Moved(docBounds, short(-o.dv), short(-o.dh));
  Rect totrect{0, 0, 0, 0};
  bool ok = true, searched = false, filled = true;
  // Copies the settings into fill_values, gets an empty bitset and marks the region round the
  // click. `searched` is set once the bitset exists, so that it is released further down even when
  // the fill fails. flood_search is tried first, except for cels; when it returns false,
  // seed_fill_search does the work.
  auto search = [&](short rule) {
    f.match_type = rule;
    f.fill_tolerance = s.fill_tolerance;
    f.fill_feather = s.fill_feather;
    f.fill_total_tolerance = short(s.fill_tolerance + s.fill_feather);
    f.match_luminance_min = s.match_luminance_min;
    f.rt_limit = s.rt_limit;
    if (!zerobitset()) return false;
    searched = true;
    if (rule == kMatchCel || !flood_search(x, y)) seed_fill_search(x, y);
    return true;
  };
  switch (s.what_to_fill) {
    case kFillWholeTarget:
      totrect = wholeDoc;
      GradientArea(totrect, x, y, true);
      ok = fillselection(target, &totrect, 1.0, false, kBucketUndoText, source);
      break;
    case kFillSelection: {
      // A mask byte above 127 means the click fell outside the selection, so what lies outside is
      // filled. That may reach anywhere in the document, hence wholeDoc instead of the selection's
      // bounds.
      const bool outside = MaskByte(doc, dx, dy) > 127;
      totrect = outside ? wholeDoc : Moved(doc->selection_bounds, short(-o.dv), short(-o.dh));
      GradientArea(totrect, x, y, true);
      ok = fillfrisket(target, &totrect, outside, 1.0, false, kBucketUndoText, source);
      break;
    }
    case kFillRegion:
    case kFillCel: {
      const bool cel = s.what_to_fill == kFillCel;
      // Colours are compared exactly just when tolerance, feather and antialiasing are all off;
      // antialiasing alone is enough to choose the tolerance rule.
      const bool exact = !s.fill_tolerance && !s.fill_feather && !s.fill_antialias;
      if (!search(cel ? kMatchCel : exact ? kMatchColour : kMatchTolerance)) {
        host_set_cursor(kNormalCursor);
        host_stop_alert(kBucketNoMemoryAlert);
        return false;
      }
      GradientArea(f.totrect, x, y, false);
      if (s.fill_with == kFillGradient) BitsetExtents(f.totrect);
      if (cel) ok = channel ? fillbitset(source) : cel_fillbitset(source);
      else if (!channel && (s.fill_antialias || s.fill_feather))
        ok = feather_fillbitset(source, s.fill_antialias);
      else ok = fillbitset(source);
      totrect = f.totrect;
      break;
    }
    case kFillRectSelection: {
      const Rect r = doc->effect_rect;
      const bool inside = dx >= r.left && dx < r.right && dy >= r.top && dy < r.bottom;
      if (!doc->rectangle_selection || inside) {
        totrect = doc->rectangle_selection ? Moved(r, short(-o.dv), short(-o.dh)) : wholeDoc;
        GradientArea(totrect, x, y, true);
        ok = fillselection(target, &totrect, 1.0, false, kBucketUndoText, source);
      } else {
        totrect = wholeDoc;
        GradientArea(totrect, x, y, true);
        f.totrect = totrect;
        ok = filloutsideselection(Moved(r, short(-o.dv), short(-o.dh)), source);
      }
      break;
    }
    case kFillChannelInSelection:
      // A click outside the selection fills nothing in the channel; `filled` then keeps the
      // document from being marked as changed or redrawn.
      if (MaskByte(doc, dx, dy) > 127) {
        filled = false;
        break;
      }
      totrect = Moved(doc->selection_bounds, short(-o.dv), short(-o.dh));
      GradientArea(totrect, x, y, true);
      ok = fillmask(target, &totrect, 1.0, false, kBucketUndoText, true, source);
      break;
    case kFillChannelInRect: {
      const Rect r = doc->effect_rect;
      if (!doc->rectangle_selection || dx < r.left || dx >= r.right || dy < r.top || dy >= r.bottom) {
        filled = false;
        break;
      }
      totrect = Moved(r, short(-o.dv), short(-o.dh));
      GradientArea(totrect, x, y, true);
      ok = fillmask(target, &totrect, 1.0, false, kBucketUndoText, false, source);
      break;
    }
    default:
      filled = false;
      break;
  }
  const bool incomplete = searched && f.fill_incomplete;
  // Labels take the colour now in the pixels and look up the marks, so this belongs after the fill
  // and before disposebitset.
  if (searched && ok) BackAnnotate(doc, target);
  if (searched) disposebitset();
  if (!ok) {
    // A stop asked for by the row callback also comes back as a failure; fill_stopped tells it
    // apart, so no memory alert is shown for it.
    if (!fill_stopped) host_stop_alert(kBucketNoMemoryAlert);
    host_set_cursor(kNormalCursor);
    if (incomplete) host_sys_beep();
    return true;
  }
  done_with_undo();
  if (filled) {
    Rect changed = Moved(totrect, o.dv, o.dh);
    changed.top = std::max<short>(changed.top, 0);
    changed.left = std::max<short>(changed.left, 0);
    changed.bottom = std::min(changed.bottom, doc->height);
    changed.right = std::min(changed.right, doc->width);
    if (doc->GetEditArea() && changed.bottom > changed.top && changed.right > changed.left)
      inval_picture_rect(doc, &changed);
    doc->changed = true;
    if (target != static_cast<picture*>(doc) && !PreserveTransparency())
      if (auto* l = dynamic_cast<layer*>(target)) recompute_mask_bounds(l, false);
  }
  host_menu_update();
  host_set_cursor(kNormalCursor);
  if (incomplete) host_sys_beep();
  return true;
}

// Keeps the exact 16.16 value for the slider and a rounded byte for the fill; adding 0x8000 rounds
// halves up, so 32.75 (0x20C000) gives 33. The total is recomputed here and in
// set_bucket_tolerance so that it stays the sum of the two bytes.
void set_bucket_color_feather(long value) {
  bucket_settings().slider_fill_feather = value;
  bucket_settings().fill_feather = short(std::clamp<long>((value + 0x8000) >> 16, 0, 255));
  bucket_settings().fill_total_tolerance =
      short(bucket_settings().fill_tolerance + bucket_settings().fill_feather);
  palette_update_fixed(kBucketFeatherItem, value, true);
}

void set_bucket_tolerance(long value) {
  bucket_settings().slider_fill_tolerance = value;
  bucket_settings().fill_tolerance = short(std::clamp<long>((value + 0x8000) >> 16, 0, 255));
  bucket_settings().fill_total_tolerance =
      short(bucket_settings().fill_tolerance + bucket_settings().fill_feather);
  palette_update_fixed(kBucketToleranceItem, value, true);
}

void toggle_bucket_antialias(bool on) {
  bucket_settings().fill_antialias = on;
  palette_update_bool(kBucketAntialiasItem, on, true);
}

void external_set_what_to_fill(short n) {
  bucket_settings().layer_to_fill = n == 1 ? 1 : 0;
  palette_update_short(kBucketWhatItem, bucket_settings().layer_to_fill, true);
}

void external_set_fill_with(short n) {
  bucket_settings().fill_with = std::clamp<short>(n, 0, kFillSourceCount - 1);
  palette_update_short(kBucketWithItem, bucket_settings().fill_with, true);
  palette_update_void(kBucketPreviewItem, true);
  palette_update_void(kBucketSelectorItem, true);
}

void init_bucket_palette() {
  palette_update_fixed(kBucketFeatherItem, bucket_settings().slider_fill_feather, true);
  palette_update_fixed(kBucketToleranceItem, bucket_settings().slider_fill_tolerance, true);
  palette_update_bool(kBucketAntialiasItem, bucket_settings().fill_antialias, true);
  // The radio groups show no choice until they are sent one.
  palette_update_short(kBucketWhatItem, bucket_settings().layer_to_fill, true);
  palette_update_short(kBucketWithItem, bucket_settings().fill_with, true);
}

// The slider is given the address of the setting itself. The changeproc therefore finds the new
// value there and passes it through the setter, which brings the byte, the total and the bar up to
// date.
void bucket_color_feather_stuffer(slider* s) {
  if (s) s->value = &bucket_settings().slider_fill_feather;
}
void bucket_tolerance_stuffer(slider* s) {
  if (s) s->value = &bucket_settings().slider_fill_tolerance;
}
void bucket_color_feather_changeproc() { set_bucket_color_feather(bucket_settings().slider_fill_feather); }
void bucket_tolerance_changeproc() { set_bucket_tolerance(bucket_settings().slider_fill_tolerance); }

// Steps of an eighth turn, starting a quarter turn round: direction 0 gives 2 * 51472 = 102944 and
// direction 6 wraps to 0.
long legacy_direction_angle(short direction) {
  constexpr long kQuarterPi = 51472;
  if (direction < 0 || direction > 7) return -1;
  return ((direction + 2) % 8) * kQuarterPi;
}

// Translates the legacy codes, whose numbers differ from the settings': `with` 2 is the gradient
// and 3 the clone source. A `what` of 3 or an unknown code means the whole target, an unknown
// `with` the plain colour. Property-bar items are sent just for settings that change.
void set_fill_parms(short what, short with, short direction) {
  short newWhat = kFillWholeTarget, layer = 0;
  switch (what) {
    case 0:
      newWhat = kFillRegion;
      break;
    case 1:
      newWhat = kFillRectSelection;
      break;
    case 2:
      newWhat = kFillSelection;
      break;
    case 4:
      newWhat = kFillCel;
      layer = 1;
      break;
    default:
      break;
  }
  if (newWhat != bucket_settings().what_to_fill || layer != bucket_settings().layer_to_fill) {
    bucket_settings().what_to_fill = newWhat;
    bucket_settings().layer_to_fill = layer;
    palette_update_short(kBucketWhatItem, layer, true);
  }
  const short newWith = with == 2 ? kFillGradient : with == 3 ? kFillClone : kFillColour;
  if (newWith != bucket_settings().fill_with) {
    bucket_settings().fill_with = newWith;
    palette_update_short(kBucketWithItem, newWith, true);
    palette_update_void(kBucketPreviewItem, true);
  }
  const long angle = legacy_direction_angle(direction);
  if (angle >= 0 && fill_source_hooks().set_gradient_angle) fill_source_hooks().set_gradient_angle(angle);
}

void set_mask_threshold(long value) {
  bucket_settings().mask_threshold = std::clamp<long>(value, 0, 1L << 16);
  // Dividing by 257 maps 0 .. 65536 to 0 .. 255: 65536 gives 255 and 32768 gives 127. fillmain
  // hands the result to the search.
  bucket_settings().match_luminance_min = short(bucket_settings().mask_threshold / 257);
}
