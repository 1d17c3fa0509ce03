/*
 * Writes the current layer's pixels into the document beneath it, either as plain colour or
 * through the layer's own combination, and leaves the layer floating. Both ways share one row loop
 * that reads layer and document, lets a callback change the document row and writes it back.
 * imprint_and_move wraps this in an undo step and records it, and the token handler calls it on
 * playback. The document's pixels must be saved before the first row is written.
 */
#include "selection/floaters/Imprint.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerCombineSetup.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoSave.h"
#include "picture/records/RunAccess.h"
#include "raster/RIP.h"
#include "raster/tiles/PictureDatabase.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kAlertCannotDraw = 11;
constexpr std::uint32_t kDropSelectionLength = kTokenHeaderSize + 2;
// The script list's label of the masked check box.
constexpr short kMaskedLabel = 300;

// Gives null unless the current layer is an image layer and both it and the document have valid
// pixel data, so callers may use both without further checks.
layer* current_image_layer(canvas* doc) {
  if (!doc) return nullptr;
  auto* l = dynamic_cast<layer*>(doc->current_layer);
  return l && l->color_db.valid() && doc->color_db.valid() ? l : nullptr;
}

// The current layer's bounds on the document; empty when it lies off it.
Rect on_document(canvas* doc, layer const* l) {
  Rect const& b = l->bounds;
  return Rect{std::max<short>(b.top, 0), std::max<short>(b.left, 0), std::min<short>(b.bottom, doc->height),
              std::min<short>(b.right, doc->width)};
}

bool is_empty(Rect const& r) { return r.bottom <= r.top || r.right <= r.left; }

// Each document row under the layer read, changed by `apply` from the layer's row and written back.
template <typename Apply>
bool imprint_rows(canvas* doc, layer* l, Apply apply) {
  Rect const r = on_document(doc, l);
  if (is_empty(r)) return true;
  int const n = r.right - r.left;
  std::vector<uint32_t> src, dst;
  try {
    src.resize(size_t(n));
    dst.resize(size_t(n));
  } catch (std::bad_alloc const&) {
    host_stop_alert(kAlertCannotDraw);
    return false;
  }
  // Each picture is addressed from its own origin. A layer with origin -20, clipped to document
  // column 0, is read from its column 20, while a document with origin 0 is written from column 0.
  int const sh = r.left - l->origin_h, dh = r.left - doc->origin_h;
  for (int v = r.top; v < r.bottom; ++v) {
    int const sv = v - l->origin_v, dv = v - doc->origin_v;
    l->color_db->pb_get(sv, sh, n, src.data());
    doc->color_db->pb_get(dv, dh, n, dst.data());
    apply(dst.data(), src.data(), n, sh, sv);
    doc->color_db->pb_put(dv, dh, n, dst.data());
  }
  return true;
}

void write_drop_selection(session_channel* channel, bool masked) {
  const token_header header{std::uint16_t(kTokenDropSelection), 0, kDropSelectionLength};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  const std::int16_t value = masked ? 1 : 0;
  token_put_to(channel, &value, sizeof value, kValueShorts);
}

}  // namespace

bool imprint_floating_selection(canvas* doc) {
  layer* l = current_image_layer(doc);
  if (!l) return false;
  return imprint_rows(doc, l, [](uint32_t* dst, uint32_t const* src, int n, int, int) {
    // Document pixel 40112233 under layer pixel 80AABBCC becomes 40AABBCC: the layer's
    // transparency plays no part.
    for (int i = 0; i < n; ++i) dst[i] = (dst[i] & 0xFF000000u) | (src[i] & 0x00FFFFFFu);
  });
}

bool imprint_floating_selection_mask(canvas* doc) {
  layer* l = current_image_layer(doc);
  if (!l) return false;
  // The combination is set up from the layer once, before any row is combined.
  float_combine_setup(l, false);
  return imprint_rows(doc, l, [](uint32_t* dst, uint32_t* src, int n, int sh, int sv) {
    // run_combine takes only the two rows and a count, so the row's position in the layer has to
    // be set on the shared RIP instance before each call.
    RIP_instance()->SetCombineCoordinates(short(sh), short(sv));
    run_combine(dst, src, n);
  });
}

bool imprint_and_move(canvas* doc, bool masked) {
  layer* l = current_image_layer(doc);
  if (!l) return false;
  // The same clipped rectangle that imprint_rows works out, so the undo step covers exactly the
  // pixels that can change.
  Rect const r = on_document(doc, l);
  // Off the document there is nothing to imprint.
  if (is_empty(r)) return false;
  if (!save_for_undo(doc, &r, kImprintMenuText)) {
    host_stop_alert(kAlertUndoPlaneCopy);
    return false;
  }
  bool const done = masked ? imprint_floating_selection_mask(doc) : imprint_floating_selection(doc);
  // Runs whether or not the imprint succeeded, so the undo step opened above is always closed.
  done_with_undo();
  doc->changed = true;
  rec_drop_selection(masked);
  return done;
}

void rec_drop_selection(bool masked) { write_drop_selection(nullptr, masked); }

bool proc_drop_selection(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenDropSelection, proc_drop_selection);
      return true;
    case kHandlerParseText: {
      // Without the keyword the plain imprint is meant; anything else left on the line fails the
      // parse.
      bool const masked = kw_optional(text, "masked");
      if (!assure_eol(text)) return false;
      write_drop_selection(channel, masked);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // A token of another length is skipped whole, which keeps the value below from being read
      // out of it.
      if (!header || header->length != kDropSelectionLength) {
        if (header) skip_token(channel, header);
        return false;
      }
      // The offset must be taken before the value is read, so that the check box refers to the
      // value itself.
      if (mode == kHandlerEditorElement) add_sl_check_box(kMaskedLabel, get_session_offset(channel));
      std::int16_t masked = 0;
      if (session_get_bytes(channel, &masked, sizeof masked, kValueShorts) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        script_output(masked ? "drop_floating_selection masked\n" : "drop_floating_selection\n");
      } else if (mode == kHandlerPlayBack) {
        // Without a current image layer there is nothing to imprint; the script goes on.
        canvas* doc = canvas::main_buffer;
        // The floating selection is invalidated only after a successful imprint.
        if (imprint_and_move(doc, masked != 0)) host_inval_floating_selection(doc, doc);
      }
      return true;
    }
    default:
      return true;
  }
}
