// The two families of portfolio libraries, patterns and nozzles: each has an application library
// in the program's contents and a user library of the same name in the user's contents, held by
// the contents manager's folder of that kind, one of the two current. What differs between the
// families is one row of a table.
#pragma once

#include <cstdint>
#include <string>

#include "materials/portfolios/PortfolioFiles.h"

class PortfolioFolder;
class cruiser;
class layer;
class picture;

struct PortfolioFamily {
  const char* material;  // the row of the selectors' table
  std::uint32_t fileType;
  short defaultContent;  // the contents manager's type of the default library's folder
  short nameList;        // string list of the default library's name: platform form, then common
  short platformItem, commonItem;
  const char* shippedName;  // both forms, without the string tables
  std::string* fileName;    // the libraries' file name (both share it)
  std::string* appFolder;   // the folder of the application library
  std::string* userFolder;  // the folder of the user library
  PortfolioFolder* (*folders)();
};

const PortfolioFamily& pattern_family();
const PortfolioFamily& nozzle_family();

// A new folder of the family's file type (see portfolio_folder), or null when no library in it
// could be opened.
portfolio_folder* open_family_library(const PortfolioFamily& family, const std::string& folderName,
                                      const std::string& directory, const std::string& defaultName,
                                      const std::string& fileName);
// Opens the application library from `applicationDirectory`/`folderName`, then the user library
// of the same name from `userDirectory`/`folderName` (made empty when missing), and makes them the
// family's folders. False, the previous libraries kept, when either cannot be opened.
bool open_all_family_libraries(const PortfolioFamily& family, const std::string& folderName,
                               const std::string& applicationDirectory, const std::string& userDirectory);
// The same from the contents manager's application and user folders.
bool open_all_family_libraries(const PortfolioFamily& family, const std::string& folderName);
// The same at start-up: the application library opened now, the user's at its folder's first use
// or at make_waiting_user_library (when it cannot be had then, the family keeps neither). False,
// nothing changed, when the application library cannot be opened.
bool open_family_libraries_user_later(const PortfolioFamily& family, const std::string& folderName,
                                      const std::string& applicationDirectory,
                                      const std::string& userDirectory);
bool open_family_libraries_user_later(const PortfolioFamily& family, const std::string& folderName);
void make_waiting_user_library(const PortfolioFamily& family);
bool user_library_waiting(const PortfolioFamily& family);

// Asking for a port makes its folder the current one.
portfolio_port* family_application_port(const PortfolioFamily& family);
portfolio_port* family_user_port(const PortfolioFamily& family);
portfolio_port* family_current_port(const PortfolioFamily& family);
bool family_set_current_port(const PortfolioFamily& family, portfolio_port* port);

// Looks `name` up, first in the application library, then in the user library; the library where
// it was found (the user library when neither has it) becomes current. The null pointer when absent.
attr_pointer family_find_item(const PortfolioFamily& family, const std::string& name);

// Between the name a script carries (platform form) and the one compared with the open library
// (common form): only the default library's name has two forms.
void family_common_to_platform(const PortfolioFamily& family, std::string& name);
void family_platform_to_common(const PortfolioFamily& family, std::string& name);

// A library name a script gives becomes a file name: empty, ".", ".." and names with "/" are
// refused.
bool family_library_name_is_safe(const std::string& name);

// One side scaled by a 16.16 factor, rounded half up, kept within 1 .. 8191.
short scaled_side(int side, std::int32_t scale);
constexpr int kMaxScaledSide = 8191;
// The pixels of `source` resampled (bicubic) into `made`, whatever their sizes; false when the
// resampling could not run.
bool resample_picture(picture* source, picture* made);
// A free-standing copy of `source` at `height` x `width` (resampled, bicubic) carrying its
// attributes; the pattern offset and values are scaled by `scale` (16.16) with the same rounding.
// Null when no picture could be made.
layer* scaled_item_copy(layer* source, short height, short width, std::int32_t scale);

// The folder name (the default name of the family's content type).
std::string family_folder_name(const PortfolioFamily& family);
