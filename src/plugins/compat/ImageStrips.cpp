/*
 * Carries pixels between a document and a module strip by strip. Each channel has a document-side
 * buffer of four bytes a pixel, alpha first, and a module-side buffer in the module's own layout;
 * CopyPixelsRect converts between the two. A constructor fills the strategy slots,
 * PSPI__LastCallBefore_Plugin and PSPI__LastCallBeforeStripLoop choose the stores, and
 * PSPI__ReadOrWriteStrip then moves one strip per call. The call after the loop frees the
 * document-side buffers, and the destructor frees what remains. The run's state lives in the
 * sAppStruct the caller supplies.
 */
#include "plugins/compat/ImageStrips.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ResourceStore.h"
#include "documents/opening/ReadFile.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/model/Picture.h"
#include "plugins/compat/PixelCopy.h"
#include "raster/RIP.h"
#include "raster/tiles/PictureDatabase.h"

namespace {

sAppStruct* App(sImageInfo* image) { return image->app; }

void FreeStrip(sAppStruct* app, int ch) {
  std::free(app->stripHandles[ch]);
  app->stripHandles[ch] = nullptr;
}

void FreeBuffer(sAppStruct* app, int ch) {
  std::free(app->bufferHandles[ch]);
  app->bufferHandles[ch] = nullptr;
  app->bufferRowBytes[ch] = app->bufferRows[ch] = 0;
}

int32_t NothingHandedOver(sImageInfo*, canvas*&) { return 0; }

// Shared start of the constructors, which must call it first because it resets slots they then
// set. Buffer pointers are overwritten without being freed, so the memory must not belong to a run
// still holding buffers.
void Common(sImageInfo* image, void* app_memory) {
  auto* app = static_cast<sAppStruct*>(app_memory);
  image->app = app;
  // Remembered so that the destructor can make the same resource file current again.
  app->savedResFile = platform::ResourceStore::Instance().CurrentFile();
  for (int ch = 0; ch < 3; ++ch) {
    app->bufferHandles[ch] = nullptr;
    app->bufferRowBytes[ch] = app->bufferRows[ch] = 0;
    InitializeForAxiomImageStrip(&app->strips[ch]);
  }
  image->lastCallBeforePlugin = PSPI__LastCallBefore_Plugin;
  image->lastCallBeforeStripLoop = PSPI__LastCallBeforeStripLoop;
  image->readOrWriteStrip = PSPI__ReadOrWriteStrip;
  image->firstCallAfterStripLoop = PSPI__FirstCallAfterStripLoop;
  image->destructor = PSPI__Destructor;
  image->saveCurrentImageAndStartNewImage = nullptr;
}

// The document-side buffer of the strip's channel, sized to its bounds.
int32_t AllocateStrip_ToOrFrom_Image(sImageInfo* image) {
  sAppStruct* app = App(image);
  int const ch = image->strip.channel;
  int32_t const w = image->strip.bounds.right - image->strip.bounds.left;
  int32_t const h = image->strip.bounds.bottom - image->strip.bounds.top;
  if (w < 1 && h < 1) return 0;
  sEntireImageInfo& s = app->strips[ch];
  // A buffer of another size is dropped. One of the right size is kept even when the strip has
  // moved, since only its contents are then out of date.
  if (app->stripHandles[ch] && (s.width != w || s.height != h)) {
    FreeStrip(app, ch);
    InitializeForAxiomImageStrip(&s);
  } else if (s.mode != app->appMode) {
    // Resetting the descriptor wipes its data pointer and sizes, so those of the kept buffer are
    // carried across; otherwise the next call would see a size of 0 by 0 and drop it.
    uint8_t* keep = app->stripHandles[ch];
    int32_t const kw = s.width, kh = s.height, kr = s.rowBytes;
    InitializeForAxiomImageStrip(&s);
    if (keep) s.data = keep, s.width = kw, s.height = kh, s.rowBytes = kr;
  }
  if (app->stripHandles[ch]) return 0;
  size_t const bytes = size_t(std::max(0, h)) * size_t(std::max(0, w)) * 4;
  RIP_memory_prep((unsigned long long)(std::max(0L, RIP_GetDesiredFreeMem())) + bytes);
  // Asks for at least one byte, because malloc(0) may return null, which would be taken for lack
  // of memory.
  auto* data = static_cast<uint8_t*>(std::malloc(std::max<size_t>(bytes, 1)));
  if (!data) return -108;
  app->stripHandles[ch] = data;
  s.data = data;
  s.width = w;
  s.height = h;
  s.rowBytes = w * 4;
  return 0;
}

// The module-side buffer: the host's own, reused while big enough; or the module's data.
int32_t AllocateStripHandle_For_piStrip_data(sImageInfo* image) {
  sAppStruct* app = App(image);
  sEntireImageInfo& strip = image->strip;
  // When the module supplies the memory, its pointer must already be in the strip.
  if (!app->hostAllocatesBuffers) return strip.data ? 0 : kPSHostCannot;
  int const ch = strip.channel;
  // Row length and row count must each be enough. A buffer of 400 bytes by 10 rows is replaced for
  // a strip of 300 by 12, though 3600 bytes would fit in its 4000.
  if (!app->bufferHandles[ch] || app->bufferRowBytes[ch] < strip.rowBytes ||
      app->bufferRows[ch] < strip.height) {
    FreeBuffer(app, ch);
    size_t const bytes = size_t(std::max(0, strip.rowBytes)) * size_t(std::max(0, strip.height));
    RIP_memory_prep((unsigned long long)(std::max(0L, RIP_GetDesiredFreeMem())) + bytes);
    auto* data = static_cast<uint8_t*>(std::malloc(std::max<size_t>(bytes, 1)));
    if (!data) return -108;
    app->bufferHandles[ch] = data;
    app->bufferRowBytes[ch] = strip.rowBytes;
    app->bufferRows[ch] = strip.height;
  }
  // Set on every call, also for a reused buffer, because the pointer is cleared after each strip
  // loop.
  strip.data = app->bufferHandles[ch];
  return 0;
}

int32_t GetRectangleFromImage_Into_ImageStrip(sImageInfo* image) {
  sAppStruct* app = App(image);
  const sSectionInfo& b = image->strip.bounds;
  int32_t const w = b.right - b.left, h = b.bottom - b.top;
  if (w < 1 && h < 1) return 0;
  int const ch = image->strip.channel;
  sEntireImageInfo& s = app->strips[ch];
  // A repeated request for the same rectangle is served from the buffer, which also keeps what was
  // last written there.
  if (app->channelPicture[ch] && app->stripHandles[ch] && s.width == w && s.height == h &&
      s.bounds.top == b.top && s.bounds.left == b.left && s.bounds.bottom == b.bottom &&
      s.bounds.right == b.right)
    return 0;  // already read
  int32_t result = AllocateStrip_ToOrFrom_Image(image);
  if (result == 0) result = GetOrPutDataFromOrToImageStrip(image, false);
  // Recorded only after a successful read, so a failed one is not mistaken for a buffer already
  // filled.
  if (result == 0) s.bounds = b;
  return result;
}

// Shifts fix the byte order as alpha, red, green, blue on every processor: 0x11223344 becomes 11
// 22 33 44.
void ToBytes(uint32_t p, uint8_t* out) {
  out[0] = uint8_t(p >> 24), out[1] = uint8_t(p >> 16), out[2] = uint8_t(p >> 8), out[3] = uint8_t(p);
}
uint32_t FromBytes(const uint8_t* in) {
  return uint32_t(in[0]) << 24 | uint32_t(in[1]) << 16 | uint32_t(in[2]) << 8 | in[3];
}

// A run of a store's row, edges extended for a document, outside a layer left as it was.
bool ReadRun(const PixelStore& store, int32_t v, int32_t h, int32_t n, uint32_t* out, bool* got) {
  // The flags tell the caller which pixels were filled; the rest of out is not written.
  std::fill_n(got, n, false);
  if (!store.db || store.height < 1 || store.width < 1) return false;
  // A row outside a layer is no error: it succeeds with no pixel marked.
  if (store.layer && (v < 0 || v >= store.height)) return true;
  int32_t const row = std::clamp(v, 0, store.height - 1);
  // Only columns inside the store are read. With width 100, h = -2 and n = 5, columns 0 to 2 are
  // fetched, and a document repeats column 0 for the two pixels before them.
  int32_t const first = std::max(0, h), last = std::min(store.width, h + n);
  std::vector<uint32_t> run(size_t(std::max(0, last - first)));
  if (!run.empty()) {
    // Saved pixels hold only what the undo frame kept, so they are read together with the live
    // store.
    bool const ok = store.live
                        ? store.db->pb_get_combined(store.live, row, first, int(run.size()), run.data())
                        : store.db->pb_get(row, first, int(run.size()), run.data());
    if (!ok) return false;
  }
  for (int32_t i = 0; i < n; ++i) {
    int32_t const x = h + i;
    if (x >= first && x < last) {
      out[i] = run[size_t(x - first)];
      got[i] = true;
    } else if (!store.layer && !run.empty()) {
      out[i] = x < first ? run.front() : run.back();
      got[i] = true;
    }
  }
  return true;
}

}  // namespace

