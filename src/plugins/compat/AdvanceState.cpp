/*
 * Carries pixels between the image and acquire, export and filter modules. Each procedure takes
 * its record from ps_run_state(), describes the requested rectangle and planes in an sImageInfo,
 * and lets readOrWriteStrip do the transfer. Acquire passes on the module's own buffer; export and
 * filter hand the strip's buffer and row size back through the record. A filter's output strip
 * stays pending until the next advance, which stores it before serving new requests, so a final
 * advance is needed to store the last one.
 */
#include "plugins/compat/AdvanceState.h"

#include <algorithm>

#include "plugins/compat/ModuleRecords.h"
#include "plugins/compat/PixelCopy.h"
#include "plugins/compat/RunState.h"

namespace {

sSectionInfo Section(const psapi::Rect& r) { return {r.top, r.left, r.bottom, r.right}; }

// Bottom and right are exclusive: rows 10 to 20 give a height of 10.
void Describe(sEntireImageInfo& s, const sSectionInfo& bounds) {
  s.bounds = bounds;
  s.height = bounds.bottom - bounds.top;
  s.width = bounds.right - bounds.left;
}

// Rows of filter strips take a multiple of 4 bytes.
int32_t Row4(int32_t bytes) { return (bytes + 3) & ~3; }

// The plane list of a filter request, with the dummy planes when the module asked for an
// absolute layout; the strip's plane map gets the same entries.
void FilterPlanes(sImageInfo* image, bool absolute, int16_t lo, int16_t hi, int16_t pre, int16_t post) {
  // For planes 0 to 2 with one dummy in front and an absolute layout, the list becomes dummy, 0,
  // 1, 2. Entries past kMaxPlanes are dropped.
  sPlanesList& list = image->planes;
  list = sPlanesList{};
  auto add = [&](int16_t code) {
    if (list.count < kMaxPlanes) list.planes[list.count++] = code;
  };
  if (absolute)
    for (int i = 0; i < pre; ++i) add(kPlaneDummy);
  for (int16_t p = lo; p <= hi; ++p) add(p);
  if (absolute)
    for (int i = 0; i < post; ++i) add(kPlaneDummy);
  std::fill_n(image->strip.planeMap, kMaxPlanes, int16_t(0));
  std::copy_n(list.planes, list.count, image->strip.planeMap);
}

// The whole part of a 16.16 rate: 2.5 counts as 2. Zero and fractions below 1 become 1, so
// FilterRead does not scale a rectangle down to nothing.
int32_t Rate(psapi::Fixed rate) { return std::max<int32_t>(1, rate >> 16); }

// Results A, C and F limit the filter to the image's section; B, D and E give it the whole image
// from the origin.
void SetLayerResult(psapi::FilterRecord& f, const sImageInfo& image, char result) {
  bool const section = result == 'A' || result == 'C' || result == 'F';
  if (section) {
    f.filterRect = {int16_t(image.section.top), int16_t(image.section.left), int16_t(image.section.bottom),
                    int16_t(image.section.right)};
    f.floatCoord = {int16_t(image.section.top), int16_t(image.section.left)};
  } else {
    f.filterRect = {0, 0, f.imageSize.v, f.imageSize.h};
    f.floatCoord = {0, 0};
  }
  // Cleared first because each case below sets only its own counts, and the record still holds
  // those of the previous call.
  f.inLayerPlanes = f.inTransparencyMask = f.inLayerMasks = f.inInvertedLayerMasks = f.inNonLayerPlanes = 0;
  f.outLayerPlanes = f.outTransparencyMask = f.outLayerMasks = f.outInvertedLayerMasks = f.outNonLayerPlanes =
      0;
  f.absLayerPlanes = f.absTransparencyMask = f.absLayerMasks = f.absInvertedLayerMasks = f.absNonLayerPlanes =
      0;
  switch (result) {
    case 'A':
    case 'B':
      f.planes = 3;
      f.inNonLayerPlanes = f.outNonLayerPlanes = f.absNonLayerPlanes = 3;
      break;
    case 'C':
    case 'D':
      f.planes = 4;
      f.inLayerPlanes = f.outLayerPlanes = f.absLayerPlanes = 3;
      f.inTransparencyMask = f.outTransparencyMask = f.absTransparencyMask = 1;
      break;
    // These read layer planes with transparency but write plain planes, so the input and output
    // counts differ.
    default:  // E and F
      f.planes = 3;
      f.inLayerPlanes = 3, f.inTransparencyMask = 1;
      f.outNonLayerPlanes = 3;
      f.absLayerPlanes = 3, f.absTransparencyMask = 1;
      break;
  }
}

}  // namespace

