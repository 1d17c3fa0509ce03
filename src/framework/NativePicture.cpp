/*
 * Turns image files, encoded bytes, raw pixels and canvas contents into reference-counted cairo
 * surfaces and wraps each in a picture. File loads go through a shared cache of small decoded
 * files; loads from memory, canvas copies and crops bypass it. A folder load measures its files,
 * sorts them by width and lets `SetResolution` pick one, which comes back through the single-file
 * load. Each surface reference has one owner: `adopt` takes one over, and code that keeps a local
 * one must destroy it. Crops and overlays draw into a new surface, since clones and the cache may
 * still hold the old one.
 */
#include "framework/NativePicture.h"

#include <cairo.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "framework/PictureDecoding.h"
#include "platform/surfaces/Png.h"

namespace fs = std::filesystem;

namespace Vonti::Tessary::Framework {

namespace {

TKVStringUTF8 utf8Path(const std::string& path) {
  TKVStringUTF8 text;
  text.FromCPtr(path.c_str());
  return text;
}

// The file's bytes; empty when it is no regular file or cannot be read whole.
std::vector<unsigned char> fileBytes(const std::string& path) {
  std::vector<unsigned char> bytes;
  std::error_code ec;
  // Directories, pipes and devices are turned away before the open, which could block on a pipe.
  if (!fs::is_regular_file(fs::path(path), ec)) return bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return bytes;
  unsigned char chunk[65536];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
    bytes.insert(bytes.end(), chunk, chunk + n);
  // A read error discards the part already read, so a cut-off image is not passed to the decoder.
  if (std::ferror(file)) bytes.clear();
  std::fclose(file);
  return bytes;
}

// A PNG file, else a JPEG file; null when neither.
cairo_surface_t* decodeImageFile(const std::string& path) {
  std::string error;
  platform::Surface png = platform::readPng(path, error);
  // The extra reference keeps the surface alive for the caller after the local `png` is gone.
  if (!png.empty()) return cairo_surface_reference(png.cairoSurface());
  const std::vector<unsigned char> bytes = fileBytes(path);
  return bytes.empty() ? nullptr : decodeJpeg(bytes.data(), bytes.size());
}

// Small pictures read from files (icons: the palettes and lists ask for the same ones again and
// again while they are built) are decoded once and shared, as NativeClone shares them. An entry
// serves only while its file is the same one, unchanged; the oldest go first beyond the budget.
class DecodedFiles {
 public:
  ~DecodedFiles() {
    // This gives up the cache's own references; pictures that still hold one of these surfaces
    // keep it alive.
    for (Entry& entry : entries_) cairo_surface_destroy(entry.image);
  }
  cairo_surface_t* read(const std::string& path) {
    struct stat now {};
    // The stamp is taken before decoding. If the file is rewritten in between, the entry carries
    // the old stamp and the next read decodes again.
    const bool known = ::stat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode);
    // The lock stays held through the decoding, so threads asking for the same new icon at once do
    // not each decode it and add a second entry for its path.
    const std::lock_guard<std::mutex> hold(lock_);
    const auto at =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.path == path; });
    if (at != entries_.end()) {
      if (known && sameFile(at->stamp, now)) return cairo_surface_reference(at->image);
      // The file has changed or can no longer be examined, so its entry goes before a fresh decode
      // is tried.
      drop(at);
    }
    cairo_surface_t* image = decodeImageFile(path);
    // Failures are not remembered, and an image without a stamp could not be checked later, so
    // neither is stored.
    if (!image || !known) return image;
    const std::size_t bytes = std::size_t(cairo_image_surface_get_stride(image)) *
                              std::size_t(cairo_image_surface_get_height(image));
    // Large images go straight to the caller. This also guarantees that the eviction loop below
    // can make room, since one entry is far smaller than the whole budget.
    if (bytes > kLargestBytes) return image;
    while (!entries_.empty() && held_ + bytes > kBudgetBytes) drop(entries_.begin());
    // The entry takes a second reference; the one from decoding goes to the caller.
    entries_.push_back({path, now, cairo_surface_reference(image), bytes});
    held_ += bytes;
    return image;
  }

 private:
  // That is 65,536 bytes, a 128 x 128 picture at 4 bytes a pixel.
  static constexpr std::size_t kLargestBytes = std::size_t(128) * 128 * 4;
  // 2 MiB, enough for 32 entries of the largest size.
  static constexpr std::size_t kBudgetBytes = std::size_t(2) << 20;
  struct Entry {
    std::string path;
    struct stat stamp;
    cairo_surface_t* image;
    std::size_t bytes;
  };
  // The change time is compared too, because a file's modification time can be set back after an
  // edit while its change time moves on.
  static bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
  }
  void drop(std::vector<Entry>::iterator at) {
    cairo_surface_destroy(at->image);
    // The size must be subtracted before the erase, which leaves `at` pointing at another entry or
    // the end.
    held_ -= at->bytes;
    entries_.erase(at);
  }

  std::mutex lock_;
  std::vector<Entry> entries_;
  std::size_t held_ = 0;
};