// Flips the first byte of each four-byte pixel and leaves the colours alone. Doing it twice
// restores the original.
void InvertAlphaMask(uint8_t* pixels, long count) {
  for (long i = 0; i < count; ++i) pixels[i * 4] = uint8_t(~pixels[i * 4]);
}

// Moves the strip's rectangle between the document-side buffer and the channel's store. The store
// holds alpha inverted compared with the buffer, so both directions flip it.
int32_t GetOrPutDataFromOrToImageStrip(sImageInfo* image, bool put) {
  sAppStruct* app = App(image);
  int const ch = image->strip.channel;
  sEntireImageInfo& s = app->strips[ch];
  PixelStore* store = app->channelPicture[ch];
  // Only the mask channel may do without a store, and then only when a composited picture can be
  // read.
  if (ch != kChannelMask && (app->appMode != 3 || s.colBytes != 4 || !store)) return -1;
  if (!store && !(app->readComposited && app->picture)) return -1;
  sSectionInfo const r = image->strip.bounds;
  int32_t const docWidth = image->appImage.width, docHeight = image->appImage.height;
  // Clips columns to the image: with r.left -3, r.right 50 and a width of 100, left is 0, skip 3
  // and cols 50. Rows are checked one by one in the loops.
  int32_t const left = std::max(0, r.left), right = std::min(r.right, docWidth);
  int32_t const skip = left - r.left;  // strip columns before the image
  int32_t const cols = right - left;
  int32_t const offX = app->channelOffsetX[ch], offY = app->channelOffsetY[ch];
  if (put) {
    if (cols <= 0) return 0;
    std::vector<uint32_t> row;
    // Turns a failed allocation into an error code, so no exception leaves through the strategy
    // call.
    try {
      row.resize(size_t(cols));
    } catch (...) {
      return -108;
    }
    for (int32_t y = r.top; y < r.bottom; ++y) {
      if (y < 0 || y >= docHeight) continue;
      const uint8_t* in = s.data + long(y - r.top) * s.rowBytes + long(skip) * 4;
      for (int32_t i = 0; i < cols; ++i) {
        uint8_t px[4] = {uint8_t(~in[i * 4]), in[i * 4 + 1], in[i * 4 + 2], in[i * 4 + 3]};
        row[size_t(i)] = FromBytes(px);
      }
      int32_t const v = y + offY, h = left + offX;
      // A layer's store ends at the layer.
      int32_t const from = std::max(0, -h), to = std::min(cols, store->width - h);
      // Writes only where the row meets the store. With h = -4, ten columns and a store 20 wide,
      // from is 4 and to is 10, so six pixels go to column 0 onwards.
      if (v < 0 || v >= store->height || from >= to) continue;
      store->db->pb_put(v, h + from, to - from, row.data() + from);
    }
    return 0;
  }
  // Preset for pixels that no read fills, stored inverted because alpha is flipped at the end.
  // With 0xFFFF (none) it is 255, so such a pixel ends with alpha 0, or as 0 throughout in the
  // mask.
  uint8_t const fill = uint8_t(~(s.dummyValue == 0xFFFF ? 0 : s.dummyValue & 0xFF));
  int32_t const width = r.right - r.left;
  std::vector<uint32_t> run(size_t(std::max(0, cols)));
  std::unique_ptr<bool[]> got(new bool[size_t(std::max(1, cols))]);
  for (int32_t y = r.top; y < r.bottom; ++y) {
    uint8_t* out = s.data + long(y - r.top) * s.rowBytes;
    std::memset(out, fill, size_t(width) * size_t(s.colBytes));
    if (cols <= 0) continue;
    // Composited reads use document coordinates without the channel offsets. Rows outside the
    // document keep the fill.
    if (app->readComposited) {
      if (y < 0 || y >= docHeight) continue;
      pb_get_composited(app->picture, short(y), short(left), short(cols), run.data(), false);
      for (int32_t i = 0; i < cols; ++i) ToBytes(run[size_t(i)], out + long(skip + i) * 4);
      continue;
    }
    if (!ReadRun(*store, y + offY, left + offX, cols, run.data(), got.get())) continue;
    for (int32_t i = 0; i < cols; ++i)
      if (got[size_t(i)]) ToBytes(run[size_t(i)], out + long(skip + i) * 4);
  }
  long const pixels = long(width) * (r.bottom - r.top);
  // Spreads the flipped alpha over all four bytes, so the mask can be taken from whichever plane
  // is asked for: a stored 200 becomes 55 in each.
  if (ch == kChannelMask) {
    for (int32_t y = 0; y < r.bottom - r.top; ++y) {
      uint8_t* row = s.data + long(y) * s.rowBytes;
      for (int32_t x = 0; x < width; ++x) {
        uint8_t const m = uint8_t(~row[x * 4]);
        std::memset(row + x * 4, m, 4);
      }
    }
  } else {
    for (int32_t y = 0; y < r.bottom - r.top; ++y) InvertAlphaMask(s.data + long(y) * s.rowBytes, width);
  }
  (void)pixels;
  return 0;
}

