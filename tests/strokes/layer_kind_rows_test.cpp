// Every item the program makes has a row in the layer-kind table, and the row's class columns say
// what the item is: code casts an item by its row (a shape_item to a shape, an own_planes item to
// a picture), so a row that disagrees with the object its kind is made as would cast wrongly.
#include <gtest/gtest.h>

#include <string>

#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "strokes/MediaLayers.h"

namespace {

struct Made {
  char const* what;
  cruiser* (*make)();
};

cruiser* image_layer() { return new layer; }
cruiser* group() { return make_empty_cruiser_group(); }
cruiser* shape_item() { return new shape; }
cruiser* plugin_layer() { return new cruiser_plugin; }
cruiser* watercolour() { return water_color_layer::Create(4, 4, 0); }
cruiser* liquid_ink() { return liquid_ink_layer::Create(4, 4, 0); }
cruiser* text() { return new text_cruiser; }

constexpr Made kMade[] = {
    {"image layer", image_layer},
    {"group", group},
    {"shape", shape_item},
    {"plug-in layer", plugin_layer},
    {"watercolour", watercolour},
    {"liquid ink", liquid_ink},
    {"text", text},
};

TEST(LayerKindRows, EachMadeItemHasARowThatSaysWhatItIs) {
  for (Made const& m : kMade) {
    cruiser* item = m.make();
    ASSERT_NE(item, nullptr) << m.what;
    LayerKind const& kind = kind_of(item);
    EXPECT_EQ(kind.kind, item->kind) << m.what << ": made without a row of its own";
    EXPECT_NE(std::string(kind.name), "unknown") << m.what;

    EXPECT_EQ(kind.group, dynamic_cast<cruiser_group*>(item) && !dynamic_cast<picture*>(item)) << m.what;
    EXPECT_EQ(kind.shape_item, dynamic_cast<shape*>(item) != nullptr) << m.what;
    EXPECT_EQ(kind.text_item, dynamic_cast<text_cruiser*>(item) != nullptr) << m.what;
    EXPECT_EQ(kind.plugin_item, dynamic_cast<cruiser_plugin*>(item) != nullptr) << m.what;
    EXPECT_EQ(kind.medium == LayerMedium::kWatercolour, dynamic_cast<water_color_layer*>(item) != nullptr)
        << m.what;
    EXPECT_EQ(kind.medium == LayerMedium::kLiquidInk, dynamic_cast<liquid_ink_layer*>(item) != nullptr)
        << m.what;
    // Planes of its own make an item a layer; image and media layers keep theirs; an image layer
    // is none of the other classes.
    EXPECT_TRUE(!kind.own_planes || dynamic_cast<layer*>(item)) << m.what;
    EXPECT_TRUE(!(kind.real_picture || kind.media()) || kind.own_planes) << m.what;
    EXPECT_TRUE(!kind.real_picture ||
                !(kind.group || kind.shape_item || kind.text_item || kind.plugin_item || kind.media()))
        << m.what;
    // A caller asking for the kind of a class column gets the kind such items are made as.
    for (bool LayerKind::*column : {&LayerKind::group, &LayerKind::real_picture, &LayerKind::shape_item,
                                    &LayerKind::text_item, &LayerKind::plugin_item}) {
      EXPECT_TRUE(!(kind.*column) || kind_with(column) == item->kind) << m.what;
    }
    dispose_cruiser(item);
  }
}

}  // namespace
