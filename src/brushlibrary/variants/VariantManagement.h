// Changes to what a library stores: a variant copied into another category, the user's copy of a
// variant deleted, the current settings saved as a variant. Every write goes to the user's folder;
// the shipped folder is only read.
#pragma once

#include <string>

// What these need of the interface; the application installs them. Unset questions are answered
// "no", so nothing is replaced or deleted without a question shown.
struct VariantManagementHooks {
  // Before a saved variant of the same name is replaced: true to replace.
  bool (*confirm_replace)() = nullptr;
  // Before the user's copy of `variant` in `category` is deleted; `shipped_comes_back` when the
  // shipped folder holds the variant too. True to delete.
  bool (*confirm_delete)(std::string const& variant, std::string const& category,
                         bool shipped_comes_back) = nullptr;
  // The workspace's brush lists follow the library.
  void (*reset_workspace_brushes)() = nullptr;
  // Before every variant of the library loses its changes: true to go on.
  bool (*confirm_restore_all)() = nullptr;
};
VariantManagementHooks& variant_management_hooks();

// The category and variant selectors listed again from disk, keeping their selections where the
// rows still exist.
void update_brush_selector();
void update_variant_selector();
// The brush drawer may show another category's variants while the variant in use stays: its rows
// are not the current category's then. Lists the current category again with the variant in use
// selected, so that a command finds that variant at `variant_index`; nothing when it is shown.
void list_current_category();

// Copies the current variant's files (its base file from where it lives, its cached copy and pen
// picture when there are any) into `category` of the user's folder. False, nothing changed, when
// there is no variant, the key cannot name a folder, `category` is the current category, a saved
// copy there is not to be replaced, or the base file cannot be copied.
bool copy_variant(std::string const& category);

// Deletes the user's copy of the current variant and its derived files, then installs the first
// variant of the refreshed list. True when a saved base file was removed.
bool delete_current_variant(bool ask);

// Saves `bdef` as `variant` (length-prefixed) of the current category in the user's folder (the
// library argument is not used: the current library is meant). The old base file is replaced only
// once the new one is whole; false, the library as it was, when not confirmed or not written.
bool save_variant(unsigned char const* library, unsigned char const* variant, bool mark_save_colours,
                  bool ask, bool clear_substitution);

// Saves `bdef` as `name` of the current category (the replace question before a saved variant of
// that name goes, the substitution cleared: the name is the variant's own) and switches to it, so
// that it is current and listed. The changes go with the new variant: the variant in use is left
// as its cache last kept it. False, nothing written, when no variant is open, `name` cannot be a
// key, the question is answered no or the file cannot be written.
bool save_current_variant_as(std::string const& name);

// Restore Default Variant (`flags` without kRestoreAllVariants) drops the current variant's cached
// copy; Restore All Variants drops the cached copies of every category of the library, once the
// question is answered yes. Saved variants stay. Then the current variant is read again as saved
// and the restore recorded (token 319). False when nothing was done.
constexpr short kRestoreAllVariants = 0x800;
bool remove_user_variant(short flags);

// A new category named `name` of the current library in the user's folder, its icon cut from the
// selection, holding the current settings as its one variant of the same name (without a localized
// name); it then becomes current. False, with the brush unchanged, when the category or the
// variant cannot be made or a saved variant of that name is to stay.
bool save_brush_category(std::string const& name);
