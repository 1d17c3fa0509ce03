/*
 * Keeps one program-wide background choice and paints it into the pad. Menu commands and the image
 * list both update the shared state and end in set_brushlab_fill, which stores the kind and
 * method, empties and dries the pad, fills it and then invalidates it. Because the choice outlives
 * any single pad, a later call can repeat it on another one.
 */
#include "brushlab/creator/BLBackgrounds.h"

#include <algorithm>

#include "brushengine/wet/DigitalWet.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "documents/FrameSheets.h"
#include "effects/fill/Fill.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureComposites.h"
#include "picture/model/Sampling.h"
#include "platform/windows/Window.h"

namespace {

constexpr long kCheckerLight = 0xE6E6E6, kCheckerDark = 0xCCCCCC;
constexpr short kCheckerSize = 11;
constexpr short kFillPattern = 2;

}  // namespace

BLBackgroundState& bl_background() {
  static BLBackgroundState state;
  return state;
}

uint32_t GetBLUserColor() { return bl_background().userColor; }
// The top byte is dropped here, so the stored colour is plain 24-bit; the fill puts an opaque 0xFF
// back.
void SetBLUserColor(uint32_t color) { bl_background().userColor = color & 0xFFFFFF; }

void BrushLabCanvasMenu(int16_t command, canvas* pad, bool (*askColor)(uint32_t& color)) {
  if (!pad) return;
  BLBackgroundState& s = bl_background();
  switch (command) {
    case kBLCmdCheckerboard:
      set_brushlab_fill(pad, 0, kBLFillChecker);
      break;
    case kBLCmdColor:
      s.canvasColor = s.userColor;
      set_brushlab_fill(pad, 0, kBLFillColor);
      break;
    case kBLCmdNone:
      s.canvasColor = 0xFFFFFFFF;
      set_brushlab_fill(pad, 0, kBLFillNone);
      break;
    case kBLCmdPattern:
      set_brushlab_fill(pad, kFillPattern, kBLFillPattern);
      break;
    case kBLCmdSelectColor: {
      // The pad's present paper colour is what the callback starts from; a refusal returns before
      // any state has changed.
      uint32_t chosen = pad->paper_color & 0xFFFFFF;
      if (!askColor || !askColor(chosen)) return;
      SetBLUserColor(chosen);
      s.canvasColor = s.userColor;
      // Under another background the colour waits until Color is chosen.
      if (s.kind == kBLFillColor) set_brushlab_fill(pad, 0, kBLFillColor);
      break;
    }
    default:
      // Kind and method go in by value, so storing them again inside the call leaves the choice as
      // it was.
      set_brushlab_fill(pad, s.method, s.kind);
      break;
  }
}

void set_brushlab_fill(canvas* pad, int16_t method, int16_t kind) {
  BLBackgroundState& s = bl_background();
  // Stored ahead of the pad test, so a choice made without a pad is kept for the next fill.
  s.kind = kind;
  s.method = method;
  if (!pad) return;
  // The background becomes the pad's only content.
  if (auto drop = layer_command_hooks().drop_all) drop(pad);
  if (brush_wet::DigitalWet* wet = brush_wet::digital_wet_of(pad)) wet->DryAll(pad, global_wet_fringe);
  switch (kind) {
    case kBLFillChecker:
      fill_with_checkerboard(pad, kColourPlane, kCheckerLight, kCheckerDark, kCheckerSize);
      break;
    case kBLFillDocument: {
      // A document closed since it was chosen gives nothing to fill with.
      std::vector<canvas*> const& open = open_documents();
      // The remembered pointer is only compared with the open documents, and is not followed until
      // it is found among them.
      if (std::find(open.begin(), open.end(), s.imageDocument) != open.end())
        fill_with_document(pad, kColourPlane, s.imageDocument);
      break;
    }
    case kBLFillPattern: {
      // do_fill takes no canvas, so the pad stands in as the main buffer and the pattern source
      // and full opacity go through globals. All three are put back afterwards, otherwise later
      // fills would land in the pad or use its settings.
      canvas* const previous = canvas::main_buffer;
      const short savedWith = fill_with;
      const double savedOpacity = fill_opacity;
      canvas::main_buffer = pad;
      fill_with = method;
      fill_opacity = 1.0;
      do_fill(-1, -1.0, false);
      fill_with = savedWith;
      fill_opacity = savedOpacity;
      canvas::main_buffer = previous;
      break;
    }
    default:
      // None and Color share this branch and differ only in canvasColor. A user colour of
      // 0x00FF0000 is filled as 0xFFFF0000.
      pad->paper_color = s.canvasColor | 0xFF000000u;
      fill_picture(pad, s.canvasColor | 0xFF000000u);
      break;
  }
  // The whole picture is new: what the window shows of it is drawn afresh, not only repainted.
  inval_picture_rect(pad, nullptr);
  if (pad->edit_area) pad->edit_area->Invalidate();
}

std::vector<canvas*> bl_background_documents() {
  std::vector<canvas*> out;
  for (canvas* doc : open_documents()) {
    TsryEditArea* area = doc ? doc->edit_area : nullptr;
    platform::Window* w = area ? area->GetWindow() : nullptr;
    if (w && w->visible() && !area->GetBrushLabEvents()) out.push_back(doc);
  }
  return out;
}

void SetBrushLabBackgroundImage(int16_t item, canvas* pad) {
  BLBackgroundState& s = bl_background();
  // Forgotten first, so an item out of range leaves no image document behind. Items count from 1:
  // item 1 is docs[0].
  s.imageDocument = nullptr;
  const std::vector<canvas*> docs = bl_background_documents();
  if (item < 1 || size_t(item) > docs.size()) return;
  s.imageDocument = docs[size_t(item - 1)];
  s.imageItem = item;
  set_brushlab_fill(pad, 0, kBLFillDocument);
}

void fill_with_document(picture* target, int16_t plane, canvas* source) {
  if (!target || !source || source->width <= 0 || source->height <= 0) return;
  const int w = target->width, h = target->height;
  if (w <= 0 || h <= 0) return;
  // Nearest-pixel stretch: each target position is scaled and truncated. With a source 100 wide
  // and a target 400 wide, sx is 0.25, so x = 399 reads column 99 and stays inside the source.
  const double sx = double(source->width) / w, sy = double(source->height) / h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t pixel = load_pixel_composited(source, short(int(x * sx)), short(int(y * sy)));
      save_pixel_layer(target, PictureLayerType(plane), short(x), short(y), pixel);
    }
}
