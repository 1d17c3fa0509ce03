/*
 * Opens, replaces and queries the application and user libraries of a material family, with the
 * PortfolioFamily row supplying what differs between patterns and nozzles. Both ways of opening
 * take the library name from the application library, reuse it for the user's, store name and
 * folders through the row's pointers and hand the opened objects to the family's PortfolioFolder.
 * One opens the user library at once, the other leaves a callback to do it later. The remaining
 * functions look up ports and items, convert the default library's name between its two forms, and
 * make scaled copies of items.
 */
#include "materials_selectors/PortfolioLibraries.h"

#include <cmath>
#include <filesystem>

#include "materials/patterns/NozzleState.h"
#include "materials/patterns/PatternState.h"
#include "picture/model/Picture.h"
#include "transform/ResizePic.h"
#include "transform/ResizeScans.h"
#include "workspace/ContentFiles.h"
#include "workspace/ContentTypes.h"
#include "workspace/ContentsManager.h"
#include "workspace/IndexEntry.h"

namespace {

PortfolioFolder* pattern_folders() { return ContentsManager::GetInstance().GetPatterns(); }
PortfolioFolder* nozzle_folders() { return ContentsManager::GetInstance().GetNozzles(); }

// With no entry in the string list both forms fall back to shippedName, so they are equal and the
// conversions between them change nothing.
std::string common_name(const PortfolioFamily& family) {
  return IndexEntryOr(family.nameList, family.commonItem, family.shippedName);
}
std::string platform_name(const PortfolioFamily& family) {
  return IndexEntryOr(family.nameList, family.platformItem, family.shippedName);
}

}  // namespace

const PortfolioFamily& pattern_family() {
  // Built on the first call and kept until the program ends, which lets the callback in
  // open_family_libraries_user_later hold a reference to the row.
  static const PortfolioFamily family{"pattern",
                                      kPortPatternLibrary,
                                      kContentPatterns,
                                      3,
                                      39,
                                      40,
                                      "Patterns",
                                      &pattern_library_state.pattern_library_file_name,
                                      &pattern_library_state.app_pattern_library_folder,
                                      &pattern_library_state.user_pattern_library_folder,
                                      pattern_folders};
  return family;
}

const PortfolioFamily& nozzle_family() {
  static const PortfolioFamily family{"nozzle",
                                      kPortNozzleLibrary,
                                      kContentNozzles,
                                      3,
                                      41,
                                      42,
                                      "Nozzles",
                                      &nozzle_library_state.nozzle_library_file_name,
                                      &nozzle_library_state.app_nozzle_library_folder,
                                      &nozzle_library_state.user_nozzle_library_folder,
                                      nozzle_folders};
  return family;
}

std::string family_folder_name(const PortfolioFamily& family) {
  std::string name;
  // The shipped name stands in when the contents manager has no default for this content type, so
  // the result is usable as a folder name either way.
  if (!ContentsManager::GetDefaultFileName(name, family.defaultContent)) name = family.shippedName;
  return name;
}

portfolio_folder* open_family_library(const PortfolioFamily& family, const std::string& folderName,
                                      const std::string& directory, const std::string& defaultName,
                                      const std::string& fileName) {
  auto* folder = new portfolio_folder(folderName, directory, family.fileType, defaultName, fileName);
  // The folder object exists even when no library in it opened, so its current port is the test of
  // success. A folder that passes belongs to the caller.
  if (!folder->GetCurrentPort()) {
    delete folder;
    return nullptr;
  }
  return folder;
}

bool open_all_family_libraries(const PortfolioFamily& family, const std::string& folderName,
                               const std::string& applicationDirectory, const std::string& userDirectory) {
  PortfolioFolder* folders = family.folders();
  if (!folders || applicationDirectory.empty()) return false;
  portfolio_folder* application = open_family_library(family, folderName, applicationDirectory, {}, {});
  if (!application) return false;
  // The user's library of the same name receives the additions: made empty the first time.
  portfolio_folder* user = userDirectory.empty() ? nullptr
                                                 : open_family_library(family, folderName, userDirectory,
                                                                       application->GetLibraryName(), {});
  // Neither the family's strings nor its folders have been touched yet, so deleting the
  // application library here is enough to leave the previous pair in force.
  if (!user) {
    delete application;
    return false;
  }
  *family.fileName = application->GetLibraryName();
  *family.appFolder = application->GetLibraryFolder();
  *family.userFolder = user->GetLibraryFolder();
  // From here on the two libraries are in the hands of the family's folder object, and this
  // function no longer deletes them.
  folders->SetApplicationPortfolioFolder(application);
  folders->SetUserPortfolioFolder(user);
  return true;
}