cairo_surface_t* readImageFile(const std::string& path) {
  static DecodedFiles decoded;
  return decoded.read(path);
}

// Raw pixels, 4 bytes each, `rowPixels` a row; `order` gives the byte offsets of red, green and blue.
NativePicture* loadRaw(const unsigned char* bytes, int byteCount, int width, int height, int rowPixels,
                       const int (&order)[3]) {
  // The rows must all be there, each at least as wide as the picture (page previews come from
  // documents, which may be damaged).
  if (!bytes || rowPixels < width) return nullptr;
  // Widened before multiplying, so large dimensions do not overflow an int. A picture 100 wide and
  // 50 high with 128 pixels a row needs 128 * 4 * 50 = 25,600 bytes, the padding of the last row
  // included.
  const long long needed = static_cast<long long>(rowPixels) * 4 * height;
  if (byteCount < 0 || needed > byteCount) return nullptr;
  cairo_surface_t* image = makeImage(width, height, [&](int y, std::uint32_t* out) {
    // Rows advance by `rowPixels`, not `width`, which skips any padding at the end of a row.
    const unsigned char* in = bytes + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowPixels) * 4;
    for (int x = 0; x < width; ++x, in += 4)
      out[x] =
          0xFF000000u | std::uint32_t(in[order[0]]) << 16 | std::uint32_t(in[order[1]]) << 8 | in[order[2]];
  });
  if (!image) return nullptr;
  auto* picture = new NativePicture(image);
  // The constructor took its own reference, so the local one is released here; without this the
  // surface would leak.
  cairo_surface_destroy(image);
  return picture;
}

NativePicture* loadEncoded(const unsigned char* bytes, int byteCount) {
  if (!bytes || byteCount <= 0) return nullptr;
  // JPEG is tried first here and PNG only when that fails, the reverse of the order used for
  // files.
  cairo_surface_t* image = decodeJpeg(bytes, static_cast<std::size_t>(byteCount));
  if (!image) {
    std::string error;
    platform::Surface png =
        platform::readPngData(bytes, static_cast<std::size_t>(byteCount), "picture", error);
    if (!png.empty()) image = cairo_surface_reference(png.cairoSurface());
  }
  if (!image) return nullptr;
  auto* picture = new NativePicture(image);
  cairo_surface_destroy(image);
  return picture;
}

}  // namespace

NativePicture::NativePicture(cairo_surface_t* image) {
  if (image) adopt(cairo_surface_reference(image));
}

NativePicture::NativePicture(const NativePicture* other) {
  if (other) adopt(other->NativeClone());
}

NativePicture::~NativePicture() { DisposeNativeBitmap(); }

// `owned` must carry a reference of its own, even when it is the image already held, because the
// old reference is released first and could be the last.
void NativePicture::adopt(cairo_surface_t* owned) {
  DisposeNativeBitmap();
  image = owned;
}

