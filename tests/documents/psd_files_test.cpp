// Photoshop documents: what the writer puts in the file (read back with the tests' own parser),
// files opened back into the same layers, masks, resolution and guides, and damaged or refused
// files that give a clear message and no document.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "document_test_support.h"
#include "documents/DocumentsHooks.h"
#include "documents/opening/ImportTarget.h"
#include "documents/psd/PhotoshopFiles.h"
#include "documents/psd/PsdWrite.h"
#include "base/ParamText.h"
#include "documents/psd/PsdBytes.h"
#include "kvcore/files/KVByteStreams.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Shape.h"
#include "picture/records/CanvasRecords.h"
#include "psd_test_parser.h"

namespace {

using namespace doctest;
using psdtest::Bytes;

// The hooks are plain function pointers, so the lambdas put into them can capture nothing and
// can't reach the fixture's members. They record through these two pointers instead, which SetUp
// aims at the current test's vectors.
std::vector<short>* g_alerts = nullptr;
std::vector<std::string>* g_messages = nullptr;

// Height and width differ so that a reader or writer that swaps rows and columns gives a wrong
// result.
constexpr short kHeight = 10, kWidth = 12;

// Each channel stays inside its byte over the 10 by 12 document: red reaches 180, green 165 and
// blue 100, so nothing carries into the next channel. Pixel (4, 5) is 80, 75, 45, that is
// 0xFF504B2D. A larger document would need smaller factors.
std::uint32_t DocPixel(short v, short h) {
  return 0xFF000000u | std::uint32_t(v * 20) << 16 | std::uint32_t(h * 15) << 8 | std::uint32_t((v + h) * 5);
}

// Stores a Pascal string: a length byte, then the characters with no terminator. Nothing here
// checks the room at out, and a text past 255 characters would not fit its length byte.
void SetName(unsigned char* out, char const* text) {
  std::string const s(text);
  out[0] = std::uint8_t(s.size());
  std::copy(s.begin(), s.end(), out + 1);
}

// Inserting after list.prev, the last entry of the circular list, appends the guide, so guides are
// written to the file in the order of the calls. The position is 16.16 fixed point, in pixels.
one_guide_rec* Guide(queue& list, std::int32_t position) {
  auto* g = new one_guide_rec;
  g->position = position;
  insqueue(list.prev, g);
  return g;
}

// Builds one document that holds something of each kind the format must carry: a visible and a
// hidden layer, a layer mask, two mask channels and three guides. The tests write it with Written,
// then either parse the bytes on their own or read them back with Open, and compare with the
// members kept here.
class PsdFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    g_alerts = &alerts_;
    g_messages = &messages_;
    doc_ = MakeDocument(kHeight, kWidth, DocPixel);
    ASSERT_NE(doc_, nullptr);
    doc_->resolution = 300;
    doc_->resolution_unit = 1;
    // A half-transparent screen layer inside the document.
    wash_ = AddLayer(doc_, 2, 3, 4, 5, 0);
    // The top byte is transparency, 0 being opaque. It climbs by 12 a pixel to 19 * 12 = 228, so
    // each of the 20 pixels has its own value and a shifted or transposed plane is noticed.
    for (short r = 0; r < 4; ++r)
      for (short c = 0; c < 5; ++c) {
        std::uint32_t const p = std::uint32_t((r * 5 + c) * 12) << 24 | std::uint32_t(200 - r) << 16 |
                                std::uint32_t(c * 40) << 8 | std::uint32_t(r * c);
        RIP_pb_put(wash_->plane(kColourPlane), r, c, 1, &p);
      }
    // Opacity has 16 bits in memory and 8 in the file. Multiplying by 257 maps 255 to 65535
    // exactly, so this value is written as 128 and loses nothing on the way back.
    wash_->opacity = 128 * 257;
    // Method 12 is written under the blend key "scrn"; the ink layer's method 8 becomes "norm".
    wash_->layer_composite_method = 12;
    wash_->name = TKVStringUTF8("Paper wash");
    // A hidden layer reaching past the document's top and right, with a disabled layer mask.
    ink_ = AddLayer(doc_, -2, 7, 5, 8, 0x00102030);
    ink_->flags |= kCruiserHidden;
    ink_->layer_composite_method = 8;
    ink_->name = TKVStringUTF8("Ink");
    // The tests ask the mask for its rectangle through GetFullRect, rather than assume it is the
    // one passed here. The 200 is the value that holds outside the mask's stored pixels, written
    // as the mask's fill.
    EXPECT_TRUE(initialize_layer_mask(ink_, Rect{0, 0, kHeight, kWidth}, Rect{1, 8, 4, 11}, 200));
    ink_->layer_mask->enabled = 0;
    Rect const full = ink_->layer_mask->GetFullRect();
    // The row number goes into the high four bits and the column into the low four, so a mask that
    // comes back shifted by a row or column differs. This holds while the mask is at most 16 by
    // 16. Rows and columns count from the mask's own corner, not the document's.
    for (int r = 0; r < full.bottom - full.top; ++r) {
      std::vector<std::uint8_t> row(std::size_t(full.right - full.left));
      for (std::size_t c = 0; c < row.size(); ++c) row[c] = std::uint8_t(r * 16 + int(c));
      RIP_pb_put_mask_packed(ink_->layer_mask->database, r, 0, int(row.size()), row.data());
    }
    sky_ = AddMaskChannel(doc_, kHeight, kWidth, 0, [](short v, short h) { return std::uint8_t(v * h); });
    SetName(sky_->name, "Sky");
    sky_->color = 0xFF3366CC;
    // The file keeps a mask channel's opacity as a whole percentage: 32768 becomes 50. Half of
    // 65535 is 32767.5, so the reader has to round up to give 32768 again.
    sky_->opacity = 32768;
    figure_ =
        AddMaskChannel(doc_, kHeight, kWidth, 1, [](short v, short h) { return std::uint8_t(255 - v - h); });
    SetName(figure_->name, "Figure");
    figure_->color = 0xFF00FF00;
    figure_->opacity = 65535;
    ASSERT_NE(doc_->guides, nullptr);
    Guide(doc_->guides->vertical, 3 * 65536 + 32768);  // 3.5 pixels
    Guide(doc_->guides->vertical, 9 * 65536);
    Guide(doc_->guides->horizontal, 2 * 65536);
  }
  // The mask channels are reached through their document, so they have to be freed before it is
  // disposed of. Documents returned by Open are released here too, and a test must not dispose of
  // them itself.
  void TearDown() override {
    for (canvas* d : opened_) {
      FreeMaskChannels(d);
      d->Dispose();
    }
    FreeMaskChannels(doc_);
    doc_->Dispose();
  }

  // Turns the document into the writer's model and writes that to memory. With masks false the
  // mask channels are left out of the model, while layers, layer masks and guides stay. A failed
  // write is reported but the bytes are still returned.
  Bytes Written(bool compressed, bool masks = true) {
    TKVMemoryStream out;
    EXPECT_EQ(psd::write_document(out, psd_document_of(doc_, masks), compressed), psd::WriteResult::kOk);
    return out.bytes();
  }
  // Only the last part of the path appears in messages, as "Study.psd". The final argument lets
  // the reader report errors; the truncation test passes false to keep it quiet. A null result is
  // not recorded, so TearDown sees real documents only.
  canvas* Open(Bytes const& bytes) {
    TKVMemoryStream in(bytes);
    canvas* doc = open_PhotoShop(&in, TKVStringUTF8("/scratch/Study.psd"), false, false, false, true);
    if (doc) opened_.push_back(doc);
    return doc;
  }
  // The layer's pixels over its bounds, as the writer reads them.
  static std::vector<std::uint32_t> Pixels(layer* l) {
    std::vector<std::uint32_t> out;
    // Bounds are in document coordinates, while the plane counts from the layer's origin, so the
    // origin is taken off each position. Two layers can then be compared even if their planes
    // start at different places.
    for (short v = l->bounds.top; v < l->bounds.bottom; ++v)
      for (short h = l->bounds.left; h < l->bounds.right; ++h) {
        std::uint32_t p = 0;
        RIP_pb_get(l->plane(kColourPlane), short(v - l->origin_v), short(h - l->origin_h), 1, &p);
        out.push_back(p);
      }
    return out;
  }
  // Rows and columns are read from the mask's own corner; the rectangle gives the size alone, not
  // an offset. Pass the mask's full rectangle, or the whole document for a mask channel.
  static std::vector<std::uint8_t> MaskBytes(user_mask* m, Rect const& r) {
    std::vector<std::uint8_t> out(std::size_t((r.bottom - r.top) * (r.right - r.left)));
    for (int v = 0; v < r.bottom - r.top; ++v)
      RIP_pb_get_mask_packed(m->database, v, 0, r.right - r.left, &out[std::size_t(v * (r.right - r.left))],
                             false);
    return out;
  }

  canvas* doc_ = nullptr;
  layer* wash_ = nullptr;
  layer* ink_ = nullptr;
  user_mask* sky_ = nullptr;
  user_mask* figure_ = nullptr;
  std::vector<canvas*> opened_;
  // These must outlive the hooks declared below them, which write into them through the global
  // pointers.
  std::vector<short> alerts_;
  std::vector<std::string> messages_;
  ScopedHook<void (*)(short)> alert_{picture_hooks().stop_alert, [](short id) { g_alerts->push_back(id); }};
  ScopedHook<short (*)(std::string const&, MessageBoxType)> box_{
      documents_hooks().message_box, [](std::string const& key, MessageBoxType) -> short {
        g_messages->push_back(key);
        return 1;
      }};
};

