// One document saved in every format and read back: pixel layers (a name outside ASCII, hidden,
// multiply, 75 % with a layer mask, locked), a group of two layers, a text layer, two guides, a
// mask channel and 150 dpi. The layered formats keep their layers, groups, names, visibility,
// opacity, lock and guides; every format keeps the resolution, and the TIFF with a channel the
// channel. Where tiffinfo and pngcheck are installed they read the written files without warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "KeptDocuments.h"
#include "document_test_support.h"
#include "documents/DocumentsHooks.h"
#include "documents/opening/OpenFiles.h"
#include "documents/psd/PsdBlendKeys.h"
#include "documents/saving/SafeSave.h"
#include "documents/saving/SaveOptions.h"
#include "image_format_support.h"
#include "picture/model/Compositor.h"
#include "picture/model/LayerMask.h"
#include "text/TextObject.h"
#include "text/TextObjectFixture.h"

namespace {

using namespace doctest;
using namespace imagetest;

bool Have(char const* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// What the command prints on both outputs, and its exit status.
std::string Output(std::string const& command, int* status = nullptr) {
  std::string out;
  if (std::FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    int const s = ::pclose(p);
    if (status) *status = s;
  }
  return out;
}

// One item of the layer list as a round trip should keep it.
struct Item {
  std::string name;
  std::string group;  // the group it is in; empty at the top level
  bool hidden = false;
  bool locked = false;
  bool masked = false;  // has a layer mask
  int opacity = -1;     // in 255ths; -1: not a pixel layer
  bool multiply = false;
  bool operator==(Item const&) const = default;
};

std::ostream& operator<<(std::ostream& out, Item const& i) {
  return out << '"' << i.name << "\" in \"" << i.group << "\" hidden " << i.hidden << " locked " << i.locked
             << " masked " << i.masked << " opacity " << i.opacity << " multiply " << i.multiply;
}

void Collect(cruiser_group* g, std::string const& group, std::vector<Item>& out) {
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    auto* c = static_cast<cruiser*>(q);
    Item item{c->name.ToUTF8(), group, c->is_hidden(), (c->flags & kCruiserLocked) != 0,
              c->layer_mask != nullptr};
    if (kind_of(c).own_planes) {
      auto* l = static_cast<layer*>(c);
      item.opacity = (l->opacity + 128) / 257;
      item.multiply = psd_blend_key(l->layer_composite_method, false) == psd::code("mul ");
    }
    out.push_back(item);
    if (kind_of(c).group) Collect(as_group(c), item.name, out);
  }
}

std::vector<Item> Items(canvas* doc) {
  std::vector<Item> out;
  Collect(doc, "", out);
  return out;
}

struct GuideAt {
  bool vertical;
  std::int32_t position;
  bool operator==(GuideAt const&) const = default;
};
std::ostream& operator<<(std::ostream& out, GuideAt const& g) {
  return out << (g.vertical ? "x " : "y ") << g.position / 65536.0;
}

std::vector<GuideAt> Guides(canvas* doc) {
  std::vector<GuideAt> out;
  if (!doc->guides) return out;
  for (bool vertical : {true, false}) {
    queue& list = vertical ? doc->guides->vertical : doc->guides->horizontal;
    for (queue* q = list.next; q != &list; q = q->next)
      out.push_back({vertical, static_cast<one_guide_rec*>(q)->position});
  }
  return out;
}

// The page's composite, as the flat formats store it.
std::vector<std::uint32_t> Composite(canvas* doc) {
  std::vector<std::uint32_t> out(std::size_t(doc->width) * std::size_t(doc->height));
  composite_start();
  for (short v = 0; v < doc->height; ++v)
    pb_get_composited(doc, v, 0, doc->width, out.data() + std::size_t(v) * std::size_t(doc->width), false);
  for (std::uint32_t& p : out) p &= 0x00FFFFFF;
  return out;
}

class RoundTrips : public texttest::TextObjectTest {
 protected:
  void SetUp() override {
    texttest::TextObjectTest::SetUp();
    ASSERT_TRUE(kept_.ResourcesOpen());
  }
  void TearDown() override {
    kept_.DisposeAll();
    texttest::TextObjectTest::TearDown();
  }

  // The page: 150 dpi, a mask channel, two guides, and its layers bottom first.
  canvas* MakePage() {
    canvas* doc = kept_.Keep(MakeDocument(40, 60, [](short v, short h) {
      return 0xFF000000u | std::uint32_t(200 + v) << 16 | std::uint32_t(150 + h) << 8 | 90;
    }));
    doc->resolution = 150;
    auto layer_at = [&](cruiser_group* into, char const* name, short top, short left, std::uint32_t colour) {
      layer* l = AddLayer(into, top, left, 8, 10, colour);
      l->name.FromCPtr(name);
      return l;
    };
    layer_at(doc, "Café 日", 2, 2, 0x00C03020);
    layer_at(doc, "Hidden", 4, 14, 0x00208040)->flags |= kCruiserHidden;
    layer_at(doc, "Multiply", 6, 26, 0x00F0A000)->layer_composite_method = 11;
    layer* quarters = layer_at(doc, "Three quarters", 14, 2, 0x004040F0);
    quarters->opacity = 49151;
    EXPECT_TRUE(initialize_layer_mask(quarters, Rect{0, 0, 40, 60}, Rect{14, 2, 22, 12}, 255));
    std::uint8_t const hole[4] = {0, 0, 0, 0};
    RIP_pb_put_mask_packed(quarters->layer_mask->database, 16, 4, 4, hole);
    layer_at(doc, "Locked", 14, 20, 0x00806040)->flags |= kCruiserLocked;
    cruiser_group* pair = AddItem(doc, make_empty_cruiser_group());
    pair->name.FromCPtr("Pair");
    layer_at(pair, "Left", 26, 2, 0x00102030);
    layer_at(pair, "Right", 26, 14, 0x00302010);
    std::int32_t const at[2] = {40 << 16, 28 << 16};
    text_cruiser* words = new_text(at, doc, &doc->transforms);
    EXPECT_TRUE(words);
    if (words) {
      text_object(words)->ChangeText("Words");
      update_text_layer_name(words);
      text_object(words)->UpdateFloaterBounds();
      insqueue(doc->members.prev, words);
    }
    if (!doc->guides) doc->guides = new guide_record;
    for (auto [vertical, position] : {std::pair{true, 20 << 16}, std::pair{false, (30 << 16) + 32768}}) {
      auto* g = new one_guide_rec;
      g->position = position;
      insqueue((vertical ? doc->guides->vertical : doc->guides->horizontal).prev, g);
    }
    AddMaskChannel(doc, 40, 60, 0, [](short v, short h) { return std::uint8_t(v * 6 + h); });
    return doc;
  }

