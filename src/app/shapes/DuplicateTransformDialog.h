// Shapes > Duplicate and Shapes > Set Duplicate Transform (dialog 304): the offsets, scales,
// rotation and slant every later Duplicate applies to the shapes it copies.
#pragma once

#include "app/commands/CommandsTypes.h"

inline constexpr short kDuplicateTransformDialog = 304;

// True for OK, which stores the transform and records it; the offsets are kept as soon as they
// are typed, Cancel or not.
bool set_duplicate_transform();

void CMDDuplicateShape(const CMDParams& params);
void CMDSetDuplicateTransform(const CMDParams& params);
