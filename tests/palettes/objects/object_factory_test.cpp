// The object factories: the stored header's byte order, making every class of the type table from
// a record and from a picture, packing what was made back to the same bytes, and refusing records
// that are damaged or name no class without reading past their end.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <bit>
#include <iterator>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "base/ByteWriter.h"
#include "palettes/PaletteRecords.h"
#include "palettes/WindowObjects.h"
#include "palettes/UpdateCategoryNames.h"
#include "palettes/UpdateTable.h"
#include "palettes/controls/Buttons.h"
#include "palettes/controls/CheckBox.h"
#include "palettes/controls/Fields.h"
#include "palettes/controls/Masked24Object.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/controls/ProgramRect.h"
#include "palettes/controls/TextObject.h"
#include "palettes/objects/FlatColorRect.h"
#include "palettes/objects/ObjectFactory.h"
#include "palettes/objects/PackedObject.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "picture/pixels/PicBuffers.h"
#include "picture/picture_test_support.h"

namespace {

using namespace palettes;

// Collects what the factories report while the tests turn objects into bytes and back.
// header_bytes and zero_record build stored records, unpack reads one through unpack_object, and
// pack writes the object out again for comparison. Other tests start from a one-colour picture and
// add_object instead. A refused record shows up in stop_alerts and a refused picture code in
// errors. Both lists are global because the hooks that fill them capture nothing, and AlertLog
// empties them for each fixture.
std::vector<short> stop_alerts;
std::vector<std::string> errors;

// Stop alerts and reported errors noted while in scope.
struct AlertLog {
  // The hook is a plain function pointer, so the lambda set below cannot capture. This member is
  // built before the constructor's body replaces the hook.
  ScopedRestore<void (*)(short)> alert{picture_hooks().stop_alert};
  ScopedWindowObjectHooks hooks{[] {
    // Starts from a copy of the present hooks, so only error is replaced and the others stay as
    // they are.
    WindowObjectHooks h = window_object_hooks();
    h.error = [](const char* text) { errors.emplace_back(text); };
    return h;
  }()};
  AlertLog() {
    stop_alerts.clear();
    errors.clear();
    picture_hooks().stop_alert = [](short id) { stop_alerts.push_back(id); };
  }
};

// Every rectangle and number differs from its neighbours, so a field written to the wrong place
// would show. The id is 7, which the round-trip test expects back. The name is stored as a length
// byte and its characters, so it must fit the object's name field.
std::vector<std::uint8_t> header_bytes(short type, std::int32_t flags, Rect r, const char* name) {
  palette_obj o;
  o.type = type;
  o.flags = flags;
  o.id = 7;
  o.hilite_id = 2;
  o.rect = o.update_rect = r;
  o.ro_rect = {1, 2, 3, 4};
  o.extra_rect = {5, 6, 7, 8};
  o.name[0] = static_cast<unsigned char>(std::strlen(name));
  std::memcpy(o.name + 1, name, o.name[0]);
  std::vector<std::uint8_t> bytes;
  o.pack_header(bytes);
  return bytes;
}

// A stored object: header, then a class record of `record_size` bytes, all zero.
std::vector<std::uint8_t> zero_record(short type, std::size_t record_size) {
  std::vector<std::uint8_t> bytes = header_bytes(type, kLeftStays | kTopStays, {10, 20, 30, 120}, "Obj");
  // resize fills what it adds with zeros. The rectangle above is 20 high and 100 wide, the same as
  // the fixture's picture.
  bytes.resize(bytes.size() + record_size, 0);
  return bytes;
}

// Header first, then the class record: the order in which unpack_object expects them.
std::vector<std::uint8_t> pack(palette_obj& o) {
  std::vector<std::uint8_t> bytes;
  o.pack_header(bytes);
  o.packdeep(bytes, 1);
  return bytes;
}

// Unlinks the object before deleting it, since a palette's or state's list holds plain pointers
// and would otherwise keep one to freed memory.
struct OwnedObject {
  void operator()(palette_obj* o) const {
    TQueue::Remove(o);
    delete o;
  }
};
using Made = std::unique_ptr<palette_obj, OwnedObject>;

// Reads `bytes` with a buffer exactly their size, so that a read past the end is caught.
Made unpack(const std::vector<std::uint8_t>& bytes, palette* owner, std::size_t* used = nullptr) {
  // This copy is freed on return, so an object that kept a pointer into its record would be left
  // with a dangling one.
  std::vector<std::uint8_t> exact(bytes);
  const std::uint8_t* cursor = exact.data();
  palette_obj* o = unpack_object(cursor, exact.size(), owner, owner ? &owner->rb_groups : nullptr);
  // How far the cursor went, which is the record's length after a successful read and 0 after a
  // refused one.
  if (used) *used = std::size_t(cursor - exact.data());
  return Made(o);
}

// Pictures are released through Dispose, not delete, so they need a deleter of their own.
struct DisposePicture {
  void operator()(::picture* p) const { p->Dispose(); }
};

// Objects made in a test body are locals and go before these members, so palette_ is still there
// when their deleter unlinks them from its list.
class ObjectFactory : public ::testing::Test {
 protected:
  // Labels measure their text: the font list's configuration goes with the test.
  void TearDown() override { FcConfigSetCurrent(nullptr); }
  picturetest::HostLog host_;
  palette palette_;
  AlertLog log_;
  // A named picture at (10, 20), 20 high and 100 wide, in one colour.
  std::unique_ptr<::picture, DisposePicture> picture_{[] {
    layer* l = picturetest::make_layer(10, 20, 20, 100, 0x00336699);
    l->name = TKVStringUTF8("Swatch");
    return l;
  }()};
};

// The values are chosen so that a missed swap shows: 300 is 0x012C and would read as 0x2C01, or
// 11265, with its bytes the wrong way round.
TEST(PackedObjectHeader, SwapsIntegersAndLeavesTheName) {
  std::vector<std::uint8_t> stored = header_bytes(11, 0x0A000800, {-1, 2, 300, 4000}, "\rName");
  packed_palette_obj h;
  std::memcpy(h.bytes, stored.data(), packed_palette_obj::kSize);
  h.swap();
  EXPECT_EQ(h.type(), 11);
  EXPECT_EQ(h.flags(), 0x0A000800);
  short top, bottom;
  // Copied out bytewise, as the header is a byte array with no promise of alignment. The
  // rectangle's top lies at offset 12 and its bottom at 16.
  std::memcpy(&top, h.bytes + 12, 2);
  std::memcpy(&bottom, h.bytes + 16, 2);
  EXPECT_EQ(top, -1);
  EXPECT_EQ(bottom, 300);
  EXPECT_EQ(0, std::memcmp(h.bytes + 44, stored.data() + 44, 32)) << "the name is not converted";
  // Swapping is its own inverse, so one function serves both reading and writing.
  h.swap();
  EXPECT_EQ(0, std::memcmp(h.bytes, stored.data(), packed_palette_obj::kSize))
      << "twice gives the bytes back";
}

// Each class, made as the factories make it (from a picture where it can be, else from a record),
// packs into a record that reads back as an object of its type packing to the same bytes.
TEST_F(ObjectFactory, EveryClassPacksToTheBytesItIsReadFrom) {
  for (const ObjectClassSize& row : object_class_sizes()) {
    SCOPED_TRACE(row.type);
    EXPECT_TRUE(object_class_from_record(row.type));
    Made first;
    if (object_class_from_picture(row.type)) {
      // The id is 7 here too, the same as in header_bytes, so the check on the id below holds
      // whichever way the object was made.
      first.reset(add_object(&palette_, nullptr, nullptr, row.type, 7, picture_.get(), false, false));
      ASSERT_TRUE(first);
    } else {
      first = unpack(zero_record(row.type, row.record_size), &palette_);
      ASSERT_TRUE(first) << "a zero record reads";
    }
    // The size the object announces, the size in the class table and the bytes it really writes
    // must agree, or the records behind it in a file would be read from the wrong place.
    EXPECT_EQ(first->packsizedeep(), short(row.record_size));
    const std::vector<std::uint8_t> made = pack(*first);
    ASSERT_EQ(made.size(), kObjectHeaderSize + row.record_size);
    Made read = unpack(made, &palette_);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type, row.type);
    EXPECT_EQ(read->id, 7);
    // Reading may complete what the maker left open (anchoring, a slider's layout); from then on
    // the bytes stay.
    const std::vector<std::uint8_t> bytes = pack(*read);
    // The strict comparison starts with the second read: bytes come from an object that was itself
    // read, and reading them again must use them up and pack to the same.
    std::size_t used = 0;
    Made again = unpack(bytes, &palette_, &used);
    ASSERT_TRUE(again);
    EXPECT_EQ(used, bytes.size()) << "the cursor ends behind the record";
    EXPECT_EQ(pack(*again), bytes) << "saving what was read and reading it again changes nothing";
  }
  EXPECT_TRUE(stop_alerts.empty());
}

