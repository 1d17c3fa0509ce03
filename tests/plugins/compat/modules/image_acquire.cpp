// An acquire module that delivers one 4 x 3 image in a single strip: gray ramps, indexed colours
// through its tables, or interleaved RGB.
#include "TestModule.h"

// Delivers one 12-pixel test image through a start call followed by continue calls. The image kind
// comes from acquire_notes, which has to be set before start and left alone until the strip is
// out, because the plane count is worked out afresh on each call. Start describes the image and
// clears the delivered flag; the first continue hands over the filled buffer, and the next one a
// null data pointer.
TEST_MODULE_EXPORT AcquireNotes acquire_notes{};

TEST_MODULE_EXPORT const psapi::ModuleDescription jot_module_description = {psapi::kDescriptionVersion,
                                                                            psapi::kAcquireKind,
                                                                            "Test Scanner",
                                                                            "Test Sources",
                                                                            "acquire_entry",
                                                                            {0, 0, 0, 0x10},
                                                                            {},
                                                                            {},
                                                                            {},
                                                                            0,
                                                                            0,
                                                                            0};

namespace {

constexpr int kWidth = 4, kHeight = 3;
// Sized for three planes, 36 bytes; a one-plane image uses the first 12. It is static because the
// record keeps a pointer to it after the entry point has returned.
uint8_t pixels[kWidth * kHeight * 3];
bool delivered = false;

}  // namespace

TEST_MODULE_EXPORT void acquire_entry(int16_t selector, void* block, intptr_t*, int16_t* result) {
  auto* r = static_cast<psapi::AcquireRecord*>(block);
  *result = 0;
  int16_t const planes = acquire_notes.mode == psapi::kModeRGB ? 3 : 1;
  switch (selector) {
    case psapi::kAcquireSelectorStart:
      ++acquire_notes.images;
      delivered = false;
      r->imageMode = acquire_notes.mode;
      r->imageSize = {kHeight, kWidth};
      r->depth = 8;
      r->planes = planes;
      for (int i = 0; i < 256; ++i) {
        // The factors differ so that swapped tables show: index 5 gives 50, 100, 150. The cast
        // keeps the low byte, so blue wraps from index 9 on, where 270 becomes 14.
        r->redLUT[i] = uint8_t(i * 10), r->greenLUT[i] = uint8_t(i * 20), r->blueLUT[i] = uint8_t(i * 30);
      }
      r->acquireAgain = acquire_notes.again;
      break;
    case psapi::kAcquireSelectorContinue:
      if (delivered) {
        r->data = nullptr;
        break;
      }
      for (int i = 0; i < kWidth * kHeight * planes; ++i)
        pixels[i] = uint8_t(acquire_notes.mode == psapi::kModeGray ? i * 20 : i);
      r->theRect = {0, 0, kHeight, kWidth};
      r->loPlane = 0;
      r->hiPlane = int16_t(planes - 1);
      r->colBytes = planes;
      r->rowBytes = kWidth * planes;
      r->planeBytes = 1;
      r->data = pixels;
      delivered = true;
      break;
    default:
      break;
  }
}
