// The merge-mode source and the composite method in step: keys for methods (every method without
// a key of its own shows as "alg_opacity"), and a key chosen in the control applied as a method.
#include <gtest/gtest.h>

#include <memory>

#include "palettes/layers/MergeModeSource.h"
#include "picture/commands/LayerAttributeOps.h"
#include "picture/hooks/LayersModel.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/picture_test_support.h"

namespace {

using namespace palettes;

class MergeModes : public testing::Test {
 protected:
  picturetest::HostLog log;
  short algorithm_ = GetAlgorithm();
  void SetUp() override {
    MergeModeDataSource::reset();
    start_merge_mode_source();
  }
  void TearDown() override {
    finish_merge_mode_source();
    MergeModeDataSource::reset();
    SetAlgorithm(algorithm_);
    MergeModeDataSource::reset();
  }
  std::wstring shown() { return merge_mode_source()->source().getValue(); }
};

TEST_F(MergeModes, AMethodShowsAsItsKey) {
  struct Case {
    short method;
    const wchar_t* key;
  } const cases[] = {{9, L"alg_dissolve"},       {20, L"alg_opacity"}, {11, L"alg_multiply"},
                     {1, L"alg_dye_absorption"}, {0, L"alg_opacity"},  {19, L"alg_difference"}};
  for (Case const& c : cases) {
    MergeModeDataSource::setMergeMode(c.method);
    EXPECT_EQ(shown(), c.key) << c.method;
  }
}

int frames(canvas* doc) {
  int n = 0;
  for (queue* q = doc->undo_list.next; q != &doc->undo_list; q = q->next) ++n;
  return n;
}

TEST_F(MergeModes, AKeyChosenInTheControlBecomesTheMethodAndAnOtherMethodGoesThroughOpacity) {
  std::unique_ptr<canvas> doc(picturetest::make_document(8, 8, 0));
  layer* l = picturetest::add(static_cast<cruiser_group*>(doc.get()), picturetest::make_layer(0, 0, 4, 4, 0));
  doc->current_layer = l;
  merge_mode_source()->source() = std::wstring(L"alg_multiply");
  EXPECT_EQ(GetAlgorithm(), 11);
  EXPECT_EQ(MergeModeDataSource::mergeMode(), "alg_multiply");
  EXPECT_EQ(l->layer_composite_method, 11) << "the control's choice is applied";
  EXPECT_EQ(frames(doc.get()), 1) << "in one undo step";
  // A method set elsewhere (a pop-up, a layer made current) only shows: a method without a key
  // shows as opacity, and the current layer keeps its method with no undo step of the control's.
  set_composite_method(2);
  EXPECT_EQ(shown(), L"alg_opacity");
  EXPECT_EQ(GetAlgorithm(), 2);
  set_composite_method(12);
  EXPECT_EQ(shown(), L"alg_screen");
  EXPECT_EQ(l->layer_composite_method, 11);
  EXPECT_EQ(frames(doc.get()), 1);
  // The control's next choice is applied again.
  merge_mode_source()->source() = std::wstring(L"alg_darken");
  EXPECT_EQ(l->layer_composite_method, 17);
  EXPECT_EQ(frames(doc.get()), 2);
  canvas::main_buffer = nullptr;
}

}  // namespace
