// New movies: the current document as the first frame of a new frame stack (script playback into
// a movie), or a new document together with its stack (File ▸ New with the movie option and its
// played-back token), with the options dialog (169, or 170 without the depth) and a disk check.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class DialogHost;
}

inline constexpr short kFrameStackOptionsDialog = 169;
inline constexpr short kFrameStackSimpleDialog = 170;
// Too little room on the disk for the frames asked for: ^1 the prompt, ^2 the frames that fit.
inline constexpr short kAlertMovieDiskRoom = 353;
inline constexpr short kNewMoviePrompt = 275;  // list 1
inline constexpr short kNewMovieDefault = 6;   // list 1
inline constexpr std::uint64_t kPlentyOfRoom = 4ull << 30;

// The options dialog, opening on `slots` (2 to 5) and `depth` (1 to 4); OK stores them.
bool frame_stack_parms(platform::DialogHost& host, bool simple, short& slots, short& depth);
// Whether `frames` frames of `frame_bytes` fit on the volume of `folder`: a volume with 4 GB free
// or more always does. `fit` the frames that would.
bool movie_fits(std::string const& folder, std::uint64_t frame_bytes, long frames, std::uint64_t& fit);
// The same for a volume with `free_bytes` free.
bool movie_fits_in(std::uint64_t free_bytes, std::uint64_t frame_bytes, long frames, std::uint64_t& fit);

bool start_frame_output(short frames);
// `file` (a path) given: no file dialog and no options (2 slots, 32-bit).
bool new_frame_output(short frames, short width, short height, double resolution, short width_unit,
                      short height_unit, short resolution_unit, std::uint32_t paper_colour,
                      std::string const& file);
