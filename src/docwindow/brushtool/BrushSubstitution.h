// The one object that puts a substituted tool's own brush in place of the current variant for a
// stroke (and while a ghost is computed), setting the engine's built pens aside, and puts the
// user's main brush and its pens back when the stroke ends. Between strokes the main brush stays
// current, so the brush selector and every other tool keep seeing the user's variant.
#pragma once

#include <memory>

#include "raster/RasterTypes.h"

struct BrushDefinition;
struct aa_pen;

class BrushSubstitution {
 public:
  static BrushSubstitution& instance();

  // Installs `def` as the substitute (null removes it); a substitution in force stays in force
  // with the new definition.
  void setSubstitution(BrushDefinition* def);
  void switchToSubstitution();
  void switchToMain();
  // Back to the main brush, and no substitute.
  void stopSubstitution();

  // Where the substitute lives now: bdef while substituted, else the stored one; null when none.
  BrushDefinition* getSubstitution() const;
  // What a stroke would paint with: bdef while substituted, else the substitute, else bdef.
  BrushDefinition& getCurrentBrush() const;
  // The user's main brush: the copy taken at the switch while substituted, else bdef.
  BrushDefinition& getMainBrush() const;
  bool isSubstituted() const { return substituted_; }
  // Whether `def` is the substitute installed.
  bool holds(BrushDefinition const* def) const { return def && substitute_ == def; }
  // False only when entering and the current edit area is the brush lab's scratch pad.
  static bool substitutionAllowed(bool entering);

  // Saves the engine's built pens (and clears them, so the next build starts afresh); puts them
  // back, disposing of any built since: true when pens were restored.
  void StoreMainPen();
  bool SwitchPenToMain();

 private:
  BrushSubstitution() = default;

  BrushDefinition* substitute_ = nullptr;      // owned by the substituted tool
  std::unique_ptr<BrushDefinition> mainCopy_;  // the main brush while substituted; kept once made
  bool substituted_ = false;
  bool penStored_ = false;  // the main pens are set aside (not yet put back)
  aa_pen** savedPenVector_ = nullptr;
  short savedNVector_ = 0, savedRadSteps_ = 0, savedAngSteps_ = 0, savedSqueezeSteps_ = 0;
  short savedCloneBufHeight_ = 0, savedCloneBufWidth_ = 0;
  Rect savedWellRect_{0, 0, 0, 0};
};
