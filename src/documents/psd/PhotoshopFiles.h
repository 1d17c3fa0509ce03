// Photoshop documents: a document saved with its layers, layer masks, mask channels, resolution
// and guides, and such a file opened into a document.
#pragma once

#include <cstdint>

#include "documents/psd/PsdModel.h"
#include "kvcore/strings/KVStringUTF8.h"

class canvas;
class TKViostream;

constexpr std::uint32_t kPhotoshopFileType = 0x38425053;  // '8BPS'
// Entries of string list 1: the background record's name.
constexpr short kPsdBackgroundName = 413;
// Stop alerts: a layer, or its layer mask, cannot be made.
constexpr short kAlertPsdLayerNotMade = 249;
constexpr short kAlertPsdLayerMaskNotMade = 777;

constexpr char const* kPsdDamagedKey = "Error Messages|Photoshop File Damaged";
constexpr char const* kPsdVersionKey = "Error Messages|Photoshop Version";
constexpr char const* kPsdDepthKey = "Error Messages|16 bit Photoshop";
constexpr char const* kPsdModeKey = "Error Messages|Photoshop Colour Mode";
constexpr char const* kPsdCompressionKey = "Error Messages|Photoshop Compression";
// The writer's messages: no memory, the file not written whole, and the question before a save
// that would not keep a selection held only by its mask.
constexpr char const* kPsdNoMemoryKey = "Str#|1_11";
constexpr char const* kPsdWriteFailedKey = "Str#|1_20";
constexpr char const* kPsdSelectionNotKeptKey = "Str#|1_209";
// The question before opening a file whose layers hold features this program cannot keep.
constexpr char const* kPsdUnsupportedLayersKey = "Str#|1_642";
// Entries of string list 1: the progress titles of reading and saving.
constexpr short kPsdOpeningProgress = 34;
constexpr short kPsdSavingProgress = 35;

// What the document's file will hold: the merged image, mask channels (with `saveMasks`),
// resolution and guides, and when the document has layers a background record and one record per
// layer (groups of the top level as a divider and a folder around their members).
psd::Document psd_document_of(canvas* doc, bool saveMasks);
// The name a text's shadow layer is written under: `name` cut so that a blank and the shadow
// suffix (string 259 of list 1) follow within 31 characters.
void create_shadow_name(TKVStringUTF8& out, TKVStringUTF8 const& name);

// Writes the document to its own file, compressed unless its save-uncompressed flag is set, and
// replaces the old file only when the whole file is written: 0, 1 after the message, or 3 when
// the user cancels the question asked when a selection held only by its mask would be lost.
short create_PhotoShop(canvas* doc, short save_masks, bool write_extra, bool);

// The document read from the stream, or with `revert` the current document with the file's
// pixels, layers and masks; none after the failure's message (shown with `show_messages`),
// nothing made and the current document untouched. `selected`: the document's pixels get mask
// byte 0 instead of 255. Saved paths become shapes when the user agrees (`reuse_paths_answer`:
// the answer kept from before, not asked); another answer than Yes or No abandons the open.
canvas* open_PhotoShop(TKViostream* stream, TKVStringUTF8 const& path, bool revert, bool reuse_paths_answer,
                       bool selected, bool show_messages);
// The size from the header; 0 and 0 when the stream holds no version-1 Photoshop file.
void read_plopper_size(TKViostream* stream, short* height, short* width);
