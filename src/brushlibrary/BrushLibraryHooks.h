// What the brush library needs of the program above it: the alerts of its small XML files and the
// substitute brush of the document window's tools. The application installs these at start-up;
// until then a file problem is not shown and there is no substitute brush.
#pragma once

#include <string>

struct BrushDefinition;

// Alert number of the brush files' problems: a "where" text (file, line, column) and a "what" text.
constexpr short kAlertBrushFileError = 540;
// The category data file's messages: the "where" format, then "the file names no variant".
constexpr short kCategoryMessagesList = 503;
constexpr short kCategoryWhereEntry = 1;
constexpr short kCategoryNoValueEntry = 2;
// The XML parser's messages, one entry a parser error code.
constexpr short kXmlParserMessagesList = 504;

struct BrushLibraryHooks {
  // Shows stop alert `alert` with two texts: entry `where_entry` of `where_list` filled with the
  // file name, line and column (a data file's format: only those arguments), then entry
  // `what_entry` of `what_list`.
  void (*file_alert)(short alert, short where_list, short where_entry, char const* file_name,
                     unsigned long line, unsigned long column, short what_list, short what_entry) = nullptr;
  // The substitute brush of the tool in use; null when there is none.
  BrushDefinition* (*substitution)() = nullptr;
  // The brush engine's start-up and the stroke driver's; false when either cannot start.
  bool (*start_engine)() = nullptr;
  bool (*start_strokes)() = nullptr;
  // Entry `index` of string list `list` as UTF-8; "" when there is none.
  std::string (*entry_text)(short list, short index) = nullptr;
  // The shell's message that the file at `path` could not be created.
  void (*file_not_created)(std::string const& path) = nullptr;
  // Builds the dab set of brush_library_state.waiting_bdef, whose build waited for its first use.
  void (*finish_waiting_build)() = nullptr;
};

BrushLibraryHooks& brush_library_hooks();
