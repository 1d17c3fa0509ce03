/*
 * Creates colour-name labels on a picture, carries them through scripts, and works out where they
 * sit. A label has a source point, whose composited colour is looked up in the current colour set
 * for its text, and a destination point where the text is shown. make_annotation stores the label
 * on the document or on a layer and records it; proc_annotation is the script handler that turns
 * the same four numbers into text, editor elements or a new label. annotation_target picks the
 * picture a point belongs to.
 */
#include "colour/ColourAnnotations.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "colour/ColorSets.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureComposites.h"
#include "raster/Queue.h"
#include "scripting/Playback.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptPrinters.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// Four 16-bit coordinates follow the header; playback and printing refuse a token of another
// length.
constexpr std::uint32_t kAnnotationTokenBytes = kTokenHeaderSize + 8;
constexpr short kFirstEditorLabel = 4;

// src h, src v, dest h, dest v.
void put_annotation(session_channel* channel, std::int16_t const (&v)[4]) {
  token_header const header{kTokenAnnotation, 0, kAnnotationTokenBytes};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, v, sizeof v, kValueShorts);
}

// Accepts "source x 10 y 20 dest x 30 y 40" with nothing after it; the words source and dest are
// expected before the first and third numbers.
bool parse_annotation(char** text, std::int16_t (&v)[4]) {
  static constexpr char const* kWords[4] = {"x", "y", "x", "y"};
  for (int i = 0; i < 4; ++i) {
    if (i % 2 == 0 && !kw_next(text, i == 0 ? "source" : "dest")) return false;
    // Read wide, so that a number beyond 16 bits clamps instead of wrapping.
    std::int32_t wide = 0;
    if (!kw_long(text, kWords[i], &wide, -32768, 32767)) return false;
    v[i] = std::int16_t(wide);
  }
  return assure_eol(text);
}

picture* playback_target(canvas* doc) {
  if (auto* l = dynamic_cast<layer*>(doc->current_layer)) return l;
  return doc;
}

}  // namespace

void name_annotation(annotation_record& a, std::uint32_t colour) {
  bool exact = false;
  std::uint32_t found = 0;
  std::string name;
  lookup_color(colour, &exact, &found, &name);
  std::memset(a.text, 0, kAnnotationTextSize);
  std::size_t const n = std::min(name.size(), kAnnotationTextSize - 1);
  std::memcpy(a.text, name.data(), n);
  // An asterisk marks a nearest match that is not exact. When the name fills the buffer, it
  // replaces the last character so that the closing NUL survives; without a colour set the text is
  // just the asterisk.
  if (!exact) a.text[n < kAnnotationTextSize - 1 ? n : kAnnotationTextSize - 2] = '*';
}

annotation_record* make_annotation(canvas* doc, picture* target, Point src, Point dest) {
  if (!doc || !target) return nullptr;
  auto* l = dynamic_cast<layer*>(static_cast<cruiser*>(target));
  // Accepts the document itself or a layer of kind 0; other targets get no label.
  if (target != doc && (!l || l->kind != 0)) return nullptr;
  auto* a = new (std::nothrow) annotation_record;
  if (!a) return nullptr;
  a->src = src;
  a->dest = dest;
  if (target != doc) {
    // A layer's label is kept relative to the layer's corner: with left 100 and top 50, a source
    // at h 130, v 70 is stored as h 30, v 20. The colour lookup and the recording below still use
    // the document coordinates.
    short const dh = l->bounds.left, dv = l->bounds.top;
    a->src = {short(src.v - dv), short(src.h - dh)};
    a->dest = {short(dest.v - dv), short(dest.h - dh)};
  }
  name_annotation(*a, load_pixel_composited(doc, src.h, src.v));
  insqueue(target->annotations.prev, a);
  rec_annotation(src, dest);
  return a;
}

void rec_annotation(Point src, Point dest) {
  std::int16_t const v[4] = {src.h, src.v, dest.h, dest.v};
  put_annotation(nullptr, v);
}

