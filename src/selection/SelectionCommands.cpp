/*
 * Switches the selection on and off, builds rectangular and oval ones, inverts the mask, turns it
 * into paths, and holds the script handlers for such steps. A selection lives in the mask bytes of
 * the colour plane, in the outline traced from them, and in flags and bounds on the canvas;
 * dirty_selection() brings the last two in line after the mask has changed. Several helpers act on
 * canvas::main_buffer, so functions given a document swap it in around the call and put the
 * previous one back. Handlers write and read tokens that replay the same commands.
 */
#include "selection/SelectionCommands.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "framework/IndexString.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/SelectionPathHooks.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/records/Frisket.h"
#include "picture/tree/LayerListOps.h"
#include "scripting/Playback.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/floaters/Drop.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/paths/FrisketSet.h"
#include "selection/marquee/MarqueeDrawing.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskTrace.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/SelectionEffect.h"
#include "picture/model/TextCruiser.h"
#include "selection/SelectionMemory.h"
#include "selection/SelectionQueries.h"
#include "selection/hooks/SelectionShapeHooks.h"
#include "selection/hooks/SelectionViewHooks.h"

namespace {

constexpr short kStringList = 1;
constexpr short kPathAdjusterTool = 8;
constexpr short kDrawModeCategory = 223;
constexpr short kTextTool = 13;
// Token lengths include the 8-byte header: 18 is the header plus five shorts (four sides and the
// style), and 16 is the older form with the four sides only. Readers accept both.
constexpr short kRectSelectionLength = 18;
constexpr short kStyleLabel = 430;  // the script list's three style buttons: labels 430 to 432
constexpr short kOldRectSelectionLength = 16;
// Scripts up to this version deselected the layer along with the selection.
constexpr short kLastCombinedDeselectVersion = 5;

bool empty(Rect const& r) { return r.bottom <= r.top || r.right <= r.left; }

// Grows each side outwards: 10, 10, 20, 20 by 6 gives 4, 4, 26, 26. The result may leave the
// document.
Rect grown(Rect const& r, short by) {
  return Rect{short(r.top - by), short(r.left - by), short(r.bottom + by), short(r.right + by)};
}

// A rectangle outside the document comes back inverted, which empty() also reports as empty.
Rect clipped(canvas const* doc, Rect r) {
  r.top = std::max<short>(r.top, 0);
  r.left = std::max<short>(r.left, 0);
  r.bottom = std::min(r.bottom, doc->height);
  r.right = std::min(r.right, doc->width);
  return r;
}

Rect whole(canvas const* doc) { return Rect{0, 0, doc->height, doc->width}; }

// Takes the rectangle by value because inval_picture_rect() is given a writable pointer; the
// caller's own copy stays as it was.
void redraw(canvas* doc, Rect r) {
  if (doc && doc->GetEditArea()) inval_picture_rect(doc, &r);
}

void start_progress(short entry) {
  TKVStringUTF8 title;
  GetIndexString(title, kStringList, entry);
  host_progress_start(title.ToUTF8().c_str());
}

void clear_aborted() {
  if (auto f = layer_control_hooks().clear_aborted) f();
}

// Writes a token that has no payload. Its one option travels in the header's second field, where
// the handlers test bit 0.
void put_flagged(session_channel* channel, short token, uint16_t second) {
  token_header const header{uint16_t(token), second, kTokenHeaderSize};
  token_put_to(channel, &header, sizeof header, kValueHeader);
}

void write_rect_selection(session_channel* channel, Rect const& r, short style) {
  token_header const header{uint16_t(kTokenRectSelection), 0, uint32_t(kRectSelectionLength)};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  int16_t const values[5] = {r.top, r.left, r.bottom, r.right, style};
  token_put_to(channel, values, sizeof values, kValueShorts);
}

// Mask bytes of every word of a row flip (m becomes 255 - m); colours stay.
void invert_rows(IPictureDatabase* db, int first, int last, short width, uint32_t* row) {
  for (int v = first; v < last; ++v) {
    db->pb_get(v, 0, width, row);
    // Flips only the top byte: a mask of 0x40 (64) becomes 0xBF (191). Doing it twice restores the
    // row, which invert_selection() relies on when it is cancelled without an undo frame.
    for (int h = 0; h < width; ++h) row[h] ^= 0xFF000000u;
    db->pb_put(v, 0, width, row);
  }
}

}  // namespace

