/*
 * Checks a picture's size against the limits, then collects its rows in a new document or, for a
 * revert, in a scratch picture. The order is Begin, the rows, then Finish to keep them or Abandon
 * to drop them; the destructor abandons whatever was not finished. At most one of doc_ and
 * scratch_ is set, and rows_ writes into the colour plane of that one. So rows_ is released before
 * either picture is read back, handed over or disposed of.
 */
#include "documents/opening/ImportTarget.h"

#include <new>
#include <string>
#include <vector>

#include "base/ParamText.h"
#include "documents/DocumentsHooks.h"
#include "documents/DocumentsState.h"
#include "framework/IndexString.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/records/UserMask.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/RIP.h"
#include "raster/tiles/TileRows.h"
#include "selection/masks/MaskList.h"

bool image_size_fits(long height, long width) {
  return check_image_size(height, width) == ImageSizeCheck::kFits;
}

ImageSizeCheck check_image_size(long height, long width) {
  // Comes before the multiplication: it bounds both factors and keeps a negative side from turning
  // into a huge unsigned number.
  if (height < 1 || width < 1 || height > kMaxDocumentSide || width > kMaxDocumentSide)
    return ImageSizeCheck::kTooLarge;
  unsigned long long const pixels = (unsigned long long)height * (unsigned long long)width;
  long long const most = documents_state.largestDocumentPixels;
  // A limit of 0 or less leaves only the side test above. With a limit of 100,000,000, a picture
  // of 10000 × 10000 just fits, while 10001 × 10000 makes 100,010,000 and is refused.
  if (most > 0 && pixels > (unsigned long long)most) return ImageSizeCheck::kTooLarge;
  // Four bytes a pixel: 4000 × 3000 asks the raster engine for 48,000,000 bytes.
  return RIP_memory_prep(pixels * 4) ? ImageSizeCheck::kFits : ImageSizeCheck::kNoRoom;
}

long long largest_document_pixels(short megapixels) {
  // The LL constant makes this a 64-bit product, since 32767 megapixels would overflow 32 bits. A
  // preference of 0 takes the default of 100 and gives 100,000,000.
  return (megapixels < 1 ? kDefaultLargestMegapixels : megapixels) * 1'000'000LL;
}

bool image_size_accepted(long height, long width, TKVStringUTF8 const& path) {
  ImageSizeCheck const check = check_image_size(height, width);
  if (check == ImageSizeCheck::kFits) return true;
  if (check == ImageSizeCheck::kNoRoom) {
    host_stop_alert(kAlertImageNoMemory);
    return false;
  }
  platform::setParamText(1, GetFileNameFromPathName(path).ToUTF8());
  // Width is shown first, the reverse of the parameter order.
  platform::setParamText(2, std::to_string(width) + " × " + std::to_string(height));
  platform::setParamText(3, std::to_string(documents_state.largestDocumentPixels / 1'000'000));
  show_message_box(kImageTooLargeKey, kMessageInformation);
  return false;
}

ImportTarget::ImportTarget() = default;

ImportTarget::~ImportTarget() { Abandon(); }

bool ImportTarget::Begin(short height, short width, TKVStringUTF8 const& path, bool revert,
                         std::uint32_t fill) {
  // Lets a target be used again: rows left from an earlier Begin are dropped first.
  Abandon();
  height_ = height;
  width_ = width;
  if (revert) {
    // A revert needs a current document to give the pixels to.
    if (!canvas::main_buffer) return false;
    scratch_ = make_picture_scrap(height, width, fill);
    if (!scratch_) return false;
  } else {
    doc_ = make_picture(height, width, path, fill, false);
    if (!doc_) return false;
  }
  try {
    // Built last, because Rows() finds its plane through the scratch_ or doc_ set just above. If
    // it cannot be allocated, that picture is thrown away again.
    rows_ = std::make_unique<TileRows>(Rows(), 0, 0, width);
  } catch (std::bad_alloc const&) {
    Abandon();
    return false;
  }
  return true;
}

