#pragma once
// The commands that change the library: save, copy and delete the current variant, restore
// variants as they were saved, and capture a new brush category from the picture.

#include "app/commands/CommandsTypes.h"

// "MenuFile|Copy_Variant": the current variant copied into a category the user picks.
void CMDCopyVariant(const CMDParams& params);
// "MenuFile|Delete_Variant": the user's copy of the current variant deleted.
void CMDDeleteVariant(const CMDParams& params);

// "MenuFile|Save_Variant" (and the brush tracker's save, which runs it on the tracked brush): the
// current settings saved under a name the user gives, that variant then current.
void CMDSaveVariant(const CMDParams& params);

// "MenuFile|Capture_Brush_Category": a new category, named by the user (starting from the current
// category's name), with its icon from the selected rectangle and the current settings as its one
// variant. Without a rectangle to capture, stop alert 623 and nothing made. True when made.
bool do_save_brush();
void CMDSaveBrush(const CMDParams& params);

// "MenuFile|Restore_Default_Variant": the current variant's changes dropped; "MenuFile|
// Restore_All_Variants": every variant's, after caution alert 85.
void CMDRestoreDefaultVariant(const CMDParams& params);
void CMDRestoreAllDefaultVariants(const CMDParams& params);

// Caution alert 85: true to restore every variant.
bool ask_restore_all_variants();
