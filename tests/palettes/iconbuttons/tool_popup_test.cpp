// The pieces of a slot's pop-up and of the Toolbox's description: where each member is drawn,
// which button carries a value, and descriptions that cannot be read leaving nothing behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FloatingPalettes.h"
#include "base/ByteWriter.h"
#include "docwindow/tools/ToolPopup.h"
#include "palettes/iconbuttons/IconButton.h"
#include "palettes/iconbuttons/IconButtonX.h"
#include "palettes/iconbuttons/Toolbox.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"

namespace {

using namespace palettes;

// The left edge is 2 + index * (width - 1), so neighbours share one column of pixels: member 0
// ends at 30 and member 1 starts at 29. The last case uses a button that isn't square, to tell
// width from height: 2 + 3 * 19 = 59 on the left, 59 + 20 = 79 on the right, and 2 + 24 = 26 at
// the bottom.
TEST(ToolPopupGeometry, MembersSitSideBySideOverlappingByAPixel) {
  const struct {
    short index, width, height;
    Rect expected;
  } cases[] = {
      {0, 28, 28, {2, 2, 30, 30}},
      {1, 28, 28, {2, 29, 30, 57}},
      {2, 28, 28, {2, 56, 30, 84}},
      {3, 20, 24, {2, 59, 26, 79}},
  };
  for (const auto& c : cases) {
    const Rect r = popup_get_button_rect(c.index, c.width, c.height);
    EXPECT_EQ(std::vector<short>({r.top, r.left, r.bottom, r.right}),
              std::vector<short>({c.expected.top, c.expected.left, c.expected.bottom, c.expected.right}))
        << "member " << c.index;
  }
}

class ToolboxPieces : public FloatingPalettes {
 protected:
  // Also catches a test that stopped at an ASSERT before its own dispose_toolbox. It must cope
  // with no Toolbox at all, since the lookup test never builds one.
  void TearDown() override {
    dispose_toolbox();
    FloatingPalettes::TearDown();
  }
};

// Buttons 11 and 12 belong to both groups at once, so the same button answers to a position in one
// and to its id in the other.
TEST_F(ToolboxPieces, TheButtonOfAValueIsFoundByPositionOrInAMirrorGroupById) {
  palette* p = add(20, 20, 120, 40);
  rb_group tools, slot;
  tools.first_id = -1;
  tools.group_kind = 0;
  slot.first_id = 11;
  slot.count = 2;
  slot.group_kind = kMirrorGroup;
  std::vector<palette_obj*> made;
  char** pic = make_new_pic(4, 4);
  for (short id : {10, 11, 12}) {
    auto* b = new rect_rb_icon_object(id, kIconButtonType, kClickable, p, nullptr, pic, false, &tools);
    if (id > 10) b->mirror = &slot;
    p->objects.PushBack(b);
    made.push_back(b);
  }
  auto* x = new rect_rb_icon_X_object(13, kIconButtonXType, kClickable, p, nullptr, pic, true, &tools);
  // The test gives up its handle before the first lookup; nothing below may use pic.
  FullDisposeHandle(pic);
  p->objects.PushBack(x);
  made.push_back(x);
  // In tools the value counts members from 0, so 2 gives id 12, and 4 is one past the last. In
  // slot the value is an id: 1 would be a good position but finds nothing, and 10 is a button
  // outside the slot.
  const struct {
    const rb_group* group;
    short value;
    int found;  // index into made; -1 none
  } cases[] = {
      {&tools, 0, 0},  {&tools, 2, 2}, {&tools, 3, 3},  // the second-picture kind too
      {&tools, 4, -1}, {&slot, 11, 1}, {&slot, 12, 2}, {&slot, 1, -1}, {&slot, 10, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(find_rb_object(p, c.group, c.value), c.found < 0 ? nullptr : made[std::size_t(c.found)]);
  }
  EXPECT_EQ(find_rb_object(nullptr, &tools, 0), nullptr);
  // The buttons point at tools and slot, which are locals, so they must go before the test
  // returns. Each leaves the palette's queue before it is deleted, or the queue would keep links
  // into freed memory.
  for (palette_obj* o : made) {
    TQueue::Remove(o);
    delete o;
  }
}

// A description with one group and one icon button, cut or spoilt as a case says.
std::vector<std::uint8_t> description(short width, short groups, short objects, const char* procedure,
                                      short object_type) {
  std::vector<std::uint8_t> bytes;
  platform::ByteWriter out(bytes);
  out.write(width);
  out.write(short(40));
  out.write(groups);
  // Writes at most one group whatever count was stored above, and none for a negative count.
  for (short g = 0; g < std::max<short>(groups, 0) && g < 1; ++g) {
    out.write(short(1));
    out.write(short(3));
    out.write(short(0));
    out.write(short(-1));
    // The length takes one byte, so the 64-character name is still written whole and it is the
    // reader that has to refuse it.
    out.write(std::uint8_t(std::strlen(procedure)));
    out.writeString(procedure);
    out.write(std::uint8_t(0));
  }
  // The count is stored as given, but exactly one record follows; a count of 2 therefore promises
  // an object that isn't there.
  out.write(objects);
  palette_obj header;
  header.id = 1;
  header.type = object_type;
  header.rect = header.update_rect = Rect{2, 2, 30, 30};
  header.pack_header(bytes);
  out.write(short(-1));
  out.pad(138);
  return bytes;
}

TEST_F(ToolboxPieces, DescriptionsThatCannotBeReadMakeNoToolbox) {
  const std::string long_name(64, 'x');
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    // With "Set Tool" the group starts at byte 6 and the object count at byte 24. Keeping 9 bytes
    // ends inside the group's second number, and keeping 150 ends inside the object's record.
    std::size_t cut;  // bytes kept; 0 all
    bool built;
  } cases[] = {
      {"whole", description(62, 1, 1, "Set Tool", kIconButtonType), 0, true},
      {"no width", description(0, 1, 1, "Set Tool", kIconButtonType), 0, false},
      {"a procedure name over 63 bytes", description(62, 1, 1, long_name.c_str(), kIconButtonType), 0, false},
      {"more objects than stored", description(62, 1, 2, "Set Tool", kIconButtonType), 0, false},
      {"an object of a type that names no class", description(62, 1, 1, "Set Tool", 0), 0, false},
      {"cut in the object's record", description(62, 1, 1, "Set Tool", kIconButtonType), 150, false},
      {"cut in the group", description(62, 1, 1, "Set Tool", kIconButtonType), 9, false},
      {"nothing", {}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t size = c.cut ? std::min(c.cut, c.bytes.size()) : c.bytes.size();
    std::string error;
    palette* p = build_toolbox(c.bytes.data(), size, {100, 100}, error);
    EXPECT_EQ(p != nullptr, c.built) << error;
    EXPECT_EQ(error.empty(), c.built);
    // One check serves both outcomes: a toolbox that was built is the registered one, and a failed
    // build has left the place empty.
    EXPECT_EQ(CPaletteMgr::GetAt(kToolboxPalette), p) << "a description that fails leaves no palette 1";
    if (p) {
      ASSERT_EQ(p->object_count, 1);
      auto* b = dynamic_cast<rect_rb_icon_object*>(static_cast<palette_obj*>(p->objects.Begin()));
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->group, static_cast<rb_group*>(p->rb_groups.Begin()));
      EXPECT_FALSE(p->window->visible()) << "built hidden";
      std::string again;
      EXPECT_EQ(build_toolbox(c.bytes.data(), size, {0, 0}, again), nullptr) << "one Toolbox";
      EXPECT_FALSE(again.empty());
    }
    // Without this the next round would be refused because a Toolbox already exists, not because
    // of its own bytes.
    dispose_toolbox();
    EXPECT_EQ(CPaletteMgr::GetAt(kToolboxPalette), nullptr);
  }
}

}  // namespace
