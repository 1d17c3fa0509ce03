// A brush library "Lib" in two domains under the scratch root, read through the real disk code:
// the application's folder and the user's. Made for one test and taken away after it, with the
// brush hooks and the selection put back as they were.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantManagement.h"
#include "brushlibrary/variants/VariantSwitch.h"

namespace scratchbrushes {

namespace fs = std::filesystem;

inline std::string& application_folder() {
  static std::string folder;
  return folder;
}
inline std::string& user_folder() {
  static std::string folder;
  return folder;
}

class ScratchBrushLibrary {
 public:
  explicit ScratchBrushLibrary(std::string const& name)
      : root_(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    application_folder() = (root_ / "app").string();
    user_folder() = (root_ / "user").string();
    app = application_folder() + "/Brushes/Lib/";
    user = user_folder() + "/Brushes/Lib/";
    brush_disk_hooks() = {};
    brush_disk_hooks().base_folder = [](ContentDomain d) {
      return d == kApplicationDomain ? application_folder() : user_folder();
    };
    brush_disk_hooks().brushes_folder_name = [] { return std::string("Brushes"); };
    variant_switch_hooks() = {};
    variant_switch_hooks().list_categories = variant_switch_disk::list_categories;
    variant_switch_hooks().list_variants = variant_switch_disk::list_variants;
    variant_switch_hooks().open_variant_file = variant_switch_disk::open_variant;
    variant_switch_hooks().save_current_variant = variant_switch_disk::save_current_variant;
    variant_management_hooks() = {};
    brush_library_name[0] = 0;
    variant_index = 0;
  }
  ~ScratchBrushLibrary() {
    brush_disk_hooks() = saved_disk_;
    variant_switch_hooks() = saved_switch_;
    variant_management_hooks() = saved_hooks_;
    bdef = saved_bdef_;
    brush_library_name[0] = 0;
    brush_selector = {};
    variant_selector = {};
    variant_index = 0;
    unsigned char none[1] = {0};
    CurrentBrushSelection::setCategory(none);
    CurrentBrushSelection::setVariant(none);
    fs::remove_all(root_);
  }
  ScratchBrushLibrary(ScratchBrushLibrary const&) = delete;
  ScratchBrushLibrary& operator=(ScratchBrushLibrary const&) = delete;

  // A variant file of the given radius at `path`; a profile below 0 keeps the definition's own.
  static void Variant(std::string const& path, float radius, int profile = -1) {
    fs::create_directories(fs::path(path).parent_path());
    BrushDefinition d;
    d.radius = radius;
    if (profile >= 0) d.profile = decltype(d.profile)(profile);
    ASSERT_TRUE(save_variant_file(d, path)) << path;
  }
  // Opens the library at a category and variant, as the program does at start-up.
  static void OpenAt(std::string const& category, std::string const& variant) {
    ASSERT_TRUE(open_default_brushes("Lib", category, variant));
    ASSERT_EQ(installed_variant, variant);
  }

  std::string app, user;  // the library's folder in each domain, with a closing separator

 private:
  fs::path root_;
  BrushDiskHooks saved_disk_ = brush_disk_hooks();
  VariantSwitchHooks saved_switch_ = variant_switch_hooks();
  VariantManagementHooks saved_hooks_ = variant_management_hooks();
  BrushDefinition saved_bdef_ = bdef;
};

}  // namespace scratchbrushes
