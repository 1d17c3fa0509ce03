// The binary preference records of the settings file: loaded at start-up,
// changed in place by the program, written at quit. A record that is missing,
// of the wrong size or too old is never interpreted: it is replaced by defaults.
#pragma once

#include <cstdint>
#include <vector>

#include "app/core/CoreState.h"
#include "app/prefs/PrefsRecords.h"
#include "base/ResourceMap.h"
#include "shapes/ShapesState.h"

// The records in memory, bound to the core record (CoreState.h).
inline prefs_record& prefs = core_state().prefs;
inline prefs_libs& prefs_libraries = core_state().prefs_libraries;
inline short& max_undo_vector = core_state().max_undo_vector;
inline long (&paint_cursors)[9] = core_state().paint_cursors;
inline shape_default_values& shape_defaults_from_prefs = core_state().shape_defaults_from_prefs;

// The main record with every default, the library names taken from the contents manager.
prefs_record default_prefs();
// The shape record as the shape defaults take it: composite methods above 25
// cleared; a record that neither strokes (bit 1) nor closes (bit 2) strokes.
shape_default_values shape_defaults_of(const shapes_prefs& record);

// Reads the main record into `prefs`; the caller hands it on to the subsystems.
void load_prefs();
void load_prefs_libs();
void load_shape_prefs();
// Writes the shape record (host order, 62 bytes) as 'SHPF' 1 with an empty name; false when it
// is of another size or could not be written.
bool write_shape_prefs_record(const std::vector<std::uint8_t>& bytes);
// Reads the undo levels record into max_undo_vector (32 when missing, clamped to 1..32).
void load_undo_levels();
void read_palettes_settings(palette_settings_record* settings);

// Each returns whether its record reached the settings file.
bool write_prefs_records();
// The main record alone ('TSRP' 2).
bool write_main_prefs_record();
bool write_undo_levels();
bool write_generic_prefs_record(platform::ResType type, const prefs_record& record);
bool write_generic_prefs_record(platform::ResType type, const prefs_libs& record);

bool get_prefs_preserve_transparency();
void set_prefs_preserve_transparency(bool on);
void init_cursors();
void set_paint_brush_cursor(short kind);
// Shows the painting cursor the preferences choose: the brush outline's cursor (155) when the
// enhanced brush cursor is on, else the chosen kind's cursor in the preferences' cursor colour. A
// kind above 8 goes back to 0.
void set_painting_cursor();
