// An export module that takes the whole image as interleaved red, green and blue and notes the
// layout and the first row it received.
#include <algorithm>
#include <cstring>

#include "TestModule.h"

// Asks for the whole image in one rectangle and records what arrives in export_notes. Start notes
// the image's size and plane count and sets the request; continue notes the row layout, copies the
// start of the first row and empties the rectangle to end the export. The notes stay readable
// after the run because they are an exported global.
TEST_MODULE_EXPORT ExportNotes export_notes{};

TEST_MODULE_EXPORT const psapi::ModuleDescription jot_module_description = {psapi::kDescriptionVersion,
                                                                            psapi::kExportKind,
                                                                            "Test Printer",
                                                                            "",
                                                                            "export_entry",
                                                                            {0, 0, 0, 0x10},
                                                                            {},
                                                                            {},
                                                                            {},
                                                                            0,
                                                                            0,
                                                                            0};

TEST_MODULE_EXPORT void export_entry(int16_t selector, void* block, intptr_t*, int16_t* result) {
  auto* r = static_cast<psapi::ExportRecord*>(block);
  *result = 0;
  switch (selector) {
    case psapi::kExportSelectorStart:
      export_notes.planes = r->planes;
      export_notes.width = r->imageSize.h;
      export_notes.height = r->imageSize.v;
      r->theRect = {0, 0, r->imageSize.v, r->imageSize.h};
      r->loPlane = 0;
      // Planes 0 to 2 are requested whatever the plane count noted above.
      r->hiPlane = 2;
      break;
    case psapi::kExportSelectorContinue:
      export_notes.row_bytes = r->rowBytes;
      // The copy is capped by both the note's 64 bytes and the row: a 12-byte row copies 12 and
      // leaves the rest of the note as it was, while a 90-byte row copies its first 64.
      std::memcpy(export_notes.first_row, r->data,
                  std::min<size_t>(sizeof export_notes.first_row, size_t(r->rowBytes)));
      r->theRect = psapi::Rect{};
      break;
    default:
      break;
  }
}
