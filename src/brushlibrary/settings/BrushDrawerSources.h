// What the brush drawer binds to in the brush library: the drawer's open state ("drawer-state",
// Boolean, not kept between runs) and the category it shows ("category": the category selector's
// row, told again whenever the categories or the shown category change), and choosing a variant
// from the drawer.
#pragma once

#include <string>

// The names the drawer's description binds to.
inline const std::string kDrawerStateSource = "drawer-state";
inline const std::string kCategoryShownSource = "category";

// Makes the two sources when no source of their names is there yet; they live until closed.
void open_brush_drawer_sources();
void close_brush_drawer_sources();

// Tells the "category" source the category selector's row (listeners hear of it even when the
// row stays: the categories themselves may have changed).
void note_category_shown();

// Makes variant `cell` (0-based) of the category the drawer shows the current brush, adds the
// current brush to the recent brushes (the tracker list "main") and closes the drawer. Nothing
// for a negative cell or one past the variants.
void set_brush_variant_notify(short cell);
