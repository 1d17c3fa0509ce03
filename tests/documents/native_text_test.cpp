// Text layers in native documents: text layers of several styles written and read back with
// every setting their record holds, their box where it was, their level and selection; and text
// records without their text, or with damaged text, left out with the partial-read warning while
// the layers after them are still read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "KeptDocuments.h"
#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "document_test_support.h"
#include "documents/DocumentsHooks.h"
#include "documents/riff/RiffOpen.h"
#include "documents/riff/RiffWrite.h"
#include "kvcore/files/KVByteStreams.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "selection/masks/MaskList.h"
#include "text/TextObjectFixture.h"
#include "text/TextObject.h"

namespace {

using namespace doctest;

// Keys of the message boxes asked for, in order. Alerts are collected separately, in
// texttest::alerts.
std::vector<std::string> g_messages;

// Adds document reading and writing to the text fixture. The base is set up first and torn down
// last, so the documents and their text layers are disposed while everything the base provides is
// still there.
class NativeText : public texttest::TextObjectTest {
 protected:
  void SetUp() override {
    texttest::TextObjectTest::SetUp();
    ASSERT_TRUE(kept_.ResourcesOpen());
    g_messages.clear();
  }
  void TearDown() override {
    kept_.DisposeAll();
    texttest::TextObjectTest::TearDown();
  }
  canvas* Keep(canvas* doc) { return kept_.Keep(doc); }
  // write_RIFF returns true on failure. The row format is left as the document has it, since these
  // tests look at text records.
  static Bytes Write(canvas* doc) {
    TKVMemoryStream out;
    EXPECT_FALSE(write_RIFF(&out, doc, true, false, false));
    return out.bytes();
  }
  canvas* Read(Bytes const& bytes) {
    TKVMemoryStream in(bytes);
    return Keep(open_RIFF(&in, TKVStringUTF8("read"), false, true, false, false, false));
  }
  // A text layer of the document at (x, y) with `style` applied, at the top of `into`.
  text_cruiser* AddText(canvas* doc, cruiser_group* into, float x, float y, char const* text,
                        std::function<void(CTextObject&)> const& style) {
    std::int32_t const at[2] = {std::int32_t(x * 65536), std::int32_t(y * 65536)};
    text_cruiser* t = new_text(at, doc, &doc->transforms);  // as the text tool makes it in a view
    EXPECT_TRUE(t);
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and null handed back.
    if (!t) return nullptr;
    // The order matters: the name is derived from the text, so the text goes in first, and the
    // bounds are updated last because style changes such as size or angle alter the box.
    text_object(t)->ChangeText(text);
    style(*text_object(t));
    update_text_layer_name(t);  // as the text tool names it
    text_object(t)->UpdateFloaterBounds();
    // Level 1 is the document itself, level 2 the inside of an image layer. Linking after the list
    // head's prev puts the text on top of what is already there.
    t->depth = into == doc ? 1 : 2;
    insqueue(into->members.prev, t);
    return t;
  }
  // Sends the documents code to PackData, the same call that Packed uses below, so the tests
  // compare texts in the form in which they are saved.
  ScopedHook<char** (*)(text_cruiser*)> pack_{documents_hooks().pack_text,
                                              [](text_cruiser* t) { return text_object(t)->PackData(); }};
  ScopedHook<short (*)(std::string const&, MessageBoxType)> messages_{
      documents_hooks().message_box, [](std::string const& key, MessageBoxType) {
        g_messages.push_back(key);
        return short(1);
      }};
  KeptDocuments kept_;
};

std::uint32_t Colour(short v, short h) { return std::uint32_t(v * 4099 + h * 131) & 0x00FFFFFFu; }

// Copies the packed record out of its handle and then frees the handle, which belongs to the
// caller of PackData. The copy has to come first. When there is no handle the result is empty and
// the test is marked failed.
Bytes Packed(text_cruiser* t) {
  char** h = text_object(t)->PackData();
  EXPECT_TRUE(h);
  if (!h) return {};
  Bytes bytes(reinterpret_cast<std::uint8_t*>(*h), reinterpret_cast<std::uint8_t*>(*h) + GetHandleSize(h));
  FullDisposeHandle(h);
  return bytes;
}

// Lists a picture directly before its own items, bottom first, so the same index means the same
// place in the written and the read document.
std::vector<cruiser*> Items(cruiser_group* g) {
  std::vector<cruiser*> out;
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    out.push_back(static_cast<cruiser*>(q));
    if (auto* p = dynamic_cast<picture*>(out.back())) {
      std::vector<cruiser*> const inner = Items(p);
      out.insert(out.end(), inner.begin(), inner.end());
    }
  }
  return out;
}

