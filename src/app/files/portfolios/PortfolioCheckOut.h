// Checking the current pattern or nozzle out of its library as a new document, and the commands
// that store a document into the user's pattern or nozzle library.
#pragma once

#include <cstdint>

#include "app/commands/CommandsTypes.h"

constexpr short kCheckOutScaleDialog = 224;
constexpr short kPatternItemNameDialog = 126;
constexpr short kNozzleItemNameDialog = 129;
constexpr short kAlertReplaceNozzle = 131;
constexpr short kAlertReplacePattern = 134;
// Item names are stored in 31 characters.
constexpr int kLibraryItemNameLimit = 32;

// The current pattern as a new document (scaled by the pattern scale), which becomes the clone
// source; recorded. Without an item only the menus are updated.
void check_out_pattern();
// Asks the size, then opens the current library nozzle as a new document of its items scaled
// one by one, with the note that describes its layout; recorded.
void check_out_nozzle();
// The percentage of Check Out Nozzle (dialog 224): false when cancelled or no dialog can be
// shown; the scale (16.16) is kept for the next time.
bool checkout_scale_dialog();

// Add Image to Library: the current document, when it is a pattern, into the user's pattern
// library under a name asked for. Refuses silently without one or with a locked library.
bool add_image_to_pattern_library();
// Add Nozzle to Library: the loaded nozzle document into the user's nozzle library.
bool add_sclone_to_nozzle_library();

void CMDCheckOutPattern(const CMDParams& params);
void CMDCheckOutNozzle(const CMDParams& params);
void CMDAddImageToLibrary(const CMDParams& params);
void CMDAddNozzleToLibrary(const CMDParams& params);
// Set Nozzle Scale: the nozzle remade at its slider's scale.
void CMDSetNozzleScale(const CMDParams& params);
// Launch Patterns: the Patterns card shown and open.
void CMDLaunchPatternPal(const CMDParams& params);
