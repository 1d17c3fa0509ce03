#include "documents/riff/RiffTextRecord.h"

#include <cstdint>

#include "documents/riff/RiffOpenParts.h"
#include "documents/riff/RiffStream.h"
#include "picture/model/Canvas.h"
#include "picture/model/TextCruiser.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "text/TextObject.h"

text_cruiser* read_text_record(RIFF_IO_Block* record, canvas* doc, short& level) {
  level = 1;
  if (!record) return nullptr;
  Rect const place = riff_read::record_bounds(record->header);
  char** packed = ri_GetResource(record, riff_read::Code("TEXT"), 0, nullptr, nullptr);
  if (!packed) return nullptr;
  std::int32_t const at[2] = {std::int32_t(place.left) * 65536, std::int32_t(place.top) * 65536};
  // The document's view transforms, as the text tool gives a text layer it makes in a view.
  text_cruiser* t = new_text(at, doc, doc ? &doc->transforms : nullptr);
  bool const read = t && text_object(t)->UnpackData(packed, false);
  FullDisposeHandle(packed);
  if (!read) {
    if (t) t->Dispose();
    return nullptr;
  }
  if (char** word = ri_GetResource(record, riff_read::Code("TXGL"), 0, nullptr, nullptr)) {
    if (GetHandleSize(word) >= 2) level = riff_read::be16(reinterpret_cast<std::uint8_t const*>(*word));
    FullDisposeHandle(word);
  }
  update_text_layer_name(t);
  // A name of its own, the flag word (hidden, locked) and the note, where the record has them.
  riff_read::LayerProperties props;
  if (riff_read::read_layer_properties(record, props)) {
    t->flags = props.flag_word;
    if (!props.name.ToUTF8().empty()) t->name = props.name;
  }
  riff_read::attach_note(record, t);
  text_object(t)->UpdateFloaterBounds();
  // The text is laid out where its settings put it; the record says where its box stands.
  std::int32_t const move[2] = {(std::int32_t(place.left) - t->bounds.left) * 65536,
                                (std::int32_t(place.top) - t->bounds.top) * 65536};
  if (move[0] || move[1]) translate_text(t, move);
  return t;
}