struct Style {
  char const* what;
  char const* text;
  // Run by AddText after the text is set and before the layer is named and measured.
  std::function<void(CTextObject&)> apply;
};

// The first entry changes nothing and covers the initial settings; the others set values of their
// own, so a setting lost on the way shows in the packed bytes. The font changes are checked for
// success, because otherwise a missing font would go unnoticed with both sides falling back alike.
// The \r in the third text separates its two lines.
Style const kStyles[] = {
    {"the initial settings", "Plain", [](CTextObject&) {}},
    {"font, size, colour, angle and slant", "Styled",
     [](CTextObject& t) {
       EXPECT_EQ(t.TryToChangeFont("DejaVu Serif"), 1);
       t.SetPointSize(36);
       t.ColorChange(0x00C02040);
       t.SetAngle(0.25f);
       t.SetSlant(0.2f);
       t.SetRatio(0.6f);
     }},
    {"two lines, tracking, leading and justification", "Two\rlines",
     [](CTextObject& t) {
       t.SetTracking(0.15f);
       t.SetLeading(1.4f);
       t.SetJustification(2);
       t.SetOpacity(0.6f);
     }},
    {"a blurred drop shadow and composite methods", "Shadow",
     [](CTextObject& t) {
       EXPECT_EQ(t.TryToChangeFont("DejaVu Sans Mono"), 1);
       t.SetShadowMethod(1);
       t.ShadowColorChange(0x00204060);
       t.SetShadowOpacity(0.5f);
       t.SetShadowOffset(Vector2D(5, 7));
       t.SetShadowBlurMethod(1);
       t.SetShadowBlurAmplitude(3);
       t.SetShadowMotionDirection(0.5f);
       t.SetBlurAmplitude(1.5f);
       t.SetCompositeMethod(3);
       t.SetShadowCompositeMethod(2);
     }},
};

