// The model the framework's layers palette binds to: one promise per layer after the document's,
// the current layer's key, badges that show and hide, the document's own button, and thumbnails
// refreshed only after a change.
#include <gtest/gtest.h>

#include <memory>

#include "ScopedRestore.h"
#include "palettes/layers/LayersPaletteModel.h"
#include "palettes/layers/Thumbnails.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/LayersModel.h"
#include "picture/model/Canvas.h"
#include "picture/picture_test_support.h"
#include "picture/tree/LayerListOps.h"

namespace {

using namespace palettes;
using namespace picturetest;

// Each case gets a new document, but the model is one shared instance. Its pointer is fetched when
// the fixture is built and still used after finalize, so finalize has to leave that instance
// usable.
class LayersModel : public testing::Test {
 protected:
  HostLog log;
  ScopedRestore<canvas*> current_{canvas::main_buffer};
  ScopedRestore<LayerSelectionHooks> selection_{layer_selection_hooks()};
  ScopedRestore<void (*)(cruiser*, bool)> badges_{::Layers::visibility_listener};
  std::unique_ptr<canvas> doc_;
  std::vector<layer*> layers;  // bottom first
  palettes::Layers* model = palettes::Layers::getInstance();

  void SetUp() override {
    doc_.reset(make_document(16, 16, 0x00FFFFFF));
    delete doc_->thumbnails;
    doc_->thumbnails = new CThumbnailCache;
    // Three layers plus the document's own promise give the 4 rows the cases count; layers[0] is
    // the bottom layer and layers[2] the top one.
    for (int i = 0; i < 3; ++i) layers.push_back(add(doc_.get(), make_layer(0, 0, 8, 8, 0x00FF0000)));
    ::Layers::visibility_listener = [](cruiser* item, bool visible) {
      palettes::Layers::getInstance()->SetVisible(item, visible);
    };
    // Clearing before setting leaves exactly one layer selected, whatever was selected before; the
    // button case relies on this.
    layer_selection_hooks().select_floater = [](canvas* doc, cruiser* item, bool, bool, bool) {
      clear_all_selected(doc);
      item->selected = true;
    };
    layer_selection_hooks().deselect_floater = [](canvas* doc, bool) { clear_all_selected(doc); };
    palettes::Layers::finalize();
  }
  void TearDown() override {
    // The model's rows refer to layers of the document, so the model is finalized while those
    // layers still exist.
    palettes::Layers::finalize();
    doc_.reset();
  }
  std::wstring key(cruiser* c) { return palettes::Layers::KeyOf(c); }
};

TEST_F(LayersModel, OnePromisePerLayerAfterTheDocumentsAndTheLastSelectedIsCurrent) {
  layers[0]->selected = layers[2]->selected = true;
  model->Initialize();
  const auto& promises = model->thumbnails().getValue();
  ASSERT_EQ(promises.size(), 4u);
  EXPECT_EQ(promises.front().getKey(), key(doc_.get()));
  // The selected-layers walk goes bottom up: the top layer is visited last.
  EXPECT_EQ(std::wstring(model->currentLayer().getValue()), key(layers[2]));
  canvas::main_buffer = nullptr;  // without a document nothing is rebuilt
  model->Initialize();
  EXPECT_EQ(model->thumbnails().getValue().size(), 4u);
}

// Once no document is open the rows of the last one go: they hold its layers.
TEST_F(LayersModel, EmptiedWithoutADocumentItKeepsNoRow) {
  ScopedRestore<LayerControlHooks> hooks{layer_control_hooks()};
  // The hooks are saved before this call replaces them. From here init_flo_list reaches the model,
  // which is what empties it below; Initialize alone keeps its rows when there is no document.
  install_layers_model();
  model->Initialize();
  ASSERT_EQ(model->thumbnails().getValue().size(), 4u);
  canvas::main_buffer = nullptr;
  init_flo_list();
  EXPECT_TRUE(model->thumbnails().getValue().empty());
  EXPECT_TRUE(model->entries().empty());
  EXPECT_EQ(std::wstring(model->currentLayer().getValue()), L"");
}

TEST_F(LayersModel, TheBadgeOfAHiddenLayerShowsItAndItsSourceFollows) {
  layers[1]->flags |= kCruiserHidden;
  model->Initialize();
  // The same pointer is read before and after the toggle, so the model must change the value
  // inside the existing source. Replacing the source would leave whoever is bound to it with the
  // old state.
  auto* source = model->VisibilityDataSource(key(layers[1]));
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->getValue());
  model->ToggleVisibility(key(layers[1]));
  EXPECT_FALSE(layers[1]->is_hidden());
  EXPECT_TRUE(source->getValue());
  EXPECT_EQ(model->VisibilityDataSource(L"no such layer"), nullptr);
}

TEST_F(LayersModel, ButtonsMakeALayerOrTheDocumentCurrentAndUnknownKeysOnlyShow) {
  model->Initialize();
  model->SetActiveLayer(key(layers[0]));
  EXPECT_TRUE(layers[0]->selected);
  EXPECT_EQ(std::wstring(model->currentLayer().getValue()), key(layers[0]));
  // The document's key selects no layer: it clears the selection and leaves current_layer null.
  model->SetActiveLayer(key(doc_.get()));
  EXPECT_FALSE(layers[0]->selected);
  EXPECT_EQ(doc_->current_layer, nullptr);
  // An unknown key is still published as the current one, but the 4 rows stay as they were.
  model->SetActiveLayer(L"gone");
  EXPECT_EQ(std::wstring(model->currentLayer().getValue()), L"gone");
  EXPECT_EQ(model->thumbnails().getValue().size(), 4u);
}

TEST_F(LayersModel, ThumbnailsRefreshAtTheTickAfterAChangeOnly) {
  model->Initialize();
  EXPECT_FALSE(model->thumbsDirty());
  model->UpdateLayerThumb(nullptr);
  EXPECT_TRUE(model->thumbsDirty());
  // While suspended, a tick must neither refresh nor clear the mark, or the change would be lost;
  // the first tick after resuming handles it.
  model->Suspend(true);
  model->Tick();
  EXPECT_TRUE(model->thumbsDirty());
  model->Suspend(false);
  model->Tick();
  EXPECT_FALSE(model->thumbsDirty());
}

}  // namespace
