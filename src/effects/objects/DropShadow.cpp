/*
 * Makes a blurred, offset black silhouette of a layer, puts it in a new group beneath that layer
 * and, on request, collapses the group into one layer. drop_shadow_proc walks down through groups,
 * converts items that are no image layer and calls create_drop_shadow on each layer; its outermost
 * call opens and closes the one undo frame for all of them. Dialog, playback and recording share
 * the settings object, so it must be filled in before the work starts. The token's fields are
 * written, read and shown in the editor in one fixed order that those places must keep in step.
 */
#include "effects/objects/DropShadow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "effects/objects/ShadowBlur.h"
#include "framework/IndexString.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerCollapse.h"
#include "raster/Queue.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/floaters/FloaterSelection.h"

namespace {

// The header plus 20 bytes of fields, four of 2 bytes and three of 4; a field added to PutFields
// changes this too.
constexpr std::uint32_t kTokenLength = 28;
// Counted in UTF-16 units, so a character outside the basic plane takes two.
constexpr std::size_t kGroupNameLength = 32;
constexpr double kFullTurn = 6.283185307179586;
// Script editor labels (list 24).
constexpr short kLabelDx = 259, kLabelDy = 260, kLabelCollapse = 261, kLabelOpacity = 262, kLabelRadius = 263,
                kLabelAngle = 264, kLabelThinness = 265;

// A layer that must become an image layer first: any other kind, or a reference layer.
bool NeedsConverting(cruiser* item) {
  // This test must come first: the cast below is valid only for an item that is an image layer.
  if (!kind_of(item).real_picture) return true;
  return static_cast<layer*>(item)->reference_kind != 0;
}

// Converts `item`, asking first on the command's own call; the image layer that took its place,
// or none when it stays as it was.
layer* Converted(canvas* doc, cruiser* item, bool top) {
  // The conversion hooks return nothing, so the new layer is found by its position: the neighbour
  // in front is remembered, and whatever follows it afterwards is the replacement. Only the
  // outermost call asks, so members of a group are converted without a question each.
  LayerCommandHooks& hooks = layer_command_hooks();
  if (top && (!hooks.commit_all_dialog || !hooks.commit_all_dialog(item))) return nullptr;
  queue* before = item->prev;
  const bool reference = kind_of(item).real_picture;
  void (*convert)(cruiser*) = reference ? hooks.reference_to_floater : hooks.commit_to_floater;
  if (!convert || !before) return nullptr;
  convert(item);
  auto* made = static_cast<cruiser*>(before->next);
  // The same item still in place, or one that still needs converting, means the conversion did not
  // happen.
  if (!made || made == item || NeedsConverting(made)) return nullptr;
  auto* l = static_cast<layer*>(made);
  select_floater(doc, l, false, false, true);
  return l;
}

// Drops the records a frame took after `marker` (the grouping of a failed collapse): their items
// are gone, and undo must not bring them back.
void DropRecordsAfter(undo_stack_entry* frame, queue* marker) {
  // Works backwards from the newest record. If the frame was empty when the marker was taken, the
  // marker is the list head itself and the loop ends once the list is empty again.
  if (!frame || !marker) return;
  while (frame->records.prev != marker && !emptyqueue(&frame->records)) {
    auto* r = static_cast<undo_record*>(frame->records.prev);
    remqueue(r);
    delete r;
  }
}

void host_undo_paste_enables() {
  if (undo_hooks().undo_paste_enables) undo_hooks().undo_paste_enables();
}

// The member types have the exact sizes stored in the token. Opacity is a fraction of 65536, so
// 32768 is one half.
struct TokenFields {
  short dx = 0, dy = 0, collapse = 0;
  std::uint16_t opacity = 0;
  float radius = 0, angle = 0, thinness = 0;
};

// The writer is passed in so that recording, through token_put, and parsing, through
// token_put_inner, produce the same layout.
template <class Put>
void PutFields(const TokenFields& f, Put put) {
  token_header h{kTokenCreateDropShadow, 0, kTokenLength};
  put(&h, sizeof h, kValueHeader);
  put(&f.dx, 2, kValueShorts);
  put(&f.dy, 2, kValueShorts);
  put(&f.collapse, 2, kValueShorts);
  put(&f.opacity, 2, kValueShorts);
  put(&f.radius, 4, kValueLongs4);
  put(&f.angle, 4, kValueLongs4);
  put(&f.thinness, 4, kValueLongs4);
}

// Reads in the order PutFields writes. The first failed read ends the chain, and the fields after
// it keep their zeros.
bool GetFields(session_channel* channel, TokenFields* f) {
  return !(session_get_bytes(channel, &f->dx, 2, kValueShorts) ||
           session_get_bytes(channel, &f->dy, 2, kValueShorts) ||
           session_get_bytes(channel, &f->collapse, 2, kValueShorts) ||
           session_get_bytes(channel, &f->opacity, 2, kValueShorts) ||
           session_get_bytes(channel, &f->radius, 4, kValueLongs4) ||
           session_get_bytes(channel, &f->angle, 4, kValueLongs4) ||
           session_get_bytes(channel, &f->thinness, 4, kValueLongs4));
}

// A float of a token within its range; what is no number takes the range's lower end.
float Within(float v, float lo, float hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }

}  // namespace

