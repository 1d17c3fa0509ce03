// The view transforms of a document. A stand-in until the transforms themselves are written: it
// only lets a document hold its view's transforms.
#pragma once

class CanvasTransforms {
 public:
  CanvasTransforms() = default;
};
