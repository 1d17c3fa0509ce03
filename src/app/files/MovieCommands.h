// The Movie menu's commands that change the frames of the current document's movie: Add Frames,
// Delete Frames, Erase Frames, Insert Movie, Clear New Frames and Set Movie Clone Source, with
// their dialogs (178, 179 and 180, 181).
#pragma once

#include "app/commands/CommandsTypes.h"

namespace platform {
class DialogHost;
}

inline constexpr short kAddFramesDialog = 178;
inline constexpr short kDeleteFramesDialog = 179;
inline constexpr short kEraseFramesDialog = 180;
inline constexpr short kInsertMovieDialog = 181;
// Inserting the movie into itself.
inline constexpr short kAlertInsertSameMovie = 354;
// A movie dialog could not be loaded (ours: 217 names the palette layouts).
inline constexpr short kAlertMovieDialogMissing = 653;
// Prompt of the open dialog of Insert Movie (list 1).
inline constexpr short kInsertMoviePrompt = 276;

// Remembered for the run.
struct MovieCommandSettings {
  long number_new_frames = 1;
  short frame_location = 3;  // FrameLocation
  long frame_no = 0;         // 0-based, for before and after
  short insert_point_location = 3;
  long insert_frame = 0;
};
MovieCommandSettings& movie_command_settings();

// The dialogs: true on OK with the values stored, false on Cancel or without the dialog.
bool get_add_blank_frames(platform::DialogHost& host, long& count, short& location, long& frame);
// first and last are 0-based both ways.
bool get_frame_range(platform::DialogHost& host, short dialog, long& first, long& last);
bool get_insert_point(platform::DialogHost& host, short& location, long& frame);
// Asks for another movie and inserts its frames at p.
bool insert_movie(platform::DialogHost& host, long p);

void CMDAddFrames(const CMDParams& params);
void CMDDeleteFrames(const CMDParams& params);
void CMDEraseFrames(const CMDParams& params);
void CMDToggleClearNewFrames(const CMDParams& params);
void CMDInsertMovie(const CMDParams& params);
void CMDSetMovieCloneSource(const CMDParams& params);