TEST_F(NativeText, TextLayersOfEveryStyleReadBackWithTheirSettingsAndPlaces) {
  canvas* doc = Keep(MakeDocument(200, 300, Colour));
  layer* under = AddLayer(doc, 0, 0, 100, 150, 0x00336699);
  under->name = TKVStringUTF8("Under");
  under->depth = 1;
  AddText(doc, under, 40, 50, "Inside", [](CTextObject& t) { t.SetPointSize(12); });
  std::vector<text_cruiser*> written;
  // The texts are placed 45 pixels apart, at 40, 85, 130 and 175, which keeps them inside the 200
  // rows.
  float y = 40;
  for (Style const& s : kStyles) {
    written.push_back(AddText(doc, doc, 150, y, s.text, s.apply));
    y += 45;
  }
  // The second style is the one selected layer. In the list from Items it stands at index 3, after
  // "Under", "Inside" and the first style, and the last check of this test uses that index.
  written[1]->selected = true;
  AddLayer(doc, 5, 5, 4, 4, 0x00AABBCC)->name = TKVStringUTF8("Over");

  canvas* read = Read(Write(doc));
  ASSERT_TRUE(read);
  EXPECT_TRUE(texttest::alerts.empty());
  EXPECT_TRUE(g_messages.empty()) << "nothing was left out";
  std::vector<cruiser*> const before = Items(doc), after = Items(read);
  // Needed before the loop, which uses the indices of the first list on the second.
  ASSERT_EQ(after.size(), before.size());
  auto* underRead = dynamic_cast<picture*>(after[0]);
  ASSERT_TRUE(underRead);
  EXPECT_EQ(underRead->first_member(), after[1]) << "the level-2 text stays in the image layer";
  EXPECT_EQ(after[1]->name.ToUTF8(), "Inside");
  for (std::size_t i = 0; i < before.size(); ++i) {
    auto* a = dynamic_cast<text_cruiser*>(before[i]);
    if (!a) continue;
    auto* b = dynamic_cast<text_cruiser*>(after[i]);
    ASSERT_TRUE(b) << i;
    SCOPED_TRACE(a->name.ToUTF8());
    // Comparing the packed bytes covers settings that have no check of their own here. Bounds,
    // name and selection belong to the layer and are compared separately.
    EXPECT_EQ(Packed(b), Packed(a)) << "every setting of the record";
    EXPECT_EQ(b->name.ToUTF8(), a->name.ToUTF8());
    EXPECT_EQ(b->bounds.top, a->bounds.top);
    EXPECT_EQ(b->bounds.left, a->bounds.left);
    EXPECT_EQ(b->bounds.bottom, a->bounds.bottom);
    EXPECT_EQ(b->bounds.right, a->bounds.right);
    EXPECT_EQ(b->selected, a->selected);
    // The text must point to the new document; the old one is a different object with its own
    // transforms.
    EXPECT_EQ(b->text->doc, read) << "the text belongs to the document read";
    EXPECT_EQ(b->text->view_transforms, &read->transforms) << "and is edited through its views";
  }
  EXPECT_EQ(read->current_layer, after[3]) << "the selected text layer is current";
}

// The record keeps a text's centre in whole pixels: a text laid out between pixels comes back
// with its box's corner where it was and its centre less than a pixel away.
TEST_F(NativeText, ATextBetweenWholePixelsKeepsTheCornerOfItsBox) {
  canvas* doc = Keep(MakeDocument(100, 200, Colour));
  // The centre is moved by 0.7 and 0.6 of a pixel inside the style callback, so AddText computes
  // the bounds after the move.
  text_cruiser* a = AddText(doc, doc, 80, 50, "Between", [](CTextObject& t) {
    Vector2D c;
    t.GetCenter(c);
    t.SetCenter(Vector2D(c.x + 0.7f, c.y + 0.6f));
  });
  canvas* read = Read(Write(doc));
  ASSERT_TRUE(read);
  auto* b = dynamic_cast<text_cruiser*>(read->first_member());
  ASSERT_TRUE(b);
  // Just the top left corner has to match exactly; the centre is allowed its rounding below.
  EXPECT_EQ(b->bounds.top, a->bounds.top);
  EXPECT_EQ(b->bounds.left, a->bounds.left);
  Vector2D was, is;
  text_object(a)->GetCenter(was);
  text_object(b)->GetCenter(is);
  EXPECT_LT(std::abs(is.x - was.x), 1.0f);
  EXPECT_LT(std::abs(is.y - was.y), 1.0f);
}

// The resource types of the first text record of `file`.
std::vector<std::string> TextRecordResources(Bytes const& file) {
  // Bit 0x0080 of the word at offset 8 marks a text record. The search stops after the first one,
  // and a file without any gives an empty list.
  std::vector<std::string> types;
  for (std::size_t r : Records(file))
    if (BE16(file, r + 8) & 0x0080) {
      for (auto const& res : Resources(file, r)) types.push_back(res.type);
      break;
    }
  return types;
}