// Mode 0 stops the selection from limiting drawing but leaves `selection_active` alone, so callers
// that end a selection clear it themselves. Modes 1 and 2 activate the selection and differ in
// `draw_outside_selection`. Other modes change nothing on the document, though the palette is
// still refreshed.
void external_set_pencil(short mode) {
  canvas* doc = canvas::main_buffer;
  if (doc && mode >= 0 && mode <= 2) {
    if (mode == 0) {
      doc->selection_limits_drawing = 0;
    } else {
      doc->selection_limits_drawing = 1;
      doc->selection_active = 1;
      doc->draw_outside_selection = mode == 2 ? 1 : 0;
      if (doc->GetEditArea()) set_marquee_state(doc, true);
    }
    // Whether painting obeys the selection decides the brush engine's store procedures.
    if (auto choose = layer_ops_hooks().set_pen_type) choose();
  }
  palette_update_short(kDrawModeCategory, short(doc ? doc->drawing_mode() : 0), false);
}

// With a rectangle, the bounds grow to take it in and only that area is traced. With null, the
// whole document is traced and the bounds become whatever the trace finds, which is the way to go
// when the mask may have shrunk.
void dirty_selection(Rect const* r) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  queue* outline = mask_outline(doc);
  // The old outline's chunks serve the new one; those left over are freed after the trace.
  recycle_outline(doc);
  IPictureDatabase* mask = doc->plane(kColourPlane);
  if (r) {
    Rect bounds = doc->selection_bounds;
    // Empty bounds are replaced rather than joined; otherwise a leftover 0, 0, 0, 0 would stretch
    // the union to the document's corner.
    if (empty(bounds)) bounds = *r;
    else if (!empty(*r))
      bounds = Rect{std::min(bounds.top, r->top), std::min(bounds.left, r->left),
                    std::max(bounds.bottom, r->bottom), std::max(bounds.right, r->right)};
    doc->selection_bounds = clipped(doc, bounds);
    trace_marquee(mask, doc->selection_bounds, outline);
  } else {
    // Cleared before the full trace, so a mask in which nothing is found ends with no mask
    // selection.
    doc->mask_selection = 0;
    doc->selection_bounds = trace_marquee(mask, whole(doc), outline);
  }
  release_idle_edge_chunks(doc);
  // A non-empty outline means the mask itself is now the selection, so it no longer counts as
  // rendered from paths.
  if (!empty(doc->selection_bounds)) {
    doc->selection_rendered = 0;
    doc->mask_selection = 1;
  }
  inval_marquee_bits();
}

// Works in place, row by row, so a cancel has to undo the finished rows. False means that no
// inversion was kept: no document or pixels, an abort, no memory, or a cancel.
bool invert_selection(bool undoable) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->color_db.valid()) return false;
  if (undoable) {
    save_selection_undo(doc, nullptr, kInvertSelectionMenuText);
    if (host_test_abort()) {
      clear_aborted();
      return false;
    }
  }
  short const width = doc->width;
  // Asks for at least one word, so a width of 0 does not become a request for zero bytes.
  auto* row =
      static_cast<uint32_t*>(take_selection_memory(sizeof(uint32_t) * size_t(std::max<short>(width, 1))));
  if (!row) {
    host_stop_alert(kAlertOutOfMemory);
    if (undoable) undo(true);
    return false;
  }
  IPictureDatabase* db = doc->color_db;
  start_progress(kInvertProgressEntry);
  int done = 0;
  bool cancelled = false;
  for (int v = 0; v < doc->height && !cancelled; ++v) {
    invert_rows(db, v, v + 1, width, row);
    // Counts finished rows before the cancel test, so the row just inverted is included when the
    // work is turned back.
    done = v + 1;
    cancelled = host_progress_fraction(float(done) / float(doc->height));
  }
  host_progress_done();
  if (cancelled) {
    // Without a frame to roll back, the rows already done are turned back by hand.
    if (undoable) undo(true);
    else invert_rows(db, 0, done, width, row);
    give_selection_memory(row);
    clear_aborted();
    return false;
  }
  give_selection_memory(row);
  // Every mask byte has changed, so bounds and outline are found afresh. The inverse is no longer
  // described by the old rectangle or paths, and both are dropped below.
  dirty_selection(nullptr);
  doc->rectangle_selection = 0;
  doc->changed = true;
  if (!emptyqueue(&doc->friskets)) delete_all_friskets(doc);
  if (doc->GetEditArea()) doc->Invalidate();
  if (undoable) rec_invert_selection();
  host_menu_update();
  return true;
}

