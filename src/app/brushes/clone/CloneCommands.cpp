/*
 * Makes a new document from the current one, which becomes the clone source. do_clone and
 * quick_clone share a path: create_clone switches the source and makes an empty document, CopyInto
 * fills it band by band, make_edit_window shows it, and a script token is recorded last. A failure
 * returns before the recording, so no token is written for a clone that was not made. clone_open
 * also switches the source, but opens a file to paint into.
 */
#include "app/brushes/clone/CloneCommands.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "app/brushes/clone/CloneColourCommand.h"
#include "app/core/Prefs.h"
#include "app/core/ToggleTitles.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Progress.h"
#include "brushengine/clone/CloneCorners.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/Documents.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/ViewToggles.h"
#include "documents/opening/ReadFile.h"
#include "framework/IndexString.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "picture/pixels/RectCompositor.h"
#include "picture/records/CanvasRecords.h"
#include "base/Event.h"
#include "docwindow/input/KeyEvent.h"
#include "raster/RIP.h"
#include "scripting/tokens/ChangedMask.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kStringList = 1;
constexpr short kCloneNameEntry = 5;
constexpr short kCloningTitleEntry = 23;
constexpr short kClonerTool = 24;
constexpr short kAlertCannotMakePicture = 73;
constexpr short kAlertOutOfMemory = 11;
constexpr std::uint32_t kCloneSourceChanged = 64;
constexpr std::uint32_t kOpaque = 0xFF000000u;

// Byte offsets at which each UTF-8 character of `text` starts, and the end.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  // Bytes of the form 10xxxxxx continue a character and are passed over. The bytes 61 C3 A9 hold
  // two characters, so the starts are 0 and 1 and the closing entry is 3.
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

// Returns null instead of throwing when memory is refused, which lets create_scan_buffer try a
// smaller band.
std::uint32_t* FreeStoreBuffer(std::size_t pixels) { return new (std::nothrow) std::uint32_t[pixels]; }

// The clone's image copied in; false (after alert 11) when no band buffer can be had.
bool CopyInto(canvas* clone, canvas* source) {
  short band = kCloneBand;
  std::uint32_t* buffer = nullptr;
  // `band` may come back smaller than it went in, and the copy below must use the returned value
  // because the buffer is sized for it.
  if (!create_scan_buffer(band, buffer)) {
    stop_alert(kAlertOutOfMemory);
    return false;
  }
  clone_copy_composited(clone, source, band, buffer);
  // Any function set through clone_buffer_source must therefore return memory made with new[].
  delete[] buffer;
  return true;
}

// `doc` (or none) becomes the clone source: the cloners' control points go to its corners, and
// tracing paper, which showed the old source, goes off.
void BecomeCloneSource(canvas* doc) {
  clone_source = doc;
  changed_mask() |= kCloneSourceChanged;
  set_clone_src_cp_to_corners();
  // The call is a toggle, so it is made only while the paper is shown; otherwise it would turn the
  // paper on.
  if (tracing_paper_shown()) toggle_tracing_paper(true);
}

}  // namespace

CloneBufferSource& clone_buffer_source() {
  // The caller gets a reference to this one pointer, so assigning through it changes where later
  // scan buffers come from.
  static CloneBufferSource source = nullptr;
  return source;
}

void create_clone_filename(const TKVStringUTF8& source_name, TKVStringUTF8& clone_name) {
  TKVStringUTF8 format;
  GetIndexString(format, kStringList, kCloneNameEntry);
  std::string name = format.ToUTF8();
  // A template without its place for the name (an empty entry) still keeps the source's name.
  if (const std::size_t at = name.find("%s"); at != std::string::npos)
    name.replace(at, 2, source_name.ToUTF8());
  else name.insert(0, source_name.ToUTF8());

  // Length is counted in characters, not bytes, so the cut below never splits a UTF-8 sequence.
  const std::vector<std::size_t> starts = CharacterStarts(name);
  const std::size_t characters = starts.size() - 1;
  if (characters > kCloneNameLength) {
    // The dots take 3 of the 31 places, leaving 14 for the tail and 14 for the head. A name of 40
    // characters keeps its first 14, then the dots, then everything from character 26 on, 31 in
    // all.
    const std::size_t tail = (kCloneNameLength - 3) / 2;
    const std::size_t head = kCloneNameLength - 3 - tail;
    name = name.substr(0, starts[head]) + "..." + name.substr(starts[characters - tail]);
  }
  clone_name.FromCPtr(name.c_str());
}