// Takes the written file apart without the reader, so that an error the reader and writer share
// can't hide. It goes through the file in order: header, resources, layer records, channel data,
// merged image.
TEST_F(PsdFiles, TheFileHoldsEveryLayerMaskAndResourceWithLengthsThatAddUp) {
  for (bool compressed : {true, false}) {
    SCOPED_TRACE(compressed ? "compressed" : "uncompressed");
    Bytes const bytes = Written(compressed);
    psdtest::File const f = psdtest::Parse(bytes);
    EXPECT_EQ(f.channels, 5);  // three colours and two mask channels
    EXPECT_EQ(f.height, kHeight);
    EXPECT_EQ(f.width, kWidth);
    EXPECT_EQ(f.resourceIds, (std::vector<int>{1005, 1006, 1007, 1032}));
    // 300 dots per inch in 16.16, inches in every unit field.
    EXPECT_EQ(f.resources.at(1005), (Bytes{0x01, 0x2C, 0, 0, 0, 1, 0, 1, 0x01, 0x2C, 0, 0, 0, 1, 0, 1}));
    // Two Pascal strings back to back take 4 + 7 = 11 bytes, and a zero brings them to an even 12.
    Bytes const names{3, 'S', 'k', 'y', 6, 'F', 'i', 'g', 'u', 'r', 'e', 0};
    EXPECT_EQ(f.resources.at(1006), names);
    // Each mask channel takes 14 bytes: colour space, four 16-bit colour components, opacity in
    // percent, a kind byte and a pad. A colour byte is doubled to fill 16 bits, 0x33 becoming
    // 0x3333, and the top byte of the mask's colour is not written.
    Bytes const display{0, 0, 0x33, 0x33, 0x66, 0x66, 0xCC, 0xCC, 0, 0, 0, 50,  0, 0,
                        0, 0, 0,    0,    0xFF, 0xFF, 0,    0,    0, 0, 0, 100, 1, 0};
    EXPECT_EQ(f.resources.at(1007), display);
    // A 16-byte header with the version at 0 and the count at 12 is followed by five bytes a
    // guide: a position in 1/32 pixel, then 0 for vertical or 1 for horizontal. The guides start
    // at 16, 21 and 26. Going from 16.16 to 1/32 divides by 2048: 229376 gives 112.
    Bytes const& guides = f.resources.at(1032);
    ASSERT_EQ(guides.size(), 16u + 3 * 5 + 1);  // padded to even
    EXPECT_EQ(psdtest::Be32(guides, 0), 1u);
    EXPECT_EQ(psdtest::Be32(guides, 12), 3u);
    EXPECT_EQ(psdtest::Be32(guides, 16), 112u);  // 3.5 pixels in 1/32
    EXPECT_EQ(guides.at(20), 0);
    EXPECT_EQ(psdtest::Be32(guides, 21), 288u);
    EXPECT_EQ(psdtest::Be32(guides, 26), 64u);
    EXPECT_EQ(guides.at(30), 1);

    // Records run from the bottom up: the document's own plane as the background, then the wash,
    // then the ink.
    ASSERT_EQ(f.count, 3);
    ASSERT_EQ(f.records.size(), 3u);
    psdtest::Record const& bg = f.records[0];
    EXPECT_EQ((std::vector<std::int32_t>{bg.top, bg.left, bg.bottom, bg.right}),
              (std::vector<std::int32_t>{0, 0, kHeight, kWidth}));
    // The background is opaque, so it has the three colour channels and no transparency channel.
    ASSERT_EQ(bg.channels.size(), 3u);
    // The plain wash layer has 0x28. The background adds bit 0, and the hidden ink layer adds bit
    // 1, which gives 0x2A.
    EXPECT_EQ(bg.flags, 0x29);
    EXPECT_EQ(bg.blend, "norm");
    EXPECT_EQ(bg.opacity, 255);
    psdtest::Record const& wash = f.records[1];
    EXPECT_EQ((std::vector<std::int32_t>{wash.top, wash.left, wash.bottom, wash.right}),
              (std::vector<std::int32_t>{2, 3, 6, 8}));
    EXPECT_EQ(wash.blend, "scrn");
    EXPECT_EQ(wash.opacity, 128);
    EXPECT_EQ(wash.flags, 0x28);
    EXPECT_EQ(wash.name, "Paper wash");
    EXPECT_FALSE(wash.hasMask);
    psdtest::Record const& ink = f.records[2];
    // The layer is written whole, not clipped to the 10 by 12 document: it starts two rows above
    // the top and ends at column 15.
    EXPECT_EQ((std::vector<std::int32_t>{ink.top, ink.left, ink.bottom, ink.right}),
              (std::vector<std::int32_t>{-2, 7, 3, 15}));
    EXPECT_EQ(ink.flags, 0x2A);
    EXPECT_EQ(ink.blend, "norm");
    ASSERT_TRUE(ink.hasMask);
    Rect const full = ink_->layer_mask->GetFullRect();
    EXPECT_EQ((std::vector<std::int32_t>(ink.mask, ink.mask + 4)),
              (std::vector<std::int32_t>{full.top, full.left, full.bottom, full.right}));
    EXPECT_EQ(ink.maskFill, 200);
    EXPECT_EQ(ink.maskFlags, 2);  // placed with the layer, disabled
    // The order of the blocks counts here as well as their presence.
    EXPECT_EQ(ink.blocks, (std::vector<std::string>{"luni", "lnsr", "lyid", "clbl", "infx", "knko", "lspf",
                                                    "lclr", "fxrp"}));
    // Layer ids count from 1 in record order, the background included.
    EXPECT_EQ(psdtest::Be32(bg.blockData.at("lyid"), 0), 1u);
    EXPECT_EQ(psdtest::Be32(ink.blockData.at("lyid"), 0), 3u);
    EXPECT_EQ(psdtest::Be32(bg.blockData.at("lnsr"), 0), 0x62676E64u);  // "bgnd"
    EXPECT_EQ(psdtest::Be32(ink.blockData.at("luni"), 0), 3u);          // "Ink" in three units

    // Channel data: every channel's length is its bytes, and its rows decode to the pixels.
    for (psdtest::Record const& r : f.records)
      for (psdtest::Channel const& c : r.channels) {
        // Even an empty channel starts with its two-byte compression word, which is read next.
        ASSERT_GE(c.data.size(), 2u);
        EXPECT_EQ((c.data[0] << 8 | c.data[1]), compressed ? 1 : 0) << r.name << " channel " << c.id;
      }
    // Ids 0 to 2 are red, green and blue, -1 is transparency and -2 the layer mask. A missing
    // channel uses ADD_FAILURE because gtest's ASSERT macros can't be used in a function that
    // returns a value.
    auto plane = [](psdtest::Record const& r, short id, std::size_t rows, std::size_t columns) {
      for (psdtest::Channel const& c : r.channels)
        if (c.id == id) return psdtest::Decode(c.data, rows, columns);
      ADD_FAILURE() << "no channel " << id;
      return Bytes{};
    };
    std::vector<std::uint32_t> const washPixels = Pixels(wash_);
    Bytes red, alpha;
    for (std::uint32_t p : washPixels) {
      red.push_back(std::uint8_t(p >> 16));
      // The file's alpha is opacity, the reverse of the top byte in memory: the first pixel's 0
      // becomes 255 and the last one's 228 becomes 27.
      alpha.push_back(std::uint8_t(255 - (p >> 24)));
    }
    EXPECT_EQ(plane(wash, 0, 4, 5), red);
    EXPECT_EQ(plane(wash, -1, 4, 5), alpha);
    EXPECT_EQ(plane(ink, -2, std::size_t(full.bottom - full.top), std::size_t(full.right - full.left)),
              MaskBytes(ink_->layer_mask, full));
    Bytes bgBlue;
    for (short v = 0; v < kHeight; ++v)
      for (short h = 0; h < kWidth; ++h) bgBlue.push_back(std::uint8_t(DocPixel(v, h)));
    EXPECT_EQ(plane(bg, 2, kHeight, kWidth), bgBlue);

    // The merged image: the composite, then the mask channels in order.
    ASSERT_EQ(f.merged.size(), 5u);
    EXPECT_EQ(f.mergedCompression, compressed ? 1 : 0);
    EXPECT_EQ(f.merged[3], MaskBytes(sky_, Rect{0, 0, kHeight, kWidth}));
    EXPECT_EQ(f.merged[4], MaskBytes(figure_, Rect{0, 0, kHeight, kWidth}));
    // The length can be worked out beforehand only for raw data, since the size of a packed row
    // depends on its pixels.
    if (!compressed) {
      EXPECT_EQ(f.sectionLength, psd::uncompressed_layer_section_length(psd_document_of(doc_, true)));
    }
  }
}

