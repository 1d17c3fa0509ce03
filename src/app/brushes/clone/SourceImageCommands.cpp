/*
 * Both commands and a press on the preview end in the current document's own embedding methods,
 * which build the clone-source layer; nothing here edits layers itself. The preview works the
 * other way: it brings an outdated embedded source up to date, then samples the global clone
 * source into the control's picture. The current document and the clone source are shared globals,
 * read afresh on each call.
 */
#include "app/brushes/clone/SourceImageCommands.h"

#include <algorithm>
#include <vector>

#include "documents/opening/ReadFile.h"
#include "documents/riff/RiffOpen.h"
#include "framework/StringTable.h"
#include "palettes/ControlProcedures.h"
#include "palettes/controls/Masked24Object.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "picture/pixels/PicBuffers.h"

namespace {

TKVStringUTF8 Prompt() {
  return TKVStringUTF8(
      Vonti::Tessary::Framework::String::Table::instance().getString(L"General", L"Select Source Image"));
}

// The clone source when it is a document's embedded one (it carries the clone-source flag).
picture* EmbeddedSource() {
  picture* source = clone_source;
  return source && (source->flags & kCruiserCloneSource) ? source : nullptr;
}

// `source` scaled to fit `side` pixels, centred on the white picture, opaque.
void DrawThumbnail(char** pic, picture& source) {
  const int rows = pic_rows(pic), columns = pic_columns(pic);
  uint32_t* pixels = pic_pixels(pic);
  const int side = std::min(rows, columns);
  // An empty source would divide by zero below, and the pixel store is dereferenced for each row.
  if (side < 1 || source.width < 1 || source.height < 1 || !source.color_db.valid()) return;
  // The longer side decides, so the whole image fits: 400 by 200 in a 100 pixel square gives 0.25,
  // drawn 100 by 50 with 25 rows above it. A source smaller than the square is enlarged.
  const double scale = double(side) / std::max(source.width, source.height);
  // A very thin source keeps at least one pixel: 1000 by 2 at a scale of 0.1 would otherwise have
  // a height of 0.
  const int w = std::max(1, int(source.width * scale)), h = std::max(1, int(source.height * scale));
  const int top = (rows - h) / 2, left = (columns - w) / 2;
  std::vector<uint32_t> row(std::size_t(source.width));
  for (int y = 0; y < h; ++y) {
    // Nearest-pixel sampling, one source row for each drawn row. The limit keeps a rounding error
    // in the division from reaching past the last row.
    source.color_db->pb_get(short(std::min(int(y / scale), source.height - 1)), 0, source.width, row.data());
    uint32_t* out = pixels + std::size_t(top + y) * std::size_t(columns) + left;
    for (int x = 0; x < w; ++x)
      out[x] = row[std::size_t(std::min(int(x / scale), source.width - 1))] & 0x00FFFFFFu;
  }
}

}  // namespace

void CMDSourceImageSelectImage(const CMDParams&) {
  const TKVStringUTF8 prompt = Prompt();
  if (canvas* doc = canvas::main_buffer) {
    TKVStringUTF8 file;
    canvas* read = read_file(&file, false, false, false, false, false, false, true, false, nullptr, &prompt);
    // Neither result is a picture to embed, so neither is disposed of.
    if (!read || read == kFileChosenOnly) return;
    doc->EmbedCloneSourceFromCanvas(*read);
    // Embedding copies the pixels into the new layer, so the picture read from the file is
    // finished with here.
    dispose_picture(read);
    return;
  }
  has_selection = false;
  // There was no document on entry, so the current one is looked up again after the file has been
  // opened.
  if (open_file(TKVStringUTF8(), false, true, true) && canvas::main_buffer)
    canvas::main_buffer->EmbedCloneSourceFromSelf();
}

void CMDSourceImageUseOpenImage(const CMDParams&) {
  if (canvas* doc = canvas::main_buffer) doc->EmbedCloneSourceFromSelf();
}

void source_image_hit(palettes::palette_obj*, const platform::Event*) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  if (clone_source && clone_source != doc->GetEmbeddedCloneSource()) return;
  CMDSourceImageSelectImage(CMDParams(0, 0, true));
}

void SourceImageRedraw(palettes::palette_obj* control) {
  auto* object = dynamic_cast<palettes::masked_24_bit_object*>(control);
  if (!object || !object->picture) return;
  canvas* doc = canvas::main_buffer;
  // This comes before the clone source is sampled below, so the thumbnail does not show an
  // outdated layer.
  if (doc && doc->IsEmbeddedCloneSourceInvalid()) doc->UpdateEmbeddedCloneSource();
  uint32_t* pixels = pic_pixels(object->picture);
  // The thumbnail rarely covers the whole control, so the old contents are cleared first; without
  // an embedded source the preview stays white.
  std::fill(pixels,
            pixels + std::size_t(pic_rows(object->picture)) * std::size_t(pic_columns(object->picture)),
            0x00FFFFFFu);
  if (picture* source = EmbeddedSource()) DrawThumbnail(object->picture, *source);
}

void register_source_image_procedures() {
  palettes::register_control_procedure<palettes::ProcSlot::source_image_hit>(source_image_hit);
  palettes::register_control_procedure<palettes::ProcSlot::SourceImageRedraw>(SourceImageRedraw);
}
