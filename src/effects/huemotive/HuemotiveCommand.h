// Running a Huemotive program on the front document: the editor builds the line, the line is
// compiled and run over the current layer (the canvas beneath as its destination) or the canvas,
// in one undo step. No token is recorded.
#pragma once

#include <vector>

#include "effects/huemotive/HuemotiveProgram.h"

constexpr short kHuemotiveUndo = 131;

// What the editor answers: true on OK with the line it built.
using HuemotiveEditor = bool (*)(std::vector<element>& line);

// The command on a document; nothing without one or without an editor.
void huemotive(HuemotiveEditor editor);
