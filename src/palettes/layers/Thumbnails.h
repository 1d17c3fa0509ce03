// The thumbnails of the layer and mask lists: one small picture per layer, shape, text, mask and
// canvas, and of the whole document, each rendered by compositing the item's rows into a scaled
// copy over a checkerboard. A document keeps its thumbnails in a cache keyed by item and size; a
// thumbnail is rendered on first use and again only after it was made stale.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "picture/display/Pixmap.h"
#include "picture/records/CanvasRecords.h"

class canvas;
class cruiser;
class layer_mask;
struct user_mask;

namespace palettes {

// The checkerboard's two colours, mask byte 0.
constexpr uint32_t kCheckerLight = 0xFFFFFF;
constexpr uint32_t kCheckerDark = 0xCCCCCC;

class CThumbnail {
 public:
  explicit CThumbnail(void const* item) : item_(item) {}
  // Puts the checkerboard into exactly the source pixels that row `row` of the output samples.
  virtual void SetCheckerPixels(short row, short count, short sourceWidth, double step, uint32_t* line);
  virtual ~CThumbnail() = default;
  // Draws the item over `width` pixels of document row y from column x.
  virtual void CompositeLine(short y, short x, short width, uint32_t* line) = 0;

  // The thumbnail at `size` of the document `doc`'s frame (kept until another size is asked for);
  // null for a size or document below one pixel, or when memory is short.
  PixelMap const* Get(short size, canvas* doc);
  short RenderedSize() const { return size_; }
  void const* Item() const { return item_; }

 protected:
  canvas* doc_ = nullptr;  // the document being rendered against, during Get

 private:
  void const* item_;
  std::unique_ptr<PixelMap> map_;
  short size_ = 0;
};

// The output size of a thumbnail of at most size x size for a height x width document, and the
// source step between output pixels; false when nothing can be rendered.
struct ThumbnailScale {
  short height = 0;
  short width = 0;
  double step = 0;
};
bool thumbnail_scale(short size, short height, short width, ThumbnailScale& out);

// The document as composited.
class CDocumentThumbnail : public CThumbnail {
 public:
  explicit CDocumentThumbnail(canvas* doc);
  void CompositeLine(short y, short x, short width, uint32_t* line) override;
  // A new canvas "Thumbnail" holding the scaled document, white paper; the caller owns it.
  static canvas* GetCanvasPreview(short size, canvas* doc);
};

// The canvas row of the layer list: the document's own pixels with their wet paint.
class CCanvasThumbnail : public CThumbnail {
 public:
  using CThumbnail::CThumbnail;
  void CompositeLine(short y, short x, short width, uint32_t* line) override;
};

// Masks show as grey, without a checkerboard.
class CMaskThumbnail : public CThumbnail {
 public:
  using CThumbnail::CThumbnail;
  void SetCheckerPixels(short, short, short, double, uint32_t*) override {}
};

class CUserMaskThumbnail : public CMaskThumbnail {
 public:
  explicit CUserMaskThumbnail(user_mask* mask) : CMaskThumbnail(mask), mask_(mask) {}
  void CompositeLine(short y, short x, short width, uint32_t* line) override;

 private:
  user_mask* mask_;
};

class CLayerMaskThumbnail : public CMaskThumbnail {
 public:
  explicit CLayerMaskThumbnail(layer_mask* mask);
  void CompositeLine(short y, short x, short width, uint32_t* line) override;

 private:
  layer_mask* mask_;
};

// A layer-list item, drawn where the span meets its bounds.
class CLayerThumbnailBase : public CThumbnail {
 public:
  explicit CLayerThumbnailBase(cruiser* item);
  void CompositeLine(short y, short x, short width, uint32_t* line) override;
  // `count` pixels from the item's row `itemRow`, column `itemColumn`, into line + offset.
  virtual void CombineLayerData(short y, short x, short width, int itemRow, int itemColumn, int count,
                                int offset, uint32_t* line) = 0;

 protected:
  cruiser* item_;
};

// Image, plug-in, watercolour and liquid-ink layers: their pixels with their wet paint, at full
// opacity in the normal method.
class CLayerThumbnail : public CLayerThumbnailBase {
 public:
  using CLayerThumbnailBase::CLayerThumbnailBase;
  void CombineLayerData(short y, short x, short width, int itemRow, int itemColumn, int count, int offset,
                        uint32_t* line) override;
};

// A shape's fill and stroke, through the shape renderer.
class CShapeThumbnail : public CLayerThumbnailBase {
 public:
  using CLayerThumbnailBase::CLayerThumbnailBase;
  void CombineLayerData(short y, short x, short width, int itemRow, int itemColumn, int count, int offset,
                        uint32_t* line) override;
};

// A text, through the text renderer.
class CTextThumbnail : public CLayerThumbnailBase {
 public:
  using CLayerThumbnailBase::CLayerThumbnailBase;
  void CombineLayerData(short y, short x, short width, int itemRow, int itemColumn, int count, int offset,
                        uint32_t* line) override;
};

// A document's thumbnail cache. Item thumbnails are rendered against the current document.
class CThumbnailCache : public CThumbnails {
 public:
  ~CThumbnailCache() override;
  // The document thumbnail of that size, made when missing; null for a null document.
  PixelMap const* Get(canvas* doc, short size);
  // An item's thumbnail of that size, made and cached when missing; null for a null item, a group,
  // or when rendering fails. The document's own row (is_document) shows the canvas alone.
  PixelMap const* Get(cruiser* item, short size);
  PixelMap const* Get(layer_mask* mask, short size);
  PixelMap const* Get(user_mask* mask, short size);
  CThumbnail* Retrieve(void const* item, short size);
  // True when the item is not null and has no cached thumbnail of that size.
  bool IsDirty(void const* item, short size);
  void Cache(std::unique_ptr<CThumbnail> thumbnail, void const* item, short size);
  void Dirty(void const* item) override;
  void DirtyCombined() override;
  void Empty() override;

 private:
  PixelMap const* render(std::unique_ptr<CThumbnail> made, void const* item, short size);

  std::map<void const*, std::map<short, std::unique_ptr<CThumbnail>>> items_;
  std::map<short, std::unique_ptr<CDocumentThumbnail>> documents_;
};

// A new, empty cache (what documents are given once the palettes are installed).
CThumbnails* CreateThumbnailContainer();
// The document's cache when it is one of these; null otherwise.
CThumbnailCache* thumbnail_cache(canvas* doc);

// The document's changed flag became true: its document thumbnails, and the thumbnails of what
// it was painting into (the current mask, the selected items at every depth, else the canvas),
// become stale.
void mark_changed_thumbnails(canvas* doc);

}  // namespace palettes
