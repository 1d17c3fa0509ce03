#pragma once
// The framework's picture: one immutable cairo image with what the interface does around it.
// Pictures come from image files (one file, or a folder holding the same icon at several sizes),
// from encoded or raw pixel bytes in memory, from a document's canvas, or from another picture
// by a crop, an overlay or one of the three looks (disabled, hover glow, selected glow).
//
// A picture never changes the pixels of the image it holds: an operation that changes the
// picture makes a new image. So a copy of a picture may share the image (a counted reference).

#include <cstdint>
#include <vector>

#include "kvcore/strings/KVStringUTF8.h"

typedef struct _cairo_surface cairo_surface_t;
class canvas;

namespace Vonti::Tessary::Framework {

class NativePicture {
 public:
  // One file of a multi-size folder; references order by width alone.
  struct PictureReference {
    std::int32_t width = 0;
    std::int32_t height = 0;
    TKVStringUTF8 path;
    bool operator<(const PictureReference& other) const { return width < other.width; }
  };

  NativePicture() = default;
  // Holds its own reference to `image`; null gives an invalid picture.
  explicit NativePicture(cairo_surface_t* image);
  // The other picture's image without its references; null gives an invalid picture.
  explicit NativePicture(const NativePicture* other);
  NativePicture(const NativePicture&) = delete;
  NativePicture& operator=(const NativePicture&) = delete;
  virtual ~NativePicture();

  bool Valid() const { return image != nullptr; }
  int getWidth() const;
  int getHeight() const;
  // The image held, without a new reference.
  cairo_surface_t* GetPicture() const { return image; }
  // A new reference to the held image, owned by the caller (null without one).
  cairo_surface_t* NativeClone() const;
  void DisposeNativeBitmap();

  // A file (PNG, else JPEG) or a folder of sizes: the one chosen by `size` (or the largest when
  // `size` is below 1). Null when nothing could be read.
  static NativePicture* Load(const TKVStringUTF8& path, long size, bool byWidth);
  // Raw pixels when `width` and `height` are above 0: little-endian 32-bit words of an ignored
  // byte, red, green and blue, `rowPixels` words a row; refused when the bytes or a row are too
  // short. Otherwise an encoded image: JPEG, else PNG.
  static NativePicture* Load(const unsigned char* bytes, int byteCount, int width, int height, int rowPixels);
  // The same, with raw pixels in the byte order red, green, blue, ignored (page previews).
  static NativePicture* LoadThumbnail(const unsigned char* bytes, int byteCount, int width, int height,
                                      int rowPixels);
  // The composited document, cut to at most width x height from its middle.
  static NativePicture* CreateFromCanvas(canvas* doc, int width, int height);
  // The width x height part centred on `source`; null without an image.
  static NativePicture* Crop(const NativePicture* source, int width, int height);

  // The looks, as new pictures (invalid when the picture is).
  NativePicture* getDisabled(float alpha) const;
  NativePicture* getSelectedGlow() const;
  NativePicture* getHoverGlow() const;

  // Switches a folder picture to the file of the chosen size; the held image's width (`byWidth`)
  // or height, 0 without an image.
  long SetResolution(long size, bool byWidth);
  // Draws `overlay` centred over the picture, `scale` times the picture's width wide, keeping
  // the overlay's proportions, at `alpha` opacity.
  void ApplyOverlay(const NativePicture* overlay, float scale, float alpha);

  const std::vector<PictureReference>& getReferences() const { return references; }

 private:
  void adopt(cairo_surface_t* owned);  // takes over a reference

  std::vector<PictureReference> references;
  cairo_surface_t* image = nullptr;
};

// What pictures need of the program above the framework. Start-up installs it; without it a
// canvas gives no picture and the glows take a plain blue.
struct NativePictureHooks {
  // The document's size in pixels; false for no document.
  bool (*canvas_size)(canvas* doc, int* width, int* height) = nullptr;
  // Composites `rows` rows of `width` pixels from (`left`, `top`) into `out` (one 32-bit word a
  // pixel: red, green, blue in the low three bytes).
  void (*composite)(canvas* doc, int top, int left, int width, int rows, std::uint32_t* out) = nullptr;
  // The theme's highlight colour, 0xRRGGBB.
  unsigned long (*highlight_colour)() = nullptr;
};
NativePictureHooks& native_picture_hooks();

}  // namespace Vonti::Tessary::Framework