// A filter works in buffers the host allocates and reads its stores directly, not the composited
// picture.
int32_t FilterStrips_FromImage__ConstructoR(sImageInfo* image, void* app) {
  Common(image, app);
  image->isFilter = true;
  image->app->hostAllocatesBuffers = true;
  image->app->readComposited = false;
  image->handOverImage = PSPI__HandOverImage;
  return 0;
}

// Set up for reading only: strips come from the composited picture, and nothing is handed over at
// the end.
int32_t common_ExtractStrips_Constructor(sImageInfo* image, void* app, bool hostAllocates) {
  Common(image, app);
  image->readFromImage = true;
  image->appImage.channel = image->strip.channel = kChannelInput;
  image->app->hostAllocatesBuffers = hostAllocates;
  image->app->readComposited = true;
  image->strip.data = nullptr;
  image->handOverImage = NothingHandedOver;
  return 0;
}

int32_t ExtractStrips_FromImage__ConstructoR(sImageInfo* image, void* app) {
  return common_ExtractStrips_Constructor(image, app, true);
}

// Builds a picture from data the module itself supplies. The new-image slot is set here because
// Common clears it.
int32_t Build_Image_FromStrips__Constructor(sImageInfo* image, void* app) {
  Common(image, app);
  image->buildsNewImage = true;
  image->appImage.channel = image->strip.channel = kChannelOutput;
  image->lastImage = 1;
  image->imageCount = -1;
  image->app->hostAllocatesBuffers = false;
  image->app->readComposited = false;
  image->handOverImage = PSPI__HandOverImage;
  image->saveCurrentImageAndStartNewImage = Build_Image_FromStrips__SaveCurrentImageAndStartNewImage;
  return 0;
}