// Records that cannot be read are refused whole: stop alert 11, no object, the cursor where it was,
// and nothing read past their end.
TEST_F(ObjectFactory, RefusesDamagedRecordsAndCodesWithoutAClass) {
  // Each case must raise exactly one stop alert. The cut records lose bytes at the end, so an
  // unchecked read would run off the exact-size buffer that unpack makes.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  std::vector<std::uint8_t> header = zero_record(kTextType, 0);
  cases.push_back({"no bytes", {}});
  cases.push_back({"a header one byte short", {header.begin(), header.end() - 1}});
  std::vector<std::uint8_t> text = zero_record(kTextType, kTextRecordSize);
  cases.push_back({"a text record one byte short", {text.begin(), text.end() - 1}});
  cases.push_back({"a text header alone", header});
  std::vector<std::uint8_t> flat = zero_record(kFlatColorRectType, kFlatColorRecordSize);
  cases.push_back({"a flat colour record cut in its names", {flat.begin(), flat.end() - 70}});
  // 300 zero bytes follow each header, so the refusal is owed to the code and not to a short
  // record.
  for (short code : {0, 10, 14, 15, 16, 28, 32, -1, 0x7FFF})
    cases.push_back({"a code without a class", zero_record(code, 300)});
  // Whole, but refused by its class: a minimum (offset 4) above the maximum (offset 6).
  std::vector<std::uint8_t> upside_down = zero_record(kEditTextType, kEditTextRecordSize);
  // Stored shorts have their high byte first, so 9 in the second byte makes the minimum 9 while
  // the maximum stays 0.
  upside_down[kObjectHeaderSize + 5] = 9;
  cases.push_back({"an edit field whose range is upside down", upside_down});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stop_alerts.clear();
    // Starts at a value that no case yields, so the 0 below has to come from the cursor not having
    // moved.
    std::size_t used = 99;
    Made o = unpack(c.bytes, &palette_, &used);
    EXPECT_FALSE(o);
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(stop_alerts, std::vector<short>{kAlertOutOfMemory});
  }
  std::vector<short> none;
  // A null cursor is refused even though 100 bytes are claimed.
  const std::uint8_t* null_cursor = nullptr;
  EXPECT_EQ(unpack_object(null_cursor, 100, &palette_, nullptr), nullptr);
}

