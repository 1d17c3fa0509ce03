// The cursors the layer and selection adjusters show over a selected layer's
// or selection's eight handles (numbered 0-7), and beside them. Layers and
// selections number their handles differently, hence two tables.
#pragma once

#include <array>

// Over a layer handle with Command held (and no layer-adjust hand-over): corners
// give the rotate cursor, the sides the two skew cursors.
inline constexpr std::array<short, 8> kFloaterHandleCommandCursors = {217, 123, 217, 122, 217, 123, 217, 122};
inline constexpr std::array<short, 8> kFloaterHandleCursors = {120, 118, 117, 119, 116, 118, 121, 119};
inline constexpr std::array<short, 8> kPathHandleCommandCursors = {217, 123, 217, 122, 217, 123, 217, 122};
inline constexpr std::array<short, 8> kPathHandleCursors = {117, 118, 120, 119, 121, 118, 116, 119};

inline constexpr short kFloaterMoveCursor = 224;
inline constexpr short kFloaterDuplicateCursor = 402;  // Option, or Command+Option handed over
inline constexpr short kFloaterDropperCursor = 204;    // Option+Shift
inline constexpr short kPathPlainCursor = 216;
inline constexpr short kPathOptionCursor = 405;
inline constexpr short kLassoOptionCursor = 221;
inline constexpr short kLassoShiftCursor = 220;