  KeptDocuments kept_;
  ScratchFolder folder_;
  ScopedHook<char** (*)(text_cruiser*)> pack_{documents_hooks().pack_text,
                                              [](text_cruiser* t) { return text_object(t)->PackData(); }};
  ScopedHook<short (*)(std::string const&, MessageBoxType)> messages_{
      documents_hooks().message_box, [](std::string const&, MessageBoxType) { return short(1); }};
};

TEST_F(RoundTrips, EveryFormatKeepsWhatItCanHold) {
  canvas* page = MakePage();
  std::vector<Item> const layers = Items(page);
  ASSERT_EQ(layers.size(), 9u);
  EXPECT_EQ(layers.back().name, "Words");
  std::vector<GuideAt> const guides = Guides(page);
  std::vector<std::uint32_t> const composite = Composite(page);
  std::vector<std::uint8_t> const channel = MaskSamples(page);

  struct Format {
    char const* what;
    short type;
    char const* file;
    short saveAlpha;
    bool layered;  // layers, groups and guides
    bool keepsChannel;
    bool exactPixels;  // the composite stored as it is
  };
  Format const formats[] = {
      {"native", kSaveNative, "page.rif", 0, true, true, false},
      {"layered (PSD)", kSavePhotoshop, "page.psd", 1, true, true, false},
      {"TIFF", kSaveTiff, "page.tif", 0, false, false, true},
      {"TIFF with its channel", kSaveTiff, "page-channel.tif", 1, false, true, true},
      {"PNG", kSavePng, "page.png", 0, false, false, true},
      {"JPEG", kSaveJpeg, "page.jpg", 0, false, false, false},
  };
  for (Format const& f : formats) {
    SCOPED_TRACE(f.what);
    NameDocument(page, folder_, f.file);
    set_document_save_type(page, f.type);
    ASSERT_EQ(write_out_file(page, f.saveAlpha, false, false, true, false), 0);
    canvas* back = nullptr;
    short type = 0;
    ASSERT_TRUE(
        open_and_read_buffer(Utf8(folder_.At(f.file)), false, true, &back, &type, false, false, false, true));
    kept_.Keep(back);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->height, 40);
    EXPECT_EQ(back->width, 60);
    EXPECT_NEAR(back->resolution, 150.0, 1e-3);
    if (f.layered) {
      std::vector<Item> got = Items(back);
      std::vector<Item> want = layers;
      if (f.type == kSavePhotoshop) {
        // The text comes as the pixel layer of its rendering.
        want.back().opacity = 255;
        if (!got.empty()) got.back().masked = false;
      }
      EXPECT_EQ(got, want);
      std::vector<GuideAt> wantGuides = guides;
      // Layered files' guides come back at whole pixels.
      if (f.type == kSavePhotoshop)
        for (GuideAt& g : wantGuides) g.position &= ~0xFFFF;
      EXPECT_EQ(Guides(back), wantGuides);
    } else {
      EXPECT_TRUE(emptyqueue(&back->members));
    }
    EXPECT_EQ(MaskSamples(back), f.keepsChannel ? channel : std::vector<std::uint8_t>{});
    if (f.exactPixels) {
      EXPECT_EQ(Composite(back), composite);
    } else if (f.type == kSavePhotoshop) {
      // Its layers make the same page again, opacity in 255ths and the text drawn from its
      // rendering.
      std::vector<std::uint32_t> const got = Composite(back);
      int worst = 0;
      for (std::size_t i = 0; i < got.size(); ++i)
        for (int shift : {0, 8, 16})
          worst = std::max(worst, std::abs(int(got[i] >> shift & 0xFF) - int(composite[i] >> shift & 0xFF)));
      EXPECT_LE(worst, 3);
    }

    std::string const path = folder_.At(f.file);
    if (f.type == kSaveTiff && Have("tiffinfo")) {
      int status = 0;
      std::string const out = Output("tiffinfo " + path, &status);
      EXPECT_EQ(status, 0) << out;
      EXPECT_EQ(out.find("arning"), std::string::npos) << out;
      EXPECT_EQ(out.find("rror"), std::string::npos) << out;
      if (f.saveAlpha) {
        EXPECT_NE(out.find("Extra Samples: 1<unassoc-alpha>"), std::string::npos) << out;
      }
    }
    if (f.type == kSavePng && Have("pngcheck")) {
      int status = 0;
      std::string const out = Output("pngcheck -v " + path, &status);
      EXPECT_EQ(status, 0) << out;
      EXPECT_NE(out.find("No errors detected"), std::string::npos) << out;
      EXPECT_EQ(out.find("arning"), std::string::npos) << out;
    }
  }
}

}  // namespace