// A record read in a row of records leaves the cursor at the next one.
TEST_F(ObjectFactory, ReadsRecordsOneAfterAnother) {
  // The second record, type 5, is a header with no class record behind it, so the reading must
  // stop exactly at the end of both the text record and that header.
  std::vector<std::uint8_t> bytes = zero_record(kTextType, kTextRecordSize);
  const std::vector<std::uint8_t> divider = zero_record(5, 0);
  bytes.insert(bytes.end(), divider.begin(), divider.end());
  std::vector<std::uint8_t> exact(bytes);
  const std::uint8_t* cursor = exact.data();
  Made first(unpack_object(cursor, exact.size(), &palette_, nullptr));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->type, kTextType);
  // The size passed is what remains behind the cursor, not the whole buffer, since unpack_object
  // checks a record's length against it.
  Made second(unpack_object(cursor, std::size_t(exact.data() + exact.size() - cursor), &palette_, nullptr));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->type, 5);
  EXPECT_EQ(cursor, exact.data() + exact.size());
}

// A slider record flagged as an edit field becomes the field; without the flag, the slider.
TEST_F(ObjectFactory, SliderRecordsMakeSlidersOrFields) {
  for (bool field : {false, true}) {
    SCOPED_TRACE(field);
    palette_obj slider;
    slider.type = kSliderType;
    std::vector<std::uint8_t> bytes =
        header_bytes(kSliderType, field ? kSliderAsEditField : 0, {0, 0, 20, 120}, "");
    // The same zero record follows in both rounds, so the flag alone decides which class is made.
    bytes.resize(bytes.size() + 222, 0);
    Made o = unpack(bytes, &palette_);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->type, field ? kEditTextType : kSliderType);
    // The flag stays on the field, so packing it again still marks the record as a field.
    EXPECT_EQ(bool(o->flags & kSliderAsEditField), field);
  }
}

