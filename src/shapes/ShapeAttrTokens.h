// The attribute steps of shapes: "set_shape_attr" (214) carries the attributes the dialog
// changed, given to the selected shapes on playback; "set_def_shape_attr" (227) carries every
// attribute but the name as the defaults of new shapes.
#pragma once

#include <cstdint>
#include <span>

#include "scripting/tokens/ScriptHandler.h"

inline constexpr int kShapeAttrCount = 13;
// The header and the thirteen presence flags; the defaults' header and values.
inline constexpr uint32_t kShapeAttrFixedBytes = 34;
inline constexpr uint32_t kDefShapeAttrLength = 46;

// The attributes in the steps' order.
enum ShapeAttrIndex : int {
  kAttrStroke,
  kAttrStrokeColor,
  kAttrStrokeWidth,
  kAttrStrokeOpacity,
  kAttrCap,
  kAttrJoin,
  kAttrMiterLimit,
  kAttrFill,
  kAttrFillColor,
  kAttrFillOpacity,
  kAttrEvenOdd,
  kAttrFlatness,
  kAttrName,
};

// From the working values: the attributes marked present, and all of them for the defaults.
void rec_set_shape_attributes(bool const* present);
void rec_set_default_shape_attributes();

bool proc_set_shape_attributes(short mode, session_channel* channel, token_header* header, char** text,
                               bool alternate);
bool proc_set_default_shape_attributes(short mode, session_channel* channel, token_header* header,
                                       char** text, bool alternate);
std::span<script_handler const> shape_attribute_script_handlers();