// One object for the whole run, created on first use; callers get a reference, so changes last
// until the next command.
DropShadowSettings& drop_shadow_settings() {
  static DropShadowSettings settings;
  return settings;
}

TKVStringUTF8 shadow_group_name(const TKVStringUTF8& format, const TKVStringUTF8& layer_name) {
  const std::string f = format.ToUTF8(), name = layer_name.ToUTF8();
  // Only one %s (and %% escapes) may reach snprintf: the format comes from a resource file.
  int conversions = 0;
  bool safe = true;
  // Counts the conversions: "%s shadow" gives one, "%%" is stepped over as a pair, and "%d" or a
  // lone "%" at the end rules the format out. A format that does not pass leaves the layer's own
  // name as the result.
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%') continue;
    if (i + 1 < f.size() && f[i + 1] == '%') {
      ++i;
    } else if (i + 1 < f.size() && f[i + 1] == 's') {
      ++conversions;
      ++i;
    } else {
      safe = false;
    }
  }
  std::string text = name;
  if (safe && conversions == 1) {
    // Always large enough: the name replaces the two characters of %s, each %% shrinks to one, and
    // the extra byte holds the terminator.
    std::vector<char> buf(f.size() + name.size() + 1);
    std::snprintf(buf.data(), buf.size(), f.c_str(), name.c_str());
    text = buf.data();
  }
  TKVStringUTF8 out;
  out.FromCPtr(text.c_str());
  std::u16string units = out.GetUTF16();
  if (units.size() > kGroupNameLength) {
    std::size_t cut = kGroupNameLength;
    // If unit 31 is the first half of a surrogate pair, the name is cut to 31 units.
    if (cut > 0 && units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF) --cut;  // no half pair
    units.resize(cut);
    out.FromUTF16(units);
  }
  return out;
}

