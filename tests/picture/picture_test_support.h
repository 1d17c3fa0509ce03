// Shared set-up of the layer-tree tests: the raster engine and the compositors' scratch rows are
// made once; helpers build small documents and check that a tree stays well formed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "picture/model/Compositor.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "raster/tiles/PictureDatabase.h"

namespace picturetest {

// Records what the layer tree told the interface while it is in scope: it installs a recording
// picture host over an empty one and puts the previous host back when it goes. A fixture holds one
// as its first member, so that the host outlives what the test tears down.
class HostLog {
 public:
  HostLog();

  static inline std::vector<short> alerts;
  static inline std::vector<short> updates;
  static inline std::vector<int> cursors;
  static inline std::vector<cruiser*> thumbs;
  static inline bool tracing = false;

 private:
  ScopedHook<PictureHooks> host_;
};

// A document of the given size whose colour plane holds `fill`; made the current document.
canvas* make_document(short height, short width, uint32_t fill);

// An image layer at document position (top, left) with a colour plane of height x width holding
// `fill`; item masking on, as layers are made by the program.
layer* make_layer(short top, short left, short height, short width, uint32_t fill);
void set_pixel(picture* p, PictureLayerType plane, int v, int h, uint32_t value);
uint32_t get_pixel(picture* p, PictureLayerType plane, int v, int h);

// Adds an item at the top of a group's list.
template <typename T>
T* add(cruiser_group* g, T* item) {
  insqueue(g->members.prev, item);
  return item;
}

std::string name_of(cruiser const* item);

// Every list of the tree is a well-formed circular list, no item stands twice, and no two items
// share an id. Returns the number of items.
int expect_tree_consistent(cruiser_group* root);

}  // namespace picturetest
