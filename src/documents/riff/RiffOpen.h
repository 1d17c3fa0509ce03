// Reading a native document: the document record with its planes, mask channels and settings,
// then the records of its layers, layer masks and reference sources, nested as the file says.
// Damaged input gives a clear alert and never a crash; a document whose later records cannot all
// be read opens with what could be read and a warning that says how many layers are missing.
#pragma once

#include <cstdint>

#include "documents/opening/ImportTarget.h"
#include "kvcore/strings/KVStringUTF8.h"

class canvas;
class cruiser;
class shape;
class TKViostream;
struct RIFF_IO_Block;
struct Rect;

// Alerts of the reader (texts in string list 1 under the same numbers).
constexpr short kAlertReadNoMemory = 11;   // a record cannot be opened, no memory for rows
constexpr short kAlertRowUnreadable = 17;  // a row or a layer mask cannot be read
// kAlertPictureNotMade (ImportTarget.h): a picture or plane cannot be made.
constexpr short kAlertNotADocument = 210;   // the pixel kind is neither 7 nor 0
constexpr short kAlertLayerNotMade = 249;   // a layer cannot be made
constexpr short kAlertItemNotMade = 548;    // a shape or text layer cannot be made
constexpr short kAlertShapeInvalid = 549;   // a shape description is invalid
constexpr short kAlertPluginNotMade = 564;  // a plug-in layer cannot be made
// The progress text (string list 1, item 1) and the name format of read layers (item 239).
constexpr short kProgressOpening = 1;
constexpr short kLayerNameFormat = 239;
// The question asked before selection paths become shapes, and the warning of a partial read.
constexpr char const* kConvertPathsKey = "General|Convert Paths To Shapes";
constexpr char const* kPartialReadKey = "Error Messages|Some layers could not be read";

// The reader's globals: whether the document read holds a selection in its colour pixels' top
// bytes (cleared by the opener before each open), and the last answer to the paths question
// (0 discard, 1 convert, 2 cancel).
struct RiffReadState {
  bool has_selection = false;
  short convert_paths_reply = 0;
  // Layers the last read could not read (its partial-read warning counts them).
  int layers_not_read = 0;
};
extern RiffReadState riff_read_state;
inline bool& has_selection = riff_read_state.has_selection;
inline short& convert_paths_reply = riff_read_state.convert_paths_reply;

// A new document from the stream (its first record at byte 0), or none after a failure (with its
// alert) or a cancel (without one). With `revert` the current document is rebuilt instead; with
// `read_settings` the document's settings are restored; `strip_top_byte` clears the top byte of
// the document's colour pixels as they are read.
canvas* open_RIFF(TKViostream* stream, TKVStringUTF8 const& name, bool revert, bool read_settings,
                  bool ask_convert, bool reuse_answer, bool strip_top_byte);
// The document-level settings of `record`; false only when the user cancels at the paths
// question. Without a record the paper colour becomes none (all bits set).
bool read_resources(canvas* doc, RIFF_IO_Block* record, bool no_paths, bool ask_convert, bool reuse_answer);
// The layer mask record `record` for `item`; false when it cannot be read.
bool read_layer_mask(cruiser* item, Rect const& canvas_bounds, RIFF_IO_Block* record);
// Reorders an older 53-byte liquid-ink record into the 54-byte form in place (`parameters` has
// room for 54 bytes).
void convert_v9_LIPR_to_v10(std::uint8_t* parameters);
// The bytes of a 32-bit float reversed.
float float_swap(float value);
// The picture made for a copy of `source`: written to memory and read back.
canvas* duplicate_canvas(canvas* source);