// The first half leaves out only the mask channels. The second writes a document with no layers,
// masks or guides, whose layer section is therefore empty and whose resolution is the one resource
// left.
TEST_F(PsdFiles, FilesWithoutLayersOrMasksHoldTheMergedImageAlone) {
  // Without mask channels saved the header has three channels and no 1006 or 1007.
  psdtest::File const f = psdtest::Parse(Written(true, false));
  EXPECT_EQ(f.channels, 3);
  EXPECT_EQ(f.resourceIds, (std::vector<int>{1005, 1032}));

  canvas* flat = MakeDocument(3, 4, DocPixel);
  flat->resolution = 300;
  flat->resolution_unit = 2;  // shown in centimetres: 118.11 per centimetre
  TKVMemoryStream out;
  ASSERT_EQ(psd::write_document(out, psd_document_of(flat, true), true), psd::WriteResult::kOk);
  psdtest::File const plain = psdtest::Parse(out.bytes());
  EXPECT_EQ(plain.sectionLength, 0u);
  EXPECT_EQ(plain.resourceIds, (std::vector<int>{1005}));
  // Unit 2 stores the resolution per centimetre, still in 16.16: 300 / 2.54 = 118.11, which is
  // 7740472 in the file. Byte 5 of the resource is the low byte of the unit word.
  EXPECT_EQ(psdtest::Be32(plain.resources.at(1005), 0), std::uint32_t(std::lround(300 / 2.54 * 65536)));
  EXPECT_EQ(plain.resources.at(1005).at(5), 2);
  EXPECT_EQ(plain.mergedCompression, 1);
  ASSERT_EQ(plain.merged.size(), 3u);
  // The shifts 16, 8 and 0 pick red, green and blue, and 2 - shift / 8 turns them into the channel
  // indexes 0, 1 and 2.
  for (int shift : {16, 8, 0}) {
    Bytes expected;
    for (short v = 0; v < 3; ++v)
      for (short h = 0; h < 4; ++h) expected.push_back(std::uint8_t(DocPixel(v, h) >> shift));
    EXPECT_EQ(plain.merged[std::size_t(2 - shift / 8)], expected) << "channel at bit " << shift;
  }
  // This document did not come from Open, so TearDown doesn't know of it.
  flat->Dispose();
}

