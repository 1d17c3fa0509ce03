// The auto-painting style files: the shipped auto-painting and smart-strokes styles (XML files in
// two folders of the resources) and the user's custom style (one XML file in the workspace's
// folder), read into auto-painting's lists and written back at quit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "autopaint/AutoPaintingRecords.h"

namespace app {

// Texts to values as the style files hold them: decimal numbers to 16.16 (a text that does not
// start with a number reads 0), degrees to 16.16 radians, "True" (exactly) to true.
float style_atof(const char* text);
std::int32_t style_fixed(const std::string& text);
std::int32_t style_degrees(const std::string& text);
bool StringToBool(const char* text);
// A 16.16 value as the custom style file writes it: "%5.3f" with trailing zeros dropped but one.
std::string style_decimal(double value);

// The folders' paths end with '/'.
std::string auto_painting_styles_folder();
std::string smart_strokes_styles_folder();
std::string custom_style_path();

// The style files of a folder appended to the list, in name order; a folder entry, another
// extension or a file that is not XML is passed over, and files past the list's room are
// skipped. True when the list already held styles or a file was appended.
bool read_auto_painting_styles_from(const std::string& folder);
bool read_smart_strokes_styles_from(const std::string& folder);
// The custom style file into the custom style (then made the custom style in use); false when it
// is missing or not XML, the custom style untouched then.
bool read_custom_style_from(const std::string& path);
// The custom style as its file: written beside it and renamed over it, so that a failed write
// keeps the old file; the failure is logged and false returned.
bool write_custom_style_to(const std::string& path, const AutoPaintingStyle& style);
// A style's name as its file gives it; empty when it has none or is not XML.
std::string style_file_name(const std::string& path, bool smartStrokes);

// The names of a folder's styles as its reader takes them (same files, same order, at most
// `room`): each file's name element, or the previous name when a file has none.
std::vector<std::string> style_menu_names(const std::string& folder, bool smartStrokes, std::size_t room);

// Installs auto-painting's hooks to the style files.
void install_auto_painting_file_hooks();

}  // namespace app