int32_t PSPI__LastCallBefore_Plugin(sImageInfo* image) {
  if (image->buildsNewImage) return 0;
  sAppStruct* app = App(image);
  // These pointers lead into the sAppStruct itself, so it must stay at the same address until the
  // destructor has run. The mask reads the source's alpha.
  app->channelPicture[kChannelInput] = &app->sourcePicture;
  app->channelPicture[kChannelOutput] = &app->targetPicture;
  app->channelPicture[kChannelMask] = &app->sourcePicture;
  canvas* doc = app->picture;
  image->appImage.mode = 3;
  image->appImage.bitsPerSample = 8;
  image->appImage.bitsPerPixel = 32;
  image->appImage.width = doc ? doc->width : app->sourcePicture.width;
  image->appImage.height = doc ? doc->height : app->sourcePicture.height;
  // Resolution is 16.16 fixed point: 72 becomes 4718592.
  if (doc) image->appImage.hRes = image->appImage.vRes = int32_t(doc->resolution * 65536.0f);
  return 0;
}

int32_t PSPI__LastCallBeforeStripLoop(sImageInfo* image) {
  sAppStruct* app = App(image);
  // Must come before the first pb_get_composited, which the strip reads call in this mode.
  if (app->readComposited) composite_start();
  // The new picture is made only now because it needs the size set in appImage. The flag marks it
  // as this run's to dispose of until it is handed over.
  if (image->buildsNewImage) {
    TKVStringUTF8 name;
    GetIndexString(name, kUntitledList, kUntitledIndex);
    canvas* doc =
        make_picture(short(image->appImage.height), short(image->appImage.width), name, 0xFFFFFFFFu, false);
    if (doc) {
      app->picture = doc;
      app->hostMadePicture = true;
      app->targetPicture = PixelStore{doc->plane(kColourPlane), nullptr, doc->height, doc->width, false};
      app->channelPicture[image->appImage.channel] = &app->targetPicture;
      app->channelOffsetX[image->appImage.channel] = 0;
      app->channelOffsetY[image->appImage.channel] = 0;
    }
  }
  // A strip not described yet is the document's own layout (exports and filters describe theirs
  // request by request). The document side is always RGB: bitmap, gray and indexed strips are
  // converted into it, only CMYK has no conversion.
  int32_t const mode = image->strip.mode < 0 ? image->appImage.mode : image->strip.mode;
  if (mode == 3) {
    app->appMode = 3;
    return 0;
  }
  if (mode == 4) app->appMode = 4;
  return kPSHostBadMode;
}

