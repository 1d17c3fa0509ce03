// Blend: for each pair of consecutive selected shapes (or groups of the same make-up) a group of
// in-between copies whose outlines, strokes, colours and opacities run from one to the other.
#pragma once

#include <cstdint>

#include "shapes/ShapesState.h"

class canvas;
class cruiser;
class cruiser_group;

// The settings are tween_state (ShapesState.h).

constexpr short kTweenCountMin = 1, kTweenCountMax = 100;
constexpr double kTweenSlopeMin = 0.01, kTweenSlopeMax = 100.0;

// tween_legal's answers.
constexpr short kTweenLegal = 0, kTweenTooFew = 1, kTweenNotBlendable = 2;
// The undo label and script token of a blend; the names of the groups it makes.
constexpr short kTokenTween = 209;
constexpr short kBlendNameList = 25, kBlendNameEntry = 7;

// Whether the document's selection can be blended: fewer than two selected items (or no
// document), items at different depths or of different make-up, or one that is neither a shape
// nor a group, say why not.
short tween_legal(canvas* doc);
// Two groups with members pairwise alike, or two shapes both open or both closed with pairwise
// alike sub-shapes. The anchor counts do not matter.
bool topologically_similar(cruiser const* a, cruiser const* b);
// The group of in-between copies from b (fraction 0) to a (fraction 1), not inserted; none
// when memory runs out (stop alert 11). Neither a nor b is changed.
cruiser_group* tween(canvas* doc, cruiser* a, cruiser* b);
// Blends the selection with the current settings in one undo frame. False when nothing could be
// blended (too few items, memory) .
bool tweenproc(canvas* doc);
