// The clipboard: what was cut or copied is kept as a private scrap, a whole layer the clipboard
// owns; pasting puts a copy of it into the current document. The scrap stays within the program.
#pragma once

#include <cstdint>
#include <string>

#include "kvcore/strings/KVStringUTF8.h"

namespace Vonti::Tessary::Framework {
template <class T>
class DataSource;
}  // namespace Vonti::Tessary::Framework

class canvas;
class cruiser;
class picture;
struct Rect;

// Undo texts of the clipboard operations (the token numbers of cut, paste and clear).
constexpr short kUndoCut = 37;
constexpr short kUndoPaste = 39;
constexpr short kUndoClear = 41;
// Stop alerts: no memory for a copy, no layer for the scrap.
constexpr short kAlertClipboardNoMemory = 11;
constexpr short kAlertScrapNotMade = 249;
// Stop alert: no document could be built from the scrap.
constexpr short kAlertPictureNotBuilt = 64;

struct ClipboardState {
  cruiser* scrap_cruiser = nullptr;  // owned; none when empty
  bool paste_in_register = false;    // Paste in Place is running
};
extern ClipboardState clipboard_state;

// While the text tool edits the current text layer, copy, cut, paste and clear work on its
// characters and the system clipboard's text instead, record their own steps and answer false.
//
// Copies the selection of the current layer or document, or the current layer itself; false when
// there is nothing to copy or the copy could not be made (the old scrap is then kept).
bool copy();
// Copy, then the selected area made empty (paper colour on the document, transparent on a layer),
// or a layer other than an image layer removed; undoable.
bool cut();
// A copy of the scrap into the current document: at (left, top) when `at_position`, at its own
// place during Paste in Place, else centred in the view. False without a document or a scrap.
bool paste(bool at_position, short left, short top);
// The selected area made empty without copying it; undoable. With a mask channel or layer mask
// selected in the mask list, that mask is cleared instead. True when it was a layer's area
// (clearing the canvas's selection or a mask is no script step of its own).
bool clear(canvas* doc);
// Makes every pixel of `r` (clipped to the picture) transparent.
void clear_selmask_rect(picture* p, Rect const* r);
// Whether Cut, Copy and Paste can run now.
struct CutCopyPasteState {
  bool cut = false, copy = false, paste = false;
};
// "enable-cut", "enable-copy" and "enable-paste": the Edit menu's enable states for whatever binds
// to them by name; false until the first update, never kept between runs.
Vonti::Tessary::Framework::DataSource<bool>& enable_cut_source();
Vonti::Tessary::Framework::DataSource<bool>& enable_copy_source();
Vonti::Tessary::Framework::DataSource<bool>& enable_paste_source();
// The three sources set; each tells its listeners only when its value changes.
void set_cut_copy_paste_state(CutCopyPasteState const& state);
// Makes the three sources and lists them in the data source registry (again, after a registry
// that ended), so that an element bound to one by name finds it; start-up calls it.
void register_cut_copy_paste_sources();
// The text layer's text on the system clipboard: written up to its terminating zero (false when
// the clipboard refused it), and read back as a copy (empty when it holds no text).
bool write_text_scrap(char const* text);
std::string read_text_scrap();
// Whether the scrap can become a document of its own: an image or wet-media layer.
bool scrap_makes_picture();
// A new document of the scrap's size named by `path` (no window yet): the new-document paper
// colour with the scrap combined over it, each pixel keeping the scrap's transparency as its mask,
// with an image layer's depth plane. None without such a scrap; none after stop alert 64 when the
// document cannot be made.
canvas* picture_from_scrap(TKVStringUTF8 const& path);
// A grabbed video frame (0x00RRGGBB rows) as the scrap, an opaque image layer of its size. The old
// scrap goes in any case; a frame narrower or lower than 2 pixels, or of more than 16,000,000, is
// dropped without a word (false); stop alert 64 when the layer cannot be made.
constexpr std::int64_t kLargestGrabbedFrame = 16000000;
bool scrap_from_frame(int width, int height, std::uint32_t const* rgb);
// Lets the scrap go (at quit).
void dispose_scrap();