TEST_F(ObjectFactory, MakesObjectsFromPicturesFirstInTheirList) {
  // Declared before the objects so that it outlives them: their deleter takes them out of its
  // list.
  palette_state state;
  state.number = 3;
  Made in_palette(add_object(&palette_, nullptr, nullptr, 5, 1, picture_.get(), false, false));
  ASSERT_TRUE(in_palette);
  EXPECT_EQ(palette_.objects.Begin(), in_palette.get());
  // Given a state, the object joins the state's list and not the palette's, though its palette is
  // still set. The palette's count therefore stays at 1 below.
  Made in_state(add_object(&palette_, &state, nullptr, 18, 2, picture_.get(), false, false));
  Made second(add_object(&palette_, &state, nullptr, 11, 3, picture_.get(), false, true));
  ASSERT_TRUE(in_state);
  ASSERT_TRUE(second);
  EXPECT_EQ(state.objects.Begin(), second.get()) << "linked in first";
  EXPECT_EQ(state.objects.Begin()->next, in_state.get());
  EXPECT_EQ(palette_.objects.Count(), 1);
  const palette_obj& o = *in_state;
  EXPECT_EQ(o.id, 2);
  EXPECT_EQ(o.type, 18);
  EXPECT_EQ(o.flags, 0);
  EXPECT_EQ(o.state_number, 3);
  EXPECT_EQ(o.palette, &palette_);
  // Both rectangles are the picture's bounds: from 10 and 20, with 20 rows and 100 columns, to 30
  // and 120.
  for (const Rect& r : {o.rect, o.update_rect}) {
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.bottom, 30);
    EXPECT_EQ(r.right, 120);
  }
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(o.name + 1), o.name[0]), "Swatch");
  // The layer was filled with 0x00336699, so the colour is that pixel without its top byte.
  EXPECT_EQ(static_cast<rect_flat_color_object&>(*in_state).color, 0x336699u) << "the top-left pixel";
  // The last argument of add_object is what asks for the wide text; the object is otherwise made
  // like the one before.
  EXPECT_EQ(static_cast<text_object&>(*second).kept_width, 4) << "made wide";
  EXPECT_TRUE(errors.empty());
}

// The classes a palette builder makes from a picture take what their kind needs of it.
TEST_F(ObjectFactory, PictureMadeControlsTakeWhatTheirClassesNeed) {
  // Everything except redraw_whole must be the same in both rounds, since the flag touches nothing
  // else checked here.
  for (bool flag_a : {false, true}) {
    SCOPED_TRACE(flag_a);
    Made o(add_object(&palette_, nullptr, nullptr, kMasked24Type, 1, picture_.get(), flag_a, false));
    ASSERT_TRUE(o);
    auto& m = static_cast<masked_24_bit_object&>(*o);
    ASSERT_NE(m.picture, nullptr) << "the picture's pixels are its own";
    EXPECT_EQ(pic_rows(m.picture), 20);
    EXPECT_EQ(pic_columns(m.picture), 100);
    EXPECT_EQ(pic_pixels(m.picture)[0] & 0xFFFFFF, 0x336699u);
    EXPECT_EQ(m.redraw_whole, flag_a ? 1 : 0) << "flag a asks for a drawing procedure before each draw";
    EXPECT_EQ(m.picture_id, -1);
  }
  {
    SCOPED_TRACE("an edit field");
    Made o(add_object(&palette_, nullptr, nullptr, kEditTextType, 2, picture_.get(), false, false));
    ASSERT_TRUE(o);
    auto& f = static_cast<edit_text_object&>(*o);
    EXPECT_EQ(f.font, -1);
    EXPECT_EQ(f.font_size, 9);
    EXPECT_TRUE(f.HasString()) << "no range: a text field";
    EXPECT_FALSE(f.HasRORect()) << "no drop-down";
    EXPECT_NE(f.field, nullptr);
  }
  {
    SCOPED_TRACE("a picture menu");
    Made o(add_object(&palette_, nullptr, nullptr, kPictureMenuType, 3, picture_.get(), false, false));
    ASSERT_TRUE(o);
    auto& m = static_cast<rect_picture_menu_object&>(*o);
    ASSERT_NE(m.picture, nullptr);
    EXPECT_EQ(pic_columns(m.picture), 100);
    // The menu's item takes the picture's place, left 20 and bottom 30, while the menu itself is
    // still null.
    EXPECT_EQ(m.popup.item_rect.left, 20);
    EXPECT_EQ(m.popup.item_rect.bottom, 30);
    EXPECT_EQ(m.popup.menu, nullptr);
  }
  {
    SCOPED_TRACE("a menu bar");
    Made o(add_object(&palette_, nullptr, nullptr, kMenuBarType, 4, picture_.get(), false, false));
    ASSERT_TRUE(o);
    EXPECT_EQ(static_cast<menu_bar_object&>(*o).menu_count, 0);
    EXPECT_EQ(o->rect.right, 120);
  }
  EXPECT_TRUE(stop_alerts.empty());
  EXPECT_TRUE(errors.empty());
}

