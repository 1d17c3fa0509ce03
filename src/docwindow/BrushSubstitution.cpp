/*
 * One shared object holds a substitute pointer; while it is null, the global `bdef` is the
 * definition that paints.
 */
#include "docwindow/BrushSubstitution.h"

#include "brushlibrary/BrushVariables.h"

BrushSubstitution& BrushSubstitution::instance() {
  static BrushSubstitution substitution;
  return substitution;
}

BrushDefinition* BrushSubstitution::getSubstitution() const { return substitution_; }

BrushDefinition& BrushSubstitution::getCurrentBrush() const { return substitution_ ? *substitution_ : bdef; }
