// The picture controls' stored records read back as written, missing pictures are reported, the
// buttons join their categories, two-state presses toggle and mini presses run their procedure
// only when released on the button, and both draw their pictures in their own pass.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "PictureControlsFixture.h"
#include "ScopedRestore.h"
#include "StoredRecords.h"
#include "palettes/ObjectPictures.h"
#include "palettes/PalettesState.h"
#include "palettes/UpdateTable.h"
#include "palettes/picturecontrols/NarrowSlider.h"
#include "palettes/picturecontrols/PictureButtons.h"
#include "palettes/picturecontrols/ShapedShadow.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/windows/ToolTips.h"
#include "raster/MemoryHelpers.h"

namespace {

using namespace palettes;

// Reads two-state buttons, mini buttons, sliders and shadows from hand-built records and follows
// them through saving, loading, pressing and drawing. The body helpers lay out a record's fields,
// stored_record adds the header, and from_record constructs the object and places it in the
// state's list, where presses, categories and drawing find it. Constructors look up pictures by
// id, so the fixture adds its resources before a record is read. The resource file, the next free
// picture id and the recorded runs and errors are shared state, which is why some tests clear or
// restore them midway.
constexpr short kMixerTool = 238;  // "Current Mixer Tool"
constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGrey = 0xC0C0C0;

using Make = std::function<std::unique_ptr<palette_obj>(const std::uint8_t*&, std::size_t, palette*, bool*)>;
template <class T>
Make maker() {
  // The cursor stays a reference all the way into the constructor, so the caller can see how far
  // the record was read.
  return [](const std::uint8_t*& c, std::size_t n, palette* p, bool* ok) {
    return std::make_unique<T>(c, n, p, ok);
  };
}

// The six leading ids are the picture slots in order: off is slot 2, on is slot 3 and the look
// picture is slot 5. The off-look byte is written as the opposite of the value and the on-look
// byte as its equal, the state a toggled button would be in.
RecordBody two_state_body(short off_id, short on_id, short look_id, std::uint8_t value) {
  RecordBody b;
  b.s16(-1).s16(-1).s16(off_id).s16(on_id).s16(-1).s16(look_id);
  b.u8(value).u8(value ? 0 : 1).u8(value).u8(0).u8(0).u8(7).s16(1).s16(0);
  return b.name("Lock").name("Toggle Lock").name("Current Mixer Tool");
}

// The three names are the tool tip, the procedure and the category. A proc_number of -1 lets the
// button join the category, while 5 keeps it out even though the name is the same.
RecordBody mini_body(short picture_id, short proc_number) {
  RecordBody b;
  b.s16(picture_id).u8(0).u8(0).s16(proc_number);
  return b.name("Zoom").name("Zoom In").name("Current Mixer Tool");
}

class PictureButtons : public PictureControlsFixture {
 protected:
  void SetUp() override {
    PictureControlsFixture::SetUp();
    add_picture(301, 10, 10, kRed);
    add_picture(302, 10, 10, kBlue);
    add_picture(303, 10, 10, kBlue);
    add_mask(401, 10, 10, 255);
  }
  // A true `ok` means the record was complete, not that its pictures were found: a missing picture
  // is reported through the error hook and leaves `ok` true. The object then belongs to the
  // state's list, and a test that deletes it must take it out first.
  template <class T>
  T* from_record(const std::vector<std::uint8_t>& bytes) {
    const std::uint8_t* cursor = bytes.data();
    bool ok = false;
    auto* o = new T(cursor, bytes.size(), p, &ok);
    EXPECT_TRUE(ok);
    return place(o);
  }
};

TEST_F(PictureButtons, RecordsReadBackAsWritten) {
  RecordBody slider;
  slider.s16(-1).s16(2).s16(5).s16(0).s16(2).s16(40).s16(50).u8(0).u8(3);
  slider.name("Grain").name("Set Grain").name("Current Mixer Tool");
  const struct {
    const char* what;
    short type;
    RecordBody body;
    Make make;
  } cases[] = {
      {"two-state", kTwoStateButtonType, two_state_body(301, 302, -1, 1), maker<button_2_state_object>()},
      {"mini", kMiniButtonType, mini_body(303, -1), maker<mini_btn_object>()},
      {"narrow slider", kNarrowSliderType, slider, maker<narrow_slider_object>()},
      {"shaped shadow", kShapedShadowType, RecordBody{}.s16(401), maker<shaped_shadow_object>()},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> bytes = stored_record(9, c.type, Rect{4, 4, 14, 14}, c.body);
    const std::uint8_t* cursor = bytes.data();
    bool ok = false;
    std::unique_ptr<palette_obj> o = c.make(cursor, bytes.size(), p, &ok);
    ASSERT_TRUE(ok) << c.what;
    // Reading must end exactly at the last byte, or a following record would start at the wrong
    // place.
    EXPECT_EQ(cursor, bytes.data() + bytes.size()) << c.what;
    // Size and packed bytes cover the class record alone; the 76-byte header is not part of them.
    EXPECT_EQ(std::size_t(o->packsizedeep()), c.body.bytes.size()) << c.what;
    std::vector<std::uint8_t> out;
    o->packdeep(out, 1);
    EXPECT_EQ(out, c.body.bytes) << c.what;
    // One byte short: refused, read no further, nothing reported.
    const std::uint8_t* short_cursor = bytes.data();
    // Starts true so that the constructor itself has to clear it.
    bool short_ok = true;
    c.make(short_cursor, bytes.size() - 1, p, &short_ok);
    EXPECT_FALSE(short_ok) << c.what;
  }
  EXPECT_TRUE(errors.empty());
}

// Saving writes the pictures a button holds into the file being written, under the ids its record
// then carries: one made in memory gets the next free id, one read keeps its own; reading the
// record back finds them. A picture that cannot be written is stored as none, never as the error.
TEST_F(PictureButtons, SavingWritesThePicturesUnderTheIdsTheRecordCarries) {
  // Saving hands out ids from this program-wide counter, so the value it had is kept to be put
  // back and a known one is set.
  ScopedRestore<short> next_id{palettes_state.T3PC_id};
  palettes_state.T3PC_id = 600;
  auto* two = from_record<button_2_state_object>(
      stored_record(1, kTwoStateButtonType, Rect{4, 4, 14, 14}, two_state_body(301, -1, -1, 0)));
  // The picture is built by hand as a header of four shorts, with rows and columns last, followed
  // by 10 × 10 pixels of 4 bytes.
  char** made = FullNewHandle(kPicHeaderBytes + 10 * 10 * 4);
  const std::int16_t frame[4] = {0, 0, 10, 10};
  std::memcpy(*made, frame, sizeof frame);
  std::fill(pic_pixels(made), pic_pixels(made) + 100, 0x00123456u);
  // The button keeps this handle itself, so the mini button below gets a copy and no picture is
  // held by two objects.
  two->pictures[button_2_state_object::kOnSlot] = made;
  auto* mini =
      from_record<mini_btn_object>(stored_record(2, kMiniButtonType, Rect{4, 20, 14, 30}, mini_body(-1, 5)));
  mini->picture = copy_object_picture(made);

  // Joins the bytes with the most significant first: 0x02 0x58 is 2 × 256 + 88 = 600, and 0xFF
  // 0xFF becomes -1 as a short.
  auto ids = [](const std::vector<std::uint8_t>& record, int count) {
    std::vector<short> out;
    for (int i = 0; i < count; ++i) out.push_back(short(record[2 * i] << 8 | record[2 * i + 1]));
    return out;
  };
  std::vector<std::uint8_t> two_record, mini_record;
  // The order decides the ids: the two-state button saves first and takes 600, the mini button
  // then takes 601, and the counter is left at 602. Picture 301 came from the file and uses up no
  // id.
  two->packdeep(two_record, 1);
  mini->packdeep(mini_record, 1);
  EXPECT_EQ(ids(two_record, 6), (std::vector<short>{-1, -1, 301, 600, -1, -1}));
  EXPECT_EQ(ids(mini_record, 1), std::vector<short>{601});
  EXPECT_EQ(palettes_state.T3PC_id, 602);
  // Emptied so that ids() reads the new record from the front rather than the earlier one.
  two_record.clear();
  two->packdeep(two_record, 1);
  EXPECT_EQ(ids(two_record, 6)[3], 600) << "saved again: the same id, replaced";
  EXPECT_EQ(palettes_state.T3PC_id, 602);

  auto* back =
      from_record<mini_btn_object>(stored_record(3, kMiniButtonType, Rect{4, 40, 14, 50}, mini_body(601, 5)));
  ASSERT_NE(back->picture, nullptr);
  EXPECT_EQ(pic_pixels(back->picture)[0] & 0xFFFFFF, 0x123456u);
  auto* back_two = from_record<button_2_state_object>(
      stored_record(4, kTwoStateButtonType, Rect{4, 60, 14, 70}, two_state_body(301, 600, -1, 0)));
  ASSERT_NE(back_two->pictures[button_2_state_object::kOnSlot], nullptr);
  EXPECT_TRUE(errors.empty());

  // Into a file opened only for reading, the picture is reported and stored as none.
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const std::string locked = (ScratchRoot() / ("read-only-" + std::to_string(::getpid()) + ".rsrc")).string();
  ASSERT_EQ(store.CreateFile(locked), platform::kResOK);
  const std::int16_t read_only = store.OpenFile(locked, platform::kResPermRead);
  ASSERT_NE(read_only, -1);
  {
    // Pictures are written to the current resource file, so the read-only one is made current for
    // this save. The inner block ends the scope before that file is closed.
    platform::CurrentResourceFileScope current(read_only);
    mini_record.clear();
    mini->packdeep(mini_record, 1);
  }
  store.CloseFile(read_only);
  std::filesystem::remove(locked);
  EXPECT_EQ(ids(mini_record, 1), std::vector<short>{-1});
  // The button had id 601 from the earlier save; a failed write must reset it, or the record would
  // name a picture its file does not hold.
  EXPECT_EQ(mini->picture_id, -1);
  EXPECT_FALSE(errors.empty());
}

TEST_F(PictureButtons, MissingPicturesAreReportedAndLeaveNone) {
  auto* two = from_record<button_2_state_object>(
      stored_record(1, kTwoStateButtonType, Rect{4, 4, 14, 14}, two_state_body(777, 302, -1, 0)));
  auto* mini =
      from_record<mini_btn_object>(stored_record(2, kMiniButtonType, Rect{4, 20, 14, 30}, mini_body(778, 5)));
  auto* shadow = from_record<shaped_shadow_object>(
      stored_record(3, kShapedShadowType, Rect{4, 40, 14, 50}, RecordBody{}.s16(779)));
  // Slot 2 asked for 777, which was not added, while slot 3 found 302: one missing picture does
  // not stop the others from loading.
  EXPECT_EQ(two->pictures[2], nullptr);
  EXPECT_NE(two->pictures[3], nullptr);
  EXPECT_EQ(mini->picture, nullptr);
  EXPECT_EQ(shadow->mask, nullptr);
  // The messages come in the order the objects were constructed, with the same wording for the
  // shadow's mask.
  EXPECT_EQ(errors, (std::vector<std::string>{"T3PC loaded failed, id = 777", "T3PC loaded failed, id = 778",
                                              "T3PC loaded failed, id = 779"}));
  // Drawn without its picture, the mini button draws nothing; the two-state shows its bevel.
  char** offscreen = make_new_pic(40, 60);
  const Rect area{0, 0, 40, 60};
  EXPECT_FALSE(mini->draw(offscreen, &area, 2));
  EXPECT_FALSE(shadow->draw(offscreen, &area, 1));
  FullDisposeHandle(offscreen);
  // The two-state button paints in the window pass and needs no offscreen for it, hence the null
  // picture.
  EXPECT_TRUE(two->draw(nullptr, &area, 3));
}

TEST_F(PictureButtons, TheirToolTipsAreTheirOwn) {
  RecordBody slider;
  slider.s16(-1).s16(0).s16(5).s16(0).s16(0).s16(0).s16(0).u8(0).u8(0);
  slider.name("Grain").name("").name("");
  palette_obj* objects[] = {
      from_record<button_2_state_object>(
          stored_record(1, kTwoStateButtonType, Rect{4, 4, 14, 14}, two_state_body(301, 302, -1, 0))),
      from_record<mini_btn_object>(
          stored_record(2, kMiniButtonType, Rect{4, 20, 14, 30}, mini_body(303, -1))),
      from_record<narrow_slider_object>(stored_record(3, kNarrowSliderType, Rect{20, 4, 80, 20}, slider)),
  };
  // These are the first names of the three records; the slider's other names are empty and do not
  // affect its tip.
  const char* tips[] = {"Lock", "Zoom", "Grain"};
  for (std::size_t i = 0; i < std::size(objects); ++i) {
    std::string tip;
    EXPECT_TRUE(object_tool_tip(objects[i], tip, Point{0, 0}));
    EXPECT_EQ(tip, tips[i]);
  }
}

TEST_F(PictureButtons, TheyJoinTheirCategory) {
  auto* two = from_record<button_2_state_object>(
      stored_record(1, kTwoStateButtonType, Rect{4, 4, 14, 14}, two_state_body(301, 302, -1, 0)));
  auto* joined = from_record<mini_btn_object>(
      stored_record(2, kMiniButtonType, Rect{4, 20, 14, 30}, mini_body(303, -1)));
  auto* apart =
      from_record<mini_btn_object>(stored_record(3, kMiniButtonType, Rect{4, 40, 14, 50}, mini_body(303, 5)));
  std::vector<palette_obj*> members;
  // A null start asks for the first member, and passing a member back asks for the one after it.
  // The members come in the order they were placed, and null ends the walk.
  for (palette_obj* o = get_next_obj_in_upd_cat(nullptr, kMixerTool); o;
       o = get_next_obj_in_upd_cat(o, kMixerTool))
    members.push_back(o);
  EXPECT_EQ(members, (std::vector<palette_obj*>{two, joined}));
  (void)apart;
  update_bool_dispatcher(kMixerTool, true, false);
  // The value arrives through the category, and both look bytes follow it just as they do after a
  // press.
  EXPECT_EQ(std::tuple(two->value, two->off_look, two->on_look), std::tuple(1, 0, 1));
  EXPECT_TRUE(runs.empty()) << "a value from the program runs nothing";
}

TEST_F(PictureButtons, TwoStatePressesToggleWhenReleasedOnTheButton) {
  // A press that is released elsewhere or lands on a disabled button still counts as taken, but
  // changes nothing. With a look picture the value goes to 1 while the look bytes stay at the 1
  // and 0 they were read with.
  const struct {
    const char* what;
    bool disabled, outside, look_picture;
    std::uint8_t value, off_look, on_look;  // after the press
    int runs;
  } cases[] = {
      {"off to on", false, false, false, 1, 0, 1, 1},
      {"on to off", false, false, false, 0, 1, 0, 1},
      {"released off the button", false, true, false, 0, 1, 0, 0},
      {"disabled: taken, nothing happens", true, false, false, 0, 1, 0, 0},
      {"a look picture keeps the look bytes", false, false, true, 1, 1, 0, 1},
  };
  for (const auto& c : cases) {
    auto* b = from_record<button_2_state_object>(
        stored_record(1, kTwoStateButtonType, Rect{20, 20, 30, 30},
                      two_state_body(301, 302, c.look_picture ? 303 : -1, 0)));
    // Every case starts from a record with value 0, so this one is switched on first; the runs are
    // cleared afterwards so that only the press is counted.
    if (c.what == std::string("on to off")) b->SetBool(true, false);
    runs.clear();
    b->Enable(!c.disabled, false);
    const platform::Point off_button{150, 150};
    EXPECT_TRUE(b->hit(press(25, 25, {}, c.outside ? &off_button : nullptr))) << c.what;
    EXPECT_EQ(std::tuple(b->value, b->off_look, b->on_look, b->pressed),
              std::tuple(c.value, c.off_look, c.on_look, std::uint8_t(0)))
        << c.what;
    EXPECT_EQ(int(runs.size()), c.runs) << c.what;
    for (const ProcedureRun& r : runs) EXPECT_EQ(r.name, "Toggle Lock");
    TQueue::Remove(b);
    delete b;
  }
}

TEST_F(PictureButtons, TwoStateShowsThePictureOfItsValueOverTheBevel) {
  auto* b = from_record<button_2_state_object>(
      stored_record(1, kTwoStateButtonType, Rect{20, 20, 30, 30}, two_state_body(301, -1, -1, 0)));
  draw_palette(p, nullptr, 0);
  EXPECT_EQ(at(p, 25, 25), kRed) << "off";
  // The second argument asks for a redraw at once: the next check reads the window without another
  // draw_palette. The toggle test passes false because it looks at no pixels.
  b->SetBool(true, true);
  EXPECT_NE(at(p, 25, 25), kRed) << "on, without its picture: the bevel alone";
  // Blue would mean that some other picture had been used for the empty on slot.
  EXPECT_NE(at(p, 25, 25), kBlue);
}

TEST_F(PictureButtons, MiniButtonsPaintIntoTheOffscreenOnly) {
  auto* b = from_record<mini_btn_object>(
      stored_record(1, kMiniButtonType, Rect{20, 20, 30, 30}, mini_body(303, -1)));
  char** offscreen = make_new_pic(10, 10);
  auto fill = [&] { std::fill(pic_pixels(offscreen), pic_pixels(offscreen) + 100, kGrey); };
  auto px = [&](int y, int x) { return pic_pixels(offscreen)[y * 10 + x] & 0xFFFFFF; };
  // The area's top left (offscreen pixel 0, 0) is the palette's (25, 25): the button's corner
  // lands at offscreen (-5, -5).
  const Rect area{25, 25, 35, 35};
  fill();
  EXPECT_FALSE(b->draw(offscreen, &area, 3)) << "nothing in the window pass";
  EXPECT_EQ(px(0, 0), kGrey);
  EXPECT_TRUE(b->draw(offscreen, &area, 2));
  EXPECT_EQ(px(0, 0), kBlue);
  // The button ends at 30 and the area starts at 25, so only offscreen rows and columns 0 to 4 lie
  // on it.
  EXPECT_EQ(px(4, 4), kBlue);
  EXPECT_EQ(px(5, 5), kGrey) << "outside the button";
  fill();
  b->disabled = 1;
  b->draw(offscreen, &area, 2);
  // Blue and grey are averaged channel by channel: (0x00 + 0xC0) / 2 = 0x60 for red and green, and
  // (0xFF + 0xC0) / 2 rounds up to 0xE0 for blue. The grey fill before each draw keeps this result
  // independent of the earlier one.
  EXPECT_EQ(px(0, 0), 0x6060E0u) << "half over the background";
  fill();
  b->disabled = 0;
  b->pressed = 1;
  b->draw(offscreen, &area, 2);
  // The inner shadow falls from the top and left edges (5 rows and columns up and left of the
  // area), fading away inside the button.
  EXPECT_LT(px(0, 0) & 0xFF, 0xFFu);
  EXPECT_EQ(px(4, 4), kBlue);
  FullDisposeHandle(offscreen);
}

TEST_F(PictureButtons, MiniPressesRunTheProcedureOnlyWhenReleasedOnTheButton) {
  auto* b = from_record<mini_btn_object>(
      stored_record(1, kMiniButtonType, Rect{20, 20, 30, 30}, mini_body(303, -1)));
  const platform::Point off_button{150, 150};
  // Unlike the two-state button, a mini button reports the press as not taken when it is released
  // elsewhere or the button is disabled.
  const struct {
    const char* what;
    bool disabled, outside, taken;
    int runs;
  } cases[] = {
      {"released on it", false, false, true, 1},
      {"released off it", false, true, true, 0},
      {"disabled", true, false, false, 0},
  };
  for (const auto& c : cases) {
    runs.clear();
    b->Enable(!c.disabled, false);
    EXPECT_EQ(b->hit(press(25, 25, {}, c.outside ? &off_button : nullptr)), c.taken) << c.what;
    EXPECT_EQ(int(runs.size()), c.runs) << c.what;
    EXPECT_EQ(b->pressed, 0) << c.what;
  }
  // The last case left the button disabled, and a disabled button would run nothing.
  b->Enable(true, false);
  runs.clear();
  b->hit(press(25, 25));
  // The value -100 is what the fixture records when there is no short value to read: a mini
  // button's procedure gets its name and no value.
  EXPECT_EQ(runs, (std::vector<ProcedureRun>{{"Zoom In", -100}}));
}

}  // namespace