// Only switches the selection off: mask bytes, bounds and paths stay, so do_selection_reselect()
// can activate it again without a backup. Does nothing, and records nothing, when there is no
// selection.
void do_selection_none(canvas* doc) {
  if (!doc || !is_selection(doc, nullptr)) return;
  doc->selection_active = 0;
  if (doc->GetEditArea()) {
    set_marquee_state(doc, false);
    // set_marquee_state() hides the hot spots only when the marquee was showing; this call covers
    // a marquee that was already hidden.
    view_set_frisket_hotspot_display(doc, false);
  }
  canvas* const current = canvas::main_buffer;
  canvas::main_buffer = doc;
  external_set_pencil(0);
  canvas::main_buffer = current;
  host_menu_update();
  update_rt_corner_info(false);
  rec_deselect(true);
}

// Builds a shape from the rectangle and has it turned into the selection, combined as `mode` says.
// True means the selection was made and recorded; the hooks must be installed.
bool make_rect_selection(canvas* doc, Rect const* r, short mode, bool undoable) {
  SelectionShapeHooks const& shapes = selection_shape_hooks();
  if (!doc || !r || !shapes.make_shape || !shapes.shape_to_selection) return false;
  // Made before the undo frame, so a failure here leaves neither a frame nor a changed selection.
  shape* s = shapes.make_shape(doc, r, kShapeRectangle, 4, -1);
  if (!s) return false;
  if (undoable) save_frisket_only_undo(doc, kRectSelectionMenuText);
  // Needed besides the next call, which returns early without a selection and would leave the
  // marquee flag on. When there was a selection, the next call also records a deselect token ahead
  // of the rectangle's own.
  set_marquee_state(doc, false);
  do_selection_none(doc);
  shapes.shape_to_selection(doc, s, mode, false, false);
  canvas* const current = canvas::main_buffer;
  canvas::main_buffer = doc;
  external_set_pencil(2);
  canvas::main_buffer = current;
  // Only a fresh selection is known to be a plain rectangle; combined with an earlier one it may
  // have another outline, so the flag is cleared.
  if (mode == kSelectionNew) {
    doc->rectangle_selection = 1;
    doc->effect_rect = *r;
    // Noted here: the paths were drawn before the selection was known to be a rectangle.
    doc->selection_rect = doc->selection_bounds;
  } else {
    doc->rectangle_selection = 0;
  }
  rec_rect_selection(r, mode);
  host_menu_update();
  return true;
}

bool make_new_rect_selection(canvas* doc, Rect const* r, bool undoable) {
  return doc && make_rect_selection(doc, r, kSelectionNew, undoable);
}

// Opens no undo frame and records no token for the oval itself, though ending an earlier selection
// still records a deselect.
void make_new_oval_selection(canvas* doc, Rect const* r) {
  SelectionShapeHooks const& shapes = selection_shape_hooks();
  if (!doc || !r || !shapes.make_shape || !shapes.shape_to_selection) return;
  shape* s = shapes.make_shape(doc, r, kShapeOval, 4, -1);
  if (!s) return;
  do_selection_none(doc);
  shapes.shape_to_selection(doc, s, kSelectionNew, false, true);
}

// What gets selected depends on the tool: shape points, the characters of a text layer, or the
// whole document as a rectangle. The shape point case returns before any layers are dropped; the
// text case is tested after the drop.
void do_selection_all(bool drop_layers_first) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  // Under direct selection, the pen or the quick curve it selects every point of the shapes.
  if (short const tool = view_current_tool(); tool == 14 || tool == 32 || tool == 9 || tool == 10) {
    if (auto select = selection_shape_hooks().select_all_control_points) {
      select(doc);
      return;
    }
  }
  if (drop_layers_first) drop_all(doc);
  // Under the text tool a selected text layer selects all its characters instead.
  if (view_current_tool() == kTextTool && doc->current_layer && doc->current_layer->selected &&
      kind_of(doc->current_layer).text_item) {
    auto* item = static_cast<text_cruiser*>(doc->current_layer);
    if (auto select_all = text_renderer_hooks().select_all; select_all && item->text) select_all(item->text);
    return;
  }
  if (is_selection(doc, nullptr)) do_selection_none(doc);
  Rect const all = whole(doc);
  make_rect_selection(doc, &all, kSelectionNew, true);
  update_rt_corner_info(false);
  host_menu_update();
}