int NativePicture::getWidth() const { return image ? cairo_image_surface_get_width(image) : 0; }
int NativePicture::getHeight() const { return image ? cairo_image_surface_get_height(image) : 0; }

cairo_surface_t* NativePicture::NativeClone() const {
  return image ? cairo_surface_reference(image) : nullptr;
}

void NativePicture::DisposeNativeBitmap() {
  if (image) cairo_surface_destroy(image);
  image = nullptr;
}

// A path to a folder gives a picture with a list of sizes; any other path is read as one file. The
// caller owns the result.
NativePicture* NativePicture::Load(const TKVStringUTF8& path, long size, bool byWidth) {
  const std::string where = path.ToUTF8();
  std::error_code ec;
  const fs::path folder(where);
  if (fs::is_directory(folder, ec)) {
    auto* picture = new NativePicture;
    std::vector<std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
      if (!entry.is_directory(ec)) entries.push_back(entry.path().string());
    std::sort(entries.begin(), entries.end());  // the same order on every run
    long largest = 0;
    for (const std::string& entry : entries) {
      // Each file is decoded in full just to learn its size. Subfolders were left out above, so
      // this call takes the single-file path and the recursion stops there.
      NativePicture* one = Load(utf8Path(entry), 0, true);
      if (!one) continue;
      picture->references.push_back({one->getWidth(), one->getHeight(), utf8Path(entry)});
      largest = std::max<long>(largest, one->getWidth());
      delete one;
    }
    // A stable sort keeps files of equal width in path order, so the same one is chosen on every
    // run.
    std::stable_sort(picture->references.begin(), picture->references.end());
    // The new picture has no image yet, so this call is what loads one; if no listed file fits,
    // the picture stays invalid and null is returned.
    picture->SetResolution(size >= 1 ? size : largest, byWidth);
    if (picture->Valid()) return picture;
    delete picture;
    return nullptr;
  }
  cairo_surface_t* image = readImageFile(where);
  if (!image) return nullptr;
  auto* picture = new NativePicture;
  picture->adopt(image);
  return picture;
}

NativePicture* NativePicture::Load(const unsigned char* bytes, int byteCount, int width, int height,
                                   int rowPixels) {
  // Little-endian words of (ignored, red, green, blue): blue first in memory.
  if (width > 0 && height > 0) return loadRaw(bytes, byteCount, width, height, rowPixels, {2, 1, 0});
  return loadEncoded(bytes, byteCount);
}

NativePicture* NativePicture::LoadThumbnail(const unsigned char* bytes, int byteCount, int width, int height,
                                            int rowPixels) {
  if (width > 0 && height > 0) return loadRaw(bytes, byteCount, width, height, rowPixels, {0, 1, 2});
  return loadEncoded(bytes, byteCount);
}

NativePicture* NativePicture::CreateFromCanvas(canvas* doc, int width, int height) {
  const NativePictureHooks& hooks = native_picture_hooks();
  int docWidth = 0, docHeight = 0;
  if (!doc || !hooks.canvas_size || !hooks.composite || !hooks.canvas_size(doc, &docWidth, &docHeight))
    return nullptr;
  if (width <= 0 || height <= 0 || docWidth <= 0 || docHeight <= 0) return nullptr;
  // Half the surplus is cut from each side: a document 1000 high shown at 300 starts at row 350. A
  // smaller document is taken whole and not enlarged.
  const int top = docHeight > height ? (docHeight - height) / 2 : 0;
  const int left = docWidth > width ? (docWidth - width) / 2 : 0;
  const int rows = std::min(docHeight, height);
  const int columns = std::min(docWidth, width);
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  hooks.composite(doc, top, left, columns, rows, buffer.data());
  cairo_surface_t* image = makeImage(columns, rows, [&](int y, std::uint32_t* out) {
    const std::uint32_t* in = buffer.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(columns);
    // The top byte of the composited word is replaced by full opacity, so 0x00102030 becomes
    // 0xFF102030.
    for (int x = 0; x < columns; ++x) out[x] = 0xFF000000u | (in[x] & 0xFFFFFFu);
  });
  if (!image) return nullptr;
  auto* picture = new NativePicture;
  picture->adopt(image);
  return picture;
}

