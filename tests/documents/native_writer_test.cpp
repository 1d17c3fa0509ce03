// Writing native documents: the bytes of a document without layers against a fixture checked by
// hand, a coded document with mask channels read back through the raster stream's reader, and a
// layered document's chain of records (layers, a layer mask, a group, a text layer, a skipped
// plug-in layer) with their flags, resources, names and padding.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "document_test_support.h"
#include "documents/DocumentsHooks.h"
#include "documents/riff/RiffWrite.h"
#include "kvcore/files/KVByteStreams.h"
#include "mosaic/MosaicChunk.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Shape.h"
#include "picture/records/DigitalWet.h"
#include "picture/model/TextCruiser.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

namespace {

using namespace doctest;

// For the small documents here each pixel is distinct and each of its three low bytes differs, so
// a swapped row, column or byte shows up: row 1, column 2 gives 0x00102042.
std::uint32_t Pixel(short v, short h) { return 0x00102030u + std::uint32_t(v) * 16 + std::uint32_t(h); }

// write_RIFF returns true when it fails, hence EXPECT_FALSE. The expectation is not fatal, so
// after a failure the caller still gets whatever bytes reached the stream.
Bytes Write(canvas* doc, bool settings = false, bool previews = false) {
  TKVMemoryStream out;
  EXPECT_FALSE(write_RIFF(&out, doc, settings, false, previews));
  return out.bytes();
}

TEST(NativeWriter, ADocumentWithoutLayersMatchesItsFixture) {
  canvas* doc = MakeDocument(2, 3, Pixel);
  ASSERT_TRUE(doc);
  // Raw rows let the pixels be compared byte for byte. They also set the lowest flag bit: 3 here,
  // against 2 for a coded document.
  doc->save_uncompressed = 1;
  Bytes const bytes = Write(doc);
  doc->Dispose();

  // These fields fill 64 bytes. The later tests read them by offset: chunk 0 at 14, the chunk
  // table at 26, the dictionary count at 34, top and left at 36 and the next record at 56.
  Bytes expected = {
      0x00, 0x02, 0x20, 0x00,                    // version
      0x00, 0x02, 0x00, 0x03,                    // rows, width
      0x00, 0x03, 0x00, 0x07, 0x01, 0x00,        // flags 3, kind 7, 256 levels
      0x00, 0x00, 0x01, 0x68,                    // chunk 0 at 320 + 8 x 5
      0,    0,    0,    0,    0,    0,    0, 0,  // chunks 1 and 2 absent
      0x00, 0x00, 0x01, 0x40,                    // chunk table at 320
      0x00, 0x48, 0x00, 0x00,                    // 72 dpi
      0x00, 0x00,                                // no dictionary
      0,    0,    0,    0,                       // top, left
      0x3F, 0xE6, 0x66, 0x66,                    // 1.8
      0,    0,    0,    0,    0,    0,    0, 0,  // wet rectangle
      0,    0,    0,    0,                       // no resources
      0,    0,    0,    0,                       // the last record
      0,    0,    0,    0,                       // feather
  };
  // The 256 levels, an identity ramp, follow the header, which puts the chunk table at 64 + 256 =
  // 320.
  for (int i = 0; i < 256; ++i) expected.push_back(std::uint8_t(i));
  // The chunk table: slot 0 of kind 7 at 360, four empty slots.
  Bytes const table = {0, 7, 0, 0, 0, 0, 0x01, 0x68};
  expected.insert(expected.end(), table.begin(), table.end());
  // Four empty slots of 8 bytes bring the file to 360, where slot 0 says the pixels start.
  expected.insert(expected.end(), 32, 0);
  for (short v = 0; v < 2; ++v)
    for (short h = 0; h < 3; ++h) {
      std::uint32_t const p = Pixel(v, h);
      // Pixels are stored high byte first, so 0x00102042 becomes 00 10 20 42. Two rows of three
      // pixels end the file at 384 bytes, with nothing after them.
      expected.insert(expected.end(),
                      {std::uint8_t(p >> 24), std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
    }
  EXPECT_EQ(bytes, expected);
}

// The rows of one chunk through the raster stream's reader.
Bytes ReadChunk(Bytes const& file, short slot, long rowBytes) {
  TKVMemoryStream in(file);
  RIFF_IO_Block* b = ri_open(&in, 256, 0);
  EXPECT_TRUE(b);
  // The expectation above does not stop the function, so a null block has to be turned away before
  // it is used.
  if (!b) return {};
  Bytes rows;
  if (ri_chunk(b, slot)) {
    // The buffer has four bytes more than a row. They are dropped when the row is copied out
    // below.
    Bytes row(std::size_t(rowBytes) + 4);
    // Any result but kRiffRowDone ends the loop, the normal end and an error alike. Callers
    // therefore check the size of what they get before they index into it.
    while (ri_scan(b, row.data()) == kRiffRowDone)
      rows.insert(rows.end(), row.begin(), row.begin() + rowBytes);
  }
  ri_close(b);
  return rows;
}

TEST(NativeWriter, CodedPlanesAndMaskChannelsReadBack) {
  short const H = 19, W = 23;
  // Multiplying by 0x010101 repeats one level in the three colour bytes. Row 2, column 3 gives 74
  // + 33 = 107, or 0x6B, and so the pixel 0x6B6B6B.
  canvas* doc =
      MakeDocument(H, W, [](short v, short h) { return std::uint32_t((v * 37 + h * 11) % 251) * 0x010101u; });
  ASSERT_TRUE(doc);
  // The fourth argument is the channel's polarity, 0 here and 1 for the second channel. The
  // samples reach 18 x 10 + 22 = 202, so they fit in a byte without wrapping.
  user_mask* first = AddMaskChannel(doc, H, W, 0, [](short v, short h) { return std::uint8_t(v * 10 + h); });
  first->opacity = 0x1234;
  first->color = 0xFF00AA55;
  first->visible = 1;
  // The name is a length byte followed by its characters, with no terminating zero.
  first->name[0] = 4;
  std::memcpy(first->name + 1, "Edge", 4);
  AddMaskChannel(doc, H, W, 1, [](short v, short h) { return std::uint8_t(255 - v - h); });
  Bytes const file = Write(doc);

  EXPECT_EQ(BE16(file, 8), 0x0002) << "coded document flags";
  // D counts the dictionary's entries of four bytes, which lie between the 256 levels and the
  // chunk table. Its value depends on the pixels, so the test asks just that it is above zero and
  // derives the later offsets from it.
  std::uint16_t const D = BE16(file, 34);
  EXPECT_GT(D, 0);
  EXPECT_EQ(BE32(file, 26), 320u + 4 * D) << "chunk table after the dictionary";
  // A document without mask channels has five slots, and each channel adds one: 5 + 2 = 7. Chunk 0
  // follows the table directly.
  EXPECT_EQ(BE32(file, 14), 320u + 4 * D + 8 * 7) << "seven slots: two mask channels";
  // The chunk table names slots 0, 3 and 4.
  std::size_t const table = 320 + 4 * std::size_t(D);
  EXPECT_EQ(BE16(file, table), 7);
  EXPECT_EQ(BE16(file, table + 3 * 8), 8);
  EXPECT_EQ(BE16(file, table + 4 * 8), 8);
  // Four bytes at a slot's start cover its kind and the two bytes after it, not its offset, so
  // zero here means that the slot has no kind.
  EXPECT_EQ(BE32(file, table + 8), 0u);
  EXPECT_EQ(BE32(file, table + 2 * 8), 0u);
  EXPECT_EQ(BE32(file, table + 5 * 8), 0u);

  Bytes const colour = ReadChunk(file, 0, 4L * W);
  // A fatal check, because the loop below indexes the rows without looking at their size again.
  ASSERT_EQ(colour.size(), std::size_t(4 * W * H));
  for (short v = 0; v < H; ++v)
    for (short h = 0; h < W; ++h) {
      std::uint32_t got;
      std::memcpy(&got, &colour[std::size_t(4 * (v * W + h))], 4);
      // The pattern leaves the top byte unset, so the comparison masks it off.
      ASSERT_EQ(got & 0xFFFFFF, std::uint32_t((v * 37 + h * 11) % 251) * 0x010101u) << v << "," << h;
    }
  Bytes const inverted = ReadChunk(file, 3, W);
  Bytes const plain = ReadChunk(file, 4, W);
  ASSERT_EQ(inverted.size(), std::size_t(W * H));
  ASSERT_EQ(plain.size(), std::size_t(W * H));
  for (short v = 0; v < H; ++v)
    for (short h = 0; h < W; ++h) {
      // Row 2, column 3 holds 23 and comes back as 232. The second channel has polarity 1 and
      // comes back unchanged.
      EXPECT_EQ(inverted[std::size_t(v * W + h)], 255 - (v * 10 + h)) << "polarity 0 stores 255 - v";
      EXPECT_EQ(plain[std::size_t(v * W + h)], 255 - v - h);
    }

  auto const resources = Resources(file, 0);
  // One MASK resource per channel, with ids from 1 in channel order and no name on the entry
  // itself. The channel's own name is inside the data.
  ASSERT_EQ(resources.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(resources[std::size_t(i)].type, "MASK");
    EXPECT_EQ(resources[std::size_t(i)].id, i + 1);
    EXPECT_EQ(resources[std::size_t(i)].dataLength, 104u);
    EXPECT_EQ(resources[std::size_t(i)].nameField, 0);
  }
  // The channel's data holds the polarity at 0, visibility at 1, opacity at 2, colour at 4 and the
  // name, length byte first, at 40.
  std::size_t const data = resources[0].start + resources[0].dataOffset;
  EXPECT_EQ(file[data], 0);
  EXPECT_EQ(file[data + 1], 1);
  EXPECT_EQ(BE16(file, data + 2), 0x1234);
  EXPECT_EQ(BE32(file, data + 4), 0xFF00AA55u);
  EXPECT_EQ(file[data + 40], 4);
  EXPECT_EQ(std::string(reinterpret_cast<char const*>(&file[data + 41]), 4), "Edge");
  EXPECT_EQ(file[resources[1].start + resources[1].dataOffset], 1);
  FreeMaskChannels(doc);
  doc->Dispose();
}

// Wet paint that never dries and is not applied.
class StillWet : public DigitalWet {
 public:
  // Paint that is not dry makes the write store the wet plane and the wet rectangle, both checked
  // below.
  bool AllDry() const override { return false; }
  void ApplyWetPaint(uint32_t*, uint32_t*, long, long) override {}
  void ApplyWetPaintLayer(uint32_t*, uint32_t*, long, long) override {}
  // Four different numbers, so that two swapped sides would show in the record.
  Rect GetWetRect() const override { return Rect{1, 2, 3, 4}; }
};

TEST(NativeWriter, WetPaintAndDepthTakeSlotsTwoAndAfterTheMaskChannels) {
  // Three rows of two pixels: a row of colour takes 8 bytes and a row of mask samples 2.
  canvas* doc = MakeDocument(3, 2, Pixel);
  doc->save_uncompressed = 1;
  AddMaskChannel(doc, 3, 2, 1, [](short v, short h) { return std::uint8_t(v * 2 + h); });
  doc->digital_wet = new StillWet;
  ASSERT_TRUE(make_picture_plane(doc, kWetPlane, 0x01020304, kTileDataColour));
  ASSERT_TRUE(make_picture_plane(doc, kDepthPlane, 0x00008000, kTileDataColour));
  doc->show_impasto = 1;
  layer* l = AddLayer(doc, 0, 0, 2, 2, 0x00AABBCC);
  l->digital_wet = new StillWet;
  ASSERT_TRUE(make_picture_plane(l, kWetPlane, 0x05060708, kTileDataColour));
  Bytes const file = Write(doc);

  // One mask channel and depth: m + 6 = 7 slots; the mask channel in 3, slot 4 left empty, depth in
  // 3 + m + 1 = 5 of kind 9, slot 6 empty.
  std::size_t const table = 320;
  EXPECT_EQ(BE32(file, 26), 320u);
  std::uint32_t const rowBytes = 2 * 4;
  // With the table ending at 376, colour takes 376 to 400, the wet plane 400 to 424, the mask's
  // six samples 424 to 430, and depth starts at 430 with no padding in between.
  std::uint32_t const first = 320 + 8 * 7;
  struct Slot {
    int slot;
    std::uint16_t kind;
    std::uint32_t offset;
  };
  for (Slot s : {Slot{0, 7, first}, Slot{1, 0, 0}, Slot{2, 7, first + 3 * rowBytes},
                 Slot{3, 8, first + 6 * rowBytes}, Slot{4, 0, 0}, Slot{5, 9, first + 6 * rowBytes + 6}}) {
    EXPECT_EQ(BE16(file, table + 8 * std::size_t(s.slot)), s.kind) << "slot " << s.slot;
    EXPECT_EQ(BE32(file, table + 8 * std::size_t(s.slot) + 4), s.offset) << "slot " << s.slot;
  }
  // The header repeats the offsets of the first three slots at 14, 18 and 22, so slot 2 is at 14 +
  // 8.
  EXPECT_EQ(BE32(file, 14 + 8), first + 3 * rowBytes) << "slot 2 mirrored in the header";
  EXPECT_EQ(BE32(file, first + 3 * rowBytes), 0x01020304u);
  // Each mask sample equals its own index, v x 2 + h, so byte 3 of the chunk must hold 3.
  EXPECT_EQ(file[first + 6 * rowBytes + 3], 3) << "the mask sample at row 1, column 1";
  EXPECT_EQ(BE32(file, first + 6 * rowBytes + 6), 0x00008000u);

  // The layer's wet rectangle at 44, its wet plane in slot 2.
  std::size_t const layerRecord = Records(file)[1];
  EXPECT_EQ(BE16(file, layerRecord + 44), 1);
  EXPECT_EQ(BE16(file, layerRecord + 46), 2);
  EXPECT_EQ(BE16(file, layerRecord + 48), 3);
  EXPECT_EQ(BE16(file, layerRecord + 50), 4);
  // Offsets in a layer count from the start of its own record. A layer has no levels table, so its
  // slots start at 64; five of them and two colour rows of 8 bytes put the wet plane at 64 + 40 +
  // 16 = 120.
  EXPECT_EQ(BE32(file, layerRecord + 64 + 8 * 2 + 4), 64u + 8 * 5 + 2 * 8);
  FreeMaskChannels(doc);
  doc->Dispose();
}

// The length is odd on purpose, so that the resource needs a padding byte. The handle holds the
// five letters without a terminating zero.
char** PackFiveBytes(text_cruiser*) {
  char** h = FullNewHandle(5);
  std::memcpy(*h, "hello", 5);
  return h;
}
// Null stands for a packer that failed, which is not the same as having no packer: the first fails
// the write, the second leaves the text out.
char** PackNothing(text_cruiser*) { return nullptr; }

// Pointers to the items of one document, kept so that a test can change an item before the write.
// The tests dispose of doc alone and must not use the other pointers after that.
struct Layered {
  canvas* doc = nullptr;
  layer* bottom = nullptr;
  layer* masked = nullptr;
  cruiser_group* group = nullptr;
  layer* inner = nullptr;
  text_cruiser* text = nullptr;
  cruiser_plugin* plugin = nullptr;
};

// The order in which items are added is the order of the records: bottom, masked and its mask,
// group and its inner layer, then text. The tests rely on it when they index records, so a new
// item shifts those numbers.
Layered MakeLayered() {
  Layered d;
  d.doc = MakeDocument(8, 10, [](short, short) { return 0x00FFFFFFu; });
  d.bottom = AddLayer(d.doc, 1, 2, 3, 4, 0x00112233);
  d.bottom->name = TKVStringUTF8("Under");
  // Level and selection are set here to reach the layer's properties, where they are read back at
  // 28 and 8.
  d.bottom->depth = 1;
  d.bottom->selected = true;
  d.masked = AddLayer(d.doc, 0, 0, 2, 2, 0x00445566);
  // A mask of two rows and three columns that starts at column 1, so it differs from its layer in
  // both place and width. The fill 200 is 0xC8 in the pixels.
  initialize_layer_mask(d.masked, Rect{0, 1, 2, 4}, Rect{0, 1, 2, 4}, 200);
  d.group = AddItem(d.doc, make_empty_cruiser_group());
  d.group->name = TKVStringUTF8("Group");
  // Added to the group and not to the document, so its record follows the group's.
  d.inner = AddLayer(d.group, 4, 4, 2, 3, 0x00778899);
  d.text = AddItem(d.doc, new text_cruiser);
  d.text->bounds = {2, 3, 5, 9};
  d.plugin = AddItem(d.doc, new cruiser_plugin);  // zero size: no record
  return d;
}

TEST(NativeWriter, LayersGroupsMasksAndTextMakeAChainOfRecords) {
  Layered d = MakeLayered();
  d.doc->save_uncompressed = 1;
  // The hook must be in place before the write, since without a packer there would be no text
  // record.
  ScopedHook pack(documents_hooks().pack_text, PackFiveBytes);
  Bytes const file = Write(d.doc);
  std::vector<std::size_t> const records = Records(file);
  ASSERT_EQ(records.size(), 7u) << "document, two layers, a layer mask, a group, its layer, the text";

  struct Expected {
    std::uint32_t version;
    std::uint16_t flags;
    std::uint16_t rows, width;
    std::uint16_t top, left;
    std::vector<std::string> resources;
  };
  // Flag bits to read here: 0x0001 marks raw pixels, so the group and the text lack it; 0x0040
  // marks the layer mask; 0x0080 sets the text apart from the group; 0x0100 is on every record but
  // the document.
  std::vector<Expected> const expected = {
      {0x22000, 0x0003, 8, 10, 0, 0, {}},
      {0x22000, 0x0711, 3, 4, 1, 2, {"IPAR"}},
      {0x22000, 0x0511, 2, 2, 0, 0, {"IPAR"}},
      {0x20000, 0x0151, 2, 3, 0, 1, {}},
      {0x20000, 0x0110, 0, 0, 0, 0, {"IPAR"}},
      {0x22000, 0x0511, 2, 3, 4, 4, {"IPAR"}},
      {0x20000, 0x0190, 0, 0, 2, 3, {"TEXT", "TXGL"}},
  };
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::size_t const r = records[i];
    Expected const& e = expected[i];
    SCOPED_TRACE("record " + std::to_string(i));
    EXPECT_EQ(BE32(file, r), e.version);
    EXPECT_EQ(BE16(file, r + 8), e.flags);
    EXPECT_EQ(BE16(file, r + 4), e.rows);
    EXPECT_EQ(BE16(file, r + 6), e.width);
    EXPECT_EQ(BE16(file, r + 36), e.top);
    EXPECT_EQ(BE16(file, r + 38), e.left);
    std::vector<std::string> types;
    // Types are collected in file order, so the comparison checks the order of the resources as
    // well as their presence.
    for (auto const& res : Resources(file, r)) types.push_back(res.type);
    EXPECT_EQ(types, e.resources);
    // Every record starts at an even offset; field 56 is the record's own length, 0 for the last.
    EXPECT_EQ(r % 2, 0u);
    std::size_t const next = i + 1 < records.size() ? records[i + 1] - r : 0;
    EXPECT_EQ(BE32(file, r + 56), next);
  }

  // The first layer: opacity at 30, chunk 0 after its five-slot table, its rows raw.
  std::size_t const first = records[1];
  EXPECT_EQ(BE16(file, first + 30), 65535);
  EXPECT_EQ(BE32(file, first + 14), 64u + 8 * 5);
  EXPECT_EQ(BE32(file, first + 64 + 8 * 5), 0x00112233u);
  // Its properties: selected, level 1, opacity and name.
  auto const ipar = Resources(file, first)[0];
  std::size_t const p = ipar.start + ipar.dataOffset;
  // Within these 544 bytes the selection is at 8, the level at 28, the opacity at 30 and the name,
  // length byte first, at 32.
  EXPECT_EQ(ipar.dataLength, 544u);
  EXPECT_EQ(file[p + 8], 1);
  EXPECT_EQ(BE16(file, p + 28), 1);
  EXPECT_EQ(BE16(file, p + 30), 65535);
  EXPECT_EQ(file[p + 32], 5);
  EXPECT_EQ(std::string(reinterpret_cast<char const*>(&file[p + 33]), 5), "Under");

  // The layer mask: the settings float (fill 200 + 256 enabled + 512 for the flag every new mask
  // has) and grey pixels 0xFF, v, v, v.
  std::size_t const mask = records[3];
  float settings;
  // The file keeps the float's bits high byte first. BE32 gives them in machine order, and memcpy
  // turns them into a float without breaking the aliasing rules.
  std::uint32_t bits = BE32(file, mask + 40);
  std::memcpy(&settings, &bits, 4);
  EXPECT_EQ(settings, 968.0f);
  // The mask has no slot table, so its pixels follow the 64-byte header at once.
  EXPECT_EQ(BE32(file, mask + 14), 64u);
  EXPECT_EQ(BE32(file, mask + 64), 0xFFC8C8C8u);

  // The text: five bytes of data padded to even, counted in the entry's size; the level as a word.
  auto const text = Resources(file, records[6]);
  EXPECT_EQ(text[0].dataLength, 5u);
  // An entry has 18 fixed bytes: 18 + 5 + 1 = 24. The data length stays 5, so a reader can tell
  // the padding from the data.
  EXPECT_EQ(text[0].length, 18u + 5 + 1);
  EXPECT_EQ(file[text[0].start + 18 + 5], 0);
  EXPECT_EQ(text[1].dataLength, 2u);
  EXPECT_EQ(BE16(file, text[1].start + 18), 1);

  FreeMaskChannels(d.doc);
  d.doc->Dispose();
}

TEST(NativeWriter, AnItemWhosePackerFailsFailsTheWrite) {
  Layered d = MakeLayered();
  ScopedHook pack(documents_hooks().pack_text, PackNothing);
  std::vector<short> alerts;
  // The hook takes a plain function pointer, so the lambda cannot capture the local vector. A
  // static can be reached without a capture, and it is pointed at this run's vector before the
  // hook is set.
  static std::vector<short>* sink = nullptr;
  sink = &alerts;
  ScopedHook alert(picture_hooks().stop_alert, [](short id) { sink->push_back(id); });
  TKVMemoryStream out;
  EXPECT_TRUE(write_RIFF(&out, d.doc, false, false, false));
  // The user is told once, with alert 11, even though records before the text were already
  // handled.
  EXPECT_EQ(alerts, std::vector<short>{11});
  d.doc->Dispose();
}

TEST(NativeWriter, WithoutATextPackerTheTextLayerIsLeftOut) {
  Layered d = MakeLayered();
  // A null hook is no error: Write still expects success, and the chain is the usual seven records
  // less the text.
  ScopedHook pack(documents_hooks().pack_text, nullptr);
  Bytes const file = Write(d.doc);
  EXPECT_EQ(Records(file).size(), 6u);
  d.doc->Dispose();
}

TEST(NativeWriter, SettingsResourcesInOrderWithTheirNames) {
  // Supplies the packer for the MOSA resource that is checked last.
  ScopedHook pack(documents_hooks().pack_mosaic, pack_mosaic_tiles);
  canvas* doc = MakeDocument(4, 4, [](short, short) { return 0x00808080u; });
  doc->paper_color = 0x00F0E0D0;
  doc->wrap_enabled = 1;
  doc->wrap_mode = 2;
  doc->wrap_shift = 3;
  // A length byte, then the text. The letter n is no hex digit, so the escape ends after 05.
  unsigned char note[] = "\x05notes";
  doc->AddNote(note);
  Bytes const file = Write(doc, true, false);
  auto const res = Resources(file, 0);
  ASSERT_EQ(res.size(), 5u);
  EXPECT_EQ(res[0].type, "PCOL");
  EXPECT_EQ(res[0].name, "Paper Color");
  EXPECT_EQ(res[0].nameField, 12) << "11 characters and the length byte";
  EXPECT_EQ(BE32(file, res[0].start + res[0].dataOffset), 0x00F0E0D0u);
  EXPECT_EQ(res[1].type, "NOTE");
  EXPECT_EQ(res[1].name, "Note Text");
  EXPECT_EQ(res[1].nameField, 10);
  // The note takes a fixed 256 bytes, however short its text is.
  EXPECT_EQ(res[1].dataLength, 256u);
  EXPECT_EQ(res[2].type, "WRAP");
  EXPECT_EQ(res[2].nameField, 0);
  std::size_t const wrap = res[2].start + res[2].dataOffset;
  // Enabled 1, mode 2 and shift 3 are stored low byte first here, unlike the paper colour above,
  // which is high byte first.
  EXPECT_EQ(Bytes(file.begin() + long(wrap), file.begin() + long(wrap) + 12),
            (Bytes{1, 0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0}));
  // Every document keeps its rulers' and guides' switches: a new one's are hidden, in inches.
  EXPECT_EQ(res[3].type, "RULR");
  EXPECT_EQ(res[3].dataLength, 14u);
  std::size_t const rulers = res[3].start + res[3].dataOffset;
  EXPECT_EQ(Bytes(file.begin() + long(rulers), file.begin() + long(rulers) + 14),
            (Bytes{0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // And its mosaic, an empty one in 8 bytes.
  EXPECT_EQ(res[4].type, "MOSA");
  ASSERT_EQ(res[4].dataLength, 8u);
  std::size_t const mosaic = res[4].start + res[4].dataOffset;
  EXPECT_EQ(Bytes(file.begin() + long(mosaic), file.begin() + long(mosaic) + 8),
            (Bytes{0xFF, 0xFE, 0, 0, 0, 0, 0, 0}));
  doc->Dispose();
}

TEST(NativeWriter, NamesOfFiveAndSixCharactersTakeSixAndEightBytes) {
  TKVMemoryStream out;
  // The entries are written through the stream functions directly, without a document, so that
  // just names and padding matter.
  RIFF_IO_Block* b = ro_open(&out, 0, 0, 7, 0, true, -1);
  ASSERT_TRUE(b);
  RIFF_Header const zero{};
  // Resources reads the stream as a record starting at offset 0, so 64 bytes of header space must
  // be there before the first entry.
  out.write(reinterpret_cast<char const*>(&zero), 64);
  b->header.flags = 0x0110;
  // The literal is split because B is a hex digit: written as one string, the escape would swallow
  // it and the length byte would be lost.
  unsigned char five[] =
      "\x05"
      "Brush";
  unsigned char six[] =
      "\x06"
      "Pencil";
  std::uint8_t data[3] = {1, 2, 3};
  ro_AddResource(b, data, 3, 0x58585858, 1, five);
  ro_AddResource(b, data, 3, 0x58585858, 2, six);
  // The list of resources has to be ended before the block is closed.
  ro_EndResources(b);
  ro_close(b, false);
  auto const res = Resources(out.bytes(), 0);
  ASSERT_EQ(res.size(), 2u);
  // The length byte counts towards the even size: 5 + 1 = 6 needs no padding, while 6 + 1 = 7 is
  // padded to 8.
  EXPECT_EQ(res[0].nameField, 6);
  // The odd three bytes of data get a padding byte of their own: 28 bytes in total here, 30 for
  // the longer name.
  EXPECT_EQ(res[0].length, 18u + 6 + 3 + 1);
  EXPECT_EQ(res[1].nameField, 8);
  EXPECT_EQ(res[1].length, 18u + 8 + 3 + 1);
}

}  // namespace

namespace {

// The settings float is fill + 256 if enabled + 512 if inverted, as in 17 + 256 + 512 = 785. The
// fill stays below 256, so the three parts never overlap, and whole numbers this small are exact
// in a float, so plain equality will do.
TEST(NativeWriter, TheLayerMaskSettingsCarryFillEnabledAndInverted) {
  struct Case {
    std::uint8_t fill;
    bool enabled, inverted;
    float settings;
  };
  Case const cases[] = {
      {200, true, false, 456.0f},  {200, true, true, 968.0f}, {0, false, true, 512.0f},
      {255, false, false, 255.0f}, {17, true, true, 785.0f},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.fill) << " " << c.enabled << " " << c.inverted);
    // A new document for each case, as the write and Dispose use it up.
    Layered d = MakeLayered();
    ScopedHook pack(documents_hooks().pack_text, PackFiveBytes);
    d.masked->layer_mask->fill = c.fill;
    d.masked->layer_mask->enabled = c.enabled;
    d.masked->layer_mask->flag = c.inverted;
    Bytes const file = Write(d.doc);
    std::vector<std::size_t> const records = Records(file);
    ASSERT_GE(records.size(), 4u);
    // Confirms that record 3 is the mask before its field at 40 is read, since other records keep
    // something else there.
    ASSERT_EQ(BE16(file, records[3] + 8) & 0x0040, 0x0040) << "a layer-mask record";
    float settings;
    std::uint32_t const bits = BE32(file, records[3] + 40);
    std::memcpy(&settings, &bits, 4);
    EXPECT_EQ(settings, c.settings);
    d.doc->Dispose();
  }
}

// The progress displays of a write: what was started, the fractions shown, how many were closed.
struct ProgressSeen {
  int started = 0, done = 0;
  std::vector<float> fractions;
};
// The progress hooks are lambdas without captures, so they reach the test's counters through this
// pointer. It must be set before a write starts.
ProgressSeen* g_progress = nullptr;

TEST(NativeWriter, TheProgressPreparesThenCountsEveryRowToTheEnd) {
  ProgressSeen seen;
  g_progress = &seen;
  ScopedHook start(picture_hooks().progress_start, [](char const*) { ++g_progress->started; });
  ScopedHook report(picture_hooks().progress_report, [](float f) { g_progress->fractions.push_back(f); });
  ScopedHook done(picture_hooks().progress_done, [] { ++g_progress->done; });
  ScopedHook pack(documents_hooks().pack_text, PackFiveBytes);
  for (bool raw : {false, true}) {
    SCOPED_TRACE(raw ? "raw" : "coded");
    // Assigning to seen clears the counts but keeps its address, so g_progress stays valid for the
    // next round.
    seen = ProgressSeen{};
    Layered d = MakeLayered();
    d.doc->save_uncompressed = raw ? 1 : 0;
    Write(d.doc);
    // Coded: the document's statistics, the layer mask's statistics and the write itself.
    EXPECT_EQ(seen.started, raw ? 1 : 3);
    EXPECT_EQ(seen.done, seen.started) << "every display is closed";
    ASSERT_FALSE(seen.fractions.empty());
    EXPECT_FLOAT_EQ(seen.fractions.back(), 1.0f);
    // The displays of a coded write share one list, so the range is checked for all of them, but
    // the final 1.0 just for the last report.
    for (float f : seen.fractions) {
      EXPECT_GT(f, 0.0f);
      EXPECT_LE(f, 1.0f);
    }
    d.doc->Dispose();
  }
  // The counters are local to the test, so the pointer must not outlive them.
  g_progress = nullptr;
}

}  // namespace
