// The one way the Brush Creator changes the program's current brush. A save scope (BLStBrushState)
// lets a preview swap brushes in and out: the user's brush is copied at the first change inside
// the outermost scope and put back once, when that scope closes; listeners hear message 3 only of
// changes outside any scope.
#pragma once

#include <cstdint>

#include "brushlab/BLBroadcaster.h"
#include "brushlibrary/BrushDefinition.h"

class BLBrushController : public BLBroadcaster {
 public:
  static BLBrushController& instance();

  BrushDefinition& currentBrush();
  // `maxRadius` 0: no clamp; `keepRadius` keeps the current radius over both brush and clamp.
  void setCurrentBrush(BrushDefinition const& brush, bool keepRadius, float maxRadius);
  // Answers the nesting before the call.
  int32_t saveBrush();
  void restoreBrush();
  // Tells the listeners of a change made by other means; silent inside a scope.
  void currentBrushChanged();

  int32_t getNesting() const { return nesting; }
  bool isSaved() const { return saved; }
  // Tests: back to the state at creation (listeners stay).
  void resetForTests() {
    nesting = 0;
    saved = false;
  }

 private:
  BLBrushController() = default;

  int32_t nesting = 0;
  bool saved = false;
  BrushDefinition savedBrush;
};

class BLStBrushState {
 public:
  BLStBrushState() { BLBrushController::instance().saveBrush(); }
  ~BLStBrushState() { BLBrushController::instance().restoreBrush(); }
  BLStBrushState(BLStBrushState const&) = delete;
  BLStBrushState& operator=(BLStBrushState const&) = delete;
};