NativePicture* NativePicture::Crop(const NativePicture* source, int width, int height) {
  if (!source || !source->Valid() || width <= 0 || height <= 0) return nullptr;
  const int sourceWidth = source->getWidth(), sourceHeight = source->getHeight();
  const short left = sourceWidth > width ? static_cast<short>((sourceWidth - width) / 2) : 0;
  const short top = sourceHeight > height ? static_cast<short>((sourceHeight - height) / 2) : 0;
  if (left < 0 || top < 0) return nullptr;  // beyond the 16-bit range of the edges
  const int w = std::min(width, sourceWidth - left), h = std::min(height, sourceHeight - top);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // Cairo reports failure through the status of a surface that is never null, and that surface is
  // destroyed like any other.
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  cairo_t* cr = cairo_create(image);
  // The source operator copies the pixels with their alpha instead of blending them. The negative
  // offsets below bring the centre part to the new surface's origin: 100 cut to 40 starts at 30.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, source->image, -left, -top);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(image);
  auto* picture = new NativePicture;
  picture->adopt(image);
  return picture;
}

// The list is in ascending width, so by width the first match is the narrowest file that is wide
// enough: of 16, 32 and 48, a size of 20 picks 32. Without a match, the held image stays.
long NativePicture::SetResolution(long size, bool byWidth) {
  const auto match = std::find_if(references.begin(), references.end(), [&](const PictureReference& r) {
    return byWidth ? r.width >= size : r.height > size;
  });
  // An image that already has the matched width is kept, which saves another load.
  if (match != references.end() && !(image && getWidth() == match->width)) {
    DisposeNativeBitmap();
    if (NativePicture* loaded = Load(match->path, 0, true)) {
      // The clone has its own reference, so the image survives the deletion of `loaded`. If the
      // load fails, the picture is left without an image and the result is 0.
      adopt(loaded->NativeClone());
      delete loaded;
    }
  }
  if (!image) return 0;
  return byWidth ? getWidth() : getHeight();
}

void NativePicture::ApplyOverlay(const NativePicture* overlay, float scale, float alpha) {
  if (!overlay || !overlay->Valid() || !image) return;
  const int W = getWidth(), H = getHeight();
  const float w = static_cast<float>(overlay->getWidth()), h = static_cast<float>(overlay->getHeight());
  cairo_surface_t* result = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  if (cairo_surface_status(result) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(result);
    return;
  }
  cairo_t* cr = cairo_create(result);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  // The overlay keeps its proportions: its drawn height is the drawn width times h / w.
  const float drawnWidth = static_cast<float>(W) * scale;
  // A 20 x 10 overlay at scale 0.5 on a 100 x 80 picture is drawn 50 x 25, with its corner at (25,
  // 27.5).
  const float drawnHeight = drawnWidth * h / w;
  const float x = (static_cast<float>(W) - drawnWidth) * 0.5f;
  const float y = (static_cast<float>(H) - drawnHeight) * 0.5f;
  if (drawnWidth > 0 && drawnHeight > 0) {
    // The move comes before the scaling, so the offset counts in picture pixels and not in
    // enlarged overlay pixels.
    cairo_translate(cr, x, y);
    cairo_scale(cr, drawnWidth / w, drawnHeight / h);
    cairo_set_source_surface(cr, overlay->image, 0, 0);
    cairo_paint_with_alpha(cr, std::clamp(alpha, 0.0f, 1.0f));
  }
  cairo_destroy(cr);
  cairo_surface_flush(result);
  // The old image is released only now, after it has been drawn into the result; clones made
  // earlier keep showing it without the overlay.
  adopt(result);
}

NativePictureHooks& native_picture_hooks() {
  // One table serves the whole program, and it is returned by reference so that start-up can fill
  // it in.
  static NativePictureHooks hooks;
  return hooks;
}

}  // namespace Vonti::Tessary::Framework
