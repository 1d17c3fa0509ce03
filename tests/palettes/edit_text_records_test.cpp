// Edit fields read from stored palette records: the 200-byte edit record and the type-8 slider
// record flagged 0x1000 that becomes a drop-down field; what is written back, and how a short,
// mistyped or damaged record is refused without reading past its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "palettes/controls/Fields.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/PalettesState.h"

namespace {

using namespace palettes;
using Bytes = std::vector<std::uint8_t>;

constexpr long kOne = 65536;

void append(Bytes& out, std::initializer_list<int> bytes) {
  for (int b : bytes) out.push_back(std::uint8_t(b));
}
// A stored 64-byte (or `size`-byte) length-prefixed name.
void append_name(Bytes& out, const char* text, std::size_t size = 64) {
  const std::size_t n = std::strlen(text);
  out.push_back(std::uint8_t(n));
  out.insert(out.end(), text, text + n);
  out.insert(out.end(), size - 1 - n, 0);
}

// The header: id 7, the type, the flags, state 3, hilite 0, rect (5, 200, 21, 240) and the same
// update rectangle, no strip or extra rectangle, the name "Size".
Bytes header(int type, std::uint32_t flags) {
  Bytes b;
  append(b, {0x00, 0x07, 0x00, type});
  append(b, {int(flags >> 24), int((flags >> 16) & 0xFF), int((flags >> 8) & 0xFF), int(flags & 0xFF)});
  append(b, {0x00, 0x03, 0x00, 0x00});
  append(b, {0x00, 0x05, 0x00, 0xC8, 0x00, 0x15, 0x00, 0xF0});
  append(b, {0x00, 0x05, 0x00, 0xC8, 0x00, 0x15, 0x00, 0xF0});
  b.insert(b.end(), 16, 0);
  append_name(b, "Size", 32);
  return b;
}

// Type 27: the interface font (-1), size 0, range -100 to 500, tip, procedure, category.
Bytes edit_record() {
  Bytes b = header(27, 0x08000A00);
  append(b, {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x9C, 0x01, 0xF4});
  append_name(b, "Point size");
  append_name(b, "Set Text Point Size");
  append_name(b, "Text Size");
  return b;
}

// Type 8 flagged 0x1000: value 12, proc 3, range 1 to 500, step 0.5, font 4 size 9, report 3.
Bytes slider_record() {
  Bytes b = header(8, 0x08001A00);
  append(b, {0x00, 0x0C, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00});
  append(b, {0x00, 0x01, 0x00, 0x00, 0x01, 0xF4, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00});
  append(b, {0x00, 0x04, 0x00, 0x09, 0x00, 0x03, 0x00, 0x00});
  append_name(b, "Point size");
  append_name(b, "Set Text Point Size");
  append_name(b, "Text Size");
  return b;
}

std::string str(const unsigned char* pascal) {
  return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

std::string text(const Rect& r) {
  return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
         std::to_string(r.right);
}

// Reads `bytes` from a buffer of exactly their size, so that a read past the end is caught; `taken`
// is how far the cursor moved.
std::unique_ptr<edit_text_object> read(const Bytes& bytes, std::size_t* taken = nullptr) {
  auto exact = std::make_unique<std::uint8_t[]>(bytes.size() ? bytes.size() : 1);
  if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
  const std::uint8_t* cursor = exact.get();
  std::unique_ptr<edit_text_object> made(read_edit_text_object(cursor, bytes.size(), nullptr));
  if (taken) *taken = std::size_t(cursor - exact.get());
  return made;
}
std::size_t taken(const Bytes& bytes) {
  std::size_t n = 0;
  read(bytes, &n);
  return n;
}

Bytes pack(edit_text_object& f) {
  Bytes out;
  f.pack_header(out);
  f.packdeep(out, 1);
  return out;
}

class EditTextRecords : public ::testing::Test {
 protected:
  ScopedRestore<PalettesState> state_{palettes_state};
};

TEST_F(EditTextRecords, AnEditRecordReadsItsFieldsAndWritesTheSameBytesBack) {
  const Bytes stored = edit_record();
  ASSERT_EQ(stored.size(), kObjectHeaderSize + kEditTextRecordSize);
  EXPECT_EQ(taken(stored), stored.size()) << "the cursor ends behind the record";
  std::unique_ptr<edit_text_object> f = read(stored);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->type, kEditTextType);
  EXPECT_EQ(f->id, 7);
  EXPECT_EQ(f->state_number, 3);
  EXPECT_EQ(f->font, -1);
  EXPECT_EQ(f->minimum, -100 * kOne);
  EXPECT_EQ(f->maximum, 500 * kOne);
  EXPECT_EQ(f->report, -1);
  EXPECT_FALSE(f->HasRORect());
  EXPECT_EQ(f->sldr, nullptr);
  EXPECT_EQ(f->drop_down, nullptr);
  EXPECT_EQ(str(f->tool_tip), "Point size");
  EXPECT_EQ(str(f->procedure), "Set Text Point Size");
  EXPECT_EQ(str(f->category), "Text Size");
  EXPECT_EQ(f->field->text(), "");
  EXPECT_EQ(f->packsizedeep(), 200);
  EXPECT_EQ(pack(*f), stored);
}

TEST_F(EditTextRecords, ASliderRecordFlaggedAsAFieldBecomesADropDownField) {
  const Bytes stored = slider_record();
  ASSERT_EQ(stored.size(), kObjectHeaderSize + kSliderRecordSize);
  EXPECT_EQ(taken(stored), stored.size());
  std::unique_ptr<edit_text_object> f = read(stored);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->type, kEditTextType);
  EXPECT_TRUE(f->HasRORect());
  EXPECT_EQ(f->proc_number, 3);
  EXPECT_EQ(f->minimum, kOne);
  EXPECT_EQ(f->maximum, 500 * kOne);
  EXPECT_EQ(f->step, kOne / 2);
  EXPECT_EQ(f->font, 4);
  EXPECT_EQ(f->font_size, 9);
  EXPECT_EQ(f->report, 3);
  EXPECT_EQ(str(f->procedure), "Set Text Point Size");
  EXPECT_EQ(str(f->category), "Text Size");
  // The arrow strip is the slider's right 10 pixels; the text area what is left.
  EXPECT_EQ(text(f->rect), "5,200,21,230");
  EXPECT_EQ(text(f->ro_rect), "5,230,21,240");
  EXPECT_EQ(text(f->update_rect), "5,200,21,240");
  ASSERT_NE(f->sldr, nullptr);
  ASSERT_NE(f->drop_down, nullptr);
  EXPECT_EQ(f->sldr->min, kOne);
  EXPECT_EQ(f->sldr->max, 500 * kOne);
  EXPECT_EQ(f->sldr->increment, kOne / 2);
  EXPECT_EQ(f->GetFixed(), 12 * kOne) << "the record's value is shown";
  // Written back as the field it now is: an edit record of whole numbers.
  Bytes expected = header(27, 0x08001A00);
  append(expected, {0x00, 0x04, 0x00, 0x09, 0x00, 0x01, 0x01, 0xF4});
  append_name(expected, "Point size");
  append_name(expected, "Set Text Point Size");
  append_name(expected, "Text Size");
  const Bytes written = pack(*f);
  ASSERT_EQ(written.size(), expected.size());
  // The header's rectangles are the field's now.
  EXPECT_EQ(Bytes(written.begin() + 76, written.end()), Bytes(expected.begin() + 76, expected.end()));
  EXPECT_EQ(Bytes(written.begin(), written.begin() + 12), Bytes(expected.begin(), expected.begin() + 12));
}