bool create_clone(canvas*& clone, canvas*& source) {
  clone = nullptr;
  source = canvas::main_buffer;
  if (!source) return false;
  TKVStringUTF8 name;
  create_clone_filename(source->getFileName(), name);

  BecomeCloneSource(source);

  TKVStringUTF8 path;
  // Folder and name are joined with nothing between them, so the folder path has to end in its own
  // separator.
  path.FromCPtr((source->getPathPOSIX().ToUTF8() + name.ToUTF8()).c_str());
  // The new picture is filled with the paper colour made opaque; the source's exact value, top
  // byte included, is stored in the clone further down.
  clone = make_picture(source->height, source->width, path, source->paper_color | kOpaque, false);
  if (!clone) {
    stop_alert(kAlertCannotMakePicture);
    return false;
  }
  clone->resolution = source->resolution;
  clone->resolution_unit = source->resolution_unit;
  clone->resolution_unit_alt = source->resolution_unit_alt;
  clone->width_unit = source->width_unit;
  clone->height_unit = source->height_unit;
  if (clone->file_type && source->file_type) clone->file_type->SetFileType(source->file_type->GetFileType());
  clone->changed = false;
  clone->paper_color = source->paper_color;
  return true;
}

bool create_scan_buffer(short& band, std::uint32_t*& buffer) {
  CloneBufferSource const source = clone_buffer_source() ? clone_buffer_source() : FreeStoreBuffer;
  buffer = nullptr;
  for (;;) {
    // Raising the band to at least 1 guarantees that the loop ends. From 240 the sizes tried are
    // 120, 60, 30, 15, 7, 3 and 1, and a refusal at 1 gives up with a null buffer.
    if (band <= 0) band = 1;
    const std::size_t pixels = std::size_t(band) * std::size_t(band);
    if (RIP_memory_prep(pixels * 4)) buffer = source(pixels);
    if (buffer) return true;
    if (band == 1) return false;
    band = short(band / 2);
  }
}

void clone_copy_composited(canvas* clone, canvas* source, short band, std::uint32_t* buffer) {
  TKVStringUTF8 title;
  GetIndexString(title, kStringList, kCloningTitleEntry);
  wk_start(title.ToUTF8());
  composite_start();
  const int height = source->height, width = source->width;
  // `band` must be above zero or the loops would not advance, and the buffer must hold band x band
  // pixels. The last band in each direction is cut to the image: a width of 500 with band 240
  // gives columns 0 to 240, 240 to 480 and 480 to 500.
  for (int top = 0; top < height; top += band) {
    const int bottom = std::min(top + band, height);
    for (int left = 0; left < width; left += band) {
      const int right = std::min(left + band, width);
      const short rows = short(bottom - top), columns = short(right - left);
      const Rect area{short(top), short(left), short(bottom), short(right)};
      pb_get_composited_bitmap(source, buffer, rows, columns, &area);
      // Rows are packed at `columns` pixels, not at `band`, so a narrow edge band fills only the
      // start of the buffer.
      std::uint32_t* const end = buffer + std::size_t(rows) * std::size_t(columns);
      for (std::uint32_t* p = buffer; p != end; ++p) *p |= kOpaque;
      for (int r = 0; r < rows; ++r)
        clone->plane(kColourPlane)
            ->pb_put(top + r, left, columns, buffer + std::size_t(r) * std::size_t(columns));
    }
    // Progress is a fraction of 65536: top 240 of height 480 gives 32768. As top stays below
    // height the result fits 16 bits, and the 64-bit product cannot overflow.
    wk_fraction(std::uint16_t(std::int64_t(top) * 65536 / height), false);
  }
  gray_border(clone);
  wk_done();
}