// A refused code is reported through the error hook here, whereas a refused record raises a stop
// alert. The two lists are checked apart for that reason.
TEST_F(ObjectFactory, RefusesToMakeCodesWithoutAClassFromAPicture) {
  for (short code : {0, 10, 14, 15, 16, 28, 32, -1}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(object_class_from_record(code));
    EXPECT_FALSE(object_class_from_picture(code));
    // Cleared for each code, so the comparison below asks for exactly one message each time.
    errors.clear();
    EXPECT_EQ(add_object(&palette_, nullptr, nullptr, code, 1, picture_.get(), false, false), nullptr);
    EXPECT_EQ(errors, std::vector<std::string>{"no memory for object record"});
  }
  // None of the refused codes may leave a half-made object linked into the palette.
  EXPECT_TRUE(palette_.objects.Empty());
  EXPECT_TRUE(stop_alerts.empty());
}

}  // namespace

namespace {

// What particular classes make of their records beyond the common header.
TEST_F(ObjectFactory, ClassRecordsReadAsTheirClassesSay) {
  {
    SCOPED_TRACE("a program rectangle naming a picture that is missing");
    std::vector<std::uint8_t> bytes = zero_record(kProgramRectType, kProgramRectRecordSize);
    // The picture's number is stored high byte first: 0x01F4 is 256 + 244 = 500.
    bytes[kObjectHeaderSize] = 0x01;  // picture 500
    bytes[kObjectHeaderSize + 1] = 0xF4;
    // The category is a length byte of 14 and then its characters, without a closing zero.
    bytes[kObjectHeaderSize + 136] = 14;  // category "Bristle Number"
    std::memcpy(&bytes[kObjectHeaderSize + 137], "Bristle Number", 14);
    Made o = unpack(bytes, &palette_);
    // The missing picture raises an alert but does not refuse the record. The object is made with
    // a null picture, and it is kept out of its update category.
    ASSERT_TRUE(o);
    EXPECT_EQ(static_cast<rect_program_object&>(*o).picture, nullptr);
    EXPECT_EQ(stop_alerts, std::vector<short>{kAlertOutOfMemory});
    EXPECT_EQ(get_next_obj_in_upd_cat(nullptr, short(NameToCategory("Bristle Number"))), nullptr)
        << "it joins no category";
  }
  {
    SCOPED_TRACE("a program rectangle with a blank picture");
    // The block before left an alert in the list, which would fail the check for none at the end
    // of this one.
    stop_alerts.clear();
    std::vector<std::uint8_t> bytes = zero_record(kProgramRectType, kProgramRectRecordSize);
    // Both bytes 0xFF make the number -1, which gives a blank picture of the object's own size
    // instead of a lookup: 30 - 10 = 20 rows and 120 - 20 = 100 columns.
    bytes[kObjectHeaderSize] = bytes[kObjectHeaderSize + 1] = 0xFF;
    Made o = unpack(bytes, &palette_);
    ASSERT_TRUE(o);
    char** pic = static_cast<rect_program_object&>(*o).picture;
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic_rows(pic), 20);
    EXPECT_EQ(pic_columns(pic), 100);
    EXPECT_TRUE(stop_alerts.empty());
  }
  {
    SCOPED_TRACE("a push button");
    std::vector<std::uint8_t> bytes = zero_record(kPushButtonType, kPushButtonRecordSize);
    // The low byte of the 16-bit value at offset 4.
    bytes[kObjectHeaderSize + 5] = 1;  // disabled
    Made o = unpack(bytes, &palette_);
    ASSERT_TRUE(o);
    auto& b = static_cast<push_btn_object&>(*o);
    EXPECT_TRUE(b.disabled);
    EXPECT_TRUE(b.flags & kBuiltControl);
    // Packs the class record alone, without a header, so the offsets start at 0. The first four
    // bytes were read as zero and are written as 0xFF, while the disabled value 0, 1 comes back as
    // it was read.
    std::vector<std::uint8_t> record;
    b.packdeep(record, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(record.begin(), record.begin() + 8),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0}));
  }
  {
    SCOPED_TRACE("a check box narrower than its label");
    // The rectangle runs from 20 to 25, only 5 wide, which cannot hold the label.
    std::vector<std::uint8_t> bytes =
        header_bytes(kCheckBoxType, kLeftStays | kTopStays, {10, 20, 30, 25}, "Grain");
    bytes.resize(bytes.size() + kCheckBoxRecordSize, 0);
    bytes[kObjectHeaderSize] = 1;  // checked
    Made o = unpack(bytes, &palette_);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->GetBool());
    // Only the update rectangle grows, to 35 or beyond, so that the whole label is redrawn. The
    // object's own rectangle keeps its right edge at 25.
    EXPECT_GE(o->update_rect.right, 20 + 15) << "widened to the label";
    EXPECT_EQ(o->rect.right, 25);
  }
}

}  // namespace