// Selects layers, or the control points of every top-level item under the shape tools; the
// document's mask selection is not touched.
void do_select_all() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  short const tool = view_current_tool();
  if (tool == 14 || tool == 32 || tool == 9 || tool == 10) {
    for (queue* q = doc->members.next; q && q != &doc->members; q = q->next)
      select_all_control_points_in(static_cast<cruiser*>(q));
    return;
  }
  if (doc->has_members()) select_all_floating_selections();
}

// Selects the whole document without an undo frame or a rectangle token. It therefore repeats the
// steps of make_rect_selection() instead of calling it, and sets the rectangle flag and working
// rectangle itself.
void new_frame_select_all() {
  canvas* doc = canvas::main_buffer;
  SelectionShapeHooks const& shapes = selection_shape_hooks();
  if (!doc || !shapes.make_shape || !shapes.shape_to_selection) return;
  Rect const all = whole(doc);
  shape* s = shapes.make_shape(doc, &all, kShapeRectangle, 4, -1);
  if (!s) return;
  set_marquee_state(doc, false);
  do_selection_none(doc);
  shapes.shape_to_selection(doc, s, kSelectionNew, false, false);
  set_marquee_state(doc, true);
  if (mask_entry* first = get_nth_mask(doc, 0)) select_mask(doc, first);
  doc->effect_rect = all;
  doc->rectangle_selection = 1;
  update_rt_corner_info(false);
}

void sel_window() {
  canvas* doc = canvas::main_buffer;
  auto visible = selection_view_hooks().visible_picture_rect;
  if (!doc || doc->rotation != 0 || !visible) return;
  Rect r;
  if (!visible(doc, &r)) return;
  // A corner above or left of the page moves the other one by as much: the size stays.
  if (r.top < 0) r.bottom = short(r.bottom - r.top);
  // For example, left -10 and right 90 become -10 and 100, and clipping then gives 0 to 100: still
  // 100 wide, if the document is that wide.
  if (r.left < 0) r.right = short(r.right - r.left);
  r = clipped(doc, r);
  if (empty(r)) return;
  make_rect_selection(doc, &r, kSelectionNew, true);
  update_rt_corner_info(false);
  inval_marquee_bits();
}

// Runs only for a mask selection in a document that has no paths yet; otherwise it returns without
// a frame or a token.
void do_selection_to_path(canvas* doc) {
  if (!doc || !emptyqueue(&doc->friskets) || !doc->mask_selection) return;
  // The frame keeps the paths even though there are none yet, so that undo takes the new ones
  // away, and the selection's flags, which drawing the paths changes.
  bool const framed = save_selection_undo(doc, nullptr, kSelectionToPathMenuText);
  if (framed) {
    save_frisket_undo(doc);
    save_selection_state_undo(doc);
  }
  frisket* group = generate_frisket_from_mask(doc, doc->selection_bounds);
  if (!group) {
    // Nothing was traced: the step just opened goes again, so that Undo does not offer it.
    if (framed && doc == canvas::main_buffer) undo(true);
    return;
  }
  // A group without members holds no path, so it is freed instead of being linked into the
  // document.
  if (emptyqueue(&group->holes)) {
    freefrisket(group);
  } else {
    // Flags are set before the group is linked at the end of the list, and change_friskets() comes
    // last, once the paths are in place and selected.
    group->flags |= kFrisketSelected | kFrisketRendered;
    group->grouplevel = -1;
    insqueue(doc->friskets.prev, group);
    select_all_friskets(doc, nullptr);
    change_friskets(doc);
    view_set_tool(kPathAdjusterTool);
    view_set_frisket_hotspot_display(doc, false);
  }
  rec_transform_selection();
  host_menu_update();
}

// Accepts either paths or a mask. The hook takes no document, so the right one has to be current
// while it runs.
void do_selection_to_shape(canvas* doc) {
  if (!doc || (emptyqueue(&doc->friskets) && !doc->mask_selection)) return;
  auto convert = selection_shape_hooks().convert_friskets_to_shapes;
  if (!convert) return;
  canvas* const current = canvas::main_buffer;
  canvas::main_buffer = doc;
  convert();
  canvas::main_buffer = current;
}

