/*
 * Moves a mask selection and carries that move through the script system, and builds a whole-layer
 * path selection for a layer that has none. A successful move records itself as a token. The token
 * handler turns script text into the same token, prints it, exposes its two values to the editor,
 * or plays it by calling the move again, which then records once more. The token is a header
 * followed by dx and dy as 16-bit values, in that order.
 */
#include "selection/SelectionTranslate.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "framework/IndexString.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/UndoSave.h"
#include "picture/records/Frisket.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/SelectionCommands.h"
#include "selection/fills/MaskedFills.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketRendering.h"
#include "selection/paths/FrisketSet.h"

namespace {

constexpr std::uint32_t kLength = kTokenHeaderSize + 4;
// The script list's labels of dx and dy.
constexpr short kDxLabel = 154, kDyLabel = 155;
// The default path name (string 289 of list 1, followed by a count) and the wait cursor.
constexpr short kMessagesList = 1, kDefaultPathNameEntry = 289;
constexpr int kWaitCursor = 4;

void write(session_channel* channel, short dx, short dy) {
  token_header const header{std::uint16_t(kTokenTranslateSelection), 0, kLength};
  std::int16_t const values[2] = {dx, dy};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, values, sizeof values, kValueShorts);
}

}  // namespace

bool sel_trans(canvas* doc, short dx, short dy) {
  if (!doc || (dx == 0 && dy == 0)) return false;
  Rect const old = doc->selection_bounds;
  Rect moved{short(old.top + dy), short(old.left + dx), short(old.bottom + dy), short(old.right + dx)};
  // Tested before clipping and before anything is changed, so a refused move leaves no undo step
  // and no token.
  if (moved.top >= doc->height || moved.bottom < 0 || moved.left >= doc->width || moved.right < 0)
    return false;
  // The stored bounds are cut to the picture: in a width of 100, a selection from 70 to 95 moved
  // by 20 becomes 90 to 100.
  if (moved.top < 0) moved.top = 0;
  if (moved.left < 0) moved.left = 0;
  if (moved.bottom > doc->height) moved.bottom = doc->height;
  if (moved.right > doc->width) moved.right = doc->width;
  set_marquee_state(doc, false);
  // Uses the old bounds and runs before translate_selection, while the mask still holds the
  // selection at its old place.
  invalidate_marquee(&old, mask_outline(doc));
  // The undo step has to be saved before the pixels move, or it would hold the moved mask.
  save_selection_undo(doc, nullptr, kTranslateSelectionMenuText);
  translate_selection(doc, dx, dy);
  doc->selection_bounds = moved;
  dirty_selection(&moved);
  doc->changed = true;
  set_marquee_state(doc, true);
  rec_translate_sel(dx, dy);
  return true;
}

void rec_translate_sel(short dx, short dy) { write(nullptr, dx, dy); }

bool proc_translate_sel(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenTranslateSelection, proc_translate_sel);
      return true;
    case kHandlerParseText: {
      std::int32_t dx = 0, dy = 0;
      // The values are taken as they stand (min above max: no clamp).
      if (!kw_long(text, "dx", &dx, 1, 0) || !kw_long(text, "dy", &dy, 1, 0) || !assure_eol(text))
        return false;
      write(channel, short(dx), short(dy));
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      if (!header || header->length != kLength) {
        // A token of another length is passed over whole, so that its values are not read as dx
        // and dy.
        if (header) skip_token(channel, header);
        return false;
      }
      if (mode == kHandlerEditorElement) {
        for (short label : {kDxLabel, kDyLabel}) {
          // The offset is taken before the read that steps over the value, so each editor entry
          // points at its own two bytes.
          add_sl_short(label, get_session_offset(channel), -32768, 32767);
          if (session_get_bytes(channel, nullptr, 2, kValueShorts) != kReadOk) return false;
        }
        return true;
      }
      std::int16_t v[2] = {0, 0};
      if (session_get_bytes(channel, v, sizeof v, kValueShorts) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        char line[64];
        std::snprintf(line, sizeof line, "translate_selection dx %d dy %d\n", v[0], v[1]);
        script_output(line);
        return true;
      }
      // Without a document there is nothing to move; the token still counts as handled.
      sel_trans(canvas::main_buffer, v[0], v[1]);
      return true;
    }
    default:
      return true;
  }
}

void force_floating_frisket(canvas* doc, layer* l) {
  // Image and watercolour layers only.
  if (!l) return;
  LayerKind const& kind = kind_of(l);
  if (!(kind.real_picture || kind.medium == LayerMedium::kWatercolour) || l->use_mask ||
      !emptyqueue(&l->friskets))
    return;
  Rect whole{0, 0, l->height, l->width};
  clear_friskets(l, &whole, false);
  l->selection_rendered = 0;
  l->mask_selection = 0;
  auto* f = new (std::nothrow) frisket;
  if (!f) return;
  insqueue(l->friskets.prev, f);
  f->flags = kFrisketRendered | kFrisketSelected;
  f->points = static_cast<int32_t*>(std::malloc(10 * sizeof(int32_t)));
  if (!f->points) return;  // the path stays without points
  // Coordinates are 16.16 fixed point: a width of 200 becomes 200 * 65536 = 13107200.
  int32_t const w = int32_t(l->width) << 16, h = int32_t(l->height) << 16;
  int32_t const corners[10] = {0, 0, w, 0, w, h, 0, h, 0, 0};  // clockwise on screen, closed
  std::memcpy(f->points, corners, sizeof corners);
  // Four corners are counted although five pairs are stored; the fifth repeats the first to close
  // the outline.
  f->npoints = 4;
  frisket_bounds(f);
  unsigned char base[256] = {};
  GetIndexString(base, kMessagesList, kDefaultPathNameEntry);
  // The first byte of base is the length; if it stays 0, the name is the number alone.
  std::string name(reinterpret_cast<char const*>(base + 1), base[0]);
  name += std::to_string(frisket_set_state.frisket_ord++);
  // The path's name also starts with a length byte, and longer text is cut to kFrisketNameMax.
  std::size_t const n = std::min<std::size_t>(name.size(), kFrisketNameMax);
  f->name[0] = uint8_t(n);
  std::memcpy(f->name + 1, name.data(), n);
  host_set_cursor(kWaitCursor);
  Rect changed{0, 0, 0, 0};
  render_frisket(l, f, false, &changed);
  // The layer is switched to its mask only after the path has been rendered.
  l->use_mask = 1;
  if (doc) {
    doc->current_use_mask = 1;
    doc->current_mask_inverted = 0;
  }
}

// Stops at the first path without the flag. A group is judged by its contents alone, so an empty
// group passes. A head with null links passes too, but q itself must not be null.
bool all_representative_friskets(queue* q) {
  for (queue* e = q->next; e && e != q; e = e->next) {
    auto* f = static_cast<frisket*>(e);
    if (f->group ? !all_representative_friskets(&f->holes) : !(f->flags & kFrisketRepresentative))
      return false;
  }
  return true;
}
