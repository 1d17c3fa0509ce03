#pragma once
// The clone source: the document the cloning brushes copy from, chosen from the File menu's
// Clone Source list or by a script.

#include <cstdint>

class canvas;

// The script token of the clone-source choice.
inline constexpr std::uint16_t kSetCloneSourceToken = 76;

// Makes the document the clone source with its corners as the source points, records token 76
// with its file name and brings the menus that name the clone source up to date.
void set_clone_source(canvas* doc);
// The fill preview and the Clone Source menu's checks (the library's pattern, each open document)
// follow the clone source.
void update_clone_source_menus();
// The Clone Source menu checks item `item` alone (1 the library's pattern).
void check_clone_source_item(short item);
// A clone point was placed by hand or by a script: tracing paper goes, the menus follow.
void clone_source_placed();
// The same without recording (script playback).
void make_clone_source(canvas* doc);
void rec_set_clone_source(const unsigned char* file_name);