// Redrawing and hot spots follow only a real change of the flag, so repeated calls with the same
// value just refresh the menu. Nothing is recorded here, which lets other commands hide and show
// the marquee freely; do_set_marquee_state() is the recorded form.
void set_marquee_state(canvas* doc, bool show) {
  if (!doc) return;
  bool const was = doc->selection_marquee_flag != 0;
  doc->selection_marquee_flag = show ? 1 : 0;
  view_update_menu_category(kMarqueeMenuCategory, show);
  if (was && !show) {
    view_set_frisket_hotspot_display(doc, false);
    // The margin of 6 takes in what is drawn just outside the bounds.
    redraw(doc, grown(doc->selection_bounds, 6));
  } else if (!was && show) {
    // The edge lists are set up the first time the marquee is shown. The full trace that follows
    // also recomputes the bounds and the mask flag from the mask, so the mask must already be
    // right at this point.
    if (doc->edges[0].next == nullptr) {
      init_edges(doc);
      canvas* const current = canvas::main_buffer;
      canvas::main_buffer = doc;
      dirty_selection(nullptr);
      canvas::main_buffer = current;
    }
    if (view_current_tool() == kPathAdjusterTool && doc->selection_active)
      view_set_frisket_hotspot_display(doc, true);
  }
}

// The form for user and script steps: the token is written even when the state did not change.
void do_set_marquee_state(canvas* doc, bool show) {
  set_marquee_state(doc, show);
  rec_marquee_state(show);
}

// Only asks for a redraw around the working rectangle; the marquee flag and the selection stay.
void remove_marquee() {
  canvas* doc = canvas::main_buffer;
  if (doc) redraw(doc, grown(doc->effect_rect, 2));
}

void rec_rect_selection(Rect const* r, short mode) {
  if (r) write_rect_selection(nullptr, *r, mode);
}
void rec_deselect(bool none) { put_flagged(nullptr, kTokenDeselect, none ? 1 : 0); }
// The bit means hidden, so showing writes 0 and hiding writes 1, matching the "hide_marquee"
// keyword's alternate flag.
void rec_marquee_state(bool show) { put_flagged(nullptr, kTokenMarqueeState, show ? 0 : 1); }
void rec_transform_selection() { rec_token(kTokenTransformSelection); }
void rec_invert_selection() { rec_token(kTokenInvertSelection); }

// One handler serves the token's whole life: registration, parsing text into a token, listing its
// fields for the editor, printing it and playing it back. The four sides travel in the order top,
// left, bottom, right, followed by the style.
bool proc_rect_selection(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("rectangle_selection", proc_rect_selection);
      register_token(kTokenRectSelection, proc_rect_selection, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      static char const* const kKeys[4] = {"top", "left", "bottom", "right"};
      // Starts at zero so that a missing "style" is written as style 0. The limits on each side
      // keep the later narrowing to short exact.
      int32_t v[5] = {0, 0, 0, 0, 0};
      for (int i = 0; i < 4; ++i)
        if (!kw_long_within(text, kKeys[i], &v[i], -32767, 32767)) return false;
      if (kw_optional(text, "style") && !kw_long_within(text, nullptr, &v[4], 0, 2)) return false;
      if (!assure_eol(text)) return false;
      write_rect_selection(channel, Rect{short(v[0]), short(v[1]), short(v[2]), short(v[3])}, short(v[4]));
      return true;
    }
    case kHandlerEditorElement: {
      // The length is checked first because it decides whether a style field follows the sides.
      if (!header || (header->length != kRectSelectionLength && header->length != kOldRectSelectionLength))
        return false;
      for (short label = 82; label <= 85; ++label) {
        // The offset is noted before the value is skipped, so the list element refers to the start
        // of its own field.
        add_sl_short(label, get_session_offset(channel), -32767, 32767);
        if (session_get_bytes(channel, nullptr, 2, kValueShorts) != kReadOk) return false;
      }
      if (header->length != kRectSelectionLength) return true;
      add_sl_radio_buttons(kStyleLabel, get_session_offset(channel), 3);
      return session_get_bytes(channel, nullptr, 2, kValueShorts) == kReadOk;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      // Without a header the newer form is assumed. An older token fills only four values, leaving
      // v[4] at 0, which the range check below accepts as style 0.
      bool const styled = !header || header->length == kRectSelectionLength;
      if (header && header->length != kRectSelectionLength && header->length != kOldRectSelectionLength)
        return false;
      int16_t v[5] = {0, 0, 0, 0, 0};
      if (session_get_bytes(channel, v, styled ? 10 : 8, kValueShorts) != kReadOk) return false;
      if (v[4] < 0 || v[4] > 2) return false;
      if (mode == kHandlerPrintText) {
        char line[160];
        if (styled)
          std::snprintf(line, sizeof line, "rectangle_selection top %d left %d bottom %d right %d style %d\n",
                        v[0], v[1], v[2], v[3], v[4]);
        else
          std::snprintf(line, sizeof line, "rectangle_selection top %d left %d bottom %d right %d\n", v[0],
                        v[1], v[2], v[3]);
        script_output(line);
        return true;
      }
      canvas* doc = canvas::main_buffer;
      if (!doc) return false;
      // The playback transform comes before the clipping, since a moved or scaled rectangle may
      // reach past the document even if the recorded one did not.
      if (playback_state const* state = playback_of(text)) xform_Rect(state, v);
      Rect const r = clipped(doc, Rect{v[0], v[1], v[2], v[3]});
      if (!make_rect_selection(doc, &r, v[4], true)) return false;
      update_rt_corner_info(false);
      return true;
    }
    default:
      return true;
  }
}

