// The Layers model bound by an interface description, as a framework layers palette would bind
// it: an image list over "layers-thumbnail-source" whose chosen entry is "current-layer", whose
// clicks go to "onSelectLayer" and whose eye badges follow each layer's visibility and go to
// "visibility-badge-click". No such palette ships (the legacy card is the user's); this holds the
// names and the model's answers together.
#include <gtest/gtest.h>

#include <memory>

#include "controls/ImageListFixture.h"
#include "framework/controls/Badge.h"
#include "palettes/layers/LayersPaletteModel.h"
#include "palettes/layers/Thumbnails.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/LayersModel.h"
#include "picture/model/Canvas.h"
#include "picture/picture_test_support.h"

namespace Vonti::Tessary::Framework {
namespace {

class LayersDescription : public ImageListTest {
 protected:
  ScopedRestore<canvas*> current_{canvas::main_buffer};
  ScopedRestore<LayerSelectionHooks> selection_{layer_selection_hooks()};
  ScopedRestore<void (*)(cruiser*, bool)> badges_{::Layers::visibility_listener};
  ScopedRestore<FrameworkHostHooks> host_{framework_host_hooks()};
  std::unique_ptr<canvas> doc_;
  std::vector<layer*> layers;  // bottom first

  void SetUp() override {
    doc_.reset(picturetest::make_document(16, 16, 0x00FFFFFF));
    delete doc_->thumbnails;
    doc_->thumbnails = new palettes::CThumbnailCache;
    for (int i = 0; i < 3; ++i)
      layers.push_back(picturetest::add(doc_.get(), picturetest::make_layer(0, 0, 8, 8, 0x00FF0000)));
    layer_selection_hooks().select_floater = [](canvas* doc, cruiser* item, bool, bool, bool) {
      clear_all_selected(doc);
      item->selected = true;
    };
    layer_selection_hooks().deselect_floater = [](canvas* doc, bool) { clear_all_selected(doc); };
    palettes::Layers::finalize();
    palettes::install_layer_visibility_sources();
    ::Layers::visibility_listener = [](cruiser* item, bool visible) {
      palettes::Layers::getInstance()->SetVisible(item, visible);
    };
    layers[1]->selected = true;
    palettes::Layers::getInstance()->Initialize();
  }
  void TearDown() override {
    palettes::Layers::finalize();
    doc_.reset();
  }
  ImageListControl* describe() {
    return build({{"numCols", "1"},
                  {"content-source", palettes::kLayersThumbnailSource},
                  {"data-source", palettes::kCurrentLayer},
                  {"onClick", "event-responder:onSelectLayer"},
                  {"badge-click", "event-responder:visibility-badge-click"}});
  }
  static std::wstring KeyOf(const Button* b) { return *static_cast<const std::wstring*>(b->getUserData()); }
};

TEST_F(LayersDescription, TheListShowsEachLayerChoosesTheCurrentOneAndItsBadgesHideAndShow) {
  ImageListControl* list = describe();
  const std::vector<Button*>& thumbs = list->getThumbnails();
  ASSERT_EQ(thumbs.size(), 4u) << "the document's entry and one per layer";
  EXPECT_EQ(KeyOf(thumbs[0]), palettes::Layers::KeyOf(doc_.get()));
  int chosen = -1;
  for (std::size_t i = 0; i < thumbs.size(); ++i)
    if (thumbs[i]->isPushed()) chosen = int(i);
  ASSERT_GE(chosen, 0);
  EXPECT_EQ(KeyOf(thumbs[std::size_t(chosen)]), palettes::Layers::KeyOf(layers[1])) << "the current layer";

  // A click on another layer's thumbnail selects it alone.
  std::size_t other = 0;
  for (std::size_t i = 1; i < thumbs.size(); ++i)
    if (KeyOf(thumbs[i]) == palettes::Layers::KeyOf(layers[2])) other = i;
  ASSERT_GT(other, 0u);
  thumbs[other]->onClick();
  EXPECT_TRUE(layers[2]->selected && !layers[1]->selected);
  EXPECT_TRUE(thumbs[other]->isPushed()) << "and the list shows it chosen";
  EXPECT_FALSE(thumbs[std::size_t(chosen)]->isPushed());

  // Its badge's press hides the layer, and the badge shows the other picture; again shows it.
  Badge* badge = thumbs[other]->getBadge();
  ASSERT_NE(badge, nullptr);
  const NativePicture* shown = badge->getBadgePicture();
  badge->directDispatch(Button::DirectMouseDown, nullptr);
  EXPECT_TRUE(layers[2]->is_hidden());
  EXPECT_NE(badge->getBadgePicture(), shown);
  badge->directDispatch(Button::DirectMouseDown, nullptr);
  EXPECT_FALSE(layers[2]->is_hidden());
  EXPECT_EQ(badge->getBadgePicture(), shown);
  listOwner->removeChild(list);
  delete list;
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