bool open_all_family_libraries(const PortfolioFamily& family, const std::string& folderName) {
  ContentsManager& contents = ContentsManager::GetInstance();
  return open_all_family_libraries(family, folderName, contents.GetDomainFolder(kDomainResources),
                                   contents.GetUserContentsFolder());
}

bool open_family_libraries_user_later(const PortfolioFamily& family, const std::string& folderName,
                                      const std::string& applicationDirectory,
                                      const std::string& userDirectory) {
  PortfolioFolder* folders = family.folders();
  // Both directories are checked now, because a missing user directory would otherwise show only
  // when the callback runs, after the caller has been told of success.
  if (!folders || applicationDirectory.empty() || userDirectory.empty()) return false;
  portfolio_folder* application = open_family_library(family, folderName, applicationDirectory, {}, {});
  if (!application) return false;
  const std::string libraryName = application->GetLibraryName();
  // Copied before the assignments below overwrite them; the callback puts these three values back
  // if the user library cannot be opened.
  const std::string before[] = {*family.fileName, *family.appFolder, *family.userFolder};
  *family.fileName = libraryName;
  *family.appFolder = application->GetLibraryFolder();
  // Where the user's library will be, as the folder made then says.
  *family.userFolder = (std::filesystem::path(userDirectory) / folderName).string();
  folders->SetApplicationPortfolioFolder(application);
  // The callback can run long after this function has returned, so the strings are captured by
  // value. The family is captured by reference and must outlive the wait, as the static rows of
  // pattern_family and nozzle_family do.
  folders->SetUserPortfolioFolderLater([&family, folderName, userDirectory, libraryName, before] {
    if (portfolio_folder* user = open_family_library(family, folderName, userDirectory, libraryName, {})) {
      family.folders()->SetUserPortfolioFolder(user);
      return;
    }
    // As when both are opened at once: without the user's library the family has neither.
    family.folders()->SetApplicationPortfolioFolder(nullptr);
    *family.fileName = before[0];
    *family.appFolder = before[1];
    *family.userFolder = before[2];
  });
  // True speaks for the application library alone; the user library may still fail later, and the
  // callback then withdraws the application library too.
  return true;
}

bool open_family_libraries_user_later(const PortfolioFamily& family, const std::string& folderName) {
  ContentsManager& contents = ContentsManager::GetInstance();
  return open_family_libraries_user_later(family, folderName, contents.GetDomainFolder(kDomainResources),
                                          contents.GetUserContentsFolder());
}

void make_waiting_user_library(const PortfolioFamily& family) {
  if (PortfolioFolder* folders = family.folders()) folders->MakeWaitingUserFolder();
}

bool user_library_waiting(const PortfolioFamily& family) {
  // Only asks whether the opening is still pending and does not set it off;
  // make_waiting_user_library is the call that does.
  const PortfolioFolder* folders = family.folders();
  return folders && folders->UserFolderWaiting();
}

portfolio_port* family_application_port(const PortfolioFamily& family) {
  PortfolioFolder* folders = family.folders();
  return folders ? folders->GetApplicationPortfolioPort() : nullptr;
}

portfolio_port* family_user_port(const PortfolioFamily& family) {
  PortfolioFolder* folders = family.folders();
  return folders ? folders->GetUserPortfolioPort() : nullptr;
}

portfolio_port* family_current_port(const PortfolioFamily& family) {
  PortfolioFolder* folders = family.folders();
  return folders ? folders->GetCurrentPortfolioPort() : nullptr;
}

bool family_set_current_port(const PortfolioFamily& family, portfolio_port* port) {
  PortfolioFolder* folders = family.folders();
  return folders && folders->SetCurrentPortfolioPort(port);
}