TEST_F(PsdFiles, SavedFilesOpenIntoTheSameLayersMasksResolutionAndGuides) {
  for (bool compressed : {true, false}) {
    SCOPED_TRACE(compressed ? "compressed" : "uncompressed");
    canvas* doc = Open(Written(compressed));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->height, kHeight);
    EXPECT_EQ(doc->width, kWidth);
    EXPECT_FLOAT_EQ(doc->resolution, 300.0f);
    EXPECT_EQ(doc->resolution_unit, 1);
    for (short v = 0; v < kHeight; ++v) {
      std::uint32_t row[kWidth];
      RIP_pb_get(doc->plane(kColourPlane), v, 0, kWidth, row);
      // The background has no transparency channel in the file, so the top byte is left out of the
      // comparison.
      for (short h = 0; h < kWidth; ++h)
        ASSERT_EQ(row[h] & 0xFFFFFF, DocPixel(v, h) & 0xFFFFFF) << v << "," << h;
    }
    std::vector<layer*> layers;
    // The list is circular and doc->members is its head, not an entry, so the walk ends on coming
    // back to it. The cast is right only because this document holds nothing but layers.
    for (queue* q = doc->members.next; q != &doc->members; q = q->next)
      layers.push_back(static_cast<layer*>(q));
    // Three records were written, but the background becomes the document's own plane and is not a
    // member.
    ASSERT_EQ(layers.size(), 2u);
    struct Expect {
      layer* saved;
      layer* read;
      short method;
    } const pairs[] = {{wash_, layers[0], 12}, {ink_, layers[1], 8}};
    for (Expect const& e : pairs) {
      SCOPED_TRACE(e.saved->name.ToUTF8());
      EXPECT_EQ(e.read->name.ToUTF8(), e.saved->name.ToUTF8());
      EXPECT_EQ(e.read->bounds.top, e.saved->bounds.top);
      EXPECT_EQ(e.read->bounds.left, e.saved->bounds.left);
      EXPECT_EQ(e.read->bounds.bottom, e.saved->bounds.bottom);
      EXPECT_EQ(e.read->bounds.right, e.saved->bounds.right);
      // The file's one byte drops what lies between multiples of 257: 33000 would be written as
      // 128 and come back as 32896.
      EXPECT_EQ(e.read->opacity, e.saved->opacity / 257 * 257);
      EXPECT_EQ(e.read->layer_composite_method, e.method);
      EXPECT_EQ(e.read->is_hidden(), e.saved->is_hidden());
      EXPECT_EQ(e.read->use_mask, 1);
      // Covers the parts of the ink layer outside the document too, which must survive the trip.
      EXPECT_EQ(Pixels(e.read), Pixels(e.saved));
    }
    layer_mask const* lm = layers[1]->layer_mask;
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ(layers[0]->layer_mask, nullptr);
    Rect const full = ink_->layer_mask->GetFullRect(), got = lm->GetFullRect();
    EXPECT_EQ(std::vector<short>({got.top, got.left, got.bottom, got.right}),
              std::vector<short>({full.top, full.left, full.bottom, full.right}));
    EXPECT_EQ(MaskBytes(layers[1]->layer_mask, got), MaskBytes(ink_->layer_mask, full));
    EXPECT_EQ(lm->fill, 200);
    EXPECT_EQ(lm->enabled, 0);
    EXPECT_EQ(lm->flag, 1);

    std::vector<user_mask*> masks;
    for (queue* q = doc->user_masks.next; q != &doc->user_masks; q = q->next)
      masks.push_back(static_cast<user_mask*>(q));
    ASSERT_EQ(masks.size(), 2u);
    user_mask const* savedMasks[] = {sky_, figure_};
    for (std::size_t k = 0; k < 2; ++k) {
      // The length byte is part of the comparison, and bytes beyond the name's end are left out
      // because they mean nothing.
      EXPECT_EQ(std::string(reinterpret_cast<char const*>(masks[k]->name), masks[k]->name[0] + 1u),
                std::string(reinterpret_cast<char const*>(savedMasks[k]->name), savedMasks[k]->name[0] + 1u));
      EXPECT_EQ(masks[k]->color, savedMasks[k]->color);
      EXPECT_EQ(masks[k]->opacity, savedMasks[k]->opacity);
      EXPECT_EQ(masks[k]->viewMasked, savedMasks[k]->viewMasked);
      EXPECT_EQ(MaskBytes(masks[k], Rect{0, 0, kHeight, kWidth}),
                MaskBytes(const_cast<user_mask*>(savedMasks[k]), Rect{0, 0, kHeight, kWidth}));
    }
    ASSERT_NE(doc->guides, nullptr);
    auto positions = [](queue const& list) {
      std::vector<std::int32_t> out;
      for (queue* q = list.next; q != &list; q = q->next)
        out.push_back(static_cast<one_guide_rec*>(q)->position);
      return out;
    };
    // Guides come back at whole pixels.
    EXPECT_EQ(positions(doc->guides->vertical), (std::vector<std::int32_t>{3 * 65536, 9 * 65536}));
    EXPECT_EQ(positions(doc->guides->horizontal), (std::vector<std::int32_t>{2 * 65536}));
  }
  EXPECT_TRUE(alerts_.empty());
  EXPECT_TRUE(messages_.empty());
}

