/*
 * Paints a source row by row into a rectangle, through the selection mask, or as brightness into a
 * mask channel or a picture's top byte. The three fills share one course: clip, check the source,
 * open the weave, get the row buffers, start the preview or save for undo, then read, mix and
 * write each row. Source and buffers come before the undo save, so a refusal there leaves the
 * picture as it was. The result is true when there is nothing to do and false when refused or
 * stopped; fill_stopped marks a stop.
 */
#include "selection/fills/RegionFills.h"

#include <algorithm>
#include <vector>

#include "picture/commands/LayerBounds.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoSave.h"
#include "picture/pixels/SelectionWrites.h"
#include "picture/records/CanvasRecords.h"
#include "picture/records/TransparencyWord.h"
#include "raster/colour/ColourMix.h"
#include "selection/FillSourceHooks.h"
#include "selection/masks/MaskStore.h"

FillPreviewSink fill_preview_sink;
bool (*fill_preserve_transparency)() = nullptr;
// Called after a written row with the finished part as a 16.16 fraction; true stops the fill, and
// the rows written so far stay.
bool (*fill_row_done)(long fraction) = nullptr;
bool fill_stopped = false;

namespace {

constexpr int kFull = 65536;

bool Preserving() { return fill_preserve_transparency && fill_preserve_transparency(); }

int ScaledOpacity(double opacity) {
  // Written as a negated test so that a NaN gives 0 as well as zero and negative values. 0.5
  // becomes 32768, 1.0 and above 65536.
  if (!(opacity > 0)) return 0;
  const double o = opacity * 65536.0 + 0.5;
  return o >= kFull ? kFull : int(o);
}

// Where a layer's store lies in the document (its pixel (y, x) is the document's (y + dv, x + dh));
// none for the document itself.
void OffsetOf(const picture* pic, short& dh, short& dv) {
  dh = dv = 0;
  if (pic != canvas::main_buffer) {
    dh = pic->origin_h;
    dv = pic->origin_v;
  }
}

// The rectangle inside the picture and, for a layer, over the document.
Rect Clipped(const picture* pic, Rect r) {
  r.top = std::max<short>(r.top, 0);
  r.left = std::max<short>(r.left, 0);
  r.bottom = std::min(r.bottom, pic->height);
  r.right = std::min(r.right, pic->width);
  // A layer may reach past the document, where no mask lies beneath it. With origin_h 30 in a
  // document 100 wide, a layer 200 wide is cut to columns 0 .. 70. The result can come out
  // inverted, which Empty also catches.
  if (canvas* doc = canvas::main_buffer; doc && pic != doc) {
    short dh, dv;
    OffsetOf(pic, dh, dv);
    r.top = std::max<short>(r.top, short(-dv));
    r.left = std::max<short>(r.left, short(-dh));
    r.bottom = std::min<short>(r.bottom, short(doc->height - dv));
    r.right = std::min<short>(r.right, short(doc->width - dh));
  }
  return r;
}

bool Empty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

// After row y of `r` is written: whether the fill is to stop.
bool Stop(const Rect& r, short y) {
  // Counts row y as finished: after the fifth of 10 rows the fraction is 5 * 65536 / 10 = 32768.
  // The callers have already ruled out an empty r, so the divisor is not zero.
  if (!fill_row_done || !fill_row_done((long(y - r.top + 1) << 16) / (r.bottom - r.top))) return false;
  fill_stopped = true;
  return true;
}

// Makes `n` source pixels for target row y from column x.
void SourceRow(const FillSource& s, const picture* pic, short y, short x, short n, uint32_t* out) {
  short dh, dv;
  OffsetOf(pic, dh, dv);
  const FillSourceHooks& f = fill_source_hooks();
  switch (s.with) {
    case kFillGradient:
      if (f.ramp_scan) {
        f.ramp_scan(out, x, y, n);
        return;
      }
      break;
    case kFillClone:
      if (f.clone_get) {
        f.clone_get(short(y + dv), short(x + dh), n, out);
        for (short i = 0; i < n; ++i) out[i] &= 0x00FFFFFFu;
        return;
      }
      break;
    case kFillWeave:
      if (f.weave_get) {
        // The weave's own colours, top byte cleared: an opaque source.
        f.weave_get(y, x, n, out);
        for (short i = 0; i < n; ++i) out[i] &= 0x00FFFFFFu;
        return;
      }
      break;
    default:
      break;
  }
  std::fill(out, out + n, s.pix & 0x00FFFFFFu);
}

bool IsLayer(const picture* pic) { return pic != canvas::main_buffer; }

// Each row buffer `n` pixels long; false when memory for them cannot be had.
template <typename... Rows>
bool MakeRows(short n, Rows&... rows) {
  try {
    (rows.resize(size_t(n)), ...);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool SaveForUndo(picture* pic, const Rect& r, short text, bool maskOnly) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return true;
  if (IsLayer(pic)) return save_floating_for_undo_inner(doc, static_cast<cruiser*>(pic), &r, maskOnly, text);
  return save_for_undo_inner(doc, &r, maskOnly, text);
}

// The rows of a previewing fill: the preview's image, row after row.
struct PreviewRows {
  uint32_t* base = nullptr;
  uint32_t* at = nullptr;
  short rows = 0;
  bool begin() {
    if (!fill_preview_sink.start) return false;
    base = at = fill_preview_sink.start();
    return base != nullptr;
  }
  void put(const uint32_t* row, short n) {
    std::copy(row, row + n, at);
    const short step = fill_preview_sink.next_scan ? fill_preview_sink.next_scan(at, n) : n;
    at += step;
    ++rows;
  }
  void end() {
    if (fill_preview_sink.end) fill_preview_sink.end(base, rows);
  }
};

// Moves each channel of `old` toward `src` by ((src - old) * ((a * 257) >> 1) + 16384) >> 15.
void Toward(short& r, short& g, short& b, uint32_t src, int a) {
  // a = 255 gives w = 32767, just short of 1 in 15 bits, and the rounding still reaches the goal:
  // 0 toward 255 ends at 255. a = 128 gives 16448 and takes 0 toward 200 to 100.
  const int w = (a * 257) >> 1;
  auto step = [w](short c, int s) { return short(c + (((s - c) * w + 16384) >> 15)); };
  r = step(r, int((src >> 16) & 0xFF));
  g = step(g, int((src >> 8) & 0xFF));
  b = step(b, int(src & 0xFF));
}

void Finish(picture* pic, bool preview) {
  // Bounds can change just when a layer's transparency was written; a preview writes nothing and a
  // preserved layer keeps its top bytes.
  if (!preview && IsLayer(pic) && !Preserving()) recompute_mask_bounds(static_cast<layer*>(pic), false);
}

void Write(picture* pic, short y, short x, short n, const uint32_t* row, bool whole) {
  // pb_put stores the top byte with the colour; pb_put_nomask leaves the stored one, which on the
  // document is the selection mask.
  if (whole) pic->color_db->pb_put(y, x, n, row);
  else pic->color_db->pb_put_nomask(y, x, n, row);
}

}  // namespace

bool fill_source_available(short with) {
  const FillSourceHooks& f = fill_source_hooks();
  switch (with) {
    case kFillColour:
      return true;
    case kFillGradient:
      return gradient_fill_available();
    case kFillClone:
      return f.clone_get && f.has_clone_source && f.has_clone_source();
    case kFillWeave:
      return weave_fill_available();
    default:
      return false;
  }
}

// Does nothing for other sources. The weave is opened for the clipped area and closed by the
// destructor, so the early returns of the fills, a stop included, need no release of their own.
WeaveSourceScope::WeaveSourceScope(short with, const Rect& area) {
  if (with != kFillWeave) return;
  const FillSourceHooks& f = fill_source_hooks();
  weave_ = f.weave_start && f.weave_start(area) != 0;
  ok_ = weave_;
}

WeaveSourceScope::~WeaveSourceScope() {
  if (weave_ && fill_source_hooks().weave_end) fill_source_hooks().weave_end();
}

bool fillselection(picture* pic, const Rect* rect, double opacity, bool preview, short undo_text,
                   const FillSource& source) {
  fill_stopped = false;
  if (!pic || !rect || !pic->color_db.valid()) return true;
  const Rect r = Clipped(pic, *rect);
  if (Empty(r)) return true;
  if (!fill_source_available(source.with)) return false;
  const WeaveSourceScope weave(source.with, r);
  if (!weave.ok()) return false;
  const short n = short(r.right - r.left);
  std::vector<uint32_t> src, old;
  if (!MakeRows(n, src, old)) return false;
  PreviewRows rows;
  if (preview && !rows.begin()) return true;
  if (!preview) SaveForUndo(pic, *rect, undo_text, false);
  const int o = ScaledOpacity(opacity);
  // True when the fill may change a layer's own transparency; pixels are then stored whole, top
  // byte included. Otherwise colours alone are mixed and the top byte stays.
  const bool layerOwn = IsLayer(pic) && !Preserving();
  for (short y = r.top; y < r.bottom; ++y) {
    pic->color_db->pb_get(y, r.left, n, old.data());
    SourceRow(source, pic, y, r.left, n, src.data());
    if (layerOwn) {
      // Opacity as a byte: 32768 gives 128, and values under 256 give 0, which leaves the old
      // pixels.
      const int a = o >= kFull ? 255 : o / 256;
      for (short i = 0; i < n; ++i) {
        uint32_t& s = src[size_t(i)];
        if (a == 255) continue;  // opaque source: top byte already 0
        if (a == 0) {
          s = old[size_t(i)];
          continue;
        }
        short t, red, green, blue;
        if (!trans_mask_load(old[size_t(i)], a, t, red, green, blue)) {
          s = old[size_t(i)];
          continue;
        }
        Toward(red, green, blue, s, a);
        trans_mask_store(&s, t, red, green, blue);
      }
    } else if (o < 65535) {
      // 65535 and 65536 both count as full and skip this, so the cast to uint16_t does not meet
      // 65536, which would wrap to 0.
      for (short i = 0; i < n; ++i) src[size_t(i)] = mix_colors(old[size_t(i)], src[size_t(i)], uint16_t(o));
    }
    if (preview) {
      // The preview shows the pixels as they would be stored.
      if (!layerOwn)
        for (short i = 0; i < n; ++i)
          src[size_t(i)] = (old[size_t(i)] & 0xFF000000u) | (src[size_t(i)] & 0x00FFFFFFu);
      rows.put(src.data(), n);
    } else {
      Write(pic, y, r.left, n, src.data(), layerOwn);
      if (Stop(r, y)) return false;
    }
  }
  if (preview) rows.end();
  Finish(pic, preview);
  return true;
}

bool fillfrisket(picture* pic, const Rect* rect, bool outside, double opacity, bool preview, short undo_text,
                 const FillSource& source) {
  fill_stopped = false;
  canvas* doc = canvas::main_buffer;
  if (!pic || !rect || !doc || !pic->color_db.valid()) return true;
  const Rect r = Clipped(pic, *rect);
  if (Empty(r)) return true;
  if (!fill_source_available(source.with)) return false;
  const WeaveSourceScope weave(source.with, r);
  if (!weave.ok()) return false;
  const short n = short(r.right - r.left);
  std::vector<uint32_t> src, old, sel;
  if (!MakeRows(n, src, old, sel)) return false;
  PreviewRows rows;
  if (preview && !rows.begin()) return true;
  if (!preview) SaveForUndo(pic, *rect, undo_text, false);
  const int o = ScaledOpacity(opacity);
  const bool full = o >= 65535;
  const bool layerOwn = IsLayer(pic) && !Preserving();
  short dh, dv;
  OffsetOf(pic, dh, dv);
  for (short y = r.top; y < r.bottom; ++y) {
    pic->color_db->pb_get(y, r.left, n, old.data());
    // The selection lives in the document, so a layer reads the mask bytes beneath it, while the
    // document's own row already carries them.
    if (IsLayer(pic)) doc->color_db->pb_get(short(y + dv), short(r.left + dh), n, sel.data());
    else sel = old;
    SourceRow(source, pic, y, r.left, n, src.data());
    for (short i = 0; i < n; ++i) {
      uint32_t& s = src[size_t(i)];
      const uint32_t was = old[size_t(i)];
      uint32_t m = sel[size_t(i)] >> 24;
      if (outside) m = 255 - m;
      if (m == 255 || o == 0) {
        s = was;
        continue;
      }
      if (!layerOwn) {
        uint32_t out;
        // The third argument of mix_colors weighs its second one. Partly selected pixels are first
        // mixed by opacity and then by coverage, (255 - m) * 257: m = 128 gives 32639, about half.
        // Where kFull - o is used, o lies in 1 .. 65534, so the weight fits 16 bits.
        if (m == 0) out = full ? s : mix_colors(s, was, uint16_t(kFull - o));
        else if (full) out = mix_colors(was, s, uint16_t((255 - m) * 257));
        else out = mix_colors(was, mix_colors(s, was, uint16_t(kFull - o)), uint16_t((255 - m) * 257));
        s = (was & 0xFF000000u) | (out & 0x00FFFFFFu);
      } else {
        // Selection and opacity join in one byte: m = 55 at half opacity gives (200 * 32768 +
        // 32768) / 65536 = 100. At 255 the source goes in as it is.
        const int c = full ? int(255 - m) : int(((255 - m) * uint32_t(o) + 32768) / 65536);
        if (c == 255) continue;
        short t, red, green, blue;
        if (!trans_mask_load(was, c, t, red, green, blue)) {
          s = was;
          continue;
        }
        Toward(red, green, blue, s, c);
        trans_mask_store(&s, t, red, green, blue);
      }
    }
    if (preview) {
      rows.put(src.data(), n);
    } else {
      Write(pic, y, r.left, n, src.data(), layerOwn);
      if (Stop(r, y)) return false;
    }
  }
  if (preview) rows.end();
  Finish(pic, preview);
  return true;
}

// Stores the source's brightness as mask values: into the low byte of the selected channel or,
// with none, into the top byte of pic. A channel is addressed in document coordinates, so for a
// layer the rectangle is moved by its origin and the document becomes the target, for undo and for
// sampling the source too.
bool fillmask(picture* pic, const Rect* rect, double opacity, bool preview, short undo_text,
              bool keep_to_selection, const FillSource& source) {
  fill_stopped = false;
  canvas* doc = canvas::main_buffer;
  if (!pic || !rect || !doc) return true;
  mask_entry* entry = doc->selected_mask;
  user_mask* channel = entry && mask_type_has_store(entry->type) ? entry->mask : nullptr;
  Rect want = *rect;
  if (channel && IsLayer(pic)) {
    short dh, dv;
    OffsetOf(pic, dh, dv);
    want = Rect{short(want.top + dv), short(want.left + dh), short(want.bottom + dv), short(want.right + dh)};
  }
  picture* target = channel ? doc : pic;
  if (!channel && !target->color_db.valid()) return true;
  const Rect r = Clipped(target, want);
  if (Empty(r)) return true;
  if (!fill_source_available(source.with)) return false;
  const WeaveSourceScope weave(source.with, r);
  if (!weave.ok()) return false;
  const short n = short(r.right - r.left);
  std::vector<uint32_t> work, kept, src;
  if (!MakeRows(n, work, kept, src)) return false;
  PreviewRows rows;
  if (preview && !rows.begin()) return true;
  if (!preview) {
    if (target == doc) save_for_undo_inner(doc, &want, true, undo_text);
    else save_floating_for_undo_inner(doc, static_cast<cruiser*>(pic), &want, true, undo_text);
  }
  const int o = ScaledOpacity(opacity);
  // A layer mask lies at its own place in the document.
  short mh = 0, mv = 0;
  if (channel && entry->type == kMaskLayer) {
    const Rect full = static_cast<layer_mask*>(channel)->GetFullRect();
    mh = full.left;
    mv = full.top;
  }
  auto* l = dynamic_cast<layer*>(target);
  const int protect = !l || !IsLayer(target) ? 0 : !l->use_mask ? 0 : l->mask_inverted ? 1 : 2;
  for (short y = r.top; y < r.bottom; ++y) {
    if (channel) {
      // The document's pixels are read first, so that `work` holds the selection in its top byte
      // and, after the merge below, the channel's value in its low byte.
      if (keep_to_selection) doc->color_db->pb_get(y, r.left, n, work.data());
      std::vector<uint32_t> values(static_cast<size_t>(n));
      get_mask_span(channel, short(y - mv), short(r.left - mh), n, values.data(), 0);
      for (short i = 0; i < n; ++i)
        work[size_t(i)] = (work[size_t(i)] & 0xFFFFFF00u) | (values[size_t(i)] & 0xFF);
      if (!keep_to_selection)
        for (short i = 0; i < n; ++i) work[size_t(i)] &= 0xFF;
    } else {
      target->color_db->pb_get(y, r.left, n, work.data());
    }
    if (keep_to_selection) kept = work;
    SourceRow(source, target, y, r.left, n, src.data());
    for (short i = 0; i < n; ++i) {
      const uint32_t s = src[size_t(i)];
      // The weights add up to 100, and the 50 rounds: white stays 255, pure red gives (7650 + 50)
      // / 100 = 77.
      const uint32_t L = (((s >> 16) & 0xFF) * 30 + ((s >> 8) & 0xFF) * 59 + (s & 0xFF) * 11 + 50) / 100;
      uint32_t& w = work[size_t(i)];
      const uint32_t oldValue = channel ? (w & 0xFF) : (w >> 24);
      uint32_t v = L;
      if (!channel && IsLayer(target)) {
        const uint32_t t = w >> 24;
        // The first rule cannot raise the top byte and the second cannot lower it. For L = 128 and
        // t = 100 they give 128 * 100 / 255 = 50 and 255 - 127 * 155 / 255 = 178.
        if (protect == 1 || !target->floating) v = L * t / 255;
        else if (protect == 2) v = 255 - (255 - L) * (255 - t) / 255;
      }
      if (o < 65535) v = (oldValue * uint32_t(kFull - o) + v * uint32_t(o) + 32768) >> 16;
      if (channel) w = (w & 0xFFFFFF00u) | (v & 0xFF);
      else w = (w & 0x00FFFFFFu) | (v << 24);
    }
    if (keep_to_selection) {
      if (channel) {
        // Outside the selection the channel's old value comes back, weighted by the mask byte.
        for (short i = 0; i < n; ++i) {
          // With m = 51, a fresh 200 over an old 100 gives (200 * 204 + 100 * 51 + 127) / 255 =
          // 180.
          const uint32_t m = kept[size_t(i)] >> 24, fresh = work[size_t(i)] & 0xFF,
                         was = kept[size_t(i)] & 0xFF;
          work[size_t(i)] = (work[size_t(i)] & 0xFFFFFF00u) | ((fresh * (255 - m) + was * m + 127) / 255);
        }
      } else {
        restore_frisket_mask(target, y, r.left, n, work.data(), kept.data(), true);
      }
    }
    if (preview) {
      for (short i = 0; i < n; ++i) {
        const uint32_t v = channel ? (work[size_t(i)] & 0xFF) : (work[size_t(i)] >> 24);
        src[size_t(i)] = v << 16 | v << 8 | v;
      }
      rows.put(src.data(), n);
    } else {
      // The same offset as in get_mask_span above, so a layer mask's values return to the place
      // they were read from.
      if (channel) put_mask_span(channel, short(y - mv), short(r.left - mh), n, work.data(), 0);
      else target->color_db->pb_put(y, r.left, n, work.data());
      if (Stop(r, y)) return false;
    }
  }
  if (preview) rows.end();
  return true;
}