int32_t PSPI__ReadOrWriteStrip(sImageInfo* image) {
  sEntireImageInfo& strip = image->strip;
  int32_t const h = strip.bounds.bottom - strip.bounds.top, w = strip.bounds.right - strip.bounds.left;
  if (h < 1 || w < 1) return 0;
  sAppStruct* app = App(image);
  sEntireImageInfo& doc_side = app->strips[strip.channel];
  // Both buffers begin at the strip's own corner, so the copy uses a rectangle from 0,0 on either
  // side.
  sSectionInfo const local{0, 0, h, w};
  int32_t result;
  if (image->readFromImage) {
    result = GetRectangleFromImage_Into_ImageStrip(image);
    if (result == 0) result = AllocateStripHandle_For_piStrip_data(image);
    if (result == 0) result = CopyPixelsRect(&doc_side, &local, &strip, &local, &image->planes);
    return result;
  }
  // When the module delivers fewer planes than a pixel has, the present pixels are read first, so
  // the planes it leaves out keep their values through the write.
  if (image->planes.count < strip.samplesPerPixel) result = GetRectangleFromImage_Into_ImageStrip(image);
  else result = AllocateStrip_ToOrFrom_Image(image);
  if (result != 0) return result;
  doc_side.bounds = strip.bounds;
  result = CopyPixelsRect(&strip, &local, &doc_side, &local, &image->planes);
  if (result == 0) result = GetOrPutDataFromOrToImageStrip(image, true);
  return result;
}

// Ends the loop and passes the error through unchanged. Only on an error is a picture the host
// made disposed of; a document that already existed is left alone.
int32_t PSPI__FirstCallAfterStripLoop(sImageInfo* image, int32_t error) {
  sAppStruct* app = App(image);
  for (int ch = 0; ch < 3; ++ch) {
    FreeStrip(app, ch);
    InitializeForAxiomImageStrip(&app->strips[ch]);
  }
  if (error != 0 && (image->buildsNewImage || image->isFilter) && app->hostMadePicture && app->picture) {
    dispose_picture(app->picture);
    app->picture = nullptr;
    app->hostMadePicture = false;
  }
  // The pointer leads to the host's buffer, which stays allocated for a further loop until the
  // destructor.
  if (app->hostAllocatesBuffers) image->strip.data = nullptr;
  return error;
}

int32_t Build_Image_FromStrips__SaveCurrentImageAndStartNewImage(sImageInfo*) { return kPSHostCannot; }

// Passes the picture to the caller and forgets it, so the later destructor cannot dispose of it. A
// newly built one must first get its edit window; if that fails, result is not set.
int32_t PSPI__HandOverImage(sImageInfo* image, canvas*& result) {
  sAppStruct* app = App(image);
  if (image->buildsNewImage && app->hostMadePicture && app->picture) {
    canvas* doc = app->picture;
    auto open = open_file_hooks().make_edit_window;
    if (!open || !open(doc)) {
      if (!open) dispose_picture(doc);  // an opened window that fails disposes of it itself
      app->picture = nullptr;
      app->hostMadePicture = false;
      return -1;
    }
    doc->selection_bounds = Rect{0, 0, doc->height, doc->width};
    doc->changed = true;
    app->hostMadePicture = false;
  }
  result = app->picture;
  app->picture = nullptr;
  return 0;
}

// Passing an error makes the call below dispose of a built picture that was never handed over.
// After a hand-over the picture is null and only buffers are freed.
int32_t PSPI__Destructor(sImageInfo* image) {
  PSPI__FirstCallAfterStripLoop(image, kPSHostCannot);
  sAppStruct* app = App(image);
  for (int ch = 0; ch < 2; ++ch) {
    FreeStrip(app, ch);
    app->strips[ch].bounds = sSectionInfo{};
    app->channelPicture[ch] = nullptr;
  }
  for (int ch = 0; ch < 3; ++ch) FreeBuffer(app, ch);
  if (app->savedResFile != -1) platform::ResourceStore::Instance().UseFile(app->savedResFile);
  return 0;
}
