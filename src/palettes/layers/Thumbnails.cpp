/*
 * Renders small pictures of a document, its layers and its masks by sampling. For each output row,
 * the shared loop lays a checkerboard into one full-width source line, has the subclass combine
 * its item over it, and picks out the columns the output needs. Layer items are clipped to their
 * bounds first, then drawn from their own pixels or through a renderer hook. Finished thumbnails
 * are cached by item address and size, document thumbnails by size alone, and a change to the
 * document drops the stale ones so that the next request renders them again.
 */
#include "palettes/layers/Thumbnails.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "picture/tree/LayerVisitors.h"
#include "raster/combine/CompositeMethods.h"
#include "raster/RIP.h"

namespace palettes {

namespace {

constexpr short kNoMemoryAlert = 11;
// The fill and stroke methods sit in separate bits of a shape's flags, so one can be cleared
// without touching the other.
constexpr uint32_t kFillMethodBits = 0x03F00000;
constexpr uint32_t kStrokeMethodBits = 0xFC000000;

// Rounding can land one past the end when a small document is enlarged: 10 pixels shown at 64 give
// a step of 0.15625, so output 63 maps to 9.84, rounds to 10 and is held at 9.
int round_index(double v, int last) { return std::min(int(std::lround(v)), last); }

// `count` pixels of row `v` of the picture, in document coordinates from column `h`, combined
// into `line` by the flat max-mask combine where they meet the picture.
void combine_picture_row(picture* p, short v, short h, int count, uint32_t* line) {
  if (!p || !p->plane_valid(kColourPlane)) return;
  const int row = v - p->origin_v;
  if (row < 0 || row >= p->height) return;
  // Both ends are in document columns; the picture's origin is subtracted for the read, and h for
  // the place in the line.
  const int from = std::max<int>(h, p->origin_h), to = std::min<int>(h + count, p->origin_h + p->width);
  if (to <= from) return;
  std::vector<uint32_t> run(std::size_t(to - from));
  get_wet_combined(p, short(row), short(from - p->origin_h), short(to - from), run.data());
  RIP_fc_max_mask_flat(line + (from - h), run.data(), short(to - from));
}

// A mask row in grey: each value v becomes the grey v, mask byte 255.
void grey_mask_row(picture_database const& store, int v, int h, int n, uint32_t* line) {
  std::vector<uint8_t> bytes(std::size_t(n), 0);
  RIP_pb_get_mask_packed(store, v, h, n, bytes.data(), false);
  // The multiplication copies the byte into all three colour channels: 0x80 becomes 0xFF808080.
  for (int i = 0; i < n; ++i) line[i] = 0xFF000000u | uint32_t(bytes[std::size_t(i)]) * 0x010101u;
}

}  // namespace

bool thumbnail_scale(short size, short height, short width, ThumbnailScale& out) {
  if (size < 1 || height < 1 || width < 1) return false;
  // The tighter side decides, which keeps the proportions. A document 300 high and 200 wide at
  // size 100 gets scale 1/3, so the output is 100 by 67 and the step is 3.
  const double scale = std::min(double(size) / height, double(size) / width);
  if (!(scale > 0)) return false;
  // A very thin document still shows as one row or column rather than as nothing.
  out.height = short(std::max(1L, std::lround(height * scale)));
  out.width = short(std::max(1L, std::lround(width * scale)));
  out.step = 1.0 / scale;
  return true;
}

// The column formula must stay the same as the one that picks pixels in Get. The line is not
// cleared between rows, so a sampled pixel missed here would still hold the previous row's colour.
// Squares are 4 by 4 output pixels: row 0 is dark at columns 0 to 3 and light at 4 to 7.
void CThumbnail::SetCheckerPixels(short row, short count, short sourceWidth, double step, uint32_t* line) {
  for (int c = 0; c < count; ++c)
    line[round_index(c * step, sourceWidth - 1)] = ((row / 4 + c / 4) & 1) ? kCheckerLight : kCheckerDark;
}

// A picture already held at this size is returned without looking at doc, so staleness is handled
// by the cache discarding the whole thumbnail. The pointer belongs to this object and ends with
// it, or when another size is asked for.
PixelMap const* CThumbnail::Get(short size, canvas* doc) {
  if (map_ && size_ == size) return map_.get();
  // Cleared before rendering, so a failure below leaves size 0 and no picture, and the next call
  // tries again.
  map_.reset();
  size_ = 0;
  if (!doc) return nullptr;
  ThumbnailScale s;
  if (!thumbnail_scale(size, doc->height, doc->width, s)) return nullptr;
  const short H = doc->height, W = doc->width;
  // Room for the output plus one source line, at 4 bytes a pixel: 100 by 67 from a document 200
  // wide asks for 27600 bytes.
  if (!RIP_memory_prep((unsigned long long)(s.width * s.height + W) * 4)) return nullptr;
  auto map = std::unique_ptr<PixelMap>(new (std::nothrow) PixelMap);
  std::vector<uint32_t> line;
  try {
    if (map) map->pixels.resize(std::size_t(s.width) * std::size_t(s.height));
    line.resize(std::size_t(W));
  } catch (std::bad_alloc const&) {
    // Dropping the map lets the one test below cover a failed object, a failed pixel buffer and a
    // failed line.
    map.reset();
  }
  if (!map) {
    host_stop_alert(kNoMemoryAlert);
    return nullptr;
  }
  map->height = s.height;
  map->width = s.width;
  // Some CompositeLine overrides read doc_ instead of taking the document as a parameter, so it
  // must be set before the first row.
  doc_ = doc;
  composite_start();
  for (short r = 0; r < s.height; ++r) {
    const short source_row = short(round_index(r * s.step, H - 1));
    SetCheckerPixels(r, s.width, W, s.step, line.data());
    CompositeLine(source_row, 0, W, line.data());
    uint32_t* out = map->pixels.data() + std::size_t(r) * std::size_t(s.width);
    for (int c = 0; c < s.width; ++c) out[c] = line[std::size_t(round_index(c * s.step, W - 1))];
  }
  doc_ = nullptr;
  // Stored once every row is done, so a partly drawn picture is not kept.
  map_ = std::move(map);
  size_ = size;
  return map_.get();
}

CDocumentThumbnail::CDocumentThumbnail(canvas* doc) : CThumbnail(doc) {}

void CDocumentThumbnail::CompositeLine(short y, short x, short width, uint32_t* line) {
  // The base goes in first, either opaque white for a hidden canvas or the canvas's own pixels,
  // because the next call works over the same line.
  if (doc_->is_hidden()) std::fill(line, line + width, 0xFFFFFFFFu);
  else get_wet_combined(doc_, y, x, width, line);
  pb_get_composited_over(doc_, y, x, width, line);
}

// Samples rows and columns as Get does, but lays no checkerboard and writes into a new canvas
// instead of a pixel map.
canvas* CDocumentThumbnail::GetCanvasPreview(short size, canvas* doc) {
  ThumbnailScale s;
  if (!doc || !thumbnail_scale(size, doc->height, doc->width, s)) return nullptr;
  canvas* preview = make_picture(s.height, s.width, TKVStringUTF8(), 0x00FFFFFF, false);
  if (!preview) return nullptr;
  preview->setFileName(TKVStringUTF8("Thumbnail"));
  preview->resolution = 72;
  preview->paper_color = 0xFFFFFF;
  CDocumentThumbnail source(doc);
  // Get is bypassed here, so the document that CompositeLine reads has to be set by hand.
  source.doc_ = doc;
  std::vector<uint32_t> line(std::size_t(doc->width)), row(std::size_t(s.width));
  composite_start();
  for (short r = 0; r < s.height; ++r) {
    source.CompositeLine(short(round_index(r * s.step, doc->height - 1)), 0, doc->width, line.data());
    for (int c = 0; c < s.width; ++c)
      row[std::size_t(c)] = line[std::size_t(round_index(c * s.step, doc->width - 1))];
    preview->plane(kColourPlane)->pb_put(r, 0, s.width, row.data());
  }
  return preview;
}

void CCanvasThumbnail::CompositeLine(short y, short x, short width, uint32_t* line) {
  get_wet_combined(doc_, y, x, width, line);
}

void CUserMaskThumbnail::CompositeLine(short y, short x, short width, uint32_t* line) {
  // Masks have no checkerboard to overwrite the previous row, so the line is cleared here; without
  // a valid store it stays zero.
  std::fill(line, line + width, 0u);
  if (mask_ && mask_->database.valid()) grey_mask_row(mask_->database, y, x, width, line);
}

CLayerMaskThumbnail::CLayerMaskThumbnail(layer_mask* mask) : CMaskThumbnail(mask), mask_(mask) {}

void CLayerMaskThumbnail::CompositeLine(short y, short x, short width, uint32_t* line) {
  std::fill(line, line + width, 0u);
  if (!mask_ || !mask_->database.valid()) return;
  const Rect full = mask_->GetFullRect();
  if (y < full.top || y >= full.bottom) return;
  const int from = std::max<int>(x, full.left), to = std::min<int>(x + width, full.right);
  // Document positions become store positions by subtracting the rectangle's corner. With the mask
  // spanning columns 50 to 120 and a line from 0 to 100, store columns 0 to 49 go to line
  // positions 50 to 99.
  if (to > from) grey_mask_row(mask_->database, y - full.top, from - full.left, to - from, line + (from - x));
}

CLayerThumbnailBase::CLayerThumbnailBase(cruiser* item) : CThumbnail(item), item_(item) {}

void CLayerThumbnailBase::CompositeLine(short y, short x, short width, uint32_t* line) {
  const Rect& b = item_->bounds;
  if (y < b.top || y >= b.bottom) return;
  const int from = std::max<int>(x, b.left), to = std::min<int>(x + width, b.right);
  if (to - from < 1) return;
  // The item column counts from the item's origin, while the offset counts from the start of the
  // line. Bounds from 20 to 80 in a line from 0 to 100 give a count of 60 and an offset of 20.
  CombineLayerData(y, x, width, y - item_->origin_v, from - item_->origin_h, to - from, from - x, line);
}

void CLayerThumbnail::CombineLayerData(short y, short, short, int, int itemColumn, int count, int offset,
                                       uint32_t* line) {
  // The cast below relies on this test, so kinds without planes of their own draw nothing.
  if (!kind_of(item_).own_planes) return;
  combine_picture_row(static_cast<picture*>(item_), y, short(itemColumn + item_->origin_h), count,
                      line + offset);
}

void CShapeThumbnail::CombineLayerData(short y, short, short, int, int itemColumn, int count, int offset,
                                       uint32_t* line) {
  auto* s = static_cast<shape*>(item_);
  const short h = short(itemColumn + item_->origin_h);
  auto render = shape_renderer_hooks().render;
  // Draws one part of the shape. An already rendered floater takes precedence; otherwise the part
  // must be switched on and the renderer hook installed.
  auto part = [&](layer* rendered, bool on, bool stroke) {
    if (rendered) {
      combine_picture_row(rendered, y, h, count, line + offset);
      return;
    }
    if (!on || !render) return;
    // Rendered directly at full opacity in the normal method; a stroke keeps its own opacity.
    const uint16_t fill_opacity = s->fill_opacity;
    const uint32_t flags = s->flags;
    // The renderer reads the shape itself, so the shape is altered for the call and must get its
    // opacity and flags back on every way out.
    s->fill_opacity = 65535;
    s->flags &= ~(stroke ? kStrokeMethodBits : kFillMethodBits);
    // A one-row strip: for row 30, column 20 and count 60, the source is top 30, left 20, bottom
    // 31, right 80, and the destination is columns 0 to 60 of the buffer.
    Rect src{y, h, short(y + 1), short(h + count)};
    Rect dest{0, 0, 1, short(count)};
    render(s, &src, 1, line + offset, 1, short(count), &dest, stroke, false, false);
    s->fill_opacity = fill_opacity;
    s->flags = flags;
  };
  // Fill comes before stroke so that the stroke is combined over it.
  part(reinterpret_cast<layer*>(s->fill_floater), s->filled(), false);
  part(reinterpret_cast<layer*>(s->stroke_floater), s->stroked(), true);
}

void CTextThumbnail::CombineLayerData(short y, short x, short width, int, int, int count, int offset,
                                      uint32_t* line) {
  auto render = text_renderer_hooks().render;
  if (!render || count < 1) return;
  DTAffine2D move;
  // Shifts document point (x, y) to the first pixel of the line. The renderer is given the whole
  // line, and the clip limits it to the item's columns.
  move.Translate(Vector2D{float(-x), float(-y)});
  Rect clip{0, short(offset), 1, short(offset + count)};
  render(static_cast<text_cruiser*>(item_), move, line, 1, width, &clip);
}

CThumbnailCache::~CThumbnailCache() { Empty(); }

PixelMap const* CThumbnailCache::render(std::unique_ptr<CThumbnail> made, void const* item, short size) {
  if (!made) return nullptr;
  PixelMap const* map = made->Get(size, canvas::main_buffer);
  if (!map) return nullptr;
  // Moving the owner does not move the thumbnail, so map stays valid. A failed render is not
  // cached and will be tried again.
  Cache(std::move(made), item, size);
  return map;
}

PixelMap const* CThumbnailCache::Get(canvas* doc, short size) {
  if (!doc) return nullptr;
  // The key holds no document, so one cache must serve one document. A slot left null by a failed
  // allocation is filled on a later call.
  auto& slot = documents_[size];
  if (!slot) slot.reset(new (std::nothrow) CDocumentThumbnail(doc));
  return slot ? slot->Get(size, doc) : nullptr;
}

PixelMap const* CThumbnailCache::Get(cruiser* item, short size) {
  if (!item) return nullptr;
  if (CThumbnail* cached = Retrieve(item, size)) return cached->Get(size, canvas::main_buffer);
  const LayerKind& kind = kind_of(item);
  std::unique_ptr<CThumbnail> made;
  // Tested before the kind, so the document's own row gets the canvas thumbnail whatever its kind
  // says.
  if (item->is_document) made.reset(new (std::nothrow) CCanvasThumbnail(item));
  else if (kind.group) return nullptr;
  else if (kind.shape_item) made.reset(new (std::nothrow) CShapeThumbnail(item));
  else if (kind.text_item) made.reset(new (std::nothrow) CTextThumbnail(item));
  else made.reset(new (std::nothrow) CLayerThumbnail(item));
  return render(std::move(made), item, size);
}

PixelMap const* CThumbnailCache::Get(layer_mask* mask, short size) {
  if (!mask) return nullptr;
  if (CThumbnail* cached = Retrieve(mask, size)) return cached->Get(size, canvas::main_buffer);
  return render(std::unique_ptr<CThumbnail>(new (std::nothrow) CLayerMaskThumbnail(mask)), mask, size);
}

PixelMap const* CThumbnailCache::Get(user_mask* mask, short size) {
  if (!mask) return nullptr;
  if (CThumbnail* cached = Retrieve(mask, size)) return cached->Get(size, canvas::main_buffer);
  return render(std::unique_ptr<CThumbnail>(new (std::nothrow) CUserMaskThumbnail(mask)), mask, size);
}

// Items are known by address alone, so entries must be made dirty before an address can stand for
// something else.
CThumbnail* CThumbnailCache::Retrieve(void const* item, short size) {
  auto found = items_.find(item);
  if (found == items_.end()) return nullptr;
  auto sized = found->second.find(size);
  return sized == found->second.end() ? nullptr : sized->second.get();
}

bool CThumbnailCache::IsDirty(void const* item, short size) { return item && !Retrieve(item, size); }

void CThumbnailCache::Cache(std::unique_ptr<CThumbnail> thumbnail, void const* item, short size) {
  // Replaces and destroys an earlier thumbnail of the same item and size, along with the pixel map
  // handed out from it.
  items_[item][size] = std::move(thumbnail);
}

void CThumbnailCache::Dirty(void const* item) {
  auto found = items_.find(item);
  // Drops every size at once. The emptied inner map stays, and Retrieve treats it as a miss.
  if (found != items_.end()) found->second.clear();
}

void CThumbnailCache::DirtyCombined() { documents_.clear(); }

void CThumbnailCache::Empty() {
  items_.clear();
  DirtyCombined();
}

CThumbnails* CreateThumbnailContainer() { return new (std::nothrow) CThumbnailCache; }

CThumbnailCache* thumbnail_cache(canvas* doc) {
  // Gives null too when the document has no thumbnails or a container of another class.
  return doc ? dynamic_cast<CThumbnailCache*>(doc->thumbnails) : nullptr;
}

namespace {
CThumbnails* marking = nullptr;  // the cache being marked, for the walk below
// The walk passes just the item, so the cache comes through the variable above, which must be set
// before the walk starts.
void mark_selected(cruiser* item) {
  if (!item->selected) return;
  item->SetCacheDirty(true);
  marking->Dirty(item);
}
}  // namespace

void mark_changed_thumbnails(canvas* doc) {
  if (!doc || !doc->thumbnails) return;
  CThumbnails* cache = doc->thumbnails;
  // Done before the cases below because any change affects the whole document's picture.
  cache->DirtyCombined();
  if (mask_entry* entry = doc->selected_mask; entry && mask_type_has_store(entry->type) && entry->mask) {
    cache->Dirty(entry->mask);
    // With a stored mask selected, painting went into the mask, so layers and canvas keep their
    // thumbnails.
    return;
  }
  if (are_floating_selections(doc)) {
    // Every depth: a layer painted inside an open group is selected below the top level.
    marking = cache;
    for_all_floaters_including_group(doc, mark_selected);
    marking = nullptr;
    return;
  }
  if (auto refresh = picture_hooks().update_layer_thumb) refresh(doc);
  // The cast matters because Dirty takes an untyped address, which must equal the cruiser address
  // that Get used as its key.
  cache->Dirty(static_cast<cruiser*>(doc));
}

}  // namespace palettes
