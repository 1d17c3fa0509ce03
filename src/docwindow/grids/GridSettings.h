// The shown grid kept between runs: the "CurrentGrid" resource of the settings file.
#pragma once

// At start-up: the shown grid from the settings file; a missing or short resource leaves the
// initial values, a damaged one leaves what it cannot give.
void restore_grid_settings();
// When the preferences are written.
void save_grid_settings();