// An inverted rectangle counts as empty too. `r` must not be null.
bool EmptyRect_piPB(const psapi::Rect* r) { return r->left >= r->right || r->top >= r->bottom; }

// An unsupported case falls back along 5, 7, 6, 2, 1 or 4, 6, 2, 1. With case 5 and only
// handling[6] set, it passes 7 and settles on 'E'. Case 1 needs no support, so a null `handling`
// ends there. `handling` is indexed by case number and needs at least 8 bytes. Case 3 and numbers
// outside 1 to 7 leave the record as it was.
void set_layer_info(sImageInfo* image, const uint8_t* handling) {
  psapi::FilterRecord& f = ps_run_state().filter;
  int c = f.filterCase;
  if (c < 1 || c > 7 || c == 3) return;
  for (int guard = 0; guard < 8; ++guard) {
    bool const supported = handling && handling[c] != 0;
    switch (c) {
      case 1:
        return SetLayerResult(f, *image, image->limitedToSection ? 'A' : 'B');
      case 2:
        if (supported) return SetLayerResult(f, *image, 'B');
        c = 1;
        break;
      case 4:
        if (supported) return SetLayerResult(f, *image, 'D');
        c = 6;
        break;
      case 5:
        if (supported) return SetLayerResult(f, *image, 'C');
        c = 7;
        break;
      case 6:
        if (supported) return SetLayerResult(f, *image, 'E');
        c = 2;
        break;
      case 7:
        if (supported) return SetLayerResult(f, *image, 'F');
        c = 6;
        break;
      default:
        return;
    }
  }
}

psapi::OSErr my_Acquire_AdvanceState() {
  PSRunState& s = ps_run_state();
  psapi::AcquireRecord& r = s.acquire;
  sImageInfo* image = s.acquireImage;
  // With no image, no data or an empty rectangle there is nothing to transfer, which counts as
  // success.
  if (!image || !r.data || EmptyRect_piPB(&r.theRect)) return 0;
  sEntireImageInfo& strip = image->strip;
  Describe(strip, Section(r.theRect));
  strip.colBytes = r.colBytes;
  strip.rowBytes = r.rowBytes;
  strip.planeBytes = r.planeBytes;
  strip.bitsPerSample = r.depth;
  strip.mode = r.imageMode;
  // Modes outside 1 to 4 are taken as one sample per pixel, whatever `planes` says.
  strip.samplesPerPixel = r.imageMode >= 1 && r.imageMode <= 4 ? r.planes : 1;
  strip.bitsPerPixel = strip.samplesPerPixel * r.depth;
  strip.data = static_cast<uint8_t*>(r.data);
  sPlanesList& list = image->planes;
  list = sPlanesList{};
  list.count = int16_t(std::max(0, r.hiPlane - r.loPlane + 1));
  std::copy_n(r.planeMap, kMaxPlanes, strip.planeMap);
  // A column step of 1 means each plane is stored by itself.
  bool const interleaved = r.colBytes != 1 && r.imageMode != psapi::kModeIndexed;
  for (int k = 0; r.loPlane + k <= r.hiPlane && r.loPlane + k < kMaxPlanes && k < kMaxPlanes; ++k) {
    // Planar data starts at loPlane, so the map shifts to match: with loPlane 1 and the map 0, 1,
    // 2, entry 0 becomes 1. Interleaved data keeps the module's map.
    if (!interleaved) strip.planeMap[k] = r.planeMap[r.loPlane + k];
    list.planes[k] = r.planeMap[r.loPlane + k];
  }
  return psapi::OSErr(image->readOrWriteStrip(image));
}

