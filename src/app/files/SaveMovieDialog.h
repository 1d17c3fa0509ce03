// Save As of a movie: dialog 177 asks what to write (0 the current frame as one picture, 1 and 3
// nothing more, 2 every frame as numbered files).
#pragma once

namespace platform {
class DialogHost;
}
class canvas;

inline constexpr short kSaveMovieDialog = 177;
// A dialog of movies could not be loaded.
inline constexpr short kAlertMovieDialogMissing = 653;

enum SaveMovieChoice : short {
  kSaveMovieFrame = 0,
  kSaveMovieKeep = 1,
  kSaveMovieNumbered = 2,
  kSaveMovieNothing = 3,
};

// Opens on `choice`; OK stores the radio button chosen and answers true, Cancel false.
bool save_movie_dialog(platform::DialogHost& host, short& choice);
// Save As of `doc`, the current document of frame_chan: the current frame is saved into the
// stack, then the choice is carried out. True when something was written.
bool save_frame_stack_as(platform::DialogHost& host, canvas* doc);
