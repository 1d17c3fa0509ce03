// The script steps of free transform: free_transform, commit_transform, set_transform, place and
// set_duplicate_transform, each with its recorder and its handler.
#pragma once

#include <cstdint>

#include "picture/records/ReferenceTransform.h"
#include "scripting/tokens/ScriptHandler.h"

constexpr short kTokenPlace = 179;
constexpr short kTokenSetTransform = 183;
constexpr short kTokenFreeTransform = 184;
constexpr short kTokenCommitTransform = 185;
constexpr short kTokenSetDuplicateTransform = 228;

// Script error texts (list 32) of the steps whose subsystems are not here yet.
constexpr short kScriptErrorDuplicateTransformNotAvailable = 30;
constexpr short kScriptErrorRightAngleSlant = 31;

void rec_free_transform();
void rec_commit_transform();
// Records the transform with a zero origin: playback keeps the layer's own.
void rec_set_transform(ref_trans const* t, bool retain_mask, short interpolation);
// `path` is length-prefixed; a path that does not fit the token is not recorded (false).
bool rec_place(unsigned char const* path, ref_trans const* t, bool retain_mask, bool pyramid);
void rec_set_duplicate_transform(double h_offset, double v_offset, int32_t h_scale, int32_t v_scale,
                                 double slant, double angle);

bool proc_free_transform(short mode, session_channel* channel, token_header* header, char** text, bool flag);
bool proc_commit_transform(short mode, session_channel* channel, token_header* header, char** text,
                           bool flag);
bool proc_set_transform(short mode, session_channel* channel, token_header* header, char** text, bool flag);
bool proc_place(short mode, session_channel* channel, token_header* header, char** text, bool flag);
bool proc_set_duplicate_transform(short mode, session_channel* channel, token_header* header, char** text,
                                  bool flag);
