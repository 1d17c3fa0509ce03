// Expressions: a brush setting that follows the pen turns an animator (pressure, velocity,
// direction, tilt, ...) into a fraction 0 to 1.0 (16.16), optionally inverted.
#pragma once

#include <cstdint>

#include "brushengine/core/BrushTracking.h"
#include "brushlibrary/BrushDefinition.h"

// How a direction-like value becomes a fraction.
enum BrushAngleTreatment : int {
  kAngleAlignment = 0,     // squared alignment with the setting's direction angle
  kAngleHalfTurn = 1,      // half a turn covers the range
  kAngleFullTurn = 2,      // a full turn covers the range
  kAngleViewRelative = 3,  // as a full turn; bearing and rotation relative to the view's rotation
};

// Which setting asks; it chooses the variant's animator, invert flag and direction angle.
enum BrushController : int {
  kControllerPressure = 1,
  kControllerSize = 2,
  kControllerAngle = 3,
  kControllerFeatureSize = 4,
  kControllerFlow = 5,
  kControllerJitter = 6,
  kControllerOpacity = 7,
  kControllerGrain = 8,
  kControllerColor = 9,
  kControllerBleed = 10,
  kControllerResaturation = 11,
  kControllerDepth = 12,
  kControllerRank1 = 13,
  kControllerRank2 = 14,
  kControllerRank3 = 15,
  kControllerVolume = 16,
};

// The eased velocity fraction, 16.16; 1.0 at every stroke's first point.
extern int32_t last_velocity;

int32_t get_animation_fraction(BrushAnimators animator, bool invert, float direction_angle,
                               BrushAngleTreatment treatment, BrushTrackingState* bts,
                               BrushController controller);
// Luminance x 257 of the clone source averaged over the dab around the point, or -1 when there
// is no source to read.
int32_t clone_luminance(const BrushTrackingState* bts);
// Resets the velocity expression at a stroke's first point.
int animation_start();

// The expression of one of the variant's settings, read from the current variant.
int32_t variant_expression(BrushController controller, BrushAngleTreatment treatment,
                           BrushTrackingState* bts);
