// The brush commands that change the library: Copy Variant (dialog 151 with the category pop-up,
// menu 186), Delete Variant and its questions, and Save Variant with its name dialog.
#pragma once

#include <string>

#include "resources/ResourceIds.h"

namespace platform {
class DialogHost;
class Menu;
}  // namespace platform

constexpr short kCopyVariantDialog = resources::kDlogCopyVariant;
constexpr short kCopyVariantMenu = 186;
constexpr short kCopyVariantCategoryItem = 4;
constexpr short kReplaceVariantAlert = resources::kAlrtReplaceSavedVariant;
constexpr short kDeleteVariantAlert = resources::kAlrtDeleteVariant;
constexpr short kLastVariantAlert = resources::kAlrtLastVariant;
constexpr short kShippedVariantReturnsList = 400;
constexpr short kShippedVariantReturnsEntry = 225;

// Menu 186: one item per category of the brush selector, in its order, showing its display name;
// the current category's item disabled, the check mark on item 1, or on 2 when 1 is the current.
void build_copy_variant_menu(platform::Menu& menu);

// Asks for a category and copies the current variant there; nothing with fewer than two categories
// or when cancelled. True when copied.
bool do_copy_variant(platform::DialogHost& host);
bool do_copy_variant();
// The only variant of a category is never deleted (stop alert 559); else the user's copy of the
// current variant goes, after the question. True when a saved variant was deleted.
bool do_delete_variant();
// Save Variant: asks for a name (dialog 7 titled for it, starting from the current variant's
// display name) and saves the current settings as that variant of the current category, which
// becomes current. Cancel does nothing; a name that cannot be a variant's file name is refused
// with an alert, nothing written. True when saved.
bool do_save_variant(platform::DialogHost& host);
bool do_save_variant();

// The questions the library asks, installed as its hooks.
bool ask_replace_saved_variant();
bool ask_delete_variant(std::string const& variant, std::string const& category, bool shipped_comes_back);
void install_variant_management_hooks();