// Offsets of the fields the damage cases change, found by walking the written file.
struct Landmarks {
  std::size_t guides = 0;  // the data of resource 1032
  // The first byte after the layer section's length, so the length itself is at section - 4.
  std::size_t section = 0;
  std::size_t merged = 0;  // the merged image's compression word
};

// Relies on the plain form of the files Written gives: a 26-byte header, an empty mode data block,
// then the resource length at 30 and the resources from 34. A resource with an empty name has a
// 12-byte head with its id at 4 and its size at 8. A foreign file with named resources would lead
// it astray.
Landmarks Find(Bytes const& b) {
  Landmarks m;
  std::size_t at = 30;
  std::size_t const end = 34 + psdtest::Be32(b, 30);
  for (at = 34; at < end;) {
    int const id = b.at(at + 4) << 8 | b.at(at + 5);
    std::size_t const size = psdtest::Be32(b, at + 8);
    if (id == 1032) m.guides = at + 12;
    // The stored size leaves out the pad byte: a resource of 3 bytes moves on by 12 + 3 + 1 = 16.
    at += 12 + size + (size % 2);
  }
  m.section = end + 4;
  m.merged = m.section + psdtest::Be32(b, end);
  return m;
}

// Photoshop files are big-endian. Using at() makes an offset beyond the file throw instead of
// writing outside the vector.
void Put16(Bytes& b, std::size_t at, unsigned v) {
  b.at(at) = std::uint8_t(v >> 8);
  b.at(at + 1) = std::uint8_t(v);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v >> 16);
  Put16(b, at + 2, v & 0xFFFF);
}

