/*
 * Prepares the raster engine and the compositor once for the whole test program, then gives the
 * tests small documents and layers, single-pixel access and a check of the layer tree. While a
 * HostLog exists, the picture hooks write alerts, updates, cursors and thumbnails to its static
 * lists. Those lists are shared by all instances and emptied when a new one is made, so a test
 * sees only what happened since its latest HostLog. Pixels are read and written through the raster
 * engine, which therefore has to be initialised first.
 */
#include "picture_test_support.h"

#include "raster/RIP.h"

namespace picturetest {

namespace {
class PictureEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(composite_init());
  }
};
// The initialiser registers the environment before main runs, and googletest then owns and deletes
// it. The variable exists only to make that call happen.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new PictureEnvironment);

// Returns void because the ASSERT macros need it, and hands its count back by reference. The sets
// are shared by the whole recursion, so an item or id repeated in another group is found too. An
// item met twice ends the walk of its list, so a looped list cannot run forever.
void check_list(cruiser_group* group, std::set<cruiser const*>& seen, std::set<std::string>& ids,
                int& count) {
  queue* head = &group->members;
  for (queue* q = head->next; q != head; q = q->next) {
    ASSERT_EQ(q->next->prev, q) << "broken forward link";
    ASSERT_EQ(q->prev->next, q) << "broken backward link";
    auto* item = static_cast<cruiser*>(q);
    ASSERT_TRUE(seen.insert(item).second) << "item stands twice: " << name_of(item);
    ASSERT_TRUE(ids.insert(item->id.ToUTF8()).second) << "shared id: " << name_of(item);
    ++count;
    if (item->kind == kCruiserGroup || item->kind == kCruiserImageLayer)
      check_list(as_group(item), seen, ids, count);
  }
}
}  // namespace

namespace {
PictureHooks recording_host() {
  PictureHooks host;
  host.stop_alert = [](short id) { HostLog::alerts.push_back(id); };
  host.update_void_dispatcher = [](short id, bool) { HostLog::updates.push_back(id); };
  host.set_cursor = [](int id) { HostLog::cursors.push_back(id); };
  host.update_layer_thumb = [](cruiser* item) { HostLog::thumbs.push_back(item); };
  host.clone_tracing = [] { return HostLog::tracing; };
  host.toggle_tracing_paper = [](bool on) { HostLog::tracing = on; };
  return host;
}
}  // namespace

HostLog::HostLog() : host_(picture_hooks(), recording_host()) {
  alerts.clear();
  updates.clear();
  cursors.clear();
  thumbs.clear();
  tracing = false;
}

canvas* make_document(short height, short width, uint32_t fill) {
  auto* doc = new canvas;
  doc->is_document = true;
  doc->height = height;
  doc->width = width;
  doc->bounds = {0, 0, height, width};
  make_picture_plane(doc, kColourPlane, fill, kTileDataColour);
  canvas::main_buffer = doc;
  return doc;
}

layer* make_layer(short top, short left, short height, short width, uint32_t fill) {
  layer* l = make_picture_scrap(height, width, fill);
  l->origin_v = top;
  l->origin_h = left;
  l->bounds = {top, left, short(top + height), short(left + width)};
  l->use_mask = 1;
  l->opacity = 65535;  // opaque, as the layer commands make layers
  return l;
}

void set_pixel(picture* p, PictureLayerType plane, int v, int h, uint32_t value) {
  RIP_pb_put(p->plane(plane), v, h, 1, &value);
}

uint32_t get_pixel(picture* p, PictureLayerType plane, int v, int h) {
  // Starts at 0, so a read that delivers nothing gives 0 and not an undefined value.
  uint32_t value = 0;
  RIP_pb_get(p->plane(plane), v, h, 1, &value);
  return value;
}

std::string name_of(cruiser const* item) { return item ? item->name.ToUTF8() : std::string("(none)"); }

// The root itself is not counted, only the items below it.
int expect_tree_consistent(cruiser_group* root) {
  std::set<cruiser const*> seen;
  std::set<std::string> ids;
  int count = 0;
  check_list(root, seen, ids, count);
  return count;
}

}  // namespace picturetest