TEST_F(EditTextRecords, EveryShortRecordIsRefusedWithTheCursorLeftWhereItWas) {
  for (const Bytes& whole : {edit_record(), slider_record()}) {
    for (std::size_t n = 0; n < whole.size(); ++n) {
      const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(n));
      std::size_t moved = 1;
      EXPECT_EQ(read(cut, &moved), nullptr) << n << " of " << whole.size();
      EXPECT_EQ(moved, 0u) << n;
    }
  }
}

TEST_F(EditTextRecords, RecordsOfAnotherTypeOrDamagedAreRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool from_slider;  // given to the constructor
    bool readable;     // the reader, which goes by the header's type, reads it
  };
  auto patched = [](Bytes b, std::size_t at, std::initializer_list<int> with) {
    for (int v : with) b[at++] = std::uint8_t(v);
    return b;
  };
  const std::size_t record = kObjectHeaderSize;
  const Case cases[] = {
      {"a slider without the field flag", patched(slider_record(), 4, {0x08, 0x00, 0x0A, 0x00}), true, false},
      {"a pop-up", patched(edit_record(), 2, {0x00, 0x09}), false, false},
      {"type 0", patched(edit_record(), 2, {0x00, 0x00}), false, false},
      {"an edit record read as a slider", edit_record(), true, true},
      {"a slider record read as an edit record", slider_record(), false, true},
      {"an edit range upside down", patched(edit_record(), record + 4, {0x01, 0xF4, 0x00, 0x01}), false,
       false},
      {"a slider range upside down", patched(slider_record(), record + 10, {0x02, 0x58, 0x00, 0x00}), true,
       false},
      {"a negative step", patched(slider_record(), record + 18, {0xFF, 0xFF, 0x00, 0x00}), true, false},
      {"a slider too narrow for its strip",
       patched(slider_record(), 14, {0x00, 0xE6, 0x00, 0x15, 0x00, 0xF0}), true, false},
      {"a slider upside down", patched(slider_record(), 12, {0x00, 0x15, 0x00, 0xC8, 0x00, 0x05}), true,
       false},
  };
  for (const Case& c : cases) {
    const std::uint8_t* cursor = c.bytes.data();
    bool ok = true;
    edit_text_object f(cursor, c.bytes.size(), nullptr, c.from_slider, &ok);
    EXPECT_FALSE(ok) << c.what;
    EXPECT_EQ(cursor, c.bytes.data()) << c.what;
    EXPECT_EQ(f.field, nullptr) << c.what;
    EXPECT_EQ(read(c.bytes) != nullptr, c.readable) << c.what;
  }
}

TEST_F(EditTextRecords, ANameLongerThanItsFieldIsCutNotOverrun) {
  Bytes b = edit_record();
  b[kObjectHeaderSize + 8] = 200;  // the tip claims 200 characters in its 64 bytes
  std::unique_ptr<edit_text_object> f = read(b);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->tool_tip[0], 63);
  EXPECT_EQ(str(f->procedure), "Set Text Point Size");
}

}  // namespace