IPictureDatabase* ImportTarget::Rows() const {
  if (scratch_) return scratch_->plane(kColourPlane);
  return doc_ ? doc_->plane(kColourPlane) : nullptr;
}

// Also false before Begin and after Finish or Abandon, when there is no rows_ to write to.
bool ImportTarget::PutRow(short v, std::uint32_t const* pixels) { return rows_ && rows_->Put(v, pixels); }

std::uint32_t* ImportTarget::RowBuffer(short v) { return rows_ ? rows_->Buffer(v) : nullptr; }

namespace {

// Moves the top bytes of `doc`'s pixels into a new mask channel and clears them.
bool SplitTopBytes(canvas* doc) {
  user_mask* channel = new_user_mask(doc, doc, nullptr);
  if (!channel) return false;
  channel->viewMasked = 1;  // the top bytes keep their sense: 0 selected
  if (!new_mask(doc, doc, kMaskUser, channel->name, channel)) return false;
  IPictureDatabase* colour = doc->plane(kColourPlane);
  std::vector<std::uint32_t> row(std::size_t(doc->width));
  std::vector<std::uint8_t> bytes(std::size_t(doc->width));
  for (short v = 0; v < doc->height; ++v) {
    RIP_pb_get(colour, v, 0, doc->width, row.data());
    for (std::size_t h = 0; h < row.size(); ++h) {
      // A pixel of 0x80336699 gives the mask 0x80 and stays in the picture as 0x00336699.
      bytes[h] = std::uint8_t(row[h] >> 24);
      row[h] &= 0x00FFFFFF;
    }
    RIP_pb_put_mask_packed(channel->database, v, 0, doc->width, bytes.data());
    RIP_pb_put(colour, v, 0, doc->width, row.data());
  }
  return true;
}

}  // namespace

canvas* ImportTarget::Finish(bool topByteMask) {
  rows_.reset();  // gives the tiles back
  canvas* doc = doc_;
  if (scratch_) {
    // The current document is first touched here, when the caller has put its rows, so a reader
    // that gives up earlier leaves it alone.
    doc = revert_picture(height_, width_, true);  // stop alert 73 when it cannot
    if (doc) {
      std::vector<std::uint32_t> row(static_cast<std::size_t>(width_));
      IPictureDatabase* from = scratch_->plane(kColourPlane);
      IPictureDatabase* to = doc->plane(kColourPlane);
      for (short v = 0; v < height_; ++v) {
        RIP_pb_get(from, v, 0, width_, row.data());
        RIP_pb_put(to, v, 0, width_, row.data());
      }
    }
    dispose_picture_scrap(scratch_);
    scratch_ = nullptr;
  }
  if (doc && topByteMask && !SplitTopBytes(doc)) {
    // On a revert doc_ is null, so only a new document is disposed of here, not the current one.
    if (doc == doc_) doc->Dispose();
    doc = nullptr;
  }
  // Gives the document up to the caller. Left set, it would be disposed of by the destructor, a
  // second time if that was done just above.
  doc_ = nullptr;
  return doc;
}

// Clearing each pointer makes a repeated call harmless, which Begin and the destructor count on.
void ImportTarget::Abandon() {
  rows_.reset();
  if (scratch_) dispose_picture_scrap(scratch_);
  scratch_ = nullptr;
  if (doc_) doc_->Dispose();
  doc_ = nullptr;
}

FormatProgress::FormatProgress(short list, short index) {
  TKVStringUTF8 title;
  GetIndexString(title, list, index);
  host_progress_start(title.ToUTF8().c_str());
}

// Ends the display on every way out of the owner's scope, early returns included.
FormatProgress::~FormatProgress() { host_progress_done(); }

bool FormatProgress::Fraction(double done) const { return host_progress_fraction(float(done)); }
