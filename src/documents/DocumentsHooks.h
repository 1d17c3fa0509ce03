// How the document code reaches the shell and the contents manager, which stand above it: the
// user's contents folder, and message boxes by string-table key. Installed at start-up.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

class CEmap;
class canvas;
class text_cruiser;

// Kinds of message box: information (one button), question (OK and Cancel, the first the
// default) and a Yes and No question.
enum MessageBoxType : short { kMessageInformation = 0, kMessageQuestion = 1, kMessageYesNoQuestion = 4 };

struct DocumentsHooks {
  // The user's contents folder as a full path without a trailing "/"; empty when there is none.
  std::string (*user_folder)() = nullptr;
  // Shows the message of a string-table key ("Group|Key"), with ^1..^3 taken from the alert texts;
  // the button pressed, 1 the first.
  short (*message_box)(std::string const& key, MessageBoxType type) = nullptr;
  // The text object's packed data (a handle the caller frees), none when it cannot be made.
  char** (*pack_text)(text_cruiser* item) = nullptr;
  // The settings resource file's reference number; -1 when there is none.
  std::int16_t (*settings_file)() = nullptr;
  // The file type the program's file-type table gives a name's extension; 0 when none.
  std::uint32_t (*file_type_from_extension)(std::string const& name) = nullptr;
  // Clear on a current shape layer without a selection of its pixels: what the current tool
  // makes of it (a point, the paths, or the layer itself deleted). The tool records its own step.
  void (*clear_shape_layer)(canvas* doc) = nullptr;
  // A new impasto lighting of the program's own kind for a document being read; none when it
  // cannot be had (the document then opens without its lighting).
  CEmap* (*make_lighting)() = nullptr;
  // The frame stack window of the current stack: made (or refreshed when it exists), its
  // thumbnails and frame numbers redrawn, closed.
  void (*make_frame_stack_window)() = nullptr;
  void (*inval_thumbnails)() = nullptr;
  void (*dispose_frame_stack_window)() = nullptr;
  // Whether the document window shows colour annotations (they print while it does), and the
  // width in window pixels of a label's text in the window's label font.
  bool (*annotations_shown)() = nullptr;
  short (*annotation_text_width)(const char* text) = nullptr;
  // The document's mosaic as its chunk, and a chunk read into a document (false: not a mosaic);
  // without them documents are written and read without their mosaic.
  bool (*pack_mosaic)(canvas* doc, std::vector<std::uint8_t>& chunk) = nullptr;
  bool (*unpack_mosaic)(canvas* doc, std::uint8_t const* data, std::size_t size) = nullptr;
  // The active document's auto-painting settings as their chunk (refreshed from the engine), and a
  // chunk read into a document (false: of another size, ignored).
  bool (*pack_autopainting)(canvas* doc, std::vector<std::uint8_t>& chunk) = nullptr;
  bool (*unpack_autopainting)(canvas* doc, std::uint8_t const* data, std::size_t size) = nullptr;
};
DocumentsHooks& documents_hooks();

// The message box of `key`; 1 (the first button) while no shell is installed.
short show_message_box(std::string const& key, MessageBoxType type);

// The frame stack window's calls; nothing while no window code is installed.
void frame_window_make();
void frame_window_inval_thumbnails();
void frame_window_dispose();