// Returns false when no shadow was made or the requested collapse failed. Up to the grouping the
// shadow belongs to this function alone, so each earlier failure just disposes of it.
bool create_drop_shadow(canvas* doc, layer* source) {
  if (!doc || !source || !source->color_db.valid()) return false;
  const DropShadowSettings& s = drop_shadow_settings();
  Rect reach{0, 0, 0, 0};
  compute_shadow_sidebearing(s.radius, s.angle, s.thinness, &reach);
  const Rect b = source->bounds;
  const int h = b.bottom - b.top, w = b.right - b.left;
  // The reach is signed, top and left being subtracted: a layer 100 high with a reach of -10 to 10
  // needs 120 rows, and its own first row lands on row 10.
  const int sh = h + reach.bottom - reach.top, sw = w + reach.right - reach.left;
  // Bounds and store sizes are shorts, so larger shadows are refused before anything is allocated.
  if (h <= 0 || w <= 0 || sh > 32767 || sw > 32767) return false;

  // The fill is fully transparent black, which leaves the margin around the silhouette empty for
  // the blur to spread into.
  layer* shadow = make_picture_scrap(short(sh), short(sw), 0xFF000000u);
  if (!shadow) return false;
  std::vector<uint32_t> row;
  try {
    row.resize(size_t(sw));
  } catch (const std::bad_alloc&) {
    dispose_picture(shadow);
    return false;
  }
  // The silhouette: the layer's transparency in black, or opaque black without transparency.
  for (int r = 0; r < h; ++r) {
    // Bounds are in document coordinates and the store has its own: with a top of 40 and origin_v
    // of 30, reading starts at store row 10.
    source->color_db->pb_get(short(r + b.top - source->origin_v), short(b.left - source->origin_h), short(w),
                             row.data());
    for (int x = 0; x < w; ++x) row[size_t(x)] = source->use_mask ? row[size_t(x)] & 0xFF000000u : 0u;
    shadow->color_db->pb_put(short(r - reach.top), short(-reach.left), short(w), row.data());
  }
  Rect all{0, 0, short(sh), short(sw)};
  // On failure or a stop the flag is cleared and the layer has not been touched yet.
  if (!motion_blur_mask(shadow, &all, s.radius, s.angle, s.thinness)) {
    effects::aborted = false;
    dispose_picture(shadow);
    return false;
  }

  // The layer's bounds moved by the offset and widened by the reach: a left of 50 with offset 8
  // and reach -10 gives 48. The size stays sw by sh, matching the store.
  shadow->bounds =
      Rect{short(b.top + s.y_offset + reach.top), short(b.left + s.x_offset + reach.left),
           short(b.bottom + s.y_offset + reach.bottom), short(b.right + s.x_offset + reach.right)};
  // Store pixel (0, 0) lies at the top left corner of the bounds.
  shadow->origin_h = shadow->bounds.left;
  shadow->origin_v = shadow->bounds.top;
  shadow->use_mask = 1;
  shadow->selected = false;
  GetIndexString(shadow->name, 1, kStringShadowName);
  shadow->opacity = s.opacity;
  shadow->feather = 0;
  shadow->painted_mask = true;
  shadow->selection_bounds = all;
  shadow->selection_active = 0;
  shadow->mask_inverted = source->mask_inverted;
  shadow->background_mask = source->background_mask;
  shadow->background_inverted = source->background_inverted;
  shadow->transparency_shown = source->transparency_shown;
  shadow->view_mask = source->view_mask;
  host_menu_update();
  inval_picture_rect(doc, &shadow->bounds);

  cruiser_group* group = make_empty_cruiser_group();
  if (!group) {
    host_stop_alert(kAlertDropShadowGroup);
    dispose_picture(shadow);
    return false;
  }
  group->open = false;
  // The group takes over the layer's selected state; the old value is kept for the case that the
  // collapse fails.
  const bool wasSelected = source->selected;
  group->selected = wasSelected;
  source->selected = false;
  TKVStringUTF8 format;
  GetIndexString(format, 1, kStringShadowGroupFormat);
  group->name = shadow_group_name(format, source->name);
  const bool wasCurrent = doc->current_layer == source;
  if (wasCurrent) host_inval_floating_selection(doc, source);

  undo_stack_entry* frame = top_undo_frame(doc);
  // The newest record before the grouping. Everything added after it can be dropped again if the
  // collapse fails.
  queue* marker = frame ? frame->records.prev : nullptr;
  add_undo_insert(group, doc);
  // The group is linked in right behind the layer before the layer is unlinked, so it ends up in
  // the layer's place.
  insqueue(source, group);
  // Recorded while the layer is still linked at its old place; it is taken out only on the next
  // line.
  add_undo_move(source);
  remqueue(source);
  insqueue(&group->members, source);
  add_undo_insert(shadow, doc);
  insqueue(&group->members, shadow);  // first member: below the layer
  // Members sit one level below the group, which takes the layer's former depth: a layer at 0
  // becomes a member at 1.
  group->depth = source->depth;
  source->depth = shadow->depth = short(group->depth + 1);
  compute_group_rect(group);

  if (wasCurrent) set_floating_picture(doc, group);
  host_inval_floating_selection(doc, group);
  doc->changed = true;
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
  if (!s.collapse) return true;

  const bool active = doc->current_layer == group;
  if (layer* collapsed = collapse_group_2(group)) {
    // The result is linked in while the group still marks the place in the list.
    insqueue(group, collapsed);
    add_undo_insert(collapsed, doc);
    add_undo_delete(group, doc);
    add_undo_delete(source, doc);
    if (active) set_floating_picture(doc, nullptr);
    host_flo_reset(true);
    host_menu_update();
    return true;
  }
  // The grouping is taken apart by hand, and its records go with it.
  host_stop_alert(kAlertDropShadowGroup);
  // The layer must leave the group before the group is disposed of, or it would go with it. Linked
  // in before the group, it is back in its old place once the group is unlinked.
  remqueue(source);
  insqueue(group->prev, source);
  source->depth = group->depth;
  source->selected = wasSelected;
  remqueue(group);
  group->next = group->prev = nullptr;
  DropRecordsAfter(frame, marker);
  // The group is about to disappear and must not stay current; the layer becomes current again
  // only if it was so before.
  if (active) {
    deselect_floater(doc, false);
    if (wasCurrent) set_floating_picture(doc, source);
  }
  dispose_cruiser(group);  // with the shadow
  host_flo_reset(true);
  host_menu_update();
  return false;
}