psapi::OSErr my_Export_AdvanceState() {
  PSRunState& s = ps_run_state();
  psapi::ExportRecord& r = s.exportRecord;
  sImageInfo* image = s.exportImage;
  if (!image || EmptyRect_piPB(&r.theRect)) return 0;
  int const n = std::max(0, r.hiPlane - r.loPlane + 1);
  sEntireImageInfo& strip = image->strip;
  Describe(strip, Section(r.theRect));
  strip.planeBytes = 1;
  strip.bitsPerSample = 8;
  strip.mode = 3;
  // Export strips are interleaved 8-bit samples without row padding: planes 0 to 2 at width 100
  // give 24 bits per pixel and 300 bytes per row.
  strip.colBytes = strip.samplesPerPixel = n;
  strip.bitsPerPixel = 8 * n;
  strip.rowBytes = n * strip.width;
  sPlanesList& list = image->planes;
  list = sPlanesList{};
  std::fill_n(strip.planeMap, kMaxPlanes, int16_t(0));
  for (int k = r.loPlane; k <= r.hiPlane && k < kMaxPlanes; ++k) {
    list.planes[list.count] = int16_t(k);
    // Packed from entry 0: a request for planes 1 to 2 fills entries 0 and 1.
    strip.planeMap[list.count] = int16_t(k);
    ++list.count;
  }
  int32_t const result = image->readOrWriteStrip(image);
  // On failure the record keeps its earlier pointer and row size.
  if (result == 0) {
    r.data = strip.data;
    r.rowBytes = strip.rowBytes;
  }
  return psapi::OSErr(result);
}

namespace {

// One read request of the filter: channel `channel` of `rect` at `rate`, into the module strip.
int32_t FilterRead(sImageInfo* image, int32_t channel, const psapi::Rect& asked, int32_t rate,
                   int32_t colBytes, bool gray) {
  psapi::FilterRecord& f = ps_run_state().filter;
  psapi::Rect rect = asked;
  // The request is in reduced coordinates. At rate 2, a 50 by 50 request reads 100 by 100 image
  // pixels, which are shrunk after the read.
  if (rate != 1)
    rect = {int16_t(asked.top * rate), int16_t(asked.left * rate), int16_t(asked.bottom * rate),
            int16_t(asked.right * rate)};
  sEntireImageInfo& strip = image->strip;
  Describe(strip, Section(rect));
  strip.colBytes = strip.samplesPerPixel = colBytes;
  // Three bytes per pixel at width 101 make 303, padded to 304.
  strip.rowBytes = Row4(colBytes * strip.width);
  strip.planeBytes = 1;
  strip.bitsPerSample = 8;
  strip.mode = gray ? 1 : 3;
  strip.bitsPerPixel = 8 * colBytes;
  strip.dummyValue = uint16_t(f.dummyPlaneValue);
  image->appImage.dummyValue = uint16_t(f.dummyPlaneValue);
  strip.channel = image->appImage.channel = channel;
  image->readFromImage = true;
  int32_t const result = image->readOrWriteStrip(image);
  if (result == 0 && rate != 1) {
    // Works inside the strip's own buffer, so callers take the data pointer and row size only
    // after this returns.
    DownsampleImageInPlace(&strip, asked.bottom - asked.top, asked.right - asked.left, float(rate));
  }
  return result;
}

}  // namespace

