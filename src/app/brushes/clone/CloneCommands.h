// File > Clone and File > Quick Clone: a new document of the current one's size made from its
// composited image (Quick Clone may leave it empty), with the current document as the clone source
// that the cloner brushes paint from.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/commands/CommandsTypes.h"
#include "kvcore/strings/KVStringUTF8.h"

class canvas;

inline constexpr std::uint16_t kCloneToken = 58;
inline constexpr std::uint16_t kCloneOpenToken = 56;
inline constexpr std::uint16_t kQuickCloneToken = 336;

// The largest side of the square bands the image is copied in.
inline constexpr short kCloneBand = 240;
// The longest clone name; longer ones keep their ends around "...".
inline constexpr std::size_t kCloneNameLength = 31;

// Quick Clone's option bits (the preference record's quick_clone_options).
enum : std::uint8_t {
  kQuickCloneClearImage = 0x01,
  kQuickCloneTracingPaper = 0x02,
  kQuickCloneSwitchBrush = 0x04,
  kQuickCloneCloneColor = 0x08,
};

void CMDClone(const CMDParams& params);
void CMDQuickClone(const CMDParams& params);
// Clone with Option: the current document becomes the clone source and a file chosen in the open
// dialog opens as the document to paint into.
void CMDCloneOpen(const CMDParams& params);

// Clone of the current document, shown in its own window; nothing without a current document.
void do_clone();
// The current document (or none) becomes the clone source, then `file` (or one chosen in the open
// dialog) opens in a window; true when it did, and then "clone_open" with its name is recorded.
bool clone_open(const TKVStringUTF8* file, bool from_script);

// A clone as do_clone makes it (left empty with `clear_image`), then tracing paper on, and either
// the cloner tool (`switch_brush`) or the brush painting with the clone colour (`clone_color`).
void quick_clone(bool clear_image, bool tracing_paper, bool switch_brush, bool clone_color);

// Makes the current document the clone source and a new empty document of its size, name, folder,
// resolution and save type. False (after stop alert 73) when the document cannot be made; the
// clone source has been switched either way.
bool create_clone(canvas*& clone, canvas*& source);
// The clone name template (string 5 of list 1) around `source_name`, cut to 31 characters.
void create_clone_filename(const TKVStringUTF8& source_name, TKVStringUTF8& clone_name);
// A buffer for band x band pixels, the band halved while memory is refused; false when not even
// one pixel can be had. The buffer is freed with delete[].
bool create_scan_buffer(short& band, std::uint32_t*& buffer);
// Copies the source's composited image into the clone's colour pixels, opaque, band by band.
void clone_copy_composited(canvas* clone, canvas* source, short band, std::uint32_t* buffer);

// Where scan buffers come from; null: the free store. Tests refuse sizes here.
using CloneBufferSource = std::uint32_t* (*)(std::size_t pixels);
CloneBufferSource& clone_buffer_source();

void rec_clone();
void rec_clone_open(const TKVStringUTF8& name);
void rec_quick_clone(bool clear_image, bool tracing_paper, bool switch_brush, bool clone_color);