// What the layer holds besides its text comes back: a name of its own, hidden and locked, a note.
// A layer that has none of them keeps its record to TEXT and TXGL, as files of earlier versions
// have it, and reads back named after its text.
TEST_F(NativeText, ATextLayersOwnNameFlagsAndNoteReadBack) {
  struct Case {
    char const* what;
    char const* name;  // null: named after its text
    std::uint32_t flags;
    char const* note;
    // The types expected in the record, in file order: IPAR appears for a name of its own or for
    // flags, NOTE for a note.
    std::vector<std::string> resources;
    char const* read_name = nullptr;  // when it differs from the name
  };
  std::vector<std::string> const plain = {"TEXT", "TXGL"};
  // 130 letters of 2 bytes each make 260 bytes. A limit of 255 would split the 128th letter, so
  // the expected name ends after 127 letters, at byte 254.
  std::string long_name;
  for (int i = 0; i < 130; ++i) long_name += "é";
  std::string const cut_name = long_name.substr(0, 254);
  // The cases keep bare pointers into long_name and cut_name, so neither string may change or end
  // while the table is in use.
  Case const cases[] = {
      {"named after its text", nullptr, 0, nullptr, plain},
      {"renamed", "Überschrift ✓", 0, nullptr, {"TEXT", "TXGL", "IPAR"}},
      {"a name longer than the record holds: cut before a character that does not fit",
       long_name.c_str(),
       0,
       nullptr,
       {"TEXT", "TXGL", "IPAR"},
       cut_name.c_str()},
      {"hidden", nullptr, kCruiserHidden, nullptr, {"TEXT", "TXGL", "IPAR"}},
      {"locked", nullptr, kCruiserLocked, nullptr, {"TEXT", "TXGL", "IPAR"}},
      {"with a note", nullptr, 0, "Check the kerning", {"TEXT", "TXGL", "NOTE"}},
      {"all of them", "Title", kCruiserHidden | kCruiserLocked, "Draft", {"TEXT", "TXGL", "IPAR", "NOTE"}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    canvas* doc = Keep(MakeDocument(100, 200, Colour));
    text_cruiser* a = AddText(doc, doc, 60, 40, "Heading", [](CTextObject&) {});
    ASSERT_TRUE(a);
    // Taken before the renaming below, since it is the name expected back when a case sets none.
    std::string const derived = a->name.ToUTF8();
    if (c.name) a->name.FromCPtr(c.name);
    // Assigned, not added, so the value read back can be compared with the case's flags exactly.
    a->flags = c.flags;
    if (c.note) {
      // The note is passed as a length byte followed by its characters: "Draft" becomes 5 and then
      // the five letters. The length must fit one byte.
      unsigned char note[256] = {};
      note[0] = static_cast<unsigned char>(std::strlen(c.note));
      std::memcpy(note + 1, c.note, note[0]);
      a->AddNote(note);
    }
    Bytes const file = Write(doc);
    EXPECT_EQ(TextRecordResources(file), c.resources);
    g_messages.clear();
    canvas* read = Read(file);
    ASSERT_TRUE(read);
    EXPECT_TRUE(g_messages.empty());
    auto* b = dynamic_cast<text_cruiser*>(read->first_member());
    ASSERT_TRUE(b);
    // Three outcomes in order: the cut name where one is given, else the case's own name, else the
    // name derived from the text.
    EXPECT_EQ(b->name.ToUTF8(), c.read_name ? c.read_name : c.name ? std::string(c.name) : derived);
    EXPECT_EQ(b->flags, c.flags);
    EXPECT_EQ(b->is_hidden(), (c.flags & kCruiserHidden) != 0);
    if (c.note) {
      ASSERT_TRUE(b->note);
      EXPECT_EQ(std::string(reinterpret_cast<char const*>(b->note + 1), b->note[0]), c.note);
    } else {
      // A layer without a note may hold either no note at all or an empty one.
      EXPECT_TRUE(!b->note || b->note[0] == 0);
    }
    // Name, flags and note are stored beside the text and must leave its own record unchanged.
    EXPECT_EQ(Packed(b), Packed(a)) << "the text itself";
  }
}

// The TEXT resource of the first text record of `file`: where its data starts, and its length.
std::pair<std::size_t, std::size_t> TextData(Bytes const& file) {
  // Turns the resource's offset within its entry into a position in the file, so the tests can
  // patch the bytes directly. A start of 0 means that no TEXT resource was found.
  for (std::size_t r : Records(file))
    if (BE16(file, r + 8) & 0x0080)
      for (auto const& res : Resources(file, r))
        if (res.type == "TEXT") return {res.start + res.dataOffset, res.dataLength};
  return {0, 0};
}

TEST_F(NativeText, TextRecordsWithoutUsableTextAreLeftOutAndTheLayersAfterThemRead) {
  canvas* doc = Keep(MakeDocument(100, 200, Colour));
  AddText(doc, doc, 80, 50, "Words", [](CTextObject& t) { t.TryToChangeFont("DejaVu Serif"); });
  AddLayer(doc, 0, 0, 2, 2, 0x00445566)->name = TKVStringUTF8("After");
  Bytes const file = Write(doc);
  std::size_t const data = TextData(file).first;
  ASSERT_NE(data, 0u);
  // Overwrites bytes in a copy of the file without changing its size, so records and offsets stay
  // where they were. The replacement must end within the file, as std::copy does not check.
  auto patched = [&](std::size_t at, Bytes const& with) {
    Bytes bytes = file;
    std::copy(with.begin(), with.end(), bytes.begin() + std::ptrdiff_t(at));
    return bytes;
  };
  // The type of the resource entry sits 18 bytes before its data (no name).
  Bytes const no_text = patched(data - 14, {'X', 'E', 'X', 'T'});
  // The big-endian word at data + 4 is the length of the text, here raised to 1023; the one at
  // data + 6 is the length of the font name, raised to 127. Neither fits the record.
  Bytes const long_text = patched(data + 4, {0x03, 0xFF});
  Bytes const long_font = patched(data + 6, {0x00, 0x7F});
  // The entry's data length, 6 bytes before its data.
  Bytes const short_record = patched(data - 6, {0, 0, 0, 40});
  // The font name follows the 76-byte header and the 5 letters of "Words". The assertion below
  // checks this place before it is patched. A length of 40, as in the short record, ends inside
  // that header.
  std::size_t const font = data + 76 + 5;
  ASSERT_EQ(std::string(reinterpret_cast<char const*>(&file[font]), 12), "DejaVu Serif");
  // As long as "DejaVu Serif", 12 characters, so the stored length stays right and only the name
  // is unknown.
  Bytes const other_font = patched(font, {'N', 'o', 'S', 'u', 'c', 'h', 'F', 'o', 'n', 't', 'X', 'Y'});

  struct Case {
    char const* what;
    Bytes bytes;
    // Whether the text layer survives. An unknown font is no damage: the layer stays and no
    // warning is given.
    bool kept;
  };
  Case const cases[] = {
      {"no TEXT resource", no_text, false},
      {"a text longer than the record", long_text, false},
      {"a font name longer than the record", long_font, false},
      {"a record shorter than its header", short_record, false},
      {"a font that is not installed: the first font stands in", other_font, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    g_messages.clear();
    texttest::alerts.clear();
    canvas* read = Read(c.bytes);
    ASSERT_TRUE(read) << "the document opens";
    EXPECT_TRUE(texttest::alerts.empty());
    std::vector<cruiser*> const items = Items(read);
    ASSERT_FALSE(items.empty());
    // Checked in every case: "After" is the topmost layer and must be read whatever became of the
    // text before it.
    EXPECT_EQ(items.back()->name.ToUTF8(), "After");
    EXPECT_EQ(items.size(), c.kept ? 2u : 1u);
    EXPECT_EQ(g_messages, c.kept ? std::vector<std::string>{} : std::vector<std::string>{kPartialReadKey});
  }
}

}  // namespace