namespace {

// Radio buttons made from pictures count themselves into their group; read from records they
// find the group whose ids hold theirs.
TEST_F(ObjectFactory, RadioButtonsJoinTheirGroups) {
  // Declared before the buttons that point at it, so it goes after them.
  rb_group group;
  Made first(add_object(&palette_, nullptr, &group, kRadioButtonType, 40, picture_.get(), false, false));
  Made second(add_object(&palette_, nullptr, &group, kRadioButtonType, 41, picture_.get(), false, false));
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_LT(group.group_kind, 0) << "a group of radio buttons";
  EXPECT_EQ(group.first_id, 40);
  EXPECT_EQ(group.count, 2);
  // Numbers count from 0 in the order of adding, so id 41 with a first id of 40 is number 1.
  EXPECT_EQ(static_cast<radio_btn_object&>(*second).number, 1);
  EXPECT_EQ(static_cast<radio_btn_object&>(*second).group, &group);

  // unpack passes the palette's list of groups to the factory, so a group has to be in it to be
  // found by a button's id.
  palette_.rb_groups.PushBack(&group);
  struct Case {
    short id;
    // The group holds the ids 40 to 40 + 2 - 1 = 41. The rows 42 and 39 lie just outside at either
    // end and must stay without a group.
    bool grouped, selected;
  } cases[] = {{40, true, true}, {41, true, false}, {42, false, false}, {39, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The round with id 40 leaves the group pointing at a button that is freed when the round
    // ends, so the pointer is reset before each read.
    group.selected = nullptr;
    std::vector<std::uint8_t> bytes = zero_record(kRadioButtonType, kRadioButtonRecordSize);
    // The id is the header's first two bytes, high byte first, and replaces the 7 that
    // header_bytes wrote: 40 becomes 0x00, 0x28.
    bytes[0] = std::uint8_t(c.id >> 8);
    bytes[1] = std::uint8_t(c.id);
    Made o = unpack(bytes, &palette_);
    ASSERT_TRUE(o);
    auto& b = static_cast<radio_btn_object&>(*o);
    EXPECT_EQ(b.group, c.grouped ? &group : nullptr);
    EXPECT_EQ(group.selected, c.selected ? o.get() : nullptr);
    EXPECT_EQ(bool(b.flags & kBuiltControl), c.grouped);
  }
  // The group is a local and goes before the fixture's palette, so it must leave the palette's
  // list first.
  TQueue::Remove(&group);
}

}  // namespace
