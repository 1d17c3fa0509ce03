// Reading a run as it was before the newest undo frame: the frame's saved tiles where it saved
// them, the live plane elsewhere; without a frame the live plane.
#include "picture/pixels/SelectionWrites.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

class XUndo : public UndoTest {};

TEST_F(XUndo, SavedTilesComeFromTheFrameTheRestFromTheLivePlane) {
  struct Case {
    char const* what;
    bool on_layer;
    bool open_frame;
  } const cases[] = {
      {"document, no frame", false, false}, {"document, frame", false, true}, {"layer, frame", true, true}};
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    picture* p = doc;
    if (c.on_layer) {
      layer* l = add(doc, make_layer(0, 0, 480, 720, 0));
      doc->current_layer = l;
      p = l;
    }
    paint(p->plane(kColourPlane), 0, Rect{0, 0, 480, 720}, 1);
    if (c.open_frame) {
      bool opened =
          c.on_layer ? init_floating_undo(doc, p, false, 7, nullptr) : init_undo(doc, false, 7, nullptr);
      ASSERT_TRUE(opened);
      // Only tile (0, 0) is saved before the stroke; tile (1, 0) is painted unsaved.
      EXPECT_FALSE(touch_tile(p->plane(kColourPlane), 0, 0, true, top_undo_frame(doc)->ud));
    }
    paint(p->plane(kColourPlane), 0, Rect{5, 200, 15, 280}, 2);

    // Row 10 from column 230: ten pixels in tile 0, ten in tile 1.
    std::vector<uint32_t> got(20, 0);
    ASSERT_TRUE(pb_get_xundo(doc, 10, 230, 20, got.data()));
    for (int i = 0; i < 20; ++i) {
      int h = 230 + i;
      uint32_t version = c.open_frame && h < 240 ? 1 : 2;
      EXPECT_EQ(got[size_t(i)], pattern(0, h, 10, version)) << "column " << h;
    }
    discard_undo_stacks(doc);
  }
}

}  // namespace
}  // namespace picturetest