psapi::OSErr my_Filter_AdvanceState() {
  PSRunState& s = ps_run_state();
  psapi::FilterRecord& f = s.filter;
  sImageInfo* image = s.filterImage;
  sPluginInfo* info = s.gaPluginInfo;
  if (!image || !info) return 0;
  // The first failure of the advance is the one it reports: a later request that succeeds must
  // not hide output that was never stored.
  int32_t first_error = 0;
  auto keep = [&first_error](int32_t result) {
    if (first_error == 0) first_error = result;
  };
  // Comes before the new requests because the output branch below overwrites Pending_ImageInfo.
  // The flag is cleared ahead of the write, so a failed strip is not tried again on the next
  // advance.
  if (s.PendingData) {
    s.PendingData = false;
    s.Pending_ImageInfo.readFromImage = false;
    // A nonzero answer from this hook stands in for the write, which is then skipped.
    int32_t result = s.write_back_fault ? s.write_back_fault() : 0;
    if (result == 0) result = s.Pending_ImageInfo.readOrWriteStrip(&s.Pending_ImageInfo);
    keep(result);
    // Only the first write-back asks for the repaint, and it does so even when the write failed.
    if (s.FirstTime_Into_PendingData) {
      s.FirstTime_Into_PendingData = false;
      s.Request_RepaintBackground = true;
    }
    set_layer_info(image, info->outHandling);
  }
  // An empty rectangle means the filter wants nothing here, and its earlier input fields stay as
  // they are.
  if (!EmptyRect_piPB(&f.inRect)) {
    int32_t const colBytes = f.inPreDummyPlanes + f.inPostDummyPlanes + (f.inHiPlane - f.inLoPlane + 1);
    if (f.wantsAbsolute)
      FilterPlanes(image, true, f.inLoPlane, f.inHiPlane, f.inPreDummyPlanes, f.inPostDummyPlanes);
    else FilterPlanes(image, false, f.inLoPlane, f.inHiPlane, 0, 0);
    int32_t const result = FilterRead(image, kChannelInput, f.inRect, Rate(f.inputRate), colBytes, false);
    keep(result);
    if (result == 0) {
      f.inData = image->strip.data;
      f.inRowBytes = image->strip.rowBytes;
      f.inColumnBytes = image->strip.colBytes;
      f.inPlaneBytes = 1;
    }
    set_layer_info(image, info->inHandling);
  }
  if (!EmptyRect_piPB(&f.outRect)) {
    int32_t const colBytes = f.outPreDummyPlanes + f.outPostDummyPlanes + (f.outHiPlane - f.outLoPlane + 1);
    if (f.wantsAbsolute)
      FilterPlanes(image, true, f.outLoPlane, f.outHiPlane, f.outPreDummyPlanes, f.outPostDummyPlanes);
    else FilterPlanes(image, false, f.outLoPlane, f.outHiPlane, 0, 0);
    // The rate is fixed at 1, so the strip matches the image pixel for pixel when it is written
    // back.
    int32_t const result = FilterRead(image, kChannelOutput, f.outRect, 1, colBytes, false);
    keep(result);
    if (result == 0) {
      f.outData = image->strip.data;
      f.outRowBytes = image->strip.rowBytes;
      f.outColumnBytes = image->strip.colBytes;
      f.outPlaneBytes = 1;
      s.PendingData = true;
      // A copy, because the mask request below describes its own strip in the same `image`.
      s.Pending_ImageInfo = *image;
      // The list to store drops the dummy planes, while the copied strip's planeMap still has them
      // and so keeps the position of each real plane within a pixel.
      if (f.wantsAbsolute) {
        sPlanesList& list = s.Pending_ImageInfo.planes;
        list = sPlanesList{};
        for (int16_t p = f.outLoPlane; p <= f.outHiPlane && list.count < kMaxPlanes; ++p)
          list.planes[list.count++] = p;
      }
    }
    set_layer_info(image, info->inHandling);
  }
  if (f.haveMask && !EmptyRect_piPB(&f.maskRect)) {
    sPlanesList& list = image->planes;
    list = sPlanesList{};
    // The list was just zeroed, so this one entry names plane 0.
    list.count = 1;
    std::fill_n(image->strip.planeMap, kMaxPlanes, int16_t(0));
    int32_t const result = FilterRead(image, kChannelMask, f.maskRect, Rate(f.maskRate), 1, true);
    keep(result);
    if (result == 0) {
      f.maskData = image->strip.data;
      f.maskRowBytes = image->strip.rowBytes;
    }
    set_layer_info(image, info->inHandling);
  }
  return psapi::OSErr(first_error);
}
