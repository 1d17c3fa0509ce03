// The brush cache: the current variant as the user left it (unsaved changes included) is kept in
// the user's contents, so that the next visit finds it so. Also the engine's way back to the
// current variant's pen picture.
#pragma once

#include <string>

// Writes the cached variant file of (`category`, `variant`) of the current library from `bdef`,
// then, for a captured dab with a pen picture, the user's pen picture, then the category data
// naming the variant current. Every file is replaced whole, so a write that fails leaves the old
// one; when the variant file fails nothing else is written. Keys are length-prefixed. While brush
// writes are held (files/HeldBrushWrites.h) the variant file and the pen picture are written later,
// as they are now; the category data is written at once.
bool save_brush_cache(unsigned char const* category, unsigned char const* variant);

// Reads the pen picture of the current category and variant (the user's, else the shipped one)
// into penpic_body; false, the globals unchanged, when there is none or it does not read.
bool try_reuse_dab_from_current_variant();

// The cache is written only for a variant in the list whose dab has been built, and never while
// a script plays back.
bool brush_cache_wanted(short variant_index);

// Writes the installed variant's cache when it is wanted.
void update_brush_cache();

// The cache that installing (`category`, `variant`) of the current library and leaving it at once
// writes, made without installing it: its file as read and, for a captured dab, its pen picture
// read again (held like save_brush_cache's). The category data is left to the variant installed
// next. False, nothing written, when installing it would change more than the cache (a plug-in
// brush, a variant that sets the colours) or it cannot be read.
bool cache_passed_variant(std::string const& category, std::string const& variant);