// Each case changes one field of a good file, so the message can be tied to that field.
TEST_F(PsdFiles, DamagedOrRefusedFilesSayWhatIsWrongAndMakeNoDocument) {
  Bytes const good = Written(true);
  Landmarks const at = Find(good);
  std::size_t const merged = at.merged;
  // Skips the compression word and the table of packed row lengths: 5 channels of 10 rows at 2
  // bytes each, so 102 bytes in all. The byte there is a PackBits control byte; 0x81 asks for 128
  // copies in a row 12 pixels wide.
  std::size_t const firstMergedRow = merged + 2 + 5 * kHeight * 2;
  struct Case {
    char const* what;
    // Offsets into the layer section: its first record starts at 6, after the layer data's length
    // and the layer count. That puts the record's bottom side at 14, the first channel's length at
    // 26 and the length of the extra data, after three channel entries and the blend fields, at
    // 54.
    std::function<void(Bytes&)> damage;
    char const* key;
    char const* detail;  // words the message carries
  } const cases[] = {
      {"not a Photoshop file", [](Bytes& b) { b[3] = 'X'; }, kPsdDamagedKey, "signature"},
      {"version 2", [](Bytes& b) { Put16(b, 4, 2); }, kPsdVersionKey, "version 2"},
      {"16 bits per channel", [](Bytes& b) { Put16(b, 22, 16); }, kPsdDepthKey, "16 bits"},
      {"CMYK", [](Bytes& b) { Put16(b, 24, 4); }, kPsdModeKey, "colour mode 4"},
      {"no channels", [](Bytes& b) { Put16(b, 12, 0); }, kPsdDamagedKey, "0 channels"},
      {"a huge size", [](Bytes& b) { Put32(b, 14, 0x7FFFFFFF); }, kPsdDamagedKey, "size"},
      {"resources longer than the file", [](Bytes& b) { Put32(b, 30, 0x00FFFFFF); }, kPsdDamagedKey,
       "resources"},
      {"more guides than the resource holds", [&](Bytes& b) { Put32(b, at.guides + 12, 1000); },
       kPsdDamagedKey, "guide"},
      {"a layer section longer than the file", [&](Bytes& b) { Put32(b, at.section - 4, 0x00FFFFFF); },
       kPsdDamagedKey, "layer section"},
      {"a channel longer than its section", [&](Bytes& b) { Put32(b, at.section + 26, 0x7FFFFFF0); },
       kPsdDamagedKey, "channel data"},
      {"a background claiming 30000 rows", [&](Bytes& b) { Put32(b, at.section + 14, 30000); },
       kPsdDamagedKey, "shorter than its pixels"},
      {"extra data that does not add up",
       [&](Bytes& b) { Put32(b, at.section + 54, psdtest::Be32(b, at.section + 54) + 4); }, kPsdDamagedKey,
       ""},
      {"merged compression 2", [&](Bytes& b) { Put16(b, merged, 2); }, kPsdCompressionKey, "compression 2"},
      {"a merged run past the row's end", [&](Bytes& b) { b.at(firstMergedRow) = 0x81; }, kPsdDamagedKey,
       "past the row's end"},
      {"merged rows cut short", [&](Bytes& b) { b.resize(b.size() - 3); }, kPsdDamagedKey, "merged"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bad = good;
    c.damage(bad);
    messages_.clear();
    alerts_.clear();
    // The message parameters are global and keep their text, so the previous case's words could
    // otherwise satisfy this one.
    platform::setParamText(2, "");
    EXPECT_EQ(Open(bad), nullptr);
    EXPECT_EQ(messages_, std::vector<std::string>{c.key});
    EXPECT_TRUE(alerts_.empty());
    // An empty detail is found in whatever text there is, so that case tests the message key
    // alone.
    EXPECT_NE(platform::paramText(2).find(c.detail), std::string::npos) << platform::paramText(2);
    EXPECT_EQ(platform::paramText(1), "Study.psd");
  }
  // Every truncation of the file is refused, and quietly when asked to be.
  for (std::size_t n = 0; n < good.size(); n += 5) {
    // Starts with an empty stream and cuts inside headers, lengths and pixel rows alike, in steps
    // of five bytes. These cuts must yield null with no message, since the last argument turns
    // reporting off.
    TKVMemoryStream in(Bytes(good.begin(), good.begin() + long(n)));
    messages_.clear();
    EXPECT_EQ(open_PhotoShop(&in, TKVStringUTF8("Study.psd"), false, false, false, false), nullptr) << n;
    EXPECT_TRUE(messages_.empty()) << n;
  }
  EXPECT_TRUE(alerts_.empty());
}

// A 2 x 2 RGB file of one layer record without channels over `rect` (top, left, bottom, right),
// with a layer mask over `mask` when it is given: the smallest file that reaches the layer's sides.
Bytes OneLayerFile(std::array<std::int32_t, 4> rect, std::optional<std::array<std::int32_t, 4>> mask) {
  // The 26-byte header: signature, version 1, six reserved bytes, 3 channels, height 2, width 2, 8
  // bits, colour mode 3 for RGB.
  Bytes b = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 2, 0, 8, 0, 3};
  auto put = [&](std::uint32_t v, int n) {
    for (int k = n - 1; k >= 0; --k) b.push_back(std::uint8_t(v >> (8 * k)));
  };
  put(0, 4);  // mode data
  put(0, 4);  // resources
  // The record is built apart from the file because two lengths that depend on its size come
  // before it.
  Bytes record;
  auto rec = [&](std::uint32_t v, int n) {
    for (int k = n - 1; k >= 0; --k) record.push_back(std::uint8_t(v >> (8 * k)));
  };
  // The cast keeps a negative side in two's complement: -40000 is written as 0xFFFF63C0.
  for (std::int32_t side : rect) rec(std::uint32_t(side), 4);
  rec(0, 2);  // no channels
  for (char c : std::string("8BIMnorm")) record.push_back(std::uint8_t(c));
  rec(0xFF000800, 4);  // opacity, clipping, flags, filler
  std::uint32_t const maskLength = mask ? 20 : 0;
  // The extra data holds the mask's length word and its data, the blending ranges' length word and
  // the padded name: 12 bytes without a mask, 32 with one.
  rec(4 + maskLength + 4 + 4, 4);
  rec(maskLength, 4);
  if (mask) {
    for (std::int32_t side : *mask) rec(std::uint32_t(side), 4);
    rec(0xFF00, 2);  // fill, flags
    // Two bytes of padding bring the mask data to 20: 16 for the sides, 2 for fill and flags, 2
    // here.
    rec(0, 2);
  }
  rec(0, 4);  // blending ranges
  rec(0, 4);  // an empty name, padded
  // The outer length covers the inner length word and the layer count as well as the record; the
  // inner one covers the count and the record. Without a mask the record is 46 bytes, so they are
  // 52 and 48.
  put(std::uint32_t(record.size() + 6), 4);
  put(std::uint32_t(record.size() + 2), 4);
  put(1, 2);
  b.insert(b.end(), record.begin(), record.end());
  put(0, 2);  // raw merged image
  // Two by two pixels in three raw channels take 12 bytes.
  b.resize(b.size() + 12, 0x80);
  return b;
}