// Two keywords share one token: "sel_none" sets bit 0 and ends the selection, "deselect" leaves it
// clear and deselects the layer. A missing header counts as "deselect".
bool proc_deselect(short mode, session_channel* channel, token_header* header, char** text, bool alternate) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword_alternate("sel_none", proc_deselect, true);
      register_keyword_alternate("deselect", proc_deselect, false);
      register_token(kTokenDeselect, proc_deselect, kNeedsDocument);
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      put_flagged(channel, kTokenDeselect, alternate ? 1 : 0);
      return true;
    case kHandlerPrintText:
      script_output(header && (header->second & 1) ? "sel_none\n" : "deselect\n");
      return true;
    case kHandlerPlayBack: {
      canvas* doc = canvas::main_buffer;
      if (!doc) return false;
      bool const none = header && (header->second & 1);
      // A version 5 script does both, whatever the bit says; from version 6 on, the bit picks one
      // of the two.
      if (playback_script_version() > kLastCombinedDeselectVersion) {
        if (none) do_selection_none(doc);
        else deselect_floater(doc, true);
      } else {
        do_selection_none(doc);
        deselect_floater(doc, true);
      }
      return true;
    }
    default:
      return true;
  }
}

// Stores "hide_marquee" as bit 0 set and "show_marquee" as clear. Playback turns the bit round
// into `show`, so a missing header shows the marquee.
bool proc_marquee_state(short mode, session_channel* channel, token_header* header, char** text,
                        bool alternate) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword_alternate("hide_marquee", proc_marquee_state, true);
      register_keyword_alternate("show_marquee", proc_marquee_state, false);
      register_token(kTokenMarqueeState, proc_marquee_state, kNeedsDocument);
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      put_flagged(channel, kTokenMarqueeState, alternate ? 1 : 0);
      return true;
    case kHandlerPrintText:
      script_output(header && (header->second & 1) ? "hide_marquee\n" : "show_marquee\n");
      return true;
    case kHandlerPlayBack:
      if (!canvas::main_buffer) return false;
      do_set_marquee_state(canvas::main_buffer, !(header && (header->second & 1)));
      return true;
    default:
      return true;
  }
}

bool proc_invert_selection(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("invert_selection", proc_invert_selection);
      register_token(kTokenInvertSelection, proc_invert_selection, 0x000a);
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      rec_token_direct(channel, kTokenInvertSelection);
      return true;
    case kHandlerPrintText:
      script_output("invert_selection\n");
      return true;
    case kHandlerPlayBack:
      // Passes the result on, so a cancelled or impossible inversion makes the step fail.
      return invert_selection(true);
    default:
      return true;
  }
}

bool proc_transform_selection(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("transform_selection", proc_transform_selection);
      register_token(kTokenTransformSelection, proc_transform_selection, kNeedsDocument);
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      rec_token_direct(channel, kTokenTransformSelection);
      return true;
    case kHandlerPrintText:
      script_output("transform_selection\n");
      return true;
    case kHandlerPlayBack:
      if (!canvas::main_buffer) return false;
      // Gives no result back: with paths already present, or without a mask selection, nothing
      // happens and the step still counts as done.
      do_selection_to_path(canvas::main_buffer);
      return true;
    default:
      return true;
  }
}