bool proc_annotation(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(short(kTokenAnnotation), proc_annotation);
      return true;
    case kHandlerParseText: {
      std::int16_t v[4] = {};
      if (!parse_annotation(text, v)) return false;
      put_annotation(channel, v);
      return true;
    }
    case kHandlerEditorElement:
      for (short i = 0; i < 4; ++i) {
        // The offset is taken before the read moves the channel on, so each editor element refers
        // to the place of its own value.
        add_sl_short(short(kFirstEditorLabel + i), get_session_offset(channel), -32768, 32767);
        std::int16_t ignored = 0;
        if (session_get_short(channel, &ignored) != kReadOk) return false;
      }
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      if (!header || header->length != kAnnotationTokenBytes) return false;
      std::int16_t v[4] = {};
      for (std::int16_t& value : v)
        if (session_get_short(channel, &value) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        char line[96];
        std::snprintf(line, sizeof line, "annotation source x %d y %d dest x %d y %d\n", v[0], v[1], v[2],
                      v[3]);
        script_output(line);
        return true;
      }
      // Coordinates are mapped before the label is made, so the colour is sampled at the mapped
      // source point.
      if (playback_state const* state = playback_of(text); state && state->map_coordinates) {
        xform_pnt(state, &v[0], &v[1]);
        xform_pnt(state, &v[2], &v[3]);
      }
      canvas* doc = canvas::main_buffer;
      if (!doc) return true;
      // The script order is h then v, while Point takes v first, hence the swapped indices. A
      // refused target makes no label but does not stop the playback.
      if (make_annotation(doc, playback_target(doc), Point{v[1], v[0]}, Point{v[3], v[2]})) {
        // The label's box is measured in the window's font: the whole picture is drawn again.
        Rect all{0, 0, doc->height, doc->width};
        inval_picture_rect(doc, &all);
      }
      return true;
    }
    default:
      return true;
  }
}

Rect compute_annotation_text_rect(Point src, Point dest, short width) {
  const int dv = dest.v - src.v, dh = dest.h - src.h;
  Rect r{};
  // The larger distance decides the side, and a tie counts as vertical. With the source at 0,0,
  // width 30 and the destination at h 10, v 40, the box is centred below the point: left -7, top
  // 42, right 27, bottom 54. With h 40, v 10 it starts at the point instead: left 40, top 1.
  if (std::abs(dh) <= std::abs(dv)) {
    r.left = short(dest.h - width / 2 - 2);
    r.top = short(dv >= 1 ? dest.v + 2 : dest.v - 14);
  } else {
    r.top = short(dest.v - 9);
    r.left = short(dh >= 1 ? dest.h : dest.h - width - 4);
  }
  r.bottom = short(r.top + 12);
  r.right = short(r.left + width + 4);
  return r;
}

namespace {

// The document's selection byte at the point lets the layer be named, read as the layer's mode asks.
bool document_mask_lets_through(canvas* doc, const layer* l, Point at) {
  if (!doc->color_db.valid()) return true;
  unsigned value = doc->color_db->GetPixel(at.v, at.h) >> 24;
  if (!l->draw_outside_selection) value = 255 - value;
  // Just a full 255 blocks. Unless the layer draws outside the selection the byte is inverted
  // first, so an unselected 0 becomes 255 and blocks, while a 1 becomes 254 and passes.
  return value < 255;
}

bool takes_label(canvas* doc, layer* l, Point at) {
  const Rect& b = l->bounds;
  if (at.v < b.top || at.v >= b.bottom || at.h < b.left || at.h >= b.right || l->opacity == 0) return false;
  // The layer's own mask counts when it is switched on or friskets exist. The point is moved from
  // document to layer content coordinates before the mask byte is read.
  if (l->use_mask || !emptyqueue(&l->friskets)) {
    if (!l->color_db.valid()) return false;
    unsigned value =
        l->color_db->GetPixel(short(at.v - b.top + l->content_top), short(at.h - b.left + l->content_left)) >>
        24;
    if (l->mask_inverted) value = 255 - value;
    if (value == 255) return false;
  }
  return !l->selection_limits_drawing || document_mask_lets_through(doc, l, at);
}

}  // namespace

picture* annotation_target(canvas* doc, Point at) {
  if (!doc) return nullptr;
  // Walks the member queue backwards from its last item until it is back at the queue head, and
  // the first layer that takes the point wins. The document is the fallback.
  for (queue* q = doc->members.prev; q && q != &doc->members; q = q->prev) {
    auto* item = static_cast<cruiser*>(q);
    if (!kind_of(item).real_picture) continue;
    if (auto* l = dynamic_cast<layer*>(item); l && takes_label(doc, l, at)) return l;
  }
  return doc;
}