// The file has 32-bit sides but a Rect has 16-bit ones. Cut down to 16 bits, 32800 would turn into
// -32736 and -40000 into 25536, so such files have to be refused before the sides are stored. The
// first case lies just inside the limit and must open.
TEST_F(PsdFiles, LayerRectanglesPastSixteenBitSidesAreRefusedWithTheirAlert) {
  using Sides = std::array<std::int32_t, 4>;
  struct Case {
    char const* what;
    Sides rect;
    std::optional<Sides> mask;
    bool opens;
  } const cases[] = {
      {"a layer just inside the sides", {32766, 0, 32767, 1}, std::nullopt, true},
      {"a layer whose bottom is past 32767", {32000, 0, 32800, 1}, std::nullopt, false},
      {"a layer whose right is past 32767", {0, 32000, 1, 32800}, std::nullopt, false},
      {"a layer far above and left", {-40000, -40000, -39999, -39999}, std::nullopt, false},
      {"a mask whose bottom is past 32767", {0, 0, 1, 1}, Sides{32000, 0, 32800, 1}, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.clear();
    alerts_.clear();
    platform::setParamText(2, "");
    canvas* doc = Open(OneLayerFile(c.rect, c.mask));
    EXPECT_EQ(doc != nullptr, c.opens);
    if (c.opens) continue;
    EXPECT_EQ(messages_, std::vector<std::string>{kPsdDamagedKey});
    EXPECT_NE(platform::paramText(2).find("rectangle out of range"), std::string::npos)
        << platform::paramText(2);
  }
}

// A shape has no record of its own in the file; its fill is written as a layer under the shape's
// name. The test looks at the writer's model, so no bytes are needed.
TEST_F(PsdFiles, AShapeIsWrittenAsTheLayersOfItsRenderings) {
  auto* s = AddItem(doc_, new shape);
  s->name = TKVStringUTF8("Box");
  // Its fill as the save path's rasterising leaves it: a layer over the shape's bounds.
  layer* fill = make_picture_scrap(2, 3, 0x00ABCDEF);
  // Two rows by three columns, which gives the six values expected in each plane. The origin is
  // set to the same corner, so the scrap's first pixel lies at the top left of the bounds.
  fill->bounds = {4, 1, 6, 4};
  fill->origin_v = 4;
  fill->origin_h = 1;
  fill->use_mask = 1;
  fill->opacity = 65535;
  s->fill_floater = fill;
  psd::Document const model = psd_document_of(doc_, false);
  ASSERT_EQ(model.layers.size(), 4u);  // background, two layers, the shape's fill
  psd::Layer const& rec = model.layers[3];
  EXPECT_EQ(rec.name, "Box");
  EXPECT_EQ(rec.rect, (psd::Rect32{4, 1, 6, 4}));
  EXPECT_EQ(rec.colour[0], psd::Plane(6, 0xAB));
  // The scrap's colour has a top byte of 0, which is opaque in memory and so 255 in the file.
  EXPECT_EQ(rec.alpha, psd::Plane(6, 255));
  EXPECT_EQ(fill->layer_mask, nullptr) << "the rendering's own mask is given back";
}

// The name is stored twice: in 8 bits in the record and as UTF-16 in the "luni" block. The first
// half shows the Unicode one being preferred, the second the 8-bit one serving when that block is
// not recognised.
TEST_F(PsdFiles, NamesOutsideAsciiAndTheLockTravelInTheirBlocks) {
  // "Café" and a character Mac Roman lacks; the layer locked.
  ink_->name.FromCPtr("Café 日");
  ink_->flags |= kCruiserLocked;
  Bytes const bytes = Written(true);
  psdtest::File const f = psdtest::Parse(bytes);
  ASSERT_EQ(f.records.size(), 3u);
  psdtest::Record const& ink = f.records[2];
  EXPECT_EQ(ink.name, std::string("Caf\x8E ?")) << "the 8-bit name in Mac Roman, the missing character as ?";
  Bytes const& luni = ink.blockData.at("luni");
  ASSERT_EQ(psdtest::Be32(luni, 0), 6u);
  std::u16string units;
  // The units follow a four-byte count, high byte first, so unit k is at 4 + 2k.
  for (std::size_t k = 0; k < 6; ++k) units.push_back(char16_t(luni.at(4 + 2 * k) << 8 | luni.at(5 + 2 * k)));
  EXPECT_EQ(units, u"Café 日");
  EXPECT_EQ(psdtest::Be32(ink.blockData.at("lspf"), 0), 0x80000007u) << "every protection";
  EXPECT_EQ(psdtest::Be32(f.records[1].blockData.at("lspf"), 0), 0u);

  canvas* doc = Open(bytes);
  ASSERT_NE(doc, nullptr);
  auto* wash = static_cast<cruiser*>(doc->members.next);
  auto* ink_back = static_cast<cruiser*>(doc->members.next->next);
  EXPECT_EQ(ink_back->name.ToUTF8(), "Café 日") << "the Unicode name is read back";
  EXPECT_TRUE(ink_back->flags & kCruiserLocked);
  EXPECT_FALSE(wash->flags & kCruiserLocked);

  // Without the Unicode blocks (their key changed to one no reader knows) the 8-bit name is read
  // as Mac Roman.
  ink_->name.FromCPtr("Café");
  Bytes plain = Written(true);
  std::string const key = "8BIMluni";
  int renamed = 0;
  for (auto at = std::search(plain.begin(), plain.end(), key.begin(), key.end()); at != plain.end();
       at = std::search(at, plain.end(), key.begin(), key.end())) {
    // Changing the key's last letter keeps every length as it was, so the file stays well formed.
    // It also stops the next search, which starts at this same place, from finding the block
    // again.
    at[7] = 'X';
    ++renamed;
  }
  // One block for each record, the background's included.
  EXPECT_EQ(renamed, 3);
  canvas* older = Open(plain);
  ASSERT_NE(older, nullptr);
  EXPECT_EQ(static_cast<cruiser*>(older->members.next->next)->name.ToUTF8(), "Café");
}

// A revert reads into a document that is already open, so a failure must leave its layers and
// pixels alone.
TEST_F(PsdFiles, ADamagedFileLeavesTheDocumentBeingRevertedAsItWas) {
  Bytes bad = Written(true);
  // The missing byte is the last of the merged image, so the damage shows only after the layers
  // and resources have been read.
  bad.resize(bad.size() - 1);
  // main_buffer is shared by the whole process, so it is put back before the results are looked
  // at. The calls in between use EXPECT, which lets the test go on to that line after a failure.
  canvas* const previous = canvas::main_buffer;
  canvas::main_buffer = doc_;
  TKVMemoryStream in(bad);
  EXPECT_EQ(open_PhotoShop(&in, TKVStringUTF8("Study.psd"), true, false, false, true), nullptr);
  canvas::main_buffer = previous;
  EXPECT_EQ(messages_, std::vector<std::string>{kPsdDamagedKey});
  // Comparing addresses shows that the same layers are still there, not equal copies of them.
  EXPECT_EQ(doc_->members.next, static_cast<queue*>(wash_));
  EXPECT_EQ(wash_->next, static_cast<queue*>(ink_));
  std::uint32_t p = 0;
  RIP_pb_get(doc_->plane(kColourPlane), 4, 5, 1, &p);
  EXPECT_EQ(p, DocPixel(4, 5));
}

TEST_F(PsdFiles, UnknownResourcesAndForeignSignaturesArePassedOver) {
  Bytes b = Written(true);
  Bytes extra;
  psd::put_code(extra, "8BIM");
  psd::put16(extra, 4000);
  psd::put16(extra, 0);
  psd::put32(extra, 3);
  psd::put_zeros(extra, 4);      // three bytes and the pad
  psd::put_code(extra, "MeSa");  // another program's resource 1005 is not a resolution
  psd::put16(extra, 1005);
  // The name's length byte and two characters make three bytes, so a zero evens it out. A reader
  // that assumed empty names would lose its place here.
  psd::put8(extra, 2);
  psd::put8(extra, 'x');
  psd::put8(extra, 'y');
  psd::put8(extra, 0);
  // The data has the size of a resolution record but is all zeros, so taking it for one would give
  // a resolution of 0.
  psd::put32(extra, 16);
  psd::put_zeros(extra, 16);
  // The new resources go in front of the written ones, so stepping over either by the wrong amount
  // would spoil the reading of those that follow. The section's length then has to grow by the
  // same 46 bytes.
  b.insert(b.begin() + 34, extra.begin(), extra.end());
  Put32(b, 30, psdtest::Be32(b, 30) + std::uint32_t(extra.size()));
  canvas* doc = Open(b);
  ASSERT_NE(doc, nullptr);
  EXPECT_FLOAT_EQ(doc->resolution, 300.0f);
  EXPECT_EQ(Pixels(static_cast<layer*>(doc->members.next)), Pixels(wash_));
}

TEST(PsdNames, LayerNamesBecomeAtMost32Utf16Units) {
  struct Case {
    char const* what;
    std::string name;
    std::u16string units;
  } const cases[] = {
      {"plain", "Ink", u"Ink"},
      {"accented", "Caf\xC3\xA9", u"Caf\u00E9"},
      {"beyond the basic plane", "a\xF0\x9F\x8E\xA8", u"a\xD83C\xDFA8"},
      {"a stray byte", "x\xE9y", u"x\u00E9y"},
      {"cut to 32", std::string(40, 'n'), std::u16string(32, u'n')},
      {"a pair is not split", std::string(31, 'n') + "\xF0\x9F\x8E\xA8", std::u16string(31, u'n')},
  };
  // The limit counts UTF-16 units, not characters. With 31 letters used, a character that needs
  // two units no longer fits and is dropped whole. A byte that is not valid UTF-8 is taken as the
  // character with that code: 0xE9 becomes U+00E9.
  for (Case const& c : cases) EXPECT_EQ(psd::name_units(c.name), c.units) << c.what;
}

// The file is put together by hand because it has a form the other tests don't produce: one
// channel, no resources and no layers. The single channel must be copied into red, green and blue.
TEST(PsdForeignFiles, GreyFilesGiveGreyInEveryColour) {
  Bytes b;
  psd::put_code(b, "8BPS");
  psd::put16(b, 1);
  psd::put_zeros(b, 6);
  psd::put16(b, 1);  // one channel
  psd::put32(b, 2);
  psd::put32(b, 3);
  psd::put16(b, 8);
  psd::put16(b, 1);  // greyscale
  psd::put32(b, 0);
  psd::put32(b, 0);  // no resources
  psd::put32(b, 0);  // no layers
  psd::put16(b, 0);  // raw
  for (std::uint8_t g : {0, 50, 100, 150, 200, 250}) psd::put8(b, g);
  TKVMemoryStream in(b);
  canvas* doc = open_PhotoShop(&in, TKVStringUTF8("Grey.psd"), false, false, false, true);
  ASSERT_NE(doc, nullptr);
  // With no resolution resource the document falls back to 72.
  EXPECT_FLOAT_EQ(doc->resolution, 72.0f);
  std::uint32_t row[3];
  // Row 1 holds the last three bytes, 150, 200 and 250, so its ends are 0x96 and 0xFA in each
  // colour.
  RIP_pb_get(doc->plane(kColourPlane), 1, 0, 3, row);
  EXPECT_EQ(row[0], 0xFF969696u);
  EXPECT_EQ(row[2], 0xFFFAFAFAu);
  short h = 0, w = 0;
  // The first stream has been read already, so the size is taken from a fresh one.
  TKVMemoryStream again(b);
  read_plopper_size(&again, &h, &w);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(w, 3);
  doc->Dispose();
}

}  // namespace