// Recurses into groups with `top` false, so that only the outermost call asks questions and
// handles the undo frame. The first failure ends the walk, but members already given a shadow keep
// it. An empty group counts as success.
bool drop_shadow_proc(canvas* doc, cruiser* item, bool top) {
  if (!doc || !item) return false;
  if (top) init_operations_undo(kMenuTextDropShadow);
  bool ok = true;
  if (kind_of(item).group) {
    cruiser_group* group = as_group(item);
    // One question covers the whole group; without a dialog hook the answer is no.
    if (top && group_needs_commit(group)) {
      LayerCommandHooks& hooks = layer_command_hooks();
      ok = hooks.commit_all_dialog && hooks.commit_all_dialog(group);
    }
    for (queue* q = group->members.next; ok && q != &group->members;) {
      queue* next = q->next;  // the member is replaced by its new group in the same place
      ok = drop_shadow_proc(doc, static_cast<cruiser*>(q), false);
      q = next;
    }
    // The new shadows may reach past the old members, so the group's rectangle is worked out
    // again, even after a failure.
    compute_group_rect(group);
    if (doc->current_layer == group) host_inval_floating_selection(doc, group);
  } else {
    layer* l = NeedsConverting(item) ? Converted(doc, item, top) : static_cast<layer*>(item);
    ok = l && create_drop_shadow(doc, l);
  }
  if (ok) host_undo_paste_enables();
  // The frame is closed on failure as well, so whatever was done can still be undone in one step.
  if (top) done_with_undo();
  return ok;
}

// Without a dialog the settings are used as they stand. A cancelled dialog or a failed shadow
// records no token.
void do_create_drop_shadow(bool (*dialog)(DropShadowSettings* settings)) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !is_floating(doc) || !doc->current_layer) return;
  if (dialog && !dialog(&drop_shadow_settings())) return;
  if (!drop_shadow_proc(doc, doc->current_layer, true)) return;
  rec_create_drop_shadow();
  if (dialog) effects::effects_state().completed = true;
}

void rec_create_drop_shadow() {
  const DropShadowSettings& s = drop_shadow_settings();
  const TokenFields f{s.x_offset, s.y_offset, short(s.collapse ? 1 : 0), s.opacity, s.radius,
                      s.angle,    s.thinness};
  PutFields(f, [](const void* p, size_t n, short kind) { token_put(p, std::int32_t(n), kind); });
}

