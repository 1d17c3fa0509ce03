// A layer's origin for the brushes: the layer's own, else the drawing picture's or, while a
// layer mask is painted, its layer's.

#include <gtest/gtest.h>

#include "picture/pixels/MaskReads.h"
#include "picture/model/Picture.h"
#include "selection/SelectionOrigin.h"

namespace {

struct DrawingTarget {
  DrawingTarget() : picture_before(main_drawing_picture), mask_before(main_drawing_mask) {}
  ~DrawingTarget() {
    main_drawing_picture = picture_before;
    main_drawing_mask = mask_before;
  }
  picture* picture_before;
  user_mask* mask_before;
};

TEST(SelectionOrigin, LayerDrawingPictureOrPaintedLayerMask) {
  DrawingTarget scope;
  layer given, drawn, masked;
  given.origin_h = 11, given.origin_v = 12;
  drawn.origin_h = 21, drawn.origin_v = 22;
  masked.origin_h = 31, masked.origin_v = 32;
  main_drawing_picture = nullptr;
  main_drawing_mask = nullptr;
  EXPECT_EQ(GetOrgX(nullptr), 0);
  EXPECT_EQ(GetOrgY(nullptr), 0);
  EXPECT_EQ(GetOrgX(&given), 11);
  EXPECT_EQ(GetOrgY(&given), 12);
  main_drawing_picture = &drawn;
  EXPECT_EQ(GetOrgX(nullptr), 21);
  EXPECT_EQ(GetOrgY(nullptr), 22);
  user_mask mask;
  mask.type = kLayerMaskEntry;
  mask.owner = &masked;
  main_drawing_mask = &mask;
  EXPECT_EQ(GetOrgX(nullptr), 31);
  EXPECT_EQ(GetOrgY(nullptr), 32);
  EXPECT_EQ(GetOrgX(&given), 11);
  // A mask channel has no layer of its own.
  mask.type = kMaskChannel;
  EXPECT_EQ(GetOrgX(nullptr), 21);
}

}  // namespace
