// A filter that inverts red, green and blue inside the selection; every filter case supported.
// It keeps a word of parameters (how often its dialog ran) and notes what the host gave it.
#include <cstring>

#include "TestModule.h"

// Inverts three interleaved colour planes in a single pass while counting the calls it gets. The
// parameters selector creates or updates a four-byte block, Start reads that block and sets the
// rectangles and planes wanted, and Continue processes the buffers and then empties the rectangles
// to end the run. The flags in invert_notes steer these steps, so a test sets them before the
// selector that reads them.
TEST_MODULE_EXPORT InvertNotes invert_notes{};

TEST_MODULE_EXPORT const psapi::ModuleDescription jot_module_description = {psapi::kDescriptionVersion,
                                                                            psapi::kFilterKind,
                                                                            "Invert Test",
                                                                            "Test Filters",
                                                                            "invert_entry",
                                                                            {0, 0, 0, 0x10},
                                                                            {1, 1, 1, 1, 1, 1, 1, 1},
                                                                            {1, 1, 1, 1, 1, 1, 1, 1},
                                                                            {},
                                                                            0,
                                                                            0,
                                                                            0};

namespace {

void Start(psapi::FilterRecord* f) {
  ++invert_notes.runs;
  invert_notes.filter_case = f->filterCase;
  invert_notes.planes = f->planes;
  // The parameters are a handle, a pointer to a pointer, hence the two dereferences to reach the
  // counter.
  invert_notes.parameters_seen = f->parameters ? *reinterpret_cast<int32_t*>(*f->parameters) : -1;
  if (invert_notes.ask_unknown) {
    intptr_t question = 0x51554553;
    f->hostProc(0, &question);
  }
  f->inRect = f->outRect = f->filterRect;
  if (invert_notes.nothing) {
    // Returning here keeps the assignments below from filling the rectangles again.
    f->inRect = f->outRect = f->maskRect = psapi::Rect{};
    return;
  }
  if (invert_notes.input_rate > 1) {
    int const r = invert_notes.input_rate;
    // The rate is 16.16 fixed point, so 2 is stored as 0x20000. The input rectangle is then given
    // in reduced coordinates from the origin, rounded down: a bottom of 9 at rate 2 becomes 4.
    f->inputRate = r << 16;
    f->inRect = {0, 0, int16_t(f->filterRect.bottom / r), int16_t(f->filterRect.right / r)};
    // An empty output rectangle is what sends Continue down its reading-only branch, where no
    // output is written.
    f->outRect = psapi::Rect{};
  }
  f->inLoPlane = f->outLoPlane = 0;
  f->inHiPlane = f->outHiPlane = 2;
  if (f->haveMask) f->maskRect = f->filterRect;
}

void Continue(psapi::FilterRecord* f) {
  ++invert_notes.continue_calls;
  if (f->inData) std::memcpy(invert_notes.first_in, f->inData, sizeof invert_notes.first_in);
  if (f->outRect.left >= f->outRect.right || f->outRect.top >= f->outRect.bottom) {  // reading only
    f->inRect = f->outRect = f->maskRect = psapi::Rect{};
    return;
  }
  int const rows = f->outRect.bottom - f->outRect.top, cols = f->outRect.right - f->outRect.left;
  auto* in = static_cast<uint8_t*>(f->inData);
  auto* out = static_cast<uint8_t*>(f->outData);
  auto* mask = static_cast<uint8_t*>(f->maskData);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      // Without a mask every pixel counts as selected. With one, 128 is the lowest value that
      // inverts; 127 still leaves the pixel alone.
      bool const selected = !mask || mask[y * f->maskRowBytes + x] > 127;
      for (int c = 0; c < 3; ++c) {
        uint8_t const v = in[y * f->inRowBytes + x * 3 + c];
        // Unselected pixels are copied from the input, so each output pixel is written whatever it
        // held before. A selected 10 becomes 245.
        out[y * f->outRowBytes + x * 3 + c] = selected ? uint8_t(255 - v) : v;
      }
    }
  f->progressProc(1, 2);
  ++invert_notes.progress_calls;
  f->inRect = f->outRect = f->maskRect = psapi::Rect{};
}

}  // namespace

TEST_MODULE_EXPORT void invert_entry(int16_t selector, void* block, intptr_t*, int16_t* result) {
  auto* f = static_cast<psapi::FilterRecord*>(block);
  *result = 0;
  switch (selector) {
    case psapi::kFilterSelectorParameters:
      ++invert_notes.parameter_calls;
      // The cancel leaves before the block is created or its counter raised, so only
      // parameter_calls shows that the selector arrived.
      if (invert_notes.cancel) {
        *result = psapi::kUserCanceled;
        return;
      }
      if (!f->parameters) {
        f->parameters = f->handleProcs->newProc(4);
        // The counter has to begin at zero for the increment below: the first accepted call leaves
        // 1, and a later call with the same handle leaves 2.
        std::memset(*f->parameters, 0, 4);
      }
      ++*reinterpret_cast<int32_t*>(*f->parameters);
      break;
    case psapi::kFilterSelectorStart:
      Start(f);
      break;
    case psapi::kFilterSelectorContinue:
      Continue(f);
      break;
    case psapi::kFilterSelectorFinish:
      ++invert_notes.finish_calls;
      break;
    default:
      break;
  }
}
