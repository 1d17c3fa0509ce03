// A native document from outside bytes: read as the file opener reads it, with settings and the
// paths question answered, then freed whole. A damaged document must end in an alert or a partial
// read, never outside its buffers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "documents/riff/RiffOpen.h"
#include "documents/riff/RiffStream.h"
#include "kvcore/files/KVByteStreams.h"
#include "picture/model/Canvas.h"
#include "raster/RIP.h"
#include "selection/masks/MaskList.h"

namespace {

void FreeLayers(cruiser_group* g) {
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    if (auto* p = dynamic_cast<picture*>(static_cast<cruiser*>(q))) {
      dispose_mask_params(p);
      FreeLayers(p);
      auto* l = dynamic_cast<layer*>(p);
      if (l && l->reference_source) {
        l->reference_source->Dispose();
        l->reference_source = nullptr;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = RIP_init() && riff_init();
  if (!ready) return 0;
  TKVMemoryStream in(std::vector<std::uint8_t>(data, data + size));
  has_selection = false;
  canvas* doc = open_RIFF(&in, TKVStringUTF8("fuzz"), false, true, true, true, false);
  if (!doc) return 0;
  FreeLayers(doc);
  dispose_mask_params(doc);
  doc->Dispose();
  return 0;
}
