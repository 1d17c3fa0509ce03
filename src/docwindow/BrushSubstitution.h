// The one object that puts a substituted tool's own brush in place of the current variant for a
// stroke. No tool substitutes a brush yet: there is no substitute, and the current variant paints.
#pragma once

struct BrushDefinition;

class BrushSubstitution {
 public:
  static BrushSubstitution& instance();

  // The substitute brush of the tool in use; null when there is none.
  BrushDefinition* getSubstitution() const;
  // The definition that paints: the substitute when there is one, else the current variant.
  BrushDefinition& getCurrentBrush() const;

 private:
  BrushSubstitution() = default;
  BrushDefinition* substitution_ = nullptr;
};