void do_clone() {
  canvas *clone = nullptr, *source = nullptr;
  if (!create_clone(clone, source)) return;
  if (!CopyInto(clone, source)) {
    // The clone has no window yet, so it is disposed of directly.
    dispose_cruiser(clone);
    return;
  }
  make_edit_window(clone, false);
  rec_clone();
}

void quick_clone(bool clear_image, bool tracing_paper, bool switch_brush, bool clone_color) {
  canvas *clone = nullptr, *source = nullptr;
  if (!create_clone(clone, source)) return;
  // With clear_image the copy is skipped altogether, so no scan buffer is needed.
  if (!clear_image && !CopyInto(clone, source)) {
    dispose_cruiser(clone);
    return;
  }
  make_edit_window(clone, false);
  // Paper that is already on is left alone, since toggling would remove it; the hook itself may be
  // unset.
  if (tracing_paper && !tracing_paper_on())
    if (auto toggle = picture_hooks().toggle_tracing_paper) toggle(false);
  // With both brush options the cloner tool wins and the clone colour stays as it is.
  if (switch_brush) set_tool(kClonerTool);
  else if (clone_color && !bdef.clone_sample) toggle_use_clone_color();
  // The options are recorded as requested, not as applied: clone_color is written as true even
  // when the cloner tool took precedence.
  rec_quick_clone(clear_image, tracing_paper, switch_brush, clone_color);
}

bool clone_open(const TKVStringUTF8* file, bool from_script) {
  // The source switches first and stays switched when nothing is opened.
  BecomeCloneSource(canvas::main_buffer);
  if (!open_file(file ? *file : TKVStringUTF8(), from_script, true, true)) return false;
  // The name is read after the opening, so it is that of the document then current.
  if (canvas::main_buffer) rec_clone_open(canvas::main_buffer->getFileName());
  return true;
}

void CMDClone(const CMDParams& params) {
  // With Option the document to paint into is opened from disk.
  if (params.keyEvent.modifiers & platform::kAlt) clone_open(nullptr, false);
  else do_clone();
}

void CMDCloneOpen(const CMDParams&) { clone_open(nullptr, false); }

void CMDQuickClone(const CMDParams&) {
  // Each bit becomes one argument: 0x05 asks for an empty clone and the cloner tool.
  const std::uint8_t options = prefs.quick_clone_options;
  quick_clone(options & kQuickCloneClearImage, options & kQuickCloneTracingPaper,
              options & kQuickCloneSwitchBrush, options & kQuickCloneCloneColor);
}

void rec_clone() { rec_token(kCloneToken); }

void rec_clone_open(const TKVStringUTF8& name) {
  const std::string text = name.ToUTF8();
  unsigned char pascal[256];
  // The length has to fit the first byte, so a name of 300 bytes is recorded as its first 255.
  const std::size_t n = std::min<std::size_t>(text.size(), 255);
  pascal[0] = static_cast<unsigned char>(n);
  std::copy_n(text.data(), n, pascal + 1);
  rec_pascal_string(kCloneOpenToken, pascal);
}

void rec_quick_clone(bool clear_image, bool tracing_paper, bool switch_brush, bool clone_color) {
  // The flags become four 16-bit values of 0 or 1, 8 bytes in this fixed order, and the header's
  // length counts itself plus those 8.
  const std::int16_t values[4] = {clear_image, tracing_paper, switch_brush, clone_color};
  const token_header header{kQuickCloneToken, 0, std::uint32_t(kTokenHeaderSize + sizeof values)};
  token_put(&header, sizeof header, kValueHeader);
  token_put(values, sizeof values, kValueShorts);
}