attr_pointer family_find_item(const PortfolioFamily& family, const std::string& name) {
  attr_pointer found;
  // The user port is asked for only after the application library has missed. Fetching both ports
  // first would leave the user library current even when the item was found in the application
  // library.
  if (portfolio_port* port = family_application_port(family); port && lookup_FLOT_resource(port, name, found))
    return found;
  if (portfolio_port* port = family_user_port(family); port && lookup_FLOT_resource(port, name, found))
    return found;
  return kNullAttrPointer;
}

void family_common_to_platform(const PortfolioFamily& family, std::string& name) {
  const std::string common = common_name(family);
  // Only an exact match with the default library's name is replaced, so other library names pass
  // through unchanged. The test for an empty form keeps an empty name from turning into the
  // default one.
  if (!common.empty() && name == common) name = platform_name(family);
}

void family_platform_to_common(const PortfolioFamily& family, std::string& name) {
  const std::string platformForm = platform_name(family);
  if (!platformForm.empty() && name == platformForm) name = common_name(family);
}

bool family_library_name_is_safe(const std::string& name) {
  // The name is used as a single path component: "." and ".." would name a directory, and a "/"
  // would lead into another folder.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

short scaled_side(int side, std::int32_t scale) {
  // The limits are applied while the value is still a double, since a large result would not fit a
  // short. Side 101 at scale 32768 (one half) gives 50.5 and so 51; side 0 gives 0 and is raised
  // to 1.
  const double exact = double(side) * double(scale) / 65536.0;
  const double rounded = std::floor(exact + 0.5);
  if (rounded < 1) return 1;
  if (rounded > kMaxScaledSide) return kMaxScaledSide;
  return short(rounded);
}

namespace {

short scaled_value(short value, std::int32_t scale) {
  // Unlike scaled_side this has no limits, since a shift may be zero or negative. Halves go up
  // here too: -3 at scale 32768 gives -1.5, which becomes -1.
  return short(std::floor(double(value) * double(scale) / 65536.0 + 0.5));
}

}  // namespace

bool resample_picture(picture* source, picture* made) {
  if (!source || !made || !source->color_db.valid() || !made->color_db.valid()) return false;
  const short height = made->height, width = made->width;
  resize_vars in, out;
  // The cast assigns only the picture_database part of the resize_vars; the size and content
  // origin beside it have to be filled in by hand. The getscan and putscan callbacks receive these
  // two records as their source and destination.
  static_cast<picture_database&>(in) = source->color_db;
  in.height = source->height;
  in.width = source->width;
  in.left = source->content_left;
  in.top = source->content_top;
  static_cast<picture_database&>(out) = made->color_db;
  out.height = height;
  out.width = width;
  out.left = made->content_left;
  out.top = made->content_top;
  const short done = resizepic(true, source->height, source->width, height, width, getscan, &in, putscan,
                               &out, false, kResizeColour, 0, 0);
  return done == kResizeDone;
}

layer* scaled_item_copy(layer* source, short height, short width, std::int32_t scale) {
  if (!source || !source->color_db.valid()) return nullptr;
  layer* made = make_picture_scrap(height, width, 0xFF000000);
  if (!made) return nullptr;
  // The new layer is still owned here, so a failed resampling must dispose of it before returning
  // null. On success it passes to the caller.
  if (!resample_picture(source, made)) {
    dispose_cruiser(made);
    return nullptr;
  }
  made->name = source->name;
  made->AddNote(source->note);
  made->kind = source->kind;
  made->depth = source->depth;
  made->use_mask = source->use_mask;
  made->mask_inverted = source->mask_inverted;
  made->feathered = source->feathered;
  made->feather = source->feather;
  made->opacity = source->opacity;
  made->layer_composite_method = source->layer_composite_method;
  made->wrap_enabled = source->wrap_enabled;
  made->wrap_mode = source->wrap_mode;
  // Of the copied attributes, only the wrap shift and the two extra values are scaled, so that
  // they keep their proportion to the resized picture: a shift of 10 at scale 98304 (1.5) becomes
  // 15.
  made->wrap_shift = scaled_value(source->wrap_shift, scale);
  made->wrap_extra[0] = scaled_value(source->wrap_extra[0], scale);
  made->wrap_extra[1] = scaled_value(source->wrap_extra[1], scale);
  // The bounds start at 0, 0 and take the new size; the position of the source is not carried
  // over.
  made->bounds = Rect{0, 0, height, width};
  return made;
}