bool proc_create_drop_shadow(short op, session_channel* channel, token_header* header, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("create_drop_shadow", proc_create_drop_shadow);
      register_token(short(kTokenCreateDropShadow), proc_create_drop_shadow,
                     kNeedsDocument | kNeedsFloatingLayer);
      return true;
    case kHandlerParseText: {
      TokenFields f;
      double opacity = 0;
      std::int32_t dx = 0, dy = 0;
      // The offsets are read as 32-bit numbers but limited to what a short holds, so the narrowing
      // below loses nothing.
      if (!kw_long(text, "dx", &dx, -32767, 32767) || !kw_long(text, "dy", &dy, -32767, 32767) ||
          !kw_short(text, "collapse", &f.collapse, 0, 1) || !kw_double(text, "opacity", &opacity, 0.0, 1.0) ||
          !kw_float(text, "radius", &f.radius, 0.0f, 1000.0f) ||
          !kw_float(text, "angle", &f.angle, 0.0f, float(kFullTurn)) ||
          !kw_float(text, "thinness", &f.thinness, 0.01f, 1.0f) || !assure_eol(text))
        return false;
      f.dx = short(dx);
      f.dy = short(dy);
      // Rounds to the nearest 1/65536 and caps the top: 0.5 becomes 32768, while 1.0 would be
      // 65536 and is stored as 65535, which still prints as 1.000.
      f.opacity = std::uint16_t(std::min(65535.0, std::trunc(opacity * 65536.0 + 0.5)));
      PutFields(f, [channel](const void* p, size_t n, short kind) {
        token_put_inner(channel, p, std::int32_t(n), kind);
      });
      return true;
    }
    case kHandlerEditorElement:
      // Each control takes the current offset first, and the read after it moves on to the next
      // field; swapping the two would tie the control to the wrong value.
      add_sl_short(kLabelDx, get_session_offset(channel), 1, 0);
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      add_sl_short(kLabelDy, get_session_offset(channel), 1, 0);
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      add_sl_check_box(kLabelCollapse, get_session_offset(channel));
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      add_sl_slider_ushort(kLabelOpacity, get_session_offset(channel), 0, 65535, 16, 1);
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      add_sl_slider_float(kLabelRadius, get_session_offset(channel), 0.0f, 1000.0f, 0.5f, 0);
      if (session_get_bytes(channel, nullptr, 4, kValueLongs4)) return false;
      // Angles are in radians, and the step is one degree.
      add_sl_slider_float(kLabelAngle, get_session_offset(channel), 0.0f, float(kFullTurn), 0.017453292f, 5);
      if (session_get_bytes(channel, nullptr, 4, kValueLongs4)) return false;
      add_sl_slider_float(kLabelThinness, get_session_offset(channel), 0.01f, 1.0f, 0.01f, 0);
      if (session_get_bytes(channel, nullptr, 4, kValueLongs4)) return false;
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      TokenFields f;
      if (!header || !GetFields(channel, &f)) return false;
      if (op == kHandlerPrintText) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "create_drop_shadow dx %d dy %d collapse %d opacity %5.3f radius %6.3f angle %7.2f "
                      "thinness %5.3f\n",
                      f.dx, f.dy, f.collapse, double(f.opacity) / 65536.0, double(f.radius), double(f.angle),
                      double(f.thinness));
        script_output(line);
        return true;
      }
      DropShadowSettings& s = drop_shadow_settings();
      // The parser's ranges are applied again, since a token may hold other values: an offset of
      // -32768 becomes -32767, and a thinness of 0 becomes 0.01.
      s.x_offset = std::clamp<short>(f.dx, -32767, 32767);
      s.y_offset = std::clamp<short>(f.dy, -32767, 32767);
      s.collapse = f.collapse != 0;
      s.opacity = f.opacity;
      s.radius = Within(f.radius, 0.0f, 1000.0f);
      s.angle = Within(f.angle, 0.0f, float(kFullTurn));
      s.thinness = Within(f.thinness, 0.01f, 1.0f);
      canvas* doc = canvas::main_buffer;
      // Recorded only when the shadow was made, yet playback answers true either way; false is
      // kept for a token that cannot be read.
      if (doc && doc->current_layer && drop_shadow_proc(doc, doc->current_layer, true))
        rec_create_drop_shadow();
      return true;
    }
    default:
      return true;
  }
}
